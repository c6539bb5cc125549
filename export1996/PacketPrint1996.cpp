/*
 * Prints a packet by walking a table of templates: each one that applies gets its datasets bound,
 * its memos and boxes filled, and its pages added to one prepared report. The tables at the top
 * say which template takes which values, and PacketPrint1996 carries them out. The order of the
 * templates matters, because the page count of the forms is taken right after they are prepared
 * and used by the labels and inventory behind them.
 */
#include "export1996/PacketPrint1996.h"

#include "forms/FormKinds.h"
#include "foundation/kit/TemplateFolder.h"
#include "platform/data/Dataset.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kSzv41 = u"СЗВ-4-1"_s;

PrintMemo rekviz(const QString& memo, const QString& key)
{
    return {memo, PrintValue::Rekviz, key};
}

// The kind-of-information boxes of an SZV-4 packet: initial (by `initial`), pension, then
// corrective and cancelling.
QList<PrintMark> szv4KindMarks(const QStringList& memos, PrintMark::Field initial)
{
    // The second box is negated: it is ticked for any kind other than initial. With `initial` set
    // to TipSved, a corrective packet of the initial kind ticks both the first and third boxes;
    // with KindShown only the third.
    return {{memos[0], initial, formKind::initial}, {memos[1], PrintMark::TipSved, formKind::initial, true},
            {memos[2], PrintMark::VidKor, formKind::corrective}, {memos[3], PrintMark::VidKor, formKind::cancelling}};
}

// The label of an SZV-4-1 packet shows its document count, that of an SZV-4-2 packet its form
// pages before it.
PrintTemplate szv4Label(bool firstKind)
{
    // One of onlyDoc and exceptDoc is set, so of the two labels exactly one applies to a packet.
    PrintTemplate t{.file = u"Etiketka.fr3"_s, .rows = PrintRows::PacketRow};
    (firstKind ? t.onlyDoc : t.exceptDoc) = kSzv41;
    t.memos = labelMemos(PrintValue::YearLabel);
    // The page count is known only once the forms are prepared, so the label has to stand behind
    // them in the template table.
    t.memos.append({u"memo66"_s, firstKind ? PrintValue::DocumentCount : PrintValue::PagesAndCount, {}, true});
    // The two boxes test the same code in opposite senses, so one is always ticked and the other
    // cleared.
    t.marks = {{u"memo40"_s, PrintMark::Doc, kSzv41, false, u"X"_s, true},
               {u"memo41"_s, PrintMark::Doc, kSzv41, true, u"X"_s, true}};
    // The label ticks one kind: a correction's packet is no longer initial on it.
    t.marks += szv4KindMarks({u"memo45"_s, u"memo46"_s, u"memo47"_s, u"memo48"_s}, PrintMark::KindShown);
    return t;
}

PacketPrintKind makeSzv4Kind()
{
    const PrintMemo firstYear{u"memo13"_s, PrintValue::FirstFormYear};
    const PrintMemo date93{u"memo93"_s, PrintValue::PacketDate, {}, true};
    PacketPrintKind kind;
    // Of the two form templates, exactly one applies to a packet. They come first so that the page
    // count covers the forms alone and is ready for the label and the inventory; a list placed
    // ahead of them would be counted as form pages.
    kind.templates = {
        {.file = u"szv-4-1.fr3"_s, .onlyDoc = kSzv41, .formMemos = Form2002Template::Szv41,
         .memos = {firstYear, date93}, .formPages = true},
        {.file = u"szv-4-2.fr3"_s, .exceptDoc = kSzv41, .formMemos = Form2002Template::Szv42,
         .memos = {firstYear, date93, {u"memo46"_s, PrintValue::PacketDate, {}, true}}, .formPages = true},
        {.file = u"spisok.fr3"_s, .memos = listMemos()},
        {.file = u"spis_lg_n.fr3"_s, .rows = PrintRows::FormsByDepartment, .onlyDoc = kSzv41,
         .memos = {{u"memo8"_s, PrintValue::Year}, {u"memo13"_s, PrintValue::Zero},
                   rekviz(u"memo15"_s, u"Reg_num"_s), rekviz(u"memo12"_s, u"NameK"_s),
                   rekviz(u"memo95"_s, u"Ruk1_dol"_s), rekviz(u"memo96"_s, u"Ruk1_fio"_s),
                   rekviz(u"memo18"_s, u"Ruk1_2_dol"_s), rekviz(u"memo19"_s, u"Ruk1_2_fio"_s)},
         .needsPreferential = true},
        szv4Label(true),
        szv4Label(false),
        {.file = u"szv-4-op.fr3"_s, .rows = PrintRows::PacketRow,
         .memos = inventoryMemos()
             + QList<PrintMemo>{{u"memo52"_s, PrintValue::Year},
                                {u"memo40"_s, PrintValue::FormPages},
                                {u"memo41"_s, PrintValue::TakenBackCaption},
                                {u"memo42"_s, PrintValue::TakenBackStrah},
                                {u"memo43"_s, PrintValue::TakenBackNakop}},
         .marks = szv4KindMarks({u"memo64"_s, u"memo65"_s, u"memo67"_s, u"memo68"_s}, PrintMark::TipSved)},
    };
    return kind;
}

