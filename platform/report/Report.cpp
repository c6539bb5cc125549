#include "platform/report/Report.h"

#include "platform/report/ReportExport.h"
#include "platform/report/TemplateReader.h"

namespace vorn {

Report::Report(QObject* parent) : QObject(parent) {}

Report::~Report() = default;

bool Report::loadFromFile(const QString& path)
{
    clearTemplate();
    auto loaded = readTemplateFile(path, &m_lastError);
    if (!loaded)
        return false;
    m_template = std::move(*loaded);
    return true;
}

void Report::setTemplate(ReportTemplate report)
{
    m_template = std::move(report);
    m_lastError.clear();
}

void Report::clearTemplate()
{
    m_template = {};
    m_lastError.clear();
}

bool Report::hasMemo(const QString& name) const
{
    return m_template.findMemo(name) != nullptr;
}

bool Report::addMemoLine(const QString& name, const QString& value)
{
    ReportObject* memo = m_template.findMemo(name);
    if (!memo)
        return false;
    if (!memo->text.isEmpty() && !memo->text.endsWith(u'\n'))
        memo->text += u'\n';
    memo->text += value;
    return true;
}

bool Report::setMemoText(const QString& name, const QString& value)
{
    ReportObject* memo = m_template.findMemo(name);
    if (!memo)
        return false;
    memo->text = value;
    return true;
}

bool Report::clearMemo(const QString& name)
{
    return setMemoText(name, QString());
}

std::optional<QString> Report::memoText(const QString& name) const
{
    const ReportObject* memo = m_template.findMemo(name);
    if (!memo)
        return std::nullopt;
    return memo->text;
}

void Report::setDataset(const QString& name, Dataset* dataset)
{
    if (dataset)
        m_bindings.datasets.insert(name.toLower(), dataset);
    else
        m_bindings.datasets.remove(name.toLower());
}

Dataset* Report::dataset(const QString& name) const
{
    return m_bindings.datasets.value(name.toLower());
}

void Report::setMasterLink(const QString& detailName, const QStringList& masterFields, const QStringList& detailFields)
{
    m_bindings.masterLinks.insert(detailName.toLower(), MasterLink{masterFields, detailFields});
}

void Report::clearTemplateDatasets()
{
    m_template.datasetNames = QStringList();
}

void Report::setVariable(const QString& name, const QVariant& value)
{
    m_bindings.variables.insert(name.toLower(), value);
}

void Report::setVariableHandler(VariableHandler handler)
{
    m_bindings.variableHandler = std::move(handler);
}

int Report::prepare(PrepareMode mode)
{
    if (mode == ClearPrepared) {
        m_document.pages.clear();
        m_unknownNames.clear();
    }
    LaidOut laidOut = layoutTemplate(m_template, m_bindings);
    const int made = static_cast<int>(laidOut.pages.size());
    for (PreparedPage& page : laidOut.pages)
        m_document.pages.push_back(std::move(page));
    for (const QString& name : std::as_const(laidOut.unknownNames)) {
        if (!m_unknownNames.contains(name, Qt::CaseInsensitive))
            m_unknownNames << name;
    }
    return made;
}

bool Report::renderToPdf(const QString& path, QString* error) const
{
    return exportDocument(m_document, ExportFormat::Pdf, path, error);
}

QStringList Report::pageTexts() const
{
    QStringList texts;
    for (const PreparedPage& page : m_document.pages)
        texts << pageText(page);
    return texts;
}

} // namespace vorn
