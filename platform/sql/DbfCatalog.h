#pragma once

#include "platform/sql/TableSource.h"

#include <QString>

namespace vorn {

// The dBase tables of a folder for SQL: a table name is a file name without ".dbf", found
// without regard to case. A table is read through the table engine, so statements
// see the rows other cursors of the program have posted; a snapshot is shared by every
// statement of the process until the table changes. The first statement that reads a table
// as it is now reads it where it lies, and the second takes the snapshot (copyOn): a copy
// pays for itself only when it is read again, and a click that reads each table once would
// otherwise fill memory never used before with rows it reads once. A table whose records
// take more than snapshotLimit bytes (the address classifier's streets) is always read
// where it lies:
// a comparison with a field that a tag is built on alone (equality, a range, a LIKE or GLOB
// prefix) is answered from the tag; an equality with a field without one, from a lookup
// that the statement builds in one pass and that keeps the fields it reads of every row up
// to lookupLimit bytes (past that, a row found is read again), unless the table is the one
// the statement reads first, found once and so read in that pass alone; anything else by
// reading the records in turn. So a join reads each table once, whatever its size and its
// tags.
class DbfCatalog : public SqlTableCatalog {
public:
    static constexpr qint64 kSnapshotLimit = 16 * 1024 * 1024;
    static constexpr qint64 kLookupLimit = 64 * 1024 * 1024;
    // Which statement reading a table as it is now takes its snapshot.
    enum class CopyOn { FirstRead, SecondRead };

    explicit DbfCatalog(QString folder, qint64 snapshotLimit = kSnapshotLimit, qint64 lookupLimit = kLookupLimit,
                        CopyOn copyOn = CopyOn::SecondRead);

    std::unique_ptr<SqlTableSource> open(const QString& name) override;
    QString location() const override;

private:
    QString m_folder;
    qint64 m_snapshotLimit;
    qint64 m_lookupLimit;
    CopyOn m_copyOn;
};

} // namespace vorn
