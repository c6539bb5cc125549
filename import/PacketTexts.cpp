/*
 * Walks the packet's tree from the root, each parent before its children, and rewrites the text of
 * an element that holds a control character. The recursion hands down the number of the nearest
 * document around and the path below it, which the warning for a cleaned element names.
 */
#include "import/PacketTexts.h"

#include "import/ImportLog.h"
#include "import/SourceText.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

bool holdsControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// `number` is the НомерВпачке of the document around, `place` the path below it.
void clean(XmlNode element, const QString& number, const QString& place, ImportLog& log)
{
    const QString text = element.text();
    if (holdsControl(text)) {
        element.setText(withoutControlCharacters(text));
        log.append(number, u"Предупреждение. "_s + TextRemark{0, place, TextFlaw::ControlCharacters}.text());
    }
    // A blank number does not start a document: the element then stays part of the one around.
    const XmlNode ownNumber = element.child(u"НомерВпачке");
    const bool document = ownNumber && !ownNumber.text().trimmed().isEmpty();
    for (XmlNode child = element.elementAt(0); child; child = child.nextElement()) {
        // The path starts afresh below a document and below the root, so the root's own name is in
        // no path.
        const QString below = document || place.isEmpty() ? child.name() : place + u'/' + child.name();
        clean(child, document ? ownNumber.text().trimmed() : number, below, log);
    }
}

} // namespace

void dropControlCharacters(XmlDocument& packet, ImportLog& log)
{
    if (const XmlNode root = packet.root())
        clean(root, QString(), QString(), log);
}

} // namespace vorn
