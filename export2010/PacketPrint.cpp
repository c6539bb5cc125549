/*
 * Turns one packet of the work tables into the pages of a single report. prepare() empties the
 * report and takes one of two paths, by the table setting and the kind of packet. Each path loads
 * its queries, binds them to the dataset names the templates use, and passes through
 * prepareTemplate once for each template, which appends the pages. The query members are shared
 * between templates and reopened with other SQL on the way, so a template has to be prepared
 * before its query is set again. Page counts printed on the label are taken right after the first
 * template, before later ones add their pages.
 */
#include "export2010/PacketPrint.h"

#include "forms/FormKinds.h"
#include "forms/FormMemos.h"
#include "foundation/kit/TemplateFolder.h"
#include "platform/data/Dataset.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kSzv61 = u"СЗВ-6-1"_s;
const QString kMark = u"X"_s;
// An expression for the report to evaluate, not finished text: it reads kol from whatever query is
// bound as frxDBDataset1, so it fits only while that query holds the packet's vygr_p row.
const QString kDocumentCount = u"[frxDBDataset1.\"kol\"]"_s;

QString orderBy(FormOrder order, bool byDepartment)
{
    // The trailing comma joins the department to the keys that follow: Snils with byDepartment
    // gives " ORDER BY ank.otdel,spis.snils", without it " ORDER BY spis.snils".
    const QString department = byDepartment ? u"ank.otdel,"_s : QString();
    switch (order) {
    case FormOrder::Name: return u" ORDER BY "_s + department + u"spis.family,spis.name,spis.father"_s;
    case FormOrder::Snils: return u" ORDER BY "_s + department + u"spis.snils"_s;
    case FormOrder::Tabnum: return u" ORDER BY "_s + department + u"spis.tabnum"_s;
    }
    // Reached only by a value outside the enumerators; the query then runs unsorted.
    return {};
}

// "X" in the memo when the condition holds, else the memo emptied.
void markOrEmpty(Report& report, const QString& memo, bool marked)
{
    if (marked)
        report.setMemoText(memo, kMark);
    else
        report.clearMemo(memo);
}

QString wholeUnits(double sum)
{
    // Rounding comes before formatting, so the two decimals printed are those of the rounded
    // value, not of the stored sum.
    return formatFixed(roundUnits(sum), 2);
}

} // namespace

// Both ini files are kept by reference and read while packets are prepared, so they must outlive
// this object.
PacketPrint::PacketPrint(PacketPrintSettings settings, const IniFile& programIni, const IniFile& databaseIni)
    : m_settings(std::move(settings)), m_programIni(programIni), m_databaseIni(databaseIni)
{
    // A query member added to the class belongs in this list too, or it is left without the base
    // folder.
    for (SqlQuery* query : {&m_forms, &m_mainPeriods, &m_preferential, &m_departments, &m_initialRows, &m_otherRows})
        query->setFolder(m_settings.baseFolder);
}

QString PacketPrint::stem() const
{
    // Table names are built from this stem: "szv6" leads to szv6, szv6s for the main periods and
    // szv6l for the preferential ones; "spv" leads to spv, spvs and spvl.
    return m_settings.table == FormTable::Szv6 ? u"szv6"_s : u"spv"_s;
}

void PacketPrint::prepareTemplate(Report& report, const QString& templateName, const std::function<void()>& fill,
                                  bool& first)
{
    // The memos that fill sets are those of the template just loaded, so it cannot run earlier,
    // and values set after prepare would miss the pages.
    loadTemplate(report, m_settings.reportFolder, templateName);
    fill();
    report.prepare(first ? Report::ClearPrepared : Report::Append);
    first = false;
}

QString PacketPrint::formsTemplate(const PacketRow& packet) const
{
    if (m_settings.table == FormTable::Spv)
        return u"spv-1.fr3"_s;
    if (packet.doc == kSzv61)
        return u"Szv-6-1.fr3"_s;
    // With no Szv62p setting in the program ini the "p" template is taken; only a stored false
    // selects the other one.
    return m_programIni.readBool(u"Memory"_s, u"Szv62p"_s, true) ? u"Szv-6-2p.fr3"_s : u"Szv-6-2.fr3"_s;
}

