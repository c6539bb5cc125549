/*
 * Builds the XML document of one calculation, RSV-1, RSV-2 or RV-3, from the calculation row, its
 * detail and person rows and the employer's details in the database INI. writeCalculation places
 * the calculation on its first row and picks the writer by kind; the writers share the head,
 * address, pages and confirmation parts. Stored figures are found by line and column through
 * cell(), from whichever row the cursor stands on, so loops over a query rewind it before and
 * after. Totals and balances are computed from unrounded cells and rounded when they are rendered.
 */
#include "calculations/HeadBirthYear.h"
#include "export2010/CalculationAmounts.h"
#include "export2010/CalculationPackets.h"
#include "export2010/PacketFile.h"
#include "persons/Snils.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Numbers.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using namespace amounts;

// [Rekviz] of the database INI, each key read with an empty default.
class Rekviz {
public:
    // Keeps a reference, so the INI file must outlive this object; writeCalculation makes it as a
    // local from its own parameter.
    explicit Rekviz(const IniFile& ini) : m_ini(ini) {}
    // A missing key and an empty one look the same to the callers: both give an empty string,
    // which appendIfSet leaves out.
    QString operator()(const QString& key) const { return m_ini.readString(u"Rekviz"_s, key, QString()); }
    // The kind of employer: "1" an organisation, "2" an entrepreneur.
    QString tip() const { return m_ini.readString(u"Rekviz"_s, u"Tip"_s, u"1"_s); }

private:
    const IniFile& m_ini;
};

// A stored cell of a calculation or tariff row: "s_" + line + "_" + column.
double cell(const Dataset& row, int line, int column)
{
    return row.asFloat(u"s_%1_%2"_s.arg(line).arg(column));
}

// Drops the element altogether when there is no value, where a direct append would pass the empty
// string on.
void appendIfSet(XmlStreamElement parent, const QString& element, const QString& value)
{
    if (!value.isEmpty())
        parent.append(element, value);
}

QString number(qint64 value)
{
    return QString::number(value);
}

// The title's opening: the registration number, correction, period and year.
void writeHead(XmlStreamElement document, const Rekviz& rekviz, const Dataset& calculation, bool withPeriod)
{
    appendIfSet(document, u"РегистрационныйНомерПФР"_s, rekviz(u"Reg_num"_s));
    // Correction 1 becomes 001, and below period 3 becomes 03. A value longer than the width stays
    // whole, since rightJustified does not cut by default.
    document.append(u"НомерКорректировки"_s, calculation.asString(u"korr"_s).rightJustified(3, u'0'));
    // RSV-2 passes false, so its title goes from the correction straight to the year.
    if (withPeriod)
        document.append(u"КодОтчетногоПериода"_s, calculation.asString(u"period"_s).rightJustified(2, u'0'));
    document.append(u"КалендарныйГод"_s, calculation.asString(u"year"_s));
}

// The organisation's codes of the statistics classifiers, each when set.
void writeOrganisationCodes(XmlStreamElement document, const Rekviz& rekviz)
{
    appendIfSet(document, u"КодПоОКПО"_s, rekviz(u"OKPO"_s));
    appendIfSet(document, u"КодПоОКОПФ"_s, rekviz(u"OKOPF"_s));
    appendIfSet(document, u"КодПоОКФС"_s, rekviz(u"OKFS"_s));
}

// The pages of the printed form and of its appendix.
void writePages(XmlStreamElement document, const Dataset& calculation, const CalculationStamp& stamp)
{
    document.append(u"КоличествоСтраниц"_s, number(stamp.pageCount));
    document.append(u"КоличествоЛистовПриложения"_s, calculation.asString(u"kol_list"_s));
}

// The employer's address; the flat number goes as stored after its "КВ." prefix.
void writeAddress(XmlStreamElement document, const Rekviz& rekviz)
{
    RussianAddress address;
    address.index = rekviz(u"Index"_s);
    address.region = rekviz(u"Region"_s);
    address.district = rekviz(u"Rayon"_s);
    address.town = rekviz(u"Gorod"_s);
    address.locality = rekviz(u"Punkt"_s);
    address.street = rekviz(u"Street"_s);
    address.house = rekviz(u"Dom"_s);
    address.building = rekviz(u"Korp"_s);
    address.flat = rekviz(u"Flat"_s);
    TPacketFile::WriteRussianAddress(document.append(u"АдресРегистрации"_s), address, FlatNumber::AsStored);
}

