#pragma once

#include "platform/files/RunTempDir.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/WindowHost.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QStatusBar;

namespace vorn {
class ProgressPanel;
}

// The main window: the shell of the program. It runs the start-up road at its first
// activation, owns the two INI files for the whole run and hosts every working window.
class TfVorn_main : public QMainWindow, public vorn::WindowHost
{
    Q_OBJECT

public:
    // programPath: the folder of the executable; arguments: the command line without the
    // program name.
    TfVorn_main(const QString& programPath, const QStringList& arguments, QWidget* parent = nullptr);
    ~TfVorn_main() override;

    // Public fields; the other windows read them through the program context.
    QString ProgramPath;  // with a trailing separator
    QString Version;
    QString VersionDate;
    QString DatabasePath; // without a trailing separator
    QString TempPath;     // a folder of this run inside the system's temporary folder
    std::unique_ptr<vorn::IniFile> ProgramIni;
    std::unique_ptr<vorn::IniFile> DatabaseIni;
    QString ProgramIniName;
    QString DatabaseIniName;
    bool KladrMode = false;

    QMenuBar* ActionMainMenuBar1 = nullptr;

    // The command line without the program name.
    const QStringList& arguments() const { return m_arguments; }

    // The start-up road; runs once, at the first activation.
    void FormActivate();
    bool startupDone() const { return m_started; }

    // Switches the program to the base that [Setup] PathDatabase of the program INI names:
    // its tables are checked, given their tags and brought up to date, its INI opened, and
    // every window reads it from the program context from then on.
    void changeDatabase(QObject* sender);

    // Creating what is missing and bringing the tables of the base up to date.
    void Proverka_file(QObject* sender);
    void Update_file(QObject* sender);
    void CreateIni(const QString& fileName);
    void CreateIniBase(const QString& fileName);

    // Menu handlers of the shell.
    void ActExitExecute();
    void ActAboutExecute();
    void Act_HelpExecute();
    // F1: the guide at the section of the window being worked in.
    void showGuideAtWork();
    void Act_nastrExecute();

    // WindowHost
    QWidget* mainWindow() const override;
    QWidget* clientArea() const override;
    void setMenuEnabled(bool enabled) override;
    bool menuEnabled() const override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildComponents();
    void placeBlocks();
    void showProblems(const QStringList& problems);
    void defineTableTags();
    void raisePersonCounter();
    void putNumbersInStoredForm();
    void openDatabaseIni();
    // Puts back the address tables an interrupted "обработать всё" left half made, and says so.
    void undoStoppedKladrProcessing();
    // Tells the user when the INI file is no regular file and so is neither read nor written.
    static void warnIfUnread(const vorn::IniFile& ini);
    void showGuide(const QString& section);

    QWidget* m_client = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Verify = nullptr;
    vorn::ProgressPanel* RzPanel2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_statusPanel0 = nullptr;
    QLabel* m_statusPanel1 = nullptr;
    QLabel* RzClockStatus1 = nullptr;

    QStringList m_arguments;
    std::unique_ptr<vorn::RunTempDir> m_runTemp;
    bool m_started = false;
    QList<QPointer<QAction>> m_lockedMenu;
};

// The one main window of the run, or null before it exists.
TfVorn_main* fVorn_main();
