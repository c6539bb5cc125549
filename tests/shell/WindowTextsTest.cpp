#include "platform/ui/ModalBoxes.h"
#include "platform/ui/WorkingWindow.h"
#include "platform/ui/testing/CutTexts.h"
#include "platform/ui/testing/UiHarness.h"
#include "shell/main/Vorn_main.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vorn::testing::UiHarness;

namespace {

// Commands that open no working window: modal boxes, the help, the blank form's preview and
// the end of the program.
const QSet<QString> kNoWindow = {u"ActAbout"_s, u"ActExit"_s, u"Act_Help"_s, u"Act_Adv9"_s};

QList<QAction*> commands(const QList<QAction*>& actions)
{
    QList<QAction*> found;
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        if (const QMenu* menu = action->menu())
            found << commands(menu->actions());
        else if (action->isEnabled() && !action->objectName().isEmpty() && !kNoWindow.contains(action->objectName()))
            found << action;
    }
    return found;
}

} // namespace

// Every window the menu opens shows each caption whole in the program's fonts at its own size.
TEST(WindowTexts, EveryWindowOfTheMenuShowsItsCaptionsWhole)
{
    QTemporaryDir folder;
    const QDir etalon(QDir(vorn::test::programDir()).filePath(u"ETALON"_s));
    QDir(folder.path()).mkpath(u"ETALON"_s);
    for (const QString& name : etalon.entryList(QDir::Files))
        QFile::copy(etalon.filePath(name), QDir(folder.path()).filePath(u"ETALON/"_s + name));
    QStringList boxes;
    vorn::setBoxResponder([&boxes](const vorn::BoxRequest& request) {
        boxes << request.text;
        return 2;
    });
    {
        TfVorn_main window(folder.path(), {});
        window.FormActivate();
        UiHarness::settle();
        int opened = 0;
        for (QAction* action : commands(window.ActionMainMenuBar1->actions())) {
            SCOPED_TRACE(action->objectName().toStdString());
            action->trigger();
            UiHarness::settle();
            for (vorn::WorkingWindow* working : vorn::openWorkingWindows()) {
                ++opened;
                EXPECT_EQ(vorn::testing::cutTexts(working), QStringList()) << working->objectName().toStdString();
                working->close();
                UiHarness::settle();
            }
        }
        EXPECT_GE(opened, 50) << "the menu's windows were not opened";
    }
    vorn::setBoxResponder({});
}
