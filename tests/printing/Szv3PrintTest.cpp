/*
 * Tests the print window on packets of old individual information, the SZV-3 and SZV-1 forms. Most
 * tests describe a packet with OldPacket and OldForm, which packetXml() and formXml() turn into
 * the bytes of a packet file; printPacket() writes that file and prints it. The last two tests
 * print files made by the export windows instead. Results are checked in three places: the message
 * boxes shown, the records the window read into Szv3Forms and Periods, and the preview, where
 * pageLines() picks a page by a text on it. The window keeps the records of the latest run, so a
 * test that prints twice copies the first ones out.
 */
#include "printing/Print_XML.h"

#include "export1996/V_szv1.h"
#include "export1996/V_szv3.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "tests/export1996/ExportWindowFixture.h"
#include "tests/export1996/Szv4Fixture.h"
#include "tests/printing/PrintWindowFixture.h"
#include "tests/support/SignedFormPages.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vorn::test::szv3_print_test {
namespace {

using testing::UiHarness;

// Each name serves twice in a packet: as the document type named in the inventory and as the
// element that wraps each document. The two must agree, or the run stops.
const QString kSzv3Type = u"СТАРЫЕ_ИС_СЗВ-3"_s;
const QString kSzv1Type = u"СТАРЫЕ_ИС_СЗВ-1"_s;

// An earnings row as the export writes it; `more` follows the type.
QString earningsRow(const QString& type, const QString& more)
{
    return el(u"СтрокаЗаработка"_s, el(u"ТипСтроки"_s, type) + more);
}

// The amounts and the month are passed as text and not as numbers, so that a test can write a
// comma, a month 13 or plain letters into the row.
QString monthRow(const QString& month, const QString& sum, const QString& netr)
{
    return earningsRow(u"МЕСЯЦ"_s, el(u"Месяц"_s, month) + el(u"НачисленоВсего"_s, sum)
                                       + el(u"НачисленоПоБольничным"_s, netr));
}

// The total row differs from a month's row by its type and by having no Месяц element.
QString totalRow(const QString& sum, const QString& netr)
{
    return earningsRow(u"ИТОГО"_s, el(u"НачисленоВсего"_s, sum) + el(u"НачисленоПоБольничным"_s, netr));
}

// One old individual-information document in the layout the SZV-3 and SZV-1 exports write.
struct OldForm {
    QString family = u"ИВАНОВ"_s;
    QString kind = u"ИСХОДНАЯ"_s; // ТипСведений
    QString year = u"2001"_s;
    // A period code and not simply a quarter's number: the tests use 0, 1, 3, 5, 9 and 12, and 0
    // makes the label show the year alone.
    QString quarter = u"3"_s;
    QString filled = u"20.01.2002"_s;
    QString contract = el(u"Номер"_s, u"15/2001"_s) + el(u"ДатаЗаключения"_s, u"10.01.2001"_s)
                       + el(u"КодВидаВыплаты"_s, u"ДОГОВ"_s);
    // These two sums are the elements an SZV-3 packet is read for. An SZV-1 packet takes its
    // amounts from ВзносыРаботодателя and ВзносыРаботника, so a test that checks those must
    // replace this text.
    QString contributions = el(u"СуммаЗаработкаСначалаГода"_s, u"3000.00"_s)
                            + el(u"СуммаВзносовСначалаГода"_s, u"840.00"_s);
    // The content must start with its own Количество element; a packet whose earnings lack it is
    // not printed.
    QString earnings; // the content of Заработок; none when empty
    QString periods;  // the content of ВсеПериодыРаботы; none when empty
    // Set to another name to make a document that does not match its packet's type.
    QString elementName; // the packet's type when empty
};

// The header carries both the extra tariff code, which SZV-3 reads, and the category name, which
// SZV-1 reads, so one OldForm serves both kinds. НомерВпачке is 2 in each document whatever its
// place; the warnings still speak of document 1 for the first one, so they count places and do not
// repeat this number.
QString formXml(const OldForm& f, const QString& type)
{
    const QString period = el(u"ОтчетныйПериод"_s, el(u"Квартал"_s, f.quarter) + el(u"Год"_s, f.year));
    const QString tariff = el(
        u"ТарифСтраховыхВзносов"_s,
        el(u"КодКатегории"_s, u"НР"_s) + el(u"КодДополнительногоТарифа"_s, u"АВИА"_s)
            + el(u"НазваниеКатегории"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s));
    const QString header = el(
        u"ЗаголовокСтарыхИС"_s,
        el(u"СтраховойНомер"_s, u"112-233-445 95"_s)
            + el(u"ФИО"_s, el(u"Фамилия"_s, f.family) + el(u"Имя"_s, u"ИВАН"_s)
                                    + el(u"Отчество"_s, u"ИВАНОВИЧ"_s))
            + period + el(u"ДатаЗаполнения"_s, f.filled) + tariff
            + el(u"СведенияОдоговоре"_s, f.contract) + el(u"Валюта"_s, u"РУБЛЬ"_s));
    QString body = el(u"ТипСведений"_s, f.kind) + header + el(u"НачисленныеВзносы"_s, f.contributions);
    // An empty text leaves the whole element out, which is how a document without months or
    // periods is made; an element that is present but empty would be a different case.
    if (!f.earnings.isEmpty())
        body += el(u"Заработок"_s, f.earnings);
    if (!f.periods.isEmpty())
        body += el(u"ВсеПериодыРаботы"_s, f.periods);
    return el(f.elementName.isEmpty() ? type : f.elementName, el(u"НомерВпачке"_s, u"2"_s) + body);
}

// A packet of old individual information; `count` is the number of documents when empty.
struct OldPacket {
    QString type = kSzv3Type;
    QList<OldForm> forms;
    QString count;
    // The packet's own sums, printed in the inventory as they stand. They are independent of the
    // forms' rows, so a packet with no documents still prints 1700.00 and 250.50.
    QString totals = el(u"НачисленоВсего"_s, u"1700.00"_s) + el(u"НачисленоПоБольничным"_s, u"250.50"_s);
};

// The pack number is written as 00008 and printed as 8. The first Количество counts the kinds of
// document and stays 1, the second counts the documents themselves.
QByteArray packetXml(const OldPacket& p)
{
    QString documents;
    for (const OldForm& f : p.forms)
        documents += formXml(f, p.type);
    const QString inventory = el(
        u"ВХОДЯЩАЯ_ОПИСЬ"_s,
        el(u"НомерВпачке"_s, u"1"_s)
            + packetComposer()
            + el(u"НомерПачки"_s, el(u"Основной"_s, u"00008"_s))
            + el(u"СоставДокументов"_s,
                      el(u"Количество"_s, u"1"_s)
                          + el(u"НаличиеДокументов"_s,
                                    el(u"ТипДокумента"_s, p.type)
                                        + el(u"Количество"_s,
                                                  p.count.isEmpty() ? QString::number(p.forms.size()) : p.count)))
            + el(u"ДатаСоставления"_s, u"20.01.2002"_s) + el(u"ПачкаСтарыхИС"_s, p.totals));
    const QString text = u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n"_s
                         + el(u"ФайлПФР"_s,
                                   el(u"ИмяФайла"_s, u"PFR-700-Y-2001.XML"_s)
                                       + el(u"ЗаголовокФайла"_s, el(u"ВерсияФормата"_s, u"07.00"_s)
                                                                         + el(u"ТипФайла"_s, u"ВНЕШНИЙ"_s))
                                       + u"<ПачкаВходящихДокументов>"_s + inventory + documents
                                       + u"</ПачкаВходящихДокументов>"_s);
    // The bytes have to be in the encoding that the XML declaration above names, or the Cyrillic
    // element names could not be read back.
    return encode(text, Codepage::Cp1251);
}

// The print window over packet files of the program's PFR folder, printing with the program's
// templates; each preview is kept as its page texts.
class Szv3PrintTest : public PrintWindowFixture<ExportWindowFixture> {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        // A fixed day keeps the run from depending on the real calendar; it is also the default
        // fill date of the forms, 20.01.2002.
        setTodayForTests(QDate(2002, 1, 20));
        keepPrintPreviews();
    }

