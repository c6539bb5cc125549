/*
 * Checks the tags (sort orders) of DBF tables and the block structure DbfTagOrder that can hold
 * such an order. The table tests create a file in the fixture's folder, define its tags in the
 * shared DbfTagCatalog, then open cursors that pick a tag and walk, search or limit it to a range.
 * The expected results come from a second, simpler route: fixed lists, a sort made in the test, a
 * fresh cursor or a std::set. Several tests write through one cursor and read through another on
 * the same file, so changes must reach both. The random sequences use fixed seeds, so a failing
 * step can be repeated.
 */
#include "DbfFixture.h"

#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTagOrder.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <numeric>
#include <set>

using namespace vorn;
using namespace vorn::test;
using namespace Qt::StringLiterals;

namespace dbf_index_test {
namespace {

const QString kFF = QString(QChar(0x044F)); // "я", the byte 0xFF in Windows-1251

QString repeated(const QString& s, int n)
{
    return s.repeated(n);
}

class DbfIndexTest : public DbfFixture
{
protected:
    // Forms of several persons, keyed as the form tables are.
    void makeForms()
    {
        DbfTable::create(folder(), QStringLiteral("szv6.dbf"),
                         {{QStringLiteral("num_doc"), 'N', 10, 0}, {QStringLiteral("num"), 'N', 10, 0},
                          {QStringLiteral("period"), 'N', 4, 0}, {QStringLiteral("kvartal"), 'N', 2, 0},
                          {QStringLiteral("tip_sved"), 'C', 4, 0}, {QStringLiteral("dohod"), 'N', 12, 2}},
                         0xC9);
        // The catalogue is given the table name and parts of the expressions in capitals while the
        // file and its fields are in lower case, so the tests also depend on names matching
        // whatever their case. The num_period key is 9 + 4 + 2 + 4 = 19 characters wide, and the
        // bounds in the tests below are padded to suit those widths.
        DbfTagCatalog::instance().define(
            folder(), QStringLiteral("SZV6.DBF"),
            {{QStringLiteral("num_period"), QStringLiteral("STR(NUM,9)+STR(PERIOD,4)+str(kvartal,2)+TIP_SVED")},
             {QStringLiteral("num_doc"), QStringLiteral("num_doc")}});
        DbfTable forms;
        forms.open(folder(), QStringLiteral("szv6.dbf"));
        const QString kinds[] = {QStringLiteral("ИСХД"), QStringLiteral("КОРР"), QStringLiteral("ОТМН")};
        int doc = 0;
        // Four persons, two years and two quarters give 16 rows, with num_doc 1 to 16 in file
        // order. Person 42 comes twice on purpose, as documents 5 to 8 and 13 to 16, so its rows
        // lie apart in the file and each of its quarters occurs twice. Years and quarters run
        // downwards, so file order is not key order.
        for (const int person : {420, 42, 4, 42})
            for (const int year : {2011, 2010})
                for (const int quarter : {4, 1})
                    appendRows(forms, {{++doc, person, year, quarter, kinds[doc % 3], doc * 100.5}});
    }
};

TEST_F(DbfIndexTest, RangeSelectsOnePersonsFormsInKeyOrder)
{
    makeForms();
    DbfTable forms;
    forms.open(folder(), QStringLiteral("szv6.dbf"));
    forms.setIndexName(QStringLiteral("NUM_PERIOD"));
    // Right-justified to nine characters, as STR(NUM,9) writes it, so that text order is number
    // order: 4 sorts before 42 and 420 after it. Without the padding, 420 would share the start
    // "42" and could fall within the range.
    const QString p = QStringLiteral("42").rightJustified(9);

    // Any year lies between "0000" and "9999", so these bounds take in each form of the person,
    // whatever its quarter or kind.
    forms.setRange(p + QStringLiteral("0000") + repeated(u" "_s, 4), p + QStringLiteral("9999") + repeated(kFF, 4));
    QStringList seen;
    for (forms.first(); !forms.eof(); forms.next())
        seen.append(QStringLiteral("%1/%2/%3").arg(forms.value(u"num").toInt()).arg(forms.value(u"period").toInt())
                        .arg(forms.value(u"kvartal").toInt()));
    EXPECT_EQ(seen, (QStringList{u"42/2010/1"_s, u"42/2010/1"_s, u"42/2010/4"_s, u"42/2010/4"_s,
                                 u"42/2011/1"_s, u"42/2011/1"_s, u"42/2011/4"_s, u"42/2011/4"_s}));

    // One year, walked backwards from its end; the low bound pads with six blanks.
    forms.setRange(p + QStringLiteral("2011") + repeated(u" "_s, 6), p + QStringLiteral("2011") + repeated(kFF, 8));
    int count = 0;
    // The backward walk is the mirror of the usual loop: it starts at last() and ends on bof(),
    // which must come at the low bound of the range and not at the start of the table.
    for (forms.last(); !forms.bof(); forms.prior()) {
        EXPECT_EQ(forms.value(u"period"), 2011);
        ++count;
    }
    EXPECT_EQ(count, 4);

    // Bounds longer than the key, and byte bounds.
    forms.setRange(repeated(u" "_s, 100), repeated(kFF, 100));
    EXPECT_EQ(column(forms, QStringLiteral("num_doc")).size(), 16);
    // The QByteArray bounds are shorter than the key and already bytes: 0x01 lies below the blanks
    // and digits a key starts with, 0xFF above them, so the 16 rows stay in view.
    forms.setRange(QByteArray(4, '\x01'), QByteArray(4, '\xFF'));
    EXPECT_EQ(column(forms, QStringLiteral("num_doc")).size(), 16);
    // A person without forms: nothing, at both ends.
    forms.setRange(QStringLiteral("7").rightJustified(9) + u"0000"_s, QStringLiteral("7").rightJustified(9) + u"9999"_s);
    // In an empty range both ends are true at once, so a loop in either direction stops before its
    // first step.
    EXPECT_TRUE(forms.eof() && forms.bof());
    EXPECT_FALSE(forms.findNearest(QString()));

    // Leaving the range keeps the row and shows every form again.
    forms.setRange(p, p + repeated(kFF, 10));
    forms.next();
    const qint64 recno = forms.recNo();
    forms.cancelRange();
    EXPECT_EQ(forms.recNo(), recno);
    EXPECT_EQ(column(forms, QStringLiteral("num_doc")).size(), 16);
}

TEST_F(DbfIndexTest, FindKeyPadsShortKeysWhileFindNearestTakesThemAsAStart)
{
    DbfTable::create(folder(), QStringLiteral("spisok.dbf"), personFields(), 0xC9);
    DbfTagCatalog::instance().define(folder(), QStringLiteral("spisok.dbf"),
                                     {{QStringLiteral("fio"), QStringLiteral("family+name+father")},
                                      {QStringLiteral("SNILS"), QStringLiteral("snils")}});
    DbfTable people;
    people.open(folder(), QStringLiteral("spisok.dbf"));
    // Record 1 has a first name and record 2 has none, though both are ИВАНОВ: the tag puts 2
    // before 1, because blanks sort before letters. The searches below tell an exact key from a
    // mere start by this pair.
    appendRows(people, {{1, 1, u"1"_s, u"ИВАНОВ"_s, u"ИВАН"_s}, {2, 2, u"2"_s, u"ИВАНОВ"_s},
                        {3, 3, u"3"_s, u"ИВАНОВА"_s}, {4, 4, u"4"_s, u"ЯЩЕНКО"_s}, {5, 5, u"5"_s, u"ЁЛКИН"_s}});
    people.setIndexName(u"Fio"_s);
    EXPECT_EQ(column(people, QStringLiteral("num")), (QVariantList{5, 2, 1, 3, 4})); // Ё is 0xA8 in Windows-1251

    EXPECT_TRUE(people.findKey(u"ИВАНОВ"_s)); // padded: the one without a first name
    EXPECT_EQ(people.value(u"num"), 2);
    EXPECT_FALSE(people.findKey(u"ИВАНОВ ИВАН"_s));
    EXPECT_EQ(people.value(u"num"), 2); // a failed search leaves the cursor
    // The tag joins the fields at their full width, so the first name begins only after 35
    // characters of family name. The same words with a single blank between them, as tried above,
    // are a different key.
    EXPECT_TRUE(people.findKey(u"ИВАНОВ"_s.leftJustified(35) + u"ИВАН"_s));
    EXPECT_EQ(people.value(u"num"), 1);

    // A start is not padded: ИВ finds the first key at or after it, which is record 2. For Ж,
    // which no key starts with, the search goes on to the next key, again record 2.
    EXPECT_TRUE(people.findNearest(u"ИВ"_s));
    EXPECT_EQ(people.value(u"num"), 2);
    EXPECT_TRUE(people.findNearest(u"ИВАНОВА"_s));
    EXPECT_EQ(people.value(u"num"), 3);
    EXPECT_TRUE(people.findNearest(u"Ж"_s));
    EXPECT_EQ(people.value(u"num"), 2);
    // Nothing sorts at or after three 0xFF bytes, so the search fails and the cursor stays on the
    // row it had.
    EXPECT_FALSE(people.findNearest(repeated(kFF, 3)));
    EXPECT_EQ(people.value(u"num"), 2);

    people.setIndexName(QString());
    // A search needs a chosen tag: in file order findKey throws instead of returning false, and so
    // does choosing a tag that is not defined.
    EXPECT_THROW(people.findKey(u"x"_s), DbfError);
    EXPECT_THROW(people.setIndexName(u"nope"_s), DbfError);
}

TEST_F(DbfIndexTest, NumericTagsOrderByValueAndFindTheLastRow)
{
    makeForms();
    DbfTable forms;
    forms.open(folder(), QStringLiteral("szv6.dbf"));
    forms.setIndexName(QStringLiteral("num_doc"));
    forms.last();
    EXPECT_EQ(forms.value(u"num_doc"), 16); // the largest, for "last plus one"
    forms.append();
    // A negative number must come before 1. Text order of the digits would not be enough for this
    // tag.
    forms.setValue(u"num_doc", -3);
    forms.post();
    forms.first();
    EXPECT_EQ(forms.value(u"num_doc"), -3);
    EXPECT_TRUE(forms.findKey(10));
    EXPECT_EQ(forms.value(u"num_doc"), 10);
    forms.setRange(7, 7);
    EXPECT_EQ(column(forms, QStringLiteral("num_doc")), (QVariantList{7}));
    // Both bounds are inclusive and need not exist as keys: 1000 is far above the largest number,
    // 16, and the range simply ends there.
    forms.setRange(14, 1000);
    EXPECT_EQ(column(forms, QStringLiteral("num_doc")), (QVariantList{14, 15, 16}));
    // Document 5 is in the table, but searches keep to the current range, 14 to 1000.
    EXPECT_FALSE(forms.findKey(5)); // outside the range
}

// Every tag must match a fresh sort of the live rows after any mix of writes.
TEST_F(DbfIndexTest, TagsStayInStepWithEveryWrite)
{
    makeForms();
    DbfTable writer;
    DbfTable reader;
    writer.open(folder(), QStringLiteral("szv6.dbf"));
    reader.open(folder(), QStringLiteral("szv6.dbf"));
    writer.setIndexName(QStringLiteral("num_period"));
    reader.setIndexName(QStringLiteral("num_period"));
    QRandomGenerator random(20240131);

    // Builds the order without using a tag: a new cursor reads the live rows in file order, the
    // key text is put together here by hand, and the sort compares its Windows-1251 bytes. Equal
    // keys go by record number, the rule the tag has to keep too.
    const auto expectedOrder = [&] {
        QList<std::pair<QString, qint64>> rows;
        DbfTable plain;
        plain.open(folder(), QStringLiteral("szv6.dbf"));
        for (plain.first(); !plain.eof(); plain.next())
            rows.append({QString::number(plain.value(u"num").toInt()).rightJustified(9)
                             + QString::number(plain.value(u"period").toInt()).rightJustified(4)
                             + QString::number(plain.value(u"kvartal").toInt()).rightJustified(2)
                             + plain.value(u"tip_sved").toString().leftJustified(4),
                         plain.recNo()});
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            const int c = encode(a.first, Codepage::Cp1251).compare(encode(b.first, Codepage::Cp1251));
            return c < 0 || (c == 0 && a.second < b.second);
        });
        QList<qint64> order;
        for (const auto& row : rows)
            order.append(row.second);
        return order;
    };

