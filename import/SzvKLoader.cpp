/*
 * Loads SZV-K documents, which have three levels: the header, its periods of activity, called
 * organisations here, and the lines under each. read collects a document in m_record,
 * m_organisations and m_lines; admits tests whether its totals fit the tables; findExisting finds
 * the person and any stored document. writeNew and writeOver prepare the header record and share
 * writeDocument, which stores the levels from the top down and works out the totals last, from the
 * stored lines. findExisting must run before writeNew, which uses the person's number it leaves in
 * m_person.
 */
#include "import/SzvKLoader.h"

#include "forms1996/ServiceTotals.h"
#include "import/SzvKTotals.h"
#include "printing/SzvKReading.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The lines read under one period of activity: its main lines and their extra lines.
PeriodLists linesOf(const PeriodLists& lines, int organisationId)
{
    PeriodLists own;
    // Extra lines carry no organisation test of their own: they follow their main line through
    // num_doc2. The set must therefore be complete before they are scanned. If the organisation's
    // main lines have ids 5 and 6, an extra line with 6 is taken and one with 7 is not.
    QSet<int> mains;
    for (const TPeriodRow& main : lines.MainPeriods) {
        if (main.num_org == organisationId) {
            own.MainPeriods << main;
            mains.insert(main.num_doc2);
        }
    }
    for (const TPeriodRow& extra : lines.ExtraPeriods) {
        if (mains.contains(extra.num_doc2))
            own.ExtraPeriods << extra;
    }
    return own;
}

// A code as its table field keeps it: ten characters at most, without blanks after them.
QString keptCode(const QString& code)
{
    // Cut first and trimmed after, since the cut itself can leave a blank at the end: "ABCDEFGHI
    // JK" becomes "ABCDEFGHI " and then "ABCDEFGHI".
    QString kept = code.left(10);
    while (kept.endsWith(u' '))
        kept.chop(1);
    return kept;
}

// The whole date when the document gives one, else the parts of its special date.
BirthDate birthDate(const TSzvK& record)
{
    BirthDate birth;
    birth.whole = withoutZeroDate(record.d_birth);
    // The parts count only when there is no valid whole date and the record is marked as having a
    // special one; with neither, the birth date stays not given.
    if (!birth.whole.isValid() && record.osob_d_b) {
        birth.inParts = true;
        birth.day = record.d_b_d;
        birth.month = record.d_b_m;
        birth.year = record.d_b_y;
    }
    return birth;
}

std::vector<ServicePeriod> servicePeriods(const QList<TPeriodRow>& lines)
{
    std::vector<ServicePeriod> periods;
    // Codes are brought to the form the table keeps, so that the totals admits works out in
    // advance tell codes apart as the stored lines will.
    for (const TPeriodRow& line : lines)
        periods.push_back({line.d_beg, line.d_end, keptCode(line.ter_us), keptCode(line.us_tr), keptCode(line.v_let)});
    return periods;
}

} // namespace

SzvKLoader::SzvKLoader(const ImportRun& run)
    : DocumentLoader(run, u" СЗВ-K. Обработка прекращена."_s)
{
    // The ids of the reading tie the lists of one document together and run on over the packet.
    PeriodReport report{[this](const QString& text) { warn(text); },
                        [this](const QString& text) { throw LoadStopped{lineNumber(), text}; }};
    // The reading is made once and fills the same two lists for each document, which is why read
    // empties them in place. Of the two callbacks the first warns and lets the reading go on,
    // while the second throws and ends the load. Both hold this loader's address.
    m_reading = std::make_unique<SzvKReading>(std::move(report), m_organisations, m_lines,
                                              SzvKReading::EmptyBirthDate::NotGiven);
}

// std::unique_ptr needs the complete type to delete what it holds, and SzvKReading is complete
// here.
SzvKLoader::~SzvKLoader() = default;

