#include "export1996/SzvKRecords.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The conditions on the records that the records and their rows share, with their values.
struct RecordConditions {
    QString text;
    QVariantList params;
};

RecordConditions recordConditions(const SzvKSelection& selection)
{
    RecordConditions c{u"szv.tip_sved=?"_s, {selection.kind}};
    if (selection.territorial) {
        c.text += u" and szv.ter_us=?"_s;
        c.params.append(*selection.territorial);
    }
    if (selection.onlyMarked)
        c.text += u" and szv.\"check\"=1"_s;
    return c;
}

const QString kRecordColumns =
    u"szv.num, szv.num_doc, spis.family, spis.name, spis.father, spis.snils, ank.osob_d_b, ank.d_b_d, ank.d_b_m, "
    u"ank.d_b_y, ank.d_birth, szv.tip_sved, szv.ter_us, szv.koef, szv.d_zapol"_s;

void readRecord(const SqlRow& row, SzvKRecord& r, TextPool& pool)
{
    RowColumns c(row, &pool);
    r.num = c.integer();
    r.numDoc = c.integer();
    r.family = c.text();
    r.name = c.text();
    r.father = c.text();
    r.snils = c.ownText();
    r.birthInParts = c.integer() != 0;
    r.birthDay = c.small();
    r.birthMonth = c.small();
    r.birthYear = c.small();
    r.birthDate = c.date();
    r.tipSved = c.text();
    r.terUs = c.text();
    r.koef = c.real();
    r.filled = c.date();
}

} // namespace

SzvKRecords SzvKRecords::read(const QString& baseFolder, const SzvKSelection& selection)
{
    SqlConnection sql(baseFolder);
    const RecordConditions conditions = recordConditions(selection);
    SzvKRecords set;

    QString recordSql = u"SELECT "_s + kRecordColumns
        + u" FROM spisok spis, anket ank, szvk szv WHERE spis.num=ank.num and szv.num=spis.num and "_s
        + conditions.text;
    QVariantList recordParams = conditions.params;
    recordSql += departmentsCondition(selection.departments, recordParams);
    recordSql += formOrderBy(selection.order, u"szv"_s);
    TextPool pool;
    sql.forEachRow(recordSql, recordParams, [&set, &pool](const SqlRow& row) {
        SzvKRecord& record = set.m_records.emplace_back();
        readRecord(row, record, pool);
        if (!set.m_recordByNumber.contains(record.numDoc))
            set.m_recordByNumber.insert(record.numDoc, static_cast<qsizetype>(set.m_records.size() - 1));
    });

    // The rows below every record of the selection, the departments left aside.
    const QString recordNumbers = u"SELECT szv.num_doc FROM szvk szv WHERE "_s + conditions.text;
    const QString organisationIds =
        u"SELECT org.num_org FROM szvk_org org WHERE org.num_doc IN ("_s + recordNumbers + u')';
    const QString organisationSql = u"SELECT org.num_doc, org.num_org, org.vid, org.name FROM szvk_org org "
                                    u"WHERE org.num_doc IN ("_s
        + recordNumbers + u") ORDER BY org.num_org, org.n_zap"_s;
    sql.forEachRow(organisationSql, conditions.params, [&set, &pool](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numDoc = c.integer();
        SzvKOrganisation organisation;
        organisation.numOrg = c.integer();
        organisation.vid = c.text();
        organisation.name = c.text();
        set.m_organisations.add(numDoc, std::move(organisation));
    });
    const QString mainSql = u"SELECT s.num_org, s.num_doc2, s.n_zap, s.d_beg, s.d_end, "_s
        + conditionColumns(u"s"_s, true) + u" FROM szvks s WHERE s.num_org IN ("_s + organisationIds
        + u") ORDER BY s.n_zap"_s;
    sql.forEachRow(mainSql, conditions.params, [&set, &pool](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numOrg = c.integer();
        MainPeriodRow period;
        period.numDoc2 = c.integer();
        period.nZap = c.small();
        period.dBeg = c.date();
        period.dEnd = c.date();
        readConditions(c, period, true);
        set.m_mainPeriods.add(numOrg, std::move(period));
    });
    const QString preferentialSql = u"SELECT l.num_doc2, l.n_zap, "_s + conditionColumns(u"l"_s, true)
        + u" FROM szvkl l WHERE l.num_doc2 IN (SELECT s.num_doc2 FROM szvks s WHERE s.num_org IN ("_s
        + organisationIds + u")) ORDER BY l.n_zap"_s;
    sql.forEachRow(preferentialSql, conditions.params, [&set, &pool](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numDoc2 = c.integer();
        PreferentialRow line;
        line.nZap = c.small();
        readConditions(c, line, true);
        set.m_preferentialRows.add(numDoc2, std::move(line));
    });
    set.m_organisations.seal();
    set.m_mainPeriods.seal();
    set.m_preferentialRows.seal();
    return set;
}

const SzvKRecord* SzvKRecords::record(qint64 numDoc) const
{
    const auto found = m_recordByNumber.constFind(numDoc);
    return found == m_recordByNumber.cend() ? nullptr : &m_records[static_cast<std::size_t>(*found)];
}

} // namespace vorn
