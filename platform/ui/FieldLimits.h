#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace vorn {

// An edit bound to a field takes no more than the field holds (its maximum length); so that
// nothing is cut unseen, a hint beside the edit says so when typing or a paste fills it and
// when a key is refused at the limit. Watches every line edit of the application, the edit of
// an editable list too, from the first call on.
void showFieldLimits();

// Holds a line edit, or the edit of an editable list, to at most `width` characters; a tighter
// limit it has stays.
void limitToWidth(QWidget* control, int width);

// "Поле заполнено. Длина поля: 40"
QString fieldLimitHint(const QLineEdit* edit);

} // namespace vorn
