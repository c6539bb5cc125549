#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

namespace vorn {

// One table of a classifier as the synchronisation sees it: every row in the base table's
// field layout (a null value in a template row leaves its field blank).
struct MergeTable
{
    QList<int> identity; // the fields that tell one row from another
    int number = -1;     // the field that numbers the rows of the table (kod); -1 when none
    // Fields that hold the number of a row of an earlier table of the classifier:
    // (field, index of that table).
    QList<QPair<int, int>> links;

    QList<QVariantList> templateRows;
    QSet<QString> retired; // identities of rows that earlier templates held and this one does not
    QList<QVariantList> baseRows;
};

// The identity of a row over the fields, as one text.
QString identityOf(const QVariantList& row, const QList<int>& fields);

// The rows each table of a classifier holds after synchronisation: its template rows, then the
// base rows that are the user's. A base row came with the program when its identity is that of
// a template row or of a retired one, and then it goes: the template's row stands for it. A row
// whose link names a user's row is the user's as well; one whose link names a retired row goes
// with it. A user's row keeps its number unless a template row has it, and then takes the next
// free one; links follow the rows they name to their new numbers. Tables are given in the
// classifier's order, each after the tables its links name.
QList<QList<QVariantList>> mergeClassifier(const QList<MergeTable>& tables);

} // namespace vorn
