#pragma once

#include <QList>
#include <QString>
#include <array>

namespace vorn {

// The statistics of the SZV-6 forms of one calendar year and reporting period: 21 figures in
// the order of the sheet. Rows 1.1–1.13 (figures 1–13) are of the initial forms, 2.1–2.4
// (14–17) of the corrective ones and 3.1–3.4 (18–21) of the cancelling ones. Figures 12 and 13
// are the accrued and the paid sums (insurance plus accumulative part); all others count forms
// or distinct persons. The SPV-1 forms are not counted.
struct Szv6Statistics
{
    static constexpr int figureCount = 21;
    static constexpr int accruedSum = 12;
    static constexpr int paidSum = 13;

    std::array<double, figureCount> figures{};

    // Figure n, from 1.
    double figure(int n) const { return figures.at(std::size_t(n - 1)); }

    // Reads the figures from the base folder. Throws DatasetError.
    static Szv6Statistics read(const QString& baseFolder, int year, int period);
};

// A total row of the sheet and the rows that make it up, by figure number.
struct SheetTotal
{
    int total;
    QList<int> parts;

    // Whether the parts add up to the total; `figure` gives the whole number of figure n.
    template <class Figure>
    bool addsUp(Figure&& figure) const
    {
        qint64 sum = 0;
        for (int part : parts)
            sum += figure(part);
        return sum == figure(total);
    }
};

// 1.1 of 1.2 and 1.3; 1.4 of the six category rows; 2.1 of 2.2 and 2.3; 3.1 of 3.2 and 3.3.
const std::array<SheetTotal, 4>& sheetTotals();

} // namespace vorn
