/*
 * Drives the SZV-K list and its editor through their real controls and compares the result with
 * the rows in the dbf tables. Each fixture test starts with two persons; addRecord supplies ready
 * records, and answer queues replies to message boxes before the click that raises them. The
 * editor writes organisations, periods and totals to their own tables as each panel is accepted,
 * while the header row in szvk.dbf is written on saving, so the tests read the tables both before
 * and after that. The last checks cover the length computation without a window and the keyboard
 * order of the editor.
 */
#include "forms1996/SzvK.h"
#include "forms1996/SzvK_red.h"
#include "persons/Anket_red.h"
#include "persons/PersonListControls.h"
#include "platform/dbf/DbfTable.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"
#include "tests/support/tables/WholeDocuments.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::szv_k_test {
namespace {

using testing::UiHarness;

// Two persons: АНДРЕЕВ (working) and БОРИСОВ (dismissed).
class SzvKTest : public testing::BaseFixture {
protected:
    // The personnel numbers 20 and 7 run against the order of the family names, so a search by
    // personnel number cannot pass by following the name order.
    void SetUp() override
    {
        // The editor proposes this day as the fill date and saving writes it, which is why
        // 20.05.2011 turns up in the expected rows.
        setTodayForTests(QDate(2011, 5, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"uvol"_s},
                  {{1, 20, u"112-233-445 95"_s, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, false},
                   {2, 7, u"123-456-789 64"_s, u"БОРИСОВ"_s, u"БОРИС"_s, true}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s},
                  {{1, u"МУЖСКОЙ"_s, QDate(1950, 4, 1)}, {2, u"МУЖСКОЙ"_s, QDate(1955, 6, 2)}});
    }
    // The replaced date is set through a free function and outlives the fixture object, so it has
    // to be cleared here or later tests would still run on 2011.
    void TearDown() override { setTodayForTests({}); }

    // A record with one organisation (id = doc * 10), a main period (id = doc * 100) with an
    // extra period, and two totals.
    void addRecord(qint64 person, qint64 doc, const QString& kind, bool marked = false) const
    {
        // The header's 3 years and the totals of 5 and 2 years disagree with the period below,
        // which is exactly one year. That lets a test tell a stored length from a computed one.
        // Months and days are not filled in.
        base.fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"tip_sved"_s, u"check"_s, u"s_y"_s},
                  {{doc, person, kind, marked, 3}});
        base.fill(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s, u"name"_s, u"vid"_s},
                  {{doc, doc * 10, 1, u"ОРГАНИЗАЦИЯ %1"_s.arg(doc), u"РАБОТА"_s}});
        // Main and extra periods are filled with the same fields. Both rows carry the same
        // num_doc2, and that ties the extra period to its main one: for record 4 both have num_org
        // 40 and num_doc2 400.
        const QStringList period = {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s,
                                    u"ter_us"_s, u"us_tr"_s};
        base.fill(u"szvks.dbf"_s, period,
                  {{doc, doc * 10, doc * 100, 1, QDate(2000, 1, 1), QDate(2000, 12, 31), u"РКС"_s, u"ЗП12А"_s}});
        base.fill(u"szvkl.dbf"_s, period,
                  {{doc, doc * 10, doc * 100, 1, QDate(2000, 1, 1), QDate(2000, 12, 31), QString(), u"ЗП12А"_s}});
        // The period above has РКС but nothing has МКС, so computing the totals overwrites the
        // first row and drops the second.
        base.fill(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s},
                  {{doc, 1, u"РКС"_s, 5}, {doc, 1, u"МКС"_s, 2}});
    }

    QStringList column(const QString& table, const QString& field) const { return base.column(table, field); }

    // The rows of a table as "field=value" lines for the fields given.
    QStringList rows(const QString& table, const QStringList& fields) const
    {
        // The table is opened anew on each call and read in its own row order, so expected lists
        // depend on the order in which rows were appended. A blank date gives an empty value, as
        // in "d_zapol=", a logical field gives "true" or "false", and a number has a decimal
        // point, as in "koef=1.5".
        DbfTable t;
        t.open(base.databasePath(), table);
        QStringList all;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const QString& field : fields) {
                const QVariant v = t.value(field);
                values << field + u'='
                              + (v.typeId() == QMetaType::QDate ? v.toDate().toString(u"dd.MM.yyyy"_s) : v.toString());
            }
            all << values.join(u' ');
        }
        return all;
    }

    // Replies are used up in the order given, and one call may serve several later clicks. A reply
    // too many or too few therefore shifts the answers of the boxes that follow.
    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    static void set(const QWidget* w, const QString& name, const QString& text) { UiHarness::setText(w, name, text); }
    static QString text(const QWidget* w, const QString& name) { return UiHarness::text(w, name); }
    static bool enabled(const QWidget* w, const QString& name) { return UiHarness::control(w, name)->isEnabled(); }
    // A click on the editor's page tab: 0 the main data, 1 the preferential totals.
    static void page(const QWidget* w, int index)
    {
        UiHarness::control<QTabWidget>(w, u"RzPageControl1"_s)->setCurrentIndex(index);
    }
};

