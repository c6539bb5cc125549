#include "calculations/CellSheet.h"

#include "platform/text/Numbers.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The text as a number, or nothing for an empty text, a lone sign or anything else.
std::optional<double> numberIn(const QString& text)
{
    if (const auto whole = parseInteger(text))
        return double(*whole);
    return parseNumber(text);
}

} // namespace

QString cellName(int line, int column)
{
    return u"S_%1_%2"_s.arg(line).arg(column);
}

void CellSheet::addCell(const CellDescription& description)
{
    const QString key = description.name.toUpper();
    m_cells.insert(key, Cell{description, format(description, 0), {}});
    m_order << description.name;
}

void CellSheet::addRule(const QString& name, Rule rule)
{
    cell(name).rules << std::move(rule);
}

CellSheet::Cell& CellSheet::cell(const QString& name)
{
    const auto found = m_cells.find(name.toUpper());
    if (found == m_cells.end())
        throw std::logic_error("no cell " + name.toStdString());
    return *found;
}

const CellSheet::Cell& CellSheet::cell(const QString& name) const
{
    const auto found = m_cells.constFind(name.toUpper());
    if (found == m_cells.cend())
        throw std::logic_error("no cell " + name.toStdString());
    return *found;
}

const CellSheet::CellDescription& CellSheet::description(const QString& name) const
{
    return cell(name).description;
}

QString CellSheet::text(const QString& name) const
{
    return cell(name).text;
}

void CellSheet::setText(const QString& name, const QString& text)
{
    Cell& target = cell(name);
    if (target.text == text)
        return;
    target.text = text;
    if (m_observer)
        m_observer(target.description.name, text);
    // An entered cell waits while the user has no number in it yet ("" or a lone sign).
    if (target.description.kind == Kind::Entered && !target.description.runsOnEmpty && !numberIn(text))
        return;
    // The rules may add nothing to the sheet, so the cell stays where it is.
    for (const Rule& rule : std::as_const(target.rules))
        rule(*this);
}

QString CellSheet::format(const CellDescription& description, qint64 value) const
{
    return description.decimals == 0 ? QString::number(value) : formatFixed(double(value), description.decimals);
}

void CellSheet::assign(const QString& name, qint64 value)
{
    const CellDescription& s = description(name);
    if (s.decimals > 0) {
        assignFraction(name, double(value));
        return;
    }
    setText(name, format(s, std::clamp(value, s.minimum, s.maximum)));
}

void CellSheet::assignFraction(const QString& name, double value)
{
    const CellDescription& s = description(name);
    const double bounded = std::clamp(value, double(s.minimum), double(s.maximum));
    setText(name, formatFixed(bounded, s.decimals)); // rounded as amounts are
}

qint64 CellSheet::value(const QString& name)
{
    const Cell& c = cell(name);
    if (const auto number = numberIn(c.text))
        return wholeUnitsOf(*number);
    const qint64 minimum = c.description.minimum;
    assign(name, minimum);
    return minimum;
}

void CellSheet::addSum(int line, const QList<int>& plus, const QList<int>& minus, const QList<int>& columns)
{
    for (const int column : columns) {
        // A line with decimals sums its terms with theirs, a whole line their whole values.
        const Rule recompute = [=](CellSheet& sheet) {
            const QString target = cellName(line, column);
            if (sheet.description(target).decimals > 0) {
                double total = 0;
                for (const int term : plus)
                    total += sheet.fraction(cellName(term, column));
                for (const int term : minus)
                    total -= sheet.fraction(cellName(term, column));
                sheet.assignFraction(target, total);
                return;
            }
            qint64 total = 0;
            for (const int term : plus)
                total += sheet.value(cellName(term, column));
            for (const int term : minus)
                total -= sheet.value(cellName(term, column));
            sheet.assign(target, total);
        };
        for (const int term : plus + minus)
            addRule(cellName(term, column), recompute);
    }
}

double CellSheet::fraction(const QString& name)
{
    if (const auto number = numberIn(cell(name).text))
        return *number;
    const qint64 minimum = cell(name).description.minimum;
    assign(name, minimum);
    return double(minimum);
}

void CellSheet::enter(const QString& name)
{
    const Cell& c = cell(name);
    if (c.description.kind != Kind::Entered)
        return;
    if (const auto number = numberIn(c.text); number && *number == 0)
        setText(name, QString());
}

void CellSheet::leave(const QString& name)
{
    const Cell& c = cell(name);
    if (c.description.kind != Kind::Entered)
        return;
    if (c.description.zeroWhenLeftEmpty && c.text.trimmed().isEmpty())
        setText(name, u"0"_s);
    const auto number = numberIn(cell(name).text);
    if (!number) {
        assign(name, description(name).minimum);
        return;
    }
    const CellDescription& s = description(name);
    if (s.decimals > 0)
        assignFraction(name, *number);
    else
        assign(name, std::clamp(wholeUnitsOf(std::clamp(*number, double(s.minimum), double(s.maximum))), s.minimum,
                                s.maximum));
}

} // namespace vorn
