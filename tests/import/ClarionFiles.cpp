/*
 * Turns one description of fields, keys and records into the bytes of a .DAT file and its .MEM
 * file, and stores them on disk. Both byte builders compute the same layout from that description,
 * so the memo block numbers put into the records match the places where the memo text is laid
 * down; a description changed between the two would break that link. The .DAT is built front to
 * back: header, descriptors, zero fill, records, with the header, each descriptor part and each
 * record's data enciphered separately. Disk failures are thrown as runtime errors.
 */
#include "tests/import/ClarionFiles.h"

#include "platform/text/Codepage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace vorn::test::clarion {
namespace {

// Types with no width of their own (String, Picture, Group, Decimal) give 0, so such a field takes
// no room unless its description states a length.
int ownWidth(quint8 type)
{
    switch (type) {
    case Long: return 4;
    case Real: return 8;
    case Byte: return 1;
    case Short: return 2;
    default: return 0;
    }
}

// Bytes the reader must keep but not interpret: a pattern, so that a change shows.
QByteArray filler(int size, int seed)
{
    QByteArray bytes(size, '\0');
    // Seed 0x40 gives 0x40, 0x65, 0x8A, 0xAF: neighbours differ, so a shifted byte shows as well
    // as a changed one.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((seed + i * 37) & 0xFF);
    return bytes;
}

QByteArray padded(QByteArray bytes, int size, char pad)
{
    // Cutting first keeps the pad count below from going negative; a value already shorter is left
    // as it is.
    bytes.truncate(size);
    return bytes + QByteArray(size - bytes.size(), pad);
}

void put(QByteArray& bytes, qsizetype at, const QByteArray& value)
{
    // Overwrites in place and keeps the size only while the value ends inside the array, so
    // callers make the room first.
    bytes.replace(at, value.size(), value);
}

// Digits right-aligned behind the sign half-byte (0, or F for a negative value).
QByteArray packed(const QVariant& value, int length, int places)
{
    QString text = value.typeId() == QMetaType::QString ? value.toString().trimmed()
                                                        : QString::number(value.toDouble(), 'f', places);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    QString whole = text.section(u'.', 0, 0);
    QString fraction = text.section(u'.', 1, 1);
    // A text's missing decimals are filled with zeros and its surplus ones cut, not rounded: with
    // two places "1.5" gives "50" and "1.239" gives "23".
    fraction = fraction.leftJustified(places, u'0', true);
    const QString digits = whole + fraction;

    QByteArray bytes(length, '\0');
    int nibble = 2 * length - 1;
    // Fills from the last half-byte backwards and stops before half-byte 0, which belongs to the
    // sign, so leading digits that do not fit are dropped. "-123.45" in 4 bytes with 2 places
    // becomes 00 01 23 45, and the sign makes it F0 01 23 45.
    for (qsizetype i = digits.size() - 1; i >= 0 && nibble >= 1; --i, --nibble) {
        const int digit = digits[i].digitValue();
        if (nibble % 2 == 0)
            bytes[nibble / 2] = char(quint8(bytes[nibble / 2]) | (digit << 4));
        else
            bytes[nibble / 2] = char(quint8(bytes[nibble / 2]) | digit);
    }
    if (negative)
        bytes[0] = char(quint8(bytes[0]) | 0xF0);
    return bytes;
}

QByteArray fieldBytes(const Field& field, int length, const QVariant& value)
{
    // Comes before the type is looked at, so a test can store bytes that no typed value would
    // produce.
    if (value.typeId() == QMetaType::QByteArray)
        return padded(value.toByteArray(), length, '\0');
    // A record with fewer values than fields also ends here, since reading past the end of its
    // list gives an invalid variant.
    if (value.isNull())
        return QByteArray(length, field.type == String ? ' ' : '\0');
    switch (field.type) {
    case Long: {
        // 1 January 1801 is stored as 4. An invalid date counts zero days, and an earlier date
        // goes negative and is stored in two's complement.
        const qint64 n = value.typeId() == QMetaType::QDate ? QDate(1800, 12, 28).daysTo(value.toDate())
                                                             : value.toLongLong();
        return padded(le32(quint32(n)), length, '\0');
    }
    case Real: {
        // The double's bit pattern is reordered as an integer, so the stored bytes are the same on
        // a host of either byte order.
        const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(value.toDouble()));
        return padded(QByteArray(reinterpret_cast<const char*>(&bits), 8), length, '\0');
    }
    case String:
    case Picture:
        return padded(encode(value.toString(), Codepage::Cp866), length, ' ');
    case Byte: return padded(QByteArray(1, char(value.toInt() & 0xFF)), length, '\0');
    case Short: return padded(le16(quint16(value.toInt())), length, '\0');
    case Decimal: return packed(value, length, field.places);
    default: return QByteArray(length, '\0');
    }
}

