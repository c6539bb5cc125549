/*
 * Evaluates the small expressions embedded in report text and turns their values into display
 * text. expandText cuts the text at its [..] parts and hands them, page marks aside, to
 * evaluateExpression, which runs a one-use Parser that computes the value while it reads, building
 * no tree. Each precedence level calls the next tighter one, from "or" down to literals and names,
 * and all share one position in the text. Field, variable and sum values come from the
 * ExpressionScope. formatValue writes the result, and the parser also relies on it wherever values
 * are joined, compared or tested as text.
 */
#include "platform/report/Expression.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <QDate>
#include <utility>
#include <QRegularExpression>
#include <cmath>

namespace vorn {
namespace {

// Booleans and digits held as text do not count, so compare() and additive() treat both by other
// rules than numbers.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

// Text is true when it is not empty, so the text '0' is true while the number 0 is false. Null
// formats as empty text and is therefore false.
bool truth(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    return !formatValue(v).isEmpty();
}

// A recursive-descent reader of one expression; throws ParseError on text it cannot read.
class Parser {
public:
    struct ParseError {};

    Parser(const QString& text, const ExpressionScope& scope) : m_text(text), m_scope(scope) {}

    QVariant run()
    {
        QVariant v = orExpr();
        skipSpace();
        // Text left over makes the whole expression unreadable: "1 2" fails instead of giving 1.
        if (m_pos != m_text.size())
            throw ParseError{};
        return v;
    }

private:
    QVariant orExpr()
    {
        QVariant v = andExpr();
        while (keyword(u"or")) {
            // The right side is read before the values are combined, even when the left already
            // decides: reading is what moves m_pos past it. Without an "or" the operand's value
            // passes through unchanged, not turned into a boolean.
            const QVariant r = andExpr();
            v = truth(v) || truth(r);
        }
        return v;
    }

    QVariant andExpr()
    {
        QVariant v = comparison();
        while (keyword(u"and")) {
            const QVariant r = comparison();
            v = truth(v) && truth(r);
        }
        return v;
    }

    QVariant comparison()
    {
        QVariant v = additive();
        // The two-character operators come first: were "<" tried before "<=", the "=" left behind
        // would start no operand and the reading would fail. One comparison is taken at most, so
        // "1 < 2 < 3" is unreadable unless bracketed.
        for (const QString& op : {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                 QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")}) {
            if (symbol(op)) {
                const int c = compare(v, additive());
                if (op == u"=")
                    return c == 0;
                if (op == u"<>")
                    return c != 0;
                if (op == u"<")
                    return c < 0;
                if (op == u">")
                    return c > 0;
                if (op == u"<=")
                    return c <= 0;
                return c >= 0;
            }
        }
        return v;
    }

    QVariant additive()
    {
        QVariant v = multiplicative();
        for (;;) {
            if (symbol(QStringLiteral("+"))) {
                const QVariant r = multiplicative();
                // Text on either side, or a date on the left, makes "+" join instead of add. It
                // works from left to right: 'a' + 1 + 2 gives "a12". Otherwise a null operand
                // counts as 0 and the sum is a double, even of two whole numbers.
                if (isText(v) || isText(r) || v.typeId() == QMetaType::QDate)
                    v = formatValue(v) + formatValue(r);
                else
                    v = v.toDouble() + r.toDouble();
            } else if (symbol(QStringLiteral("-"))) {
                v = v.toDouble() - multiplicative().toDouble();
            } else {
                return v;
            }
        }
    }

    QVariant multiplicative()
    {
        QVariant v = unary();
        for (;;) {
            if (symbol(QStringLiteral("*"))) {
                v = v.toDouble() * unary().toDouble();
            } else if (symbol(QStringLiteral("/"))) {
                const double d = unary().toDouble();
                // Division by zero, or by a null or non-numeric value that converts to 0, gives 0,
                // so no infinity reaches the report.
                v = d == 0 ? 0.0 : v.toDouble() / d;
            } else {
                return v;
            }
        }
    }

    QVariant unary()
    {
        // "not" binds tighter than comparison and arithmetic: "not a = b" reads as "(not a) = b".
        if (keyword(u"not"))
            return !truth(unary());
        if (symbol(QStringLiteral("-")))
            return -unary().toDouble();
        return primary();
    }

    QVariant primary()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            throw ParseError{};
        const QChar c = m_text.at(m_pos);
        if (c == u'(') {
            ++m_pos;
            QVariant v = orExpr();
            expect(u')');
            return v;
        }
        if (c == u'\'')
            return quoted(u'\'');
        if (c.isDigit())
            return numberLiteral();
        // A "<" where an operand is due opens a reference. Its ">" is taken here, before
        // comparison() looks for an operator, so "<A.B>=5" is an equality test and not ">=".
        if (c == u'<') {
            ++m_pos;
            QVariant v = reference();
            expect(u'>');
            return v;
        }
        const QString name = identifier();
        skipSpace();
        // Without a "(" after them, IIF and SUM are ordinary variable names.
        if (name.compare(u"IIF", Qt::CaseInsensitive) == 0 && peek(u'('))
            return iif();
        if (name.compare(u"SUM", Qt::CaseInsensitive) == 0 && peek(u'('))
            return sum();
        return lookup(name);
    }

