/*
 * Checks how RSV-2 and RV-3 calculations are read from XML and printed, in their long and short
 * layouts. Small builders compose XML bodies that mix good entries with malformed ones, and
 * calculationFile wraps a body into packet bytes. The reading tests load those bytes into a
 * Reading, run a print object over them and compare the records, rows and warnings left behind.
 * The window tests send the same bodies through the print window and compare its boxes and the
 * text of the preview pages. Expected values depend on exact literals in the shared bodies, so
 * changing one literal there can break several tests.
 */
#include "printing/CalculationEntries.h"
#include "printing/Print_XML.h"
#include "printing/Rsv2Print.h"
#include "printing/Rv3Print.h"

#include "platform/text/Codepage.h"
#include "platform/xml/XmlDocument.h"
#include "tests/printing/PrintWindowFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::rsv23_print_test {
namespace {

// These two names serve twice: as the element that wraps the body in the long layout, and as the
// tag quoted in the stop message when that element is not found.
const QString kRsv2Long = u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s;
const QString kRv3Long = u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС"_s;

// Four column elements of a line.
QString columns(const QString& c3, const QString& c4, const QString& c5 = {}, const QString& c6 = {})
{
    // The arguments follow the cell suffixes: c3 to c6 end up in cells such as s_100_3 to s_100_6.
    QString text = el(u"ОПСстраховаяЧасть"_s, c3) + el(u"ОПСнакопительнаяЧасть"_s, c4);
    if (!c5.isNull())
        text += el(u"СтраховыеВзносыФФОМС"_s, c5);
    if (!c6.isNull())
        text += el(u"СтраховыеВзносыТФОМС"_s, c6);
    return text;
}

// Entries longer than their field, or given in part. The seven-digit index 6030001 is expected
// back as 603000, the city has an abbreviation but no name and comes back as "г", the house joins
// its two parts into "Д.5", and the flat has a number alone.
const QString kAddress = el(
    u"АдресРегистрации"_s,
    el(u"Индекс"_s, u"6030001"_s)
        + el(u"Регион"_s, el(u"ГеографическоеНазвание"_s, u"Московская"_s) + el(u"Сокращение"_s, u"обл"_s))
        + el(u"Город"_s, el(u"Сокращение"_s, u"г"_s)) + el(u"Дом"_s, el(u"Сокращение"_s, u"Д"_s) + el(u"Номер"_s, u"5"_s))
        + el(u"Квартира"_s, el(u"Номер"_s, u"7"_s)));

// Several values are one character too long, to show where reading cuts them: "2X" becomes "2",
// the surname of 31 letters keeps 30, and the document number 123456789 becomes 12345678.
const QString kConfirming =
    el(u"ЛицоПодтверждающееСведения"_s, u"2X"_s)
    + el(u"ФИОлицаПодтверждающегоСведения"_s,
         el(u"Фамилия"_s, QString(31, u'П')) + el(u"Имя"_s, u"Пётр"_s) + el(u"Отчество"_s, u"Петрович"_s))
    + el(u"ДокументПодтверждающийПолномочияПредставителя"_s,
         el(u"НаименованиеУдостоверяющего"_s, u"ДОВЕРЕННОСТЬ"_s) + el(u"СерияРимскиеЦифры"_s, u"IV"_s)
             + el(u"СерияРусскиеБуквы"_s, u"АБ"_s) + el(u"НомерУдостоверяющего"_s, u"123456789"_s)
             + el(u"ДатаВыдачи"_s, u"01.02.2010"_s) + el(u"КемВыдан"_s, u"НОТАРИУС"_s))
    + el(u"ДатаЗаполнения"_s, u"15.02.2011"_s);

// The element holding the insurance number is a parameter because the layouts name it differently:
// `СтраховойНомер` in the long one, `СНИЛС` in the short one. The first sum varies too, so a
// caller can pass a malformed one.
QString member(const QString& family, const QString& snilsElement, const QString& sum0)
{
    // The birth year has five digits and is expected back as 1960. The last three sums are fixed
    // at 2.5, 3 and 4, so a row that was read can be told from a blank one, whose sums are 0.
    return el(u"Член"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, u"Иван"_s) + el(u"Отчество"_s, u"Иванович"_s)
                             + el(snilsElement, u"112-233-445 95"_s) + el(u"ГодРождения"_s, u"19601"_s)
                             + el(u"ДатаНачалаПериода"_s, u"01.01.2010"_s) + el(u"ДатаКонцаПериода"_s, u"31.12.2010"_s)
                             + columns(sum0, u"2.5"_s, u"3"_s, u"4"_s));
}

