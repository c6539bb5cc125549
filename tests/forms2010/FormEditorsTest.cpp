#include "forms2010/Mass_stag2.h"
#include "forms2010/Spv.h"
#include "forms2010/Spv_red.h"
#include "forms2010/Szv6.h"
#include "forms2010/Szv6_red.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/Edits.h"
#include "refbooks/Kat_pl.h"
#include "refbooks/Ter_us.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"
#include "tests/support/tables/WholeDocuments.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTabWidget>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn::test::form_editors_test {
namespace {

using testing::UiHarness;

// АНДРЕЕВ (1, born 1960) with no forms yet, over the shipped periods, categories and rates
// (НР of 2011 for his age: 26 per cent insurance, nothing accumulative); an additional tariff
// of the forms' group; a special-conditions code and long-service grounds
// whose unit is the share of the rate, one ended before 2002.
class FormEditorTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        setTodayForTests(QDate(2011, 5, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{1, 20, u"112-233-445 95"_s, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"ПЕТРОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{1, QDate(1960, 1, 1)}});
        base.fill(u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s}, {{99, u"ПНЭД"_s, 5, 1}});
        base.fill(u"us_tr.dbf"_s, {u"kod"_s, u"kod_pfr"_s}, {{1, u"27-1"_s}});
        base.fill(u"v_let.dbf"_s, {u"kod"_s, u"kod_pfr"_s, u"ei"_s, u"d_end"_s},
                  {{1, u"ПЛЕТ"_s, u"ст"_s, QDate()}, {2, u"СТАРЫЙ"_s, u"ст"_s, QDate(2001, 12, 31)}});
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv6"_s, u"num_spv"_s}, {{1, 0, 0}});
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Osn_kat_pl"_s, u"НР"_s));
        ASSERT_TRUE(base.databaseIni().writeString(u"Szv6"_s, u"Koef_s_20112"_s, u"100"_s));
        ASSERT_TRUE(base.databaseIni().writeString(u"Szv6"_s, u"Koef_n_20112"_s, u"50"_s));
    }
    void TearDown() override { setTodayForTests({}); }

    // The counter past the forms a test stores, as a base that made them has it.
    void setLastFormNumber(qint64 number, QStringView counter = u"num_szv6") const
    {
        DbfTable counters;
        counters.open(base.databasePath(), u"num.dbf"_s);
        counters.first();
        counters.edit();
        counters.setValue(counter, number);
        counters.post();
    }

    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    // The rows of a table as "field=value" texts for the fields given.
    QStringList rows(const QString& table, const QStringList& fields) const
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        QStringList all;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const QString& field : fields) {
                const QVariant v = t.value(field);
                values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(u"dd.MM.yyyy"_s) : v.toString());
            }
            all << values.join(u' ');
        }
        return all;
    }

    QString tablePath(const QString& table) const { return DbfTable::findFile(base.databasePath(), table); }

    static void set(const QWidget* w, const QString& name, const QString& text) { UiHarness::setText(w, name, text); }
    static QString text(const QWidget* w, const QString& name) { return UiHarness::text(w, name); }
    static bool enabled(const QWidget* w, const QString& name) { return UiHarness::control(w, name)->isEnabled(); }

    // A click on the editor's page tab: 0 the main data, 1 the periods.
    static void page(const QWidget* w, int index)
    {
        UiHarness::control<QTabWidget>(w, u"RzPageControl1"_s)->setCurrentIndex(index);
    }

    // A main period accepted in its panel; the dates as typed, empty to keep the proposal.
    void addMainPeriod(QWidget* ed, const QString& begin, const QString& end)
    {
        page(ed, 1);
        UiHarness::click(ed, u"RzBitBtn3"_s);
        if (!begin.isEmpty())
            set(ed, u"DBDateTimeEditEh2"_s, begin);
        if (!end.isEmpty())
            set(ed, u"DBDateTimeEditEh3"_s, end);
        UiHarness::click(ed, u"RzBitBtn11"_s);
    }
};

TEST_F(FormEditorTest, EntersAnSzv6FormWithPeriodsSumsAndItsTypeOfService)
{
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->DocNumber, 1);
    EXPECT_EQ(text(ed, u"Sotr"_s), u"Сотрудник: АНДРЕЕВ АНДРЕЙ ПЕТРОВИЧ 112-233-445 95"_s);
    // May 2011: the year and the quarter that holds April; the category of the employer.
    EXPECT_EQ(text(ed, u"Combo_ras_per"_s), u"2011"_s);
    EXPECT_EQ(text(ed, u"Period"_s), u"2 - 2 КВАРТАЛ"_s);
    EXPECT_EQ(text(ed, u"Combo_kat_pl"_s), u"НР"_s);
    EXPECT_LT(ed->Combo_kat_pl->findText(u"ПНЭД"_s), 0) << "additional tariffs are not categories";
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh1"_s), u"20.05.2011"_s);
    EXPECT_FALSE(enabled(ed, u"Combo_ras_per_k"_s));
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit6"_s));

    // The income computes the accrued parts, the percentages the paid ones; a paid amount
    // off by a kopeck turns red.
    set(ed, u"RzSpinEdit2"_s, u"10000"_s);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit3->value(), 2600.0);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit4->value(), 0.0);
    set(ed, u"RzSpinEdit4"_s, u"600"_s);
    UiHarness::click(ed, u"RzBitBtn13"_s);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit8->value(), 2600.0);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit9->value(), 300.0);
    EXPECT_NE(ed->RzSpinEdit8->palette().color(QPalette::Text), QColor(Qt::red));
    set(ed, u"RzSpinEdit8"_s, u"2599.99"_s);
    EXPECT_EQ(ed->RzSpinEdit8->palette().color(QPalette::Text), QColor(Qt::red));
    set(ed, u"RzSpinEdit8"_s, u"2600"_s);

    // Two main periods of the second quarter: the first proposed whole, the next from the
    // day after the last; one starting on the last end is refused.
    addMainPeriod(ed, {}, u"15052011"_s);
    EXPECT_EQ(rows(u"szv6s.dbf"_s, {u"num_doc"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s}),
              QStringList{u"1 1 01.04.2011 15.05.2011"_s});
    UiHarness::click(ed, u"RzBitBtn3"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit19"_s), u"2"_s);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh2"_s), u"16.05.2011"_s);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh3"_s), u"30.06.2011"_s);
    EXPECT_FALSE(enabled(ed, u"RzBitBtn2"_s)) << "saving waits for the panel";
    const QList<std::pair<QString, QString>> refused = {
        {u"14052011"_s, u"Дата начала периода должна быть\rбольше даты окончания предыдущего периода."_s},
        {u"31032011"_s, u"Дата начала периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s}};
    for (const auto& [begin, message] : refused) {
        set(ed, u"DBDateTimeEditEh2"_s, begin);
        answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn11"_s);
        EXPECT_EQ(ui.boxes().lastText(), message);
    }
    set(ed, u"DBDateTimeEditEh2"_s, u"16052011"_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"01072011"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата окончания периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"30062011"_s);
    UiHarness::click(ed, u"RzBitBtn11"_s);
    EXPECT_TRUE(enabled(ed, u"RzBitBtn2"_s));

    // A preferential row of the second period: the territorial code picked from its book,
    // special conditions and a long-service ground typed.
    UiHarness::click(ed, u"RzBitBtn6"_s);
    EXPECT_EQ(text(ed, u"RzLabel24"_s), u"Для периода стажа: 16.05.2011 - 30.06.2011"_s);
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit1"_s));
    EXPECT_LT(ed->findChild<QComboBox*>(u"Combo_v_let"_s)->findText(u"СТАРЫЙ"_s), 0)
        << "a code ended before 2002 is not offered";
    UiHarness::click(ed, u"RzRapidFireButton2"_s);
    auto* book = openWindow<TfTer_us>();
    ASSERT_NE(book, nullptr);
    UiHarness::click(book, u"RzBitBtn7"_s); // the book's first code
    EXPECT_EQ(text(ed, u"Combo_Ter_us"_s), u"МКС"_s);
    EXPECT_TRUE(enabled(ed, u"RzSpinEdit1"_s));
    set(ed, u"RzSpinEdit1"_s, u"1.5"_s);
    set(ed, u"Combo_Us_tr"_s, u"27-1"_s);
    set(ed, u"Combo_v_let"_s, u"ПЛЕТ"_s);
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit15"_s));
    EXPECT_TRUE(enabled(ed, u"RzSpinEdit17"_s));
    set(ed, u"Combo_Dolgn"_s, u"ТОКАРЬ"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    EXPECT_EQ(rows(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"dop_stag"_s, u"d_beg"_s, u"ter_us"_s,
                                    u"koef"_s, u"us_tr"_s, u"v_let"_s, u"dolgn"_s}),
              QStringList{u"1 2 1 1 16.05.2011 МКС 1.5 27-1 ПЛЕТ ТОКАРЬ"_s});
    EXPECT_EQ(base.column(u"dolgn.dbf"_s, u"name"_s), QStringList{u"ТОКАРЬ"_s});

    // The checks of the header, each with its message; the form stays unsaved.
    page(ed, 0);
    set(ed, u"DBDateTimeEditEh1"_s, QString());
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата заполнения\rдолжна быть указана."_s);
    set(ed, u"DBDateTimeEditEh1"_s, u"20052011"_s);
    set(ed, u"RzComboBox3"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    set(ed, u"Combo_ras_per_k"_s, u"2011"_s);
    set(ed, u"Period_k"_s, u"2 - 2 КВАРТАЛ"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(),
              u"Корректируемый отчетный период\rдолжен быть меньше\rосновного отчетного периода."_s);
    set(ed, u"RzComboBox3"_s, u"ИСХОДНАЯ"_s);
    EXPECT_TRUE(base.column(u"szv6.dbf"_s, u"num_doc"_s).isEmpty());
    // The kind changed since the accumulative part was typed: it was derived anew.
    EXPECT_EQ(text(ed, u"RzSpinEdit4"_s), u"0.00"_s);
    set(ed, u"RzSpinEdit4"_s, u"600"_s);

    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr);
    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"periodk"_s, u"tip_sved"_s,
                                   u"kateg"_s, u"dohod"_s, u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s,
                                   u"d_zapol"_s, u"tip_szv"_s, u"ter_us"_s, u"koef"_s, u"tip_stag"_s, u"v_let"_s}),
              QStringList{u"1 1 2011 2 0 ИСХД НР 10000 2600 600 2600 300 20.05.2011 1 МКС 1.5 1 ПЛЕТ"_s});

    // A second initial form of the same period and category is refused.
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* second = openWindow<TfSzv6_red>();
    ASSERT_NE(second, nullptr);
    set(second, u"RzSpinEdit2"_s, u"500"_s);
    answer({box::accept, box::accept});
    UiHarness::click(second, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Форма с типом сведений: \rИСХОДНАЯ уже существует.\rФорма с данным типом "
                                     u"сведений,\rс данным расчетным периодом\rи категорией может быть только одна."_s);
    answer({box::discard});
    UiHarness::click(second, u"RzBitBtn1"_s);
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s), QStringList{u"1"_s});
}

