#pragma once

#include "import/TarbelFormLoader.h"

#include <QHash>
#include <QList>
#include <memory>

namespace vorn {

class FormLines;

// The files of the service periods of 1996-2009 and of the positions, as the form loads read them.
TarbelFileNeed tarbelMainPeriodsFile();
TarbelFileNeed tarbelExtraPeriodsFile();
TarbelFileNeed tarbelPositionsFile();

// The records of a file of the older program that are not deleted, by a key of whole numbers
// of their fields, each list in file order: the joins of periods to forms, built once.
class TarbelRecordIndex {
public:
    TarbelRecordIndex(ClarionDataSet& file, QStringList keyFields);
    // The bookmarks of the records with that key.
    QList<qint64> find(const QList<qint64>& key) const { return m_records.value(key); }

private:
    QHash<QList<qint64>, QList<qint64>> m_records;
};

// A main or an extra service line of the older program filled into the table row it goes to,
// field by field in their order, failures logged; `koef` stored after `ter_us`, and the
// position's name, when the code has one, last.
struct TarbelLineFill {
    QVariant koef;
    QString koefFailure;
    std::optional<QString> position;
};
void fillTarbelMainLine(DbfTable& row, const ClarionDataSet& period, const TarbelLineFill& fill,
                        TarbelFieldWriter& writer);
void fillTarbelExtraLine(DbfTable& row, const ClarionDataSet& period, const TarbelLineFill& fill,
                         TarbelFieldWriter& writer);

// The service periods of the older program's individual information (SZW1S.DAT, their extra
// periods in SZW1L.DAT, positions from DOLGN.DAT) written as the lines of a form of one of
// the table pairs ("szv4", "szv3", "szv1"), and the header's kind and conditions derived
// from them. Periods are joined to a form by personnel number and year only.
class TarbelServicePeriods {
public:
    TarbelServicePeriods(ClarionDataSet& mains, ClarionDataSet& extras, ClarionDataSet& positions,
                         const QString& folder, const QString& kind);
    ~TarbelServicePeriods();

    // header: the form's row, in editing; its kind and conditions are set again from the lines.
    void write(DbfTable& header, qint64 numDoc, qint64 tabNum, qint64 year, TarbelFieldWriter& writer);
    QList<DbfTable*> tables() const;

private:
    ClarionDataSet& m_mains;
    ClarionDataSet& m_extras;
    TarbelRecordIndex m_mainsByForm;
    TarbelRecordIndex m_extrasByMain;
    QHash<qint64, QString> m_positions;
    std::unique_ptr<FormLines> m_lines;
};

} // namespace vorn
