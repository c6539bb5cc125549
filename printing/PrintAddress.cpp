/*
 * Turns an address block of a packet into flat texts for the print records. readPrintAddress walks
 * two tables that pair an element name with a member: places go through placePart, which puts the
 * name first, and numbered parts through numberPart, which puts the abbreviation first.
 * unstructuredAddress serves blocks that give the address as one text.
 */
#include "printing/PrintAddress.h"

#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A named place: its name, then, when an abbreviation is given, name, a blank and
// abbreviation trimmed.
QString placePart(const XmlNode& part)
{
    constexpr int width = 50;
    QString text = textOf(part, u"ГеографическоеНазвание", width);
    // "Ленина" with "ул" gives "Ленина ул". The trim drops the joining blank when either side is
    // empty.
    if (const std::optional<QString> abbreviation = valueOf(part, u"Сокращение"))
        text = trimmedText(text + u' ' + *abbreviation).left(width);
    return text;
}

// A house, building or flat: the abbreviation with a point, then the number right after it.
QString numberPart(const XmlNode& part, AbbreviationPoint point)
{
    constexpr int width = 20;
    QString text;
    if (const std::optional<QString> abbreviation = valueOf(part, u"Сокращение")) {
        const QString trimmed = trimmedText(*abbreviation);
        // With WhenMissing "д" becomes "д.", while "д." and a blank abbreviation stay as they are;
        // with Always the text is not looked at.
        const bool pointed = point == AbbreviationPoint::Always || (!trimmed.isEmpty() && !trimmed.endsWith(u'.'));
        text = (pointed ? *abbreviation + u'.' : *abbreviation).left(width);
    }
    // "д." and "5" give "д.5". Without a number the abbreviation stands alone.
    if (const std::optional<QString> number = valueOf(part, u"Номер"))
        text = trimmedText(text + *number).left(width);
    return text;
}

} // namespace

PrintAddress readPrintAddress(const XmlNode& block, AbbreviationPoint point)
{
    PrintAddress address;
    if (!block)
        return address;
    address.index = textOf(block, u"Индекс", 6);
    const std::pair<QStringView, QString PrintAddress::*> places[] = {
        {u"Регион", &PrintAddress::region}, {u"Район", &PrintAddress::rayon},
        {u"Город", &PrintAddress::gorod},   {u"НаселенныйПункт", &PrintAddress::punkt},
        {u"Улица", &PrintAddress::street}};
    for (const auto& [name, field] : places) {
        if (const XmlNode part = lookup(block, name))
            address.*field = placePart(part);
    }
    const std::pair<QStringView, QString PrintAddress::*> numbers[] = {
        {u"Дом", &PrintAddress::dom}, {u"Корпус", &PrintAddress::korp}, {u"Квартира", &PrintAddress::flat}};
    for (const auto& [name, field] : numbers) {
        if (const XmlNode part = lookup(block, name))
            address.*field = numberPart(part, point);
    }
    return address;
}

QString unstructuredAddress(const XmlNode& block, int width)
{
    const XmlNode unstructured = block ? lookup(block, u"НеструктурированныйАдрес") : XmlNode();
    if (!unstructured)
        return {};
    const XmlNode text = lookup(unstructured, u"Адрес");
    // The choice depends on the element being there, not on its text: an empty `Адрес` still wins
    // over the text of its parent.
    return (text ? text : unstructured).text().left(width);
}

} // namespace vorn
