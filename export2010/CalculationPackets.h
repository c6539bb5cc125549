#pragma once

#include "export2010/PacketRun.h"
#include "export2010/WorkTables.h"
#include "platform/sql/SqlQuery.h"

#include <QString>
#include <optional>

namespace vorn {

class IniFile;
class TPacketFile;

// The calculations an export window writes as single-request packets.
enum class CalculationKind { Rsv1, Rsv2, Rv3 };

// The keys chosen in the window; period and tariff only for RSV-1 and RV-3.
struct CalculationKeys {
    int year = 0;
    int period = 0;
    int korr = 0;
    QString tariff;
};

// What "Выгрузить" selected and the writer, the page count and the print read: the
// calculation with its keys and, for RSV-1, its disabled workers and tariff rows, for RSV-2
// its farm members and activity periods. A calculation without persons gets the blank row of
// empty.dbf in their place, which stands for a blank line of the printed table only: whether
// there are persons is told by the real table (hasPersons), never by that row.
class CalculationSelection {
public:
    explicit CalculationSelection(CalculationKind kind);
    CalculationSelection(const CalculationSelection&) = delete;
    CalculationSelection& operator=(const CalculationSelection&) = delete;

    // Runs the queries of the keys over the tables of a base folder. Throws DatasetError when
    // a table cannot be read.
    void select(const QString& baseFolder, const CalculationKeys& keys);

    CalculationKind kind() const { return m_kind; }
    bool found() const { return m_calculation.isOpen() && !m_calculation.isEmpty(); }
    qint64 numDoc() const { return m_numDoc; }
    // The calculation on its row; the persons or the blank row; the tariff rows or periods.
    SqlQuery& calculation() { return m_calculation; }
    SqlQuery& persons() { return m_persons; }
    SqlQuery& details() { return m_details; }
    bool hasPersons() const { return m_hasPersons; }

    // "РСВ-1", "РСВ-2", "РВ-3": the document of the packet row.
    QString documentName() const;
    // Empties the work tables and lists the calculation found as packet `pachka` with a row
    // per person.
    void fillWorkTables(WorkTables& tables, qint64 pachka);

private:
    CalculationKind m_kind;
    SqlQuery m_calculation;
    SqlQuery m_persons;
    SqlQuery m_details;
    qint64 m_numDoc = 0;
    bool m_hasPersons = false;
};

// What a packet writes beside the calculation: the page count of its prepared form and the
// formation date as the window shows it.
struct CalculationStamp {
    int pageCount = 0;
    QString fillDate;
};

// Appends the calculation element of the selected calculation, with its children, to the
// packet element. [Rekviz] is read from the database INI.
void writeCalculation(PacketDocument& document, CalculationSelection& selection, const IniFile& databaseIni,
                      const CalculationStamp& stamp);

// The one packet of a calculation export: the packet row under the grid's cursor.
class CalculationPacketSource final : public PacketSource {
public:
    CalculationPacketSource(CalculationSelection& selection, const IniFile& databaseIni, qint64 pachka,
                            CalculationStamp stamp);

    QList<Packet> collect(PacketChoice choice) override;
    void build(int index, const Packet& packet, PacketDocument& document,
               const std::function<void()>& documentWritten) override;

private:
    CalculationSelection& m_selection;
    const IniFile& m_databaseIni;
    qint64 m_pachka;
    CalculationStamp m_stamp;
};

} // namespace vorn
