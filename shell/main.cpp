#include "shell/Vorn_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TfVorn_main mainWindow;
    mainWindow.showMaximized();
    return app.exec();
}
