#pragma once

#include "platform/data/Dataset.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class BusyPanel;
class DataGrid;
class MasterDetailLink;

// What the list windows do with their rows as the filter shows them: mark them all, clear
// the marks, delete the marked ones, count them. The mark is the logical field `check`. While
// they walk the grid does not follow the dataset; a change pending in the row under the
// cursor (a clicked mark) is posted first, and the cursor comes back to the row it stood on.
class ListActions {
public:
    using RowTest = std::function<bool(const Dataset& row)>;
    // Deletes what belongs to the current row and then the row, leaving the cursor on the
    // next row (Dataset::remove does).
    using RowDeletion = std::function<void(Dataset& rows)>;

    ListActions(DataGrid& grid, BusyPanel& busy, QString markField = QStringLiteral("check"));

    // Sets the mark on every row that `take` accepts (every row without a test); returns how
    // many rows changed.
    int markAll(const RowTest& take = {});
    int clearMarks(const RowTest& take = {});
    // Asks the question in TfWarning2; on "Принять" deletes every marked row with the busy
    // panel shown. The number deleted, or nothing when the user declined.
    std::optional<int> deleteMarked(const QString& question, const RowDeletion& deleteRow);
    int count() const;
    // The values of an integer field of the marked rows, in the rows' order.
    QList<qint64> markedKeys(const QString& keyField) const;

private:
    Dataset& rows() const;
    int setMarks(bool on, const RowTest& take);

    DataGrid& m_grid;
    BusyPanel& m_busy;
    QString m_markField;
};

// Runs `walk` over the whole detail table that `link` keeps ranged to its master's row (the
// documents of every person, for the marks and the deletion of the marked), the grid held;
// then ranges again and puts the cursor back on the row the walk left when it is in range.
void overWholeTable(DataGrid& grid, MasterDetailLink& link, Dataset& rows, const std::function<void()>& walk);

} // namespace vorn
