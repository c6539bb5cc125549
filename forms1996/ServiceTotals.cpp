/*
 * Sums lengths of service overall and per preferential code, reads the periods behind those sums
 * from three linked tables, and writes the code totals back as rows. The reader's nested scan
 * fills plain structures, the summing functions work on these without touching a table, and the
 * store step takes a dataset the caller has opened. Both summing functions share one helper that
 * extends the code totals and returns the period's length, so the caller decides whether that
 * length also enters the overall total.
 */
#include "forms1996/ServiceTotals.h"

#include "platform/data/DbfDataset.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

constexpr qsizetype kCodeWidth = 10;

// A linear search keeps the totals in the order of first meeting, which a sorted container would
// lose. Codes are compared after the cut to the key's width, so two codes that differ only from
// the eleventh character on share one total.
void addTo(std::vector<PreferenceTotal>& totals, PreferenceKind kind, const QString& code,
           const ServiceLength& length)
{
    if (code.isEmpty())
        return;
    const QString key = code.left(kCodeWidth);
    const auto found = std::find_if(totals.begin(), totals.end(), [&](const PreferenceTotal& t) {
        return t.kind == kind && t.code == key;
    });
    if (found != totals.end())
        Summa_stag(found->length, length);
    else
        totals.push_back({kind, key, length});
}

ServiceLength addPeriod(std::vector<PreferenceTotal>& totals, const ServicePeriod& period)
{
    // Without a length from kol_stag the period counts as zero, yet the calls below still run, so
    // its codes get their entries.
    const ServiceLength length = kol_stag(period.begin, period.end).value_or(ServiceLength{});
    addTo(totals, PreferenceKind::Territorial, period.territorial, length);
    addTo(totals, PreferenceKind::Special, period.special, length);
    addTo(totals, PreferenceKind::LongService, period.longService, length);
    return length;
}

ServicePeriod periodOf(const Dataset& row)
{
    // Positional initialisation: the order here has to follow the members of ServicePeriod, and
    // the three strings could be swapped without a compile error.
    return {row.asDate(u"d_beg"_s), row.asDate(u"d_end"_s), row.asString(u"ter_us"_s), row.asString(u"us_tr"_s),
            row.asString(u"v_let"_s)};
}

void openRanged(DbfDataset& rows, const QString& folder, const QString& table)
{
    rows.open(folder, table);
    rows.setIndexName(u"num_nzap"_s);
}

} // namespace

std::optional<ServiceTotals> computeServiceTotals(const std::vector<ServiceOrganisation>& organisations)
{
    // No value is different from a zero total: organisations without periods still give a
    // ServiceTotals of zero length.
    if (organisations.empty())
        return std::nullopt;
    ServiceTotals totals;
    for (const ServiceOrganisation& organisation : organisations) {
        for (const MainServicePeriod& main : organisation.periods) {
            // A main period of 2 years and its extra period of 1 year, both with code X, give a
            // total of 2 years and 3 years for X.
            Summa_stag(totals.total, addPeriod(totals.preferences, main.period));
            for (const ServicePeriod& extra : main.extra)
                addPeriod(totals.preferences, extra);
        }
    }
    return totals;
}

ServiceTotals computeLineTotals(const std::vector<ServicePeriod>& mains, const std::vector<ServicePeriod>& extras)
{
    ServiceTotals totals;
    for (const ServicePeriod& main : mains)
        Summa_stag(totals.total, addPeriod(totals.preferences, main));
    for (const ServicePeriod& extra : extras)
        addPeriod(totals.preferences, extra);
    return totals;
}

struct ServiceRecordReader::Tables {
    DbfDataset organisations;
    DbfDataset periods;
    DbfDataset extra;
};

ServiceRecordReader::ServiceRecordReader(const QString& folder)
    : m_tables(std::make_unique<Tables>())
{
    openRanged(m_tables->organisations, folder, u"szvk_org.dbf"_s);
    openRanged(m_tables->periods, folder, u"szvks.dbf"_s);
    openRanged(m_tables->extra, folder, u"szvkl.dbf"_s);
}

ServiceRecordReader::~ServiceRecordReader() = default;

std::vector<ServiceOrganisation> ServiceRecordReader::read(qint64 record)
{
    DbfDataset& organisations = m_tables->organisations;
    DbfDataset& periods = m_tables->periods;
    DbfDataset& extra = m_tables->extra;
    std::vector<ServiceOrganisation> read;
    // The loops call no first(), so they rely on setRange placing the cursor on the first row of
    // the range.
    organisations.setRange({record}, {record});
    for (; !organisations.eof(); organisations.next()) {
        // The reference stays valid because nothing is added to `read` until the next pass.
        ServiceOrganisation& organisation = read.emplace_back();
        const qint64 id = organisations.asInteger(u"num_org"_s);
        periods.setRange({id}, {id});
        for (; !periods.eof(); periods.next()) {
            MainServicePeriod& main = organisation.periods.emplace_back();
            main.period = periodOf(periods);
            const qint64 period = periods.asInteger(u"num_doc2"_s);
            // Ranged anew for each main period by its num_doc2, so the extra rows land under the
            // period they belong to.
            extra.setRange({period}, {period});
            for (; !extra.eof(); extra.next())
                main.extra.push_back(periodOf(extra));
        }
    }
    return read;
}

std::vector<ServiceOrganisation> readServiceRecord(const QString& folder, qint64 record)
{
    return ServiceRecordReader(folder).read(record);
}

void storePreferenceTotals(Dataset& totals, qint64 record, const std::vector<PreferenceTotal>& preferences)
{
    const auto computed = [&](const Dataset& row) {
        const auto kind = static_cast<PreferenceKind>(row.asInteger(u"tip"_s));
        const QString code = row.asString(u"kod"_s);
        return std::any_of(preferences.begin(), preferences.end(),
                           [&](const PreferenceTotal& p) { return p.kind == kind && p.code == code; });
    };
    totals.setRange({record}, {record});
    // The cursor is advanced only past a kept row; after remove the loop tests the current row
    // again, so a next() there would skip one.
    while (!totals.eof()) {
        if (computed(totals))
            totals.next();
        else
            totals.remove();
    }
    // The range is lifted before the search by the full key of record, kind and code.
    totals.cancelRange();
    for (const PreferenceTotal& p : preferences) {
        const int kind = static_cast<int>(p.kind);
        if (totals.findKey({record, kind, p.code})) {
            totals.edit();
        } else {
            totals.append();
            totals.setValue(u"num_doc"_s, record);
            totals.setValue(u"tip"_s, kind);
            totals.setValue(u"kod"_s, p.code);
        }
        totals.setValue(u"s_y"_s, p.length.years);
        totals.setValue(u"s_m"_s, p.length.months);
        totals.setValue(u"s_d"_s, p.length.days);
        totals.post();
    }
    totals.setRange({record}, {record});
}

} // namespace vorn
