/*
 * Turns one calculation element of a packet into a row of rsv2.dbf with child rows in rsv2p.dbf
 * and rsv2zl.dbf. Cell tables pair database fields with their element, kind and warning, and
 * read() runs them over the element to fill the member lists. The other overrides work from those
 * lists, so read() has to come first. A malformed insurance number met on the way makes admits()
 * answer false for the whole calculation.
 */
#include "import/Rsv2Loader.h"

#include "printing/CalculationEntries.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using Cell = ImportCell::Kind;

// Built at the first call and kept. key() looks up Year and Korr by these field names, so a
// renaming here has to be made there too.
const ImportCells& headerCells()
{
    static const ImportCells cells = {
        {u"Korr"_s, {u"НомерКорректировки"_s}, Cell::Whole, u"Предупреждение. Неправильный Номер корректировки."_s},
        {u"Year"_s, {u"КалендарныйГод"_s}, Cell::Whole, u"Предупреждение. Неправильный Календарный год."_s},
        {u"kol_zl"_s, {u"КоличествоЧленовФХ"_s}, Cell::Whole, u"Предупреждение. Неправильное КоличествоЧленовФХ."_s},
        {u"kol_list"_s, {u"КоличествоЛистовПриложения"_s}, Cell::Whole,
         u"Предупреждение. Неправильное Количество листов приложения."_s}};
    return cells;
}

// Each entry gives a line number and the element that holds it, contributionColumns() supplies the
// columns, and the lambda words the warning of a single cell from its column and line.
const ImportCells& lineCells()
{
    static const ImportCells cells =
        importGrid({u"РасчетПоСтраховымВзносамНачисленнымИуплаченным"_s},
                 {{100, {u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s}},
                  {110, {u"НачисленоВзносовСначалаРасчетногоПериода"_s}},
                  {120, {u"ДоначисленоСначалаРасчетногоПериода"_s}},
                  {140, {u"УплаченоВзносовСначалаРасчетногоПериода"_s}}},
                 contributionColumns(), Cell::Amount,
                 [](const QString& column, int line) { return lineWarning(u"Неправильная сумма "_s, column, line); });
    return cells;
}

// The same kind of grid as lineCells(), over the pension columns. The date with its dots is part
// of one element name, not a path of several.
const ImportCells& debtCells()
{
    static const ImportCells cells =
        importGrid({u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s},
                 {{510, {u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s}}, {520, {u"УплаченоВотчетномПериоде"_s}}},
                 pensionColumns(), Cell::Amount,
                 [](const QString& column, int line) { return lineWarning(u"Неправильная "_s, column, line); });
    return cells;
}

// Built anew for each period, unlike the tables kept in statics, because the warnings carry the
// row number: for period 3 they end in "для 3 строки.".
ImportCells periodCells(int period)
{
    const QString m = QString::number(period);
    return {{u"d_beg"_s, {u"ДатаНачалаПериода"_s}, Cell::RequiredDate,
             u"Предупреждение. Пустая или неверная ДатаНачалаПериода раздела 2.1 для "_s + m + u" строки."_s},
            {u"d_end"_s, {u"ДатаКонцаПериода"_s}, Cell::RequiredDate,
             u"Предупреждение. Пустая или неверная ДатаКонцаПериода раздела 2.1 для "_s + m + u" строки."_s}};
}

