/*
 * Fills the calculation records of the print window from one packet and hands the form's template
 * on for printing. The work is driven by tables: an entry joins an element path for the long and
 * the short layout, the field or cell it fills and, for numbers, the warning for a bad value.
 * read() finds the calculation element and applies the tables section by section, writing into the
 * shared lists; print() then takes the first record from those lists, so read() has to come first.
 * Tables that depend on nothing are built once on first use, while those of section 2 are built
 * anew for each tariff because their warnings carry its number.
 */
#include "printing/Rsv1Print.h"

#include "printing/CalculationEntries.h"
#include "printing/PacketReader.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using H = CalculationHeader;
using Cells = EntryTable<CalculationCells>;

// A line of a form and the path of its line element, below the base of its section.
struct Line {
    // Goes into both the cell name and the warning, so a wrong number sends a value to another
    // line of the form.
    int number;
    ByLayout path;
};

// The column elements below a line element, columns 3 to 6, and how their warning begins.
struct Columns {
    // The position is the column: names[0] fills column 3 and names[3] column 6.
    std::array<QString, 4> names;
    QString warning;
};

// The \r ends a line of a message box; ReadingWarnings::add turns it into a blank when the warning
// goes into a list.
const QString kBadSum = u"Пустая или неверная сумма\r"_s;
const QString kBadNumber = u"Пустое или неверное\r"_s;
// The order counts twice: cellEntries() turns the index into columns 3 to 6, and workerEntries()
// pairs the same index with sum0 to sum3.
const std::array<QString, 4> kSumNames = {u"СуммаВсегоСначалаРасчетногоПериода"_s, u"СуммаПоследние1месяц"_s,
                                          u"СуммаПоследние2месяц"_s, u"СуммаПоследние3месяц"_s};
// Copies kSumNames and kBadSum at start-up. Objects of one source file are initialised in the
// order of their definitions, so both must stay above this line.
const Columns kSums{kSumNames, kBadSum};
const Columns kConditionSums{kSumNames, kBadNumber};
const Columns kCounts{{u"КоличествоЗЛ_Всего"_s, u"КоличествоЗЛ_1месяц"_s, u"КоличествоЗЛ_2месяц"_s,
                       u"КоличествоЗЛ_3месяц"_s},
                      kBadNumber};
const Columns kShares{{u"УдельныйВес_Всего"_s, u"УдельныйВес_1месяц"_s, u"УдельныйВес_2месяц"_s,
                       u"УдельныйВес_3месяц"_s},
                      kBadNumber};

// The cells of the lines, line by line, columns 3 to 6; `ending` closes each warning.
Cells cellEntries(const QList<Line>& lines, const Columns& columns, const QString& ending = u"."_s)
{
    Cells entries;
    for (const Line& line : lines) {
        for (int i = 0; i < 4; ++i) {
            const QString& column = columns.names.at(i);
            entries.append({ByLayout(line.path.of(CalculationLayout::Long) + u'/' + column,
                                     line.path.of(CalculationLayout::Short) + u'/' + column),
                            cellEntry(u"s_%1_%2"_s.arg(line.number).arg(3 + i)),
                            columns.warning + column + u" строки "_s + QString::number(line.number) + ending});
        }
    }
    return entries;
}

