/*
 * Checks how SZV-4 packets are read and printed. The helper functions nest XML elements into
 * documents, and `Packet` wraps them with an inventory into the text of a whole packet. That text
 * then takes one of two paths: `Reading` hands it straight to `Szv4Print::read`, so that records,
 * period lists, warnings and report handlers can be compared without a window, while
 * `Szv4PrintTest` writes it to a file and compares the page texts of the preview. Reading has to
 * come before any use of the records or datasets, because `read` fills them. The last test prints
 * packets produced by the export window instead of built ones.
 */
#include "printing/Print_XML.h"
#include "printing/Szv4Print.h"

#include "export1996/V_szv4.h"
#include "platform/text/Codepage.h"
#include "tests/export1996/ExportWindowFixture.h"
#include "tests/export1996/Szv4Fixture.h"
#include "tests/printing/PrintWindowFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::szv4_print_test {
namespace {

using testing::UiHarness;

// These serve both as the document type announced in the inventory and as the element name of each
// document, so a packet of one type holding an element of the other is a structure error.
const QString kSzv41 = u"ИС_СЗВ-4-1"_s;
const QString kSzv42 = u"ИС_СЗВ-4-2"_s;

// ЛЕНИНА УЛ, Д.5 of Мурманск as the export writes an address.
const QString kAddress = el(
    u"АдресЗЛ"_s,
    el(u"ТипАдреса"_s, u"РОССИЙСКИЙ"_s) + el(u"Индекс"_s, u"183038"_s)
        + el(u"РоссийскийАдрес"_s,
             el(u"Регион"_s, el(u"ГеографическоеНазвание"_s, u"МУРМАНСКАЯ"_s) + el(u"Сокращение"_s, u"ОБЛ"_s))
                 + el(u"Улица"_s, el(u"ГеографическоеНазвание"_s, u"ЛЕНИНА"_s) + el(u"Сокращение"_s, u"УЛ"_s))
                 + el(u"Дом"_s, el(u"Сокращение"_s, u"Д"_s) + el(u"Номер"_s, u"5"_s))));

// The person, the year, the filling date and the tariff of a document, as the export writes
// them; `more` follows (contributions, leave, the service tree).
QString document(const QString& family, const QString& snils, const QString& more = {},
                 const QString& type = u"ИСХОДНАЯ"_s, const QString& correction = {})
{
    // The order of the elements matters to the tests: address, year and filling date follow each
    // other here, and the warnings about them are expected in the same order. `correction` is
    // passed on even when it is empty, so the element is not left out for an uncorrected document.
    return el(u"ТипСведений"_s, type) + el(u"ВидКорректировки"_s, correction) + el(u"СтраховойНомер"_s, snils)
           + el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНОВИЧ"_s))
           + kAddress + el(u"РасчетныйПериод"_s, u"2008"_s) + el(u"ДатаЗаполнения"_s, u"10.02.2009"_s)
           + el(u"ТарифСтраховыхВзносов"_s,
                el(u"КодКатегории"_s, u"НР"_s) + el(u"КодДополнительногоТарифа"_s, u"АВИА"_s))
           + more;
}

// An empty sum leaves out its whole block, which is how a test gets a document without main or
// without earlier contributions. The funded parts are fixed at 300.00 and 350.25, so a document
// with both blocks has a subdivision's funded part of 350.25 - 300.00 = 50.25.
QString contributions(const QString& main, const QString& earlier)
{
    QString text;
    if (!main.isEmpty())
        text += el(u"НачисленоВзносовОсновных"_s, el(u"Страховые"_s, main) + el(u"Накопительные"_s, u"300.00"_s)
                                                      + el(u"Дополнительные"_s, u"0.00"_s));
    if (!earlier.isEmpty())
        text += el(u"НачисленоВзносовРанее"_s, el(u"Страховые"_s, earlier) + el(u"Накопительные"_s, u"350.25"_s));
    return text;
}

// `features` is ready-made XML placed inside the accounting element, for example a territorial
// ground or the result of `computed`. The line number is given by the caller and is not checked
// against the line's position.
QString mainLine(int n, const QString& from, const QString& to, const QString& features = {})
{
    return el(u"ОсновнаяСтрока"_s, el(u"НомерСтроки"_s, n) + el(u"ДатаНачалаПериода"_s, from)
                                       + el(u"ДатаКонцаПериода"_s, to) + el(u"ОсобенностиУчета"_s, features));
}

// Every entry becomes an accounting element of its own, and the count is taken from the list, so
// the two agree. An empty list still yields the count 0, which a test turns into a bad count by
// replacing the text.
QString extraLines(const QStringList& features)
{
    QString text = el(u"Количество"_s, static_cast<int>(features.size()));
    for (const QString& f : features)
        text += el(u"ОсобенностиУчета"_s, f);
    return el(u"ДополнительныеСтроки"_s, text);
}

// Each entry is the content of one period: a main line, extra lines or both. An empty list gives a
// tree holding only the count 0, and the structure tests cut that element out to get a tree
// without a count.
QString servicePeriods(const QStringList& periods)
{
    QString text = el(u"Количество"_s, static_cast<int>(periods.size()));
    for (const QString& p : periods)
        text += el(u"ПериодРаботы"_s, p);
    return el(u"ВсеПериодыРаботы"_s, text);
}

// Months and days of computed service, replaced by hours and minutes when both are given.
QString computed(const QString& ground, const QString& calendar, const QString& hours = {})
{
    // Both measures are written when both are given, calendar first, so the reader has to choose
    // between them.
    QString text = el(u"ОснованиеИС"_s, ground);
    if (!calendar.isEmpty())
        text += el(u"ВыработкаКалендарная"_s, calendar);
    if (!hours.isEmpty())
        text += el(u"ВыработкаВчасах"_s, hours);
    return el(u"ИсчисляемыйСтаж"_s, text);
}

// A packet file in the layout the SZV-4 export writes. Its description states initial
// information, whatever its documents say.
struct Packet {
    // Used for the inventory's document type and, unless a document has its own name, for the
    // element name of the documents.
    QString type = kSzv41;
    QList<PacketDocument> documents;
    // The funded total is written with a comma on purpose: 3733,78 has to be read as 3733.78. The
    // totals are independent of the documents' sums, so a printed 12445.92 can only have come from
    // the inventory. Tests replace the whole string to supply bad totals.
    QString totals = el(u"ИтогоСуммаВзносов"_s, el(u"Страховые"_s, u"12445.92"_s) + el(u"Накопительные"_s, u"3733,78"_s)
                                                  + el(u"Дополнительные"_s, u"0.00"_s));

