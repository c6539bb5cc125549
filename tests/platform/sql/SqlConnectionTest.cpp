#include "platform/data/MasterDetailLink.h"
#include "platform/dbf/DbfFile.h"
#include "platform/sql/DbfCatalog.h"
#include "platform/sql/SqlConnection.h"
#include "platform/sql/SqlQuery.h"

#include "SqlFixture.h"
#include "tests/platform/dbf/TableWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QScopeGuard>
#include <QSet>
#include <QtEndian>
#include <sqlite3.h>
#include <QSignalSpy>
#include <limits>
#include <optional>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace sql_connection_test {
namespace {

// Statements read a table through a snapshot of its rows, or, as a table too large to hold
// is read, where it lies: through tags (every field has one here) or record by record, or,
// with no tags at all, through lookups the statement builds.
enum class Reading { Snapshots, InPlace, InPlaceUntagged };

const char* nameOf(Reading reading)
{
    switch (reading) {
    case Reading::Snapshots:
        return "Snapshots";
    case Reading::InPlace:
        return "InPlace";
    case Reading::InPlaceUntagged:
        break;
    }
    return "InPlaceUntagged";
}

void PrintTo(Reading reading, std::ostream* out)
{
    *out << nameOf(reading);
}

QStringList column(MemDataset& ds, const QString& field)
{
    QStringList values;
    for (ds.first(); !ds.eof(); ds.next())
        values << ds.asString(field);
    return values;
}

class SqlConnectionTest : public test::SqlFixture, public ::testing::WithParamInterface<Reading> {
protected:
    SqlConnectionTest() { tagEveryField = GetParam() == Reading::InPlace; }

    std::unique_ptr<MemDataset> query(const QString& sql, const QVariantList& params = {})
    {
        if (!m_connection) {
            const qint64 limit = GetParam() == Reading::Snapshots ? DbfCatalog::kSnapshotLimit : -1;
            m_connection = std::make_unique<SqlConnection>(std::make_unique<DbfCatalog>(
                folder(), limit, DbfCatalog::kLookupLimit, DbfCatalog::CopyOn::FirstRead));
        }
        return m_connection->query(sql, params);
    }

    // The message of the DatasetError a statement throws; empty when it throws none.
    QString failure(const QString& sql, const QVariantList& params = {})
    {
        try {
            query(sql, params);
        } catch (const DatasetError& e) {
            return e.message();
        }
        return {};
    }

    std::unique_ptr<SqlConnection> m_connection;
};

INSTANTIATE_TEST_SUITE_P(Reading, SqlConnectionTest,
                         ::testing::Values(Reading::Snapshots, Reading::InPlace, Reading::InPlaceUntagged),
                         [](const ::testing::TestParamInfo<Reading>& info) { return nameOf(info.param); });

TEST_P(SqlConnectionTest, ValuesFollowTheFieldKinds)
{
    makePersons();
    auto ds = query(u"SELECT a.*, typeof(a.d_birth) AS t FROM anket a WHERE a.num IN (3, 5) ORDER BY a.num"_s);
    ASSERT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->fieldDef(ds->requireField(u"d_birth"_s)).type, FieldType::Date);
    EXPECT_EQ(ds->fieldDef(ds->requireField(u"otdel"_s)).type, FieldType::Integer);
    EXPECT_EQ(ds->fieldDef(ds->requireField(u"pol"_s)).type, FieldType::String);
    EXPECT_EQ(ds->fieldDef(ds->requireField(u"pol"_s)).width, 1);
    EXPECT_EQ(ds->value(u"d_birth"_s).toDate(), QDate(1980, 12, 31));
    EXPECT_EQ(ds->asString(u"t"_s), u"text"_s); // ISO text inside SQL
    EXPECT_EQ(ds->asInteger(u"otdel"_s), 1);
    ds->next();
    EXPECT_FALSE(ds->value(u"d_birth"_s).toDate().isValid());
    EXPECT_EQ(ds->asString(u"t"_s), u"null"_s);
    EXPECT_TRUE(ds->value(u"otdel"_s).isNull());

