#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace vorn {

// The generation of documents a payer category belongs to (the `period` of kat_pl.dbf).
enum class CategoryGroup {
    Years1996To2000 = 1,
    Year2001 = 2,
    Years2002To2009 = 3,
    Calculations2010 = 4, // tariff codes of the RSV-1 and RV-3 calculations
    Forms2010 = 5,        // categories of the SZV-6 and SPV-1 forms
};

struct PayerCategory
{
    qint64 kod = 0;
    QString kod_kat;
};

// The rates of one category for one year: a row of maximum.dbf.
struct CategoryRates
{
    // The fields of one birth group, the N of strahN, nakopN, s_strahN, s_nakopN.
    struct Group
    {
        double strah = 0;   // per cent of the base, insurance part
        double nakop = 0;   // per cent of the base, accumulative part
        double s_strah = 0; // fixed amounts added
        double s_nakop = 0;
    };

    qint64 kod_regr = 0; // the scale of this row in regres.dbf
    std::array<Group, 3> groups;
    double gr_vznos = 0; // cap of the contribution base, from 2010
    double min_trud = 0; // minimum monthly wage at the start of the year, from 2010

    // n is 1, 2 or 3.
    const Group& group(int n) const { return groups.at(std::size_t(n - 1)); }
};

// One band of a regressive scale: a row of regres.dbf. A base above n_gr and, unless
// v_gr is 0, not above v_gr falls into it.
struct ScaleBand
{
    struct Group
    {
        double strah = 0;   // fixed amounts of the band
        double strah_p = 0; // per cent of the part of the base above n_gr
        double nakop = 0;
        double nakop_p = 0;
    };

    double n_gr = 0;
    double v_gr = 0;
    std::array<Group, 3> groups;

    const Group& group(int n) const { return groups.at(std::size_t(n - 1)); }
    bool holds(double base) const { return base > n_gr && (v_gr == 0 || base <= v_gr); }
};

// What the contribution rules read of the payer categories and their tariff tables.
class RateTables
{
public:
    virtual ~RateTables() = default;

    // The category of the group whose code is exactly `code` (the first in code order).
    virtual std::optional<PayerCategory> category(CategoryGroup group, const QString& code) const = 0;
    // The rates of the category `kod` for the year.
    virtual std::optional<CategoryRates> rates(qint64 kod, int year) const = 0;
    // The bands of a scale, in the order in which they were entered.
    virtual QList<ScaleBand> scale(qint64 kod_regr) const = 0;
    // The yearly benefit of 2001: the first row of the year, whatever its category.
    virtual std::optional<double> benefit(int year) const = 0;

    // The rates of the category with that code in the group, for the year.
    std::optional<CategoryRates> ratesOf(CategoryGroup group, const QString& code, int year) const
    {
        const auto found = category(group, code);
        return found ? rates(found->kod, year) : std::nullopt;
    }

    // The rate of an additional tariff for the year, strah1 of its category's rates: nothing
    // for an empty code, and nothing when the category or its rates of the year are missing.
    std::optional<double> additionalRate(CategoryGroup group, const QString& code, int year) const
    {
        if (code.isEmpty())
            return std::nullopt;
        const auto found = ratesOf(group, code, year);
        return found ? std::optional(found->group(1).strah) : std::nullopt;
    }
};

} // namespace vorn
