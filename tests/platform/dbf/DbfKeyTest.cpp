/*
 * Checks that index key expressions turn records and loose values into the byte strings a tag
 * sorts by, and that tags built or restored from such keys hold the right order. One fixed field
 * layout serves every case: record() lays field texts out as a stored record, and an expression
 * compiled against the same layout reads them back into a key. The expected keys are written out
 * as bytes, taken from the text and number key helpers, or found by a plain sort. The last two
 * tests go on to DbfTag, comparing its record order with that sort and with orders handed to it as
 * kept.
 */
#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTag.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace dbf_key_test {
namespace {

// The record length follows from these widths: one flag byte and 57 bytes of fields. With num
// first, period starts at byte 11, tip_sved at 15 and family at 19. The cases rely on the widths,
// so changing one changes the expected keys.
const QList<DbfField>& layout()
{
    static const QList<DbfField> fields =
        DbfHeader::forFields({{QStringLiteral("num"), 'N', 10, 0},
                              {QStringLiteral("period"), 'N', 4, 0},
                              {QStringLiteral("tip_sved"), 'C', 4, 0},
                              {QStringLiteral("family"), 'C', 20, 0},
                              {QStringLiteral("d_zay"), 'D', 8, 0},
                              {QStringLiteral("sum"), 'N', 8, 2},
                              {QStringLiteral("memo"), 'C', 3, 0}},
                             0xC9, QString())
            .fields;
    return fields;
}

// A record of the layout above from its stored field texts (Windows-1251 unless given).
QByteArray record(const QStringList& values, Codepage page = Codepage::Cp1251)
{
    // Byte 0 is the deletion mark, blank for a live row; the large tag test below puts '*' here to
    // delete one.
    QByteArray r(1, ' ');
    // Values are matched to fields by position, and those left off the end become blanks, so
    // record({}) is a wholly blank row.
    for (int i = 0; i < layout().size(); ++i) {
        const DbfField& f = layout()[i];
        QByteArray v = encode(i < values.size() ? values[i] : QString(), page);
        // Numbers sit at the right of their field: 42 in num becomes eight blanks and "42". Text
        // is filled on the right by leftJustified below, which also cuts anything too long, so the
        // fields after it keep their places.
        if (f.isNumeric())
            v = QByteArray(f.width - v.size(), ' ') + v;
        r += v.leftJustified(f.width, ' ', true);
    }
    return r;
}

// With oem set, the record's text is taken to be in the DOS code page, so rec must have been
// encoded to match.
QByteArray keyOf(const QString& expression, const QByteArray& rec, bool oem = false)
{
    const DbfKeyExpression e = DbfKeyExpression::compile(expression, layout(), oem, QStringLiteral("t.dbf"));
    // build() writes into the caller's buffer, so the key must have its full length before the
    // call.
    QByteArray key(e.length(), '\0');
    e.build(rec.constData(), key.data());
    return key;
}

// The key of a text: its Windows-1251 bytes in the program's order of letters.
QByteArray textKey(const QString& s)
{
    return DbfKeyExpression::orderKeyOf(encode(s, Codepage::Cp1251));
}

TEST(DbfKey, ExpressionsBuildKeysByTheKeyConvention)
{
    // The name fills its 20 characters exactly, with "Длинный" at positions 14 to 20.
    // SUBSTR(family,14,10) therefore runs past the field's end, and its key is still 10 long, the
    // last three blank. The memo value is left off, hence the three blanks after "ИСХД" in
    // tip_sved + memo.
    const QByteArray rec = record({QStringLiteral("42"), QStringLiteral("2011"), QStringLiteral("ИСХД"),
                                   QStringLiteral("ёлкин-Иванов Длинный"), QStringLiteral("20240131"),
                                   QStringLiteral("-2.50")});
    struct Case { QString expression; QByteArray key; };
    // STR right-aligns in the width asked for, and a number too wide for it gives asterisks: 42 in
    // one place is "*". Names of functions and fields match in either case.
    const Case cases[] = {
        {QStringLiteral("STR(num,9)"), "       42"},
        {QStringLiteral("str(NUM,9)+Str(period,4)+tip_sved"), "       422011" + textKey(QStringLiteral("ИСХД"))},
        {QStringLiteral("STR(num,1)"), "*"},
        {QStringLiteral("STR(sum,4)"), "  -3"}, // halves away from zero
        {QStringLiteral("dtos(d_zay)"), "20240131"},
        {QStringLiteral("str(num,9)+dtos(d_zay)"), "       4220240131"},
        {QStringLiteral("SUBSTR(family,1,5)"), textKey(QStringLiteral("ёлкин"))},
        {QStringLiteral("substr(family,14,10)"), textKey(QStringLiteral("Длинный   "))},
        {QStringLiteral("UPPER(substr(family,1,12))"), textKey(QStringLiteral("ЁЛКИН-ИВАНОВ"))},
        {QStringLiteral("tip_sved + memo"), textKey(QStringLiteral("ИСХД   "))},
        {QStringLiteral(" family "), textKey(QStringLiteral("ёлкин-Иванов Длинный"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyOf(c.expression, rec), c.key) << c.expression.toStdString();

    // An empty number counts as 0 under STR, while an empty date stays eight blanks, so the key is
    // 9 + 8 = 17 bytes.
    const QByteArray blank = record({});
    EXPECT_EQ(keyOf(QStringLiteral("STR(num,9)+DTOS(d_zay)"), blank), QByteArray("        0        "));
}

TEST(DbfKey, SingleNumericFieldOrdersByValue)
{
    // A numeric field standing alone gets an 8-byte number key instead of text. Padded text would
    // misplace values: "0.25" right-aligned in ten places sorts after "1", since its '0' meets a
    // blank there.
    const DbfKeyExpression e = DbfKeyExpression::compile(QStringLiteral("NUM"), layout(), false, QString());
    EXPECT_TRUE(e.isNumeric());
    EXPECT_EQ(e.length(), 8);
    QList<QByteArray> keys;
    // The values are listed in ascending order, so comparing neighbours is enough to check the
    // order of the whole list.
    for (const char* stored : {"-1000000", "-1.5", "", "0", "0.25", "1", "10", "9999999999"})
        keys.append(keyOf(QStringLiteral("num"), record({QString::fromLatin1(stored)})));
    EXPECT_EQ(keys[2], keys[3]); // blank is 0
    for (int i = 1; i < keys.size(); ++i)
        EXPECT_LE(keys[i - 1], keys[i]) << i;
    EXPECT_EQ(e.keyOf(-1.5), DbfKeyExpression::numberKey(-1.5));
    // A number given as text is accepted for a numeric key; keys[6] comes from the record holding
    // "10".
    EXPECT_EQ(e.keyOf(QStringLiteral("10")), keys[6]);
}

TEST(DbfKey, DosPageTablesGiveWindowsPageKeys)
{
    // The same letters stored in the DOS page must give the key they give in Windows-1251, so key
    // order does not depend on the table's page.
    const QByteArray oemRecord = record({QString(), QString(), QStringLiteral("ЯяЁё")}, Codepage::Cp866);
    EXPECT_EQ(keyOf(QStringLiteral("tip_sved"), oemRecord, true), textKey(QStringLiteral("ЯяЁё")));
}

TEST(DbfKey, BadExpressionsAreRefusedWithTheirText)
{
    // Among the refusals: a bare number cannot be joined to text without STR, STR and DTOS want a
    // field of their own type, SUBSTR positions start at 1, and nothing may follow a complete
    // expression.
    const char* const bad[] = {"nofield", "num+family", "STR(family,9)", "DTOS(num)", "SUBSTR(num,1,2)",
                               "FOO(num)", "family+", "STR(num,9", "UPPER(family)x", "SUBSTR(family,0,2)", ""};
    for (const char* expression : bad) {
        try {
            DbfKeyExpression::compile(QString::fromLatin1(expression), layout(), false, QStringLiteral("t.dbf"));
            // Reached only when compile() accepted the expression.
            ADD_FAILURE() << expression;
        } catch (const DbfError& e) {
            EXPECT_EQ(e.kind(), DbfError::Kind::BadIndex);
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(expression))) << e.what();
        }
    }
}

TEST(DbfKey, KeysFromValuesAreBuiltAsTheRecordsKeys)
{
    struct Case {
        QString expression;
        QVariantList values;
        QByteArray key;
    };
    // Values go to the expression's fields in order, and the key stops after the last one given:
    // {42} gives 9 of the 17 bytes. A text value is still padded to its field's width, so "КО"
    // becomes four characters even with family left out.
    const Case cases[] = {
        {QStringLiteral("STR(num,9)+STR(period,4)+tip_sved"), {42, 2011, QStringLiteral("ИСХД")},
         "       422011" + textKey(QStringLiteral("ИСХД"))},
        {QStringLiteral("STR(num,9)+STR(period,4)+tip_sved"), {42}, "       42"}, // the leading part
        {QStringLiteral("STR(num,9)+STR(period,4)+tip_sved"), {qint64(42), 2011.0}, "       422011"},
        {QStringLiteral("tip_sved+family"), {QStringLiteral("КО")}, textKey(QStringLiteral("КО  "))}, // padded
        {QStringLiteral("UPPER(substr(family,1,6))"), {QStringLiteral("ёлкин-Иванов")}, textKey(QStringLiteral("ЁЛКИН-"))},
        {QStringLiteral("str(num,9)+dtos(d_zay)"), {7, QDate(2024, 1, 31)}, "        720240131"},
        {QStringLiteral("str(num,9)+dtos(d_zay)"), {QVariant(), QDate()}, "        0        "}, // blanks
        {QStringLiteral("num"), {10}, DbfKeyExpression::numberKey(10)},
        {QStringLiteral("num"), {}, QByteArray()},
    };
    for (const Case& c : cases) {
        const DbfKeyExpression e = DbfKeyExpression::compile(c.expression, layout(), false, QStringLiteral("t.dbf"));
        EXPECT_EQ(e.keyOfValues(c.values, QStringLiteral("t.dbf")), c.key) << c.expression.toStdString();
    }
    // A value's key is the key of a record holding it.
    const DbfKeyExpression oem = DbfKeyExpression::compile(QStringLiteral("tip_sved"), layout(), true, QString());
    EXPECT_EQ(oem.keyOfValues({QStringLiteral("ЯяЁё")}, QString()),
              keyOf(QStringLiteral("tip_sved"), record({QString(), QString(), QStringLiteral("ЯяЁё")}, Codepage::Cp866), true));
}

TEST(DbfKey, ValuesOfTheWrongKindAreRefused)
{
    struct Case {
        const char* expression;
        QVariantList values;
    };
    // Values are not converted between kinds, even when the text reads as a number or a date. One
    // too wide for its field is refused as well: 123456 has six digits for the four of period, and
    // no key of asterisks is made from it.
    const Case cases[] = {
        {"STR(num,9)+tip_sved", {QStringLiteral("42")}},       // text for a number
        {"tip_sved", {42}},                                     // number for text
        {"dtos(d_zay)", {QStringLiteral("20240131")}},          // text for a date
        {"STR(num,9)", {1, 2}},                                 // more values than fields
        {"STR(period,4)", {123456}},                            // does not fit its field
    };
    for (const Case& c : cases) {
        const QString expression = QString::fromLatin1(c.expression);
        const DbfKeyExpression e = DbfKeyExpression::compile(expression, layout(), false, QStringLiteral("t.dbf"));
        try {
            e.keyOfValues(c.values, QStringLiteral("t.dbf"));
            ADD_FAILURE() << c.expression;
        } catch (const DbfError& error) {
            EXPECT_EQ(error.kind(), DbfError::Kind::BadValue) << c.expression;
            // The error must name both the table and the expression, so that a bad lookup can be
            // traced to its index.
            EXPECT_TRUE(error.message().contains(QStringLiteral("t.dbf"))) << error.what();
            EXPECT_TRUE(error.message().contains(expression)) << error.what();
        }
    }
}

// A tag of many records sorts them in parts on several threads and merges the parts: the
// order is the one a single sort gives, keys ascending and equal keys in record order, with
// keys that differ only past their first eight bytes and deleted records left out.
TEST(DbfKey, ALargeTagOrdersItsKeysAsOneSortWould)
{
    // The key lengths are 24, 17 and 4 bytes. The first two have keys that part only after byte 8:
    // STR(num,9) puts the last digit of num in byte 9. The third has just three distinct keys, so
    // nearly all of its order rests on record numbers.
    for (const char* text : {"tip_sved+family", "STR(num,9)+STR(period,4)+tip_sved", "tip_sved"}) {
        const QString expression = QString::fromLatin1(text);
        const DbfKeyExpression compiled = DbfKeyExpression::compile(expression, layout(), false, QStringLiteral("t.dbf"));
        DbfTag tag(QStringLiteral("t"), compiled);
        constexpr quint32 kRecords = 300'000;
        // Records are numbered from 1, so slot 0 stays empty and the index is the record number.
        std::vector<QByteArray> records(kRecords + 1);
        quint32 seed = 7;
        for (quint32 recno = 1; recno <= kRecords; ++recno) {
            // A fixed seed and unsigned arithmetic that wraps give the same records on every run.
            // The low eight bits are dropped because they repeat in short cycles in a generator of
            // this kind.
            seed = seed * 1103515245u + 12345u;
            const quint32 r = seed >> 8;
            // Few distinct beginnings, many keys alike in their first eight bytes.
            records[recno] = record({QString::number(r % 5000), QString::number(2000 + r % 3),
                                     QStringLiteral("К%1").arg(r % 3), QStringLiteral("Фам%1").arg(r % 997)});
            if (r % 17 == 0)
                records[recno][0] = '*';
        }
        // Deleted records are passed to the visitor too; leaving them out is up to the tag.
        tag.rebuild(kRecords, [&](auto&& visit) {
            for (quint32 recno = 1; recno <= kRecords; ++recno)
                visit(recno, records[recno].constData());
        });
        std::vector<std::pair<QByteArray, quint32>> expected;
        for (quint32 recno = 1; recno <= kRecords; ++recno)
            if (records[recno][0] != '*') {
                QByteArray key(compiled.length(), '\0');
                compiled.build(records[recno].constData(), key.data());
                expected.emplace_back(key, recno);
            }
        // Pairs compare by key and then by record number, which puts equal keys in record order.
        std::sort(expected.begin(), expected.end());
        // Stops here when the sizes differ, because the loop below indexes expected once for each
        // record in the tag's order.
        ASSERT_EQ(tag.order().size(), expected.size()) << text;
        std::size_t at = 0;
        bool same = true;
        // One flag gathers the result, so a wrong order gives a single failure and not one for
        // each of the many records.
        for (const quint32 recno : tag.order())
            same = same && recno == expected[at++].second;
        EXPECT_TRUE(same) << text;
    }
}

// A kept order is taken only when it names each record of the table at most once: one naming
// a record the table lacks, or one twice, leaves the tag unbuilt, to be built from the table.
TEST(DbfKey, AKeptOrderNamingARecordTheTableLacksOrOneTwiceIsNotTaken)
{
    const DbfKeyExpression compiled = DbfKeyExpression::compile(QStringLiteral("family"), layout(), false, QStringLiteral("t.dbf"));
    // Slot 0 is a blank filler and the three real records follow. Their names are Б, А, В, so the
    // order by family is 2, 1, 3.
    const std::vector<QByteArray> records = {record({}), record({QStringLiteral("1"), {}, {}, QStringLiteral("Б")}),
                                             record({QStringLiteral("2"), {}, {}, QStringLiteral("А")}),
                                             record({QStringLiteral("3"), {}, {}, QStringLiteral("В")})};
    // Supplies the keys in record order, not tag order, with a slot for number 0 as well: (3 + 1)
    // records of 20 bytes make 80.
    const auto readKeys = [&](char* out, std::size_t bytes) {
        EXPECT_EQ(bytes, records.size() * std::size_t(compiled.length()));
        for (const QByteArray& r : records) {
            compiled.build(r.constData(), out);
            out += compiled.length();
        }
        return true;
    };
    // The table has records 1 to 3, so 0 and 4 name nothing. An order shorter than the table is
    // accepted, since deleted records are missing from it.
    const struct {
        std::vector<quint32> order;
        bool taken;
    } cases[] = {
        {{2, 1, 3}, true},
        {{2, 3}, true}, // the first record deleted
        {{0, 2, 1, 3}, false},
        {{2, 1, 3, 4}, false},
        {{2, 1, 1, 3}, false},
    };
    for (const auto& c : cases) {
        DbfTag tag(QStringLiteral("t"), compiled);
        // The counter is shared by all tags, so only its growth during this case is compared.
        const quint64 restores = DbfTag::restores();
        const auto readOrder = [&](quint32* out) {
            std::copy(c.order.begin(), c.order.end(), out);
            return true;
        };
        // The return value, isBuilt(), the counter and the order must all agree: a refused restore
        // leaves no part of the order behind.
        EXPECT_EQ(tag.restore(3, c.order.size(), readOrder, readKeys), c.taken);
        EXPECT_EQ(tag.isBuilt(), c.taken);
        EXPECT_EQ(DbfTag::restores() - restores, c.taken ? 1u : 0u);
        if (c.taken)
            EXPECT_EQ(std::vector<quint32>(tag.order().begin(), tag.order().end()), c.order);
        else
            EXPECT_TRUE(tag.order().empty());
    }
}

} // namespace
} // namespace dbf_key_test
