/*
 * Runs texts with bracketed expressions through expandText against a small fixed scope, then
 * checks how formatValue writes numbers and dates. The scope answers from constants, so an
 * expected string can be worked out from its table row and those constants. A format reaches a
 * value either as the third argument of expandText or directly through formatValue.
 */
#include "platform/report/Expression.h"

#include <QDate>
#include <QHash>
#include <gtest/gtest.h>

using namespace vorn;

namespace expression_test {
namespace {

// One dataset "ds" with a row, and a few variables.
class Scope : public ExpressionScope {
public:
    // The dataset name matches in any case, but the field name must match exactly, since it is a
    // hash key. No value at all means the name is unknown, which differs from a field that is
    // empty.
    std::optional<QVariant> field(const QString& dataset, const QString& field) const override
    {
        if (dataset.compare(u"ds", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QHash<QString, QVariant> row = {
            {QStringLiteral("kol"), 12},
            {QStringLiteral("family"), QStringLiteral("Иванов")},
            {QStringLiteral("summa"), 1234.5},
            {QStringLiteral("d_beg"), QDate(2010, 1, 1)},
        };
        return row.contains(field) ? std::optional(row.value(field)) : std::nullopt;
    }
    std::optional<QVariant> variable(const QString& name) const override
    {
        // Text, not a number, because the IIF rows compare it with the quoted '1'.
        if (name == u"memo59")
            return QStringLiteral("1");
        if (name == u"pages")
            return 7;
        return std::nullopt;
    }
};

struct Case {
    const char* text;
    const char* expected;
};

TEST(Expression, ExpandsTheBracketedParts)
{
    const Scope scope;
    // Worked with kol = 12, summa = 1234.5 and pages = 7: summa * 2 - 9 is 2469 - 9 = 2460, and
    // "kol <= 12" holds on its boundary. "not (pages >= 8)" is true, as 7 is below 8. An unknown
    // name leaves nothing behind, so "[unknown]x[...]" gives "x".
    const Case cases[] = {
        {"Документов: [ds.\"kol\"]", "Документов: 12"},
        {"[<ds.\"family\">] [ds.family]", "Иванов Иванов"},
        {"[pages]/[ds.\"kol\"]", "7/12"},
        {"[<pages>]", "7"},
        {"с [ds.\"d_beg\"]", "с 01.01.2010"},
        {"[ds.\"summa\"]", "1234.5"},
        {"[ds.\"kol\" + 1]", "13"},
        {"[ds.\"summa\" * 2 - 9]", "2460"},
        {"[ds.\"family\" + ' И.']", "Иванов И."},
        {"[IIF(<memo59> = '1', 'должность', '')]", "должность"},
        {"[IIF(<memo59> <> '1', 'должность', 'нет')]", "нет"},
        {"[IIF((ds.\"kol\" > 10) and not (pages >= 8), 'да', 'нет')]", "да"},
        {"[IIF(pages < 3 or ds.\"kol\" <= 12, 'да', 'нет')]", "да"},
        {"[unknown]x[ds.\"none\"]", "x"},
        {"[other.\"kol\"]", ""},
        {"[ 'It''s' ]", "It's"},
        {"[SUM(ds.\"kol\")]", ""}, // no totals in this scope
        // Not readable: left as written; page numbers wait for the page count.
        {"[ds.\"kol\" +]", "[ds.\"kol\" +]"},
        {"[SUM(]", "[SUM(]"},
        {"[IIF(1, 2)]", "[IIF(1, 2)]"},
        {"Лист [Page#] из [TotalPages#]", "Лист [Page#] из [TotalPages#]"},
        {"no brackets", "no brackets"},
        {"open [ds.\"kol\"", "open [ds.\"kol\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandText(QString::fromUtf8(c.text), scope).toStdString(), c.expected) << c.text;
}

TEST(Expression, DisplayFormatsNumbersAndDates)
{
    const Scope scope;
    const DisplayFormat money{DisplayFormat::Kind::Numeric, QStringLiteral("%2.2n")};
    EXPECT_EQ(expandText(QStringLiteral("[ds.\"summa\"]"), scope, money), QStringLiteral("1 234.50"));
    const DisplayFormat fixed{DisplayFormat::Kind::Numeric, QStringLiteral("%2.2f")};
    EXPECT_EQ(expandText(QStringLiteral("[ds.\"kol\"]"), scope, fixed), QStringLiteral("12.00"));
    // Digits are grouped by threes from the point, and the sign stays against the first group.
    EXPECT_EQ(formatValue(-1234567.0, money), QStringLiteral("-1 234 567.00"));
    // A text with a decimal comma is read as a number and written with a point.
    EXPECT_EQ(formatValue(QStringLiteral("5,5"), fixed), QStringLiteral("5.50"));
    const DisplayFormat code{DisplayFormat::Kind::Numeric, QStringLiteral("%2.2d")};
    EXPECT_EQ(formatValue(6, code), QStringLiteral("06")) << "the precision of %d is the least number of digits";
    EXPECT_EQ(formatValue(12, code), QStringLiteral("12"));
    // The sign does not count towards the two digits.
    EXPECT_EQ(formatValue(-6, code), QStringLiteral("-06"));
    EXPECT_EQ(formatValue(6.4, DisplayFormat{DisplayFormat::Kind::Numeric, QStringLiteral("%d")}), QStringLiteral("6"));
    // Here "mm" is the month, unlike in Qt's own date formats, where it means minutes.
    const DisplayFormat date{DisplayFormat::Kind::Date, QStringLiteral("dd.mm.yy")};
    EXPECT_EQ(formatValue(QDate(2011, 3, 9), date), QStringLiteral("09.03.11"));
    EXPECT_EQ(formatValue(QDate()), QString());
    EXPECT_EQ(formatValue(QVariant()), QString());
}

} // namespace
} // namespace expression_test
