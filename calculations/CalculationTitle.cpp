#include "calculations/CalculationTitle.h"

#include "calculations/CalculationPages.h"
#include "calculations/CalculationTables.h"
#include "foundation/kit/Picking.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/Udl.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kRepresentative = u"2"_s;

// A control the calculation lacks (null) has no field: it stays null.
void bindFields(FieldBinding& fields, std::initializer_list<std::pair<QWidget*, QString>> controls)
{
    for (const auto& [control, field] : controls) {
        if (control != nullptr)
            fields.bind(control, field);
    }
}

} // namespace

void fillReportingPeriods(CodeComboBox& periods, PeriodCodes codes)
{
    periods.clear();
    for (const auto& [months, name] : {std::pair{3, u"1 КВАРТАЛ"_s}, {6, u"ПОЛУГОДИЕ"_s}, {9, u"9 МЕСЯЦЕВ"_s}, {12, u"ГОД"_s}}) {
        const QString code = QString::number(months);
        const QString shown = codes == PeriodCodes::TwoDigits ? code.rightJustified(2, u'0') : code;
        periods.addCoded(shown + u" - "_s + name, code);
    }
    periods.setCurrentIndex(-1);
}

void fillCalculationYears(QComboBox& years, const QStringList& yearRows)
{
    years.clear();
    years.setCurrentIndex(-1);
    for (const QString& year : yearRows) {
        const int listed = years.findText(year);
        if (listed < 0) {
            // Adding keeps the choice, also the first entry, which a combo box would choose.
            const int chosen = years.currentIndex();
            years.addItem(year);
            years.setCurrentIndex(chosen);
        } else {
            years.setCurrentIndex(listed);
        }
    }
}

void proposeYearAndPeriod(QComboBox& years, CodeComboBox& periods, const QDate& today)
{
    const int month = today.month();
    const int year = month == 1 ? today.year() - 1 : today.year();
    if (const int listed = years.findText(QString::number(year)); listed >= 0)
        years.setCurrentIndex(listed);
    const int period = month >= 2 && month <= 4 ? 3 : month >= 5 && month <= 7 ? 6 : month >= 8 && month <= 10 ? 9 : 12;
    periods.selectCode(QString::number(period));
}

const QStringList RepresentativeBlock::seriesWholeKinds{u"ПАСПОРТ"_s, u"ПАСПОРТ РОССИИ"_s, u"СВИД О РОЖД"_s};

const QStringList RepresentativeBlock::noFirstSeriesKinds{u"ЗГПАСПОРТ"_s,      u"УДОСТ ОФИЦЕРА"_s, u"ПАСПОРТ МОРФЛТ"_s,
                                                          u"ВОЕННЫЙ БИЛЕТ"_s,  u"ПАСПОРТ МОРЯКА"_s, u"ВОЕН БИЛЕТ ОЗ"_s,
                                                          u"ДИППАСПОРТ РФ"_s, u"ЗГПАСПОРТ РФ"_s};

const QStringList RepresentativeBlock::namedKinds{
    u"ВИД НА ЖИТЕЛЬ"_s, u"ВОЕН БИЛЕТ ОЗ"_s,  u"ВОЕННЫЙ БИЛЕТ"_s,  u"ВРЕМ БЕЗ ГРАЖД"_s, u"ВРЕМ УБЕЖ"_s,
    u"ВРЕМ УДОСТ"_s,    u"ДИППАСПОРТ РФ"_s,  u"ЗГПАСПОРТ"_s,      u"ЗГПАСПОРТ РФ"_s,   u"ИНПАСПОРТ"_s,
    u"ПАСПОРТ"_s,       u"ПАСПОРТ МОРФЛТ"_s, u"ПАСПОРТ МОРЯКА"_s, u"ПАСПОРТ РОССИИ"_s, u"СВИД БЕЖЕНЦА"_s,
    u"СВИД О РОЖД"_s,   u"СВИД О РОЖД ИН"_s, u"СПРАВКА ОБ ОСВ"_s, u"УДОС ОФИЦЕРА"_s,   u"УДОСТ БЕЖЕНЦА"_s,
    u"УДОСТ ОФИЦЕРА"_s};