// The title's close: who confirms the details, the representative's document, the fill date.
void writeConfirmation(XmlStreamElement document, const Dataset& calculation, const QString& fillDate)
{
    const QString tipPlat = calculation.asString(u"tip_plat"_s);
    // The name depends on tip_plat: while that is empty neither is written, whatever the name
    // fields hold.
    if (!tipPlat.isEmpty()) {
        document.append(u"ЛицоПодтверждающееСведения"_s, tipPlat);
        TPacketFile::WritePersonName(document, calculation.asString(u"fam_predst"_s),
                                     calculation.asString(u"nam_predst"_s), calculation.asString(u"fat_predst"_s),
                                     u"ФИОлицаПодтверждающегоСведения"_s);
    }
    const QString tipDok = calculation.asString(u"tip_dok"_s);
    // Independent of the block above: the representative's document is written when tip_dok is
    // set, even if tip_plat is empty. Its fields are appended without a test, so blank ones go on
    // as empty strings.
    if (!tipDok.isEmpty()) {
        XmlStreamElement paper = document.append(u"ДокументПодтверждающийПолномочияПредставителя"_s);
        // ПРОЧЕЕ (other) names no document by itself, so the name is taken from naimen_dok.
        paper.append(u"НаименованиеУдостоверяющего"_s,
                     tipDok == u"ПРОЧЕЕ"_s ? calculation.asString(u"naimen_dok"_s) : tipDok);
        paper.append(u"СерияРимскиеЦифры"_s, calculation.asString(u"ser1"_s));
        paper.append(u"СерияРусскиеБуквы"_s, calculation.asString(u"ser2"_s));
        paper.append(u"НомерУдостоверяющего"_s, calculation.asString(u"nomer"_s));
        paper.append(u"ДатаВыдачи"_s, calculation.asString(u"d_vid"_s));
        paper.append(u"КемВыдан"_s, calculation.asString(u"kem_vid"_s));
    }
    document.append(u"ДатаЗаполнения"_s, fillDate);
}

// ---- RSV-1 --------------------------------------------------------------------------------

// The four funds of section 1: ОПС insurance and funded parts, ФФОМС, ТФОМС.
using Funds = std::array<double, 4>;
// The index in this array is the fund's number in storedFunds, accrued and kSumFields as well.
// They must keep one order, or sums would go out under another fund's element.
const std::array<QString, 4> kFundElements = {u"ОПСстраховаяЧасть"_s, u"ОПСнакопительнаяЧасть"_s,
                                              u"СтраховыеВзносыФФОМС"_s, u"СтраховыеВзносыТФОМС"_s};

// A stored line of section 1: the fund k in column k + 2.
Funds storedFunds(const Dataset& calculation, int line)
{
    Funds funds{};
    for (int k = 0; k < 4; ++k)
        funds[k] = cell(calculation, line, k + 3);
    return funds;
}

// Line 110 and its months: what the tariff, disabled-worker and ЕНВД blocks accrued per fund
// in one column.
Funds accrued(const Dataset& calculation, int column)
{
    Funds funds{};
    for (int k = 0; k < 4; ++k)
        funds[k] = cell(calculation, 241 + k, column) + cell(calculation, 341 + k, column)
                   + cell(calculation, 391 + k, column);
    return funds;
}

// The left operand is taken by value and becomes the result, so the caller's funds stay unchanged
// and sums can be chained.
Funds operator+(Funds a, const Funds& b)
{
    for (int k = 0; k < 4; ++k)
        a[k] += b[k];
    return a;
}

// There is no floor at zero: a fund paid beyond what was due shows a negative balance.
Funds operator-(Funds a, const Funds& b)
{
    for (int k = 0; k < 4; ++k)
        a[k] -= b[k];
    return a;
}

// A line of the four funds, each sum rendered whole (RSV-1) or with two decimals (RSV-2).
void writeFundLine(XmlStreamElement parent, const QString& element, int line, const Funds& funds,
                   QString (*rendered)(double) = wholeRoubles)
{
    // The four funds are written even when they are zero; the rounding happens here, in
    // `rendered`, and the sums arrive unrounded.
    XmlStreamElement e = parent.append(element);
    e.append(u"КодСтроки"_s, number(line));
    for (int k = 0; k < 4; ++k)
        e.append(kFundElements[k], rendered(funds[k]));
}

// Lines 110 to 114 or 140 to 144 under their group.
void writeMonthsGroup(XmlStreamElement parent, const QString& group, int firstLine, const std::array<Funds, 4>& lines)
{
    static const std::array<QString, 4> kElements = {u"ВсегоСначалаРасчетногоПериода"_s, u"ПоследниеТриМесяца1"_s,
                                                     u"ПоследниеТриМесяца2"_s, u"ПоследниеТриМесяца3"_s};
    XmlStreamElement e = parent.append(group);
    for (int i = 0; i < 4; ++i)
        writeFundLine(e, kElements[i], firstLine + i, lines[i]);
    writeFundLine(e, u"ПоследниеТриМесяцаИтого"_s, firstLine + 4, lines[1] + lines[2] + lines[3]);
}

void writeRsv1Section1(XmlStreamElement document, const Dataset& c)
{
    XmlStreamElement section = document.append(u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s);
    const Funds line100 = storedFunds(c, 100);
    const Funds line120 = storedFunds(c, 120);
    const std::array<Funds, 4> accruedLines = {accrued(c, 3), accrued(c, 4), accrued(c, 5), accrued(c, 6)};
    // Added before rounding: 10.4, 20.4 and 0.4 make 31.2 and go out as 31, while the three lines
    // themselves show 10, 20 and 0.
    const Funds line130 = line100 + accruedLines[0] + line120;
    writeFundLine(section, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, 100, line100);
    writeMonthsGroup(section, u"НачисленоСначалаРасчетногоПериода"_s, 110, accruedLines);
    writeFundLine(section, u"ДоначисленоСначалаРасчетногоПериода"_s, 120, line120);
    writeFundLine(section, u"ВсегоКуплате"_s, 130, line130);
    writeMonthsGroup(section, u"УплаченоСначалаРасчетногоПериода"_s, 140,
                     {storedFunds(c, 140), storedFunds(c, 141), storedFunds(c, 142), storedFunds(c, 143)});
    writeFundLine(section, u"ОстатокЗадолженностиНаКонецРасчетногоПериода"_s, 150, line130 - storedFunds(c, 140));
}

