#pragma once

#include <QString>

class QLineEdit;

namespace vorn {

// An edit bound to a field takes no more than the field holds (its maximum length); so that
// nothing is cut unseen, a hint beside the edit says so when typing or a paste fills it and
// when a key is refused at the limit. Watches every line edit of the application from the
// first call on.
void showFieldLimits();

// "Поле заполнено. Длина поля: 40"
QString fieldLimitHint(const QLineEdit* edit);

} // namespace vorn
