/*
 * Compiles the text of an index key into a tree of nodes and runs that tree over table records, or
 * over loose values, to give keys of fixed length that compare byte by byte. The parser binds each
 * field name to its column and settles each node's length, so building a key needs no lookups by
 * name. Nodes write character text as Windows-1251 bytes; the change to order bytes comes once,
 * over the finished key, and numeric keys skip it. Search keys made from field values go through a
 * made-up record and the same nodes, so they agree with the keys of stored records. The byte maps
 * are filled on first use and shared by all expressions.
 */
#include "platform/dbf/DbfKey.h"

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfValues.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"
#include "platform/text/Strings.h"

#include <QVarLengthArray>
#include <QtEndian>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace vorn {

namespace {

using ByteMap = std::array<char, 256>;

// Runs a one-byte conversion over all 256 values once, so that building keys costs a table lookup
// per byte instead of a conversion call.
ByteMap makeMap(const auto& convert)
{
    ByteMap map{};
    for (int b = 0; b < 256; ++b)
        map[b] = convert(char(b));
    return map;
}

const ByteMap& oemToAnsiMap()
{
    static const ByteMap map = makeMap([](char c) {
        // The zero byte is passed through as it is and never reaches the converter.
        return c == '\0' ? c : oemToAnsi(QByteArrayView(&c, 1)).at(0);
    });
    return map;
}

const ByteMap& upperMap()
{
    static const ByteMap map = makeMap([](char c) {
        const QByteArray up = encode(upperRu(decode(QByteArrayView(&c, 1), Codepage::Cp1251)),
                                     Codepage::Cp1251);
        // A byte whose upper-case form does not come back as exactly one byte, or comes back as
        // the replacement '?', keeps its own value. So the map never changes the length of a text,
        // and '?' itself still maps to '?'.
        return up.size() == 1 && up.at(0) != '?' ? up.at(0) : c;
    });
    return map;
}

const ByteMap& orderMap()
{
    static const ByteMap map = makeMap([](char c) { return char(ansiOrderByte(quint8(c))); });
    return map;
}

const ByteMap& storedMap()
{
    static const ByteMap map = makeMap([](char c) { return char(ansiStoredByte(quint8(c))); });
    return map;
}

// The eight bytes of a number whose byte order is the order of the values.
void writeNumberKey(double value, char* out)
{
    if (value == 0)
        value = 0; // -0 and 0 are one key
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // A negative number has all its bits inverted, so that a larger magnitude sorts lower; any
    // other only has its sign bit set, which puts it above the negatives. For example, -2 gives
    // 3FFF FFFF FFFF FFFF, -1 gives 400F FFFF FFFF FFFF, 0 gives 8000 0000 0000 0000 and 1 gives
    // BFF0 0000 0000 0000.
    bits = (bits & (quint64(1) << 63)) ? ~bits : bits ^ (quint64(1) << 63);
    // The most significant byte goes first, since memcmp decides on the first byte that differs.
    qToBigEndian(bits, out);
}

void mapBytes(char* bytes, int length, const ByteMap& map)
{
    for (int i = 0; i < length; ++i)
        bytes[i] = map[quint8(bytes[i])];
}

} // namespace

// One step of a compiled expression. Field, NumberKey and Str are leaves that read the record;
// Substr, Upper and Concat work on what their children write. The parser fixes the length of every
// node, and build() writes exactly that many bytes whatever the record holds, which is what gives
// all keys of an expression one length.
struct DbfKeyExpression::Node
{
    // NumberKey is only ever the root: the parser makes it from a lone numeric field once the
    // whole text is read.
    enum class Kind { Field, NumberKey, Str, Substr, Upper, Concat };
    Kind kind = Kind::Field;
    DbfField field; // Field, NumberKey, Str
    bool oemText = false;            // Field of a character column in the DOS page
    int from = 0;                    // Substr: 0-based start
    int length = 0;                  // bytes written
    std::vector<Node> children;

    // The fields the node reads, in the order the expression names them.
    void collectFields(std::vector<const DbfField*>& fields) const
    {
        if (kind == Kind::Field || kind == Kind::NumberKey || kind == Kind::Str)
            fields.push_back(&field);
        for (const Node& child : children)
            child.collectFields(fields);
    }

