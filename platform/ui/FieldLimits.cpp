#include "platform/ui/FieldLimits.h"

#include "platform/ui/ApplicationFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace vorn {
namespace {

// QLineEdit's own "no limit".
constexpr int kUnlimited = 32767;

// The line edit a user types into: the edit itself, or the edit of an editable list.
QLineEdit* typedEdit(QObject* control)
{
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

bool limited(const QLineEdit* edit)
{
    return edit->maxLength() < kUnlimited && !edit->isReadOnly();
}

void showHint(QLineEdit* edit)
{
    // Beside the edit, so that the hint hides no value under it.
    QToolTip::showText(edit->mapToGlobal(edit->rect().topRight() + QPoint(4, 0)), fieldLimitHint(edit), edit);
}

// The characters the edit would hold after the key, were it not limited.
qsizetype wantedLength(const QLineEdit* edit, const QKeyEvent* key)
{
    const qsizetype kept = edit->text().size() - edit->selectedText().size();
    if (key->matches(QKeySequence::Paste))
        return kept + QGuiApplication::clipboard()->text().size();
    const bool typed = key->text().size() == 1 && key->text().at(0).isPrint();
    return typed ? kept + 1 : 0;
}

class FieldLimitWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::FocusIn && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // A list takes the keys and the focus for its edit, which never sees them come.
        QLineEdit* edit = typedEdit(watched);
        if (edit == nullptr || !limited(edit))
            return QObject::eventFilter(watched, event);
        if (type == QEvent::FocusIn) {
            followEdits(edit);
        } else if (wantedLength(edit, static_cast<const QKeyEvent*>(event)) > edit->maxLength()) {
            showHint(edit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Whatever the user's edit fills the edit with, a paste from the menu too.
    void followEdits(QLineEdit* edit)
    {
        static const char kFollowed[] = "vornFieldLimitFollowed";
        if (edit->property(kFollowed).toBool())
            return;
        edit->setProperty(kFollowed, true);
        connect(edit, &QLineEdit::textEdited, this, [edit] {
            if (limited(edit) && edit->text().size() >= edit->maxLength())
                showHint(edit);
        });
    }
};

} // namespace

void showFieldLimits()
{
    applicationFilter<FieldLimitWatch>();
}

void limitToWidth(QWidget* control, int width)
{
    if (QLineEdit* edit = typedEdit(control); edit != nullptr && width > 0 && width < edit->maxLength())
        edit->setMaxLength(width);
}

QString fieldLimitHint(const QLineEdit* edit)
{
    return QStringLiteral("Поле заполнено. Длина поля: ") + QString::number(edit->maxLength());
}

} // namespace vorn
