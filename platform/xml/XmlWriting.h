#pragma once

// Writing of XML documents for XmlDocument; not used outside the module.

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlReading.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

namespace pugi {
class xml_node;
}

namespace vorn::xmldetail {

// The document's text in the given layout. With Cp1251 every character that the page
// lacks is written as a character reference where the syntax allows one (text and
// attribute values); in names, comments and CDATA it stays and encodes to "?".
QString serialise(const pugi::xml_node& document, XmlStyle style, Charset charset);
// The same text of a Windows-1251 document, encoded: what encode() makes of serialise(), faster.
QByteArray serialiseCp1251(const pugi::xml_node& document, XmlStyle style);

// Replaces the file as a whole with the bytes, or leaves it untouched.
XmlStatus saveBytes(const QString& path, QByteArrayView bytes);
// The same with the bytes in pieces, one after another.
XmlStatus saveBytes(const QString& path, std::initializer_list<QByteArrayView> pieces);

} // namespace vorn::xmldetail
