#include "shell/main/Vorn_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TfVorn_main mainWindow(QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(1));
    mainWindow.showMaximized();
    return app.exec();
}
