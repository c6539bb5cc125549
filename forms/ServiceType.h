#pragma once

#include <QString>

namespace vorn {

class Dataset;

// The type of service of a form, derived from its periods: whether it has preferential
// periods (Tip_szv 1, else 2), whether any grants preferential service (Tip_stag 1, else 2),
// and the last territorial code and coefficient, additional code and long-service ground met.
struct ServiceType
{
    int Tip_szv = 2;
    int Tip_stag = 2;
    QString Ter_us;
    double Koef = 0;
    QString Its_ds;
    QString V_let;

    friend bool operator==(const ServiceType&, const ServiceType&) = default;
};

// Which codes of a preferential row grant preferential service beside its special-conditions
// code, its long-service ground and its coefficient, which always do.
struct PreferentialGrants
{
    bool calculatedService = false; // its_ds
    bool territorial = false;       // ter_us
};

// Takes one preferential row into the type: its codes and coefficient become the last ones
// met (an empty code or a zero coefficient changes nothing), and the grants set Tip_stag 1.
void takePreferentialRow(const Dataset& row, ServiceType& type, PreferentialGrants grants = {});

// Writes the six fields into the header row, which the caller has put into editing.
void storeServiceType(Dataset& header, const ServiceType& type);

} // namespace vorn
