/*
 * Sets the main window's object name, program folder and version, and builds the title from that
 * version.
 */
#include "shell/Vorn_main.h"

#include <QCoreApplication>

TfVorn_main::TfVorn_main(QWidget* parent)
    : QMainWindow(parent)
    , ProgramPath(QCoreApplication::applicationDirPath())
    , Version(QStringLiteral("1.37"))
{
    setObjectName(QStringLiteral("fVorn_main"));
    setWindowTitle(QStringLiteral("Программа подготовки отчетных документов для ПФР версии ") + Version);
}
