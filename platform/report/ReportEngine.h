#pragma once

#include "platform/data/Dataset.h"
#include "platform/report/PreparedDocument.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

// A detail dataset that holds the rows of every master row: a detail band over it prints only
// the rows whose detail fields equal the master fields of the current master row.
struct MasterLink {
    QStringList masterFields;
    QStringList detailFields;
};

// Answers a variable of the templates; nothing leaves it unanswered (printed empty).
using VariableHandler = std::function<std::optional<QVariant>(const QString& name)>;

// What a template is prepared against. Names are kept in lower case: templates name datasets
// and variables without regard to case.
struct ReportBindings {
    QHash<QString, QPointer<Dataset>> datasets;
    QHash<QString, MasterLink> masterLinks; // by detail dataset name
    QHash<QString, QVariant> variables;
    VariableHandler variableHandler;
};

// The pages of a template, and the fields and variables it names that nothing answers
// ("dataset.field", "variable"), each once, in the order first met.
struct LaidOut {
    std::vector<PreparedPage> pages;
    QStringList unknownNames;
};

// Lays a template out over the bound data into pages. Data bands walk their datasets with
// first/next (so a caller's afterScroll handlers keep detail datasets in step); a detail band
// runs once for each row of the band above it. [Page#] and [TotalPages#] count the pages of
// this template.
LaidOut layoutTemplate(const ReportTemplate& report, const ReportBindings& bindings);

} // namespace vorn