    for (int step = 0; step < 300; ++step) {
        // Of the four values, 0 appends, 1 deletes and 2 or 3 edit, so edits are twice as likely
        // as either. An empty table turns any action into an append, as there would be no row to
        // delete or edit.
        const int action = random.bounded(4);
        if (action == 0 || writer.isEmpty()) {
            writer.append();
            writer.setValue(u"num", random.bounded(20));
            writer.setValue(u"period", 2009 + random.bounded(4));
            writer.setValue(u"kvartal", random.bounded(1, 5));
            writer.setValue(u"tip_sved", random.bounded(2) ? u"ИСХД"_s : u"КОРР"_s);
            writer.post();
        } else {
            writer.first();
            for (int skip = random.bounded(10); skip > 0 && !writer.eof(); --skip)
                writer.next();
            if (action == 1) {
                writer.remove();
            } else {
                writer.edit();
                // num leads the key, so the edit usually moves the row to another place in the tag
                // rather than changing it where it stands.
                writer.setValue(u"num", random.bounded(20));
                writer.post();
            }
        }
        // The reader has stayed open since before the writes, so the comparison shows that changes
        // made through the writer reach its order as well. Seven checks are made: steps 0, 50 and
        // so on to 250, and the last step, 299.
        if (step % 50 == 0 || step == 299) {
            QList<qint64> walked;
            for (reader.first(); !reader.eof(); reader.next())
                walked.append(reader.recNo());
            ASSERT_EQ(walked, expectedOrder()) << "after step " << step;
        }
    }
    // Emptying the table through one cursor must empty the order the other one walks.
    writer.zap();
    reader.first();
    EXPECT_TRUE(reader.eof());
}

