/*
 * Drives the mass deletion window through its controls and checks in the tables what a run
 * removes. SetUp writes forms of three kinds with main periods and preferential rows; a test picks
 * values in the lists, queues the answers to the message boxes and only then clicks. The
 * parametrised cases compare what is left in the three tables of a kind with full expected lists,
 * so a row deleted too many fails as much as one left behind. Separate tests cover the lists at
 * opening, a refused or declined deletion and one that fails on a table.
 */
#include "forms1996/Forms1996SelectionBlock.h"
#include "forms1996/Mass_del.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/forms1996/EnabledDuringRun.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vorn::test::mass_del_test {
namespace {

using testing::UiHarness;

// Forms of each kind with their main periods (num_doc2) and preferential rows:
//   SZV-4: 1 2008 НР ИСХД uncorrected (mains 10 and 11; rows under 10 twice and under 11)
//          2 2008 НР ИСХД КОРР (main 20 with a row)    3 2008 СХ ПЕНС uncorrected, no periods
//          4 2009 НР ИСХД uncorrected (main 40)         5 2008 НР ИСХД ОТМН (main 50)
//   SZV-3 (2001) and SZV-1 (1999): 31 quarter 0 ИСХД (main 310 with a row), 32 quarter 1 ИСХД
//          (main 320), 33 quarter 0 КОРР of БЕЗР (main 330 with a row)
// The SZV-4 main period 12 belongs to no form there is: no deletion takes it.
class MassDelTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"szv4.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kateg"_s, u"tip_sved"_s, u"vid_kor"_s},
                  {{1, 1, 2008, u"НР"_s, u"ИСХД"_s, QString()},
                   {2, 2, 2008, u"НР"_s, u"ИСХД"_s, u"КОРР"_s},
                   {3, 3, 2008, u"СХ"_s, u"ПЕНС"_s, QString()},
                   {4, 1, 2009, u"НР"_s, u"ИСХД"_s, QString()},
                   {5, 2, 2008, u"НР"_s, u"ИСХД"_s, u"ОТМН"_s}});
        const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s};
        // Except for 12, period numbers start with the number of their form (10 and 11 under form
        // 1, 50 under form 5), so an expected list shows whose rows are left. 12 is filled last
        // and therefore ends the lists of main periods.
        base.fill(u"szv4s.dbf"_s, period, {{1, 10, 1}, {1, 11, 2}, {2, 20, 1}, {4, 40, 1}, {5, 50, 1}, {99, 12, 1}});
        // Main period 10 has two rows so that a deletion stopping at the first match shows: 10
        // would still stand once in the list.
        base.fill(u"szv4l.dbf"_s, period, {{1, 10, 1}, {1, 10, 2}, {1, 11, 1}, {2, 20, 1}, {4, 40, 1}});
        // Both kinds get the same form numbers in separate tables, so a run over the wrong kind
        // would find matching numbers there and lower the count of forms that the cases check.
        for (const QString& kind : {u"szv3"_s, u"szv1"_s}) {
            const int year = kind == u"szv3" ? 2001 : 1999;
            base.fill(kind + u".dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s},
                      {{31, 1, year, 0, u"НР"_s, u"ИСХД"_s},
                       {32, 1, year, 1, u"НР"_s, u"ИСХД"_s},
                       {33, 2, year, 0, u"БЕЗР"_s, u"КОРР"_s}});
            base.fill(kind + u"s.dbf"_s, period, {{31, 310, 1}, {32, 320, 1}, {33, 330, 1}});
            base.fill(kind + u"l.dbf"_s, period, {{31, 310, 1}, {33, 330, 1}});
        }
    }

    // The form numbers, main periods and preferential rows (num_doc2) left in a kind's tables.
    QList<QStringList> left(const QString& kind) const
    {
        return {base.column(kind + u".dbf"_s, u"num_doc"_s), base.column(kind + u"s.dbf"_s, u"num_doc2"_s),
                base.column(kind + u"l.dbf"_s, u"num_doc2"_s)};
    }

    static QString deletedMessage(const QString& forms)
    {
        // The argument brings its own noun in the form Russian needs for the number: 0 форм, 1
        // форма, 2 формы.
        return u"Указанные индивидуальные сведения\rудалены из базы данных\rв количестве: %1."_s.arg(forms);
    }
};

