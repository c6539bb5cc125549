#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vorn {

// A folder of its own for this run of the program inside the system's temporary folder, so
// that temporary files of fixed names (index files of exports and prints) never meet those of
// another run. The folder and everything in it goes when the object goes. A run that was
// killed could not remove its folder: each folder names the process that made it, and the
// folders of processes that no longer run are removed when the next one is made.
class RunTempDir
{
public:
    RunTempDir();
    RunTempDir(const RunTempDir&) = delete;
    RunTempDir& operator=(const RunTempDir&) = delete;

    bool isValid() const;
    // The folder, without a trailing separator; empty when it could not be created.
    QString path() const;

    // The file in each run's folder that holds the number of the process that made it.
    static constexpr const char* ownerFile = "run.pid";

private:
    QTemporaryDir m_dir;
};

} // namespace vorn
