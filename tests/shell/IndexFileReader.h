#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vorn::test {

// Reads index files from the published layouts, on its own (it shares nothing with the
// program's writer), walking each B-tree from its root and checking its links as it goes.
struct ReadEntry
{
    QByteArray key;     // character keys as stored (without compression)
    double number = 0;  // numeric keys, decoded
    quint32 recno = 0;
};

struct ReadTag
{
    QString name;
    QString expression;
    char type = 'C';
    int keyLength = 0;
    QList<ReadEntry> entries; // in tree order
};

struct ReadIndex
{
    bool production = false; // .mdx: the production flag of its own header
    QString tableName;       // .mdx: the data file named in the header
    QList<ReadTag> tags;     // in the order of the file's tag table or directory
    QString problem;         // empty when the file is well formed
};

ReadIndex readMdx(const QString& path);
ReadIndex readCdx(const QString& path);

} // namespace vorn::test
