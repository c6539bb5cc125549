#pragma once

#include <QDate>
#include <optional>

namespace vorn {

// A length of service in years, months and days, months counted as 30 days. A length
// from kol_stag, or a total of such lengths by Summa_stag, has months 0–11 and days 0–29.
struct ServiceLength
{
    int years = 0;
    int months = 0;
    int days = 0;

    friend bool operator==(const ServiceLength&, const ServiceLength&) = default;
};

// The length of the period from begin to end, both days included, from the day, month and
// year numbers alone (a borrowed month is worth 30 days, a 31st day is dropped). Nothing
// when end is before begin. A blank date counts as 30.12.1899.
std::optional<ServiceLength> kol_stag(const QDate& begin, const QDate& end);

// Adds a length to a running total, carrying 30 days into a month and 12 months into a year.
void Summa_stag(ServiceLength& total, const ServiceLength& length);

} // namespace vorn
