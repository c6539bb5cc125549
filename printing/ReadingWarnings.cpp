/*
 * Gathers one reading's warnings as single text lines, later joined into one message that shows at
 * most kShownLines of them.
 */
#include "printing/ReadingWarnings.h"

using namespace Qt::StringLiterals;

namespace vorn {

DocumentMessages ReadingWarnings::collector()
{
    // The handler keeps a plain `this`, so the list must outlive every copy of it.
    return [this](int document, const QString& text, PrintBox) { add(document, text); };
}

void ReadingWarnings::add(int document, const QString& text)
{
    // A message of several box lines is one line of the list.
    const QString line = text.split(u'\r', Qt::SkipEmptyParts).join(u' ');
    m_lines << (document > 0 ? u"Документ "_s + QString::number(document) + u": "_s + line : line);
}

QString ReadingWarnings::message() const
{
    QStringList lines{u"Предупреждения при чтении пачки (%1):"_s.arg(m_lines.size())};
    lines << m_lines.mid(0, kShownLines);
    // With 25 warnings the last line counts 5 more; with exactly 20 there is no such line.
    if (const qsizetype rest = m_lines.size() - kShownLines; rest > 0)
        lines << u"... и ещё %1."_s.arg(rest);
    return lines.join(u'\r');
}

} // namespace vorn