bool applies(const PrintTemplate& t, const PacketRow& packet)
{
    // An empty onlyDoc or exceptDoc sets no condition, so a template with neither goes with every
    // packet.
    if (!t.onlyDoc.isEmpty() && packet.doc != t.onlyDoc)
        return false;
    return t.exceptDoc.isEmpty() || packet.doc != t.exceptDoc;
}

QString fieldOf(const PacketRow& packet, PrintMark::Field field)
{
    switch (field) {
    case PrintMark::Doc: return packet.doc;
    case PrintMark::TipSved: return packet.ptipSved.trimmed();
    case PrintMark::VidKor: return packet.pvidKor.trimmed();
    case PrintMark::KindShown: {
        const QString correction = packet.pvidKor.trimmed();
        // A correction takes the place of the kind: an initial packet with a corrective code
        // counts as corrective, and without one as initial.
        return correction.isEmpty() ? packet.ptipSved.trimmed() : correction;
    }
    }
    return {};
}

// A part of what the packet takes back; empty when it takes nothing back.
QString takenBackSum(PrintSource& source, const PacketRow& packet, Decimal TakenBack::*part)
{
    // `part` selects the sum to show, strah or nakop, so one function serves both memos.
    const std::optional<TakenBack> back = source.takenBack(packet);
    return back ? ((*back).*part).toFixed(2) : QString();
}

} // namespace

const PacketPrintKind& szv4PrintKind()
{
    // Built at the first call and shared by all later ones.
    static const PacketPrintKind kind = makeSzv4Kind();
    return kind;
}

QList<PrintMemo> labelMemos(PrintValue period)
{
    // The caller chooses what memo118 shows: the year alone, or the year with its quarter.
    return {rekviz(u"memo2"_s, u"Reg_num"_s), rekviz(u"memo4"_s, u"Name"_s), {u"memo118"_s, period},
            {u"memo88"_s, PrintValue::Performer}};
}

QList<PrintMark> kindOfInformationMarks()
{
    // All four boxes compare the same field with a code of their own, so unlike szv4KindMarks a
    // pension box is ticked only by the pension code.
    return {{u"memo45"_s, PrintMark::TipSved, formKind::initial},
            {u"memo46"_s, PrintMark::TipSved, formKind::pension},
            {u"memo47"_s, PrintMark::TipSved, formKind::corrective},
            {u"memo48"_s, PrintMark::TipSved, formKind::cancelling}};
}

QList<PrintMemo> inventoryMemos()
{
    return {rekviz(u"memo9"_s, u"Reg_num"_s),     rekviz(u"memo11"_s, u"INN"_s),
            rekviz(u"memo13"_s, u"KPP"_s),        rekviz(u"memo15"_s, u"NameK"_s),
            rekviz(u"memo94"_s, u"Isp_dol"_s),    rekviz(u"memo92"_s, u"Isp_fio"_s),
            rekviz(u"memo89"_s, u"Ruk1_dol"_s),   rekviz(u"memo93"_s, u"Ruk1_fio"_s),
            rekviz(u"memo98"_s, u"Ruk1_2_dol"_s), rekviz(u"memo99"_s, u"Ruk1_2_fio"_s),
            {u"memo90"_s, PrintValue::PacketDate}};
}

QList<PrintMemo> listMemos()
{
    return {rekviz(u"memo95"_s, u"Ruk1_dol"_s), rekviz(u"memo96"_s, u"Ruk1_fio"_s),
            rekviz(u"memo1"_s, u"Ruk1_2_dol"_s), rekviz(u"memo9"_s, u"Ruk1_2_fio"_s)};
}

QStringList quarterMemos(int pkvartal)
{
    // The position in this list is the pkvartal code: 0 is the whole year, 5 to 8 are single
    // quarters, and the rest are runs of quarters, such as 3 for the second and third.
    static const QList<QList<int>> quarters = {{1, 2, 3, 4}, {1, 2, 3}, {1, 2}, {2, 3}, {3, 4},
                                               {1},          {2},       {3},    {4},    {2, 3, 4}};
    QStringList memos;
    // A code outside the list ticks no box.
    if (pkvartal < 0 || pkvartal >= quarters.size())
        return memos;
    // Quarters 1 to 4 have memo78 to memo81, so pkvartal 3 gives memo79 and memo80.
    for (int quarter : quarters[pkvartal])
        memos << u"memo%1"_s.arg(77 + quarter);
    return memos;
}

