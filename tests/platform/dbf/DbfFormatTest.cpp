/*
 * Checks the table format from both sides. Tables written by DbfTable are read back by a separate
 * reader, and files put together or altered byte by byte are opened with DbfTable, which must read
 * them, or refuse them with a clear error and leave them untouched. Many cases build a good table,
 * let go of it, patch numbers in a copy of its bytes and write that copy back before opening. The
 * patches rely on fixed header places: the record count at byte 4, the header length at 8, the
 * record length at 10, and 32-byte field descriptors from byte 32 on.
 */
#include "DbfFixture.h"
#include "IndependentReader.h"

#include "platform/dbf/DbfHeader.h"
#include "platform/text/Codepage.h"
#include "platform/text/Dates.h"

#include <QFileInfo>
#include <QtEndian>

#include <sys/file.h>

using namespace vorn;
using namespace vorn::test;

namespace dbf_format_test {
namespace {

using DbfFormat = DbfFixture;

// Order and widths are relied on by the byte offsets below: num is descriptor 1 and day is
// descriptor 6. Seven fields give a header of 32 + 32 * 7 + 1 = 257 bytes, and the widths plus the
// deletion flag give records of 80 bytes.
QList<DbfField> allTypes()
{
    return {{QStringLiteral("name"), 'C', 20, 0}, {QStringLiteral("num"), 'N', 10, 0},
            {QStringLiteral("big"), 'N', 20, 0},  {QStringLiteral("sum"), 'N', 12, 2},
            {QStringLiteral("koef"), 'F', 8, 3},  {QStringLiteral("flag"), 'L', 1, 0},
            {QStringLiteral("day"), 'D', 8, 0}};
}

// The width counts encoded bytes, not characters of the source text, and the encoded text must not
// exceed it, or the padding length goes negative. In either page "Иванов Ёж" takes 9 bytes and
// gets 11 blanks.
std::string stored(const QString& text, Codepage page, int width)
{
    const QByteArray b = encode(text, page);
    return b.toStdString() + std::string(width - b.size(), ' ');
}

TEST_F(DbfFormat, TableWrittenByTheEngineIsReadFieldForFieldByAnIndependentReader)
{
    for (const quint8 driver : {quint8(0x26), quint8(0xC9)}) {
        const Codepage page = driver == 0x26 ? Codepage::Cp866 : Codepage::Cp1251;
        // The second pass creates the table over the one left by the first, so create must replace
        // an existing file.
        DbfTable::create(folder(), QStringLiteral("t.dbf"), allTypes(), driver);
        DbfTable table;
        table.open(folder(), QStringLiteral("t.dbf"));
        // The values sit at the edges of their fields: the largest 64-bit number takes 19 of 20
        // places, -0.004 with two decimals must become 0.00 without a minus, and 99.9999 with
        // three decimals rounds up to 100.000, one digit longer before the point.
        appendRows(table, {
            {QStringLiteral("Иванов Ёж"), 42, Q_INT64_C(9223372036854775807), 1234.5, -0.125, true, QDate(2024, 1, 31)},
            {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QDate()},
            {QStringLiteral("Z"), -7, Q_INT64_C(-9223372036854775807), -0.004, 99.9999, false, QDate(1899, 12, 30)},
        });
        table.first();
        table.next();
        // Removal only sets the flag of the second record: the count stays 3 and the record keeps
        // its place and its values.
        table.remove();
        table.close();

        const ForeignTable t = readForeignTable(stdPath(QStringLiteral("t.dbf")));
        ASSERT_EQ(t.problem, "");
        EXPECT_EQ(t.version, 0x03);
        EXPECT_EQ(QDate(t.year, t.month, t.day), today());
        EXPECT_EQ(t.count, 3u);
        EXPECT_EQ(t.headerLength, 32 + 32 * 7 + 1);
        EXPECT_EQ(t.recordLength, 1 + 20 + 10 + 20 + 12 + 8 + 1 + 8);
        EXPECT_EQ(t.languageDriver, driver);
        EXPECT_EQ(t.productionIndex, 0);
        EXPECT_TRUE(t.endMarker);
        // Stops the case here on a mismatch, since the loop below indexes the fields by the
        // expected count.
        ASSERT_EQ(t.fields.size(), 7u);
        const std::vector<ForeignTable::Field> expectedFields = {
            {"name", 'C', 20, 0}, {"num", 'N', 10, 0}, {"big", 'N', 20, 0}, {"sum", 'N', 12, 2},
            {"koef", 'F', 8, 3},  {"flag", 'L', 1, 0}, {"day", 'D', 8, 0}};
        for (size_t i = 0; i < expectedFields.size(); ++i) {
            EXPECT_EQ(t.fields[i].name, expectedFields[i].name);
            EXPECT_EQ(t.fields[i].type, expectedFields[i].type);
            EXPECT_EQ(t.fields[i].length, expectedFields[i].length);
            EXPECT_EQ(t.fields[i].decimals, expectedFields[i].decimals);
        }
        ASSERT_EQ(t.records.size(), 3u);
        const std::vector<std::string> first = {stored(QStringLiteral("Иванов Ёж"), page, 20),
                                                "        42", " 9223372036854775807", "     1234.50",
                                                "  -0.125", "T", "20240131"};
        // A null value is stored as blanks in every type; for the logical field that is a space,
        // which keeps "not set" apart from "F".
        const std::vector<std::string> blank = {std::string(20, ' '), std::string(10, ' '),
                                                std::string(20, ' '), std::string(12, ' '),
                                                std::string(8, ' '),  " ", std::string(8, ' ')};
        const std::vector<std::string> third = {stored(QStringLiteral("Z"), page, 20), "        -7",
                                                "-9223372036854775807", "        0.00", " 100.000",
                                                "F", "18991230"};
        EXPECT_EQ(t.records[0].values, first);
        EXPECT_FALSE(t.records[0].deleted);
        EXPECT_EQ(t.records[1].values, blank);
        EXPECT_TRUE(t.records[1].deleted);
        EXPECT_EQ(t.records[2].values, third);
    }
}

TEST_F(DbfFormat, ForeignFileWithMemoAndUnknownDriverIsReadWithoutCrashing)
{
    // The file is named in capitals with an extension but opened as "foreign", so the lookup has
    // to ignore case and supply the extension. Field names ignore case too: "name" finds NAME.
    writeForeignTable(stdPath(QStringLiteral("FOREIGN.DBF")), 0x8B, 0x00,
                      {{"NAME", 'C', 6, 0}, {"NOTE", 'M', 10, 0}, {"CNT", 'N', 3, 0}},
                      {std::string("\xC0\xC1\xC2   ") + "0000000001" + " 12"});
    DbfTable table;
    table.open(folder(), QStringLiteral("foreign"));
    ASSERT_FALSE(table.eof());
    EXPECT_EQ(table.value(u"name"), QStringLiteral("АБВ")); // unknown driver: Windows-1251
    // An unsupported field does not stop the table from opening: its value reads as null, while
    // the raw bytes stay available and the fields after it keep their offsets, so CNT still gives
    // 12.
    EXPECT_FALSE(table.field(1).isSupported());
    EXPECT_TRUE(table.value(1).isNull());
    EXPECT_EQ(table.rawValue(1), QByteArray("0000000001"));
    EXPECT_EQ(table.value(u"CNT"), 12);
    // The row is put into editing first, so that the refusal is about the field and not about a
    // missing edit().
    table.edit();
    try {
        table.setValue(1, QStringLiteral("x"));
        FAIL() << "a memo field was written";
    } catch (const DbfError& e) {
        EXPECT_EQ(e.kind(), DbfError::Kind::BadField);
        EXPECT_TRUE(e.message().contains(u"NOTE"));
    }
}

TEST_F(DbfFormat, CodePageFollowsTheDriverByteAndRawModeKeepsBytes)
{
    const std::string oem = "\x88\xA2\xA0\xAD"; // "Иван" in the DOS page
    for (const int driver : {0x26, 0x65}) {
        writeForeignTable(stdPath(QStringLiteral("d.dbf")), 0x03, driver, {{"NAME", 'C', 4, 0}}, {oem});
        DbfTable table;
        table.open(folder(), QStringLiteral("d.dbf"));
        EXPECT_EQ(table.value(0), QStringLiteral("Иван")) << driver;
        table.close();
        // Raw mode ignores the driver byte and takes each byte as Windows-1251. No byte is lost,
        // so OemAnsi can still turn the result into the right text afterwards.
        table.open(folder(), QStringLiteral("d.dbf"), DbfTable::Access::Shared, DbfTable::Text::Raw);
        EXPECT_EQ(table.value(0), decode(QByteArray::fromStdString(oem), Codepage::Cp1251)) << driver;
        EXPECT_EQ(OemAnsi(table.value(0).toString()), QStringLiteral("Иван"));
    }
    for (const int driver : {0xC9, 0x57}) {
        writeForeignTable(stdPath(QStringLiteral("w.dbf")), 0x03, driver, {{"NAME", 'C', 4, 0}},
                          {encode(QStringLiteral("Иван"), Codepage::Cp1251).toStdString()});
        DbfTable table;
        table.open(folder(), QStringLiteral("w.dbf"));
        EXPECT_EQ(table.value(0), QStringLiteral("Иван")) << driver;
    }
}

// Damaged files: each must give a clear error naming the file and stay untouched.
TEST_F(DbfFormat, DamagedFilesGiveAClearErrorAndAreNeverWritten)
{
    DbfTable::create(folder(), QStringLiteral("good.dbf"), allTypes());
    {
        DbfTable table;
        table.open(folder(), QStringLiteral("good.dbf"));
        // Only the first two fields are given; the rest stay blank. The file is then 257 + 3 * 80
        // + 1 = 498 bytes long.
        appendRows(table, {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}});
    }
    const QByteArray good = bytesOf(QStringLiteral("good.dbf"));
    // The helpers take the array by value, so each returns a damaged copy and "good" stays whole
    // for the next case.
    const auto setU16 = [](QByteArray b, int at, quint16 v) {
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    const auto setU32 = [](QByteArray b, int at, quint32 v) {
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    const auto setByte = [](QByteArray b, int at, int v) {
        b[at] = char(v);
        return b;
    };
    const int firstRecord = 32 + 32 * 7 + 1;
    // The last byte is the end marker, hence the 1 taken off: (498 - 257 - 1) / 3 = 80.
    const int recordLength = int(good.size() - firstRecord - 1) / 3;
    // A header length of 65 leaves room for one descriptor, but the terminator 0x0D stands where
    // that descriptor would begin.
    QByteArray noFields = setU16(good, 8, 65);
    noFields[32] = 0x0D;

    struct Case { const char* what; QByteArray bytes; QString expected; };
    // In a descriptor, byte 0 starts the name, 16 is the width and 17 the decimals, so 32 + 6 * 32
    // + 16 is the width of day. The sparse case needs 257 + 103 * 80 = 8497 bytes and has 8498, so
    // length alone cannot expose it; its last record is zeros. A header length of 84 cuts the
    // second descriptor after 20 bytes. Both texts are longer than the 32 fixed header bytes, so
    // they are not merely truncated; in the numeric one the month byte is the character "2", that
    // is 50.
    const Case cases[] = {
        {"empty file", QByteArray(), QStringLiteral("заголовок обрезан")},
        {"truncated header", good.left(20), QStringLiteral("заголовок обрезан")},
        {"header cut inside the descriptors", good.left(100), QStringLiteral("больше файла")},
        {"oversized header length", setU16(good, 8, 0xFFFF), QStringLiteral("больше файла")},
        {"header length too small", setU16(good, 8, 10), QStringLiteral("слишком мала")},
        {"record count beyond the file", setU32(good, 4, 1000), QStringLiteral("вмещает")},
        {"records cut off", good.left(firstRecord + 80), QStringLiteral("вмещает")},
        {"no count over the records", setU32(good, 4, 0), QStringLiteral("в заголовке 0 записей, а в файле их 3")},
        {"two records past the count", setU32(good, 4, 1), QStringLiteral("в заголовке 1 записей, а в файле их 3")},
        {"a count the file holds in length only (zeros, as a sparse file)",
         setU32(good + QByteArray(100 * recordLength, '\0'), 4, 103), QStringLiteral("последней из них в файле нет")},
        {"descriptor past the header", setU16(good, 8, 32 + 32 + 20), QStringLiteral("выходит за заголовок")},
        {"wrong record length", setU16(good, 10, quint16(good.size())), QStringLiteral("длина записи")},
        {"zero-width field", setByte(good, 32 + 16, 0), QStringLiteral("нулевую ширину")},
        {"date field of width 5", setByte(good, 32 + 6 * 32 + 16, 5), QStringLiteral("ширину 5")},
        {"decimals not below the width", setByte(good, 32 + 32 + 17, 10), QStringLiteral("знаков после точки")},
        {"nameless field", setByte(good, 32, 0), QStringLiteral("нет имени")},
        {"dBase 7 file", setByte(good, 0, 0x04), QStringLiteral("dBase 7")},
        {"dBase 7 file with memo", setByte(good, 0, 0x8C), QStringLiteral("dBase 7")},
        {"unknown version byte", setByte(good, 0, 0xD4), QStringLiteral("не является таблицей dBase")},
        {"impossible date of the last update", setByte(good, 2, 13), QStringLiteral("не является таблицей dBase")},
        {"a text renamed", encode(QStringLiteral("Фамилия;Имя;Отчество\r\nИванов;Иван;Иванович\r\n"), Codepage::Cp1251),
         QStringLiteral("не является таблицей dBase")},
        {"a text of numbers renamed", QByteArray("1;2;3\r\n4;5;6\r\n").repeated(20),
         QStringLiteral("не является таблицей dBase")},
        {"no fields", noFields, QStringLiteral("нет полей")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(QStringLiteral("bad.dbf"), c.bytes);
        DbfTable table;
        try {
            table.open(folder(), QStringLiteral("bad.dbf"));
            ADD_FAILURE() << "opened";
        } catch (const DbfError& e) {
            EXPECT_EQ(e.kind(), DbfError::Kind::Damaged);
            EXPECT_TRUE(e.message().contains(QStringLiteral("bad.dbf"))) << e.what();
            // problem() is matched against the fault, while the file name is looked for in the
            // whole message.
            EXPECT_TRUE(e.problem().contains(c.expected)) << e.what();
        }
        EXPECT_EQ(bytesOf(QStringLiteral("bad.dbf")), c.bytes);
    }
}

TEST_F(DbfFormat, EveryWriteLeavesAValidFile)
{
    DbfTable::create(folder(), QStringLiteral("w.dbf"), allTypes());
    DbfTable table;
    table.open(folder(), QStringLiteral("w.dbf"));
    for (int i = 0; i < 5; ++i) {
        appendRows(table, {{QStringLiteral("row"), i}});
        // The table is still open here, so each post must already have put the record, the count
        // and the end marker into the file.
        const ForeignTable t = readForeignTable(stdPath(QStringLiteral("w.dbf")));
        EXPECT_EQ(t.problem, "");
        EXPECT_EQ(t.count, quint32(i + 1));
        EXPECT_TRUE(t.endMarker);
        EXPECT_EQ(bytesOf(QStringLiteral("w.dbf")).size(), t.headerLength + (i + 1) * t.recordLength + 1);
    }
    // A record written but not yet counted (a crash between the two writes) is ignored.
    QByteArray b = bytesOf(QStringLiteral("w.dbf"));
    // Five records are in the file and the header now admits four. One record past the count is
    // accepted as an unfinished append, unlike the two past the count in the damaged cases.
    qToLittleEndian<quint32>(4, b.data() + 4);
    table.close();
    writeBytes(QStringLiteral("w.dbf"), b);
    table.open(folder(), QStringLiteral("w.dbf"));
    EXPECT_EQ(table.recordCount(), 4);
    // The new row takes the place of the uncounted one, so num 4 is gone and 9 follows 3.
    appendRows(table, {{QStringLiteral("again"), 9}});
    EXPECT_EQ(column(table, QStringLiteral("num")), (QVariantList{0, 1, 2, 3, 9}));
}

// Counted as empty, a table whose header lost count of its records would be written over
// them: it does not open, the user is sent to the pack, which takes them back.
TEST_F(DbfFormat, ATableWhoseHeaderLostCountOfItsRecordsIsRefusedUntilThePackMendsIt)
{
    DbfTable::create(folder(), QStringLiteral("lost.dbf"), personFields());
    {
        DbfTable table;
        table.open(folder(), QStringLiteral("lost.dbf"));
        DbfTable::BulkAppend load(table);
        for (int i = 1; i <= 2000; ++i) {
            load.newRow();
            load.setValue(u"num", i);
        }
        load.commit();
        table.first();
        // The flagged record with num 1 still counts among the 2000 that the error names, and it
        // must still be flagged after the recovery.
        table.remove(); // the pack drops it, as ever
    }
    QByteArray lost = bytesOf(QStringLiteral("lost.dbf"));
    qToLittleEndian<quint32>(0, lost.data() + 4);
    writeBytes(QStringLiteral("lost.dbf"), lost);

    // Exclusive access is refused as well, so pack() cannot be reached before takeInLostRecords
    // has mended the count.
    for (const DbfTable::Access access : {DbfTable::Access::Shared, DbfTable::Access::Exclusive}) {
        DbfTable table;
        try {
            table.open(folder(), QStringLiteral("lost.dbf"), access);
            ADD_FAILURE() << "opened as an empty table";
        } catch (const DbfError& e) {
            EXPECT_EQ(e.kind(), DbfError::Kind::Damaged);
            // The message carries the path with symbolic links resolved, so the expected text must
            // resolve it too, in case the temporary folder lies behind a link.
            EXPECT_EQ(e.message(), QStringLiteral("Таблица %1:\rфайл повреждён: в заголовке 0 записей, а в файле их 2000.\r"
                                                  "Запустите упаковку и индексацию баз данных\r"
                                                  "(Сервис-Реорганизация базы, кнопка «Упаковка»).")
                                       .arg(QFileInfo(pathOf(QStringLiteral("lost.dbf"))).canonicalFilePath()));
        }
    }
    EXPECT_EQ(bytesOf(QStringLiteral("lost.dbf")), lost) << "nothing is written to it";

    {
        QFile other(pathOf(QStringLiteral("lost.dbf"))); // another program has it open
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        // An flock lock belongs to the open file and not to the process, so this second handle
        // stands in for another program. Leaving the block closes it and frees the lock for the
        // calls below.
        ASSERT_EQ(::flock(other.handle(), LOCK_SH), 0);
        try {
            DbfTable::takeInLostRecords(folder(), QStringLiteral("lost.dbf"));
            ADD_FAILURE() << "counted under another program";
        } catch (const DbfError& e) {
            EXPECT_EQ(e.kind(), DbfError::Kind::Locked);
        }
        EXPECT_EQ(bytesOf(QStringLiteral("lost.dbf")), lost);
    }
    // Returns how many records were taken back; on a table whose count is already right it returns
    // 0.
    EXPECT_EQ(DbfTable::takeInLostRecords(folder(), QStringLiteral("lost.dbf")), 2000u);
    EXPECT_EQ(DbfTable::takeInLostRecords(folder(), QStringLiteral("lost.dbf")), 0u);
    DbfTable table;
    table.open(folder(), QStringLiteral("lost.dbf"), DbfTable::Access::Exclusive);
    EXPECT_EQ(table.recordCount(), 2000);
    // Packing drops the flagged record: 2000 - 1 = 1999, and num 2 becomes the first row.
    table.pack();
    EXPECT_EQ(table.recordCount(), 1999);
    table.first();
    EXPECT_EQ(table.value(u"num"), 2);
    table.last();
    EXPECT_EQ(table.value(u"num"), 2000);
}

// A writer writes a record before it counts it, and a batch keeps the end marker on its
// first flag until it is counted and writes the marker after its rows only then: what
// another program is writing, or was cut short writing, is no damage.
TEST_F(DbfFormat, RecordsPastTheCountThatAWriterMayBeAddingAreNoDamage)
{
    DbfTable::create(folder(), QStringLiteral("t.dbf"), personFields());
    {
        DbfTable table;
        table.open(folder(), QStringLiteral("t.dbf"));
        appendRows(table, {{1}, {2}, {3}});
    }
    const QByteArray good = bytesOf(QStringLiteral("t.dbf"));
    const int recordLength = qFromLittleEndian<quint16>(good.constData() + 10);
    // Holds the header as well as the three records, so whatever is appended to it lands exactly
    // where a fourth record would start.
    const QByteArray records = good.left(good.size() - 1); // without the end marker
    const QByteArray record = records.right(recordLength);
    const QByteArray end(1, DbfHeader::kEndOfData);

    struct Case { const char* what; QByteArray bytes; };
    // In the batch being loaded, the end marker occupies the flag byte of the first new record, so
    // mid(1) adds the rest of that record without its flag. The batch cut short has three whole
    // records past the count but no end marker behind them, which sets it apart from the refused
    // table with two extra records and a marker. In the last case the marker directly after record
    // 3 ends the data, whatever follows.
    const Case cases[] = {
        {"no end marker", records},
        {"a record being appended", records + record + end},
        {"a record being appended, its end marker not yet written", records + record},
        {"a record and part of the next", records + record + record.left(7)},
        {"a batch being loaded", records + end + record.mid(1) + record + record},
        {"a batch cut short between its first flag and its count", records + record + record + record},
        {"zeros after the end marker", good + QByteArray(3 * recordLength, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(QStringLiteral("t.dbf"), c.bytes);
        {
            // The table must be closed before takeInLostRecords, which refuses a file that is in
            // use elsewhere.
            DbfTable table;
            ASSERT_NO_THROW(table.open(folder(), QStringLiteral("t.dbf")));
            EXPECT_EQ(table.recordCount(), 3);
        }
        // Nothing is counted in, because a writer may still be busy with those records; the
        // unchanged bytes show that opening wrote nothing either.
        EXPECT_EQ(DbfTable::takeInLostRecords(folder(), QStringLiteral("t.dbf")), 0u);
        EXPECT_EQ(bytesOf(QStringLiteral("t.dbf")), c.bytes);
    }
}

TEST_F(DbfFormat, CreateRefusesBadDefinitions)
{
    struct Case { const char* what; QList<DbfField> fields; };
    // The limits just passed here are a name of 10 characters ("elevenchars" has 11) and a number
    // width of 20. Names that differ only in case are duplicates, as lookups ignore case. With
    // width 5 and 4 decimals the point takes the last place, leaving none for a digit before it.
    const Case cases[] = {
        {"no fields", {}},
        {"long name", {{QStringLiteral("elevenchars"), 'C', 5, 0}}},
        {"name twice", {{QStringLiteral("a"), 'C', 5, 0}, {QStringLiteral("A"), 'N', 5, 0}}},
        {"memo", {{QStringLiteral("m"), 'M', 10, 0}}},
        {"wide number", {{QStringLiteral("n"), 'N', 21, 0}}},
        {"decimals fill the width", {{QStringLiteral("n"), 'N', 5, 4}}},
        {"empty character field", {{QStringLiteral("c"), 'C', 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(DbfTable::create(folder(), QStringLiteral("x.dbf"), c.fields), DbfError);
        // A refused definition must leave no file behind, not even an empty one, which would later
        // be reported as damaged.
        EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("x.dbf"))));
    }
}

} // namespace
} // namespace dbf_format_test
