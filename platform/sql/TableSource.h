#pragma once

#include "platform/data/Dataset.h"
#include "platform/sql/TableSnapshot.h"

#include <algorithm>
#include <memory>

namespace vorn {

// A comparison SQLite asks a table to help with: column op value. In, a list of values taken
// all at once, is the SQL module's own: live rows are given one of its values at a time.
struct SqlConstraint {
    enum class Op { Eq, Gt, Ge, Lt, Le, Like, Glob, In };
    int column = 0;
    Op op = Op::Eq;
    SqlValue value;
};

// The columns a statement reads, as SQLite tells them: bit i for column i, the last bit for
// every column past the 63rd.
struct SqlColumnsUsed {
    quint64 mask = ~quint64(0);

    bool has(int column) const { return ((mask >> std::min(column, 63)) & 1) != 0; }
};

// The rows of a table as one statement reads them where they lie, for a table too large
// to hold in a snapshot.
class SqlLiveRows {
public:
    virtual ~SqlLiveRows() = default;

    // Goes to the first of the rows that may meet every constraint: all that do, in row
    // order, and perhaps some that do not (SQLite checks each again). Only the columns used
    // are read afterwards. `leads` when no other table of the statement has been read yet,
    // or, found the first time, when none is on a row (a subquery read ahead has run out):
    // the statement's outer loop, or a subquery read once before it, which it finds once.
    // Throws DatasetError.
    virtual void find(const std::vector<SqlConstraint>& constraints, SqlColumnsUsed used, bool leads) = 0;
    virtual bool atEnd() const = 0;
    virtual void next() = 0;
    virtual qint64 rowid() const = 0;
    // A value of the current row; its text stays valid until the next call. Throws DatasetError.
    virtual SqlValue value(int column) = 0;
};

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

    // Whether statements read the table where it lies (liveRows) rather than a snapshot.
    virtual bool readsLive() const { return false; }
    // The rows as they are now, for one statement. Throws DatasetError.
    virtual std::unique_ptr<SqlLiveRows> liveRows() { return nullptr; }
    // Whether the live rows find the rows of this comparison without reading them all for
    // each value: from a tag, or, for an equality, from a lookup built once per statement.
    virtual bool narrows(int /*column*/, SqlConstraint::Op /*op*/) const { return false; }
    // Whether a tag finds the live rows of each value of the column without a lookup.
    virtual bool tagged(int /*column*/) const { return false; }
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
