#pragma once

#include "export1996/FormSetPrintSource.h"

namespace vorn {

class Szv4FormSet;

// The rows of an SZV-4 packet's print, taken from the last forming's set.
class Szv4PrintSource : public FormSetPrintSource {
public:
    // Throws DatasetError when the work tables or the departments cannot be read.
    Szv4PrintSource(const Szv4FormSet& forms, const QString& baseFolder);

    void fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets) override;

private:
    const Szv4FormSet& m_forms;
};

} // namespace vorn
