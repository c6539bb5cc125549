/*
 * Converts between the leading bytes of a dBase table file and a DbfHeader. A reader takes the
 * first 32 bytes, asks lengthIn how long the whole header is and hands that many bytes to parse,
 * which throws a DbfError at the first contradiction between the header, its fields and the file
 * size. A new table starts at forFields, which computes offsets and lengths from the wanted fields
 * and is stricter about them than parse. serialize then writes the fixed part, one descriptor per
 * field and the terminator. Numbers in the file are little-endian whatever the machine.
 */
#include "platform/dbf/DbfHeader.h"

#include "platform/dbf/DbfError.h"

#include <QtEndian>

namespace vorn {

namespace {

constexpr int kMaxRecordLength = 65535;

// No bounds test here or in readU32: the caller must already know that b reaches past the last
// byte read.
quint16 readU16(QByteArrayView b, int at)
{
    return qFromLittleEndian<quint16>(b.data() + at);
}

quint32 readU32(QByteArrayView b, int at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}

DbfError damaged(const QString& file, const QString& problem)
{
    return DbfError(DbfError::Kind::Damaged, file, QStringLiteral("файл повреждён: ") + problem);
}

DbfField readDescriptor(QByteArrayView d, int number, Codepage namePage, const QString& file)
{
    // A name ends at its first zero byte and whatever follows is ignored; without a zero byte all
    // 11 bytes count.
    const QByteArrayView rawName = d.first(11);
    const qsizetype end = rawName.indexOf('\0');
    DbfField field;
    field.name = decode(rawName.first(end < 0 ? 11 : end), namePage).trimmed();
    field.type = d[11];
    // Going through quint8 keeps widths above 127 positive: byte 0xFE is 254, not -2.
    field.width = quint8(d[16]);
    field.decimals = quint8(d[17]);
    if (field.name.isEmpty())
        throw damaged(file, QStringLiteral("у поля №%1 нет имени").arg(number));
    if (field.width == 0)
        throw damaged(file, QStringLiteral("поле %1 имеет нулевую ширину").arg(field.name));
    if ((field.type == 'D' && field.width != 8) || (field.type == 'L' && field.width != 1))
        throw damaged(file, QStringLiteral("поле %1 типа %2 имеет ширину %3")
                                .arg(field.name, QChar::fromLatin1(field.type))
                                .arg(field.width));
    // Looser than forFields: width 5 with 4 decimals is accepted from an existing file, while a
    // new field of width 5 may have 3 at most.
    if (field.isNumeric() && field.decimals >= field.width)
        throw damaged(file, QStringLiteral("у числового поля %1 ширина %2 и %3 знаков после точки")
                                .arg(field.name).arg(field.width).arg(field.decimals));
    return field;
}

// The version bytes of dBase, FoxBASE, FoxPro and Clipper files.
bool isKnownVersion(quint8 version)
{
    switch (version) {
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x07: case 0x30: case 0x31: case 0x32:
    case 0x43: case 0x63: case 0x7B: case 0x83: case 0x87: case 0x8B: case 0x8C: case 0x8E:
    case 0xB3: case 0xCB: case 0xE5: case 0xF5: case 0xFB:
        return true;
    default:
        return false;
    }
}

// Whether the fixed part can begin a table at all: a text or any other file rarely has a
// known version byte followed by a possible date of its last update (or none).
bool looksLikeTable(QByteArrayView b)
{
    const int month = quint8(b[2]);
    const int day = quint8(b[3]);
    // Month and day must both be zero to mean "no date"; month 0 with day 5 is refused.
    const bool noDate = month == 0 && day == 0;
    return isKnownVersion(quint8(b[0])) && (noDate || (month >= 1 && month <= 12 && day >= 1 && day <= 31));
}

bool isValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > 10 || !name.at(0).isLetter())
        return false;
    // isLetter also accepts letters beyond ASCII, so the loop starts again at the first character
    // and refuses anything above 0x7F there too.
    for (QChar c : name)
        if (c.unicode() > 0x7F || !(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

} // namespace

bool DbfField::isSupported() const
{
    return type == 'C' || type == 'N' || type == 'F' || type == 'L' || type == 'D';
}

Codepage codepageOfDriver(quint8 driver)
{
    switch (driver) {
    case 0x26:
    case 0x65:
        return Codepage::Cp866;
    default: // 0xC9, 0x57 and every driver the engine does not know
        return Codepage::Cp1251;
    }
}

int DbfHeader::lengthIn(QByteArrayView fixedPart)
{
    // 0 says that not even the fixed part is there. Any other value is taken from the file
    // unchecked; parse is what compares it with the file size.
    return fixedPart.size() < kFixedSize ? 0 : readU16(fixedPart, 8);
}

DbfHeader DbfHeader::parse(QByteArrayView bytes, qint64 fileSize, Codepage namePage,
                           const QString& fileName)
{
    if (fileSize < kFixedSize || bytes.size() < kFixedSize)
        throw damaged(fileName, QStringLiteral("заголовок обрезан (%1 байт)").arg(fileSize));

    if (!looksLikeTable(bytes))
        throw DbfError(DbfError::Kind::Damaged, fileName, QStringLiteral("файл не является таблицей dBase"));
    DbfHeader h;
    h.version = quint8(bytes[0]);
    // Both bytes are in isKnownVersion, so such a file passes looksLikeTable and gets this more
    // exact message instead of "not a table".
    if (h.version == 0x04 || h.version == 0x8C)
        throw damaged(fileName, QStringLiteral("формат dBase 7 (байт версии %1) не поддерживается")
                                    .arg(h.version, 2, 16, QChar(u'0')));
    // The year byte counts from 1900, so 124 is 2024. A zero month and day give an invalid QDate,
    // which fixedPart writes back as zeros.
    h.lastUpdate = QDate(1900 + quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3]));
    h.recordCount = readU32(bytes, 4);
    h.headerLength = readU16(bytes, 8);
    h.recordLength = readU16(bytes, 10);
    h.productionIndex = quint8(bytes[28]);
    h.languageDriver = quint8(bytes[29]);

