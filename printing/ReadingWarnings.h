#pragma once

#include "printing/PacketReader.h"

#include <QStringList>

namespace vorn {

// The warnings of one reading of a packet, told together when it ends: a packet of thousands
// of documents must not ask for a box per document.
class ReadingWarnings {
public:
    // The most lines one message lists, so that its box stays within the screen.
    static constexpr int kShownLines = 20;

    // The handler a PacketReader reports through; it adds to this list.
    DocumentMessages collector();
    void add(int document, const QString& text);

    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype size() const { return m_lines.size(); }
    // One message: its heading, the first kShownLines warnings, each with its document, and
    // the count of the rest.
    QString message() const;
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};

} // namespace vorn
