#pragma once

#include "export2010/Szv6FormSet.h"
#include "export2010/WorkTables.h"
#include "forms/FormMemos.h"
#include "platform/sql/SqlQuery.h"

#include <QString>
#include <functional>

namespace vorn {

class IniFile;
class Report;

// What the print of an export run's packets takes from the export window.
struct PacketPrintSettings {
    FormTable table = FormTable::Szv6;
    FormOrder order = FormOrder::Name;
    QString yearText;   // of the year list
    QString periodText; // of the period list
    QString packetDate; // the packet date as its field shows it
    QString baseFolder;
    QString reportFolder; // the program's report folder
};

// "Печать пачек всех документов": prepares all documents of one packet of the work tables
// into one report, in the order they are printed. An SZV-6 or SPV-1 packet gets the forms of
// its persons, the list of its persons, the list of persons with preferential service (SPV-1
// packets and "СЗВ-6-1" packets only), its label and its ADV-6-3 form (not "СЗВ-6-2"); the
// ADV-6-2 packet gets the inventory and its label. Reads the work tables, the forms and the
// persons of the base; writes nothing.
class PacketPrint {
public:
    PacketPrint(PacketPrintSettings settings, const IniFile& programIni, const IniFile& databaseIni);
    PacketPrint(const PacketPrint&) = delete;
    PacketPrint& operator=(const PacketPrint&) = delete;

    // The report's earlier pages are dropped. Throws DatasetError when a template is missing
    // or unreadable, or a table cannot be read.
    void prepare(const PacketRow& packet, Report& report);

private:
    void prepareForms(const PacketRow& packet, Report& report);
    void prepareAdv62(const PacketRow& packet, Report& report);
    void bindPeriods(Report& report, const QString& mainName, const QString& preferentialName);
    // Loads a template of the report folder, lets `fill` set its memos and prepares it: the
    // first of a packet drops the earlier pages, the others append theirs.
    void prepareTemplate(Report& report, const QString& templateName, const std::function<void()>& fill,
                         bool& first);
    void addLabelMemos(Report& report, const PacketRow& packet) const;
    void setReportingPeriodMarks(Report& report, const PacketRow& packet) const;
    void setAdv63Memos(Report& report, const PacketRow& packet) const;
    CorrectedPeriod corrected(const PacketRow& packet) const;
    QString formsTemplate(const PacketRow& packet) const;
    QString stem() const;

    PacketPrintSettings m_settings;
    const IniFile& m_programIni;
    const IniFile& m_databaseIni;
    SqlQuery m_forms;        // frxDBDataset1: the packet's forms, or its vygr_p.dbf row
    SqlQuery m_mainPeriods;  // frxDBDataset2 (forms) and frxDBDataset5 (preferential-service list)
    SqlQuery m_preferential; // frxDBDataset4 (forms) and frxDBDataset6 (preferential-service list)
    SqlQuery m_departments;  // frxDBDataset3: the current person's department
    SqlQuery m_initialRows;  // frxDB_s_ish of ADV-6-2
    SqlQuery m_otherRows;    // frxDB_s_kor of ADV-6-2
};

} // namespace vorn
