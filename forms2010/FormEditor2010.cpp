/*
 * Runs the window in which one form of an employee is entered or changed, with or without a
 * corrected period as its description says. formShow fills the lists, loads the stored row or the
 * defaults, applies the rules of kind and category and then starts the derivation. From there a
 * changed field leads to follow, which hands the whole form to FormDerivation and shows the sums
 * and label it returns. m_opening and m_programSets keep sums set by the program from being taken
 * for typed ones. For a save, check settles and tests the sums, write fills the row and saved
 * deals with later forms.
 */
#include "forms2010/FormEditor2010.h"

#include "forms/FormEditorHelpers.h"
#include "forms/FormKinds.h"
#include "forms2010/ChangedAccruals.h"
#include "forms2010/Contributions2010.h"
#include "forms2010/EditedForm2010.h"
#include "forms2010/FormPeriods2010.h"
#include "forms2010/FormUniqueness.h"
#include "foundation/kit/Picking.h"
#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/Kat_pl.h"
#include "refbooks/Ras_per.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

constexpr double kMaxSum = 99999999999.0;
// Value of the column period in the rows of ras_per.dbf offered as years and as reporting periods
// of a form. The corrected period is chosen from the rows of its year whatever this column holds.
constexpr int kReportingGroup = 4;
// Value of the column period in the rows of kat_pl.dbf offered as categories; doptarif must be 0
// there as well.
constexpr int kCategoryGroup = 5;

// The category whose form holds no sums: applyCategoryRules sets them to 0 and locks them, and in
// a form with a corrected period sumsMayStayEmpty lets them pass without a question.
const QString kNoPayments = u"БЕЗР"_s;

// An option absent from the program INI counts as switched on.
bool memoryOption(const QString& key)
{
    return programContext().programIni().readBool(u"Memory"_s, key, true);
}

// The years of the reporting periods from 2010, each once, in the order of the tag year.
QStringList reportingYears2010()
{
    DbfDataset periods;
    openBaseTable(periods, u"ras_per.dbf"_s, u"year"_s);
    QStringList years;
    for (; !periods.eof(); periods.next()) {
        const QString year = periods.asString(u"year"_s);
        if (periods.asInteger(u"period"_s) == kReportingGroup && !years.contains(year))
            years << year;
    }
    return years;
}

// The main payer categories of the forms from 2010.
QStringList categories2010()
{
    DbfDataset categories;
    openBaseTable(categories, u"kat_pl.dbf"_s, u"kod_pfr"_s);
    QStringList codes;
    for (; !categories.eof(); categories.next())
        if (categories.asInteger(u"period"_s) == kCategoryGroup && categories.asInteger(u"doptarif"_s) == 0)
            codes << categories.asString(u"kod_kat"_s);
    return codes;
}

// The code comes from the item's data, since the visible text also carries the description.
// Without a choice it is blank, which toInt turns into 0, the code FormDerivation takes for a
// period not chosen.
QString periodValue(const QComboBox* periods)
{
    return periods->currentIndex() < 0 ? QString() : periods->currentData().toString();
}

// A text the list does not hold makes findText return -1, which leaves nothing chosen instead of
// keeping the former choice.
void selectText(QComboBox* list, const QString& text)
{
    list->setCurrentIndex(list->findText(text));
}

// The lower bound is 0 except for the additional charges, which may fall below it: a cancelling
// form that takes back an accrual of 1000 shows -1000.
NumberEdit* placeSum(QWidget* parent, const QString& name, const QRect& rect, bool negative = false)
{
    NumberEdit* sum = placeNumber(parent, name, rect, kMaxSum, 2, 1);
    sum->setRange(negative ? -9999999999.0 : 0, kMaxSum);
    return sum;
}

} // namespace

FormEditor2010::FormEditor2010(QWidget* parent, FormEditorDescription description)
    : EditorWindow(parent)
    , m_description(std::move(description))
{
    setObjectName(m_description.objectName);
    const EditorFrame editorFrame = placeEditorFrame(this, m_description.title, u"Основные данные"_s,
                                                     u"Основной и льготный стаж"_s);
    QFrame* frame = editorFrame.frame;
    RzPageControl1 = editorFrame.pages;
    QWidget* mainPage = editorFrame.first;
    QWidget* periodsPage = editorFrame.second;
    // The controls have to exist before bindFields pairs them with the columns of the form.
    buildMainPage(mainPage);
    bindFields();

    RzBitBtn2 = placeButton(frame, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(500, 468, 140, 32));
    RzBitBtn1 = placeButton(frame, u"RzBitBtn1"_s, u"Выход"_s, QRect(650, 468, 140, 32));
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &FormEditor2010::save);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &FormEditor2010::exit);

    // The periods get callbacks instead of values, so that the document number, the state of the
    // header and the governing period are those of the moment of the call. A change of the main
    // periods comes back through mainChanged, because the accrual of "ФЛ" follows them.
    periods = new FormPeriods2010({.window = this,
                                   .page = periodsPage,
                                   .kind = m_description.kind,
                                   .docNumber = [this] { return DocNumber; },
                                   .headerAllows = [this](bool adding) { return headerAllowsPeriods(adding); },
                                   .governing = [this] { return governing(); },
                                   .panelOpen = [this](bool open) { lock(open); },
                                   .mainChanged = [this] { follow(); }});
}

FormEditor2010::~FormEditor2010() = default;

