#include "tests/support/tables/TemplateBaseFixture.h"

#include "persons/DbfQuestionnaires.h"

using namespace Qt::StringLiterals;

namespace vorn::test {
namespace {

using QuestionnairesTest = TemplateBaseFixture;

TEST_F(QuestionnairesTest, FindsAQuestionnaireByThePersonsNumber)
{
    fill(u"anket.dbf"_s, {{{u"num"_s, 6}},
                          {{u"num"_s, 5}, {u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"d_birth"_s, QDate(1957, 3, 1)}}});
    const DbfQuestionnaires persons(basePath());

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

} // namespace
} // namespace vorn::test
