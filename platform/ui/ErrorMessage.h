#pragma once

#include <QString>
#include <exception>

namespace vorn {

// The words the user is shown for an error: a table's or a dataset's own message, any other
// error as unexpected with its text.
QString messageOf(const std::exception& error);

} // namespace vorn
