/*
 * Shows a window with three blocks of filters, one for each kind of form, and prints the list of
 * forms that match. Showing the window fills the choices from the base tables and resets them. A
 * print button first looks for an empty input and, if there is none, packs its block's choices
 * into a selection. The common print step then adds the departments, opens the two list datasets
 * that the report is bound to, prints, and clears them again. The position in a sorting list is
 * itself the sort order, so the items and the enumeration must stay in step.
 */
#include "forms1996/Spis_szv.h"

#include "forms/FormKinds.h"
#include "forms/FormListQueries.h"
#include "forms1996/Forms1996SelectionBlock.h"
#include "forms1996/PayerCategories.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/DepartmentFilter.h"
#include "foundation/kit/Printing.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// The groups of ras_per.dbf and kat_pl.dbf (their field period) of each kind.
constexpr int kSzv1Group = 1;
constexpr int kSzv3Group = 2;
constexpr int kSzv4Group = 3;
// The minimum height given to the lists and number fields of all three blocks, in pixels.
constexpr int kFieldHeight = 22;

// print casts the chosen index to ListOrder, so the order of these items is part of the logic:
// index 1, for instance, is the insurance number. Reordering or inserting an item changes how the
// list is sorted.
QComboBox* orderList(const QString& name, QWidget* parent)
{
    QComboBox* combo = layoutList(parent, name);
    combo->addItems({u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"СТРАХОВОЙ НОМЕР"_s, u"ТАБЕЛЬНЫЙ НОМЕР"_s});
    return combo;
}

// The first entry has its own caption as its code, so choosing it passes that word on as the
// information type in place of a formKind code.
CodeComboBox* kindList(const QString& name, QWidget* parent)
{
    auto* combo = new CodeComboBox(name, parent);
    for (const auto& [text, code] : {std::pair{u"ВСЕ"_s, u"ВСЕ"_s}, {u"ИСХОДНЫЕ"_s, formKind::initial},
                                     {u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, formKind::pension}, {u"КОРРЕКТИРУЮЩИЕ"_s, formKind::corrective},
                                     {u"ОТМЕНЯЮЩИЕ"_s, formKind::cancelling}})
        combo->addCoded(text, code);
    return combo;
}

NumberEdit* quarterEdit(const QString& name, QWidget* parent)
{
    auto* edit = new NumberEdit(name, parent);
    edit->setRange(0, 9);
    return edit;
}

// The years of a group's rows in the order of the tag year, as often as they occur.
QMap<int, QStringList> yearsByGroup()
{
    DbfDataset periods;
    openBaseTable(periods, u"ras_per.dbf"_s, u"year"_s);
    QMap<int, QStringList> years;
    // Repeated years are kept on purpose of the result: setYearsOnce picks its default from them,
    // so removing duplicates here would leave that list without a choice.
    for (; !periods.eof(); periods.next())
        years[int(periods.asInteger(u"period"_s))] << periods.asString(u"year"_s);
    return years;
}

// Puts the choice of everything in front and selects it, so a list filled here passes the check
// for empty inputs even when the table gave no codes.
void setAllAnd(QComboBox* combo, const QStringList& codes)
{
    setItems(combo, QStringList{everyChoice} + codes);
    combo->setCurrentIndex(0);
}

// Each year once; a year found more than once is chosen (the last such one), else none.
void setYearsOnce(QComboBox* combo, const QStringList& years)
{
    // With 1998, 1999, 1999, 2000 the list offers 1998, 1999 and 2000 and chooses 1999. With 1998,
    // 1999, 2000, 2000 it chooses 2000.
    QStringList once;
    QString repeated;
    for (const QString& year : years) {
        if (once.contains(year))
            repeated = year;
        else
            once << year;
    }
    setItems(combo, once);
    // When no year repeats, findText gives -1, which clears the choice; printing is then refused
    // until the user picks a year.
    combo->setCurrentIndex(combo->findText(repeated));
}

} // namespace