    struct Case {
        QString where;
        QStringList nums;
    };
    const QList<Case> cases = {
        {u"pol=''"_s, {u"5"_s}},                          // a blank character field is '', never NULL
        {u"pol IS NULL"_s, {}},
        {u"otdel IS NULL"_s, {u"5"_s}},                   // a blank number is NULL
        {u"otdel<>0"_s, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {u"d_birth>='1967-01-01'"_s, {u"2"_s, u"3"_s, u"4"_s}}, // the date literal compares
        {u"d_zapol IS NULL"_s, {u"3"_s, u"4"_s, u"5"_s}},
        {u"pol='М'"_s, {u"1"_s, u"2"_s, u"3"_s}},
        {u"pol='М   '"_s, {u"1"_s, u"2"_s, u"3"_s}},      // trailing blanks do not count
    };
    for (const Case& c : cases) {
        auto rows = query(u"SELECT num FROM anket WHERE "_s + c.where + u" ORDER BY num"_s);
        EXPECT_EQ(column(*rows, u"num"_s), c.nums) << c.where.toStdString();
    }
}

TEST_P(SqlConnectionTest, RowsHandedOneByOneReadAsTheResultDoes)
{
    makePersons();
    const QString sql = u"SELECT spis.family, spis.father, ank.otdel, ank.d_birth, 2.5 * ank.otdel AS half "
                        u"FROM spisok spis, anket ank WHERE ank.num=spis.num ORDER BY spis.num"_s;
    auto result = query(sql);
    int rows = 0;
    m_connection->forEachRow(sql, {}, [&](const SqlRow& row) {
        SCOPED_TRACE(rows);
        ASSERT_FALSE(result->eof());
        EXPECT_EQ(row.text(0), result->asString(u"family"_s));
        EXPECT_EQ(row.text(1), result->asString(u"father"_s)); // blank: ''
        EXPECT_EQ(row.integer(2), result->value(u"otdel"_s).toLongLong()); // NULL: 0
        EXPECT_EQ(row.date(3), result->value(u"d_birth"_s).toDate());      // NULL: invalid
        EXPECT_EQ(row.real(4), result->value(u"half"_s).toDouble());
        result->next();
        ++rows;
    });
    EXPECT_EQ(rows, 4); // the deleted person is not there
    EXPECT_EQ(result->recordCount(), rows);

    // A failure is the same as the result's; a reader that stops with an exception leaves the
    // connection as usable as before.
    const auto failureOf = [this](const QString& statement) {
        try {
            m_connection->forEachRow(statement, {}, [](const SqlRow&) { throw std::runtime_error("stop"); });
        } catch (const DatasetError& e) {
            return e.message();
        } catch (const std::runtime_error& e) {
            return QString::fromLatin1(e.what());
        }
        return QString();
    };
    EXPECT_EQ(failureOf(u"SELECT x FROM nowhere"_s), failure(u"SELECT x FROM nowhere"_s));
    EXPECT_EQ(failureOf(u"SELECT num FROM spisok"_s), u"stop"_s);
    EXPECT_EQ(query(u"SELECT count(*) AS n FROM spisok"_s)->asInteger(u"n"_s), 4);
}

TEST_P(SqlConnectionTest, LogicalFieldsAreOneOrZeroAndDeletedRowsAreHidden)
{
    makePersons();
    auto marked = query(u"SELECT spis.num, spis.\"check\" FROM spisok spis WHERE spis.\"check\"=True ORDER BY spis.num"_s);
    EXPECT_EQ(column(*marked, u"num"_s), (QStringList{u"1"_s, u"3"_s})); // 4 is deleted
    EXPECT_EQ(marked->fieldDef(1).type, FieldType::Logical);
    EXPECT_TRUE(marked->asBool(u"check"_s));

    auto all = query(u"SELECT count(*) AS n FROM Spisok"_s);
    EXPECT_EQ(all->asInteger(u"n"_s), 4);
    EXPECT_EQ(all->fieldDef(0).type, FieldType::Integer);
}

TEST_P(SqlConnectionTest, CyrillicOrderFollowsWindows1251WithYoAfterYe)
{
    makePersons();
    auto ds = query(u"SELECT spis.family, spis.name FROM spisok spis ORDER BY spis.family, spis.name, spis.father"_s);
    // Ё stands after Е (in the code page it is 0xA8, below А); equal surnames by first name.
    EXPECT_EQ(column(*ds, u"name"_s), (QStringList{u"Антон"_s, u"Борис"_s, u"Олег"_s, u"Иван"_s}));
    // Ranges answered from the tags agree with the order.
    auto between = query(u"SELECT count(*) AS n FROM spisok WHERE family > 'Е' AND family < 'Ж'"_s);
    EXPECT_EQ(between->asInteger(u"n"_s), 1); // Ёлкин
    auto from = query(u"SELECT count(*) AS n FROM spisok WHERE family >= 'Ё'"_s);
    EXPECT_EQ(from->asInteger(u"n"_s), 2); // Ёлкин and Яковлев
    auto below = query(u"SELECT count(*) AS n FROM spisok WHERE family < 'Б'"_s);
    EXPECT_EQ(below->asInteger(u"n"_s), 2); // both Андреев
}

TEST_P(SqlConnectionTest, TableNamesIgnoreLetterCase)
{
    makePersons();
    EXPECT_EQ(query(u"SELECT * FROM ANKET"_s)->recordCount(), 5);
    EXPECT_EQ(query(u"SELECT * FROM anket"_s)->recordCount(), 5);
    SqlConnection fresh(std::make_unique<DbfCatalog>(folder()));
    EXPECT_EQ(fresh.query(u"SELECT * FROM aNkEt"_s)->recordCount(), 5);

    makeTable(u"Order"_s, {n("num", 9)}, {{1}});
    EXPECT_EQ(query(u"SELECT o.num FROM \"order\" o"_s)->recordCount(), 1); // a keyword as a name
}

TEST_P(SqlConnectionTest, DuplicateColumnsAreReachableByAlias)
{
    makePersons();
    makeTable(u"szvk"_s, {n("num", 9), n("num_doc", 9), d("d_zapol")}, {{2, 70, QDate(2011, 3, 3)}});
    auto ds = query(u"SELECT spis.*, ank.*, szv.* FROM spisok spis, anket ank, szvk szv "
                    "WHERE spis.num=ank.num and szv.num=spis.num"_s);
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->fieldIndex(u"num"_s), 0); // the first of equal names
    EXPECT_EQ(ds->asInteger(u"num_doc"_s), 70);
    EXPECT_EQ(ds->value(u"d_zapol"_s).toDate(), QDate(2010, 1, 11));     // the questionnaire's
    EXPECT_EQ(ds->value(u"szv.d_zapol"_s).toDate(), QDate(2011, 3, 3));  // the form's
    EXPECT_EQ(ds->value(u"ank.d_zapol"_s).toDate(), QDate(2010, 1, 11));
    EXPECT_EQ(ds->fieldDef(ds->requireField(u"szv.num"_s)).qualifier, u"szv"_s);
}

TEST_P(SqlConnectionTest, StatementsOfTheProgramRun)
{
    makePersons();
    makeTable(u"szv6"_s,
              {n("num", 9), n("num_doc", 9), n("period", 4), n("kvartal", 1), c("kateg", 4), c("tip_sved", 4),
               n("strah", 12, 2), l("check")},
              {{1, 100, 2010, 1, u"НР"_s, u"ИСХД"_s, 100.25, true},
               {2, 101, 2010, 1, u"НР"_s, u"КОРР"_s, 50.0, false},
               {3, 102, 2010, 2, u"ХО"_s, u"ИСХД"_s, 10.0, true}});
    makeTable(u"szv6s"_s, {n("num_doc", 9), n("num_doc2", 9), n("n_zap", 2)},
              {{100, 1000, 2}, {100, 1001, 1}, {101, 1002, 1}, {102, 1003, 1}});
    makeTable(u"Rsv1zl"_s, {n("num_doc", 9), c("family", 35), c("name", 30), c("father", 30), n("sum1", 12, 2)},
              {{7, u"Петров"_s, u"Пётр"_s, u""_s, 1.5}});
    makeTable(u"empty"_s, {n("num_doc", 9), c("family", 35), c("name", 30), c("father", 30), n("sum1", 12, 2)},
              {{QVariant(), QString(), QString(), QString(), QVariant()}});
    makeTable(u"region"_s, {c("name", 40), c("code", 13)},
              {{u"Тверская"_s, u"6900000000000"_s}, {u"Псковская"_s, u"6000000000000"_s}});

    // UNION with the placeholder table: padded when the form has no rows.
    const QString union_ = u"SELECT zl.* FROM Rsv1zl zl WHERE zl.num_doc=? UNION "
                           "SELECT e.num_doc,e.family,e.name,e.father,e.sum1 FROM empty e ORDER BY zl.family,zl.name,zl.father"_s;
    auto padded = query(union_, {8});
    ASSERT_EQ(padded->recordCount(), 1);
    EXPECT_EQ(padded->asString(u"family"_s), QString());
    EXPECT_EQ(padded->asInteger(u"num_doc"_s), 0);
    auto filled = query(union_, {7});
    EXPECT_EQ(column(*filled, u"family"_s), (QStringList{QString(), u"Петров"_s}));
    EXPECT_EQ(filled->fieldDef(0).qualifier, u"zl"_s);

    // IN (subquery): the periods of the selected forms.
    auto periods = query(u"SELECT szv6s.* FROM szv6s szv6s WHERE szv6s.num_doc in "
                         "(SELECT szv6.num_doc FROM szv6 szv6 WHERE szv6.period=? and szv6.kvartal=? and szv6.\"check\"=1) "
                         "ORDER BY n_zap, num_doc2"_s,
                         {2010, 1});
    EXPECT_EQ(column(*periods, u"num_doc2"_s), (QStringList{u"1001"_s, u"1000"_s}));

    // sum() of an empty set is NULL, read as 0.
    auto sums = query(u"SELECT sum(szv.strah) as strah FROM szv6 szv WHERE szv.period=?"_s, {2011});
    ASSERT_EQ(sums->recordCount(), 1);
    EXPECT_TRUE(sums->value(u"strah"_s).isNull());
    EXPECT_EQ(sums->asFloat(u"strah"_s), 0.0);
    auto total = query(u"SELECT sum(szv.strah) as strah FROM szv6 szv WHERE szv.period=2010"_s);
    EXPECT_DOUBLE_EQ(total->asFloat(u"strah"_s), 160.25);
    EXPECT_EQ(total->fieldDef(0).type, FieldType::Float);

    // The export's form set with bound values and a sort by name.
    auto forms = query(u"SELECT spis.*, ank.*, szv6.* FROM spisok spis, anket ank, szv6 szv6 WHERE spis.num=ank.num "
                       "and szv6.num=spis.num and szv6.period=? and szv6.kvartal=? and szv6.kateg=? "
                       "ORDER BY spis.family, spis.name, spis.father"_s,
                       {2010, 1, u"НР"_s});
    EXPECT_EQ(column(*forms, u"num_doc"_s), (QStringList{u"101"_s, u"100"_s}));
    EXPECT_EQ(forms->asString(u"szv6.kateg"_s), u"НР"_s);

    // substring() and Distinct.
    auto regions = query(u"SELECT reg.name FROM region reg WHERE substring(reg.code,1,2)=? ORDER BY reg.name"_s,
                         {u"69"_s});
    EXPECT_EQ(column(*regions, u"name"_s), QStringList{u"Тверская"_s});
    EXPECT_EQ(query(u"SELECT Distinct szv.period FROM szv6 szv"_s)->recordCount(), 1);
}