RepresentativeBlock::RepresentativeBlock(WorkingWindow& window, QWidget* page, int left, int top,
                                         const QString& issueDateName)
    : QObject(&window), m_fields(page, FieldBinding::BlankNumber::Zero)
{
    const int field = left + 250;
    const auto row = [&](int index) { return top + index * 27; };
    placeLabel(page, u"Плательщик/представитель:"_s, QRect(left, row(0), 240, 22));
    Tip_plat = new CodeComboBox(u"Tip_plat"_s, page);
    Tip_plat->setGeometry(field, row(0), 280, 22);
    Tip_plat->addCoded(u"1 - ПЛАТЕЛЬЩИК СВ"_s, u"1"_s);
    Tip_plat->addCoded(u"2 - ПРЕДСТАВИТЕЛЬ ПЛАТЕЛЬЩИКА СВ"_s, kRepresentative);
    Tip_plat->setCurrentIndex(-1);
    placeLabel(page, u"Фамилия плательщика/представителя:"_s, QRect(left, row(1), 240, 22));
    Fam_predst = placeTextEdit(page, u"Fam_predst"_s, 30, QRect(field, row(1), 220, 22));
    placeLabel(page, u"Имя плательщика/представителя:"_s, QRect(left, row(2), 240, 22));
    Nam_predst = placeTextEdit(page, u"Nam_predst"_s, 20, QRect(field, row(2), 160, 22));
    placeLabel(page, u"Отчество плательщика/представителя:"_s, QRect(left, row(3), 240, 22));
    Fat_predst = placeTextEdit(page, u"Fat_predst"_s, 30, QRect(field, row(3), 220, 22));

    RzGroupBox1 = new QGroupBox(u"Документ представителя"_s, page);
    RzGroupBox1->setObjectName(u"RzGroupBox1"_s);
    RzGroupBox1->setGeometry(left, row(4), 760 - left, 110);
    auto* g = RzGroupBox1;
    placeLabel(g, u"Тип документа:"_s, QRect(8, 20, 100, 22));
    Combo_udl = placeList(g, u"Combo_udl"_s, QRect(110, 20, 150, 22));
    Combo_udl->setMaxVisibleItems(15);
    RzRapidFireButton3 = placeGlyphButton(g, u"RzRapidFireButton3"_s, u"..."_s, u"Выбор из справочника"_s, QRect(262, 20, 22, 22));
    RzRapidFireButton4 = placeGlyphButton(g, u"RzRapidFireButton4"_s, u"X"_s, u"Очистить поле"_s, QRect(286, 20, 22, 22));
    placeLabel(g, u"Наименование:"_s, QRect(316, 20, 90, 22));
    Edit6 = placeTextEdit(g, u"Edit6"_s, 80, QRect(410, 20, 330, 22));
    placeLabel(g, u"Серия:"_s, QRect(8, 50, 100, 22));
    Edit7 = placeTextEdit(g, u"Edit7"_s, 8, QRect(110, 50, 70, 22));
    placeLabel(g, u"--"_s, QRect(184, 50, 16, 22));
    Edit8 = placeTextEdit(g, u"Edit8"_s, 8, QRect(200, 50, 70, 22));
    placeLabel(g, u"Номер:"_s, QRect(280, 50, 50, 22));
    Nomer = placeTextEdit(g, u"Nomer"_s, 8, QRect(330, 50, 90, 22));
    Nomer->setAllowedCharacters(u"0123456789"_s);
    placeLabel(g, u"Дата выдачи:"_s, QRect(430, 50, 90, 22));
    DBDateTimeEditEh3 = new DateEdit(issueDateName, g);
    DBDateTimeEditEh3->setGeometry(520, 50, 90, 22);
    placeLabel(g, u"Кем выдан:"_s, QRect(8, 80, 100, 22));
    Edit10 = placeTextEdit(g, u"Edit10"_s, 80, QRect(110, 80, 630, 22));

    for (QWidget* w : std::initializer_list<QWidget*>{Tip_plat, Fam_predst, Nam_predst, Fat_predst, Combo_udl, Edit6,
                                                      Edit7, Edit8, Nomer})
        moveFocusOnEnter(w);
    connectHandler(DBDateTimeEditEh3, &QLineEdit::returnPressed, &window, [this] { Edit10->setFocus(); });
    connectHandler(Tip_plat, &QComboBox::activated, &window, [this] { Tip_platChange(); });
    connectHandler(Combo_udl, &QComboBox::activated, &window, [this] { Combo_udlChange(); });
    connectHandler(RzRapidFireButton3, &QPushButton::clicked, &window, [&window] { openPicker<TfUdl>(&window); });
    connectHandler(RzRapidFireButton4, &QPushButton::clicked, &window, [this] {
        Combo_udl->setCurrentIndex(-1);
        Combo_udlChange();
    });
    window.registerHandler(u"Combo_udlChange"_s, [this](QObject*) { Combo_udlChange(); });
    bindFields(m_fields, {{Tip_plat, u"tip_plat"_s}, {Fam_predst, u"fam_predst"_s}, {Nam_predst, u"nam_predst"_s},
                          {Fat_predst, u"fat_predst"_s}, {Combo_udl, u"tip_dok"_s}, {Edit6, u"naimen_dok"_s},
                          {Edit7, u"ser1"_s}, {Edit8, u"ser2"_s}, {DBDateTimeEditEh3, u"d_vid"_s},
                          {Edit10, u"kem_vid"_s}});
}

