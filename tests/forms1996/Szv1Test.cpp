/*
 * Drives the list window of the yearly forms through its own controls and compares the grid, the
 * message boxes and the stored tables with a small filled database. The fixture fills the tables
 * first, then openOn opens the window and moves it to a person by family name. The grid shows only
 * the chosen person and year, so marking and deleting are also checked in the tables. Answers to
 * message boxes are queued before the click that raises them.
 */
#include "forms1996/Szv1.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vorn::test::szv1_test {
namespace {

using testing::UiHarness;

// АНДРЕЕВ (1) and ИВАНОВ (3). ИВАНОВ's forms 1 (1998, quarter value 0, initial) and 2 (1998,
// quarter value 2, corrective) have a main period each with an extra row (ids 10 and 20),
// form 3 is of 1999; АНДРЕЕВ has form 4 of 1999 and form 5 of 2000, which is marked.
class Szv1ListTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{1, 20, u"112-233-445 95"_s, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"АНДРЕЕВИЧ"_s},
                   {3, 123, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{1, QDate(1960, 1, 1)}, {3, QDate(1950, 5, 1)}});
        // Form 1 alone has the month, total and fill date columns; the other rows stop after
        // strah2. Its amounts fit together: 12000.00 accrued less 200.00 leaves 11800.00, and 28 %
        // of that is 3304.00. The print test looks for these figures.
        base.fill(u"szv1.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"money"_s,
                   u"check"_s, u"dohod"_s, u"strah"_s, u"strah2"_s, u"sum_03"_s, u"netr_03"_s, u"sum"_s, u"netr"_s,
                   u"d_zapol"_s},
                  {{1, 3, 1998, 0, u"ИСХД"_s, u"НР"_s, u"РУБ"_s, false, 11800.0, 3304.0, 118.0, 1000.0, 200.0,
                    12000.0, 200.0, QDate(1999, 1, 15)},
                   {2, 3, 1998, 2, u"КОРР"_s, u"НР"_s, u"РУБ"_s, false, 500.0, 140.0, 5.0},
                   {3, 3, 1999, 0, u"ИСХД"_s, u"НР"_s, u"РУБ"_s, false, 600.0, 168.0, 6.0},
                   {4, 1, 1999, 0, u"ИСХД"_s, u"НР"_s, u"РУБ"_s, false, 700.0, 196.0, 7.0},
                   {5, 1, 2000, 0, u"ИСХД"_s, u"НР"_s, u"РУБ"_s, true, 800.0, 224.0, 8.0}});
        const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s,
                                    u"d_end"_s,   u"ter_us"_s,   u"koef"_s,  u"us_tr"_s};
        base.fill(u"szv1s.dbf"_s, period,
                  {{1, 10, 1, QDate(1998, 1, 1), QDate(1998, 12, 31), u"РКС"_s, 1.5, u"ЗП12А"_s},
                   {2, 20, 1, QDate(1998, 4, 1), QDate(1998, 6, 30), QString(), 0.0, u"ЗП12Б"_s}});
        base.fill(u"szv1l.dbf"_s, period,
                  {{1, 10, 1, QDate(1998, 1, 1), QDate(1998, 12, 31), u"МКС"_s, 1.2, u"ЗП81"_s},
                   {2, 20, 1, QDate(1998, 4, 1), QDate(1998, 6, 30), QString(), 0.0, u"ЗП82"_s}});
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv1"_s}, {{3, 5}});
    }

    QStringList rows(const QString& table, const QStringList& fields) const
    {
        return tableRows(base.databasePath(), table, fields);
    }

    // Skips the first grid column and joins the next three, so form 1 reads as "1998 0 ИСХД":
    // year, quarter value and kind.
    static QStringList shownForms(const PersonFormsWindow* list)
    {
        QStringList shown;
        for (const QStringList& row : UiHarness::gridRows(*list->DBGridEh2))
            shown << row.mid(1, 3).join(u' ');
        return shown;
    }

    TfSzv1* openOn(const QString& family)
    {
        auto* list = ui.open<TfSzv1>();
        UiHarness::setText(list, u"RzEdit1"_s, family);
        // EXPECT, because ASSERT cannot be used in a function that returns a value; after a miss
        // the test goes on with the window on another person.
        EXPECT_EQ(list->Dbf_spis->asString(u"family"_s), family);
        return list;
    }
};

TEST_F(Szv1ListTest, ListsThePersonsFormsOfEveryYearOrOfTheChosenOne)
{
    TfSzv1* list = openOn(u"ИВАНОВ"_s);
    QStringList years;
    for (int i = 0; i < list->RzComboBox2->count(); ++i)
        years << list->RzComboBox2->itemText(i);
    EXPECT_EQ(years, (QStringList{u"Все"_s, u"1996"_s, u"1997"_s, u"1998"_s, u"1999"_s, u"2000"_s}));
    EXPECT_EQ(shownForms(list), (QStringList{u"1998 0 ИСХД"_s, u"1998 2 КОРР"_s, u"1999 0 ИСХД"_s}));
    EXPECT_EQ(UiHarness::gridRows(*list->DBGridEh2).first().mid(4),
              (QStringList{u"НР"_s, u"11800.00"_s, u"3304.00"_s, u"118.00"_s, u"15.01.1999"_s}));

    UiHarness::setText(list, u"RzComboBox2"_s, u"1998"_s);
    EXPECT_EQ(shownForms(list), (QStringList{u"1998 0 ИСХД"_s, u"1998 2 КОРР"_s})) << "every quarter value and kind";
    // The year stays at 1998 when the person changes, and АНДРЕЕВ has forms of 1999 and 2000 only,
    // so the grid is empty until 2000 is chosen.
    UiHarness::setText(list, u"RzEdit1"_s, u"АНДРЕЕВ"_s);
    EXPECT_TRUE(shownForms(list).isEmpty());
    UiHarness::setText(list, u"RzComboBox2"_s, u"2000"_s);
    EXPECT_EQ(shownForms(list), QStringList{u"2000 0 ИСХД"_s});

    ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn12"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Количество анкетных\rданных: 2 шт."_s);
    list->leave();
}