PacketPrint1996::PacketPrint1996(const PacketPrintKind& kind, PrintSource& source, PacketPrint1996Settings settings,
                                 const IniFile& programIni, const IniFile& databaseIni)
    : m_kind(kind), m_source(source), m_settings(std::move(settings)), m_programIni(programIni),
      m_databaseIni(databaseIni)
{
}

PacketPrint1996::~PacketPrint1996() = default;

// Binds the rows a template runs over. The name frxDBDataset1 changes its meaning with the
// template, being the packet's single row for one and its forms for another, so this runs again
// before each template is loaded.
void PacketPrint1996::bindRows(PrintRows rows, const PacketRow& packet, Report& report)
{
    if (rows == PrintRows::PacketRow) {
        m_links.clear();
        report.setDataset(u"frxDBDataset1"_s, &m_sets.packetRow);
        return;
    }
    if (rows == PrintRows::Own) {
        m_links.clear();
        m_source.bindOwnRows(packet, report);
        return;
    }
    // The flag asks the source for the preferential-service list, which leaves forms out and
    // orders them by department.
    m_source.fillForms(packet, rows == PrintRows::FormsByDepartment, m_sets);
    report.setDataset(u"frxDBDataset1"_s, &m_sets.forms);
    const std::pair<QString, MemDataset*> periods[] = {
        {u"frxDBDataset2"_s, &m_sets.mainPeriods}, {u"frxDBDataset4"_s, &m_sets.preferential},
        {u"frxDBDataset5"_s, &m_sets.attributedMain}, {u"frxDBDataset6"_s, &m_sets.attributedRows},
        {u"frxDBDataset3"_s, &m_sets.departments}};
    for (const auto& [name, set] : periods)
        report.setDataset(name, set);
    // The periods follow the form under the cursor, the preferential rows their main period,
    // the department the form.
    m_links.clear();
    // The detail is indexed by its key before the link is made, so that its rows can be narrowed
    // to those of the master's current row.
    const auto link = [this](MemDataset& master, const QString& field, MemDataset& detail, const QString& key) {
        detail.setIndexFields({key});
        m_links.push_back(std::make_unique<MasterDetailLink>(master, QStringList{field}, detail));
    };
    // The links form chains: moving to another form selects its main periods, and each main period
    // its preferential rows. The attributed pair repeats this with the shorter collections.
    link(m_sets.forms, u"num_doc"_s, m_sets.mainPeriods, u"num_doc"_s);
    link(m_sets.mainPeriods, u"num_doc2"_s, m_sets.preferential, u"num_doc2"_s);
    link(m_sets.forms, u"num_doc"_s, m_sets.attributedMain, u"num_doc"_s);
    link(m_sets.attributedMain, u"num_doc2"_s, m_sets.attributedRows, u"num_doc2"_s);
    link(m_sets.forms, u"otdel"_s, m_sets.departments, u"kod"_s);
}

// Builds all the pages of one packet. With Pages::New it starts an empty report; otherwise the
// pages go behind those already prepared, and the page count still covers this packet only.
void PacketPrint1996::prepare(const PacketRow& packet, Report& report, Pages pages)
{
    // Cleared at once, so that no old pages stay if no template of this packet gets printed.
    if (pages == Pages::New)
        report.clearPrepared();
    const auto column = [](const QString& name, FieldType type = FieldType::Integer) {
        return FieldDef{name, type, 0, 0, {}};
    };
    // Names and values are paired by position. The labels take the document count from the `kol`
    // column of this row.
    m_sets.packetRow.reset({column(u"pachka"_s), column(u"kol"_s), column(u"doc"_s, FieldType::String),
                            column(u"ptip_sved"_s, FieldType::String), column(u"pvid_kor"_s, FieldType::String),
                            column(u"pperiod"_s), column(u"pkvartal"_s), column(u"pstrah"_s, FieldType::Float),
                            column(u"pnakop"_s, FieldType::Float), column(u"pdop"_s, FieldType::Float)},
                           {{packet.pachka, packet.kol, packet.doc, packet.ptipSved, packet.pvidKor, packet.pperiod,
                             packet.pkvartal, packet.sums.strah, packet.sums.nakop, packet.pdop}});
    m_formPages = 0;
    bool first = pages == Pages::New;
    // When appending to 5 pages, a form of 3 pages brings the report to 8, and m_formPages becomes
    // 8 - 5 = 3.
    const int earlierPages = first ? 0 : report.pageCount();
    for (const PrintTemplate& t : m_kind.templates) {
        if (!applies(t, packet))
            continue;
        // Must precede the check below, which counts the rows bound here. A template skipped there
        // leaves `first` unchanged, so the next one printed still starts the report.
        bindRows(t.rows, packet, report);
        // A packet whose persons have no preferential period gets no empty list of them.
        if (t.needsPreferential && m_sets.forms.recordCount() == 0)
            continue;
        // Memos and marks are applied after loading, because they change the template that was
        // just loaded.
        loadTemplate(report, m_settings.reportFolder, t.file);
        if (t.formMemos)
            addForm2002Memos(report, *t.formMemos, m_programIni, m_databaseIni);
        for (const PrintMemo& memo : t.memos) {
            if (memo.set)
                report.setMemoText(memo.memo, value(memo, packet));
            else
                report.addMemoLine(memo.memo, value(memo, packet));
        }
        for (const PrintMark& m : t.marks)
            mark(report, m, packet);
        if (t.quarterBoxes) {
            for (const QString& memo : quarterMemos(packet.pkvartal))
                report.addMemoLine(memo, u"X"_s);
        }
        // Only the first template printed for a new report clears it; each later one appends.
        report.prepare(first ? Report::ClearPrepared : Report::Append);
        first = false;
        if (t.formPages)
            m_formPages = report.pageCount() - earlierPages;
    }
}