// A sum typed whole or with one decimal shows both decimals once the cursor leaves it.
TEST_F(FormEditorTest, TypedSumsShowTwoDecimalsOnLeaving)
{
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    const std::pair<NumberEdit*, QString> typed[] = {
        {ed->RzSpinEdit2, u"10000"_s}, {ed->RzSpinEdit8, u"2600,5"_s}, {ed->RzSpinEdit9, u"0"_s}};
    for (const auto& [sum, digits] : typed) {
        UiHarness::type(sum, digits);
        EXPECT_EQ(sum->text(), digits == u"0"_s ? digits : QString(digits).replace(u',', u'.'));
        UiHarness::type(ed->DBDateTimeEditEh1, QString());
    }
    EXPECT_EQ(ed->RzSpinEdit2->text(), u"10000.00"_s);
    EXPECT_EQ(ed->RzSpinEdit8->text(), u"2600.50"_s);
    EXPECT_EQ(ed->RzSpinEdit9->text(), u"0.00"_s);
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
}

TEST_F(FormEditorTest, LeavingWithoutSavingKeepsAnEditedFormAndDropsANewOne)
{
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s,
                              u"strah"_s, u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s},
              {{7, 1, 2011, 1, u"ИСХД"_s, u"НР"_s, 140.0, 2, 2, u"СТАРЫЙ"_s}});
    base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
              {{7, 70, 1, QDate(2011, 1, 1), QDate(2011, 3, 31)}});
    base.fill(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"ter_us"_s},
              {{7, 70, 1, u"РКС"_s}});
    TfSzv6* list = ui.open<TfSzv6>();

    // Reopened: the stored header; the cancelling kind, confirmed, clears and locks the sums
    // and the periods, which stay until the form is saved.
    UiHarness::click(list, u"RzBitBtn3"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(text(ed, u"Period"_s), u"1 - 1 КВАРТАЛ"_s);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit3->value(), 140.0);
    answer({box::accept});
    set(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"При выборе типа сведений \"ОТМЕНЯЮЩАЯ\"\rзаписи о начислениях, взносах и\r"
                                     u"стаже будут удалены.\rВы согласны?"_s);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit3->value(), 0.0);
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit3"_s));
    EXPECT_FALSE(enabled(ed, u"RzBitBtn3"_s));
    EXPECT_TRUE(enabled(ed, u"Combo_ras_per_k"_s));
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    // Left unsaved: the old kind and sums; the type of service follows the periods.
    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"tip_sved"_s, u"strah"_s, u"tip_szv"_s, u"ter_us"_s}),
              QStringList{u"ИСХД 140 1 РКС"_s});
    EXPECT_EQ(base.column(u"szv6l.dbf"_s, u"num_doc"_s), QStringList{u"7"_s});

    // Cancelled and saved: the periods go with the save.
    UiHarness::click(list, u"RzBitBtn3"_s);
    ed = openWindow<TfSzv6_red>();
    answer({box::accept});
    set(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    set(ed, u"Combo_ras_per_k"_s, u"2010"_s);
    set(ed, u"Period_k"_s, u"2 - 2 ПОЛУГОДИЕ"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr);
    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"tip_sved"_s, u"periodk"_s, u"kvartalk"_s, u"strah"_s, u"tip_szv"_s, u"ter_us"_s}),
              QStringList{u"ОТМН 2010 2 0 2 "_s});
    EXPECT_TRUE(base.column(u"szv6s.dbf"_s, u"num_doc"_s).isEmpty());
    EXPECT_TRUE(base.column(u"szv6l.dbf"_s, u"num_doc"_s).isEmpty());

    // A new form left unsaved takes its periods with it; its number stays used.
    UiHarness::click(list, u"RzBitBtn2"_s);
    ed = openWindow<TfSzv6_red>();
    addMainPeriod(ed, {}, {});
    EXPECT_EQ(base.column(u"szv6s.dbf"_s, u"num_doc"_s), QStringList{u"1"_s});
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    EXPECT_TRUE(base.column(u"szv6s.dbf"_s, u"num_doc"_s).isEmpty());
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s), QStringList{u"7"_s});
    EXPECT_EQ(base.column(u"num.dbf"_s, u"num_szv6"_s), QStringList{u"1"_s});
}

// A stored form of either kind saved unchanged keeps its header: kopecks, blank sums shown and
// written as zeros, no corrected period as 0, the composition date of the SPV-1; the fill date
// is today's.
TEST_F(FormEditorTest, AStoredFormSavedUnchangedKeepsItsHeader)
{
    const QStringList stored = {u"num_doc"_s, u"num"_s,   u"period"_s,  u"kvartal"_s, u"tip_sved"_s,
                                u"kateg"_s,   u"dohod"_s, u"strah"_s,   u"str_upl"_s, u"d_zapol"_s};
    const QStringList periodFields = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s};
    const QVariantList form = {7, 1, 2011, 1, u"ИСХД"_s, u"НР"_s, 1000.5, 260.13, 100.25, QDate(2011, 4, 10)};
    base.fill(u"szv6.dbf"_s, stored + QStringList{u"periodk"_s, u"kvartalk"_s}, {form + QVariantList{0, 0}});
    base.fill(u"spv.dbf"_s, stored + QStringList{u"d_sostav"_s}, {form + QVariantList{QDate(2011, 3, 31)}});
    for (const QString& periods : {u"szv6s.dbf"_s, u"spvs.dbf"_s})
        base.fill(periods, periodFields, {{7, 70, 1, QDate(2011, 1, 1), QDate(2011, 3, 31)}});

    const auto resave = [this](QWidget* list, auto* (*opened)()) {
        UiHarness::click(list, u"RzBitBtn3"_s);
        QWidget* ed = opened();
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(text(ed, u"RzSpinEdit4"_s), u"0.00"_s) << "a blank sum shows 0";
        UiHarness::click(ed, u"RzBitBtn2"_s);
        EXPECT_EQ(opened(), nullptr) << "saved";
    };
    resave(ui.open<TfSzv6>(), &openWindow<TfSzv6_red>);
    resave(ui.open<TfSpv>(), &openWindow<TfSpv_red>);

    const QStringList sums = {u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s,   u"dohod"_s,
                              u"strah"_s,  u"nakop"_s,   u"str_upl"_s,  u"nak_upl"_s, u"d_zapol"_s};
    EXPECT_EQ(rows(u"szv6.dbf"_s, sums + QStringList{u"periodk"_s, u"kvartalk"_s, u"str_don"_s, u"nak_don"_s}),
              QStringList{u"2011 1 ИСХД НР 1000.5 260.13 0 100.25 0 20.05.2011 0 0 0 0"_s});
    EXPECT_EQ(rows(u"spv.dbf"_s, sums + QStringList{u"d_sostav"_s}),
              QStringList{u"2011 1 ИСХД НР 1000.5 260.13 0 100.25 0 20.05.2011 31.03.2011"_s});
}

