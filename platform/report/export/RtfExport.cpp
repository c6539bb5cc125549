#include "platform/report/export/RtfExport.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/export/Alignment.h"
#include "platform/text/Codepage.h"

#include <QStringList>
#include <cmath>

namespace vorn {
namespace {

// A template unit is 1/96 inch: 15 twips, 9525 EMU.
constexpr int kTwipsPerUnit = 15;
constexpr int kEmuPerUnit = 9525;

QByteArray twipsOf(double units)
{
    return QByteArray::number(std::lround(units * kTwipsPerUnit));
}

// The text's characters as RTF: ASCII as it is, others as Unicode with the Windows-1251 byte
// after it for readers without Unicode.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code == u'\\' || code == u'{' || code == u'}') {
            out += '\\';
            out += char(code);
        } else if (code == u'\n') {
            out += "\\line ";
        } else if (code == u'\t') {
            out += "\\tab ";
        } else if (code >= 0x20 && code < 0x80) {
            out += char(code);
        } else if (code >= 0x80) {
            const QByteArray ansi = encode(QStringView(&ch, 1), Codepage::Cp1251);
            out += "\\u" + QByteArray::number(qint16(code)) + "\\'" + ansi.toHex();
        }
    }
    return out;
}

QByteArray property(const char* name, qint64 value)
{
    return "{\\sp{\\sn " + QByteArray(name) + "}{\\sv " + QByteArray::number(value) + "}}";
}

class RtfWriter {
public:
    explicit RtfWriter(const PreparedDocument& document) : m_document(document) {}

    QByteArray write()
    {
        QByteArray body;
        for (std::size_t p = 0; p < m_document.pages.size(); ++p) {
            const PreparedPage& page = m_document.pages[p];
            if (p > 0)
                body += "\\sect";
            body += "\\sectd\\sbkpage" + sectionPaper(page.size) + "\n" + pageParagraph(page);
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 " + rtfText(m_fonts[i]) + ";}";
        out += "}\n";
        if (!m_document.pages.empty())
            out += documentPaper(m_document.pages.front().size) + "\n";
        return out + body + "}\n";
    }

private:
    // Paper without margins: the document's first, then each section's.
    static QByteArray documentPaper(const QSizeF& size)
    {
        return "\\paperw" + twipsOf(size.width()) + "\\paperh" + twipsOf(size.height())
            + "\\margl0\\margr0\\margt0\\margb0" + (size.width() > size.height() ? "\\landscape" : "");
    }

    static QByteArray sectionPaper(const QSizeF& size)
    {
        return "\\pgwsxn" + twipsOf(size.width()) + "\\pghsxn" + twipsOf(size.height())
            + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0" + (size.width() > size.height() ? "\\lndscpsxn" : "");
    }

    int fontIndex(const QString& family)
    {
        qsizetype index = m_fonts.indexOf(family);
        if (index < 0) {
            m_fonts << family;
            index = m_fonts.size() - 1;
        }
        return int(index);
    }

    // A paragraph of almost no height that carries the page's shapes, placed on the page: the
    // texts of the boxes in text boxes, then over them the frames that are not a box's whole
    // outline, lines and rectangles. A box framed all round is one shape with its outline, as
    // word processors slow down with every shape a page holds.
    QByteArray pageParagraph(const PreparedPage& page)
    {
        QByteArray shapes;
        for (const PreparedItem& item : page.items) {
            if (item.kind == PreparedItem::Kind::Text && !item.text.isEmpty())
                shapes += textBox(item);
        }
        for (const PreparedItem& item : page.items) {
            const QRectF& r = item.rect;
            switch (item.kind) {
            case PreparedItem::Kind::Text:
                if (framedAllRound(item)) {
                    if (item.text.isEmpty())
                        shapes += shapeStart(r, 1) + stroke(item.frameWidth) + "}}";
                    break;
                }
                if (item.frameSides & FrameLeft)
                    shapes += line(r.topLeft(), r.bottomLeft(), item.frameWidth);
                if (item.frameSides & FrameRight)
                    shapes += line(r.topRight(), r.bottomRight(), item.frameWidth);
                if (item.frameSides & FrameTop)
                    shapes += line(r.topLeft(), r.topRight(), item.frameWidth);
                if (item.frameSides & FrameBottom)
                    shapes += line(r.bottomLeft(), r.bottomRight(), item.frameWidth);
                break;
            case PreparedItem::Kind::Line:
                shapes += line(r.topLeft(), r.bottomRight(), item.frameWidth);
                break;
            case PreparedItem::Kind::Rectangle:
                shapes += shapeStart(r.normalized(), 1) + stroke(item.frameWidth) + "}}";
                break;
            }
        }
        return "\\pard\\plain\\fs2 " + shapes + "\\par\n";
    }

    static bool framedAllRound(const PreparedItem& item)
    {
        return item.frameSides == (FrameLeft | FrameRight | FrameTop | FrameBottom);
    }

    // A shape on the page, in front of the text; the caller adds its properties and closes it.
    QByteArray shapeStart(const QRectF& box, int type)
    {
        return "{\\shp{\\*\\shpinst\\shpleft" + twipsOf(box.left()) + "\\shptop" + twipsOf(box.top()) + "\\shpright"
            + twipsOf(box.right()) + "\\shpbottom" + twipsOf(box.bottom())
            + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz"
            + QByteArray::number(m_shapes++) + property("shapeType", type) + property("fFilled", 0);
    }

    static QByteArray stroke(double width) { return property("lineWidth", std::lround(width * kEmuPerUnit)); }

    QByteArray line(const QPointF& from, const QPointF& to, double width)
    {
        // A line runs from the top left corner of its box to the bottom right unless flipped.
        const bool flipped = (to.x() < from.x()) != (to.y() < from.y());
        return shapeStart(QRectF(from, to).normalized(), 20) + (flipped ? property("fFlipH", 1) : QByteArray())
            + stroke(width) + "}}";
    }

    // The text in a text box of exactly the box's place and size, outlined when it is framed all round.
    QByteArray textBox(const PreparedItem& item)
    {
        QByteArray out = shapeStart(item.rect, 202)
            + (framedAllRound(item) ? stroke(item.frameWidth) : property("fLine", 0)) + property("fFitShapeToText", 0)
            + property("anchorText", alignmentName(item.vAlign, 0, 1, 2)) // top, middle, bottom
            + property("dxTextLeft", std::lround(kMemoGapX * kEmuPerUnit))
            + property("dxTextRight", std::lround(kMemoGapX * kEmuPerUnit))
            + property("dyTextTop", std::lround(kMemoGapY * kEmuPerUnit))
            + property("dyTextBottom", std::lround(kMemoGapY * kEmuPerUnit));
        if (!item.wordWrap)
            out += property("WrapText", 2);
        const FontDef& font = item.font;
        out += "{\\shptxt\\pard\\plain" + alignmentName<QByteArray>(item.hAlign, "\\ql", "\\qr", "\\qc", "\\qj") + "\\f"
            + QByteArray::number(fontIndex(font.family)) + "\\fs" + QByteArray::number(std::lround(font.pointSize * 2));
        if (font.bold)
            out += "\\b";
        if (font.italic)
            out += "\\i";
        if (font.underline)
            out += "\\ul";
        if (font.strikeOut)
            out += "\\strike";
        return out + ' ' + rtfText(item.text) + "\\par}}}";
    }

    const PreparedDocument& m_document;
    QStringList m_fonts;
    int m_shapes = 0;
};

} // namespace

QByteArray rtfDocument(const PreparedDocument& document)
{
    return RtfWriter(document).write();
}

} // namespace vorn
