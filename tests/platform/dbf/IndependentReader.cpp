#include "IndependentReader.h"

#include <fstream>
#include <iterator>

namespace vorn::test {

namespace {

unsigned byteAt(const std::string& b, size_t i)
{
    return static_cast<unsigned char>(b[i]);
}

uint32_t little(const std::string& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | byteAt(b, at + i);
    return v;
}

} // namespace

ForeignTable readForeignTable(const std::string& path)
{
    ForeignTable t;
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 32) {
        t.problem = "short header";
        return t;
    }
    t.version = byteAt(b, 0);
    t.year = 1900 + byteAt(b, 1);
    t.month = byteAt(b, 2);
    t.day = byteAt(b, 3);
    t.count = little(b, 4, 4);
    t.headerLength = little(b, 8, 2);
    t.recordLength = little(b, 10, 2);
    t.productionIndex = byteAt(b, 28);
    t.languageDriver = byteAt(b, 29);
    size_t pos = 32;
    while (pos < b.size() && b[pos] != 0x0D) {
        ForeignTable::Field f;
        f.name = b.substr(pos, 11);
        f.name.resize(f.name.find('\0') == std::string::npos ? 11 : f.name.find('\0'));
        f.type = b[pos + 11];
        f.length = static_cast<int>(byteAt(b, pos + 16));
        f.decimals = static_cast<int>(byteAt(b, pos + 17));
        t.fields.push_back(f);
        pos += 32;
    }
    if (pos + 1 != static_cast<size_t>(t.headerLength)) {
        t.problem = "terminator not at the end of the header";
        return t;
    }
    int sum = 1;
    for (const auto& f : t.fields)
        sum += f.length;
    if (sum != t.recordLength) {
        t.problem = "record length differs from the fields";
        return t;
    }
    for (uint32_t r = 0; r < t.count; ++r) {
        size_t at = t.headerLength + size_t(r) * t.recordLength;
        if (at + t.recordLength > b.size()) {
            t.problem = "records beyond the file";
            return t;
        }
        ForeignTable::Record rec;
        rec.deleted = b[at] == '*';
        ++at;
        for (const auto& f : t.fields) {
            rec.values.push_back(b.substr(at, f.length));
            at += f.length;
        }
        t.records.push_back(rec);
    }
    const size_t end = t.headerLength + size_t(t.count) * t.recordLength;
    t.endMarker = end < b.size() && b[end] == 0x1A;
    return t;
}

void writeForeignTable(const std::string& path, int version, int languageDriver,
                       const std::vector<ForeignTable::Field>& fields,
                       const std::vector<std::string>& records)
{
    int recordLength = 1;
    for (const auto& f : fields)
        recordLength += f.length;
    const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
    std::string b(32, '\0');
    b[0] = static_cast<char>(version);
    b[1] = 124;
    b[2] = 1;
    b[3] = 15;
    const auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(4, static_cast<uint32_t>(records.size()), 4);
    put(8, static_cast<uint32_t>(headerLength), 2);
    put(10, static_cast<uint32_t>(recordLength), 2);
    b[29] = static_cast<char>(languageDriver);
    for (const auto& f : fields) {
        std::string d(32, '\0');
        d.replace(0, f.name.size(), f.name);
        d[11] = f.type;
        d[16] = static_cast<char>(f.length);
        d[17] = static_cast<char>(f.decimals);
        b += d;
    }
    b += '\x0D';
    for (const auto& r : records)
        b += ' ' + r;
    b += '\x1A';
    std::ofstream(path, std::ios::binary) << b;
}

} // namespace vorn::test
