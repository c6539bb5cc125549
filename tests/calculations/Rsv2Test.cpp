/*
 * Drives the list window TfRsv2 and its editor TfRsv2_red by the names of their controls, over
 * small tables, and checks the messages, the shown values and the rows written. A test opens a
 * stored calculation with change(row) or a new one with add(), turns to a page, types values and
 * presses a button through said(), which returns the message. The fixture stores calculations 5
 * and 6, and the counter stands at 30, so a new or copied calculation is number 31. Added rows
 * follow the stored ones, which is why many checks skip the first two with mid(2).
 */
#include "calculations/EmployerBoxes.h"
#include "calculations/Rsv2.h"
#include "calculations/Rsv2_red.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/calculations/CalculationEditorFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn::rsv2_test {
namespace {

using testing::UiHarness;

// The messages are compared whole, with \r where a line of the box ends.
const QString kDuplicate = u"Форма с данным годом и корректировкой\rуже существует.\rТакая форма может быть только одна."_s;
const QString kLine110Done = u"Произведен расчет взносов\rдля строки №110."_s;
const QString kNoRates = u"Не найдены ставки по коду тарифа 01 за 2011 год.\rРасчет взносов НЕ произведен!"_s;
// One text for both the head's periods and a member's, so the tests of either compare with it.
const QString kOverlap = u"Дата начала периода должна быть\rбольше даты окончания предыдущего периода."_s;

// The farm's category 01 with rates of 2010 only (minimum wage 4330: 20 % up to 1966, 14 %
// and 6 % from 1967, ФФОМС 3.1 %, ТФОМС 2 %); the years 2010 and 2011; an entrepreneur born
// in 1966; calculations 5 (2010, correction 0) with a period and a member, and 6 (2010,
// correction 1) with one member.
class Rsv2Test : public test::CalculationEditorFixture<TfRsv2, TfRsv2_red> {
protected:
    void SetUp() override
    {
        // A day in January, on which a new calculation is offered the year before, 2010, the one
        // year with rates here.
        setTodayForTests(QDate(2011, 1, 20));
        emptyTables({u"kat_pl.dbf"_s, u"maximum.dbf"_s, u"ras_per.dbf"_s});
        // The category stands twice, and only the row of period 4 matches ras_per below. The row
        // of period 5 comes first, so taking the first row of the code would lead to the wrong
        // rates.
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s}, {{3, u"01"_s, 5}, {1, u"01"_s, 4}});
        // The row of 2011 belongs to kod 3, the group of period 5, while ras_per gives period 4 to
        // 2011 as well. A search by year alone would find it and charge 1 %; the right answer for
        // 2011 is that there are no rates.
        base.fill(u"maximum.dbf"_s,
                  {u"kod"_s, u"year"_s, u"strah1"_s, u"nakop1"_s, u"strah2"_s, u"nakop2"_s, u"strah3"_s, u"nakop3"_s,
                   u"min_trud"_s},
                  {{3, 2011, 1, 1, 1, 1, 1, 1, 1000}, {1, 2010, 3.1, 2, 20, 0, 14, 6, 4330}});
        base.fill(u"ras_per.dbf"_s, {u"kod"_s, u"year"_s, u"kvartal"_s, u"period"_s},
                  {{1, 2010, 1, 4}, {2, 2011, 1, 4}});
        base.fill(u"num.dbf"_s, {u"num_rsv2"_s}, {{30}});
        base.fill(u"rsv2.dbf"_s,
                  {u"num_doc"_s, u"check"_s, u"year"_s, u"korr"_s, u"tip_plat"_s, u"fam_predst"_s, u"nam_predst"_s,
                   u"s_100_3"_s, u"s_110_3"_s, u"s_510_3"_s},
                  {{5, false, 2010, 0, u"1"_s, u"ПЕТРОВ"_s, u"ПЁТР"_s, 10.25, 100.5, 7.5},
                   {6, false, 2010, 1, u"1"_s, u"ПЕТРОВ"_s, u"ПЁТР"_s, 0, 0, 0}});
        // The period of number 9 has no calculation in rsv2.dbf. It is there to show that deleting
        // or leaving a calculation removes its own rows and no others.
        base.fill(u"rsv2p.dbf"_s, {u"num_doc"_s, u"d_beg"_s, u"d_end"_s},
                  {{5, QDate(2010, 1, 1), QDate(2010, 12, 31)}, {9, QDate(2010, 2, 1), QDate(2010, 2, 2)}});
        base.fill(u"rsv2zl.dbf"_s,
                  {u"num_doc"_s, u"family"_s, u"name"_s, u"year_birth"_s, u"d_beg"_s, u"d_end"_s, u"sum_str"_s,
                   u"sum_nak"_s, u"sum_ff"_s, u"sum_tf"_s},
                  {{5, u"ИВАНОВ"_s, u"ИВАН"_s, 1980, QDate(2010, 1, 1), QDate(2010, 12, 31), 7274, 3118, 1611, 1039},
                   {6, u"СИДОРОВ"_s, u"СИДОР"_s, 1980, QDate(2010, 1, 1), QDate(2010, 1, 31), 1, 1, 1, 1}});
        writeBirthYear(u"1966"_s);
    }

    // Clicks a button whose handler may answer with a message; returns it (empty for none).
    QString said(QWidget* w, const QString& button, bool expected = true)
    {
        // Forgets earlier messages, so that an empty result means this click showed none.
        ui.boxes().forgetShown();
        // The answer has to be queued before the click, since the box opens inside the handler.
        // With expected false none is queued.
        if (expected)
            answer({box::accept});
        UiHarness::click(w, button);
        return ui.boxes().shown().isEmpty() ? QString() : ui.boxes().lastText();
    }
    // The pages by index: 0 the title page with year and correction, 1 section 1, 2 the head's
    // periods, 3 the members.
    static void page(TfRsv2_red* ed, int index)
    {
        UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->setCurrentIndex(index);
    }
    // Returns void because ASSERT_TRUE can only be used in such a function. A failure here ends
    // this helper, not the test that called it.
    void writeBirthYear(const QString& year)
    {
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Year_birth"_s, year));
    }

    QStringList line110(TfRsv2_red* ed)
    {
        return {text(ed, u"S_110_3"_s), text(ed, u"S_110_4"_s), text(ed, u"S_110_5"_s), text(ed, u"S_110_6"_s)};
    }

    // The dates typed into the open period panel and its "Сохранить" pressed: the refusal,
    // if any.
    QString savedPeriod(TfRsv2_red* ed, const QString& begin, const QString& end, bool refused)
    {
        set(ed, u"DBDateTimeEditEh3"_s, begin);
        set(ed, u"DBDateTimeEditEh4"_s, end);
        return said(ed, u"RzBitBtn14"_s, refused);
    }

    // The name of the control with the focus, or an empty string when none has it, so a comparison
    // fails instead of reading a null pointer.
    static QString focused()
    {
        const QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    }
};

