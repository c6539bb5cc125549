#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>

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
// Every file under the folder, with its subfolders, by its path relative to the folder, with
// its bytes: two of them compare a folder before and after.
QMap<QString, QByteArray> filesUnder(const QString& folder);
// Copies the templates the build wrote (ETALON of the program folder, with its subfolders)
// into the folder, which is made when missing; false when a file cannot be copied.
bool copyBuiltTemplates(const QString& etalonFolder);

// Whether pdftotext (poppler-utils) is there to read PDF files back; tests skip without it.
bool havePdfText();
// The text pdftotext reads from a PDF file (with -layout when `layout`), every run of blanks
// within a line folded into one blank, lines kept; empty when it cannot be read.
QString pdfText(const QString& pdfPath, bool layout = false);

// Runs the action in a child process whose files cannot grow past `bytes`, as on a full disk
// (the signal such a write raises is ignored, as the program ignores it), and gives back the
// text it returns. A child that throws gives "exception: <what>", one that dies "died". The
// child is forked without exec: for code that starts no threads of Qt's pools (painting and
// image conversion do: use FileSizeLimit for them).
QString withFileSizeLimit(qint64 bytes, const std::function<QString()>& action);

// The same limit on this process while the object lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    qint64 m_saved;
    void (*m_handler)(int);
};

} // namespace vorn::test

#include <ostream>

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
