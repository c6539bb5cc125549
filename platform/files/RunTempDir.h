#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vorn {

// A folder of its own for this run of the program inside the system's temporary folder, so
// that temporary files of fixed names (index files of exports and prints) never meet those of
// another run. The folder and everything in it goes when the object goes.
class RunTempDir
{
public:
    RunTempDir();
    RunTempDir(const RunTempDir&) = delete;
    RunTempDir& operator=(const RunTempDir&) = delete;

    bool isValid() const;
    // The folder, without a trailing separator; empty when it could not be created.
    QString path() const;

private:
    QTemporaryDir m_dir;
};

} // namespace vorn