    QString text() const
    {
        QString body;
        // The inventory itself is number 1 in the packet, so the counter is raised before use and
        // the first document gets number 2.
        int position = 1;
        for (const PacketDocument& d : documents) {
            // A name set on the document changes only its element; the inventory goes on
            // announcing `type`.
            const QString name = d.name.isEmpty() ? type : d.name;
            // The three values go into one `arg` call, which substitutes them in a single pass, so
            // a percent sign followed by a digit inside a body would not be taken for a
            // placeholder. `%1` fills both the opening and the closing tag.
            body += u"<%1><НомерВпачке>%2</НомерВпачке>%3</%1>\n"_s.arg(name, QString::number(++position), d.body);
        }
        // Year and type stay fixed here, so a test can tell whether a printed value comes from the
        // documents or from this description: with no documents the printed year is 0, not 2008.
        const QString described = el(u"ПачкаСЗВ4"_s, el(u"РасчетныйПериод"_s, u"2008"_s) + el(u"ТипСведений"_s, u"ИСХОДНАЯ"_s)
                                                       + el(u"ВидКорректировки"_s, QString()) + totals);
        // The announced number of documents is taken from the list, so it is right even when one
        // of them is misnamed. The packet number 00007 is what `read` returns as 7.
        const QString inventory =
            el(u"ВХОДЯЩАЯ_ОПИСЬ"_s,
               el(u"НомерВпачке"_s, 1) + el(u"ТипВходящейОписи"_s, u"ОПИСЬ ПАЧКИ"_s)
                   + packetComposer()
                   + el(u"НомерПачки"_s, el(u"Основной"_s, u"00007"_s))
                   + el(u"СоставДокументов"_s,
                        el(u"Количество"_s, 1)
                            + el(u"НаличиеДокументов"_s,
                                 el(u"ТипДокумента"_s, type)
                                     + el(u"Количество"_s, static_cast<int>(documents.size()))))
                   + el(u"ДатаСоставления"_s, u"10.02.2009"_s) + described);
        return u"<ФайлПФР>"_s + el(u"ИмяФайла"_s, u"PFR-700-Y-2008-ORG-087-001-000123-DCK-00007.XML"_s)
               + el(u"ЗаголовокФайла"_s, el(u"ВерсияФормата"_s, u"07.00"_s) + el(u"ТипФайла"_s, u"ВНЕШНИЙ"_s))
               + u"<ПачкаВходящихДокументов Окружение=\"В составе файла\" Стадия=\"До обработки\">"_s + inventory
               + body + u"</ПачкаВходящихДокументов></ФайлПФР>"_s;
    }
};

// Ёлкина with two main periods and extra lines, Иванов without periods.
Packet twoPersons(const QString& type = kSzv41)
{
    Packet p;
    p.type = type;
    // The first period carries a territorial ground and one extra line, the second carries
    // neither. The last main period, whose dates the SZV-4-2 row shows, therefore differs from the
    // one that has conditions.
    const QString periods = servicePeriods(
        {mainLine(1, u"01.01.2008"_s, u"30.06.2008"_s, el(u"ОснованиеТУ"_s, u"МКС"_s))
             + extraLines({el(u"ОснованиеОУТ"_s, u"27-1"_s) + el(u"ПозицияСписка"_s, u"1010100а-1754б"_s)}),
         mainLine(2, u"01.07.2008"_s, u"31.12.2008"_s)});
    // Ёлкина's earlier contributions of 1500.00 less the main 1000.00 leave 500.00 for the
    // subdivision. Иванов has no earlier block, so nothing is left to split off for him.
    p.documents = {{document(u"ЁЛКИНА"_s, u"444-555-666 05"_s, contributions(u"1000.00"_s, u"1500.00"_s) + periods)},
                   {document(u"ИВАНОВ"_s, u"112-233-445 95"_s, contributions(u"200.00"_s, QString()))}};
    return p;
}

// ---------------------------------------------------------------------------------------------
// The reading alone.

// The reading of a packet, with the messages it showed.
struct Reading : PacketReading {
    // The bytes are UTF-8 and the declaration says so; the window tests write the same text as
    // Windows-1251. The document count is passed as a string and matches the packet's list.
    explicit Reading(const Packet& packet)
        : PacketReading("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + packet.text().toUtf8(), packet.type,
                        QString::number(packet.documents.size()))
    {
    }

    // The packet number; ReadingStopped passes.
    int read() { return print.read(reader()); }

