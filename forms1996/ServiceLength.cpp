#include "forms1996/ServiceLength.h"

#include "platform/text/Dates.h"

namespace vorn {

std::optional<ServiceLength> kol_stag(const QDate& begin, const QDate& end)
{
    const QDate b = isBlankDate(begin) ? zeroDate() : begin;
    const QDate e = isBlankDate(end) ? zeroDate() : end;
    if (e < b)
        return std::nullopt;

    int endYear = e.year();
    int endMonth = e.month();
    ServiceLength length;
    length.days = e.day() - b.day();
    if (length.days < 0) {
        length.days += 30;
        --endMonth;
    }
    length.months = endMonth - b.month();
    if (length.months < 0) {
        length.months += 12;
        --endYear;
    }
    length.years = endYear - b.year();
    ++length.days;
    if (length.days >= 30) {
        length.days = 0;
        ++length.months;
    }
    if (length.months == 12) {
        length.months = 0;
        ++length.years;
    }
    return length;
}

void Summa_stag(ServiceLength& total, const ServiceLength& length)
{
    total.days += length.days;
    total.months += length.months;
    total.years += length.years;
    if (total.days >= 30) {
        total.days -= 30;
        ++total.months;
    }
    if (total.months >= 12) {
        total.months -= 12;
        ++total.years;
    }
}

} // namespace vorn