// The periods of a cancelling form go in the same write as its header: a save that fails
// (the header table meets a full disk) keeps them, and the next save takes them away.
TEST_F(FormEditorTest, ACancellingSaveThatFailsKeepsThePeriods)
{
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    addMainPeriod(ed, {}, {});
    page(ed, 0);
    answer({box::accept});
    set(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    set(ed, u"Combo_ras_per_k"_s, u"2011"_s);
    set(ed, u"Period_k"_s, u"1 - 1 КВАРТАЛ"_s);
    const QStringList periods = rows(u"szv6s.dbf"_s, {u"num_doc"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s});
    ASSERT_EQ(periods, QStringList{u"1 1 01.04.2011 30.06.2011"_s});
    {
        const FileSizeLimit full(QFileInfo(tablePath(u"szv6.dbf"_s)).size());
        answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn2"_s);
    }
    EXPECT_TRUE(ui.boxes().lastText().contains(u"szv6.dbf"_s, Qt::CaseInsensitive)) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(openWindow<TfSzv6_red>(), ed) << "the editor stays open with what was entered";
    EXPECT_TRUE(base.column(u"szv6.dbf"_s, u"num_doc"_s).isEmpty());
    EXPECT_EQ(rows(u"szv6s.dbf"_s, {u"num_doc"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s}), periods);

    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr);
    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"num_doc"_s, u"tip_sved"_s, u"periodk"_s, u"kvartalk"_s}),
              QStringList{u"1 ОТМН 2011 1"_s});
    EXPECT_TRUE(base.column(u"szv6s.dbf"_s, u"num_doc"_s).isEmpty());
}

// A stored form of the second quarter with two main periods, the first with two preferential
// rows: saved cancelling, it drops its periods, each main period before its rows.
TEST_F(FormEditorTest, ACancellingSaveStoppedAtAnyWriteLeavesEachMainPeriodWholeOrOutOfReach)
{
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s},
              {{1, 1, 2011, 2, u"НР"_s, u"ИСХД"_s}});
    const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s};
    base.fill(u"szv6s.dbf"_s, period,
              {{1, 10, 1, QDate(2011, 4, 1), QDate(2011, 5, 15)}, {1, 11, 2, QDate(2011, 5, 16), QDate(2011, 6, 30)}});
    base.fill(u"szv6l.dbf"_s, period,
              {{1, 10, 1, QDate(2011, 4, 1), QDate(2011, 5, 15)},
               {1, 10, 2, QDate(2011, 4, 1), QDate(2011, 5, 15)},
               {1, 11, 1, QDate(2011, 5, 16), QDate(2011, 6, 30)}});

    const QList<PartLink> periodsOfMains = {{u"szv6l.dbf"_s, u"num_doc2"_s, u"szv6s.dbf"_s, u"num_doc2"_s}};
    expectWholeDocumentsAtEveryStop(
        base.databasePath(),
        [&] {
            TfSzv6* list = ui.open<TfSzv6>();
            UiHarness::click(list, u"RzBitBtn3"_s);
            auto* ed = openWindow<TfSzv6_red>();
            answer({box::accept});
            set(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
            set(ed, u"Combo_ras_per_k"_s, u"2011"_s);
            set(ed, u"Period_k"_s, u"1 - 1 КВАРТАЛ"_s);
            UiHarness::click(ed, u"RzBitBtn2"_s);
        },
        {}, periodsOfMains);

    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"num_doc"_s, u"tip_sved"_s}), QStringList{u"1 ОТМН"_s});
    EXPECT_TRUE(base.column(u"szv6s.dbf"_s, u"num_doc"_s).isEmpty());
    EXPECT_TRUE(base.column(u"szv6l.dbf"_s, u"num_doc"_s).isEmpty());
}

// For the category ФЛ the contributions come from the minimum wage over the main periods
// (4330 a month in 2011, 26 per cent for his age: 1125.80), computed again as each period is
// accepted: every day of a period counts.
TEST_F(FormEditorTest, TheCategoryFLComputesItsContributionsAgainAfterEachMainPeriod)
{
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    set(ed, u"RzSpinEdit2"_s, u"10000"_s);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit3->value(), 2600.0);
    set(ed, u"Combo_kat_pl"_s, u"ФЛ"_s);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit2->value(), 0.0);
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit2"_s));
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit3->value(), 0.0) << "no period yet";

    // 01.04 to 15.05: all of April and 15/31 of May.
    addMainPeriod(ed, {}, u"15052011"_s);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit3->value(), 1670.54);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit4->value(), 0.0);
    // And 16.05 to 30.06: 16/31 of May and all of June, the whole quarter together.
    addMainPeriod(ed, {}, {});
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit3->value(), 3377.40);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit4->value(), 0.0);

    // "Расчет" by hand gives the same, whatever the income field held.
    page(ed, 0);
    ed->RzSpinEdit3->setValue(1);
    UiHarness::click(ed, u"Rasch_vznos"_s);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit3->value(), 3377.40);
    UiHarness::click(ed, u"RzBitBtn13"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"kateg"_s, u"dohod"_s, u"strah"_s, u"nakop"_s, u"str_upl"_s}),
              QStringList{u"ФЛ 0 3377.4 0 3377.4"_s});
}

// An initial form's period chosen after its income, or before: the fourth quarter of 2011 takes
// what the cap (463000) leaves after the first and third quarters' 300000 and 100000, 63000 at
// 26 % = 16380.00, in the SZV-6 editor and in the SPV-1 editor, whose forms share the cap.
TEST_F(FormEditorTest, AnInitialFormsSumsFollowItsPeriodWhateverTheOrderTyped)
{
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s},
              {{7, 1, 2011, 1, u"НР"_s, u"ИСХД"_s, 300000}, {8, 1, 2011, 3, u"НР"_s, u"ИСХД"_s, 100000}});
    setLastFormNumber(8);
    const auto typeForm = [this](QWidget* ed, bool periodFirst) {
        if (periodFirst)
            set(ed, u"Period"_s, u"4 - 4 КВАРТАЛ"_s);
        set(ed, u"RzSpinEdit2"_s, u"200000"_s);
        if (!periodFirst) {
            EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"42380.00"_s) << "the second quarter: 26 % of 163000";
            set(ed, u"Period"_s, u"4 - 4 КВАРТАЛ"_s);
        }
        EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"16380.00"_s);
    };
    for (const bool periodFirst : {false, true}) {
        SCOPED_TRACE(periodFirst ? "period first" : "income first");
        TfSzv6* szv6 = ui.open<TfSzv6>();
        UiHarness::click(szv6, u"RzBitBtn2"_s);
        auto* ed = openWindow<TfSzv6_red>();
        ASSERT_NE(ed, nullptr);
        typeForm(ed, periodFirst);
        answer({box::accept}); // no service periods
        UiHarness::click(ed, u"RzBitBtn2"_s);
        ASSERT_EQ(openWindow<TfSzv6_red>(), nullptr) << ui.boxes().lastText().toStdString();
        EXPECT_EQ(rows(u"szv6.dbf"_s, {u"kvartal"_s, u"strah"_s}).last(), u"4 16380"_s);
        {
            DbfTable forms; // the next order types the same form again
            forms.open(base.databasePath(), u"szv6.dbf"_s);
            forms.last();
            forms.remove();
        }
        szv6->leave();

        TfSpv* spv = ui.open<TfSpv>();
        UiHarness::click(spv, u"RzBitBtn2"_s);
        auto* spvEd = openWindow<TfSpv_red>();
        ASSERT_NE(spvEd, nullptr);
        typeForm(spvEd, periodFirst);
        answer({box::discard});
        UiHarness::click(spvEd, u"RzBitBtn1"_s);
        spv->leave();
    }
}

