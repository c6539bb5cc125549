// The two earnings pages of the dBase import window driven as a user: their checks in order,
// then a load through each.

#include "import/Import_Dbf.h"

#include "foundation/boxes/Boxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "tests/import/BaseRows.h"
#include "tests/import/DbfSourceFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::import_dbf_earnings_window_test {
namespace {

using testing::UiHarness;

const QString kDone = u"Импорт окончен."_s;
const QString kCodePageLine = u"|Информация. Кодировка файла: DOS (866)."_s;

// A step of filling a page in, and the check that refuses the load after it.
struct Check {
    std::function<void()> fill;
    QString message;
    QString focus;
};

// What the load writes: the form's table and fields, the main period's table and bounds; the
// page's list of what to do with an existing form.
struct Written {
    QString forms;
    QList<std::pair<QString, QString>> fields;
    QString periods;
    QString begin;
    QString end;
    QString existingList;
};

// ЕГОРОВ ИВАН ИВАНОВИЧ, person 7 with the personnel number 7, born 1960; the year 2008 of the
// SZV-4 forms, the periods 1 and 2 of 2011 and a category of each generation with rates, the
// older one's with a scale that the database INI turns on; a file of his earnings; the window
// open.
class Import_DbfEarningsWindowTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{7, 7, u"ЕГОРОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s}, {{7, u"МУЖСКОЙ"_s, QDate(1960, 1, 1)}});
        refill(base, u"ras_per.dbf"_s, {u"kod"_s, u"year"_s, u"kvartal"_s, u"period"_s},
               {{1, 2008, 0, 3}, {2, 2011, 1, 4}, {3, 2011, 2, 4}});
        refill(base, u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s},
               {{1, u"НР"_s, 3, 0}, {2, u"ОЗОР"_s, 5, 0}});
        refill(base, u"maximum.dbf"_s, {u"kod"_s, u"kod_regr"_s, u"year"_s, u"strah2"_s, u"nakop2"_s, u"gr_vznos"_s},
               {{1, 5, 2008, 10, 4, 0}, {2, 0, 2011, 16, 6, 463000}});
        refill(base, u"regres.dbf"_s, {u"kod_regr"_s, u"n_gr"_s, u"v_gr"_s, u"strah2_p"_s, u"nakop2_p"_s},
               {{5, 0, 0, 20, 1}});
        EXPECT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, u"Р"_s));
        const QString folder = QDir(ui.programDir()).filePath(u"SRC"_s);
        QDir().mkpath(folder);
        file = writeDbfSource(folder, u"zarp.dbf"_s,
                              {{u"TABNUM"_s, 'C', 10, 0}, {u"GOD"_s, 'C', 4, 0}, {u"SUMMA"_s, 'N', 12, 2}},
                              {{u"7"_s, u"2008"_s, 10000.0}});
        window = ui.open<TfImport_Dbf>();
    }

    void TearDown() override
    {
        if (TfImport_Dbf* open = openWindow<TfImport_Dbf>())
            open->leave();
        UiHarness::settle();
    }

    void showPage(int index) const { window->RzPageControl1->setCurrentIndex(index); }

    // Chooses the earnings file by the page's folder button.
    Check choose(int page, const QString& button, const QString& message, const QString& focus)
    {
        return {[this, page, button] {
                    showPage(page);
                    ui.dialogs().push(file);
                    UiHarness::click(window, button);
                },
                message, focus};
    }

    Check set(const QString& control, const QString& text, const QString& message, const QString& focus)
    {
        return {[this, control, text] { UiHarness::setText(window, control, text); }, message, focus};
    }

    // Each step in turn on the page, then "Загрузить": the step's check refuses with its box,
    // the page in front and the control focused, nothing started. After the `last` step the load
    // runs to "Импорт окончен." with the log in front and the window idle, writing what the page
    // says. Loaded again with "Не загружать данные", the form is kept.
    void fillInAndLoad(int page, const QString& button, const QList<Check>& checks, const std::function<void()>& last,
                       const Written& written)
    {
        const QString& formTable = written.forms;
        for (const Check& check : checks) {
            SCOPED_TRACE(check.message.toStdString());
            showPage(page);
            check.fill();
            load(page, button);
            EXPECT_EQ(ui.boxes().texts(), QStringList({check.message}));
            EXPECT_EQ(window->RzPageControl1->currentIndex(), page);
            EXPECT_EQ(QApplication::focusWidget(), UiHarness::control(window, check.focus))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            EXPECT_EQ(window->Log.rowCount(), 2);
            EXPECT_TRUE(base.column(formTable, u"num"_s).isEmpty());
        }
        showPage(page);
        last();
        load(page, button, 1);
        EXPECT_EQ(ui.boxes().texts(), QStringList({kDone}));
        EXPECT_EQ(window->RzPageControl1->currentIndex(), 3) << "the log in front";
        EXPECT_TRUE(!window->RzPanel2->isVisible() && window->RzPageControl1->isEnabled()
                    && window->RzBitBtn1->isEnabled());
        EXPECT_EQ(window->Log.lines(),
                  QStringList({kCodePageLine, u"1|Информация. Данные загружены для ЕГОРОВ ИВАН ИВАНОВИЧ"_s,
                               u"1|Информация. Стаж добавлен."_s}));
        EXPECT_EQ(base.column(formTable, u"num"_s), QStringList({u"7"_s}));
        for (const auto& [field, value] : written.fields)
            EXPECT_EQ(base.column(formTable, field), QStringList({value})) << field.toStdString();
        EXPECT_EQ(base.column(written.periods, u"d_beg"_s), QStringList({written.begin}));
        EXPECT_EQ(base.column(written.periods, u"d_end"_s), QStringList({written.end}));

        showPage(page);
        UiHarness::setText(window, written.existingList, u"Не загружать данные"_s);
        load(page, button, 1);
        EXPECT_EQ(ui.boxes().texts(), QStringList({kDone}));
        EXPECT_EQ(window->Log.lines(),
                  QStringList({kCodePageLine, u"1|Сообщение. Данные не загружены для ЕГОРОВ ИВАН ИВАНОВИЧ."_s}));
    }

    void load(int page, const QString& button, int boxes = 1)
    {
        showPage(page);
        ui.boxes().forgetShown();
        for (int i = 0; i < boxes; ++i)
            ui.boxes().push(box::accept);
        UiHarness::click(window, button);
    }

    TfImport_Dbf* window = nullptr;
    QString file;
};

