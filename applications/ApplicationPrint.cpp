/*
 * Prints a packet through report templates: rows come from a query set as the report's dataset,
 * and the employer's details, read from the Rekviz section of the ini file, go into memos by name.
 * Both public methods bind the rows, load a template, fill its memos and then prepare the pages,
 * so a memo is always set on the template just loaded. One query object, m_rows, serves the
 * templates in turn, and the pages gather in the report the caller passes in.
 */
#include "applications/ApplicationPrint.h"

#include "export2010/WorkTables.h"
#include "foundation/kit/TemplateFolder.h"
#include "platform/data/Dataset.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kRows = u"frxDBDataset1"_s;
const QString kNoRegNum = u"000-000-000000"_s;
const QString kLabel = u"Etiketka.fr3"_s;
const QString kList = u"spisok.fr3"_s;
// The packet's row, which the label and the inventory read its number and count from.
const QString kPacketRow = u"SELECT vygr.pachka, vygr.kol FROM vygr_p vygr WHERE vygr.pachka=?"_s;

Report::PrepareMode modeOf(bool first)
{
    return first ? Report::ClearPrepared : Report::Append;
}

} // namespace

// Keeps references to kind and databaseIni, so both must outlive this object. The settings are
// held by value: the sort choice stays as it was at construction.
ApplicationPrint::ApplicationPrint(const ApplicationExport& kind, ApplicationPrintSettings settings,
                                   const IniFile& databaseIni)
    : m_kind(kind)
    , m_settings(std::move(settings))
    , m_databaseIni(databaseIni)
{
    m_rows.setFolder(m_settings.baseFolder);
}

QString ApplicationPrint::rekviz(const QString& key, const QString& byDefault) const
{
    return m_databaseIni.readString(u"Rekviz"_s, key, byDefault);
}

void ApplicationPrint::load(Report& report, const QString& templateName)
{
    loadTemplate(report, m_settings.reportFolder, templateName);
    // Recorded after a successful load, since setMemo names this template when a memo is absent
    // from it.
    m_loadedTemplate = templateName;
}

void ApplicationPrint::bindRows(Report& report, const QString& statement, const PacketRow& packet, bool ordered)
{
    QString sql = statement;
    // The order goes on the end of the statement, so a statement bound with ordered set must allow
    // an ORDER BY there. An order number outside the kind's list falls back to the first entry:
    // with two orders, 5 gives entry 0. The emptiness test comes first because first() needs a
    // non-empty list.
    if (ordered && !m_kind.orders.isEmpty())
        sql += u" ORDER BY "_s + m_kind.orders.value(m_settings.order, m_kind.orders.first());
    m_rows.setSql(sql, {packet.pachka});
    m_rows.open();
    report.setDataset(kRows, &m_rows);
}

void ApplicationPrint::setMemo(Report& report, const QString& memo, const QString& text) const
{
    if (!report.setMemoText(memo, text)) {
        throw DatasetError(u"В шаблоне отчета %1\rнет объекта %2"_s.arg(
            joinPath(m_settings.reportFolder, m_loadedTemplate), memo));
    }
}

void ApplicationPrint::setRekvizMemos(Report& report, std::initializer_list<RekvizMemo> memos) const
{
    for (const RekvizMemo& m : memos)
        setMemo(report, m.memo, rekviz(m.key, m.byDefault));
}

void ApplicationPrint::prepareDocuments(const PacketRow& packet, Report& report, bool first)
{
    bindRows(report, m_kind.formsStatement, packet, true);
    load(report, m_kind.formsTemplate);
    switch (m_kind.kind) {
    case ApplicationKind::Adv3:
        setRekvizMemos(report, {{u"memo95"_s, u"Ruk1_dol"_s}, {u"memo96"_s, u"Ruk1_fio"_s},
                                {u"memo99"_s, u"Ruk1_2_dol"_s}, {u"memo100"_s, u"Ruk1_2_fio"_s}});
        break;
    case ApplicationKind::Adv8:
        setRekvizMemos(report, {{u"memo42"_s, u"Name"_s}, {u"memo64"_s, u"Ruk1_dol"_s}, {u"memo67"_s, u"Ruk1_fio"_s},
                                {u"memo73"_s, u"Ruk1_2_dol"_s}, {u"memo74"_s, u"Ruk1_2_fio"_s}});
        break;
    case ApplicationKind::Dsv3:
        setRekvizMemos(report, {{u"memo5"_s, u"Reg_num"_s, kNoRegNum}, {u"memo7"_s, u"INN"_s},
                                {u"memo9"_s, u"KPP"_s}, {u"memo11"_s, u"NameK"_s}, {u"memo36"_s, u"Ruk2_dol"_s},
                                {u"memo37"_s, u"Ruk2_fio"_s}, {u"memo40"_s, u"Ruk1_dol"_s},
                                {u"memo43"_s, u"Ruk1_fio"_s}, {u"memo45"_s, u"Ruk1_2_dol"_s},
                                {u"memo46"_s, u"Ruk1_2_fio"_s}});
        break;
    // These forms get their rows but no employer details.
    case ApplicationKind::Adv1:
    case ApplicationKind::Adv2:
    case ApplicationKind::Dsv1: break;
    }
    report.prepare(modeOf(first));
}

void ApplicationPrint::prepareLabelSet(const PacketRow& packet, Report& report, bool first)
{
    bindRows(report, kPacketRow, packet, false);
    load(report, kLabel);
    setRekvizMemos(report, {{u"memo2"_s, u"Reg_num"_s, kNoRegNum}, {u"memo4"_s, u"Name"_s}});
    setMemo(report, m_kind.labelBox, u"X"_s);
    // The separators stay when a detail is empty: with just the phone missing, the memo ends in a
    // space.
    setMemo(report, u"memo88"_s,
            QStringList({rekviz(u"Isp_dol"_s), rekviz(u"Isp_fio"_s), rekviz(u"Tel"_s)}).join(u' '));
    // The label alone follows first; the later parts append, or they would drop the label. Two
    // packets printed with true, then false, run label 1, inventory 1, list 1, label 2 and so on.
    report.prepare(modeOf(first));

    if (!m_kind.inventoryTemplate.isEmpty()) {
        // No new bind is needed: the inventory reads the packet row still bound for the label.
        load(report, m_kind.inventoryTemplate);
        setRekvizMemos(report, {{u"memo9"_s, u"Reg_num"_s, kNoRegNum}, {u"memo11"_s, u"INN"_s},
                                {u"memo13"_s, u"KPP"_s}, {u"memo15"_s, u"NameK"_s}, {u"memo94"_s, u"Isp_dol"_s},
                                {u"memo92"_s, u"Isp_fio"_s}, {u"memo89"_s, u"Ruk1_dol"_s},
                                {u"memo93"_s, u"Ruk1_fio"_s}, {u"memo98"_s, u"Ruk1_2_dol"_s},
                                {u"memo99"_s, u"Ruk1_2_fio"_s}});
        setMemo(report, u"memo90"_s, m_settings.packetDate);
        report.prepare(Report::Append);
    }

    bindRows(report, m_kind.listStatement, packet, true);
    load(report, kList);
    if (m_kind.kind != ApplicationKind::Dsv1) {
        setRekvizMemos(report, {{u"memo95"_s, u"Ruk1_dol"_s}, {u"memo96"_s, u"Ruk1_fio"_s},
                                {u"memo1"_s, u"Ruk1_2_dol"_s}, {u"memo9"_s, u"Ruk1_2_fio"_s}});
    }
    report.prepare(Report::Append);
}

} // namespace vorn
