#pragma once

#include "tests/export2010/Szv6Fixture.h"
#include "tests/support/shell/TestBase.h"

namespace vorn::test {

// The formation dates of the golden ADV-10 and ADV-11 packets.
inline const QDate kAdv10FormationDate(2001, 4, 20);
inline const QDate kAdv11FormationDate(2006, 3, 1);
// The golden packets of packet number 7: ADV-10 of 2001, ADV-11 of 2005.
inline const QString kAdv10File = QStringLiteral("PFR-700-Y-2001-ORG-087-001-000123-DCK-00007-DPT-000000-DCK-00000.XML");
inline const QString kAdv11File = QStringLiteral("PFR-700-Y-2005-ORG-087-001-000123-DCK-00000-DPT--DCK-00007.XML");

// ADV-10 sheets of 2001: quarter 1 holds category "02" with no month at all, stored before
// category "01", whose months are present by amounts, by a headcount alone or not at all with
// a tariff sign alone, and whose totals are not the sums of its months. Quarter 2 and 2002
// hold rows no forming of quarter 1 takes; quarter 3 has none.
inline void writeExampleAdv10(const Szv6Rows& rows)
{
    using namespace Qt::StringLiterals;
    rows.append(u"adv10.dbf"_s, {{u"period"_s, 2001}, {u"kvartal"_s, 1}, {u"kateg"_s, u"02"_s}, {u"kol_p"_s, 1},
                                 {u"kol_szv"_s, 0}, {u"d_zapol"_s, QDate(2001, 4, 11)}, {u"regr_01"_s, u"М"_s}});
    rows.append(u"adv10.dbf"_s,
                {{u"period"_s, 2001}, {u"kvartal"_s, 1}, {u"kateg"_s, u"01"_s}, {u"kol_p"_s, 2}, {u"kol_szv"_s, 15},
                 {u"zadol_end"_s, 12.5}, {u"d_zapol"_s, QDate(2001, 4, 10)},
                 // January: every column.
                 {u"sum_01"_s, 1000.5}, {u"netr_01"_s, 100}, {u"nach_01"_s, 280.14}, {u"perech_01"_s, 200},
                 {u"chisl_01"_s, 3}, {u"regr_01"_s, u"М"_s},
                 // February: a headcount and no tariff sign; March: a tariff sign only.
                 {u"chisl_02"_s, 2}, {u"regr_03"_s, u"Р"_s},
                 // April, May and December: sick-leave pay, an accrual, a negative transfer alone.
                 {u"netr_04"_s, 5}, {u"nach_05"_s, 1.5}, {u"perech_12"_s, -7},
                 {u"sum"_s, 5000}, {u"netr"_s, 123.45}, {u"nach"_s, 999.99}, {u"perech"_s, -7}});
    rows.append(u"adv10.dbf"_s, {{u"period"_s, 2001}, {u"kvartal"_s, 2}, {u"kateg"_s, u"03"_s}, {u"sum"_s, 1}});
    rows.append(u"adv10.dbf"_s, {{u"period"_s, 2002}, {u"kvartal"_s, 1}, {u"kateg"_s, u"04"_s}, {u"sum"_s, 1}});
}

// The payer categories of 2001 and of 2002-2009 and ADV-11 sheets:
// - 2005: known category and additional tariff; start debts of 2004 and 2005 and a zero row
//   of 2003; payments whose amounts cancel out; only a zero end debt;
// - 2006: unknown category and tariff, no tariff sign, nothing accrued, and as its only end
//   debt a row of period 0;
// - 2007: a start debt and no header row.
inline void writeExampleAdv11(const testing::TestBase& base, const Szv6Rows& rows)
{
    using namespace Qt::StringLiterals;
    base.fill(u"kat_pl.dbf"_s, {u"kod_kat"_s, u"sname"_s, u"period"_s, u"doptarif"_s},
              {{u"01"_s, u"ОБЩИЙ ТАРИФ 2001"_s, 2, 0},
               {u"01"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s, 3, 0},
               {u"14"_s, u"ЛЕТНЫЙ ЭКИПАЖ"_s, 3, 1},
               {u"77"_s, u"ТАРИФ 2001"_s, 2, 1}});
    const auto header = [&rows](int year, const Row& more) {
        Row row = {{u"year"_s, year}, {u"tip"_s, 2}, {u"period"_s, year}};
        row += more;
        rows.append(u"adv11.dbf"_s, row);
    };
    const auto amounts = [&rows](int year, int tip, int period, double strah, double nakop, double dop) {
        rows.append(u"adv11.dbf"_s, {{u"year"_s, year}, {u"tip"_s, tip}, {u"period"_s, period}, {u"strah"_s, strah},
                                     {u"nakop"_s, nakop}, {u"dop"_s, dop}});
    };
    header(2005, {{u"kateg"_s, u"01"_s}, {u"doptarif"_s, u"14"_s}, {u"kol_p"_s, 3}, {u"kol_szv"_s, 25},
                  {u"regr"_s, u"Р"_s}, {u"tip_adv"_s, u"ПОЛНАЯ"_s}, {u"d_form"_s, QDate(2006, 2, 10)},
                  {u"d_zapol"_s, QDate(2006, 2, 11)}, {u"strah"_s, 12000.5}, {u"nakop"_s, 3000}});
    amounts(2005, 1, 2005, 50.25, 10, 5);
    amounts(2005, 1, 2003, 0, 0, 0);
    amounts(2005, 1, 2004, 100, 0, 0);
    amounts(2005, 3, 2004, 100, 0, 0);
    amounts(2005, 3, 2005, -100, 0, 0);
    amounts(2005, 4, 2005, 0, 0, 0);
    header(2006, {{u"kateg"_s, u"99"_s}, {u"doptarif"_s, u"77"_s}, {u"tip_adv"_s, u"МЕЖРАСЧЕТНАЯ"_s},
                  {u"d_form"_s, QDate(2007, 1, 15)}, {u"d_zapol"_s, QDate(2007, 1, 16)}});
    amounts(2006, 4, 0, 5, 0, 0);
    amounts(2007, 1, 2007, 5, 0, 0);
}

// The employer of the golden ADV-11 packets: in a department without a number.
inline void writeAdv11Department(IniFile& databaseIni)
{
    using namespace Qt::StringLiterals;
    ASSERT_TRUE(databaseIni.writeString(u"Rekviz"_s, u"Podr_name"_s, u"ЦЕХ 1"_s));
}

} // namespace vorn::test