void SzvKLoader::openTables()
{
    m_persons.emplace(personRecords());
    const QString& folder = importRun().databasePath;
    openTable(header(), u"szvk.dbf"_s, u"num"_s);
    openTable(organisations(), u"szvk_org.dbf"_s, u"num_nzap"_s);
    // The same file is opened a second time in the order of num_org, so both orders are at hand
    // while an organisation is placed, without switching the index of the first.
    m_organisationIds.open(folder, u"szvk_org.dbf"_s);
    m_organisationIds.setIndexName(u"num_org"_s);
    m_formLines = std::make_unique<FormLines>(folder, u"szvk"_s, [this](DbfTable& table, const FieldValues& values) {
        writeFields(table, values);
    });
    m_totals.open(folder, u"szvk_st.dbf"_s);
    m_totals.setIndexName(u"num_tip"_s);
    m_serviceRecords = std::make_unique<ServiceRecordReader>(folder);
}

void SzvKLoader::closeTables()
{
    m_formLines.reset();
    m_serviceRecords.reset();
    m_organisationIds.close();
    m_totals.close();
    DocumentLoader::closeTables();
}

QList<DbfTable*> SzvKLoader::writtenTables()
{
    QList<DbfTable*> written = DocumentLoader::writtenTables();
    // The line tables and the totals exist only between openTables and closeTables; the checks let
    // this be called outside that span.
    if (m_formLines)
        written += m_formLines->tables();
    if (m_totals.isOpen())
        written << &m_totals.table();
    return written;
}

// The number is read last because readSnils takes the names the reading has just put into the
// record, and its result replaces whatever number the reading left there.
void SzvKLoader::read(const XmlNode& document)
{
    m_record = {};
    m_record.npp = position();
    m_organisations.clear();
    m_lines.MainPeriods.clear();
    m_lines.ExtraPeriods.clear();
    m_reading->read(document, m_record);
    // Read whole: a number is known by its digits, whatever blanks surround them.
    m_record.snils = readSnils(document, {m_record.family, m_record.name, m_record.father});
}

bool SzvKLoader::admits()
{
    // The lines stored once the document is written are among those read (a later line of a
    // number takes the place of the earlier), so the totals of the lines read bound theirs.
    const ServiceTotals bound =
        computeLineTotals(servicePeriods(m_lines.MainPeriods), servicePeriods(m_lines.ExtraPeriods));
    const QString misfit = szvKTotalsMisfit(bound, header(), m_totals.table());
    // An empty text means the totals fit. Otherwise the text becomes the reason in the message,
    // and the document is turned down while it is still only in memory.
    if (misfit.isEmpty())
        return true;
    warn(u"Ошибка. "_s + misfit + u". СЗВ-K для "_s + m_record.family + u' ' + m_record.name + u' '
         + m_record.father + u" не загружена."_s);
    return false;
}

bool SzvKLoader::findExisting()
{
    PersonRow person;
    person.name = {m_record.family, m_record.name, m_record.father};
    person.snils = m_record.snils;
    person.birth = birthDate(m_record);
    const std::optional<qint64> found = documentPerson(*m_persons, person);
    // Kept even when no document is found, as writeNew files the new one under it. It is 0 when no
    // person was found, and the function then returns false without a search.
    m_person = found.value_or(0);
    return found && standOnKey(header(), {m_person, m_record.tip_sved});
}

std::optional<qint64> SzvKLoader::documentNumber()
{
    return header().value(u"num_doc").toLongLong();
}

void SzvKLoader::writeNew()
{
    const qint64 numDoc = nextNumber(u"num_szvk"_s);
    header().append();
    // Set before writeDocument, which reads the number back from the header to key the
    // organisations, lines and totals.
    header().setValue(u"num_doc", numDoc);
    header().setValue(u"num", m_person);
    header().setValue(u"check", false);
    writeDocument(false);
}

void SzvKLoader::writeOver()
{
    header().edit();
    writeDocument(true);
}

