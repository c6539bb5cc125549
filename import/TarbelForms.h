#pragma once

#include "import/TarbelFormLoader.h"
#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"

#include <QHash>
#include <memory>

namespace vorn {

class FormLines;
class ServiceRecordReader;
class TarbelServicePeriods;
class TarbelRecordIndex;

// A load of the older program's forms that carry the service periods of SZW1S.DAT and
// SZW1L.DAT: it reads the forms file, those two, WORKER.DAT and DOLGN.DAT in that order, and
// writes the forms into `<kind>.dbf` (on its tag num_period) with their periods.
class TarbelPeriodFormLoader : public TarbelFormLoader {
public:
    ~TarbelPeriodFormLoader() override;

    // The files of such a load, the forms file first.
    static QList<TarbelFileNeed> files(TarbelFileNeed forms);

protected:
    TarbelPeriodFormLoader(const TarbelRun& run, TarbelFileNeed forms, QString kind);

    void open(const QString& folder) override;
    QList<DbfTable*> writtenTables() override;
    // The record's service periods written under the form in editing, which is then posted.
    void writePeriodsAndPost(const ClarionDataSet& record, qint64 year);

    DbfTable m_forms;

private:
    QString m_kind;
    std::unique_ptr<TarbelServicePeriods> m_periods;
};

// The older program's SZV-4 forms of 2002 on (SZW4.DAT) with their service periods: each
// taken into szv4.dbf for its person, year, kind of information and kind of correction,
// written over when a load met it before.
class TarbelSzv4Loader : public TarbelPeriodFormLoader {
public:
    explicit TarbelSzv4Loader(const TarbelRun& run);

    static QList<TarbelFileNeed> files();

protected:
    bool accepts(const ClarionDataSet& record) override;
    bool take(const ClarionDataSet& record, qint64 person) override;
};

// The older program's individual information of 1996-2001 (SZW1.DAT): the forms of 2001 as
// SZV-3, or those of 1996-2000 as SZV-1, with their service periods, each taken for its
// person, year, quarter and kind of information and written over when a load met it before.
class TarbelSzv13Loader : public TarbelPeriodFormLoader {
public:
    enum class Kind { Szv1, Szv3 };
    TarbelSzv13Loader(const TarbelRun& run, Kind kind);

protected:
    bool considers(const ClarionDataSet& record) const override;
    bool accepts(const ClarionDataSet& record) override;
    bool take(const ClarionDataSet& record, qint64 person) override;

private:
    Kind m_kind;
};

// The older program's SZV-K forms (DB_K) with their organisations, main and extra periods:
// each taken for its person and kind of information, written over when a load met it before,
// and its service totals counted again from every period the form then has. A form whose
// totals do not fit their fields is refused and put back as it was.
class TarbelSzvKLoader : public TarbelFormLoader {
public:
    explicit TarbelSzvKLoader(const TarbelRun& run);
    ~TarbelSzvKLoader() override;

protected:
    bool accepts(const ClarionDataSet& record) override;
    void open(const QString& folder) override;
    QList<DbfTable*> writtenTables() override;
    bool take(const ClarionDataSet& record, qint64 person) override;

private:
    // The periods of the form, under the organisations they name.
    void writePeriods(const ClarionDataSet& record, qint64 numDoc);
    // False, with the form's line, when the totals do not fit; nothing is stored then.
    bool storeTotals(qint64 numDoc);

    std::unique_ptr<ServiceRecordReader> m_serviceRecords;
    DbfTable m_forms;
    DbfTable m_organisations;
    DbfTable m_organisationIds; // szvk_org.dbf in the order of num_org
    DbfDataset m_totals; // szvk_st.dbf on num_tip
    std::unique_ptr<FormLines> m_lines;
    std::unique_ptr<TarbelRecordIndex> m_mainsByForm;
    std::unique_ptr<TarbelRecordIndex> m_extrasByMain;
    QHash<qint64, QString> m_professions;
    QHash<qint64, QString> m_organisationNames;
};

} // namespace vorn
