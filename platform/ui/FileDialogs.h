#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace vorn {

// Folder and file choices go through this interface so that tests can answer them.
// Every method returns the chosen path, or the empty text when the user cancels.
// Filters are given as the windows write them: "Files *.arj|*.arj|All *.*|*.*".
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter, const QString& defaultSuffix) = 0;

protected:
    FileDialogs() = default;
    FileDialogs(const FileDialogs&) = default;
    FileDialogs& operator=(const FileDialogs&) = default;
};

// The installed dialogs: the system's unless a test installed others.
FileDialogs& fileDialogs();
// Installs replacement dialogs; null returns to the system's. The caller keeps ownership.
void setFileDialogs(FileDialogs* dialogs);

// Runs a dialog built by the caller: the chosen path, or empty when it is cancelled. Qt's own
// dialog (where the system has none) gets its type and date columns in Russian.
QString chosenPath(QFileDialog& dialog);

// "Text|pattern|Text|pattern" as the system dialog wants it: "Text (pattern);;Text (pattern)".
QString dialogFilter(const QString& pairs);

} // namespace vorn