quint32 deletedRecords(const DatFile& file)
{
    // Tests the bit and not the whole status, so 0x11 counts as deleted too.
    return quint32(std::count_if(file.records.begin(), file.records.end(),
                                 [](const Record& r) { return (r.status & 0x10) != 0; }));
}

int memoBlocksEach(const DatFile& file)
{
    // Rounds up: 252 bytes take one block, 253 take two. The number depends on the declared memo
    // length and not on a record's text, so every chain in a file is equally long.
    return std::max(1, (file.memoLength + kMemoTextPerBlock - 1) / kMemoTextPerBlock);
}

} // namespace

QByteArray le16(quint16 value)
{
    const quint16 v = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
}

QByteArray le32(quint32 value)
{
    const quint32 v = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

Layout layoutOf(const DatFile& file)
{
    Layout layout;
    int cursor = 0;
    int end = 0;
    for (const Field& field : file.fields) {
        const int length = field.length > 0 ? field.length : ownWidth(field.type);
        const int offset = field.offset >= 0 ? field.offset : cursor;
        layout.fieldOffsets << offset;
        layout.fieldLengths << length;
        // A group leaves the cursor at its own start, so its first member lies on the same bytes.
        // After a Long, a group of 6 and the Short behind it both start at 4.
        if (field.type != Group)
            cursor = offset + length;
        // The furthest end counts, not the last field's, because stated offsets may overlap or run
        // backwards.
        end = std::max(end, offset + length);
    }
    // The 5 bytes are the status byte and the four-byte pointer in front of the data: a Long and a
    // Short give 5 + 6 = 11.
    layout.recordLength = file.recordLength.value_or(quint16(5 + end));

    // These sizes must equal the parts datBytes appends, or the stated data offset misses the
    // first record. Two fields and a key of one component give 85 + 54 + 25 = 164.
    qint64 descriptors = kHeaderSize + 27 * qint64(file.fields.size()) + 258 * qint64(file.pictures);
    for (const Key& key : file.keys)
        descriptors += 19 + 6 * key.components;
    for (const int dimensions : file.arrays)
        descriptors += 6 + 4 * dimensions;
    layout.dataOffset = file.dataOffset.value_or(quint32(descriptors));

    // Numbering starts at 1 so that 0 can mean no memo. With a memo length of 300 two chained
    // records get 1 and 3, and a record without a memo between them gets 0 and uses no number.
    quint16 block = 1;
    for (const Record& record : file.records) {
        const bool chained = file.memoLength > 0 && record.memo.has_value();
        layout.firstMemoBlocks << (chained ? block : quint16(0));
        if (chained)
            block += quint16(memoBlocksEach(file));
    }
    return layout;
}

quint16 headerChecksum(QByteArrayView header)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < 83 && i < header.size(); ++i)
        sum += quint8(header[i]);
    return quint16(sum);
}

