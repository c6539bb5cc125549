#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vorn {

// The files of the five address tables of a KLADR folder (the tables and their index files),
// copied aside when the object is made and put back by restore(): a run that loads one set of
// regions after another into the program's tables leaves them as they were before it.
class SavedAddressTables {
public:
    // Copies the files into a folder of its own inside scratchParent. Throws DbfError naming
    // the file that cannot be copied.
    SavedAddressTables(QString kladrFolder, const QString& scratchParent);
    ~SavedAddressTables(); // the copies go, unless they could not all be put back
    SavedAddressTables(const SavedAddressTables&) = delete;
    SavedAddressTables& operator=(const SavedAddressTables&) = delete;

    // Puts every saved file back and removes the files of the tables made since (index files
    // built anew). The tables must not be open. Throws DbfError naming the file that could not
    // be put back and where the copies are kept.
    void restore();

private:
    [[noreturn]] void fail(const QString& file, const QString& problem);

    QString m_kladrFolder;
    QTemporaryDir m_copies;
    QStringList m_files;
};

} // namespace vorn
