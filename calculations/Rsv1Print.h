#pragma once

#include "platform/report/UserDataset.h"
#include "platform/sql/SqlQuery.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

namespace vorn {

class Report;

// The rows of a query with the derived lines of the editor's arithmetic beside its stored
// fields, so that the paper shows what the editor's screen shows. The lines are worked out
// once per row, when a field of that row is first asked for.
class DerivedLinesView : public UserDataset {
    Q_OBJECT

public:
    using Derive = std::function<QHash<QString, QVariant>(const Dataset& row)>;

    DerivedLinesView(Dataset& source, QStringList derivedNames, Derive derive);

private:
    Dataset& m_source;
    Derive m_derive;
    Dataset::Bookmark m_derivedRow = -1;
    QHash<QString, QVariant> m_derived;
};

// The datasets the RSV-1 template reads for one calculation: "frxDBDataset2" the calculation
// with its derived lines, "frxDBDataset3" the section-4.1 workers together with the blank rows
// of empty.dbf, "frxDBDataset4" the section-2 tariff rows with the lines of their blocks. The
// list's "Печать" and the packet prints share it with their own template handling.
class Rsv1Print {
public:
    explicit Rsv1Print(const QString& baseFolder);
    Rsv1Print(const Rsv1Print&) = delete;
    Rsv1Print& operator=(const Rsv1Print&) = delete;

    static const QString templateName; // "rsv-1.fr3"

    // When the blank rows of empty.dbf join the workers: the list's print always has them
    // among the workers, the export's print only in place of none.
    enum class BlankRows { Always, InPlaceOfNone };

    // Selects the calculation and binds its datasets. Throws DatasetError when a table
    // cannot be read.
    void bind(Report& report, qint64 numDoc, BlankRows blankRows = BlankRows::Always);

private:
    SqlQuery m_calculation;
    SqlQuery m_workers;
    SqlQuery m_tariffRows;
    DerivedLinesView m_calculationView;
    DerivedLinesView m_tariffRowsView;
};

} // namespace vorn