    // Both branches are read and evaluated, since the reader must get past each of them; the
    // condition only picks which value is returned. Names in the branch not picked are looked up
    // too.
    QVariant iif()
    {
        expect(u'(');
        const bool condition = truth(orExpr());
        expect(u',');
        const QVariant whenTrue = orExpr();
        expect(u',');
        const QVariant whenFalse = orExpr();
        expect(u')');
        return condition ? whenTrue : whenFalse;
    }

    // The argument is handed over as written: the scope sums it row by row.
    QVariant sum()
    {
        expect(u'(');
        const qsizetype start = m_pos;
        // The argument is only read here: outside its rows it names nothing to look up.
        const bool wasReadOnly = std::exchange(m_readOnly, true);
        // Called only to find where the argument ends; its value is dropped. If it throws,
        // m_readOnly stays set, which does no harm because the exception also ends this parser's
        // use.
        orExpr();
        m_readOnly = wasReadOnly;
        // For "SUM(<A.B> * 2, C)" the scope receives "<A.B> * 2" and the band "C"; without a comma
        // the band is empty.
        const QString expression = m_text.mid(start, m_pos - start).trimmed();
        QString band;
        if (peek(u',')) {
            ++m_pos;
            band = identifier();
        }
        expect(u')');
        // A SUM inside another SUM's argument still finds m_readOnly set here and asks the scope
        // for nothing.
        return m_readOnly ? QVariant() : m_scope.sum(expression, band).value_or(QVariant());
    }

    // A dataset field or a variable, as written inside <..> or bare.
    QVariant reference()
    {
        return lookup(identifier());
    }

    // A name the scope does not know gives null, not a ParseError: the expression goes on, with
    // null as 0 in arithmetic and as empty text when joined. A field name with blanks or signs in
    // it must stand in double quotes after the point.
    QVariant lookup(const QString& name)
    {
        skipSpace();
        if (peek(u'.')) {
            ++m_pos;
            skipSpace();
            const QString field = peek(u'"') ? quoted(u'"') : identifier();
            return m_readOnly ? QVariant() : m_scope.field(name, field).value_or(QVariant());
        }
        return m_readOnly ? QVariant() : m_scope.variable(name).value_or(QVariant());
    }

    QString identifier()
    {
        skipSpace();
        const qsizetype start = m_pos;
        // "#" belongs to names, so a name such as Page# reads as one word.
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (!(c.isLetterOrNumber() || c == u'_' || c == u'#'))
                break;
            ++m_pos;
        }
        if (m_pos == start)
            throw ParseError{};
        return m_text.mid(start, m_pos - start);
    }

    // Must be called with m_pos on the opening quote, which is skipped unchecked. A doubled quote
    // stands for one: 'it''s' takes the run "it", adds a quote, then takes "s" and ends. Text
    // without its closing quote throws.
    QString quoted(QChar quote)
    {
        ++m_pos;
        QString s;
        // Runs between doubled quotes are taken whole: field names are read on every row.
        while (m_pos < m_text.size()) {
            const qsizetype end = m_text.indexOf(quote, m_pos);
            if (end < 0)
                break;
            s += QStringView(m_text).mid(m_pos, end - m_pos);
            m_pos = end + 1;
            if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                s += quote;
                ++m_pos;
            } else {
                return s;
            }
        }
        throw ParseError{};
    }

