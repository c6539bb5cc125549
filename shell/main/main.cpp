/*
 * Makes its memory and font calls before the application object exists, then builds it, installs
 * Qt's Russian texts, and shows the main window maximised for the event loop.
 */
#include "platform/fonts/ShippedFonts.h"
#include "platform/process/Memory.h"
#include "platform/ui/Handlers.h"
#include "shell/main/Vorn_main.h"

#include "platform/ui/QtTranslations.h"

#include <QFileInfo>

int main(int argc, char** argv)
{
    vorn::keepFreedMemoryWithinSteps();
    vorn::readyFirstStepMemory();
    // The fonts must be settled before the application object reads any.
    const QString fontsFolder =
        vorn::shippedFontsFolder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    vorn::hideSystemFonts(fontsFolder);
    vorn::Application app(argc, argv);
    if (!vorn::useShippedFonts(fontsFolder))
        qWarning("The program's fonts are missing from %s", qPrintable(fontsFolder));
    vorn::installRussianQtTranslations(app);
    // The window is declared after app, so it is destroyed first, while the application object
    // still exists.
    TfVorn_main mainWindow(QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(1));
    mainWindow.showMaximized();
    return app.exec();
}