    // Writes length bytes at out, which the caller must have room for. The result is still
    // Windows-1251 text, not order bytes: Upper needs real letters to work on, so the order map
    // may be applied only after the whole tree has run.
    void build(const char* record, char* out) const
    {
        switch (kind) {
        case Kind::Field:
            std::memcpy(out, record + field.offset, length);
            // The DOS page is left behind here, at the leaf, so the nodes above see Windows-1251
            // whatever the table stores.
            if (oemText)
                mapBytes(out, length, oemToAnsiMap());
            return;
        case Kind::NumberKey: {
            const auto x = dbfvalue::parseNumber(QByteArrayView(record + field.offset, field.width));
            // A field that does not parse as a number gets the key of 0. The node's length is 8
            // here, while the text read from the record is still field.width bytes.
            writeNumberKey(x.value_or(0.0), out);
            return;
        }
        case Kind::Str: {
            // Every record of a table passes here when a tag is built: no allocation.
            const auto x = dbfvalue::parseNumber(QByteArrayView(record + field.offset, field.width));
            // The longest qint64 takes 20 characters with its sign, so to_chars cannot run out of
            // room and its error code needs no check.
            std::array<char, 24> digits;
            const auto end = std::to_chars(digits.data(), digits.data() + digits.size(),
                                           qint64(std::llround(x.value_or(0.0)))).ptr;
            const int size = int(end - digits.data());
            // The rounded number is set to the right, and one too wide becomes all asterisks
            // rather than being cut. With length 3, 42 gives " 42" and 1234 gives "***".
            if (size > length) {
                std::memset(out, '*', length);
            } else {
                std::memset(out, ' ', length - size);
                std::memcpy(out + length - size, digits.data(), size);
            }
            return;
        }
        case Kind::Substr: {
            const Node& child = children.front();
            // The child is built whole in a buffer of its own, because it may be longer than the
            // part taken and would overrun out.
            QVarLengthArray<char, 256> whole(child.length);
            child.build(record, whole.data());
            // Only what the child really has is copied, and blanks fill the rest. For a child of 6
            // bytes with from = 3 and length = 5, three bytes are copied and two blanks added; a
            // start past the child's end gives blanks only.
            const int available = qBound(0, child.length - from, length);
            std::memcpy(out, whole.data() + from, available);
            std::memset(out + available, ' ', length - available);
            return;
        }
        case Kind::Upper:
            // The child has the same length as this node, so it can be built straight into out and
            // raised in place.
            children.front().build(record, out);
            mapBytes(out, length, upperMap());
            return;
        case Kind::Concat:
            for (const Node& child : children) {
                child.build(record, out);
                out += child.length;
            }
            return;
        }
    }
};

namespace {

using Node = DbfKeyExpression::Node;

// Recursive descent over the expression text; every error names the expression.
class Parser
{
public:
    Parser(const QString& text, const QList<DbfField>& fields, bool oemText, const QString& file)
        : m_text(text), m_fields(fields), m_oemText(oemText), m_file(file)
    {
    }

    // Reads the whole text as one expression and throws on anything left over.
    Node parse()
    {
        Node root = concat();
        skipBlanks();
        if (m_pos < m_text.size())
            fail(QStringLiteral("лишний текст с позиции %1").arg(m_pos + 1));
        // Only here is it known that a numeric field stands alone. Until then it stays a plain
        // Field, which is how concat() and function() recognise a number not yet turned into text.
        if (root.kind == Node::Kind::Field && root.field.isNumeric()) {
            root.kind = Node::Kind::NumberKey;
            root.length = 8;
        }
        return root;
    }

private:
    [[noreturn]] void fail(const QString& problem) const
    {
        throw DbfError(DbfError::Kind::BadIndex, m_file,
                       QStringLiteral("ключ «%1»: %2").arg(m_text, problem));
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Steps over the character if it comes next after blanks. The blanks stay skipped even when it
    // does not.
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void expect(QChar c)
    {
        if (!take(c))
            fail(QStringLiteral("ожидался «%1» в позиции %2").arg(c).arg(m_pos + 1));
    }

    QString identifier()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_'))
            ++m_pos;
        if (start == m_pos)
            fail(QStringLiteral("ожидалось имя в позиции %1").arg(m_pos + 1));
        return m_text.mid(start, m_pos - start);
    }

    int number()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        bool ok = false;
        const int n = m_text.mid(start, m_pos - start).toInt(&ok);
        // No digits at all also ends up here, since toInt fails on an empty string.
        if (!ok || n < 1 || n > 255)
            fail(QStringLiteral("ожидалось число от 1 до 255 в позиции %1").arg(start + 1));
        return n;
    }

    static bool isText(const Node& n)
    {
        // Only a bare numeric field is not text; a Str node reads a numeric field too, but its
        // kind is different, so it passes.
        return n.kind != Node::Kind::Field || !n.field.isNumeric();
    }