// The two choices of a page always hold one of their items for a user; the steps empty them
// directly to reach their checks.
TEST_F(Import_DbfEarningsWindowTest, TheSzv4PageChecksInOrderThenLoads)
{
    const QString existing = u"RzComboBox3"_s;
    const QString service = u"RzComboBox4"_s;
    const QString date = u"DBDateTimeEditEh1"_s;
    fillInAndLoad(
        1, u"RzBitBtn2"_s,
        {
            {[] {}, u"Необходимо выбрать\rDBF-файл для загрузки."_s, u"RzButtonEdit1"_s},
            choose(1, u"RzButtonEdit1Button"_s, u"Расчетный период должен быть указан."_s, u"Combo_ras_per"_s),
            set(u"Combo_ras_per"_s, u"2008"_s, u"Дата изменения должна быть указана."_s, date),
            set(date, u"30.12.2008"_s, u"Дата изменения должна быть\rне меньше 31.12.года отчета."_s, date),
            set(date, u"31.12.2008"_s, u"Основная категория должна быть указана."_s, u"Combo_kat_pl"_s),
            {[&] {
                 UiHarness::setText(window, u"Combo_kat_pl"_s, u"НР"_s);
                 UiHarness::setText(window, existing, QString());
             },
             u"Способ загрузки должен быть указан."_s, existing},
            {[&] {
                 UiHarness::setText(window, existing, u"Перезаписывать данные"_s);
                 UiHarness::setText(window, service, QString());
             },
             u"Добавление стажа должно быть указано."_s, service},
            set(service, u"Да"_s, u"Поле Страховой номер\rили Табельный номер\rдолжно быть указано"_s,
                u"RzComboBox5"_s),
            set(u"RzComboBox6"_s, u"TABNUM"_s, u"Поле Год должно быть указано."_s, u"RzComboBox7"_s),
            set(u"RzComboBox7"_s, u"GOD"_s, u"Поле Сумма должно быть указано."_s, u"RzComboBox8"_s),
        },
        [&] { UiHarness::setText(window, u"RzComboBox8"_s, u"SUMMA"_s); },
        {u"szv4.dbf"_s,
         {{u"period"_s, u"2008"_s}, {u"kateg"_s, u"НР"_s}, {u"d_zapol"_s, u"2008-12-31"_s}, {u"dohod"_s, u"10000"_s},
          {u"strah"_s, u"2000"_s}, {u"nakop"_s, u"100"_s}},
         u"szv4s.dbf"_s, u"2008-01-01"_s, u"2008-12-31"_s, existing});
}

TEST_F(Import_DbfEarningsWindowTest, TheSzv6PageChecksInOrderThenLoads)
{
    const QString existing = u"RzComboBox58"_s;
    const QString service = u"RzComboBox59"_s;
    fillInAndLoad(
        2, u"RzBitBtn5"_s,
        {
            {[] {}, u"Необходимо выбрать\rDBF-файл для загрузки."_s, u"RzButtonEdit3"_s},
            choose(2, u"RzButtonEdit3Button"_s, u"Календарный год должен быть указан."_s, u"Combo_ras_per2"_s),
            set(u"Combo_ras_per2"_s, u"2011"_s, u"Отчетный период должен быть указан."_s, u"Combo_period"_s),
            set(u"Combo_period"_s, u"2"_s, u"Дата изменения должна быть указана."_s, u"DBDateTimeEditEh3"_s),
            set(u"DBDateTimeEditEh3"_s, u"15.07.2011"_s, u"Основная категория должна быть указана."_s,
                u"Combo_kat_pl2"_s),
            {[&] {
                 UiHarness::setText(window, u"Combo_kat_pl2"_s, u"ОЗОР"_s);
                 UiHarness::setText(window, existing, QString());
             },
             u"Способ загрузки должен быть указан."_s, existing},
            {[&] {
                 UiHarness::setText(window, existing, u"Перезаписывать данные"_s);
                 UiHarness::setText(window, service, QString());
             },
             u"Добавление стажа должно быть указано."_s, service},
            set(service, u"Да"_s, u"Поле Страховой номер\rили Табельный номер\rдолжно быть указано"_s,
                u"RzComboBox60"_s),
            set(u"RzComboBox61"_s, u"TABNUM"_s, u"Поле Сумма должно быть указано."_s, u"RzComboBox63"_s),
        },
        [&] { UiHarness::setText(window, u"RzComboBox63"_s, u"SUMMA"_s); },
        {u"szv6.dbf"_s,
         {{u"period"_s, u"2011"_s}, {u"kvartal"_s, u"2"_s}, {u"kateg"_s, u"ОЗОР"_s}, {u"d_zapol"_s, u"2011-07-15"_s},
          {u"dohod"_s, u"10000"_s}, {u"strah"_s, u"1600"_s}, {u"nakop"_s, u"600"_s}, {u"str_upl"_s, u"1600"_s}},
         u"szv6s.dbf"_s, u"2011-04-01"_s, u"2011-06-30"_s, existing});
}

} // namespace
} // namespace vorn::test::import_dbf_earnings_window_test
