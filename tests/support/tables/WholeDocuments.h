#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vorn::test {

// Rows of a table that are part of a row of another: those whose `key` holds the owner's
// `ownerKey` (the periods of a form, the questionnaire of a listed person).
struct PartLink
{
    QString parts;
    QString key;
    QString owners;
    QString ownerKey;
};

// The links of an information base: questionnaires, the periods of forms and SZV-K records,
// the rows of calculations and DSV-3 registers, the documents of export packets.
const QList<PartLink>& baseParts();

// What the owners of a base folder's linked tables hold at one moment: for each owner row that
// a window reaches (a row that is no part, or a part of a reachable owner), its parts' rows.
class DocumentParts {
public:
    DocumentParts(const QString& folder, const QList<PartLink>& links = baseParts());

    // The owners here whose parts are neither those they had in `before` nor those of
    // `after`: a document found half-written, named by table and key.
    QStringList partlyWritten(const DocumentParts& before, const DocumentParts& after) const;

private:
    // By "table key": the sorted rows of the owner's parts, table by table.
    QHash<QString, QStringList> m_owners;
};

// A counter of num.dbf and the numbers it issues in a table.
struct CounterUse
{
    QString counter; // its field in num.dbf
    QString table;
    QString number;
};

// The counters that stand below a number their table holds: a number that will be issued twice.
QStringList countersBehind(const QString& folder, const QList<CounterUse>& counters);

// Stops `operation` at each of its writes to the tables of `folder` in turn, each time from
// the state the folder had at the call, and fails the test for each stop that leaves a
// document (as `links` make them up) half-written or a counter behind; at the end the folder
// holds the state of a whole run. The caller's tables must be closed; windows the operation
// drives are not painted.
void expectWholeDocumentsAtEveryStop(const QString& folder, const std::function<void()>& operation,
                                     const QList<CounterUse>& counters = {},
                                     const QList<PartLink>& links = baseParts());

} // namespace vorn::test
