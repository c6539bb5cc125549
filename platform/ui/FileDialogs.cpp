#include "platform/ui/FileDialogs.h"

#include "platform/ui/RussianFileColumns.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringList>
#include <QWindow>

namespace vorn {
namespace {

// A mouse press beside the open list of completions of a typed name closes the list and goes
// on to what it was aimed at: Qt on this system spends it on the closing, so "Выбрать" after a
// typed folder took two clicks.
class ClickThroughCompletions final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* list = static_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        if (list->rect().contains(press->position().toPoint()))
            return false;
        list->hide();
        // Sent to the window as the system sends it, so that the release that follows ends a click.
        const QWidget* aimed = QApplication::widgetAt(press->globalPosition().toPoint());
        if (QWindow* window = aimed != nullptr ? aimed->window()->windowHandle() : nullptr) {
            const QPointF at = window->mapFromGlobal(press->globalPosition());
            QMouseEvent replayed(QEvent::MouseButtonPress, at, at, press->globalPosition(), press->button(),
                                 press->buttons(), press->modifiers());
            QCoreApplication::sendEvent(window, &replayed);
        }
        return true;
    }
};

void letClicksPassTheCompletions(QFileDialog& dialog)
{
    const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr || name->completer() == nullptr)
        return;
    QWidget* list = name->completer()->popup();
    list->installEventFilter(new ClickThroughCompletions(list));
}

class SystemDialogs final : public FileDialogs {
public:
    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override
    {
        QFileDialog dialog(parent, title, start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return chosenPath(dialog);
    }

    QString openFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override
    {
        QFileDialog dialog(parent, title, folder, dialogFilter(filter));
        dialog.setFileMode(QFileDialog::ExistingFile);
        return chosenPath(dialog);
    }

    QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) override
    {
        QFileDialog dialog(parent, title, folder, dialogFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString(defaultSuffix).remove(u'.'));
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return chosenPath(dialog);
    }
};

FileDialogs* g_installed = nullptr;

} // namespace

QString chosenPath(QFileDialog& dialog)
{
    RussianFileColumns::setOver(dialog);
    letClicksPassTheCompletions(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

FileDialogs& fileDialogs()
{
    static SystemDialogs system;
    return g_installed ? *g_installed : system;
}

void setFileDialogs(FileDialogs* dialogs)
{
    g_installed = dialogs;
}

QString dialogFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i), QString(parts.at(i + 1)).replace(u';', u' ')));
    return filters.join(QStringLiteral(";;"));
}

} // namespace vorn
