#pragma once

#include "import/PacketLoader.h"

#include <optional>

namespace vorn {

// The applications for the exchange (ADV-2, "ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ") or a duplicate (ADV-3,
// "ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ") of the insurance certificate into adv2.dbf or adv3.dbf. An
// application belongs to a person already in the base, found by its insurance number (by the
// name in the certificate where the document or the stored person has none); it is the same
// application when it carries the same changed name. A person found by name takes the document's
// number; a number the base holds under another surname or first name refuses the document. A
// duplicate application in the fund's own layout has no changed data: the certificate's elements
// of the person take their place.
class Adv23Loader final : public DocumentLoader {
public:
    enum class Kind { Adv2, Adv3 };

    Adv23Loader(const ImportRun& run, Kind kind);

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

    Kind m_kind;
    std::optional<PersonRecords> m_persons;
    PersonName m_certificateName;
    bool m_unnamed = false; // no surname nor first name: nobody to find
    QString m_snils; // in the stored form, or empty
    PersonName m_changedName;
    FieldValues m_fields; // after the changed name, in the order they are written
    qint64 m_num = 0;
};

} // namespace vorn