// A tag built over many rows orders them as a plain sort of their keys does: keys that share
// their first bytes, keys shorter than eight bytes, numbers below zero, and many equal keys
// (in record order).
// A cursor stepping through the order goes to the row a search from where it stands finds,
// while another cursor adds and deletes rows between its steps.
TEST_F(DbfIndexTest, StepsFollowTheOrderWhileAnotherCursorWrites)
{
    makeForms();
    DbfTable walker;
    DbfTable writer;
    walker.open(folder(), QStringLiteral("szv6.dbf"));
    writer.open(folder(), QStringLiteral("szv6.dbf"));
    walker.setIndexName(QStringLiteral("num_period"));
    QRandomGenerator random(314);
    walker.first();
    for (int step = 0; step < 400; ++step) {
        if (random.bounded(3) == 0) {
            if (random.bounded(2) == 0 || writer.recordCount() < 4) {
                // Persons from 0 to 499 scatter the new rows over the whole order, so some land
                // close to the walker, on either side.
                appendRows(writer, {{1000 + step, int(random.bounded(500)), 2010, 1, u"ИСХД"_s, 1.0}});
            } else if (writer.gotoBookmark(random.bounded(1, int(writer.recordCount()) + 1))
                       && writer.recNo() != walker.recNo()) {
                writer.remove();
            }
        }
        const bool forward = random.bounded(4) != 0;
        // Where a cursor that searches from the walker's row goes.
        DbfTable searcher;
        // The searcher is new in each step and so has no remembered place in the order. It must
        // step before the walker does, since it takes its start from the walker's row.
        searcher.open(folder(), QStringLiteral("szv6.dbf"));
        searcher.setIndexName(QStringLiteral("num_period"));
        ASSERT_TRUE(searcher.gotoBookmark(walker.recNo()));
        forward ? searcher.next() : searcher.prior();
        const bool past = forward ? searcher.eof() : searcher.bof();
        forward ? walker.next() : walker.prior();
        ASSERT_EQ(forward ? walker.eof() : walker.bof(), past) << "step " << step;
        // Past an end the walker starts again from the other one, so that each step begins on a
        // real row.
        if (past)
            forward ? walker.first() : walker.last();
        else
            ASSERT_EQ(walker.recNo(), searcher.recNo()) << "step " << step;
    }
}

