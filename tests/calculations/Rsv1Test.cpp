/*
 * Drives the window that lists the RSV-1 calculations against tables on disk: what its grid shows,
 * deleting one or several, copying one and building one from individual forms. The tests fill the
 * tables, open the list, queue the answers to the message boxes before the clicks that raise them,
 * and then read the tables again to see what was stored. A calculation is one row of rsv1.dbf,
 * tied by num_doc to rows of rsv1zl.dbf and rsv1ras.dbf, so a change has to be followed through
 * all three. New numbers come from the counter in num.dbf, which must not move when a copy or a
 * build is refused.
 */
#include "calculations/Rsv1.h"

#include "platform/dbf/DbfTable.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QFrame>

using namespace Qt::StringLiterals;

namespace vorn::rsv1_test {
namespace {

using testing::UiHarness;

// Shown when the year, period, tariff and correction number all equal those of a stored
// calculation. The copy and the build refuse with the same text.
const QString kDuplicate = u"Форма с данным годом, отчетным\rпериодом, тарифом и корректировкой\rуже существует.\r"
                           u"Такая форма может быть только одна."_s;

class Rsv1Test : public testing::BaseFixture {
protected:
    TfRsv1* open() { return ui.open<TfRsv1>(); }

    // Replies are used in the order of the boxes. A deletion that goes ahead takes two, one for
    // the question and one for the report after it.
    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    // Calculations of the years 2010 to 2013 numbered 1, 9, 10 and 19, each with a section-4.1
    // row and a section-2 row, and a section-4.1 row of no calculation.
    void fillFourCalculations()
    {
        // The numbers contain one another as text, 1 in 10 and 19, and 9 in 19, so a match on part
        // of a number would take a neighbour's rows. The rows below are stored in another order
        // than the calculations, and the one numbered 99 has to survive every deletion.
        base.fill(u"rsv1.dbf"_s, {u"num_doc"_s, u"check"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s},
                  {{1, false, 2010, 6, 0, u"01"_s}, {9, false, 2011, 3, 0, u"01"_s},
                   {10, false, 2012, 3, 0, u"01"_s}, {19, false, 2013, 3, 0, u"01"_s}});
        base.fill(u"rsv1zl.dbf"_s, {u"num_doc"_s, u"family"_s},
                  {{19, u"Р19"_s}, {10, u"Р10"_s}, {9, u"Р9"_s}, {1, u"Р1"_s}, {99, u"Р99"_s}});
        base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s}, {{10, u"01"_s}, {1, u"01"_s}, {19, u"01"_s}, {9, u"01"_s}});
    }

    QStringList numbers(const QString& table) const { return base.column(table, u"num_doc"_s); }
    // The last number given out, as text, or an empty string if num.dbf has no row.
    QString counter() const { return base.column(u"num.dbf"_s, u"num_rsv1"_s).value(0); }

    // The rows of a table that belong to the calculation, each as its fields' values.
    QStringList rowsOf(const QString& table, qint64 numDoc, const QStringList& fields) const
    {
        // The table is opened afresh and read in its stored order, so the result shows what
        // reached the file and not what the window holds. A date comes out as 2009-01-02 and an
        // empty one as nothing between the bars.
        DbfTable t;
        t.open(base.databasePath(), table);
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            if (t.value(u"num_doc").toLongLong() != numDoc)
                continue;
            QStringList values;
            for (const QString& field : fields)
                values << t.value(field).toString();
            rows << values.join(u'|');
        }
        return rows;
    }

    static void select(TfRsv1* list, int row) { list->DBGridEh1->selectRow(row); }
    static bool visible(TfRsv1* list, const QString& panel) { return UiHarness::control(list, panel)->isVisible(); }
};

