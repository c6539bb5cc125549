/*
 * Reads the payer's calculation from an XML packet into three lists, Rsv2Records, Rsv2Periods and
 * Rsv2Members, and hands the record to the form printer. Tables pair an element path, by layout
 * where the layouts differ, with the member it fills and, for some, a warning text. Single values
 * go through these tables into one record, while SectionsReader walks the repeated periods and
 * members by position and fills a row for each. print takes the first record, so read has to run
 * before it. A read that reaches its end leaves at least one row in all three lists.
 */
#include "printing/Rsv2Print.h"

#include "printing/CalculationEntries.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using H = CalculationHeader;

const ByLayout kCalculation{u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s,
                            u"РСВ2"_s};
const ByLayout kPayer{u"ФИОплательщика"_s, u"ФИО"_s};

// Puts one part of the payer's name below the element its layout uses: Фамилия becomes
// ФИОплательщика/Фамилия in the long layout and ФИО/Фамилия in the short one.
ByLayout payerPart(const QString& part)
{
    return {kPayer.of(CalculationLayout::Long) + u'/' + part, kPayer.of(CalculationLayout::Short) + u'/' + part};
}

// The header up to the telephone.
const EntryTable<H>& headerEntries()
{
    // Some rows share a member: the organisation's name and the three payer parts go to naimen,
    // ОГРН and ОГРНИП to ogrn. The payer parts stand in the order surname, first name, patronymic,
    // and the last two use joinedEntry because they share naimen with the surname.
    static const EntryTable<H> table = {
        {u"РегистрационныйНомерПФР", textEntry(&H::reg_pfr)},
        {u"НомерКорректировки", wholeEntry(&H::korr), u"Пустой или неверный\rНомер корректировки."},
        {u"КалендарныйГод", wholeEntry(&H::year), u"Пустой или неверный\rКалендарный год."},
        {u"НаименованиеОрганизации", textEntry(&H::naimen)},
        {payerPart(u"Фамилия"_s), textEntry(&H::naimen)},
        {payerPart(u"Имя"_s), joinedEntry(&H::naimen)},
        {payerPart(u"Отчество"_s), joinedEntry(&H::naimen)},
        {u"РегистрационныйНомерТФОМС", textEntry(&H::reg_tfoms)},
        {u"ИНН", textEntry(&H::inn)},
        {u"ОГРН", textEntry(&H::ogrn)},
        {u"ОГРНИП", textEntry(&H::ogrn)},
        {u"КодПоОКАТО", textEntry(&H::okato)},
        {u"КодПоОКВЭД", textEntry(&H::okved)},
        {u"ГодРождения", textEntry(&H::year_birth)},
        {u"КоличествоЧленовФХ", wholeEntry(&H::kol_zl), u"Пустой или неверный\rКоличествоЧленовФХ."},
        {u"Телефон", textEntry(&H::telefon)},
    };
    return table;
}

// The header after the address.
const EntryTable<H>& restEntries()
{
    static const EntryTable<H> table = {
        {u"СтраховойНомер", textEntry(&H::snils)},
        {u"КоличествоЛистовПриложения", wholeEntry(&H::kol_list), u"Пустое или неверное\rКоличество листов приложения."},
    };
    return table;
}

