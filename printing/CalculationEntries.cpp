/*
 * Turns the texts of a calculation file into record fields by way of tables, each entry of which
 * holds a path, a store function and a warning. CalculationReading finds the calculation element
 * first; its read and count then walk paths below that node, choosing the path text by the layout
 * fixed at construction. Numbers pass through strictWhole or strictAmount, and one that does not
 * convert brings a warning while the reading goes on. Only a missing calculation element, or the
 * packet node above it, ends the reading by an exception. The tables built here serve both
 * layouts, since ByLayout carries both texts.
 */
#include "printing/CalculationEntries.h"

#include "printing/PacketReader.h"
#include "printing/PrintAddress.h"
#include "printing/PrintTemplates.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Only the ASCII digits count, and an empty text fails. That is what makes "" and a lone "-" fail
// in both number readers.
bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Takes off one minus at most, so "--5" still holds a minus and fails the digit test. The result
// is a view into the caller's text and must not outlive it.
QStringView withoutMinus(QStringView text)
{
    return text.startsWith(u'-') ? text.mid(1) : text;
}

} // namespace

std::optional<int> strictWhole(const QString& text)
{
    // The shape is tested before converting because toInt alone is more lenient and would accept
    // "+5", for example.
    if (!allDigits(withoutMinus(text)))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Digits alone are not enough: "2147483648" passes the shape test but does not fit an int, so
    // toInt reports failure and the result is nullopt.
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> strictAmount(const QString& text)
{
    const QStringView digits = withoutMinus(text);
    const qsizetype point = digits.indexOf(u'.');
    // Both sides of a point need digits. "12.50" splits into "12" and "50" and passes; ".5" and
    // "5." have an empty side, and "1.2.3" leaves "2.3" after the first point, so they fail. An
    // exponent as in "1e5" fails as well.
    const bool shaped = point < 0 ? allDigits(digits) : allDigits(digits.left(point)) && allDigits(digits.mid(point + 1));
    if (!shaped)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // the C locale: the point only
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

EntryStore<CalculationCells> cellEntry(const QString& name)
{
    // The name is captured by value because the store function lives on in a table. Whether the
    // cell is whole is asked of the record's own layout at the time of storing: "12.50" is refused
    // for a whole cell, which then keeps its value, and accepted for an amount.
    return [name](CalculationCells& cells, const QString& text) {
        const qsizetype index = cells.cellLayout().indexOf(name);
        std::optional<double> value;
        if (index >= 0 && cells.cellLayout().isWhole(index)) {
            if (const std::optional<int> whole = strictWhole(text))
                value = *whole;
        } else {
            value = strictAmount(text);
        }
        if (value)
            cells.setCell(name, *value);
        return value.has_value();
    };
}

EntryTable<CalculationCells> cellGrid(const ByLayout& group, const QList<CellLine>& lines,
                                      const QList<CellColumn>& columns)
{
    EntryTable<CalculationCells> table;
    for (const CellLine& line : lines) {
        for (const CellColumn& column : columns) {
            const auto path = [&](CalculationLayout layout) {
                return group.of(layout) + u'/' + line.element.of(layout) + u'/' + column.element;
            };
            table.append({ByLayout(path(CalculationLayout::Long), path(CalculationLayout::Short)),
                          cellEntry(u"s_%1_%2"_s.arg(line.line).arg(column.column)),
                          u"Пустая или неверная сумма\r%1 строки %2."_s.arg(column.element).arg(line.line)});
        }
    }
    return table;
}

const QList<CellColumn>& contributionColumns()
{
    static const QList<CellColumn> columns = {{3, u"ОПСстраховаяЧасть"_s},
                                              {4, u"ОПСнакопительнаяЧасть"_s},
                                              {5, u"СтраховыеВзносыФФОМС"_s},
                                              {6, u"СтраховыеВзносыТФОМС"_s}};
    return columns;
}

const QList<CellColumn>& pensionColumns()
{
    // Takes the first two entries, columns 3 and 4, so the order of contributionColumns matters: a
    // column put in front of them would change this list too.
    static const QList<CellColumn> columns = contributionColumns().mid(0, 2);
    return columns;
}

const EntryTable<CalculationHeader>& confirmingEntries()
{
    using H = CalculationHeader;
    // These two prefixes must stand before the table, whose initializer uses them. No entry has a
    // warning text because textEntry takes every text and at most cuts it.
    static const QString document = u"ДокументПодтверждающийПолномочияПредставителя/"_s;
    static const QString person = u"ФИОлицаПодтверждающегоСведения/"_s;
    static const EntryTable<H> table = {
        {u"ЛицоПодтверждающееСведения", textEntry(&H::tip_plat, 1)},
        {person + u"Фамилия"_s, textEntry(&H::fam_predst, 30)},
        {person + u"Имя"_s, textEntry(&H::nam_predst, 20)},
        {person + u"Отчество"_s, textEntry(&H::fat_predst, 30)},
        {document + u"НаименованиеУдостоверяющего"_s, textEntry(&H::tip_dok)},
        {document + u"СерияРимскиеЦифры"_s, textEntry(&H::ser1, 8)},
        {document + u"СерияРусскиеБуквы"_s, textEntry(&H::ser2, 8)},
        {document + u"НомерУдостоверяющего"_s, textEntry(&H::nomer, 8)},
        {document + u"ДатаВыдачи"_s, textEntry(&H::d_vid, 10)},
        {document + u"КемВыдан"_s, textEntry(&H::kem_vid)},
        {u"ДатаЗаполнения", textEntry(&H::d_zapol, 10)},
    };
    return table;
}

// The reader is kept by reference and must outlive this object.
CalculationReading::CalculationReading(const PacketReader& reader, CalculationLayout layout)
    : m_reader(reader)
    , m_layout(layout)
{
}

XmlNode CalculationReading::calculation(const ByLayout& element) const
{
    // Made before the lookup because packetNode needs it too: the message names the calculation
    // element even when it is the packet node that is missing.
    const ReadingStopped stop{u"Нарушена структура файла!\rНе обнаружен тэг\r"_s + element.of(m_layout)
                                  + u"\rОбработка прекращена."_s,
                              PrintBox::Warning};
    const XmlNode found = lookup(m_reader.packetNode(stop), element.of(m_layout));
    if (!found)
        throw stop;
    return found;
}

XmlNode CalculationReading::find(const XmlNode& from, const ByLayout& path) const
{
    XmlNode node = from;
    // The steps are views into the path's own string, which the caller's ByLayout keeps alive
    // during the call. A null start node gives a null result, since the walk stops before any
    // lookup.
    for (const QStringView step : QStringView(path.of(m_layout)).split(u'/')) {
        if (!node)
            break;
        node = lookup(node, step);
    }
    return node;
}

int CalculationReading::count(const XmlNode& from, const ByLayout& path, const QString& warning,
                              const XmlNode& counted) const
{
    const XmlNode element = find(from, path);
    // A missing count is taken as 0 without a word, while a count that is no whole number is
    // warned about below.
    if (!element)
        return 0;
    const std::optional<int> value = strictWhole(element.text());
    if (!value) {
        warn(warning);
        return 0;
    }
    // A count beyond the elements present would only add empty rows.
    return std::min(*value, counted.elementCount());
}

void CalculationReading::readAddress(const XmlNode& calculation, CalculationHeader& header) const
{
    const XmlNode block = lookup(calculation, u"АдресРегистрации");
    // Without the block the header keeps its address fields as they were, and no warning is given.
    if (!block)
        return;
    const PrintAddress address = readPrintAddress(block);
    header.r_index = address.index;
    header.r_region = address.region;
    header.r_rayon = address.rayon;
    header.r_gorod = address.gorod;
    header.r_punkt = address.punkt;
    header.r_street = address.street;
    header.r_dom = address.dom;
    header.r_korp = address.korp;
    header.r_flat = address.flat;
}

void CalculationReading::warn(const QString& text) const
{
    m_reader.warn(text, PrintBox::Warning);
}

void printCalculationForm(TemplateSequence& templates, const QString& templateName, const CalculationHeader& header)
{
    // Only the template name and the one memo are set; the rest of the step keeps its defaults.
    TemplateStep step;
    step.templateName = templateName;
    step.memos = {{u"memo39"_s, header.d_zapol}};
    templates.prepare(step);
}


} // namespace vorn