// The main periods under the forms, their preferential periods under them.
void PacketPrint::bindPeriods(Report& report, const QString& mainName, const QString& preferentialName)
{
    report.setDataset(mainName, &m_mainPeriods);
    report.setDataset(preferentialName, &m_preferential);
    // Periods follow their form by num_doc, while preferential periods follow their main period by
    // num_doc2, so both queries must supply these columns.
    report.setMasterLink(mainName, {u"num_doc"_s}, {u"num_doc"_s});
    report.setMasterLink(preferentialName, {u"num_doc2"_s}, {u"num_doc2"_s});
}

void PacketPrint::prepare(const PacketRow& packet, Report& report)
{
    report.clearPrepared();
    // The ADV-6-2 test counts only for the SZV-6 table; SPV-1 packets go to prepareForms whatever
    // isAdv62() says.
    if (m_settings.table == FormTable::Szv6 && packet.isAdv62())
        prepareAdv62(packet, report);
    else
        prepareForms(packet, report);
}

void PacketPrint::prepareForms(const PacketRow& packet, Report& report)
{
    const bool spv = m_settings.table == FormTable::Spv;
    const QString t = stem();
    // vygr_s ties the packet number to its documents, and its num finds the person in spisok and
    // anket. A document without a row in both of them drops out of the join.
    const QString formsSql = u"SELECT %1.*, spis.*, ank.* FROM vygr_s vygr, %1 %1, spisok spis, anket ank "
                             u"WHERE vygr.num_doc=%1.num_doc and vygr.num=spis.num and vygr.num=ank.num "
                             u"and vygr.pachka=?"_s.arg(t);
    const QString packetDocuments = u"SELECT num_doc FROM vygr_s WHERE pachka=?"_s;
    bool first = true;

    // The forms with their periods.
    m_forms.setSql(formsSql + orderBy(m_settings.order, false), {packet.pachka});
    m_forms.open();
    // The subquery limits the periods to this packet's documents, with its number bound as the
    // parameter. For the stem "szv6" the text begins "SELECT szv6s.* FROM szv6s szv6s".
    m_mainPeriods.setSql(u"SELECT %1s.* FROM %1s %1s WHERE %1s.num_doc IN ("_s.arg(t) + packetDocuments
                             + u") ORDER BY n_zap"_s,
                         {packet.pachka});
    m_mainPeriods.open();
    m_preferential.setSql(u"SELECT %1l.* FROM %1l %1l WHERE %1l.num_doc IN ("_s.arg(t) + packetDocuments
                              + u") ORDER BY n_zap"_s,
                          {packet.pachka});
    m_preferential.open();
    report.setDataset(u"frxDBDataset1"_s, &m_forms);
    bindPeriods(report, u"frxDBDataset2"_s, u"frxDBDataset4"_s);
    prepareTemplate(report, formsTemplate(packet), [&] {
        addFormMemos(report, m_programIni, m_databaseIni);
        report.setMemoText(u"memo93"_s, m_settings.packetDate);
    }, first);
    // Read here because the templates below append to the same report; the "СЗВ-6-2" label needs
    // the pages of the forms alone.
    const int formPages = report.pageCount();

    // The list of the packet's persons.
    prepareTemplate(report, u"spisok.fr3"_s, [&] {
        const std::pair<QString, QString> signers[] = {{u"memo95"_s, u"Ruk1_dol"_s}, {u"memo96"_s, u"Ruk1_fio"_s},
                                                       {u"memo1"_s, u"Ruk1_2_dol"_s}, {u"memo9"_s, u"Ruk1_2_fio"_s}};
        for (const auto& [memo, key] : signers)
            report.addMemoLine(memo, m_databaseIni.readString(u"Rekviz"_s, key, {}));
        setFormMemos(report, {correctedPeriodLine(corrected(packet))});
    }, first);

    // The persons with preferential service, by department. Only periods with a condition
    // code are listed; the list goes out when the base has any main period at all.
    if (spv || packet.doc == kSzv61) {
        // The same join as before, now sorted by department first so that persons of one
        // department stand together. The earlier templates are already prepared, so the query is
        // free to be replaced.
        m_forms.setSql(formsSql + orderBy(m_settings.order, true), {packet.pachka});
        m_forms.open();
        // No packet filter here: the link on num_doc picks the periods of the current form out of
        // the whole table.
        m_mainPeriods.setSql(u"SELECT %1s.* FROM %1s %1s ORDER BY num_doc2,n_zap"_s.arg(t));
        m_mainPeriods.open();
        // One filled text code or one non-zero parameter is enough for a row to be kept.
        m_preferential.setSql(u"SELECT %1l.* FROM %1l %1l WHERE (%1l.us_tr<>'') or (%1l.kps<>'') or "
                              u"(%1l.its_osn<>'') or (%1l.par1<>0) or (%1l.par2<>0) or (%1l.v_let<>'') or "
                              u"(%1l.vpar1<>0) or (%1l.vpar2<>0) or (%1l.vpar3<>0) ORDER BY num_doc2,n_zap"_s.arg(t));
        m_preferential.open();
        m_departments.setSql(u"SELECT * FROM otdel"_s);
        m_departments.open();
        bindPeriods(report, u"frxDBDataset5"_s, u"frxDBDataset6"_s);
        report.setDataset(u"frxDBDataset3"_s, &m_departments);
        // The otdel code of the current form row selects the department whose kod equals it.
        report.setMasterLink(u"frxDBDataset3"_s, {u"otdel"_s}, {u"kod"_s});
        if (!m_mainPeriods.isEmpty()) {
            prepareTemplate(report, u"spis_lg_n2.fr3"_s, [&] {
                report.addMemoLine(u"memo8"_s, m_settings.yearText);
                report.addMemoLine(u"memo13"_s, m_settings.periodText);
                report.addMemoLine(u"memo15"_s,
                                   m_databaseIni.readString(u"Rekviz"_s, u"Reg_num"_s, u"000-000-000000"_s));
                const std::pair<QString, QString> rest[] = {
                    {u"memo12"_s, u"Namek"_s},      {u"memo95"_s, u"Ruk1_dol"_s},  {u"memo96"_s, u"Ruk1_fio"_s},
                    {u"memo18"_s, u"Ruk1_2_dol"_s}, {u"memo19"_s, u"Ruk1_2_fio"_s}};
                for (const auto& [memo, key] : rest)
                    report.addMemoLine(memo, m_databaseIni.readString(u"Rekviz"_s, key, {}));
            }, first);
        }
    }

    // The label and the ADV-6-3 form, over the packet's row.
    m_forms.setSql(u"SELECT vygr.* FROM vygr_p vygr WHERE vygr.pachka=?"_s, {packet.pachka});
    // m_forms stays bound as frxDBDataset1, so from here that name yields the packet's own row
    // instead of its forms.
    m_forms.open();
    prepareTemplate(report, u"Etiketka.fr3"_s, [&] {
        addLabelMemos(report, packet);
        if (spv || packet.doc == kSzv61)
            report.setMemoText(u"memo66"_s, kDocumentCount);
        else
            report.setMemoText(u"memo66"_s, QString::number(formPages) + u'/' + kDocumentCount);
        // For "СЗВ-6-2" with 12 form pages and a kol of 5, the memo above prints as 12/5; the
        // other packets show kol alone.
        if (spv) {
            report.setMemoText(u"memo120"_s, kMark);
            report.addMemoLine(u"memo46"_s, kMark);
        } else {
            report.setMemoText(packet.doc == kSzv61 ? u"memo122"_s : u"memo124"_s, kMark);
        }
    }, first);
    if (spv || packet.doc == kSzv61)
        prepareTemplate(report, u"Adv-6-3.fr3"_s, [&] { setAdv63Memos(report, packet); }, first);
}

