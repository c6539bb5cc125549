// Arbitrary bytes as an older program's data file (and, behind a "#MEM" marker, its memo file),
// opened, walked both ways, every field and memo read. A damaged file is refused at open with
// a message naming it; an open one reads every record without a failure.
#include "import/ClarionDataSet.h"
#include "tests/fuzz/FuzzInvariant.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

using fuzz::check;

// A short write counts as a failure, so the run never opens a file holding only part of its input.
// The file object closes on return, before the data set opens the path.
bool store(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes.data(), bytes.size()) == bytes.size();
}

// The values are dropped, for the reads themselves are the test. Only the memo block catches a
// DatasetError; one thrown by isNull or value goes uncaught and stops the run.
void readRecord(ClarionDataSet& set)
{
    (void)set.isDeleted();
    for (int i = 0; i < set.fieldCount(); ++i) {
        (void)set.isNull(i);
        (void)set.value(i);
    }
    try {
        (void)set.memo();
        ClarionMemoStream stream(set, true);
        // A negative size gives an empty buffer and a huge one is cut to 65536 bytes, so a damaged
        // length cannot ask for a vast allocation.
        QByteArray buffer(qsizetype(std::clamp<qint64>(stream.size(), 0, 1 << 16)), '\0');
        check(stream.read(buffer.data(), buffer.size()) <= buffer.size(), "a memo read past its buffer");
    } catch (const DatasetError& error) {
        check(error.message().contains(u"TABLE.DAT"_s, Qt::CaseInsensitive)
                  || error.message().contains(u"TABLE.MEM"_s, Qt::CaseInsensitive),
              "a memo failure not naming its file");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first marker splits the input: ab#MEMcd makes a table of ab and a memo file of cd.
    const qsizetype marker = bytes.indexOf("#MEM");
    const QString dat = QDir(dir.path()).filePath(u"TABLE.DAT"_s);
    const QString mem = QDir(dir.path()).filePath(u"TABLE.MEM"_s);
    // The folder outlives the input, so the memo file of an earlier one would otherwise lie beside
    // a table that has none.
    QFile::remove(mem);
    if (!store(dat, marker < 0 ? bytes : bytes.first(marker))
        || (marker >= 0 && !store(mem, bytes.sliced(marker + 4))))
        return 0;

    ClarionDataSet set;
    set.setTableName(dat);
    set.setReadOnly(true);
    set.setOemConvert(true);
    set.setBlobToCache(true);
    try {
        set.open();
    } catch (const DatasetError& error) {
        check(error.message().contains(u"TABLE.DAT"_s, Qt::CaseInsensitive)
                  || error.message().contains(u"TABLE.MEM"_s, Qt::CaseInsensitive),
              "a refusal not naming the file");
        check(!set.isOpen(), "a refused file left open");
        return 0;
    }
    int visited = 0;
    for (set.first(); !set.eof(); set.next()) {
        readRecord(set);
        // Checked inside the loop, so that a walk that never reaches the end stops here.
        check(++visited <= set.recordCount(), "more records than the count");
    }
    check(visited == set.recordCount(), "a record not visited");
    for (set.last(); !set.bof(); set.prior())
        readRecord(set);
    set.close();
    return 0;
}