// The snils is read as plain text here. withStoredSnils() finds it afterwards by this field name
// and brings it to the stored form.
const ImportCells& memberCells()
{
    static const ImportCells cells = {
        {u"family"_s, {u"Фамилия"_s}, Cell::Text, u"Предупреждение. Пустая или неверная Фамилия в разделе 2.2."_s, 35},
        {u"name"_s, {u"Имя"_s}, Cell::Text, u"Предупреждение. Пустое или неверное Имя в разделе 2.2."_s, 30},
        {u"father"_s, {u"Отчество"_s}, Cell::Text, u"Предупреждение. Пустое или неверное Отчество в разделе 2.2."_s, 35},
        {u"snils"_s, {u"СтраховойНомер"_s}, Cell::Text, u"Предупреждение. Пустое или неверное СтраховойНомер в разделе 2.2."_s, 14},
        {u"year_birth"_s, {u"ГодРождения"_s}, Cell::Whole, u"Предупреждение. Пустое или неверное ГодРождения в разделе 2.2."_s},
        {u"d_beg"_s, {u"ДатаНачалаПериода"_s}, Cell::RequiredDate,
         u"Предупреждение. Пустая или неверная ДатаНачалаПериода в разделе 2.2."_s},
        {u"d_end"_s, {u"ДатаКонцаПериода"_s}, Cell::RequiredDate,
         u"Предупреждение. Пустая или неверная ДатаКонцаПериода в разделе 2.2."_s},
        {u"sum_str"_s, {u"ОПСстраховаяЧасть"_s}, Cell::Amount,
         u"Предупреждение. Пустая или неверная сумма СуммаВсегоСначалаРасчетногоПериода раздела 2.2."_s},
        {u"sum_nak"_s, {u"ОПСнакопительнаяЧасть"_s}, Cell::Amount,
         u"Предупреждение. Пустая или неверная сумма СуммаПоследние1месяц раздела 2.2."_s},
        {u"sum_ff"_s, {u"СтраховыеВзносыФФОМС"_s}, Cell::Amount,
         u"Предупреждение. Пустая или неверная сумма СуммаПоследние2месяц раздела 2.2."_s},
        {u"sum_tf"_s, {u"СтраховыеВзносыТФОМС"_s}, Cell::Amount,
         u"Предупреждение. Пустая или неверная сумма СуммаПоследние3месяц раздела 2.2."_s}};
    return cells;
}

// A count of section 2 heading its children: the element, and its value when it converts.
struct SectionCount {
    // Empty when the section has no such element; readSection2() then reads no rows for it and
    // gives no warning.
    XmlNode element;
    // Empty both for a missing element and for a text that strictWhole() does not convert.
    std::optional<int> value;

    // Whether the children read disagree with a count that was read.
    bool disagrees(int read) const { return value && *value != read; }
};

// A missing element passes silently, while a count that does not convert is warned of here. Its
// value then stays empty, so disagrees() is false and the same warning is not logged twice.
SectionCount sectionCount(const XmlNode& section, const QString& name, const QString& warning,
                          const std::function<void(const QString&)>& warn)
{
    SectionCount count;
    count.element = section.child(name, Qt::CaseInsensitive);
    if (count.element) {
        count.value = strictWhole(count.element.text());
        if (!count.value)
            warn(warning);
    }
    return count;
}

} // namespace

Rsv2Loader::Rsv2Loader(const ImportRun& run)
    : CalculationLoader(run, {u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s,
                              u"rsv2.dbf"_s,
                              {u"rsv2p.dbf"_s, u"rsv2zl.dbf"_s},
                              u"num_rsv2"_s,
                              u"РСВ-2"_s})
{
}

void Rsv2Loader::read(const XmlNode& calculation)
{
    copyEmployerDetails(calculation);
    m_header = readCells(calculation, headerCells());
    m_lines = readCells(calculation, lineCells());
    // The cell lists are assigned whole, but readSection2() appends to these two and m_refused is
    // only ever raised there, so all three are reset even for a calculation without section 2.
    m_periods.clear();
    m_members.clear();
    m_refused = false;
    if (const XmlNode section = lookup(calculation, u"ДанныеДляРасчетаСуммНачисленныхСтраховыхВзносов"))
        readSection2(section);
    m_debt = readCells(calculation, debtCells());
    m_signer = readCells(calculation, signerCells(8));
    applyDocumentCode(m_signer);
    // The payer's element only: a member's year is no head's.
    const XmlNode birthYear = calculation.child(u"ГодРождения"_s, Qt::CaseInsensitive);
    // A text that is not a whole number leaves the year empty without a warning, just as a missing
    // element does.
    m_headBirthYear = birthYear ? strictWhole(birthYear.text().trimmed()) : std::nullopt;
}