TEST_P(SqlConnectionTest, BoundValuesAreNeverPartOfTheStatement)
{
    makePersons();
    const QVariantList values = {u"Яковлев' OR '1'='1"_s};
    EXPECT_EQ(query(u"SELECT num FROM spisok WHERE family=?"_s, values)->recordCount(), 0);
    EXPECT_EQ(query(u"SELECT num FROM spisok WHERE family=?"_s, {u"Яковлев"_s})->recordCount(), 1);
    EXPECT_EQ(query(u"SELECT num FROM anket WHERE d_birth=?"_s, {QDate(1967, 1, 1)})->recordCount(), 1);
    EXPECT_EQ(query(u"SELECT num FROM spisok WHERE \"check\"=?"_s, {true})->recordCount(), 2);
    EXPECT_EQ(query(u"SELECT num FROM spisok WHERE num=?"_s, {u"3"_s})->recordCount(), 1);
    EXPECT_EQ(query(u"SELECT num FROM spisok WHERE snils=? COLLATE NOCASE"_s, {u"112-233-445 95"_s})->recordCount(), 1);
    makeTable(u"codes"_s, {c("code", 5)}, {{u"AbC"_s}});
    EXPECT_EQ(query(u"SELECT * FROM codes WHERE code=? COLLATE NOCASE"_s, {u"abc"_s})->recordCount(), 1);
}

TEST_P(SqlConnectionTest, FailuresNameTheProblem)
{
    makePersons();
    const QString missing = failure(u"SELECT a.* FROM spisok s, Nosuch a WHERE a.num=s.num"_s);
    EXPECT_TRUE(missing.contains(u"Nosuch"_s)) << missing.toStdString();
    EXPECT_TRUE(missing.contains(u"не найдена"_s)) << missing.toStdString();

    const QString syntax = failure(u"SELECT num FROM spisok WHERE check=True"_s);
    EXPECT_TRUE(syntax.startsWith(u"Ошибка в запросе SQL"_s)) << syntax.toStdString();
    EXPECT_TRUE(syntax.contains(u"check"_s)) << syntax.toStdString();

    makeTable(u"outside"_s, {n("num", 9)}, {});
    const QString outside = u"SELECT * FROM \"../%1/outside\""_s.arg(QDir(folder()).dirName());
    EXPECT_TRUE(failure(outside).contains(u"не найдена"_s)); // no path leads out of the folder
    EXPECT_FALSE(failure(u"SELECT nosuch FROM spisok"_s).isEmpty());
    EXPECT_FALSE(failure(u"SELECT num FROM spisok WHERE num=?"_s).isEmpty()); // a value is missing
    EXPECT_FALSE(failure(u"DELETE FROM spisok"_s).isEmpty());                 // read-only
    EXPECT_FALSE(failure(u"SELECT 1; DROP TABLE spisok"_s).isEmpty());
    // The connection still works after a failure.
    EXPECT_EQ(query(u"SELECT * FROM spisok"_s)->recordCount(), 4);
}

TEST_P(SqlConnectionTest, ComplaintsAreInRussianAndNameTheStatementsTables)
{
    makePersons();
    struct Case {
        QString sql;
        QString message;
    };
    const Case cases[] = {
        {u"SELECT famly FROM spisok"_s, u"Ошибка в запросе SQL к таблице spisok:\rнет поля famly"_s},
        {u"SELECT s.num FROM spisok s, anket a WHERE num=1"_s,
         u"Ошибка в запросе SQL к таблицам anket, spisok:\rполе num есть в нескольких таблицах запроса"_s},
        {u"SELECT num FROM spisok WHERE"_s, u"Ошибка в запросе SQL к таблице spisok:\rтекст запроса оборван"_s},
        {u"SELECT num FROM spisok ORDER num"_s,
         u"Ошибка в запросе SQL к таблице spisok:\rошибка в тексте запроса рядом с «num»"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.sql), c.message) << c.sql.toStdString();
}

TEST_P(SqlConnectionTest, ATableFailureKeepsItsKind)
{
    makePersons();
    DbfTable holder; // another user has the table to itself
    holder.open(folder(), u"anket"_s, DbfTable::Access::Exclusive);
    try {
        query(u"SELECT s.num FROM spisok s, anket a WHERE a.num=s.num"_s);
        ADD_FAILURE() << "a locked table was read";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.kind(), DatasetError::Kind::Locked);
        EXPECT_TRUE(e.message().contains(u"anket"_s, Qt::CaseInsensitive)) << e.what();
    }
    holder.close();
    try {
        query(u"SELECT * FROM nosuch"_s);
        ADD_FAILURE() << "a missing table was read";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.kind(), DatasetError::Kind::Missing);
    }
}

