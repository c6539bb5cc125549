/*
 * Checks how the insurance number and the name in a document lead to a person of the base. One
 * test reads numbers as texts and looks at the kind and the stored form they give; the others look
 * persons up, by number alone or by name and number, in tables filled before each test. The lookup
 * object is built at its first use, so a test can fill more rows before it exists.
 */
#include "import/PersonRecords.h"

#include "foundation/tables/Counter.h"
#include "platform/dbf/DbfTable.h"
#include "tests/support/shell/TestBase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::person_records_test {
namespace {

const PersonName kIvanov{u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s};

// The persons a base holds, their numbers spelled as other programs left them: ИВАНОВ 1 and 2
// are namesakes of two numbers, ИВАНОВ 3 a namesake without one; ПЕТРОВ 4 to 6 hold their
// numbers without separators, with blanks and with a dash for the blank.
class PersonRecordsTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
                  {{1, kIvanov.family, kIvanov.name, kIvanov.father, u"100-007-919 75"_s},
                   {2, kIvanov.family, kIvanov.name, kIvanov.father, u"100-015-838 72"_s},
                   {4, u"ПЕТРОВ"_s, u"ПЕТР"_s, QString(), u"11223344595"_s},
                   {5, u"СИДОРОВ"_s, u"СИДОР"_s, QString(), u"123 456 789 64"_s},
                   {6, u"ОРЛОВ"_s, u"ОЛЕГ"_s, QString(), u"001-001-001-12"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s}, {{1}, {2}, {4}, {5}, {6}});
        // The counter stands at 6, the highest number in use, and each list row has its
        // questionnaire above, so the tables agree with each other.
        base.fill(u"num.dbf"_s, {u"num"_s}, {{6}});
    }

    // Builds the lookup at the first call and gives the same one afterwards. The function passed
    // in is its source of new person numbers, drawn from the counter of the same base.
    PersonRecords& persons()
    {
        if (!m_persons)
            m_persons.emplace(m_list, m_questionnaires, base.databasePath(),
                              [this] { return m_numbers.next(u"num"_s); });
        return *m_persons;
    }

    // The snils column is left out, which is what makes this ИВАНОВ a person without a number.
    // Call it before persons(), as its test does, so that the row is written before the lookup is
    // built.
    void addNamesakeWithoutNumber()
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s}, {{3, kIvanov.family, kIvanov.name, kIvanov.father}});
    }

private:
    DbfTable m_list;
    DbfTable m_questionnaires;
    Counter m_numbers{base.databasePath()};
    // Declared last and so destroyed first: the function it was given draws on m_numbers.
    std::optional<PersonRecords> m_persons;
};

TEST(SourceSnils, ANumberIsItsElevenDigitsInTheStoredForm)
{
    using Kind = SourceSnils::Kind;
    struct Case { QString given; Kind kind; QString text; };
    // Separators do not count, so 11223344595 and 112-233-445-95 both become 112-233-445 95. A
    // text without a digit is no number; one with too few digits is malformed and keeps its
    // spelling. The last case ends in a letter O, not a zero.
    const Case cases[] = {
        {u"112-233-445 95"_s, Kind::Number, u"112-233-445 95"_s},
        {u"11223344595"_s, Kind::Number, u"112-233-445 95"_s},
        {u"112 233 445 95"_s, Kind::Number, u"112-233-445 95"_s},
        {u"112-233-445-95"_s, Kind::Number, u"112-233-445 95"_s},
        {QString(), Kind::None, QString()},
        {u"   -   -      "_s, Kind::None, QString()}, // an untouched edit
        {u"12-34"_s, Kind::Malformed, u"12-34"_s},
        {u"112-233-445 9"_s, Kind::Malformed, u"112-233-445 9"_s},
        {u"112-233-445 9O"_s, Kind::Malformed, u"112-233-445 9O"_s},
    };
    for (const Case& c : cases) {
        const SourceSnils read = SourceSnils::of(c.given);
        EXPECT_EQ(read.kind, c.kind) << c.given.toStdString();
        EXPECT_EQ(read.text, c.text) << c.given.toStdString();
    }
}

TEST_F(PersonRecordsTest, TheNumberFindsThePersonWhateverItsStoredSpelling)
{
    struct Case { QString snils; std::optional<qint64> num; };
    // The asked and the stored spelling differ on purpose: 00100100112 must find person 6, stored
    // as 001-001-001-12. A malformed number finds nobody.
    const Case cases[] = {
        {u"112-233-445 95"_s, 4}, {u"123-456-789 64"_s, 5}, {u"00100100112"_s, 6},
        {u"100-007-919 75"_s, 1}, {u"100-015-838 72"_s, 2}, {u"999-999-999 99"_s, std::nullopt},
        {u"12-34"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(persons().findBySnils(c.snils), c.num) << c.snils.toStdString();
}

// Namesakes of two numbers stay two persons; a third number is a third person; a document
// without a number is known by the name.
TEST_F(PersonRecordsTest, ANamesakeOfAnotherNumberIsAnotherPerson)
{
    struct Case { QString snils; std::optional<qint64> num; bool otherNumber; };
    // Without a number the name fits both 1 and 2, and the first is taken.
    const Case cases[] = {
        {u"100-007-919 75"_s, 1, false},
        {u"10001583872"_s, 2, false},
        {u"777-888-999 39"_s, std::nullopt, true},
        {QString(), 1, false},
    };
    for (const Case& c : cases) {
        const PersonFound found = persons().find(kIvanov, c.snils);
        EXPECT_EQ(found.num, c.num) << c.snils.toStdString();
        EXPECT_EQ(found.namesakeOfOtherNumber, c.otherNumber) << c.snils.toStdString();
    }
    // The flag needs a namesake: an unknown number with a name the list lacks leaves it false.
    EXPECT_EQ(persons().find({u"НОВИКОВ"_s, u"НИКОЛАЙ"_s, QString()}, u"777-888-999 39"_s).namesakeOfOtherNumber, false)
        << "no namesake at all";
}

TEST_F(PersonRecordsTest, ANamesakeWithoutANumberIsTheDocumentsPerson)
{
    addNamesakeWithoutNumber();
    // The same name and number gave no person in the test above; with a numberless namesake stored
    // they give that one.
    const PersonFound found = persons().find(kIvanov, u"777-888-999 39"_s);
    EXPECT_EQ(found.num, 3);
    EXPECT_FALSE(found.namesakeOfOtherNumber);
}

} // namespace
} // namespace vorn::test::person_records_test