    Node concat()
    {
        Node first = term();
        // A single term is returned without a Concat around it, so that a lone field, even in
        // parentheses, can still become a numeric key or the argument of STR().
        if (!take(u'+'))
            return first;
        Node joined;
        joined.kind = Node::Kind::Concat;
        joined.children.push_back(std::move(first));
        do
            joined.children.push_back(term());
        while (take(u'+'));
        for (const Node& part : joined.children) {
            if (!isText(part))
                fail(QStringLiteral("числовое поле %1 нельзя сцепить с текстом без STR()")
                         .arg(part.field.name));
            joined.length += part.length;
        }
        return joined;
    }

    Node term()
    {
        if (take(u'(')) {
            Node inner = concat();
            expect(u')');
            return inner;
        }
        const QString name = identifier();
        // A name followed by a parenthesis is taken as a function, even if a field has the same
        // name.
        if (take(u'('))
            return function(name.toUpper());
        return fieldNode(name);
    }

    Node fieldNode(const QString& name)
    {
        for (const DbfField& f : m_fields) {
            if (f.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (!f.isSupported())
                fail(QStringLiteral("поле %1 типа %2 не может входить в ключ")
                         .arg(f.name, QChar::fromLatin1(f.type)));
            Node n;
            n.field = f;
            n.length = f.width;
            // Only character columns are converted; numbers, dates and logical values are copied
            // as they are.
            n.oemText = m_oemText && f.type == 'C';
            return n;
        }
        fail(QStringLiteral("нет поля %1").arg(name));
    }

    Node function(const QString& name)
    {
        Node n;
        // The argument is read before the name is looked at, so a mistake inside the parentheses
        // is reported ahead of an unknown function.
        Node arg = concat();
        if (name == u"STR") {
            if (arg.kind != Node::Kind::Field || !arg.field.isNumeric())
                fail(QStringLiteral("STR() ожидает числовое поле"));
            n.kind = Node::Kind::Str;
            n.field = arg.field;
            // Without a width the number takes 10 characters.
            n.length = take(u',') ? number() : 10;
        } else if (name == u"DTOS") {
            if (arg.kind != Node::Kind::Field || arg.field.type != 'D')
                fail(QStringLiteral("DTOS() ожидает поле даты"));
            // A DBF date is stored as YYYYMMDD, which already sorts by date, so the field's own
            // node serves unchanged.
            n = std::move(arg);
        } else if (name == u"SUBSTR" || name == u"UPPER") {
            if (!isText(arg))
                fail(QStringLiteral("%1() ожидает текст").arg(name));
            n.kind = name == u"UPPER" ? Node::Kind::Upper : Node::Kind::Substr;
            n.length = arg.length;
            if (n.kind == Node::Kind::Substr) {
                expect(u',');
                n.from = number() - 1;
                // The expression counts from 1 and the node from 0. SUBSTR(F,3) on a field 10 wide
                // gives from = 2 and length = 8; a length that is given is kept even past the end,
                // and build() pads it.
                n.length = take(u',') ? number() : qMax(0, arg.length - n.from);
            }
            n.children.push_back(std::move(arg));
        } else {
            fail(QStringLiteral("неизвестная функция %1").arg(name));
        }
        expect(u')');
        return n;
    }

    // The text, fields and file name are held by reference, so a parser must not outlive the call
    // that made it.
    const QString& m_text;
    const QList<DbfField>& m_fields;
    bool m_oemText;
    const QString& m_file;
    qsizetype m_pos = 0;
};

} // namespace

DbfKeyExpression DbfKeyExpression::compile(const QString& text, const QList<DbfField>& fields,
                                           bool oemText, const QString& fileName)
{
    DbfKeyExpression e;
    e.m_text = text;
    // The tree is const once compiled, so copies of an expression share it.
    e.m_root = std::make_shared<const Node>(Parser(text, fields, oemText, fileName).parse());
    e.m_oemText = oemText;
    return e;
}

bool DbfKeyExpression::isNumeric() const
{
    return m_root->kind == Node::Kind::NumberKey;
}

int DbfKeyExpression::length() const
{
    return m_root->length;
}

void DbfKeyExpression::build(const char* record, char* out) const
{
    m_root->build(record, out);
    // A numeric key is already in the order of its values, and mapping its bytes would destroy
    // that.
    if (!isNumeric())
        mapBytes(out, length(), orderMap());
}

// Changes the key in place and cannot tell its kind, so the caller must pass a character key only.
void DbfKeyExpression::toStoredBytes(char* key, int length)
{
    mapBytes(key, length, storedMap());
}

