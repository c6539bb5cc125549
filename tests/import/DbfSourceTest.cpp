// The dBase files an import reads: their readings, and damaged ones refused untouched.

#include "import/DbfPersons.h"
#include "import/DbfSource.h"

#include "tests/import/DbfSourceFiles.h"
#include "tests/support/NamedPipe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::dbf_source_test {
namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class DbfSourceFile : public ::testing::Test {
protected:
    QString write(const QList<QVariantList>& rows, const QSet<int>& deleted = {})
    {
        return writeDbfSource(m_dir.path(), u"source%1.dbf"_s.arg(++m_files),
                              {{u"NAME"_s, 'C', 10, 0},
                               {u"SUM"_s, 'N', 8, 2},
                               {u"COUNT"_s, 'N', 5, 0},
                               {u"BORN"_s, 'D', 8, 0},
                               {u"FLAG"_s, 'L', 1, 0},
                               {u"TEXT"_s, 'C', 10, 0}},
                              rows, 0xC9, deleted);
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(DbfSourceFile, GivesFieldNamesAndLiveRowsWithTheirRecordNumbers)
{
    DbfSource source(write({{u"а"_s}, {u"б"_s}, {u"в"_s}, {u"г"_s}}, {2}));

    EXPECT_EQ(source.fieldNames(), QStringList({u"NAME"_s, u"SUM"_s, u"COUNT"_s, u"BORN"_s, u"FLAG"_s, u"TEXT"_s}));
    QStringList rows;
    for (source.first(); !source.atEnd(); source.next())
        rows << QString::number(source.recordNumber()) + u':' + source.text(u"name"_s);
    EXPECT_EQ(rows, QStringList({u"1:а"_s, u"3:в"_s, u"4:г"_s}));
}

// A reading of a field of the current row and what it gives; `fails`: it throws SourceValueError.
struct Reading {
    const char* field;
    std::function<QVariant(const DbfSource&, const QString&)> read;
    QVariant expected;
    bool fails = false;
};

const auto asText = [](const DbfSource& s, const QString& f) { return QVariant(s.text(f)); };
const auto asInteger = [](const DbfSource& s, const QString& f) { return QVariant(s.integer(f)); };
const auto asNumber = [](const DbfSource& s, const QString& f) { return QVariant(s.number(f)); };
const auto asValue = [](const DbfSource& s, const QString& f) { return s.value(f); };

void expectReadings(const DbfSource& source, const QList<Reading>& readings)
{
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.field);
        if (r.fails) {
            EXPECT_THROW(r.read(source, QString::fromLatin1(r.field)), SourceValueError);
            continue;
        }
        QVariant got;
        EXPECT_NO_THROW(got = r.read(source, QString::fromLatin1(r.field)));
        EXPECT_EQ(got, r.expected);
    }
}

TEST_F(DbfSourceFile, ReadsEachFieldAsAsked)
{
    DbfSource filled(write({{u"  ab  "_s, 12.5, 42, QDate(1980, 3, 15), true, u"12,5"_s}}));
    expectReadings(filled, {
        {"name", asText, u"  ab"_s},
        {"sum", asText, u"12.50"_s}, // the stored digits
        {"count", asText, u"42"_s},
        {"born", asText, u"15.03.1980"_s},
        {"flag", asText, u"T"_s},
        {"count", asInteger, qint64(42)},
        {"sum", asInteger, {}, true}, // a fraction is no whole number
        {"name", asInteger, {}, true},
        {"born", asInteger, {}, true},
        {"sum", asNumber, 12.5},
        {"text", asNumber, 12.5},
        {"count", asNumber, 42.0},
        {"born", asValue, QDate(1980, 3, 15)},
        {"nosuch", asText, {}, true},
        {"nosuch", asValue, {}, true},
    });

    DbfSource texts(write({{QString(), QVariant(), QVariant(), QVariant(), QVariant(), u"12a"_s}}));
    expectReadings(texts, {
        {"name", asText, QString()},
        {"sum", asText, QString()},
        {"born", asText, QString()},
        {"name", asValue, QVariant()},
        {"born", asValue, QVariant()},
        {"text", asInteger, {}, true},
        {"text", asNumber, {}, true},
    });

    DbfSource digits(write({{u"  42 "_s, QVariant(), QVariant(), QVariant(), QVariant(), u"-7"_s}}));
    expectReadings(digits, {{"name", asInteger, qint64(42)}, {"text", asInteger, qint64(-7)}});

    // Another program's number field holding no number, and its date field no date.
    const QString path = write({{QString(), 1.5, 42, QDate(1960, 12, 1)}});
    QByteArray bytes = bytesOf(path);
    const int count = 32 + 32 * 6 + 1 + 1 + 10 + 8;
    ASSERT_EQ(bytes.mid(count, 5), "   42");
    ASSERT_EQ(bytes.mid(count + 5, 8), "19601201");
    writeBytes(path, bytes.replace(count, 13, "  12a19601399"));
    {
        DbfSource junk(path);
        expectReadings(junk, {
            {"count", asText, u"12a"_s},
            {"count", asInteger, {}, true},
            {"count", asNumber, {}, true},
            {"count", asValue, {}, true},
            {"sum", asNumber, 1.5},
            {"born", asText, {}, true},
            {"born", asValue, {}, true},
        });
    }

    // Zeros or zero bytes in a date field are a blank date, as other programs write it.
    for (const QByteArray& blank : {QByteArray("00000000"), QByteArray(8, '\0')}) {
        writeBytes(path, bytes.replace(count + 5, 8, blank));
        DbfSource zeros(path);
        expectReadings(zeros, {{"born", asText, QString()}, {"born", asValue, QVariant()}});
    }
}

