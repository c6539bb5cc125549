/*
 * Reads a contribution calculation (РСВ-1) out of a packet and prepares the values for rsv1.dbf
 * and its two child tables. The functions at the top build lists of cells, each tying a table
 * field to an element path, a kind of value and a warning. read() runs these lists over the XML
 * and keeps the results in members. key(), writeChildren() and calculationValues() only hand on
 * what the members hold, so they are of use only after read() has gone through the same
 * calculation.
 */
#include "import/Rsv1Loader.h"

#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using Cell = ImportCell::Kind;

const QString kTariffTable = u"РасчетСтраховыхВзносовПоУстановленномуТарифу"_s;
// Stands above both the workers of section 4.1 and the conditions of section 4.2.
const QString kReducedTariff = u"ОснованияДляПримененияПониженногоТарифа"_s;

// key() and calculationValues() look these values up by the field names given here, so a name
// changed in one place has to be changed in the others.
const ImportCells& keyCells()
{
    static const ImportCells cells = {
        {u"Korr"_s, {u"НомерКорректировки"_s}, Cell::Whole, u"Предупреждение. Неправильный Номер корректировки."_s},
        {u"Period"_s, {u"КодОтчетногоПериода"_s}, Cell::Whole, u"Предупреждение. Неправильный Код отчетного периода."_s},
        {u"Year"_s, {u"КалендарныйГод"_s}, Cell::Whole, u"Предупреждение. Неправильный Календарный год."_s}};
    return cells;
}

// `tarif` is read with the counts but is also part of key(), which looks for it in m_counts.
const ImportCells& countCells()
{
    static const ImportCells cells = {
        {u"kol_zl"_s, {u"КоличествоЗЛ"_s}, Cell::Whole, u"Предупреждение. Неправильное Количество застрахованных лиц."_s},
        {u"chislen"_s, {u"СреднесписочнаяЧисленность"_s}, Cell::Whole,
         u"Предупреждение. Неправильная Среднесписочная численность."_s},
        {u"tarif"_s, {u"КодУстановленногоТарифа"_s}, Cell::Text, u"Предупреждение. Неправильный Код установленного тарифа."_s,
         2},
        {u"kol_list"_s, {u"КоличествоЛистовПриложения"_s}, Cell::Whole,
         u"Предупреждение. Неправильное Количество листов приложения."_s}};
    return cells;
}

const ImportCells& section1Cells()
{
    static const ImportCells cells = [] {
        const QString paid = u"УплаченоСначалаРасчетногоПериода"_s;
        return importGrid({u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s},
                        {{100, {u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s}},
                         {120, {u"ДоначисленоСначалаРасчетногоПериода"_s}},
                         {140, {paid, u"ВсегоСначалаРасчетногоПериода"_s}},
                         {141, {paid, u"ПоследниеТриМесяца1"_s}},
                         {142, {paid, u"ПоследниеТриМесяца2"_s}},
                         {143, {paid, u"ПоследниеТриМесяца3"_s}}},
                        contributionColumns(), Cell::Amount, [](const QString& column, int line) {
                            return lineWarning(u"Неправильная сумма "_s, column, line);
                        });
    }();
    return cells;
}

// The rows of sections 2 and 3: the eight payment rows below one group, the four accrual rows
// below the other; the lines they give in a section, 0 where the section has none.
struct SectionRow {
    // The name of the row's element below its group; the groups themselves are named by the caller
    // of sectionCells().
    QString element;
    // Chooses the group: true for the accruals, false for the payments.
    bool accrual;
    int lines[3]; // section 2, section 3 disabled workers, section 3 ЕНВД
};

