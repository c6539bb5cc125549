#pragma once

#include "platform/xml/XmlDocument.h"

#include <QString>
#include <initializer_list>
#include <utility>

namespace vorn {

using XmlAttributes = std::initializer_list<std::pair<QString, QString>>;

// Starts a document written in UTF-8 and returns its root element.
XmlNode startUtf8Document(XmlDocument& document, const QString& rootName, XmlAttributes attributes = {});

// A new last child element with the attributes, in the order given.
XmlNode appendElement(XmlNode parent, const QString& name, XmlAttributes attributes = {});

// A number as XML attributes want it: a dot, no exponent, at most three decimals, no trailing zeros.
QString xmlNumber(double value);

} // namespace vorn