void RepresentativeBlock::start(const QString& databasePath)
{
    DbfDataset kinds;
    kinds.open(databasePath, u"udl.dbf"_s);
    kinds.setIndexName(u"kod_pfr"_s);
    QStringList codes;
    m_udlNames.clear();
    for (kinds.first(); !kinds.eof(); kinds.next()) {
        codes << kinds.asString(u"kod_pfr"_s);
        m_udlNames << kinds.asString(u"name"_s);
    }
    setItems(Combo_udl, codes);
    Tip_plat->setCurrentIndex(-1);
    for (LineEdit* e : {Fam_predst, Nam_predst, Fat_predst, Edit6, Edit7, Edit8, Nomer, Edit10})
        e->clear();
    DBDateTimeEditEh3->setDate(QDate());
}

// The number is never empty in the row: an empty one is kept as "0".
void RepresentativeBlock::load(const Dataset& row)
{
    m_fields.load(row);
    const QString number = row.asString(u"nomer"_s);
    Nomer->setText(number.isEmpty() ? u"0"_s : number);
}

void RepresentativeBlock::store(Dataset& row) const
{
    m_fields.store(row);
    row.setValue(u"nomer"_s, Nomer->text().isEmpty() ? u"0"_s : Nomer->text());
}

void RepresentativeBlock::Tip_platChange()
{
    if (Tip_plat->code() != kRepresentative) {
        Combo_udl->setCurrentIndex(-1);
        for (LineEdit* e : {Edit6, Edit7, Edit8, Nomer, Edit10})
            e->clear();
        DBDateTimeEditEh3->setDate(QDate());
        RzGroupBox1->setEnabled(false);
        return;
    }
    RzGroupBox1->setEnabled(true);
    openInputsByKind();
}

void RepresentativeBlock::Combo_udlChange()
{
    const int chosen = Combo_udl->currentIndex();
    Edit6->setText(chosen >= 0 ? m_udlNames.value(chosen) : QString());
    if (noFirstSeriesKinds.contains(Combo_udl->currentText()))
        Edit7->clear();
    openInputsByKind();
}

void RepresentativeBlock::openInputsByKind()
{
    const QString kind = Combo_udl->currentText();
    Edit7->setEnabled(!noFirstSeriesKinds.contains(kind));
    Edit6->setEnabled(!kind.isEmpty() && !namedKinds.contains(kind));
}

std::optional<RepresentativeBlock::Refusal> RepresentativeBlock::refusal() const
{
    if (Tip_plat->currentIndex() < 0)
        return Refusal{u"Тип плательщика\rдолжен быть заполнен!"_s, Tip_plat};
    if (Fam_predst->text().isEmpty())
        return Refusal{u"Фамилия представителя\rдолжна быть заполнена!"_s, Fam_predst};
    if (Nam_predst->text().isEmpty())
        return Refusal{u"Имя представителя\rдолжно быть заполнено!"_s, Nam_predst};
    const QString kind = Combo_udl->currentText();
    if (kind.isEmpty())
        return std::nullopt;
    if (DBDateTimeEditEh3->isEmpty())
        return Refusal{u"Дата документа должна быть указана."_s, DBDateTimeEditEh3};
    const bool whole = seriesWholeKinds.contains(kind);
    if (!whole && !noFirstSeriesKinds.contains(kind))
        return std::nullopt;
    if (whole && Edit7->text().isEmpty())
        return Refusal{u"Первая часть серии должна быть указана."_s, Edit7};
    if (Edit8->text().isEmpty())
        return Refusal{u"Вторая часть серии должна быть указана."_s, Edit8};
    if (Nomer->text().isEmpty() || Nomer->text() == u"0"_s)
        return Refusal{u"Номер должен быть указан."_s, Nomer};
    return std::nullopt;
}