const QList<SectionRow>& sectionRows()
{
    static const QList<SectionRow> rows = {
        {u"ВыплатыИвознаграждения_1966старше"_s, false, {201, 301, 351}},
        {u"ВыплатыИвознаграждения_1967моложе"_s, false, {202, 302, 352}},
        {u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_1966старше"_s, false, {211, 311, 361}},
        {u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_1967моложе"_s, false, {212, 312, 362}},
        {u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1966старше"_s, false, {214, 314, 0}},
        {u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1967моложе"_s, false, {215, 315, 0}},
        {u"НеПодлежащиеОбложениюПоСт8_1966старше"_s, false, {217, 317, 364}},
        {u"НеПодлежащиеОбложениюПоСт8_1967моложе"_s, false, {218, 318, 365}},
        {u"НачисленоНаОПСстраховая"_s, true, {241, 341, 391}},
        {u"НачисленоНаОПСнакопительная"_s, true, {242, 342, 392}},
        {u"НачисленоФФОМС"_s, true, {243, 343, 393}},
        {u"НачисленоТФОМС"_s, true, {244, 344, 394}}};
    return rows;
}

// The cells of a section's rows: `section` 0 for a tariff table, 1 and 2 for the two groups of
// section 3, which stand below `above`.
ImportCells sectionCells(int section, const QStringList& above, const QString& payments, const QString& accruals,
                              const std::function<QString(const QString&, int)>& warning)
{
    ImportCells cells;
    for (const SectionRow& row : sectionRows()) {
        const int line = row.lines[section];
        // Only the last group has such gaps: the two rows of "П1Ч3Ст9" have no line there, so it
        // gets ten rows where the others get twelve.
        if (line == 0)
            continue;
        // Each row gets a grid of its own, because the group above it changes from payments to
        // accruals.
        cells += importGrid(above + QStringList{row.accrual ? accruals : payments}, {{line, {row.element}}}, sumColumns(),
                          Cell::Amount, warning);
    }
    return cells;
}

// `table` is the running number of the tariff table and goes only into the warnings. The tariff
// code has to stay the first cell: readTariffTables() passes over the first one when it adds up
// the totals.
ImportCells tariffTableCells(int table)
{
    ImportCells cells = {{u"tarif2"_s, {u"КодТарифа"_s}, Cell::Text,
                               u"Предупреждение. Неправильный Код тарифа раздела 2 для "_s + QString::number(table)
                                   + u" таблицы."_s,
                               2}};
    // No path above the groups, since these cells are read from the table's own element and not
    // from the calculation.
    cells += sectionCells(0, {}, u"РасчетПоТарифу"_s, u"НачисленоСтраховыхВзносовПоТарифу"_s,
                          [table](const QString& column, int line) {
                              return u"Предупреждение. Неправильная "_s + column + u" строки "_s
                                     + QString::number(line) + u" для "_s + QString::number(table) + u" таблицы."_s;
                          });
    return cells;
}

QString plainWarning(const QString& column, int line)
{
    return lineWarning(u"Неправильная "_s, column, line);
}

const ImportCells& section3Cells()
{
    static const ImportCells cells = [] {
        const QStringList reduced{u"РасчетСтраховыхВзносовПоПониженномуТарифу"_s};
        ImportCells all = sectionCells(1, reduced, u"РасчетПоВыплатамРаботникамИнвалидам"_s,
                                            u"НачисленоСтраховыхВзносовВпользуРаботниковИнвалидов"_s, plainWarning);
        all += sectionCells(2, reduced, u"РасчетПоВыплатамРаботникамЕНВД"_s,
                            u"НачисленоСтраховыхВзносовВпользуРаботниковЕНВД"_s, plainWarning);
        return all;
    }();
    return cells;
}

// Section 4.2 and the debt of 2009.
const ImportCells& conditionCells()
{
    static const ImportCells cells = [] {
        const QStringList conditions{kReducedTariff, u"РасчетСоответствияУсловийНаПравоПримененияПониженногоТарифа"_s};
        const QString publicBodies = u"ДляОбщественныхОрганизацийИнвалидов"_s;
        const QString owned = u"ДляОрганизацийУставныйКапиталСостоитИзВкладовОбщОргИнвалидов"_s;
        // The head counts are whole numbers the calculation keeps as amounts.
        const QList<CellColumn> countColumns = {{3, u"КоличествоЗЛ_Всего"_s},
                                                {4, u"КоличествоЗЛ_1месяц"_s},
                                                {5, u"КоличествоЗЛ_2месяц"_s},
                                                {6, u"КоличествоЗЛ_3месяц"_s}};
        ImportCells all = importGrid(conditions,
                                        {{421, {publicBodies, u"ЧисленностьЧленовОрганизации"_s}},
                                         {422, {publicBodies, u"ЧисленностьИнвалидов"_s}},
                                         {424, {owned, u"СреднесписочнаяЧисленность"_s}},
                                         {425, {owned, u"СреднесписочнаяЧисленностьИнвалидов"_s}}},
                                        countColumns, Cell::Whole, [](const QString& column, int line) {
                                            return lineWarning(u"Неправильное "_s, column, line);
                                        });
        all += importGrid(conditions, {{427, {owned, u"ФондОплатыТруда"_s}}, {428, {owned, u"ЗарплатаИнвалидов"_s}}},
                        sumColumns(), Cell::Amount, plainWarning);
        // The debt is read from an element of its own, outside the conditions, and has only the
        // pension columns.
        all += importGrid({u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s},
                        {{510, {u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s}},
                         {520, {u"УплаченоВотчетномПериоде"_s}}},
                        pensionColumns(), Cell::Amount, plainWarning);
        return all;
    }();
    return cells;
}

// Built anew for each worker, as every warning ends with the row's number, counted from 1. The
// lengths 35, 30 and 35 are those of the names in PersonName.
ImportCells workerCells(int row)
{
    const QString r = QString::number(row);
    return {
        {u"family"_s, {u"Фамилия"_s}, Cell::Text, u"Предупреждение. Неправильная Фамилия раздела 4.1 в строке "_s + r, 35},
        {u"name"_s, {u"Имя"_s}, Cell::Text, u"Предупреждение. Неправильное Имя раздела 4.1 в строке "_s + r, 30},
        {u"father"_s, {u"Отчество"_s}, Cell::Text, u"Предупреждение. Неправильное Отчество раздела 4.1 в строке "_s + r, 35},
        {u"d_vid"_s, {u"ДатаВыдачиСправки"_s}, Cell::Date,
         u"Предупреждение. Неправильная ДатаВыдачиСправки раздела 4.1 в строке "_s + r},
        {u"d_deyst"_s, {u"ДатаОкончанияДействия"_s}, Cell::Date,
         u"Предупреждение. Неправильная ДатаОкончанияДействия раздела 4.1 в строке "_s + r},
        {u"sum0"_s, {u"СуммаВсегоСначалаРасчетногоПериода"_s}, Cell::Amount,
         u"Предупреждение. Неправильная СуммаВсегоСначалаРасчетногоПериода раздела 4.1 в строке "_s + r},
        {u"sum1"_s, {u"СуммаПоследние1месяц"_s}, Cell::Amount,
         u"Предупреждение. Неправильная СуммаПоследние1месяц раздела 4.1 в строке "_s + r},
        {u"sum2"_s, {u"СуммаПоследние2месяц"_s}, Cell::Amount,
         u"Предупреждение. Неправильная СуммаПоследние2месяц раздела 4.1 в строке "_s + r},
        {u"sum3"_s, {u"СуммаПоследние3месяц"_s}, Cell::Amount,
         u"Предупреждение. Неправильная СуммаПоследние3месяц раздела 4.1 в строке "_s + r}};
}

} // namespace

Rsv1Loader::Rsv1Loader(const ImportRun& run)
    : CalculationLoader(run, {u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s,
                              u"rsv1.dbf"_s,
                              {u"rsv1ras.dbf"_s, u"rsv1zl.dbf"_s},
                              u"num_rsv1"_s,
                              u"РСВ-1"_s})
{
}

// Every member is assigned or cleared on the way, so that nothing of the calculation read before
// gets into this one.
void Rsv1Loader::read(const XmlNode& calculation)
{
    m_keys = readCells(calculation, keyCells());
    copyEmployerDetails(calculation);
    m_counts = readCells(calculation, countCells());
    m_section1 = readCells(calculation, section1Cells());
    readTariffTables(calculation);
    m_section3 = readCells(calculation, section3Cells());
    readWorkers(calculation);
    m_conditions = readCells(calculation, conditionCells());
    m_signer = readCells(calculation, signerCells(-1));
    // Works on the signer's cells and so has to follow their reading.
    applyDocumentCode(m_signer);
}

void Rsv1Loader::readTariffTables(const XmlNode& calculation)
{
    m_tariffTables.clear();
    m_tariffTotals.clear();
    // The totals start with a zero for each sum field, so a calculation without tariff tables
    // still gets zeros in them. The tariff code, the first cell, is left out because it cannot be
    // added up. The table number 0 would show only in warnings, and none of these cells is read.
    for (const ImportCell& cell : tariffTableCells(0).mid(1))
        m_tariffTotals.append({cell.field, 0.0});
    // One run of tables, named exactly, from the first one on.
    int number = 0;
    // The run ends at the first sibling of another name; a table standing after that one is not
    // read.
    for (XmlNode table = lookup(calculation, kTariffTable); table && table.name() == kTariffTable;
         table = table.nextElement()) {
        FieldValues cells = readCells(table, tariffTableCells(++number));
        // Cell i belongs to total i - 1, because the totals lack the tariff code. This holds only
        // while readCells() gives one value for each cell, in the order of the list. Two tables
        // with 100 and 250 in the same cell give a total of 350.
        for (qsizetype i = 1; i < cells.size(); ++i) {
            auto& total = m_tariffTotals[i - 1].second;
            // QVariant turns an empty value into 0, so a missing sum adds nothing.
            total = total.toDouble() + cells.at(i).second.toDouble();
        }
        m_tariffTables << cells;
    }
}

void Rsv1Loader::readWorkers(const XmlNode& calculation)
{
    m_workers.clear();
    // Without this element the calculation simply has no workers, and no warning is given.
    const XmlNode rows = elementAlong(calculation, {kReducedTariff, u"СведенияДляПримененияПониженногоТарифа"_s});
    if (!rows)
        return;
    const FieldValues counted =
        readCells(rows, {{u"count"_s, {u"КоличествоРаботниковИнвалидов"_s}, Cell::Whole,
                          u"Предупреждение. Неправильное КоличествоРаботниковИнвалидов раздела 4.1."_s}});
    // A text that is no number gives 0 here, and then no worker is read.
    const int count = counted.constFirst().second.toInt();
    // Rows only for the workers the packet holds, whatever the count promises; the totals
    // that follow them are no worker.
    int present = 0;
    // Elements are counted from 0, so the first child is passed over and the workers are expected
    // from the second one on. Counting stops at the first element of another name.
    for (XmlNode child = rows.elementAt(1);
         child && child.name().compare(u"СведенияОработникеИнвалиде", Qt::CaseInsensitive) == 0;
         child = child.nextElement())
        ++present;
    // With 5 promised and 3 present, the warning is given and 3 are read. With 2 promised and 3
    // present, the first 2 are read without a warning.
    if (count > present)
        warn(u"Предупреждение. Неправильное КоличествоРаботниковИнвалидов раздела 4.1."_s);
    XmlNode worker = rows.elementAt(1);
    // The row number r starts at 1, as it is shown in the warnings of workerCells().
    for (int r = 1; r <= std::min(count, present) && worker; ++r, worker = worker.nextElement())
        m_workers << readCells(worker, workerCells(r));
}

// With the tariff code in the key, two calculations of the same period and correction number but
// of different tariffs have different keys.
FieldValues Rsv1Loader::key() const
{
    return {{u"Year"_s, fieldValue(m_keys, u"Year")},
            {u"Period"_s, fieldValue(m_keys, u"Period")},
            {u"tarif"_s, fieldValue(m_counts, u"tarif")},
            {u"Korr"_s, fieldValue(m_keys, u"Korr")}};
}

// numDoc ties the rows to their calculation, so it has to be the number that calculation is stored
// under. The rows go out in the order of the packet.
void Rsv1Loader::writeChildren(qint64 numDoc)
{
    for (const FieldValues& table : m_tariffTables)
        appendChild(0, numDoc, table);
    for (const FieldValues& worker : m_workers)
        appendChild(1, numDoc, worker);
}

// Only three of the four key fields are named here, since `tarif` already comes with m_counts. The
// section 2 sums of the calculation itself are the totals over its tariff tables, under the same
// field names that the rows of the child table use.
FieldValues Rsv1Loader::calculationValues() const
{
    FieldValues values = {{u"Year"_s, fieldValue(m_keys, u"Year")},
                          {u"Period"_s, fieldValue(m_keys, u"Period")},
                          {u"Korr"_s, fieldValue(m_keys, u"Korr")}};
    return values + m_counts + m_signer + m_section1 + m_tariffTotals + m_section3 + m_conditions;
}

} // namespace vorn