// Texts come without control characters, through every reading; a field whose text held some
// is told once for its row, however often it is read.
TEST_F(DbfSourceFile, TextsComeWithoutControlCharactersAndTheirFlawsAreToldOncePerRowAndField)
{
    DbfSource source(write({{u"а\tб"_s, QVariant(), QVariant(), QVariant(), QVariant(), u"42\r\n"_s},
                            {u"чисто"_s, QVariant(), QVariant(), QVariant(), QVariant(), u"1,5"_s},
                            {u"в\x7f"_s}}));
    source.first();
    expectReadings(source, {
        {"name", asText, u"а б"_s},
        {"name", asValue, u"а б"_s},
        {"text", asInteger, qint64(42)},
        {"text", asText, u"42"_s},
    });
    EXPECT_EQ(source.takeTextRemarks(), QList<TextRemark>({{1, u"NAME"_s, TextFlaw::ControlCharacters},
                                                           {1, u"TEXT"_s, TextFlaw::ControlCharacters}}));
    source.next();
    expectReadings(source, {{"name", asText, u"чисто"_s}, {"text", asNumber, 1.5}});
    EXPECT_TRUE(source.takeTextRemarks().isEmpty());
    source.next();
    expectReadings(source, {{"name", asText, u"в"_s}});
    EXPECT_EQ(source.takeTextRemarks(), QList<TextRemark>({{3, u"NAME"_s, TextFlaw::ControlCharacters}}));
}

// Without a language driver byte the letters tell the page; a byte or a page given decides.
TEST_F(DbfSourceFile, ReadsTextsInTheCodePageOfTheFileOrTheOneGiven)
{
    struct Case {
        const char* name;
        QString text;
        Codepage written;
        quint8 driver;
        std::optional<Codepage> given;
        Codepage read;
        std::optional<Codepage> lettersOfAnother = {};
    };
    const Case cases[] = {
        {"DOS capitals", u"ЖУКОВ ЁЖ"_s, Codepage::Cp866, 0, {}, Codepage::Cp866},
        {"DOS small letters", u"жуков петр"_s, Codepage::Cp866, 0, {}, Codepage::Cp866},
        {"Windows capitals", u"ЖУКОВ ЁЖ"_s, Codepage::Cp1251, 0, {}, Codepage::Cp1251},
        {"Windows small letters", u"жуков петр"_s, Codepage::Cp1251, 0, {}, Codepage::Cp1251},
        {"no letters", u"12-ab"_s, Codepage::Cp1251, 0, {}, Codepage::Cp1251},
        {"a byte naming DOS", u"ЖУКОВ"_s, Codepage::Cp866, 0x65, {}, Codepage::Cp866},
        {"a byte naming Windows", u"Жуков"_s, Codepage::Cp1251, 0x57, {}, Codepage::Cp1251},
        {"DOS given over the byte", u"Жуков"_s, Codepage::Cp866, 0xC9, Codepage::Cp866, Codepage::Cp866,
         Codepage::Cp866},
        {"Windows given over the byte", u"Жуков"_s, Codepage::Cp1251, 0x26, Codepage::Cp1251, Codepage::Cp1251,
         Codepage::Cp1251},
        {"DOS letters under a byte naming Windows", u"ЖУКОВ ПЕТР"_s, Codepage::Cp866, 0xC9, {}, Codepage::Cp1251,
         Codepage::Cp866},
        {"no letters under a byte naming DOS", u"12-ab"_s, Codepage::Cp1251, 0x26, {}, Codepage::Cp866},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeDbfSource(m_dir.path(), u"page%1.dbf"_s.arg(++m_files), {{u"NAME"_s, 'C', 20, 0}},
                                            {{QString()}, {QString()}}, c.driver);
        QByteArray bytes = bytesOf(path);
        const QByteArray text = encode(c.text, c.written).leftJustified(20, ' ');
        const int first = 32 + 32 + 1 + 1;
        writeBytes(path, bytes.replace(first, 20, text).replace(first + 21, 20, text));
        DbfSource source(path, c.given);
        EXPECT_EQ(source.codepage(), c.read);
        if (c.read == c.written)
            expectReadings(source, {{"name", asText, c.text}});
        EXPECT_EQ(source.lettersOfAnotherPage(), c.lettersOfAnother);
    }
}

