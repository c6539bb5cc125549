/*
 * Measures controls against their neighbours and their group by comparing rectangles, and returns
 * names that a failure message can show. Both list functions look at direct children only, so a
 * nested panel needs a call of its own. They share one naming fallback, and no state is kept
 * between calls.
 */
#include "tests/support/ui/Overlaps.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace vorn::testing {

namespace {

QString nameOf(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return QString::fromLatin1(widget->metaObject()->className());
}

QRect indicatorRect(const QAbstractButton* button)
{
    // The style places the indicator from the button's current size, state and font, which
    // initFrom copies; the caption has to be added by hand.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    return button->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                           &option, button);
}

} // namespace

const QLabel* captionBeside(const QWidget* control, const QString& text)
{
    for (const QLabel* label : control->parentWidget()->findChildren<const QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == text)
            return label;
    return nullptr;
}

QStringList siblingsOver(const QWidget* control)
{
    QStringList over;
    const QWidget* parent = control->parentWidget();
    if (parent == nullptr)
        return over;
    for (const QWidget* sibling : parent->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Rectangles must share at least one pixel to count: a control 10 wide at x 0 covers 0 to
        // 9, so a sibling starting at x 10 is not reported.
        if (sibling != control && sibling->isVisibleTo(parent) && !sibling->isWindow() &&
            sibling->geometry().intersects(control->geometry()))
            over << nameOf(sibling);
    }
    return over;
}

bool indicatorClipped(const QAbstractButton& button)
{
    if (!qobject_cast<const QRadioButton*>(&button) && !qobject_cast<const QCheckBox*>(&button))
        return false;
    // A button squeezed lower than its indicator clips the circle as much as the group does.
    const QRect indicator = indicatorRect(&button);
    const QWidget* group = button.parentWidget();
    // The indicator is in button coordinates, so it is moved by the button's position before the
    // group test. An indicator at x 0 in a button at x -3 lands at -3, outside a contents
    // rectangle that starts at 0.
    return !button.rect().contains(indicator)
        || (group && !group->contentsRect().contains(indicator.translated(button.pos())));
}

QStringList clippedIndicators(const QWidget* group)
{
    QStringList clipped;
    for (const QAbstractButton* button : group->findChildren<const QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (indicatorClipped(*button))
            clipped << nameOf(button);
    return clipped;
}

} // namespace vorn::testing
