#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vorn::test::clarion {

// Writes the older program's data files (.DAT and its .MEM) from a description, byte for byte
// as that program lays them out, for the reader's tests and the fuzz seeds. It knows nothing
// of the reader.

enum Type : quint8 { Long = 1, Real = 2, String = 3, Picture = 4, Byte = 5, Short = 6, Group = 7, Decimal = 8 };

struct Field {
    quint8 type = String;
    QByteArray name;   // as stored ("WRK:TAB_NUMB"), blank-padded to 16 bytes
    int length = 0;    // 0: the type's own width (LONG 4, REAL 8, SHORT 2, BYTE 1)
    int offset = -1;   // -1: behind the field before; a group starts where its members start
    quint8 digits = 0; // a decimal's digits before the point
    quint8 places = 0; // a decimal's or a real's decimal places
};

struct Key {
    QByteArray name;
    int components = 1;
};

// A record's values, one per field in field order (a group's is ignored):
// LONG a number or a QDate (stored as days after 28.12.1800), REAL a double, texts a QString
// (CP866, cut or blank-padded to the field), BYTE and SHORT numbers, DECIMAL a number or a
// text such as "-123.45". A QByteArray is stored as it is; a null value clears the field
// (blanks for type 3, zero bytes otherwise).
struct Record {
    quint8 status = 0x01;    // 0x10 deleted; 0 makes every field null
    QVariantList values;
    std::optional<QString> memo{}; // CP866, blank-padded to the memo length; none: no chain
    quint16 pointerHigh = 0;     // the record pointer's high 16 bits, which only the program uses
};

struct DatFile {
    QList<Field> fields;
    QList<Key> keys;
    int pictures = 0;        // picture descriptors
    QList<int> arrays;       // array descriptors by their number of dimension entries
    QList<Record> records;
    quint16 attributes = 0;  // 4 (enciphered) and 8 (memo) are added from `key` and `memoLength`
    quint16 key = 0;         // non-zero: the file is enciphered with it
    QByteArray memoName;     // blank-padded to 12 bytes
    int memoLength = 0;      // non-zero: the file has a memo file

    // Header values that differ from the file's own, for damaged files; the checksum stays true.
    std::optional<quint32> recordCount;
    std::optional<quint32> deletedCount; // none: the records whose status has 0x10
    std::optional<quint16> recordLength;
    std::optional<quint32> dataOffset;   // larger: zero bytes up to it; records follow either way
};

// Where things lie in the file the description gives.
struct Layout {
    quint32 dataOffset = 0;    // behind the descriptors, or the override
    quint16 recordLength = 0;
    QList<int> fieldOffsets;   // in the data part of a record
    QList<int> fieldLengths;
    QList<quint16> firstMemoBlocks; // per record, 0 without a memo
    qint64 recordOffset(int index) const { return dataOffset + qint64(index) * recordLength; }
};

constexpr int kHeaderSize = 85;
constexpr int kMemoBlockSize = 256;
constexpr int kMemoTextPerBlock = 252;
// Block n of a memo file, counted from 1.
constexpr qint64 memoBlockOffset(int block) { return qint64(kMemoBlockSize) * block - 250; }

Layout layoutOf(const DatFile& file);
// The sum of the plain header's bytes 0 to 82.
quint16 headerChecksum(QByteArrayView header);
// XORs every complete little-endian word of the stretch with the key.
void encipher(QByteArray& bytes, qsizetype from, qsizetype length, quint16 key);

QByteArray datBytes(const DatFile& file);
QByteArray memBytes(const DatFile& file); // empty without a memo length

// Writes <folder>/<name>.DAT and, with a memo length, <folder>/<name>.MEM; gives the .DAT path.
QString write(const QString& folder, const QString& name, const DatFile& file);

// For damaged files: cut a file to a size, overwrite bytes at an offset (growing the file
// when the bytes go past its end).
void truncateFile(const QString& path, qint64 size);
void patchFile(const QString& path, qint64 offset, const QByteArray& bytes);
QByteArray le16(quint16 value);
QByteArray le32(quint32 value);

} // namespace vorn::test::clarion
