/*
 * Checks how SheetPrint reads packets of ADV-6-2, ADV-10 and ADV-11 sheets and how the print
 * window turns them into pages. The builders nest XML element by element into a Packet, whose
 * bytes go either to a Reading, which runs the reader alone and exposes the filled lists and
 * warnings, or to a file that TfPrint_XML prints into previews. The reading tests compare records,
 * messages and stops; the window tests compare lines on the form, inventory and label pages. Many
 * expected values are constants of the builders, so both must change together.
 */
#include "printing/Print_XML.h"
#include "printing/SheetPrint.h"

#include "platform/text/Codepage.h"
#include "tests/summary1996/AdvFixture.h"
#include "tests/export1996/ExportWindowFixture.h"
#include "tests/printing/PrintWindowFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::sheet_print_test {
namespace {

using testing::UiHarness;

// The type strings do double duty: they go into the inventory's ТипДокумента and, unless a Packet
// names another element, they are the tag of the documents themselves.
const QString kAdv62 = u"ОПИСЬ_СВЕДЕНИЙ_ПЕРЕДАВАЕМЫХ_СТРАХОВАТЕЛЕМ"_s;
const QString kAdv10 = u"СВОДНАЯ_ВЕДОМОСТЬ"_s;
const QString kAdv11 = u"ВЕДОМОСТЬ_УПЛАТЫ"_s;

// The text of the stop for a value the reading cannot go on without. The window test puts its box
// prefix in front of this same text, so the wording is kept in one place.
QString stopped(const QString& element)
{
    return u"Ошибка. Пустое или неправильное значение "_s + element + u". Обработка прекращена."_s;
}

// A packet of one type in the layout the exports write: its inventory, then the documents.
struct Packet {
    QString type;
    QStringList documents; // the bodies
    // A count that differs from the documents present is how a test asks for a document that is
    // not there: no documents with count 1 makes the first one missing.
    QString count;         // the inventory's count; the number of documents when empty
    QString documentName;  // the documents' element; the type when empty

    // Used both for the XML in bytes() and for the count handed to PacketReading, so the two
    // cannot disagree within one packet.
    QString countText() const { return count.isEmpty() ? QString::number(documents.size()) : count; }

    QByteArray bytes() const
    {
        QString body;
        // With documentName set, the inventory still announces the type while the documents carry
        // another tag, which gives the misnamed cases.
        for (const QString& d : documents)
            body += el(documentName.isEmpty() ? type : documentName, d);
        // The two numbers differ so that a test can tell which one is used: the readings return 9
        // and the label prints 9, from ПоПодразделению 00009, while Основной is 00003. The
        // composition date 15.04.2011 likewise differs from the day the window tests set as today.
        const QString inventory = el(
            u"ВХОДЯЩАЯ_ОПИСЬ"_s,
            el(u"НомерВпачке"_s, u"1"_s)
                + packetComposer()
                + el(u"НомерПачки"_s, el(u"Основной"_s, u"00003"_s) + el(u"ПоПодразделению"_s, u"00009"_s))
                + el(u"СоставДокументов"_s,
                     el(u"Количество"_s, u"1"_s)
                         + el(u"НаличиеДокументов"_s, el(u"ТипДокумента"_s, type) + el(u"Количество"_s, countText())))
                + el(u"ДатаСоставления"_s, u"15.04.2011"_s));
        const QString text = u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<ФайлПФР>"_s
                             + el(u"ИмяФайла"_s, u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00009.XML"_s)
                             + el(u"ЗаголовокФайла"_s, el(u"ВерсияФормата"_s, u"07.00"_s))
                             + el(u"ПачкаВходящихДокументов"_s, inventory + body) + u"</ФайлПФР>"_s;
        // The encoding has to match the Windows-1251 named in the XML declaration above, or the
        // Cyrillic tags would not be decoded as written.
        return encode(text, Codepage::Cp1251);
    }
};

// ---------------------------------------------------------------------------------------------
// ADV-6-2 packets.

QString adv62Row(const QString& element, int number, const QString& type, const QString& file,
                 const QString& sums = {})
{
    // The category is longer than what is kept: the reading tests expect НРОЧЕНЬДЛИННЫЙ to come
    // back as its first four letters, НРОЧ.
    QString body = el(u"ПорядковыйНомер"_s, QString::number(number)) + el(u"ТипСтрокиОсведениях"_s, type)
                   + el(u"КодКатегории"_s, u"НРОЧЕНЬДЛИННЫЙ"_s);
    // The two row kinds hold their sums differently: an initial row nests accrued and paid amounts
    // under each contribution, a corrective row has two flat additional amounts. The defaults mix
    // the decimal comma and point, and both are expected to be read: 1000,50 becomes 1000.5 and
    // 900.00 becomes 900.
    if (element == u"СведенияОбИсходныхСведениях"_s) {
        body += sums.isEmpty() ? el(u"СуммаВзносовНаСтраховую"_s, el(u"Начислено"_s, u"1000,50"_s)
                                                                     + el(u"Уплачено"_s, u"900.00"_s))
                                     + el(u"СуммаВзносовНаНакопительную"_s,
                                          el(u"Начислено"_s, u"300.00"_s) + el(u"Уплачено"_s, u"250.25"_s))
                               : sums;
    } else {
        // The sums argument replaces the whole block of sums, not one value, so a caller passes
        // complete elements.
        body += sums.isEmpty() ? el(u"ДоначисленоНаСтраховую"_s, u"200.00"_s) + el(u"ДоначисленоНаНакопительную"_s, u"60,5"_s)
                               : sums;
    }
    body += el(u"КоличествоЗЛ"_s, u"2"_s);
    // Rows that are not for a packet have no file name, and the element is then left out instead
    // of being written empty.
    if (!file.isEmpty())
        body += el(u"ИмяФайла"_s, file);
    return el(element, body);
}

// An initial row; the number gives both its ordinal and its file, so initial(3) names
// PACKET-3.XML. A row of another type gets no file.
QString initial(int number, const QString& type = u"ПО ПАЧКЕ"_s, const QString& sums = {})
{
    return adv62Row(u"СведенияОбИсходныхСведениях"_s, number, type,
                    type == u"ПО ПАЧКЕ"_s ? u"PACKET-%1.XML"_s.arg(number) : QString(), sums);
}

// The corrective counterpart, with FIX-1.XML for number 1, so that a record that landed in the
// wrong list shows by its name.
QString corrective(int number, const QString& type = u"ПО ПАЧКЕ"_s, const QString& sums = {})
{
    return adv62Row(u"СведенияОкорректирующихСведениях"_s, number, type,
                    type == u"ПО ПАЧКЕ"_s ? u"FIX-%1.XML"_s.arg(number) : QString(), sums);
}

// The values of one ADV-6-2 document. The defaults describe a year report of 2011, quarter 0, with
// three initial packets and no corrective ones; a test changes just the fields it is about.
struct Inventory {
    QString quarter = u"0"_s;
    QString year = u"2011"_s;
    QString initialCount = u"3"_s;
    QString correctiveCount = u"0"_s;
    // Ready-made row elements, written in the order given. The two packet counts are independent
    // of them: the two-page test has 40 packet rows and still states 3 initial packets.
    QString rows;