// The buttons have only numbers, so here is what they do in the editor. For organisations 11 adds,
// 13 changes and 14 deletes, with 16 to accept and 17 to cancel; 15 opens the periods and 12
// leaves them. For main periods 3 adds, 4 changes and 5 deletes; for extra periods 6 adds and 7
// changes, with 9 to accept and 10 to cancel either kind. For totals 18 adds, 22 accepts, 23
// cancels and 21 computes. 2 saves the record and 1 leaves it.
TEST_F(SzvKTest, EntersARecordWithOrganisationsPeriodsAndComputedTotals)
{
    TfSzvK* list = ui.open<TfSzvK>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    TfSzvK_red* ed = openWindow<TfSzvK_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->EditMode, 0);
    EXPECT_EQ(ed->DocNumber, 1);
    // The number is taken from num.dbf as soon as the editor opens on a new record, not when the
    // record is saved.
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{u"1"_s});
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh1"_s), u"20.05.2011"_s);

    // The first organisation, under a name the book does not hold yet.
    UiHarness::click(ed, u"RzBitBtn11"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"1"_s);
    EXPECT_EQ(text(ed, u"Combo_vid_deyat"_s), u"РАБОТА"_s);
    EXPECT_FALSE(enabled(ed, u"RzBitBtn2"_s)) << "saving waits for the panel";
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn16"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Наименование организации\rдолжно быть указано."_s);
    set(ed, u"Combo_organiz"_s, u"ЗАВОД"_s);
    // The refusal above left the panel open with its input, so the same entry is completed and
    // accepted. Accepting also adds the unknown name to the book of organisations.
    UiHarness::click(ed, u"RzBitBtn16"_s);
    EXPECT_TRUE(column(u"organiz.dbf"_s, u"name"_s).contains(u"ЗАВОД"_s));
    EXPECT_TRUE(enabled(ed, u"RzBitBtn2"_s));

    // Its periods: the first has no proposed dates, the next begins after the last end.
    UiHarness::click(ed, u"RzBitBtn15"_s);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    EXPECT_EQ(text(ed, u"RzLabel22"_s), u"Введите данные основного стажа"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit18"_s), u"1"_s);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh2"_s), DateEdit::blankText);
    set(ed, u"DBDateTimeEditEh2"_s, u"01012000"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата окончания периода\rдолжна быть указана."_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"15012000"_s);
    set(ed, u"Combo_Ter_us"_s, u"РКС"_s);
    // The coefficient can be entered once a territorial code is chosen; it is stored as koef with
    // the period.
    EXPECT_TRUE(enabled(ed, u"RzSpinEdit1"_s));
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_FALSE(enabled(ed, u"RzBitBtn6"_s)) << "a territorial code alone allows no extra period";

    UiHarness::click(ed, u"RzBitBtn3"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit18"_s), u"2"_s);
    // The proposed start is the day after the previous period's end: 15.01.2000 gives 16.01.2000.
    // Typing the 15th again is refused below, because a start equal to the last end already counts
    // as an overlap.
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh2"_s), u"16.01.2000"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"15012000"_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"31012000"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата начала периода должна быть\rбольше даты конца предыдущего периода."_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"16012000"_s);
    EXPECT_FALSE(enabled(ed, u"Edit_kps"_s));
    set(ed, u"Combo_Us_tr"_s, u"ЗП12А"_s);
    EXPECT_TRUE(enabled(ed, u"Edit_kps"_s));
    set(ed, u"Combo_Dolgn"_s, u"ГОРНЫЙ МАСТЕР"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_TRUE(column(u"dolgn_k.dbf"_s, u"name"_s).contains(u"ГОРНЫЙ МАСТЕР"_s));
    // The special conditions code ЗП12А is what opens extra periods here; the first period, with
    // only РКС, did not.
    EXPECT_TRUE(enabled(ed, u"RzBitBtn6"_s));

    // An extra period of the second: the main period's dates, the parameters its code's unit allows.
    UiHarness::click(ed, u"RzBitBtn6"_s);
    EXPECT_EQ(text(ed, u"RzLabel22"_s), u"Введите данные дополнительного льготного стажа"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit18"_s), u"1"_s);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh2"_s), u"16.01.2000"_s);
    EXPECT_FALSE(enabled(ed, u"DBDateTimeEditEh3"_s));
    // For each code, which of the spin boxes 15, 16 and 17 should be open. Order matters: the last
    // code stays selected after the loop and is saved with the extra period, so ЗП81ГД reappears
    // in the expected szvkl.dbf and szvk_st.dbf rows.
    const struct { QString code; bool first, second, third; } units[] = {
        {u"ИТС"_s, true, true, false}, {u"ЗП80ПД"_s, true, false, true}, {u"ЗП78ГР"_s, false, false, false},
        {u"ЗП81ГД"_s, false, false, true}};
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit15"_s)) << "without a code the parameters are closed";
    for (const auto& u : units) {
        set(ed, u"Combo_v_let"_s, u.code);
        EXPECT_EQ(enabled(ed, u"RzSpinEdit15"_s), u.first) << u.code.toStdString();
        EXPECT_EQ(enabled(ed, u"RzSpinEdit16"_s), u.second) << u.code.toStdString();
        EXPECT_EQ(enabled(ed, u"RzSpinEdit17"_s), u.third) << u.code.toStdString();
    }
    set(ed, u"Combo_Us_tr"_s, u"ЗП12А"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    UiHarness::click(ed, u"RzBitBtn12"_s); // leaving the periods computes the totals, silently

    // A second organisation with one period of the rest of the year in the same territory.
    UiHarness::click(ed, u"RzBitBtn11"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"2"_s);
    set(ed, u"Combo_organiz"_s, u"ШАХТА"_s);
    UiHarness::click(ed, u"RzBitBtn16"_s);
    UiHarness::click(ed, u"RzBitBtn15"_s);
    // Cancelling the question keeps the periods open, so the next click can still add a period to
    // this organisation.
    answer({box::cancel});
    UiHarness::click(ed, u"RzBitBtn12"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы не ввели стаж сотрудника\rв данной организации.\rЭто правильно?"_s);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    // Numbering starts again at 1 within each organisation, while num_doc2 runs on: this period is
    // stored with n_zap 1 and num_doc2 3.
    EXPECT_EQ(text(ed, u"RzSpinEdit18"_s), u"1"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"01022000"_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"31122000"_s);
    set(ed, u"Combo_Ter_us"_s, u"РКС"_s);
    set(ed, u"RzSpinEdit1"_s, u"1,5"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    UiHarness::click(ed, u"RzBitBtn12"_s);

    page(ed, 1);
    answer({box::accept});
    // Leaving the periods computes the same totals without a word; this button also reports that
    // it has done so.
    UiHarness::click(ed, u"RzBitBtn21"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Расчет общего и льготного\rстажа произведен."_s);
    // Years, months and days of the general total. The periods last 15 days, 16 days and 11
    // months; the 31 days make 1 month and 1 day, so the sum is 12 months and 1 day, shown as
    // 1/0/1. The extra period is not added, as it covers the same dates as its main period.
    EXPECT_EQ(text(ed, u"RzSpinEdit8"_s) + u'/' + text(ed, u"RzSpinEdit6"_s) + u'/' + text(ed, u"RzSpinEdit7"_s),
              u"1/0/1"_s);
    // РКС is 15 days plus 11 months, not multiplied by the coefficient 1.5. ЗП12А counts both the
    // main and the extra period, 16 + 16 = 32 days, which at 30 days a month is 1 month and 2
    // days. ЗП81ГД comes from the extra period alone, 16 days.
    EXPECT_EQ(rows(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}),
              (QStringList{u"num_doc=1 tip=1 kod=РКС s_y=0 s_m=11 s_d=15"_s,
                           u"num_doc=1 tip=2 kod=ЗП12А s_y=0 s_m=1 s_d=2"_s,
                           u"num_doc=1 tip=3 kod=ЗП81ГД s_y=0 s_m=0 s_d=16"_s}));
    EXPECT_EQ(rows(u"szvks.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"koef"_s}),
              (QStringList{u"num_doc=1 num_doc2=1 n_zap=1 d_beg=01.01.2000 d_end=15.01.2000 koef=0"_s,
                           u"num_doc=1 num_doc2=2 n_zap=2 d_beg=16.01.2000 d_end=31.01.2000 koef=0"_s,
                           u"num_doc=1 num_doc2=3 n_zap=1 d_beg=01.02.2000 d_end=31.12.2000 koef=1.5"_s}));
    EXPECT_EQ(rows(u"szvkl.dbf"_s, {u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"v_let"_s, u"dop_stag"_s}),
              QStringList{u"num_doc2=2 n_zap=1 d_beg=16.01.2000 v_let=ЗП81ГД dop_stag=1"_s});
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num"_s), QStringList()) << "the header waits for \"Сохранить\"";

    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Тип сведений\rдолжен быть указан."_s);
    set(ed, u"RzComboBox3"_s, u"ИСХОДНАЯ"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfSzvK_red>(), nullptr);
    EXPECT_EQ(rows(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"tip_sved"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s, u"d_zapol"_s,
                                   u"check"_s}),
              QStringList{u"num_doc=1 num=1 tip_sved=ИСХД s_y=1 s_m=0 s_d=1 d_zapol=20.05.2011 check=false"_s});
    // The list was open all the while and must show the new record without being opened again.
    EXPECT_EQ(UiHarness::gridRows(*list->DBGridEh2).size(), 1);
    list->leave();
}

TEST_F(SzvKTest, ChangingAMainPeriodMovesItsExtraPeriodsAndNumbersAreNotTakenTwice)
{
    addRecord(1, 4, u"ИСХД"_s);
    TfSzvK* list = ui.open<TfSzvK>();
    UiHarness::click(list, u"RzBitBtn3"_s);
    TfSzvK_red* ed = openWindow<TfSzvK_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(text(ed, u"RzComboBox3"_s), u"ИСХОДНАЯ"_s);
    // Opening a stored record shows the header's own 3 years, although its single period would
    // compute to 1.
    EXPECT_EQ(text(ed, u"RzSpinEdit8"_s), u"3"_s);

    UiHarness::click(ed, u"RzBitBtn15"_s);
    EXPECT_TRUE(enabled(ed, u"RzBitBtn6"_s)) << "the period carries special conditions";
    UiHarness::click(ed, u"RzBitBtn4"_s);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh2"_s), u"01.01.2000"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"01032000"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    // Extra periods hold their own copy of the dates, so accepting a changed main period has to
    // rewrite them too; otherwise they would still begin on 01.01.2000.
    EXPECT_EQ(rows(u"szvkl.dbf"_s, {u"d_beg"_s, u"d_end"_s}), QStringList{u"d_beg=01.03.2000 d_end=31.12.2000"_s});

    // A second extra period may not take the number of the first, also when changed onto it.
    UiHarness::click(ed, u"RzBitBtn6"_s);
    set(ed, u"RzSpinEdit18"_s, u"1"_s);
    // The refused number leaves the panel open, so changing it to 2 is enough for the next click
    // to store the entry.
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Номер записи дополнительного льготного\rпериода стажа уже существует."_s);
    set(ed, u"RzSpinEdit18"_s, u"2"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(column(u"szvkl.dbf"_s, u"n_zap"_s), (QStringList{u"1"_s, u"2"_s}));
    UiHarness::click(ed, u"RzBitBtn7"_s); // the list starts over on number 1
    EXPECT_EQ(text(ed, u"RzSpinEdit18"_s), u"1"_s);
    set(ed, u"RzSpinEdit18"_s, u"2"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Номер записи дополнительного льготного\rпериода стажа уже существует."_s);
    // Cancelling drops the refused change and closes the panel, which leaves the main period free
    // to be deleted next.
    UiHarness::click(ed, u"RzBitBtn10"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn5"_s);
    EXPECT_TRUE(column(u"szvks.dbf"_s, u"num_doc"_s).isEmpty());
    EXPECT_TRUE(column(u"szvkl.dbf"_s, u"num_doc"_s).isEmpty()) << "with its extra periods";
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn12"_s); // no periods left: asks
    EXPECT_FALSE(UiHarness::control(ed, u"RzPanel3"_s)->isVisible());

    // An organisation may not be renumbered onto another's number.
    UiHarness::click(ed, u"RzBitBtn11"_s);
    set(ed, u"Combo_organiz"_s, u"ВТОРАЯ"_s);
    UiHarness::click(ed, u"RzBitBtn16"_s);
    // The organisation just added is the current one, so this changes ВТОРАЯ, number 2, and the 1
    // entered next collides with the organisation stored at the start.
    UiHarness::click(ed, u"RzBitBtn13"_s);
    set(ed, u"RzSpinEdit3"_s, u"1"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn16"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Номер записи организации\rуже существует."_s);
    UiHarness::click(ed, u"RzBitBtn17"_s);
    EXPECT_EQ(column(u"szvk_org.dbf"_s, u"n_zap"_s), (QStringList{u"1"_s, u"2"_s}));

    // Discarding here loses only unsaved header input. The accepted organisation is already in its
    // table and stays, unlike with a new record, whose rows are removed when it is left unsaved.
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(column(u"szvk_org.dbf"_s, u"name"_s), (QStringList{u"ОРГАНИЗАЦИЯ 4"_s, u"ВТОРАЯ"_s}))
        << "an existing record keeps the rows accepted";
    list->leave();
}

// A stored record saved unchanged keeps its header, the coefficient with its decimals, a blank
// number shown and written as 0; the fill date is today's.
TEST_F(SzvKTest, AStoredRecordSavedUnchangedKeepsItsHeader)
{
    // The same field list fills the row and reads it back, so a header field that saving alters
    // shows up in the comparison. The value 1.15 needs both decimals, and the empty QVariant is
    // the blank month count. No fill date is stored, so the one expected afterwards can only come
    // from saving.
    const QStringList header = {u"num_doc"_s, u"num"_s, u"tip_sved"_s, u"ter_us"_s, u"koef"_s,
                                u"s_y"_s,     u"s_m"_s, u"s_d"_s};
    base.fill(u"szvk.dbf"_s, header, {{4, 1, u"ИСХД"_s, u"РКС"_s, 1.15, 3, QVariant(), 1}});
    TfSzvK* list = ui.open<TfSzvK>();
    UiHarness::key(list->RzEdit1, Qt::Key_Return);
    TfSzvK_red* ed = openWindow<TfSzvK_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(text(ed, u"RzSpinEdit6"_s), u"0"_s) << "blank months show 0";
    UiHarness::click(ed, u"RzBitBtn2"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfSzvK_red>(), nullptr);
    EXPECT_EQ(rows(u"szvk.dbf"_s, header + QStringList{u"d_zapol"_s}),
              QStringList{u"num_doc=4 num=1 tip_sved=ИСХД ter_us=РКС koef=1.15 s_y=3 s_m=0 s_d=1 d_zapol=20.05.2011"_s});
    list->leave();
}

TEST_F(SzvKTest, ComputingReplacesTheTotalsEnteredByHandAndSavesTheEditedHeader)
{
    addRecord(1, 4, u"ИСХД"_s);
    addRecord(1, 5, u"КОРР"_s);
    TfSzvK* list = ui.open<TfSzvK>();
    ASSERT_EQ(UiHarness::gridRows(*list->DBGridEh2).size(), 2);
    UiHarness::key(list->RzEdit1, Qt::Key_Return); // opens the current record, the initial one
    TfSzvK_red* ed = openWindow<TfSzvK_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->DocNumber, 4);

    // A total entered by hand: a code of its kind that is already there is refused.
    page(ed, 1);
    // ЗП12Б is accepted because the record has no such total yet. The second entry repeats the
    // type and code of the stored РКС row and is refused, so it has to be cancelled before
    // computing.
    UiHarness::click(ed, u"RzBitBtn18"_s);
    set(ed, u"RzComboBox2"_s, u"ОСОБЫЕ УСЛОВИЯ ТРУДА"_s);
    set(ed, u"RzComboBox4"_s, u"ЗП12Б"_s);
    set(ed, u"RzSpinEdit4"_s, u"7"_s);
    UiHarness::click(ed, u"RzBitBtn22"_s);
    UiHarness::click(ed, u"RzBitBtn18"_s);
    set(ed, u"RzComboBox2"_s, u"ТЕРРИТОРИАЛЬНЫЕ УСЛОВИЯ"_s);
    set(ed, u"RzComboBox4"_s, u"РКС"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn22"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Запись с таким кодом стажа\rуже существует."_s);
    UiHarness::click(ed, u"RzBitBtn23"_s);

    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn21"_s);
    // The period covers the whole of 2000, so РКС becomes 1 year in place of 5, and ЗП12А is 1 + 1
    // = 2 years. The РКС row keeps its place because it is overwritten, while ЗП12А is appended at
    // the end. Record 5 still has its filled-in 5 and 2 years, so computing is limited to the open
    // record.
    EXPECT_EQ(rows(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}),
              (QStringList{u"num_doc=4 tip=1 kod=РКС s_y=1 s_m=0 s_d=0"_s,
                           u"num_doc=5 tip=1 kod=РКС s_y=5 s_m=0 s_d=0"_s,
                           u"num_doc=5 tip=1 kod=МКС s_y=2 s_m=0 s_d=0"_s,
                           u"num_doc=4 tip=2 kod=ЗП12А s_y=2 s_m=0 s_d=0"_s}))
        << "МКС and ЗП12Б, which no period has, are gone; РКС is overwritten; ЗП12А counts the main and the "
           "extra period; the other record's stay";

    page(ed, 0);
    set(ed, u"RzComboBox3"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    UiHarness::settle();
    // The header takes the computed 1 year in place of 3. The person now has two records of type
    // КОРР, which is accepted: the limit of one tested below concerns ИСХОДНАЯ. Record 5 keeps a
    // blank fill date, so saving touched only its own row.
    EXPECT_EQ(rows(u"szvk.dbf"_s, {u"num_doc"_s, u"tip_sved"_s, u"s_y"_s, u"d_zapol"_s}),
              (QStringList{u"num_doc=4 tip_sved=КОРР s_y=1 d_zapol=20.05.2011"_s,
                           u"num_doc=5 tip_sved=КОРР s_y=3 d_zapol="_s}));
    list->leave();
}

TEST_F(SzvKTest, ASecondInitialRecordIsRefusedAndANewRecordLeftUnsavedLeavesNoRows)
{
    addRecord(1, 4, u"ИСХД"_s);
    TfSzvK* list = ui.open<TfSzvK>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    TfSzvK_red* ed = openWindow<TfSzvK_red>();
    ASSERT_NE(ed, nullptr);
    // addRecord does not write to num.dbf, so the number the editor took is read from it and used
    // in the checks below.
    const qint64 doc = ed->DocNumber;
    UiHarness::click(ed, u"RzBitBtn11"_s);
    set(ed, u"Combo_organiz"_s, u"ОРГАНИЗАЦИЯ 4"_s);
    UiHarness::click(ed, u"RzBitBtn16"_s);
    UiHarness::click(ed, u"RzBitBtn15"_s);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    set(ed, u"DBDateTimeEditEh2"_s, u"01011999"_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"31121998"_s); // reversed: stored, counted as nothing
    set(ed, u"Combo_Us_tr"_s, u"ЗП12А"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    UiHarness::click(ed, u"RzBitBtn6"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    UiHarness::click(ed, u"RzBitBtn12"_s);
    // A code that occurs in a period gets its row even when the length is nothing. The new
    // record's row comes last because it is appended after the two of record 4.
    EXPECT_EQ(rows(u"szvk_st.dbf"_s, {u"num_doc"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}).last(),
              u"num_doc=%1 kod=ЗП12А s_y=0 s_m=0 s_d=0"_s.arg(doc));

    set(ed, u"RzComboBox3"_s, u"ИСХОДНАЯ"_s);
    // One reply for each of the two refused saves. The missing length is reported first, since the
    // reversed period computed to nothing; only after 2 years are entered by hand does saving get
    // as far as the second ИСХОДНАЯ of this person.
    answer({box::accept, box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Общий трудовой стаж\rдолжен быть указан."_s);
    set(ed, u"RzSpinEdit8"_s, u"2"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Форма с типом сведений: \rИСХОДНАЯ уже существует.\r"
                                     u"Форма с данным типом сведений\rможет быть только одна."_s);
    ASSERT_EQ(openWindow<TfSzvK_red>(), ed);

    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfSzvK_red>(), nullptr);
    // Organisation, periods and totals were already written while the header never was, so leaving
    // has to remove the rows under this number from each table that could hold them.
    for (const QString& table : {u"szvk.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvkl.dbf"_s, u"szvk_st.dbf"_s})
        EXPECT_FALSE(column(table, u"num_doc"_s).contains(QString::number(doc))) << table.toStdString();
    EXPECT_EQ(column(u"szvk_st.dbf"_s, u"num_doc"_s).size(), 2) << "the other record keeps its rows";
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{QString::number(doc)}) << "the number stays used";
    list->leave();
}

// In the list, button 4 deletes the current record, 10 marks all records, 9 clears the marks and
// 11 deletes the marked ones.
TEST_F(SzvKTest, DeletesOneRecordOrTheMarkedRecordsOfEveryPersonWithTheirRows)
{
    addRecord(1, 4, u"ИСХД"_s);
    addRecord(1, 5, u"КОРР"_s);
    addRecord(2, 6, u"ИСХД"_s, true);
    TfSzvK* list = ui.open<TfSzvK>();
    answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num_doc"_s).size(), 3);
    answer({box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить сведения о стаже?"_s);
    for (const QString& table : {u"szvk.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvkl.dbf"_s})
        EXPECT_EQ(column(table, u"num_doc"_s), (QStringList{u"5"_s, u"6"_s})) << table.toStdString();
    // Each record has two totals, so the numbers of the two remaining records appear twice.
    EXPECT_EQ(column(u"szvk_st.dbf"_s, u"num_doc"_s), (QStringList{u"5"_s, u"5"_s, u"6"_s, u"6"_s}));

    // The marked record of the other person goes; the shown unmarked one stays.
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Помеченные СЗВ-K удалены\rв количестве: 1 форма."_s);
    for (const QString& table : {u"szvk.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvkl.dbf"_s})
        EXPECT_EQ(column(table, u"num_doc"_s), QStringList{u"5"_s}) << table.toStdString();
    EXPECT_EQ(UiHarness::gridRows(*list->DBGridEh2).size(), 1) << "the person's records again";

    // Written straight to the tables while the list is open on the first person. Marking and
    // clearing must reach this record too, though it belongs to the other one.
    addRecord(2, 7, u"ИСХД"_s);
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn10"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Все документы СЗВ-К помечены."_s);
    EXPECT_EQ(column(u"szvk.dbf"_s, u"check"_s), (QStringList{u"true"_s, u"true"_s}));
    UiHarness::click(list, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Все документы СЗВ-К размечены."_s);
    EXPECT_EQ(column(u"szvk.dbf"_s, u"check"_s), (QStringList{u"false"_s, u"false"_s}));
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Помеченные СЗВ-K удалены\rв количестве: 0 форм."_s);
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num_doc"_s), (QStringList{u"5"_s, u"7"_s}));
    list->leave();
}

// Record 4, whose main period has two extra periods: deleting the main period, or the whole
// organisation, in the editor.
TEST_F(SzvKTest, DeletionsInTheEditorStoppedAtAnyWriteLeaveEachRowWholeOrOutOfReach)
{
    // The clicks are made in order in the editor of record 4. For organisations the expected value
    // is the num_doc column of szvk_org.dbf: deleting a main period keeps its organisation, while
    // deleting the organisation takes everything below it.
    struct Case {
        const char* name;
        QStringList clicks;
        QStringList organisations; // afterwards
    };
    const Case cases[] = {
        {"a main period", {u"RzBitBtn15"_s, u"RzBitBtn5"_s}, {u"4"_s}},
        {"an organisation", {u"RzBitBtn14"_s}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one database, so the tables are emptied first. Otherwise the second
        // case would begin with the organisation left by the first and a second header numbered 4.
        for (const QString& table : {u"szvk.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvkl.dbf"_s, u"szvk_st.dbf"_s}) {
            DbfTable rows;
            rows.open(base.databasePath(), table);
            rows.zap();
        }
        addRecord(1, 4, u"ИСХД"_s);
        // A second extra period under main period 400, so that the deletion has several dependent
        // rows to remove and can be stopped between them.
        base.fill(u"szvkl.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s}, {{4, 40, 400, 2}});

        // The action opens the list and the editor itself and queues its own reply, so it depends
        // on no window or answer prepared outside it. The single accept confirms the deletion;
        // opening the periods in the first case asks nothing.
        expectWholeDocumentsAtEveryStop(base.databasePath(), [&] {
            TfSzvK* list = ui.open<TfSzvK>();
            UiHarness::click(list, u"RzBitBtn3"_s);
            TfSzvK_red* ed = openWindow<TfSzvK_red>();
            answer({box::accept});
            for (const QString& button : c.clicks)
                UiHarness::click(ed, button);
        });

        EXPECT_EQ(column(u"szvk_org.dbf"_s, u"num_doc"_s), c.organisations);
        EXPECT_TRUE(column(u"szvks.dbf"_s, u"num_doc"_s).isEmpty());
        EXPECT_TRUE(column(u"szvkl.dbf"_s, u"num_doc"_s).isEmpty());
    }
}

TEST_F(SzvKTest, TheRecordsFollowThePersonFoundAndTheFilter)
{
    addRecord(1, 4, u"ИСХД"_s);
    addRecord(2, 6, u"КОРР"_s);
    addRecord(2, 7, u"ОТМН"_s);
    TfSzvK* list = ui.open<TfSzvK>();
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по фамилии:"_s);
    EXPECT_EQ(UiHarness::gridRows(*list->DBGridEh2).size(), 1);
    UiHarness::type(list->RzEdit1, u"Б"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"БОРИСОВ"_s);
    // The cursor moved by the search takes the records grid with it: from the one record of the
    // first person to the two of the second.
    EXPECT_EQ(UiHarness::gridRows(*list->DBGridEh2).size(), 2);
    EXPECT_EQ(list->DBGridEh1->rowColour(1), QColor(166, 202, 240));

    // Changing the search key empties the search box, so text typed for a name is not applied to
    // numbers.
    list->RzRadioGroup1->button(PersonListControls::ByTabnum)->click();
    EXPECT_EQ(list->RzEdit1->text(), QString());
    EXPECT_EQ(list->RzLabel2->text(), u"Поиск по табельному:"_s);
    // No person has number 10, so the search stops at the next higher one, 20, and passes over 7.
    UiHarness::type(list->RzEdit1, u"10"_s);
    EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), u"АНДРЕЕВ"_s) << "7, then 20";
    // Ten digits are cut to nine.
    UiHarness::setText(list, u"RzEdit1"_s, u"1234567890"_s);
    EXPECT_EQ(list->RzEdit1->text(), u"123456789"_s);

    answer({box::accept, box::accept});
    UiHarness::setText(list, u"RzComboBox1"_s, u"Показывать работающих"_s);
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Количество анкетных\rданных: 1 шт."_s);
    UiHarness::click(list, u"RzBitBtn5"_s);
    auto* editor = openWindow<TfAnket_red>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), list);
    EXPECT_EQ(editor->EditMode, 0);
    answer({box::discard});
    editor->exit();
    list->leave();
}

TEST_F(SzvKTest, PrintsTheRecordWithItsOrganisationsPeriodsAndTotals)
{
    // The report is built from a template in the database's own report directory, so the program's
    // copy is put there first.
    ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/szv-K.fr3"_s),
                            QDir(base.reportPath()).filePath(u"szv-K.fr3"_s)));
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Ruk1_fio"_s, u"СЕМЕНОВ С.С."_s));
    addRecord(1, 4, u"ИСХД"_s);
    addRecord(1, 5, u"КОРР"_s);
    addRecord(2, 6, u"ИСХД"_s);
    QTemporaryDir out;
    QStringList printed;
    bool rendered = false;
    // The interceptor receives the report in place of a preview window. It keeps the page texts
    // for the checks and also renders a PDF, so that drawing is exercised as well as filling in
    // the data.
    setPreviewInterceptor([&](const Report& report) {
        printed << report.pageTexts().join(u'\n');
        rendered = report.renderToPdf(out.filePath(u"szv-k.pdf"_s));
    });
    TfSzvK* list = ui.open<TfSzvK>();
    UiHarness::click(list, u"RzBitBtn7"_s);
    // Cleared before the first ASSERT, which may return from the test: the interceptor refers to
    // local variables and must not outlive them.
    setPreviewInterceptor({});
    ASSERT_EQ(printed.size(), 1) << ui.boxes().lastText().toStdString();
    EXPECT_TRUE(rendered);
    EXPECT_GT(QFileInfo(out.filePath(u"szv-k.pdf"_s)).size(), 0);
    const QString page = printed.constFirst();
    for (const QString& value : {u"АНДРЕЕВ"_s, u"112-233-445 95"_s, u"ОРГАНИЗАЦИЯ 4"_s, u"01.01.2000"_s, u"ЗП12А"_s,
                                 u"РКС"_s, u"МКС"_s, u"СЕМЕНОВ С.С."_s})
        EXPECT_TRUE(page.contains(value)) << value.toStdString();
    // Record 5 belongs to the same person and record 6 to another, so these checks catch a report
    // that selects by person, or not at all, instead of by record.
    for (const QString& value : {u"ОРГАНИЗАЦИЯ 5"_s, u"ОРГАНИЗАЦИЯ 6"_s, u"БОРИСОВ"_s})
        EXPECT_FALSE(page.contains(value)) << value.toStdString();
    EXPECT_EQ(page.count(u"ЗП12А"_s), 2) << "the main and the extra period of this record only";
    list->leave();
}

TEST(SzvKLength, IsComputedWithoutAnEditor)
{
    int years = 7, months = 7, days = 7;
    EXPECT_FALSE(TfSzvK_red::kol_stag(QDate(2000, 1, 2), QDate(2000, 1, 1), years, months, days));
    // A reversed range returns false and must not write to the outputs. Each started as 7, so
    // unchanged values give 700 + 70 + 7 = 777.
    EXPECT_EQ(years * 100 + months * 10 + days, 777) << "outputs untouched";
    // Both end days count: 15.03.1995 to 14.03.1996 is exactly one year, with no months or days
    // left over.
    EXPECT_TRUE(TfSzvK_red::kol_stag(QDate(1995, 3, 15), QDate(1996, 3, 14), years, months, days));
    EXPECT_EQ(std::tuple(years, months, days), std::tuple(1, 0, 0));
    EXPECT_EQ(openWindow<TfSzvK_red>(), nullptr);
}


// The organisation panel's "..." and "X" are reached by the mouse only: Tab round the open
// panel never stops on them, and Enter goes from the name to the kind of activity.
TEST_F(SzvKTest, TheOrganisationPanelsPickButtonsAreNoStops)
{
    TfSzvK* list = ui.open<TfSzvK>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    TfSzvK_red* ed = openWindow<TfSzvK_red>();
    ASSERT_NE(ed, nullptr);
    UiHarness::click(ed, u"RzBitBtn11"_s);
    QWidget* organisation = UiHarness::control(ed, u"Combo_organiz"_s);
    organisation->setFocus();
    QStringList stops;
    // The walk ends when the focus is back on Combo_organiz. The limit of 40 presses keeps a
    // broken Tab order from looping forever, and the check after the loop tells a full round from
    // a walk cut short.
    for (int press = 0; press < 40 && (stops.isEmpty() || stops.constLast() != u"Combo_organiz"_s); ++press)
        stops << UiHarness::keyOnFocus(ed, Qt::Key_Tab)->objectName();
    EXPECT_EQ(stops.constLast(), u"Combo_organiz"_s);
    for (const QString& button : {u"RzRapidFireButton15"_s, u"RzRapidFireButton16"_s, u"RzRapidFireButton17"_s,
                                  u"RzRapidFireButton18"_s})
        EXPECT_FALSE(stops.contains(button)) << stops.join(u' ').toStdString();
    // This relies on the round having ended on Combo_organiz, since the key goes to whatever has
    // the focus.
    EXPECT_EQ(UiHarness::keyOnFocus(ed, Qt::Key_Return), UiHarness::control(ed, u"Combo_vid_deyat"_s));
    UiHarness::click(ed, u"RzBitBtn17"_s);
    answer({box::discard});
    ed->exit();
}

// Enter leads where Tab does from every list and number box of the main page and of the open
// organisation panel.
TEST_F(SzvKTest, EnterMovesOnFromEveryListAndNumberBox)
{
    TfSzvK* list = ui.open<TfSzvK>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    TfSzvK_red* ed = openWindow<TfSzvK_red>();
    ASSERT_NE(ed, nullptr);
    UiHarness::control(ed, u"RzComboBox3"_s)->setFocus();
    EXPECT_EQ(UiHarness::enterStops(ed, 40), QStringList());
    // The second walk starts inside the open panel, whose controls the first one did not start
    // from. The panel is cancelled afterwards, so only the question about the unsaved record
    // remains to be answered on leaving.
    UiHarness::click(ed, u"RzBitBtn11"_s);
    UiHarness::control(ed, u"Combo_organiz"_s)->setFocus();
    EXPECT_EQ(UiHarness::enterStops(ed, 40), QStringList());
    UiHarness::click(ed, u"RzBitBtn17"_s);
    answer({box::discard});
    ed->exit();
}

} // namespace
} // namespace vorn::test::szv_k_test
