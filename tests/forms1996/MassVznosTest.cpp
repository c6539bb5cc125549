#include "forms1996/Mass_vznos.h"
#include "platform/ini/IniFile.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace vorn::test::mass_vznos_test {
namespace {

using testing::UiHarness;

// Persons 1 (a man born 1960, group 2) and 2 (no questionnaire) are listed, person 3 is not.
// Category "ТСТ" has rates for 2005 (SZV-4), 2001 (SZV-3) and 1999 (SZV-1); its scale 77
// takes 20 % of any base of group 2 and 30 % of group 1.
class MassVznosTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s}, {{1, u"111-111-111 11"_s}, {2, u"222-222-222 22"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s}, {{1, u"МУЖСКОЙ"_s, QDate(1960, 5, 1)}});
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s},
                  {{9001, u"ТСТ"_s, 3}, {9002, u"ТСТ"_s, 2}, {9003, u"ТСТ"_s, 1}, {9004, u"ТСД"_s, 3}});
        const QStringList rate = {u"kod"_s,   u"year"_s,   u"kod_regr"_s, u"strah1"_s,   u"nakop1"_s,
                                  u"strah2"_s, u"nakop2"_s, u"s_strah1"_s, u"s_nakop1"_s, u"s_strah2"_s};
        base.fill(u"maximum.dbf"_s, rate,
                  {{9001, 2005, 77, 0.0, 0.0, 10.0, 2.0, 0.0, 0.0, 5.0},
                   {9002, 2001, 77, 28.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0},
                   {9003, 1999, 77, 28.0, 1.0, 0.0, 0.0, 2.0, 3.0, 0.0},
                   {9004, 2005, 0, 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
        base.fill(u"regres.dbf"_s, {u"kod_regr"_s, u"n_gr"_s, u"v_gr"_s, u"strah1_p"_s, u"strah2_p"_s, u"nakop2_p"_s},
                  {{77, 0.0, 0.0, 30.0, 20.0, 1.0}});
        const QStringList szv4 = {u"num_doc"_s, u"num"_s,      u"period"_s,   u"tip_sved"_s, u"kateg"_s,
                                  u"doptarif"_s, u"dohod"_s,   u"sum_podr"_s, u"podr_str"_s, u"strah"_s,
                                  u"nakop"_s,   u"dop"_s};
        base.fill(u"szv4.dbf"_s, szv4,
                  {{1, 1, 2005, u"ИСХД"_s, u"ТСТ"_s, u"ТСД"_s, 800.0, 200.0, 7.0, 1.0, 1.0, 1.0},
                   {2, 2, 2005, u"ИСХД"_s, u"ТСТ"_s, QString(), 1000.0, 0.0, 0.0, 55.0, 44.0, 33.0},
                   {3, 3, 2005, u"ИСХД"_s, u"ТСТ"_s, QString(), 1000.0, 0.0, 0.0, 66.0, 0.0, 0.0},
                   {4, 1, 2006, u"ИСХД"_s, u"ТСТ"_s, QString(), 1000.0, 0.0, 0.0, 77.0, 0.0, 0.0}});
        base.fill(u"szv3.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kateg"_s, u"dohod"_s},
                  {{5, 1, 2001, u"ТСТ"_s, 1000.0}});
        base.fill(u"szv1.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kateg"_s, u"dohod"_s},
                  {{6, 1, 1999, u"ТСТ"_s, 1000.0}, {7, 2, 1999, u"ТСТ"_s, 1000.0}});
    }

    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }
    void setScale(const QString& value)
    {
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, value));
    }

    static inline const QString kDone = u"Перерасчет страховых взносов завершен."_s;
    static QString doneWithFailures(const QString& failed)
    {
        return kDone
               + u"\rНе пересчитаны, так как не найдены категория,\rставки года или анкета застрахованного лица:\r%1."_s
                     .arg(failed);
    }
};

TEST_F(MassVznosTest, EachKindIsRecomputedAndFormsThatCannotBeAreLeftAndCounted)
{
    setScale(u"P"_s); // a Latin letter: the maximum rates
    auto* window = childWindow<TfMass_vznos>(&ui.host());
    window->show();
    for (int run = 0; run < 3; ++run)
        ui.boxes().push(box::accept);

    UiHarness::click(window, u"RzBitBtn2"_s);
    const QStringList sums = {u"num_doc"_s, u"strah"_s, u"nakop"_s, u"dop"_s};
    // form 1: group 2 of base 1000 plus the fixed 5, less the subdivision's 7; 4 % additional;
    // form 2 has no questionnaire, form 4 no rates of 2006: both kept and counted; form 3's
    // person is not listed: kept, not counted
    EXPECT_EQ(rows(u"szv4.dbf"_s, sums),
              (QStringList{u"1 98 20 40"_s, u"2 55 44 33"_s, u"3 66 0 0"_s, u"4 77 0 0"_s}));
    EXPECT_EQ(window->RzProgressBar1->value(), 2);
    EXPECT_EQ(ui.boxes().lastText(), doneWithFailures(u"2 формы"_s));

    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(rows(u"szv3.dbf"_s, {u"num_doc"_s, u"strah"_s}), QStringList{u"5 281"_s});
    EXPECT_EQ(ui.boxes().lastText(), kDone);

    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"num_doc"_s, u"strah"_s, u"strah2"_s}),
              (QStringList{u"6 282 13"_s, u"7 0 0"_s}));
    EXPECT_EQ(ui.boxes().lastText(), doneWithFailures(u"1 форма"_s));
    EXPECT_EQ(ui.boxes().texts().size(), 3);

    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfMass_vznos>(), nullptr);
}