    QString body() const
    {
        return el(u"НомерВпачке"_s, u"2"_s) + el(u"ОтчетныйПериод"_s, el(u"Квартал"_s, quarter) + el(u"Год"_s, year))
               + el(u"ЧислоИсходныхПачек"_s, initialCount) + el(u"ЧислоКорректирующихПачек"_s, correctiveCount)
               + el(u"ДатаЗаполнения"_s, u"20.01.2012"_s) + rows;
    }
};

// Wraps one inventory as a packet with the document count 7. That count fits neither the single
// document nor the packets stated, so a label that took it would show: the year report expects
// 2/3.
Packet adv62Packet(const Inventory& inventory)
{
    return {kAdv62, {inventory.body()}, u"7"_s, {}};
}

// ---------------------------------------------------------------------------------------------
// ADV-10 and ADV-11 packets.

QString monthRow(const QString& month, const QString& sum, const QString& extra = {})
{
    // A null month leaves the Месяц element out altogether, which differs from a month that is
    // present but unreadable, such as x: only the latter is expected to give a warning.
    QString body = el(u"ТипСтроки"_s, u"МЕСЯЦ"_s);
    if (!month.isNull())
        body += el(u"Месяц"_s, month);
    return el(u"ЗаработокДоходПоКатегорииЗЛ"_s,
              body + el(u"ПоКатегорииЗаработок"_s, sum) + el(u"ПоКатегорииПоБольничным"_s, u"10"_s)
                  + el(u"СредняяЧисленностьРаботников"_s, u"4"_s) + el(u"ПризнакТарифа"_s, u"МР"_s)
                  + el(u"НачисленоВзносов"_s, u"280,14"_s) + el(u"ПеречисленоВзносов"_s, u"200"_s) + extra);
}

// The totals are not the sums of the month rows. Two month rows have 10 + 10 in
// ПоКатегорииПоБольничным where the total row says 30, so a total computed from the months would
// fail the test. The x in СредняяЧисленностьРаботников is expected to give no warning.
QString totalRow(const QString& sum)
{
    return el(u"ЗаработокДоходПоКатегорииЗЛ"_s,
              el(u"ТипСтроки"_s, u"ИТОГО"_s) + el(u"ПоКатегорииЗаработок"_s, sum)
                  + el(u"ПоКатегорииПоБольничным"_s, u"30"_s) + el(u"СредняяЧисленностьРаботников"_s, u"x"_s)
                  + el(u"НачисленоВзносов"_s, u"840.42"_s) + el(u"ПеречисленоВзносов"_s, u"600"_s));
}

// Without a count the number of list entries is written. An entry may itself hold several rows
// joined together, and then the caller has to give the count, since two joined rows would be
// counted as one.
QString earnings(const QStringList& rows, const QString& count = {})
{
    return el(u"ВесьЗаработокДоходПоКатегорииЗЛ"_s,
              el(u"Количество"_s, count.isNull() ? QString::number(rows.size()) : count) + rows.join(QString()));
}

// The year is fixed at 2001 and the rows argument is the complete earnings block from earnings(),
// or empty for a sheet without one. The date 1.4.2001 has no leading zeros, which shows whether it
// is kept as text.
QString adv10Sheet(const QString& category, const QString& quarter, const QString& rows)
{
    return el(u"НомерВпачке"_s, u"2"_s) + el(u"ОтчетныйПериод"_s, el(u"Квартал"_s, quarter) + el(u"Год"_s, u"2001"_s))
           + el(u"ДатаЗаполнения"_s, u"1.4.2001"_s) + el(u"ЧислоПачек"_s, u"2"_s)
           + el(u"ЧислоЗастрахованныхЛиц"_s, u"15"_s) + el(u"ЗадолженностьПоВзносам"_s, u"12,50"_s)
           + el(u"КодКатегории"_s, category) + rows;
}

// One row of an ADV-11 section. Total rows are built with an empty year, and the tests expect no
// warning for that, unlike a detail row whose year is x.
QString adv11Row(const QString& type, const QString& year, const QString& strah, const QString& dop = u"5,5"_s)
{
    return el(u"СуммаЗаПериод"_s, el(u"ТипСтроки"_s, type) + el(u"РасчетныйПериод"_s, year)
                                      + el(u"СтраховыеВзносы"_s, el(u"Страховые"_s, strah)
                                                                     + el(u"Накопительные"_s, u"10"_s)
                                                                     + el(u"Дополнительные"_s, dop)));
}

// The tag name decides which of the three sections this becomes; an empty count means the number
// of list entries.
QString adv11Section(const QString& name, const QStringList& rows, const QString& count = {})
{
    return el(name, el(u"Количество"_s, count.isEmpty() ? QString::number(rows.size()) : count) + rows.join(QString()));
}

// The accruals stand between the opening debt and the payments, and the order of the expected
// warnings depends on it. Their Накопительные is abc, so a sheet from this builder reads that sum
// as 0 and gives one warning of its own, which the window test expects as well.
QString adv11Sheet(const QString& start, const QString& paid, const QString& end)
{
    return el(u"НомерВпачке"_s, u"2"_s) + el(u"РасчетныйПериод"_s, u"2005"_s)
           + el(u"ДатаВедомости"_s, u"10.2.2006"_s) + el(u"ТипАДВ-11"_s, u"МЕЖРАСЧЕТНАЯ"_s) + el(u"ЧислоПачек"_s, u"3"_s)
           + el(u"ЧислоЗастрахованныхЛиц"_s, u"25"_s)
           + el(u"Тариф"_s, el(u"КодКатегории"_s, u"01"_s) + el(u"КодДополнительногоТарифа"_s, u"14"_s))
           + el(u"ПризнакТарифа"_s, u"М"_s) + el(u"ДатаЗаполнения"_s, u"11.02.2006"_s) + start
           + el(u"НачисленияЗаПериод"_s, el(u"Страховые"_s, u"1000"_s) + el(u"Накопительные"_s, u"abc"_s)
                                            + el(u"Дополнительные"_s, u"50,25"_s))
           + paid + end;
}

// ---------------------------------------------------------------------------------------------
// The reading alone.

struct Reading : PacketReading {
    // Hands the base the same bytes, type and count that a file of this packet would hold, so a
    // reader method can run without a window.
    explicit Reading(const Packet& packet)
        : PacketReading(packet.bytes(), packet.type, packet.countText())
    {
    }

