#pragma once

#include "import/PacketLoader.h"

namespace vorn {

// The death information (ADV-8, "СВЕДЕНИЯ_О_СМЕРТИ") into adv8.dbf. A record carries its own
// copy of the person and is known by the person's name; a namesake whose insurance number
// differs from the document's is another person's record.
class Adv8Loader final : public DocumentLoader {
public:
    explicit Adv8Loader(const ImportRun& run);

private:
    void openTables() override;
    void read(const XmlNode& document) override;
    bool findExisting() override;
    void writeNew() override;
    void writeOver() override;
    QString loadedLine() const override;
    QString skippedLine() const override;

    void write();

    PersonName m_name;
    QString m_snils; // in the stored form, or empty
    FieldValues m_fields; // after the SNILS and the name, in the order they are written
};

} // namespace vorn