TfSpis_szv::TfSpis_szv(QWidget* parent)
    : MaintenanceWindow(parent, u"fSpis_szv"_s, u"Список форм индивидуальных сведений СЗВ"_s)
    , m_blocks(new QWidget(this))
{
    // Side by side, so that every field keeps a readable height within the window.
    auto* blocks = new QGridLayout(m_blocks);
    // The grid has to be in place before the first addBlock call, which fetches it from m_blocks
    // and casts it.
    blocks->setContentsMargins(0, 0, 0, 0);
    content()->addWidget(m_blocks);

    QFormLayout* szv4 = addBlock(u"Список форм СЗВ-4"_s, u"RzBitBtn2"_s, &TfSpis_szv::RzBitBtn2Click);
    // The form layout lies inside the block's own layout, so parentWidget() gives the frame, and
    // the fields are created as its children.
    QWidget* box = szv4->parentWidget();
    szv4->addRow(u"Сортировка по:"_s, RzComboBox2 = orderList(u"RzComboBox2"_s, box));
    szv4->addRow(u"Расчетный период:"_s, RzComboBox3 = layoutList(box, u"RzComboBox3"_s));
    szv4->addRow(u"Категория:"_s, RzComboBox4 = layoutList(box, u"RzComboBox4"_s));
    szv4->addRow(u"Дополнит. тариф:"_s, RzComboBox8 = layoutList(box, u"RzComboBox8"_s));
    szv4->addRow(u"Тип сведений:"_s, RzComboBox6 = new CodeComboBox(u"RzComboBox6"_s, box));
    RzComboBox6->addCoded(u"ИСХОДНЫЕ"_s, formKind::initial);
    RzComboBox6->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, formKind::pension);
    szv4->addRow(u"Вид корректировки:"_s, RzComboBox7 = new CodeComboBox(u"RzComboBox7"_s, box));
    addCorrectionKinds(RzComboBox7);

    QFormLayout* szv3 = addBlock(u"Список форм СЗВ-3"_s, u"RzBitBtn3"_s, &TfSpis_szv::RzBitBtn3Click);
    box = szv3->parentWidget();
    szv3->addRow(u"Сортировка по:"_s, RzComboBox1 = orderList(u"RzComboBox1"_s, box));
    szv3->addRow(u"Расчетный период:"_s, RzComboBox5 = layoutList(box, u"RzComboBox5"_s));
    szv3->addRow(u"Квартал:"_s, RzSpinEdit3 = quarterEdit(u"RzSpinEdit3"_s, box));
    szv3->addRow(u"Категория:"_s, RzComboBox9 = layoutList(box, u"RzComboBox9"_s));
    szv3->addRow(u"Дополнит. тариф:"_s, RzComboBox10 = layoutList(box, u"RzComboBox10"_s));
    szv3->addRow(u"Тип сведений:"_s, RzComboBox11 = kindList(u"RzComboBox11"_s, box));

    QFormLayout* szv1 = addBlock(u"Список форм СЗВ-1"_s, u"RzBitBtn4"_s, &TfSpis_szv::RzBitBtn4Click);
    box = szv1->parentWidget();
    szv1->addRow(u"Сортировка по:"_s, RzComboBox12 = orderList(u"RzComboBox12"_s, box));
    szv1->addRow(u"Расчетный период:"_s, RzComboBox13 = layoutList(box, u"RzComboBox13"_s));
    szv1->addRow(u"Квартал:"_s, RzSpinEdit1 = quarterEdit(u"RzSpinEdit1"_s, box));
    szv1->addRow(u"Категория:"_s, RzComboBox14 = layoutList(box, u"RzComboBox14"_s));
    szv1->addRow(u"Тип сведений:"_s, RzComboBox15 = kindList(u"RzComboBox15"_s, box));
    // Runs after the three blocks are built, because findChildren reaches only widgets that
    // already exist; it searches nested ones too, so the fields inside the frames are found.
    for (QWidget* field : m_blocks->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(field) || qobject_cast<NumberEdit*>(field))
            field->setMinimumHeight(kFieldHeight);

    departments = new DepartmentFilter(this);
    content()->addWidget(departments);
    content()->addStretch();
    Button* exit = addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
    // While departments are picked only the panel works.
    connect(departments, &DepartmentFilter::panelShown, this, [this, exit](bool shown) {
        m_blocks->setEnabled(!shown);
        departments->setEnabled(!shown);
        exit->setEnabled(!shown);
    });

    // Binds the report once to the two datasets; each print reopens and clears these same objects
    // instead of binding new ones.
    bindFormList(m_report, AdsQ2, AdsQ3);
}