TEST_F(Rsv1Test, TheGridShowsLine130OfEachFundInWholeRoubles)
{
    // The amounts lie in different sections, but each counts towards one fund: -50 + 80 + 10 + 5 =
    // 45 for the second, 7.5 rounded to 8 for the third, and 2.5 rounded to 3 plus 1, which is 4,
    // for the fourth.
    base.fill(u"rsv1.dbf"_s,
              {u"num_doc"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"s_100_3"_s, u"s_120_3"_s, u"s_100_4"_s,
               u"s_242_3"_s, u"s_342_3"_s, u"s_392_3"_s, u"s_243_3"_s, u"s_344_3"_s, u"s_120_6"_s},
              {{1, 2011, 3, 2, u"01"_s, 100.5, 0.5, -50, 80, 10, 5, 7.5, 2.5, 1}});
    TfRsv1* list = open();
    // Each cell is rounded on its own, a half away from zero: 100.5 and 0.5 make 102.
    EXPECT_EQ(UiHarness::gridRow(*list->DBGridEh1, 0).mid(1),
              (QStringList{u"2011"_s, u"03"_s, u"2"_s, u"01"_s, u"102"_s, u"45"_s, u"8"_s, u"4"_s}));
    EXPECT_TRUE(UiHarness::control(list, u"RzBitBtn2"_s)->isEnabled());
    EXPECT_TRUE(UiHarness::control(list, u"RzBitBtn7"_s)->isEnabled());
    EXPECT_EQ(UiHarness::control(list, u"RzBitBtn7"_s)->toolTip(), QString()) << "the print is built";
    UiHarness::click(list, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfRsv1>(), nullptr);
}

TEST_F(Rsv1Test, DeletingACalculationTakesOnlyItsOwnRows)
{
    fillFourCalculations();
    TfRsv1* list = open();
    // Row 1 is calculation 9. One answer is enough here, since a declined question has no report
    // after it.
    select(list, 1);
    answer({box::cancel});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(numbers(u"rsv1.dbf"_s).size(), 4) << "declined";

    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Указанная форма РСВ-1 удалена."_s);
    EXPECT_EQ(numbers(u"rsv1.dbf"_s), (QStringList{u"1"_s, u"10"_s, u"19"_s}));
    EXPECT_EQ(numbers(u"rsv1zl.dbf"_s), (QStringList{u"19"_s, u"10"_s, u"1"_s, u"99"_s})) << "19 keeps its rows";
    EXPECT_EQ(numbers(u"rsv1ras.dbf"_s), (QStringList{u"10"_s, u"1"_s, u"19"_s}));

    // With 9 gone, row 0 is calculation 1, whose number is the beginning of both 10 and 19.
    select(list, 0);
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(numbers(u"rsv1zl.dbf"_s), (QStringList{u"19"_s, u"10"_s, u"99"_s})) << "10 keeps its rows";
    EXPECT_EQ(numbers(u"rsv1ras.dbf"_s), (QStringList{u"10"_s, u"19"_s}));
}

TEST_F(Rsv1Test, MarksAreSetClearedAndTheMarkedDeletedWithTheirRows)
{
    fillFourCalculations();
    TfRsv1* list = open();
    // Stands on calculation 10, away from both ends of the list, so a cursor moved by marking or
    // clearing every row would be noticed.
    select(list, 2);
    UiHarness::click(list, u"RzBitBtn5"_s);
    UiHarness::click(list, u"RzBitBtn6"_s);
    EXPECT_EQ(base.column(u"rsv1.dbf"_s, u"check"_s), QStringList(4, u"false"_s));
    EXPECT_EQ(list->Dbf_Rsv1->asInteger(u"num_doc"_s), 10) << "the cursor stays";
    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << "no message";

    // The two middle calculations, one after the other in the list.
    for (const int row : {1, 2}) {
        // Rows 1 and 2 are calculations 9 and 10. Neighbours are the hard case for deleting in a
        // loop: when the first goes, the second takes its place and is passed over if the loop
        // then steps on.
        select(list, row);
        list->Dbf_Rsv1->edit();
        list->Dbf_Rsv1->setValue(u"check"_s, true);
        list->Dbf_Rsv1->post();
    }
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Помеченные РСВ-1 удалены\rв количестве: 2 формы."_s);
    EXPECT_EQ(numbers(u"rsv1.dbf"_s), (QStringList{u"1"_s, u"19"_s}));
    EXPECT_EQ(numbers(u"rsv1zl.dbf"_s), (QStringList{u"19"_s, u"1"_s, u"99"_s}));
    EXPECT_EQ(numbers(u"rsv1ras.dbf"_s), (QStringList{u"1"_s, u"19"_s}));

    // No mark is left, but the question and the report still come, so two answers are needed
    // again.
    answer({box::accept, box::accept});
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Помеченные РСВ-1 удалены\rв количестве: 0 форм."_s);
    EXPECT_EQ(numbers(u"rsv1.dbf"_s).size(), 2);
}