    // The least header is 32 + 32 + 1 = 65 bytes: the fixed part, one field and the terminator.
    if (h.headerLength < kFixedSize + kDescriptorSize + 1)
        throw damaged(fileName, QStringLiteral("длина заголовка %1 слишком мала").arg(h.headerLength));
    // The test against bytes.size() matters even when the file is long enough: the loop below
    // indexes bytes up to headerLength.
    if (h.headerLength > fileSize || h.headerLength > bytes.size())
        throw damaged(fileName, QStringLiteral("длина заголовка %1 больше файла (%2 байт)")
                                    .arg(h.headerLength).arg(fileSize));

    // Field offsets are not read from the descriptors but summed from the widths: C 10 followed by
    // N 5 gives offsets 1 and 11 and a record of 16 bytes. The loop stops at the terminator, so a
    // header may have further bytes after it, or exactly at the header's end.
    int pos = kFixedSize;
    int recordLength = 1; // the deletion flag
    while (pos < h.headerLength && bytes[pos] != kTerminator) {
        const int number = int(h.fields.size()) + 1;
        if (pos + kDescriptorSize > h.headerLength)
            throw damaged(fileName, QStringLiteral("описание поля №%1 выходит за заголовок").arg(number));
        DbfField field = readDescriptor(bytes.sliced(pos, kDescriptorSize), number, namePage, fileName);
        field.offset = recordLength;
        recordLength += field.width;
        // The sum is kept in an int and held to what the 16-bit length in the header can express.
        if (recordLength > kMaxRecordLength)
            throw damaged(fileName, QStringLiteral("поля длиннее наибольшей длины записи"));
        h.fields.append(field);
        pos += kDescriptorSize;
    }
    if (h.fields.isEmpty())
        throw damaged(fileName, QStringLiteral("в заголовке нет полей"));
    // If the two lengths differed, each record after the first would be read from a shifted place.
    if (recordLength != h.recordLength)
        throw damaged(fileName, QStringLiteral("длина записи %1 в заголовке, а поля занимают %2")
                                    .arg(h.recordLength).arg(recordLength));
    // Computed in 64 bits, since count times length can exceed 32. Bytes after the last record are
    // allowed, missing ones are not: header 65, 3 records of 11 need 98 bytes, and a file of 97 is
    // reported as holding 2. The record length is at least 2 by now, so the division below never
    // meets zero.
    const qint64 dataEnd = h.headerLength + qint64(h.recordCount) * h.recordLength;
    if (dataEnd > fileSize)
        throw damaged(fileName, QStringLiteral("заголовок называет %1 записей, а файл вмещает %2")
                                    .arg(h.recordCount)
                                    .arg((fileSize - h.headerLength) / h.recordLength));
    return h;
}