TEST_F(Szv1ListTest, MarksTheFormsOfOneYearOfEveryPersonAndClearsEveryYear)
{
    TfSzv1* list = openOn(u"ИВАНОВ"_s);
    UiHarness::setText(list, u"RzComboBox2"_s, u"1999"_s);
    // Two answers are queued at once: the clearing click further down raises a box too, and
    // nothing is pushed again before it.
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn10"_s);
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"num_doc"_s, u"check"_s}),
              (QStringList{u"1 false"_s, u"2 false"_s, u"3 true"_s, u"4 true"_s, u"5 true"_s}))
        << "the 1999 forms of both persons; the 2000 form keeps its mark";
    EXPECT_EQ(ui.boxes().lastText(), u"Все документы СЗВ-1 помечены."_s);
    EXPECT_EQ(shownForms(list), QStringList{u"1999 0 ИСХД"_s}) << "ranged again";

    // The year box still says 1999, yet form 5 of 2000 loses its mark as well: clearing does not
    // follow the chosen year, while marking does.
    UiHarness::click(list, u"RzBitBtn9"_s);
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"check"_s}), QStringList(5, u"false"_s));
    EXPECT_EQ(ui.boxes().lastText(), u"Все документы СЗВ-1 размечены."_s);
    list->leave();
}

TEST_F(Szv1ListTest, DeletingAFormKeepsThePeriodsOfThePersonsOtherFormOfTheSameYear)
{
    TfSzv1* list = openOn(u"ИВАНОВ"_s);
    UiHarness::setText(list, u"RzComboBox2"_s, u"1998"_s);
    // The deletion takes the current form and its question names only the year, so the test first
    // makes sure it stands on form 1. Form 2 has the same person and year; deleting by those
    // instead of num_doc would take it and its period rows too.
    ASSERT_EQ(list->Dbf_Szv1->asInteger(u"num_doc"_s), 1);
    ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Вы действительно хотите\rудалить индивидуальные сведения\rза 1998 год?"_s);
    EXPECT_EQ(shownForms(list), QStringList{u"1998 2 КОРР"_s});
    EXPECT_EQ(rows(u"szv1s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s}), QStringList{u"2 20"_s});
    EXPECT_EQ(rows(u"szv1l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s}), QStringList{u"2 20"_s});

    // The marked form of АНДРЕЕВ goes with "Удалить помеченных".
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(list, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Помеченные СЗВ-1 удалены\rв количестве: 1 форма."_s);
    // Form 1 went with the first deletion and form 5 with this one, although the list still stands
    // on ИВАНОВ and 1998: marked forms go whatever person and year are chosen.
    EXPECT_EQ(rows(u"szv1.dbf"_s, {u"num_doc"_s}), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
    list->leave();
}

TEST_F(Szv1ListTest, PrintsTheFormWithItsMonthsPeriodsAndSigners)
{
    // QFile::copy does not overwrite and returns false when the target exists, so the base's
    // report directory must not hold this template yet.
    ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/szv-1.fr3"_s),
                            QDir(base.reportPath()).filePath(u"szv-1.fr3"_s)));
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Reg_num"_s, u"087-001-000123"_s));
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Ruk1_fio"_s, u"СЕМЕНОВ С.С."_s));
    QTemporaryDir out;
    QStringList printed;
    bool rendered = false;
    // The lambda holds references to the three locals above, so it must be removed before they go
    // out of scope. The texts are taken and the PDF is written inside it, while the report is at
    // hand.
    setPreviewInterceptor([&](const Report& report) {
        printed << report.pageTexts().join(u'\n');
        rendered = report.renderToPdf(out.filePath(u"szv-1.pdf"_s));
    });
    TfSzv1* list = openOn(u"ИВАНОВ"_s);
    UiHarness::click(list, u"RzBitBtn7"_s);
    // Reset before the next ASSERT, as a failed ASSERT leaves the function at once and would keep
    // a lambda with dangling references installed.
    setPreviewInterceptor({});
    ASSERT_EQ(printed.size(), 1) << ui.boxes().lastText().toStdString();
    EXPECT_TRUE(rendered);
    EXPECT_GT(QFileInfo(out.filePath(u"szv-1.pdf"_s)).size(), 0);
    const QString& text = printed.first();
    for (const QString& expected :
         {u"Форма СЗВ-1"_s, u"123-456-789 64"_s, u"ИВАНОВ"_s, u"087-001-000123"_s, u"СЕМЕНОВ С.С."_s, u"1998"_s,
          u"12000.00"_s, u"200.00"_s, u"11800.00"_s, u"3304.00"_s, u"118.00"_s, u"01.01.1998"_s, u"ЗП12А"_s,
          u"РКС 1.5"_s, u"ЗП81"_s, u"МКС 1.2"_s, u"15.01.1999"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // ЗП12Б belongs to form 2, of the same person and year, so it would appear here if the periods
    // were picked by person and year.
    EXPECT_FALSE(text.contains(u"ЗП12Б"_s)) << "another form's period";
    list->leave();
}

} // namespace
} // namespace vorn::test::szv1_test
