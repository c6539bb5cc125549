#include "calculations/CalculationPrint.h"

#include "calculations/CellSheet.h"
#include "platform/files/Paths.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"

namespace vorn {

CalculationPrint::CalculationPrint(CalculationForm form, QString templateName, const QString& baseFolder,
                                   const QList<PrintedDataset>& datasets)
    : m_form(form), m_templateName(std::move(templateName))
{
    for (const PrintedDataset& dataset : datasets) {
        auto& query = m_queries.emplace_back(std::make_unique<SqlQuery>());
        query->setFolder(baseFolder);
        Binding binding{dataset.name, nullptr};
        if (!dataset.derivedNames.isEmpty())
            binding.view = std::make_unique<DerivedLinesView>(dataset.derivedNames, dataset.derive);
        m_bindings.push_back(std::move(binding));
    }
}

CalculationPrint::~CalculationPrint() = default;

QStringList CalculationPrint::datasetNames() const
{
    QStringList names;
    for (const Binding& binding : m_bindings)
        names << binding.name;
    return names;
}

void CalculationPrint::bind(Report& report, qint64 numDoc)
{
    select(numDoc);
    QList<Dataset*> rows;
    for (const auto& query : m_queries)
        rows << query.get();
    bind(report, rows);
}

void CalculationPrint::bind(Report& report, const QList<Dataset*>& rows)
{
    Q_ASSERT(rows.size() == qsizetype(m_bindings.size()));
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const Binding& binding = m_bindings.at(i);
        Dataset* source = rows.at(qsizetype(i));
        if (binding.view) {
            binding.view->setSource(source);
            source = binding.view.get();
        }
        report.setDataset(binding.name, source);
    }
}

void CalculationPrint::openQueries() const
{
    for (const auto& query : m_queries)
        query->open();
}

int CalculationPrint::preparePages(Report& report, const QString& reportFolder) const
{
    const QString path = findExisting(reportFolder, m_templateName);
    if (path.isEmpty() || !report.loadFromFile(path)) {
        report.clearTemplate();
        report.clearPrepared();
        return 0;
    }
    return report.prepare();
}

QStringList sheetCells(const CellSheet& sheet, const std::function<bool(const QString& cell)>& wanted)
{
    QStringList cells;
    for (const QString& cell : sheet.names()) {
        if (!wanted || wanted(cell))
            cells << cell.toLower();
    }
    return cells;
}

QHash<QString, QVariant> cellValues(CellSheet& sheet, const QStringList& cells)
{
    QHash<QString, QVariant> values;
    for (const QString& cell : cells) {
        const QString name = cell.toUpper();
        const bool fraction = sheet.description(name).decimals > 0;
        values.insert(cell, fraction ? QVariant(sheet.fraction(name)) : QVariant(sheet.value(name)));
    }
    return values;
}

} // namespace vorn
