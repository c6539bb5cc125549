/*
 * Runs report templates one after another into a single set of pages and supplies the standard
 * memo values they are filled with. A TemplateStep carries what changes for one template, and
 * TemplateSequence::prepare applies it in a fixed order: load, handler, row count, memos, pages.
 * The report and the dataset belong to the caller and keep their state between steps, so a step
 * that leaves the handler or the count alone inherits the one before. Failures are thrown as
 * ReadingStopped, the same way the packet readers end.
 */
#include "printing/PrintTemplates.h"

#include "platform/files/Paths.h"
#include "platform/report/Report.h"
#include "platform/report/UserDataset.h"
#include "platform/text/Dates.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

void load(Report& report, const QString& reportFolder, const QString& templateName)
{
    const QString path = findExisting(reportFolder, templateName);
    if (path.isEmpty() || !report.loadFromFile(path)) {
        // The template is cleared before the throw, so that the report does not go on holding one
        // from an earlier step.
        report.clearTemplate();
        throw ReadingStopped{u"Не найден файл шаблона "_s + templateName};
    }
    report.setShowThumbnails(true);
}

void fillMemos(Report& report, const TemplateStep& step)
{
    for (const MemoValue& m : step.memos) {
        // Both calls report whether the object exists, so a memo is required in the template even
        // when its value is empty.
        const bool found = m.whole ? report.setMemoText(m.memo, m.value) : report.addMemoLine(m.memo, m.value);
        if (!found)
            throw ReadingStopped{u"В шаблоне "_s + step.templateName + u" нет объекта "_s + m.memo};
    }
}

} // namespace

QString PrintSigners::value(QStringView key) const
{
    const std::pair<QStringView, const QString*> signers[] = {
        {u"Ruk1_dol", &Ruk1_dol},     {u"Ruk1_fio", &Ruk1_fio}, {u"Ruk1_2_dol", &Ruk1_2_dol},
        {u"Ruk1_2_fio", &Ruk1_2_fio}, {u"Ruk2_dol", &Ruk2_dol}, {u"Ruk2_fio", &Ruk2_fio},
        {u"Isp_dol", &Isp_dol},       {u"Isp_fio", &Isp_fio}};
    for (const auto& [name, text] : signers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return *text;
    }
    return {};
}

TemplateSequence::TemplateSequence(Report& report, UserDataset& userData, QString reportFolder)
    : m_report(report)
    , m_userData(userData)
    , m_reportFolder(std::move(reportFolder))
{
}

int TemplateSequence::prepare(const TemplateStep& step)
{
    load(m_report, m_reportFolder, step.templateName);
    // Handler and row count have to be in force before m_report.prepare below makes the pages from
    // them.
    if (step.handlerChange == HandlerChange::Set)
        m_report.setVariableHandler(step.handler);
    else if (step.handlerChange == HandlerChange::Clear)
        m_report.setVariableHandler({});
    if (step.userDataCount)
        m_userData.setRowCount(*step.userDataCount);
    // The memos are filled after the load because the text objects belong to the template just
    // loaded.
    fillMemos(m_report, step);
    const int pages = m_report.prepare(m_first ? Report::ClearPrepared : Report::Append);
    // Cleared after the pages are made: if the first template throws, the next call still starts
    // with the earlier pages dropped.
    m_first = false;
    return pages;
}

void prepareTemplates(Report& report, UserDataset& userData, const QString& reportFolder,
                      const QList<TemplateStep>& steps)
{
    // A new sequence starts with m_first set, so each call of this function replaces the pages of
    // the previous one.
    TemplateSequence sequence(report, userData, reportFolder);
    for (const TemplateStep& step : steps)
        sequence.prepare(step);
}

MemoValue kindCross(const QString& memo, bool crossed)
{
    // Setting the whole text also matters for an uncrossed box: the empty value wipes whatever the
    // template has there.
    return {memo, crossed ? u"X"_s : QString(), true};
}

MemoValue memoOf(const FormMemo& memo)
{
    return {memo.memo, memo.value, memo.whole};
}

QList<MemoValue> listMemos(const PrintSigners& signers)
{
    return {{u"memo95"_s, signers.Ruk1_dol},
            {u"memo96"_s, signers.Ruk1_fio},
            {u"memo1"_s, signers.Ruk1_2_dol},
            {u"memo9"_s, signers.Ruk1_2_fio}};
}

QList<MemoValue> inventoryMemos(const TPacketHeader& header, const PrintSigners& signers, const QString& countMemo,
                                int packetNumber, const QDate& today)
{
    // The count memo gets the text announced in the header, not the number of records read; its
    // object name differs between templates, so the caller gives it.
    return {{u"memo9"_s, header.RegNumber},
            {u"memo11"_s, header.Inn},
            {u"memo13"_s, header.Kpp},
            {u"memo15"_s, header.OrgShortName},
            {u"memo94"_s, signers.Isp_dol},
            {u"memo92"_s, signers.Isp_fio},
            {u"memo89"_s, signers.Ruk1_dol},
            {u"memo93"_s, signers.Ruk1_fio},
            {u"memo98"_s, signers.Ruk1_2_dol},
            {u"memo99"_s, signers.Ruk1_2_fio},
            {u"memo90"_s, dateToStr(today)},
            {countMemo, header.DocCount},
            {u"memo44"_s, QString::number(packetNumber)}};
}

QList<MemoValue> quarterCrosses(int kvartal)
{
    // One row for each period code, four marks and the closing null. Code 3 is "_XX_" and crosses
    // memo79 and memo80.
    static const char marks[10][5] = {"XXXX", "XXX_", "XX__", "_XX_", "__XX",
                                      "X___", "_X__", "__X_", "___X", "_XXX"};
    QList<MemoValue> crosses;
    // Checked before the table is indexed; a code outside 0 to 9 crosses nothing.
    if (kvartal < 0 || kvartal > 9)
        return crosses;
    const QString memos[] = {u"memo78"_s, u"memo79"_s, u"memo80"_s, u"memo81"_s};
    for (int i = 0; i < 4; ++i) {
        // An uncrossed quarter adds no memo, so the template's own text of that box stays
        // untouched.
        if (marks[kvartal][i] == 'X')
            crosses.append({memos[i], u"X"_s});
    }
    return crosses;
}

QList<MemoValue> labelMemos(const TPacketHeader& header, const PrintSigners& signers, int packetNumber,
                            const QString& markMemo)
{
    // The cross replaces the whole text of its object, while the other values are added as a
    // further line.
    return {{u"memo2"_s, header.RegNumber},
            {u"memo4"_s, header.OrgName},
            {u"memo64"_s, QString::number(packetNumber)},
            {u"memo66"_s, header.DocCount},
            kindCross(markMemo),
            {u"memo88"_s, signers.Isp_dol + u' ' + signers.Isp_fio}};
}

} // namespace vorn