// The element name is passed in because the short layout needs the same period under names that
// differ in the case of the first letter.
QString period(const QString& name, const QString& begin, const QString& end)
{
    return el(name, el(u"ДатаНачалаПериода"_s, begin) + el(u"ДатаКонцаПериода"_s, end));
}

// An RSV-2 of a farm head in the long layout: three periods announced over two, two members
// after them, and sums of every kind of entry.
QString rsv2Long()
{
    return el(u"РегистрационныйНомерПФР"_s, u"087-001-000123"_s) + el(u"НомерКорректировки"_s, u"3.0"_s)
           + el(u"КалендарныйГод"_s, u"2010"_s) + el(u"НаименованиеОрганизации"_s, u"КФХ"_s)
           + el(u"ФИОплательщика"_s, el(u"Имя"_s, u"Иван"_s)) + el(u"РегистрационныйНомерТФОМС"_s, u"111"_s)
           + el(u"ИНН"_s, u"526000000001"_s) + el(u"ОГРН"_s, u"1"_s) + el(u"ОГРНИП"_s, u"304526000000011"_s)
           + el(u"КодПоОКАТО"_s, u"22401"_s) + el(u"КодПоОКВЭД"_s, u"01.11.1"_s) + el(u"ГодРождения"_s, u"1960"_s)
           + el(u"КоличествоЧленовФХ"_s, u"2"_s) + el(u"Телефон"_s, u"123-45-67"_s) + kAddress
           + el(u"СтраховойНомер"_s, u"112-233-445 95"_s) + el(u"КоличествоЛистовПриложения"_s, u"1"_s)
           + el(u"РасчетПоСтраховымВзносамНачисленнымИуплаченным"_s,
                el(u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, columns(u"12.50"_s, u"12,50"_s, u""_s, u"1"_s))
                    + el(u"НачисленоВзносовСначалаРасчетногоПериода"_s, columns(u"110.3"_s, u"110.4"_s, u"110.5"_s, u"110.6"_s))
                    + el(u"ДоначисленоСначалаРасчетногоПериода"_s, columns(u"0"_s, u"0"_s, u"x"_s, u"0"_s))
                    + el(u"ОстатокЗадолженностиНаКонецРасчетногоПериода"_s, columns(u"1 000.00"_s, u"-7"_s, u"0"_s, u"0"_s)))
           + el(u"ДанныеДляРасчетаСуммНачисленныхСтраховыхВзносов"_s,
                el(u"КоличествоПериодов"_s, u"3"_s) + period(u"Период"_s, u"01.01.2010"_s, u"30.06.2010"_s)
                    + period(u"Период"_s, u"01.07.2010"_s, u"31.12.2010"_s) + el(u"КоличествоЧленовФХ"_s, u"1000000"_s)
                    + member(u"Первый"_s, u"СтраховойНомер"_s, u"1"_s) + member(u"Второй"_s, u"СтраховойНомер"_s, u"1,5"_s))
           + el(u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s,
                el(u"УплаченоВотчетномПериоде"_s, columns(u"520.3"_s, u"520.4"_s, u"9"_s)))
           + kConfirming;
}

// The same farm in the short layout: a run of periods ending at `Итого`, members by position.
QString rsv2Short()
{
    return el(u"РегистрационныйНомерПФР"_s, u"087-001-000123"_s) + el(u"НомерКорректировки"_s, u"abc"_s)
           + el(u"ФИО"_s, el(u"Фамилия"_s, u"Иванов"_s) + el(u"Имя"_s, u"Иван"_s) + el(u"Отчество"_s, u"Иванович"_s))
           + el(u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s,
                el(u"НачисленоСначалаРасчетногоПериода"_s, columns(u"110.3"_s, u"12,50"_s))
                    + el(u"УплаченоСначалаРасчетногоПериода"_s, columns(u"140.3"_s, u"140.4"_s)))
           + el(u"ДанныеДляРасчетаСуммНачисленныхСтраховыхВзносов"_s,
                el(u"ПериодыОсуществленияИТД"_s,
                   period(u"периодИТД"_s, u"01.01.2010"_s, u"31.03.2010"_s) + period(u"ПериодИТД"_s, u"01.04.2010"_s, u"30.06.2010"_s)
                       + el(u"Итого"_s) + period(u"ПериодИТД"_s, u"01.07.2010"_s, u"30.09.2010"_s))
                    + el(u"РасчетЗаГлавуИчленовКФХ"_s, el(u"КоличествоЧленовКФХ"_s, u"1000000"_s)
                                                          + member(u"Глава"_s, u"СНИЛС"_s, u"1.25"_s)
                                                          + member(u"Член"_s, u"СНИЛС"_s, u"2"_s)))
           + kConfirming;
}