TEST_P(SqlConnectionTest, AQueryRunsAgainInPlaceAndKeepsItsRow)
{
    makePersons();
    SqlQuery persons;
    persons.setFolder(folder());
    persons.setSql(u"SELECT num, family FROM spisok WHERE num >= ? ORDER BY family"_s, {2});
    persons.setKeyFields({u"num"_s});
    persons.open();
    QSignalSpy reloaded(&persons, &Dataset::rowsChanged);
    ASSERT_EQ(persons.recordCount(), 3);
    persons.setIndexFields({u"family"_s});
    ASSERT_TRUE(persons.findKey({u"Ёлкин"_s}));

    DbfTable spisok;
    spisok.open(folder(), u"spisok"_s);
    spisok.append();
    spisok.setValue(u"num"_s, 6);
    spisok.setValue(u"family"_s, u"Абрамов"_s);
    spisok.post();
    persons.requery();
    EXPECT_EQ(persons.recordCount(), 4);
    EXPECT_EQ(persons.asInteger(u"num"_s), 2) << "back on the row it stood on";
    EXPECT_EQ(persons.indexFields(), QStringList{u"family"_s}) << "the same columns keep the index";
    EXPECT_GE(reloaded.count(), 1) << "those bound to it see the new rows";

    persons.setParams({5});
    persons.requery();
    EXPECT_EQ(persons.recordCount(), 2);
    EXPECT_EQ(persons.asInteger(u"num"_s), 6) << "the kept row is gone: the first one";

    persons.setSql(u"SELECT nosuch FROM spisok"_s);
    EXPECT_THROW(persons.requery(), DatasetError);
    EXPECT_EQ(persons.recordCount(), 2) << "a failed run leaves the rows";
}

TEST_P(SqlConnectionTest, StatementsSeeTheRowsAsTheyAreNow)
{
    makePersons();
    DbfTable spisok;
    spisok.open(folder(), u"spisok"_s);
    EXPECT_EQ(query(u"SELECT * FROM spisok"_s)->recordCount(), 4);

    spisok.append();
    spisok.setValue(u"num"_s, 6);
    spisok.setValue(u"family"_s, u"Новиков"_s);
    spisok.post();
    EXPECT_EQ(query(u"SELECT * FROM spisok"_s)->recordCount(), 5);

    spisok.first();
    spisok.edit();
    spisok.setValue(u"family"_s, u"Яшин"_s);
    spisok.post();
    EXPECT_EQ(query(u"SELECT family FROM spisok WHERE num=1"_s)->asString(u"family"_s), u"Яшин"_s);

    spisok.first();
    spisok.remove();
    EXPECT_EQ(query(u"SELECT * FROM spisok WHERE num=1"_s)->recordCount(), 0);
    spisok.close();

    // Written by a cursor that is gone again, read by another connection.
    {
        DbfTable other;
        other.open(folder(), u"spisok"_s);
        other.first();
        other.remove();
    }
    SqlConnection fresh(folder());
    EXPECT_EQ(fresh.query(u"SELECT * FROM spisok"_s)->recordCount(), 3);
}

// Another program changes a row in place, again and again, faster than the file's time
// moves on: each statement sees each change (the header's change counter tells).
TEST_P(SqlConnectionTest, AnotherProgramsChangeIsSeenWhateverTheFileTime)
{
    makeTable(u"spisok"_s, {n("num", 10), c("name", 20)}, {{0, u"№0"_s}});
    test::TableWriter writer(folder(), u"spisok"_s, {u"serve"_s});
    QStringList stale;
    for (int round = 1; round <= 300; ++round) {
        ASSERT_EQ(writer.ask(u"set 1 %1"_s.arg(round)), u"ok"_s);
        const QString seen = query(u"SELECT num FROM spisok"_s)->asString(u"num"_s);
        if (seen != QString::number(round))
            stale << u"%1 for %2"_s.arg(seen).arg(round);
    }
    writer.finish();
    EXPECT_EQ(stale, QStringList());
}

// A number compared with a text field gives the rows SQLite's own tables give: as text
// against a literal or a bound value ("1.0" for 1.0), by value against a numeric column.
TEST_P(SqlConnectionTest, NumbersMeetTextFieldsAsInSqlite)
{
    const QStringList texts{u"1.0"_s, u"1"_s, u"1e0"_s, u" 1"_s, u"01"_s, u"abc"_s, u"2.5"_s, u"1.0e+20"_s};
    QList<QVariantList> rows;
    for (int i = 0; i < texts.size(); ++i)
        rows.append({texts[i], i + 1});
    makeTable(u"codes"_s, {c("v", 25), n("num", 9)}, rows);
    makeTable(u"ones"_s, {n("n", 9), n("r", 9, 1)}, {{1, 2.5}});

    sqlite3* reference = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &reference), SQLITE_OK);
    const auto closeReference = qScopeGuard([&] { sqlite3_close(reference); });
    sqlite3_exec(reference, "CREATE TABLE codes(v CHAR(25), num INTEGER(9)); CREATE TABLE ones(n INTEGER(9), r REAL(9,1));"
                            "INSERT INTO ones VALUES(1, 2.5)", nullptr, nullptr, nullptr);
    for (const QVariantList& row : rows) {
        const QByteArray insert = u"INSERT INTO codes VALUES('%1', %2)"_s.arg(row[0].toString()).arg(row[1].toInt()).toUtf8();
        sqlite3_exec(reference, insert.constData(), nullptr, nullptr, nullptr);
    }
    const auto referenceNums = [&](const QString& sql, const QVariantList& params) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(reference, sql.toUtf8().constData(), -1, &statement, nullptr);
        for (int i = 0; i < params.size(); ++i)
            sqlite3_bind_double(statement, i + 1, params[i].toDouble());
        QStringList nums;
        while (sqlite3_step(statement) == SQLITE_ROW)
            nums << QString::number(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        return nums;
    };

    struct Case { QString sql; QVariantList params; };
    const Case cases[] = {
        {u"SELECT c.num FROM codes c WHERE c.v = 1.0 ORDER BY 1"_s, {}},
        {u"SELECT c.num FROM codes c WHERE c.v = 1 ORDER BY 1"_s, {}},
        {u"SELECT c.num FROM codes c WHERE c.v = 1e20 ORDER BY 1"_s, {}},
        {u"SELECT c.num FROM codes c WHERE c.v = ? ORDER BY 1"_s, {1.0}},
        {u"SELECT c.num FROM ones o CROSS JOIN codes c WHERE c.v = o.n ORDER BY 1"_s, {}},
        {u"SELECT c.num FROM ones o CROSS JOIN codes c WHERE c.v = o.r ORDER BY 1"_s, {}},
        {u"SELECT c.num FROM ones o CROSS JOIN codes c WHERE c.v = o.n + 0 ORDER BY 1"_s, {}},
    };
    for (const Case& q : cases) {
        const QStringList expected = referenceNums(q.sql, q.params);
        auto found = query(q.sql, q.params);
        EXPECT_EQ(column(*found, u"num"_s), expected) << q.sql.toStdString();
        EXPECT_FALSE(expected.isEmpty()) << q.sql.toStdString();
    }
}