// The income typed computes the part of it that the cap of the year (463000) leaves after the
// first quarter as its forms now state it: 300000 corrected to 450000; another category's form
// has a cap of its own.
// A category chosen in its book after the income was typed: the sums follow it at once, as they
// follow a category chosen in the list. 26 % of 10000.00.
TEST_F(FormEditorTest, TheSumsFollowACategoryPickedFromItsBook)
{
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    UiHarness::click(ed, u"RzRapidFireButton16"_s);
    set(ed, u"RzSpinEdit2"_s, u"10000"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"0.00"_s) << "no category, nothing derived";
    UiHarness::click(ed, u"RzRapidFireButton15"_s);
    auto* categories = openWindow<TfKat_pl>();
    ASSERT_NE(categories, nullptr);
    Dataset& rows = *categories->DBGridEh1->dataset();
    for (rows.first(); !rows.eof() && rows.asString(u"kod_kat"_s) != u"НР"_s;)
        rows.next();
    ASSERT_FALSE(rows.eof());
    UiHarness::click(categories, u"RzBitBtn9"_s);
    ASSERT_EQ(text(ed, u"Combo_kat_pl"_s), u"НР"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"2600.00"_s);
    EXPECT_EQ(text(ed, u"RzLabel_rates"_s), u"Расчет по тарифам 2011 года"_s);
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
}

TEST_F(FormEditorTest, TheCalculationTakesWhatTheCapOfTheYearLeaves)
{
    base.fill(u"szv6.dbf"_s,
              {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"periodk"_s, u"kvartalk"_s, u"kateg"_s,
               u"tip_sved"_s, u"dohod"_s},
              {{7, 1, 2011, 1, 0, 0, u"НР"_s, u"ИСХД"_s, 300000}, {8, 1, 2011, 2, 2011, 1, u"НР"_s, u"КОРР"_s, 450000},
               {9, 1, 2011, 1, 0, 0, u"СХ"_s, u"ИСХД"_s, 100000}});
    base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv6"_s, u"num_spv"_s}, {{1, 9, 0}});
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(text(ed, u"Period"_s), u"2 - 2 КВАРТАЛ"_s);
    set(ed, u"RzSpinEdit2"_s, u"20000"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"3380.00"_s) << "26 % of 13000";
    set(ed, u"RzSpinEdit2"_s, u"10000"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"2600.00"_s) << "within what is left";
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
}

// A correction of 2010 typed in 2011 takes 2010's rates and cap (415000 at 20 % for his age)
// against 2010 as it stands, and charges in addition what its half-year accrued less before it;
// the user may still change what it charges.
TEST_F(FormEditorTest, ACorrectionOf2010TakesTheRulesOf2010AndChargesWhatItsPeriodLacked)
{
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s,
                              u"strah"_s},
              {{7, 1, 2010, 1, u"НР"_s, u"ИСХД"_s, 300000, 60000}, {8, 1, 2010, 2, u"НР"_s, u"ИСХД"_s, 300000, 23000}});
    setLastFormNumber(8);
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    set(ed, u"RzComboBox3"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    set(ed, u"Combo_ras_per_k"_s, u"2010"_s);
    set(ed, u"Period_k"_s, u"2 - 2 ПОЛУГОДИЕ"_s);
    set(ed, u"RzSpinEdit2"_s, u"210000"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"23000.00"_s) << "20 % of the 115000 the first half-year left";
    EXPECT_EQ(text(ed, u"RzLabel_rates"_s), u"Расчет по тарифам 2010 года"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit6"_s), u"0.00"_s) << "the half-year accrued as much";
    set(ed, u"RzSpinEdit2"_s, u"100000"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"20000.00"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit6"_s), u"-3000.00"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit7"_s), u"0.00"_s);
    set(ed, u"RzSpinEdit6"_s, u"-2000"_s);
    answer({box::accept}); // no service periods
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr);
    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"num_doc"_s, u"period"_s, u"kvartal"_s, u"periodk"_s, u"kvartalk"_s,
                                   u"tip_sved"_s, u"strah"_s, u"str_don"_s})
                  .last(),
              u"9 2011 2 2010 2 КОРР 20000 -2000"_s);
}

// The same correction of 2010's second half-year for a person born in 1975: 2010's 14 % + 6 %
// of 126000, and as ФЛ six months of 2010's minimum wage of 4330 at 14 % + 6 %, where 2011's
// rules gave 25200.00 / 7560.00 and 5196.00.
TEST_F(FormEditorTest, ACorrectionOf2010TakesTheRatesOf2010OfEachAgeAndCategory)
{
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
              {{2, 21, u"123-456-789 64"_s, u"БОРИСОВ"_s, u"БОРИС"_s, u"БОРИСОВИЧ"_s}});
    base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{2, QDate(1975, 5, 5)}});
    struct Case { QString category, income, strah, nakop; };
    const Case cases[] = {{u"НР"_s, u"126000"_s, u"17640.00"_s, u"7560.00"_s},
                          {u"ФЛ"_s, QString(), u"3637.20"_s, u"1558.80"_s}};
    TfSzv6* list = ui.open<TfSzv6>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString());
        UiHarness::grid(list, u"DBGridEh1"_s)->datasetModel()->moveTo(1);
        UiHarness::click(list, u"RzBitBtn2"_s);
        auto* ed = openWindow<TfSzv6_red>();
        ASSERT_NE(ed, nullptr);
        ASSERT_TRUE(text(ed, u"Sotr"_s).contains(u"БОРИСОВ"_s));
        set(ed, u"RzComboBox3"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
        set(ed, u"Combo_ras_per_k"_s, u"2010"_s);
        set(ed, u"Period_k"_s, u"2 - 2 ПОЛУГОДИЕ"_s);
        set(ed, u"Combo_kat_pl"_s, c.category);
        if (c.income.isEmpty())
            addMainPeriod(ed, {}, {}); // the whole corrected half-year
        else
            set(ed, u"RzSpinEdit2"_s, c.income);
        EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), c.strah);
        EXPECT_EQ(text(ed, u"RzSpinEdit4"_s), c.nakop);
        answer({box::discard});
        UiHarness::click(ed, u"RzBitBtn1"_s);
    }
}

// A cancelling form takes back what its period accrued, and keeps it when opened again.
TEST_F(FormEditorTest, ACancellingFormTakesBackWhatItsPeriodAccrued)
{
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s,
                              u"strah"_s, u"nakop"_s},
              {{7, 1, 2011, 1, u"НР"_s, u"ИСХД"_s, 30000, 7800, 0.5}});
    setLastFormNumber(7);
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    answer({box::accept});
    set(ed, u"RzComboBox3"_s, u"ОТМЕНЯЮЩАЯ"_s);
    set(ed, u"Combo_ras_per_k"_s, u"2011"_s);
    set(ed, u"Period_k"_s, u"1 - 1 КВАРТАЛ"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit6"_s), u"-7800.00"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit7"_s), u"-0.50"_s);
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit6"_s));
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr);
    const QStringList fields{u"num_doc"_s, u"tip_sved"_s, u"strah"_s, u"str_don"_s, u"nak_don"_s};
    EXPECT_EQ(rows(u"szv6.dbf"_s, fields).last(), u"8 ОТМН 0 -7800 -0.5"_s);

    UiHarness::grid(list, u"DBGridEh2"_s)->datasetModel()->moveTo(1);
    UiHarness::click(list, u"RzBitBtn3"_s);
    ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(text(ed, u"RzSpinEdit6"_s), u"-7800.00"_s);
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(rows(u"szv6.dbf"_s, fields).last(), u"8 ОТМН 0 -7800 -0.5"_s);
}