// The totals start as zeros because storeTotals leaves the header alone when there are no periods
// of activity; a replaced document would otherwise keep its old ones. On replacing, organisations
// that are gone are removed before the remaining ones are placed.
void SzvKLoader::writeDocument(bool replacing)
{
    writeFields(header(), {{u"tip_sved"_s, m_record.tip_sved},
                           {u"ter_us"_s, m_record.ter_us},
                           {u"koef"_s, m_record.koef},
                           {u"s_y"_s, 0},
                           {u"s_m"_s, 0},
                           {u"s_d"_s, 0},
                           {u"d_zapol"_s, withoutZeroDate(m_record.d_zapol)}});
    header().post();
    const qint64 numDoc = header().value(u"num_doc").toLongLong();
    if (replacing)
        removeOrganisationsMissing(numDoc);
    for (const TSzvKOrg& organisation : m_organisations) {
        const qint64 numOrg = placeOrganisation(numDoc, organisation);
        // Two ids meet here: organisation.num_org is the reading's and picks the lines from
        // memory, numOrg is the table's and keys them in storage.
        m_formLines->write({numDoc, numOrg}, withBlankDates(linesOf(m_lines, organisation.num_org)), replacing);
    }
    storeTotals(numDoc);
}

qint64 SzvKLoader::placeOrganisation(qint64 numDoc, const TSzvKOrg& organisation)
{
    DbfTable& rows = organisations();
    // Qualified, since the plain name would find this member function and hide the free one. It
    // settles the record for the document and n_zap; the fields are then written, and num_org is
    // read back from that record.
    vorn::placeOrganisation(rows, m_organisationIds, numDoc, organisation.n_zap);
    writeFields(rows, {{u"n_zap"_s, organisation.n_zap}, {u"vid"_s, organisation.vid}, {u"name"_s, organisation.name}});
    rows.post();
    return rows.value(u"num_org").toLongLong();
}

// Organisations are matched by n_zap. With 1, 2 and 3 stored and a document that has 1 and 3,
// number 2 goes together with its lines.
void SzvKLoader::removeOrganisationsMissing(qint64 numDoc)
{
    QSet<int> read;
    for (const TSzvKOrg& organisation : m_organisations)
        read.insert(organisation.n_zap);
    DbfTable& rows = organisations();
    rows.setRangeValues({numDoc}, {numDoc});
    rows.first();
    while (!rows.eof()) {
        if (read.contains(static_cast<int>(rows.value(u"n_zap").toLongLong()))) {
            rows.next();
            continue;
        }
        // The lines go first, while the row still gives the num_org that keys them. After the
        // row's removal the loop does not step on: it counts on the table standing at the
        // following row.
        m_formLines->remove({numDoc, rows.value(u"num_org").toLongLong()});
        rows.remove();
    }
    rows.cancelRange();
}

void SzvKLoader::storeTotals(qint64 numDoc)
{
    // Worked out from the records as stored, so this must follow the writing of every
    // organisation's lines.
    const std::optional<ServiceTotals> totals =
        computeServiceTotals(m_serviceRecords->read(numDoc));
    if (!totals) {
        // No periods of activity: the header keeps its zeros, and a replaced document's totals go.
        storePreferenceTotals(m_totals, numDoc, {});
        return;
    }
    // The header was already posted before its lines were written, so it is opened again on the
    // same record for the totals.
    header().edit();
    writeFields(header(), {{u"s_y"_s, totals->total.years}, {u"s_m"_s, totals->total.months},
                           {u"s_d"_s, totals->total.days}});
    header().post();
    storePreferenceTotals(m_totals, numDoc, totals->preferences);
}

QString SzvKLoader::loadedLine() const
{
    return u"Информация. СЗВ-K загружена."_s;
}

QString SzvKLoader::skippedLine() const
{
    return u"Информация. СЗВ-K пропущена."_s;
}

} // namespace vorn