// The payment rows that sections 2 and 3 share; the long layout joins group and row in one
// name, the short one nests them.
const ByLayout kPaymentRows[] = {
    {u"ВыплатыИвознаграждения_Всего"_s, u"ВыплатыИвознаграждения/Всего"_s},
    {u"ВыплатыИвознаграждения_1966старше"_s, u"ВыплатыИвознаграждения/Для1966старше"_s},
    {u"ВыплатыИвознаграждения_1967моложе"_s, u"ВыплатыИвознаграждения/Для1967моложе"_s},
    {u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_Всего"_s, u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9/Всего"_s},
    {u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_1966старше"_s, u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9/Для1966старше"_s},
    {u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_1967моложе"_s, u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9/Для1967моложе"_s},
    {u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1966старше"_s, u"НеПодлежащиеОбложениюПоП1Ч3Ст9/Для1966старше"_s},
    {u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1967моложе"_s, u"НеПодлежащиеОбложениюПоП1Ч3Ст9/Для1967моложе"_s},
    {u"НеПодлежащиеОбложениюПоСт8_Всего"_s, u"НеПодлежащиеОбложениюПоП4Ст8/Всего"_s},
    {u"НеПодлежащиеОбложениюПоСт8_1966старше"_s, u"НеПодлежащиеОбложениюПоП4Ст8/Для1966старше"_s},
    {u"НеПодлежащиеОбложениюПоСт8_1967моложе"_s, u"НеПодлежащиеОбложениюПоП4Ст8/Для1967моложе"_s},
    {u"БазаДляНачисленияСтраховыхВзносовНаОПС_1966старше"_s},
    {u"БазаДляНачисленияСтраховыхВзносовНаОПС_1967моложе"_s},
    {u"БазаДляНачисленияСтраховыхВзносовНаОМС"_s},
};

// The form's line number of each payment row; 0 where the part has no such line.
using PaymentNumbers = std::array<int, std::size(kPaymentRows)>;

// Without the test an empty group would give a path that starts with a slash; the short layout of
// section 2 has such a group.
QString joined(const QString& group, const QString& path)
{
    return group.isEmpty() ? path : group + u'/' + path;
}

// The rows below `group` (an empty group: right below the base).
QList<Line> paymentLines(const PaymentNumbers& numbers, const ByLayout& group)
{
    QList<Line> lines;
    // The numbers are matched to kPaymentRows by position alone. A list that is too short still
    // compiles, its tail being filled with zeros, and the rows at its end are then silently left
    // out.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers.at(i) == 0)
            continue;
        const auto path = [&](CalculationLayout layout) {
            return joined(group.of(layout), kPaymentRows[i].of(layout));
        };
        lines.append({numbers.at(i), ByLayout(path(CalculationLayout::Long), path(CalculationLayout::Short))});
    }
    return lines;
}

// Four lines numbered in a row from `first`: 241 gives 241 to 244. The slash is added without a
// test, so unlike paymentLines() this needs a group that is not empty in either layout.
QList<Line> accruedLines(int first, const ByLayout& group)
{
    const QString names[] = {u"НачисленоНаОПСстраховая"_s, u"НачисленоНаОПСнакопительная"_s, u"НачисленоФФОМС"_s,
                             u"НачисленоТФОМС"_s};
    QList<Line> lines;
    for (int i = 0; i < 4; ++i) {
        lines.append({first + i, ByLayout(group.of(CalculationLayout::Long) + u'/' + names[i],
                                          group.of(CalculationLayout::Short) + u'/' + names[i])});
    }
    return lines;
}

// The entrepreneur's name replaces the organisation's; read below its group only.
const EntryTable<H>& nameEntries()
{
    // All three entries write to the one field naimen, so the surname must stay first and the
    // other parts follow in the order they are to be printed.
    static const EntryTable<H> table = {
        {u"Фамилия", textEntry(&H::naimen)},
        {u"Имя", joinedEntry(&H::naimen)},
        {u"Отчество", joinedEntry(&H::naimen)},
    };
    return table;
}

// Entries 1 to 24 but the name and the address, below the calculation element.
const EntryTable<H>& titleEntries()
{
    // The whole numbers carry a warning, the texts none. ОГРН and ОГРНИП share the field ogrn, so
    // the form has one place for whichever of the two the file gives.
    static const EntryTable<H> table = {
        {u"РегистрационныйНомерПФР", textEntry(&H::reg_pfr)},
        {u"НомерКорректировки", wholeEntry(&H::korr), u"Пустой или неверный\rНомер корректировки."_s},
        {u"КодОтчетногоПериода", wholeEntry(&H::period), u"Пустой или неверный\rКод отчетного периода."_s},
        {u"КалендарныйГод", wholeEntry(&H::year), u"Пустой или неверный\rКалендарный год."_s},
        {u"НаименованиеОрганизации", textEntry(&H::naimen)},
        {u"РегистрационныйНомерТФОМС", textEntry(&H::reg_tfoms)},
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
        {u"КоличествоЗЛ", wholeEntry(&H::kol_zl), u"Пустое или неверное\rКоличество застрахованных лиц."_s},
        {u"СреднесписочнаяЧисленность", wholeEntry(&H::chislen),
         u"Пустая или неверная\rСреднесписочная численность."_s},
        {u"КодУстановленногоТарифа", textEntry(&H::tarif, 2)},
        {u"КоличествоЛистовПриложения", wholeEntry(&H::kol_list),
         u"Пустое или неверное\rКоличество листов приложения."_s},
    };
    return table;
}

// Section 1, below the calculation element.
const Cells& section1Entries()
{
    // The lambda runs once, on the first call, which lets the table be corrected after it is built
    // and still be const for its users.
    static const Cells table = [] {
        const QString accrued = u"НачисленоСначалаРасчетногоПериода/"_s;
        const QString paid = u"УплаченоСначалаРасчетногоПериода/"_s;
        Cells built = cellGrid(u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам",
                               {{100, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"},
                                {110, accrued + u"ВсегоСначалаРасчетногоПериода"_s},
                                {111, accrued + u"ПоследниеТриМесяца1"_s},
                                {112, accrued + u"ПоследниеТриМесяца2"_s},
                                {113, accrued + u"ПоследниеТриМесяца3"_s},
                                {114, accrued + u"ПоследниеТриМесяцаИтого"_s},
                                {120, u"ДоначисленоСначалаРасчетногоПериода"},
                                {130, u"ВсегоКуплате"},
                                {140, paid + u"ВсегоСначалаРасчетногоПериода"_s},
                                {141, paid + u"ПоследниеТриМесяца1"_s},
                                {142, paid + u"ПоследниеТриМесяца2"_s},
                                {143, paid + u"ПоследниеТриМесяца3"_s},
                                {144, paid + u"ПоследниеТриМесяцаИтого"_s},
                                {150, u"ОстатокЗадолженностиНаКонецРасчетногоПериода"}},
                               contributionColumns());
        // The form's own warning of this cell has a blank inside the element's name.
        const QString usual = kBadSum + u"СтраховыеВзносыФФОМС строки 120."_s;
        // The cell is found by its finished warning, not by its number. If the wording made by
        // cellGrid() changes, nothing matches and the usual text stays, with no error to show it.
        for (CalculationEntry<CalculationCells>& entry : built) {
            if (entry.warning.of(CalculationLayout::Long) == usual)
                entry.warning = kBadSum + u"СтраховыеВзносы ФФОМС строки 120."_s;
        }
        return built;
    }();
    return table;
}

// Section 5, below the calculation element.
const Cells& section5Entries()
{
    static const Cells table = cellGrid(u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009",
                                        {{510, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"},
                                         {520, u"УплаченоВотчетномПериоде"},
                                         {530, u"ОстатокЗадолженностиНаКонецРасчетногоПериода"}},
                                        pensionColumns());
    return table;
}

// The cells of table n of section 2, below its tariff element.
Cells tariffCells(int n)
{
    // Every tariff table uses the same cell names, such as s_200_3, each in its own record. Only
    // this ending tells their warnings apart: for n = 2 the text closes with "строки 200 для 2
    // таблицы."
    const QString ending = u" для "_s + QString::number(n) + u" таблицы."_s;
    return cellEntries(paymentLines({200, 201, 202, 210, 211, 212, 214, 215, 216, 217, 218, 220, 221, 230},
                                    ByLayout(u"РасчетПоТарифу"_s, QString())),
                       kSums, ending)
        + cellEntries(accruedLines(241, ByLayout(u"НачисленоСтраховыхВзносовПоТарифу"_s,
                                                 u"НачисленоСтраховыхВзносов"_s)),
                      kSums, ending);
}

// Section 3, below `РасчетСтраховыхВзносовПоПониженномуТарифу`.
const Cells& section3Entries()
{
    static const Cells table = [] {
        const QString disabled = u"РасчетПоВыплатамРаботникамИнвалидам"_s;
        const QString envd = u"РасчетПоВыплатамРаботникамЕНВД"_s;
        // The fourteen numbers follow kPaymentRows, where 315 falls on the eighth row,
        // НеПодлежащиеОбложениюПоП1Ч3Ст9 for 1967моложе.
        QList<Line> disabledLines =
            paymentLines({300, 301, 302, 310, 311, 312, 314, 315, 316, 317, 318, 320, 321, 330}, disabled);
        // The short layout names this line element in full, unlike its neighbours.
        for (Line& line : disabledLines) {
            // Replaces only the short path, whose last step would otherwise be Для1967моложе; the
            // long path is carried over. This has to happen before cellEntries() copies the paths
            // into the cells.
            if (line.number == 315)
                line.path = ByLayout(line.path.of(CalculationLayout::Long),
                                     disabled + u"/НеПодлежащиеОбложениюПоП1Ч3Ст9/"
                                                u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1967моложе"_s);
        }
        const QString disabledAccrued = u"НачисленоСтраховыхВзносовВпользуРаботниковИнвалидов"_s;
        const QString envdAccrued = u"НачисленоСтраховыхВзносовВпользуРаботниковЕНВД"_s;
        // In the long layout the accrued sums stand beside the payments group, in the short one
        // inside it, hence the two paths of each accruedLines() group. The two zeros in the list
        // from 350 skip both НеПодлежащиеОбложениюПоП1Ч3Ст9 rows, so 362 is followed by 363 on the
        // first row of Ст8.
        return cellEntries(disabledLines, kSums)
            + cellEntries(accruedLines(341, ByLayout(disabledAccrued, disabled + u'/' + disabledAccrued)), kSums)
            + cellEntries(paymentLines({350, 351, 352, 360, 361, 362, 0, 0, 363, 364, 365, 370, 371, 380}, envd), kSums)
            + cellEntries(accruedLines(391, ByLayout(envdAccrued, envd + u'/' + envdAccrued)), kSums);
    }();
    return table;
}

// Section 4.2, below `РасчетСоответствияУсловийНаПравоПримененияПониженногоТарифа`.
const Cells& conditionEntries()
{
    // The column elements change with the kind of line: head counts in 421, 422, 424 and 425,
    // shares in 423, 426 and 429, sums in 427 and 428. A line moved to another group would look
    // for column elements of the wrong name.
    static const Cells table = [] {
        const QString societies = u"ДляОбщественныхОрганизацийИнвалидов/"_s;
        const QString founded = u"ДляОрганизацийУставныйКапиталСостоитИзВкладовОбщОргИнвалидов/"_s;
        return cellEntries({{421, societies + u"ЧисленностьЧленовОрганизации"_s},
                            {422, societies + u"ЧисленностьИнвалидов"_s}},
                           kCounts)
            + cellEntries({{423, societies + u"УдельныйВесЧисленности"_s}}, kShares)
            + cellEntries({{424, founded + u"СреднесписочнаяЧисленность"_s},
                           {425, founded + u"СреднесписочнаяЧисленностьИнвалидов"_s}},
                          kCounts)
            + cellEntries({{426, founded + u"УдельныйВесЧисленности"_s}}, kShares)
            + cellEntries({{427, founded + u"ФондОплатыТруда"_s}, {428, founded + u"ЗарплатаИнвалидов"_s}},
                          kConditionSums)
            + cellEntries({{429, founded + u"УдельныйВесЗарплатыИнвалидов"_s}}, kShares);
    }();
    return table;
}

// One row of section 4.1, below its worker element.
const EntryTable<TRsv1zl>& workerEntries()
{
    using W = TRsv1zl;
    // One name serves as both the element's path and the warning's text, so the two cannot drift
    // apart.
    const auto sum = [](const QString& name, double W::*field) {
        return CalculationEntry<W>{name, amountEntry(field), kBadSum + name + u" раздела 4.1."_s};
    };
    static const EntryTable<W> table = {
        {u"Фамилия", textEntry(&W::family, 35)},
        {u"Имя", textEntry(&W::name, 30)},
        {u"Отчество", textEntry(&W::father, 35)},
        {u"ДатаВыдачиСправки", textEntry(&W::d_vid, 10)},
        {u"ДатаОкончанияДействия", textEntry(&W::d_deyst, 10)},
        sum(kSumNames.at(0), &W::sum0),
        sum(kSumNames.at(1), &W::sum1),
        sum(kSumNames.at(2), &W::sum2),
        sum(kSumNames.at(3), &W::sum3),
    };
    return table;
}

const EntryTable<TRsv1ras>& tariffCode()
{
    // Kept apart from tariffCells() because the code goes into a field of TRsv1ras itself, while
    // the sums go into the record's cells.
    static const EntryTable<TRsv1ras> table = {{u"КодТарифа", textEntry(&TRsv1ras::tarif2, 2)}};
    return table;
}

} // namespace

Rsv1Print::Rsv1Print(CalculationLists& lists)
    : m_lists(lists)
{
}

void Rsv1Print::read(const PacketReader& reader, CalculationLayout layout)
{
    // Exactly one fresh record replaces those of the last run, so nothing of an earlier packet is
    // printed and print() has a first record to take.
    m_lists.Rsv1Records = {TRsv1()};
    m_lists.Rsv1Tariffs.clear();
    m_lists.Rsv1DisabledWorkers.clear();
    const CalculationReading reading(reader, layout);
    const XmlNode calculation =
        reading.calculation({u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s,
                             u"РСВ1"_s});
    // A reference into the list: nothing may be appended to Rsv1Records while it is in use.
    TRsv1& record = m_lists.Rsv1Records.first();

    reading.read<H>(calculation, titleEntries(), record);
    // Only a child of the calculation: a disabled worker's name group of the same name lies deeper.
    const ByLayout nameGroup(u"ФИОфизическогоЛица"_s, u"ФИО"_s);
    // Must follow titleEntries(), which fills the same naimen from the organisation's name; in the
    // reverse order that name could overwrite the person's.
    reading.read<H>(calculation.child(nameGroup.of(layout), Qt::CaseInsensitive), nameEntries(), record);
    reading.readAddress(calculation, record);
    reading.read<CalculationCells>(calculation, section1Entries(), record);
    readTariffs(reading, calculation);
    // A calculation without this section skips the whole table, so its absent cells bring no
    // warnings. Sections 1 and 5 are read without such a test.
    if (const XmlNode reduced = lookup(calculation, u"РасчетСтраховыхВзносовПоПониженномуТарифу"))
        reading.read<CalculationCells>(reduced, section3Entries(), record);
    if (const XmlNode grounds = lookup(calculation, u"ОснованияДляПримененияПониженногоТарифа")) {
        // The list may be missing although its parent is there; readDisabledWorkers() then returns
        // at once.
        readDisabledWorkers(reading, lookup(grounds, u"СведенияДляПримененияПониженногоТарифа"));
        if (const XmlNode conditions = lookup(grounds, u"РасчетСоответствияУсловийНаПравоПримененияПониженногоТарифа"))
            reading.read<CalculationCells>(conditions, conditionEntries(), record);
    }
    reading.read<CalculationCells>(calculation, section5Entries(), record);
    reading.read<H>(calculation, confirmingEntries(), record);

    // Covers a missing section as well as a count of zero: after read() section 4.1 has at least
    // one row, if a blank one. Rsv1Tariffs gets no such row and may stay empty.
    if (m_lists.Rsv1DisabledWorkers.isEmpty())
        m_lists.Rsv1DisabledWorkers.append(TRsv1zl());
}

void Rsv1Print::readTariffs(const CalculationReading& reading, const XmlNode& calculation)
{
    static constexpr QStringView tariff = u"РасчетСтраховыхВзносовПоУстановленномуТарифу";
    // Raised before each use, so the first tariff's warnings speak of table 1.
    int n = 0;
    for (const XmlNode& element : lookupRun(calculation, tariff)) {
        // The reference holds only until the next emplaceBack, which may move the list's storage;
        // both reads below finish before that.
        TRsv1ras& table = m_lists.Rsv1Tariffs.emplaceBack();
        reading.read(element, tariffCode(), table);
        reading.read<CalculationCells>(element, tariffCells(++n), table);
    }
}

void Rsv1Print::readDisabledWorkers(const CalculationReading& reading, const XmlNode& list)
{
    // Leaves the list empty, and read() then adds the blank row.
    if (!list)
        return;
    // The k-th child of the list is read whatever it is; the count is cut to the children.
    const int count = reading.count(list, u"КоличествоРаботниковИнвалидов",
                                    u"Пустое или неверное \rКоличествоРаботниковИнвалидов раздела 4.1."_s, list);
    // Counts from 1, as the position given to elementAt() does.
    for (int k = 1; k <= count; ++k) {
        // The row is added before its child is looked up, so the list always grows by `count`, and
        // a child not found leaves a blank row in its place.
        TRsv1zl& row = m_lists.Rsv1DisabledWorkers.emplaceBack();
        if (const XmlNode child = list.elementAt(k))
            reading.read(child, workerEntries(), row);
    }
}

void Rsv1Print::print(TemplateSequence& templates)
{
    // constFirst() needs a list that is not empty, which read() provides.
    printCalculationForm(templates, u"pRSV-1.fr3"_s, m_lists.Rsv1Records.constFirst());
}

} // namespace vorn
