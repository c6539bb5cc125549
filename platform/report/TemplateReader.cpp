#include "platform/report/TemplateReader.h"

#include "platform/files/SystemErrors.h"
#include "platform/text/Codepage.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <pugixml.hpp>

namespace vorn {
namespace {

QString attr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).as_string());
}

bool hasAttr(const pugi::xml_node& node, const char* name)
{
    return !node.attribute(name).empty();
}

double number(const pugi::xml_node& node, const char* name, double fallback)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (a.empty())
        return fallback;
    bool ok = false;
    const double v = QString::fromUtf8(a.as_string()).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? v : fallback;
}

bool flag(const pugi::xml_node& node, const char* name, bool fallback)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (a.empty())
        return fallback;
    const QString v = QString::fromUtf8(a.as_string()).trimmed();
    return v.compare(u"True", Qt::CaseInsensitive) == 0 || v == u"1";
}

QRectF geometry(const pugi::xml_node& node)
{
    return {number(node, "Left", 0), number(node, "Top", 0), number(node, "Width", 0),
            number(node, "Height", 0)};
}

// The data set a band or memo reads: its user name, else its component name.
QString datasetName(const pugi::xml_node& node)
{
    const QString name = attr(node, "DataSetName");
    return name.isEmpty() ? attr(node, "DataSet") : name;
}

FontDef readFont(const pugi::xml_node& node)
{
    FontDef font;
    if (hasAttr(node, "Font.Name"))
        font.family = attr(node, "Font.Name");
    if (hasAttr(node, "Font.Size"))
        font.pointSize = number(node, "Font.Size", font.pointSize);
    else if (hasAttr(node, "Font.Height"))
        font.pointSize = std::abs(number(node, "Font.Height", -13)) * 72.0 / 96.0;
    const int style = static_cast<int>(number(node, "Font.Style", 0));
    font.bold = style & 1;
    font.italic = style & 2;
    font.underline = style & 4;
    font.strikeOut = style & 8;
    return font;
}

HAlign readHAlign(const QString& v)
{
    if (v == u"haRight")
        return HAlign::Right;
    if (v == u"haCenter")
        return HAlign::Center;
    if (v == u"haBlock")
        return HAlign::Block;
    return HAlign::Left;
}

VAlign readVAlign(const QString& v)
{
    if (v == u"vaBottom")
        return VAlign::Bottom;
    if (v == u"vaCenter")
        return VAlign::Center;
    return VAlign::Top;
}

DisplayFormat readDisplayFormat(const pugi::xml_node& node)
{
    DisplayFormat format;
    const QString kind = attr(node, "DisplayFormat.Kind");
    if (kind == u"fkNumeric")
        format.kind = DisplayFormat::Kind::Numeric;
    else if (kind == u"fkDateTime")
        format.kind = DisplayFormat::Kind::Date;
    format.format = attr(node, "DisplayFormat.FormatStr");
    return format;
}

