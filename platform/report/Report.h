#pragma once

#include "platform/data/Dataset.h"
#include "platform/report/PreparedDocument.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportTemplate.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace vorn {

// A report object: a template is loaded into it, its memos are filled, it is prepared over the
// datasets and variables bound to it, and the prepared pages of one or several templates are
// shown in the preview (platform/report/preview). Bindings and the variable handler stay
// across loads; memo changes belong to the loaded template and last until the next load.
//
//   Report report;
//   report.setDataset(u"frxDBDataset1"_s, &query);
//   report.loadFromFile(QDir(reportDir).filePath(u"Szv-6-1.fr3"_s));
//   report.addMemoLine(u"memo11"_s, regNum);
//   report.prepare();                       // first template: earlier pages dropped
//   const int formPages = report.pageCount();
//   report.loadFromFile(...Etiketka.fr3...);
//   report.setMemoText(u"memo66"_s, QString::number(formPages) + u"/[frxDBDataset1.\"kol\"]"_s);
//   report.prepare(Report::Append);
//   if (!report.unknownNames().isEmpty()) ...  // a template naming what is not there
//   report.setShowThumbnails(true);
//   showPreview(report, window);
class Report : public QObject {
    Q_OBJECT

public:
    enum PrepareMode { ClearPrepared, Append };

    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // Template. A missing or unreadable file leaves the report empty and gives false; the
    // reason is in lastError().
    [[nodiscard]] bool loadFromFile(const QString& path);
    void setTemplate(ReportTemplate report);
    void clearTemplate();
    const ReportTemplate& reportTemplate() const { return m_template; }
    bool hasTemplate() const { return !m_template.isEmpty(); }
    QString lastError() const { return m_lastError; }

    // Named memos of the loaded template, found without regard to case; false when there is none.
    bool hasMemo(const QString& name) const;
    bool addMemoLine(const QString& name, const QString& value); // a new line after its text
    bool setMemoText(const QString& name, const QString& value); // replaces its text
    bool clearMemo(const QString& name);                         // leaves it without text
    std::optional<QString> memoText(const QString& name) const;

    // Datasets under the names the templates use; nullptr unbinds. The report does not own them.
    void setDataset(const QString& name, Dataset* dataset);
    Dataset* dataset(const QString& name) const;
    // A detail band over `detailName` prints only the rows matching its master band's row.
    void setMasterLink(const QString& detailName, const QStringList& masterFields, const QStringList& detailFields);
    // The loaded template reads no dataset, so that only its memos carry data.
    void clearTemplateDatasets();

    // Variables: a fixed value, then the handler; names without regard to case.
    void setVariable(const QString& name, const QVariant& value);
    void setVariableHandler(VariableHandler handler); // an empty handler clears it

    // Lays the loaded template out into the prepared pages and returns the number of pages it
    // made; with ClearPrepared the pages prepared before are dropped first.
    int prepare(PrepareMode mode = ClearPrepared);
    int pageCount() const { return static_cast<int>(m_document.pages.size()); }
    const PreparedDocument& document() const { return m_document; }
    void clearPrepared() { m_document.pages.clear(); }

    // The fields and variables the prepared templates name that nothing answers, as written
    // ("frxDBDataset1.famly", "PeriodName"), each once: a misspelt name would print blank.
    const QStringList& unknownNames() const { return m_unknownNames; }

    // Whether the preview shows page thumbnails beside the page.
    void setShowThumbnails(bool on) { m_showThumbnails = on; }
    bool showThumbnails() const { return m_showThumbnails; }

    // Headless output of the prepared pages.
    [[nodiscard]] bool renderToPdf(const QString& path, QString* error = nullptr) const;
    QStringList pageTexts() const;

private:
    ReportTemplate m_template;
    ReportBindings m_bindings;
    PreparedDocument m_document;
    QStringList m_unknownNames;
    QString m_lastError;
    bool m_showThumbnails = false;
};

} // namespace vorn