// A line of sections 2 to 4 by column: 3 the period from its start, 4 to 6 its last months.
using Columns = std::array<double, 4>;

// Columns and Funds are the same array type, so the compiler does not tell four periods of one
// line from four funds. A caller has to pass the right one to writeSums or writeFundLine itself.
Columns columnsOf(const Dataset& row, int line)
{
    return {cell(row, line, 3), cell(row, line, 4), cell(row, line, 5), cell(row, line, 6)};
}

// Combines stored lines column by column: added lines, then subtracted ones.
Columns combine(const Dataset& row, std::initializer_list<int> added, std::initializer_list<int> subtracted = {})
{
    Columns result{};
    for (int line : added)
        for (int i = 0; i < 4; ++i)
            result[i] += cell(row, line, i + 3);
    for (int line : subtracted)
        for (int i = 0; i < 4; ++i)
            result[i] -= cell(row, line, i + 3);
    return result;
}

// Expects the order columnsOf gives, the whole period first and then the three months, and rounds
// to whole roubles at this last step.
void writeSums(XmlStreamElement parent, const Columns& columns)
{
    static const std::array<QString, 4> kElements = {u"СуммаВсегоСначалаРасчетногоПериода"_s,
                                                     u"СуммаПоследние1месяц"_s, u"СуммаПоследние2месяц"_s,
                                                     u"СуммаПоследние3месяц"_s};
    for (int i = 0; i < 4; ++i)
        parent.append(kElements[i], wholeRoubles(columns[i]));
}

// The sums go one level down, into РасчетСумм, whereas writeCountLine and writeRatioLine put their
// values beside the line code.
void writeSumLine(XmlStreamElement parent, const QString& element, int line, const Columns& columns)
{
    XmlStreamElement e = parent.append(element);
    e.append(u"КодСтроки"_s, number(line));
    writeSums(e.append(u"РасчетСумм"_s), columns);
}

// Counts are rounded as they are written, so a stored average of 7.5 goes out as 8.
void writeCountLine(XmlStreamElement parent, const QString& element, int line, const Columns& columns)
{
    static const std::array<QString, 4> kElements = {u"КоличествоЗЛ_Всего"_s, u"КоличествоЗЛ_1месяц"_s,
                                                     u"КоличествоЗЛ_2месяц"_s, u"КоличествоЗЛ_3месяц"_s};
    XmlStreamElement e = parent.append(element);
    e.append(u"КодСтроки"_s, number(line));
    for (int i = 0; i < 4; ++i)
        e.append(kElements[i], number(wholeCount(columns[i])));
}

// part over whole per column, each operand rounded first by `rounded`.
void writeRatioLine(XmlStreamElement parent, const QString& element, int line, const Columns& part,
                    const Columns& whole, double (*rounded)(double))
{
    static const std::array<QString, 4> kElements = {u"УдельныйВес_Всего"_s, u"УдельныйВес_1месяц"_s,
                                                     u"УдельныйВес_2месяц"_s, u"УдельныйВес_3месяц"_s};
    // With the operands rounded first, the percentage follows from the figures shown in the
    // neighbouring lines: 2.6 of 7.5 is taken as 3 of 8 and written as 37.50000. A whole that
    // rounds to 0 gives 0.00000.
    XmlStreamElement e = parent.append(element);
    e.append(u"КодСтроки"_s, number(line));
    for (int i = 0; i < 4; ++i)
        e.append(kElements[i], percentage(rounded(part[i]), rounded(whole[i])));
}

// Gives wholeCount the double(double) signature that writeRatioLine's parameter needs, so counts
// can be passed the way roundUnits is passed for sums.
double countRounded(double x)
{
    return static_cast<double>(wholeCount(x));
}