    // The tests pass as `boxes` the number of message boxes they then find in boxesShown(): none
    // for a clean run and 1 for a run that warns or stops. The list that comes back has one entry
    // per preview, and each entry is the texts of its pages. A stopped run gives an empty list.
    QList<QStringList> printPacket(TfPrint_XML* window, const OldPacket& packet, int boxes = 0)
    {
        return print(window, writePacket(u"packet.xml"_s, packetXml(packet)), boxes);
    }
};

// A service period as the export writes it: its main line with the features given, and the
// features of each extra line.
QString servicePeriod(const QString& line, const QString& from, const QString& to, const QString& features,
                      const QStringList& extras = {})
{
    QString body = el(u"ОсновнаяСтрока"_s, el(u"НомерСтроки"_s, line)
                                                  + el(u"ДатаНачалаПериода"_s, from)
                                                  + el(u"ДатаКонцаПериода"_s, to) + features);
    // The count and the extra lines belong together, so a period without extras gets no
    // ДополнительныеСтроки element and no count of 0.
    if (!extras.isEmpty())
        body += el(u"ДополнительныеСтроки"_s,
                        el(u"Количество"_s, QString::number(extras.size())) + extras.join(QString()));
    return el(u"ПериодРаботы"_s, body);
}

// The result fits both places where servicePeriod() takes features: the main line and an entry of
// `extras`.
QString territorial(const QString& ground, const QString& coefficient)
{
    return el(u"ОсобенностиУчета"_s,
                   el(u"ТерриториальныеУсловия"_s,
                           el(u"ОснованиеТУ"_s, ground) + el(u"Коэффициент"_s, coefficient)));
}

// Builds the text for OldForm::periods, with the count taken from the list so that it cannot
// disagree with it.
QString allPeriods(const QStringList& periods)
{
    return el(u"Количество"_s, QString::number(periods.size())) + periods.join(QString());
}

// The lines of the page holding the text; none when no page holds it.
QStringList pageLines(const QStringList& pages, const QString& text)
{
    // The first page that holds the text wins. The forms come before the list of insured persons
    // in the preview, so a person's name finds the form and not the row in the list. The result is
    // a list of lines, and contains() on it compares whole lines: "Итого 0.00 0.00" does not match
    // a longer line that includes it.
    for (const QString& page : pages) {
        if (page.contains(text))
            return page.split(u'\n');
    }
    return {};
}

// Titles that mark the kinds of page in a preview, used as search texts for pageLines() and the
// page counts.
const QString kForm3 = u"Форма СЗВ-3"_s;
const QString kForm1 = u"Форма СЗВ-1"_s;
const QString kList = u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ"_s;
const QString kInventory = u"ОПИСЬ ДОКУМЕНТОВ"_s;
const QString kLabel = u"ЭТИКЕТКА ПАЧКИ"_s;