// The reading of one calculation file with the warnings it showed.
struct Reading {
    // Loading happens here, so a test can call read at once. A load failure is recorded with the
    // parser's message but does not end the test, because a constructor cannot use the fatal
    // ASSERT macros.
    explicit Reading(const QByteArray& bytes)
    {
        const XmlStatus status = doc.loadBytes(bytes, u"test.xml"_s);
        EXPECT_TRUE(status) << status.error.toStdString();
    }

    PacketReader reader()
    {
        // The callback stands in for the message boxes and keeps each text in the order shown, so
        // tests can compare the whole sequence. It captures this, so the reader must not outlive
        // the Reading it came from.
        return PacketReader(doc, header, [this](const QString& text, PrintBox box) {
            shown << text;
            EXPECT_EQ(box, PrintBox::Warning) << text.toStdString();
        });
    }

    // The text the reading stopped with; empty when it ran to the end.
    template <class Print>
    QString read(Print& print, CalculationLayout layout)
    {
        // A broken structure is reported by throwing ReadingStopped, while a bad entry goes
        // through the callback and reading continues. Other exceptions are not caught here and
        // fail the test.
        try {
            print.read(reader(), layout);
        } catch (const ReadingStopped& stopped) {
            EXPECT_EQ(stopped.box, PrintBox::Warning);
            return stopped.text;
        }
        // This null string compares equal to QString() in the tests, which is how they check that
        // reading ran to its end.
        return {};
    }

    XmlDocument doc;
    TPacketHeader header;
    // The print objects below fill these lists, and tests read the results from here. Members are
    // initialised in declaration order, so lists must stay above rsv2 and rv3.
    CalculationLists lists;
    Rsv2Print rsv2{lists};
    Rv3Print rv3{lists};
    QStringList shown;
};

QString text(const CalculationCells& cells, const QString& name)
{
    return cells.cell(name).value_or(u"<none>"_s).toString();
}

QStringList periodTexts(const QList<TRsv2ras>& periods)
{
    // A blank row has two empty dates and so gives just "-".
    QStringList texts;
    for (const TRsv2ras& p : periods)
        texts << p.d_beg + u'-' + p.d_end;
    return texts;
}

QStringList memberTexts(const QList<TRsv2zl>& members)
{
    // The four strings go into one arg call, which replaces %1 to %4 together, so a percent sign
    // in a value is not taken for a placeholder. The sums then fill %5 to %7 in turn. A blank row
    // gives four spaces followed by "0 0 0".
    QStringList texts;
    for (const TRsv2zl& m : members)
        texts << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(m.family, m.snils, m.year_birth, m.d_beg).arg(m.sum0).arg(m.sum1).arg(m.sum3);
    return texts;
}

