#pragma once

#include <QStringList>

class QWidget;

namespace vorn::testing {

// The siblings shown beside a control (on its page, even when the page is not the current one)
// whose rectangles cross its own, by object name.
QStringList siblingsOver(const QWidget* control);

// The radio buttons and check boxes of a group whose indicator reaches past the button itself
// or past the group's contents rectangle, by object name or caption.
QStringList clippedIndicators(const QWidget* group);

} // namespace vorn::testing
