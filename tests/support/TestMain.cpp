#include "platform/fonts/ShippedFonts.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

// Every test program runs headless with a full widget application, so that windows,
// fonts and painting behave as in the program: in the program's own fonts only, so that no
// text's width depends on the fonts of the machine.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    const QString fontsFolder = vorn::shippedFontsFolder(QStringLiteral(VORN_PROGRAM_DIR));
    vorn::hideSystemFonts(fontsFolder);
    QApplication app(argc, argv);
    if (!vorn::useShippedFonts(fontsFolder)) {
        std::fprintf(stderr, "The program's fonts are missing from %s\n", qPrintable(fontsFolder));
        return 1;
    }
    return RUN_ALL_TESTS();
}