// The long layout: warnings in reading order, entries that fail leave 0, the entrepreneur's
// first name joined to the organisation, ОГРНИП over ОГРН, the periods counted over the two
// present, and the members taken by position after them.
TEST(Rsv2Reading, LongLayout)
{
    Reading r(calculationFile(u"PFR-700-Y-2011.XML"_s, kRsv2Long, rsv2Long()));
    EXPECT_EQ(r.read(r.rsv2, CalculationLayout::Long), QString());
    EXPECT_EQ(r.shown, QStringList({u"Пустой или неверный\rНомер корректировки."_s,
                                    u"Пустая или неверная сумма\rОПСнакопительнаяЧасть строки 100."_s,
                                    u"Пустая или неверная сумма\rСтраховыеВзносыФФОМС строки 100."_s,
                                    u"Пустая или неверная сумма\rСтраховыеВзносы ФФОМС строки 120."_s,
                                    u"Пустая или неверная сумма\rОПСстраховаяЧасть строки 150."_s,
                                    u"Пустая или неверная сумма\rСуммаВсегоСначалаРасчетногоПериода раздела 2.2."_s}));
    // Fatal, because the next line indexes the list and would go out of bounds if it were empty.
    ASSERT_EQ(r.lists.Rsv2Records.size(), 1);
    const TRsv2& rec = r.lists.Rsv2Records[0];
    // The file has 3.0, which is not a strict whole number, so the field stays 0 after the
    // warning.
    EXPECT_EQ(rec.korr, 0);
    EXPECT_EQ(rec.year, 2010);
    EXPECT_EQ(rec.naimen, u"КФХ Иван"_s);
    EXPECT_EQ(rec.ogrn, u"304526000000011"_s);
    EXPECT_EQ(rec.kol_zl, 2);
    EXPECT_EQ(QStringList({rec.r_index, rec.r_region, rec.r_gorod, rec.r_dom, rec.r_flat}),
              QStringList({u"603000"_s, u"Московская обл"_s, u"г"_s, u"Д.5"_s, u"7"_s}));
    EXPECT_EQ(QStringList({rec.tip_plat, rec.fam_predst, rec.nomer, rec.d_zapol}),
              QStringList({u"2"_s, QString(30, u'П'), u"12345678"_s, u"15.02.2011"_s}));
    // The cells cover each outcome: s_100_3 is a good 12.50, s_100_4 has a comma, s_100_5 is
    // empty, s_120_5 is a letter, s_150_3 has a space between digits, and s_150_4 is a negative
    // amount, which is accepted.
    const QStringList cells = {u"s_100_3"_s, u"s_100_4"_s, u"s_100_5"_s, u"s_100_6"_s, u"s_110_5"_s,
                               u"s_120_5"_s, u"s_150_3"_s, u"s_150_4"_s, u"s_520_3"_s, u"s_520_4"_s};
    QStringList values;
    for (const QString& cell : cells)
        values << text(rec, cell);
    EXPECT_EQ(values, QStringList({u"12.5"_s, u"0"_s, u"0"_s, u"1"_s, u"110.5"_s, u"0"_s, u"0"_s, u"-7"_s,
                                   u"520.3"_s, u"520.4"_s}));
    // Three periods are announced and two exist, so the third row is blank rather than dropped.
    EXPECT_EQ(periodTexts(r.lists.Rsv2Periods),
              QStringList({u"01.01.2010-30.06.2010"_s, u"01.07.2010-31.12.2010"_s, u"-"_s}));
    // A million members over six children: the count stops at the children; the first
    // member (position 4) is passed over.
    ASSERT_EQ(r.lists.Rsv2Members.size(), 6);
    // The first row is `Второй`, at position 5, the last child. Its first sum is 0 because 1,5
    // failed, while 2.5 and 4 were still read, so one bad sum does not discard the row. The next
    // position is past the last child and gives a blank row.
    EXPECT_EQ(memberTexts(r.lists.Rsv2Members.mid(0, 2)),
              QStringList({u"Второй 112-233-445 95 1960 01.01.2010 0 2.5 4"_s, u"    0 0 0"_s}));
}

// The short layout: the run of periods found without regard to case but going on only over
// exact names, ending at `Итого`; members by position under their own count.
TEST(Rsv2Reading, ShortLayout)
{
    Reading r(calculationFile(u"PFR-700-Y-2011.XML"_s, u"РСВ2"_s, rsv2Short()));
    EXPECT_EQ(r.read(r.rsv2, CalculationLayout::Short), QString());
    EXPECT_EQ(r.shown, QStringList({u"Пустой или неверный\rНомер корректировки."_s,
                                    u"Пустая или неверная сумма\rОПСнакопительнаяЧасть строки 110."_s}));
    const TRsv2& rec = r.lists.Rsv2Records[0];
    EXPECT_EQ(rec.naimen, u"Иванов Иван Иванович"_s);
    EXPECT_EQ(QStringList({text(rec, u"s_110_3"_s), text(rec, u"s_110_4"_s), text(rec, u"s_140_4"_s)}),
              QStringList({u"110.3"_s, u"0"_s, u"140.4"_s}));
    EXPECT_EQ(periodTexts(r.lists.Rsv2Periods),
              QStringList({u"01.01.2010-31.03.2010"_s, u"01.04.2010-30.06.2010"_s}));
    // One count element and two members make three children, so the count of 1000000 comes down to
    // three rows. The members fill two of them and the third stays blank.
    ASSERT_EQ(r.lists.Rsv2Members.size(), 3);
    EXPECT_EQ(memberTexts(r.lists.Rsv2Members),
              QStringList({u"Глава 112-233-445 95 1960 01.01.2010 1.25 2.5 4"_s,
                           u"Член 112-233-445 95 1960 01.01.2010 2 2.5 4"_s, u"    0 0 0"_s}));
}