// Both counts are looked up before any row is read, because the element of the members' count also
// marks where the periods end.
void Rsv2Loader::readSection2(const XmlNode& section)
{
    const auto warning = [this](const QString& text) { warn(text); };
    const QString periodsWarning = u"Предупреждение. Пустое или неверное КоличествоПериодов раздела 2.1."_s;
    const QString membersWarning = u"Предупреждение. Пустое или неверное КоличествоЧленовФХ раздела 2.2."_s;
    const SectionCount periods = sectionCount(section, u"КоличествоПериодов"_s, periodsWarning, warning);
    const SectionCount members = sectionCount(section, u"КоличествоЧленовФХ"_s, membersWarning, warning);

    // The periods stand between their count and the members' count, the members after theirs;
    // each is read where the packet holds it, never beyond its count.
    if (periods.element) {
        // m numbers the rows from 1 for their warnings and ends as the number read. With a count
        // of 3 and two periods before the members' count it stops at 2, both periods are kept and
        // the warning is given. An unreadable count works as 0.
        int m = 0;
        for (XmlNode child = periods.element.nextElement();
             child && child != members.element && m < periods.value.value_or(0); child = child.nextElement())
            m_periods << readCells(child, periodCells(++m));
        if (periods.disagrees(m))
            warn(periodsWarning);
    }
    if (members.element) {
        // The totals after the members are no member.
        const auto isMember = [](const XmlNode& child) {
            return child
                   && child.name().compare(u"РасчетНачисленийСтраховыхВзносовЗаЧленаФХ", Qt::CaseInsensitive) == 0;
        };
        // Reading ends at the count or at the first element of another name. With a count of 5 and
        // four members followed by the totals, j ends at 4 and the warning is given.
        int j = 0;
        for (XmlNode child = members.element.nextElement(); isMember(child) && j < members.value.value_or(0);
             child = child.nextElement(), ++j)
            m_members << withStoredSnils(readCells(child, memberCells()));
        if (members.disagrees(j))
            warn(membersWarning);
    }
}

// Works on its own copy of the member and rewrites only the snils: a number is stored in the form
// SourceSnils gives it, and whatever isNumber() denies becomes an empty string.
FieldValues Rsv2Loader::withStoredSnils(FieldValues member)
{
    for (auto& [field, value] : member) {
        if (field != u"snils")
            continue;
        const SourceSnils snils = SourceSnils::of(value.toString());
        if (snils.kind == SourceSnils::Kind::Malformed) {
            const auto text = [&member](QStringView name) { return fieldValue(member, name).toString(); };
            // Logged before the value is replaced below, so that the line shows the number as the
            // packet has it.
            warn(malformedSnilsLine(value.toString(), {text(u"family"), text(u"name"), text(u"father")}));
            // One such member refuses the whole calculation, yet reading goes on, so malformed
            // numbers of later members are logged as well.
            m_refused = true;
        }
        value = snils.isNumber() ? snils.text : QString();
    }
    return member;
}

bool Rsv2Loader::admits() const
{
    return !m_refused;
}

// Calculations of the same year and correction number share a key, whatever else they hold.
FieldValues Rsv2Loader::key() const
{
    return {{u"Year"_s, fieldValue(m_header, u"Year")}, {u"Korr"_s, fieldValue(m_header, u"Korr")}};
}

// 0 and 1 are positions in the list of child tables given to the constructor, rsv2p.dbf and then
// rsv2zl.dbf; reordering that list means changing them here.
void Rsv2Loader::writeChildren(qint64 numDoc)
{
    for (const FieldValues& period : m_periods)
        appendChild(0, numDoc, period);
    for (const FieldValues& member : m_members)
        appendChild(1, numDoc, member);
}

FieldValues Rsv2Loader::calculationValues() const
{
    FieldValues values = m_header + m_signer + m_lines + m_debt;
    // The year line 110 was computed with stays with the calculation where its table keeps one.
    if (m_headBirthYear && tables().Dbf.fieldIndex(u"year_birth"_s) >= 0)
        values.append({u"year_birth"_s, *m_headBirthYear});
    return values;
}

} // namespace vorn
