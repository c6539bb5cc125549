#include "platform/report/export/ExportXml.h"

namespace vorn {

XmlNode startUtf8Document(XmlDocument& document, const QString& rootName, XmlAttributes attributes)
{
    XmlNode root = document.create(rootName);
    document.documentNode().childAt(0).setAttribute(QStringLiteral("encoding"), QStringLiteral("UTF-8"));
    for (const auto& [name, value] : attributes)
        root.appendAttribute(name, value);
    return root;
}

XmlNode appendElement(XmlNode parent, const QString& name, XmlAttributes attributes)
{
    XmlNode element = parent.append(name);
    for (const auto& [attribute, value] : attributes)
        element.appendAttribute(attribute, value);
    return element;
}

QString xmlNumber(double value)
{
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

} // namespace vorn
