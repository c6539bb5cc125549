#pragma once

// Reading of XML files for XmlDocument; not used outside the module.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace pugi {
class xml_document;
}

namespace vorn::xmldetail {

enum class Charset { Cp1251, Utf8 };

// The charset an encoding label names, nothing for a label the program does not read.
// A missing label means Windows-1251: the fund's files are read so whatever they declare.
std::optional<Charset> charsetOf(QByteArrayView label);

// The encoding label of the document's declaration, nullptr when it names none.
const char* encodingLabel(const pugi::xml_document& doc);

// The charset a document is written in, the one it was read in: what its declaration
// names, else UTF-8 when the file began with a byte-order mark, else Windows-1251.
Charset documentCharset(const pugi::xml_document& doc, bool byteOrderMark);

struct ReadProblem {
    QString text;
    int line = 0; // 0 when the problem has no place in the file
};

struct ReadResult {
    std::optional<ReadProblem> problem;
    bool byteOrderMark = false; // the file began with the UTF-8 byte-order mark
    QByteArray text;            // where the document's names and values lie, kept as long as it
};

// Parses the bytes into the document. The file is taken as Windows-1251 unless its
// declaration or a byte-order mark says UTF-8. Also refused is what the parser lets
// through but XML 1.0 or the program does not take: bytes that are no character of the
// encoding, characters XML does not allow (also as references), undefined entities, a bare
// "&", "<" in an attribute value, an attribute named twice, text or a second element beside
// the root, an encoding the program cannot read, a declaration after other nodes, entity
// declarations, too deep nesting. On a problem the document is left in an unspecified state.
// A Windows-1251 file is parsed where its bytes lie; `again` gives them once more, as they were
// read, for the line of a problem found once the parse has written into them.
ReadResult read(pugi::xml_document& doc, QByteArray bytes, const std::function<QByteArray()>& again);

} // namespace vorn::xmldetail
