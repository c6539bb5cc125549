#pragma once

#include <QList>

namespace vorn {

// The totals of an ADV-10 summary sheet.
class Adv10Totals {
public:
    // Earnings and sick-leave pay: the months add up.
    static double sum(const QList<double>& months);
    // Accrued and transferred contributions: each month already holds the amount from January
    // on, so the total is the largest month, and never below 0.
    static double cumulative(const QList<double>& months);
    static double endDebt(double startDebt, double accrued, double transferred);
};

} // namespace vorn
