#include "platform/ui/Handlers.h"
#include "shell/main/Vorn_main.h"

int main(int argc, char** argv)
{
    vorn::Application app(argc, argv);
    TfVorn_main mainWindow(QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(1));
    mainWindow.showMaximized();
    return app.exec();
}
