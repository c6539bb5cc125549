#pragma once

#include <QDir>
#include <QStringList>

class QAction;
class TfVorn_main;

namespace vorn {

// Takes the guide's pictures from a started main window: the main window itself as
// main.png, and for every working menu command that opens a window of the program the
// window it opened, as <command's action name>.png. Boxes and file dialogs are answered as
// a cancelling user would; a failed write throws std::runtime_error. The program's folder is
// pictured as the folder it is shown as.
class MenuPictures {
public:
    struct ProgramFolder {
        QString real;
        QString shown;
    };

    MenuPictures(TfVorn_main& main, const QString& folder, ProgramFolder programFolder);

    void takeMain();
    // Every enabled command but those that show no window of their own; gives back the
    // commands that opened none.
    QStringList takeWindows();

private:
    bool takeWindowOf(QAction& command);
    void save(QWidget& widget, const QString& name);

    TfVorn_main& m_main;
    QDir m_folder;
    ProgramFolder m_programFolder;
};

} // namespace vorn
