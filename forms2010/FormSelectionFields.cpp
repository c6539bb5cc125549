#include "forms2010/FormSelectionFields.h"

#include "forms/FormKinds.h"
#include "forms/ReportingPeriodList.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/DepartmentFilter.h"
#include "foundation/kit/Placing.h"

#include <QFormLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

constexpr int kPeriodGroup = 4;   // ras_per.dbf: the reporting periods from 2010
constexpr int kCategoryGroup = 5; // kat_pl.dbf: the categories of the forms from 2010

// Every category code of the group, in code order.
QStringList categoriesOf(int group)
{
    DbfDataset categories;
    openBaseTable(categories, u"kat_pl.dbf"_s, u"kod_pfr"_s);
    QStringList codes;
    for (; !categories.eof(); categories.next())
        if (categories.asInteger(u"period"_s) == group)
            codes << categories.asString(u"kod_kat"_s);
    return codes;
}

} // namespace

FormSelectionFields::Rows FormSelectionFields::Rows::batch()
{
    Rows rows;
    rows.typeList = u"RzComboBox11"_s;
    rows.yearList = u"RzComboBox3"_s;
    rows.periodEdit = u"RzSpinEdit1"_s;
    rows.categoryList = u"RzComboBox4"_s;
    rows.kindList = u"RzComboBox6"_s;
    return rows;
}

FormSelectionFields::FormSelectionFields(const Rows& rows, QWidget* window)
    : QWidget(window), m_rows(rows), m_form(new QFormLayout(this))
{
    m_form->setContentsMargins(0, 0, 0, 0);
    if (!rows.typeList.isEmpty()) {
        typeList = new CodeComboBox(rows.typeList, this);
        typeList->addCoded(u"СЗВ-6"_s, u"szv6"_s);
        typeList->addCoded(u"СПВ-1"_s, u"spv"_s);
        m_form->addRow(u"Тип документов:"_s, typeList);
    }
    if (!rows.orderList.isEmpty()) {
        orderList = layoutList(this, rows.orderList);
        orderList->addItems({u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"СТРАХОВОЙ НОМЕР"_s, u"ТАБЕЛЬНЫЙ НОМЕР"_s});
        m_form->addRow(u"Сортировка по:"_s, orderList);
    }
    yearList = layoutList(this, rows.yearList);
    m_form->addRow(u"Календарный год:"_s, yearList);
    if (!rows.periodEdit.isEmpty()) {
        periodEdit = new NumberEdit(rows.periodEdit, this);
        periodEdit->setRange(0, 4);
        m_form->addRow(u"Отчетный период:"_s, periodEdit);
    } else {
        periodList = layoutList(this, rows.periodList);
        m_form->addRow(u"Отчетный период:"_s, periodList);
        connectHandler(yearList, &QComboBox::activated, this, &FormSelectionFields::yearChanged);
    }
    if (!rows.categoryList.isEmpty()) {
        categoryList = layoutList(this, rows.categoryList);
        m_form->addRow(u"Категория:"_s, categoryList);
    }
    if (!rows.kindList.isEmpty()) {
        kindList = new CodeComboBox(rows.kindList, this);
        for (const auto& [text, code] : {std::pair{u"ВСЕ"_s, u"ВСЕ"_s}, {u"ИСХОДНЫЕ"_s, formKind::initial},
                                         {u"КОРРЕКТИРУЮЩИЕ"_s, formKind::corrective}, {u"ОТМЕНЯЮЩИЕ"_s, formKind::cancelling}})
            kindList->addCoded(text, code);
        m_form->addRow(u"Тип сведений:"_s, kindList);
    }
    if (rows.departments) {
        auto* filter = new DepartmentFilter(window, this);
        m_form->addRow(filter);
        m_departmentFilter = filter;
        RzCheckBox1 = filter->RzCheckBox1;
        RzPanel3 = filter->RzPanel3;
        Dbf_otdel = filter->Dbf_otdel;
        connect(filter, &DepartmentFilter::panelShown, this, [this](bool shown) {
            setEnabled(!shown);
            emit departmentPanelShown(shown);
        });
    }
}

FormSelectionFields::~FormSelectionFields() = default;

void FormSelectionFields::addRow(const QString& label, QWidget* field)
{
    m_form->addRow(label, field);
}

void FormSelectionFields::fill()
{
    const QString folder = programContext().databasePath();
    if (typeList)
        typeList->setCurrentIndex(-1);
    if (orderList)
        orderList->setCurrentIndex(0);
    setItems(yearList, reportingYears(folder, kPeriodGroup));
    if (periodEdit)
        periodEdit->setValue(0);
    if (periodList)
        setItems(periodList, {});
    if (categoryList) {
        categoryList->clear();
        categoryList->addItems(QStringList{FormSelection::all} + categoriesOf(kCategoryGroup));
        categoryList->setCurrentIndex(0);
    }
    if (kindList)
        kindList->setCurrentIndex(0);
    if (m_departmentFilter)
        m_departmentFilter->reset();
}

void FormSelectionFields::yearChanged()
{
    setItems(periodList, reportingPeriods(programContext().databasePath(), kPeriodGroup, yearList->currentText()));
}

bool FormSelectionFields::refuse(const QString& message, QWidget* control)
{
    warn(message);
    control->setFocus(Qt::OtherFocusReason);
    return false;
}

QString FormSelectionFields::periodText() const
{
    return periodEdit ? QString::number(qRound(periodEdit->value())) : periodList->currentText();
}

bool FormSelectionFields::check()
{
    if (typeList && typeList->currentIndex() < 0)
        return refuse(u"Тип документов\rдолжен быть указан."_s, typeList);
    if (orderList && orderList->currentIndex() < 0)
        return refuse(u"Сортировка\rдолжна быть указана."_s, orderList);
    if (yearList->currentText().isEmpty())
        return refuse(m_rows.yearMissing, yearList);
    if (m_rows.periodFitsYear) {
        if (const auto problem = periodOfYearProblem(yearList->currentText(), periodText().toInt()))
            return refuse(*problem, yearList);
    }
    if (periodList && periodList->currentText().isEmpty())
        return refuse(u"Отчетный период\rдолжен быть указан."_s, periodList);
    if (categoryList && categoryList->currentText().isEmpty())
        return refuse(u"Категория\rдолжна быть указана."_s, categoryList);
    if (kindList && kindList->currentText().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, kindList);
    return true;
}

FormSelection FormSelectionFields::selection() const
{
    FormSelection s;
    s.table = typeList ? typeList->code() : u"szv6"_s;
    s.year = yearList->currentText();
    s.period = periodText().toInt();
    if (categoryList)
        s.category = categoryList->currentText();
    if (kindList)
        s.kind = kindList->code();
    return s;
}

ListOrder FormSelectionFields::order() const
{
    return orderList ? static_cast<ListOrder>(orderList->currentIndex()) : ListOrder::Name;
}

std::optional<QList<qint64>> FormSelectionFields::departments() const
{
    if (!m_departmentFilter)
        return std::nullopt;
    return m_departmentFilter->departments();
}

} // namespace vorn