QByteArray DbfKeyExpression::numberKey(double value)
{
    QByteArray key(8, '\0');
    writeNumberKey(value, key.data());
    return key;
}

namespace {

// What a field takes in a key, as the message names it; empty when the value fits.
QString wrongKind(const DbfField& field, const QVariant& value)
{
    // An invalid or null value is let through for a field of any type, as a blank. A null string
    // is still a string, so it is refused for a field that is not character.
    if (!value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString))
        return {};
    switch (field.type) {
    case 'C':
        return value.typeId() == QMetaType::QString ? QString() : QStringLiteral("текст");
    case 'N':
    case 'F':
        return dbfvalue::isIntegerValue(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
                   ? QString()
                   : QStringLiteral("число");
    case 'D':
        return value.typeId() == QMetaType::QDate ? QString() : QStringLiteral("дата");
    case 'L':
        return value.typeId() == QMetaType::Bool ? QString() : QStringLiteral("логическое значение");
    default:
        return QStringLiteral("поле другого типа");
    }
}

} // namespace

QByteArray DbfKeyExpression::keyOfValues(const QVariantList& values, const QString& fileName) const
{
    const auto fail = [&](const QString& problem) {
        throw DbfError(DbfError::Kind::BadValue, fileName, QStringLiteral("ключ «%1»: %2").arg(m_text, problem));
    };
    // Searches build keys by the million: the parts and fields are walked without copies.
    const std::span<const Node> parts = m_root->kind == Node::Kind::Concat
        ? std::span<const Node>(m_root->children)
        : std::span<const Node>(m_root.get(), 1);
    // The values are written in the table's own page, because the Field nodes will convert them
    // from it.
    const Codepage page = m_oemText ? Codepage::Cp866 : Codepage::Cp1251;
    QByteArray key;
    key.reserve(length());
    qsizetype next = 0;
    std::vector<const DbfField*> fields;
    QVarLengthArray<char, 512> record;
    for (const Node& part : parts) {
        // Running out of values between parts is allowed and gives a shorter key; running out
        // inside a part throws just below. No values at all give an empty key.
        if (next == values.size())
            break;
        fields.clear();
        part.collectFields(fields);
        if (values.size() - next < qsizetype(fields.size()))
            fail(QStringLiteral("не хватает значений для полей части ключа"));
        // The record reaches just far enough for this part's fields, which keep their real offsets
        // in the table.
        int recordSize = 1;
        for (const DbfField* f : fields)
            recordSize = qMax(recordSize, f->offset + f->width);
        // The part is built from a record that holds the values as the table would.
        record.resize(recordSize);
        // Blanked for each part, so that nothing of the part before shows through.
        std::fill(record.begin(), record.end(), ' ');
        for (const DbfField* f : fields) {
            const QVariant& value = values.at(next++);
            if (const QString wanted = wrongKind(*f, value); !wanted.isEmpty())
                fail(QStringLiteral("для поля %1 нужно %2, передано «%3»").arg(f->name, wanted, value.toString()));
            if (const QString error = dbfvalue::write(*f, value, page, record.data() + f->offset); !error.isEmpty())
                fail(error);
        }
        const qsizetype at = key.size();
        // The key grows first and the part is then built into the new bytes. They stay
        // Windows-1251 until the map after the loop turns the whole key to order bytes in one go.
        key.append(part.length, ' ');
        part.build(record.data(), key.data() + at);
    }
    if (next < values.size())
        fail(QStringLiteral("значений больше, чем полей ключа"));
    if (!isNumeric())
        mapBytes(key.data(), int(key.size()), orderMap());
    return key;
}

QByteArray DbfKeyExpression::keyOf(const QVariant& value) const
{
    if (isNumeric()) {
        // Text that is not a number searches as 0, just as an unreadable field is indexed as 0.
        if (value.typeId() == QMetaType::QString)
            return numberKey(vorn::parseNumber(value.toString()).value_or(0.0));
        return numberKey(value.toDouble());
    }
    // The text is taken as it stands: for a key under UPPER() the caller must raise it to upper
    // case first.
    return orderKeyOf(value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                              : encode(value.toString(), Codepage::Cp1251));
}

// Takes its argument by value and maps that copy, so the caller's bytes stay as they were; the
// length does not change.
QByteArray DbfKeyExpression::orderKeyOf(QByteArray windows1251)
{
    mapBytes(windows1251.data(), int(windows1251.size()), orderMap());
    return windows1251;
}

} // namespace vorn
