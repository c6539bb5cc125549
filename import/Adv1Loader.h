#pragma once

#include "import/PacketLoader.h"

#include <optional>

namespace vorn {

// The questionnaires of insured persons (ADV-1, "АНКЕТА_ЗЛ") into the person record. The
// document is the person itself: found by the name key, it is added beside (told and counted as
// a form added again), rewritten or skipped by the option; a person not in the base is always
// added. A name that several persons share tells none of them: the document is refused.
class Adv1Loader final : public DocumentLoader {
public:
    explicit Adv1Loader(const ImportRun& run);

private:
    void openTables() override;
    void read(const XmlNode& document) override;
    bool admits() override;
    bool findExisting() override;
    void writeNew() override;
    void writeOver() override;
    QString loadedLine() const override;
    QString skippedLine() const override;

    void readAddresses(const XmlNode& document);

    std::optional<PersonRecords> m_persons;
    std::optional<qint64> m_found;
    PersonRow m_person; // the questionnaire read, its fields in the order they are written
};

} // namespace vorn
