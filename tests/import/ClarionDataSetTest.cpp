// The older program's data files through the reader: files written from a description of the
// format, read back; writes compared byte for byte with what the description gives; damaged
// files refused at open by name, damaged memo chains when the memo is read.

#include "import/ClarionDataSet.h"

#include "platform/text/Codepage.h"
#include "tests/import/ClarionFiles.h"
#include "tests/support/NamedPipe.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::clarion_data_set_test {
namespace {

using namespace clarion;

// Key 0 stands for a plain file throughout these tests, so a key meant to give an enciphered one
// must not be 0.
constexpr quint16 kKey = 0x5A3C;

// Gives an empty array when the file cannot be opened, so a missing file shows up as a size
// mismatch in expectFile and not as an error of its own.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three records: live, deleted, and one whose status byte is 0.
DatFile people(quint16 key = 0, int memoLength = 0)
{
    // Several tests rest on this exact shape: fields are picked by index, values are replaced by
    // index, and two damage cases work out byte offsets from the number of fields, keys and
    // arrays. Adding or reordering an entry means going through those tests too.
    DatFile f;
    f.key = key;
    // The group is 14 bytes long because it spans the two fields after it, 10 of WRK:FAMILY and 4
    // of WRK:TAB_NUMB. The reader gives no field for a group, yet the group keeps a slot in a
    // record's values. WRK:FAMILY is therefore reader field 0 but values[1].
    f.fields = {
        {Group, "WRK:PERSON", 14},
        {String, "WRK:FAMILY", 10},
        {Long, "WRK:TAB_NUMB"},
        {Long, "WRK:DATE_OFF"},
        {Long, "DOCDAY"},
        {Decimal, "WRK:SUM", 4, -1, 5, 2},
        {Real, "WRK:RATE", 0, -1, 0, 2},
        {Byte, "WRK:KIDS"},
        {Short, "WRK:YEARS"},
        {Picture, "WRK:CODE", 3},
    };
    // Keys, pictures and arrays are descriptors the reader has to get past on its way to the
    // records, and they give the damage cases something to spoil between the fields and the data
    // offset.
    f.keys = {{"WRK:KEY_NUMB", 1}, {"WRK:KEY_NAME", 2}};
    f.pictures = 1;
    f.arrays = {2, 1};
    // Bit 0x10 of the status marks a deleted record, as 0x11 does here. The numbers in
    // WRK:TAB_NUMB run 1, 2, 3 like the record numbers, which the memo chain test relies on. Only
    // the first and third records have a memo.
    f.records = {
        {0x01, {{}, u"Иванов"_s, 1, QDate(1801, 1, 1), 5, u"123.45"_s, 1.5, 2, 30, u"A1"_s}, u"Первая заметка"_s},
        {0x11, {{}, u"Петров"_s, 2, 0, 0, u"-0.05"_s, 0.25, 0, -1, u"B2"_s}, std::nullopt},
        {0x00, {{}, u"Сидоров"_s, 3, 1, 7, u"-123.45"_s, -2.5, 255, 1000, u"C3"_s}, u"Третья"_s, 0x7777},
    };
    // A memo length of 0 leaves the description without a memo, so tests that don't need a .MEM
    // file leave the argument out.
    if (memoLength > 0) {
        f.memoLength = memoLength;
        f.memoName = " WRK:NOTES";
    }
    return f;
}

// What a reader gives for each record: status, and every field as text.
QStringList readAll(ClarionDataSet& set)
{
    // A row comes out as live|Иванов|1|1801-01-01|5 and so on, so that two files can be compared
    // by comparing lists of strings.
    QStringList rows;
    for (set.first(); !set.eof(); set.next()) {
        QString row = set.isDeleted() ? u"deleted"_s : u"live"_s;
        for (int i = 0; i < set.fieldCount(); ++i) {
            // The memo is left out here because it is added once at the end of the row, in hex,
            // where its padding and any unprintable bytes count in the comparison too.
            if (set.fieldDef(i).type == FieldType::Memo)
                continue;
            // A null field is marked but its value is still written after the mark, since a record
            // of status 0 has readable values. Trimming drops the blanks that pad texts to the
            // field's width.
            row += u'|' + (set.isNull(i) ? u"null:"_s : QString()) + set.value(i).toString().trimmed();
        }
        rows << row + u'|' + QString::fromLatin1(set.memo().toHex());
    }
    return rows;
}

// The temporary directory belongs to the fixture, so a test starts with no files from another and
// its files are removed after it. Datasets are locals of the test bodies and are gone before the
// directory is.
class ClarionFile : public ::testing::Test {
protected:
    // Returns the path of the data file. The tests find the memo file beside it by cutting the
    // four characters of the suffix and adding .MEM.
    QString write(const DatFile& file)
    {
        return clarion::write(m_dir.path(), u"FILE%1"_s.arg(++m_files), file);
    }

