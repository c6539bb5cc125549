#pragma once

#include "export1996/PacketPrint1996.h"

#include <QHash>
#include <QSet>

namespace vorn {

class Szv4FormSet;

// The rows of an SZV-4 packet's print, taken from the last forming's set: the packet's forms
// with their persons in the set's order, their main periods and preferential rows; the
// departments from otdel.dbf.
class Szv4PrintSource : public PrintSource {
public:
    // Throws DatasetError when the work tables or the departments cannot be read.
    Szv4PrintSource(const Szv4FormSet& forms, const QString& baseFolder);

    void fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets) override;
    bool hasAttributedPeriods() const override { return m_attributed; }

private:
    const Szv4FormSet& m_forms;
    QHash<qint64, QSet<qint64>> m_packetForms; // num_doc by pachka
    std::vector<QVariantList> m_departments;
    bool m_attributed = false;
};

} // namespace vorn