struct DeletionCase {
    const char* what;
    QString kind;                  // the tables' stem
    // Applied in this order. A control not named keeps its value from the opening, such as ВСЕ for
    // a category or 0 for the quarter.
    QList<std::pair<QString, QString>> choices; // control, text
    QString button;
    QString question;              // its last line
    QString deleted;               // the count as the message words it
    QList<QStringList> left;       // forms, main periods, preferential rows
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// DeletionCase; a failed case is then named by its text and not by the bytes of the struct.
void PrintTo(const DeletionCase& c, std::ostream* out)
{
    *out << c.what;
}

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second test base.
class MassDelCases : public MassDelTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(MassDelCases, DeletesTheChosenFormsWithTheirPeriodsAndNothingElse)
{
    const DeletionCase& c = GetParam();
    auto* window = ui.open<TfMass_del>();
    for (const auto& [control, text] : c.choices)
        UiHarness::setText(window, control, text);
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    // Made before the click, because the deletion runs inside it and the buttons are free again
    // afterwards.
    const EnabledDuringRun during(window);
    UiHarness::click(window, c.button);
    // Two boxes are the question and the count. Another number means a refusal or an error; its
    // text is printed and the test stops before the texts are compared.
    ASSERT_EQ(ui.boxes().texts().size(), 2) << ui.boxes().lastText().toStdString();
    // Without this check an empty list of enabled buttons could also mean that nothing was looked
    // at during the run.
    EXPECT_TRUE(during.taken());
    EXPECT_EQ(during.enabled(), QStringList()) << "no button while the deletion runs";
    EXPECT_EQ(ui.boxes().texts().first(),
              u"Вы действительно хотите массово\rудалить индивидуальные сведения\rза период "_s + c.question);
    EXPECT_EQ(ui.boxes().lastText(), deletedMessage(c.deleted));
    EXPECT_EQ(left(c.kind), c.left);
    for (const QString& other : {u"szv4"_s, u"szv3"_s, u"szv1"_s}) {
        if (other != c.kind) {
            EXPECT_EQ(left(other)[0].size(), other == u"szv4" ? 5 : 3) << "the other kinds are not touched";
        }
    }
    EXPECT_FALSE(window->RzPanel2->isVisible());
    window->leave();
}

// The SZV-4 tables as SetUp fills them, for the checks where nothing may go; a form or period
// added there has to be added here too.
const QStringList kSzv4Left = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
const QStringList kSzv4Mains = {u"10"_s, u"11"_s, u"20"_s, u"40"_s, u"50"_s, u"12"_s};
const QStringList kSzv4Rows = {u"10"_s, u"10"_s, u"11"_s, u"20"_s, u"40"_s};

// The first case, traced: 2008 with НЕТ selects forms 1 and 3, since 2 and 5 carry a correction
// and 4 is of 2009. With form 1 go main periods 10 and 11 and the rows 10, 10 and 11. Form 3 has
// no periods, so deleting it alone in the third case leaves those two tables as they were. Quarter
// 0 is a value of its own and not a wildcard: SZV-3 loses 31 and 33 and keeps 32 of quarter 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MassDelCases,
    ::testing::Values(
        DeletionCase{"SZV-4 НЕТ takes only the uncorrected forms of the year, of every category and kind",
                     u"szv4"_s,
                     {{u"RzComboBox3"_s, u"2008"_s}, {u"RzComboBox7"_s, u"НЕТ"_s}},
                     u"RzBitBtn2"_s,
                     u"2008?"_s,
                     u"2 формы"_s,
                     {{u"2"_s, u"4"_s, u"5"_s}, {u"20"_s, u"40"_s, u"50"_s, u"12"_s}, {u"20"_s, u"40"_s}}},
        DeletionCase{"SZV-4 КОРРЕКТИРУЮЩАЯ takes the correcting forms",
                     u"szv4"_s,
                     {{u"RzComboBox3"_s, u"2008"_s}, {u"RzComboBox7"_s, u"КОРРЕКТИРУЮЩАЯ"_s}},
                     u"RzBitBtn2"_s,
                     u"2008?"_s,
                     u"1 форма"_s,
                     {{u"1"_s, u"3"_s, u"4"_s, u"5"_s},
                      {u"10"_s, u"11"_s, u"40"_s, u"50"_s, u"12"_s},
                      {u"10"_s, u"10"_s, u"11"_s, u"40"_s}}},
        DeletionCase{"SZV-4 category and kind of information",
                     u"szv4"_s,
                     {{u"RzComboBox3"_s, u"2008"_s}, {u"RzComboBox4"_s, u"СХ"_s},
                      {u"RzComboBox6"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s}},
                     u"RzBitBtn2"_s,
                     u"2008?"_s,
                     u"1 форма"_s,
                     {{u"1"_s, u"2"_s, u"4"_s, u"5"_s}, kSzv4Mains, kSzv4Rows}},
        DeletionCase{"SZV-4 a year without forms counts 0",
                     u"szv4"_s,
                     {{u"RzComboBox3"_s, u"2005"_s}},
                     u"RzBitBtn2"_s,
                     u"2005?"_s,
                     u"0 форм"_s,
                     {kSzv4Left, kSzv4Mains, kSzv4Rows}},
        DeletionCase{"SZV-3 quarter 0 takes only the forms of quarter 0",
                     u"szv3"_s,
                     {{u"RzComboBox5"_s, u"2001"_s}},
                     u"RzBitBtn3"_s,
                     u"2001г. 0кв.?"_s,
                     u"2 формы"_s,
                     {{u"32"_s}, {u"320"_s}, {}}},
        DeletionCase{"SZV-1 quarter 1 of the initial forms",
                     u"szv1"_s,
                     {{u"RzComboBox13"_s, u"1999"_s}, {u"RzSpinEdit1"_s, u"1"_s}, {u"RzComboBox15"_s, u"ИСХОДНЫЕ"_s}},
                     u"RzBitBtn4"_s,
                     u"1999г. 1кв.?"_s,
                     u"1 форма"_s,
                     {{u"31"_s, u"33"_s}, {u"310"_s, u"330"_s}, {u"310"_s, u"330"_s}}},
        DeletionCase{"SZV-1 correcting forms of БЕЗР in quarter 0",
                     u"szv1"_s,
                     {{u"RzComboBox13"_s, u"1999"_s}, {u"RzComboBox14"_s, u"БЕЗР"_s},
                      {u"RzComboBox15"_s, u"КОРРЕКТИРУЮЩИЕ"_s}},
                     u"RzBitBtn4"_s,
                     u"1999г. 0кв.?"_s,
                     u"1 форма"_s,
                     {{u"31"_s, u"32"_s}, {u"310"_s, u"320"_s}, {u"310"_s}}}));

