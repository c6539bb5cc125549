#include "platform/sql/AnsiCollation.h"

#include "platform/text/Codepage.h"

#include <sqlite3.h>

#include <array>

namespace vorn {
namespace {

// The order byte of every character of the basic plane; that of '?' for those without a
// Windows-1251 byte.
using ByteTable = std::array<unsigned char, 0x10000>;

const ByteTable& byteTable()
{
    static const ByteTable table = [] {
        ByteTable t;
        t.fill('?');
        for (int c = 0; c < 0x80; ++c)
            t[c] = static_cast<unsigned char>(c);
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            const QString ch = decode(QByteArrayView(&byte, 1), Codepage::Cp1251);
            t[ch.at(0).unicode()] = static_cast<unsigned char>(b);
        }
        for (unsigned char& byte : t)
            byte = ansiOrderByte(byte);
        return t;
    }();
    return table;
}

// Reads one character of UTF-8 and gives its order byte; malformed bytes give that of '?'.
class AnsiReader {
public:
    explicit AnsiReader(QByteArrayView text)
        : m_p(reinterpret_cast<const unsigned char*>(text.data())), m_end(m_p + text.size()) {}

    bool atEnd() const { return m_p == m_end; }

    int next()
    {
        const unsigned char lead = *m_p++;
        if (lead < 0x80)
            return lead;
        int extra = 0;
        char32_t c = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            return '?';
        }
        for (; extra > 0; --extra) {
            if (m_p == m_end || (*m_p & 0xC0) != 0x80)
                return '?';
            c = (c << 6) | (*m_p++ & 0x3F);
        }
        return c < 0x10000 ? byteTable()[c] : '?';
    }

private:
    const unsigned char* m_p;
    const unsigned char* m_end;
};

int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareAnsiUtf8(QByteArrayView(static_cast<const char*>(a), lengthA),
                           QByteArrayView(static_cast<const char*>(b), lengthB));
}

} // namespace

int compareAnsiUtf8(QByteArrayView a, QByteArrayView b)
{
    // Equal leading bytes are equal characters: skip them without decoding.
    qsizetype same = 0;
    const qsizetype shorter = std::min(a.size(), b.size());
    while (same < shorter && a[same] == b[same])
        ++same;
    const auto continues = [&same](QByteArrayView s) {
        return same < s.size() && (static_cast<unsigned char>(s[same]) & 0xC0) == 0x80;
    };
    while (same > 0 && (continues(a) || continues(b)))
        --same; // back to the start of a character split by the difference
    AnsiReader x(a.sliced(same));
    AnsiReader y(b.sliced(same));
    while (!x.atEnd() || !y.atEnd()) {
        const int cx = x.atEnd() ? ' ' : x.next();
        const int cy = y.atEnd() ? ' ' : y.next();
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return 0;
}

int registerAnsiCollation(sqlite3* db)
{
    return sqlite3_create_collation_v2(db, kAnsiCollation, SQLITE_UTF8, nullptr, &collate, nullptr);
}

} // namespace vorn
