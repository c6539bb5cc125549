#pragma once

#include "DbfFixture.h"
#include "IndependentReader.h"
#include "TableWriter.h"

#include <QThread>
#include <QtEndian>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace vorn::test {

// The table the writer program knows (num N(10), name C(20)) in the case's folder.
class WriterTableFixture : public DbfFixture
{
protected:
    inline static const QString kTable = QStringLiteral("spisok.dbf");

    void SetUp() override
    {
        DbfTable::create(folder(), kTable, {{QStringLiteral("num"), 'N', 10, 0}, {QStringLiteral("name"), 'C', 20, 0}}, 0xC9);
    }

    std::unique_ptr<TableWriter> startWriter(const QStringList& command) const
    {
        return std::make_unique<TableWriter>(folder(), kTable, command);
    }

    // The num of every live row, as a program without the engine reads the file: the file
    // follows the layout and, unless a write may have been cut short, ends with its marker.
    QList<qint64> nums(bool endMarker = true) const
    {
        const ForeignTable t = readForeignTable(stdPath(kTable));
        EXPECT_EQ(t.problem, "");
        if (endMarker) {
            EXPECT_TRUE(t.endMarker);
        }
        QList<qint64> result;
        for (const auto& r : t.records)
            if (!r.deleted)
                result.append(std::stoll(r.values[0]));
        return result;
    }

    // The rows the header counts, read as another program would, without opening the table.
    qint64 countedRows() const
    {
        QFile file(pathOf(kTable));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray head = file.read(8);
        return head.size() == 8 ? qFromLittleEndian<quint32>(head.constData() + 4) : 0;
    }

    // Until the file system's clock has moved past the table's last change: a change within
    // the same tick leaves the file's times as they were, so no stamp taken in it is kept.
    void settle() const
    {
        struct stat info {};
        timespec now {};
        const auto nanoseconds = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
        do {
            QThread::msleep(1);
            ASSERT_EQ(::stat(stdPath(kTable).c_str(), &info), 0);
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        } while (std::max(nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)) >= nanoseconds(now));
    }

    quint32 changeCounter() const { return qFromLittleEndian<quint32>(bytesOf(kTable).constData() + 16); }

public:
    // first, first + 1, … count of them.
    static QList<qint64> numbers(qint64 first, qint64 count)
    {
        QList<qint64> all;
        for (qint64 i = 0; i < count; ++i)
            all.append(first + i);
        return all;
    }
};

} // namespace vorn::test
