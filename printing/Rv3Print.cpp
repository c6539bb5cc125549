/*
 * Reads the calculation of contributions at the additional tariff into a single TRsv3 record and
 * passes that record to the form printer. Element paths, target members and warnings lie in
 * tables, and the layout given to read chooses between their long and short variants. The
 * contribution and debt tables are generated by sumLines from line numbers and relative paths, the
 * base table by its own loop over columns. There are no repeated sections, so read is a fixed run
 * of passes over one record, and it must come before print.
 */
#include "printing/Rv3Print.h"

#include "printing/CalculationEntries.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using H = CalculationHeader;

const ByLayout kCalculation{u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС"_s, u"РВ3"_s};

// The header up to the telephone. The three whole numbers carry a warning for an empty or wrong
// value, the texts carry none. ОГРН and ОГРНИП both fill ogrn.
const EntryTable<H>& headerEntries()
{
    static const EntryTable<H> table = {
        {u"РегистрационныйНомерПФР", textEntry(&H::reg_pfr)},
        {u"НомерКорректировки", wholeEntry(&H::korr), u"Пустой или неверный\rНомер корректировки."},
        {u"КодОтчетногоПериода", wholeEntry(&H::period), u"Пустой или неверный\rКод отчетного периода."},
        {u"КалендарныйГод", wholeEntry(&H::year), u"Пустой или неверный\rКалендарный год."},
        {u"НаименованиеОрганизации", textEntry(&H::naimen)},
        {u"ИНН", textEntry(&H::inn)},
        {u"КПП", textEntry(&H::kpp)},
        {u"ОГРН", textEntry(&H::ogrn)},
        {u"ОГРНИП", textEntry(&H::ogrn)},
        {u"КодПоОКАТО", textEntry(&H::okato)},
        {u"КодПоОКВЭД", textEntry(&H::okved)},
        {u"КодПоОКПО", textEntry(&H::okpo)},
        {u"КодПоОКОПФ", textEntry(&H::okopf)},
        {u"КодПоОКФС", textEntry(&H::okfs)},
        {u"Телефон", textEntry(&H::telefon)},
    };
    return table;
}

// The header members read after the address; they are kept apart from headerEntries so that read
// can place readAddress between the two passes.
const EntryTable<H>& restEntries()
{
    static const EntryTable<H> table = {
        {u"КоличествоЗЛ", wholeEntry(&H::kol_zl), u"Пустое или неверное\rКоличество застрахованных лиц."},
        {u"КодУстановленногоТарифа", textEntry(&H::tarif, 2)},
        {u"КоличествоЛистовПриложения", wholeEntry(&H::kol_list), u"Пустое или неверное\rКоличество листов приложения."},
    };
    return table;
}

// A line of the contributions or the debt: in the long layout its amount lies in `СуммаВзноса`,
// in the short one it is the line element's own text.
struct SumLine {
    // Becomes part of the cell name, s_110_3 for 110, and of the warning text.
    int line;
    ByLayout path;          // below the group
    QString shortWarningOf = {}; // the element the short layout's warning names; empty: as the long one
};

EntryTable<CalculationCells> sumLines(const ByLayout& group, const QList<SumLine>& lines)
{
    constexpr auto Long = CalculationLayout::Long;
    constexpr auto Short = CalculationLayout::Short;
    EntryTable<CalculationCells> table;
    for (const SumLine& line : lines) {
        const QString name = u"s_%1_3"_s.arg(line.line);
        const QString longWarning = u"Пустая или неверная сумма\rСуммаВзноса строки %1."_s.arg(line.line);
        const QString shortWarning = line.shortWarningOf.isEmpty()
            ? longWarning
            : u"Пустая или неверная сумма\r%1 строки %2."_s.arg(line.shortWarningOf).arg(line.line);
        table.append({ByLayout(group.of(Long) + u'/' + line.path.of(Long) + u"/СуммаВзноса"_s,
                               group.of(Short) + u'/' + line.path.of(Short)),
                      cellEntry(name), ByLayout(longWarning, shortWarning)});
    }
    return table;
}

const EntryTable<CalculationCells>& contributionEntries()
{
    // Both prefixes end with a slash, so a child's name can be appended directly. They must stand
    // before the table, whose initializer uses them.
    static const QString accrued = u"НачисленоСначалаРасчетногоПериода/"_s;
    static const QString paid = u"УплаченоСначалаРасчетногоПериода/"_s;
    static const EntryTable<CalculationCells> table = sumLines(
        {u"РасчетПоНачисленнымИуплаченнымВзносам"_s, u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s},
        {{100, {u"ОстатокВзносовНаНачалоРасчетногоПериода"_s, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s},
          u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s},
         {110, accrued + u"ВсегоСначалаРасчетногоПериода"_s, u"ВсегоСначалаРасчетногоПериода"_s},
         {111, accrued + u"ПоследниеТриМесяца1"_s, u"ПоследниеТриМесяца1"_s},
         {112, accrued + u"ПоследниеТриМесяца2"_s, u"ПоследниеТриМесяца2"_s},
         {113, accrued + u"ПоследниеТриМесяца3"_s, u"ПоследниеТриМесяца3"_s},
         {114, accrued + u"ПоследниеТриМесяцаИтого"_s, u"ПоследниеТриМесяцаИтого"_s},
         {120, u"ДоначисленоСначалаРасчетногоПериода"_s, u"ДоначисленоСначалаРасчетногоПериода"_s},
         {130, u"ВсегоКуплате"_s, u"ВсегоКуплате"_s},
         {140, paid + u"ВсегоСначалаРасчетногоПериода"_s},
         {141, paid + u"ПоследниеТриМесяца1"_s},
         {142, paid + u"ПоследниеТриМесяца2"_s},
         {143, paid + u"ПоследниеТриМесяца3"_s},
         {144, paid + u"ПоследниеТриМесяцаИтого"_s},
         {150, u"ОстатокВзносовНаКонецРасчетногоПериода"_s}});
    return table;
}

const EntryTable<CalculationCells>& baseEntries()
{
    static const EntryTable<CalculationCells> table = [] {
        const ByLayout group(u"РасчетБазыДляНачисленияВзносовПоДополнительномуТарифу"_s,
                             u"РасчетБазыДляНачисленияВзносовПоДопТарифу"_s);
        const std::pair<int, QString> columns[] = {{3, u"СуммаВсегоСначалаРасчетногоПериода"_s},
                                                   {4, u"СуммаПоследние1месяц"_s},
                                                   {5, u"СуммаПоследние2месяц"_s},
                                                   {6, u"СуммаПоследние3месяц"_s}};
        EntryTable<CalculationCells> entries;
        // Column 4, for example, reads СуммаПоследние1месяц into s_200_4 and is warned as
        // СуммаПоследние1месяц строки 200, with the same words in both layouts.
        for (const auto& [column, element] : columns) {
            entries.append({ByLayout(group.of(CalculationLayout::Long) + u'/' + element,
                                     group.of(CalculationLayout::Short) + u'/' + element),
                            cellEntry(u"s_200_%1"_s.arg(column)),
                            u"Пустая или неверная сумма\r%1 строки 200."_s.arg(element)});
        }
        return entries;
    }();
    return table;
}

const EntryTable<CalculationCells>& debtEntries()
{
    // The layouts differ in the group's name and in the СуммаВзноса that sumLines adds, not in the
    // line names. The cells are s_510_3, s_520_3 and s_530_3, and both layouts share the long
    // warning.
    static const EntryTable<CalculationCells> table = sumLines(
        {u"СведенияОзадолженностиПоВзносамПоДополнительномуТарифуПоСостояниюНа31.12.2009"_s,
         u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s},
        {{510, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s},
         {520, u"УплаченоВотчетномПериоде"_s},
         {530, u"ОстатокЗадолженностиНаКонецРасчетногоПериода"_s}});
    return table;
}

} // namespace

