#include "platform/report/export/OdtExport.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/export/OdfPackage.h"

#include <QSizeF>
#include <optional>
#include <utility>

namespace vorn {
namespace {

const QString kDrawStyleName = QStringLiteral("draw:style-name");

// Shapes are placed on the page itself, over everything else. A text frame's style derives from
// the standard "Frame" style, or word processors take the frame for a drawing with text.
XmlNode appendGraphicStyle(XmlNode styles, const QString& name, bool textFrame)
{
    XmlNode style = appendElement(styles, QStringLiteral("style:style"), {{kStyleName, name}, {kStyleFamily, QStringLiteral("graphic")}});
    if (textFrame)
        style.appendAttribute(QStringLiteral("style:parent-style-name"), QStringLiteral("Frame"));
    return appendElement(style, QStringLiteral("style:graphic-properties"),
                         {{QStringLiteral("style:wrap"), QStringLiteral("run-through")},
                          {QStringLiteral("style:run-through"), QStringLiteral("foreground")},
                          {QStringLiteral("style:horizontal-pos"), QStringLiteral("from-left")},
                          {QStringLiteral("style:horizontal-rel"), QStringLiteral("page")},
                          {QStringLiteral("style:vertical-pos"), QStringLiteral("from-top")},
                          {QStringLiteral("style:vertical-rel"), QStringLiteral("page")},
                          {QStringLiteral("draw:fill"), QStringLiteral("none")}});
}

class OdtWriter {
public:
    explicit OdtWriter(const PreparedDocument& document) : m_document(document) {}

    QByteArray write()
    {
        XmlNode contentRoot = startOdfPart(m_content, QStringLiteral("office:document-content"));
        m_contentStyles = contentRoot.append(QStringLiteral("office:automatic-styles"));
        XmlNode stylesRoot = startOdfPart(m_styles, QStringLiteral("office:document-styles"));
        m_pageLayouts = stylesRoot.append(QStringLiteral("office:automatic-styles"));
        m_masterPages = stylesRoot.append(QStringLiteral("office:master-styles"));
        XmlNode text = contentRoot.append(QStringLiteral("office:body")).append(QStringLiteral("office:text"));

        for (std::size_t p = 0; p < m_document.pages.size(); ++p) {
            for (const PreparedItem& item : m_document.pages[p].items)
                appendShape(text, item, int(p) + 1);
        }
        // A paragraph in a page style of its own begins each page.
        for (const PreparedPage& page : m_document.pages)
            appendElement(text, QStringLiteral("text:p"), {{QStringLiteral("text:style-name"), pageStyle(page.size)}});

        return odfPackage(QStringLiteral("application/vnd.oasis.opendocument.text"),
                          {{QStringLiteral("content.xml"), m_content.toBytes(XmlStyle::Compact)},
                           {QStringLiteral("styles.xml"), m_styles.toBytes(XmlStyle::Compact)}});
    }

private:
    void appendShape(XmlNode text, const PreparedItem& item, int pageNumber)
    {
        const QRectF& r = item.rect;
        switch (item.kind) {
        case PreparedItem::Kind::Text: {
            if (item.text.isEmpty() && item.frameSides == 0)
                return;
            XmlNode frame = onPage(appendElement(text, QStringLiteral("draw:frame"), {{kDrawStyleName, frameStyle(item)}}),
                                   pageNumber, r);
            XmlNode box = frame.append(QStringLiteral("draw:text-box"));
            const QString paragraph = paragraphStyle(item);
            for (const QString& line : item.text.split(u'\n'))
                appendElement(box, QStringLiteral("text:p"), {{QStringLiteral("text:style-name"), paragraph}}).setText(line);
            return;
        }
        case PreparedItem::Kind::Line: {
            XmlNode line = onPage(appendElement(text, QStringLiteral("draw:line"), {{kDrawStyleName, strokeStyle(item.frameWidth)}}),
                                  pageNumber);
            for (const auto& [name, units] : {std::pair(u"svg:x1", r.left()), std::pair(u"svg:y1", r.top()),
                                              std::pair(u"svg:x2", r.right()), std::pair(u"svg:y2", r.bottom())})
                line.appendAttribute(QString::fromUtf16(name), odfLength(units));
            return;
        }
        case PreparedItem::Kind::Rectangle:
            onPage(appendElement(text, QStringLiteral("draw:rect"), {{kDrawStyleName, strokeStyle(item.frameWidth)}}), pageNumber,
                   r);
            return;
        }
    }

    // Anchors the shape to its page and, given a box, places it there.
    static XmlNode onPage(XmlNode shape, int pageNumber, const std::optional<QRectF>& box = std::nullopt)
    {
        shape.appendAttribute(QStringLiteral("text:anchor-type"), QStringLiteral("page"));
        shape.appendAttribute(QStringLiteral("text:anchor-page-number"), QString::number(pageNumber));
        if (box) {
            shape.appendAttribute(QStringLiteral("svg:x"), odfLength(box->left()));
            shape.appendAttribute(QStringLiteral("svg:y"), odfLength(box->top()));
            shape.appendAttribute(QStringLiteral("svg:width"), odfLength(box->width()));
            shape.appendAttribute(QStringLiteral("svg:height"), odfLength(box->height()));
        }
        return shape;
    }

