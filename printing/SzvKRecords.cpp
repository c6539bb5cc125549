/*
 * Links the document lists to the datasets a report walks, as a chain of master and detail. The
 * current document selects its organisations and three lists of totals, the current organisation
 * its main periods, and the current main period its extra periods. The field tables map the names
 * a form asks for to record members, with the birth date computed. bind then makes the datasets
 * known to the report.
 */
#include "printing/SzvKRecords.h"

#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

// A part of a special date, or blanks to write it in by hand.
QString datePart(int value, int width)
{
    // A value of 3 in width 2 gives "03"; 0 in width 4 gives "____". The width is a minimum, so a
    // longer number is not cut.
    return value > 0 ? u"%1"_s.arg(value, width, 10, QChar(u'0')) : QString(width, u'_');
}

// The whole birth date, else the parts of a special one the packet gives ("__.03.1975"), else
// the blank date: never a made-up day.
QVariant birthDate(const TSzvK& record)
{
    // A whole date wins over the parts. The result is a QDate here and a string below, so a form
    // may receive either type.
    if (record.d_birth.isValid() || (record.d_b_d <= 0 && record.d_b_m <= 0 && record.d_b_y <= 0))
        return record.d_birth;
    return datePart(record.d_b_d, 2) + u'.' + datePart(record.d_b_m, 2) + u'.' + datePart(record.d_b_y, 4);
}

RecordFields<TSzvK> szvKFields()
{
    return {memberField(u"family", &TSzvK::family),     memberField(u"name", &TSzvK::name),
            memberField(u"father", &TSzvK::father),     memberField(u"snils", &TSzvK::snils),
            {u"d_birth"_s, birthDate},                   memberField(u"tip_sved", &TSzvK::tip_sved),
            memberField(u"ter_us", &TSzvK::ter_us),     memberField(u"koef", &TSzvK::koef),
            memberField(u"s_y", &TSzvK::s_y),           memberField(u"s_m", &TSzvK::s_m),
            memberField(u"s_d", &TSzvK::s_d),           memberField(u"d_zapol", &TSzvK::d_zapol)};
}

RecordFields<TSzvKOrg> orgFields()
{
    return {memberField(u"n_zap", &TSzvKOrg::n_zap), memberField(u"name", &TSzvKOrg::name),
            memberField(u"vid", &TSzvKOrg::vid)};
}

RecordFields<TSzvKStag> totalFields()
{
    return {memberField(u"kod", &TSzvKStag::kod), memberField(u"s_y", &TSzvKStag::s_y),
            memberField(u"s_m", &TSzvKStag::s_m), memberField(u"s_d", &TSzvKStag::s_d)};
}

} // namespace

// The public lists and datasets are declared before the private RecordLists, so they already exist
// when passed here. Keep that order. The periods belong to the caller and are shared, not copied.
SzvKLists::SzvKLists(PeriodLists& periods)
    : m_documents(UserData31, SzvKRecords, szvKFields())
    , m_orgs(UserData32, SzvKOrgs, orgFields())
    , m_mainPeriods(UserData33, periods.MainPeriods, periodFields())
    , m_extraPeriods(UserData34, periods.ExtraPeriods, periodFields())
    , m_terUsTotals(UserData35, SzvKTerUsTotals, totalFields())
    , m_usTrTotals(UserData36, SzvKUsTrTotals, totalFields())
    , m_vLetTotals(UserData37, SzvKVLetTotals, totalFields())
{
    // Generic so that it serves both TSzvKOrg and TSzvKStag, which share the npp member. The
    // current document is looked up at each call, so the selection follows the walk; with no
    // current document nothing belongs.
    const auto ofCurrentDocument = [this](const auto& record) {
        const TSzvK* document = m_documents.current();
        return document && record.npp == document->npp;
    };
    m_orgs.setBelonging(ofCurrentDocument);
    m_terUsTotals.setBelonging(ofCurrentDocument);
    m_usTrTotals.setBelonging(ofCurrentDocument);
    m_vLetTotals.setBelonging(ofCurrentDocument);
    // num_org alone is enough as the key because it runs through the whole packet. With n_zap, the
    // first activities of two documents would share periods.
    m_mainPeriods.setBelonging([this](const TPeriodRow& period) {
        const TSzvKOrg* org = m_orgs.current();
        return org && period.num_org == org->num_org;
    });
    // Depends on the main period's position, which itself depends on the organisation's, so the
    // extra periods follow the whole chain.
    m_extraPeriods.setBelonging(
        [this](const TPeriodRow& extra) { return isExtraOf(extra, m_mainPeriods.current()); });
}

void SzvKLists::bind(Report& report)
{
    report.setDataset(u"UserData31"_s, &UserData31);
    report.setDataset(u"UserData32"_s, &UserData32);
    report.setDataset(u"UserData33"_s, &UserData33);
    report.setDataset(u"UserData34"_s, &UserData34);
    report.setDataset(u"UserData35"_s, &UserData35);
    report.setDataset(u"UserData36"_s, &UserData36);
    report.setDataset(u"UserData37"_s, &UserData37);
}

} // namespace vorn
