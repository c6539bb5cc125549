#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vorn {

// The files of the five address tables of a KLADR folder (the tables and their index files),
// copied aside when the object is made and put back by restore(): a run that loads one set of
// regions after another into the program's tables leaves them as they were before it.
class SavedAddressTables {
public:
    // Copies the files into a folder of its own inside scratchParent, held for this run until
    // the object goes. Throws DbfError naming the file that cannot be copied.
    SavedAddressTables(QString kladrFolder, const QString& scratchParent);
    ~SavedAddressTables(); // the copies go, unless they could not all be put back
    SavedAddressTables(const SavedAddressTables&) = delete;
    SavedAddressTables& operator=(const SavedAddressTables&) = delete;

    // Puts every saved file back and removes the files of the tables made since (index files
    // built anew). The tables must not be open. Throws DbfError naming the file that could not
    // be put back and where the copies are kept.
    void restore();

    // Puts back the whole copies that runs which ended without restore() (a program stopped
    // meanwhile, a failed restore) left in scratchParent, the latest last, and removes them.
    // Copies not made whole are removed: their run had not touched the tables yet. Copies held
    // by a run still going on stay. True when a copy was put back. Throws DbfError as restore()
    // does, that copy and the later ones kept.
    static bool restoreLeftBehind(const QString& kladrFolder, const QString& scratchParent);

private:
    QString m_kladrFolder;
    QTemporaryDir m_copies;
    QLockFile m_held; // after m_copies: released before the folder goes
    QStringList m_files;
};

// Where the program keeps the copies: its folder TEMP, which outlives a run.
QString addressTablesScratch(const QString& programPath);

} // namespace vorn