// Three months and a total fill their months, the sum and the sick-leave sum; a month 13 stores
// nothing and says nothing; the months without a row print 0.
TEST_F(Szv3PrintTest, EarningsFillTheirMonthsAndTheTotal)
{
    OldPacket packet;
    OldForm form;
    // Количество counts all rows, the four months and the total. January's sum uses a decimal
    // comma and is still read as 1000.5. The bad amount "abc" sits in month 13, so it also shows
    // that amounts of a month outside the year are not complained about.
    form.earnings = el(u"Количество"_s, u"5"_s) + monthRow(u"1"_s, u"1000,50"_s, u"0"_s)
                    + monthRow(u"13"_s, u"999"_s, u"abc"_s) + monthRow(u"2"_s, u"2000.00"_s, u"100"_s)
                    + monthRow(u"3"_s, u"-50.00"_s, u"25.25"_s) + totalRow(u"2950.50"_s, u"125.25"_s);
    packet.forms = {form};
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = printPacket(window, packet);
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    const QStringList form3 = pageLines(previews[0], kForm3);
    for (const QString& line : {u"Январь 1000.50 0.00"_s, u"Февраль 2000.00 100.00"_s, u"Март -50.00 25.25"_s,
                                u"Апрель 0.00 0.00"_s, u"Декабрь 0.00 0.00"_s, u"Итого 2950.50 125.25"_s})
        EXPECT_TRUE(form3.contains(line)) << line.toStdString();
    const TSzv3& record = window->Szv3Forms.Szv3Records.at(0);
    // Month n is stored at index n - 1, so January's 1000.5 is first. Row 13 must leave no trace
    // in either array. The values have exact binary forms, which makes plain equality fit for
    // comparing them.
    EXPECT_EQ(record.sum_month, (std::array<double, 12>{1000.5, 2000, -50, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(record.netr_month, (std::array<double, 12>{0, 100, 25.25, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(record.sum, 2950.5);
    EXPECT_EQ(record.netr, 125.25);
    window->leave();
}

// Each value that does not convert is told in the list of warnings in reading order and leaves
// its field 0; a month's row says so once, keeping what it stored before, and the run prints.
TEST_F(Szv3PrintTest, BadValuesAreToldOnceEachAndLeaveTheirFieldsEmpty)
{
    OldPacket packet;
    // A blank between the thousands makes this sum unreadable, while the sick-leave sum beside it
    // stays good and must still be printed.
    packet.totals = el(u"НачисленоВсего"_s, u"1 700"_s) + el(u"НачисленоПоБольничным"_s, u"250.50"_s);
    OldForm form;
    form.year = u"2001г"_s;
    form.quarter = QString();
    form.filled = u"32.01.2002"_s;
    form.contributions = el(u"СуммаЗаработкаСначалаГода"_s, u"3,000,00"_s)
                         + el(u"СуммаВзносовСначалаГода"_s, u"840.00"_s);
    // Three rows are bad in different ways: a month that is no number, two bad amounts in March,
    // and a good sum with a bad sick-leave amount in February. Each gives one warning, March
    // included, which makes the three equal lines at the end of the expected list.
    form.earnings = el(u"Количество"_s, u"4"_s) + monthRow(u"x"_s, u"1"_s, u"1"_s)
                    + monthRow(u"3"_s, u"abc"_s, u"def"_s) + monthRow(u"2"_s, u"200"_s, u"1,2,3"_s)
                    + totalRow(u"200"_s, u"0"_s);
    packet.forms = {form};
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = printPacket(window, packet, 1);
    const QString month = u"Документ 1: Предупреждение. Ошибка в доходах или больничных."_s;
    // All the warnings share one box, hence the 1 passed to printPacket(). The packet's total
    // comes first and has no document number, because the inventory stands before the documents in
    // the file.
    EXPECT_EQ(boxesShown(),
              QStringList{warningList({u"Предупреждение. Пустая или неправильная сумма начислено всего."_s,
                                       u"Документ 1: Предупреждение. Пустой или неправильный Отчетный период."_s,
                                       u"Документ 1: Предупреждение. Пустой или неправильный квартал."_s,
                                       u"Документ 1: Предупреждение. Пустая или неправильная Дата заполнения."_s,
                                       u"Документ 1: Предупреждение. Пустая или неправильная Сумма заработка с начала года."_s,
                                       month, month, month})});
    ASSERT_EQ(previews.size(), 1);
    const TSzv3& record = window->Szv3Forms.Szv3Records.at(0);
    EXPECT_EQ(record.period, 0);
    EXPECT_EQ(record.kvartal, 0);
    EXPECT_EQ(record.d_zapol, QDate());
    EXPECT_EQ(record.dohod, 0.0);
    EXPECT_EQ(record.strah, 840.0);
    EXPECT_EQ(record.sum_month[2], 0.0);
    EXPECT_EQ(record.netr_month[2], 0.0);
    // February's sum was stored before its sick-leave amount "1,2,3" failed, so 200 stays and only
    // the second value is 0.
    EXPECT_EQ(record.sum_month[1], 200.0);
    EXPECT_EQ(record.netr_month[1], 0.0);
    // The unreadable total prints as 0.00 beside the good 250.50. The year is 0 on the label, and
    // since the quarter is 0 too, no quarter follows it.
    EXPECT_TRUE(pageLines(previews[0], kInventory).contains(u"Индивидуальные сведения 1 0.00 250.50"_s));
    EXPECT_TRUE(pageLines(previews[0], kLabel).contains(u"Отчетный период 0 год"_s));
    window->leave();
}

// A bad amount of the total row, or a missing or bad count of the earnings, ends the reading
// with the frame's message: nothing is printed, not even the good document before.
TEST_F(Szv3PrintTest, ABadTotalOrEarningsCountStopsTheRun)
{
    // Each case gives the earnings text and the element that the message must name. The first two
    // spoil one amount of the total row, the third leaves the count out and the fourth writes it
    // as a word.
    const struct {
        QString earnings;
        QString element;
    } cases[] = {
        {el(u"Количество"_s, u"1"_s) + totalRow(u"12,34,5"_s, u"0"_s), u"НачисленоВсего"_s},
        {el(u"Количество"_s, u"1"_s) + totalRow(u"100"_s, u"x"_s), u"НачисленоПоБольничным"_s},
        {totalRow(u"100"_s, u"0"_s), u"Количество"_s},
        {el(u"Количество"_s, u"два"_s) + totalRow(u"100"_s, u"0"_s), u"Количество"_s},
    };
    // One window serves all the cases, so each later case also shows that a stopped run does not
    // keep the window from starting another.
    TfPrint_XML* window = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earnings.toStdString());
        OldPacket packet;
        OldForm good;
        good.earnings = el(u"Количество"_s, u"1"_s) + totalRow(u"100"_s, u"0"_s);
        OldForm bad;
        bad.earnings = c.earnings;
        packet.forms = {good, bad};
        EXPECT_TRUE(printPacket(window, packet, 1).isEmpty());
        EXPECT_EQ(boxesShown(), QStringList{u"TfWarning: Ошибка. Пустое или неправильное значение "_s + c.element
                                            + u". Обработка прекращена."_s});
        // Both buttons must be usable again after a stopped run, or the user could not start the
        // next one without reopening the window.
        EXPECT_TRUE(window->RzBitBtn2->isEnabled() && window->RzBitBtn1->isEnabled());
    }
    window->leave();
}

// A packet whose second document has another name stops with the message for 2 in the plain
// box and prints nothing.
TEST_F(Szv3PrintTest, AMisnamedSecondDocumentStopsTheRun)
{
    OldPacket packet;
    OldForm misnamed;
    misnamed.elementName = kSzv1Type;
    // The inventory still names SZV-3 for the packet, so the second document's SZV-1 element is
    // not the one looked for. The good documents before and after it are not printed either.
    packet.forms = {OldForm(), misnamed, OldForm()};
    TfPrint_XML* window = openWindow();
    EXPECT_TRUE(printPacket(window, packet, 1).isEmpty());
    EXPECT_EQ(boxesShown(),
              QStringList{u"message: Ошибка. Не найден тэг для 2 индивидуальных сведений. Обработка прекращена."_s});
    EXPECT_TRUE(window->RzBitBtn2->isEnabled() && window->RzBitBtn1->isEnabled());
    window->leave();
}

// The inventory's quarters come from the first document's period code and the label's kinds
// from its kind of information, a word in lower case marking none; the label shows its year
// and quarter, the year alone for quarter 0.
TEST_F(Szv3PrintTest, InventoryAndLabelMarkTheFirstDocumentsQuarterAndKind)
{
    const struct {
        QString quarter;
        QString kind;
        QString quarters;
        QString kinds;   // the label's line of the kinds of information
        QString period;  // the label's reporting period
        QString pension; // its line of the pension box
    } cases[] = {
        {u"0"_s, u"ИСХОДНАЯ"_s, u"X I X II X III X IV"_s, u"X исходные корректирующие отменяющие"_s,
         u"2001 год"_s, u"для установления трудовой пенсии"_s},
        {u"3"_s, u"ПЕНСИОННАЯ"_s, u"I X II X III IV"_s, u"исходные корректирующие отменяющие"_s,
         u"2001 год 3 квартал"_s, u"X для установления трудовой пенсии"_s},
        {u"9"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"I X II X III X IV"_s, u"исходные X корректирующие отменяющие"_s,
         u"2001 год 9 квартал"_s, u"для установления трудовой пенсии"_s},
        {u"12"_s, u"ОТМЕНЯЮЩАЯ"_s, u"I II III IV"_s, u"исходные корректирующие X отменяющие"_s,
         u"2001 год 12 квартал"_s, u"для установления трудовой пенсии"_s},
        {u"5"_s, u"исходная"_s, u"X I II III IV"_s, u"исходные корректирующие отменяющие"_s,
         u"2001 год 5 квартал"_s, u"для установления трудовой пенсии"_s},
    };
    TfPrint_XML* window = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarter.toStdString());
        OldPacket packet;
        OldForm first;
        first.quarter = c.quarter;
        first.kind = c.kind;
        // The second document has another period code and, in all cases but one, another kind. If
        // the inventory or the label took its marks from the last document, the checks below would
        // fail.
        OldForm second;
        second.quarter = u"1"_s;
        second.kind = u"ПЕНСИОННАЯ"_s;
        packet.forms = {first, second};
        const QList<QStringList> previews = printPacket(window, packet);
        ASSERT_EQ(previews.size(), 1);
        EXPECT_TRUE(pageLines(previews[0], kInventory).contains(u"Отчетный период (кварталы): "_s + c.quarters));
        const QStringList label = pageLines(previews[0], kLabel);
        EXPECT_TRUE(label.contains(u"Отчетный период "_s + c.period)) << label.join(u'\n').toStdString();
        EXPECT_TRUE(label.contains(u"Тип сведений: "_s + c.kinds));
        EXPECT_TRUE(label.contains(c.pension));
    }
    window->leave();
}

// SZV-3 and SZV-1 packets of the same documents: each kind reads only its own elements, prints
// its own form with its signers and label box, and both print the same inventory.
TEST_F(Szv3PrintTest, EachKindReadsItsOwnElementsAndBothShareTheInventory)
{
    TfPrint_XML* window = openWindow();
    // The names are typed in small letters and expected in capitals on the forms below.
    UiHarness::type(window->RzEdit10, u"директор"_s);
    UiHarness::type(window->RzEdit11, u"иванов и.и."_s);
    UiHarness::type(window->RzEdit5, u"зам. директора"_s);
    UiHarness::type(window->RzEdit6, u"петров п.п."_s);
    OldForm form;
    // The contract has no payment code, so vid_vipl stays empty, and its date carries a time that
    // must be cut off: d_dog is the text 2001-01-10, not turned into the day-first form.
    form.contract = el(u"Номер"_s, u"15/2001"_s) + el(u"ДатаЗаключения"_s, u"2001-01-10T08:00"_s);
    // The amounts of both kinds stand in the same document, so a reader that picked up the other
    // kind's elements would show a wrong number in the checks below.
    form.contributions = el(u"СуммаЗаработкаСначалаГода"_s, u"3000.00"_s)
                         + el(u"СуммаВзносовСначалаГода"_s, u"840.00"_s)
                         + el(u"ВзносыРаботодателя"_s, u"500.00"_s) + el(u"ВзносыРаботника"_s, u"50.25"_s);

    OldPacket szv3;
    szv3.forms = {form};
    const QList<QStringList> printed3 = printPacket(window, szv3);
    ASSERT_EQ(printed3.size(), 1);
    // A copy, because the next run replaces the window's records. value(0) gives a default record
    // if none was read, so the checks then fail without an out-of-range access.
    const TSzv3 read3 = window->Szv3Forms.Szv3Records.value(0);

    OldPacket szv1 = szv3;
    szv1.type = kSzv1Type;
    const QList<QStringList> printed1 = printPacket(window, szv1);
    ASSERT_EQ(printed1.size(), 1);
    const TSzv3 read1 = window->Szv3Forms.Szv3Records.value(0);
    EXPECT_EQ(boxesShown(), QStringList());

    // The same field means different elements for the two kinds: strah is the year's
    // contributions, 840.00, for SZV-3 but the employer's part, 500.00, for SZV-1, where strah2
    // holds the worker's 50.25. The SZV-1 income is 0 here because the document has no months to
    // compute it from.
    EXPECT_EQ(read3.doptarif, u"АВИА"_s);
    EXPECT_EQ(read3.kateg_n, QString());
    EXPECT_EQ(read3.dohod, 3000.0);
    EXPECT_EQ(read3.strah, 840.0);
    EXPECT_EQ(read3.strah2, 0.0);
    EXPECT_EQ(read1.doptarif, QString());
    EXPECT_EQ(read1.kateg_n, u"НАЕМНЫЕ РАБОТНИКИ"_s);
    EXPECT_EQ(read1.dohod, 0.0);
    EXPECT_EQ(read1.strah, 500.0);
    EXPECT_EQ(read1.strah2, 50.25);
    for (const TSzv3& read : {read3, read1}) {
        EXPECT_EQ(read.d_dog, u"2001-01-10"_s);
        EXPECT_EQ(read.vid_vipl, QString());
        EXPECT_EQ(read.d_zapol, QDate(2002, 1, 20));
    }

    const QStringList form3 = pageLines(printed3[0], kForm3);
    const QStringList form1 = pageLines(printed1[0], kForm1);
    EXPECT_TRUE(form3.contains(u"Период: год 2001 квартал 3 Категория плательщика НР Доп. тариф АВИА"_s));
    EXPECT_TRUE(form3.contains(u"ИНН 5260000001 КПП 526001001"_s));
    EXPECT_TRUE(form3.contains(u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s));
    EXPECT_TRUE(form3.contains(u"ЗАМ. ДИРЕКТОРА ПЕТРОВ П.П."_s));
    EXPECT_TRUE(form1.contains(u"Вид выплаты Категория: НАЕМНЫЕ РАБОТНИКИ"_s));
    EXPECT_TRUE(form1.contains(u"Начислено страховых взносов: работодателем 500.00"_s));
    EXPECT_TRUE(form1.contains(u"застрахованным лицом 50.25"_s));
    EXPECT_TRUE(form1.contains(u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s));
    EXPECT_TRUE(form1.contains(u"ЗАМ. ДИРЕКТОРА ПЕТРОВ П.П."_s));
    EXPECT_FALSE(form1.join(u'\n').contains(u"ИНН"_s));

    // The whole page is compared, so nothing on the inventory may depend on the kind of form. The
    // label does depend on it, and the last two checks look for the X before the right form.
    EXPECT_EQ(pageLines(printed3[0], kInventory), pageLines(printed1[0], kInventory));
    EXPECT_TRUE(pageLines(printed1[0], kInventory).contains(u"Индивидуальные сведения 1 1700.00 250.50"_s))
        << "the packet's sums to the kopeck";
    EXPECT_TRUE(pageLines(printed3[0], kLabel).contains(u"СЗВ-4-1 СЗВ-4-2 СЗВ-1 X СЗВ-3"_s));
    EXPECT_TRUE(pageLines(printed1[0], kLabel).contains(u"СЗВ-4-1 СЗВ-4-2 X СЗВ-1 СЗВ-3"_s));
    window->leave();
}

// An SZV-1 document carries no income: its form shows the months' accruals less their
// sick-leave pay, the way the form computes it, and 0.00 only for a document without months.
TEST_F(Szv3PrintTest, AnSzv1FormShowsTheTaxableIncomeOfItsMonths)
{
    OldPacket packet;
    packet.type = kSzv1Type;
    OldForm earning;
    earning.contributions = el(u"ВзносыРаботодателя"_s, u"10919.99"_s) + el(u"ВзносыРаботника"_s, u"390.00"_s);
    // The expected income is 13000.10 + (13000.20 - 1000.30) + 13999.95 = 38999.95. The sick-leave
    // pay is taken off once, and the March sum is written with a comma to check that it is counted
    // in full.
    earning.earnings = el(u"Количество"_s, u"4"_s) + monthRow(u"1"_s, u"13000.10"_s, u"0"_s)
                       + monthRow(u"2"_s, u"13000.20"_s, u"1000.30"_s) + monthRow(u"3"_s, u"13999,95"_s, u"0"_s)
                       + totalRow(u"40000.25"_s, u"1000.30"_s);
    OldForm idle;
    idle.family = u"ПЕТРОВ"_s;
    packet.forms = {earning, idle};
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = printPacket(window, packet);
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    // This comparison is exact, so any binary rounding error left over from adding up the months
    // would fail it.
    EXPECT_EQ(window->Szv3Forms.Szv3Records.at(0).dohod, 38999.95);
    for (const auto& [person, income] : {std::pair{u"ИВАНОВ ИВАН"_s, u"Налогооблагаемый доход 38999.95"_s},
                                         std::pair{u"ПЕТРОВ ИВАН"_s, u"Налогооблагаемый доход 0.00"_s}}) {
        SCOPED_TRACE(person.toStdString());
        // The name finds each person's own form, so an income carried over from the first document
        // would show up on the second person's page.
        const QStringList lines = pageLines(previews[0], person);
        EXPECT_TRUE(lines.contains(income)) << lines.join(u'\n').toStdString();
    }
    EXPECT_TRUE(pageLines(previews[0], u"ИВАНОВ ИВАН"_s).contains(u"Начислено страховых взносов: работодателем 10919.99"_s));
    window->leave();
}

// SZV-1 forms print one a page, each signed and dated with its own fill date.
TEST_F(Szv3PrintTest, EachSzv1FormHasItsOwnPageSignersAndFillDate)
{
    TfPrint_XML* window = openWindow();
    UiHarness::type(window->RzEdit10, u"директор"_s);
    UiHarness::type(window->RzEdit11, u"иванов и.и."_s);
    UiHarness::type(window->RzEdit5, u"зам. директора"_s);
    UiHarness::type(window->RzEdit6, u"петров п.п."_s);
    OldPacket packet;
    packet.type = kSzv1Type;
    // The two documents differ in family name and fill date only, so a page that repeated the
    // first document's date would be caught on the second.
    OldForm first;
    OldForm second;
    second.family = u"ПЕТРОВ"_s;
    second.filled = u"25.01.2002"_s;
    packet.forms = {first, second};
    const QList<QStringList> previews = printPacket(window, packet);
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    // Each pair gives the person and the fill date for one form page, in the order of the
    // documents; the last list holds the two signers' lines, which belong on each page.
    expectSignedFormPages(previews[0], pagesHolding(previews[0], kForm1),
                          {{u"ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"Дата заполнения 20.01.2002"_s},
                           {u"ПЕТРОВ ИВАН ИВАНОВИЧ"_s, u"Дата заполнения 25.01.2002"_s}},
                          {u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"ЗАМ. ДИРЕКТОРА ПЕТРОВ П.П."_s});
    window->leave();
}

// SZV-3 forms print each its own fill date and the kind and tariff of its document.
TEST_F(Szv3PrintTest, EachSzv3FormPrintsItsOwnFillDateAndBoxes)
{
    TfPrint_XML* window = openWindow();
    OldPacket packet;
    OldForm first;
    OldForm second;
    second.family = u"ПЕТРОВ"_s;
    second.filled = u"25.01.2002"_s;
    packet.forms = {first, second};
    const QList<QStringList> previews = printPacket(window, packet);
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    EXPECT_EQ(pagesWith(pages, kForm3), 2);
    // 30.12.1899 is day zero of the Delphi date type, so its presence would mean that an empty
    // date had been printed.
    EXPECT_FALSE(pages.join(u'\n').contains(u"30.12.1899"_s));
    for (const auto& [person, date] : {std::pair{u"ИВАНОВ ИВАН"_s, u"Дата заполнения 20.01.2002"_s},
                                       std::pair{u"ПЕТРОВ ИВАН"_s, u"Дата заполнения 25.01.2002"_s}}) {
        SCOPED_TRACE(person.toStdString());
        const QStringList lines = pageLines(pages, person);
        // The kind and the tariff are the same for both people, but they are looked for on each
        // page, so values printed for the first document alone would not pass.
        for (const QString& line : {date, u"Тип сведений (отметить знаком \"Х\"): X исходная корректирующая отменяющая"_s,
                                    u"Период: год 2001 квартал 3 Категория плательщика НР Доп. тариф АВИА"_s})
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << '\n' << lines.join(u'\n').toStdString();
    }
    window->leave();
}

// Each document prints its own periods; an extra period carries its own coefficient and leaves
// its main period's as it was read.
TEST_F(Szv3PrintTest, PeriodsPrintUnderTheirDocumentWithTheirOwnCoefficients)
{
    OldPacket packet;
    OldForm first;
    // One main period with two extras: 1,8 is accepted with its comma, 2.0.0 is not a number and
    // gives the one warning of this run. The second document has a single period with a
    // coefficient of its own.
    first.periods = allPeriods({servicePeriod(u"1"_s, u"01.07.2001"_s, u"31.07.2001"_s, territorial(u"МКС"_s, u"1.5"_s),
                                              {territorial(u"РКС"_s, u"1,8"_s), territorial(u"РКС"_s, u"2.0.0"_s)})});
    OldForm second;
    second.family = u"ПЕТРОВ"_s;
    second.periods = allPeriods({servicePeriod(u"1"_s, u"01.08.2001"_s, u"30.09.2001"_s, territorial(u"РКС"_s, u"1.7"_s))});
    packet.forms = {first, second};
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = printPacket(window, packet, 1);
    EXPECT_EQ(boxesShown(), QStringList{warningList({u"Документ 1: Предупреждение. Пустой или неправильный "
                                                     u"Коэффициент тер.условий дополнительного стажа."_s})});
    ASSERT_EQ(previews.size(), 1);
    const QList<TPeriodRow>& main = window->Periods.MainPeriods;
    const QList<TPeriodRow>& extra = window->Periods.ExtraPeriods;
    // The periods of all documents share these two lists in reading order, so main[1] belongs to
    // the second document. The bad coefficient leaves 0 in extra[1], and main[0] keeps 1.5
    // although two extras were read after it.
    ASSERT_EQ(main.size(), 2);
    ASSERT_EQ(extra.size(), 2);
    EXPECT_EQ(main[0].koef, 1.5);
    EXPECT_EQ(extra[0].koef, 1.8);
    EXPECT_EQ(extra[1].koef, 0.0);
    EXPECT_EQ(main[1].koef, 1.7);

    const QStringList firstForm = pageLines(previews[0], u"ИВАНОВ ИВАН"_s);
    const QStringList secondForm = pageLines(previews[0], u"ПЕТРОВ ИВАН"_s);
    // Keeps the lines that hold a 2001 date and a ground ending in КС, as both МКС and РКС do,
    // which leaves out other dated lines such as the contract's. simplified() evens out the
    // blanks, so a missing coefficient leaves no trailing space.
    const auto periodLines = [](const QStringList& page) {
        QStringList found;
        for (const QString& line : page) {
            if (line.contains(u".2001 "_s) && (line.contains(u"КС"_s)))
                found << line.simplified();
        }
        return found;
    };
    // An extra line repeats the dates of its main period but has no number in front. The last one
    // prints no coefficient, since a stored 0 shows as nothing.
    EXPECT_EQ(periodLines(firstForm), QStringList({u"1 01.07.2001 31.07.2001 МКС 1.5"_s,
                                                   u"01.07.2001 31.07.2001 РКС 1.8"_s,
                                                   u"01.07.2001 31.07.2001 РКС"_s}));
    EXPECT_EQ(periodLines(secondForm), QStringList({u"1 01.08.2001 30.09.2001 РКС 1.7"_s}));
    window->leave();
}

// A packet without documents prints the form, the empty list, the inventory with every quarter
// and the label with the first-document values 0.
TEST_F(Szv3PrintTest, APacketWithoutDocumentsPrintsTheTemplatesWithoutRows)
{
    OldPacket packet;
    packet.count = u"0"_s;
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = printPacket(window, packet);
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    EXPECT_EQ(pagesWith(pages, u"ИВАНОВ"_s), 0);
    // Four pages remain without documents: the form's, the list, the inventory and the label.
    ASSERT_EQ(pages.size(), 4);
    EXPECT_FALSE(pages[0].contains(kForm3)) << "the form's page holds its footer alone";
    EXPECT_TRUE(pages[0].contains(u"М.П."_s));
    const QStringList list = pageLines(pages, kList);
    EXPECT_FALSE(list.isEmpty());
    // A row of the list starts with its number, so a line beginning with "1 " would mean that a
    // person was printed.
    EXPECT_FALSE(list.join(u'\n').contains(u"\n1 "_s));
    const QStringList inventory = pageLines(pages, kInventory);
    // With no first document the period code counts as 0, and 0 marks all four quarters, just as a
    // document with quarter 0 does. The year is 0 as well, and no kind of information is marked on
    // the label.
    EXPECT_TRUE(inventory.contains(u"Отчетный период (кварталы): X I X II X III X IV"_s));
    EXPECT_TRUE(inventory.contains(u"Номер пачки 8 Отчетный год 0"_s));
    EXPECT_TRUE(inventory.contains(u"Индивидуальные сведения 0 1700.00 250.50"_s));
    const QStringList label = pageLines(pages, kLabel);
    EXPECT_TRUE(label.contains(u"Отчетный период 0 год"_s));
    EXPECT_TRUE(label.contains(u"Тип сведений: исходные корректирующие отменяющие"_s));
    window->leave();
}

// Packets written by the SZV-3 export print with the values written: Иванов's months, total,
// sums, contract and periods, the packet's totals, quarter and label.
TEST_F(Szv3PrintTest, Szv3PacketsOfTheExportPrintAsWritten)
{
    Szv4Rows rows{base.databasePath(), u"szv3"_s};
    writeExampleSzv3Forms(rows);
    // The rows and the stored number are put in place before the export window opens, so that the
    // export finds them.
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2001"_s, u"6"_s));
    WorkingWindow* exporter = ui.open<TfV_szv3>();
    UiHarness::setText(exporter, u"RzSpinEdit3"_s, u"1"_s);
    UiHarness::setText(exporter, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(exporter, u"RzBitBtn2"_s);
    const QString out = folder(u"szv3"_s);
    writeAll(exporter, out);
    // The export window is left before the print window opens; from here on the test depends only
    // on the file in the output folder.
    exporter->leave();

    TfPrint_XML* window = openWindow();
    // The file name is spelled out in full, so an export that named its packet differently would
    // leave nothing to print and the size check below would stop the test.
    const QList<QStringList> previews = print(
        window, QDir(out).filePath(u"PFR-700-Y-2001-ORG-087-001-000123-DCK-00008-DPT-000000-DCK-00000.XML"_s));
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    EXPECT_EQ(pagesWith(pages, kForm3), 2);
    const QStringList ivanov = pageLines(pages, u"ИВАНОВ ИВАН"_s);
    // These lines are compared whole. "Доп. тариф" ends its line because this document has no
    // extra tariff, unlike the hand-made packets with АВИА.
    for (const QString& line :
         {u"Период: год 2001 квартал 1 Категория плательщика НР Доп. тариф"_s,
          u"Договор гражданско-правового характера: номер 15/2001 дата 10.01.2001"_s,
          u"Вид выплаты ДОГОВ Валюта РУБЛЬ"_s, u"Январь 1000.00 0.00"_s, u"Февраль -50.00 0.00"_s,
          u"Март 0.00 250.50"_s, u"Итого 1200.00 250.50"_s, u"Налогооблагаемый доход 3000.00"_s,
          u"Начислено страховых взносов 840.00"_s, u"Дата заполнения 20.01.2002"_s})
        EXPECT_TRUE(ivanov.contains(line)) << line.toStdString();
    // The period lines are searched as parts of the joined text, so whatever else stands on the
    // line does not matter. The second one is the extra line of the first period, with the same
    // dates and its own ground 27-1.
    const QString ivanovText = ivanov.join(u'\n');
    EXPECT_TRUE(ivanovText.contains(u"1 01.01.2001 31.01.2001 МКС 1.5"_s));
    EXPECT_TRUE(ivanovText.contains(u"01.01.2001 31.01.2001 МКС 1.5 27-1"_s));
    EXPECT_TRUE(ivanovText.contains(u"2 01.02.2001 31.03.2001 РКС"_s));
    // A person without earnings still gets a form, with a total of zeros.
    EXPECT_TRUE(pageLines(pages, u"ЁЛКИНА ЕЛЕНА"_s).contains(u"Итого 0.00 0.00"_s));
    const QStringList list = pageLines(pages, kList);
    // Ёлкина comes before Иванов, and the numbers in the list follow that order.
    EXPECT_TRUE(list.contains(u"1 444-555-666 05 ЁЛКИНА ЕЛЕНА ЕГОРОВНА"_s));
    EXPECT_TRUE(list.contains(u"2 112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ"_s));
    const QStringList inventory = pageLines(pages, kInventory);
    EXPECT_TRUE(inventory.contains(u"Номер пачки 8 Отчетный год 2001"_s));
    EXPECT_TRUE(inventory.contains(u"Отчетный период (кварталы): X I X II X III IV"_s));
    EXPECT_TRUE(inventory.contains(u"Индивидуальные сведения 2 1700.00 250.50"_s));
    const QStringList label = pageLines(pages, kLabel);
    EXPECT_TRUE(label.contains(u"Отчетный период 2001 год 1 квартал"_s));
    EXPECT_TRUE(label.contains(u"СЗВ-4-1 СЗВ-4-2 СЗВ-1 X СЗВ-3"_s));
    EXPECT_TRUE(label.contains(u"Тип сведений: X исходные корректирующие отменяющие"_s));
    window->leave();
}

// A packet written by the SZV-1 export prints with the values written.
TEST_F(Szv3PrintTest, Szv1PacketsOfTheExportPrintAsWritten)
{
    Szv4Rows rows{base.databasePath(), u"szv1"_s};
    writeExampleSzv1Forms(rows);
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_1999"_s, u"6"_s));
    WorkingWindow* exporter = ui.open<TfV_szv1>();
    UiHarness::setText(exporter, u"RzComboBox3"_s, u"1999"_s);
    UiHarness::setText(exporter, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(exporter, u"RzBitBtn2"_s);
    const QString out = folder(u"szv1"_s);
    writeAll(exporter, out);
    exporter->leave();

    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = print(
        window, QDir(out).filePath(u"PFR-700-Y-1999-ORG-087-001-000123-DCK-00008-DPT-000000-DCK-00000.XML"_s));
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    // The form is found by its title here, and the check for ИВАНОВ further down makes sure that
    // it is the right person's.
    const QStringList ivanov = pageLines(pages, kForm1);
    // The income of 300.00 is worked out from the only month shown, May, with 300.00 accrued and
    // no sick-leave pay. The 500.00 and 50.25 are the employer's and the worker's contributions.
    for (const QString& line : {u"Май 300.00 0.00"_s, u"Итого 300.00 0.00"_s, u"Налогооблагаемый доход 300.00"_s,
                                u"Начислено страховых взносов: работодателем 500.00"_s, u"застрахованным лицом 50.25"_s,
                                u"Дата заполнения 20.01.2002"_s})
        EXPECT_TRUE(ivanov.contains(line)) << line.toStdString();
    EXPECT_TRUE(ivanov.join(u'\n').contains(u"ИВАНОВ"_s));
    EXPECT_TRUE(ivanov.join(u'\n').contains(u"1 01.01.1999 31.12.1999 РКС 1.5"_s));
    // All four quarters are marked and the label shows the year without a quarter, as for period
    // code 0.
    EXPECT_TRUE(pageLines(pages, kInventory).contains(u"Отчетный период (кварталы): X I X II X III X IV"_s));
    const QStringList label = pageLines(pages, kLabel);
    EXPECT_TRUE(label.contains(u"Отчетный период 1999 год"_s)) << label.join(u'\n').toStdString();
    EXPECT_TRUE(label.contains(u"СЗВ-4-1 СЗВ-4-2 X СЗВ-1 СЗВ-3"_s));
    window->leave();
}
} // namespace
} // namespace vorn::test::szv3_print_test
