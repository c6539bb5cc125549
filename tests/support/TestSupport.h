#pragma once

#include <QString>

namespace vorn::test {

// The source tree, for fixtures kept beside the tests.
QString sourceDir();
// A file under tests/fixtures.
QString fixture(const QString& relativePath);
// The program folder the build lays out (ETALON, report, ...).
QString programDir();
// Copies the files of a folder, with its subfolders, into another, which is made when
// missing; files there of the same names are replaced. False when a file cannot be copied.
bool copyFolder(const QString& from, const QString& to);
// Copies the templates the build wrote (ETALON of the program folder, with its subfolders)
// into the folder, which is made when missing; false when a file cannot be copied.
bool copyBuiltTemplates(const QString& etalonFolder);

} // namespace vorn::test

#include <ostream>

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