void FormEditor2010::buildMainPage(QWidget* page)
{
    Sotr = placeLabel(page, QString(), QRect(10, 6, 770, 20));
    Sotr->setObjectName(u"Sotr"_s);
    placeLabel(page, u"Календарный год:"_s, QRect(10, 32, 150, 22));
    Combo_ras_per = placeList(page, u"Combo_ras_per"_s, QRect(160, 32, 80, 22));
    const PickButtons period =
        placePickButtons(page, Combo_ras_per->geometry(), u"RzRapidFireButton19"_s, u"RzRapidFireButton20"_s);
    placeLabel(page, u"Отчетный период:"_s, QRect(300, 32, 120, 22));
    Period = placeList(page, u"Period"_s, QRect(420, 32, 200, 22));
    connectHandler(Combo_ras_per, &QComboBox::activated, this, &FormEditor2010::Combo_ras_perChange);
    connectHandler(Period, &QComboBox::activated, this, &FormEditor2010::PeriodChange);
    connectHandler(period.pick, &QPushButton::clicked, this,
                   [this] { followPick(openPicker<TfRas_per>(this, [](TfRas_per& book) { book.lockGroup(3); })); });
    connectHandler(period.clear, &QPushButton::clicked, this, [this] {
        Combo_ras_per->setCurrentIndex(-1);
        // The handler hangs on activated, which a choice by the user emits and setCurrentIndex
        // does not, so it is called here directly.
        Combo_ras_perChange();
    });

    // Moves down with each optional row. With a corrected period the category stands at 88,
    // without one at 60 and the extra date at 88; either way the fill date comes to 116 and the
    // sums begin at 150.
    int top = 60;
    if (m_description.corrective) {
        placeLabel(page, u"Коррект. календарный год:"_s, QRect(10, top, 150, 22));
        Combo_ras_per_k = placeList(page, u"Combo_ras_per_k"_s, QRect(160, top, 80, 22));
        Combo_ras_per_k->setToolTip(u"Корректируемый календарный год"_s);
        placeLabel(page, u"Коррект. отчетный период:"_s, QRect(300, top, 160, 22));
        Period_k = placeList(page, u"Period_k"_s, QRect(460, top, 200, 22));
        Period_k->setToolTip(u"Корректируемый отчетный период"_s);
        connectHandler(Combo_ras_per_k, &QComboBox::activated, this, &FormEditor2010::Combo_ras_per_kChange);
        connectHandler(Period_k, &QComboBox::activated, this, &FormEditor2010::Period_kChange);
        top += 28;
    }

    placeLabel(page, u"Категория плательщика:"_s, QRect(10, top, 150, 22));
    Combo_kat_pl = placeList(page, u"Combo_kat_pl"_s, QRect(160, top, 80, 22));
    const PickButtons category =
        placePickButtons(page, Combo_kat_pl->geometry(), u"RzRapidFireButton15"_s, u"RzRapidFireButton16"_s);
    connectHandler(Combo_kat_pl, &QComboBox::activated, this, &FormEditor2010::Combo_kat_plChange);
    connectHandler(category.pick, &QPushButton::clicked, this, [this] {
        followPick(openPicker<TfKat_pl>(this, [](TfKat_pl& book) {
            book.PickDopTarif = 0;
            book.lockGroup(4);
        }));
    });
    connectHandler(category.clear, &QPushButton::clicked, this, [this] {
        Combo_kat_pl->setCurrentIndex(-1);
        Combo_kat_plChange();
    });

    placeLabel(page, u"Тип сведений:"_s, QRect(300, top, 100, 22));
    RzComboBox3 = new CodeComboBox(u"RzComboBox3"_s, page);
    RzComboBox3->addCoded(u"ИСХОДНАЯ"_s, formKind::initial);
    RzComboBox3->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, formKind::corrective);
    RzComboBox3->addCoded(u"ОТМЕНЯЮЩАЯ"_s, formKind::cancelling);
    RzComboBox3->setCurrentIndex(0);
    RzComboBox3->setGeometry(400, top, 180, 22);
    connectHandler(RzComboBox3, &QComboBox::activated, this, &FormEditor2010::RzComboBox4Change);
    top += 28;

    // This date exists only in forms without a corrected period; bindFields and check touch it
    // under the same condition.
    if (!m_description.corrective) {
        placeLabel(page, u"Дата составления на:"_s, QRect(10, top, 150, 22));
        DBDateTimeEditEh4 = new DateEdit(u"DBDateTimeEditEh4"_s, page);
        DBDateTimeEditEh4->setGeometry(160, top, 100, 22);
        top += 28;
    }
    placeLabel(page, u"Дата заполнения:"_s, QRect(10, top, 150, 22));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, page);
    DBDateTimeEditEh1->setGeometry(160, top, 100, 22);
    if (DBDateTimeEditEh4)
        connectHandler(DBDateTimeEditEh4, &QLineEdit::returnPressed, this,
                       [this] { DBDateTimeEditEh1->setFocus(); });
    top += 34;
    buildSums(page, top);

    // Enter in the fill date goes on to the income when that can take it; in the lists and
    // sums of the header it goes on to the next control.
    connectHandler(DBDateTimeEditEh1, &QLineEdit::returnPressed, this, [this] {
        if (RzSpinEdit2->isEnabled())
            RzSpinEdit2->setFocus();
    });
    // Done after buildSums, when the lists and sums of the page are in place to be found.
    for (QComboBox* list : page->findChildren<QComboBox*>())
        moveFocusOnEnter(list);
    for (NumberEdit* sum : sums())
        moveFocusOnEnter(sum);

    // The text of the description breaks its lines with carriage returns, which are turned into
    // line feeds for the label. Its top of 330 is where the last row of charges ends: 150 + 158 +
    // 22.
    auto* notice = placeLabel(page, QString(m_description.notice).replace(u'\r', u'\n'), QRect(10, 330, 770, 66));
    notice->setObjectName(u"RzLabel_notice"_s);
    notice->setWordWrap(true);
    notice->setStyleSheet(u"color: maroon;"_s);
}

