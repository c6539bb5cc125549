#pragma once

#include "platform/data/Dataset.h"
#include "platform/sql/TableSnapshot.h"

#include <memory>

namespace vorn {

// A table that SQL statements read.
class SqlTableSource {
public:
    virtual ~SqlTableSource() = default;

    virtual QList<FieldDef> fields() const = 0;
    // The live rows as they are now: the same snapshot again while the table is unchanged.
    // Throws DatasetError when the table cannot be read.
    virtual std::shared_ptr<const TableSnapshot> snapshot() = 0;
    // About how many rows the table has, for choosing a plan.
    virtual qint64 sizeHint() const = 0;
};

// The tables of one folder, named without regard to case.
class SqlTableCatalog {
public:
    virtual ~SqlTableCatalog() = default;

    // nullptr when the folder has no such table; throws DatasetError when it is unreadable.
    virtual std::unique_ptr<SqlTableSource> open(const QString& name) = 0;
    // The folder, as messages name it.
    virtual QString location() const = 0;
};

} // namespace vorn
