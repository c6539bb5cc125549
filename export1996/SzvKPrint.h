#pragma once

#include "export1996/FormSetPrintSource.h"
#include "platform/data/MemDataset.h"

#include <array>
#include <memory>
#include <vector>

namespace vorn {

class SzvKRecords;

// "Печать пачек" of the SZV-K packets: the records' forms.
const PacketPrintKind& szvkFormPrintKind();
// "Этикетка Опись Список" of the SZV-K packets: label, inventory and person list.
const PacketPrintKind& szvkLabelPrintKind();

// The rows of an SZV-K packet's print, taken from the last forming's records: the forms with
// their organisations, the periods of each organisation and the totals of each kind.
class SzvKPrintSource : public FormSetPrintSource {
public:
    // Throws DatasetError when the work tables or the departments cannot be read.
    SzvKPrintSource(const SzvKRecords& records, const QString& baseFolder);
    ~SzvKPrintSource() override;

    void fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets) override;
    void bindOwnRows(const PacketRow& packet, Report& report) override;

private:
    const SzvKRecords& m_records;
    PrintDatasets m_forms;
    MemDataset m_organisations;
    MemDataset m_periods;
    std::array<MemDataset, 3> m_totals; // of the kinds 1, 2 and 3
    std::vector<std::unique_ptr<MasterDetailLink>> m_links;
};

} // namespace vorn
