#pragma once

#include "platform/dbf/DbfHeader.h"

#include <QVariant>
#include <memory>

namespace vorn {

// An index key expression compiled against a table's fields: field names, STR(n,w),
// DTOS(d), SUBSTR(s,p,l), UPPER(s) and "+", in any letter case.
// Every key of an expression has the same length. Character keys are the order bytes
// (ansiOrderByte) of Windows-1251 text whatever the table's code page, so that they compare
// byte by byte (memcmp) in the program's order of text: blanks before digits, Ё after Е,
// 0xFF ("я") last. A single numeric field gives a numeric key, eight bytes whose byte order
// is the order of the values.
class DbfKeyExpression
{
public:
    // oemText: the table stores its character data in the DOS page and keys convert it.
    // Throws DbfError(BadIndex) naming fileName.
    static DbfKeyExpression compile(const QString& text, const QList<DbfField>& fields,
                                    bool oemText, const QString& fileName);

    const QString& text() const { return m_text; }
    bool isNumeric() const;
    int length() const;

    // The key of a whole record (deletion flag included) into length() bytes at out.
    void build(const char* record, char* out) const;

    // A search key from a value: for a numeric key a number (text is parsed); for a
    // character key a QString or a QByteArray of Windows-1251 bytes.
    // The key is not padded: callers decide how a shorter key counts.
    QByteArray keyOf(const QVariant& value) const;

    // The key of field values, one per field in the order the expression names them: text
    // for a character field, a number for a numeric one, a date for a date field, a bool for
    // a logical one; a null value stands for a blank field. Each value is stored as its field
    // stores it and the key is built from that, so character keys come padded to their
    // fields, numbers through STR() and dates through DTOS(). Fewer values give the key of
    // the leading parts of the expression that they fill. Throws DbfError(BadValue) naming
    // fileName for a value of the wrong kind, one that does not fit, or too many values.
    QByteArray keyOfValues(const QVariantList& values, const QString& fileName) const;

    // The key bytes of a number, ordered by value.
    static QByteArray numberKey(double value);
    // The key bytes of Windows-1251 text, and the stored bytes of a character key back.
    static QByteArray orderKeyOf(QByteArray windows1251);
    static void toStoredBytes(char* key, int length);

    struct Node;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
    bool m_oemText = false;
};

} // namespace vorn
