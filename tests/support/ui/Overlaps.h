#pragma once

#include <QStringList>

class QAbstractButton;
class QLabel;
class QWidget;

namespace vorn::testing {

// The caption among a control's siblings that reads the text, null when none does.
const QLabel* captionBeside(const QWidget* control, const QString& text);

// The siblings shown beside a control (on its page, even when the page is not the current one)
// whose rectangles cross its own, by object name.
QStringList siblingsOver(const QWidget* control);

// A radio button or check box whose indicator reaches past the button itself or past the
// contents rectangle of the group it lies in (false for any other button).
bool indicatorClipped(const QAbstractButton& button);

// The radio buttons and check boxes of a group whose indicator reaches past the button itself
// or past the group's contents rectangle, by object name or caption.
QStringList clippedIndicators(const QWidget* group);

} // namespace vorn::testing