void FormEditor2010::buildSums(QWidget* page, int top)
{
    const auto group = [page](const QString& caption, const QRect& rect) {
        auto* label = placeLabel(page, caption, rect);
        label->setStyleSheet(u"font-weight: bold;"_s);
    };
    group(m_description.corrective ? u"Начислено (для корр.форм: начислено+доначислено)"_s : u"Начислено"_s,
          QRect(10, top, 380, 20));
    placeLabel(page, u"Доход:"_s, QRect(10, top + 24, 150, 22));
    RzSpinEdit2 = placeSum(page, u"RzSpinEdit2"_s, QRect(160, top + 24, 130, 22));
    placeLabel(page, u"Страховая часть:"_s, QRect(10, top + 50, 150, 22));
    RzSpinEdit3 = placeSum(page, u"RzSpinEdit3"_s, QRect(160, top + 50, 130, 22));
    placeLabel(page, u"Накопительная часть:"_s, QRect(10, top + 76, 150, 22));
    RzSpinEdit4 = placeSum(page, u"RzSpinEdit4"_s, QRect(160, top + 76, 130, 22));
    auto* calculate = placeButton(page, u"Rasch_vznos"_s, u"Расчет"_s, QRect(300, top + 50, 80, 48));
    connectHandler(calculate, &QPushButton::clicked, this, &FormEditor2010::Rasch_vznosClick);

    group(u"Уплачено (для корр.форм: указ.по данным исх.формы)"_s, QRect(400, top, 380, 20));
    placeLabel(page, u"Страховая часть:"_s, QRect(400, top + 24, 150, 22));
    RzSpinEdit8 = placeSum(page, u"RzSpinEdit8"_s, QRect(550, top + 24, 130, 22));
    placeLabel(page, u"Накопительная часть:"_s, QRect(400, top + 50, 150, 22));
    RzSpinEdit9 = placeSum(page, u"RzSpinEdit9"_s, QRect(550, top + 50, 130, 22));
    auto* paid = placeButton(page, u"RzBitBtn13"_s, u"(Начислено) Х (% уплаты) -> Уплачено"_s,
                             QRect(400, top + 76, 280, 26));
    connectHandler(paid, &QPushButton::clicked, this, &FormEditor2010::RzBitBtn13Click);

    // The accrued parts, and below them the additional charges, share RzSpinEdit3Change, which
    // tells them apart by the sender. Income and paid parts have handlers of their own, because
    // the paid parts have no part in the derivation.
    connectHandler(RzSpinEdit2, &NumberEdit::textChanged, this, &FormEditor2010::RzSpinEdit2Change);
    connectHandler(RzSpinEdit3, &NumberEdit::textChanged, this, &FormEditor2010::RzSpinEdit3Change);
    connectHandler(RzSpinEdit4, &NumberEdit::textChanged, this, &FormEditor2010::RzSpinEdit3Change);
    connectHandler(RzSpinEdit8, &NumberEdit::textChanged, this, &FormEditor2010::RzSpinEdit8Change);
    connectHandler(RzSpinEdit9, &NumberEdit::textChanged, this, &FormEditor2010::RzSpinEdit9Change);
    RzLabel_rates = placeLabel(page, QString(), QRect(400, top + 108, 380, 20));
    RzLabel_rates->setObjectName(u"RzLabel_rates"_s);

    // The two charge fields are created only for forms with a corrected period. Code that uses
    // them has to test the description first, or go through sums(), which leaves them out
    // otherwise.
    if (!m_description.corrective)
        return;
    group(u"В том числе доначислено (для корректировки)"_s, QRect(10, top + 108, 380, 20));
    placeLabel(page, u"Страховая часть:"_s, QRect(10, top + 132, 150, 22));
    RzSpinEdit6 = placeSum(page, u"RzSpinEdit6"_s, QRect(160, top + 132, 130, 22), true);
    placeLabel(page, u"Накопительная часть:"_s, QRect(10, top + 158, 150, 22));
    RzSpinEdit7 = placeSum(page, u"RzSpinEdit7"_s, QRect(160, top + 158, 130, 22), true);
    connectHandler(RzSpinEdit6, &NumberEdit::textChanged, this, &FormEditor2010::RzSpinEdit3Change);
    connectHandler(RzSpinEdit7, &NumberEdit::textChanged, this, &FormEditor2010::RzSpinEdit3Change);
    // An emptied additional charge is a zero one.
    for (NumberEdit* charge : {RzSpinEdit6, RzSpinEdit7})
        connectHandler(charge, &NumberEdit::editingFinished, this, [charge] {
            if (charge->text().isEmpty())
                charge->setText(u"0"_s);
        });
}

// The corrected period (0 for none), the reporting period's code and the fill date, which is
// today's also for a stored form, are written by hand.
void FormEditor2010::bindFields()
{
    // The column period takes the calendar year, while the code within the year goes to kvartal,
    // which is not bound because the list shows more than the code.
    std::vector<std::pair<QWidget*, const char16_t*>> bound = {
        {Combo_ras_per, u"period"}, {Combo_kat_pl, u"kateg"},  {RzComboBox3, u"tip_sved"}, {RzSpinEdit2, u"dohod"},
        {RzSpinEdit3, u"strah"},    {RzSpinEdit4, u"nakop"},   {RzSpinEdit8, u"str_upl"},  {RzSpinEdit9, u"nak_upl"}};
    if (m_description.corrective)
        bound.insert(bound.end(), {{RzSpinEdit6, u"str_don"}, {RzSpinEdit7, u"nak_don"}});
    else
        bound.push_back({DBDateTimeEditEh4, u"d_sostav"});
    for (const auto& [control, field] : bound)
        fields.bind(control, QString::fromUtf16(field));
}

