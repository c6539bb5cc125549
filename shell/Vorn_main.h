#pragma once

#include <QMainWindow>

// The main window of the program.
class TfVorn_main : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfVorn_main(QWidget* parent = nullptr);

    // The folder of the executable, with the ETALON, report, KLADR, TEMP, PFR and ARHIV
    // folders beside it.
    QString ProgramPath;
    QString Version;
    QString VersionDate;
};
