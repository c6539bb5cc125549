#include "platform/ui/KeyboardScope.h"

#include <QWidget>

namespace vorn {

namespace {

constexpr char holdsKeyboard[] = "vornHoldsKeyboard";

QWidget* keyboardScope(QWidget* from)
{
    for (QWidget* w = from; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (w->property(holdsKeyboard).toBool())
            return w;
    }
    return from->window();
}

bool isFocusStop(const QWidget* w, const QWidget* scope)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(scope) && w->focusProxy() == nullptr
        && scope->isAncestorOf(w);
}

} // namespace

void holdKeyboard(QWidget* window)
{
    window->setProperty(holdsKeyboard, true);
}

bool moveFocusWithin(QWidget* from, bool forward)
{
    QWidget* scope = keyboardScope(from);
    const auto step = [forward](QWidget* w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    // The chain runs through the whole top-level window: stepping on past the scope's own
    // controls comes round to its first.
    for (QWidget* next = step(from); next != from; next = step(next)) {
        if (isFocusStop(next, scope)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace vorn