    // The settings go in before open(), which is where a file is accepted or refused. A
    // DatasetError passes through to the caller, and the tests of damaged files depend on catching
    // it. With readOnly left at false the dataset may write to the file.
    void open(ClarionDataSet& set, const QString& path, bool readOnly = false)
    {
        set.setTableName(path);
        set.setReadOnly(readOnly);
        set.setOemConvert(true);
        set.open();
    }

    // After a write the file is what the description gives; a plain file's header checksum
    // stays as it was (nothing recomputes it), an enciphered one's is true.
    void expectFile(const QString& path, const DatFile& expected, const QByteArray& before)
    {
        // The checksum is the last two bytes of the 85-byte header, at 83 and 84. For a plain file
        // they are taken from the bytes read before the write, because the description would give
        // a newly computed sum that the writer does not store.
        QByteArray want = datBytes(expected);
        if (expected.key == 0)
            want.replace(83, 2, before.mid(83, 2));
        // The sizes must agree before the loop, which indexes both arrays by the same position. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        const QByteArray got = bytesOf(path);
        ASSERT_EQ(got.size(), want.size());
        // Differences are collected as offset, found byte and wanted byte, for example "5: 03 not
        // 04", so one failure shows the whole damage instead of two long dumps.
        QStringList differences;
        for (qsizetype i = 0; i < got.size(); ++i) {
            if (got[i] != want[i])
                differences << u"%1: %2 not %3"_s.arg(i).arg(QString::fromLatin1(got.mid(i, 1).toHex()),
                                                             QString::fromLatin1(want.mid(i, 1).toHex()));
        }
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u", "_s).toStdString();
    }

    QTemporaryDir m_dir;
    // Numbers the files FILE1, FILE2 and so on, so a test that writes one file per case does not
    // overwrite the file of an earlier case.
    int m_files = 0;
};

TEST_F(ClarionFile, EmptyFileOpensAtItsEnd)
{
    // The fields stay and only the records go, so the file is well formed and merely empty. Both
    // first() and last() then end at eof, which lets the usual walking loops run zero times.
    DatFile f = people();
    f.records.clear();
    ClarionDataSet set;
    open(set, write(f));

    EXPECT_EQ(set.recordCount(), 0);
    set.first();
    EXPECT_TRUE(set.eof());
    set.last();
    EXPECT_TRUE(set.eof());
}

TEST_F(ClarionFile, FieldsFollowTheDescriptorsByTheNameRules)
{
    DatFile f;
    // The 14 descriptors give 11 fields, because the group and the two unknown types, 0 and 9, are
    // passed over. The date rule looks at what is left after the first colon: A:B:UPDATED becomes
    // B:UPDATED, which contains DAT in capitals. The name with a tab is built with an explicit
    // length of 16, since a plain literal would end at its first zero byte.
    f.fields = {
        {Long, "WRK:DATE_OFF"},     // capitals after the colon: a date
        {Long, "DOCDAY"},           // no DAT
        {Long, "WRK:date_x"},       // lower case
        {Long, "DAT:NUMB"},         // DAT only before the colon
        {Long, "A:B:UPDATED"},      // the part after the first colon
        {Group, "WRK:GRP", 6},
        {String, "  TAB_NUMB ", 4}, // no colon: only trimmed
        {Picture, QByteArray("\tKOD\0\0\0\0\0\0\0\0\0\0\0\0", 16), 2},
        {0, "NONE", 2},
        {9, "ALSO:NONE", 2},
        {Byte, "P:B"},
        {Short, "P:S"},
        {Real, "P:R", 0, -1, 0, 3},
        {Decimal, "P:D", 5, -1, 7, 2},
    };
    f.memoLength = 10;
    f.memoName = "P:MEMO";
    ClarionDataSet set;
    open(set, write(f));

    QStringList fields;
    for (int i = 0; i < set.fieldCount(); ++i) {
        const FieldDef def = set.fieldDef(i);
        fields << u"%1 %2"_s.arg(def.name).arg(int(def.type));
    }
    const auto t = [](FieldType type) { return QString::number(int(type)); };
    // The memo comes after all the other fields and, unlike them, keeps its prefix.
    EXPECT_EQ(fields, QStringList({u"DATE_OFF "_s + t(FieldType::Date), u"DOCDAY "_s + t(FieldType::Integer),
                                   u"date_x "_s + t(FieldType::Integer), u"NUMB "_s + t(FieldType::Integer),
                                   u"B:UPDATED "_s + t(FieldType::Date), u"TAB_NUMB "_s + t(FieldType::String),
                                   u"KOD "_s + t(FieldType::String), u"B "_s + t(FieldType::Integer),
                                   u"S "_s + t(FieldType::Integer), u"R "_s + t(FieldType::Float),
                                   u"D "_s + t(FieldType::Float), u"P:MEMO "_s + t(FieldType::Memo)}));
    // Lookup ignores case. The index is 5 and not 6 because the group before TAB_NUMB takes no
    // place among the reader's fields.
    EXPECT_EQ(set.fieldIndex(u"tab_numb"_s), 5);
    EXPECT_EQ(set.fieldDef(set.fieldIndex(u"p:memo"_s)).width, 10);
    EXPECT_EQ(set.fieldDef(set.fieldIndex(u"tab_numb"_s)).width, 4);
}