TEST_F(MassDelTest, TheListsOfEachBlockAtOpening)
{
    // Adds further periods of 2009 and 2001 to those already in the table, so the lists show how a
    // repeated year is treated: 2009 comes twice for SZV-4, 2001 once for SZV-3.
    base.fill(u"ras_per.dbf"_s, {u"kod"_s, u"year"_s, u"kvartal"_s, u"period"_s},
              {{901, 2009, 1, 3}, {902, 2001, 1, 2}});
    auto* window = ui.open<TfMass_del>();
    const auto items = [&](const QString& name) {
        const auto* list = UiHarness::control<QComboBox>(window, name);
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(u"RzComboBox3"_s), (QStringList{u"2002"_s, u"2003"_s, u"2004"_s, u"2005"_s, u"2006"_s,
                                                    u"2007"_s, u"2008"_s, u"2009"_s, u"2009"_s}))
        << "SZV-4 lists a year as often as it has periods";
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox3"_s), QString());
    EXPECT_EQ(items(u"RzComboBox5"_s), QStringList{u"2001"_s});
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox5"_s), u"2001"_s) << "a year with several periods is chosen";
    EXPECT_EQ(items(u"RzComboBox13"_s).size(), 5);
    EXPECT_EQ(UiHarness::text(window, u"RzComboBox13"_s), QString());
    EXPECT_EQ(UiHarness::text(window, u"RzSpinEdit3"_s), u"0"_s);

    for (const QString& name : {u"RzComboBox4"_s, u"RzComboBox9"_s, u"RzComboBox14"_s}) {
        EXPECT_EQ(UiHarness::text(window, name), u"ВСЕ"_s);
        EXPECT_TRUE(items(name).contains(u"НР"_s)) << name.toStdString();
    }
    EXPECT_FALSE(items(u"RzComboBox4"_s).contains(u"АВИА"_s)) << "no additional-tariff category";
    EXPECT_FALSE(items(u"RzComboBox9"_s).contains(u"АВИА"_s));
    EXPECT_EQ(items(u"RzComboBox6"_s), (QStringList{u"ВСЕ"_s, u"ИСХОДНЫЕ"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s}));
    EXPECT_EQ(items(u"RzComboBox7"_s), (QStringList{u"ВСЕ"_s, u"НЕТ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s}));
    EXPECT_EQ(items(u"RzComboBox15"_s).size(), 5);
    window->leave();
}

TEST_F(MassDelTest, AMissingChoiceIsToldBeforeTheQuestionAndDecliningChangesNothing)
{
    auto* window = ui.open<TfMass_del>();
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    // Only the SZV-4 and SZV-1 buttons are clicked: their year lists open empty, while the SZV-3
    // list has 2001 chosen already and would not be refused for want of a year.
    UiHarness::click(window, u"RzBitBtn2"_s);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().texts(),
              (QStringList{u"Расчетный период\rдолжен быть указан."_s, u"Расчетный период\rдолжен быть указан."_s}));
    UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
    ui.boxes().push(box::cancel);
    UiHarness::click(window, u"RzBitBtn2"_s);
    // Two refusals and the question make three; a fourth text would come from a deletion that ran
    // in spite of the answer.
    EXPECT_EQ(ui.boxes().texts().size(), 3) << "nothing after the question";
    EXPECT_EQ(left(u"szv4"_s), (QList<QStringList>{kSzv4Left, kSzv4Mains, kSzv4Rows}));
    window->leave();
}

TEST_F(MassDelTest, ADeletionThatFailsOnATableNamesItAndTheButtonsComeBack)
{
    ASSERT_TRUE(QFile::remove(QDir(base.databasePath()).filePath(u"szv4l.dbf"_s)));
    auto* window = ui.open<TfMass_del>();
    UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 2);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"szv4l.dbf"_s)) << ui.boxes().lastText().toStdString();
    // No form may be gone when its preferential rows could not be dealt with. left() would not do
    // here, as it reads the removed table too.
    EXPECT_EQ(base.column(u"szv4.dbf"_s, u"num_doc"_s), kSzv4Left);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    // The loop looks at buttons only; the block is checked by itself because the user needs it for
    // another try.
    EXPECT_TRUE(window->szv4Block->isEnabled());
    window->leave();
}

} // namespace
} // namespace vorn::test::mass_del_test