// The memos of the label that every packet's label fills alike.
void PacketPrint::addLabelMemos(Report& report, const PacketRow& packet) const
{
    report.addMemoLine(u"memo2"_s, m_databaseIni.readString(u"Rekviz"_s, u"Reg_num"_s, u"000-000-000000"_s));
    report.addMemoLine(u"memo4"_s, m_databaseIni.readString(u"Rekviz"_s, u"Name"_s, {}));
    // When there is no text for the period, memo118 stays as the template has it.
    if (const std::optional<QString> period = reportingPeriodText(packet.pperiod, packet.pkvartal, m_settings.yearText))
        report.addMemoLine(u"memo118"_s, *period);
    // A kind equal to none of the three leaves all these memos empty.
    markOrEmpty(report, u"memo45"_s, packet.ptipSved == formKind::initial);
    markOrEmpty(report, u"memo47"_s, packet.ptipSved == formKind::corrective);
    markOrEmpty(report, u"memo48"_s, packet.ptipSved == formKind::cancelling);
    setFormMemos(report, {correctedPeriodLine(corrected(packet))});
    report.addMemoLine(u"memo88"_s, m_databaseIni.readString(u"Rekviz"_s, u"isp_dol"_s, {}) + u' '
                                        + m_databaseIni.readString(u"Rekviz"_s, u"isp_fio"_s, {}) + u' '
                                        + m_databaseIni.readString(u"Rekviz"_s, u"tel"_s, {}));
}

