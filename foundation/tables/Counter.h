#pragma once

#include <QString>

namespace vorn {

class DbfTable;

// The numbers of new records, issued from the one-row table num.dbf of the base folder.
// Each kind has its counter field there ("num" for persons, "num_szv4" for SZV-4 forms…),
// holding the last number issued.
class Counter
{
public:
    explicit Counter(QString databasePath);

    // The next number of the kind, written back before it is returned, under the table's
    // write lock so that two windows or programs never get the same number. A number
    // whose record is never saved is lost. Throws DbfError.
    qint64 next(const QString& kind) const;
    // The same on the num.dbf of a base that the caller keeps open, for a run that draws many
    // numbers; the lock still takes in what others wrote since.
    static qint64 next(DbfTable& num, const QString& kind);

private:
    QString m_databasePath;
};

} // namespace vorn