TEST_F(Rsv1Test, ACopyTakesANewNumberWholeCellsAndTheRowsOfItsSource)
{
    base.fill(u"num.dbf"_s, {u"num_rsv1"_s}, {{20}});
    // Calculation 5 is the source, and 6 is there to show that its worker is not copied along. The
    // halves are chosen for the rounding: 1234.5 becomes 1235 and 2.5 becomes 3, where rounding
    // halves to even would give 1234 and 2.
    base.fill(u"rsv1.dbf"_s,
              {u"num_doc"_s, u"check"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"kol_zl"_s, u"fam_predst"_s,
               u"d_vid"_s, u"d_zapol"_s, u"s_100_3"_s, u"s_100_4"_s, u"s_395_3"_s, u"s_510_3"_s},
              {{5, true, 2011, 3, 0, u"01"_s, 3, u"ПЕТРОВ"_s, QDate(2009, 1, 2), QDate(2011, 4, 1), 1234.5, 1235.5, 7, 2.5},
               {6, false, 2011, 6, 0, u"01"_s, 1, QString(), QDate(), QDate(), 0, 0, 0, 0}});
    base.fill(u"rsv1zl.dbf"_s, {u"num_doc"_s, u"family"_s, u"sum0"_s, u"d_deyst"_s},
              {{5, u"ИВАНОВ"_s, 1234.56, QDate(2012, 1, 1)}, {6, u"СИДОРОВ"_s, 1, QDate()}});
    base.fill(u"rsv1ras.dbf"_s, {u"num_doc"_s, u"tarif2"_s, u"s_201_3"_s, u"s_244_6"_s},
              {{5, u"01"_s, 1234.5, 0}, {5, u"02"_s, 0, 1235.5}});
    TfRsv1* list = open();
    select(list, 0);
    UiHarness::click(list, u"RzBitBtn8"_s);
    EXPECT_FALSE(UiHarness::control(list, u"RzBitBtn4"_s)->isEnabled()) << "the list waits";

    const struct {
        QString input;
        QString text;
        QString refusal;
    } steps[] = {
        {u"Year"_s, u"2011"_s, u"Календарный год\rдолжен быть заполнен!"_s},
        {u"Period"_s, u"3 - 1 КВАРТАЛ"_s, u"Отчетный период\rдолжен быть заполнен!"_s},
        {u"Tarif"_s, u"01"_s, u"Код тарифа\rдолжен быть заполнен!"_s},
    };
    // Each pass is refused for one empty input, finds the focus there and fills it, so that the
    // next pass gets as far as the next check. The order of the steps is therefore the order in
    // which the panel checks its inputs.
    for (const auto& step : steps) {
        answer({box::accept});
        UiHarness::click(list, u"RzBitBtn9"_s);
        EXPECT_EQ(ui.boxes().lastText(), step.refusal);
        EXPECT_TRUE(UiHarness::control(list, step.input)->hasFocus());
        UiHarness::setText(list, step.input, step.text);
    }
    // The correction number still stands at 0, so the key is now 2011, period 3, tariff 01,
    // correction 0, the same as that of calculation 5.
    answer({box::accept});
    UiHarness::click(list, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), kDuplicate) << "the source's own key";
    EXPECT_TRUE(visible(list, u"RzPanel3"_s));
    EXPECT_EQ(counter(), u"20"_s) << "no number taken";
    EXPECT_EQ(list->Dbf_Rsv1->asInteger(u"num_doc"_s), 5) << "back on the source";

    // Another correction number is enough to make the key new. The copy gets 20 + 1 = 21, and the
    // counter ends on the same number.
    UiHarness::setText(list, u"Korr"_s, u"1"_s);
    answer({box::accept});
    UiHarness::click(list, u"RzBitBtn9"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Копия расчета сохранена."_s);
    EXPECT_FALSE(visible(list, u"RzPanel3"_s));
    EXPECT_TRUE(UiHarness::control(list, u"RzBitBtn4"_s)->isEnabled());
    EXPECT_TRUE(UiHarness::control(list, u"RzBitBtn3"_s)->isEnabled()) << "the list is enabled again";
    EXPECT_EQ(counter(), u"21"_s);
    EXPECT_EQ(list->Dbf_Rsv1->asInteger(u"num_doc"_s), 21) << "the cursor on the copy";

    const QStringList header{u"check"_s, u"year"_s, u"period"_s, u"korr"_s, u"tarif"_s, u"kol_zl"_s, u"fam_predst"_s,
                             u"d_vid"_s, u"d_zapol"_s, u"s_100_3"_s, u"s_100_4"_s, u"s_395_3"_s, u"s_510_3"_s};
    // The mark is cleared, the correction number is the one entered, d_vid is kept and d_zapol
    // becomes the current date. Cell s_395_3 comes out as 0 although the source holds 7; the other
    // amounts are rounded to whole numbers.
    EXPECT_EQ(rowsOf(u"rsv1.dbf"_s, 21, header),
              QStringList{u"false|2011|3|1|01|3|ПЕТРОВ|2009-01-02|%1|1235|1236|0|3"_s.arg(
                  QDate::currentDate().toString(Qt::ISODate))});
    // The amount of a worker keeps its kopecks, unlike the cells of the calculation and of its
    // tariff rows, which are rounded.
    EXPECT_EQ(rowsOf(u"rsv1zl.dbf"_s, 21, {u"family"_s, u"sum0"_s, u"d_vid"_s, u"d_deyst"_s}),
              QStringList{u"ИВАНОВ|1234.56||2012-01-01"_s});
    EXPECT_EQ(rowsOf(u"rsv1ras.dbf"_s, 21, {u"tarif2"_s, u"s_201_3"_s, u"s_244_6"_s}),
              (QStringList{u"01|1235|0"_s, u"02|0|1236"_s}));
    EXPECT_EQ(rowsOf(u"rsv1.dbf"_s, 5, {u"check"_s, u"s_100_3"_s}), QStringList{u"true|1234.5"_s}) << "the source stays";

    // Opened again, the panel offers every input afresh.
    UiHarness::click(list, u"RzBitBtn8"_s);
    EXPECT_EQ(UiHarness::text(list, u"Year"_s), QString());
    EXPECT_EQ(UiHarness::text(list, u"Tarif"_s), QString());
    EXPECT_EQ(UiHarness::text(list, u"Korr"_s), u"0"_s);
    // Giving up the copy has to enable the list again, just as saving it does.
    UiHarness::click(list, u"RzBitBtn10"_s);
    EXPECT_TRUE(UiHarness::control(list, u"RzBitBtn8"_s)->isEnabled());
}