// The dataset belongs to the host window and is looked up by the name in the description, so the
// parent has to hold one of that name.
Dataset& FormEditor2010::forms() const
{
    return hostDataset(parentWidget(), m_description.formsDataset);
}

bool FormEditor2010::kindIs(const QString& code) const
{
    return RzComboBox3->code() == code;
}

// Code that clears or locks the sums goes through this list, so a new sum field has to be added
// here to follow the rules of kind and category.
QList<NumberEdit*> FormEditor2010::sums() const
{
    QList<NumberEdit*> all = {RzSpinEdit2, RzSpinEdit3, RzSpinEdit4, RzSpinEdit8, RzSpinEdit9};
    if (m_description.corrective)
        all << RzSpinEdit6 << RzSpinEdit7;
    return all;
}

// The order matters: the lists are filled before the stored texts are selected in them, the period
// lists after the year they depend on, the rules run on the loaded values, and the derivation
// starts from what the rules left.
void FormEditor2010::formShow()
{
    const Dataset& employee = hostDataset(parentWidget(), u"Dbf_spis"_s);
    QStringList names;
    for (const QString& field : {u"family"_s, u"name"_s, u"father"_s, u"snils"_s})
        names << employee.asString(field).trimmed();
    Sotr->setText(u"Сотрудник: "_s + names.join(u' '));

    periods->open();
    DBDateTimeEditEh1->setDate(today());
    RzPageControl1->setCurrentIndex(0);
    setItems(Combo_kat_pl, categories2010());
    const QStringList years = reportingYears2010();
    setItems(Combo_ras_per, years);
    if (m_description.corrective)
        setItems(Combo_ras_per_k, years);

    if (EditMode == 1) {
        const Dataset& form = forms();
        fields.load(form);
        // Loading has set the year but runs no change handler for it, so the periods of that year
        // are filled here before the stored code can be found among them.
        fillPeriods(Period, Combo_ras_per->currentText(), true);
        Period->setCurrentIndex(Period->findData(form.asString(u"kvartal"_s)));
        if (m_description.corrective) {
            selectText(Combo_ras_per_k, form.asString(u"periodk"_s));
            fillPeriods(Period_k, Combo_ras_per_k->currentText(), false);
            Period_k->setCurrentIndex(Period_k->findData(form.asString(u"kvartalk"_s)));
        }
    } else {
        const QDate now = today();
        // In January the work is still on the year before: January 2012 offers 2011, February 2012
        // offers 2012. selectNewPeriod counts on this when it takes January for the last period.
        selectText(Combo_ras_per, QString::number(now.month() == 1 ? now.year() - 1 : now.year()));
        const QString category =
            programContext().databaseIni().readString(u"Rekviz"_s, u"Osn_kat_pl"_s, QString());
        // A default category from the database INI that the list does not offer is passed over, so
        // that the list keeps the choice it has.
        if (Combo_kat_pl->findText(category) >= 0)
            selectText(Combo_kat_pl, category);
        fillPeriods(Period, Combo_ras_per->currentText(), true);
        selectNewPeriod();
    }

    // Run before the derivation starts, so that the sums recorded there are those left after
    // clearing and locking, and not the loaded values the rules have just replaced.
    applyRules();
    colourBoth();
    // Made anew at each opening with the option as it is then; a change of the option while the
    // window is open does not reach it.
    m_derivation = FormDerivation(m_description.corrective, memoryOption(u"Rasch_vznos"_s));
    // start returns a label and no sums, so opening a stored form shows its amounts as stored even
    // where the rates would now give others.
    showDerived(m_derivation.start(formFields(), shownCharges(),
                                   FormRulesOfBase(programContext().databasePath(), person())));
    Combo_ras_per->setFocus();
    // Cleared last. Until then the sum handlers and follow return at once, and applyKindRules
    // leaves the loaded charges of a cancelling form alone.
    m_opening = false;
}

// Refills the list with the periods of one year; with ofGroup only the rows of the reporting group
// are taken. The list ends with nothing chosen, so a caller that wants a period has to select it
// afterwards by its code.
void FormEditor2010::fillPeriods(QComboBox* list, const QString& year, bool ofGroup)
{
    const QSignalBlocker quiet(list);
    list->clear();
    DbfDataset rows;
    openBaseTable(rows, u"ras_per.dbf"_s, u"year"_s);
    for (; !rows.eof(); rows.next()) {
        if ((ofGroup && rows.asInteger(u"period"_s) != kReportingGroup) || rows.asString(u"year"_s) != year)
            continue;
        const QString code = rows.asString(u"kvartal"_s);
        list->addItem(code + u" - "_s + rows.asString(u"prim"_s), code);
    }
    list->setCurrentIndex(-1);
}

// The reporting period that holds the previous month.
void FormEditor2010::selectNewPeriod()
{
    const QString year = Combo_ras_per->currentText();
    if (year.isEmpty() || year.toInt() < 2010)
        return;
    const int month = today().month();
    if (year == u"2010"_s) {
        // The year 2010 has two periods here: February to July select the first, the other months
        // the second. January counts as the second too, because in January 2011 the year offered
        // is 2010.
        Period->setCurrentIndex(Period->findData(month >= 2 && month <= 7 ? u"1"_s : u"2"_s));
        return;
    }
    // From 2011 on by quarters of the previous month: April gives (4 - 2) / 3 + 1 = 1, May gives
    // 2, October gives 3; November, December and January give 4.
    const int quarter = month == 1 || month >= 11 ? 4 : (month - 2) / 3 + 1;
    Period->setCurrentIndex(Period->findData(QString::number(quarter)));
}

void FormEditor2010::enableSums(bool on)
{
    for (NumberEdit* sum : sums())
        sum->setEnabled(on);
}