TEST_F(ClarionFile, ValuesReadAsStored)
{
    struct Case {
        Field field;
        QVariant stored;
        QVariant read;
    };
    // Dates are day counts in which 4 is 1 January 1801, so 1 is 29 December 1800, and 0 means no
    // date. In a DECIMAL the first half-byte is the sign and the rest are digits: F0012345 with
    // two places is minus 0012345, or -123.45. A sign of 1 is negative just as F is, and 099999
    // with no places is 99999.
    const QList<Case> cases = {
        {{Long, "P:DATE_OFF"}, 0, QDate()},
        {{Long, "P:DATE_OFF"}, 1, QDate(1800, 12, 29)},
        {{Long, "P:DATE_OFF"}, 4, QDate(1801, 1, 1)},
        {{Long, "P:DATE_OFF"}, QDate(2000, 2, 29), QDate(2000, 2, 29)},
        {{Long, "DOCDAY"}, 4, 4},
        {{Long, "P:N"}, -123456789, -123456789},
        {{Decimal, "P:SUM", 4, -1, 5, 2}, QByteArray::fromHex("00012345"), 123.45},
        {{Decimal, "P:SUM", 4, -1, 5, 2}, QByteArray::fromHex("F0012345"), -123.45},
        {{Decimal, "P:SUM", 4, -1, 5, 2}, QByteArray::fromHex("10000001"), -0.01},
        {{Decimal, "P:SUM", 3, -1, 5, 0}, QByteArray::fromHex("099999"), 99999},
        {{Real, "P:R", 0, -1, 0, 2}, -2.75, -2.75},
        {{Byte, "P:B"}, 255, 255},
        {{Short, "P:S"}, -2, -2},
        {{String, "P:T", 8}, u"Ёлка №1"_s, u"Ёлка №1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.name.toStdString() + " " + c.stored.toString().toStdString());
        // One field and one record per file, so a wrong value cannot come from a neighbour's
        // offset or length.
        DatFile f;
        f.fields = {c.field};
        f.records = {{0x01, {c.stored}}};
        ClarionDataSet set;
        open(set, write(f), true);
        set.first();
        ASSERT_FALSE(set.eof());
        const QVariant got = set.value(0);
        // The type of the expected value picks the comparison. An empty QDate in a QVariant still
        // has the type QDate, so the case of a stored 0 goes through the date branch and wants an
        // invalid date.
        if (c.read.typeId() == QMetaType::QDate)
            EXPECT_EQ(got.toDate(), c.read.toDate());
        else if (c.read.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), c.read.toDouble());
        else if (c.read.typeId() == QMetaType::QString)
            EXPECT_EQ(got.toString().trimmed(), c.read.toString());
        else
            EXPECT_EQ(got.toLongLong(), c.read.toLongLong());
    }
}