    QString frameStyle(const PreparedItem& item)
    {
        const QString key = QStringLiteral("%1|%2|%3").arg(item.frameSides).arg(item.frameWidth).arg(int(item.vAlign));
        return m_frameStyles.nameOf(key, [&](const QString& name) {
            XmlNode properties = appendGraphicStyle(m_contentStyles, name, true);
            const std::pair<int, const char*> sides[] = {
                {FrameLeft, "left"}, {FrameRight, "right"}, {FrameTop, "top"}, {FrameBottom, "bottom"}};
            for (const auto& [side, position] : sides) {
                const QString suffix = QString::fromLatin1(position);
                properties.appendAttribute(QStringLiteral("fo:border-") + suffix,
                                           item.frameSides & side ? odfBorder(item.frameWidth) : QStringLiteral("none"));
                properties.appendAttribute(QStringLiteral("fo:padding-") + suffix,
                                           odfLength(side == FrameLeft || side == FrameRight ? kMemoGapX : kMemoGapY));
            }
            properties.appendAttribute(QStringLiteral("draw:textarea-vertical-align"), odfVerticalAlign(item.vAlign));
        });
    }

    QString paragraphStyle(const PreparedItem& item)
    {
        const FontDef& font = item.font;
        const QString key = QStringLiteral("%1|%2|%3%4%5%6|%7")
                                .arg(font.family)
                                .arg(font.pointSize)
                                .arg(int(font.bold))
                                .arg(int(font.italic))
                                .arg(int(font.underline))
                                .arg(int(font.strikeOut))
                                .arg(int(item.hAlign));
        return m_paragraphStyles.nameOf(key, [&](const QString& name) {
            XmlNode style = appendElement(m_contentStyles, QStringLiteral("style:style"),
                                          {{kStyleName, name}, {kStyleFamily, QStringLiteral("paragraph")}});
            appendElement(style, QStringLiteral("style:paragraph-properties"),
                          {{QStringLiteral("fo:text-align"), odfTextAlign(item.hAlign)},
                           {QStringLiteral("fo:margin-top"), QStringLiteral("0mm")},
                           {QStringLiteral("fo:margin-bottom"), QStringLiteral("0mm")}});
            appendOdfTextProperties(style, font);
        });
    }

    QString strokeStyle(double width)
    {
        return m_strokeStyles.nameOf(QString::number(width), [&](const QString& name) {
            XmlNode properties = appendGraphicStyle(m_contentStyles, name, false);
            properties.appendAttribute(QStringLiteral("draw:stroke"), QStringLiteral("solid"));
            properties.appendAttribute(QStringLiteral("svg:stroke-width"), odfLength(width));
            properties.appendAttribute(QStringLiteral("svg:stroke-color"), QStringLiteral("#000000"));
        });
    }

    // The paragraph style that starts a page of that size: its master page, and the page layout
    // that gives the paper, with no margins, in styles.xml.
    QString pageStyle(const QSizeF& size)
    {
        const QString key = odfLength(size.width()) + u'x' + odfLength(size.height());
        return m_pageStyles.nameOf(key, [&](const QString& name) {
            const QString layout = QStringLiteral("pm") + name.mid(4);
            const QString master = QStringLiteral("M") + name.mid(4);
            XmlNode pageLayout = appendElement(m_pageLayouts, QStringLiteral("style:page-layout"), {{kStyleName, layout}});
            appendElement(pageLayout, QStringLiteral("style:page-layout-properties"),
                          {{QStringLiteral("fo:page-width"), odfLength(size.width())},
                           {QStringLiteral("fo:page-height"), odfLength(size.height())},
                           {QStringLiteral("style:print-orientation"),
                            size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait")},
                           {QStringLiteral("fo:margin-top"), QStringLiteral("0mm")},
                           {QStringLiteral("fo:margin-bottom"), QStringLiteral("0mm")},
                           {QStringLiteral("fo:margin-left"), QStringLiteral("0mm")},
                           {QStringLiteral("fo:margin-right"), QStringLiteral("0mm")}});
            appendElement(m_masterPages, QStringLiteral("style:master-page"),
                          {{kStyleName, master}, {QStringLiteral("style:page-layout-name"), layout}});
            XmlNode style = appendElement(m_contentStyles, QStringLiteral("style:style"),
                                          {{kStyleName, name},
                                           {kStyleFamily, QStringLiteral("paragraph")},
                                           {QStringLiteral("style:master-page-name"), master}});
            // The paragraph itself takes no room worth speaking of.
            appendElement(style, QStringLiteral("style:text-properties"), {{QStringLiteral("fo:font-size"), QStringLiteral("1pt")}});
        });
    }

    const PreparedDocument& m_document;
    XmlDocument m_content;
    XmlDocument m_styles;
    XmlNode m_contentStyles;
    XmlNode m_pageLayouts;
    XmlNode m_masterPages;
    StyleNames m_frameStyles{QStringLiteral("fr")};
    StyleNames m_paragraphStyles{QStringLiteral("P")};
    StyleNames m_strokeStyles{QStringLiteral("gr")};
    StyleNames m_pageStyles{QStringLiteral("Page")};
};

} // namespace

QByteArray odtDocument(const PreparedDocument& document)
{
    return OdtWriter(document).write();
}

} // namespace vorn
