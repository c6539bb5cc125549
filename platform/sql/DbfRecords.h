#pragma once

// Stored dBase records as SQL reads them: the value of a field, and many records at once.
#include "platform/dbf/DbfFile.h"
#include "platform/dbf/LargeBuffer.h"
#include "platform/sql/TableSnapshot.h"

#include <vector>

namespace vorn::dbfsql {

// A field's bytes without the blanks or zero bytes that pad them.
QByteArrayView trimmedRight(QByteArrayView bytes);

// One field of a stored record as SQL reads it; a text is written into `text`, which the
// value then points into.
SqlValue sqlValueOf(const DbfField& field, FieldType type, QByteArrayView stored, Codepage page, QByteArray& text);

// Records as stored, one after another, each `length` bytes; a field is found by its offset.
// The bytes are read from the file straight into memory not filled before, in huge pages
// where the system gives them: a large table's first reading is mostly page faults otherwise.
struct StoredRecords {
    std::vector<char, LargeBufferAllocator<char>> bytes;
    quint32 length = 0;
    int count = 0;

    const char* record(int row) const { return bytes.data() + std::size_t(row) * length; }
    QByteArrayView field(int row, const DbfField& f) const { return QByteArrayView(record(row) + f.offset, f.width); }
};

// All the live records of a table in one read, the deleted ones dropped.
StoredRecords liveRecordsOf(const DbfFile& file);

// One cell of the records as SQL reads it.
void readCell(const StoredRecords& records, int row, const DbfField& field, FieldType type, Codepage page,
              TableSnapshot::CellFill& fill);

} // namespace vorn::dbfsql