TEST_F(DbfIndexTest, ABuiltTagOrdersItsRowsAsTheirKeysSort)
{
    DbfTable::create(folder(), u"rows.dbf"_s, {{u"code"_s, 'C', 3, 0}, {u"name"_s, 'C', 20, 0}, {u"num"_s, 'N', 6, 0}}, 0xC9);
    QRandomGenerator random(7);
    struct Row
    {
        QByteArray code, name;
        int num;
    };
    QList<Row> rows;
    {
        DbfTable table;
        table.open(folder(), u"rows.dbf"_s);
        for (int i = 0; i < 3000; ++i) {
            // Three letters times two give only six codes for 3000 rows, so ties are plentiful.
            // Константинов below has twelve letters, so names built on it differ only after their
            // first eight bytes.
            const QString code = QString(QChar(u"АБВ"[random.bounded(3)])) + QChar(u"ая"[random.bounded(2)]);
            QString name = random.bounded(2) ? u"Константинов"_s : u"Ко"_s;
            for (int n = random.bounded(4); n > 0; --n)
                name += QChar(u"аояё"[random.bounded(4)]);
            const int num = int(random.bounded(101)) - 50;
            appendRows(table, {{code, name, num}});
            // Keys in the program's order of letters: ё after е.
            const auto key = [](const QString& text, int width) {
                // orderKeyOf turns the encoded text into bytes whose plain comparison gives the
                // order of letters. The text is padded to the field's width first, as the table
                // holds it, so that code + name joins at the same place in each row.
                return DbfKeyExpression::orderKeyOf(encode(text, Codepage::Cp1251).leftJustified(width));
            };
            rows.append({key(code, 3), key(name, 20), num});
        }
    }
    using Less = std::function<bool(const Row&, const Row&)>;
    const QList<std::pair<QString, Less>> tags = {
        {u"name"_s, [](const Row& a, const Row& b) { return a.name < b.name; }},
        {u"code"_s, [](const Row& a, const Row& b) { return a.code < b.code; }},
        {u"num"_s, [](const Row& a, const Row& b) { return a.num < b.num; }},
        {u"code+name"_s, [](const Row& a, const Row& b) { return a.code + a.name < b.code + b.name; }},
    };
    QList<DbfTagDefinition> definitions;
    for (const auto& [expression, less] : tags)
        definitions.append({u"t%1"_s.arg(definitions.size()), expression});
    // The tags are defined only now, after the rows were written, so each one is built from the
    // full table and not grown row by row.
    DbfTagCatalog::instance().define(folder(), u"rows.dbf"_s, definitions);
    for (qsizetype t = 0; t < tags.size(); ++t) {
        SCOPED_TRACE(tags[t].first.toStdString());
        QList<qint64> expected(rows.size());
        std::iota(expected.begin(), expected.end(), 1);
        // The list starts as record numbers 1 to 3000 and the sort is stable, so rows with equal
        // keys stay in record order. Record numbers begin at 1, hence rows[a - 1].
        std::stable_sort(expected.begin(), expected.end(),
                         [&](qint64 a, qint64 b) { return tags[t].second(rows[a - 1], rows[b - 1]); });
        DbfTable table;
        table.open(folder(), u"rows.dbf"_s);
        table.setIndexName(definitions[t].name);
        QList<qint64> walked;
        for (table.first(); !table.eof(); table.next())
            walked.append(table.recNo());
        EXPECT_EQ(walked, expected);
    }
}