// Builds a framed block with a caption, an empty form and a print button wired to the given
// handler, and returns the form for the caller to fill. The rows added later still appear above
// the button, since the form already holds its place in the layout.
QFormLayout* TfSpis_szv::addBlock(const QString& caption, const QString& printButton, void (TfSpis_szv::*print)())
{
    auto* block = new QFrame(m_blocks);
    block->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(block);
    auto* label = new QLabel(caption, block);
    label->setFont(boldFont());
    layout->addWidget(label);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* button = new Button(printButton, u"Печать списка"_s, block);
    connectHandler(button, &QPushButton::clicked, this, print);
    layout->addWidget(button, 0, Qt::AlignRight);
    auto* blocks = static_cast<QGridLayout*>(m_blocks->layout());
    // Taken before the block is added, the count gives its cell in a grid of two columns: 0 goes
    // to row 0, column 0; 1 to row 0, column 1; 2 to row 1, column 0.
    const int placed = blocks->count();
    blocks->addWidget(block, placed / 2, placed % 2, Qt::AlignTop);
    return form;
}

// Reads the years and categories again and resets the choices, so earlier filter settings do not
// survive a new run of this method. A group missing from either table yields an empty value from
// the map, not an error.
void TfSpis_szv::formShow()
{
    const QMap<int, QStringList> years = yearsByGroup();
    const QMap<int, GroupCategories> categories = categoriesByGroup(programContext().databasePath());
    // The SZV-4 list takes the years as they come, repeats included; the other two show each year
    // once.
    setItems(RzComboBox3, years.value(kSzv4Group));
    setYearsOnce(RzComboBox5, years.value(kSzv3Group));
    setYearsOnce(RzComboBox13, years.value(kSzv1Group));
    setAllAnd(RzComboBox4, categories.value(kSzv4Group).ordinary);
    setAllAnd(RzComboBox8, categories.value(kSzv4Group).additional);
    setAllAnd(RzComboBox9, categories.value(kSzv3Group).ordinary);
    setAllAnd(RzComboBox10, categories.value(kSzv3Group).additional);
    const GroupCategories szv1 = categories.value(kSzv1Group);
    // The SZV-1 block has no separate list for additional tariffs, so its one category list offers
    // both sorts.
    setAllAnd(RzComboBox14, szv1.ordinary + szv1.additional);
    // The casts give the braced list a single element type; without them the mix of QComboBox and
    // CodeComboBox pointers would not compile.
    for (QComboBox* first : {RzComboBox2, RzComboBox1, RzComboBox12, static_cast<QComboBox*>(RzComboBox6),
                             static_cast<QComboBox*>(RzComboBox7), static_cast<QComboBox*>(RzComboBox11),
                             static_cast<QComboBox*>(RzComboBox15)})
        first->setCurrentIndex(0);
    RzSpinEdit3->setValue(0);
    RzSpinEdit1->setValue(0);
    departments->reset();
}

void TfSpis_szv::RzBitBtn1Click()
{
    leave();
}

// The result is false in every case; the print handlers below ignore it and return by themselves.
bool TfSpis_szv::refuse(const QString& message, QWidget* control)
{
    warn(message);
    control->setFocus(Qt::OtherFocusReason);
    return false;
}

namespace {

// The first input left empty, with its message.
struct Check
{
    QComboBox* input;
    QString message;
};

const QString kOrderMissing = u"Сортировка\rдолжна быть указана."_s;
const QString kYearMissing = u"Расчетный период\rдолжен быть указан."_s;
const QString kCategoryMissing = u"Категория\rдолжна быть указана."_s;
const QString kTariffMissing = u"Дополнительный тариф\rдолжен быть указан."_s;
const QString kKindMissing = u"Тип сведений\rдолжен быть указан."_s;
const QString kCorrectionMissing = u"Вид корректировки\rдолжен быть указан."_s;

// The order of the checks decides which message appears when several inputs are empty. The match
// is returned by value, so it outlives the temporary list it was found in.
std::optional<Check> firstEmpty(std::initializer_list<Check> checks)
{
    for (const Check& check : checks)
        if (check.input->currentText().isEmpty())
            return check;
    return std::nullopt;
}

} // namespace

