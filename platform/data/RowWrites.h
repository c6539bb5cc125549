#pragma once

#include "platform/data/Dataset.h"

#include <QPointer>
#include <vector>

namespace vorn {

// Row writes that stand or fall together, as an editor's save needs them: each row is
// begun here before it is changed (edit or append) or marked for deletion (remove), commit()
// posts and deletes them in the order they were begun, and when a post or deletion fails, or
// the writer throws before commit(), every row is put back as it was: a row appended is
// removed, a row changed gets its old values again, a row deleted is appended again with its
// values, a row still being edited is cancelled, and each dataset's cursor returns to where it
// stood. So a failed save leaves nothing half-written.
//
//   RowWrites writes;
//   writes.edit(anket);  anket.setValue(...);
//   writes.edit(spisok); spisok.setValue(...);
//   writes.commit();     // anket, then spisok; both or neither
class RowWrites {
public:
    RowWrites() = default;
    ~RowWrites();
    RowWrites(const RowWrites&) = delete;
    RowWrites& operator=(const RowWrites&) = delete;

    // Puts the current row into editing, remembering its values.
    void edit(Dataset& dataset);
    // Appends a row.
    void append(Dataset& dataset);
    // Deletes the current row when the writes are committed, remembering its values.
    void remove(Dataset& dataset);
    // Posts the row begun last at once, so that another row of its dataset can be begun (the
    // rows of a document in a child table); it is still put back when the writes fail.
    void postBegun();
    // Posts every row begun; rethrows what a post threw after putting all back.
    void commit();
    // Puts every row back; what cannot be put back is left (the first failure has been
    // reported by whoever caught it).
    void rollback() noexcept;

private:
    struct Row {
        QPointer<Dataset> dataset;
        bool appended = false;
        bool removed = false;         // deleted at commit; its old values put it back
        Dataset::Bookmark before = 0; // where the cursor stood
        QVariantList oldValues;       // of a changed row
        bool posted = false;
        Dataset::Bookmark written = 0;
    };

    void undo(Row& row);
    static QVariantList valuesOf(const Dataset& dataset);

    std::vector<Row> m_rows;
};

} // namespace vorn