DbfHeader DbfHeader::forFields(const QList<DbfField>& fields, quint8 languageDriver,
                               const QString& fileName)
{
    const auto bad = [&](const QString& problem) {
        return DbfError(DbfError::Kind::BadField, fileName, problem);
    };
    if (fields.isEmpty() || fields.size() > 255)
        throw bad(QStringLiteral("таблица должна иметь от 1 до 255 полей"));

    DbfHeader h;
    h.languageDriver = languageDriver;
    int recordLength = 1;
    // A copy, because width, decimals and offset are overwritten below while the caller's list
    // stays as it is.
    for (DbfField field : fields) {
        if (!isValidName(field.name))
            throw bad(QStringLiteral("недопустимое имя поля «%1»").arg(field.name));
        // Compared with the fields already accepted, ignoring case: "Code" and "CODE" clash.
        for (const DbfField& other : std::as_const(h.fields))
            if (other.name.compare(field.name, Qt::CaseInsensitive) == 0)
                throw bad(QStringLiteral("поле %1 названо дважды").arg(field.name));
        // These types have one possible width, so whatever the caller gave is replaced rather than
        // refused.
        if (field.type == 'L' || field.type == 'D') {
            field.width = field.type == 'L' ? 1 : 8;
            field.decimals = 0;
        }
        // Decimals need room for the point and a digit before it: width 5 allows 0 to 3. A type
        // letter other than C, N, F, L or D ends up false.
        const bool widthOk = field.type == 'C' ? field.width >= 1 && field.width <= 254
                           : field.isNumeric() ? field.width >= 1 && field.width <= 20
                                                     && field.decimals >= 0
                                                     && (field.decimals == 0 || field.decimals < field.width - 1)
                                               : field.type == 'L' || field.type == 'D';
        if (!widthOk)
            throw bad(QStringLiteral("поле %1: тип %2, ширина %3, знаков после точки %4 недопустимы")
                          .arg(field.name, QChar::fromLatin1(field.type))
                          .arg(field.width)
                          .arg(field.decimals));
        field.offset = recordLength;
        recordLength += field.width;
        h.fields.append(field);
    }
    // Neither cast can lose bits: 255 fields give a header of 32 + 32 * 255 + 1 = 8193 bytes, and
    // 255 fields of 254 bytes a record of 64771.
    h.headerLength = quint16(kFixedSize + kDescriptorSize * h.fields.size() + 1);
    h.recordLength = quint16(recordLength);
    return h;
}

QByteArray DbfHeader::fixedPart() const
{
    // Bytes not set below stay zero, so whatever a parsed file had there is not carried over.
    QByteArray b(kFixedSize, '\0');
    b[0] = char(version);
    if (lastUpdate.isValid()) {
        b[1] = char(lastUpdate.year() - 1900);
        b[2] = char(lastUpdate.month());
        b[3] = char(lastUpdate.day());
    }
    qToLittleEndian<quint32>(recordCount, b.data() + 4);
    qToLittleEndian<quint16>(headerLength, b.data() + 8);
    qToLittleEndian<quint16>(recordLength, b.data() + 10);
    b[28] = char(productionIndex);
    b[29] = char(languageDriver);
    return b;
}

// Names are encoded in the page of languageDriver, whereas parse decodes them with the page its
// caller passes; the two must agree for names to survive a round trip.
QByteArray DbfHeader::serialize() const
{
    QByteArray b = fixedPart();
    const Codepage page = codepageOfDriver(languageDriver);
    for (const DbfField& field : fields) {
        QByteArray d(kDescriptorSize, '\0');
        // Cut to 10 bytes so that the eleventh stays zero and ends the name for readDescriptor.
        const QByteArray name = encode(field.name, page).left(10);
        std::copy(name.begin(), name.end(), d.begin());
        d[11] = field.type;
        d[16] = char(field.width);
        d[17] = char(field.decimals);
        b += d;
    }
    b += kTerminator;
    // A header from forFields already has this length. A parsed one may have had bytes after its
    // terminator; padding to headerLength keeps the records where recordOffset looks for them.
    b.resize(headerLength, '\0');
    return b;
}

} // namespace vorn