// The corrected period, the sums and the periods by the kind of information; a cancelling
// form keeps nothing.
void FormEditor2010::applyKindRules()
{
    const bool cancel = kindIs(formKind::cancelling);
    if (cancel) {
        // A stored cancelling form keeps the charges it takes back.
        for (NumberEdit* sum : sums()) {
            // Past the opening the charges are cleared as well; the follow that comes after the
            // rules then derives what the cancelling form takes back.
            if (!m_opening || (sum != RzSpinEdit6 && sum != RzSpinEdit7))
                sum->setValue(0);
        }
    }
    // This switches the whole set of sums, charges included, so it has to come before the narrower
    // rules below and those of the category, which lock single fields again.
    enableSums(!cancel);
    periods->setEnabled(!cancel);
    if (!m_description.corrective)
        return;
    // A stored cancelling form keeps the period it cancels: it could not be saved again without.
    const bool corrected = kindIs(formKind::corrective) || cancel;
    // An initial form corrects nothing: a corrected period left from another kind is emptied, so
    // that write stores 0 for it, and the charges go to 0.
    if (!corrected) {
        Combo_ras_per_k->setCurrentIndex(-1);
        Period_k->setCurrentIndex(-1);
        if (!cancel) {
            RzSpinEdit6->setValue(0);
            RzSpinEdit7->setValue(0);
        }
    }
    Combo_ras_per_k->setEnabled(corrected || cancel);
    Period_k->setEnabled(corrected || cancel);
    if (!cancel) {
        RzSpinEdit6->setEnabled(corrected);
        RzSpinEdit7->setEnabled(corrected);
    }
}

// The sums set here signal a text change each. m_programSets keeps those signals from being
// recorded as typing and from starting a derivation on a half-changed form; the rollback restores
// the flag however the method is left. Callers that need new sums call follow afterwards.
void FormEditor2010::applyRules()
{
    const QScopedValueRollback ruling(m_programSets, true);
    applyKindRules();
    // Skipped for a cancelling form, whose sums are locked already: the rules of a category
    // without payments would also wipe the charges it takes back.
    if (!kindIs(formKind::cancelling))
        applyCategoryRules();
}

void FormEditor2010::applyCategoryRules()
{
    const QString category = Combo_kat_pl->currentText();
    // The accrual of this category comes from the minimum wage over the main periods, so an income
    // has no use. Changing to another category unlocks the field through enableSums.
    if (category == kIndividualCategory) {
        RzSpinEdit2->setValue(0);
        RzSpinEdit2->setEnabled(false);
    }
    if (category == kNoPayments) {
        for (NumberEdit* sum : sums()) {
            sum->setValue(0);
            sum->setEnabled(false);
        }
    }
}

// A cancelling kind refused leaves the form initial.
void FormEditor2010::RzComboBox4Change()
{
    if (kindIs(formKind::cancelling)
        && !confirm(u"При выборе типа сведений \"ОТМЕНЯЮЩАЯ\"\rзаписи о начислениях, взносах и\r"
                    u"стаже будут удалены.\rВы согласны?"_s))
        RzComboBox3->selectCode(formKind::initial);
    // Set after the question, so that a refused cancellation drops nothing. Choosing another kind
    // before saving takes the mark back, since the stored periods are not touched until write.
    m_dropPeriods = kindIs(formKind::cancelling);
    applyRules();
    follow();
}

// The sums of a cancelling form stay locked; what it takes back follows the category.
void FormEditor2010::Combo_kat_plChange()
{
    if (!kindIs(formKind::cancelling))
        applyRules();
    follow();
}

void FormEditor2010::Combo_ras_perChange()
{
    // The refill leaves no period chosen, so the follow after it finds the form incomplete: the
    // label is emptied and the sums stay until a period is picked.
    fillPeriods(Period, Combo_ras_per->currentText(), true);
    follow();
}

void FormEditor2010::Combo_ras_per_kChange()
{
    fillPeriods(Period_k, Combo_ras_per_k->currentText(), false);
    follow();
}

void FormEditor2010::PeriodChange()
{
    follow();
}

void FormEditor2010::Period_kChange()
{
    follow();
}

// An income being typed anew, emptied on the way, changes nothing yet.
void FormEditor2010::RzSpinEdit2Change()
{
    if (!RzSpinEdit2->text().isEmpty())
        follow();
}

void FormEditor2010::RzSpinEdit3Change()
{
    if (m_opening)
        return;
    // Serves four fields. The sender is needed because typed charges are only recorded, while a
    // typed accrued part also changes what the charges follow.
    auto* changed = qobject_cast<NumberEdit*>(sender());
    if (!m_programSets) {
        // Typed by hand: it stands until a field it follows changes; the charges follow it.
        if (changed == RzSpinEdit6 || changed == RzSpinEdit7) {
            m_derivation.chargesTyped(formFields(), shownCharges());
        } else {
            // Recorded before follow, so that the typed sum stands for the present fields and is
            // not derived over; follow then finds another key for the charges and derives those
            // from the typed sum.
            m_derivation.accruedTyped(formFields());
            follow();
        }
    }
    // An emptied accrued sum of a form without corrections leaves the colours alone.
    if (!m_description.corrective && changed && changed->text().isEmpty())
        return;
    // Reached for sums set by the program too, since the colour of a paid part depends on the
    // accrued part beside it.
    colourBoth();
}

void FormEditor2010::RzSpinEdit8Change()
{
    // Paid parts of corrective and cancelling forms are not compared with the percentages, just as
    // Koef_uplaty computes none for them.
    if (m_opening || kindIs(formKind::corrective) || kindIs(formKind::cancelling))
        return;
    const auto percentages =
        readPaymentPercentages(programContext().databaseIni(), Combo_ras_per->currentText(), periodValue(Period).toInt());
    colourPaid(RzSpinEdit8, RzSpinEdit3->value(), percentages.insurance);
}