// Tables SQL cannot take are refused with what is wrong, never with an unexplained failure
// or a crash: two fields of one name, a header that counts rows the file only pretends to hold.
TEST_P(SqlConnectionTest, TablesSqlCannotTakeAreRefusedWithTheReason)
{
    makeTable(u"twice"_s, {c("NAME", 5), c("NAMX", 5)}, {{u"a"_s, u"b"_s}});
    DbfTagCatalog::instance().define(folder(), u"twice.dbf"_s, {}); // NAMX is renamed below
    const QString twicePath = QDir(folder()).filePath(u"twice.dbf"_s);
    QFile twice(twicePath);
    ASSERT_TRUE(twice.open(QIODevice::ReadWrite));
    QByteArray bytes = twice.readAll();
    bytes.replace("NAMX", "name");
    ASSERT_TRUE(twice.seek(0));
    ASSERT_EQ(twice.write(bytes), bytes.size());
    twice.close();
    const QString duplicate = failure(u"SELECT * FROM twice"_s);
    EXPECT_TRUE(duplicate.contains(u"поле name встречается в таблице дважды"_s)) << duplicate.toStdString();

    // 200 million rows of two bytes: a sparse file that holds them in name only.
    makeTable(u"huge"_s, {c("f", 1)}, {});
    QFile huge(QDir(folder()).filePath(u"huge.dbf"_s));
    ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
    const quint32 claimed = 200'000'000;
    char count[4];
    qToLittleEndian(claimed, count);
    ASSERT_TRUE(huge.seek(4));
    ASSERT_EQ(huge.write(count, 4), 4);
    ASSERT_TRUE(huge.resize(huge.size() - 1 + qint64(claimed) * 2 + 1));
    huge.close();
    const QString damaged = failure(u"SELECT count(*) FROM huge"_s);
    EXPECT_TRUE(damaged.contains(u"повреждён"_s)) << damaged.toStdString();
    makeTable(u"fine"_s, {n("num", 9)}, {{1}});
    EXPECT_EQ(query(u"SELECT num FROM fine"_s)->recordCount(), 1) << "the connection still works";
}

TEST_P(SqlConnectionTest, EqualityJoinsProbeInsteadOfScanning)
{
    QList<QVariantList> persons;
    QList<QVariantList> forms;
    for (int i = 1; i <= 10000; ++i) {
        persons.append({i, u"Фамилия%1"_s.arg(i % 977)});
        forms.append({10001 - i, i});
    }
    makeTable(u"spisok"_s, {n("num", 9), c("family", 35)}, persons);
    makeTable(u"szv6"_s, {n("num", 9), n("num_doc", 9)}, forms);
    const QString join = u"SELECT szv.num_doc, spis.family FROM szv6 szv, spisok spis WHERE spis.num=szv.num "
                         "ORDER BY spis.family, szv.num_doc"_s;

    auto plan = query(u"EXPLAIN QUERY PLAN "_s + join);
    QStringList details = column(*plan, u"detail"_s);
    EXPECT_EQ(details.filter(u"INDEX 1"_s).size(), 1) << details.join(u" | "_s).toStdString();

    QElapsedTimer timer;
    timer.start();
    auto rows = query(join);
    EXPECT_EQ(rows->recordCount(), 10000);
    EXPECT_LT(timer.elapsed(), 5000); // a nested scan takes minutes
    EXPECT_EQ(rows->asString(u"family"_s), u"Фамилия0"_s);
}

TEST_P(SqlConnectionTest, ResultsTakeAnIndexAndFollowTheirMaster)
{
    makeTable(u"szv6"_s, {n("num_doc", 9), n("num", 9)}, {{100, 1}, {101, 2}});
    makeTable(u"szv6s"_s, {n("num_doc", 9), n("num_doc2", 9), n("n_zap", 2)},
              {{101, 1002, 2}, {100, 1000, 2}, {101, 1003, 1}, {100, 1001, 1}});
    auto forms = query(u"SELECT szv6.* FROM szv6 szv6 ORDER BY num_doc"_s);
    auto periods = query(u"SELECT szv6s.* FROM szv6s szv6s ORDER BY n_zap"_s);
    forms->setIndexFields({u"num_doc"_s});
    periods->setIndexFields({u"num_doc"_s, u"n_zap"_s});

    ASSERT_TRUE(forms->findKey({101}));
    EXPECT_EQ(forms->asInteger(u"num"_s), 2);
    MasterDetailLink link(*forms, {u"num_doc"_s}, *periods);
    link.sync();
    EXPECT_EQ(column(*periods, u"num_doc2"_s), (QStringList{u"1003"_s, u"1002"_s}));
    forms->first();
    EXPECT_EQ(column(*periods, u"num_doc2"_s), (QStringList{u"1001"_s, u"1000"_s}));
    EXPECT_THROW(periods->edit(), DatasetError); // results are read-only
}

// The same statements over a table read in place (through its tags) and through a snapshot.
class SqlInPlaceTest : public test::SqlFixture {
protected:
    SqlInPlaceTest() { tagEveryField = true; }

    QStringList rows(Reading reading, const QString& sql, const QVariantList& params = {})
    {
        std::unique_ptr<SqlConnection>& connection = reading == Reading::InPlace ? m_inPlace : m_snapshots;
        if (!connection) {
            const qint64 limit = reading == Reading::InPlace ? -1 : DbfCatalog::kSnapshotLimit;
            connection = std::make_unique<SqlConnection>(
                std::make_unique<DbfCatalog>(folder(), limit, DbfCatalog::kLookupLimit, DbfCatalog::CopyOn::FirstRead));
        }
        auto result = connection->query(sql, params);
        QStringList all;
        for (result->first(); !result->eof(); result->next()) {
            QStringList values;
            for (int i = 0; i < result->fieldCount(); ++i)
                values << result->value(i).toString();
            all << values.join(u'|');
        }
        return all;
    }

    // The file of a table of the folder, held so that its counts of records read can be asked.
    std::shared_ptr<DbfFile> heldFile(const QString& fileName) const
    {
        return DbfFile::acquire(QFileInfo(QDir(folder()).filePath(fileName)).canonicalFilePath(), false, false);
    }

    // Five persons, and 2000 forms of theirs over four quarters, in tables without tags; the
    // forms' file, held.
    std::shared_ptr<DbfFile> makePersonsAndForms()
    {
        tagEveryField = false;
        QList<QVariantList> persons, forms;
        for (int num = 1; num <= 5; ++num)
            persons.append(QVariantList{num});
        for (int num = 1; num <= 2000; ++num)
            forms.append({num, num % 4 + 1, num % 5 + 1});
        makeTable(u"spisok"_s, {n("num", 9)}, persons);
        makeTable(u"szv6"_s, {n("num_doc", 9), n("kvartal", 1), n("num", 9)}, forms);
        return heldFile(u"szv6.dbf"_s);
    }