TEST_F(DbfIndexTest, TagsComeFromTheCatalogueAndFollowAddAndDelete)
{
    makeForms();
    DbfTable forms;
    forms.open(folder(), QStringLiteral("szv6.dbf"));
    EXPECT_EQ(forms.indexNames(), (QStringList{u"num_period"_s, u"num_doc"_s}));
    EXPECT_TRUE(forms.indexFileMissing());
    // The content of the index file is a single byte: only its presence counts here, and its name
    // is found in capitals although the table was opened in lower case.
    writeBytes(QStringLiteral("SZV6.MDX"), QByteArray("x"));
    EXPECT_FALSE(forms.indexFileMissing());

    forms.addIndex(u"year"_s, u"str(period,4)"_s);
    forms.deleteIndex(u"NUM_DOC"_s);
    // str() needs a number and tip_sved is text, so the tag is refused. The list read after
    // reopening shows that it was not kept.
    EXPECT_THROW(forms.addIndex(u"bad"_s, u"str(tip_sved,4)"_s), DbfError);
    forms.setIndexName(u"year"_s);
    EXPECT_EQ(forms.indexKey()->text(), u"str(period,4)"_s);
    forms.close();

    // The added and the deleted tag both outlast the cursor that made the change.
    forms.open(folder(), QStringLiteral("szv6.dbf"));
    EXPECT_EQ(forms.indexNames(), (QStringList{u"num_period"_s, u"year"_s}));
    forms.setIndexName(u"year"_s);
    forms.first();
    EXPECT_EQ(forms.value(u"period"), 2010);
}

