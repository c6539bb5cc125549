#pragma once

#include "export1996/Export1996Lists.h"
#include "export1996/FormSetPrintSource.h"

namespace vorn {

class Szv13FormSet;

// The print of the SZV-1 or SZV-3 packets.
const PacketPrintKind& szv13PrintKind(Forms1996 forms);

// The rows of an SZV-1 or SZV-3 packet's print, taken from the last forming's set.
class Szv13PrintSource : public FormSetPrintSource {
public:
    // Throws DatasetError when the work tables or the departments cannot be read.
    Szv13PrintSource(const Szv13FormSet& forms, const QString& baseFolder);

    void fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets) override;

private:
    const Szv13FormSet& m_forms;
};

} // namespace vorn