// A named pipe is refused by name without being opened.
TEST_F(DbfSourceFile, ANamedPipeIsRefusedByNameWithoutBeingOpened)
{
    const QString pipe = m_dir.filePath(u"pipe.dbf"_s);
    makeNamedPipe(pipe);
    try {
        readNotWaitingOn(pipe, [&] { DbfSource source(pipe); });
        ADD_FAILURE() << "opened";
    } catch (const DbfError& error) {
        EXPECT_EQ(error.file(), pipe);
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"pipe.dbf"_s)) << error.what();
    }
}

// A damaged file, from a sound one with two rows.
struct Damage {
    const char* name;
    std::function<QByteArray(QByteArray)> apply;
};

class DbfSourceDamaged : public DbfSourceFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DbfSourceDamaged, IsRefusedAtOpenAndLeftAsItWas)
{
    const QString path = write({{u"а"_s, 1.5}, {u"б"_s, 2.5}});
    writeBytes(path, GetParam().apply(bytesOf(path)));
    const QByteArray before = bytesOf(path);

    try {
        DbfSource source(path);
        ADD_FAILURE() << "opened";
    } catch (const DbfError& error) {
        EXPECT_EQ(error.kind(), DbfError::Kind::Damaged) << error.what();
    }
    EXPECT_EQ(bytesOf(path), before);
}

QByteArray withU32(QByteArray bytes, int at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
    return bytes;
}

QByteArray withU16(QByteArray bytes, int at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DbfSourceDamaged,
    ::testing::Values(
        Damage{"MoreRecordsThanHeld", [](QByteArray b) { return withU32(b, 4, 3); }},
        Damage{"FarMoreRecordsThanHeld", [](QByteArray b) { return withU32(b, 4, 0x7FFFFFFF); }},
        Damage{"LastRecordCut", [](QByteArray b) { return b.left(b.size() - 5); }},
        // Counted, the third record is there by size but holds no record.
        Damage{"CountedRecordIsNoRecord",
               [](QByteArray b) { return withU32(b.left(b.size() - 1), 4, 3) + QByteArray(43, 'x'); }},
        Damage{"DescriptorsCutOff", [](QByteArray b) { return b.left(32 + 32 * 3 + 5); }},
        Damage{"HeaderLongerThanDescriptors", [](QByteArray b) { return withU16(b, 8, quint16(32 + 32 * 8 + 1)); }},
        Damage{"RecordShorterThanFields",
               [](QByteArray b) {
                   return withU16(b, 10, quint16(qFromLittleEndian<quint16>(b.constData() + 10) - 1));
               }},
        Damage{"TenBytes", [](QByteArray b) { return b.left(10); }},
        Damage{"Empty", [](QByteArray) { return QByteArray(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoredSnils, ElevenDigitsTakeTheStoredFormAndOtherValuesStayAsRead)
{
    const QList<std::pair<QString, QString>> cases = {
        {u"11223344595"_s, u"112-233-445 95"_s},
        {u"112 233 445 95"_s, u"112-233-445 95"_s},
        {u"112-233-445 95"_s, u"112-233-445 95"_s},
        {u"112-233-445-95"_s, u"112-233-445 95"_s},
        {u" 1 1 2 2 3 3 4 4 5 9 5 "_s, u"112-233-445 95"_s},
        {u"00000000101"_s, u"000-000-001 01"_s},
        {QString(), QString()},
        {u"1122334459"_s, u"1122334459"_s},
        {u"112233445950"_s, u"112233445950"_s},
        {u"1122334459a"_s, u"1122334459a"_s},
        {u"112_233_445 95"_s, u"112_233_445 95"_s},
        {u"+1122334459"_s, u"+1122334459"_s},
        {u"١١٢٢٣٣٤٤٥٩٥"_s, u"١١٢٢٣٣٤٤٥٩٥"_s}, // digits of another script
        {u"１１２２３３４４５９５"_s, u"１１２２３３４４５９５"_s},
    };
    for (const auto& [text, stored] : cases)
        EXPECT_EQ(storedSnils(text), stored) << text.toStdString();
}

} // namespace
} // namespace vorn::test::dbf_source_test