// SZV-4 is the one block with a correction kind and without a quarter, so the selection's quarter
// keeps its default.
void TfSpis_szv::RzBitBtn2Click()
{
    if (const auto empty = firstEmpty({{RzComboBox2, kOrderMissing},
                                         {RzComboBox3, kYearMissing},
                                         {RzComboBox4, kCategoryMissing},
                                         {RzComboBox8, kTariffMissing},
                                         {RzComboBox6, kKindMissing},
                                         {RzComboBox7, kCorrectionMissing}})) {
        refuse(empty->message, empty->input);
        return;
    }
    Forms1996ListSelection selection;
    selection.kind = Forms1996Kind::Szv4;
    selection.year = RzComboBox3->currentText().toInt();
    selection.category = RzComboBox4->currentText();
    selection.extraTariff = RzComboBox8->currentText();
    selection.information = RzComboBox6->code();
    selection.correction = RzComboBox7->code();
    print(selection, RzComboBox2, u"spis_szv4.fr3"_s);
}

// The quarter is not among the checks: the number field starts at 0, and that value is passed on
// like any other. The correction stays at its default, as this block has no such input.
void TfSpis_szv::RzBitBtn3Click()
{
    if (const auto empty = firstEmpty({{RzComboBox1, kOrderMissing},
                                         {RzComboBox5, kYearMissing},
                                         {RzComboBox9, kCategoryMissing},
                                         {RzComboBox10, kTariffMissing},
                                         {RzComboBox11, kKindMissing}})) {
        refuse(empty->message, empty->input);
        return;
    }
    Forms1996ListSelection selection;
    selection.kind = Forms1996Kind::Szv3;
    selection.year = RzComboBox5->currentText().toInt();
    // The field's value is rounded to the whole number that the selection takes.
    selection.quarter = qRound(RzSpinEdit3->value());
    selection.category = RzComboBox9->currentText();
    selection.extraTariff = RzComboBox10->currentText();
    selection.information = RzComboBox11->code();
    print(selection, RzComboBox1, u"spis_szv3.fr3"_s);
}

// With no tariff list in this block, extraTariff and correction keep their defaults, and four
// inputs are checked instead of the five of SZV-3.
void TfSpis_szv::RzBitBtn4Click()
{
    if (const auto empty = firstEmpty({{RzComboBox12, kOrderMissing},
                                         {RzComboBox13, kYearMissing},
                                         {RzComboBox14, kCategoryMissing},
                                         {RzComboBox15, kKindMissing}})) {
        refuse(empty->message, empty->input);
        return;
    }
    Forms1996ListSelection selection;
    selection.kind = Forms1996Kind::Szv1;
    selection.year = RzComboBox13->currentText().toInt();
    selection.quarter = qRound(RzSpinEdit1->value());
    selection.category = RzComboBox14->currentText();
    selection.information = RzComboBox15->code();
    print(selection, RzComboBox12, u"spis_szv1.fr3"_s);
}

// The selection is taken by value, so the departments can be added here without the handlers
// knowing of them. The handler passes its own sorting list, whose index must not be -1 when it is
// cast; the check for an empty sorting input comes first for that reason.
void TfSpis_szv::print(Forms1996ListSelection selection, const QComboBox* order, const QString& templateName)
{
    selection.departments = departments->departments();
    // Set up before the datasets are opened, so both are cleared on every way out, including an
    // exception from opening or printing.
    const auto closeAll = qScopeGuard([this] {
        AdsQ3.clear();
        AdsQ2.clear();
    });
    openFormList(AdsQ2, AdsQ3, programContext().databasePath(), selection,
                 static_cast<ListOrder>(order->currentIndex()));
    // The memos get the same selection that opened the rows, departments included, so the printed
    // heading data and the list rest on the same filters.
    printReport(m_report, templateName, this, [&](Report& report) {
        addFormListMemos(report, selection, programContext().databaseIni());
    });
}
