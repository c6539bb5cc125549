#pragma once

#include "platform/report/ReportTemplate.h"
#include "platform/report/export/ExportXml.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace vorn {

// Pieces shared by the OpenDocument text and spreadsheet files.

inline const QString kStyleName = QStringLiteral("style:name");
inline const QString kStyleFamily = QStringLiteral("style:family");

// Starts an OpenDocument part (content.xml, styles.xml) with the namespaces the files use.
XmlNode startOdfPart(XmlDocument& document, const QString& rootName);

// Automatic styles named in order of first use ("P1", "P2", ...), each written once per key.
class StyleNames {
public:
    explicit StyleNames(QString prefix) : m_prefix(std::move(prefix)) {}

    // The name of the style for the key; `write` writes the style the first time it is asked.
    QString nameOf(const QString& key, const std::function<void(const QString& name)>& write);

private:
    QString m_prefix;
    std::vector<QString> m_keys;
};

// Template units as an OpenDocument length: "12.7mm".
QString odfLength(double units);
// A frame side of that width: "0.265mm solid #000000".
QString odfBorder(double width);
QString odfTextAlign(HAlign align);
QString odfVerticalAlign(VAlign align);
// The font as <style:text-properties> of the style.
void appendOdfTextProperties(XmlNode style, const FontDef& font);

// The file: "mimetype" first and stored, then the manifest and the parts, named by their paths
// in the package. Empty when the package cannot be made.
QByteArray odfPackage(const QString& mediaType, const QList<std::pair<QString, QByteArray>>& parts);

} // namespace vorn