// A first quarter saved with more income leaves less of the cap (463000, 26 %) to the later
// quarters: they are named with their accruals as they stand and as the cap now gives them,
// and recomputed when the user wants; their paid sums stay. A quarter the cap left nothing
// saves with no sums after saying so.
TEST_F(FormEditorTest, SavingAnEarlierQuarterNamesTheLaterOnesWhoseAccrualChanged)
{
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s,
                              u"strah"_s, u"str_upl"_s},
              {{7, 1, 2011, 1, u"НР"_s, u"ИСХД"_s, 200000, 52000, 52000},
               {8, 1, 2011, 2, u"НР"_s, u"ИСХД"_s, 200000, 52000, 52000},
               {9, 1, 2011, 3, u"НР"_s, u"ИСХД"_s, 200000, 16380, 16380}});
    const QStringList fields{u"num_doc"_s, u"strah"_s, u"str_upl"_s};
    const QString question = u"Остаток предела базы для начисления взносов\rизменился для более поздних форм "
                             u"сотрудника\rза 2011 год:\r"
                             u"СЗВ-6 ИСХД за 2 квартал 2011: 52000.00 / 0.00 -> 42380.00 / 0.00\r"
                             u"СЗВ-6 ИСХД за 3 квартал 2011: 16380.00 / 0.00 -> 0.00 / 0.00\r"
                             u"Пересчитать начисленные взносы этих форм?"_s;
    TfSzv6* list = ui.open<TfSzv6>();
    const auto saveFirstQuarter = [&](int answered) {
        UiHarness::grid(list, u"DBGridEh2"_s)->datasetModel()->moveTo(0);
        UiHarness::click(list, u"RzBitBtn3"_s);
        auto* ed = openWindow<TfSzv6_red>();
        ASSERT_NE(ed, nullptr);
        set(ed, u"RzSpinEdit2"_s, u"300000"_s);
        EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"78000.00"_s);
        answer({box::accept, answered}); // no service periods; the later quarters
        UiHarness::click(ed, u"RzBitBtn2"_s);
        EXPECT_EQ(ui.boxes().lastText(), question);
        EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr);
    };
    saveFirstQuarter(box::cancel);
    EXPECT_EQ(rows(u"szv6.dbf"_s, fields),
              (QStringList{u"7 78000 52000"_s, u"8 52000 52000"_s, u"9 16380 16380"_s}));
    saveFirstQuarter(box::accept);
    EXPECT_EQ(rows(u"szv6.dbf"_s, fields),
              (QStringList{u"7 78000 52000"_s, u"8 42380 52000"_s, u"9 0 16380"_s}));

    UiHarness::grid(list, u"DBGridEh2"_s)->datasetModel()->moveTo(2);
    UiHarness::click(list, u"RzBitBtn3"_s);
    auto* third = openWindow<TfSzv6_red>();
    ASSERT_NE(third, nullptr);
    set(third, u"RzSpinEdit8"_s, u"0"_s);
    answer({box::accept, box::accept});
    UiHarness::click(third, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts().mid(ui.boxes().texts().size() - 2),
              (QStringList{u"Предел базы для начисления взносов за год исчерпан."_s,
                           u"Так как указан тип сведений\rИСХОДНАЯ или КОРРЕКТИРУЮЩАЯ,\rто стаж должен быть заполнен.\r"
                           u"Вы действительно хотите сохранить документ\rбез введенного стажа?"_s}));
    EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr);
    EXPECT_EQ(rows(u"szv6.dbf"_s, fields).last(), u"9 0 0"_s);
}

// An SPV-1 form of the fourth quarter gets what the SZV-6 forms of the first three left of
// the cap: 463000 - 400000 = 63000 at 26 %.
TEST_F(FormEditorTest, AnSpv1FormTakesWhatTheYearsSzv6FormsLeaveOfTheCap)
{
    setTodayForTests(QDate(2011, 12, 20));
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s},
              {{7, 1, 2011, 1, u"НР"_s, u"ИСХД"_s, 150000}, {8, 1, 2011, 2, u"НР"_s, u"ИСХД"_s, 150000},
               {9, 1, 2011, 3, u"НР"_s, u"ИСХД"_s, 100000}});
    TfSpv* list = ui.open<TfSpv>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSpv_red>();
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(text(ed, u"Period"_s), u"4 - 4 КВАРТАЛ"_s);
    set(ed, u"RzSpinEdit2"_s, u"150000"_s);
    EXPECT_EQ(text(ed, u"RzSpinEdit3"_s), u"16380.00"_s);
    EXPECT_EQ(text(ed, u"RzLabel_rates"_s), u"Расчет по тарифам 2011 года"_s);
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
}

TEST_F(FormEditorTest, AnSpv1FormNeedsItsCompositionDateAndKeepsToItsOwnPeriod)
{
    TfSpv* list = ui.open<TfSpv>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSpv_red>();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->findChild<QWidget*>(u"Combo_ras_per_k"_s), nullptr);
    EXPECT_EQ(ed->findChild<QWidget*>(u"RzSpinEdit6"_s), nullptr);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh4"_s), DateEdit::blankText);

    // Enter goes from the fill date on to the income, and on from a sum.
    QWidget* filled = UiHarness::control(ed, u"DBDateTimeEditEh1"_s);
    QWidget* income = UiHarness::control(ed, u"RzSpinEdit2"_s);
    filled->setFocus();
    UiHarness::key(filled, Qt::Key_Return);
    EXPECT_EQ(ed->focusWidget(), income);
    UiHarness::key(income, Qt::Key_Return);
    EXPECT_NE(ed->focusWidget(), income);

    // A corrective SPV-1 form has no corrected period: its periods keep to its own.
    set(ed, u"RzComboBox3"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    page(ed, 1);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh2"_s), u"01.04.2011"_s);
    set(ed, u"DBDateTimeEditEh3"_s, u"01072011"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn11"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата окончания периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s);
    UiHarness::click(ed, u"RzBitBtn12"_s);
    page(ed, 0);

    // The category ФЛ computes from the minimum wage and asks no zero-sum question.
    set(ed, u"RzComboBox3"_s, u"ИСХОДНАЯ"_s);
    set(ed, u"Combo_kat_pl"_s, u"ФЛ"_s);
    EXPECT_FALSE(enabled(ed, u"RzSpinEdit2"_s));
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Дата составления на\rдолжна быть указана."_s);
    set(ed, u"DBDateTimeEditEh4"_s, u"30062011"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts().last(), u"Так как указан тип сведений\rИСХОДНАЯ или КОРРЕКТИРУЮЩАЯ,\rто стаж должен "
                                         u"быть заполнен.\rВы действительно хотите сохранить документ\rбез "
                                         u"введенного стажа?"_s);
    EXPECT_EQ(openWindow<TfSpv_red>(), nullptr);
    EXPECT_EQ(rows(u"spv.dbf"_s, {u"num_doc"_s, u"kateg"_s, u"tip_sved"_s, u"d_sostav"_s, u"d_zapol"_s, u"tip_szv"_s}),
              QStringList{u"1 ФЛ ИСХД 30.06.2011 20.05.2011 2"_s});
    EXPECT_TRUE(base.column(u"szv6.dbf"_s, u"num_doc"_s).isEmpty());

    // Category БЕЗР with all sums 0 is asked.
    UiHarness::click(list, u"RzBitBtn3"_s);
    ed = openWindow<TfSpv_red>();
    EXPECT_EQ(text(ed, u"DBDateTimeEditEh4"_s), u"30.06.2011"_s);
    set(ed, u"Combo_kat_pl"_s, u"БЕЗР"_s);
    answer({box::cancel});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Так как указан тип сведений\rИСХОДНАЯ или КОРРЕКТИРУЮЩАЯ,\rто хотя бы"_s));
    EXPECT_NE(openWindow<TfSpv_red>(), nullptr);
}

// The type of service derived by the batch window, for both kinds. SZV-6 form 1: a territorial
// code alone in one row, the coefficients 1.4 then 1.15 over two main periods, a long-service
// ground only in the first; form 2: a special-conditions code alone; form 3: periods without
// preferential rows although its header said type 1. SPV-1 form 1 like SZV-6 form 2.
TEST_F(FormEditorTest, TheBatchWindowDerivesTheTypeOfServiceOfEveryForm)
{
    const QStringList header = {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s,
                                u"koef"_s};
    base.fill(u"szv6.dbf"_s, header,
              {{1, 1, 2011, 2, 2, QString(), 0.0}, {2, 1, 2011, 2, 2, QString(), 0.0},
               {3, 1, 2011, 1, 1, u"СТАРЫЙ"_s, 1.2}});
    base.fill(u"spv.dbf"_s, header, {{1, 1, 2011, 2, 2, QString(), 0.0}});
    const QStringList main = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s};
    base.fill(u"szv6s.dbf"_s, main, {{1, 10, 1}, {1, 11, 2}, {2, 20, 1}, {3, 30, 1}});
    base.fill(u"spvs.dbf"_s, main, {{1, 10, 1}});
    const QStringList extra = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"ter_us"_s, u"koef"_s, u"us_tr"_s,
                               u"its_ds"_s, u"v_let"_s};
    base.fill(u"szv6l.dbf"_s, extra,
              {{1, 10, 1, u"РКС"_s, 0.0, QString(), QString(), u"ПЛЕТ"_s},
               {1, 10, 2, QString(), 1.4, QString(), u"ДОП"_s, QString()},
               {1, 11, 1, QString(), 1.15, QString(), QString(), QString()},
               {2, 20, 1, QString(), 0.0, u"27-1"_s, QString(), QString()}});
    base.fill(u"spvl.dbf"_s, extra, {{1, 10, 1, QString(), 0.0, u"27-1"_s, QString(), QString()}});

    auto* window = childWindow<TfMass_stag2>(&ui.host());
    window->show();
    answer({box::accept});
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Определение типа стажа завершено."_s});
    EXPECT_EQ(window->RzProgressBar1->value(), 3);
    EXPECT_EQ(window->RzProgressBar2->value(), 0);
    UiHarness::click(window, u"RzBitBtn1"_s);

    const QStringList fields = {u"num_doc"_s, u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s, u"koef"_s, u"its_ds"_s,
                                u"v_let"_s};
    EXPECT_EQ(rows(u"szv6.dbf"_s, fields),
              (QStringList{u"1 1 1 РКС 1.15 ДОП ПЛЕТ"_s, u"2 1 1  0  "_s, u"3 2 2  0  "_s}));
    EXPECT_EQ(rows(u"spv.dbf"_s, fields), QStringList{u"1 2 2  0  "_s}) << "the SZV-6 run leaves SPV-1 alone";

    // Driven by the structure update: both kinds, no message, the window gone.
    TfMass_stag2::drive(&ui.host());
    UiHarness::settle();
    EXPECT_EQ(rows(u"spv.dbf"_s, fields), QStringList{u"1 1 1  0  "_s});
    EXPECT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_EQ(openWindow<TfMass_stag2>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

// A run that cannot open a table says which and gives the window back; driven by the
// structure update, the other kind still runs and the window still closes.
TEST_F(FormEditorTest, TheBatchWindowReportsATableItCannotOpen)
{
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_szv"_s}, {{1, 1, 2011, 1}});
    base.fill(u"spv.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_szv"_s}, {{1, 1, 2011, 1}});
    auto* window = childWindow<TfMass_stag2>(&ui.host());
    window->show();
    {
        DbfTable holder; // another program has the main periods to itself
        holder.open(base.databasePath(), u"szv6s.dbf"_s, DbfTable::Access::Exclusive);
        answer({box::accept});
        UiHarness::click(window, u"RzBitBtn2"_s);
    }
    ASSERT_EQ(ui.boxes().shown().size(), 1);
    EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning"_s);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"szv6s.dbf"_s, Qt::CaseInsensitive)) << ui.boxes().lastText().toStdString();
    for (const QString& button : {u"RzBitBtn1"_s, u"RzBitBtn2"_s, u"RzBitBtn3"_s})
        EXPECT_TRUE(enabled(window, button)) << button.toStdString();
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"tip_szv"_s), QStringList{u"1"_s}) << "nothing written";

    answer({box::accept});
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Определение типа стажа завершено."_s);
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"tip_szv"_s), QStringList{u"2"_s});
    UiHarness::click(window, u"RzBitBtn1"_s);

    ASSERT_TRUE(QFile::remove(tablePath(u"spvl.dbf"_s)));
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_szv"_s}, {{2, 1, 2011, 1}});
    answer({box::accept});
    TfMass_stag2::drive(&ui.host());
    UiHarness::settle();
    EXPECT_TRUE(ui.boxes().lastText().contains(u"spvl.dbf"_s, Qt::CaseInsensitive)) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"tip_szv"_s), (QStringList{u"2"_s, u"2"_s}));
    EXPECT_EQ(base.column(u"spv.dbf"_s, u"tip_szv"_s), QStringList{u"1"_s});
    EXPECT_EQ(openWindow<TfMass_stag2>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

// An unsaved form holds the keyboard over its list: thirty Tabs with Space on each stop stay on
// the editor (not on the person's deletion, a second editor or a second number of num.dbf) and
// the typed form stays; Enter in the year goes past its "..." and "X".
TEST_F(FormEditorTest, TheKeyboardGoesRoundAnUnsavedFormAndNeverReachesTheList)
{
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    set(ed, u"RzSpinEdit2"_s, u"10000"_s);
    typeRoundEditor(ed, u"RzBitBtn1"_s);
    ASSERT_EQ(openWindow<TfSzv6_red>(), ed);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit2->value(), 10000.0);

    page(ed, 0);
    ed->Combo_ras_per->setFocus();
    QWidget* next = UiHarness::keyOnFocus(ed, Qt::Key_Return);
    EXPECT_TRUE(ed->isAncestorOf(next));
    EXPECT_FALSE(next->objectName().startsWith(u"RzRapidFireButton"_s)) << next->objectName().toStdString();
    EXPECT_NE(next, ed->Combo_ras_per);
    answer({box::discard});
    ed->exit();
}

