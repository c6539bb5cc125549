#include "forms1996/Forms1996SelectionBlock.h"

#include "calculations/CalculationTables.h"
#include "forms/FormKinds.h"
#include "forms/ReportingPeriodList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/Placing.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The group of the kind in ras_per.dbf and kat_pl.dbf (their field period).
int groupOf(Forms1996Kind kind)
{
    switch (kind) {
    case Forms1996Kind::Szv4: return 3;
    case Forms1996Kind::Szv3: return 2;
    case Forms1996Kind::Szv1: return 1;
    }
    return 0;
}

} // namespace

Forms1996SelectionBlock::Forms1996SelectionBlock(Forms1996Kind kind, const QString& caption, const Rows& rows,
                                                 QWidget* parent)
    : QFrame(parent), m_kind(kind), m_chooseRepeatedYear(rows.chooseRepeatedYear), m_form(new QFormLayout)
{
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(caption, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addLayout(m_form);

    yearList = layoutList(this, rows.yearList);
    m_form->addRow(u"Расчетный период:"_s, yearList);
    if (kind != Forms1996Kind::Szv4) {
        quarterEdit = new NumberEdit(rows.quarterEdit, this);
        quarterEdit->setRange(0, 9);
        m_form->addRow(u"Квартал:"_s, quarterEdit);
    }
    categoryList = layoutList(this, rows.categoryList);
    m_form->addRow(u"Категория:"_s, categoryList);
    kindList = new CodeComboBox(rows.kindList, this);
    kindList->addCoded(Forms1996Selection::all, Forms1996Selection::all);
    kindList->addCoded(u"ИСХОДНЫЕ"_s, formKind::initial);
    kindList->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, formKind::pension);
    if (kind != Forms1996Kind::Szv4) {
        kindList->addCoded(u"КОРРЕКТИРУЮЩИЕ"_s, formKind::corrective);
        kindList->addCoded(u"ОТМЕНЯЮЩИЕ"_s, formKind::cancelling);
    }
    m_form->addRow(u"Тип сведений:"_s, kindList);
    if (kind == Forms1996Kind::Szv4) {
        correctionList = new CodeComboBox(rows.correctionList, this);
        correctionList->addCoded(Forms1996Selection::all, Forms1996Selection::all);
        correctionList->addCoded(Forms1996Selection::uncorrected, Forms1996Selection::uncorrected);
        correctionList->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, formKind::corrective);
        correctionList->addCoded(u"ОТМЕНЯЮЩАЯ"_s, formKind::cancelling);
        m_form->addRow(u"Вид корректировки:"_s, correctionList);
    }
}

Button* Forms1996SelectionBlock::addButton(const QString& objectName, const QString& caption)
{
    auto* button = new Button(objectName, caption, this);
    m_form->addRow(QString(), button);
    return button;
}

void Forms1996SelectionBlock::fill(const QString& folder)
{
    if (m_kind == Forms1996Kind::Szv4) {
        setItems(yearList, reportingYearRows(folder, groupOf(m_kind)));
    } else {
        const YearChoice years = reportingYearChoice(folder, groupOf(m_kind));
        setItems(yearList, years.years);
        if (m_chooseRepeatedYear)
            yearList->setCurrentIndex(int(years.years.indexOf(years.repeated)));
    }
    if (quarterEdit)
        quarterEdit->setValue(0);
    categoryList->clear();
    // SZV-4 and SZV-3 leave out the additional tariffs, which no form has as its category
    const bool mainOnly = m_kind != Forms1996Kind::Szv1;
    categoryList->addItems(QStringList{Forms1996Selection::all} + categoryCodes(folder, groupOf(m_kind), mainOnly));
    categoryList->setCurrentIndex(0);
    kindList->setCurrentIndex(0);
    if (correctionList)
        correctionList->setCurrentIndex(0);
}

bool Forms1996SelectionBlock::check()
{
    if (yearList->currentText().isEmpty())
        return refuse(u"Расчетный период\rдолжен быть указан."_s, yearList);
    if (categoryList->currentText().isEmpty())
        return refuse(u"Категория\rдолжна быть указана."_s, categoryList);
    if (kindList->currentText().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, kindList);
    if (correctionList && correctionList->currentText().isEmpty())
        return refuse(u"Вид корректировки\rдолжен быть указан."_s, correctionList);
    return true;
}

QString Forms1996SelectionBlock::quarterText() const
{
    return quarterEdit ? QString::number(qRound(quarterEdit->value())) : QString();
}

Forms1996Selection Forms1996SelectionBlock::selection() const
{
    Forms1996Selection s;
    s.kind = m_kind;
    s.year = yearList->currentText();
    if (quarterEdit)
        s.quarter = qRound(quarterEdit->value());
    s.category = categoryList->currentText();
    s.infoKind = kindList->code();
    if (correctionList)
        s.correction = correctionList->code();
    return s;
}

void addCorrectionKinds(CodeComboBox* list)
{
    list->addCoded(u"НЕТ"_s, QString());
    list->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, formKind::corrective);
    list->addCoded(u"ОТМЕНЯЮЩАЯ"_s, formKind::cancelling);
}

} // namespace vorn