void PacketPrint::setReportingPeriodMarks(Report& report, const PacketRow& packet) const
{
    setFormMemos(report, reportingPeriodMarks(packet.pperiod, packet.pkvartal));
}

CorrectedPeriod PacketPrint::corrected(const PacketRow& packet) const
{
    // The label, the persons' list and ADV-6-3 all take the corrected period from here, so they
    // agree with one another.
    return correctedPeriod(packet.ptipSved, m_settings.table == FormTable::Spv, {packet.pperiod, packet.pkvartal},
                           {packet.pperiodk, packet.pkvartalk});
}

void PacketPrint::setAdv63Memos(Report& report, const PacketRow& packet) const
{
    addEmployerMemos(report, m_databaseIni);
    markOrEmpty(report, u"memo13"_s, packet.ptipSved == formKind::initial);
    markOrEmpty(report, u"memo14"_s, packet.ptipSved == formKind::corrective);
    markOrEmpty(report, u"memo115"_s, packet.ptipSved == formKind::cancelling);
    report.setMemoText(u"memo98"_s, packet.pkateg);
    setReportingPeriodMarks(report, packet);
    setFormMemos(report, correctedPeriodMarks(corrected(packet)));
    // The document count goes to a different line by table: memo18 for SZV-6, memo20 for SPV-1,
    // which also needs its document kind written out in memo19.
    if (m_settings.table == FormTable::Szv6) {
        report.setMemoText(u"memo18"_s, QString::number(packet.kol));
    } else {
        report.setMemoText(u"memo20"_s, QString::number(packet.kol));
        report.setMemoText(u"memo19"_s, u"Иные входящие документы: Сведения о начисленных, уплаченных страховых "
                                        u"взносах ЗЛ для установления трудовой пенсии СПВ-1"_s);
    }
    report.setMemoText(u"memo24"_s, QString::number(packet.pachka));
    report.setMemoText(u"memo35"_s, wholeUnits(packet.sums.strah));
    report.setMemoText(u"memo36"_s, wholeUnits(packet.sums.strahUpl));
    report.setMemoText(u"memo37"_s, wholeUnits(packet.sums.nakop));
    report.setMemoText(u"memo38"_s, wholeUnits(packet.sums.nakopUpl));
}

void PacketPrint::prepareAdv62(const PacketRow& packet, Report& report)
{
    bool first = true;
    m_forms.setSql(u"SELECT vygr.* FROM vygr_p vygr WHERE vygr.pachka=?"_s, {packet.pachka});
    m_forms.open();
    // The packet's rows are split by kind into two datasets: initial ones here, those of another
    // kind in m_otherRows.
    m_initialRows.setSql(u"SELECT vygr.* FROM vygr_s vygr WHERE vygr.pachka=? and ptip_sved=?"_s,
                         {packet.pachka, formKind::initial});
    m_initialRows.open();
    m_otherRows.setSql(u"SELECT vygr.* FROM vygr_s vygr WHERE vygr.pachka=? and ptip_sved<>?"_s,
                       {packet.pachka, formKind::initial});
    m_otherRows.open();
    report.setDataset(u"frxDB_p"_s, &m_forms);
    report.setDataset(u"frxDB_s_ish"_s, &m_initialRows);
    report.setDataset(u"frxDB_s_kor"_s, &m_otherRows);
    prepareTemplate(report, u"Adv-6-2.fr3"_s, [&] {
        addEmployerMemos(report, m_databaseIni);
        report.setMemoText(u"memo93"_s, m_settings.packetDate);
        setReportingPeriodMarks(report, packet);
    }, first);
    // Taken before the label adds its own page: 3 inventory pages and a kol of 7 give "3/7" in
    // memo66.
    const int inventoryPages = report.pageCount();

    prepareTemplate(report, u"Etiketka.fr3"_s, [&] {
        report.clearTemplateDatasets();
        addLabelMemos(report, packet);
        report.setMemoText(u"memo64"_s, QString::number(packet.pachka));
        // The count is written as a number because this path binds no frxDBDataset1 for the kol
        // expression to read.
        report.setMemoText(u"memo66"_s, QString::number(inventoryPages) + u'/' + QString::number(packet.kol));
        report.setMemoText(u"memo126"_s, kMark);
    }, first);
}

} // namespace vorn
