// Makes the pictures of the user guide: the program started offscreen on a demonstration
// base, each window of its menu opened and saved as a picture.
//   vorn_guide_pictures <program folder> <picture folder>
// The program folder gives the table templates and the fonts.

#include "foundation/boxes/Boxes.h"
#include "platform/files/Paths.h"
#include "platform/files/RunTempDir.h"
#include "platform/fonts/ShippedFonts.h"
#include "platform/text/Dates.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/QtTranslations.h"
#include "shell/main/Vorn_main.h"
#include "tools/guide-pictures/DemoBase.h"
#include "tools/guide-pictures/MenuPictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// A few seconds on an idle machine; a loaded one (a build, tests beside it) takes many times
// longer.
constexpr std::chrono::seconds kTimeLimit{240};

// Every choice of a file or folder is cancelled: the pictures show windows as they open.
class CancelledDialogs final : public vorn::FileDialogs {
public:
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

bool copyFiles(const QString& from, const QString& to, const QStringList& patterns)
{
    if (!QDir().mkpath(to))
        return false;
    for (QDirIterator it(from, patterns, QDir::Files); it.hasNext();) {
        it.next();
        if (!QFile::copy(it.filePath(), QDir(to).filePath(it.fileName())))
            return false;
    }
    return true;
}

// The demonstration program folder, made anew with the templates of the program.
bool layOut(const QString& programFolder, const QString& demo)
{
    const QString etalon = vorn::findExisting(programFolder, u"ETALON"_s);
    return !etalon.isEmpty() && QDir(demo).removeRecursively() && copyFiles(etalon, QDir(demo).filePath(u"ETALON"_s), {u"*"_s});
}

// The pictures show the program's folder and the day: both fixed, so that every run makes the
// same files on any machine. The folder is where a user keeps the program (the program itself
// offers ~/Vorn/Database for a base); the run's files are in a folder of the run's own, so that
// runs side by side never meet.
const QString kShownFolder = u"/home/user/Vorn"_s;
const QDate kDemoDay{2010, 7, 15};

int takePictures(const QString& programFolder, const QString& demo, const QString& pictureFolder)
{
    if (!layOut(programFolder, demo)) {
        std::fprintf(stderr, "The templates of %s are not copied\n", qPrintable(programFolder));
        return 1;
    }
    vorn::setTodayForTests(kDemoDay);
    // Said in the build's log, since a box on opening may leave its window out of the pictures.
    vorn::setBoxResponder([](const vorn::BoxRequest& request) {
        std::fprintf(stderr, "Box cancelled: %s\n", qPrintable(QString(request.text).replace(u'\r', u' ')));
        return vorn::box::cancel;
    });
    static CancelledDialogs dialogs;
    vorn::setFileDialogs(&dialogs);

    // A window that waited for a user would hold the build forever.
    QTimer::singleShot(kTimeLimit, [] {
        std::fprintf(stderr, "The pictures were not made in %d seconds\n", int(kTimeLimit.count()));
        std::_Exit(1);
    });

    TfVorn_main main(demo, {});
    main.FormActivate();
    vorn::fillDemonstrationBase(main.DatabasePath, *main.DatabaseIni);
    main.showNormal();
    main.resize(900, 620); // as wide as the guide shows its pictures whole at its default size

    vorn::MenuPictures pictures(main, pictureFolder, {demo, kShownFolder});
    pictures.takeMain();
    const QStringList without = pictures.takeWindows();
    if (!without.isEmpty())
        std::fprintf(stderr, "No window opened for: %s\n", qPrintable(without.join(u", "_s)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program folder> <picture folder>\n", argv[0]);
        return 2;
    }
    const vorn::RunTempDir run;
    if (!run.isValid()) {
        std::fprintf(stderr, "No folder for the run in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    const QString demo = QDir(run.path()).filePath(u"Vorn"_s);
    // Folder fields start at the home folder: the pictures show the program's folder there
    // rather than the home of whoever builds.
    qputenv("HOME", QFile::encodeName(demo));
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString fontsFolder = vorn::shippedFontsFolder(programFolder);
    vorn::hideSystemFonts(fontsFolder);
    vorn::Application app(argc, argv);
    if (!vorn::useShippedFonts(fontsFolder))
        std::fprintf(stderr, "The program's fonts are missing from %s\n", qPrintable(fontsFolder));
    vorn::installRussianQtTranslations(app);
    // A blinking text cursor would be pictured on or off by how long a window took to open.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    try {
        return takePictures(QDir(programFolder).absolutePath(), demo, QDir(QString::fromLocal8Bit(argv[2])).absolutePath());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
