/*
 * Puts the program's messages and questions to the user through four shared modal boxes. Each call
 * writes its text into the single instance of its box, runs it and turns the modal result into a
 * bool or a code. The input checks build on refuse(), which returns false so that a check can warn
 * and fail in one expression.
 */
#include "foundation/boxes/Boxes.h"

#include "platform/ui/Edits.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/WindowHost.h"
#include "foundation/boxes/Warning.h"
#include "foundation/boxes/Warning2.h"
#include "foundation/boxes/Warning3.h"
#include "foundation/boxes/Warning4.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {

template <class Box>
Box* instance()
{
    // The pointer clears itself when the main window deletes the box, so a later call creates a
    // new one instead of using a dangling address.
    static QPointer<Box> box;
    if (box == nullptr) {
        const vorn::WindowHost* host = vorn::windowHost();
        box = new Box(host ? host->mainWindow() : nullptr);
    }
    return box;
}

template <class Box>
int ask(Box* box, const QString& message)
{
    box->Message = message;
    return box->exec();
}

} // namespace

TfWarning* fWarning() { return instance<TfWarning>(); }
TfWarning2* fWarning2() { return instance<TfWarning2>(); }
TfWarning3* fWarning3() { return instance<TfWarning3>(); }
TfWarning4* fWarning4() { return instance<TfWarning4>(); }

namespace vorn {

void warn(const QString& message)
{
    ask(fWarning(), message);
}

bool refuse(const QString& message, QWidget* control)
{
    warn(message);
    if (control == nullptr)
        return false;
    for (QWidget* page = control; page != nullptr; page = page->parentWidget()) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so it is the grandparent of a
        // page. The climb continues to the top window to open nested tabs as well.
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(page);
    }
    if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
    return false;
}

bool datesAccepted(const QWidget* scope)
{
    DateEdit* wrong = firstWrongDate(scope);
    return wrong == nullptr || refuse(wrong->wrongDateMessage(), wrong);
}

bool dateGiven(DateEdit* edit, const QString& missingMessage)
{
    if (edit->holdsWrongDate())
        return refuse(edit->wrongDateMessage(), edit);
    return !edit->isEmpty() || refuse(missingMessage, edit);
}

void useProgramBoxes()
{
    setMessagePresenter(&warn);
}

bool confirm(const QString& message)
{
    return ask(fWarning2(), message) == box::accept;
}

bool askSave(const QString& message)
{
    return ask(fWarning3(), message) == box::save;
}

int askPackets(const QString& message)
{
    return ask(fWarning4(), message);
}

} // namespace vorn
