#pragma once

#include "export1996/Export1996Lists.h"
#include "export2010/PacketFile.h"
#include "export2010/WorkTables.h"

#include <QHash>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

// The packets of an export of 1996-2009 forms as "Запись пачек в файлы" walks them: the rows of
// the work tables the user chose, each with the numbers of its documents in packet order, and
// the employer as the run found it. Building reads nothing but these, so packets may be built
// on worker threads.
class FormPacketSource : public PacketSource {
public:
    QList<Packet> collect(PacketChoice choice) override;
    bool buildsConcurrently() const override { return true; }

protected:
    // current: the packet row under the grid's cursor, for the choice "Текущая".
    FormPacketSource(const TPacketFile& packetFile, WorkTables& tables, std::optional<DbfTable::Bookmark> current);

    const PacketRow& chosen(int index) const { return m_chosen.rows.at(index); }
    // The forms of a chosen packet in packet order.
    const std::vector<qint64>& documentsOf(qint64 pachka) const { return m_chosen.documentsOf(pachka); }
    const EmployerDetails& employer() const { return m_employer; }
    // The error of a document whose form the forming did not keep.
    [[noreturn]] static void formMissing(const QString& form, qint64 numDoc, qint64 pachka);

private:
    const TPacketFile& m_packetFile;
    WorkTables& m_tables;
    std::optional<DbfTable::Bookmark> m_current;
    EmployerDetails m_employer;
    ChosenPackets m_chosen;
};

// A kind of information written as its word (formKind::wordOf) when it is one of `kinds`: an
// empty element for the empty code, no element for any other code.
void appendKind(XmlStreamElement parent, const QString& element, const QString& code,
                std::initializer_list<QString> kinds);

// ТарифСтраховыхВзносов: the category's code, the additional tariff's code when the form has
// one, then their names, empty for a code the book does not have.
void appendTariff(XmlStreamElement parent, const CategoryNames& names, const QString& category,
                  const std::optional<QString>& extraTariff);

} // namespace vorn
