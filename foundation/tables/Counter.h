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
    // numbers; the lock still takes in what others wrote since. A counter below `inUse` is
    // taken from there: the number returned is above it.
    static qint64 next(DbfTable& num, const QString& kind, qint64 inUse = 0);
    // Raises the counter of the kind to `inUse` when it stands below; true when it did.
    static bool raise(DbfTable& num, const QString& kind, qint64 inUse);

private:
    QString m_databasePath;
};

// The highest person number of a base: the questionnaires' and every list row's, for a list
// row that lost its questionnaire. Throws DbfError.
qint64 highestPersonNumber(const QString& databasePath);

// Raises the person counter of a base to its highest person number; true when it was behind.
// Throws DbfError.
bool raisePersonCounter(const QString& databasePath);

// The person numbers of one run that creates persons. Its first number is taken past the
// highest one in use: a counter left behind by an earlier stop would give numbers held already.
class PersonNumbers
{
public:
    explicit PersonNumbers(QString databasePath);

    // From the num.dbf of that base, which the caller keeps open. Throws DbfError.
    qint64 next(DbfTable& num);

private:
    QString m_databasePath;
    bool m_checked = false;
};

} // namespace vorn