void encipher(QByteArray& bytes, qsizetype from, qsizetype length, quint16 key)
{
    // The last byte of an odd stretch stays plain. The operation is its own inverse, and a key of
    // 0 changes nothing.
    for (qsizetype i = from; i + 1 < from + length; i += 2) {
        // The key's low byte meets the first byte of each pair: 0x1234 puts 0x34 on the first and
        // 0x12 on the second.
        bytes[i] = char(quint8(bytes[i]) ^ (key & 0xFF));
        bytes[i + 1] = char(quint8(bytes[i + 1]) ^ (key >> 8));
    }
}

QByteArray datBytes(const DatFile& file)
{
    const Layout layout = layoutOf(file);
    const quint16 attributes = quint16(file.attributes | (file.key != 0 ? 0x0004 : 0)
                                       | (file.memoLength > 0 ? 0x0008 : 0));
    // An override changes only what the header claims; the loop below still writes every record of
    // the description.
    const quint32 count = file.recordCount.value_or(quint32(file.records.size()));

    QByteArray header(kHeaderSize, '\0');
    put(header, 0, "C3");
    put(header, 2, le16(attributes));
    header[4] = char(file.keys.size());
    put(header, 5, le32(count));
    put(header, 9, le32(file.deletedCount.value_or(deletedRecords(file))));
    put(header, 13, le16(quint16(file.fields.size())));
    put(header, 15, le16(quint16(file.pictures)));
    put(header, 17, le16(quint16(file.arrays.size())));
    put(header, 19, le16(layout.recordLength));
    put(header, 21, le32(layout.dataOffset));
    put(header, 25, le32(count));
    put(header, 29, le32(count > 0 ? 1 : 0));
    put(header, 33, filler(16, 0x11));
    put(header, 49, padded(file.memoName, 12, ' '));
    put(header, 61, filler(6, 0x22));
    put(header, 67, le16(quint16(file.memoLength)));
    put(header, 69, filler(14, 0x33));
    // Taken once every other header value, overrides included, is in place and before the cipher,
    // since it sums plain bytes.
    put(header, 83, le16(headerChecksum(header)));
    // Starts behind the attributes, which stay plain so that the cipher flag can be read without
    // the key.
    encipher(header, 4, 80, file.key);

    QByteArray bytes = header;
    // Each descriptor, key component and dimension entry enciphered by itself.
    const auto append = [&](QByteArray part) {
        // Pairing restarts at each part's first byte. A 27-byte descriptor keeps its last byte
        // plain, and the next begins again with the key's low byte; one pass over the whole area
        // would swap the key bytes after it.
        encipher(part, 0, part.size(), file.key);
        bytes += part;
    };
    for (int i = 0; i < file.fields.size(); ++i) {
        const Field& field = file.fields[i];
        QByteArray descriptor(27, '\0');
        descriptor[0] = char(field.type);
        put(descriptor, 1, padded(field.name, 16, ' '));
        put(descriptor, 17, le16(quint16(layout.fieldOffsets[i])));
        put(descriptor, 19, le16(quint16(layout.fieldLengths[i])));
        descriptor[21] = char(field.digits);
        descriptor[22] = char(field.places);
        put(descriptor, 23, filler(4, 0x40 + i));
        append(descriptor);
    }
    for (int k = 0; k < file.keys.size(); ++k) {
        QByteArray descriptor(19, '\0');
        descriptor[0] = char(file.keys[k].components);
        put(descriptor, 1, padded(file.keys[k].name, 16, ' '));
        put(descriptor, 17, filler(2, 0x50 + k));
        append(descriptor);
        for (int c = 0; c < file.keys[k].components; ++c)
            append(filler(6, 0x60 + c));
    }
    for (int p = 0; p < file.pictures; ++p)
        append(filler(258, 0x70 + p));
    for (const int dimensions : file.arrays) {
        // 6 bytes and then 4 for each dimension, the sizes layoutOf reckons with.
        append(le16(0x0102) + le16(quint16(dimensions)) + le16(0x0304));
        for (int d = 0; d < dimensions; ++d)
            append(le32(quint32(10 + d)));
    }

    // Only lengthens: an offset smaller than the descriptors' end cuts nothing.
    if (bytes.size() < qint64(layout.dataOffset))
        bytes.append(QByteArray(qsizetype(layout.dataOffset) - bytes.size(), '\0'));
    for (int r = 0; r < file.records.size(); ++r) {
        const Record& record = file.records[r];
        QByteArray data;
        for (int i = 0; i < file.fields.size(); ++i) {
            // The members fill a group's bytes, yet the group keeps its index in the record's
            // values.
            if (file.fields[i].type == Group)
                continue;
            const QByteArray value = fieldBytes(file.fields[i], layout.fieldLengths[i], record.values.value(i));
            const qsizetype end = layout.fieldOffsets[i] + value.size();
            // Grown up to this field's end first, so gaps left by stated offsets hold zeros. Where
            // fields overlap, the later one wins.
            if (data.size() < end)
                data.append(QByteArray(end - data.size(), '\0'));
            put(data, layout.fieldOffsets[i], value);
        }
        QByteArray stored(1, char(record.status));
        // Block 3 with a high half of 1 is stored as 03 00 01 00.
        stored += le32(layout.firstMemoBlocks[r] | (quint32(record.pointerHigh) << 16));
        stored += data;
        // An overridden record length cuts or zero-fills here, so the records stay evenly spaced
        // at the stated length.
        stored = padded(stored, layout.recordLength, '\0');
        // The status byte and the pointer stay plain, and word pairing starts at the first data
        // byte.
        if (stored.size() > 5)
            encipher(stored, 5, stored.size() - 5, file.key);
        bytes += stored;
    }
    return bytes;
}