TitleFields::TitleFields(WorkingWindow& window, QWidget* page, const Layout& layout)
    : QObject(&window), m_fields(page, FieldBinding::BlankNumber::Zero)
{
    int top = 34;
    const auto row = [page, &top](const QString& label) {
        placeLabel(page, shownText(label), QRect(8, top, 240, 22));
        const int at = top;
        top += 26;
        return at;
    };
    Year = placeList(page, u"Year"_s, QRect(258, row(u"Календарный год:"_s), 100, 22));
    moveFocusOnEnter(Year);
    if (layout.periodAndTariff) {
        Period = new CodeComboBox(u"Period"_s, page);
        Period->setGeometry(258, row(u"Отчетный период:"_s), 180, 22);
        moveFocusOnEnter(Period);
    }
    Korr = placeCounter(page, u"Korr"_s, QRect(258, row(u"Номер корректировки:"_s), 80, 22), 999);
    if (layout.periodAndTariff) {
        Tarif = placeList(page, u"Tarif"_s, QRect(258, row(layout.tariffLabel), 80, 22));
        moveFocusOnEnter(Tarif);
    }
    Kol_zl = placeCounter(page, u"Kol_zl"_s, QRect(258, row(layout.insuredLabel), 100, 22), 999999);
    if (layout.headcount)
        Chislen = placeCounter(page, u"Chislen"_s, QRect(258, row(u"Среднесписочная численность:"_s), 100, 22),
                               999999);
    // Right of the widest list of the left column, the period's.
    placeLabel(page, shownText(u"Количество листов\rподтверждающих документов:"_s), QRect(450, 34, 200, 40));
    Kol_list = placeCounter(page, u"Kol_list"_s, QRect(660, 40, 80, 22), 999);
    placeLabel(page, u"Дата заполнения:"_s, QRect(450, 86, 200, 22));
    D_zapol = new DateEdit(u"D_zapol"_s, page);
    D_zapol->setGeometry(660, 86, 90, 22);
    representative = new RepresentativeBlock(window, page, 8, layout.representativeTop, layout.issueDateName);
    connectHandler(D_zapol, &QLineEdit::returnPressed, &window, [this] { representative->Tip_plat->setFocus(); });
    bindFields(m_fields, {{Year, u"year"_s}, {Period, u"period"_s}, {Korr, u"korr"_s}, {Tarif, u"tarif"_s},
                          {Kol_zl, u"kol_zl"_s}, {Chislen, u"chislen"_s}, {Kol_list, u"kol_list"_s},
                          {D_zapol, u"d_zapol"_s}});
}

void TitleFields::start(const QString& databasePath, const Dataset* calculation)
{
    representative->start(databasePath);
    fillCalculationYears(*Year, calculationYearRows(databasePath));
    D_zapol->setDate(today());
    if (Period != nullptr) {
        fillReportingPeriods(*Period, PeriodCodes::TwoDigits);
    } else {
        // Without a period only the proposed year is chosen, never a repeated one.
        Year->setCurrentIndex(-1);
    }
    if (calculation != nullptr) {
        load(*calculation);
    } else if (Period != nullptr) {
        proposeYearAndPeriod(*Year, *Period, today());
    } else {
        const int proposed = today().month() == 1 ? today().year() - 1 : today().year();
        Year->setCurrentIndex(Year->findText(QString::number(proposed)));
    }
    representative->Tip_platChange();
}

void TitleFields::load(const Dataset& row)
{
    m_fields.load(row);
    representative->load(row);
}

void TitleFields::store(Dataset& row) const
{
    m_fields.store(row);
    representative->store(row);
}

int TitleFields::year() const
{
    return Year->currentText().toInt();
}

qint64 TitleFields::correction() const
{
    return roundHalfEven(Korr->value());
}

std::optional<RepresentativeBlock::Refusal> TitleFields::refusal() const
{
    if (Year->currentText().isEmpty())
        return RepresentativeBlock::Refusal{u"Календарный год\rдолжен быть заполнен!"_s, Year};
    if (Period != nullptr && Period->currentIndex() < 0)
        return RepresentativeBlock::Refusal{u"Отчетный период\rдолжен быть заполнен!"_s, Period};
    if (Tarif != nullptr && Tarif->currentText().isEmpty())
        return RepresentativeBlock::Refusal{u"Код тарифа\rдолжен быть заполнен!"_s, Tarif};
    return representative->refusal();
}

std::optional<RepresentativeBlock::Refusal> TitleFields::duplicate(Dataset& calculations, int editMode,
                                                                    qint64 docNumber) const
{
    const bool periodAndTariff = Period != nullptr;
    const int korr = int(correction());
    const QVariantList key = periodAndTariff
                                 ? calculationKey(year(), Period->code().toInt(), Tarif->currentText(), korr)
                                 : calculationKey(year(), korr);
    const bool taken = editMode == 0 ? calculationExists(calculations, key)
                                     : otherCalculationExists(calculations, key, docNumber);
    if (!taken)
        return std::nullopt;
    return RepresentativeBlock::Refusal{duplicateKeyMessage(periodAndTariff), Year};
}

void beginCalculationRow(RowWrites& writes, Dataset& row, int editMode, qint64 docNumber)
{
    if (editMode != 0) {
        writes.edit(row);
        return;
    }
    writes.append(row);
    row.setValue(u"num_doc"_s, docNumber);
    row.setValue(u"check"_s, false);
}

} // namespace vorn
