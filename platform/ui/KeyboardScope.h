#pragma once

class QWidget;

namespace vorn {

// A window laid over another inside the same top-level window (an editor over its list)
// keeps the keyboard: Tab, Shift+Tab and Enter go round its own controls, after its last
// control comes its first, and no control of the covered window takes the focus.
void holdKeyboard(QWidget* window);

// Moves the focus from `from` to the next (or previous) control Tab stops at, inside the
// nearest window that holds the keyboard, else inside from's top-level window. False when
// there is none.
bool moveFocusWithin(QWidget* from, bool forward);

} // namespace vorn
