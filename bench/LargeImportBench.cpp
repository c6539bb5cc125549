// The import of an SZV-6 packet of 1,000 documents into the large base, every document of a
// person of the base, for a quarter the base holds no forms of, and its floor:
//   Szv6Import1000(_first)       the packet parsed and loaded by the loader into the base as an
//                                earlier run leaves it (coldStart: its tags kept beside the
//                                tables), the base's tables put back untimed before each run;
//   Szv6Import1000_floor_parse   the parse alone, which a load of any base pays.
// A load that does not depend on the size of the base grows little from size to size.
#include "bench/LargeSteps.h"
#include "bench/Szv6Packet.h"
#include "import/ImportLog.h"
#include "import/Szv6Loader.h"
#include "platform/dbf/DbfTable.h"

#include <QDir>

#include <map>
#include <memory>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kDocuments = 1000;
constexpr int kYear = LargeBase::kYear + 1;
const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s,
                             u"szv6.dbf"_s,   u"szv6s.dbf"_s, u"szv6l.dbf"_s};

// The packet of one base: its persons spread over the list, as the base names them.
class ImportPacket {
public:
    explicit ImportPacket(const LargeBase& base)
    {
        DbfTable list;
        list.open(base.base, u"spisok.dbf"_s);
        std::vector<DocumentPerson> persons;
        const qint64 step = list.recordCount() / kDocuments;
        for (qint64 recno = 1; qsizetype(persons.size()) < kDocuments; recno += step) {
            if (!list.gotoBookmark(recno))
                qFatal("the list lacks a person");
            persons.push_back({list.value(u"snils").toString(), list.value(u"family").toString(),
                               list.value(u"name").toString(), list.value(u"father").toString()});
        }
        bytes = szv6packet::makePacket(kYear, kDocuments, [&](int d) { return persons[std::size_t(d)]; });
        kept = base.freshFolder(u"import_kept"_s);
        copyTables(base.base, kept, kTables);
    }

    // The base's tables as they were before any load.
    void restore(const LargeBase& base) const { copyTables(kept, base.base, kTables); }

    QByteArray bytes;
    QString kept;
};

ImportPacket& packetOf(const LargeBase& base)
{
    static std::map<const LargeBase*, std::unique_ptr<ImportPacket>> packets;
    auto& packet = packets[&base];
    if (!packet)
        packet = std::make_unique<ImportPacket>(base);
    return *packet;
}

// Loads the packet; the lines of its log.
qsizetype load(const LargeBase& base, const QByteArray& bytes)
{
    const XmlDocument document = parsePacket(bytes);
    ImportLog log;
    QuietScreen screen;
    const ImportRun run{document, szv6packet::kType, QString::number(kDocuments), ImportOption::Add, base.base, log, screen};
    Szv6Loader(run).run();
    return log.lines().filter(u"Информация. "_s + szv6packet::kKind + u" загружена."_s).size();
}

// Each run on the base as it was, as an earlier run of the program leaves it: the tables put
// back and their tags kept, untimed.
[[maybe_unused]] const bool import = addClickStep("Szv6Import1000", 5, [](benchmark::State& state, LargeBase& base, bool) {
    const ImportPacket& packet = packetOf(base);
    for (auto _ : state) {
        state.PauseTiming();
        packet.restore(base);
        coldStart(base);
        resetPeakMemory(); // the peak of the load alone
        state.ResumeTiming();
        if (load(base, packet.bytes) != kDocuments)
            state.SkipWithError("a document was not loaded");
    }
    packet.restore(base);
    coldStart(base);
    state.SetItemsProcessed(state.iterations() * kDocuments);
});

[[maybe_unused]] const bool floor = addLargeStep("Szv6Import1000_floor_parse", 5, [](benchmark::State& state, LargeBase& base) {
    measureParse(state, packetOf(base).bytes, kDocuments);
});

[[maybe_unused]] const bool ratios = addRatio("Szv6Import1000_first", "Szv6Import1000_floor_parse", 0)
    && addRatio("Szv6Import1000", "Szv6Import1000_floor_parse", 0);

} // namespace
