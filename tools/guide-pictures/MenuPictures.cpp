/*
 * Collects the commands of the main window's menu, triggers them one after another and saves a
 * picture of the window each one leaves in the client area. Every window is closed before the next
 * command runs, so a picture is never taken of an earlier command's window. Events are run dry
 * between the steps, because opening, layout and deletion partly happen in posted events.
 */
#include "tools/guide-pictures/MenuPictures.h"

#include "foundation/context/EmployerDetails.h"
#include "platform/ui/WorkingWindow.h"
#include "shell/main/Vorn_main.h"
#include "tools/guide-pictures/ShownFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A box (about), a report preview (the blank ADV-9), the guide, which the pages do not
// picture, and the end of the run.
const QSet<QString> kNoWindow = {u"ActAbout"_s, u"Act_Adv9"_s, u"Act_Help"_s, u"ActExit"_s};
// The RSV-2 forms open for an individual entrepreneur only.
const QSet<QString> kForEntrepreneurs = {u"Act_Rsv2"_s, u"Act_v_rsv2"_s};

void settle()
{
    QCoreApplication::processEvents();
    // processEvents() alone can leave deleteLater() requests waiting, so they are sent explicitly;
    // the second pass then handles what the deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Walks submenus depth first, so the result follows the menu's order. Commands without an object
// name are dropped, since that name becomes the picture's file name.
QList<QAction*> commands(const QList<QAction*>& actions)
{
    QList<QAction*> found;
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        if (const QMenu* menu = action->menu())
            found << commands(menu->actions());
        else if (action->isEnabled() && !action->objectName().isEmpty())
            found << action;
    }
    return found;
}

// Changes only Tip in the ini file: "2" for an entrepreneur, "1" otherwise.
void setEmployerKind(TfVorn_main& main, bool entrepreneur)
{
    if (!writeEmployerDetails(*main.DatabaseIni, {{u"Tip"_s, entrepreneur ? u"2"_s : u"1"_s}}))
        throw std::runtime_error("the employer's kind is not written");
}

// Left as by "Выход", so the menu is given back for the next command.
void closeWorkingWindows()
{
    for (WorkingWindow* window : openWorkingWindows())
        window->leave();
    settle();
}

} // namespace

MenuPictures::MenuPictures(TfVorn_main& main, const QString& folder, ProgramFolder programFolder)
    : m_main(main)
    , m_folder(folder)
    , m_programFolder(std::move(programFolder))
{
    // The path "." makes the folder itself with its missing parents, and succeeds if it already
    // exists.
    if (!m_folder.mkpath(u"."_s))
        throw std::runtime_error("cannot make the folder " + folder.toStdString());
}

void MenuPictures::takeMain()
{
    settle();
    save(m_main, u"main"_s);
}

QStringList MenuPictures::takeWindows()
{
    QStringList without;
    // The list is built once, before the first command is triggered, so it holds what was enabled
    // at the start.
    for (QAction* command : commands(m_main.ActionMainMenuBar1->actions())) {
        if (kNoWindow.contains(command->objectName()))
            continue;
        if (!takeWindowOf(*command))
            without << command->objectName();
    }
    return without;
}

bool MenuPictures::takeWindowOf(QAction& command)
{
    const bool entrepreneur = kForEntrepreneurs.contains(command.objectName());
    // The kind has to be set before the trigger and put back only after the window is closed.
    if (entrepreneur)
        setEmployerKind(m_main, true);
    command.trigger();
    settle();
    WorkingWindow* opened = nullptr;
    for (WorkingWindow* window : openWorkingWindows()) {
        // Windows with another parent don't count; if several match, the last one is pictured.
        if (window->parentWidget() == m_main.clientArea())
            opened = window;
    }
    if (opened != nullptr)
        save(*opened, command.objectName());
    closeWorkingWindows();
    if (entrepreneur)
        setEmployerKind(m_main, false);
    // The window may be deleted by now, so the pointer is only compared with null.
    return opened != nullptr;
}

void MenuPictures::save(QWidget& widget, const QString& name)
{
    const QString path = m_folder.filePath(name + u".png"_s);
    // Has to live until the grab is done; the real texts come back when it goes out of scope, also
    // on a throw.
    const ShownFolder shown(widget, m_programFolder.real, m_programFolder.shown);
    settle(); // laid out for the texts shown
    if (!widget.grab().save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace vorn