void FormEditor2010::RzSpinEdit9Change()
{
    if (m_opening || kindIs(formKind::corrective) || kindIs(formKind::cancelling))
        return;
    const auto percentages =
        readPaymentPercentages(programContext().databaseIni(), Combo_ras_per->currentText(), periodValue(Period).toInt());
    colourPaid(RzSpinEdit9, RzSpinEdit4->value(), percentages.accumulative);
}

// Marks in red a paid part that is not the stated per cent of the accrued one. With 50 per cent of
// 1000.00 the text turns red at 499.99 and takes the window's colour at 500.00. A percentage
// missing from the INI reads as 0, so a paid sum other than 0 is then red.
void FormEditor2010::colourPaid(NumberEdit* paid, double accrued, double percentage)
{
    const bool differs = round2(paid->value()) != paidPart(accrued, percentage);
    QPalette palette = paid->palette();
    palette.setColor(QPalette::Text, differs ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    paid->setPalette(palette);
}

void FormEditor2010::colourBoth()
{
    if (kindIs(formKind::corrective) || kindIs(formKind::cancelling))
        return;
    const auto percentages =
        readPaymentPercentages(programContext().databaseIni(), Combo_ras_per->currentText(), periodValue(Period).toInt());
    colourPaid(RzSpinEdit8, RzSpinEdit3->value(), percentages.insurance);
    colourPaid(RzSpinEdit9, RzSpinEdit4->value(), percentages.accumulative);
}

// The period the service periods are governed by: the corrected one for a corrective or cancelling
// form, otherwise the one the form is made for. Lists without a choice give 0 for the year or the
// code.
FormPeriods2010::Governing FormEditor2010::governing() const
{
    const bool corrected = m_description.corrective && !kindIs(formKind::initial);
    const QComboBox* year = corrected ? Combo_ras_per_k : Combo_ras_per;
    return {.year = year->currentText().toInt(), .code = periodValue(corrected ? Period_k : Period).toInt()};
}

void FormEditor2010::Rasch_vznosClick()
{
    // Derives the accrued parts even when the automatic calculation is off and even when nothing
    // has changed, so it also replaces a sum typed by hand.
    follow(FormDerivation::Moment::Calculation);
}

// A book writes its pick without running a handler of the editor: what it wrote is a change of
// the form all the same, which the sums follow once the book is gone.
void FormEditor2010::followPick(QObject* book)
{
    // Waiting for the destruction of the book means that its pick is in the controls by the time
    // the form is read.
    connectHandler(book, &QObject::destroyed, this, [this] { follow(); });
}

// The single way from a changed form to new sums. The whole form is read again at each call, so
// the order in which fields were filled does not matter. The rules object is made per call and
// reads the person's other forms from the base as they are now.
void FormEditor2010::follow(FormDerivation::Moment moment)
{
    if (m_opening || m_programSets)
        return;
    showDerived(m_derivation.follow(formFields(), FormRulesOfBase(programContext().databasePath(), person()), moment));
}

void FormEditor2010::showDerived(const FormDerivation::Outcome& outcome)
{
    RzLabel_rates->setText(outcome.label);
    // Needed because the two parts are set one after the other: the signal of the first, with the
    // second still old, would otherwise be recorded as a sum typed by the user.
    const QScopedValueRollback deriving(m_programSets, true);
    if (outcome.accrued) {
        RzSpinEdit3->setValue(outcome.accrued->strah);
        RzSpinEdit4->setValue(outcome.accrued->nakop);
    }
    // The derivation returns charges only for forms with a corrected period, the ones in which
    // these two fields exist.
    if (outcome.charges) {
        RzSpinEdit6->setValue(outcome.charges->strah);
        RzSpinEdit7->setValue(outcome.charges->nakop);
    }
}

// Takes the form from the controls and not from the stored row, so that derivation, uniqueness and
// later forms are judged by what the user sees. Blank lists give 0 for year and code, which marks
// the period as not chosen.
FormOfYear FormEditor2010::editedForm() const
{
    FormOfYear form;
    form.table = m_description.corrective ? FormTable2010::Szv6 : FormTable2010::Spv;
    form.num_doc = DocNumber; // the form's stored row, if any, is what the editor replaces
    form.kind = RzComboBox3->code();
    form.category = Combo_kat_pl->currentText();
    form.made = {Combo_ras_per->currentText().toInt(), periodValue(Period).toInt()};
    if (m_description.corrective)
        form.corrected = {Combo_ras_per_k->currentText().toInt(), periodValue(Period_k).toInt()};
    form.income = RzSpinEdit2->value();
    form.strah = RzSpinEdit3->value();
    form.nakop = RzSpinEdit4->value();
    return form;
}

FormFields FormEditor2010::formFields() const
{
    return {editedForm(), periods->mainPeriods()};
}

AccruedContributions FormEditor2010::shownCharges() const
{
    // Forms without a corrected period have no fields to read, and zeros are recorded for them.
    if (!m_description.corrective)
        return {};
    return {RzSpinEdit6->value(), RzSpinEdit7->value()};
}

qint64 FormEditor2010::person() const
{
    return hostDataset(parentWidget(), u"Dbf_spis"_s).asInteger(u"num"_s);
}

void FormEditor2010::RzBitBtn13Click()
{
    const std::optional<PaidContributions> paid =
        Koef_uplaty(programContext().databaseIni(), RzComboBox3->code(), Combo_ras_per->currentText(),
                    periodValue(Period).toInt(), {RzSpinEdit3->value(), RzSpinEdit4->value()});
    // Nothing comes back for a corrective or cancelling form, whose paid parts stay as entered.
    if (!paid)
        return;
    RzSpinEdit8->setValue(paid->str_upl);
    RzSpinEdit9->setValue(paid->nak_upl);
}

// While the panel of a period is open the pages, saving and leaving are blocked, so that the
// header cannot change under a period being entered nor the form be stored without it.
void FormEditor2010::lock(bool panelOpen)
{
    for (QWidget* w : std::initializer_list<QWidget*>{RzPageControl1, RzBitBtn1, RzBitBtn2})
        w->setEnabled(!panelOpen);
}

// The periods depend on the governing reporting period, so the header has to name it first. The
// made period is required in both variants; the corrected one only when a period is being added to
// a form that is not initial.
bool FormEditor2010::headerAllowsPeriods(bool adding)
{
    if (Combo_ras_per->currentText().isEmpty() || periodValue(Period).isEmpty())
        return refuse(u"Перед добавлением стажа необходимо\rуказать календарный год и\rотчетный период."_s,
                      Combo_ras_per);
    if (!m_description.corrective)
        return true;
    if (adding && !kindIs(formKind::initial) && !RzComboBox3->code().isEmpty()
        && (Combo_ras_per_k->currentText().isEmpty() || periodValue(Period_k).isEmpty()))
        return refuse(u"Перед добавлением стажа необходимо\rуказать корректирующий календарный\r"
                      u"год и отчетный период."_s,
                      Combo_ras_per_k);
    if (RzComboBox3->code().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox3);
    return true;
}

// Among all the person's forms, whatever year the list shows.
bool FormEditor2010::uniqueForm()
{
    // The form carries its document number, by which its own stored row is told from the others,
    // so saving an edited form again does not conflict with itself.
    const FormOfYear form = editedForm();
    const std::optional<FormOfYear> existing = conflictingForm(programContext().databasePath(), form,
                                                                  listRowsOfPerson(hostDataset(parentWidget(), u"Dbf_spis"_s)));
    if (!existing)
        return true;
    const QString kind = formKind::wordOf(existing->kind);
    // The two messages differ in what has to be unique: an initial form by its own period and
    // category, a correcting one also by the period it corrects.
    if (!form.corrects())
        return refuse(u"Форма с типом сведений: \r"_s + kind + u" уже существует.\r"_s
                          + u"Форма с данным типом сведений,\rс данным расчетным периодом\r"_s
                          + u"и категорией может быть только одна."_s,
                      RzComboBox3);
    return refuse(u"Форма с типом сведений: \r"_s + kind + u" уже существует.\r"_s
                      + u"Корректирующая или отменяющая форма\rза "_s + reportingPeriodText(form.described())
                      + u"\rв данном отчетном периоде\rи категории может быть только одна."_s,
                  RzComboBox3);
}

// Goes from the header to the sums, then to the questions and the search of the base. The periods
// and the category have to pass first, because the derivation does nothing on an incomplete form.
// The first failure ends the check with the focus on the field concerned.
bool FormEditor2010::check()
{
    if (Combo_ras_per->currentText().isEmpty())
        return refuse(u"Календарный год\rдолжен быть указан."_s, Combo_ras_per);
    if (periodValue(Period).isEmpty())
        return refuse(u"Отчетный период\rдолжен быть указан."_s, Period);
    if (Combo_kat_pl->currentText().isEmpty())
        return refuse(u"Категория плательщика\rдолжна быть указана."_s, Combo_kat_pl);
    if (RzComboBox3->code().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox3);
    if (m_description.corrective && (kindIs(formKind::corrective) || kindIs(formKind::cancelling))) {
        const QString year = Combo_ras_per->currentText();
        const QString correctedYear = Combo_ras_per_k->currentText();
        if (correctedYear.isEmpty())
            return refuse(u"Корректируемый календарный год\rдолжен быть указан."_s, Combo_ras_per_k);
        if (periodValue(Period_k).isEmpty())
            return refuse(u"Корректируемый отчетный период\rдолжен быть указан."_s, Period_k);
        if (correctedYear > year)
            return refuse(u"Корректируемый календарный год\rдолжен быть меньше либо равен\r"
                          u"основному календарному году."_s,
                          Combo_ras_per_k);
        // Within one year the corrected period has to come before the made one: period 1 of 2010
        // can be corrected in period 2 of 2010, period 2 not in itself.
        if (correctedYear == year && periodValue(Period_k) >= periodValue(Period))
            return refuse(u"Корректируемый отчетный период\rдолжен быть меньше\rосновного отчетного периода."_s,
                          Period_k);
    }
    // The sums checked and stored are those of the form as it stands.
    follow(FormDerivation::Moment::Save);
    if (m_description.corrective) {
        // A corrected accrual of 1200 against 1000 before gives a charge of 200, which stays
        // within the 1200. A cancelling form has 0 accrued and a charge of -1000, which passes
        // too.
        if (RzSpinEdit6->value() > RzSpinEdit3->value())
            return refuse(u"Сумма доначисленная страховой части\rдолжна быть меньше либо равена\r"
                          u"сумме начисленной страховой части."_s,
                          RzSpinEdit6);
        if (RzSpinEdit7->value() > RzSpinEdit4->value())
            return refuse(u"Сумма доначисленная накопительной части\rдолжна быть меньше либо равена\r"
                          u"сумме начисленной накопительной части."_s,
                          RzSpinEdit7);
    } else if (DBDateTimeEditEh4->isEmpty()) {
        return refuse(u"Дата составления на\rдолжна быть указана."_s, DBDateTimeEditEh4);
    }
    if (DBDateTimeEditEh1->isEmpty())
        return refuse(u"Дата заполнения\rдолжна быть указана."_s, DBDateTimeEditEh1);

    // A cancelling form is spared both questions: its accrued and paid sums are 0 and its periods
    // are given up by design of the kind.
    if (kindIs(formKind::initial) || kindIs(formKind::corrective)) {
        if (!sumsMayStayEmpty()) {
            // The first page is brought forward before the focus is set, because the control that
            // takes it lies there.
            RzPageControl1->setCurrentIndex(0);
            RzComboBox3->setFocus();
            return false;
        }
        if (!periods->hasMainPeriod()
            && !confirm(u"Так как указан тип сведений\rИСХОДНАЯ или КОРРЕКТИРУЮЩАЯ,\rто стаж должен быть "
                        u"заполнен.\rВы действительно хотите сохранить документ\rбез введенного стажа?"_s)) {
            RzPageControl1->setCurrentIndex(1);
            findComponent<QWidget>(this, u"RzBitBtn3"_s)->setFocus();
            return false;
        }
    }
    // Last, so that the search runs on a form otherwise ready to be stored.
    return uniqueForm();
}

bool FormEditor2010::sumsMayStayEmpty()
{
    // The income and the additional charges do not count here: a form with an income but without
    // accrued or paid parts still leads to the question.
    const bool nothingPaid = RzSpinEdit3->value() == 0 && RzSpinEdit4->value() == 0 && RzSpinEdit8->value() == 0
                             && RzSpinEdit9->value() == 0;
    // A form without payments needs no sums; neither does a form of an individual without
    // corrections (its contributions come from the minimum wage).
    const QString exempt = m_description.corrective ? kNoPayments : kIndividualCategory;
    if (!nothingPaid || Combo_kat_pl->currentText() == exempt)
        return true;
    // Asked after the tests on the controls, because making the object reads the person's forms of
    // the year from the base. Where earlier periods used up the cap, zero contributions are the
    // expected result, so a warning replaces the question.
    if (EditedForm2010(programContext().databasePath(), editedForm(), person()).capReached()) {
        warn(u"Предел базы для начисления взносов за год исчерпан."_s);
        return true;
    }
    return confirm(u"Так как указан тип сведений\rИСХОДНАЯ или КОРРЕКТИРУЮЩАЯ,\rто хотя бы одна сумма "
                   u"начисленных или\rуплаченных взносов должна быть заполнена.\rВы действительно хотите "
                   u"сохранить документ\rбез начисленных и уплаченных сумм?"_s);
}

// Puts the row into editing or appends it before a field is set. The changes are gathered in the
// writes passed in, and committing them is left to the caller, so that the row and the periods go
// together.
void FormEditor2010::write(RowWrites& writes)
{
    Dataset& form = forms();
    if (EditMode == 1) {
        writes.edit(form);
    } else {
        // The document number and the person's number tie a new row to its periods and its
        // employee; an edited row has them already.
        writes.append(form);
        form.setValue(u"check"_s, false);
        form.setValue(u"num_doc"_s, DocNumber);
        form.setValue(u"num"_s, hostDataset(parentWidget(), u"Dbf_spis"_s).asInteger(u"num"_s));
    }
    // Stores the bound columns; those set by hand afterwards are not among them.
    fields.store(form);
    form.setValue(u"kvartal"_s, periodValue(Period).toInt());
    if (m_description.corrective) {
        // An initial form has both lists emptied by applyKindRules, and blank text becomes 0
        // through toInt.
        form.setValue(u"periodk"_s, Combo_ras_per_k->currentText().toInt());
        form.setValue(u"kvartalk"_s, periodValue(Period_k).toInt());
    }
    form.setValue(u"d_zapol"_s, DBDateTimeEditEh1->writtenDate());
    // The periods of a cancelled form go with the save that cancels it, or stay with a
    // save that fails.
    if (m_dropPeriods) {
        // The type of service is reset together with the deletion, because it describes periods
        // that will no longer be there.
        storeServiceType(form, ServiceType{});
        periods->deleteAll(writes);
    } else {
        storeServiceType(form, periods->serviceType());
    }
}

// The cap a saved form's year leaves the person's later periods follows what it now states:
// those whose accrual no longer agrees are named, and those not sent yet recomputed when the
// user wants.
void FormEditor2010::saved()
{
    const QString folder = programContext().databasePath();
    // Read from the controls, which still show what was just stored, together with the document
    // number.
    const FormOfYear form = editedForm();
    const QList<ChangedAccrual> changes = followingChanges(folder, form, person());
    if (changes.isEmpty())
        return;
    const LaterFormsOffer offer = laterFormsOffer(form, changes);
    // An offer that does not ask only informs, and nothing is written. Otherwise the recomputed
    // forms are written after the user agrees, and a refusal leaves them as they are.
    if (!offer.asks)
        warn(offer.message);
    else if (confirm(offer.message))
        writeChanges(folder, offer.recomputed);
}

// Leaving a new form has to undo what was stored along the way: its periods are in the base
// although its row is not, and would be left without a form. They are deleted in a commit of their
// own, as no save will follow.
void FormEditor2010::discard()
{
    if (EditMode == 0) {
        RowWrites writes;
        periods->deleteAll(writes);
        writes.commit();
        Dataset& form = forms();
        // A row appended but not stored is withdrawn, so that the host's dataset is not left in
        // the middle of an insertion.
        if (form.state() == Dataset::State::Insert)
            form.cancel();
    } else {
        saveServiceType();
    }
}

// An edited form left without saving: its periods were stored as they were accepted, so its
// type of service is brought up to date.
void FormEditor2010::saveServiceType()
{
    RowWrites writes;
    Dataset& form = forms();
    writes.edit(form);
    storeServiceType(form, periods->serviceType());
    writes.commit();
}

} // namespace vorn
