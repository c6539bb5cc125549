#include "PersonsFixture.h"

#include "persons/PersonDeletion.h"
#include "platform/data/DbfDataset.h"
#include "tests/support/tables/WholeDocuments.h"

#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn::test::person_deletion_test {
namespace {

class PersonDeletionTest : public PersonsFixture {
protected:
    // The list as a window keeps it, ordered by name, on the person.
    void openOn(DbfDataset& list, qint64 num) const
    {
        list.open(base.databasePath(), u"spisok.dbf"_s);
        list.setIndexName(u"fio"_s);
        for (list.first(); !list.eof() && list.asInteger(u"num"_s) != num;)
            list.next();
        ASSERT_EQ(list.asInteger(u"num"_s), num);
    }

    void setPersonCounter(qint64 value) const
    {
        DbfTable counter;
        counter.open(base.databasePath(), u"num.dbf"_s);
        if (counter.isEmpty())
            counter.append();
        else
            counter.edit();
        counter.setValue(u"num", value);
        counter.post();
    }

    static void expectSameRows(const QMap<QString, QStringList>& actual, const QMap<QString, QStringList>& expected)
    {
        for (auto table = expected.cbegin(); table != expected.cend(); ++table)
            EXPECT_EQ(actual.value(table.key()), table.value()) << table.key().toStdString();
    }
};

TEST_F(PersonDeletionTest, APersonGoesWithEveryDocumentAndNothingOfAnotherPerson)
{
    addPerson({7, u"СИДОРОВ"_s});
    addDocuments(7, 50);
    // A period of Сидоров's record filed under the organisation number that Иванов's record
    // uses: it belongs to Сидоров's record and stays with its preferential period.
    const QStringList serviceFields = {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s};
    fill(u"szvks.dbf"_s, serviceFields, {{50, 100, 5099, 3}});
    fill(u"szvkl.dbf"_s, serviceFields, {{50, 100, 5099, 1}});
    // Tables that name Иванов without his number keep him.
    fill(u"adv8.dbf"_s, {u"family"_s, u"snils"_s}, {{u"ИВАНОВ"_s, u"123-456-789 64"_s}});
    for (const QString& table : {u"dsv3zl.dbf"_s, u"rsv1zl.dbf"_s, u"rsv2zl.dbf"_s})
        fill(table, {u"family"_s}, {{u"ИВАНОВ"_s}});
    setPersonCounter(41);
    const QMap<QString, QStringList> withoutIvanov = contents();

    addPerson({5, u"ИВАНОВ"_s, u"ИВАН"_s, u"123-456-789 64"_s});
    addDocuments(5, 10);
    ASSERT_NE(contents(), withoutIvanov);

    DbfDataset list;
    openOn(list, 5);
    deletePersonWithDocuments(list, base.databasePath());

    expectSameRows(contents(), withoutIvanov);
    EXPECT_EQ(list.asString(u"family"_s), u"СИДОРОВ"_s) << "the cursor stands on the row that followed";
    EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"41"_s}) << "the number is never issued again";
}

TEST_F(PersonDeletionTest, AMarkPendingInTheListRowIsPostedAndTheLastPersonLeavesTheCursorOnTheNewLast)
{
    addPerson({5, u"ИВАНОВ"_s});
    addPerson({7, u"СИДОРОВ"_s});
    DbfDataset list;
    openOn(list, 7);
    list.edit();
    list.setValue(u"check"_s, true);

    deletePersonWithDocuments(list, base.databasePath());
    EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList{u"ИВАНОВ"_s});
    EXPECT_EQ(list.state(), Dataset::State::Browse);
    EXPECT_EQ(list.asString(u"family"_s), u"ИВАНОВ"_s);

    deletePersonWithDocuments(list, base.databasePath());
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(column(u"anket.dbf"_s, u"num"_s).isEmpty());
    deletePersonWithDocuments(list, base.databasePath()); // an empty list: nothing to do
}

