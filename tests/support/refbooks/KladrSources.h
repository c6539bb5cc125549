#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/text/Codepage.h"

#include <QList>
#include <QString>
#include <memory>

namespace vorn::testing {

// One entry of a published classifier file.
struct KladrEntry {
    QString name;
    QString socr;
    QString code;
    QString index;
};

// Writes a classifier file in the published layout: `kladr.dbf` with NAME C40, SOCR C10,
// CODE C13, INDEX C6, GNINMB C4, UNO C4, OCATD C11, STATUS C1, or `street.dbf` with the same
// fields but CODE C17 and no STATUS; the text in the DOS page 866 (language driver 0x26), or
// in Windows-1251 for the "ANSI" files some distributions carry.
class KladrSourceWriter {
public:
    enum class File { Places, Streets };

    KladrSourceWriter(const QString& folder, File file, Codepage page = Codepage::Cp866);
    ~KladrSourceWriter();
    KladrSourceWriter(const KladrSourceWriter&) = delete;
    KladrSourceWriter& operator=(const KladrSourceWriter&) = delete;

    void add(const KladrEntry& entry);
    void commit();

private:
    DbfTable m_table;
    std::unique_ptr<DbfTable::BulkAppend> m_batch;
};

// A small classifier with real-looking codes: the republic 02 (a city directly in it with a
// locality of its own, a district with a city and a locality, a locality directly in the
// region, outdated entries), the federal city 77 with streets attached to the region
// itself, and the region 50, which tests leave unticked.
QList<KladrEntry> samplePlaces();
QList<KladrEntry> sampleStreets();

// Writes both sample files into the folder.
void writeSampleKladr(const QString& folder, Codepage page = Codepage::Cp866);

} // namespace vorn::testing
