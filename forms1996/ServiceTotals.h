#pragma once

#include "forms1996/ServiceLength.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class Dataset;

// The kinds of preferential service an SZV-K record totals (the `tip` of szvk_st.dbf).
enum class PreferenceKind { Territorial = 1, Special = 2, LongService = 3 };

// A period of service as the totals see it: its dates and its three codes (empty: none).
struct ServicePeriod {
    QDate begin;
    QDate end;
    QString territorial; // ter_us
    QString special;     // us_tr
    QString longService; // v_let
};

// A main period with its extra preferential periods, in their number order.
struct MainServicePeriod {
    ServicePeriod period;
    std::vector<ServicePeriod> extra;
};

// An organisation of a record with its main periods in their number order.
struct ServiceOrganisation {
    std::vector<MainServicePeriod> periods;
};

// The total of one kind and code.
struct PreferenceTotal {
    PreferenceKind kind = PreferenceKind::Territorial;
    QString code; // at most 10 characters, as the key holds it
    ServiceLength length;

    friend bool operator==(const PreferenceTotal&, const PreferenceTotal&) = default;
};

struct ServiceTotals {
    ServiceLength total;                  // of the main periods only
    std::vector<PreferenceTotal> preferences; // in the order their kind and code were first met
};

// The total service and the preferential totals of a record, its organisations and periods
// given in number order: each main period adds its length to the total, and every period,
// main or extra, adds its own length to the total of each code it carries (an extra period
// bearing its main period's code adds the same length twice there). A period whose end
// precedes its begin adds nothing but still makes its codes' totals appear. Nothing for a
// record without organisations: its stated total stands.
std::optional<ServiceTotals> computeServiceTotals(const std::vector<ServiceOrganisation>& organisations);

// The same over a record's lines as a printed form lists them, every main period first and
// then every extra period, the codes' totals in that order of first meeting.
ServiceTotals computeLineTotals(const std::vector<ServicePeriod>& mains, const std::vector<ServicePeriod>& extras);

// The organisations of SZV-K records with their main and extra periods, read in number order
// from the tables of the base folder through cursors of its own, opened once for the records
// of a run. Throws DatasetError.
class ServiceRecordReader {
public:
    explicit ServiceRecordReader(const QString& folder);
    ~ServiceRecordReader();
    ServiceRecordReader(const ServiceRecordReader&) = delete;
    ServiceRecordReader& operator=(const ServiceRecordReader&) = delete;

    std::vector<ServiceOrganisation> read(qint64 record);

private:
    struct Tables;
    std::unique_ptr<Tables> m_tables;
};

// The same for one record.
std::vector<ServiceOrganisation> readServiceRecord(const QString& folder, qint64 record);

// Brings the totals rows of a record in szvk_st.dbf (`totals`, open on its tag num_tip) in
// line with the computed totals: a row whose kind and code no total has goes, a total finds
// its row or gets a new one, and the length is written. The dataset is left ranged to the
// record's rows. Throws DatasetError.
void storePreferenceTotals(Dataset& totals, qint64 record, const std::vector<PreferenceTotal>& preferences);

} // namespace vorn
