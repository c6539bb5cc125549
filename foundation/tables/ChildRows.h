#pragma once

#include "platform/data/DbfDataset.h"

#include <QList>
#include <QString>
#include <functional>

namespace vorn {

// The rows a document keeps in child tables of the base: each carries the document's
// `num_doc`, and the child table has an index tag `num_doc`.

// Visits the rows of the document `numDoc` in a child table: the range of the number on
// the tag `num_doc`, and within it only rows whose `num_doc` is the number itself. The visit
// may delete the row. The range is cancelled afterwards.
void forEachChildRow(DbfDataset& rows, qint64 numDoc, const std::function<void(Dataset& row)>& visit);

// Opens child tables of a base folder on their tag `num_doc` for a scope and closes them after.
class OpenChildTables {
public:
    struct Table {
        DbfDataset* dataset;
        QString file;
    };

    OpenChildTables(const QString& folder, QList<Table> tables);
    ~OpenChildTables();
    OpenChildTables(const OpenChildTables&) = delete;
    OpenChildTables& operator=(const OpenChildTables&) = delete;

private:
    QList<Table> m_tables;
};

// Deletes the rows of the document in every (open) child table.
void deleteChildRows(const QList<DbfDataset*>& children, qint64 numDoc);

// Deletes the document under the cursor of `documents`, which leaves the cursor on the next
// row, then its rows in every (open) child table: a stop between leaves rows that no document
// leads to, never a document missing some of its rows.
void deleteWithChildRows(Dataset& documents, const QList<DbfDataset*>& children);

} // namespace vorn