// An unsaved SPV-1 form holds the keyboard over its list as the SZV-6 form does.
TEST_F(FormEditorTest, TheKeyboardGoesRoundAnUnsavedSpv1FormAndNeverReachesTheList)
{
    TfSpv* list = ui.open<TfSpv>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSpv_red>();
    ASSERT_NE(ed, nullptr);
    set(ed, u"RzSpinEdit2"_s, u"150000"_s);
    typeRoundEditor(ed, u"RzBitBtn1"_s);
    ASSERT_EQ(openWindow<TfSpv_red>(), ed);
    EXPECT_DOUBLE_EQ(ed->RzSpinEdit2->value(), 150000.0);
    answer({box::discard});
    ed->exit();
}


// Enter leads where Tab does from every list, number box and tick box of both pages of a new
// SZV-6 form.
TEST_F(FormEditorTest, EnterMovesOnFromEveryListNumberAndTickBox)
{
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    for (const int index : {0, 1}) {
        page(ed, index);
        UiHarness::control(ed, u"RzBitBtn1"_s)->setFocus();
        EXPECT_EQ(UiHarness::enterStops(ed, 60), QStringList()) << "page " << index;
    }
    answer({box::discard});
    ed->exit();
}

// A period is corrected once in a reporting period and category, by a corrective or a
// cancelling form: a second one is refused naming the first; another corrected period,
// category or reporting period is free, and a stored correction saved again is itself. An
// SPV-1 form corrects its own period, and the SZV-6 forms do not count for it.
TEST_F(FormEditorTest, APeriodIsCorrectedOnceInAReportingPeriodAndCategory)
{
    setTodayForTests(QDate(2011, 8, 20));
    const QStringList header = {u"num_doc"_s, u"num"_s,   u"period"_s,   u"kvartal"_s, u"periodk"_s,
                                u"kvartalk"_s, u"kateg"_s, u"tip_sved"_s, u"dohod"_s,   u"strah"_s};
    base.fill(u"szv6.dbf"_s, header,
              {{7, 1, 2011, 3, 2011, 1, u"НР"_s, u"КОРР"_s, 10000, 2600},
               {8, 1, 2011, 3, 2011, 2, u"НР"_s, u"ОТМН"_s, 0, 0}});
    setLastFormNumber(8);
    const auto refusal = [](const QString& kind, const QString& period) {
        return u"Форма с типом сведений: \r"_s + kind + u" уже существует.\rКорректирующая или отменяющая форма\rза "_s
               + period + u"\rв данном отчетном периоде\rи категории может быть только одна."_s;
    };
    struct Case
    {
        QString kind, correctedYear, correctedPeriod, category, period;
        int questions; // answered with "Принять" before the refusal
        QString refused; // the message, empty when saved
    };
    // СХ has no rates of 2011: its sums stay 0, which is asked about too.
    const Case cases[] = {
        {u"КОРРЕКТИРУЮЩАЯ"_s, u"2011"_s, u"1 - 1 КВАРТАЛ"_s, u"НР"_s, {}, 1,
         refusal(u"КОРРЕКТИРУЮЩАЯ"_s, u"1 квартал 2011"_s)},
        {u"ОТМЕНЯЮЩАЯ"_s, u"2011"_s, u"1 - 1 КВАРТАЛ"_s, u"НР"_s, {}, 0, refusal(u"КОРРЕКТИРУЮЩАЯ"_s, u"1 квартал 2011"_s)},
        {u"КОРРЕКТИРУЮЩАЯ"_s, u"2011"_s, u"2 - 2 КВАРТАЛ"_s, u"НР"_s, {}, 1, refusal(u"ОТМЕНЯЮЩАЯ"_s, u"2 квартал 2011"_s)},
        {u"КОРРЕКТИРУЮЩАЯ"_s, u"2011"_s, u"1 - 1 КВАРТАЛ"_s, u"СХ"_s, {}, 2, {}},
        {u"КОРРЕКТИРУЮЩАЯ"_s, u"2010"_s, u"2 - 2 ПОЛУГОДИЕ"_s, u"НР"_s, {}, 1, {}},
        {u"КОРРЕКТИРУЮЩАЯ"_s, u"2011"_s, u"1 - 1 КВАРТАЛ"_s, u"НР"_s, u"4 - 4 КВАРТАЛ"_s, 1, {}},
    };
    TfSzv6* list = ui.open<TfSzv6>();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.correctedYear + u' ' + c.correctedPeriod + u' ' + c.category + u' '
                      + c.period)
                         .toStdString());
        UiHarness::click(list, u"RzBitBtn2"_s);
        auto* ed = openWindow<TfSzv6_red>();
        ASSERT_NE(ed, nullptr);
        if (!c.period.isEmpty())
            set(ed, u"Period"_s, c.period);
        set(ed, u"Combo_kat_pl"_s, c.category);
        const bool cancels = c.kind == u"ОТМЕНЯЮЩАЯ"_s;
        if (cancels)
            answer({box::accept});
        else
            set(ed, u"RzSpinEdit2"_s, u"10000"_s);
        set(ed, u"RzComboBox3"_s, c.kind);
        set(ed, u"Combo_ras_per_k"_s, c.correctedYear);
        set(ed, u"Period_k"_s, c.correctedPeriod);
        for (int question = 0; question < c.questions; ++question)
            answer({box::accept});
        if (!c.refused.isEmpty())
            answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn2"_s);
        if (c.refused.isEmpty()) {
            EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr) << ui.boxes().lastText().toStdString();
            continue;
        }
        EXPECT_EQ(ui.boxes().lastText(), c.refused);
        ASSERT_EQ(openWindow<TfSzv6_red>(), ed);
        EXPECT_EQ(ed->focusWidget(), ed->RzComboBox3);
        EXPECT_EQ(UiHarness::control<QTabWidget>(ed, u"RzPageControl1"_s)->currentIndex(), 0);
        answer({box::discard});
        UiHarness::click(ed, u"RzBitBtn1"_s);
    }
    EXPECT_EQ(base.column(u"szv6.dbf"_s, u"num_doc"_s), (QStringList{u"7"_s, u"8"_s, u"12"_s, u"13"_s, u"14"_s}));

    UiHarness::grid(list, u"DBGridEh2"_s)->datasetModel()->moveTo(0);
    UiHarness::click(list, u"RzBitBtn3"_s);
    auto* stored = openWindow<TfSzv6_red>();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(text(stored, u"RzComboBox3"_s) + u' ' + text(stored, u"Period_k"_s) + u' ' + text(stored, u"Combo_kat_pl"_s),
              u"КОРРЕКТИРУЮЩАЯ 1 - 1 КВАРТАЛ НР"_s)
        << "the form 7";
    answer({box::accept}); // no service periods
    UiHarness::click(stored, u"RzBitBtn2"_s);
    EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr) << ui.boxes().lastText().toStdString();

    base.fill(u"spv.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s,
                             u"dohod"_s, u"strah"_s},
              {{7, 1, 2011, 3, u"НР"_s, u"КОРР"_s, 10000, 2600}});
    setLastFormNumber(7, u"num_spv");
    TfSpv* spvList = ui.open<TfSpv>();
    for (const QString& kind : {u"КОРРЕКТИРУЮЩАЯ"_s, u"ИСХОДНАЯ"_s}) {
        SCOPED_TRACE(kind.toStdString());
        UiHarness::click(spvList, u"RzBitBtn2"_s);
        auto* ed = openWindow<TfSpv_red>();
        ASSERT_NE(ed, nullptr);
        set(ed, u"RzComboBox3"_s, kind);
        set(ed, u"DBDateTimeEditEh4"_s, u"30092011"_s);
        set(ed, u"RzSpinEdit2"_s, u"10000"_s);
        const bool refused = kind == u"КОРРЕКТИРУЮЩАЯ"_s;
        answer({box::accept}); // no service periods
        if (refused)
            answer({box::accept});
        UiHarness::click(ed, u"RzBitBtn2"_s);
        if (!refused) {
            EXPECT_EQ(openWindow<TfSpv_red>(), nullptr) << ui.boxes().lastText().toStdString();
            continue;
        }
        EXPECT_EQ(ui.boxes().lastText(), refusal(u"КОРРЕКТИРУЮЩАЯ"_s, u"3 квартал 2011"_s));
        answer({box::discard});
        UiHarness::click(ed, u"RzBitBtn1"_s);
    }
    EXPECT_EQ(base.column(u"spv.dbf"_s, u"tip_sved"_s), (QStringList{u"КОРР"_s, u"ИСХД"_s}));
}

