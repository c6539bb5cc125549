#pragma once

#include "applications/ApplicationExport.h"
#include "foundation/kit/TemplateFolder.h"
#include "platform/sql/SqlQuery.h"

#include <QString>
#include <initializer_list>

namespace vorn {

class IniFile;
class Report;
struct PacketRow;

// What the prints of an export run take from the export window.
struct ApplicationPrintSettings {
    QString baseFolder;
    QString reportFolder; // the program's report folder
    int order = 0;        // the sort choice at the time of printing
    QString packetDate;   // the formation date as its field shows it
};

// The prints of the packets an application export window formed, from the work tables and the
// document tables, through the templates of the report folder: the documents of a packet on
// the form's paper form, and a packet's label, inventory (none for DSV-3) and list of persons.
// Each template reads its rows from "frxDBDataset1"; the employer's details go into its memos.
// Writes nothing.
class ApplicationPrint {
public:
    ApplicationPrint(const ApplicationExport& kind, ApplicationPrintSettings settings, const IniFile& databaseIni);
    ApplicationPrint(const ApplicationPrint&) = delete;
    ApplicationPrint& operator=(const ApplicationPrint&) = delete;

    // "Печать пачек": the packet's documents; `first` drops the report's earlier pages, else
    // they are appended to. Throws DatasetError naming a template that is missing or
    // unreadable, or a memo the template lacks, or a table that cannot be read.
    void prepareDocuments(const PacketRow& packet, Report& report, bool first);
    // "Этикетка Опись Список" ("Этикетка Список"): the packet's label, inventory and list, in
    // that order. Throws as prepareDocuments.
    void prepareLabelSet(const PacketRow& packet, Report& report, bool first);

private:
    void load(Report& report, const QString& templateName);
    // The report's frxDBDataset1 over the statement with the packet's number, in the window's
    // order when `ordered`.
    void bindRows(Report& report, const QString& statement, const PacketRow& packet, bool ordered);
    // Replaces the whole text of a memo of the loaded template; throws DatasetError when the
    // template lacks it.
    void setMemo(Report& report, const QString& memo, const QString& text) const;
    void setRekvizMemos(Report& report, std::initializer_list<RekvizMemo> memos) const;
    QString rekviz(const QString& key, const QString& byDefault = {}) const;

    const ApplicationExport& m_kind;
    ApplicationPrintSettings m_settings;
    const IniFile& m_databaseIni;
    SqlQuery m_rows;         // frxDBDataset1
    QString m_loadedTemplate; // named by the message of a memo it lacks
};

} // namespace vorn
