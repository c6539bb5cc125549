#pragma once

#include "platform/text/Codepage.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace vorn {

// One column of a table as its descriptor tells it.
struct DbfField
{
    QString name;
    char type = 'C';  // C, N, F, L, D; other letters come only from foreign files
    int width = 0;
    int decimals = 0;
    int offset = 0;   // first byte within the record; byte 0 is the deletion flag

    // Types whose values the engine reads and writes; others read as null.
    bool isSupported() const;
    bool isNumeric() const { return type == 'N' || type == 'F'; }
};

// Language driver bytes: 0x26 and 0x65 name the DOS page 866, 0xC9 and 0x57 Windows-1251.
// Any other byte is taken as Windows-1251, the program's own text, so that the stored
// bytes reach the program unchanged.
Codepage codepageOfDriver(quint8 driver);

// The fixed part and the field descriptors of a dBase IV table file.
struct DbfHeader
{
    static constexpr int kFixedSize = 32;
    static constexpr int kDescriptorSize = 32;
    static constexpr char kTerminator = 0x0D;
    static constexpr char kEndOfData = 0x1A;

    quint8 version = 0x03;
    QDate lastUpdate;
    quint32 recordCount = 0;
    quint16 headerLength = 0;
    quint16 recordLength = 0;
    quint8 productionIndex = 0; // byte 28: a production .mdx belongs to the table
    quint8 languageDriver = 0;  // byte 29
    QList<DbfField> fields;

    // The header of a file of fileSize bytes whose first bytes are `bytes` (at least the
    // whole header when the file has one). Field names are decoded with namePage.
    // Throws DbfError(Damaged) naming fileName and what is wrong.
    static DbfHeader parse(QByteArrayView bytes, qint64 fileSize, Codepage namePage,
                           const QString& fileName);
    // The header length that parse needs to see: the fixed part tells it.
    static int lengthIn(QByteArrayView fixedPart);

    // A header for new fields: offsets and lengths computed; throws DbfError(BadField).
    static DbfHeader forFields(const QList<DbfField>& fields, quint8 languageDriver,
                               const QString& fileName);

    QByteArray fixedPart() const; // the first 32 bytes
    QByteArray serialize() const; // the whole header, terminator included

    qint64 recordOffset(quint32 recno) const // recno counts from 1
    {
        return headerLength + qint64(recno - 1) * recordLength;
    }
};

} // namespace vorn
