#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vorn::test {

// One file of an archive written by hand.
struct ArjEntry {
    QByteArray name; // as stored, with whatever path a test wants in it
    QByteArray data;
    int fileType = 0; // 0 binary, 3 folder
};

// An ARJ archive written by hand, its files stored as they are, so that a test can give it
// entries the archiver itself never writes (a path going up, a folder).
QByteArray storedArj(const QList<ArjEntry>& entries);

// Debian's arj on the search path; empty when it is not installed.
QString arjProgram();

} // namespace vorn::test