TEST_F(DbfIndexTest, DosPageTableSortsLikeAWindowsPageOne)
{
    for (const quint8 driver : {quint8(0x26), quint8(0xC9)}) {
        const QString name = QStringLiteral("names%1.dbf").arg(driver);
        DbfTable::create(folder(), name, {{QStringLiteral("name"), 'C', 20, 0}}, driver);
        DbfTagCatalog::instance().define(folder(), name, {{u"name"_s, u"substr(name,1,20)"_s}});
        DbfTable table;
        table.open(folder(), name);
        appendRows(table, {{u"Яковлев"_s}, {u"абрамов"_s}, {u"Абрамов"_s}, {u"Ёлкин"_s}, {u"Zorro"_s}});
        table.setIndexName(u"name"_s);
        // Neither page gives this order by its bytes. In Windows-1251 Ё (0xA8) comes before А
        // (0xC0); in the DOS page 866 it is 0xF0, after all the other letters. The tag must
        // compare by letter: Latin, then capitals with Ё in its place, then small letters.
        EXPECT_EQ(column(table, u"name"_s),
                  (QVariantList{u"Zorro"_s, u"Абрамов"_s, u"Ёлкин"_s, u"Яковлев"_s, u"абрамов"_s}))
            << int(driver);
        EXPECT_TRUE(table.findKey(u"Ёлкин"_s));
    }
}

