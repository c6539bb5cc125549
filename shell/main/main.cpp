#include "platform/ui/Handlers.h"
#include "shell/main/Vorn_main.h"

#include "platform/ui/QtTranslations.h"

int main(int argc, char** argv)
{
    vorn::Application app(argc, argv);
    vorn::installRussianQtTranslations(app);
    TfVorn_main mainWindow(QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(1));
    mainWindow.showMaximized();
    return app.exec();
}