TEST_F(Rsv2Test, EveryFundOfSection1IsInView)
{
    auto* ed = add();
    page(ed, 1);
    // Column 6 is the last of the four funds, so one cell a line is enough to tell whether the
    // funds can be reached.
    for (const int line : {100, 110, 120, 130, 140, 150})
        EXPECT_TRUE(seenAcross(ed, u"ScrollBox1"_s, u"S_%1_6"_s.arg(line)));
}

TEST_F(Rsv2Test, Line110IsTheHeadsMinimumWagePlusTheMembersOnEveryPress)
{
    TfRsv2_red* ed = change(0);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(line110(ed), (QStringList{u"100.50"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    // Born in 1966: 20 % of 4330 for twelve months, the medical rates alike, and the member.
    const QStringList computed{u"17666.00"_s, u"3118.00"_s, u"3221.76"_s, u"2078.20"_s};
    // The head's part is 4330 × 20 % × 12 = 10392.00, and with the member's 7274 it makes
    // 17666.00; ФФОМС is 1610.76 + 1611 = 3221.76. The second press must give the same, which it
    // would not if the result were added to what the line already holds.
    for (int press = 0; press < 2; ++press) {
        EXPECT_EQ(said(ed, u"RzBitBtn16"_s), kLine110Done);
        EXPECT_EQ(line110(ed), computed);
    }
    EXPECT_EQ(text(ed, u"S_130_3"_s), u"17676.25"_s);
    EXPECT_EQ(UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->currentIndex(), 1);

    // Without a whole birth year, or without rates for the year, nothing changes.
    for (const QString& birth : {QString(), u"19б6"_s}) {
        writeBirthYear(birth);
        set(ed, u"S_110_3"_s, u"1"_s);
        EXPECT_EQ(said(ed, u"RzBitBtn16"_s),
                  u"Не введен год рождения\rиндивидуального предпринимателя\rв \"Реквизитах предприятия\"!\r"
                  u"Расчет взносов НЕ произведен!"_s);
        EXPECT_EQ(text(ed, u"S_110_3"_s).toDouble(), 1.0);
    }
    // A valid birth year is put back first; otherwise the refusal over the year of birth would
    // hide the one over the rates.
    writeBirthYear(u"1966"_s);
    set(ed, u"Year"_s, u"2011"_s);
    EXPECT_EQ(said(ed, u"RzBitBtn16"_s), kNoRates) << "the rates of another group do not count";
    EXPECT_EQ(text(ed, u"S_110_3"_s).toDouble(), 1.0);

    // Line 100 of column 5 moves lines 130 and 150 of that column alone.
    const QString before3 = text(ed, u"S_150_3"_s);
    set(ed, u"S_100_5"_s, u"100"_s);
    EXPECT_EQ(text(ed, u"S_130_5"_s), u"3321.76"_s);
    EXPECT_EQ(text(ed, u"S_150_5"_s), u"3321.76"_s);
    EXPECT_EQ(text(ed, u"S_150_3"_s), before3);
    EXPECT_EQ(text(ed, u"S_530_3"_s), u"8"_s) << "7.5 read back as 8";
}

TEST_F(Rsv2Test, AMembersContributionsAreComputedForTheirPeriod)
{
    TfRsv2_red* ed = change(0);
    page(ed, 3);
    // Opens the panel for a new member, whose dates start as the whole year of the calculation.
    UiHarness::click(ed, u"RzBitBtn3"_s);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh1"_s), u"01.01.2010"_s);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh2"_s), u"31.12.2010"_s);
    EXPECT_EQ(said(ed, u"RzBitBtn17"_s), u"Год рождения сотрудника\rдолжен быть заполнен!"_s);
    set(ed, u"RzSpinEdit5"_s, u"1967"_s);
    // Born in 1967, the member falls under 14 % and 6 %: 606.20 and 259.80 a month. Twelve months
    // are rounded to whole roubles once, at the end; rounding each month first would give 606 × 12
    // = 7272 and not 7274.
    EXPECT_EQ(said(ed, u"RzBitBtn17"_s, false), QString());
    EXPECT_EQ(text(ed, u"RzSpinEdit1"_s), u"7274"_s) << "7274.4";
    EXPECT_EQ(text(ed, u"RzSpinEdit2"_s), u"3118"_s) << "3117.6";
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"1611"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit4"_s), u"1039"_s);
    set(ed, u"DBDateTimeEditEh1"_s, u"10052010"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"20052010"_s);
    said(ed, u"RzBitBtn17"_s, false);
    EXPECT_EQ(text(ed, u"RzSpinEdit1"_s), u"215"_s) << "606.2 × 11/31, both ends counted";
    // February, March and 15 of April's 30 days at 2 % of 4330: 216.50, a half away from zero.
    set(ed, u"DBDateTimeEditEh1"_s, u"01022010"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"15042010"_s);
    said(ed, u"RzBitBtn17"_s, false);
    EXPECT_EQ(text(ed, u"RzSpinEdit4"_s), u"217"_s);
    // One day, 31 December, is a day's share of each month's amount.
    set(ed, u"DBDateTimeEditEh1"_s, u"31122010"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"31122010"_s);
    said(ed, u"RzBitBtn17"_s, false);
    // A thirty-first of each month's amount: 606.20 gives 19.55, 259.80 gives 8.38, 134.23 gives
    // 4.33 and 86.60 gives 2.79, rounded to 20, 8, 4 and 3.
    EXPECT_EQ((QStringList{text(ed, u"RzSpinEdit1"_s), text(ed, u"RzSpinEdit2"_s), text(ed, u"RzSpinEdit3"_s),
                           text(ed, u"RzSpinEdit4"_s)}),
              (QStringList{u"20"_s, u"8"_s, u"4"_s, u"3"_s}));
}

TEST_F(Rsv2Test, PeriodsAndMembersAreCheckedInOrder)
{
    TfRsv2_red* ed = add();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(text(ed, u"Year"_s), u"2010"_s) << "in January the year before";
    set(ed, u"Year"_s, QString());
    // Periods are checked against the calculation's year, so without one the panel stays shut and
    // the title page, where the year is entered, comes to the front.
    page(ed, 2);
    EXPECT_EQ(said(ed, u"RzBitBtn11"_s),
              u"Перед вводом периодов трудовой\rдеятельности необходимо заполнить\rкалендарный год!"_s);
    EXPECT_FALSE(UiHarness::control(ed, u"RzPanel4"_s)->isVisible());
    EXPECT_EQ(UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->currentIndex(), 0);
    set(ed, u"Year"_s, u"2010"_s);

    page(ed, 2);
    UiHarness::click(ed, u"RzBitBtn11"_s);
    EXPECT_FALSE(UiHarness::control(ed, u"RzBitBtn1"_s)->isEnabled()) << "the panel is the only way on";
    // Each row gets past the check that refused the row before it, so the table also fixes the
    // order of the checks: both dates filled in, the begin not after the end, then each date
    // within the year. The last row shows that a period of a single day is accepted.
    const struct {
        QString begin;
        QString end;
        QString refusal;
    } periods[] = {
        {QString(), QString(), u"Дата начала периода\rдолжна быть заполнена!"_s},
        {u"01032010"_s, QString(), u"Дата окончания периода\rдолжна быть заполнена!"_s},
        {u"01032010"_s, u"28022010"_s, u"Дата начала периода\rдолжна быть меньше\rдаты окончания периода!"_s},
        {u"01122009"_s, u"28022010"_s, u"Дата начала периода\rдолжна быть в пределах\rуказанного календарного года!"_s},
        {u"01122010"_s, u"28022011"_s,
         u"Дата окончания периода\rдолжна быть в пределах\rуказанного календарного года!"_s},
        {u"01032010"_s, u"01032010"_s, QString()},
    };
    for (const auto& p : periods) {
        set(ed, u"DBDateTimeEditEh3"_s, p.begin);
        set(ed, u"DBDateTimeEditEh4"_s, p.end);
        EXPECT_EQ(said(ed, u"RzBitBtn14"_s, !p.refusal.isEmpty()), p.refusal) << p.begin.toStdString() << " " << p.end.toStdString();
    }
    EXPECT_FALSE(UiHarness::control(ed, u"RzPanel4"_s)->isVisible());
    EXPECT_TRUE(UiHarness::control(ed, u"RzBitBtn1"_s)->isEnabled());

    page(ed, 3);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    // Each step presses save first, expects its refusal, and then types the value that cures it. A
    // step without a refusal does not press: it only plants a wrong value, such as an end in 2011,
    // for the next step to be refused over.
    const struct {
        QString control;
        QString text;
        QString refusal;
    } member[] = {
        {u"RzEdit2"_s, u"кузнецов"_s, u"Фамилия сотрудника\rдолжна быть заполнена!"_s},
        {u"RzEdit3"_s, u"кузьма"_s, u"Имя сотрудника\rдолжно быть заполнено!"_s},
        {u"RzSpinEdit5"_s, u"1970"_s, u"Год рождения сотрудника\rдолжен быть заполнен!"_s},
        {u"DBDateTimeEditEh2"_s, u"31122011"_s, QString()},
        {u"DBDateTimeEditEh2"_s, u"30062010"_s,
         u"Дата окончания периода\rдолжна быть в пределах\rуказанного календарного года!"_s},
        {u"RzMaskEdit1"_s, u"11223344596"_s, QString()},
        {u"RzMaskEdit1"_s, u"11223344595"_s, u"Неправильный страховой номер!"_s},
    };
    for (const auto& step : member) {
        if (!step.refusal.isEmpty()) {
            EXPECT_EQ(said(ed, u"RzBitBtn6"_s), step.refusal);
        }
        set(ed, step.control, step.text);
    }
    // Accepted now that the check digits are right. For 112-233-445 the digits weighted 9 down to
    // 1 add up to 95, so the number ending in 96 was refused.
    EXPECT_EQ(said(ed, u"RzBitBtn6"_s, false), QString());

    // A member whose insurance number is left blank is accepted and stored without one.
    EXPECT_EQ(UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->currentIndex(), 0)
        << "a wrong number brought the title page to the front";
    page(ed, 3);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    set(ed, u"RzEdit2"_s, u"АНДРЕЕВ"_s);
    set(ed, u"RzEdit3"_s, u"АНДРЕЙ"_s);
    set(ed, u"RzSpinEdit5"_s, u"1960"_s);
    EXPECT_EQ(said(ed, u"RzBitBtn6"_s, false), QString());
    // The surname typed in small letters is stored in capitals. The two spaces after АНДРЕЕВ are
    // the empty insurance number, and his end date is the one the panel offered.
    EXPECT_EQ(rows(u"rsv2zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"snils"_s, u"year_birth"_s, u"d_end"_s}).mid(2),
              (QStringList{u"31 КУЗНЕЦОВ 112-233-445 95 1970 30.06.2010"_s, u"31 АНДРЕЕВ  1960 31.12.2010"_s}));
    // One row only: the five refused attempts wrote nothing.
    EXPECT_EQ(rows(u"rsv2p.dbf"_s, {u"num_doc"_s, u"d_beg"_s}).mid(2), QStringList{u"31 01.03.2010"_s});

    // Leaving the new calculation takes its periods and members with it.
    UiHarness::click(ed, u"RzBitBtn2"_s);
    // The panels write their rows while the calculation itself is still unsaved, so leaving has to
    // remove them again. The rows of 5, 6 and 9 stay.
    EXPECT_EQ(openWindow<TfRsv2_red>(), nullptr);
    EXPECT_EQ(base.column(u"rsv2zl.dbf"_s, u"num_doc"_s), (QStringList{u"5"_s, u"6"_s}));
    EXPECT_EQ(base.column(u"rsv2p.dbf"_s, u"num_doc"_s), (QStringList{u"5"_s, u"9"_s}));
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_rsv2"_s), QStringList{u"31"_s}) << "the number stays used";
}

// The minimum wage charges a day once, so a day two periods of the head share is refused;
// 20 % of 4330 is 866.00 a month, 3.1 % 134.23 and 2 % 86.60.
TEST_F(Rsv2Test, AHeadsPeriodSharingADayWithAnotherIsRefused)
{
    TfRsv2_red* ed = add();
    ASSERT_NE(ed, nullptr);
    page(ed, 2);
    UiHarness::click(ed, u"RzBitBtn11"_s);
    EXPECT_EQ(savedPeriod(ed, u"01012010"_s, u"30062010"_s, false), QString());

    // The cases build on the first period, January to June. The refused ones store nothing, so the
    // last case meets that period alone and may begin on the day after it ends.
    const struct {
        const char* what;
        QString begin;
        QString end;
        QString refusal;
    } added[] = {
        {"June shared", u"01062010"_s, u"31122010"_s, kOverlap},
        {"its last day shared", u"30062010"_s, u"31122010"_s, kOverlap},
        {"inside it", u"01022010"_s, u"28022010"_s, kOverlap},
        {"from the day after", u"01072010"_s, u"31122010"_s, QString()},
    };
    for (const auto& c : added) {
        SCOPED_TRACE(c.what);
        UiHarness::click(ed, u"RzBitBtn11"_s);
        EXPECT_EQ(savedPeriod(ed, c.begin, c.end, !c.refusal.isEmpty()), c.refusal);
        if (!c.refusal.isEmpty()) {
            // After a refusal the panel stays open with the begin date in focus. It is closed
            // without saving, so that the next case can open it afresh.
            EXPECT_TRUE(UiHarness::control(ed, u"RzPanel4"_s)->isVisible());
            EXPECT_EQ(focused(), u"DBDateTimeEditEh3"_s);
            UiHarness::click(ed, u"RzBitBtn15"_s);
        }
    }
    const QStringList written{u"31 01.01.2010 30.06.2010"_s, u"31 01.07.2010 31.12.2010"_s};
    EXPECT_EQ(rows(u"rsv2p.dbf"_s, {u"num_doc"_s, u"d_beg"_s, u"d_end"_s}).mid(2), written);
    // Twelve months: 10392.00, not 11258.00 with June twice.
    EXPECT_EQ(said(ed, u"RzBitBtn16"_s), kLine110Done);
    // This calculation has no members, so the line is the head's part alone, six months from each
    // period. The second pension column is zero because the rates up to 1966 have no such part.
    EXPECT_EQ(line110(ed), (QStringList{u"10392.00"_s, u"0.00"_s, u"1610.76"_s, u"1039.20"_s}));

    // A period changed is checked against the others only.
    page(ed, 2);
    auto* grid = UiHarness::control<DataGrid>(ed, u"DBGridEh3"_s);
    ASSERT_EQ(UiHarness::gridRow(*grid, 1).value(0), u"01.07.2010"_s);
    grid->selectRow(1);
    UiHarness::click(ed, u"RzBitBtn12"_s);
    // 15 June lies in the first period, so moving the begin back to it is refused. The panel stays
    // open for the next attempt.
    EXPECT_EQ(savedPeriod(ed, u"15062010"_s, u"31122010"_s, true), kOverlap);
    EXPECT_EQ(focused(), u"DBDateTimeEditEh3"_s);
    // 1 August to 31 December lies wholly inside the stored form of this same period. Were the row
    // compared with itself, no such change could be saved.
    EXPECT_EQ(savedPeriod(ed, u"01082010"_s, u"31122010"_s, false), QString()) << "within its own days";
    EXPECT_EQ(rows(u"rsv2p.dbf"_s, {u"num_doc"_s, u"d_beg"_s, u"d_end"_s}).mid(2),
              (QStringList{u"31 01.01.2010 30.06.2010"_s, u"31 01.08.2010 31.12.2010"_s}));
}

// Rows of one insurance number are one person's; other members, and members without a
// number, may work at the same time.
TEST_F(Rsv2Test, AMembersPeriodsShareNoDayButOthersMayWorkAtTheSameTime)
{
    TfRsv2_red* ed = change(0); // ИВАНОВ without a number, the whole of 2010
    ASSERT_NE(ed, nullptr);
    page(ed, 3);
    // Fills the member panel and presses save. The end date is not touched, so a new member works
    // to 31 December 2010 and only the begin decides whether days are shared.
    const auto saved = [&](const QString& family, const QString& snils, const QString& begin, bool refused) {
        set(ed, u"RzEdit2"_s, family);
        set(ed, u"RzEdit3"_s, u"ИВАН"_s);
        set(ed, u"RzMaskEdit1"_s, snils);
        set(ed, u"RzSpinEdit5"_s, u"1970"_s);
        set(ed, u"DBDateTimeEditEh1"_s, begin);
        return said(ed, u"RzBitBtn6"_s, refused);
    };
    // The cases run in order over the same calculation. КУЗНЕЦОВ is accepted for the whole year
    // first, so his second row from 1 December meets his own number.
    const struct {
        const char* what;
        QString family;
        QString snils;
        QString begin;
        QString refusal;
    } added[] = {
        {"a member", u"КУЗНЕЦОВ"_s, u"11223344595"_s, u"01012010"_s, QString()},
        {"the same number again", u"КУЗНЕЦОВ"_s, u"11223344595"_s, u"01122010"_s, kOverlap},
        {"another number", u"ПЕТРОВ"_s, u"12345678964"_s, u"01012010"_s, QString()},
        {"no number, as ИВАНОВ", u"СИДОРОВ"_s, QString(), u"01012010"_s, QString()},
    };
    for (const auto& c : added) {
        SCOPED_TRACE(c.what);
        UiHarness::click(ed, u"RzBitBtn3"_s);
        EXPECT_EQ(saved(c.family, c.snils, c.begin, !c.refusal.isEmpty()), c.refusal);
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(UiHarness::control(ed, u"RzPanel2"_s)->isVisible());
            EXPECT_EQ(focused(), u"DBDateTimeEditEh1"_s);
            UiHarness::click(ed, u"RzBitBtn7"_s);
        }
    }
    const QStringList fields{u"num_doc"_s, u"family"_s, u"snils"_s, u"d_beg"_s};
    EXPECT_EQ(rows(u"rsv2zl.dbf"_s, fields).mid(2),
              (QStringList{u"5 КУЗНЕЦОВ 112-233-445 95 01.01.2010"_s, u"5 ПЕТРОВ 123-456-789 64 01.01.2010"_s,
                           u"5 СИДОРОВ  01.01.2010"_s}));

    // A member changed is checked against the person's other rows only.
    auto* grid = UiHarness::control<DataGrid>(ed, u"DBGridEh2"_s);
    ASSERT_EQ(UiHarness::gridRow(*grid, 1).value(0), u"КУЗНЕЦОВ"_s);
    grid->selectRow(1);
    UiHarness::click(ed, u"RzBitBtn4"_s);
    // The new begin, 1 March, lies inside the row's own stored period, which must not count
    // against it.
    EXPECT_EQ(saved(u"КУЗНЕЦОВ"_s, u"11223344595"_s, u"01032010"_s, false), QString());
    ASSERT_EQ(UiHarness::gridRow(*grid, 2).value(0), u"ПЕТРОВ"_s);
    grid->selectRow(2);
    UiHarness::click(ed, u"RzBitBtn4"_s);
    // The surname differs, but the number is already КУЗНЕЦОВ's, whose period from 1 March shares
    // days with this one. The number decides who the person is, not the name.
    EXPECT_EQ(saved(u"ПЕТРОВ"_s, u"11223344595"_s, u"01012010"_s, true), kOverlap) << "КУЗНЕЦОВ's number";
    UiHarness::click(ed, u"RzBitBtn7"_s);
    // The refused change left ПЕТРОВ with his own number.
    EXPECT_EQ(rows(u"rsv2zl.dbf"_s, fields).mid(2, 2),
              (QStringList{u"5 КУЗНЕЦОВ 112-233-445 95 01.03.2010"_s, u"5 ПЕТРОВ 123-456-789 64 01.01.2010"_s}));
}

// A member loaded from a file keeps the number as the file spelled it; typed in the stored form
// it is still the same person, and his periods share no day.
TEST_F(Rsv2Test, AMembersNumberIsTheSamePersonWhateverItsSpelling)
{
    // The number is stored as bare digits, while the editor stores it with dashes and a space.
    // Comparing the two as plain text would take them for two people.
    base.fill(u"rsv2zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"name"_s, u"snils"_s, u"year_birth"_s, u"d_beg"_s, u"d_end"_s},
              {{5, u"ОРЛОВ"_s, u"ОЛЕГ"_s, u"11122233372"_s, 1975, QDate(2010, 6, 1), QDate(2010, 12, 31)}});
    TfRsv2_red* ed = change(0);
    ASSERT_NE(ed, nullptr);
    page(ed, 3);
    const struct {
        const char* what;
        QString end;
        QString refusal;
    } added[] = {
        {"June shared", u"30062010"_s, kOverlap},
        {"up to the day before", u"31052010"_s, QString()},
    };
    // The loaded row begins on 1 June: a period from January to 30 June shares days with it and is
    // refused, one to 31 May is not.
    for (const auto& c : added) {
        SCOPED_TRACE(c.what);
        UiHarness::click(ed, u"RzBitBtn3"_s);
        set(ed, u"RzEdit2"_s, u"ОРЛОВ"_s);
        set(ed, u"RzEdit3"_s, u"ОЛЕГ"_s);
        set(ed, u"RzMaskEdit1"_s, u"11122233372"_s);
        set(ed, u"RzSpinEdit5"_s, u"1975"_s);
        set(ed, u"DBDateTimeEditEh1"_s, u"01012010"_s);
        set(ed, u"DBDateTimeEditEh2"_s, c.end);
        EXPECT_EQ(said(ed, u"RzBitBtn6"_s, !c.refusal.isEmpty()), c.refusal);
        if (!c.refusal.isEmpty())
            UiHarness::click(ed, u"RzBitBtn7"_s);
    }
    // The check leaves the loaded row as it was spelled; only the row typed here has the dashes.
    EXPECT_EQ(rows(u"rsv2zl.dbf"_s, {u"family"_s, u"snils"_s, u"d_end"_s}).mid(2),
              (QStringList{u"ОРЛОВ 11122233372 31.12.2010"_s, u"ОРЛОВ 111-222-333 72 31.05.2010"_s}));
}

// Line 110 holds the rates of the head's birth year it was computed with; the calculation keeps
// that year, so that its print (and packet) tell it after the key has changed, and a copy
// keeps it too.
TEST_F(Rsv2Test, TheCalculationKeepsTheBirthYearOfItsLine110)
{
    // Puts the year together from the boxes that hold its digits, in the order employerBoxes gives
    // them. The list's table is passed along, so the current row there decides which calculation
    // is asked.
    const auto printedYear = [this] {
        QString digits;
        for (const BoxValue& box : employerBoxes(CalculationForm::Rsv2, base.databaseIni(), QDate(2011, 1, 20),
                                                 list->Dbf_Rsv2))
            if (QStringList{u"memo27"_s, u"memo36"_s, u"memo44"_s, u"memo49"_s}.contains(box.memo))
                digits += box.value;
        return digits;
    };
    TfRsv2_red* ed = change(0);
    // Row 5 has no birth year stored yet, so the year comes from the Rekviz key.
    EXPECT_EQ(printedYear(), u"1966"_s) << "never computed: the key's";
    EXPECT_EQ(said(ed, u"RzBitBtn16"_s), kLine110Done);
    EXPECT_EQ(said(ed, u"RzBitBtn1"_s, false), QString());
    EXPECT_EQ(rows(u"rsv2.dbf"_s, {u"num_doc"_s, u"year_birth"_s}).value(0), u"5 1966"_s);

    writeBirthYear(u"1967"_s);
    // Goes back to the first row, calculation 5, before its boxes are read again.
    list->Dbf_Rsv2->first();
    EXPECT_EQ(printedYear(), u"1966"_s) << "the year of line 110, not the key's";

    // Computed again, line 110 takes the new key's rates and the calculation its year.
    ed = change(0);
    EXPECT_EQ(said(ed, u"RzBitBtn16"_s), kLine110Done);
    // The head's part is now 606.20 × 12 = 7274.40, and 7274.40 + 7274 = 14548.40.
    EXPECT_EQ(text(ed, u"S_110_3"_s), u"14548.40"_s) << "14 % of 4330 for the year and the member's 7274";
    EXPECT_EQ(said(ed, u"RzBitBtn1"_s, false), QString());
    EXPECT_EQ(rows(u"rsv2.dbf"_s, {u"num_doc"_s, u"year_birth"_s}).value(0), u"5 1967"_s);
}

TEST_F(Rsv2Test, SavingKeepsThePairUniqueAndCancellingAnEditKeepsItsRows)
{
    TfRsv2_red* ed = change(1);
    page(ed, 2);
    UiHarness::click(ed, u"RzBitBtn11"_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"01022010"_s);
    set(ed, u"DBDateTimeEditEh4"_s, u"28022010"_s);
    UiHarness::click(ed, u"RzBitBtn14"_s);
    // The editor is cancelled after the period's panel was saved. A calculation that was already
    // stored keeps such a row, unlike a new one, whose rows go with it.
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(base.column(u"rsv2p.dbf"_s, u"num_doc"_s), (QStringList{u"5"_s, u"9"_s, u"6"_s})) << "kept";

    ed = change(1);
    set(ed, u"Korr"_s, u"0"_s);
    // Year 2010 with correction 0 is the pair of calculation 5. The refusal must leave the list's
    // table on row 6, or the next save would write into another calculation.
    EXPECT_EQ(said(ed, u"RzBitBtn1"_s), kDuplicate);
    EXPECT_EQ(list->Dbf_Rsv2->asInteger(u"num_doc"_s), 6);
    set(ed, u"Korr"_s, u"1"_s);
    set(ed, u"S_120_4"_s, u"12,34"_s);
    // A calculation's own stored pair does not count as a duplicate. The sum typed with a comma is
    // stored as 12.34.
    EXPECT_EQ(said(ed, u"RzBitBtn1"_s, false), QString()) << "its own pair";
    EXPECT_EQ(openWindow<TfRsv2_red>(), nullptr);
    EXPECT_EQ(rows(u"rsv2.dbf"_s, {u"num_doc"_s, u"korr"_s, u"s_120_4"_s, u"nomer"_s}).value(1), u"6 1 12.34 0"_s);
}

TEST_F(Rsv2Test, DeletingAndCopyingTouchExactlyTheCalculationsRows)
{
    list = ui.open<TfRsv2>();
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh1, 0).mid(1, 3), (QStringList{u"2010"_s, u"0"_s, u"100.50"_s}));
    list->DBGridEh1->selectRow(0);
    // Starts a copy of the selected calculation, with a year of its own to be entered. Keeping
    // 2010 would repeat the pair of calculation 5, so that is refused first and the table stays on
    // row 5.
    UiHarness::click(list, u"RzBitBtn8"_s);
    set(list, u"Year"_s, u"2010"_s);
    EXPECT_EQ(said(list, u"RzBitBtn9"_s), kDuplicate);
    EXPECT_EQ(list->Dbf_Rsv2->asInteger(u"num_doc"_s), 5);
    set(list, u"Year"_s, u"2011"_s);
    EXPECT_EQ(said(list, u"RzBitBtn9"_s), u"Копия расчета сохранена."_s);
    EXPECT_EQ(rows(u"rsv2.dbf"_s, {u"num_doc"_s, u"year"_s, u"korr"_s, u"s_100_3"_s, u"s_510_3"_s}).value(2),
              u"31 2011 0 10.25 8"_s);
    EXPECT_EQ(rows(u"rsv2p.dbf"_s, {u"num_doc"_s, u"d_beg"_s}).value(2), u"31 01.01.2010"_s) << "dates unchanged";
    EXPECT_EQ(rows(u"rsv2zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"sum_str"_s}).value(2), u"31 ИВАНОВ 7274"_s);

    list->DBGridEh1->selectRow(0);
    // Two boxes follow one click, the question and then the notice that the form is deleted, so
    // both answers are queued beforehand.
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Указанная форма РСВ-2 удалена."_s);
    // Calculation 5 is gone from all three tables, while its copy 31 keeps its own period and
    // member, as do the rows of 6 and 9.
    EXPECT_EQ(base.column(u"rsv2.dbf"_s, u"num_doc"_s), (QStringList{u"6"_s, u"31"_s}));
    EXPECT_EQ(base.column(u"rsv2p.dbf"_s, u"num_doc"_s), (QStringList{u"9"_s, u"31"_s}));
    EXPECT_EQ(base.column(u"rsv2zl.dbf"_s, u"num_doc"_s), (QStringList{u"6"_s, u"31"_s}));
}

TEST_F(Rsv2Test, AMemberSavedUnchangedKeepsEveryField)
{
    const QStringList member{u"family"_s, u"name"_s,    u"father"_s,  u"snils"_s,  u"year_birth"_s, u"d_beg"_s,
                             u"d_end"_s,  u"sum_str"_s, u"sum_nak"_s, u"sum_ff"_s, u"sum_tf"_s};
    emptyTables({u"rsv2zl.dbf"_s});
    // The sums are those of a whole year although the period starts in March; ten months at 14 %
    // would be 6062 and not 7274. A save that computed them anew would therefore show.
    base.fill(u"rsv2zl.dbf"_s, QStringList{u"num_doc"_s} + member,
              {{5, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s, 1980, QDate(2010, 3, 1),
                QDate(2010, 12, 31), 7274, 3118, 1611, 1039}});
    // Read back through rows() before the editor opens, so that both sides of the last comparison
    // are formatted alike.
    const QStringList stored = rows(u"rsv2zl.dbf"_s, member);

    TfRsv2_red* ed = change(0);
    page(ed, 3);
    UiHarness::click(ed, u"RzBitBtn4"_s);
    for (const auto& [control, shown] : {std::pair{u"RzMaskEdit1"_s, u"112-233-445 95"_s},
                                         {u"RzSpinEdit5"_s, u"1980"_s},
                                         {u"DBDateTimeEditEh1"_s, u"01.03.2010"_s},
                                         {u"RzSpinEdit4"_s, u"1039"_s}})
        EXPECT_EQ(text(ed, control), shown) << control.toStdString();
    // The member's panel is saved first and the calculation after it, since both steps could alter
    // the row.
    EXPECT_EQ(said(ed, u"RzBitBtn6"_s, false), QString());
    EXPECT_EQ(said(ed, u"RzBitBtn1"_s, false), QString());
    EXPECT_EQ(openWindow<TfRsv2_red>(), nullptr);
    EXPECT_EQ(rows(u"rsv2zl.dbf"_s, member), stored);
}

} // namespace
} // namespace vorn::rsv2_test