QString PacketPrint1996::firstFormYear()
{
    MemDataset& forms = m_sets.forms;
    const int field = forms.fieldIndex(u"period"_s);
    // A set without a period column or without forms leaves the year blank.
    if (field < 0 || forms.recordCount() == 0)
        return {};
    // Puts the cursor on the first form, as the value is read from the current row.
    forms.first();
    return forms.value(field).toString();
}

// Gives the text of a memo, mostly finished text; the document count is an expression that the
// report itself evaluates.
QString PacketPrint1996::value(const PrintMemo& memo, const PacketRow& packet)
{
    const auto rekviz = [this](const QString& key) {
        // Only the registration number has a filled default; any other missing key prints as empty
        // text.
        return key.compare(u"Reg_num"_s, Qt::CaseInsensitive) == 0
                   ? m_databaseIni.readString(u"Rekviz"_s, key, u"000-000-000000"_s)
                   : m_databaseIni.readString(u"Rekviz"_s, key, {});
    };
    // Resolved through whatever is bound as frxDBDataset1, so a template using it needs rows with
    // a `kol` column, as PrintRows::PacketRow gives.
    const QString count = u"[frxDBDataset1.\"kol\"]"_s;
    switch (memo.value) {
    case PrintValue::Rekviz: return rekviz(memo.key);
    case PrintValue::Year: return m_settings.yearText;
    case PrintValue::YearLabel: return m_settings.yearText + u" год"_s;
    case PrintValue::YearQuarterLabel:
        return m_settings.yearText + u" год "_s + m_settings.quarterText + u" квартал"_s;
    case PrintValue::PacketDate: return m_settings.packetDate;
    case PrintValue::FirstFormYear: return firstFormYear();
    case PrintValue::FormPages: return QString::number(m_formPages);
    case PrintValue::DocumentCount: return count;
    // With 12 form pages and 40 documents the label reads 12/40.
    case PrintValue::PagesAndCount: return QString::number(m_formPages) + u'/' + count;
    case PrintValue::Zero: return u"0"_s;
    case PrintValue::Performer:
        return rekviz(u"Isp_dol"_s) + u' ' + rekviz(u"Isp_fio"_s) + u' ' + rekviz(u"Tel"_s);
    case PrintValue::TakenBackCaption:
        // The caption depends on the same answer as the two sums, so all three are blank when the
        // packet takes nothing back.
        return m_source.takenBack(packet) ? u"Отменяются начисленные взносы:"_s : QString();
    case PrintValue::TakenBackStrah: return takenBackSum(m_source, packet, &TakenBack::strah);
    case PrintValue::TakenBackNakop: return takenBackSum(m_source, packet, &TakenBack::nakop);
    }
    return {};
}

void PacketPrint1996::mark(Report& report, const PrintMark& m, const PacketRow& packet) const
{
    // The inequality flips the result for a negated mark: with equal values an ordinary mark hits
    // and a negated one does not.
    const bool hit = (fieldOf(packet, m.field) == m.equals) != m.negated;
    // A `set` mark replaces the memo's own text, so a miss has to clear it.
    if (m.set) {
        if (hit)
            report.setMemoText(m.memo, m.letter);
        else
            report.clearMemo(m.memo);
    } else {
        // A miss still adds a line, an empty one, so the memo gains one line either way.
        report.addMemoLine(m.memo, hit ? m.letter : QString());
    }
}

} // namespace vorn