// The blocks of an order against a plain sorted set, through inserts and erases that split
// blocks and empty them, and inserts after: every search, position and entry at a position agrees.
TEST(DbfTagOrder, AgreesWithASortedSetThroughInsertsAndErases)
{
    // Keys of record numbers: their value divided by 7, ties broken by the number.
    struct Less {
        using is_transparent = void;
        // Seven neighbouring numbers share one key, so searches by key meet runs of equals. Key 2
        // covers records 14 to 20: lower_bound gives 14 and upper_bound the entry after 20.
        static std::pair<quint32, quint32> at(quint32 r) { return {r / 7, r}; }
        bool operator()(quint32 a, quint32 b) const { return at(a) < at(b); }
        bool operator()(quint32 a, int key) const { return a / 7 < quint32(key); }
        bool operator()(int key, quint32 a) const { return quint32(key) < a / 7; }
    };
    DbfTagOrder<Less> order{Less{}};
    std::set<quint32, Less> model;
    QRandomGenerator random(1709);
    // The ASSERT macros return from this lambda only, which is why it has to return void.
    const auto agree = [&](int step) {
        ASSERT_EQ(order.size(), model.size()) << step;
        ASSERT_TRUE(std::equal(order.begin(), order.end(), model.begin(), model.end())) << step;
        for (int probe = 0; probe < 20; ++probe) {
            // Keys from 0 to 429 are tried. The single records end at 2999, whose key is 428, so a
            // search beyond them is covered as well.
            const int key = int(random.bounded(3000 / 7 + 2));
            const auto lower = order.lower_bound(key);
            const auto upper = order.upper_bound(key);
            ASSERT_EQ(order.rank(lower), std::size_t(std::distance(model.begin(), model.lower_bound(key)))) << step;
            ASSERT_EQ(order.rank(upper), std::size_t(std::distance(model.begin(), model.upper_bound(key)))) << step;
            if (!model.empty()) {
                const std::size_t position = random.bounded(quint32(model.size()));
                ASSERT_EQ(*order.at(position), *std::next(model.begin(), std::ptrdiff_t(position))) << step;
                // rank() and at() must undo each other at any position, and the position equal to
                // the size is the end.
                ASSERT_EQ(order.rank(order.at(position)), position) << step;
            }
        }
        ASSERT_TRUE(order.at(order.size()) == order.end());
    };
    for (int step = 0; step < 4000; ++step) {
        const quint32 recno = random.bounded(1u, 3000u);
        // Four batches of 700 come at steps 500, 1500, 2500 and 3500, the first with records 3500
        // to 4199. They do not overlap each other or the single records below 3000, so no number
        // is inserted twice.
        if (step % 1000 == 500) { // many at once, as a bulk append brings them
            std::vector<quint32> batch;
            for (quint32 r = 3000 + quint32(step); r < 3000 + quint32(step) + 700; ++r)
                batch.push_back(r);
            std::sort(batch.begin(), batch.end(), Less{});
            order.insertSorted(batch);
            model.insert(batch.begin(), batch.end());
        } else if (random.bounded(3) == 0) {
            // The number may be absent, so the result of erase() is checked too: true only where
            // the set held it.
            EXPECT_EQ(order.erase(recno), model.erase(recno) == 1);
        } else if (!model.contains(recno)) {
            order.insert(recno);
            model.insert(recno);
        }
        if (step % 97 == 0)
            agree(step);
    }
    while (!model.empty()) { // down to nothing, block by block
        const quint32 recno = *std::next(model.begin(), std::ptrdiff_t(random.bounded(quint32(model.size()))));
        ASSERT_TRUE(order.erase(recno));
        model.erase(recno);
    }
    agree(-1);
    EXPECT_TRUE(order.begin() == order.end());
    // The numbers fall from 2000 to 2 in steps of three, so each of the 667 inserts goes in front
    // of those already there.
    for (int recno = 2000; recno > 0; recno -= 3) { // again, into the room the emptied blocks left
        order.insert(quint32(recno));
        model.insert(quint32(recno));
    }
    agree(-2);
}

// An order read in a row into the tail of its slots is spread into its blocks whole, at block
// bounds and past them, and goes on taking inserts; a failed read leaves it empty.
TEST(DbfTagOrder, AnOrderReadInARowIsSpreadIntoItsBlocksWhole)
{
    const auto less = [](quint32 a, quint32 b) { return a < b; };
    // The counts lie just below, at and just above one block of 384 and three blocks, next to the
    // empty and single cases.
    for (const std::size_t count : {0, 1, 383, 384, 385, 3 * 384, 3 * 384 + 1, 5000}) {
        std::vector<quint32> sorted(count);
        std::iota(sorted.begin(), sorted.end(), 1u);
        DbfTagOrder<decltype(less)> order{less};
        order.insert(99999); // replaced whole
        ASSERT_TRUE(order.assignRead(count, [&](quint32* out) {
            std::copy(sorted.begin(), sorted.end(), out);
            return true;
        }));
        EXPECT_TRUE(std::equal(order.begin(), order.end(), sorted.begin(), sorted.end())) << count;
        EXPECT_EQ(order.rank(order.end()), count);
        // One insert behind the last entry and one before the first check that the spread order
        // still takes rows at both ends. With a count of 0 the result is 0, 1.
        order.insert(quint32(count) + 1);
        order.insert(0);
        sorted.insert(sorted.begin(), 0);
        sorted.push_back(quint32(count) + 1);
        EXPECT_TRUE(std::equal(order.begin(), order.end(), sorted.begin(), sorted.end())) << count;

        // The order held entries until now: a failed read must drop them too, not bring the old
        // ones back.
        EXPECT_FALSE(order.assignRead(count, [](quint32*) { return false; }));
        EXPECT_TRUE(order.empty());
        EXPECT_TRUE(order.begin() == order.end());
    }
}

