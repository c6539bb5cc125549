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

MessagePresenter& presenter()
{
    static MessagePresenter present;
    return present;
}

void showPlainBox(const QString& text, QMessageBox::Icon icon = QMessageBox::Warning)
{
    const WindowHost* host = windowHost();
    QMessageBox box(icon, QString(), QString(text).replace(u'\r', u'\n'), QMessageBox::Ok,
                    host ? host->mainWindow() : nullptr);
    box.setTextFormat(Qt::PlainText);
    execBox(box, QStringLiteral("message"), text);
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

void setMessagePresenter(MessagePresenter present)
{
    presenter() = std::move(present);
}

void showMessage(const QString& text)
{
    if (presenter())
        presenter()(text);
    else
        showPlainBox(text);
}

void showPlainMessage(const QString& text)
{
    showPlainBox(text, QMessageBox::NoIcon);
}

} // namespace vorn
