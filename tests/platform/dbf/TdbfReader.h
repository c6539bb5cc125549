#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vorn::test {

// Free Pascal's TDbf (the Debian package fp-units-db) reading a table with its production
// index, through a small program built with the tests: the tags it finds, each walked in
// its order from both ends with deleted rows shown, and keys sought as another dBase
// program would.
struct TdbfTag
{
    QString name;
    QString expression;
    QList<quint32> order;    // record numbers from the first key on
    QList<quint32> backward; // and from the last key back
};

struct TdbfSeek
{
    QString tag;
    QVariant key; // QByteArray: a whole character key as stored; double: a numeric key
};

struct TdbfReading
{
    QList<TdbfTag> tags;
    QList<quint32> found; // per key sought: the record TDbf stands on, 0 when not found
    QString problem;      // TDbf's error, or a crash or a hang of the program
};

// False when the build found no Free Pascal with TDbf.
bool tdbfAvailable();
// TDbf reads a page at a time from the disk: walks of large tags are kept to walkLimit
// rows from each end (0: whole).
TdbfReading readWithTdbf(const QString& folder, const QString& table, const QList<TdbfSeek>& seeks = {},
                         int walkLimit = 0);

} // namespace vorn::test