// What a save in the fourth quarter of 2011 changes of the person's later periods: a correction
// sent in the third quarter is never rewritten but named as needing a new corrective form; the
// others are offered as before.
//   2010: the first half-year corrected to 350000 leaves 415000 - 350000 = 65000 of the cap to the
//   second, whose correction of the third quarter (210000, 23000.00) would now take 20 % of
//   65000 = 13000.00.
//   2011: the first quarter corrected to 300000 leaves 163000 to the second, whose correction of
//   the third quarter (200000, 52000.00) would now take 26 % of 163000 = 42380.00; the third
//   quarter's initial form (16380.00, 26 % of the 63000 left after 400000) gets nothing.
TEST_F(FormEditorTest, ALaterSaveNeverRewritesACorrectionSentInAnEarlierQuarter)
{
    setTodayForTests(QDate(2011, 11, 20));
    base.fill(u"szv6.dbf"_s,
              {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"periodk"_s, u"kvartalk"_s, u"kateg"_s,
               u"tip_sved"_s, u"dohod"_s, u"strah"_s},
              {{7, 1, 2010, 1, 0, 0, u"НР"_s, u"ИСХД"_s, 300000, 60000},
               {8, 1, 2010, 2, 0, 0, u"НР"_s, u"ИСХД"_s, 300000, 23000},
               {9, 1, 2011, 3, 2010, 2, u"НР"_s, u"КОРР"_s, 210000, 23000},
               {10, 1, 2011, 1, 0, 0, u"НР"_s, u"ИСХД"_s, 200000, 52000},
               {11, 1, 2011, 2, 0, 0, u"НР"_s, u"ИСХД"_s, 200000, 52000},
               {12, 1, 2011, 3, 2011, 2, u"НР"_s, u"КОРР"_s, 200000, 52000},
               {13, 1, 2011, 3, 0, 0, u"НР"_s, u"ИСХД"_s, 200000, 16380}});
    setLastFormNumber(13);
    const QString changed = u"Остаток предела базы для начисления взносов\rизменился для более поздних форм "
                            u"сотрудника\r"_s;
    struct Case
    {
        QString correctedYear, correctedPeriod, income;
        QString message;
        bool asks;
    };
    const Case cases[] = {
        {u"2010"_s, u"1 - 1 ПОЛУГОДИЕ"_s, u"350000"_s,
         changed + u"за 2010 год:\rСЗВ-6 КОРР за 2 полугодие 2010: нужна новая корректирующая форма"_s, false},
        {u"2011"_s, u"1 - 1 КВАРТАЛ"_s, u"300000"_s,
         changed + u"за 2011 год:\rСЗВ-6 КОРР за 2 квартал 2011: нужна новая корректирующая форма\r"
                   u"СЗВ-6 ИСХД за 3 квартал 2011: 16380.00 / 0.00 -> 0.00 / 0.00\r"
                   u"Пересчитать начисленные взносы остальных форм?"_s,
         true},
    };
    TfSzv6* list = ui.open<TfSzv6>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.correctedYear.toStdString());
        UiHarness::click(list, u"RzBitBtn2"_s);
        auto* ed = openWindow<TfSzv6_red>();
        ASSERT_NE(ed, nullptr);
        set(ed, u"RzComboBox3"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
        set(ed, u"Combo_ras_per_k"_s, c.correctedYear);
        set(ed, u"Period_k"_s, c.correctedPeriod);
        set(ed, u"RzSpinEdit2"_s, c.income);
        answer({box::accept, box::accept}); // no service periods; the later forms
        UiHarness::click(ed, u"RzBitBtn2"_s);
        EXPECT_EQ(openWindow<TfSzv6_red>(), nullptr);
        EXPECT_EQ(ui.boxes().lastText(), c.message);
        EXPECT_EQ(ui.boxes().shown().constLast().kind, c.asks ? u"TfWarning2"_s : u"TfWarning"_s);
    }
    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"num_doc"_s, u"strah"_s, u"str_don"_s}).mid(2),
              (QStringList{u"9 23000 0"_s, u"10 52000 0"_s, u"11 52000 0"_s, u"12 52000 0"_s, u"13 0 0"_s,
                           u"14 70000 10000"_s, u"15 78000 26000"_s}));
}

