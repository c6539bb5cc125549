#pragma once

#include <QString>

namespace vorn::test {

// The source tree, for fixtures kept beside the tests.
QString sourceDir();
// A file under tests/fixtures.
QString fixture(const QString& relativePath);
// The program folder the build lays out (ETALON, report, ...).
QString programDir();

} // namespace vorn::test

#include <ostream>

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