    // The rows of a statement read both ways, as one text each, for a readable difference.
    std::pair<std::string, std::string> bothWays(const QString& sql, const QVariantList& params = {})
    {
        return {rows(Reading::InPlace, sql, params).join(u" / ").toStdString(),
                rows(Reading::Snapshots, sql, params).join(u" / ").toStdString()};
    }

    // Every kind of comparison, read in place and through a snapshot: texts padded with
    // blanks or with zero bytes, letter case and collations, numbers against texts and texts
    // against numbers, prefixes of LIKE and GLOB, ranges, joins.
    void expectEveryComparisonAsASnapshot()
    {
        makeTable(u"street"_s, {c("name", 20), c("code", 17), n("num", 6), n("sum", 8, 2)},
                  {{u"Арбат"_s, u"7700000000000100"_s, 1, 1.5},
                   {u"арбат"_s, u"7700000000000200"_s, 2, QVariant()},
                   {u"Ёлочная"_s, u"770"_s, 10, 0.0},
                   {u"Zeta"_s, u"7800000000000000"_s, QVariant(), -1.0},
                   {u"zeta"_s, u"78"_s, 2, 2.0},
                   {u"a_b"_s, u"1"_s, 3, 3.0},
                   {u"a%b"_s, u"1.0"_s, 4, 1.0},
                   {QString(), u" 77"_s, 5, 5.0},
                   {u"Nul"_s, u"7700000000000300"_s, 6, 6.0},
                   {u"Nul"_s, u"7700000000000400"_s, 7, 7.0}},
                  0xC9);
        makeTable(u"codes"_s, {c("code", 17)}, {{u"7700000000000100"_s}, {u"78"_s}, {u"nosuch"_s}}, 0xC9);
        // Another program pads this name with zero bytes; the field still reads "Nul".
        {
            QFile file(QDir(folder()).filePath(u"street.dbf"_s));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            const qsizetype at = bytes.lastIndexOf("Nul                 ");
            ASSERT_GT(at, 0);
            bytes.replace(at + 3, 17, QByteArray(17, '\0'));
            ASSERT_TRUE(file.seek(0));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        struct Case { QString where; QVariantList params; };
        const Case cases[] = {
            {u"code = '7700000000000100'"_s, {}}, {u"code = ?"_s, {u"78"_s}}, {u"code = '78   '"_s, {}},
            {u"code = 7700000000000100"_s, {}}, {u"code = ?"_s, {1.0}}, {u"code = 1"_s, {}}, {u"code = ?"_s, {77}},
            {u"code = NULL"_s, {}}, {u"code IN ('770', '78', 'x')"_s, {}},
            {u"name = 'Арбат'"_s, {}}, {u"name = 'арбат' COLLATE NOCASE"_s, {}}, {u"name = 'Арбат' COLLATE BINARY"_s, {}},
            {u"name = 'Nul'"_s, {}}, {u"name = ''"_s, {}}, {u"name = 'Арбат длиннее двадцати букв'"_s, {}},
            {u"code LIKE '77%'"_s, {}}, {u"code LIKE '7700000000000_00'"_s, {}}, {u"name LIKE 'ZE%'"_s, {}},
            {u"name LIKE 'ар%'"_s, {}}, {u"name LIKE 'a_b'"_s, {}}, {u"name LIKE '%бат'"_s, {}}, {u"name LIKE ?"_s, {u"Nu%"_s}},
            {u"name GLOB 'Zet*'"_s, {}}, {u"name GLOB 'z*'"_s, {}},
            {u"code >= '77' AND code < '78'"_s, {}}, {u"code > '7700000000000100'"_s, {}}, {u"code <= '770'"_s, {}},
            {u"name >= 'Ё' AND name < 'Б'"_s, {}}, {u"name BETWEEN 'A' AND 'Z'"_s, {}}, {u"code > ?"_s, {7.5}},
            {u"name > 'Nul' COLLATE NOCASE"_s, {}},
            {u"num = 2"_s, {}}, {u"num = '2'"_s, {}}, {u"num = 2.0"_s, {}}, {u"num = ?"_s, {u" 2 "_s}}, {u"num = ?"_s, {u"два"_s}},
            {u"num > 1 AND num < 6"_s, {}}, {u"num IS NULL"_s, {}}, {u"sum = 1.5"_s, {}}, {u"sum = 0"_s, {}}, {u"sum = -1"_s, {}},
            {u"substring(code, 1, 2) = '77'"_s, {}},
        };
        for (const Case& c : cases) {
            const auto [inPlace, snapshot] = bothWays(u"SELECT name, code, num, sum FROM street WHERE "_s + c.where
                                                      + u" ORDER BY rowid"_s, c.params);
            EXPECT_EQ(inPlace, snapshot) << c.where.toStdString();
        }
        const QString join = u"SELECT s.name, c.code FROM codes c, street s WHERE s.code = c.code ORDER BY s.rowid"_s;
        const auto [joinedInPlace, joinedFromSnapshots] = bothWays(join);
        EXPECT_EQ(joinedInPlace, joinedFromSnapshots);
        EXPECT_EQ(rows(Reading::InPlace, join).size(), 2);
    }

    std::unique_ptr<SqlConnection> m_inPlace;
    std::unique_ptr<SqlConnection> m_snapshots;
};

// Whatever a tag can narrow, and what it cannot, gives the rows a snapshot gives; the tag
// answers for equality and for a prefix.
TEST_F(SqlInPlaceTest, TaggedLookupsGiveTheRowsOfASnapshot)
{
    expectEveryComparisonAsASnapshot();

    // The tag answers: SQLite is told of an index on the code, for equality and for a prefix.
    for (const QString& where : {u"code = ?"_s, u"code LIKE '77%'"_s, u"code >= ?"_s}) {
        const QStringList plan = rows(Reading::InPlace, u"EXPLAIN QUERY PLAN SELECT * FROM street WHERE "_s + where,
                                      where.contains(u'?') ? QVariantList{u"77"_s} : QVariantList{});
        EXPECT_TRUE(plan.join(u' ').contains(u"VIRTUAL TABLE INDEX"_s)) << where.toStdString() << ": " << plan.join(u' ').toStdString();
    }
}

// The rows a tag finds are read together where they lie close, one by one where they lie
// apart: each row is its own, whatever the distance to the next.
TEST_F(SqlInPlaceTest, RowsATagFindsNearOrApartAreEachTheirOwn)
{
    QList<QVariantList> records;
    for (int i = 1; i <= 3000; ++i) {
        const bool found = i % 3 == 0 || i == 1 || i == 1234 || i == 1300 || i > 2990;
        records.append({found ? u"A"_s : u"B"_s, i});
    }
    makeTable(u"forms"_s, {c("kind", 1), n("num", 9)}, records);
    const auto [inPlace, snapshot] = bothWays(u"SELECT num FROM forms WHERE kind = 'A' ORDER BY num"_s);
    EXPECT_EQ(inPlace, snapshot);
    EXPECT_EQ(rows(Reading::InPlace, u"SELECT count(*), sum(num) FROM forms WHERE kind = ?"_s, {u"B"_s}),
              rows(Reading::Snapshots, u"SELECT count(*), sum(num) FROM forms WHERE kind = ?"_s, {u"B"_s}));
}

// Without tags, equalities are answered by a lookup the statement builds: the same rows.
TEST_F(SqlInPlaceTest, LookupsOfAStatementGiveTheRowsOfASnapshot)
{
    tagEveryField = false;
    expectEveryComparisonAsASnapshot();
}

// A join on fields without tags, of tables too large to hold, reads each table once however
// many rows probe it; a lookup that may not keep the rows it finds reads them at most once more.
TEST_F(SqlInPlaceTest, AJoinOnFieldsWithoutTagsReadsEachTableOnce)
{
    constexpr int kPersons = 2000;
    tagEveryField = false;
    QList<QVariantList> persons, questionnaires, forms;
    for (int num = 1; num <= kPersons; ++num) {
        persons.append({num, u"Фамилия%1"_s.arg(num)});
        questionnaires.append({kPersons + 1 - num, u"Город%1"_s.arg(num % 10)});
        for (int quarter = 1; quarter <= 4; ++quarter)
            forms.append({quarter * kPersons + num, num, quarter});
    }
    makeTable(u"spisok"_s, {n("num", 9), c("family", 35)}, persons);
    makeTable(u"anket"_s, {n("num", 9), c("gorod", 20)}, questionnaires);
    makeTable(u"szv6"_s, {n("num_doc", 9), n("num", 9), n("kvartal", 1)}, forms);
    const QString join = u"SELECT spis.num, ank.num, szv.num, szv.num_doc FROM spisok spis, anket ank, szv6 szv "
                         u"WHERE spis.num=ank.num and szv.num=spis.num and szv.kvartal=?"_s;

    std::vector<std::shared_ptr<DbfFile>> files;
    for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s, u"szv6.dbf"_s})
        files.push_back(heldFile(table));
    for (const qint64 lookupLimit : {DbfCatalog::kLookupLimit, qint64(1)}) {
        SCOPED_TRACE(lookupLimit);
        std::vector<quint64> readBefore;
        for (const auto& file : files)
            readBefore.push_back(file->recordsReadDirectly());
        SqlConnection connection(std::make_unique<DbfCatalog>(folder(), -1, lookupLimit));
        auto result = connection.query(join, {2});
        ASSERT_EQ(result->recordCount(), kPersons);
        for (result->first(); !result->eof(); result->next()) {
            const qint64 num = result->value(0).toLongLong();
            ASSERT_EQ(result->value(1).toLongLong(), num);
            ASSERT_EQ(result->value(2).toLongLong(), num);
            ASSERT_EQ(result->value(3).toLongLong(), 2 * kPersons + num);
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            const quint64 read = files[i]->recordsReadDirectly() - readBefore[i];
            if (lookupLimit == DbfCatalog::kLookupLimit)
                EXPECT_EQ(read, files[i]->recordCount()) << files[i]->fileName().toStdString();
            else
                EXPECT_LE(read, 2 * files[i]->recordCount()) << files[i]->fileName().toStdString();
        }
    }
}