// Persons 1 to 5 born 31.12.1966, 01.01.1967, on no known date, in 1950 and in 1980; person 6
// without a questionnaire; SZV-6 forms of 2010 to 2016 for the cases of the build.
class Rsv1BuildTest : public Rsv1Test {
protected:
    void SetUp() override
    {
        // Person 6 is listed here but has no row in anket.dbf, so the 9999 of form 3 must not
        // reach any sum.
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s},
                  {{1, u"А"_s}, {2, u"Б"_s}, {3, u"В"_s}, {4, u"Г"_s}, {5, u"Д"_s}, {6, u"Е"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s},
                  {{1, QDate(1966, 12, 31)}, {2, QDate(1967, 1, 1)}, {3, QDate()}, {4, QDate(1950, 5, 5)},
                   {5, QDate(1980, 2, 2)}});
        // Rows are given for 2012 to 2016 alone; the cases of 2010 and 2011 build without them.
        for (int year = 2012; year <= 2016; ++year)
            base.fill(u"ras_per.dbf"_s, {u"kod"_s, u"year"_s, u"kvartal"_s, u"period"_s}, {{year, year, 1, 4}});
        // The 7 in kod_kat is the one-character tariff that the last two cases enter.
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s}, {{99, u"7"_s, 4, 0}});
        // Each year serves its own cases, so the forms of one do not disturb another. For 2010 the
        // kvartal field holds the half-year, from 2011 on the quarter. Form 6 is of the third
        // quarter and has to stay out of the half-year of 2011. Forms 13 and 14 hold fractions
        // that count only when added together, and form 15 is the only one marked.
        base.fill(u"szv6.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s,
                   u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s},
                  {{1, 1, false, 2010, 1, u"ИСХД"_s, u"НР"_s, 1000, 100, 20, 100, 20},
                   {2, 2, false, 2010, 2, u"ИСХД"_s, u"НР"_s, 2000, 200, 60, 150, 60},
                   {3, 6, false, 2010, 1, u"ИСХД"_s, u"НР"_s, 9999, 999, 0, 0, 0},
                   {4, 3, false, 2011, 1, u"ИСХД"_s, u"НР"_s, 500, 50, 0, 0, 0},
                   {5, 1, false, 2011, 2, u"ИСХД"_s, u"НР"_s, 700, 70, 0, 0, 0},
                   {6, 2, false, 2011, 3, u"ИСХД"_s, u"НР"_s, 300, 30, 0, 0, 0},
                   {7, 4, false, 2011, 1, u"КОРР"_s, u"ЕСХН"_s, 1000, 100, 0, 0, 0},
                   {8, 5, false, 2011, 1, u"КОРР"_s, u"УСЕН"_s, 2000, 200, 50, 0, 0},
                   {9, 4, false, 2012, 1, u"ИСХД"_s, u"ОЗОИ"_s, 1000, 220, 0, 220, 0},
                   {10, 5, false, 2013, 1, u"ИСХД"_s, u"ОЗОИ"_s, 800, 0, 0, 0, 0},
                   {17, 4, false, 2013, 1, u"ИСХД"_s, u"ФЛ"_s, 0, 2598, 779.40, 2598, 779.40},
                   {18, 5, false, 2013, 1, u"ИСХД"_s, u"ФЛ"_s, 0, 866, 259.80, 0, 0},
                   {11, 4, false, 2014, 1, u"ИСХД"_s, u"НР"_s, 1000, 140, 0, 0, 0},
                   {12, 5, false, 2014, 1, u"ИСХД"_s, u"ОЗОИ"_s, 500, 40, 30, 0, 0},
                   {13, 4, false, 2015, 1, u"ИСХД"_s, u"НР"_s, 0.25, -0.25, 0, 0, 0},
                   {14, 4, false, 2015, 2, u"ИСХД"_s, u"НР"_s, 0.25, -0.25, 0, 0, 0},
                   {15, 4, true, 2016, 1, u"ИСХД"_s, u"НР"_s, 100, 10, 0, 0, 0},
                   {16, 5, false, 2016, 1, u"ИСХД"_s, u"НР"_s, 200, 20, 0, 0, 0}});
    }

    // The cells of the calculation that the build made other than 0.
    QStringList cellsOf(qint64 numDoc) const
    {
        QStringList filled;
        DbfTable t;
        t.open(base.databasePath(), u"rsv1.dbf"_s);
        for (t.first(); !t.eof(); t.next()) {
            if (t.value(u"num_doc").toLongLong() != numDoc)
                continue;
            for (int field = 0; field < t.fieldCount(); ++field) {
                const QString name = t.field(field).name.toLower();
                if (name.startsWith(u"s_"_s) && t.value(field).toDouble() != 0)
                    filled << name + u'=' + t.value(field).toString();
            }
        }
        return filled;
    }
};

