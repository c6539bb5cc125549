#include "platform/ui/ModalBoxes.h"

#include "platform/ui/WindowHost.h"

#include <QDialog>
#include <QMessageBox>

namespace vorn {
namespace {

BoxResponder& responder()
{
    static BoxResponder answer;
    return answer;
}

QWidget* boxParent()
{
    const WindowHost* host = windowHost();
    return host ? host->mainWindow() : nullptr;
}

void showPlain(QMessageBox::Icon icon, const QString& kind, const QString& text)
{
    QMessageBox box(icon, QString(), QString(text).replace(u'\r', u'\n'), QMessageBox::Ok, boxParent());
    execBox(box, kind, text);
}

} // namespace

void setBoxResponder(BoxResponder answer)
{
    responder() = std::move(answer);
}

bool hasBoxResponder()
{
    return static_cast<bool>(responder());
}

int execBox(QDialog& box, const QString& kind, const QString& text)
{
    if (responder())
        return responder()(BoxRequest{kind, text, &box});
    return box.QDialog::exec(); // not an override that would come back here
}

void showInfo(const QString& text)
{
    showPlain(QMessageBox::Information, QStringLiteral("info"), text);
}

void showError(const QString& text)
{
    showPlain(QMessageBox::Critical, QStringLiteral("error"), text);
}

} // namespace vorn
