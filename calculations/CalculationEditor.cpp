#include "calculations/CalculationEditor.h"

#include "calculations/CalculationPages.h"
#include "calculations/CalculationTables.h"
#include "calculations/PersonRows.h"
#include "platform/data/DbfDataset.h"
#include "refbooks/DbfRateTables.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace vorn {

CalculationEditor::CalculationEditor(QWidget* parent, const Form& form)
    : EditorWindow(parent), m_calculations(form.calculations), m_opensRates(form.rates)
{
    setObjectName(form.objectName);
    RzPageControl1 = placeEditorPages(this, form.heading);
    title = new TitleFields(*this, addCalculationPage(*RzPageControl1, u"Титульный лист"_s, form.titleHeading),
                            form.title);
}

CalculationEditor::~CalculationEditor() = default;

PersonRows* CalculationEditor::addPersonRows(QWidget* page, const QRect& grid, const GridColumn& lastColumn)
{
    persons = new PersonRows(*this, page, grid, lastColumn);
    return persons;
}

void CalculationEditor::formShow()
{
    const QString folder = programContext().databasePath();
    if (m_opensRates)
        m_rates = std::make_unique<DbfRateTables>(folder);
    startPages(folder);
    title->start(folder, EditMode == 1 ? &calculations() : nullptr);
    if (EditMode == 1)
        loadCells(calculations());
    openChildTables();
    if (persons != nullptr)
        persons->start();
    RzPageControl1->setCurrentIndex(0);
}

void CalculationEditor::formClose()
{
    closeChildTables();
    if (persons != nullptr)
        persons->stop();
    m_rates.reset();
}

void CalculationEditor::startPages(const QString&) {}

bool CalculationEditor::checkPages()
{
    return true;
}

bool CalculationEditor::check()
{
    if (const auto missing = title->refusal())
        return refuse(missing->message, missing->control);
    if (!checkPages())
        return false;
    if (const auto taken = title->duplicate(calculations(), EditMode, DocNumber))
        return refuse(taken->message, taken->control);
    return true;
}

void CalculationEditor::write(RowWrites& writes)
{
    Dataset& row = calculations();
    beginCalculationRow(writes, row, EditMode, DocNumber);
    title->store(row);
    storeCells(row);
}

void CalculationEditor::placeSaveAndCancel(QWidget* calculationButton)
{
    m_calculationButton = calculationButton;
    RzBitBtn1 = placeButton(this, u"RzBitBtn1"_s, u"Сохранить"_s, QRect(500, 470, 140, 32));
    RzBitBtn2 = placeButton(this, u"RzBitBtn2"_s, u"Отменить"_s, QRect(650, 470, 140, 32));
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, [this] { save(); });
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &CalculationEditor::RzBitBtn2Click);
}

QList<QWidget*> CalculationEditor::lockedByPanels() const
{
    QList<QWidget*> locked{RzPageControl1, RzBitBtn1, RzBitBtn2};
    if (m_calculationButton != nullptr)
        locked << m_calculationButton;
    return locked;
}

void CalculationEditor::setChildTables(const QList<ChildTable>& tables)
{
    m_childTables = tables;
}

void CalculationEditor::openChildTables()
{
    for (const ChildTable& table : std::as_const(m_childTables))
        *table.rows = openRowTable(parentWidget(), table.dataset, table.file, table.tag, DocNumber, *table.grid);
}

void CalculationEditor::closeChildTables()
{
    QList<DataGrid*> grids;
    QList<DbfDataset*> rows;
    for (const ChildTable& table : std::as_const(m_childTables)) {
        grids << table.grid;
        rows << *table.rows;
    }
    closeRowTables(grids, rows);
}

void CalculationEditor::discard()
{
    if (EditMode != 0 || m_childTables.isEmpty())
        return;
    // The rows accepted for a calculation that is not saved go with it.
    closeChildTables();
    QList<OpenChildTables::Table> files;
    QList<DbfDataset*> rows;
    for (const ChildTable& table : std::as_const(m_childTables)) {
        files.append({*table.rows, table.file});
        rows << *table.rows;
    }
    const OpenChildTables open(programContext().databasePath(), files);
    deleteChildRows(rows, DocNumber);
}

void CalculationEditor::beginChildRow(DbfDataset& rows, int mode) const
{
    if (mode == 1) {
        rows.edit();
        return;
    }
    rows.append();
    rows.setValue(u"num_doc"_s, DocNumber);
}

void CalculationEditor::RzBitBtn2Click()
{
    discard();
    leave();
}

Dataset& CalculationEditor::calculations() const
{
    return hostDataset(parentWidget(), m_calculations);
}

const DbfRateTables& CalculationEditor::rates() const
{
    return *m_rates;
}

int CalculationEditor::year() const
{
    return title->year();
}

} // namespace vorn
