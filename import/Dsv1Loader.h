#pragma once

#include "import/PacketLoader.h"

#include <optional>

namespace vorn {

// The applications for voluntary contributions (DSV-1) into dsv1.dbf, each the application of
// a person found by the insurance number (by the name where the document or the stored person
// has none, when he takes the document's number) or created with the packet's address and
// number; a number the base holds under another surname or first name refuses the document. It
// is the same
// application when the person, the fund office and the date are the same.
class Dsv1Loader final : public DocumentLoader {
public:
    explicit Dsv1Loader(const ImportRun& run);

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

    std::optional<PersonRecords> m_persons;
    PersonRow m_person;
    QString m_office;
    QString m_certifier;
    QDate m_date;
    qint64 m_num = 0;
};

} // namespace vorn