TEST_F(ClarionFile, DeletedRecordsAreVisitedAndCounted)
{
    ClarionDataSet set;
    const QString path = write(people());
    open(set, path);

    // The record count includes the deleted record, and the walks in both directions stop at it,
    // so callers have to ask isDeleted() themselves.
    EXPECT_EQ(set.recordCount(), 3);
    EXPECT_EQ(set.deletedRecordCount(), 1);
    QList<bool> deleted;
    for (set.first(); !set.eof(); set.next())
        deleted << set.isDeleted();
    EXPECT_EQ(deleted, QList<bool>({false, true, false}));
    QList<int> backwards;
    for (set.last(); !set.bof(); set.prior())
        backwards << set.recNo();
    EXPECT_EQ(backwards, QList<int>({3, 2, 1}));

    // Record 2 is already deleted. Removing it again must neither raise the count of deleted
    // records nor change a byte of the file, although the dataset is open for writing.
    const QByteArray before = bytesOf(path);
    ASSERT_TRUE(set.moveToRecNo(2));
    set.remove();
    EXPECT_EQ(set.deletedRecordCount(), 1);
    EXPECT_EQ(set.recordCount(), 3);
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(ClarionFile, StatusZeroMakesFieldsNullYetReadable)
{
    ClarionDataSet set;
    open(set, write(people()), true);
    ASSERT_TRUE(set.moveToRecNo(3));
    for (int i = 0; i < set.fieldCount(); ++i)
        EXPECT_TRUE(set.isNull(i)) << i;
    EXPECT_EQ(set.value(u"family"_s).toString().trimmed(), u"Сидоров"_s);
    EXPECT_EQ(set.asInteger(u"tab_numb"_s), 3);
    EXPECT_DOUBLE_EQ(set.asFloat(u"sum"_s), -123.45);
    // The nulls come from a status of 0 and not from deletion: record 2, with status 0x11, is
    // deleted and none of its fields is null.
    ASSERT_TRUE(set.moveToRecNo(2));
    EXPECT_TRUE(set.isDeleted());
    for (int i = 0; i < set.fieldCount(); ++i)
        EXPECT_FALSE(set.isNull(i)) << i;
}

TEST_F(ClarionFile, EncipheredFileReadsWithItsFoundKeyLikeAPlainCopy)
{
    ClarionDataSet plain;
    open(plain, write(people(0, 300)), true);
    ClarionDataSet enciphered;
    open(enciphered, write(people(kKey, 300)), true);

    // Nothing hands the key to the dataset. It has to be worked out from the file, and key() tells
    // what was found.
    EXPECT_EQ(enciphered.key(), kKey);
    const QStringList rows = readAll(plain);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(readAll(enciphered), rows);
    // Two equal lists would also come from two equally wrong reads, so one row is spelled out. The
    // size is asserted above because rows[0] needs a row to exist.
    EXPECT_TRUE(rows[0].startsWith(u"live|Иванов|1|1801-01-01|5|123.45|1.5|2|30|A1|"_s)) << rows[0].toStdString();
}

TEST_F(ClarionFile, MemoFollowsItsChain)
{
    for (const quint16 key : {quint16(0), kKey}) {
        SCOPED_TRACE(key);
        ClarionDataSet set;
        set.setBlobToCache(true);
        open(set, write(people(key, 301)), true);
        // A memo is stored padded with blanks to the full memo length, in code page 866. The 14
        // letters and blanks of the text therefore come back as 301 bytes, converted by oemToAnsi.
        const QByteArray first = encode(u"Первая заметка"_s, Codepage::Cp866).leftJustified(301, ' ');

        set.first();
        EXPECT_EQ(set.memo(), oemToAnsi(first));
        ClarionMemoStream stream(set, true);
        EXPECT_EQ(stream.size(), 301);
        // The buffer is larger than the memo, so the read must stop at 301 and report that.
        // Seeking -10 from the end then lands at 301 - 10 = 291.
        QByteArray read(400, '\0');
        EXPECT_EQ(stream.read(read.data(), 400), 301);
        EXPECT_EQ(read.first(301), oemToAnsi(first));
        EXPECT_EQ(stream.seek(-10, ClarionMemoStream::Origin::End), 291);
        EXPECT_EQ(stream.write("x", 1), 1);
        set.next();
        // A record without a memo gives an empty array, not 301 blanks.
        EXPECT_TRUE(set.memo().isEmpty());
        set.next();
        EXPECT_EQ(set.memo(), oemToAnsi(encode(u"Третья"_s, Codepage::Cp866).leftJustified(301, ' ')));
    }
}

TEST_F(ClarionFile, AttributesOtherThanCompressionDoNotHinderReading)
{
    // Bits 0x0001 and 0x0040 are tried singly and together, and the records must still be found.
    // Bit 0x0010, tried below, is the one that has the file refused.
    for (const quint16 attributes : {quint16(0x0001), quint16(0x0040), quint16(0x0041)}) {
        DatFile f = people();
        f.attributes = attributes;
        ClarionDataSet set;
        EXPECT_NO_THROW(open(set, write(f), true)) << attributes;
        EXPECT_EQ(set.recordCount(), 3);
    }
    DatFile f = people();
    f.attributes = 0x0010;
    const QString path = write(f);
    ClarionDataSet set;
    // EXPECT_THROW would show that something was thrown but not what it says, so the message is
    // checked in the handler and ADD_FAILURE covers the case of no exception at all.
    try {
        open(set, path, true);
        ADD_FAILURE() << "a compressed file opened";
    } catch (const DatasetError& error) {
        EXPECT_TRUE(error.message().contains(QFileInfo(path).fileName())) << error.message().toStdString();
    }
    EXPECT_FALSE(set.isOpen());
}

TEST_F(ClarionFile, ReadOnlyDatasetRefusesChanges)
{
    const QString path = write(people());
    const QByteArray before = bytesOf(path);
    ClarionDataSet set;
    open(set, path, true);
    set.first();
    EXPECT_FALSE(set.canModify());
    EXPECT_THROW(set.edit(), DatasetError);
    EXPECT_THROW(set.append(), DatasetError);
    EXPECT_THROW(set.remove(), DatasetError);
    // Closed before the comparison, so that anything the dataset might write while closing is
    // compared as well.
    set.close();
    EXPECT_EQ(bytesOf(path), before);
}

// On a plain and on an enciphered file. After a write the file is what the description with
// the same change gives.
class ClarionKeyedFile : public ClarionFile, public ::testing::WithParamInterface<quint16> {};

TEST_P(ClarionKeyedFile, EditStoresEveryTypeInPlace)
{
    DatFile f = people(GetParam(), 300);
    const QString path = write(f);
    const QByteArray before = bytesOf(path);
    {
        // The inner scope destroys the dataset before the files are compared, so the comparison
        // sees what it leaves behind once closed.
        ClarionDataSet set;
        open(set, path);
        ASSERT_TRUE(set.moveToRecNo(1));
        set.edit();
        set.setValue(u"family"_s, u"Александровский"_s); // 15 characters into 10
        set.setValue(u"tab_numb"_s, -7);
        set.setValue(u"date_off"_s, QDate(1800, 12, 29));
        // An empty value in a LONG is stored as four zero bytes.
        set.setValue(u"docday"_s, QVariant());
        set.setValue(u"sum"_s, -123.45);
        set.setValue(u"rate"_s, 0.125);
        // Too large for a BYTE. The low eight bits are stored: 300 & 0xFF is 44.
        set.setValue(u"kids"_s, 300);
        set.setValue(u"years"_s, -300);
        set.setValue(u"code"_s, u"Я"_s);
        set.post();
        ASSERT_TRUE(set.moveToRecNo(3));
        set.edit();
        set.setValue(u"family"_s, u"Юн"_s);
        set.setValue(u"sum"_s, QVariant());
        set.setValue(u"code"_s, QVariant());
        set.setValue(u"date_off"_s, QDate());
        set.post();
    }
    // values[0] is the group's slot, so a field stands one place further here than in the reader.
    // The family is cut to its first 10 characters, and 29 December 1800 is day 1. The status
    // bytes are left alone: an edited record keeps the status it had, even 0.
    f.records[0].values = {{}, u"Александро"_s, -7, 1, QByteArray(4, '\0'), u"-123.45"_s, 0.125, 300 & 0xFF,
                           -300, u"Я"_s};
    f.records[2].values[1] = u"Юн"_s;
    f.records[2].values[5] = QVariant();
    f.records[2].values[9] = QByteArray(3, '\0');
    f.records[2].values[3] = 0;
    expectFile(path, f, before);
    // The edits touch no memo, so the memo file must come out unchanged.
    EXPECT_EQ(bytesOf(path.chopped(4) + u".MEM"_s), memBytes(f));
}

TEST_P(ClarionKeyedFile, AppendAddsTheLastRecordWithANewCount)
{
    DatFile f = people(GetParam());
    const QString path = write(f);
    const QByteArray before = bytesOf(path);
    const QVariantList values = {{}, u"Новиков"_s, 4, QDate(2001, 3, 1), 9, u"0.10"_s, 3.0, 1, 2, u"D4"_s};
    {
        ClarionDataSet set;
        open(set, path);
        set.first();
        set.append();
        const QStringList names = {u"family"_s, u"tab_numb"_s, u"date_off"_s, u"docday"_s, u"sum"_s,
                                   u"rate"_s,   u"kids"_s,     u"years"_s,    u"code"_s};
        // names starts at the family while values starts with the group's slot, hence the i + 1.
        for (int i = 0; i < names.size(); ++i)
            set.setValue(names[i], values[i + 1]);
        set.post();
        EXPECT_EQ(set.recordCount(), 4);
    }
    // An appended record gets status 0x00, not 0x01. Its fields therefore read as null when the
    // file is opened again, while their values can still be read.
    f.records << clarion::Record{0x00, values};
    expectFile(path, f, before);
    QByteArray after = bytesOf(path);
    // Applying encipher() with the same key a second time gives the plain bytes back, and key 0
    // changes nothing, so the same lines serve both kinds of file. The header holds the number 4
    // in two places, at 5 and at 25, and an append has to bring both up to date.
    encipher(after, 4, 80, GetParam());
    EXPECT_EQ(after.mid(5, 4), le32(4));
    EXPECT_EQ(after.mid(25, 4), le32(4));

    ClarionDataSet set;
    open(set, path, true);
    EXPECT_EQ(set.recordCount(), 4);
    // Going back one and forward again reaches the new record by next() as well, which would fail
    // if the walk still ended at the old last record.
    set.last();
    set.prior();
    set.next();
    ASSERT_FALSE(set.eof());
    EXPECT_EQ(set.recNo(), 4);
    EXPECT_TRUE(set.isNull(0));
    EXPECT_EQ(set.value(u"family"_s).toString().trimmed(), u"Новиков"_s);
    EXPECT_EQ(set.asDate(u"date_off"_s), QDate(2001, 3, 1));
}

TEST_P(ClarionKeyedFile, DeleteMarksTheRecordAndCountsIt)
{
    DatFile f = people(GetParam());
    const QString path = write(f);
    const QByteArray before = bytesOf(path);
    {
        ClarionDataSet set;
        open(set, path);
        ASSERT_TRUE(set.moveToRecNo(3));
        set.remove();
        EXPECT_EQ(set.deletedRecordCount(), 2);
        EXPECT_EQ(set.recordCount(), 3);
    }
    // Deletion adds bit 0x10 to the status and sets nothing else: 0x00 becomes 0x10. The record
    // stays in its place, so the file keeps its length.
    f.records[2].status = 0x10;
    expectFile(path, f, before);
}

// Damaged files: each refused at open with a message naming it, the file left as it was. An
// enciphered file whose header or descriptors are damaged has no key that fits.
TEST_P(ClarionKeyedFile, DamagedFilesAreRefusedByName)
{
    // Offsets are worked out from a plain copy of the description that the loop below writes. The
    // memo length of 100 must be the same in both places.
    const Layout layout = layoutOf(people(0, 100));
    const qint64 descriptorsEnd = layout.dataOffset;
    // describe changes the description before the file is written, so the file is built around the
    // wrong value. damage changes the bytes of the finished file, and its size argument is the
    // length of the data file before the damage.
    struct Case {
        const char* what;
        std::function<void(DatFile&)> describe;
        std::function<void(const QString& dat, const QString& mem, qint64 size)> damage;
    };
    const auto none = [](DatFile&) {};
    const auto intact = [](const QString&, const QString&, qint64) {};
    // The offsets follow the layout. Past the 85-byte header come 10 fields of 27 bytes, then the
    // first key of 19 bytes with one component of 6, so 85 + 270 + 19 + 6 = 380 is the second
    // key's component count. The dimensions are counted back from the data offset. Counts and
    // offsets near 0xFFFFFFFF are there because multiplying or adding to them does not fit in 32
    // bits.
    const QList<Case> cases = {
        {"shorter than a header", none, [](const QString& dat, const QString&, qint64) { truncateFile(dat, 84); }},
        {"header only", none, [](const QString& dat, const QString&, qint64) { truncateFile(dat, 85); }},
        {"signature", none, [](const QString& dat, const QString&, qint64) { patchFile(dat, 0, "C4"); }},
        {"descriptors past the data offset", [&](DatFile& f) { f.dataOffset = quint32(descriptorsEnd - 1); }, intact},
        {"data offset at the header", [](DatFile& f) { f.dataOffset = 85; }, intact},
        {"record length below 5", [](DatFile& f) { f.recordLength = 4; }, intact},
        {"record length not holding a field",
         [&](DatFile& f) { f.recordLength = quint16(layout.recordLength - 1); }, intact},
        {"LONG of 3", [](DatFile& f) { f.fields[2].length = 3; }, intact},
        {"REAL of 4", [](DatFile& f) { f.fields[6].length = 4; }, intact},
        {"SHORT of 4", [](DatFile& f) { f.fields[8].length = 4; }, intact},
        {"BYTE of 2", [](DatFile& f) { f.fields[7].length = 2; }, intact},
        {"records past the end", none,
         [](const QString& dat, const QString&, qint64 size) { truncateFile(dat, size - 1); }},
        {"count past the end", [](DatFile& f) { f.recordCount = 0xFFFFFFFF; }, intact},
        {"data offset past the end", none,
         [](const QString& dat, const QString&, qint64) { patchFile(dat, 21, le32(0xFFFFFFF0)); }},
        {"fields past the end", none,
         [](const QString& dat, const QString&, qint64) { patchFile(dat, 13, le16(0xFFFF)); }},
        {"key components past the data offset", none,
         [](const QString& dat, const QString&, qint64) { patchFile(dat, 85 + 27 * 10 + 19 + 6, "\xFF"); }},
        {"dimensions past the data offset", none,
         [&](const QString& dat, const QString&, qint64) { patchFile(dat, descriptorsEnd - 4 - 6 + 2, le16(0xFFFF)); }},
        {"memo file without its signature", none,
         [](const QString&, const QString& mem, qint64) { patchFile(mem, 0, "X3"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatFile f = people(GetParam(), 100);
        c.describe(f);
        const QString dat = write(f);
        const QString mem = dat.chopped(4) + u".MEM"_s;
        c.damage(dat, mem, QFileInfo(dat).size());
        // Taken after the damage, so the comparison at the end shows that a refused open writes
        // nothing, even though the dataset asked for write access.
        const QByteArray before = bytesOf(dat);
        ClarionDataSet set;
        try {
            open(set, dat);
            ADD_FAILURE() << "opened";
        } catch (const DatasetError& error) {
            EXPECT_TRUE(error.message().contains(QFileInfo(dat).fileName())) << error.message().toStdString();
        }
        EXPECT_FALSE(set.isOpen());
        EXPECT_EQ(bytesOf(dat), before);
    }
}

// A damaged memo chain: the file opens and every record's fields read; the memo of the record
// whose chain is damaged is refused by name when it is read, the other memos read.
TEST_P(ClarionKeyedFile, DamagedMemoChainsAreRefusedByNameWhenTheMemoIsRead)
{
    const Layout layout = layoutOf(people(0, 100));
    struct Case {
        const char* what;
        std::function<void(const QString& dat, const QString& mem)> damage;
        int damagedRecord; // from 1
    };
    // With memos of 100 bytes, record 1 has block 1 and record 3 has block 2, and a block starts
    // with the number of the next one. Pointing block 1 at 2 leads to a real block but makes the
    // chain longer than the memo needs. Pointing block 2 at itself would never end. The first
    // block's number stands in the record right after the status byte.
    const QList<Case> cases = {
        {"chain leaving the memo file",
         [](const QString&, const QString& mem) { patchFile(mem, memoBlockOffset(1), le32(99)); }, 1},
        {"first block past the memo file",
         [&](const QString& dat, const QString&) { patchFile(dat, layout.recordOffset(0) + 1, le16(40)); }, 1},
        {"chain longer than the memo",
         [](const QString&, const QString& mem) { patchFile(mem, memoBlockOffset(1), le32(2)); }, 1},
        {"chain in a loop",
         [](const QString&, const QString& mem) { patchFile(mem, memoBlockOffset(2), le32(2)); }, 3},
        {"memo file cut",
         [](const QString&, const QString& mem) { truncateFile(mem, memoBlockOffset(2) + 100); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dat = write(people(GetParam(), 100));
        c.damage(dat, dat.chopped(4) + u".MEM"_s);
        ClarionDataSet set;
        ASSERT_NO_THROW(open(set, dat, true));
        for (set.first(); !set.eof(); set.next()) {
            EXPECT_EQ(set.value(u"tab_numb"_s).toInt(), set.recNo());
            // Record 2 goes through this branch in all the cases: having no memo is not a damaged
            // chain.
            if (set.recNo() != c.damagedRecord) {
                EXPECT_NO_THROW(set.memo());
                continue;
            }
            try {
                set.memo();
                ADD_FAILURE() << "the damaged memo read";
            } catch (const DatasetError& error) {
                EXPECT_TRUE(error.message().contains(QFileInfo(dat).fileName())) << error.message().toStdString();
            }
        }
    }
}

// Runs the keyed tests once with key 0 and once with kKey. TEST_P bodies do not run without an
// instantiation.
INSTANTIATE_TEST_SUITE_P(PlainAndEnciphered, ClarionKeyedFile, ::testing::Values(quint16(0), kKey));

// A named pipe as the data file or as its memo file is refused at open, by name, unopened.
TEST_F(ClarionFile, ANamedPipeIsRefusedByNameWithoutBeingOpened)
{
    // Opening a pipe can wait until someone opens its other end, so the reader has to recognise it
    // beforehand, and readNotWaitingOn wraps the open for that reason. The message must name the
    // pipe itself, which in the second round is the memo file and not the data file.
    for (const QString& suffix : {u".DAT"_s, u".MEM"_s}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString dat = write(people(0, 100));
        const QString pipe = dat.chopped(4) + suffix;
        makeNamedPipe(pipe);
        ClarionDataSet set;
        try {
            readNotWaitingOn(pipe, [&] { open(set, dat, true); });
            ADD_FAILURE() << "opened";
        } catch (const DatasetError& error) {
            EXPECT_TRUE(error.message().contains(QFileInfo(pipe).fileName())) << error.message().toStdString();
        }
        EXPECT_FALSE(set.isOpen());
    }
}

// Texts come without control characters, a tab or a line break between words as a blank; a
// text of another code page is read as it is, and both are told once per record and field.
// Zero bytes filling the end of a field are its blanks and no flaw.
TEST_F(ClarionFile, TextsComeWithoutControlCharactersAndTheirFlawsAreTold)
{
    struct Case {
        QVariant stored;
        QString read;
        QList<TextFlaw> flaws;
    };
    // The third text is stored in code page 1251 but read as 866. The expected result is the same
    // bytes decoded as 866, garbled letters and all, with a remark instead of a refusal.
    const QList<Case> cases = {
        {u"ИВАНОВ\tИВАН"_s, u"ИВАНОВ ИВАН"_s, {TextFlaw::ControlCharacters}},
        {u"\x01ПЕТРОВ\r\n"_s, u"ПЕТРОВ"_s, {TextFlaw::ControlCharacters}},
        {encode(u"ИВАНОВ"_s, Codepage::Cp1251), decode(encode(u"ИВАНОВ"_s, Codepage::Cp1251), Codepage::Cp866),
         {TextFlaw::Unstorable}},
        {encode(u"СИДОРОВ"_s, Codepage::Cp866), u"СИДОРОВ"_s, {}},
        {u"Ёлка №1"_s, u"Ёлка №1"_s, {}},
    };
    DatFile f;
    f.fields = {{String, "P:FAMILY", 16}, {Picture, "P:CODE", 4}};
    // The picture is left empty in all the records. It must read as four blanks and add no remark,
    // so the expected list holds only FAMILY.
    for (const Case& c : cases)
        f.records << clarion::Record{0x01, {c.stored, QVariant()}};
    ClarionDataSet set;
    open(set, write(f), true);
    QList<TextRemark> expected;
    for (set.first(); !set.eof(); set.next()) {
        const Case& c = cases[set.recNo() - 1];
        SCOPED_TRACE(c.read.toStdString());
        EXPECT_EQ(set.value(u"family"_s).toString().trimmed(), c.read);
        // The second read must give the same text without a second remark, or the list compared
        // after the loop would be too long.
        EXPECT_EQ(set.value(u"family"_s).toString().trimmed(), c.read) << "read again";
        EXPECT_EQ(set.value(u"code"_s).toString(), u"    "_s) << "a cleared picture";
        for (const TextFlaw flaw : c.flaws)
            expected << TextRemark{set.recNo(), u"FAMILY"_s, flaw};
    }
    EXPECT_EQ(set.takeTextRemarks(), expected);
    // Taking the remarks empties the list, so a caller gets a remark once.
    EXPECT_TRUE(set.takeTextRemarks().isEmpty()) << "taken";
}

TEST_F(ClarionFile, EncipheredFileWithoutAFittingKeyIsRefusedByName)
{
    // Enciphering covers the 80 bytes from 4 to 83, so byte 84, the second byte of the checksum,
    // stays plain. XOR with a value other than 0 is certain to change it, whatever it was.
    const QString path = write(people(kKey));
    // The checksum's plain byte changed: no key deciphers the header to its sum.
    patchFile(path, 84, QByteArray(1, char(bytesOf(path)[84] ^ 0x55)));
    ClarionDataSet set;
    try {
        open(set, path, true);
        ADD_FAILURE() << "opened";
    } catch (const DatasetError& error) {
        EXPECT_TRUE(error.message().contains(QFileInfo(path).fileName())) << error.message().toStdString();
    }
}

// A file the reader cannot take is told in words, the file named, the reader's code only after
// them in brackets.
TEST_F(ClarionFile, AFileTheReaderCannotTakeIsToldInWords)
{
    struct Case {
        const char* what;
        quint16 key;
        std::function<void(const QString& dat, const QString& mem)> damage;
        QString told;
        const char* code;
    };
    const QList<Case> cases = {
        {"another format", 0, [](const QString& dat, const QString&) { patchFile(dat, 0, "C4"); },
         u"это не файл данных программы \"TARBEL\" или файл другой версии"_s, "ERR_CT_INVALID_VERSION"},
        {"no key", kKey,
         [](const QString& dat, const QString&) { patchFile(dat, 84, QByteArray(1, char(bytesOf(dat)[84] ^ 0x55))); },
         u"файл зашифрован, ключ к нему не найден"_s, "ERR_CT_STRANGE_ENCRYPT"},
        {"memo file", 0, [](const QString&, const QString& mem) { patchFile(mem, 0, "X3"); },
         u"повреждён: неверный заголовок"_s, "ERR_INVALID_MEMO_HEADER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dat = write(people(c.key, 100));
        const QString mem = dat.chopped(4) + u".MEM"_s;
        c.damage(dat, mem);
        ClarionDataSet set;
        try {
            open(set, dat, true);
            ADD_FAILURE() << "opened";
        } catch (const DatasetError& error) {
            const QString message = error.message();
            // The message begins with the full path of the data file, also when it is the memo
            // file that is damaged.
            EXPECT_TRUE(message.startsWith(u"Файл "_s + dat + u": "_s)) << message.toStdString();
            EXPECT_TRUE(message.contains(c.told + u" ("_s + QLatin1StringView(c.code) + u')')) << message.toStdString();
            EXPECT_FALSE(message.contains(u'\\')) << "one kind of separator";
        }
    }
}

} // namespace
} // namespace vorn::test::clarion_data_set_test
