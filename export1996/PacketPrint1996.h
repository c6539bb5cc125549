#pragma once

#include "export2010/WorkTables.h"
#include "forms1996/FormMemos2002.h"
#include "platform/data/MemDataset.h"
#include "platform/text/Decimal.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class IniFile;
class MasterDetailLink;
class Report;

// What a memo of a packet print shows.
enum class PrintValue {
    Rekviz,         // the [Rekviz] key
    Year,           // the export year
    YearLabel,      // the export year + " год"
    YearQuarterLabel, // the export year + " год " + the quarter + " квартал"
    PacketDate,     // the packet date as its field shows it
    FirstFormYear,  // the `period` of the packet's first form
    FormPages,      // the pages of the packet's forms
    DocumentCount,  // the packet's `kol`, evaluated by the template
    PagesAndCount,  // the form pages, "/", the packet's `kol`
    Zero,           // "0"
    Performer,      // Isp_dol, Isp_fio and Tel of [Rekviz]
    TakenBackCaption, // "Отменяются начисленные взносы:" for a packet that takes contributions back
    TakenBackStrah,   // what it takes back of the insurance part, two decimals with "."
    TakenBackNakop,   // of the accumulative part
};

struct PrintMemo {
    QString memo;
    PrintValue value;
    QString key = {}; // of [Rekviz]
    bool set = false; // the template's own text goes first
};

// A box marked by a field of the packet row: `letter` when the field is (or, negated, is not)
// `equals`; otherwise a set box is emptied and an added one gets an empty line.
struct PrintMark {
    // KindShown: the packet's correction when it has one, else its kind of information.
    enum Field { Doc, TipSved, VidKor, KindShown };
    QString memo;
    Field field;
    QString equals;
    bool negated = false;
    QString letter = QStringLiteral("X");
    bool set = false;
};

// Over which rows a template prints.
// Own: the source binds the datasets of a template of its own.
enum class PrintRows { Forms, FormsByDepartment, PacketRow, Own };

// One template of a packet's print, with the memos it fills.
struct PrintTemplate {
    QString file;
    PrintRows rows = PrintRows::Forms;
    QString onlyDoc = {};   // printed only for packets of this `doc`
    QString exceptDoc = {}; // not printed for packets of this `doc`
    std::optional<Form2002Template> formMemos = {};
    QList<PrintMemo> memos = {};
    QList<PrintMark> marks = {};
    bool formPages = false;        // its pages count as the packet's form pages
    bool needsPreferential = false; // left out when no form of the packet has a preferential main period
    bool quarterBoxes = false;      // memo78-memo81 by the packet's `pkvartal`
};

// What an export window prints of each packet, templates in print order.
struct PacketPrintKind {
    QList<PrintTemplate> templates;
};

// The print of the SZV-4 packets.
const PacketPrintKind& szv4PrintKind();

// The memos every packet label fills: the employer, the period as `period` gives it and the
// performer.
QList<PrintMemo> labelMemos(PrintValue period);

// The memos every packet inventory fills: the employer, the signers, the performer and the
// packet date.
QList<PrintMemo> inventoryMemos();

// The label's boxes of the kind of information of the packet's forms (memo45 to memo48 for
// "ИСХД", "ПЕНС", "КОРР", "ОТМН") of the forms before 2002.
QList<PrintMark> kindOfInformationMarks();

// The signers every person list fills.
QList<PrintMemo> listMemos();

// The memos of the quarters that a packet's `pkvartal` covers on an inventory.
QStringList quarterMemos(int pkvartal);

// The rows a packet print reads, as the forming left them. The forms carry the columns the
// templates name; main periods carry `num_doc`, preferential rows `num_doc2`.
struct PrintDatasets {
    MemDataset forms;           // frxDBDataset1 over the forms
    MemDataset mainPeriods;     // frxDBDataset2
    MemDataset preferential;    // frxDBDataset4
    MemDataset departments;     // frxDBDataset3
    MemDataset attributedMain;  // frxDBDataset5: main periods with a preferential attribute
    MemDataset attributedRows;  // frxDBDataset6: preferential rows with a preferential attribute
    MemDataset packetRow;       // frxDBDataset1 over the packet row
};

// The contributions charged before that a packet's forms take back.
struct TakenBack {
    Decimal strah;
    Decimal nakop;
};

// Fills the datasets for one packet; a window's forming set stands behind it.
class PrintSource {
public:
    virtual ~PrintSource() = default;
    virtual void fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets) = 0;
    // The datasets of a template printed over PrintRows::Own.
    virtual void bindOwnRows(const PacketRow& /*packet*/, Report& /*report*/) {}
    // What the packet takes back; nothing when it takes nothing back.
    virtual std::optional<TakenBack> takenBack(const PacketRow& /*packet*/) { return std::nullopt; }
};

struct PacketPrint1996Settings {
    QString yearText;
    QString quarterText = {};
    QString packetDate;
    QString reportFolder;
};

// Prepares one packet's templates into one report: the first drops the earlier pages unless
// the packet follows others in the same preview. Writes nothing. Throws DatasetError naming a missing or unreadable template.
class PacketPrint1996 {
public:
    PacketPrint1996(const PacketPrintKind& kind, PrintSource& source, PacketPrint1996Settings settings,
                    const IniFile& programIni, const IniFile& databaseIni);
    ~PacketPrint1996();
    PacketPrint1996(const PacketPrint1996&) = delete;
    PacketPrint1996& operator=(const PacketPrint1996&) = delete;

    enum class Pages { New, Appended };
    void prepare(const PacketRow& packet, Report& report, Pages pages = Pages::New);

private:
    void bindRows(PrintRows rows, const PacketRow& packet, Report& report);
    QString value(const PrintMemo& memo, const PacketRow& packet);
    QString firstFormYear(); // moves the forms to their first row
    void mark(Report& report, const PrintMark& mark, const PacketRow& packet) const;

    const PacketPrintKind& m_kind;
    PrintSource& m_source;
    PacketPrint1996Settings m_settings;
    const IniFile& m_programIni;
    const IniFile& m_databaseIni;
    PrintDatasets m_sets;
    std::vector<std::unique_ptr<MasterDetailLink>> m_links;
    int m_formPages = 0;
};

} // namespace vorn
