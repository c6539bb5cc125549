#pragma once

#include "import/PacketLoader.h"

#include <optional>

namespace vorn {

// The death information (ADV-8, "СВЕДЕНИЯ_О_СМЕРТИ") into adv8.dbf. A record carries its own
// copy of the person and is known by the insurance number: a record of the number under another
// surname or first name refuses the document. Without a record of the number, a record of the
// name without a number is the person's; a namesake with another number is someone else's.
class Adv8Loader final : public DocumentLoader {
public:
    explicit Adv8Loader(const ImportRun& run);

private:
    void openTables() override;
    void read(const XmlNode& document) override;
    bool admits() override;
    bool findExisting() override;
    void writeNew() override;
    void writeOver() override;
    QString loadedLine() const override;
    QString skippedLine() const override;

    void write();

    PersonName m_name;
    QString m_snils; // in the stored form, or empty
    std::optional<DbfTable::Bookmark> m_ofNumber; // the record of the document's number
    FieldValues m_fields; // after the SNILS and the name, in the order they are written
};

} // namespace vorn