TEST_F(Rsv1BuildTest, BuildsFromTheFormsOfThePeriodOrSaysWhyNot)
{
    const QString built = u"Документ РСВ-1 сформирован."_s;
    const QString none = u"Не найдено ни одной формы индивидуальных\rсведений по указанным параметрам.\r"
                         u"Документ РСВ-1 НЕ сформирован!"_s;
    struct Case {
        const char* name;
        QString year;
        QString period;
        QString message;
        int kol_zl = 0;
        QStringList rows;  // tarif2|201|202|241|242
        QString cells;     // the cells of the calculation other than 0
        // These defaults serve the cases that end before them. The cases are initialised by
        // position, so one that needs its own korr has to give all the fields before it.
        QString tipSved = u"ИСХОДНЫЕ"_s;
        QString kateg = u"ВСЕ"_s;
        QString forma = u"ВСЕ"_s;
        QString tarif = u"01"_s;
        int korr = 0;
    };
    const Case cases[] = {
        {"2010 has no first quarter", u"2010"_s, u"3 - 1 КВАРТАЛ"_s,
         u"В 2010 году нет ИС за 1 квартал.\rДокумент РСВ-1 не может быть сформирован\rпо данным индивидцальных сведений"_s, 0, {}, {}},
        {"nor a third", u"2010"_s, u"9 - 9 МЕСЯЦЕВ"_s,
         u"В 2010 году нет ИС за 3 квартал.\rДокумент РСВ-1 не может быть сформирован\rпо данным индивидцальных сведений"_s, 0, {}, {}},
        {"the first half-year of 2010, without the person lacking a questionnaire", u"2010"_s, u"6 - ПОЛУГОДИЕ"_s,
         built, 1, {u"01|1000|0|100|20"_s}, u"s_140_3=100 s_140_4=20 s_201_3=1000 s_241_3=100 s_242_3=20"_s},
        {"the same key again", u"2010"_s, u"6 - ПОЛУГОДИЕ"_s, kDuplicate, 0, {}, {}},
        {"the year 2010: both half-years; born 31.12.1966 and 01.01.1967", u"2010"_s, u"12 - ГОД"_s, built, 2,
         {u"01|1000|2000|300|80"_s}, u"s_140_3=250 s_140_4=80 s_201_3=1000 s_202_3=2000 s_241_3=300 s_242_3=80"_s},
        {"a half-year of 2011 of the initial forms alone: two quarters; no birth date, no payments; the corrections "
         "of the first quarter named",
         u"2011"_s, u"6 - ПОЛУГОДИЕ"_s,
         built + u"\rНе учтены корректирующие и отменяющие формы периода (2):\rГ: КОРР за 1 квартал 2011\r"
                 u"Д: КОРР за 1 квартал 2011"_s,
         2,
         {u"01|700|0|120|0"_s}, u"s_201_3=700 s_241_3=120"_s},
        {"ЕСХН and УСЕН in 2011", u"2011"_s, u"3 - 1 КВАРТАЛ"_s, built, 2,
         {u"01|0|0|200|50"_s, u"02|0|0|100|0"_s, u"04|1000|0|0|0"_s, u"05|0|2000|0|0"_s},
         u"s_201_3=1000 s_202_3=2000 s_241_3=300 s_242_3=50"_s, u"КОРРЕКТИРУЮЩИЕ"_s},
        {"every kind as it stands: the half-year's initial forms and the corrections of its first quarter",
         u"2011"_s, u"6 - ПОЛУГОДИЕ"_s, built, 4,
         {u"01|700|0|320|50"_s, u"02|0|0|100|0"_s, u"04|1000|0|0|0"_s, u"05|0|2000|0|0"_s},
         u"s_201_3=1700 s_202_3=2000 s_241_3=420 s_242_3=50"_s, u"ВСЕ"_s, u"ВСЕ"_s, u"ВСЕ"_s, u"01"_s, 1},
        {"only ОЗОИ with contributions", u"2012"_s, u"3 - 1 КВАРТАЛ"_s, built, 1, {u"02|0|0|220|0"_s},
         u"s_140_3=220 s_241_3=220 s_301_3=1000"_s},
        {"only ОЗОИ without contributions; the ФЛ forms named, not counted", u"2013"_s, u"3 - 1 КВАРТАЛ"_s,
         built + u"\rНе включены формы категорий, которых нет в РСВ-1:\rФЛ — 2 формы."_s, 1, {u"03|0|800|0|0"_s},
         u"s_202_3=800"_s},
        {"НР with ОЗОИ", u"2014"_s, u"3 - 1 КВАРТАЛ"_s, built, 2, {u"01|1000|0|140|0"_s},
         u"s_201_3=1000 s_241_3=140 s_302_3=500 s_341_3=40 s_342_3=30"_s},
        {"one category", u"2014"_s, u"3 - 1 КВАРТАЛ"_s, built, 1, {u"01|1000|0|140|0"_s},
         u"s_201_3=1000 s_241_3=140"_s, u"ИСХОДНЫЕ"_s, u"НР"_s, u"ВСЕ"_s, u"01"_s, 1},
        {"sums of ±0.5; one person in two quarters is one insured person", u"2015"_s, u"6 - ПОЛУГОДИЕ"_s, built, 1,
         {u"01|1|0|-1|0"_s}, u"s_201_3=1 s_241_3=-1"_s},
        {"only the marked forms", u"2016"_s, u"3 - 1 КВАРТАЛ"_s, built, 1, {u"01|100|0|10|0"_s},
         u"s_201_3=100 s_241_3=10"_s, u"ИСХОДНЫЕ"_s, u"ВСЕ"_s, u"ТОЛЬКО ОТМЕЧЕННЫЕ"_s},
        {"no form found", u"2016"_s, u"3 - 1 КВАРТАЛ"_s, none, 0, {}, {}, u"ОТМЕНЯЮЩИЕ"_s, u"ВСЕ"_s, u"ВСЕ"_s, u"01"_s, 5},
        {"a one-character tariff", u"2016"_s, u"3 - 1 КВАРТАЛ"_s, built, 2, {u"01|100|200|30|0"_s},
         u"s_201_3=100 s_202_3=200 s_241_3=30"_s, u"ИСХОДНЫЕ"_s, u"ВСЕ"_s, u"ВСЕ"_s, u"7"_s},
        {"its key again", u"2016"_s, u"3 - 1 КВАРТАЛ"_s, kDuplicate, 0, {}, {}, u"ИСХОДНЫЕ"_s, u"ВСЕ"_s, u"ВСЕ"_s, u"7"_s},
    };

    TfRsv1* list = open();
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(UiHarness::text(list, u"Tip_sved"_s), u"ВСЕ"_s) << "the forms as they stand, unless one kind is chosen";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A build closes the panel and a refusal leaves it open, so it is opened only when it is
        // not there. All the inputs are then set anew, so that nothing from the case before can
        // carry over.
        if (!visible(list, u"RzPanel4"_s))
            UiHarness::click(list, u"RzBitBtn12"_s);
        UiHarness::setText(list, u"Tip_doc"_s, u"СЗВ-6"_s);
        UiHarness::setText(list, u"kateg"_s, c.kateg);
        UiHarness::setText(list, u"Tip_sved"_s, c.tipSved);
        UiHarness::setText(list, u"forma"_s, c.forma);
        UiHarness::setText(list, u"Year_f"_s, c.year);
        UiHarness::setText(list, u"Period_f"_s, c.period);
        UiHarness::setText(list, u"Korr_f"_s, QString::number(c.korr));
        UiHarness::setText(list, u"Tarif_f"_s, c.tarif);
        // Read before the click: a refusal must use up no number and add no row, and a build must
        // take exactly one number.
        const QString before = counter();
        const qsizetype calculations = numbers(u"rsv1.dbf"_s).size();

        answer({box::accept});
        UiHarness::click(list, u"RzBitBtn13"_s);
        EXPECT_EQ(ui.boxes().lastText(), c.message);
        // Compared by its beginning, because a successful build may add notes on forms it left
        // out.
        if (!c.message.startsWith(built)) {
            EXPECT_EQ(counter(), before) << "no number taken";
            EXPECT_EQ(numbers(u"rsv1.dbf"_s).size(), calculations);
            EXPECT_TRUE(visible(list, u"RzPanel4"_s));
            continue;
        }
        EXPECT_FALSE(visible(list, u"RzPanel4"_s));
        // The counter now holds the number of the new calculation, which is used to find its rows.
        const qint64 n = counter().toLongLong();
        EXPECT_EQ(n, before.toLongLong() + 1);
        // The fixed 1 is tip_plat. Here kol_zl counts persons and not forms: the two forms of 2015
        // belong to one person and give 1.
        EXPECT_EQ(rowsOf(u"rsv1.dbf"_s, n, {u"check"_s, u"year"_s, u"korr"_s, u"tarif"_s, u"kol_zl"_s, u"tip_plat"_s, u"d_zapol"_s}),
                  QStringList{u"false|%1|%2|%3|%4|1|%5"_s.arg(c.year).arg(c.korr).arg(c.tarif).arg(c.kol_zl).arg(
                      QDate::currentDate().toString(Qt::ISODate))});
        EXPECT_EQ(cellsOf(n).join(u' '), c.cells);
        EXPECT_EQ(rowsOf(u"rsv1ras.dbf"_s, n, {u"tarif2"_s, u"s_201_3"_s, u"s_202_3"_s, u"s_241_3"_s, u"s_242_3"_s}), c.rows);
    }
}

} // namespace
} // namespace vorn::rsv1_test
