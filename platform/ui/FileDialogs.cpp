#include "platform/ui/FileDialogs.h"

#include "platform/ui/RussianFileColumns.h"

#include <QFileDialog>
#include <QStringList>

namespace vorn {
namespace {

// The chosen path, or empty when the dialog is cancelled. Qt's own dialog (where the system
// has none) gets its type and date columns in Russian.
QString chosenPath(QFileDialog& dialog)
{
    RussianFileColumns::setOver(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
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