    // The lists and the dataset must be declared before `print`, since members are built in
    // declaration order and `print` is constructed from both. The tests read the filled periods
    // and move the dataset's row through these members.
    PeriodLists periods;
    UserDataset userData;
    Szv4Print print{periods, userData};
};

// The document fields: the plain-box warnings of values that do not convert, the subdivision's
// part taken back out of the contributions before, the codes of the kind words.
TEST(Szv4Reading, DocumentFields)
{
    // Expected only when the main block is present but its sum does not convert. A document
    // without the block gives 0 and no warning.
    const QString mainWarning = u"Предупреждение. Пустые или неправильные Основные страховые взносы."_s;
    // Each row gives one document and what must be read from it. In "comma", 1000,50 is read as
    // 1000.5. In "two commas", 1,000,50 does not convert, so the main sum is 0 with a warning, and
    // the subdivision's part becomes 2000 - 0 = 2000. The kind words must match exactly: lower
    // case, mixed case or a trailing blank gives an empty code.
    const struct {
        const char* name;
        QString more;
        QString type;
        QString correction;
        double strah;
        // The earlier contributions less the main ones: 1500 - 1000 = 500 in the first row, and
        // the full 1500 where there are no main ones.
        double podr_str;
        QString tip_sved;
        QString vid_kor;
        // In the order the reader reports them, which is not the document's order: the last row
        // writes administrative leave first, yet the warning about sick leave comes first. Its
        // sick months, a valid 2, give no warning, while 1.5 days is no whole number and does.
        QStringList warnings;
    } cases[] = {
        {"subdivision part", contributions(u"1000.00"_s, u"1500.00"_s), u"ИСХОДНАЯ"_s, {}, 1000, 500, u"ИСХД"_s, {},
         {}},
        {"no main contributions", contributions({}, u"1500.00"_s), u"ПЕНСИОННАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, 0, 1500,
         u"ПЕНС"_s, u"КОРР"_s, {}},
        {"comma", contributions(u"1000,50"_s, {}), u"исходная"_s, u"ОТМЕНЯЮЩАЯ"_s, 1000.5, 0, {}, u"ОТМН"_s, {}},
        {"two commas", contributions(u"1,000,50"_s, u"2000"_s), u"ИСХОДНАЯ "_s, u"Отменяющая"_s, 0, 2000, {}, {},
         {mainWarning}},
        {"bad leave and period",
         el(u"АдминистративныйОтпуск"_s, el(u"ВсеМесяцы"_s, u"x"_s) + el(u"ВсеДни"_s, u""_s))
             + el(u"БольничныеЛисты"_s, el(u"ВсеМесяцы"_s, u"2"_s) + el(u"ВсеДни"_s, u"1.5"_s)),
         u"ИСХОДНАЯ"_s, {}, 0, 0, u"ИСХД"_s, {},
         {u"Предупреждение. Пустые или неправильные Дни по нетрудоспособности."_s,
          u"Предупреждение. Пустые или неправильные Месяцы административного отпуска."_s,
          u"Предупреждение. Пустые или неправильные Дни административного отпуска."_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Packet packet;
        packet.documents = {{document(u"ЁЛКИНА"_s, u"444-555-666 05"_s, c.more, c.type, c.correction)}};
        Reading reading(packet);
        // The packet number comes back even when values were warned about, so a warning does not
        // end the reading.
        EXPECT_EQ(reading.read(), 7);
        ASSERT_EQ(reading.print.Szv4Records.size(), 1);
        const TSzv4& r = reading.print.Szv4Records[0];
        EXPECT_DOUBLE_EQ(r.strah, c.strah);
        EXPECT_DOUBLE_EQ(r.podr_str, c.podr_str);
        EXPECT_EQ(r.tip_sved, c.tip_sved);
        EXPECT_EQ(r.vid_kor, c.vid_kor);
        EXPECT_EQ(reading.shown, c.warnings);
        // One plain box is expected for every warning, so the list of boxes is as long as the list
        // of messages.
        EXPECT_EQ(reading.boxes, QList<PrintBox>(c.warnings.size(), PrintBox::Plain));
    }

    // Every field of the table from a full document; the totals of the inventory.
    Packet packet;
    // Forty characters long, so that cutting the family name to 35 can be seen. The length is
    // checked below to keep the test meaningful if the name is edited.
    const QString surname = u"КОНСТАНТИНОПОЛЬСКАЯ-ВОСКРЕСЕНСКАЯ-ПРЕОБР"_s;
    packet.documents = {{document(surname, u"444-555-666 05"_s,
                                  contributions(u"1000.00"_s, u"1500.00"_s)
                                      + el(u"БольничныеЛисты"_s, el(u"ВсеМесяцы"_s, 1) + el(u"ВсеДни"_s, 5))
                                      + el(u"АдминистративныйОтпуск"_s, el(u"ВсеМесяцы"_s, 2) + el(u"ВсеДни"_s, 3)))}};
    Reading reading(packet);
    reading.read();
    const TSzv4& r = reading.print.Szv4Records[0];
    EXPECT_EQ(surname.size(), 40);
    EXPECT_EQ(r.family, surname.left(35));
    EXPECT_EQ(QStringList({r.name, r.father, r.snils, r.kateg, r.doptarif}),
              QStringList({u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"444-555-666 05"_s, u"НР"_s, u"АВИА"_s}));
    // Region and street are joined as name and abbreviation, while the house puts the abbreviation
    // first with a dot: Д and 5 become Д.5.
    EXPECT_EQ(QStringList({r.address.index, r.address.region, r.address.street, r.address.dom}),
              QStringList({u"183038"_s, u"МУРМАНСКАЯ ОБЛ"_s, u"ЛЕНИНА УЛ"_s, u"Д.5"_s}));
    // The person's number is 1 although the document's own number in the packet is 2, because the
    // inventory takes the first place there. The rest are the year, then months and days of sick
    // leave, then of administrative leave.
    EXPECT_EQ(QList<int>({r.npp, r.period, r.netr_mes, r.netr_day, r.otp_mes, r.otp_day}),
              QList<int>({1, 2008, 1, 5, 2, 3}));
    EXPECT_DOUBLE_EQ(r.nakop, 300);
    // 350.25 earlier less 300.00 main, the same subtraction as for the insurance part.
    EXPECT_DOUBLE_EQ(r.podr_nak, 50.25);
    EXPECT_EQ(r.d_zapol, QDate(2009, 2, 10));
    EXPECT_DOUBLE_EQ(reading.print.Totals.strah, 12445.92);
    EXPECT_DOUBLE_EQ(reading.print.Totals.nakop, 3733.78);
}

// A document without address, date or year is told so and read on; bad packet totals are told
// and left 0.
TEST(Szv4Reading, MissingAndBadValuesAreToldInReadingOrder)
{
    Packet packet;
    QString body = document(u"ЁЛКИНА"_s, u"444-555-666 05"_s);
    // This works because `document` puts the constant into the text unchanged. If the address were
    // built differently there, nothing would be removed and the missing-address warning would not
    // come.
    body.remove(kAddress);
    // A letter after the digits makes the year unreadable as a number, and it has to become 0
    // rather than 2008. The next replacement gives a date that is well formed but not in the
    // calendar.
    body.replace(u"<РасчетныйПериод>2008<"_s, u"<РасчетныйПериод>2008г<"_s);
    body.replace(u"10.02.2009"_s, u"31.02.2009"_s);
    packet.documents = {{body}};
    // Two bad totals and one good one: the text and the empty value are told and left 0, while 1,5
    // is still read as 1.5, so a bad total does not stop the ones after it.
    packet.totals = el(u"ИтогоСуммаВзносов"_s, el(u"Страховые"_s, u"abc"_s) + el(u"Накопительные"_s, u""_s)
                                                  + el(u"Дополнительные"_s, u"1,5"_s));
    Reading reading(packet);
    reading.read();
    // The totals come first because the inventory stands before the documents; then come the
    // address, the year and the date of the document.
    EXPECT_EQ(reading.shown, QStringList({u"Предупреждение. Пустая или неправильная сумма страховая итого."_s,
                                          u"Предупреждение. Пустая или неправильная сумма накопительная итого."_s,
                                          u"Предупреждение. Не найден Адрес."_s,
                                          u"Предупреждение. Пустой или неправильный Расчетный период."_s,
                                          u"Предупреждение. Пустая или неправильная Дата заполнения."_s}));
    const TSzv4& r = reading.print.Szv4Records[0];
    EXPECT_EQ(r.period, 0);
    EXPECT_TRUE(isBlankDate(r.d_zapol));
    EXPECT_TRUE(r.address.street.isEmpty());
    EXPECT_DOUBLE_EQ(reading.print.Totals.strah, 0);
    EXPECT_DOUBLE_EQ(reading.print.Totals.dop, 1.5);
}

// Main periods are numbered across the packet; an extra line under a period without its main
// line joins the main period read before it, in an earlier document too; hours and minutes
// replace months and days.
TEST(Szv4Reading, ServicePeriodsAcrossThePacket)
{
    // Six months and ten days against 120 hours and 30 minutes. The numbers are all different, so
    // the two result columns show which measure was taken.
    const QString calendar = el(u"ВсеМесяцы"_s, 6) + el(u"ВсеДни"_s, 10);
    const QString hours = el(u"Часы"_s, 120) + el(u"Минуты"_s, 30);
    Packet packet;
    // The second document opens with a period that has only an extra line. The main period read
    // last is then the second one of the first document, so the extra line has to take its dates,
    // 01.07.2008 to 31.12.2008.
    packet.documents = {
        {document(u"ЁЛКИНА"_s, u"444-555-666 05"_s,
                  servicePeriods(
                      {mainLine(1, u"01.01.2008"_s, u"30.06.2008"_s, computed(u"ВОДОЛАЗ"_s, calendar, hours)),
                       mainLine(2, u"01.07.2008"_s, u"31.12.2008"_s)
                           + extraLines({computed(u"ЛЕТ"_s, calendar), el(u"ОснованиеОУТ"_s, u"27-1"_s)})}))},
        {document(u"ИВАНОВ"_s, u"112-233-445 95"_s,
                  servicePeriods({extraLines({el(u"ДекретДети"_s, u"ДЕТИ"_s)}),
                                  mainLine(1, u"01.03.2008"_s, u"31.03.2008"_s)}))},
    };
    Reading reading(packet);
    reading.read();
    EXPECT_TRUE(reading.shown.isEmpty()) << reading.shown.join(u'\n').toStdString();

    // Puts a row into one string: person, main period id, line number, dates, ground, the two
    // measures and the extra-line mark. The three grounds are simply joined, since a row here has
    // at most one of them; with none, two blanks stand side by side in the expected text.
    const auto describe = [](const QList<TPeriodRow>& rows) {
        QStringList texts;
        for (const TPeriodRow& r : rows)
            texts << u"%1 %2 %3 %4-%5 %6 %7 %8 %9"_s.arg(r.npp).arg(r.num_doc2).arg(r.n_zap)
                         .arg(dateToStr(r.d_beg), dateToStr(r.d_end), r.its_osn + r.us_tr + r.its_ds)
                         .arg(r.par1)
                         .arg(r.par2)
                         .arg(r.dop_stag);
        return texts;
    };
    // The first number is the person and starts at 1 for Ёлкина and 2 for Иванов; the second is
    // the id running through the packet, 1, 2, 3. The first row shows 120 30 and not 6 10, because
    // hours and minutes were given too.
    EXPECT_EQ(describe(reading.periods.MainPeriods),
              QStringList({u"1 1 1 01.01.2008-30.06.2008 ВОДОЛАЗ 120 30 0"_s, u"1 2 2 01.07.2008-31.12.2008  0 0 0"_s,
                           u"2 3 1 01.03.2008-31.03.2008  0 0 0"_s}));
    // In the last row the extra line belongs to person 2 but has main period id 2, which is
    // Ёлкина's second period. Its line number starts again at 1, as it is the first extra line of
    // its own period.
    EXPECT_EQ(describe(reading.periods.ExtraPeriods),
              QStringList({u"1 2 1 01.07.2008-31.12.2008 ЛЕТ 6 10 1"_s, u"1 2 2 01.07.2008-31.12.2008 27-1 0 0 1"_s,
                           u"2 2 1 01.07.2008-31.12.2008 ДЕТИ 0 0 1"_s}));

    // A new run starts from empty lists and from the first period id.
    reading.read();
    // Three and not six: the second reading replaces the rows instead of adding to them.
    EXPECT_EQ(reading.periods.MainPeriods.size(), 3);
    EXPECT_EQ(reading.periods.MainPeriods[0].num_doc2, 1);
    EXPECT_EQ(reading.print.Szv4Records.size(), 2);
}

// A misnamed document ends the reading with its number in the plain box; a count of periods
// that is no whole number ends it with the frame's message.
TEST(Szv4Reading, StructureErrorsEndTheReading)
{
    // A correctly named third document follows the misnamed second one. Looking only for the next
    // matching element would find that third one and go on, whereas the reading has to stop at
    // number 2.
    Packet misnamed = twoPersons();
    misnamed.documents.append(PacketDocument(document(u"ПЕТРОВА"_s, u"112-233-446 96"_s)));
    misnamed.documents[1].name = u"ИС_СЗВ-4-2"_s;
    Packet noCount = twoPersons();
    // Иванов has no periods from `twoPersons`, so the tree added here is his only one, and it
    // lacks the count.
    noCount.documents[1].body += servicePeriods({}).replace(u"<Количество>0</Количество>"_s, QString());
    Packet badExtraCount = twoPersons();
    // The replacement is applied to the extra lines before they are placed into the period, so the
    // outer count of periods stays valid and only the inner one is broken.
    badExtraCount.documents[1].body +=
        servicePeriods({mainLine(1, u"01.01.2008"_s, u"31.01.2008"_s) + extraLines({}).replace(u">0<"_s, u">x<"_s)});
    const QString badCount = u"Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s;
    const struct {
        const char* name;
        Packet packet;
        QString message;
        PrintBox box;
    } cases[] = {
        {"misnamed",
         misnamed,
         u"Ошибка. Не найден тэг для 2 индивидуальных сведений. Обработка прекращена."_s,
         PrintBox::Plain},
        {"no count of periods", noCount, badCount, PrintBox::Warning},
        {"bad count of extra lines", badExtraCount, badCount, PrintBox::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reading reading(c.packet);
        // The failure is recorded only if `read` returns. The exception carries both the text and
        // the kind of box, and it is up to the caller to show them.
        try {
            reading.read();
            ADD_FAILURE() << "the reading went on";
        } catch (const ReadingStopped& stop) {
            EXPECT_EQ(stop.text, c.message);
            EXPECT_EQ(stop.box, c.box);
        }
    }
}

// The handlers answer from the current document: the list's from the row of the counted
// dataset, SZV-4-2's from UserData1 with every other name empty; the period datasets walk the
// periods of the current document and main period.
TEST(Szv4Reading, HandlersAndDatasetsFollowTheirPositions)
{
    Reading reading(twoPersons());
    reading.read();
    Szv4Print& print = reading.print;
    // The handler answers from the current row of `UserData1`, so the dataset has to be positioned
    // before it is asked.
    print.UserData1.first();
    // The start of Ёлкина's second period, not of her first: a person's dates are those of the
    // last main period. The name is given in mixed case here and in lower case below, and both are
    // found.
    EXPECT_EQ(print.frxReport1GetValueSzv42(u"D_Beg"_s), QVariant(QDate(2008, 7, 1)));
    EXPECT_EQ(print.frxReport1GetValueSzv42(u"d_end"_s), QVariant(QDate(2008, 12, 31)));
    EXPECT_EQ(print.frxReport1GetValueSzv42(u"family"_s), QVariant(QString()));
    EXPECT_EQ(print.UserData1.lookup(u"PODR_STR"_s), QVariant(500.0));
    // A declared field can be without a value: the lookup gives nothing although the field has an
    // index. Reports that refer to the name still find the field.
    EXPECT_EQ(print.UserData1.lookup(u"kvartal"_s), std::nullopt) << "declared, not given";
    EXPECT_EQ(print.UserData1.fieldIndex(u"kvartal"_s) >= 0, true);

    QStringList walked;
    // The extra lines have to be restarted with `first` for every main period, because that call
    // picks the lines of the period `UserData2` stands on. The plus sign marks them in the
    // expected list: period 1 has one, period 2 none.
    for (print.UserData2.first(); !print.UserData2.eof(); print.UserData2.next()) {
        walked << print.UserData2.lookup(u"n_zap"_s)->toString();
        for (print.UserData3.first(); !print.UserData3.eof(); print.UserData3.next())
            walked << u"+"_s + print.UserData3.lookup(u"us_tr"_s)->toString();
    }
    EXPECT_EQ(walked, QStringList({u"1"_s, u"+27-1"_s, u"2"_s}));

    // Иванов has no periods, so his dates are answered with an empty string rather than a blank
    // date, and his period dataset is at its end right after `first`.
    print.UserData1.next();
    EXPECT_EQ(print.frxReport1GetValueSzv42(u"d_beg"_s), QVariant(QString()));
    print.UserData2.first();
    EXPECT_TRUE(print.UserData2.eof());

    // The list dataset supplies only a row position, so its row count is set by hand here.
    // `UserData1` still stands on Иванов, yet the first answer is Ёлкина: the two handlers follow
    // different datasets.
    reading.userData.setRowCount(2);
    reading.userData.first();
    EXPECT_EQ(print.frxReport1GetValueSpisSzv4(u"FAMILY"_s), QVariant(u"ЁЛКИНА"_s));
    reading.userData.next();
    EXPECT_EQ(print.frxReport1GetValueSpisSzv4(u"snils"_s), QVariant(u"112-233-445 95"_s));
    // The list's handler gives no value for a name it does not know, unlike the SZV-4-2 handler,
    // which answers such names with an empty string.
    EXPECT_EQ(print.frxReport1GetValueSpisSzv4(u"strah"_s), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// The print window.

// The print window over packet files of the program's PFR folder, printing with the program's
// templates; each preview is kept as its page texts.
class Szv4PrintTest : public PrintWindowFixture<ExportWindowFixture> {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before its state is adjusted. The day set here differs
        // from the 10.02.2009 in the packets, so the inventory's printed date of 12.02.2009 shows
        // that it is the day of printing.
        ExportWindowFixture::SetUp();
        keepPrintPreviews();
        setTodayForTests(QDate(2009, 2, 12));
        signers = kTypedSigners;
    }

    using PrintWindowFixture::print;
    // Overloads the fixture's `print`, which takes a file path. The using-declaration above is
    // needed because a member of the same name would otherwise hide the inherited one and the call
    // below would not find it. `boxes` is handed on; tests expecting an error message pass 1.
    QList<QStringList> print(TfPrint_XML* window, const QString& name, const Packet& packet, int boxes = 0)
    {
        // The declared encoding and the bytes have to agree, so the header is written here
        // together with the Windows-1251 conversion and not by `Packet::text`.
        return print(window, writePacket(name, encode(u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n"_s
                                                          + packet.text(),
                                                      Codepage::Cp1251)),
                     boxes);
    }
};

// What each page of a preview is.
QStringList parts(const QStringList& pages)
{
    // A form page is recognised by its title. A later page of the same form has none and counts as
    // "other", which the page lists in the tests rely on.
    return pageParts(pages, formsTitled({{u"Форма СЗВ-4-1"_s, u"СЗВ-4-1"_s}, {u"Форма СЗВ-4-2"_s, u"СЗВ-4-2"_s}}));
}

// Takes the first page of that kind, so for a list running over two pages it gives only the page
// with the heading.
QStringList pageLines(const QStringList& pages, const QString& part)
{
    return pageLinesAt(pages, parts(pages).indexOf(part));
}

// The page's lines with their blanks simplified.
QStringList simplified(const QStringList& lines)
{
    // Runs of blanks between columns shrink to one and empty cells leave no trace. An expected
    // line therefore names only the filled cells, in column order.
    QStringList texts;
    for (const QString& line : lines)
        texts << line.simplified();
    return texts;
}

// Expects each line among the page's lines, their blanks simplified.
void expectSimplified(const QStringList& page, const QStringList& expected)
{
    expectLines(simplified(page), expected);
}

// An SZV-4-1 packet prints a form per person with its periods, the list, the inventory with the
// form's page count and the packet totals, and the label, signers as typed.
TEST_F(Szv4PrintTest, IndividualFormsPrintWithListInventoryAndLabel)
{
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    const QList<QStringList> previews = print(window, u"szv41.xml"_s, twoPersons());
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    // Forms, list, inventory and label all come in a single preview, so one packet gives one
    // entry.
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    ASSERT_EQ(parts(pages), QStringList({u"СЗВ-4-1"_s, u"СЗВ-4-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    // The subdivision's 500.00 and 50.25 are 1500.00 - 1000.00 and 350.25 - 300.00. The extra line
    // has no dates of its own in the packet and prints those of main period 1.
    expectSimplified(pages[0].split(u'\n'),
                {u"Регистрационный номер страхователя 087-001-000123"_s,
                 u"Наименование страхователя (краткое) ВОЛГА"_s, u"Отчетный период (год) 2008"_s,
                 u"Страховой номер 444-555-666 05"_s, u"ЁЛКИНА ИВАН ИВАНОВИЧ"_s,
                 u"Начислено всего 1000.00 300.00 0.00"_s, u"в т.ч. по обособленному подразделению 500.00 50.25"_s,
                 u"1 01.01.2008 30.06.2008 МКС"_s, u"01.01.2008 30.06.2008 27-1 1010100а-1754б"_s,
                 u"2 01.07.2008 31.12.2008"_s, u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"ЗАМЕСТИТЕЛЬ ПЕТРОВ П.П."_s,
                 u"Дата заполнения 10.02.2009"_s});
    const QStringList second = simplified(pages[1].split(u'\n'));
    EXPECT_TRUE(second.contains(u"ИВАНОВ ИВАН ИВАНОВИЧ"_s));
    EXPECT_FALSE(second.join(u'\n').contains(u"2008 МКС"_s)) << "Ёлкина's periods stay on her form";
    expectSimplified(pageLines(pages, u"list"_s),
                {u"1 444-555-666 05 ЁЛКИНА ИВАН ИВАНОВИЧ"_s, u"2 112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ"_s});
    // The two numbers after the form name are documents and form pages, here both 2. The sums are
    // the packet's stated totals, not the persons' 1000.00 + 200.00.
    expectSimplified(pageLines(pages, u"inventory"_s),
                {u"Регистрационный номер в ПФР 087-001-000123"_s, u"ИНН 5260000001 КПП 526001001"_s,
                 u"Номер пачки 7 Календарный год 2008"_s,
                 u"Индивидуальные сведения СЗВ-4 2 2 12445.92 3733.78 0.00"_s, u"Дата составления 12.02.2009"_s,
                 u"Исполнитель ИНСПЕКТОР КУЗНЕЦОВА К.К."_s});
    // For SZV-4-1 the label gives only the number of documents; for SZV-4-2 it puts the number of
    // form pages in front of it.
    expectSimplified(pageLines(pages, u"label"_s),
                {u"Наименование страхователя ООО ВОЛГА"_s, u"Отчетный период 2008 год"_s, u"Номер пачки 7"_s,
                 u"Количество документов 2"_s, u"Исполнитель (должность, Ф.И.О., телефон) ИНСПЕКТОР КУЗНЕЦОВА К.К."_s});
    window->leave();
}

// Each SZV-4-1 form prints its own fill date once, with the kind, correction and tariff boxes of
// its document; SZV-4-2 lists each person's kind (the correction of a corrected one), category
// and fill date, and is signed once.
TEST_F(Szv4PrintTest, FormsPrintTheirOwnDateAndBoxes)
{
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const QString& type : {kSzv41, kSzv42}) {
        SCOPED_TRACE(type.toStdString());
        Packet packet = twoPersons(type);
        // Иванов is given no contributions and no periods, so his SZV-4-2 row has zero sums and no
        // dates but the filling date. The angle brackets in the last replacement make sure that
        // only a whole element value is changed.
        packet.documents[1] = PacketDocument(
            document(u"ИВАНОВ"_s, u"112-233-445 95"_s, QString(), u"ИСХОДНАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s)
                .replace(u"10.02.2009"_s, u"03.03.2009"_s)
                .replace(u">НР<"_s, u">ПНЭД<"_s));
        const QList<QStringList> previews = print(window, u"dates.xml"_s, packet);
        ASSERT_EQ(previews.size(), 1);
        const QStringList& pages = previews[0];
        // Day zero of Delphi date values, which is how an empty date would show if it were printed
        // as a date.
        EXPECT_FALSE(pages.join(u'\n').contains(u"30.12.1899"_s));
        // SZV-4-2 has all persons on one page, so its rows and signature are checked there and the
        // per-form checks below are skipped.
        if (type == kSzv42) {
            // Иванов's type is still ИСХОДНАЯ, but his row says КОРР: a correction takes the place
            // of the type in this column. His category is the replaced ПНЭД.
            expectSimplified(
                pages[0].split(u'\n'),
                {u"444-555-666 05 ЁЛКИНА ИВАН ИВАНОВИЧ ИСХД НР 01.07.2008 31.12.2008 1000.00 300.00 10.02.2009"_s,
                 u"112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ КОРР ПНЭД 0.00 0.00 03.03.2009"_s,
                 u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"ЗАМЕСТИТЕЛЬ ПЕТРОВ П.П."_s,
                 u"(наименование должности) (подпись) (расшифровка подписи)"_s});
            const QString form = pages[0];
            EXPECT_EQ(form.count(u"ИВАНОВ И.И."_s), 1) << "one signature block";
            EXPECT_EQ(form.count(u"10.02.2009"_s), 1) << "no date but the person's own";
            continue;
        }
        const QStringList first = simplified(pages[0].split(u'\n'));
        const QStringList second = simplified(pages[1].split(u'\n'));
        expectLines(first, {u"Тип сведений (отметить знаком \"Х\"): X исходная корректирующая отменяющая"_s,
                            u"Категория застрахованного лица НР Код категории по дополнительному тарифу АВИА"_s,
                            u"Дата заполнения 10.02.2009"_s});
        // The cross stands at the correction only, although this document's type is the initial
        // one.
        expectLines(second, {u"Тип сведений (отметить знаком \"Х\"): исходная X корректирующая отменяющая"_s,
                             u"Вид корректировки КОРР"_s,
                             u"Категория застрахованного лица ПНЭД Код категории по дополнительному тарифу АВИА"_s,
                             u"Дата заполнения 03.03.2009"_s});
        EXPECT_EQ(first.join(u'\n').count(u"Дата заполнения"_s), 1);
        EXPECT_FALSE(second.join(u'\n').contains(u"10.02.2009"_s)) << "no other form's date";
    }
    window->leave();
}

// SZV-4-2 lists the persons with the dates of each one's last main period, and the label counts
// the form's pages over the documents.
TEST_F(Szv4PrintTest, ListFormShowsTheLastMainPeriodOfEachPerson)
{
    Packet packet = twoPersons(kSzv42);
    // Many persons make a form of two pages.
    for (int i = 0; i < 60; ++i)
        packet.documents.append(PacketDocument(document(u"ПЕТРОВ"_s, u"112-233-446 %1"_s.arg(i, 2, 10, QChar(u'0')))));
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    const QList<QStringList> previews = print(window, u"szv42.xml"_s, packet);
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    // The title is on the first page only.
    EXPECT_EQ(parts(pages), QStringList({u"СЗВ-4-2"_s, u"other"_s, u"list"_s, u"other"_s, u"inventory"_s, u"label"_s}));
    // Ёлкина's row has the dates of her second period. Иванов, without periods, has none, and his
    // sums follow the category directly.
    expectSimplified(pages[0].split(u'\n'),
                {u"444-555-666 05 ЁЛКИНА ИВАН ИВАНОВИЧ ИСХД НР 01.07.2008 31.12.2008 1000.00 300.00 10.02.2009"_s,
                 u"112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ ИСХД НР 200.00 300.00 10.02.2009"_s});
    EXPECT_FALSE(pages[0].contains(u"ИВАНОВ И.И."_s)) << "the heads sign below the rows, not on every page";
    expectSimplified(pages[1].split(u'\n'),
                {u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"(наименование должности) (подпись) (расшифровка подписи)"_s});
    // Sixty added persons and the first two make 62 documents, on two form pages. The label below
    // writes the same numbers the other way round, as 2/62.
    expectSimplified(pageLines(pages, u"inventory"_s), {u"Индивидуальные сведения СЗВ-4 62 2 12445.92 3733.78 0.00"_s});
    expectSimplified(pageLines(pages, u"label"_s), {u"Количество документов 2/62"_s});
    window->leave();
}

// SZV-4-2 shows under each person every service line of the packet with its conditions, the
// extra lines with the dates of their main line.
TEST_F(Szv4PrintTest, ListFormShowsTheConditionsOfEachServiceLine)
{
    Packet packet = twoPersons(kSzv42);
    // His extra line has ground 27-2 where Ёлкина's has 27-1, so the lines of the two persons
    // cannot be mistaken for each other. The second extra line has only a long-service ground, and
    // the second main line only a leave for children.
    const QString periods = servicePeriods(
        {mainLine(1, u"01.01.2008"_s, u"30.06.2008"_s, el(u"ОснованиеТУ"_s, u"МКС"_s))
             + extraLines({el(u"ОснованиеОУТ"_s, u"27-2"_s) + el(u"ПозицияСписка"_s, u"1010100а-1754б"_s),
                           el(u"ВыслугаЛет"_s, el(u"ОснованиеВЛ"_s, u"28-ПД"_s))}),
         mainLine(2, u"01.07.2008"_s, u"31.12.2008"_s, el(u"ДекретДети"_s, u"ДЕТИ"_s))});
    packet.documents[1] = PacketDocument(document(u"ИВАНОВ"_s, u"112-233-445 95"_s, periods));
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    const QList<QStringList> previews = print(window, u"szv42.xml"_s, packet);
    ASSERT_EQ(previews.size(), 1);
    const QStringList lines = simplified(previews[0][0].split(u'\n'));
    const QStringList ivanov = lines.mid(lines.indexOf(u"112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ ИСХД НР 01.07.2008 31.12.2008 "
                                                       "0.00 0.00 10.02.2009"_s));
    ASSERT_FALSE(ivanov.isEmpty()) << lines.join(u'\n').toStdString();
    // Skips the person's own row and takes the four below it. Each main line comes first, then its
    // extra lines with its dates, then the next main line.
    EXPECT_EQ(ivanov.mid(1, 4), QStringList({u"01.01.2008 30.06.2008 МКС"_s,
                                             u"01.01.2008 30.06.2008 27-2 1010100а-1754б"_s,
                                             u"01.01.2008 30.06.2008 28-ПД"_s, u"01.07.2008 31.12.2008 ДЕТИ"_s}))
        << lines.join(u'\n').toStdString();
    expectLines(lines, {u"01.01.2008 30.06.2008 27-1 1010100а-1754б"_s}); // Ёлкина's own line
    window->leave();
}

// The crosses of the inventory and the label follow the first document's type of information,
// written exactly, and correction, and the label's form box the document type; the label
// ticks one kind, so a correction of initial information is not initial on it.
TEST_F(Szv4PrintTest, InventoryAndLabelCrossTheKinds)
{
    // The inventory crosses the type and the correction separately, so the third case has two
    // crosses there, while the label has one among initial, correcting and cancelling. In the last
    // case the lower-case word is not taken as initial, and the cross goes to the pension on both
    // pages.
    const struct {
        QString type;
        QString tipSved;
        QString vidKor;
        QStringList inventory;
        QStringList label;
    } cases[] = {
        {kSzv41, u"ИСХОДНАЯ"_s, {},
         {u"Тип сведений: X исходные назначение пенсии Код категории НР"_s,
          u"корректирующие отменяющие Доп. тариф АВИА"_s},
         {u"X СЗВ-4-1 СЗВ-4-2 СЗВ-1 СЗВ-3"_s, u"Тип сведений: X исходные корректирующие отменяющие"_s,
          u"для установления трудовой пенсии"_s}},
        {kSzv42, u"ПЕНСИОННАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s,
         {u"Тип сведений: исходные X назначение пенсии Код категории НР"_s,
          u"X корректирующие отменяющие Доп. тариф АВИА"_s},
         {u"СЗВ-4-1 X СЗВ-4-2 СЗВ-1 СЗВ-3"_s, u"Тип сведений: исходные X корректирующие отменяющие"_s,
          u"X для установления трудовой пенсии"_s}},
        {kSzv41, u"ИСХОДНАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s,
         {u"Тип сведений: X исходные назначение пенсии Код категории НР"_s,
          u"X корректирующие отменяющие Доп. тариф АВИА"_s},
         {u"X СЗВ-4-1 СЗВ-4-2 СЗВ-1 СЗВ-3"_s, u"Тип сведений: исходные X корректирующие отменяющие"_s,
          u"для установления трудовой пенсии"_s}},
        {kSzv41, u"исходная"_s, u"ОТМЕНЯЮЩАЯ"_s,
         {u"Тип сведений: исходные X назначение пенсии Код категории НР"_s,
          u"корректирующие X отменяющие Доп. тариф АВИА"_s},
         {u"X СЗВ-4-1 СЗВ-4-2 СЗВ-1 СЗВ-3"_s, u"Тип сведений: исходные корректирующие X отменяющие"_s,
          u"X для установления трудовой пенсии"_s}},
    };
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE((c.type + u' ' + c.tipSved + u' ' + c.vidKor).toStdString());
        Packet packet = twoPersons(c.type);
        // Only the first document is changed. The second document and the packet's description
        // both still say initial, so a cross that follows the case must come from the first
        // document.
        packet.documents[0] =
            PacketDocument(document(u"ЁЛКИНА"_s, u"444-555-666 05"_s, QString(), c.tipSved, c.vidKor));
        const QList<QStringList> previews = print(window, u"kinds.xml"_s, packet);
        ASSERT_EQ(previews.size(), 1);
        expectSimplified(pageLines(previews[0], u"inventory"_s), c.inventory);
        expectSimplified(pageLines(previews[0], u"label"_s), c.label);
    }
    window->leave();
}

// A packet announcing no documents prints the templates with no person on them.
TEST_F(Szv4PrintTest, NoDocumentsPrintTheTemplatesWithoutRows)
{
    Packet packet = twoPersons();
    // The inventory now announces 0 documents but keeps its year, its packet number and its
    // totals.
    packet.documents.clear();
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    const QList<QStringList> previews = print(window, u"empty.xml"_s, packet);
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    // The template still gives one form page, but without its title, hence "other".
    EXPECT_EQ(parts(pages), QStringList({u"other"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    EXPECT_FALSE(pages.join(u'\n').contains(u"ЁЛКИНА"_s));
    expectSimplified(pages[0].split(u'\n'), {u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s});
    EXPECT_FALSE(pages[0].contains(u"Дата заполнения"_s)) << "no form, no fill date";
    // No documents, one form page. The totals and the packet number still come from the inventory,
    // but the year is 0, since it is taken from a document and there is none.
    expectSimplified(pageLines(pages, u"inventory"_s), {u"Индивидуальные сведения СЗВ-4 0 1 12445.92 3733.78 0.00"_s,
                                                   u"Номер пачки 7 Календарный год 0"_s});
    expectSimplified(pageLines(pages, u"label"_s), {u"Количество документов 0"_s, u"Отчетный период 0 год"_s});
    window->leave();
}

// A misnamed second document, or a service tree without its count, stops the run with its
// message and nothing printed; the window prints again afterwards.
TEST_F(Szv4PrintTest, StructureErrorsStopWithNothingPrinted)
{
    Packet misnamed = twoPersons();
    misnamed.documents.append(PacketDocument(document(u"ПЕТРОВА"_s, u"112-233-446 96"_s)));
    misnamed.documents[1].name = kSzv42;
    Packet noCount = twoPersons();
    noCount.documents[1].body += servicePeriods({}).replace(u"<Количество>0</Количество>"_s, QString());
    const struct {
        const char* name;
        Packet packet;
        // The prefix tells the kind of box: "message" for the plain one and "TfWarning" for the
        // warning window, matching the two kinds the reading tests expect for the same errors.
        QString box;
    } cases[] = {
        {"misnamed", misnamed,
         u"message: Ошибка. Не найден тэг для 2 индивидуальных сведений. Обработка прекращена."_s},
        {"no count", noCount,
         u"TfWarning: Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s},
    };
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The error shows one box and leaves no preview.
        EXPECT_TRUE(print(window, u"bad.xml"_s, c.packet, 1).isEmpty());
        EXPECT_EQ(boxesShown(), QStringList{c.box});
        // Run after every failure in the same window, so a state left over from the stopped
        // reading would show up here.
        EXPECT_EQ(print(window, u"good.xml"_s, twoPersons()).size(), 1);
    }
    window->leave();
}

// Packets written by the SZV-4 export window print with what was written: persons, sums, the
// subdivision's part, periods with their attributes, packet number and count.
TEST_F(Szv4PrintTest, PacketsOfTheExportPrintWithTheirValues)
{
    // With 6 stored as the packet number for 2008, the first packet opened below is number 7.
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2008"_s, u"6"_s));
    Szv4Rows rows(base.databasePath());
    writeExampleSzv4Forms(rows);
    setTodayForTests(QDate(2009, 2, 10));
    TfV_szv4* exporter = ui.open<TfV_szv4>();
    UiHarness::setText(exporter, u"RzComboBox3"_s, u"2008"_s);
    UiHarness::setText(exporter, u"RzSpinEdit2"_s, u"2"_s);
    // The answer has to be queued before the click, since the question comes up while the click is
    // being handled.
    ui.boxes().push(box::accept); // the question about the year's corrections
    UiHarness::click(exporter, u"RzBitBtn2"_s);
    const QString out = folder(u"PFR"_s);
    writeAll(exporter, out);
    exporter->leave();
    UiHarness::settle();

    const QString file = u"PFR-700-Y-2008-ORG-087-001-000123-DCK-%1-DPT-000000-DCK-00000.XML"_s;
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    // Uses the inherited overload with a path, so the exported file is read as it was written and
    // does not go through `Packet`.
    QList<QStringList> previews = print(window, QDir(out).filePath(file.arg(u"00007"_s)));
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    ASSERT_EQ(previews.size(), 1);
    QStringList pages = previews[0];
    ASSERT_EQ(parts(pages), QStringList({u"СЗВ-4-1"_s, u"СЗВ-4-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    // The second form is Иванов's. His first main line shows 120 30, hours and minutes, while the
    // extra lines carry their own measures and repeat the dates of their main line.
    expectSimplified(pages[1].split(u'\n'),
                {u"Страховой номер 112-233-445 95"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s,
                 u"Начислено всего 12345.67 3703.70 0.00"_s, u"в т.ч. по обособленному подразделению 100.00 50.50"_s,
                 u"1 01.01.2008 30.06.2008 МКС ВОДОЛАЗ 120 30"_s, u"01.01.2008 30.06.2008 3 2 ИТС 4"_s,
                 u"01.01.2008 30.06.2008 27-1 1010100а-1754б ДЕТИ 28-ПД 10 5 0.5"_s,
                 u"01.01.2008 30.06.2008 НЕТВКНИГЕ 4 0.25"_s, u"2 01.07.2008 31.12.2008"_s});
    expectSimplified(pageLines(pages, u"list"_s),
                {u"1 444-555-666 05 ЁЛКИНА ЕЛЕНА ЕГОРОВНА"_s, u"2 112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ"_s});
    expectSimplified(pageLines(pages, u"inventory"_s), {u"Номер пачки 7 Календарный год 2008"_s,
                                                   u"Индивидуальные сведения СЗВ-4 2 2 12445.92 3733.78 0.00"_s});
    expectSimplified(pageLines(pages, u"label"_s), {u"Номер пачки 7"_s, u"Количество документов 2"_s});

    // Packet 12 is an SZV-4-2 one with a single person, so its label reads 1/1: one form page, one
    // document.
    previews = print(window, QDir(out).filePath(file.arg(u"00012"_s)));
    ASSERT_EQ(previews.size(), 1);
    pages = previews[0];
    ASSERT_EQ(parts(pages), QStringList({u"СЗВ-4-2"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    expectSimplified(pages[0].split(u'\n'), {u"Отчетный период (год) 2008"_s});
    EXPECT_TRUE(simplified(pages[0].split(u'\n')).join(u'\n').contains(u"АНДРЕЕВ"_s));
    expectSimplified(pageLines(pages, u"label"_s), {u"Номер пачки 12"_s, u"Количество документов 1/1"_s});
    window->leave();
}

} // namespace
} // namespace vorn::test::szv4_print_test
