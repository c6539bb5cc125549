#include "platform/ui/Handlers.h"
#include "platform/ui/ErrorMessage.h"

#include "platform/data/Dataset.h"
#include "platform/dbf/DbfError.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/WorkingWindow.h"

namespace vorn {

QString messageOf(const std::exception& error)
{
    if (const auto* dataset = dynamic_cast<const DatasetError*>(&error))
        return dataset->message();
    if (const auto* table = dynamic_cast<const DbfError*>(&error))
        return table->message();
    return QStringLiteral("Непредвиденная ошибка:\r") + QString::fromUtf8(error.what());
}

namespace {

// The outermost working window that owner belongs to: its datasets, and those of the
// editors and pickers opened inside it, are the ones a handler may have left editing.
QObject* windowOf(QObject* owner)
{
    QObject* window = owner;
    for (QObject* o = owner; o != nullptr; o = o->parent()) {
        if (qobject_cast<WorkingWindow*>(o) != nullptr)
            window = o;
    }
    return window;
}

void cancelPendingEdits(QObject* window)
{
    if (window == nullptr)
        return;
    QList<Dataset*> datasets = window->findChildren<Dataset*>();
    if (auto* self = qobject_cast<Dataset*>(window))
        datasets.prepend(self);
    for (Dataset* dataset : std::as_const(datasets)) {
        if (dataset->state() != Dataset::State::Edit && dataset->state() != Dataset::State::Insert)
            continue;
        try {
            dataset->cancel();
        } catch (const std::exception&) {
            // Left as it is: the message below tells what went wrong first.
        }
    }
}

} // namespace

void reportHandlerFailure(QObject* owner, const std::exception& error)
{
    cancelPendingEdits(windowOf(owner));
    showMessage(messageOf(error));
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportHandlerFailure(receiver, error);
        return false;
    }
}

} // namespace vorn
