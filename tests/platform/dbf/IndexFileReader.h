#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn::test {

// Reads index files from the published layouts (the dBase IV multiple index, the FoxPro
// compact compound index), on its own: it shares nothing with the program's writer. It
// walks each B-tree from its root and checks, as it goes, what the common dBase libraries
// rely on; the first fault found is reported in problem.
//
// .mdx: the header (block size, tag table size, page count, no free page out of the file,
// byte 529), the tag table (key format 0x10, type, name tree), each tag header (key format
// 0x10, key length at most 100, keys per node = (block - 12) / item length, item length,
// "has keys" byte 246), the nodes (a leaf holds at most that many keys; an interior node
// fewer, with a page number after its last key; every leaf at one depth; each interior key
// the last of its child) and the numeric keys (low bits 01 in byte 1, zero as 34 01, the
// digit count the references compute).
// .cdx: the option bytes (0xE0 for the tag directory, 0x60 for a tag), the expression pool
// (key expression, then the empty FOR expression, offsets and lengths in bytes 504-511),
// ascending order, the nodes (attributes, sibling links, bit masks, free space, counts)
// and each interior key equal to the last key and record of its child.
struct ReadEntry
{
    QByteArray key;     // as stored, without compression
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
// A compound index does not record key types: the tags named in numericTags hold FoxPro
// numeric keys (their trailing bytes compress as NUL, not blank).
ReadIndex readCdx(const QString& path, const QStringList& numericTags = {});

} // namespace vorn::test