// --- whatever order a form is typed in ---

// What a user types into a new form, one field at a time.
enum class Step { Income, MainPeriod, Kind, CorrectedYear, CorrectedPeriod, Category };

// A new form of the third quarter of 2011, each step typed as a user can: the corrected year
// and period once the kind opens them, a main period of a correction within its corrected
// period, the income while the category and kind take it, a main period before a cancelling kind
// locks the periods (`before`).
struct TypingCase
{
    const char* name;
    int person;       // the list's row
    QString proposed; // the employer's category, which the step Category changes
    QString kind, correctedYear, correctedPeriod, category, income;
    QList<Step> steps;
    QList<std::pair<Step, Step>> before;
    int questions; // answered with "Принять" on saving
    QString label;
    QString stored; // kateg tip_sved periodk kvartalk dohod strah nakop str_don nak_don
};

// АНДРЕЕВ (born 1960): 2010's first half-year 300000 accrued 60000.00, the second 300000 accrued
// 23000.00 (20 % of the 115000 that the cap of 415000 left). A correction of the second with
// 210000 accrues 23000.00 again and charges nothing in addition.
// БОРИСОВА (born 1975): the second quarter of 2011 as "ФЛ" from 22.05.2011 to 30.06.2011, the
// minimum wage of 4330 at 20 % + 6 % (866.00 and 259.80 a month) over 10/31 of May and all of
// June: 866 × 41/31 = 1145.35, 259.80 × 41/31 = 343.61. Cancelled, these are taken back;
// corrected to the whole quarter, 3 × 866 = 2598.00 and 3 × 259.80 = 779.40 accrue, 1452.65 and
// 435.79 more.
const std::vector<TypingCase>& typingCases()
{
    static const std::vector<TypingCase> cases = {
        {"CorrectionOf2010", 0, u"СХ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"2010"_s, u"2 - 2 ПОЛУГОДИЕ"_s, u"НР"_s, u"210000"_s,
         {Step::Income, Step::Kind, Step::CorrectedYear, Step::CorrectedPeriod, Step::Category},
         {{Step::Kind, Step::CorrectedYear}, {Step::CorrectedYear, Step::CorrectedPeriod}},
         1, u"Расчет по тарифам 2010 года"_s, u"НР КОРР 2010 2 210000 23000 0 0 0"_s},
        {"CancellationOfFL", 1, u"НР"_s, u"ОТМЕНЯЮЩАЯ"_s, u"2011"_s, u"2 - 2 КВАРТАЛ"_s, u"ФЛ"_s, u"10000"_s,
         {Step::Income, Step::MainPeriod, Step::Kind, Step::CorrectedYear, Step::CorrectedPeriod, Step::Category},
         {{Step::Income, Step::Kind},
          {Step::Income, Step::Category},
          {Step::MainPeriod, Step::Kind},
          {Step::Kind, Step::CorrectedYear},
          {Step::CorrectedYear, Step::CorrectedPeriod}},
         0, u"Расчет по тарифам 2011 года"_s, u"ФЛ ОТМН 2011 2 0 0 0 -1145.35 -343.61"_s},
        {"CorrectionOfFL", 1, u"НР"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"2011"_s, u"2 - 2 КВАРТАЛ"_s, u"ФЛ"_s, u"10000"_s,
         {Step::Income, Step::MainPeriod, Step::Kind, Step::CorrectedYear, Step::CorrectedPeriod, Step::Category},
         {{Step::Income, Step::Category},
          {Step::Kind, Step::CorrectedYear},
          {Step::CorrectedYear, Step::CorrectedPeriod},
          {Step::CorrectedPeriod, Step::MainPeriod}},
         0, u"Расчет по тарифам 2011 года"_s, u"ФЛ КОРР 2011 2 0 2598 779.4 1452.65 435.79"_s},
    };
    return cases;
}

struct TypingOrder
{
    std::size_t typingCase = 0;
    QList<Step> steps;
};

// Every order of each case's steps that a user can type.
std::vector<TypingOrder> typingOrders()
{
    std::vector<TypingOrder> orders;
    for (std::size_t i = 0; i < typingCases().size(); ++i) {
        const TypingCase& c = typingCases()[i];
        QList<Step> steps = c.steps;
        std::sort(steps.begin(), steps.end());
        do {
            const bool typeable = std::ranges::all_of(c.before, [&steps](const std::pair<Step, Step>& pair) {
                return steps.indexOf(pair.first) < steps.indexOf(pair.second);
            });
            if (typeable)
                orders.push_back({i, steps});
        } while (std::next_permutation(steps.begin(), steps.end()));
    }
    return orders;
}

// "CorrectionOf2010_IKYCP": the case, then the steps by their initials.
std::string typingOrderName(const TypingOrder& order)
{
    std::string name = typingCases()[order.typingCase].name;
    name += '_';
    for (const Step step : order.steps)
        name += "IMKYPC"[int(step)];
    return name;
}

void PrintTo(const TypingOrder& order, std::ostream* out)
{
    *out << typingOrderName(order);
}

class TypingOrderTest : public FormEditorTest, public ::testing::WithParamInterface<TypingOrder>
{
protected:
    void SetUp() override
    {
        FormEditorTest::SetUp();
        setTodayForTests(QDate(2011, 8, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{2, 21, u"123-456-789 64"_s, u"БОРИСОВА"_s, u"ВЕРА"_s, u"ИВАНОВНА"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{2, QDate(1975, 5, 5)}});
        base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"kateg"_s, u"tip_sved"_s,
                                  u"dohod"_s, u"strah"_s, u"nakop"_s},
                  {{7, 1, 2010, 1, u"НР"_s, u"ИСХД"_s, 300000, 60000, 0.0},
                   {8, 1, 2010, 2, u"НР"_s, u"ИСХД"_s, 300000, 23000, 0.0},
                   {9, 2, 2011, 2, u"ФЛ"_s, u"ИСХД"_s, 0, 1145.35, 343.61}});
        base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
                  {{9, 90, 1, QDate(2011, 5, 22), QDate(2011, 6, 30)}});
        setLastFormNumber(9);
    }

    void typeStep(QWidget* ed, const TypingCase& c, Step step)
    {
        const auto choose = [&](const QString& list, const QString& item) {
            ASSERT_TRUE(enabled(ed, list)) << list.toStdString();
            set(ed, list, item);
        };
        switch (step) {
        case Step::Income:
            set(ed, u"RzSpinEdit2"_s, c.income);
            break;
        case Step::MainPeriod:
            addMainPeriod(ed, {}, {});
            page(ed, 0);
            break;
        case Step::Kind:
            if (c.kind == u"ОТМЕНЯЮЩАЯ"_s)
                answer({box::accept});
            choose(u"RzComboBox3"_s, c.kind);
            break;
        case Step::CorrectedYear:
            choose(u"Combo_ras_per_k"_s, c.correctedYear);
            break;
        case Step::CorrectedPeriod:
            choose(u"Period_k"_s, c.correctedPeriod);
            break;
        case Step::Category:
            choose(u"Combo_kat_pl"_s, c.category);
            break;
        }
    }
};

TEST_P(TypingOrderTest, StoresTheSameSumsWhateverOrderTheFieldsAreTypedIn)
{
    const TypingCase& c = typingCases()[GetParam().typingCase];
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Osn_kat_pl"_s, c.proposed));
    TfSzv6* list = ui.open<TfSzv6>();
    UiHarness::grid(list, u"DBGridEh1"_s)->datasetModel()->moveTo(c.person);
    UiHarness::click(list, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv6_red>();
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(text(ed, u"Period"_s), u"3 - 3 КВАРТАЛ"_s);
    ASSERT_EQ(text(ed, u"Combo_kat_pl"_s), c.proposed);
    for (const Step step : GetParam().steps)
        typeStep(ed, c, step);
    EXPECT_EQ(text(ed, u"RzLabel_rates"_s), c.label);
    for (int question = 0; question < c.questions; ++question)
        answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    ASSERT_EQ(openWindow<TfSzv6_red>(), nullptr) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(rows(u"szv6.dbf"_s, {u"kateg"_s, u"tip_sved"_s, u"periodk"_s, u"kvartalk"_s, u"dohod"_s, u"strah"_s,
                                   u"nakop"_s, u"str_don"_s, u"nak_don"_s})
                  .last(),
              c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, TypingOrderTest, ::testing::ValuesIn(typingOrders()),
                         [](const ::testing::TestParamInfo<TypingOrder>& info) { return typingOrderName(info.param); });

} // namespace
} // namespace vorn::test::form_editors_test
