/*
 * Runs the same checks against two questionnaire lookups, so that both must give the same answers
 * from the same anket.dbf. Each test first writes its rows, deleting some where the case needs it,
 * and only then constructs the lookup from the base's folder. The outcome therefore does not
 * depend on whether a kind reads the table when it is built or when it is asked.
 */
#include "tests/support/tables/TemplateBaseFixture.h"

#include "persons/DbfQuestionnaires.h"
#include "persons/RunQuestionnaires.h"
#include "platform/dbf/DbfTable.h"

using namespace Qt::StringLiterals;

namespace vorn::test::questionnaires_test {
namespace {

// The questionnaires searched one by one, and those a batch run reads at once: the same
// answers.
template <class Kind>
class QuestionnairesTest : public TemplateBaseFixture {};

using Kinds = ::testing::Types<DbfQuestionnaires, RunQuestionnaires>;
TYPED_TEST_SUITE(QuestionnairesTest, Kinds);

TYPED_TEST(QuestionnairesTest, FindsAQuestionnaireByThePersonsNumber)
{
    // Number 6 is written before 5, so a lookup that counted on ascending numbers would be caught.
    // Row 6 sets nothing else and shows what blank fields read as.
    this->fill(u"anket.dbf"_s, {{{u"num"_s, 6}},
                                {{u"num"_s, 5}, {u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"d_birth"_s, QDate(1957, 3, 1)}}});
    const TypeParam persons(this->basePath());

    const auto known = persons.find(5);
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->pol, u"ЖЕНСКИЙ"_s);
    EXPECT_EQ(known->d_birth, QDate(1957, 3, 1));
    EXPECT_EQ(known->birthYear(), 1957);

    const auto blank = persons.find(6);
    ASSERT_TRUE(blank.has_value());
    EXPECT_TRUE(blank->pol.isEmpty());
    EXPECT_EQ(blank->birthYear(), 1899) << "an empty birth date reads as 30.12.1899";

    EXPECT_FALSE(persons.find(7).has_value());
}

TYPED_TEST(QuestionnairesTest, ANumberFoundTwiceGivesItsFirstRowAndADeletedRowIsNotFound)
{
    this->fill(u"anket.dbf"_s, {{{u"num"_s, 8}, {u"pol"_s, u"МУЖСКОЙ"_s}},
                                {{u"num"_s, 3}, {u"pol"_s, u"ЖЕНСКИЙ"_s}},
                                {{u"num"_s, 3}, {u"pol"_s, u"МУЖСКОЙ"_s}},
                                {{u"num"_s, 9}, {u"pol"_s, u"МУЖСКОЙ"_s}},
                                {{u"num"_s, 9}, {u"pol"_s, u"ЖЕНСКИЙ"_s}}});
    // Matching on pol as well as num picks one of two rows that share a number. The loop stops at
    // the first match, so getting past it means the row was not there, and the test fails instead
    // of going on with the wrong data.
    const auto removeRow = [this](qint64 num, const QString& pol) {
        DbfTable anket;
        anket.open(this->basePath(), u"anket.dbf"_s);
        for (anket.first(); !anket.eof(); anket.next()) {
            if (anket.value(u"num").toLongLong() == num && anket.value(u"pol").toString() == pol) {
                anket.remove();
                return;
            }
        }
        ADD_FAILURE() << "no row " << num;
    };
    removeRow(8, u"МУЖСКОЙ"_s);
    removeRow(9, u"МУЖСКОЙ"_s); // the first of the two
    const TypeParam persons(this->basePath());

    EXPECT_EQ(persons.find(3)->pol, u"ЖЕНСКИЙ"_s);
    EXPECT_EQ(persons.find(9)->pol, u"ЖЕНСКИЙ"_s) << "the row left of the two";
    EXPECT_FALSE(persons.find(8).has_value());
}

} // namespace
} // namespace vorn::test::questionnaires_test