// A join's inner table found by a number of its own, whole and close together (a person's
// number), gives the rows of a snapshot for every kind of value that meets that number: as a
// number, as a fraction, as a text, out of its range and in a gap; its rows narrow (each where
// its number says) or wide (found through their numbers' places).
TEST_F(SqlInPlaceTest, LookupsByCloseWholeNumbersGiveTheRowsOfASnapshot)
{
    tagEveryField = false;
    QList<QVariantList> probes;
    const QVariant numbers[] = {3, 4, 7, 40, 41, 2, 0, -3, 2.5, 12.0, QVariant()};
    const QVariant texts[] = {u"3"_s, u" 4 "_s, u"5.0"_s, u"7"_s, u"три"_s, u""_s, u"41"_s, u"1e1"_s, QVariant(), u"8"_s, u"39"_s};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        probes.append({numbers[i], texts[i]});
    makeTable(u"probes"_s, {n("v", 6, 1), c("t", 5)}, probes);
    for (const int familyWidth : {10, 200}) {
        QList<QVariantList> persons;
        for (int num = 40; num >= -2; --num) {
            if (num % 7 != 0 && num != 1) // gaps
                persons.append({num, u"Фамилия%1"_s.arg(num % 5)});
        }
        const QString table = u"persons%1"_s.arg(familyWidth);
        makeTable(table, {n("num", 9), c("family", familyWidth)}, persons);
        for (const QString& where : {u"s.num = p.v"_s, u"s.num = p.t"_s}) {
            SCOPED_TRACE(where.toStdString() + " / " + std::to_string(familyWidth));
            const auto [inPlace, snapshot] = bothWays(u"SELECT p.rowid, s.num, s.family FROM probes p CROSS JOIN "_s
                                                      + table + u" s WHERE "_s + where + u" ORDER BY p.rowid, s.num"_s);
            EXPECT_EQ(inPlace, snapshot);
            EXPECT_FALSE(inPlace.empty());
        }
        for (const qint64 far : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
            const auto [inPlace, snapshot] = bothWays(u"SELECT p.rowid, s.num FROM probes p CROSS JOIN "_s + table
                                                      + u" s WHERE s.num = ?"_s, {far});
            EXPECT_EQ(inPlace, snapshot) << far;
        }
    }
}

// The table a statement reads first is found once: its rows are found in one pass, whether or
// not a lookup would keep them. A table found again, a join's inner table, is found through a
// lookup built in one pass, even with the same value every time.
TEST_F(SqlInPlaceTest, TheTableReadFirstIsReadInOnePass)
{
    const auto szv6 = makePersonsAndForms();
    const QString first = u"SELECT num_doc FROM szv6 WHERE kvartal = ?"_s;
    const QString inner = u"SELECT z.num_doc FROM spisok s CROSS JOIN szv6 z WHERE z.kvartal = ?"_s;
    struct Case {
        QString sql;
        qint64 lookupLimit;
        int rows;
    };
    for (const Case& test : {Case{first, DbfCatalog::kLookupLimit, 500}, Case{first, 1, 500},
                             Case{inner, DbfCatalog::kLookupLimit, 5 * 500}}) {
        SCOPED_TRACE(test.sql.toStdString() + " / " + std::to_string(test.lookupLimit));
        const quint64 before = szv6->recordsReadDirectly();
        SqlConnection connection(std::make_unique<DbfCatalog>(folder(), -1, test.lookupLimit));
        auto result = connection.query(test.sql, {2});
        EXPECT_EQ(result->recordCount(), test.rows);
        for (result->first(); !result->eof(); result->next())
            ASSERT_EQ(result->value(0).toInt() % 4 + 1, 2);
        EXPECT_EQ(szv6->recordsReadDirectly() - before, szv6->recordCount());
    }
}

