#pragma once

#include <QList>
#include <QString>

namespace vorn {

// A listed person whose stored number could not be put in the stored form.
struct UnformedNumber
{
    QString family;
    QString name;
    QString father;
    QString snils; // as stored
};

struct StoredNumberForm
{
    int rewritten = 0;
    QList<UnformedNumber> leftAsStored; // in the list's order
};

// Puts the insurance numbers of a base's person list in the stored form "ddd-ddd-ddd dd":
// an older base kept some as typed ("11223344595", "112 233 445 95"), and a person is found,
// compared and exported by that form. Only a row whose text is another spelling of a proper
// number is written; a text that is no number, or whose check number is wrong, is left as
// stored and named, never guessed at. Throws DbfError.
StoredNumberForm putNumbersInStoredForm(const QString& basePath);

// The message naming the numbers left as stored; empty when there are none.
QString unformedNumbersReport(const StoredNumberForm& result);

} // namespace vorn
