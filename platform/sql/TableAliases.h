#pragma once

#include <QHash>
#include <QString>

namespace vorn {

// The aliases a SELECT gives its tables in FROM and JOIN lists: lower-case table name to
// alias (the table's own name when it has none); the first mention of a table wins.
QHash<QString, QString> tableAliases(const QString& sql);

} // namespace vorn