QString memoText(const pugi::xml_node& node)
{
    QString text;
    for (const char* name : {"Text", "Memo.UTF8W", "Memo.UTF8"}) {
        if (hasAttr(node, name)) {
            text = attr(node, name);
            break;
        }
    }
    const QString field = attr(node, "DataField");
    const QString dataset = datasetName(node);
    if (text.isEmpty() && !field.isEmpty() && !dataset.isEmpty())
        text = QStringLiteral("[%1.\"%2\"]").arg(dataset, field);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

std::optional<ReportObject> readObject(const pugi::xml_node& node)
{
    const QString type = QString::fromUtf8(node.name());
    ReportObject object;
    object.name = attr(node, "Name");
    object.rect = geometry(node);
    object.frameWidth = number(node, "Frame.Width", 1.0);
    object.visible = flag(node, "Visible", true);
    if (type == u"TfrxMemoView") {
        object.kind = ReportObject::Kind::Memo;
        object.text = memoText(node);
        object.font = readFont(node);
        object.hAlign = readHAlign(attr(node, "HAlign"));
        object.vAlign = readVAlign(attr(node, "VAlign"));
        object.wordWrap = flag(node, "WordWrap", true);
        const QString stretch = attr(node, "StretchMode");
        object.stretch = stretch == u"smActualHeight" || stretch == u"smMaxHeight";
        object.displayFormat = readDisplayFormat(node);
        object.frameSides = static_cast<int>(number(node, "Frame.Typ", 0));
        return object;
    }
    if (type == u"TfrxLineView") {
        object.kind = ReportObject::Kind::Line;
        return object;
    }
    if (type == u"TfrxShapeView") {
        const QString shape = attr(node, "Shape");
        if (!shape.isEmpty() && shape != u"skRectangle")
            return std::nullopt;
        object.kind = ReportObject::Kind::Rectangle;
        return object;
    }
    return std::nullopt;
}

std::optional<Band::Kind> bandKind(const QString& type)
{
    static const QList<std::pair<QString, Band::Kind>> kinds = {
        {QStringLiteral("TfrxReportTitle"), Band::Kind::ReportTitle},
        {QStringLiteral("TfrxReportSummary"), Band::Kind::ReportSummary},
        {QStringLiteral("TfrxPageHeader"), Band::Kind::PageHeader},
        {QStringLiteral("TfrxPageFooter"), Band::Kind::PageFooter},
        {QStringLiteral("TfrxHeader"), Band::Kind::Header},
        {QStringLiteral("TfrxFooter"), Band::Kind::Footer},
        {QStringLiteral("TfrxMasterData"), Band::Kind::MasterData},
        {QStringLiteral("TfrxDetailData"), Band::Kind::DetailData},
        {QStringLiteral("TfrxSubdetailData"), Band::Kind::SubdetailData},
        {QStringLiteral("TfrxDataBand4"), Band::Kind::Data4Level},
    };
    for (const auto& [name, kind] : kinds) {
        if (name == type)
            return kind;
    }
    return std::nullopt;
}

Band readBand(const pugi::xml_node& node, Band::Kind kind)
{
    Band band;
    band.kind = kind;
    band.name = attr(node, "Name");
    band.top = number(node, "Top", 0);
    band.height = number(node, "Height", 0);
    band.datasetName = datasetName(node);
    band.rowCount = static_cast<int>(number(node, "RowCount", 0));
    band.startNewPage = flag(node, "StartNewPage", false);
    for (const pugi::xml_node& child : node.children()) {
        if (auto object = readObject(child))
            band.objects.append(*object);
    }
    return band;
}

ReportPage readPage(const pugi::xml_node& node)
{
    ReportPage page;
    page.name = attr(node, "Name");
    page.paperWidthMm = number(node, "PaperWidth", page.paperWidthMm);
    page.paperHeightMm = number(node, "PaperHeight", page.paperHeightMm);
    page.leftMarginMm = number(node, "LeftMargin", page.leftMarginMm);
    page.rightMarginMm = number(node, "RightMargin", page.rightMarginMm);
    page.topMarginMm = number(node, "TopMargin", page.topMarginMm);
    page.bottomMarginMm = number(node, "BottomMargin", page.bottomMarginMm);
    if (attr(node, "Orientation") == u"poLandscape") {
        page.orientation = ReportPage::Orientation::Landscape;
        if (page.paperWidthMm < page.paperHeightMm)
            std::swap(page.paperWidthMm, page.paperHeightMm);
    }
    for (const pugi::xml_node& child : node.children()) {
        if (auto kind = bandKind(QString::fromUtf8(child.name())))
            page.bands.push_back(readBand(child, *kind));
    }
    std::stable_sort(page.bands.begin(), page.bands.end(),
                     [](const Band& a, const Band& b) { return a.top < b.top; });
    return page;
}

// pugixml reads UTF-8; a template saved in Windows-1251 is recoded first.
QByteArray asUtf8(const QByteArray& xml)
{
    static const QRegularExpression declared(
        QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']windows-1251["'])"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(xml.left(200));
    if (!declared.match(head).hasMatch())
        return xml;
    return decode(xml, Codepage::Cp1251).toUtf8();
}

} // namespace

std::optional<ReportTemplate> parseTemplate(const QByteArray& xml, QString* error)
{
    const QByteArray utf8 = asUtf8(xml);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default,
                        pugi::encoding_utf8);
    if (!parsed) {
        if (error)
            *error = QString::fromUtf8(parsed.description());
        return std::nullopt;
    }
    ReportTemplate result;
    const pugi::xml_node root = doc.document_element();
    for (const pugi::xml_node& child : root.children()) {
        const QString type = QString::fromUtf8(child.name());
        if (type == u"TfrxReportPage") {
            result.pages.push_back(readPage(child));
        } else if (type == u"Datasets") {
            QStringList names;
            for (const pugi::xml_node& item : child.children())
                names << datasetName(item);
            result.datasetNames = names;
        }
    }
    return result;
}

std::optional<ReportTemplate> readTemplateFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = systemErrorText(file);
        return std::nullopt;
    }
    return parseTemplate(file.readAll(), error);
}

} // namespace vorn