// The payment lines of a block of sections 2 and 3 whose line codes start at `base` (200, 300,
// 350); the ЕНВД block has no lines 214 and 215 and keeps its article-8 lines at 363 to 365.
void writePaymentLines(XmlStreamElement parent, const Dataset& row, int base)
{
    // The block is known by its base alone; a further block with another base would get the layout
    // of 200 and 300.
    const bool envd = base == 350;
    const int paid1966 = base + 1, paid1967 = base + 2;
    const int free1966 = base + 11, free1967 = base + 12;
    // Base 200 gives 216 with 217 and 218 for the two age groups, base 300 gives 316 to 318, and
    // base 350 gives 363 to 365.
    const int art8All = envd ? base + 13 : base + 16;
    const int art8a = art8All + 1, art8b = art8All + 2;
    // The total lines (base, base + 10 and art8All) are summed from their two age groups and not
    // read from the row, so a total stored there would have no effect.
    writeSumLine(parent, u"ВыплатыИвознаграждения_Всего"_s, base, combine(row, {paid1966, paid1967}));
    writeSumLine(parent, u"ВыплатыИвознаграждения_1966старше"_s, paid1966, columnsOf(row, paid1966));
    writeSumLine(parent, u"ВыплатыИвознаграждения_1967моложе"_s, paid1967, columnsOf(row, paid1967));
    writeSumLine(parent, u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_Всего"_s, base + 10, combine(row, {free1966, free1967}));
    writeSumLine(parent, u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_1966старше"_s, free1966, columnsOf(row, free1966));
    writeSumLine(parent, u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_1967моложе"_s, free1967, columnsOf(row, free1967));
    // Has to be skipped for base 350: there base + 14 and base + 15 are 364 and 365, the article-8
    // lines written just below.
    if (!envd) {
        writeSumLine(parent, u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1966старше"_s, base + 14, columnsOf(row, base + 14));
        writeSumLine(parent, u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1967моложе"_s, base + 15, columnsOf(row, base + 15));
    }
    writeSumLine(parent, u"НеПодлежащиеОбложениюПоСт8_Всего"_s, art8All, combine(row, {art8a, art8b}));
    writeSumLine(parent, u"НеПодлежащиеОбложениюПоСт8_1966старше"_s, art8a, columnsOf(row, art8a));
    writeSumLine(parent, u"НеПодлежащиеОбложениюПоСт8_1967моложе"_s, art8b, columnsOf(row, art8b));
    const int bases = base + 20;
    if (envd) {
        writeSumLine(parent, u"БазаДляНачисленияСтраховыхВзносовНаОПС_1966старше"_s, bases,
                     combine(row, {paid1966}, {free1966, art8a}));
        writeSumLine(parent, u"БазаДляНачисленияСтраховыхВзносовНаОПС_1967моложе"_s, bases + 1,
                     combine(row, {paid1967}, {free1967, art8b}));
    } else {
        writeSumLine(parent, u"БазаДляНачисленияСтраховыхВзносовНаОПС_1966старше"_s, bases,
                     combine(row, {paid1966}, {free1966, base + 14, art8a}));
        writeSumLine(parent, u"БазаДляНачисленияСтраховыхВзносовНаОПС_1967моложе"_s, bases + 1,
                     combine(row, {paid1967}, {free1967, base + 15, art8b}));
    }
    // Lines 214 and 215 lower the pension bases only, not the medical one.
    writeSumLine(parent, u"БазаДляНачисленияСтраховыхВзносовНаОМС"_s, base + 30,
                 combine(row, {paid1966, paid1967}, {free1966, free1967, art8a, art8b}));
}

// Lines 241 to 244 and their counterparts.
void writeAccrualLines(XmlStreamElement parent, const Dataset& row, int first)
{
    static const std::array<QString, 4> kElements = {u"НачисленоНаОПСстраховая"_s, u"НачисленоНаОПСнакопительная"_s,
                                                     u"НачисленоФФОМС"_s, u"НачисленоТФОМС"_s};
    // The step i follows the fund order, from 241 for the insurance part to 244 for ТФОМС, and
    // likewise from 341 and 391. These are stored accruals, not worked out from the bases written
    // before them.
    for (int i = 0; i < 4; ++i)
        writeSumLine(parent, kElements[i], first + i, columnsOf(row, first + i));
}

void writeRsv1Section2(XmlStreamElement document, SqlQuery& tariffRows)
{
    // One section per tariff row, and none when there are no rows. The helpers read the query at
    // its current row, so a section must be complete before next() moves on.
    for (tariffRows.first(); !tariffRows.eof(); tariffRows.next()) {
        XmlStreamElement section = document.append(u"РасчетСтраховыхВзносовПоУстановленномуТарифу"_s);
        section.append(u"КодТарифа"_s, tariffRows.asString(u"tarif2"_s));
        writePaymentLines(section.append(u"РасчетПоТарифу"_s), tariffRows, 200);
        writeAccrualLines(section.append(u"НачисленоСтраховыхВзносовПоТарифу"_s), tariffRows, 241);
    }
    // Leaves the cursor on the first row again for whoever reads this query next.
    tariffRows.first();
}

// Both blocks come from the calculation row, not from the tariff rows, and are written even when
// their lines are all zero, unlike section 4 and the debt section.
void writeRsv1Section3(XmlStreamElement document, const Dataset& c)
{
    XmlStreamElement section = document.append(u"РасчетСтраховыхВзносовПоПониженномуТарифу"_s);
    writePaymentLines(section.append(u"РасчетПоВыплатамРаботникамИнвалидам"_s), c, 300);
    writeAccrualLines(section.append(u"НачисленоСтраховыхВзносовВпользуРаботниковИнвалидов"_s), c, 341);
    writePaymentLines(section.append(u"РасчетПоВыплатамРаботникамЕНВД"_s), c, 350);
    writeAccrualLines(section.append(u"НачисленоСтраховыхВзносовВпользуРаботниковЕНВД"_s), c, 391);
}

// Looks at the period column and the three months after rounding, so a remainder of 0.3 counts as
// zero and does not bring out a section by itself.
bool linesZero(const Dataset& c, std::initializer_list<int> lines)
{
    for (int line : lines)
        for (int column = 3; column <= 6; ++column)
            if (!isZero(cell(c, line, column)))
                return false;
    return true;
}

// A person of a numbered list: the number, then the name from the row's family, name and
// father.
XmlStreamElement appendListedPerson(XmlStreamElement list, const QString& element, int npp, const SqlQuery& person)
{
    // Reads the row under the query's cursor and does not move it. The element is returned so that
    // the caller can add its own fields after the number and the name.
    XmlStreamElement listed = list.append(element);
    listed.describe(TPacketFile::personSubject(person.asString(u"family"_s), person.asString(u"name"_s),
                                               person.asString(u"father"_s)));
    listed.append(u"НомерПП"_s, number(npp));
    TPacketFile::WritePersonName(listed, person.asString(u"family"_s), person.asString(u"name"_s),
                                 person.asString(u"father"_s));
    return listed;
}

// Called when the selection has persons; writeRsv1Section4 tests that first. The count is written
// ahead of the list, so it comes from the query and not from npp.
void writeDisabledWorkers(XmlStreamElement parent, SqlQuery& workers)
{
    XmlStreamElement list = parent.append(u"СведенияДляПримененияПониженногоТарифа"_s);
    list.append(u"КоличествоРаботниковИнвалидов"_s, number(workers.recordCount()));
    Columns total{};
    int npp = 0;
    for (workers.first(); !workers.eof(); workers.next()) {
        XmlStreamElement worker = appendListedPerson(list, u"СведенияОработникеИнвалиде"_s, ++npp, workers);
        worker.append(u"ДатаВыдачиСправки"_s, workers.asString(u"d_vid"_s));
        worker.append(u"ДатаОкончанияДействия"_s, workers.asString(u"d_deyst"_s));
        const Columns sums = {workers.asFloat(u"sum0"_s), workers.asFloat(u"sum1"_s), workers.asFloat(u"sum2"_s),
                              workers.asFloat(u"sum3"_s)};
        writeSums(worker.append(u"СуммыВыплатИвознаграждений"_s), sums);
        // Adds the stored sums, not the written ones: 100.4 and 200.4 go out as 100 and 200, but
        // their total of 300.8 as 301.
        for (int i = 0; i < 4; ++i)
            total[i] += sums[i];
    }
    workers.first();
    writeSums(list.append(u"ИтогоВыплат"_s), total);
}

void writeRsv1Section4(XmlStreamElement document, CalculationSelection& selection)
{
    const Dataset& c = selection.calculation();
    const bool allZero = linesZero(c, {421, 422, 424, 425, 427, 428});
    // Persons and condition lines bring out the section independently. With persons alone it holds
    // the list, with filled lines alone the conditions, and with neither it is left out, so that
    // no empty section appears.
    if (!selection.hasPersons() && allZero)
        return;
    XmlStreamElement section = document.append(u"ОснованияДляПримененияПониженногоТарифа"_s);
    if (selection.hasPersons())
        writeDisabledWorkers(section, selection.persons());
    if (allZero)
        return;
    XmlStreamElement conditions = section.append(u"РасчетСоответствияУсловийНаПравоПримененияПониженногоТарифа"_s);
    if (!linesZero(c, {421, 422})) {
        XmlStreamElement e = conditions.append(u"ДляОбщественныхОрганизацийИнвалидов"_s);
        writeCountLine(e, u"ЧисленностьЧленовОрганизации"_s, 421, columnsOf(c, 421));
        writeCountLine(e, u"ЧисленностьИнвалидов"_s, 422, columnsOf(c, 422));
        writeRatioLine(e, u"УдельныйВесЧисленности"_s, 423, columnsOf(c, 422), columnsOf(c, 421), countRounded);
    }
    if (!linesZero(c, {424, 425, 427, 428})) {
        XmlStreamElement e = conditions.append(u"ДляОрганизацийУставныйКапиталСостоитИзВкладовОбщОргИнвалидов"_s);
        writeCountLine(e, u"СреднесписочнаяЧисленность"_s, 424, columnsOf(c, 424));
        writeCountLine(e, u"СреднесписочнаяЧисленностьИнвалидов"_s, 425, columnsOf(c, 425));
        writeRatioLine(e, u"УдельныйВесЧисленности"_s, 426, columnsOf(c, 425), columnsOf(c, 424), countRounded);
        writeSumLine(e, u"ФондОплатыТруда"_s, 427, columnsOf(c, 427));
        writeSumLine(e, u"ЗарплатаИнвалидов"_s, 428, columnsOf(c, 428));
        writeRatioLine(e, u"УдельныйВесЗарплатыИнвалидов"_s, 429, columnsOf(c, 428), columnsOf(c, 427),
                       roundUnits);
    }
}

// Section 5 of RSV-1 and section 3 of RSV-2: the pension debt at the end of 2009, ОПС
// insurance part in column 3 and funded part in column 4, written when any cell is not zero.
void writeDebt(XmlStreamElement document, const Dataset& c, const QString& group)
{
    const double d510[2] = {cell(c, 510, 3), cell(c, 510, 4)};
    const double d520[2] = {cell(c, 520, 3), cell(c, 520, 4)};
    if (isZero(d510[0]) && isZero(d510[1]) && isZero(d520[0]) && isZero(d520[1]))
        return;
    XmlStreamElement section = document.append(group);
    const auto line = [&](const QString& element, int code, double insurance, double funded) {
        XmlStreamElement e = section.append(element);
        e.append(u"КодСтроки"_s, number(code));
        e.append(u"ОПСстраховаяЧасть"_s, wholeRoubles(insurance));
        e.append(u"ОПСнакопительнаяЧасть"_s, wholeRoubles(funded));
    };
    line(u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, 510, d510[0], d510[1]);
    line(u"УплаченоВотчетномПериоде"_s, 520, d520[0], d520[1]);
    line(u"ОстатокЗадолженностиНаКонецРасчетногоПериода"_s, 530, d510[0] - d520[0], d510[1] - d520[1]);
}

void writeRsv1(XmlStreamElement document, CalculationSelection& selection, const Rekviz& rekviz,
               const CalculationStamp& stamp)
{
    const Dataset& c = selection.calculation();
    // A missing Tip reads as "1" and so as an organisation. A value other than 1 and 2 gets
    // neither an organisation's name nor a person's, and goes on to the ОГРНИП branch.
    const bool organisation = rekviz.tip() == u"1"_s;
    writeHead(document, rekviz, c, true);
    if (organisation)
        appendIfSet(document, u"НаименованиеОрганизации"_s, rekviz(u"Name"_s));
    if (rekviz.tip() == u"2"_s)
        TPacketFile::WritePersonName(document, rekviz(u"Family_pred"_s), rekviz(u"Name_pred"_s),
                                     rekviz(u"Father_pred"_s), u"ФИОфизическогоЛица"_s);
    appendIfSet(document, u"РегистрационныйНомерТФОМС"_s, rekviz(u"TFOMS"_s));
    // Padded to twelve characters, so a ten-digit 1234567890 becomes 001234567890. RV-3 and RSV-2
    // write this number as stored.
    document.append(u"ИНН"_s, rekviz(u"INN"_s).rightJustified(12, u'0'));
    if (organisation) {
        appendIfSet(document, u"КПП"_s, rekviz(u"KPP"_s));
        appendIfSet(document, u"ОГРН"_s, rekviz(u"OGRN"_s));
    } else if (const QString ogrnip = rekviz(u"OGRNIP"_s); !ogrnip.isEmpty()) {
        // The value is tested before it is padded, since padding an empty one would produce
        // fifteen zeros and a test afterwards would let them through.
        document.append(u"ОГРНИП"_s, ogrnip.rightJustified(15, u'0'));
    }
    appendIfSet(document, u"КодПоОКАТО"_s, rekviz(u"OKATO"_s));
    appendIfSet(document, u"КодПоОКВЭД"_s, rekviz(u"OKVED"_s));
    if (organisation)
        writeOrganisationCodes(document, rekviz);
    appendIfSet(document, u"Телефон"_s, rekviz(u"Tel"_s));
    writeAddress(document, rekviz);
    document.append(u"КоличествоЗЛ"_s, c.asString(u"kol_zl"_s));
    document.append(u"СреднесписочнаяЧисленность"_s, c.asString(u"chislen"_s));
    document.append(u"КодУстановленногоТарифа"_s, c.asString(u"tarif"_s));
    writePages(document, c, stamp);
    writeRsv1Section1(document, c);
    // details() holds different rows by kind: the tariff rows for RSV-1, the periods of activity
    // for RSV-2.
    writeRsv1Section2(document, selection.details());
    writeRsv1Section3(document, c);
    writeRsv1Section4(document, selection);
    writeDebt(document, c, u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s);
    writeConfirmation(document, c, stamp.fillDate);
}


// ---- RV-3 ---------------------------------------------------------------------------------

// A line of the RV-3 calculation: its code and one sum with two decimals.
void writeRv3Line(XmlStreamElement parent, const QString& element, int line, double sum)
{
    XmlStreamElement e = parent.append(element);
    e.append(u"КодСтроки"_s, number(line));
    e.append(u"СуммаВзноса"_s, twoDecimals(sum));
}

// Lines 110 to 114 or 140 to 144 under their container.
void writeRv3Months(XmlStreamElement parent, const QString& group, const Dataset& c, int firstLine)
{
    // The months are lines of their own here, all in column 3, and not columns of one line as
    // RSV-1's accruals are. The fifth line takes the three months without the period total: 10.50,
    // 20.25 and 30 give 60.75.
    XmlStreamElement e = parent.append(group);
    writeRv3Line(e, u"ВсегоСначалаРасчетногоПериода"_s, firstLine, cell(c, firstLine, 3));
    writeRv3Line(e, u"ПоследниеТриМесяца1"_s, firstLine + 1, cell(c, firstLine + 1, 3));
    writeRv3Line(e, u"ПоследниеТриМесяца2"_s, firstLine + 2, cell(c, firstLine + 2, 3));
    writeRv3Line(e, u"ПоследниеТриМесяца3"_s, firstLine + 3, cell(c, firstLine + 3, 3));
    writeRv3Line(e, u"ПоследниеТриМесяцаИтого"_s, firstLine + 4,
                 cell(c, firstLine + 1, 3) + cell(c, firstLine + 2, 3) + cell(c, firstLine + 3, 3));
}

// Needs the calculation row alone, without details or persons, and does not look at Tip: the
// employer's name goes out whenever it is set.
void writeRv3(XmlStreamElement document, const Dataset& c, const Rekviz& rekviz, const CalculationStamp& stamp)
{
    writeHead(document, rekviz, c, true);
    appendIfSet(document, u"НаименованиеОрганизации"_s, rekviz(u"Name"_s));
    document.append(u"ИНН"_s, rekviz(u"INN"_s));
    // An entrepreneur has no КПП, and the format takes an empty one for a fault.
    appendIfSet(document, u"КПП"_s, rekviz(u"KPP"_s));
    appendIfSet(document, u"ОГРН"_s, rekviz(u"OGRN"_s));
    appendIfSet(document, u"КодПоОКАТО"_s, rekviz(u"OKATO"_s));
    appendIfSet(document, u"КодПоОКВЭД"_s, rekviz(u"OKVED"_s));
    writeOrganisationCodes(document, rekviz);
    appendIfSet(document, u"Телефон"_s, rekviz(u"Tel"_s));
    writeAddress(document, rekviz);
    document.append(u"КоличествоЗЛ"_s, c.asString(u"kol_zl"_s));
    document.append(u"КодУстановленногоТарифа"_s, c.asString(u"tarif"_s));
    writePages(document, c, stamp);

    XmlStreamElement accounts = document.append(u"РасчетПоНачисленнымИуплаченнымВзносам"_s);
    const double due = cell(c, 100, 3) + cell(c, 110, 3) + cell(c, 120, 3);
    writeRv3Line(accounts, u"ОстатокВзносовНаНачалоРасчетногоПериода"_s, 100, cell(c, 100, 3));
    writeRv3Months(accounts, u"НачисленоСначалаРасчетногоПериода"_s, c, 110);
    writeRv3Line(accounts, u"ДоначисленоСначалаРасчетногоПериода"_s, 120, cell(c, 120, 3));
    writeRv3Line(accounts, u"ВсегоКуплате"_s, 130, due);
    writeRv3Months(accounts, u"УплаченоСначалаРасчетногоПериода"_s, c, 140);
    writeRv3Line(accounts, u"ОстатокВзносовНаКонецРасчетногоПериода"_s, 150, due - cell(c, 140, 3));

    XmlStreamElement basis = document.append(u"РасчетБазыДляНачисленияВзносовПоДополнительномуТарифу"_s);
    basis.append(u"КодСтроки"_s, u"200"_s);
    basis.append(u"СуммаВсегоСначалаРасчетногоПериода"_s, twoDecimals(cell(c, 200, 3)));
    basis.append(u"СуммаПоследние1месяц"_s, twoDecimals(cell(c, 200, 4)));
    basis.append(u"СуммаПоследние2месяц"_s, twoDecimals(cell(c, 200, 5)));
    basis.append(u"СуммаПоследние3месяц"_s, twoDecimals(cell(c, 200, 6)));

    const double d510 = cell(c, 510, 3);
    const double d520 = cell(c, 520, 3);
    if (!isZero(d510) || !isZero(d520)) {
        XmlStreamElement debt = document.append(
            u"СведенияОзадолженностиПоВзносамПоДополнительномуТарифуПоСостояниюНа31.12.2009"_s);
        writeRv3Line(debt, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, 510, d510);
        writeRv3Line(debt, u"УплаченоВотчетномПериоде"_s, 520, d520);
        writeRv3Line(debt, u"ОстатокЗадолженностиНаКонецРасчетногоПериода"_s, 530, d510 - d520);
    }
    writeConfirmation(document, c, stamp.fillDate);
}

// ---- RSV-2 --------------------------------------------------------------------------------

void writeRsv2Members(XmlStreamElement document, CalculationSelection& selection)
{
    XmlStreamElement data = document.append(u"ДанныеДляРасчетаСуммНачисленныхСтраховыхВзносов"_s);
    SqlQuery& periods = selection.details();
    // Written ahead of the periods it counts, so it is asked from the query. With no periods it is
    // 0 and the loop adds nothing.
    data.append(u"КоличествоПериодов"_s, number(periods.recordCount()));
    int npp = 0;
    for (periods.first(); !periods.eof(); periods.next()) {
        XmlStreamElement period = data.append(u"ПериодИндивидуальнойТрудовойДеятельности"_s);
        period.append(u"НомерПП"_s, number(++npp));
        period.append(u"ДатаНачалаПериода"_s, periods.asString(u"d_beg"_s));
        period.append(u"ДатаКонцаПериода"_s, periods.asString(u"d_end"_s));
    }
    periods.first();

    static const std::array<QString, 4> kSumFields = {u"sum_str"_s, u"sum_nak"_s, u"sum_ff"_s, u"sum_tf"_s};
    SqlQuery& members = selection.persons();
    // Without persons the count is written as 0 and the query behind `members` is not read, here
    // or below.
    data.append(u"КоличествоЧленовФХ"_s, number(selection.hasPersons() ? members.recordCount() : 0));
    Funds total{};
    if (selection.hasPersons()) {
        // The numbering starts over, as npp has just counted the periods.
        npp = 0;
        for (members.first(); !members.eof(); members.next()) {
            XmlStreamElement member =
                appendListedPerson(data, u"РасчетНачисленийСтраховыхВзносовЗаЧленаФХ"_s, ++npp, members);
            member.append(u"СтраховойНомер"_s, snilsInStoredForm(members.asString(u"snils"_s)));
            // A year of 0 is taken as not given, and the element is left out.
            if (members.asInteger(u"year_birth"_s) != 0)
                member.append(u"ГодРождения"_s, members.asString(u"year_birth"_s));
            member.append(u"ДатаНачалаПериода"_s, members.asString(u"d_beg"_s));
            member.append(u"ДатаКонцаПериода"_s, members.asString(u"d_end"_s));
            // kSumFields and kFundElements are walked with the same index, so the stored field and
            // the element of a fund must stand at the same place in both.
            for (int k = 0; k < 4; ++k) {
                const double sum = members.asFloat(kSumFields[k]);
                member.append(kFundElements[k], wholeRoubles(sum));
                // The unrounded sum is added, so the totals are rounded once, when they are
                // written.
                total[k] += sum;
            }
        }
        members.first();
    }
    static const std::array<QString, 4> kTotals = {u"ИтогоОПСстраховаяЧасть"_s, u"ИтогоОПСнакопительнаяЧасть"_s,
                                                   u"ИтогоСтраховыеВзносыФФОМС"_s, u"ИтогоСтраховыеВзносыТФОМС"_s};
    // Outside the test for persons, so a calculation without members still carries the four
    // totals, as zeros.
    for (int k = 0; k < 4; ++k)
        data.append(kTotals[k], wholeRoubles(total[k]));
}

void writeRsv2(XmlStreamElement document, CalculationSelection& selection, const Rekviz& rekviz,
               const CalculationStamp& stamp)
{
    const Dataset& c = selection.calculation();
    // No period is written for this kind; the title names just the year.
    writeHead(document, rekviz, c, false);
    if (rekviz.tip() == u"2"_s)
        TPacketFile::WritePersonName(document, rekviz(u"Family_pred"_s), rekviz(u"Name_pred"_s),
                                     rekviz(u"Father_pred"_s), u"ФИОплательщика"_s);
    appendIfSet(document, u"РегистрационныйНомерТФОМС"_s, rekviz(u"TFOMS"_s));
    document.append(u"ИНН"_s, rekviz(u"INN"_s));
    // Depends on the number being set and not on Tip, unlike in RSV-1; the test comes before the
    // padding for the same reason as there.
    if (const QString ogrnip = rekviz(u"OGRNIP"_s); !ogrnip.isEmpty())
        document.append(u"ОГРНИП"_s, ogrnip.rightJustified(15, u'0'));
    appendIfSet(document, u"КодПоОКАТО"_s, rekviz(u"OKATO"_s));
    appendIfSet(document, u"КодПоОКВЭД"_s, rekviz(u"OKVED"_s));
    // The calculation row and the INI value both go into the answer; when it is empty the element
    // is left out.
    appendIfSet(document, u"ГодРождения"_s, toldHeadBirthYear(c, rekviz(u"Year_birth"_s)));
    // This is the count stored in the calculation. writeRsv2Members writes an element of the same
    // name further down, with the number of rows in its query.
    document.append(u"КоличествоЧленовФХ"_s, c.asString(u"kol_zl"_s));
    appendIfSet(document, u"Телефон"_s, rekviz(u"Tel"_s));
    writeAddress(document, rekviz);
    appendIfSet(document, u"СтраховойНомер"_s, snilsInStoredForm(rekviz(u"SNILS"_s)));
    writePages(document, c, stamp);

    XmlStreamElement accounts = document.append(u"РасчетПоСтраховымВзносамНачисленнымИуплаченным"_s);
    const Funds due = storedFunds(c, 100) + storedFunds(c, 110) + storedFunds(c, 120);
    // twoDecimals has to be named in each of these calls; without it writeFundLine falls back to
    // whole roubles, which the members and the debt below do use.
    writeFundLine(accounts, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, 100, storedFunds(c, 100), twoDecimals);
    writeFundLine(accounts, u"НачисленоВзносовСначалаРасчетногоПериода"_s, 110, storedFunds(c, 110), twoDecimals);
    writeFundLine(accounts, u"ДоначисленоСначалаРасчетногоПериода"_s, 120, storedFunds(c, 120), twoDecimals);
    writeFundLine(accounts, u"ВсегоКуплате"_s, 130, due, twoDecimals);
    writeFundLine(accounts, u"УплаченоВзносовСначалаРасчетногоПериода"_s, 140, storedFunds(c, 140), twoDecimals);
    writeFundLine(accounts, u"ОстатокЗадолженностиНаКонецРасчетногоПериода"_s, 150, due - storedFunds(c, 140), twoDecimals);

    writeRsv2Members(document, selection);
    writeDebt(document, c, u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s);
    writeConfirmation(document, c, stamp.fillDate);
}

} // namespace

void writeCalculation(PacketDocument& document, CalculationSelection& selection, const IniFile& databaseIni,
                      const CalculationStamp& stamp)
{
    // Lives for this call alone, so its reference to databaseIni stays valid throughout.
    const Rekviz rekviz(databaseIni);
    // cell() and the other reads take the current row, so the cursor must be placed before a
    // writer runs.
    selection.calculation().first();
    // The kind decides both the name of the document element and the writer that fills it; the two
    // must stay paired. A kind without a case here would add no document.
    switch (selection.kind()) {
    case CalculationKind::Rsv1:
        writeRsv1(TPacketFile::AppendDocument(document.packet,
                                              u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s),
                  selection, rekviz, stamp);
        break;
    case CalculationKind::Rsv2:
        writeRsv2(TPacketFile::AppendDocument(
                      document.packet, u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s),
                  selection, rekviz, stamp);
        break;
    case CalculationKind::Rv3:
        // Gets the calculation row instead of the whole selection, as this form lists neither
        // details nor persons.
        writeRv3(TPacketFile::AppendDocument(document.packet, u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС"_s),
                 selection.calculation(), rekviz, stamp);
        break;
    }
}

} // namespace vorn
