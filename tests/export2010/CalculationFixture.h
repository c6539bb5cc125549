/*
 * Fills a test base with the data that calculation exports read: employer settings in the
 * database's ini file and calculation rows in its dbf tables. The two functions share no state, so
 * either can run first, and a test needing both sources calls both. Within the tables, a
 * calculation is one header row, and its tariff, person and period rows join it through the same
 * num_doc. The figures are fixed, so expected output can be worked out from them by hand.
 */
#pragma once

#include "PacketFixture.h"
#include "Szv6Fixture.h"

#include "export2010/CalculationPackets.h"
#include "tests/support/shell/TestBase.h"

#include <QDir>
#include <QTemporaryDir>

namespace vorn::test {

// The calculations of the examples in a base: an organisation's RSV-1 of 2011, period 6, tariff
// "01" with two tariff rows, two disabled workers, the conditions of the reduced tariff and a
// debt of 2009; an entrepreneur's RSV-1 of the same year, period 12, with nothing but section 1
// filled; an RSV-2 with two farm members and two activity periods; an RV-3 with debt lines.
// The example employer with every key the calculations write.
inline void writeCalculationEmployer(IniFile& databaseIni)
{
    using namespace Qt::StringLiterals;
    // Runs first so that a Rekviz key written by both ends up with the value from the list below.
    writeEmployer(databaseIni);
    // OGRN and OGRNIP are both present, so one set of settings serves the organisation's and the
    // entrepreneur's calculations alike.
    const QList<std::pair<QString, QString>> keys = {
        {u"TFOMS"_s, u"52001234"_s},   {u"OGRN"_s, u"1025200000001"_s}, {u"OGRNIP"_s, u"123456"_s},
        {u"OKATO"_s, u"22401000000"_s}, {u"OKVED"_s, u"52.11"_s},       {u"OKPO"_s, u"12345678"_s},
        {u"OKOPF"_s, u"65"_s},          {u"OKFS"_s, u"16"_s},           {u"Tel"_s, u"12-34-56"_s},
        {u"Index"_s, u"603000"_s},      {u"Region"_s, u"НИЖЕГОРОДСКАЯ обл"_s},
        {u"Gorod"_s, u"НИЖНИЙ НОВГОРОД г"_s}, {u"Street"_s, u"МАКСИМА ГОРЬКОГО ул"_s},
        {u"Dom"_s, u"Д. 12"_s},         {u"Korp"_s, u"КОРП. 2"_s},      {u"Flat"_s, u"КВ. 7"_s},
        {u"Family_pred"_s, u"СОКОЛОВ"_s}, {u"Name_pred"_s, u"ИГОРЬ"_s}, {u"Father_pred"_s, QString()},
    };
    // A failed write makes ASSERT_TRUE return from this function at once: later keys stay
    // unwritten and the test is marked failed, but the caller carries on. The macro also requires
    // the function to return void.
    for (const auto& [key, value] : keys)
        ASSERT_TRUE(databaseIni.writeString(u"Rekviz"_s, key, value));
}

// Each call appends, so calling it twice on one base doubles the rows. A new child row must repeat
// the num_doc of its header; numbers are distinct within each header table.
inline void writeExampleCalculations(const Szv6Rows& rows)
{
    using namespace Qt::StringLiterals;
    // Fractions here make the order of rounding visible: s_141_3, s_142_3 and s_143_3 add up to
    // 6001.2, or 6001 when rounded at the end, but to 6000 when each is rounded first. s_100_4 is
    // negative, so signs are exercised too.
    Row rsv1 = {{u"num_doc"_s, 7},      {u"year"_s, 2011},          {u"period"_s, 6},
                {u"korr"_s, 0},         {u"tarif"_s, u"01"_s},      {u"kol_zl"_s, 12},
                {u"chislen"_s, 11},     {u"kol_list"_s, 2},         {u"tip_plat"_s, u"2"_s},
                {u"fam_predst"_s, u"ОРЛОВ"_s}, {u"nam_predst"_s, u"ЮРИЙ"_s}, {u"fat_predst"_s, u"ЛЬВОВИЧ"_s},
                {u"tip_dok"_s, u"ПРОЧЕЕ"_s}, {u"naimen_dok"_s, u"ДОВЕРЕННОСТЬ"_s}, {u"nomer"_s, u"15"_s},
                {u"d_vid"_s, QDate(2011, 1, 11)}, {u"kem_vid"_s, u"ДИРЕКТОР"_s},
                {u"s_100_3"_s, 1000.5},  {u"s_100_4"_s, -20.25}, {u"s_120_5"_s, 3.5},
                {u"s_140_3"_s, 9000},    {u"s_141_3"_s, 3000.4}, {u"s_142_3"_s, 3000.4}, {u"s_143_3"_s, 0.4},
                {u"s_241_3"_s, 5000.3},  {u"s_241_4"_s, 1500.2}, {u"s_242_3"_s, 1500.2}, {u"s_243_3"_s, 500.5},
                {u"s_244_3"_s, 200.25},  {u"s_341_3"_s, 100.3},  {u"s_391_3"_s, 100.3},  {u"s_391_6"_s, 7.5},
                {u"s_301_3"_s, 2500},    {u"s_302_3"_s, 1500},   {u"s_311_3"_s, 100},    {u"s_314_3"_s, 50},
                {u"s_317_3"_s, 25.5},    {u"s_351_3"_s, 800},    {u"s_361_3"_s, 10},     {u"s_364_3"_s, 20},
                {u"s_421_3"_s, 7},       {u"s_422_3"_s, 3},      {u"s_421_4"_s, 7},      {u"s_422_4"_s, 7},
                {u"s_422_6"_s, 1},       {u"s_510_3"_s, 1000},   {u"s_520_3"_s, 1500},   {u"s_510_4"_s, 0.4}};
    rows.append(u"rsv1.dbf"_s, rsv1);
    // Tariff "03" is stored before "01", so table order differs from code order. The rows differ
    // only in tariff, s_201_3 and s_241_3, the last being 14% of the paid sum: 56 for 400 and
    // 4200.07 for 30000.5. Writing 400.0 keeps both pairs of one type, which the braced list needs
    // to compile.
    for (const auto& [tarif, paid] : {std::pair{u"03"_s, 400.0}, std::pair{u"01"_s, 30000.5}}) {
        rows.append(u"rsv1ras.dbf"_s, {{u"num_doc"_s, 7}, {u"tarif2"_s, tarif}, {u"s_201_3"_s, paid},
                                       {u"s_202_3"_s, 1000}, {u"s_211_3"_s, 100}, {u"s_214_3"_s, 10},
                                       {u"s_215_3"_s, 20}, {u"s_217_3"_s, 30}, {u"s_218_3"_s, 40},
                                       {u"s_201_4"_s, 0.5}, {u"s_241_3"_s, paid * 0.14}});
    }
    // The surnames are stored in reverse alphabetical order. Both workers have 1000.4 in sum0:
    // 2001 if the total is rounded, 2000 if each is.
    rows.append(u"rsv1zl.dbf"_s, {{u"num_doc"_s, 7}, {u"family"_s, u"ЯКОВЛЕВ"_s}, {u"name"_s, u"ПАВЕЛ"_s},
                                  {u"father"_s, u"ИЛЬИЧ"_s}, {u"d_vid"_s, QDate(2010, 5, 1)},
                                  {u"d_deyst"_s, QDate(2012, 4, 30)}, {u"sum0"_s, 1000.4}, {u"sum3"_s, 333.5}});
    // Carries no patronymic and no certificate dates, unlike the row before it.
    rows.append(u"rsv1zl.dbf"_s, {{u"num_doc"_s, 7}, {u"family"_s, u"АНИСИМОВА"_s}, {u"name"_s, u"ОЛЬГА"_s},
                                  {u"sum0"_s, 1000.4}, {u"sum3"_s, 0.5}});
    // No rsv1ras or rsv1zl row has num_doc 8, which gives the case of a header without children.
    rows.append(u"rsv1.dbf"_s, {{u"num_doc"_s, 8}, {u"year"_s, 2011}, {u"period"_s, 12}, {u"korr"_s, 5},
                                {u"tarif"_s, u"02"_s}, {u"kol_zl"_s, 1}, {u"chislen"_s, 1}, {u"s_100_3"_s, 10},
                                {u"s_140_3"_s, 30}, {u"s_510_3"_s, 0.4}});
    // Unlike the rsv1 rows, this one sets no period; korr has two digits.
    rows.append(u"rsv2.dbf"_s, {{u"num_doc"_s, 3},  {u"year"_s, 2011},  {u"korr"_s, 12}, {u"kol_zl"_s, 2},
                                {u"kol_list"_s, 1}, {u"s_100_3"_s, 10}, {u"s_110_3"_s, 2.5}, {u"s_140_3"_s, 5},
                                {u"s_110_4"_s, 1000.4}, {u"s_140_6"_s, 20.01}, {u"s_510_4"_s, 300},
                                {u"s_520_4"_s, 120}, {u"tip_plat"_s, u"1"_s}, {u"fam_predst"_s, u"СОКОЛОВ"_s}});
    rows.append(u"rsv2zl.dbf"_s, {{u"num_doc"_s, 3}, {u"family"_s, u"СОКОЛОВА"_s}, {u"name"_s, u"ВЕРА"_s},
                                  {u"father"_s, u"ПЕТРОВНА"_s}, {u"snils"_s, u"112-233-445 95"_s},
                                  {u"year_birth"_s, 1970}, {u"d_beg"_s, QDate(2011, 1, 1)},
                                  {u"d_end"_s, QDate(2011, 12, 31)}, {u"sum_str"_s, 100.4}, {u"sum_nak"_s, 50.5}});
    // Leaves out the patronymic, snils, birth year and sum_nak that the first member has, and sets
    // sum_ff instead. Its surname sorts before the first member's although it is stored second.
    rows.append(u"rsv2zl.dbf"_s, {{u"num_doc"_s, 3}, {u"family"_s, u"БЕЛОВ"_s}, {u"name"_s, u"ИВАН"_s},
                                  {u"d_beg"_s, QDate(2011, 3, 1)}, {u"d_end"_s, QDate(2011, 12, 31)},
                                  {u"sum_str"_s, 100.4}, {u"sum_ff"_s, 7.5}});
    // The later period is stored first. June lies between the two, so they do not form one
    // continuous span.
    rows.append(u"rsv2p.dbf"_s, {{u"num_doc"_s, 3}, {u"d_beg"_s, QDate(2011, 7, 1)}, {u"d_end"_s, QDate(2011, 12, 31)}});
    rows.append(u"rsv2p.dbf"_s, {{u"num_doc"_s, 3}, {u"d_beg"_s, QDate(2011, 1, 1)}, {u"d_end"_s, QDate(2011, 5, 31)}});
    // An RSV-2 without members: only section 1, its line 110 computed for a head born in 1966.
    rows.append(u"rsv2.dbf"_s,
                {{u"num_doc"_s, 4}, {u"year"_s, 2011}, {u"korr"_s, 0}, {u"kol_zl"_s, 3}, {u"year_birth"_s, 1966}});
    // The three decimals of the negative s_141_3 go beyond kopecks: -3.333 is -3.33 at two places.
    // s_200_6 holds a single kopeck, which whole roubles would lose.
    rows.append(u"rv3.dbf"_s, {{u"num_doc"_s, 21},      {u"year"_s, 2011},       {u"period"_s, 3},
                               {u"korr"_s, 5},          {u"tarif"_s, u"01"_s},   {u"kol_zl"_s, 4},
                               {u"kol_list"_s, 0},      {u"s_100_3"_s, 5},       {u"s_110_3"_s, 2.5},
                               {u"s_111_3"_s, 10.1},    {u"s_112_3"_s, 20.2},    {u"s_140_3"_s, 1},
                               {u"s_141_3"_s, -3.333},  {u"s_200_3"_s, 12345.5}, {u"s_200_6"_s, 0.01},
                               {u"s_510_3"_s, 100},     {u"s_520_3"_s, 30},      {u"tip_dok"_s, u"ПАСПОРТ"_s},
                               {u"ser1"_s, u"IV"_s},    {u"ser2"_s, u"ЖЖ"_s}});
    // Not selected: another correction of the organisation's calculation.
    rows.append(u"rsv1.dbf"_s, {{u"num_doc"_s, 9}, {u"year"_s, 2011}, {u"period"_s, 6}, {u"korr"_s, 1},
                                {u"tarif"_s, u"01"_s}});
}

} // namespace vorn::test