QByteArray memBytes(const DatFile& file)
{
    if (file.memoLength <= 0)
        return {};
    const Layout layout = layoutOf(file);
    const int blocks = memoBlocksEach(file);
    // These 6 bytes place block 1 where memoBlockOffset(1) = 256 - 250 expects it.
    QByteArray bytes = "M3" + filler(4, 0x7A);
    // Chains are appended in record order without gaps, and this is what makes a block's position
    // agree with the number given by layoutOf.
    for (int r = 0; r < file.records.size(); ++r) {
        if (layout.firstMemoBlocks[r] == 0)
            continue;
        QByteArray text = padded(encode(*file.records[r].memo, Codepage::Cp866), file.memoLength, ' ');
        encipher(text, 0, text.size(), file.key);
        // Filled up after the cipher, so the tail behind the memo length is plain zeros.
        text = padded(text, blocks * kMemoTextPerBlock, '\0');
        for (int b = 0; b < blocks; ++b) {
            // A chain of two blocks starting at 3 holds 4 and then 0, which ends it. The four-byte
            // link and 252 bytes of text make up the 256-byte block.
            const quint32 next = b + 1 < blocks ? layout.firstMemoBlocks[r] + b + 1 : 0;
            bytes += le32(next) + text.mid(b * kMemoTextPerBlock, kMemoTextPerBlock);
        }
    }
    return bytes;
}

QString write(const QString& folder, const QString& name, const DatFile& file)
{
    const auto store = [](const QString& path, const QByteArray& bytes) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    };
    const QString dat = QDir(folder).filePath(name + QStringLiteral(".DAT"));
    store(dat, datBytes(file));
    if (file.memoLength > 0)
        store(QDir(folder).filePath(name + QStringLiteral(".MEM")), memBytes(file));
    return dat;
}

void truncateFile(const QString& path, qint64 size)
{
    // A size beyond the present end lengthens the file instead of cutting it.
    if (!QFile::resize(path, size))
        throw std::runtime_error("cannot cut " + path.toStdString());
}

void patchFile(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    // Opened for reading as well, because write-only mode would empty the file before the patch.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot patch " + path.toStdString());
}

} // namespace vorn::test::clarion
