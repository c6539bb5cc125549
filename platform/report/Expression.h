#pragma once

#include "platform/report/ReportTemplate.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vorn {

// Where the names of a template expression are looked up while a report is prepared.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    // A field of the current row of a dataset; nothing when the dataset or field is unknown.
    virtual std::optional<QVariant> field(const QString& dataset, const QString& field) const = 0;
    // A variable; nothing when no one answers it.
    virtual std::optional<QVariant> variable(const QString& name) const = 0;
    // The running total of SUM(expression[, band]); nothing where there are no totals.
    virtual std::optional<QVariant> sum(const QString& expression, const QString& band) const
    {
        Q_UNUSED(expression);
        Q_UNUSED(band);
        return std::nullopt;
    }
};

// The page-number expressions stay in the text until the pages are counted.
inline const QString kPageNumberTag = QStringLiteral("[Page#]");
inline const QString kTotalPagesTag = QStringLiteral("[TotalPages#]");

// Evaluates one expression, the inside of a [..] of a memo text:
//   dataset."field"  <dataset."field">  variable  <variable>  'text'  12.5
//   + - * /  = <> < > <= >=  and or not  (..)  IIF(condition, then, else)
//   SUM(expression[, data band name])
// Unknown names read as empty. Nothing when the expression cannot be read.
std::optional<QVariant> evaluateExpression(const QString& expression, const ExpressionScope& scope);

// A memo text with every [..] replaced by its value in the memo's display format; an
// expression that cannot be read is left as written, and so are [Page#] and [TotalPages#].
QString expandText(const QString& text, const ExpressionScope& scope, const DisplayFormat& format = {});

// The printed form of a value: dates dd.MM.yyyy, numbers with "." unless the format says more.
QString formatValue(const QVariant& value, const DisplayFormat& format = {});

} // namespace vorn