// An empty calculation gives a blank form with one blank row in each section, silently.
TEST(Rsv2Reading, EmptyCalculationGivesOneBlankRowEach)
{
    for (const auto& [element, layout] : {std::pair{kRsv2Long, CalculationLayout::Long},
                                          std::pair{u"РСВ2"_s, CalculationLayout::Short}}) {
        Reading r(calculationFile(u"PFR-700-Y-2011.XML"_s, element, {}));
        // Four rows are put in beforehand to show that reading discards rows left from an earlier
        // calculation: one must remain, not four or five.
        r.lists.Rsv2Periods.resize(4);
        EXPECT_EQ(r.read(r.rsv2, layout), QString());
        EXPECT_TRUE(r.shown.isEmpty());
        EXPECT_EQ(r.lists.Rsv2Records.size(), 1);
        EXPECT_EQ(r.lists.Rsv2Records[0].naimen, QString());
        EXPECT_EQ(periodTexts(r.lists.Rsv2Periods), QStringList({u"-"_s}));
        EXPECT_EQ(r.lists.Rsv2Members.size(), 1);
    }
}

// Builds the same calculation for either layout. The layouts differ in the names of some sections
// and in whether an amount sits directly in its line's element or one level deeper.
QString rv3(bool longLayout)
{
    const auto sum = [longLayout](const QString& line, const QString& value) {
        return el(line, longLayout ? el(u"СуммаВзноса"_s, value) : value);
    };
    const QString accrued = sum(u"ВсегоСначалаРасчетногоПериода"_s, u"110"_s)
                            + (longLayout ? el(u"ПоследниеТриМесяца1"_s, u"111"_s) : sum(u"ПоследниеТриМесяца1"_s, u"111"_s))
                            + sum(u"ПоследниеТриМесяца2"_s, u"12,50"_s) + sum(u"ПоследниеТриМесяцаИтого"_s, u""_s);
    // The period code 3.0 fails as a whole number, and the tariff code 012 is one character longer
    // than the two that are kept. No INN is given, so that field prints empty.
    return el(u"РегистрационныйНомерПФР"_s, u"087-001-000123"_s) + el(u"НомерКорректировки"_s, u"1"_s)
           + el(u"КодОтчетногоПериода"_s, u"3.0"_s) + el(u"КалендарныйГод"_s, u"2010"_s)
           + el(u"НаименованиеОрганизации"_s, u"ООО ЛЭВС"_s) + el(u"КПП"_s, u"526001001"_s)
           + el(u"КодПоОКФС"_s, u"16"_s) + kAddress + el(u"КоличествоЗЛ"_s, u"5"_s)
           + el(u"КодУстановленногоТарифа"_s, u"012"_s)
           + el(longLayout ? u"РасчетПоНачисленнымИуплаченнымВзносам"_s : u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s,
                sum(longLayout ? u"ОстатокВзносовНаНачалоРасчетногоПериода"_s : u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s,
                    u"12.50"_s)
                    + el(u"НачисленоСначалаРасчетногоПериода"_s, accrued)
                    + el(u"УплаченоСначалаРасчетногоПериода"_s, sum(u"ПоследниеТриМесяца3"_s, u"1 000.00"_s))
                    + sum(u"ОстатокВзносовНаКонецРасчетногоПериода"_s, u"150"_s))
           + el(longLayout ? u"РасчетБазыДляНачисленияВзносовПоДополнительномуТарифу"_s
                           : u"РасчетБазыДляНачисленияВзносовПоДопТарифу"_s,
                el(u"СуммаВсегоСначалаРасчетногоПериода"_s, u"200.3"_s) + el(u"СуммаПоследние3месяц"_s, u"x"_s))
           + el(longLayout ? u"СведенияОзадолженностиПоВзносамПоДополнительномуТарифуПоСостояниюНа31.12.2009"_s
                           : u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s,
                sum(u"УплаченоВотчетномПериоде"_s, u"520"_s))
           + kConfirming;
}

