#pragma once

#include "platform/sql/TableSource.h"

#include <QString>

namespace vorn {

// The dBase tables of a folder for SQL: a table name is a file name without ".dbf", found
// without regard to case. A table is read through the table engine, so statements
// see the rows other cursors of the program have posted; a snapshot is shared by every
// statement of the process until the table changes.
class DbfCatalog : public SqlTableCatalog {
public:
    explicit DbfCatalog(QString folder);

    std::unique_ptr<SqlTableSource> open(const QString& name) override;
    QString location() const override;

private:
    QString m_folder;
};

} // namespace vorn
