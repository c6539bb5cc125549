#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace vorn {

// What of a checker's log page may reach the rich-text engine. The log is an outside file:
// a page too big or too deeply nested would hold the window for minutes, and a picture it
// names could be any file of the machine, an endless device among them.
class CheckerLogPage
{
public:
    static constexpr qint64 kMaxPageBytes = 20 * 1024 * 1024;
    static constexpr int kMaxDepth = 500;
    static constexpr qint64 kMaxImageBytes = 10 * 1024 * 1024;
    // The rich-text engine lays a page out whole before it shows any of it, a table's rows
    // at a growing cost: a page of more elements would hold the window for minutes.
    static constexpr qint64 kMaxElements = 20000;

    // Characters of the page's text (outside tags) laid out: the engine breaks a long
    // paragraph into lines at a cost that grows faster than its length.
    static constexpr qint64 kMaxTextChars = 200000;

    // Where the page's text (what stands outside "<" … ">") passes `limit` characters, a
    // character never split; the page's length when it does not.
    static qsizetype textEnd(QStringView html, qint64 limit = kMaxTextChars);
    // The page bounded to its first kMaxTextChars characters of text, led by a note of what is
    // left out; the page itself when it is within them.
    static QString bounded(const QString& html);

    // The deepest nesting and the number of elements, counted until either passes its limit.
    struct Shape {
        int depth = 0;
        qint64 elements = 0;
    };
    static Shape shape(QStringView html, int depthLimit, qint64 elementLimit);

    // The deepest nesting of elements, with end tags HTML lets out closed as a browser closes
    // them; counting stops past `limit`.
    static int nestingDepth(QStringView html, int limit = kMaxDepth);

    // Why the page is not to be shown, or empty when it may be.
    static QString refusal(qint64 pageBytes, QStringView html);

    // The bytes of a picture the page names: only a small regular file inside the log's
    // folder, whatever links lead there; anything else gives nothing.
    static QByteArray image(const QString& logFolder, const QUrl& url);
};

} // namespace vorn