// Both layouts of RV-3 read the same values and warn in the same order, each in its own words.
TEST(Rv3Reading, BothLayouts)
{
    struct Case {
        QString element;
        CalculationLayout layout;
        // The one cell whose value differs between the layouts: 0 in the long one, 111 in the
        // short one.
        QString s111;
        QStringList warnings;
    };
    const QString common = u"Пустой или неверный\rКод отчетного периода."_s;
    const Case cases[] = {
        {kRv3Long, CalculationLayout::Long, u"0"_s,
         {common, u"Пустая или неверная сумма\rСуммаВзноса строки 112."_s,
          u"Пустая или неверная сумма\rСуммаВзноса строки 114."_s, u"Пустая или неверная сумма\rСуммаВзноса строки 143."_s,
          u"Пустая или неверная сумма\rСуммаПоследние3месяц строки 200."_s}},
        {u"РВ3"_s, CalculationLayout::Short, u"111"_s,
         {common, u"Пустая или неверная сумма\rПоследниеТриМесяца2 строки 112."_s,
          u"Пустая или неверная сумма\rПоследниеТриМесяцаИтого строки 114."_s,
          u"Пустая или неверная сумма\rСуммаВзноса строки 143."_s,
          u"Пустая или неверная сумма\rСуммаПоследние3месяц строки 200."_s}},
    };
    for (const Case& c : cases) {
        // Adds the element name to any failure message below, which tells which of the two layouts
        // failed.
        SCOPED_TRACE(c.element.toStdString());
        Reading r(calculationFile(u"PFR-700-Y-2011.XML"_s, c.element, rv3(c.layout == CalculationLayout::Long)));
        EXPECT_EQ(r.read(r.rv3, c.layout), QString());
        EXPECT_EQ(r.shown, c.warnings);
        ASSERT_EQ(r.lists.Rsv3Records.size(), 1);
        const TRsv3& rec = r.lists.Rsv3Records[0];
        // chislen is 0 because the body has no entry for it, and period is 0 because 3.0 failed.
        // The insured count of 5 goes to kol_zl.
        EXPECT_EQ(QStringList({rec.tarif, QString::number(rec.chislen), QString::number(rec.period),
                               QString::number(rec.kol_zl), rec.kpp, rec.okfs, rec.r_region}),
                  QStringList({u"01"_s, u"0"_s, u"0"_s, u"5"_s, u"526001001"_s, u"16"_s, u"Московская обл"_s}));
        QStringList values;
        for (const QString& cell : {u"s_100_3"_s, u"s_110_3"_s, u"s_111_3"_s, u"s_112_3"_s, u"s_143_3"_s,
                                    u"s_150_3"_s, u"s_200_3"_s, u"s_520_3"_s})
            values << text(rec, cell);
        EXPECT_EQ(values, QStringList({u"12.5"_s, u"110"_s, c.s111, u"0"_s, u"0"_s, u"150"_s, u"200.3"_s, u"520"_s}));
    }
}

// Without `ПачкаВходящихДокументов` above it, a calculation is not found: the layout's stop.
TEST(CalculationReading, MissingCalculationStops)
{
    // The lines of the message are separated by \r, and %1 takes the name of the calculation
    // element that was looked for.
    const QString stop = u"Нарушена структура файла!\rНе обнаружен тэг\r%1\rОбработка прекращена."_s;
    for (const auto& [element, layout] : {std::pair{kRsv2Long, CalculationLayout::Long},
                                          std::pair{u"РСВ2"_s, CalculationLayout::Short}}) {
        // The final false leaves out the wrapping packet element. The body itself is complete, so
        // the stop comes from the structure above it and not from its entries.
        Reading r(calculationFile(u"PFR-700-Y-2011.XML"_s, element, rsv2Long(), false));
        EXPECT_EQ(r.read(r.rsv2, layout), stop.arg(element));
        EXPECT_TRUE(r.shown.isEmpty());
        EXPECT_TRUE(r.lists.Rsv2Periods.isEmpty());
        EXPECT_TRUE(r.lists.Rsv2Members.isEmpty());
    }
    for (const auto& [element, layout] : {std::pair{kRv3Long, CalculationLayout::Long},
                                          std::pair{u"РВ3"_s, CalculationLayout::Short}}) {
        // The long body serves both layouts here, since reading stops before it gets to the body.
        Reading r(calculationFile(u"PFR-700-Y-2011.XML"_s, element, rv3(true), false));
        EXPECT_EQ(r.read(r.rv3, layout), stop.arg(element));
        // Unlike the RSV-2 period and member lists, which stay empty, the RV-3 list already holds
        // its one record when reading stops.
        EXPECT_EQ(r.lists.Rsv3Records.size(), 1);
    }
}

