#pragma once

#include "export1996/FormSetPrintSource.h"
#include "export1996/Szv4Standing.h"

#include <optional>
#include <utility>

namespace vorn {

class Szv4FormSet;

// The rows of an SZV-4 packet's print, taken from the last forming's set.
class Szv4PrintSource : public FormSetPrintSource {
public:
    // Throws DatasetError when the work tables or the departments cannot be read.
    Szv4PrintSource(const Szv4FormSet& forms, const QString& baseFolder);

    void fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets) override;
    // A cancelling packet takes back what its forms replace, as the year's forms stand; read
    // once. Throws DatasetError.
    std::optional<TakenBack> takenBack(const PacketRow& packet) override;

private:
    const Szv4FormSet& m_forms;
    QString m_baseFolder;
    std::optional<Szv4Standing> m_year;
    // The last packet's sums: its inventory asks for them memo by memo.
    std::optional<std::pair<qint64, TakenBack>> m_takenBack;
};

} // namespace vorn