// A tariff without its rate of the year is told once a tariff and year after the run: SZV-4
// recomputes the parts and keeps the tariff's stored part, SZV-3 keeps its one contribution.
TEST_F(MassVznosTest, ATariffWithoutARateIsToldAndItsPartIsKept)
{
    setScale(u"P"_s);
    base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s}, {{9005, u"ТСБ"_s, 3}, {9006, u"ТСБ"_s, 2}});
    base.fill(u"szv4.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kateg"_s, u"doptarif"_s, u"dohod"_s, u"dop"_s},
              {{8, 1, 2005, u"ТСТ"_s, u"ТСБ"_s, 1000.0, 9.0}});
    base.fill(u"szv3.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kateg"_s, u"doptarif"_s, u"dohod"_s, u"strah"_s},
              {{9, 1, 2001, u"ТСТ"_s, u"ТСБ"_s, 1000.0, 12.0}});
    auto* window = childWindow<TfMass_vznos>(&ui.host());
    window->show();
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);

    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(rows(u"szv4.dbf"_s, {u"num_doc"_s, u"strah"_s, u"nakop"_s, u"dop"_s}).last(), u"8 105 20 9"_s);
    EXPECT_EQ(ui.boxes().lastText(), doneWithFailures(u"2 формы"_s) + u"\rНе задан тариф ТСБ за 2005 год"_s);

    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(rows(u"szv3.dbf"_s, {u"num_doc"_s, u"strah"_s}), (QStringList{u"5 281"_s, u"9 12"_s}));
    EXPECT_EQ(ui.boxes().lastText(), doneWithFailures(u"1 форма"_s) + u"\rНе задан тариф ТСБ за 2001 год"_s);
    window->leave();
}

TEST_F(MassVznosTest, TheCyrillicErTurnsTheScaleOn)
{
    setScale(u"Р"_s);
    auto* window = childWindow<TfMass_vznos>(&ui.host());
    window->show();
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(rows(u"szv4.dbf"_s, {u"num_doc"_s, u"strah"_s, u"nakop"_s}).first(), u"1 193 10"_s);
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(rows(u"szv3.dbf"_s, {u"num_doc"_s, u"strah"_s}), QStringList{u"5 300"_s});
    window->leave();
}

// A quarter's form of 2001 pays on the shipped scale what the person's income of the year so far
// pays beyond the earlier quarters' of its category: 120000.00 a quarter pays 31160.00 (28000.00
// and 15.8 % of 20000.00) in the first, and in the second 18960.00, what the half-year's
// 240000.00 pays, 50120.00, less that. The yearly form, a quarter of another category and a
// quarter whose earlier ones are missing count from zero (СХ: 20600.00 and 15.8 % of 20000.00).
TEST_F(MassVznosTest, AQuarterOf2001PaysBeyondTheEarlierQuartersOfTheYear)
{
    setScale(u"Р"_s);
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s}, {{4, u"444-444-444 44"_s}});
    base.fill(u"anket.dbf"_s, {u"num"_s}, {{4}});
    base.fill(u"szv3.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s},
              {{11, 1, 2001, 2, u"ИСХД"_s, u"НР"_s, 120000.0},
               {10, 1, 2001, 1, u"ИСХД"_s, u"НР"_s, 120000.0},
               {12, 1, 2001, 0, u"ИСХД"_s, u"НР"_s, 120000.0},
               {13, 1, 2001, 3, u"ИСХД"_s, u"СХ"_s, 120000.0},
               {14, 4, 2001, 3, u"ИСХД"_s, u"НР"_s, 120000.0}});
    auto* window = childWindow<TfMass_vznos>(&ui.host());
    window->show();
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(ui.boxes().lastText(), kDone);
    EXPECT_EQ(rows(u"szv3.dbf"_s, {u"num_doc"_s, u"strah"_s}),
              (QStringList{u"5 300"_s, u"11 18960"_s, u"10 31160"_s, u"12 31160"_s, u"13 23760"_s, u"14 31160"_s}));
    window->leave();
}

TEST_F(MassVznosTest, ARunOverATableThatFailsNamesItAndTheButtonsComeBack)
{
    ASSERT_TRUE(QFile::remove(QDir(base.databasePath()).filePath(u"szv3.dbf"_s)));
    auto* window = childWindow<TfMass_vznos>(&ui.host());
    window->show();
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn3"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"szv3.dbf"_s)) << ui.boxes().lastText().toStdString();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), doneWithFailures(u"1 форма"_s)) << "another kind runs";
    window->leave();
}

} // namespace
} // namespace vorn::test::mass_vznos_test