TEST(CalculationEntries, StrictNumbers)
{
    // This checks that a number was recognised, not what it is: "0" passes because the result
    // holds a value. Among the rejected texts, 99999999999 consists of digits alone but exceeds
    // the 32-bit range.
    for (const QString& good : {u"0"_s, u"-12"_s, u"2010"_s})
        EXPECT_TRUE(strictWhole(good)) << good.toStdString();
    for (const QString& bad : {u""_s, u"3.0"_s, u" 1"_s, u"+1"_s, u"1e3"_s, u"99999999999"_s, u"-"_s})
        EXPECT_FALSE(strictWhole(bad)) << bad.toStdString();
    EXPECT_EQ(strictAmount(u"12.50"_s), 12.5);
    EXPECT_EQ(strictAmount(u"-7"_s), -7);
    // A fraction needs digits after its point, so "1." and "." fail. A decimal comma, a space
    // between digits and an exponent fail as well.
    for (const QString& bad : {u""_s, u"12,50"_s, u"1 000.00"_s, u"."_s, u"1."_s, u"1e3"_s, u"x"_s})
        EXPECT_FALSE(strictAmount(bad)) << bad.toStdString();
}

// ---------------------------------------------------------------------------------------------
// Through the print window.

class Rsv23WindowTest : public PrintWindowFixture<testing::BaseFixture> {
protected:
    // Must run before a test prints, since the tests compare the text of the kept previews.
    void SetUp() override { keepPrintPreviews(); }

    // The one preview the file printed, its boxes answered; they must be `boxes`.
    QStringList printFile(const QString& name, const QByteArray& bytes, const QStringList& boxes)
    {
        TfPrint_XML* window = openWindow();
        // The number of expected boxes tells the fixture how many to answer while printing, so the
        // list must name each box the file raises.
        const QList<QStringList> previews = print(window, writePacket(name, bytes), static_cast<int>(boxes.size()));
        EXPECT_EQ(boxesShown(), boxes);
        EXPECT_LE(previews.size(), 1);
        // value(0) gives an empty list when nothing was printed, which the tests of a stopped
        // print check for. The checks above are non-fatal because gtest's fatal ones cannot be
        // used in a function that returns a value.
        return previews.value(0);
    }

    static QString warning(const QString& text) { return u"TfWarning: "_s + text; }
};

// The short RSV-2 prints its header, sums, period and member rows and the fill date.
TEST_F(Rsv23WindowTest, Rsv2ShortLayoutPrintsItsForm)
{
    // The window gathers the reading warnings into one box, and its list shows a space where the
    // single texts have \r.
    const QStringList pages = printFile(u"rsv2.xml"_s, calculationFile(u"PFR-700-Y-2011.XML"_s, u"РСВ2"_s, rsv2Short()),
                                        {warningList({u"Пустой или неверный Номер корректировки."_s,
                                                      u"Пустая или неверная сумма ОПСнакопительнаяЧасть строки 110."_s})});
    // Fatal, so that the page lookups below do not run on a preview with fewer pages.
    ASSERT_EQ(pages.size(), 3);
    expectLines(pageLinesAt(pages, 0),
                {u"Регистрационный номер в ПФР 087-001-000123"_s, u"Номер корректировки 000 Расчетный период (год) 0"_s,
                 u"Фамилия, имя, отчество главы крестьянского (фермерского) хозяйства Иванов Иван Иванович"_s,
                 u"Плательщик (1) / представитель плательщика (2) 2"_s, u"Серия и номер IV АБ 12345678"_s,
                 u"Дата 15.02.2011"_s});
    expectLines(pageLinesAt(pages, 1),
                {u"Начислено страховых взносов с начала расчетного периода 110 110.30 0.00 0.00 0.00"_s,
                 u"Уплачено с начала расчетного периода 140 140.30 140.40 0.00 0.00"_s});
    const QStringList sections = pageLinesAt(pages, 2);
    expectLines(sections, {u"01.01.2010 31.03.2010"_s, u"01.04.2010 30.06.2010"_s,
                           u"Глава Иван Иванович 112-233-445 95 1960 01.01.2010 31.12.2010 1.25 2.5 3 4"_s,
                           u"Член Иван Иванович 112-233-445 95 1960 01.01.2010 31.12.2010 2 2.5 3 4"_s,
                           u"0 0 0 0"_s, u"Уплачено с начала расчетного периода 520 0 0"_s});
    // This period follows `Итого` in the body, so its absence shows that the run ended there.
    EXPECT_FALSE(sections.contains(u"01.07.2010 30.09.2010"_s));
}