    // The stop message of a reading that ends; empty when it goes through.
    QString stopOf(int (SheetPrint::*read)(const PacketReader&))
    {
        // The qualified call is needed because this stopOf hides the one in the base. The base
        // runs the lambda and gives back the stop if there was one. An empty result thus means
        // that the reading went through, which the case with all rows counted relies on.
        const std::optional<ReadingStopped> stop = PacketReading::stopOf([&] { (print.*read)(reader()); });
        return stop ? stop->text : QString();
    }

    // Members are constructed in the order declared: szv6 is built from periods, and print from
    // szv6 and sheets, so this order must stay. The tests look into szv6 and sheets after print
    // has filled them.
    PeriodLists periods;
    Szv6Lists szv6{periods};
    SheetLists sheets;
    SheetPrint print{szv6, sheets};
};

// Only the packet rows become records, and only while the rows follow one another; the
// document count plays no part and a row's number warning names the initial packet for both.
TEST(SheetReading, Adv62KeepsThePacketRowsOfEachRun)
{
    Inventory inventory;
    inventory.quarter = u"I"_s;
    inventory.correctiveCount = u"2"_s;
    // The space in 1 000 makes the first sum unreadable, so it becomes 0 with a warning, while the
    // 5 beside it is still stored.
    const QString badSums = el(u"ДоначисленоНаСтраховую"_s, u"1 000"_s) + el(u"ДоначисленоНаНакопительную"_s, u"5"_s);
    // Initial rows 1 to 5 form one run, of which 2 and 4 are not packet rows, so 1, 3 and 5
    // remain. The corrective run holds 1 and 2 and ends at Прочее. Corrective row 3 and initial
    // row 9 come after their runs have ended and must not appear.
    inventory.rows = initial(1) + initial(2, u"ПО КАТЕГОРИИ"_s) + initial(3) + initial(4, u"ПО СТРАХОВАТЕЛЮ"_s)
                     + initial(5) + corrective(1, u"ПО ПАЧКЕ"_s, badSums) + corrective(2, u"ПО КАТЕГОРИИ"_s)
                     + el(u"Прочее"_s, QString()) + corrective(3) + el(u"СведенияОбИсходныхСведениях"_s, QString())
                     + initial(9);
    Reading reading(adv62Packet(inventory));
    EXPECT_EQ(reading.print.readAdv62(reading.reader()), 9);

    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(reading.szv6.Adv62Header.size(), 1);
    const TAdv62& h = reading.szv6.Adv62Header[0];
    EXPECT_EQ(QList<int>({h.period, h.kvartal, h.kol_ish, h.kol_kor}), QList<int>({2011, 0, 3, 2}));
    // ADV-6-2 stores its date as a QDate, while the ADV-10 and ADV-11 records keep theirs as the
    // text written.
    EXPECT_EQ(h.d_zapol, QDate(2012, 1, 20));

    QStringList initialRows;
    // Each record is flattened to one line so that a single comparison covers number, category,
    // sums and file, and a failure prints the whole rows. The numbers have no fixed decimals here:
    // 900.00 shows as 900.
    for (const TAdv62i& r : reading.szv6.Adv62Initial)
        initialRows << u"%1 %2 %3 %4 %5 %6 %7 %8"_s.arg(r.n_zap)
                           .arg(r.kateg)
                           .arg(r.strah)
                           .arg(r.str_upl)
                           .arg(r.nakop)
                           .arg(r.nak_upl)
                           .arg(r.kol_zl)
                           .arg(r.name);
    EXPECT_EQ(initialRows, QStringList({u"1 НРОЧ 1000.5 900 300 250.25 2 PACKET-1.XML"_s,
                                        u"3 НРОЧ 1000.5 900 300 250.25 2 PACKET-3.XML"_s,
                                        u"5 НРОЧ 1000.5 900 300 250.25 2 PACKET-5.XML"_s}));
    ASSERT_EQ(reading.szv6.Adv62Corrective.size(), 1) << "the run ends at another element";
    const TAdv62k& k = reading.szv6.Adv62Corrective[0];
    // The 0 is the unreadable 1 000. The row is kept with its other values, so one bad sum does
    // not drop the record.
    EXPECT_EQ(u"%1 %2 %3 %4 %5 %6"_s.arg(k.n_zap).arg(k.kateg).arg(k.strah).arg(k.nakop).arg(k.kol_zl).arg(k.name),
              u"1 НРОЧ 0 5 2 FIX-1.XML"_s);
    // The header's warning comes before the row's, as the header is read first.
    EXPECT_EQ(reading.shown, QStringList({u"Предупреждение. Пустой или неправильный Квартал."_s,
                                          u"Предупреждение. Пустые или неправильные Начисленные страховые взносы."_s}));
    EXPECT_EQ(reading.boxes, QList<PrintBox>(2, PrintBox::Plain));
}

// A missing or misnamed document, and a packet count that is no whole number, end the reading.
TEST(SheetReading, Adv62StopsOnTheDocumentAndTheCounts)
{
    const QString missing = u"Ошибка. Не найден тэг для 1 описи. Обработка прекращена."_s;
    Inventory badInitial;
    // A word and, below, 2.0 are both refused: the counts must be whole numbers, and a value with
    // a decimal part is not rounded.
    badInitial.initialCount = u"три"_s;
    Inventory badCorrective;
    badCorrective.correctiveCount = u"2.0"_s;
    // The first case announces one document and has none. The second has one under the lower-case
    // tag, and as XML names are case-sensitive it is not found either, so both end with the same
    // message.
    const struct {
        const char* name;
        Packet packet;
        QString stop;
    } cases[] = {
        {"no document", {kAdv62, {}, u"1"_s, {}}, missing},
        {"misnamed", {kAdv62, {Inventory().body()}, {}, kAdv62.toLower()}, missing},
        {"initial count", adv62Packet(badInitial), stopped(u"ЧислоИсходныхПачек"_s)},
        {"corrective count", adv62Packet(badCorrective), stopped(u"ЧислоКорректирующихПачек"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Reading for each case, so that no records or messages carry over from the one
        // before.
        Reading reading(c.packet);
        EXPECT_EQ(reading.stopOf(&SheetPrint::readAdv62), c.stop);
    }
}

// Month rows go into their month by Месяц; a row with Месяц 13, or with a bad or missing one,
// stores nothing (the bad one is told), not even into the month read before it, in this sheet
// or an earlier one; the total row fills the totals only.
TEST(SheetReading, Adv10MonthsAndTotals)
{
    // Of these rows only months 1 and 7 and the total may leave a trace. The stray amounts 9999,
    // 7777 and 5555 are all different, so a wrong value tells which row leaked. The unknown Прочее
    // inside the July row must not disturb it.
    const QString first = adv10Sheet(
        u"01ОЧЕНЬ"_s, u"3"_s,
        earnings({monthRow(u"13"_s, u"9999"_s), monthRow(u"1"_s, u"1000.50"_s), monthRow(u"x"_s, u"7777"_s),
                  el(u"ЗаработокДоходПоКатегорииЗЛ"_s, el(u"ПоКатегорииЗаработок"_s, u"5555"_s)),
                  monthRow(u"7"_s, u"2000"_s, el(u"Прочее"_s, QString())), totalRow(u"3000,50"_s)}));
    // The row without Месяц opens the second sheet, where a month remembered from the first sheet,
    // July, would wrongly receive 6666. In the December row only the sum is bad.
    const QString second = adv10Sheet(
        u"02"_s, u"III"_s, earnings({monthRow({}, u"6666"_s), monthRow(u"12"_s, u"abc"_s)}));
    Reading reading({kAdv10, {first, second}, {}, {}});
    EXPECT_EQ(reading.print.readAdv10(reading.reader()), 9);
    ASSERT_EQ(reading.sheets.Adv10Records.size(), 2);

    const TAdv10& a = reading.sheets.Adv10Records[0];
    EXPECT_EQ(QList<int>({a.period, a.kvartal, a.kol_p, a.kol_szv}), QList<int>({2001, 3, 2, 15}));
    // The category is cut to four characters, from 01ОЧЕНЬ to 01ОЧ.
    EXPECT_EQ(QStringList({a.kateg, a.d_zapol}), QStringList({u"01ОЧ"_s, u"1.4.2001"_s}));
    // These come from the total row: 840.42 is what it states, while the two stored months would
    // add up to 560.28.
    EXPECT_EQ(QList<double>({a.zadol_end, a.sum, a.netr, a.nach, a.perech}),
              QList<double>({12.5, 3000.5, 30, 840.42, 600}));
    QStringList months;
    for (const TAdv10Month& m : a.months)
        months << u"%1/%2/%3/%4/%5/%6"_s.arg(m.sum).arg(m.netr).arg(m.chisl).arg(m.regr).arg(m.nach).arg(m.perech);
    // Twelve untouched months, with an empty tariff sign between the third and fourth slash pair.
    // January is index 0 and July index 6, and МР is cut to its first letter.
    QStringList expected(12, u"0/0/0//0/0"_s);
    expected[0] = u"1000.5/10/4/М/280.14/200"_s;
    expected[6] = u"2000/10/4/М/280.14/200"_s;
    EXPECT_EQ(months, expected);

    const TAdv10& b = reading.sheets.Adv10Records[1];
    EXPECT_EQ(b.kvartal, 0);
    // Covers the eleven months before December, July of the first sheet among them.
    for (int m = 0; m < 11; ++m)
        EXPECT_EQ(b.months[m].sum, 0.0) << "a row without its own Месяц stores nothing, month " << m + 1;
    // The December row was stored although its sum was unreadable: the head count is 4 and only
    // the sum stays 0.
    EXPECT_EQ(b.months[11].chisl, 4);
    EXPECT_EQ(b.months[11].sum, 0.0);

    // One warning for month x, then two from the second sheet. Month 13 and the rows without Месяц
    // add nothing to this list.
    EXPECT_EQ(reading.shown, QStringList({u"Предупреждение. Пустой или неправильный Месяц."_s,
                                          u"Предупреждение. Пустой или неправильный Квартал."_s,
                                          u"Предупреждение. Пустая или неправильная Сумма заработка."_s}));
}

// The earnings count is read without a guard: missing, no whole number or beyond the rows
// present, it ends the reading; so does a broken document walk.
TEST(SheetReading, Adv10StopsOnTheCountAndTheWalk)
{
    // Two rows joined into one string, so that the cases below can state counts of 3, 2, a word or
    // none against the same rows.
    const QString rows = monthRow(u"1"_s, u"1"_s) + monthRow(u"2"_s, u"2"_s);
    const QString missing = u"Ошибка. Не найден тэг для 2 сводной ведомости. Обработка прекращена."_s;
    // With two rows present, a count of 3 stops and a count of 2 goes through, which marks the
    // limit. In the document case the count is 2 with one sheet, so the message names number 2.
    const struct {
        const char* name;
        Packet packet;
        QString stop;
    } cases[] = {
        {"count beyond the rows", {kAdv10, {adv10Sheet(u"01"_s, u"1"_s, earnings({rows}, u"3"_s))}, {}, {}},
         stopped(u"Количество"_s)},
        {"count no number", {kAdv10, {adv10Sheet(u"01"_s, u"1"_s, earnings({rows}, u"два"_s))}, {}, {}},
         stopped(u"Количество"_s)},
        {"count missing",
         {kAdv10, {adv10Sheet(u"01"_s, u"1"_s, el(u"ВесьЗаработокДоходПоКатегорииЗЛ"_s, rows))}, {}, {}},
         stopped(u"Количество"_s)},
        {"second document missing", {kAdv10, {adv10Sheet(u"01"_s, u"1"_s, {})}, u"2"_s, {}}, missing},
        {"all rows counted", {kAdv10, {adv10Sheet(u"01"_s, u"1"_s, earnings({rows}, u"2"_s))}, {}, {}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reading reading(c.packet);
        EXPECT_EQ(reading.stopOf(&SheetPrint::readAdv10), c.stop);
    }
}

// The detail rows and the total row of a section become records in the sheet's order; an empty
// section gets one empty row; the header's values and the warnings come in reading order.
TEST(SheetReading, Adv11SectionsAndHeader)
{
    // One unreadable value per section: year x, additional sum - and sum 1.2.3. Each becomes 0 and
    // gives a warning. The payments put the total before the detail row, so a reading that sorted
    // totals last would fail.
    const QString sheet = adv11Sheet(
        adv11Section(u"ЗадолженностьНаНачало"_s,
                     {adv11Row(u"ДЕТАЛЬНАЯ"_s, u"2004"_s, u"100"_s), adv11Row(u"ДЕТАЛЬНАЯ"_s, u"x"_s, u"50,25"_s),
                      adv11Row(u"ИТОГО"_s, {}, u"150.25"_s)}),
        adv11Section(u"УплатаЗаПериод"_s,
                     {adv11Row(u"ИТОГО"_s, {}, u"0"_s), adv11Row(u"ДЕТАЛЬНАЯ"_s, u"2005"_s, u"7"_s, u"-"_s)}),
        adv11Section(u"ЗадолженностьНаКонец"_s, {adv11Row(u"ДЕТАЛЬНАЯ"_s, u"2005"_s, u"1.2.3"_s)}));
    // The inventory announces 5 documents and there is one, yet the reading goes through: for
    // ADV-11 that count does not drive a walk over the documents.
    Reading reading({kAdv11, {sheet}, u"5"_s, {}});
    EXPECT_EQ(reading.print.readAdv11(reading.reader()), 9);
    ASSERT_EQ(reading.sheets.Adv11Header.size(), 1);
    const TAdv11& h = reading.sheets.Adv11Header[0];
    EXPECT_EQ(QList<int>({h.period, h.kol_p, h.kol_szv}), QList<int>({2005, 3, 25}));
    EXPECT_EQ(QStringList({h.kateg, h.doptarif, h.tarif, h.tip_adv, h.d_form, h.d_zapol}),
              QStringList({u"01"_s, u"14"_s, u"М"_s, u"МЕЖРАСЧЕТНАЯ"_s, u"10.2.2006"_s, u"11.02.2006"_s}));
    // The middle 0 is the unreadable abc of the accruals.
    EXPECT_EQ(QList<double>({h.strah, h.nakop, h.dop}), QList<double>({1000, 0, 50.25}));

    // Writes ИТОГО for a total record instead of its period, so a total that was stored as a
    // detail row is visible in the comparison.
    const auto rows = [](const QList<TAdv11Row>& list) {
        QStringList texts;
        for (const TAdv11Row& r : list)
            texts << u"%1 %2 %3 %4"_s.arg(r.total ? u"ИТОГО"_s : QString::number(r.period)).arg(r.strah).arg(r.nakop).arg(r.dop);
        return texts;
    };
    EXPECT_EQ(rows(reading.sheets.Adv11DebtStart),
              QStringList({u"2004 100 10 5.5"_s, u"0 50.25 10 5.5"_s, u"ИТОГО 150.25 10 5.5"_s}));
    EXPECT_EQ(rows(reading.sheets.Adv11Paid), QStringList({u"ИТОГО 0 10 5.5"_s, u"2005 7 10 0"_s}));
    EXPECT_EQ(rows(reading.sheets.Adv11DebtEnd), QStringList({u"2005 0 10 5.5"_s}));
    // The order follows the document: opening debt, accruals, payments, closing debt.
    EXPECT_EQ(reading.shown,
              QStringList({u"Предупреждение. Пустой или неправильный Расчетный период задолженности на начало."_s,
                           u"Предупреждение. Пустая или неправильная Сумма накопительная начисленная."_s,
                           u"Предупреждение. Пустая или неправильная Сумма дополнительная задолженности уплачено."_s,
                           u"Предупреждение. Пустая или неправильная Сумма страховая задолженности на конец."_s}));

    // A sheet without its sections prints one empty line in each.
    Reading bare({kAdv11, {adv11Sheet({}, {}, {})}, {}, {}});
    // All three section arguments are empty, so the tags themselves are absent. Each list still
    // gets one record of zeros, three in all.
    bare.print.readAdv11(bare.reader());
    EXPECT_EQ(rows(bare.sheets.Adv11DebtStart) + rows(bare.sheets.Adv11Paid) + rows(bare.sheets.Adv11DebtEnd),
              QStringList(3, u"0 0 0 0"_s));
}

TEST(SheetReading, Adv11StopsOnTheDocumentAndTheCounts)
{
    const QString missing = u"Ошибка. Не найден тэг для 1 сводной ведомости. Обработка прекращена."_s;
    const QString rows = adv11Row(u"ДЕТАЛЬНАЯ"_s, u"2004"_s, u"1"_s);
    // The two count cases use different sections, the payments with 2 for one row and the opening
    // debt with a dash, so the check is not tied to one section.
    const struct {
        const char* name;
        Packet packet;
        QString stop;
    } cases[] = {
        {"no document", {kAdv11, {}, u"1"_s, {}}, missing},
        {"misnamed", {kAdv11, {adv11Sheet({}, {}, {})}, {}, kAdv11.toLower()}, missing},
        {"count beyond the rows",
         {kAdv11, {adv11Sheet({}, adv11Section(u"УплатаЗаПериод"_s, {rows}, u"2"_s), {})}, {}, {}},
         stopped(u"Количество"_s)},
        {"count no number",
         {kAdv11, {adv11Sheet(adv11Section(u"ЗадолженностьНаНачало"_s, {rows}, u"-"_s), {}, {})}, {}, {}},
         stopped(u"Количество"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reading reading(c.packet);
        EXPECT_EQ(reading.stopOf(&SheetPrint::readAdv11), c.stop);
    }
}

// ---------------------------------------------------------------------------------------------
// The print window.

class SheetPrintTest : public PrintWindowFixture<ExportWindowFixture> {
protected:
    // The override replaces the inherited set-up, so that one is called explicitly. The fixed day
    // is what the ADV-10 inventory page prints, 01.02.2012, in place of the packet's own
    // composition date.
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        keepPrintPreviews();
        setTodayForTests(QDate(2012, 2, 1));
        signers = kTypedSigners;
    }

    // Puts the packet into a file and returns what print() takes to find it. Tests that print
    // several packets reuse one name and expect the newly written content each time.
    QString write(const QString& name, const Packet& packet) { return writePacket(name, packet.bytes()); }
};

// What each page of a preview is.
QStringList parts(const QStringList& pages)
{
    // Pages are recognised by their form title. A continuation page has no title and comes out as
    // "other", as the second page of the long ADV-6-2 does.
    return pageParts(pages, formsTitled({{u"Форма АДВ-6-2"_s, u"АДВ-6-2"_s},
                                         {u"Форма АДВ-10"_s, u"АДВ-10"_s},
                                         {u"Форма АДВ-11"_s, u"АДВ-11"_s}}));
}

// The lines of the page the part names, the last of them when there are several.
QStringList pageLines(const QStringList& pages, const QString& part)
{
    // Taking the last match matters only for a part that occurs more than once, such as the two
    // ADV-10 sheets of one packet.
    return pageLinesAt(pages, parts(pages).lastIndexOf(part));
}

// It is used both as the start of a period line and as the whole line, since a label without a
// period prints just these words.
const QString kLabelPeriod = u"Отчетный период"_s;

// The label's period, count and kind lines.
QStringList labelLines(const QStringList& pages)
{
    // Choice lines are kept by their cross, so a line that should be crossed and is not disappears
    // from the result, and the comparison fails on a missing line.
    QStringList picked;
    for (const QString& line : pageLines(pages, u"label"_s)) {
        if (line.startsWith(kLabelPeriod) || line.startsWith(u"Количество документов"_s)
            || line.startsWith(u"Номер пачки"_s) || line.contains(u" X "_s) || line.contains(u": X"_s))
            picked << line;
    }
    return picked;
}

// A year report of 2011 whose form runs onto a second page: the year's box and the packet
// rows alone on the form; the form's pages over the packets counted, the year and the initial
// kind on the label.
TEST_F(SheetPrintTest, Adv62YearReportOnTwoPages)
{
    Inventory inventory;
    // Forty rows are enough to push the form onto a second page, which the label then counts: 2
    // pages over 3 + 0 packets gives 2/3.
    for (int n = 1; n <= 40; ++n)
        inventory.rows += initial(n);
    inventory.rows += initial(41, u"ПО КАТЕГОРИИ"_s);
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    const QList<QStringList> previews = print(window, write(u"adv62.xml"_s, adv62Packet(inventory)));
    EXPECT_TRUE(boxesShown().isEmpty()) << boxesShown().join(u'\n').toStdString();
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    EXPECT_EQ(parts(pages), QStringList({u"АДВ-6-2"_s, u"other"_s, u"label"_s}));
    // The two form pages are merged into one list of lines, as a row may stand on either of them.
    const QStringList form = pages.mid(0, 2).join(u'\n').split(u'\n');
    EXPECT_TRUE(form.contains(u"I квартал полугодие 9 месяцев X год Календарный год 2011"_s))
        << pages[0].toStdString();
    EXPECT_TRUE(form.contains(u"2010 год: I полугодие II полугодие"_s));
    EXPECT_TRUE(form.contains(u"Количество пачек: исходных 3 корректирующих 0"_s));
    // The printed order differs from the XML: both accrued sums come first, 1000.50 and 300.00,
    // then both paid ones, 900.00 and 250.25.
    EXPECT_TRUE(form.contains(u"40 PACKET-40.XML НРОЧ 2 1000.50 300.00 900.00 250.25"_s));
    // This looks for the text anywhere in the form, not for a whole line, so the category row is
    // caught in whatever shape it is printed.
    EXPECT_FALSE(form.join(u'\n').contains(u"41 "_s)) << "a category row is no packet";
    EXPECT_TRUE(form.contains(u"Дата 20.01.2012"_s));
    EXPECT_EQ(labelLines(pages), QStringList({u"Отчетный период год 2011"_s, u"Номер пачки 9"_s,
                                              u"Количество документов 2/3"_s,
                                              u"Вид документов: СЗВ-6-1 СЗВ-6-2 X АДВ-6-2 СПВ-1"_s,
                                              u"Тип сведений: X исходные корректирующие отменяющие"_s}));
    window->leave();
}

// The reporting period's boxes on the form and its words on the label, as the export prints
// them: 2010 by half-years, later years by quarters; the corrective kind crosses both boxes.
TEST_F(SheetPrintTest, Adv62PeriodsAndKinds)
{
    // Quarter 0 stands for the year: in 2010 it crosses the second half-year on the form while the
    // label says год 2010. Quarter 3 of 2012 crosses 9 месяцев but reads 3 квартал on the label.
    // Quarter 5 fits no box, so nothing is crossed and the label's period stays empty.
    const struct {
        QString year;
        QString quarter;
        QString initialCount;
        QString boxes;  // the form's line of the year's boxes
        QStringList label;
    } cases[] = {
        {u"2010"_s, u"1"_s, u"1"_s, u"2010 год: X I полугодие II полугодие"_s,
         {u"Отчетный период 1 полугодие 2010"_s, u"Тип сведений: X исходные X корректирующие X отменяющие"_s}},
        {u"2010"_s, u"0"_s, u"0"_s, u"2010 год: I полугодие X II полугодие"_s,
         {u"Отчетный период год 2010"_s, u"Тип сведений: исходные X корректирующие X отменяющие"_s}},
        {u"2012"_s, u"3"_s, u"0"_s, u"I квартал полугодие X 9 месяцев год Календарный год 2012"_s,
         {u"Отчетный период 3 квартал 2012"_s, u"Тип сведений: исходные X корректирующие X отменяющие"_s}},
        {u"2012"_s, u"5"_s, u"0"_s, u"I квартал полугодие 9 месяцев год Календарный год 2012"_s,
         {kLabelPeriod, u"Тип сведений: исходные X корректирующие X отменяющие"_s}},
    };
    // One window prints all the cases in turn, so a box left crossed by the previous packet would
    // show in the next.
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE((c.year + u' ' + c.quarter).toStdString());
        Inventory inventory;
        inventory.year = c.year;
        inventory.quarter = c.quarter;
        inventory.initialCount = c.initialCount;
        // The corrective count is 1 throughout, so the initial count alone decides between three
        // crosses, with 1, and two crosses, with 0.
        inventory.correctiveCount = u"1"_s;
        inventory.rows = corrective(1);
        const QList<QStringList> previews = print(window, write(u"adv62.xml"_s, adv62Packet(inventory)));
        ASSERT_EQ(previews.size(), 1);
        const QStringList form = pageLines(previews[0], u"АДВ-6-2"_s);
        EXPECT_TRUE(form.contains(c.boxes)) << previews[0][0].toStdString();
        // A corrective row prints two sums, where an initial row prints four; the 60,5 of the
        // builder appears as 60.50.
        EXPECT_TRUE(form.contains(u"1 FIX-1.XML НРОЧ 2 200.00 60.50"_s));
        QStringList label = labelLines(previews[0]);
        // These lines do not depend on the period or the kind. With them gone, the rest is
        // compared as a whole, so an unexpected extra line fails too.
        label.removeAll(u"Номер пачки 9"_s);
        label.removeAll(u"Вид документов: СЗВ-6-1 СЗВ-6-2 X АДВ-6-2 СПВ-1"_s);
        label.removeIf([](const QString& line) { return line.startsWith(u"Количество документов"_s); });
        EXPECT_EQ(label, c.label);
    }
    window->leave();
}

// Sheets of quarter 3 with a total row, a month 13 and a bad month: the bad month is told, the
// sheets print one after another with the inventory and the label of the first sheet's period.
TEST_F(SheetPrintTest, Adv10SheetsInventoryAndLabel)
{
    // Only July is stored from the three month rows, yet the expected total is 3000.50: the form
    // prints the total row as read and does not add up the months.
    const QString first = adv10Sheet(u"01"_s, u"3"_s,
                                     earnings({monthRow(u"7"_s, u"2000"_s), monthRow(u"13"_s, u"9999"_s),
                                               monthRow(u"июль"_s, u"7777"_s), totalRow(u"3000,50"_s)}));
    const QString second = adv10Sheet(u"02"_s, u"4"_s, earnings({monthRow(u"12"_s, u"100"_s)}));
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    const QList<QStringList> previews = print(window, write(u"adv10.xml"_s, {kAdv10, {first, second}, {}, {}}), 1);
    // The warning names its document, here the first sheet of two; the ADV-11 warning further down
    // has no such prefix.
    EXPECT_EQ(boxesShown(), QStringList{warningList({u"Документ 1: Предупреждение. Пустой или неправильный Месяц."_s})});
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    EXPECT_EQ(parts(pages), QStringList({u"АДВ-10"_s, u"АДВ-10"_s, u"inventory"_s, u"label"_s}));
    const QStringList sheet = pages[0].split(u'\n');
    // December has no row, so it prints zeros, and its line is one value shorter because the
    // tariff sign is empty. The date keeps its single digits, 1.4.2001.
    for (const QString& line : {u"Категория плательщика 01 Отчетный период 3 квартал 2001 года"_s,
                                u"Июль 2000.00 10.00 4 М 280.14 200.00"_s, u"Декабрь 0.00 0.00 0 0.00 0.00"_s,
                                u"Итого за период 3000.50 30.00 840.42 600.00"_s, u"Задолженность на конец периода 12.50"_s,
                                u"Дата заполнения 1.4.2001 М.П."_s, u"ДИРЕКТОР ИВАНОВ И.И."_s,
                                u"ЗАМЕСТИТЕЛЬ ПЕТРОВ П.П."_s})
        EXPECT_TRUE(sheet.contains(line)) << line.toStdString() << "\n" << pages[0].toStdString();
    EXPECT_TRUE(pages[1].split(u'\n').contains(u"Декабрь 100.00 10.00 4 М 280.14 200.00"_s));
    const QStringList inventory = pageLines(pages, u"inventory"_s);
    // The inventory shows 2 for the sheets in the packet, and today's date as set in SetUp, not
    // 15.04.2011.
    for (const QString& line : {u"Номер пачки 9"_s, u"Сводная ведомость АДВ-10 2"_s, u"Дата составления 01.02.2012"_s})
        EXPECT_TRUE(inventory.contains(line)) << line.toStdString();
    // The first sheet's quarter 3 crosses the boxes as the export's inventory of that period does.
    EXPECT_TRUE(inventory.contains(u"Отчетный период: I квартал X II квартал X III квартал IV квартал"_s))
        << inventory.join(u'\n').toStdString();
    // The second sheet is of quarter 4, so the quarter 3 here shows that the label follows the
    // first sheet.
    EXPECT_EQ(labelLines(pages), QStringList({u"Отчетный период 2001 год 3 квартал"_s, u"Номер пачки 9"_s,
                                              u"Количество документов 2"_s, u"СЗВ-К X АДВ-10 АДВ-11"_s}));

    // Without a sheet the label has no period.
    const QList<QStringList> empty = print(window, write(u"adv10.xml"_s, {kAdv10, {}, u"0"_s, {}}));
    // An empty packet is no error: it still gives a preview, with the count 0 on its label.
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(labelLines(empty[0]),
              QStringList({kLabelPeriod, u"Номер пачки 9"_s, u"Количество документов 0"_s, u"СЗВ-К X АДВ-10 АДВ-11"_s}));
    window->leave();
}

// A section with its total row alone prints that total, one without rows an empty line, not a
// row of zeros; the dates as written.
TEST_F(SheetPrintTest, Adv11SectionsPrintAtLeastOneLine)
{
    // The opening debt has a detail row and no total, the payments have a total and no detail row,
    // and the closing section is left out entirely.
    const QString sheet = adv11Sheet(
        adv11Section(u"ЗадолженностьНаНачало"_s, {adv11Row(u"ДЕТАЛЬНАЯ"_s, u"2004"_s, u"100"_s)}),
        adv11Section(u"УплатаЗаПериод"_s, {adv11Row(u"ИТОГО"_s, {}, u"0"_s)}), {});
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    const QList<QStringList> previews = print(window, write(u"adv11.xml"_s, {kAdv11, {sheet}, {}, {}}), 1);
    EXPECT_EQ(boxesShown(),
              QStringList{warningList({u"Предупреждение. Пустая или неправильная Сумма накопительная начисленная."_s})});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(parts(previews[0]), QStringList({u"АДВ-11"_s, u"label"_s}));
    const QStringList form = previews[0][0].split(u'\n');
    const QString heading = u"За год На страховую часть На накопительную часть По дополнительному тарифу"_s;
    const QString debtStart = u"Задолженность на начало периода"_s;
    // indexOf gives -1 when the heading is not there; the ASSERT below then ends the test and
    // prints the page before the position is used.
    const qsizetype start = form.indexOf(debtStart);
    ASSERT_GE(start, 0) << previews[0][0].toStdString();
    // Seven consecutive lines are compared, so a total line added to the first section, or a row
    // of zeros beside the total of the second, would shift the rest and fail.
    EXPECT_EQ(form.mid(start, 7),
              QStringList({debtStart, heading, u"2004 100.00 10.00 5.50"_s, u"Уплачено страховых взносов"_s, heading,
                           u"ИТОГО 0.00 10.00 5.50"_s, u"Задолженность на конец периода"_s}))
        << "a section without rows prints its heading and an empty line";
    // The 0.00 among the accruals is the unreadable abc that gave the warning. The dates 10.2.2006
    // and 11.02.2006 are printed exactly as the packet has them.
    for (const QString& line : {u"Начислено за расчетный период 1000.00 0.00 50.25"_s,
                                u"Количество СЗВ-4 25 Дата составления ведомости 10.2.2006"_s,
                                u"Дата заполнения ведомости 11.02.2006"_s, u"БУХГАЛТЕР СИДОРОВ С.С."_s})
        EXPECT_TRUE(form.contains(line)) << line.toStdString();
    EXPECT_EQ(labelLines(previews[0]), QStringList({u"Отчетный период 2005 год"_s, u"Номер пачки 9"_s,
                                                    u"Количество документов 1"_s, u"СЗВ-К АДВ-10 X АДВ-11"_s}));
    window->leave();
}

// The packets the exports wrote print with their values.
TEST_F(SheetPrintTest, PacketsOfTheExportsPrint)
{
    // These packets come from fixture files instead of the builders, so the expected values are
    // those of the files. In the ADV-6-2 case the label's 1/7 is one form page over 5 + 2 packets.
    const struct {
        QString file;
        QStringList parts;
        QStringList lines; // of the first page
        QStringList label;
    } cases[] = {
        {u"export1996/adv10/"_s + kAdv10File,
         {u"АДВ-10"_s, u"АДВ-10"_s, u"inventory"_s, u"label"_s},
         {u"Категория плательщика 01 Отчетный период 1 квартал 2001 года"_s,
          u"Январь 1000.50 100.00 3 М 280.14 200.00"_s, u"Задолженность на конец периода 12.50"_s},
         {u"Отчетный период 2001 год 1 квартал"_s, u"Номер пачки 7"_s, u"Количество документов 2"_s,
          u"СЗВ-К X АДВ-10 АДВ-11"_s}},
        {u"export1996/adv11/"_s + kAdv11File,
         {u"АДВ-11"_s, u"label"_s},
         {u"Подразделение ЦЕХ 1"_s, u"Расчетный период 2005 Тип ведомости ПОЛНАЯ"_s, u"2005 50.25 10.00 5.00"_s,
          u"ИТОГО 150.25 10.00 5.00"_s, u"2005 -100.00 0.00 0.00"_s, u"ИТОГО 0.00 0.00 0.00"_s,
          u"Дата заполнения ведомости 11.02.2006"_s},
         {u"Отчетный период 2005 год"_s, u"Номер пачки 7"_s, u"Количество документов 1"_s,
          u"СЗВ-К АДВ-10 X АДВ-11"_s}},
        {u"export2010/szv6/PFR-700-Y-2011-ORG-087-001-000123-DCK-00012-DPT-000000-DCK-00000.XML"_s,
         {u"АДВ-6-2"_s, u"label"_s},
         {u"X I квартал полугодие 9 месяцев год Календарный год 2011"_s,
          u"Количество пачек: исходных 5 корректирующих 2"_s,
          u"6 PFR-700-Y-2011-ORG-087-001-000123-DCK-00011-DPT-000000-DCK-00000.XML СХ 1 3001.00 900.00 3001.00 900.00"_s,
          u"2 PFR-700-Y-2011-ORG-087-001-000123-DCK-00010-DPT-000000-DCK-00000.XML НР 1 0.00 0.00"_s},
         {u"Отчетный период 1 квартал 2011"_s, u"Номер пачки 12"_s, u"Количество документов 1/7"_s,
          u"Вид документов: СЗВ-6-1 СЗВ-6-2 X АДВ-6-2 СПВ-1"_s,
          u"Тип сведений: X исходные X корректирующие X отменяющие"_s}},
    };
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QList<QStringList> previews = print(window, fixture(c.file));
        // The exports' own packets must read without a single warning; a new check in the reading
        // that rejects one of their values shows up here.
        EXPECT_TRUE(boxesShown().isEmpty()) << boxesShown().join(u'\n').toStdString();
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(parts(previews[0]), c.parts);
        const QStringList first = previews[0][0].split(u'\n');
        for (const QString& line : c.lines)
            EXPECT_TRUE(first.contains(line)) << line.toStdString() << "\n" << previews[0][0].toStdString();
        EXPECT_EQ(labelLines(previews[0]), c.label);
    }
    window->leave();
}

// A count the reading cannot go on without, or a missing document, stops the print with its
// message; the window prints the next packet.
TEST_F(SheetPrintTest, StoppedReadingsPrintNothing)
{
    Inventory badCount;
    badCount.correctiveCount = u"много"_s;
    // The two kinds of stop arrive in different boxes: an unreadable or excessive count comes as
    // TfWarning, a document that is not found as a plain message.
    const struct {
        const char* name;
        Packet packet;
        QString box;
    } cases[] = {
        {"ADV-6-2 count", adv62Packet(badCount), u"TfWarning: "_s + stopped(u"ЧислоКорректирующихПачек"_s)},
        {"ADV-6-2 document", {kAdv62, {}, u"1"_s, {}},
         u"message: Ошибка. Не найден тэг для 1 описи. Обработка прекращена."_s},
        {"ADV-10 rows",
         {kAdv10, {adv10Sheet(u"01"_s, u"1"_s, earnings({monthRow(u"1"_s, u"1"_s)}, u"4"_s))}, {}, {}},
         u"TfWarning: "_s + stopped(u"Количество"_s)},
        {"ADV-11 count",
         {kAdv11, {adv11Sheet(adv11Section(u"ЗадолженностьНаНачало"_s, {}, u"x"_s), {}, {})}, {}, {}},
         u"TfWarning: "_s + stopped(u"Количество"_s)},
    };
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A stopped reading leaves no preview at all, not even for the parts that were read before
        // the stop.
        EXPECT_TRUE(print(window, write(u"bad.xml"_s, c.packet), 1).isEmpty());
        EXPECT_EQ(boxesShown(), QStringList{c.box});
        // The same window then prints a good ADV-11 packet. Exactly one form and one label are
        // expected, so records left over from the stopped reading would show as extra pages.
        const QList<QStringList> next = print(window, fixture(u"export1996/adv11/"_s + kAdv11File));
        ASSERT_EQ(next.size(), 1);
        EXPECT_EQ(parts(next[0]), QStringList({u"АДВ-11"_s, u"label"_s}));
    }
    window->leave();
}

} // namespace
} // namespace vorn::test::sheet_print_test
