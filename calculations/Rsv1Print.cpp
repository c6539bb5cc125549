#include "calculations/Rsv1Print.h"

#include "calculations/Rsv1Sheet.h"
#include "platform/report/Report.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kWorkerColumns = u"num_doc,family,name,father,d_vid,d_deyst,sum0,sum1,sum2,sum3"_s;

QVariant cellValue(Rsv1Sheet& sheet, const QString& cell)
{
    if (sheet.spec(cell).decimals > 0)
        return sheet.text(cell).toDouble();
    return sheet.value(cell);
}

QStringList derivedCells(bool tariffBlock)
{
    const Rsv1Sheet sheet;
    QStringList cells;
    for (const QString& cell : sheet.names()) {
        if (sheet.spec(cell).kind == CellSheet::Kind::Derived && cell.startsWith(u"S_2"_s) == tariffBlock)
            cells << cell.toLower();
    }
    return cells;
}

// The editor's view of a calculation row: its stored cells and the tariff totals it keeps.
QHash<QString, QVariant> calculationLines(const Dataset& row)
{
    Rsv1Sheet sheet;
    sheet.loadCalculation(row);
    QHash<QString, QVariant> lines;
    for (const QString& cell : derivedCells(false))
        lines.insert(cell, cellValue(sheet, cell.toUpper()));
    return lines;
}

// The block of one tariff row as the editor's row panel shows it.
QHash<QString, QVariant> tariffBlockLines(const Dataset& row)
{
    Rsv1Sheet sheet;
    for (const QString& cell : sheet.tariffRowCells())
        sheet.assign(cell, roundHalfEven(row.asFloat(cell.toLower())));
    QHash<QString, QVariant> lines;
    for (const QString& cell : derivedCells(true))
        lines.insert(cell, cellValue(sheet, cell.toUpper()));
    return lines;
}

} // namespace

DerivedLinesView::DerivedLinesView(Dataset& source, QStringList derivedNames, Derive derive)
    : m_source(source), m_derive(std::move(derive))
{
    setCursor({[this] { m_source.first(); }, [this] { m_source.next(); }, [this] { m_source.prior(); },
               [this] { return !m_source.isOpen() || m_source.eof(); }});
    setValueHandler([this, derivedNames](const QString& field) -> std::optional<QVariant> {
        if (derivedNames.contains(field, Qt::CaseInsensitive)) {
            if (m_derivedRow != m_source.bookmark()) {
                m_derived = m_derive(m_source);
                m_derivedRow = m_source.bookmark();
            }
            return m_derived.value(field.toLower());
        }
        const int index = m_source.fieldIndex(field);
        if (index < 0)
            return std::nullopt;
        return m_source.value(index);
    });
}

const QString Rsv1Print::templateName = u"rsv-1.fr3"_s;

Rsv1Print::Rsv1Print(const QString& baseFolder)
    : m_calculationView(m_calculation, derivedCells(false), calculationLines),
      m_tariffRowsView(m_tariffRows, derivedCells(true), tariffBlockLines)
{
    for (SqlQuery* query : {&m_calculation, &m_workers, &m_tariffRows})
        query->setFolder(baseFolder);
}

void Rsv1Print::bind(Report& report, qint64 numDoc, BlankRows blankRows)
{
    m_calculation.setSql(u"SELECT rsv.* FROM Rsv1 rsv WHERE rsv.num_doc=?"_s, {numDoc});
    const QString workers = u"SELECT "_s + kWorkerColumns + u" FROM Rsv1zl WHERE num_doc=?"_s;
    const QString blanks = u"SELECT "_s + kWorkerColumns + u" FROM empty"_s;
    const QString order = u" ORDER BY family,name,father"_s;
    // UNION, not UNION ALL: a blank row equal to another is printed once.
    if (blankRows == BlankRows::Always)
        m_workers.setSql(workers + u" UNION "_s + blanks + order, {numDoc});
    else
        m_workers.setSql(workers + order, {numDoc});
    m_tariffRows.setSql(u"SELECT ras.* FROM Rsv1ras ras WHERE ras.num_doc=? ORDER BY ras.tarif2"_s, {numDoc});
    for (SqlQuery* query : {&m_calculation, &m_workers, &m_tariffRows})
        query->open();
    if (m_workers.isEmpty()) {
        m_workers.setSql(blanks);
        m_workers.open();
    }
    m_calculationView.first();
    m_tariffRowsView.first();
    report.setDataset(u"frxDBDataset2"_s, &m_calculationView);
    report.setDataset(u"frxDBDataset3"_s, &m_workers);
    report.setDataset(u"frxDBDataset4"_s, &m_tariffRowsView);
}

} // namespace vorn