TEST_F(PersonDeletionTest, ATableThatFailsStopsTheDeletionWithThePersonStillListed)
{
    addPerson({5, u"ИВАНОВ"_s});
    addDocuments(5, 10);
    ASSERT_TRUE(QFile::remove(DbfTable::findFile(base.databasePath(), u"szvk_st.dbf"_s)));

    DbfDataset list;
    openOn(list, 5);
    try {
        deletePersonWithDocuments(list, base.databasePath());
        FAIL() << "the deletion went on past a missing table";
    } catch (const DatasetError& error) {
        const std::string told = error.message().toStdString();
        EXPECT_TRUE(error.message().startsWith(u"Удаление анкетных данных сотрудника прервано:\r"_s)) << told;
        EXPECT_TRUE(error.message().contains(u"szvk_st"_s, Qt::CaseInsensitive)) << told;
        EXPECT_TRUE(error.message().endsWith(u"Сотрудник остается в списке с неудаленными документами."_s));
    }

    const auto rows = [this](const QString& table) { return column(table, u"num_doc"_s).size(); };
    EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList{u"ИВАНОВ"_s});
    EXPECT_EQ(column(u"anket.dbf"_s, u"num"_s), QStringList{u"5"_s});
    EXPECT_EQ(rows(u"dsv1.dbf"_s), 1) << "every table is opened before anything is deleted";
    EXPECT_EQ(rows(u"szv1l.dbf"_s), 2);
    EXPECT_EQ(rows(u"szvk.dbf"_s), 1);
    EXPECT_EQ(rows(u"szvks.dbf"_s), 2);
    EXPECT_EQ(rows(u"szv6.dbf"_s), 2);
    EXPECT_EQ(rows(u"spvl.dbf"_s), 2);
    EXPECT_EQ(list.asInteger(u"num"_s), 5);
}

// A person with a questionnaire, an application, an SZV-6 form with two main periods and their
// preferential rows, and an SZV-K record with an organisation, its period and a total; Сидоров
// beside him keeps his own.
TEST_F(PersonDeletionTest, AStopAtAnyWriteLeavesThePersonWholeOrOutOfReach)
{
    addPerson({7, u"СИДОРОВ"_s});
    for (const qint64 person : {5, 7}) {
        if (person == 5)
            addPerson({5, u"ИВАНОВ"_s});
        const qint64 d = person * 10;
        fill(u"dsv1.dbf"_s, {u"num"_s, u"num_doc"_s}, {{person, d}});
        fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s}, {{d, person}});
        fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s}, {{d, d * 10, 1}, {d, d * 10 + 1, 2}});
        fill(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s}, {{d, d * 10, 1}, {d, d * 10 + 1, 1}});
        fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s}, {{d, person}});
        fill(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s}, {{d, d * 10, 1}});
        const QStringList service = {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s};
        fill(u"szvks.dbf"_s, service, {{d, d * 10, d * 100, 1}});
        fill(u"szvkl.dbf"_s, service, {{d, d * 10, d * 100, 1}});
        fill(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s}, {{d, 1, u"ДЛСТАЖ"_s}});
    }

    expectWholeDocumentsAtEveryStop(base.databasePath(), [&] {
        DbfDataset list;
        list.open(base.databasePath(), u"spisok.dbf"_s);
        list.setIndexName(u"fio"_s);
        list.first();
        deletePersonWithDocuments(list, base.databasePath());
    });

    EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList{u"СИДОРОВ"_s});
    for (const QString& table : {u"anket.dbf"_s, u"dsv1.dbf"_s, u"szv6.dbf"_s, u"szvk.dbf"_s})
        EXPECT_EQ(column(table, u"num"_s), QStringList{u"7"_s}) << table.toStdString();
    for (const QString& table : {u"szv6s.dbf"_s, u"szv6l.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s,
                                 u"szvkl.dbf"_s, u"szvk_st.dbf"_s})
        EXPECT_EQ(column(table, u"num_doc"_s).size(), table.startsWith(u"szv6"_s) ? 2 : 1) << table.toStdString();
}

// Record 10 with two organisations, each with a period and its preferential period, and two
// totals; record 20 shares an organisation number with it and stays whole.
TEST_F(PersonDeletionTest, AServiceRecordStoppedAtAnyWriteIsWholeOrOutOfReach)
{
    addPerson({5, u"ИВАНОВ"_s});
    fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s}, {{10, 5}, {20, 5}});
    fill(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s}, {{10, 100, 1}, {10, 101, 2}, {20, 200, 1}});
    const QStringList service = {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s};
    const QList<QVariantList> periods = {{10, 100, 1000, 1}, {10, 101, 1010, 1}, {20, 200, 2000, 1}};
    fill(u"szvks.dbf"_s, service, periods);
    fill(u"szvkl.dbf"_s, service, periods);
    fill(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s}, {{10, 1, u"ДЛСТАЖ"_s}, {10, 2, u"ОБЩСТАЖ"_s}, {20, 1, u"ДЛСТАЖ"_s}});

    expectWholeDocumentsAtEveryStop(base.databasePath(), [&] {
        DbfDataset records;
        records.open(base.databasePath(), u"szvk.dbf"_s);
        records.first();
        deleteServiceRecord(records, base.databasePath());
        if (records.asInteger(u"num_doc"_s) != 20)
            throw std::runtime_error("the cursor does not stand on the next record");
    });

    for (const QString& table : {u"szvk.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvkl.dbf"_s, u"szvk_st.dbf"_s})
        EXPECT_EQ(column(table, u"num_doc"_s), QStringList{u"20"_s}) << table.toStdString();
}

} // namespace
} // namespace vorn::test::person_deletion_test