// Lines 100 to 150; the warning of line 120, column 5 has its blank.
const EntryTable<CalculationCells>& sumEntries()
{
    static const EntryTable<CalculationCells> table = [] {
        EntryTable<CalculationCells> entries =
            cellGrid({u"РасчетПоСтраховымВзносамНачисленнымИуплаченным"_s, u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s},
                     {{100, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"},
                      {110, {u"НачисленоВзносовСначалаРасчетногоПериода"_s, u"НачисленоСначалаРасчетногоПериода"_s}},
                      {120, u"ДоначисленоСначалаРасчетногоПериода"},
                      {130, u"ВсегоКуплате"},
                      {140, {u"УплаченоВзносовСначалаРасчетногоПериода"_s, u"УплаченоСначалаРасчетногоПериода"_s}},
                      {150, u"ОстатокЗадолженностиНаКонецРасчетногоПериода"}},
                     contributionColumns());
        entries[2 * 4 + 2].warning = u"Пустая или неверная сумма\rСтраховыеВзносы ФФОМС строки 120."_s;
        return entries;
    }();
    return table;
}

// The debt as of 31.12.2009, lines 510 to 530.
const EntryTable<CalculationCells>& debtEntries()
{
    static const EntryTable<CalculationCells> table =
        cellGrid(u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s,
                 {{510, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"},
                  {520, u"УплаченоВотчетномПериоде"},
                  {530, u"ОстатокЗадолженностиНаКонецРасчетногоПериода"}},
                 pensionColumns());
    return table;
}

// The dates of a period; texts, never warned.
const EntryTable<TRsv2ras>& periodEntries()
{
    static const EntryTable<TRsv2ras> table = {
        {u"ДатаНачалаПериода", textEntry(&TRsv2ras::d_beg, 10)},
        {u"ДатаКонцаПериода", textEntry(&TRsv2ras::d_end, 10)},
    };
    return table;
}

// One member of section 2.2. The insurance number is the one element whose name depends on the
// layout. The four amounts fill sum0 to sum3 and carry warnings; the texts have none.
const EntryTable<TRsv2zl>& memberEntries()
{
    using M = TRsv2zl;
    static const EntryTable<M> table = {
        {u"Фамилия", textEntry(&M::family, 35)},
        {u"Имя", textEntry(&M::name, 30)},
        {u"Отчество", textEntry(&M::father, 35)},
        {{u"СтраховойНомер"_s, u"СНИЛС"_s}, textEntry(&M::snils, 14)},
        {u"ГодРождения", textEntry(&M::year_birth, 4)},
        {u"ДатаНачалаПериода", textEntry(&M::d_beg, 10)},
        {u"ДатаКонцаПериода", textEntry(&M::d_end, 10)},
        {u"ОПСстраховаяЧасть", amountEntry(&M::sum0),
         u"Пустая или неверная сумма\rСуммаВсегоСначалаРасчетногоПериода раздела 2.2."},
        {u"ОПСнакопительнаяЧасть", amountEntry(&M::sum1),
         u"Пустая или неверная сумма\rСуммаПоследние1месяц раздела 2.2."},
        {u"СтраховыеВзносыФФОМС", amountEntry(&M::sum2),
         u"Пустая или неверная сумма\rСуммаПоследние2месяц раздела 2.2."},
        {u"СтраховыеВзносыТФОМС", amountEntry(&M::sum3),
         u"Пустая или неверная сумма\rСуммаПоследние3месяц раздела 2.2."},
    };
    return table;
}

// Shared by both layouts, although the short one names its count element КоличествоЧленовКФХ.
const QString kMembersWarning = u"Пустое или неверное \rКоличествоЧленовФХ раздела 2.2."_s;

// The position of an element among the element children of its own parent.
int elementPosition(const XmlNode& element)
{
    // Counts from zero and passes over text and other non-element nodes, to agree with elementAt:
    // among text, A, text, B the result for B is 1. The comparison comes before the increment, so
    // the element does not count itself. If it is not found, the result is the number of element
    // children.
    int position = 0;
    for (const XmlNode& child : element.parent().children()) {
        if (child == element)
            return position;
        if (child.isElement())
            ++position;
    }
    return position;
}

// Sections 2.1 and 2.2, members taken by position.
class SectionsReader {
public:
    SectionsReader(const CalculationReading& reading, CalculationLists& lists)
        : m_reading(reading)
        , m_lists(lists)
    {
    }

    void read(const XmlNode& data) const
    {
        if (m_reading.layout() == CalculationLayout::Long)
            readLong(data);
        else
            readShort(data);
    }

private:
    // The periods follow their count, the members their count after the periods.
    void readLong(const XmlNode& data) const
    {
        // The counts fix the positions in data: the period count lies at 0, the periods start at
        // 1, the member count follows the last period, and the members come after it.
        const int periods =
            m_reading.count(data, u"КоличествоПериодов", u"Пустое или неверное \rКоличествоПериодов раздела 2.1."_s, data);
        for (int j = 1; j <= periods; ++j)
            addPeriod(data.elementAt(j));
        const int members = m_reading.count(data, u"КоличествоЧленовФХ", kMembersWarning, data);
        // With 2 periods, the periods lie at 1 and 2, the member count at 3, and the first member
        // at 2 + 1 + 1 = 4. A wrong period count therefore shifts the members too.
        for (int k = 1; k <= members; ++k)
            addMember(data.elementAt(periods + 1 + k));
    }

    // The run of periods ends at the first child of another name, compared with case.
    void readShort(const XmlNode& data) const
    {
        // The two groups are independent: without the periods the farm members are still read, and
        // the other way round.
        if (const XmlNode run = m_reading.find(data, u"ПериодыОсуществленияИТД")) {
            if (const XmlNode first = lookup(run, u"ПериодИТД")) {
                int i = elementPosition(first);
                // The first period is taken as lookup found it, without comparing its name here.
                // For children X, ПериодИТД, ПериодИТД, Y the index runs over 1 and 2 and stops at
                // 3. The loop tests that the next element exists before it asks for its name,
                // which ends the run at the last child.
                do {
                    addPeriod(run.elementAt(i));
                    ++i;
                } while (run.elementAt(i) && run.elementAt(i).name() == u"ПериодИТД");
            }
        }
        if (const XmlNode farm = m_reading.find(data, u"РасчетЗаГлавуИчленовКФХ")) {
            // The count takes position 0 of the farm element, so the members start at 1, with no
            // periods to pass over as in the long layout.
            const int members = m_reading.count(farm, u"КоличествоЧленовКФХ", kMembersWarning, farm);
            for (int k = 1; k <= members; ++k)
                addMember(farm.elementAt(k));
        }
    }

    void addPeriod(const XmlNode& period) const
    {
        // The row is added before the element is tested, so the list grows by the stated count
        // even where elements are missing.
        TRsv2ras& row = m_lists.Rsv2Periods.emplace_back();
        if (period)
            m_reading.read(period, periodEntries(), row);
    }

    void addMember(const XmlNode& member) const
    {
        // A count of 3 with two member elements gives two filled rows and a blank third.
        TRsv2zl& row = m_lists.Rsv2Members.emplace_back();
        if (member)
            m_reading.read(member, memberEntries(), row);
    }

    // Both members are references, so the reading and the lists must outlive this object;
    // Rsv2Print::read makes it as a temporary for a single call.
    const CalculationReading& m_reading;
    CalculationLists& m_lists;
};

} // namespace

Rsv2Print::Rsv2Print(CalculationLists& lists)
    : m_lists(lists)
{
}

void Rsv2Print::read(const PacketReader& reader, CalculationLayout layout)
{
    // The lists are reset before the calculation is looked for, so a reading stopped there leaves
    // one blank record and no rows of the previous file.
    m_lists.Rsv2Records = {TRsv2()};
    m_lists.Rsv2Periods.clear();
    m_lists.Rsv2Members.clear();
    const CalculationReading reading(reader, layout);
    const XmlNode calculation = reading.calculation(kCalculation);
    // The reference stays valid because nothing below adds to or replaces Rsv2Records.
    TRsv2& record = m_lists.Rsv2Records.first();
    // The template argument is spelled out because the record is a TRsv2 and not the table's own
    // type: H for header members, CalculationCells for sums.
    reading.read<H>(calculation, headerEntries(), record);
    reading.readAddress(calculation, record);
    reading.read<H>(calculation, restEntries(), record);
    reading.read<CalculationCells>(calculation, sumEntries(), record);
    if (const XmlNode data = lookup(calculation, u"ДанныеДляРасчетаСуммНачисленныхСтраховыхВзносов"))
        SectionsReader(reading, m_lists).read(data);
    reading.read<CalculationCells>(calculation, debtEntries(), record);
    reading.read<H>(calculation, confirmingEntries(), record);
    // Covers a missing data element as well as counts of zero: either way a finished read leaves
    // one blank row in the list.
    if (m_lists.Rsv2Periods.isEmpty())
        m_lists.Rsv2Periods.append(TRsv2ras());
    if (m_lists.Rsv2Members.isEmpty())
        m_lists.Rsv2Members.append(TRsv2zl());
}

void Rsv2Print::print(TemplateSequence& templates)
{
    // first() needs a list that is not empty. read puts the record in before any step that can
    // stop it.
    printCalculationForm(templates, u"pRSV-2.fr3"_s, m_lists.Rsv2Records.first());
}

} // namespace vorn