    QVariant numberLiteral()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
            ++m_pos;
        const QString digits = m_text.mid(start, m_pos - start);
        // Whole numbers stay 64-bit integers until arithmetic turns them into doubles. A minus
        // sign is not read here but by unary().
        if (!digits.contains(u'.'))
            return digits.toLongLong();
        return digits.toDouble();
    }

    // Null counts as 0 against a number, and two nulls are equal as empty texts. Any other pair
    // compares as formatted text, with regard to case: the text '10' against the number 9 compares
    // "10" with "9" and comes out smaller.
    static int compare(const QVariant& a, const QVariant& b)
    {
        if ((isNumber(a) || a.isNull()) && (isNumber(b) || b.isNull()) && !(a.isNull() && b.isNull())) {
            const double x = a.toDouble();
            const double y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return QString::compare(formatValue(a), formatValue(b));
    }

    bool keyword(QStringView word)
    {
        skipSpace();
        const qsizetype end = m_pos + word.size();
        if (end > m_text.size() || QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The word must end here, or a name such as "Note" would be read as "not" followed by "e".
        if (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    bool symbol(const QString& op)
    {
        skipSpace();
        if (!QStringView(m_text).mid(m_pos).startsWith(op))
            return false;
        m_pos += op.size();
        return true;
    }

    // Does not take the character, but does move m_pos past blanks before it.
    bool peek(QChar c)
    {
        skipSpace();
        return m_pos < m_text.size() && m_text.at(m_pos) == c;
    }

    void expect(QChar c)
    {
        if (!peek(c))
            throw ParseError{};
        ++m_pos;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Held by reference, like the scope: both must outlive the parser.
    const QString& m_text;
    const ExpressionScope& m_scope;
    bool m_readOnly = false; // reading a SUM argument: names are not looked up
    qsizetype m_pos = 0;
};

// The end of the [..] that opens at `open`: brackets nest, quoted text is skipped. -1 when open.
qsizetype closingBracket(const QString& text, qsizetype open)
{
    int depth = 0;
    QChar quote;
    // Starts on the opening bracket itself, which raises the depth to 1. In "[A + ']']" the quoted
    // bracket is passed over and the last one, at 8, is returned. A quote left open hides every
    // later bracket, so the result is -1.
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Date pictures as the templates write them ("dd.mm.yyyy", "mm" for months) in Qt's letters.
QString qtDatePicture(const QString& templatePicture)
{
    QString picture = templatePicture;
    // In Qt's pictures "mm" means minutes, and months are "MM".
    picture.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    return picture;
}

// "%2.2n", "%2.2f", "%g", "%d", "%2.2d" of the numeric display format.
QString formatNumeric(double x, const QString& picture)
{
    // The first such mark found anywhere in the picture is replaced and the text around it kept. A
    // minus sign or width is accepted but has no effect; a picture without a mark is dropped and
    // the number written plainly.
    static const QRegularExpression pattern(QStringLiteral(R"(%-?\d*(?:\.(\d+))?([dfgnm]))"));
    const QRegularExpressionMatch m = pattern.match(picture);
    if (!m.hasMatch())
        return formatNumber(x);
    const QChar kind = m.captured(2).at(0);
    const int decimals = m.captured(1).isEmpty() ? 2 : m.captured(1).toInt();
    QString text;
    if (kind == u'd') {
        // The precision of %d is the least number of digits ("%2.2d": 6 as 06).
        const qint64 whole = static_cast<qint64>(std::llround(x));
        const int digits = m.captured(1).isEmpty() ? 1 : decimals;
        text = QString::number(whole < 0 ? -whole : whole).rightJustified(digits, u'0');
        if (whole < 0)
            text.prepend(u'-');
    } else if (kind == u'g') {
        text = formatNumber(x);
    } else {
        text = formatFixed(x, decimals);
        if (kind == u'n' || kind == u'm') {
            const qsizetype point = text.indexOf(u'.');
            const qsizetype firstDigit = text.startsWith(u'-') ? 1 : 0;
            // Spaces go in from right to left, so the places still to come do not shift:
            // "1234567.50" becomes "1234 567.50", then "1 234 567.50". Stopping at firstDigit
            // keeps a space from following the minus sign or leading the number.
            for (qsizetype i = (point < 0 ? text.size() : point) - 3; i > firstDigit; i -= 3)
                text.insert(i, u' ');
        }
    }
    return picture.left(m.capturedStart()) + text + picture.mid(m.capturedEnd());
}

} // namespace

// No value means the text could not be read. An expression that reads well but names something
// unknown still returns a value, possibly null, and callers must keep the two apart.
std::optional<QVariant> evaluateExpression(const QString& expression, const ExpressionScope& scope)
{
    try {
        return Parser(expression, scope).run();
    } catch (const Parser::ParseError&) {
        return std::nullopt;
    }
}

QString formatValue(const QVariant& value, const DisplayFormat& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Text that parses as a number takes the numeric format too; text that does not falls through
    // and is written as it is.
    if (format.kind == DisplayFormat::Kind::Numeric && (isNumber(value) || isText(value))) {
        const auto x = isText(value) ? parseNumber(value.toString()) : std::optional(value.toDouble());
        if (x)
            return formatNumeric(*x, format.format);
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        if (format.kind == DisplayFormat::Kind::Date && !format.format.isEmpty() && value.toDate().isValid())
            return value.toDate().toString(qtDatePicture(format.format));
        return dateToStr(value.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// Text without a matching bracket is copied as it stands: "Sheet [2] of [x" gives "Sheet 2 of [x"
// under the default format. Inserted values are not searched for brackets again.
QString expandText(const QString& text, const ExpressionScope& scope, const DisplayFormat& format)
{
    QString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype close = open < 0 ? -1 : closingBracket(text, open);
        if (close < 0) {
            result += QStringView(text).mid(pos);
            break;
        }
        result += QStringView(text).mid(pos, open - pos);
        const QStringView whole = QStringView(text).mid(open, close - open + 1);
        const QStringView inner = whole.mid(1, whole.size() - 2).trimmed();
        // Page marks stay in brackets, stripped of inner blanks. Evaluated, they would read as
        // variable names and become empty where the scope has no such variable.
        if (inner == u"Page#" || inner == u"TotalPages#") {
            result += u'[';
            result += inner;
            result += u']';
        } else if (const auto value = evaluateExpression(inner.toString(), scope)) {
            result += formatValue(*value, format);
        } else {
            // An unreadable expression keeps its brackets and stays visible in the result.
            result += whole;
        }
        pos = close + 1;
    }
    return result;
}

} // namespace vorn
