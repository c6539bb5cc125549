/*
 * Reads the SZV-K records of a selection and everything that hangs on them from the database into
 * one set. The records come first, then their organisations, the periods of those organisations,
 * the totals and the blank total lines. The later queries repeat the record conditions as a
 * subquery instead of listing the numbers found, so one condition text and one parameter list
 * serve them all. Columns are read by position, which ties each reader to the column order of its
 * statement.
 */
#include "export1996/SzvKRecords.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The conditions on the records that the records and their rows share, with their values.
FormConditions recordConditions(const SzvKSelection& selection)
{
    // Each placeholder is added together with its value, so the text and the parameters stay in
    // step. The departments are not among these conditions and go only to the statement for the
    // records.
    FormConditions c;
    c.add(u"szv.tip_sved=?"_s, selection.kind);
    if (selection.territorial)
        c.add(u"szv.ter_us=?"_s, *selection.territorial);
    if (selection.onlyMarked)
        c.add(u"szv.\"check\"=1"_s);
    return c;
}

// readRecord takes these columns strictly in this order after those of the person, so the two must
// be changed together.
const QString kRecordColumns = formPersonColumns(u"szv"_s)
    + u", ank.osob_d_b, ank.d_b_d, ank.d_b_m, ank.d_b_y, ank.d_birth, szv.tip_sved, szv.ter_us, szv.koef, "
      u"szv.d_zapol, spis.tabnum, szv.s_y, szv.s_m, szv.s_d"_s;

void readRecord(const SqlRow& row, SzvKRecord& r, TextPool& pool)
{
    RowColumns c(row, &pool);
    readFormPerson(c, r);
    r.birthInParts = c.integer() != 0;
    r.birthDay = c.small();
    r.birthMonth = c.small();
    r.birthYear = c.small();
    r.birthDate = c.date();
    r.tipSved = c.text();
    r.terUs = c.text();
    r.koef = c.real();
    r.filled = c.date();
    r.tabnum = c.text();
    r.serviceYears = c.small();
    r.serviceMonths = c.small();
    r.serviceDays = c.small();
}

// Reads both the totals of records and the blank lines, as both statements select the same six
// columns.
SzvKTotal readTotal(const SqlRow& row, TextPool& pool)
{
    RowColumns c(row, &pool);
    SzvKTotal t;
    t.numDoc = c.integer();
    t.tip = c.small();
    t.kod = c.text();
    t.years = c.small();
    t.months = c.small();
    t.days = c.small();
    return t;
}

} // namespace

SzvKRecords SzvKRecords::read(const QString& baseFolder, const SzvKSelection& selection)
{
    SqlConnection sql(baseFolder);
    const FormConditions conditions = recordConditions(selection);
    SzvKRecords set;

    QVariantList recordParams;
    // recordParams is filled by this call, so the statement has to be built before the query runs.
    const QString recordSql = personFormsStatement(kRecordColumns, u"szvk"_s, u"szv"_s, conditions,
                                                   selection.departments, selection.order, recordParams);
    TextPool pool;
    sql.forEachRow(recordSql, recordParams, [&set, &pool](const SqlRow& row) {
        SzvKRecord& record = set.m_records.append();
        readRecord(row, record, pool);
        // The record is registered under its number only now, because the slot is appended empty
        // and numDoc is known only after the row is read.
        set.m_records.numbered(record.numDoc);
    });

    // The rows below every record of the selection, the departments left aside.
    const QString recordNumbers = u"SELECT szv.num_doc FROM szvk szv WHERE "_s + conditions.text;
    // Nests the record subquery once, so the periods query can take the same parameters. With
    // departments chosen, these queries may also bring rows of records outside the set; they do no
    // harm, as rows are looked up by key.
    const QString organisationIds =
        u"SELECT org.num_org FROM szvk_org org WHERE org.num_doc IN ("_s + recordNumbers + u')';
    const QString organisationSql = u"SELECT org.num_doc, org.num_org, org.n_zap, org.vid, org.name FROM szvk_org org "
                                    u"WHERE org.num_doc IN ("_s
        + recordNumbers + u") ORDER BY org.num_org, org.n_zap"_s;
    // Rows arrive sorted by organisation id, so those of one record need not be adjacent. They are
    // grouped by num_doc, and within a record they keep the id order.
    sql.forEachRow(organisationSql, conditions.params, [&set, &pool](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numDoc = c.integer();
        SzvKOrganisation organisation;
        organisation.numOrg = c.integer();
        organisation.nZap = c.small();
        organisation.vid = c.text();
        organisation.name = c.text();
        set.m_organisations.add(numDoc, std::move(organisation));
    });
    set.m_periods = FormPeriods::read(sql,
                                      {.mainTable = u"szvks"_s,
                                       .ownerColumn = u"num_org"_s,
                                       .owners = organisationIds,
                                       .preferentialTable = u"szvkl"_s,
                                       .position = true},
                                      conditions.params, pool);
    // Sealed once the last organisation has been added; the totals below follow the same order of
    // add, then seal.
    set.m_organisations.seal();
    const QString totalColumns = u"SELECT st.num_doc, st.tip, st.kod, st.s_y, st.s_m, st.s_d FROM "_s;
    sql.forEachRow(totalColumns + u"szvk_st st WHERE st.num_doc IN ("_s + recordNumbers + u") ORDER BY st.kod"_s,
                   conditions.params, [&set, &pool](const SqlRow& row) {
                       const SzvKTotal total = readTotal(row, pool);
                       set.m_totals.add(total.numDoc, total);
                   });
    set.m_totals.seal();
    sql.forEachRow(totalColumns + u"empty st"_s, {},
                   [&set, &pool](const SqlRow& row) {
                       SzvKTotal blank = readTotal(row, pool);
                       // The number is forced to 0 whatever the table holds, because printing
                       // tells a blank line from a record's total by that 0.
                       blank.numDoc = 0;
                       set.m_blankTotals.push_back(std::move(blank));
                   });
    return set;
}

} // namespace vorn