// The count of the rows a cursor visits and the position of each, read without a walk, agree
// with a walk: in file order and by a tag, within a range, with a filter, with rows deleted
// and written by another cursor between.
TEST_F(DbfIndexTest, CountsAndPositionsAgreeWithAWalk)
{
    makeForms();
    DbfTable writer;
    writer.open(folder(), QStringLiteral("szv6.dbf"));
    DbfTable table;
    table.open(folder(), QStringLiteral("szv6.dbf"));
    QRandomGenerator random(42);
    const QString p42 = QStringLiteral("42").rightJustified(9);

    struct View { QString tag; bool range; bool filter; };
    // An empty tag name means file order. A range is used only with num_period, the tag its bounds
    // are written for.
    const View views[] = {{{}, false, false}, {{}, false, true}, {u"num_period"_s, false, false},
                          {u"num_period"_s, true, false}, {u"num_period"_s, true, true}, {u"num_doc"_s, false, true}};
    for (int round = 0; round < 6; ++round) {
        // Another cursor writes between: rows come, go and change their keys.
        for (int i = 0; i < 5; ++i)
            appendRows(writer, {{100 + round * 10 + i, int(random.bounded(2)) ? 42 : 7, 2010, 1, u"ИСХД"_s, 1.0}});
        writer.first();
        writer.next();
        writer.remove();
        writer.edit();
        writer.setValue(u"num", int(random.bounded(2)) ? 42 : 4);
        writer.post();

        for (const View& view : views) {
            const std::string name = view.tag.toStdString() + (view.range ? " range" : "") + (view.filter ? " filter" : "");
            table.setFiltered(false);
            table.setIndexName(view.tag);
            if (view.range)
                table.setRange(p42 + u"0000"_s, p42 + u"9999"_s);
            // The filter hides each document whose number is a multiple of three; it is set for
            // every view but takes effect only where setFiltered() turns it on.
            table.setFilter([](const DbfTable& t) { return t.value(u"num_doc").toInt() % 3 != 0; });
            table.setFiltered(view.filter);
            QList<qint64> walked;
            for (table.first(); !table.eof(); table.next())
                walked.append(table.recNo());
            ASSERT_EQ(table.visibleCount(), walked.size()) << name << " round " << round;
            for (qsizetype i = 0; i < walked.size(); ++i) {
                ASSERT_TRUE(table.gotoBookmark(walked[i]));
                // Positions count from 1, which leaves 0 free to mean that the row is not in the
                // view.
                ASSERT_EQ(table.visiblePosition(), i + 1) << name << " round " << round;
            }
            // A row the cursor does not visit has no position.
            table.setFiltered(false);
            table.cancelRange();
            table.setIndexName({});
            table.first();
            if (view.filter || view.range) {
                // Walks the unlimited table in file order to the first row the view left out; if
                // there is none, the check is skipped.
                for (; !table.eof() && walked.contains(table.recNo()); table.next()) {}
                if (!table.eof()) {
                    const qint64 hidden = table.recNo();
                    table.setIndexName(view.tag);
                    if (view.range)
                        table.setRange(p42 + u"0000"_s, p42 + u"9999"_s);
                    table.setFiltered(view.filter);
                    // A bookmark reaches a row even when the range or filter excludes it, so the
                    // cursor can stand on a row that its own walk would not visit.
                    ASSERT_TRUE(table.gotoBookmark(hidden));
                    EXPECT_EQ(table.visiblePosition(), 0) << name;
                }
            }
        }
    }
}

} // namespace
} // namespace dbf_index_test
