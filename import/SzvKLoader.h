#pragma once

#include "import/FormLines.h"
#include "import/PacketLoader.h"
#include "platform/data/DbfDataset.h"
#include "printing/SzvKRecords.h"

#include <memory>
#include <optional>

namespace vorn {

class ServiceRecordReader;

class SzvKReading;

// The SZV-K documents ("КОНВЕРТАЦИЯ") into szvk.dbf with their periods of activity
// (szvk_org.dbf), service lines (szvks.dbf, szvkl.dbf) and the service totals recomputed from
// the stored lines (szvk_st.dbf). A document is the person's of a kind of information.
class SzvKLoader final : public DocumentLoader {
public:
    explicit SzvKLoader(const ImportRun& run);
    ~SzvKLoader() override;

private:
    void openTables() override;
    void closeTables() override;
    QList<DbfTable*> writtenTables() override;
    void read(const XmlNode& document) override;
    // Refuses a document whose totals would not fit their fields, before anything of it (its
    // person included) is written.
    bool admits() override;
    bool findExisting() override;
    void writeNew() override;
    void writeOver() override;
    std::optional<qint64> documentNumber() override;
    QString loadedLine() const override;
    QString skippedLine() const override;

    DbfTable& header() { return tables().Dbf; }
    DbfTable& organisations() { return tables().Dbf3; }
    void writeDocument(bool replacing);
    // The row of the period of activity found by its position, or appended with the next id;
    // its id.
    qint64 placeOrganisation(qint64 numDoc, const TSzvKOrg& organisation);
    // The periods of activity the document read lacks, with their lines.
    void removeOrganisationsMissing(qint64 numDoc);
    // The total service and the totals by code, from the lines stored.
    void storeTotals(qint64 numDoc);

    TSzvK m_record;
    QList<TSzvKOrg> m_organisations;
    PeriodLists m_lines;
    std::unique_ptr<SzvKReading> m_reading;
    std::optional<PersonRecords> m_persons;
    std::unique_ptr<FormLines> m_formLines;
    DbfTable m_organisationIds; // szvk_org.dbf in the order of num_org
    DbfDataset m_totals;        // szvk_st.dbf on num_tip
    std::unique_ptr<ServiceRecordReader> m_serviceRecords;
    qint64 m_person = 0;
};

} // namespace vorn