Rv3Print::Rv3Print(CalculationLists& lists)
    : m_lists(lists)
{
}

void Rv3Print::read(const PacketReader& reader, CalculationLayout layout)
{
    // The old record is replaced before the calculation is looked for, so a stopped reading leaves
    // a blank record and not the values of the previous file.
    m_lists.Rsv3Records = {TRsv3()};
    const CalculationReading reading(reader, layout);
    const XmlNode calculation = reading.calculation(kCalculation);
    // Taken after the assignment above, which replaces the list's content; the passes below fill
    // this one record in place.
    TRsv3& record = m_lists.Rsv3Records.first();
    reading.read<H>(calculation, headerEntries(), record);
    reading.readAddress(calculation, record);
    reading.read<H>(calculation, restEntries(), record);
    reading.read<CalculationCells>(calculation, contributionEntries(), record);
    reading.read<CalculationCells>(calculation, baseEntries(), record);
    reading.read<CalculationCells>(calculation, debtEntries(), record);
    // This table also serves the RSV-2 reading, so a change to it affects both calculations.
    reading.read<H>(calculation, confirmingEntries(), record);
}

void Rv3Print::print(TemplateSequence& templates)
{
    // first() needs a record in the list; read leaves exactly one, even when it is stopped early.
    printCalculationForm(templates, u"pRV-3.fr3"_s, m_lists.Rsv3Records.first());
}

} // namespace vorn