// A list of values on a field without a tag is taken whole: the table a statement reads first
// is read in one pass whatever the list. A join's inner table is found for each value in turn,
// and a row comes once though a find gives the rows of its person for every value.
TEST_F(SqlInPlaceTest, AListOfValuesIsTakenWhole)
{
    const auto szv6 = makePersonsAndForms();
    struct Case {
        QString sql;
        std::optional<quint32> passes;
    };
    const QList<Case> cases{
        {u"SELECT num_doc, kvartal FROM szv6 WHERE kvartal IN (?, ?)"_s, 1},
        {u"SELECT z.num_doc, z.kvartal FROM spisok s CROSS JOIN szv6 z WHERE z.num = s.num AND z.kvartal IN (?, ?)"_s, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sql.toStdString());
        const quint64 before = szv6->recordsReadDirectly();
        SqlConnection connection(std::make_unique<DbfCatalog>(folder(), -1));
        auto result = connection.query(test.sql, {2, 3});
        QSet<int> forms;
        for (result->first(); !result->eof(); result->next()) {
            ASSERT_TRUE(result->value(1).toInt() == 2 || result->value(1).toInt() == 3);
            forms.insert(result->value(0).toInt());
        }
        EXPECT_EQ(result->recordCount(), 1000);
        EXPECT_EQ(forms.size(), 1000);
        if (test.passes) {
            EXPECT_EQ(szv6->recordsReadDirectly() - before, *test.passes * szv6->recordCount());
        }
    }
}

// A lookup keeps texts without their trailing blanks. When the first rows promise that it fits
// its budget and the rows after outgrow it, it keeps the keys alone from then on, and reads a
// row found again: the rows found and their values are the same.
TEST_F(SqlInPlaceTest, ALookupThatOutgrowsItsBudgetFindsTheSameRows)
{
    constexpr int kPersons = 3000;
    tagEveryField = false;
    QList<QVariantList> persons, questionnaires;
    const auto cityOf = [](int num) { return num > 1500 ? u"Ус"_s : u"Город %1 "_s.arg(num).repeated(20).trimmed(); };
    for (int num = 1; num <= kPersons; ++num) {
        persons.append({num, u"Фамилия%1"_s.arg(num)});
        questionnaires.append({kPersons + 1 - num, cityOf(kPersons + 1 - num)}); // the short ones first
    }
    makeTable(u"spisok"_s, {n("num", 9), c("family", 35)}, persons);
    makeTable(u"anket"_s, {n("num", 9), c("gorod", 250)}, questionnaires);
    const QString join = u"SELECT spis.num, ank.gorod FROM spisok spis, anket ank WHERE ank.num=spis.num"_s;
    const auto anket = heldFile(u"anket.dbf"_s);
    struct Case {
        qint64 budget;
        bool readAgain; // the rows found
    };
    for (const Case& test : {Case{DbfCatalog::kLookupLimit, false}, Case{100 * 1024, true}}) {
        SCOPED_TRACE(test.budget);
        const quint64 before = anket->recordsReadDirectly();
        SqlConnection connection(std::make_unique<DbfCatalog>(folder(), -1, test.budget));
        auto result = connection.query(join);
        ASSERT_EQ(result->recordCount(), kPersons);
        for (result->first(); !result->eof(); result->next()) {
            const int num = result->value(0).toInt();
            ASSERT_EQ(result->value(1).toString(), cityOf(num)) << num;
        }
        EXPECT_EQ(anket->recordsReadDirectly() - before > anket->recordCount(), test.readAgain);
    }
}

// A table small enough to copy is copied by the first statement that reads it as it is now,
// or by the second, the first reading it where it lies; the statements after read the copy
// until the table changes. Every statement sees the rows as they are.
TEST_F(SqlInPlaceTest, ATableIsCopiedByTheStatementItsCatalogSays)
{
    makeTable(u"spisok"_s, {n("num", 9), c("family", 35)}, {{1, u"Иванов"_s}, {2, u"Петров"_s}, {3, u"Сидоров"_s}});
    const auto file = heldFile(u"spisok.dbf"_s);
    const QString families = u"SELECT family FROM spisok ORDER BY num"_s;
    struct Case {
        DbfCatalog::CopyOn copyOn;
        std::vector<quint64> recordsRead; // by each of three statements
    };
    for (const Case& test : {Case{DbfCatalog::CopyOn::FirstRead, {3, 0, 0}}, Case{DbfCatalog::CopyOn::SecondRead, {3, 3, 0}}}) {
        SCOPED_TRACE(int(test.copyOn));
        SqlConnection connection(
            std::make_unique<DbfCatalog>(folder(), DbfCatalog::kSnapshotLimit, DbfCatalog::kLookupLimit, test.copyOn));
        for (const QString& changed : {u"Петров"_s, u"Павлов"_s}) {
            {
                DbfTable spisok;
                spisok.open(folder(), u"spisok"_s);
                spisok.first();
                spisok.next();
                spisok.edit();
                spisok.setValue(u"family"_s, changed);
                spisok.post();
            }
            for (const quint64 read : test.recordsRead) {
                const quint64 before = file->recordsReadDirectly();
                EXPECT_EQ(column(*connection.query(families), u"family"_s),
                          (QStringList{u"Иванов"_s, changed, u"Сидоров"_s}));
                EXPECT_EQ(file->recordsReadDirectly() - before, read);
            }
        }
    }
}

// A program without the engine rewrites a key in place and leaves the header as it was: the
// next statement finds the row by its new key.
TEST_F(SqlInPlaceTest, AKeyRewrittenByAnotherProgramIsFoundByItsNewValue)
{
    makeTable(u"street"_s, {c("name", 10), c("code", 5)}, {{u"Арбат"_s, u"11111"_s}, {u"Тверская"_s, u"22222"_s}}, 0xC9);
    const QString find = u"SELECT name FROM street WHERE code = ?"_s;
    ASSERT_EQ(rows(Reading::InPlace, find, {u"22222"_s}), QStringList{u"Тверская"_s});
    QThread::msleep(20);
    {
        QFile file(QDir(folder()).filePath(u"street.dbf"_s));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf("22222");
        ASSERT_GT(at, 0);
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write("33333"), 5);
    }
    EXPECT_EQ(rows(Reading::InPlace, find, {u"33333"_s}), QStringList{u"Тверская"_s});
    EXPECT_EQ(rows(Reading::InPlace, find, {u"22222"_s}), QStringList());
}

} // namespace
} // namespace sql_connection_test