// The long RSV-2, whose document type fills the window's type label, prints through the window
// with its warnings in reading order.
TEST_F(Rsv23WindowTest, Rsv2LongLayoutPrintsItsForm)
{
    const QStringList pages = printFile(u"rsv2-long.xml"_s, calculationFile(u"PFR-700-Y-2011.XML"_s, kRsv2Long, rsv2Long()),
                                        {warningList({u"Пустой или неверный Номер корректировки."_s,
                                                      u"Пустая или неверная сумма ОПСнакопительнаяЧасть строки 100."_s,
                                                      u"Пустая или неверная сумма СтраховыеВзносыФФОМС строки 100."_s,
                                                      u"Пустая или неверная сумма СтраховыеВзносы ФФОМС строки 120."_s,
                                                      u"Пустая или неверная сумма ОПСстраховаяЧасть строки 150."_s,
                                                      u"Пустая или неверная сумма СуммаВсегоСначалаРасчетногоПериода "
                                                      u"раздела 2.2."_s})});
    ASSERT_EQ(pages.size(), 3);
    expectLines(pageLinesAt(pages, 0), {u"Регистрационный номер в ПФР 087-001-000123"_s,
                                        u"Номер корректировки 000 Расчетный период (год) 2010"_s});
    expectLines(pageLinesAt(pages, 2), {u"01.01.2010 30.06.2010"_s, u"01.07.2010 31.12.2010"_s});
}

// The long RV-3 prints its header, contributions, base and debt.
TEST_F(Rsv23WindowTest, Rv3LongLayoutPrintsItsForm)
{
    const QStringList pages = printFile(u"rv3.xml"_s, calculationFile(u"PFR-700-Y-2011.XML"_s, kRv3Long, rv3(true)),
                                        {warningList({u"Пустой или неверный Код отчетного периода."_s,
                                                      u"Пустая или неверная сумма СуммаВзноса строки 112."_s,
                                                      u"Пустая или неверная сумма СуммаВзноса строки 114."_s,
                                                      u"Пустая или неверная сумма СуммаВзноса строки 143."_s,
                                                      u"Пустая или неверная сумма СуммаПоследние3месяц строки 200."_s})});
    ASSERT_EQ(pages.size(), 2);
    // Number fields are padded on the form: correction 1 prints as 001 and the failed period code
    // as 00. Labels with no value, such as the INN, run straight into the next label.
    expectLines(pageLinesAt(pages, 0),
                {u"Номер корректировки 001 Отчетный период (код) 00 Календарный год 2010"_s,
                 u"Наименование организации (ФИО индивидуального предпринимателя) ООО ЛЭВС"_s,
                 u"ИНН КПП 526001001"_s, u"Код по ОКОПФ Код по ОКФС 16"_s, u"Почтовый индекс 603000"_s,
                 u"Субъект Российской Федерации Московская обл"_s, u"Номер дома (владения) Д.5"_s,
                 u"Код тарифа плательщика 01"_s, u"Численность застрахованных лиц 5"_s, u"Дата 15.02.2011"_s});
    expectLines(pageLinesAt(pages, 1),
                {u"Остаток страховых взносов к уплате на начало расчетного периода 100 12.50"_s,
                 u"в т.ч. за последние три месяца отчетного периода: 1 месяц 111 0.00"_s,
                 u"Остаток страховых взносов к уплате на конец отчетного периода (стр.130 - стр.140) 150 150.00"_s,
                 u"Сумма выплат и иных вознаграждений, на которые начисляются страховые взносы по дополнительному "
                 u"тарифу 200 200.30 0.00 0.00 0.00"_s,
                 u"Уплачено с начала расчетного периода 520 520.00"_s});
}

TEST_F(Rsv23WindowTest, MissingPacketElementStopsWithNothingPrinted)
{
    // A stop gets a box of its own, where the text keeps its \r separators, and no warning list
    // comes before it.
    const QStringList pages = printFile(u"rv3.xml"_s, calculationFile(u"PFR-700-Y-2011.XML"_s, u"РВ3"_s, rv3(false), false),
                                        {warning(u"Нарушена структура файла!\rНе обнаружен тэг\rРВ3\rОбработка прекращена."_s)});
    EXPECT_TRUE(pages.isEmpty());
}

// A missing template ends the print with its message; the window stays usable.
TEST_F(Rsv23WindowTest, MissingTemplateIsTold)
{
    // Asserted because the test means nothing unless the template was there and is now gone.
    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"pRSV-2.fr3"_s)));
    // The empty body reads without warnings, so the box about the template is the one box
    // expected.
    const QStringList pages = printFile(u"rsv2.xml"_s, calculationFile(u"PFR-700-Y-2011.XML"_s, u"РСВ2"_s, {}),
                                        {warning(u"Не найден файл шаблона pRSV-2.fr3"_s)});
    EXPECT_TRUE(pages.isEmpty());
}

} // namespace
} // namespace vorn::test::rsv23_print_test
