/*
 * Checks how RSV-1 calculation files are read in their long and short layouts, and what the print
 * window makes of them. Small builders assemble the XML bodies, mixing good values with bad ones
 * whose effects are listed in the expected warnings and cells. The first group of tests drives
 * `Rsv1Print` directly: `Reading` parses the bytes, then its `read()` fills the shared lists and
 * collects the warnings, or returns the text of a stop. The second group writes such files to a
 * packet, prints them through the window and compares the message boxes and the page lines.
 */
#include "printing/Print_XML.h"
#include "printing/Rsv1Print.h"

#include "platform/text/Codepage.h"
#include "platform/xml/XmlDocument.h"
#include "tests/printing/PrintWindowFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::rsv1_print_test {
namespace {

// This name and the short one below serve twice: they name the calculation element of the test
// files, and they are filled into the expected stop message when that element is not found.
const QString kLongName = u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s;
const QString kShortName = u"РСВ1"_s;
const QString kTariff = u"РасчетСтраховыхВзносовПоУстановленномуТарифу"_s;

// The columns of a line by their element names; a null value leaves the column out.
QString cells(const QStringList& names, const QStringList& values)
{
    // The shorter of the two lists sets the number of columns, so `cells(kContributions,
    // {u"112.3"_s})` writes only the first element.
    QString text;
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) {
        // The test is `isNull()` and not `isEmpty()`: a value that is empty but not null still
        // writes its element. The reader treats a present element without a usable value
        // differently from an absent one, so the two must stay apart here.
        if (!values.at(i).isNull())
            text += el(names.at(i), values.at(i));
    }
    return text;
}

// The order carries meaning: the first name belongs to column 3 of a form line and the fourth to
// column 6, as in the cells `s_100_3` and `s_100_6`. Reordering the names would shift the values
// in sections 1 and 5.
const QStringList kContributions = {u"ОПСстраховаяЧасть"_s, u"ОПСнакопительнаяЧасть"_s, u"СтраховыеВзносыФФОМС"_s,
                                    u"СтраховыеВзносыТФОМС"_s};
const QStringList kSums = {u"СуммаВсегоСначалаРасчетногоПериода"_s, u"СуммаПоследние1месяц"_s,
                           u"СуммаПоследние2месяц"_s, u"СуммаПоследние3месяц"_s};

QString sums(const QString& c3, const QString& c4 = {}, const QString& c5 = {}, const QString& c6 = {})
{
    return cells(kSums, {c3, c4, c5, c6});
}

// Only the family name and the second sum vary. The other values are fixed because the expected
// rows repeat them, for example "01.02.2009 01.02.2011 100.5 1"; changing one here means changing
// those rows too.
QString worker(const QString& family, const QString& sum1 = u"1"_s)
{
    return el(u"СведенияОработникеИнвалиде"_s,
              el(u"Фамилия"_s, family) + el(u"Имя"_s, u"Иван"_s) + el(u"Отчество"_s, u"Иванович"_s)
                  + el(u"ДатаВыдачиСправки"_s, u"01.02.2009"_s) + el(u"ДатаОкончанияДействия"_s, u"01.02.2011"_s)
                  + sums(u"100.5"_s, sum1, u"2"_s, u"3"_s));
}

// Section 4 with the count of disabled workers (none when null) over `workers`.
QString grounds(const QString& count, const QString& workers, const QString& conditions = {})
{
    // The count element is itself a child beside the workers, so two workers with a count make
    // three children. The limit on rows expected in `DisabledWorkerCount` follows from that.
    const QString countElement = count.isNull() ? QString() : el(u"КоличествоРаботниковИнвалидов"_s, count);
    return el(u"ОснованияДляПримененияПониженногоТарифа"_s,
              el(u"СведенияДляПримененияПониженногоТарифа"_s, countElement + workers) + conditions);
}

// The parts show how address texts are put together and cut: the seven-digit index is kept as
// 603000, the region becomes name plus abbreviation, the house becomes "д.5" with a dot, and the
// flat, which has no abbreviation, stays "7".
const QString kAddress = el(
    u"АдресРегистрации"_s,
    el(u"Индекс"_s, u"6030001"_s)
        + el(u"Регион"_s, el(u"ГеографическоеНазвание"_s, u"Нижегородская"_s) + el(u"Сокращение"_s, u"обл"_s))
        + el(u"Дом"_s, el(u"Сокращение"_s, u"д"_s) + el(u"Номер"_s, u"5"_s)) + el(u"Квартира"_s, el(u"Номер"_s, u"7"_s)));

// Several values are one character too long for their fields: "2X" is kept as "2", 31 letters of
// the family name as 30, and the nine-digit document number as 12345678. None of these cuts gives
// a warning.
const QString kConfirming =
    el(u"ЛицоПодтверждающееСведения"_s, u"2X"_s)
    + el(u"ФИОлицаПодтверждающегоСведения"_s,
         el(u"Фамилия"_s, QString(31, u'П')) + el(u"Имя"_s, u"Пётр"_s) + el(u"Отчество"_s, u"Петрович"_s))
    + el(u"ДокументПодтверждающийПолномочияПредставителя"_s,
         el(u"НаименованиеУдостоверяющего"_s, u"ДОВЕРЕННОСТЬ"_s) + el(u"НомерУдостоверяющего"_s, u"123456789"_s)
             + el(u"ДатаВыдачи"_s, u"01.02.2010"_s) + el(u"КемВыдан"_s, u"НОТАРИУС"_s))
    + el(u"ДатаЗаполнения"_s, u"15.02.2011"_s);

// The long layout as the program's export writes it, with a bad value of every kind: the
// entrepreneur's name, both registration numbers, two tariff tables, all of section 3's
// kinds of lines, three workers announced over two, and the title page lacking
// `СреднесписочнаяЧисленность`, which section 4.2 has deeper.
QString longBody()
{
    const QString section1 = el(
        u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s,
        el(u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s,
           cells(kContributions, {u"12.50"_s, u"12,50"_s, u""_s, u"-7"_s}))
            + el(u"НачисленоСначалаРасчетногоПериода"_s,
                 el(u"ПоследниеТриМесяца2"_s, cells(kContributions, {u"112.3"_s})))
            + el(u"ДоначисленоСначалаРасчетногоПериода"_s, cells(kContributions, {u"0"_s, u"0"_s, u"x"_s})));
    // The code "012" is one character too long and is read as "01", the same cut that the title
    // page's tariff code gets.
    const QString tariff1 = el(kTariff, el(u"КодТарифа"_s, u"012"_s)
                                            + el(u"РасчетПоТарифу"_s, el(u"ВыплатыИвознаграждения_Всего"_s, sums(u"200.3"_s))));
    const QString tariff2 = el(
        kTariff, el(u"КодТарифа"_s, u"02"_s)
                     + el(u"РасчетПоТарифу"_s, el(u"БазаДляНачисленияСтраховыхВзносовНаОПС_1967моложе"_s,
                                                   sums(u"221.3"_s, u"221.4"_s, u"1,5"_s)))
                     + el(u"НачисленоСтраховыхВзносовПоТарифу"_s, el(u"НачисленоТФОМС"_s, sums({}, {}, {}, u"244.6"_s))));
    // Three kinds of line meet here: one of the disabled workers' part, one of accrued
    // contributions and one of the ЕНВД part. They must arrive as `s_315_3`, `s_393_4` and
    // `s_363_3`.
    const QString section3 = el(
        u"РасчетСтраховыхВзносовПоПониженномуТарифу"_s,
        el(u"РасчетПоВыплатамРаботникамИнвалидам"_s,
           el(u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1967моложе"_s, sums(u"315.3"_s)))
            + el(u"НачисленоСтраховыхВзносовВпользуРаботниковЕНВД"_s, el(u"НачисленоФФОМС"_s, sums({}, u"393.4"_s)))
            + el(u"РасчетПоВыплатамРаботникамЕНВД"_s, el(u"НеПодлежащиеОбложениюПоСт8_Всего"_s, sums(u"363.3"_s))));
    const QString conditions = el(
        u"РасчетСоответствияУсловийНаПравоПримененияПониженногоТарифа"_s,
        el(u"ДляОбщественныхОрганизацийИнвалидов"_s,
           el(u"ЧисленностьЧленовОрганизации"_s, el(u"КоличествоЗЛ_Всего"_s, u"12.5"_s) + el(u"КоличествоЗЛ_1месяц"_s, u"11"_s))
               + el(u"УдельныйВесЧисленности"_s, el(u"УдельныйВес_Всего"_s, u"33.33"_s) + el(u"УдельныйВес_3месяц"_s, u"abc"_s)))
            + el(u"ДляОрганизацийУставныйКапиталСостоитИзВкладовОбщОргИнвалидов"_s,
                 el(u"СреднесписочнаяЧисленность"_s, el(u"КоличествоЗЛ_2месяц"_s, u"40"_s))
                     + el(u"ЗарплатаИнвалидов"_s, sums(u"428.3"_s, {}, {}, u"x"_s))));
    // Both an organisation's name and a person's are given, and the person's wins; the first name
    // is missing, so "Иванов Иванович" must come out with a single space. ОГРНИП likewise wins
    // over ОГРН. The period "3.0" is refused because it is not written as a whole number, and it
    // stays 0.
    return el(u"РегистрационныйНомерПФР"_s, u"087-001-000123"_s) + el(u"НомерКорректировки"_s, u"0"_s)
           + el(u"КодОтчетногоПериода"_s, u"3.0"_s) + el(u"КалендарныйГод"_s, u"2010"_s)
           + el(u"НаименованиеОрганизации"_s, u"ООО Ромашка"_s)
           + el(u"ФИОфизическогоЛица"_s, el(u"Фамилия"_s, u"Иванов"_s) + el(u"Отчество"_s, u"Иванович"_s))
           + el(u"ИНН"_s, u"5260000001"_s) + el(u"КПП"_s, u"526001001"_s) + el(u"ОГРН"_s, u"1025200000001"_s)
           + el(u"ОГРНИП"_s, u"304526000000011"_s) + el(u"Телефон"_s, u"123-45-67"_s) + kAddress
           + el(u"КоличествоЗЛ"_s, u"12"_s) + el(u"КодУстановленногоТарифа"_s, u"012"_s)
           + el(u"КоличествоЛистовПриложения"_s, u"2"_s) + section1 + tariff1 + tariff2 + section3
           + grounds(u"3"_s, worker(u"Первый"_s) + worker(u"Второй"_s, u"1,0"_s), conditions)
           + el(u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s,
                el(u"УплаченоВотчетномПериоде"_s, cells(kContributions, {{}, u"520.4"_s})))
           + kConfirming;
}

// The list is compared as a whole, so its order and each `\r` count. It runs from the title page
// through sections 1, 2 and 4.1 to the conditions. The second warning comes from the title page
// lacking its count while section 4.2 has an element of that name; an empty calculation gives no
// such warning.
const QStringList kLongWarnings = {
    u"Пустой или неверный\rКод отчетного периода."_s,
    u"Пустая или неверная\rСреднесписочная численность."_s,
    u"Пустая или неверная сумма\rОПСнакопительнаяЧасть строки 100."_s,
    u"Пустая или неверная сумма\rСтраховыеВзносыФФОМС строки 100."_s,
    u"Пустая или неверная сумма\rСтраховыеВзносы ФФОМС строки 120."_s,
    u"Пустая или неверная сумма\rСуммаПоследние2месяц строки 221 для 2 таблицы."_s,
    u"Пустая или неверная сумма\rСуммаПоследние1месяц раздела 4.1."_s,
    u"Пустое или неверное\rКоличествоЗЛ_Всего строки 421."_s,
    u"Пустое или неверное\rУдельныйВес_3месяц строки 423."_s,
    u"Пустое или неверное\rСуммаПоследние3месяц строки 428."_s,
};

// The short layout: the name group `ФИО`, section 2 and 3 in nested groups, line 315 under
// its full name (its `Для1967моложе` is not read), one worker announced over two.
QString shortBody()
{
    const QString tariff = el(
        kTariff, el(u"КодТарифа"_s, u"01"_s)
                     + el(u"ВыплатыИвознаграждения"_s, el(u"Для1966старше"_s, sums({}, u"201.4"_s)))
                     + el(u"НеПодлежащиеОбложениюПоП1Ч3Ст9"_s, el(u"Для1967моложе"_s, sums(u"215.3"_s)))
                     + el(u"БазаДляНачисленияСтраховыхВзносовНаОПС_1966старше"_s, sums(u"220.3"_s))
                     + el(u"НачисленоСтраховыхВзносов"_s, el(u"НачисленоНаОПСстраховая"_s, sums(u"241.3"_s))));
    const QString disabled = el(
        u"РасчетПоВыплатамРаботникамИнвалидам"_s,
        el(u"НеПодлежащиеОбложениюПоП1Ч3Ст9"_s,
           el(u"Для1966старше"_s, sums(u"314.3"_s)) + el(u"Для1967моложе"_s, sums(u"999"_s))
               + el(u"НеПодлежащиеОбложениюПоП1Ч3Ст9_1967моложе"_s, sums(u"315.3"_s)))
            + el(u"НачисленоСтраховыхВзносовВпользуРаботниковИнвалидов"_s,
                 el(u"НачисленоФФОМС"_s, sums({}, {}, u"343.5"_s))));
    const QString envd = el(u"РасчетПоВыплатамРаботникамЕНВД"_s,
                            el(u"НеПодлежащиеОбложениюПоП4Ст8"_s, el(u"Для1967моложе"_s, sums(u"365.3"_s))));
    // The correction number "abc" is the only bad value, so exactly one warning is expected. Title
    // elements that are simply absent, such as the period, give none.
    return el(u"РегистрационныйНомерПФР"_s, u"087-001-000124"_s) + el(u"НомерКорректировки"_s, u"abc"_s)
           + el(u"ФИО"_s, el(u"Фамилия"_s, u"Петров"_s) + el(u"Имя"_s, u"Пётр"_s))
           + el(u"СреднесписочнаяЧисленность"_s, u"7"_s) + tariff
           + el(u"РасчетСтраховыхВзносовПоПониженномуТарифу"_s, disabled + envd)
           + grounds(u"1"_s, worker(u"Первый"_s) + worker(u"Второй"_s)) + kConfirming;
}

// The reading of one calculation file with the warnings it showed.
struct Reading {
    // The members are all constructed before this body runs, so `load()` can use `doc` although it
    // is declared further down.
    explicit Reading(const QByteArray& bytes) { load(bytes); }

    // May be called again on the same object, which replaces the document but leaves `lists` and
    // `shown` as the last reading left them. `MissingCalculationStops` relies on this to see
    // whether old results are cleared.
    void load(const QByteArray& bytes)
    {
        const XmlStatus status = doc.loadBytes(bytes, u"test.xml"_s);
        EXPECT_TRUE(status) << status.error.toStdString();
    }

    // The text the reading stopped with; empty when it ran to the end.
    QString read(CalculationLayout layout)
    {
        // The callback stands in for the message boxes: it records the text and checks that an
        // ordinary remark is shown as a warning. It appends to `shown`, so a test that reads twice
        // has to clear the list in between.
        const PacketReader reader(doc, header, [this](const QString& text, PrintBox box) {
            shown << text;
            EXPECT_EQ(box, PrintBox::Warning) << text.toStdString();
        });
        // A stop is reported by exception and turned into a return value, so a test can compare
        // its text directly. Other exception types are not caught and fail the test.
        try {
            rsv1.read(reader, layout);
        } catch (const ReadingStopped& stopped) {
            EXPECT_EQ(stopped.box, PrintBox::Warning);
            return stopped.text;
        }
        return {};
    }

    // `at(0)` requires that a record exists, so call this only after `read()`.
    const TRsv1& record() const { return lists.Rsv1Records.at(0); }

    XmlDocument doc;
    TPacketHeader header;
    // Must be declared before `rsv1`, which is initialised with it: members are constructed in the
    // order of declaration.
    CalculationLists lists;
    Rsv1Print rsv1{lists};
    QStringList shown;
};

// The cells as "name=value", those that are not 0.
template <class Record>
QStringList filledCells(const Record& record)
{
    // The order of the result is that of the record's own cell layout and not of the file, so
    // expected lists have to be written in layout order.
    QStringList filled;
    for (const QString& name : record.cellLayout().names()) {
        const QVariant value = *record.cell(name);
        if (value.toDouble() != 0)
            filled << name + u'=' + value.toString();
    }
    return filled;
}

// One line per row with the family name, first name, both dates and the first two sums. A blank
// row comes out as four spaces and "0 0", because the four empty texts keep their separators.
QStringList workerTexts(const QList<TRsv1zl>& workers)
{
    QStringList texts;
    for (const TRsv1zl& w : workers)
        texts << u"%1 %2 %3 %4 %5 %6"_s.arg(w.family, w.name, w.d_vid, w.d_deyst).arg(w.sum0).arg(w.sum1);
    return texts;
}

// The codes identify the tables and their order, which is enough to check where the tariff walk
// began and ended.
QStringList tariffCodes(const QList<TRsv1ras>& tariffs)
{
    QStringList codes;
    for (const TRsv1ras& t : tariffs)
        codes << t.tarif2;
    return codes;
}

// Reads the long body and checks the record in groups: title page, address, confirming person and
// then the numeric cells. Every refused value must leave its field at 0 without stopping the
// reading.
TEST(Rsv1Reading, LongLayout)
{
    Reading r(calculationFile(u"PFR-700-Y-2010.XML"_s, kLongName, longBody()));
    EXPECT_EQ(r.read(CalculationLayout::Long), QString());
    EXPECT_EQ(r.shown, kLongWarnings);
    ASSERT_EQ(r.lists.Rsv1Records.size(), 1);
    const TRsv1& rec = r.record();
    EXPECT_EQ(QStringList({rec.reg_pfr, QString::number(rec.korr), QString::number(rec.period),
                           QString::number(rec.year), rec.naimen, rec.inn, rec.kpp, rec.ogrn, rec.telefon,
                           QString::number(rec.kol_zl), QString::number(rec.chislen), rec.tarif,
                           QString::number(rec.kol_list)}),
              QStringList({u"087-001-000123"_s, u"0"_s, u"0"_s, u"2010"_s, u"Иванов Иванович"_s, u"5260000001"_s,
                           u"526001001"_s, u"304526000000011"_s, u"123-45-67"_s, u"12"_s, u"0"_s, u"01"_s, u"2"_s}));
    EXPECT_EQ(QStringList({rec.r_index, rec.r_country, rec.r_region, rec.r_dom, rec.r_flat}),
              QStringList({u"603000"_s, QString(), u"Нижегородская обл"_s, u"д.5"_s, u"7"_s}));
    EXPECT_EQ(QStringList({rec.tip_plat, rec.fam_predst, rec.nam_predst, rec.tip_dok, rec.nomer, rec.d_vid,
                           rec.kem_vid, rec.d_zapol}),
              QStringList({u"2"_s, QString(30, u'П'), u"Пётр"_s, u"ДОВЕРЕННОСТЬ"_s, u"12345678"_s, u"01.02.2010"_s,
                           u"НОТАРИУС"_s, u"15.02.2011"_s}));
    // The whole list is compared, so a value stored in an additional cell fails as well. `s_421_3`
    // is missing because "12.5" was refused, while its neighbour `s_421_4` kept 11.
    EXPECT_EQ(filledCells(rec), QStringList({u"s_100_3=12.5"_s, u"s_100_6=-7"_s, u"s_112_3=112.3"_s,
                                             u"s_315_3=315.3"_s, u"s_363_3=363.3"_s, u"s_393_4=393.4"_s,
                                             u"s_421_4=11"_s, u"s_423_3=33.33"_s, u"s_424_5=40"_s,
                                             u"s_428_3=428.3"_s, u"s_520_4=520.4"_s}));
    // The text "40" would look the same for a whole number and a floating one, so the stored type
    // is checked separately.
    EXPECT_EQ(rec.cell(u"s_424_5"_s)->typeId(), QMetaType::Int);
    // Stops the test if the number of tables is wrong, since the next checks index the list
    // directly.
    ASSERT_EQ(tariffCodes(r.lists.Rsv1Tariffs), QStringList({u"01"_s, u"02"_s}));
    EXPECT_EQ(filledCells(r.lists.Rsv1Tariffs[0]), QStringList({u"s_200_3=200.3"_s}));
    EXPECT_EQ(filledCells(r.lists.Rsv1Tariffs[1]),
              QStringList({u"s_221_3=221.3"_s, u"s_221_4=221.4"_s, u"s_244_6=244.6"_s}));
    // Three workers are announced and two are given, so a blank third row follows. The second
    // worker keeps its row although its sum "1,0" was refused and reads as 0.
    EXPECT_EQ(workerTexts(r.lists.Rsv1DisabledWorkers),
              QStringList({u"Первый Иван 01.02.2009 01.02.2011 100.5 1"_s,
                           u"Второй Иван 01.02.2009 01.02.2011 100.5 0"_s, u"    0 0"_s}));
}

// Reads the short body, whose title page takes the name from the `ФИО` group. One worker is
// announced, so the second one in the file must not appear.
TEST(Rsv1Reading, ShortLayout)
{
    Reading r(calculationFile(u"PFR-700-Y-2010.XML"_s, kShortName, shortBody()));
    EXPECT_EQ(r.read(CalculationLayout::Short), QString());
    EXPECT_EQ(r.shown, QStringList({u"Пустой или неверный\rНомер корректировки."_s}));
    const TRsv1& rec = r.record();
    EXPECT_EQ(QStringList({rec.reg_pfr, rec.naimen, QString::number(rec.chislen), rec.d_zapol}),
              QStringList({u"087-001-000124"_s, u"Петров Пётр"_s, u"7"_s, u"15.02.2011"_s}));
    EXPECT_EQ(filledCells(rec),
              QStringList({u"s_314_3=314.3"_s, u"s_315_3=315.3"_s, u"s_343_5=343.5"_s, u"s_365_3=365.3"_s}));
    ASSERT_EQ(tariffCodes(r.lists.Rsv1Tariffs), QStringList({u"01"_s}));
    EXPECT_EQ(filledCells(r.lists.Rsv1Tariffs[0]),
              QStringList({u"s_201_4=201.4"_s, u"s_215_3=215.3"_s, u"s_220_3=220.3"_s, u"s_241_3=241.3"_s}));
    EXPECT_EQ(workerTexts(r.lists.Rsv1DisabledWorkers),
              QStringList({u"Первый Иван 01.02.2009 01.02.2011 100.5 1"_s}));
}

// A calculation element with no children: a blank form, no table, one blank worker, no warning.
TEST(Rsv1Reading, EmptyCalculationIsBlankAndSilent)
{
    for (const auto& [element, layout] : {std::pair{kLongName, CalculationLayout::Long},
                                          std::pair{kShortName, CalculationLayout::Short}}) {
        Reading r(calculationFile(u"PFR-700-Y-2010.XML"_s, element, {}));
        EXPECT_EQ(r.read(layout), QString());
        EXPECT_TRUE(r.shown.isEmpty());
        ASSERT_EQ(r.lists.Rsv1Records.size(), 1);
        EXPECT_EQ(r.record().naimen, QString());
        // An absent period gives 0 without a warning, whereas the bad "3.0" of the long body gives
        // 0 with one.
        EXPECT_EQ(r.record().period, 0);
        EXPECT_TRUE(filledCells(r.record()).isEmpty());
        EXPECT_TRUE(r.lists.Rsv1Tariffs.isEmpty());
        EXPECT_EQ(workerTexts(r.lists.Rsv1DisabledWorkers), QStringList({u"    0 0"_s}));
    }
}

// The walk takes the first tariff element and its siblings while their names match exactly.
TEST(Rsv1Reading, TariffWalk)
{
    // The name can be replaced so that a case can use another spelling of the tariff element.
    const auto table = [](const QString& code, const QString& name = kTariff) {
        return el(name, el(u"КодТарифа"_s, code));
    };
    const QString other = el(u"Другой"_s);
    // In the lower-case row the first element is found regardless of case, but the exact
    // comparison then ends the walk before a table is taken, so even the correct "02" after it is
    // lost. In the last row the search descends into a group, and "07" is not reached because it
    // is no sibling of "05".
    const struct {
        const char* name;
        QString body;
        QStringList codes;
    } cases[] = {
        {"none", other, {}},
        {"stops at another element", table(u"01"_s) + table(u"02"_s) + table(u"03"_s) + other + table(u"04"_s),
         {u"01"_s, u"02"_s, u"03"_s}},
        {"ends with the last child", other + table(u"01"_s) + table(u"02"_s), {u"01"_s, u"02"_s}},
        {"other letter case found but ends the walk", table(u"01"_s, kTariff.toLower()) + table(u"02"_s), {}},
        {"found deeper, walked among its siblings", el(u"Группа"_s, table(u"05"_s) + table(u"06"_s)) + table(u"07"_s),
         {u"05"_s, u"06"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r(calculationFile(u"PFR-700-Y-2010.XML"_s, kLongName, c.body));
        EXPECT_EQ(r.read(CalculationLayout::Long), QString());
        EXPECT_EQ(tariffCodes(r.lists.Rsv1Tariffs), c.codes);
    }
}

// The count of disabled workers makes the rows, taking the k-th child whatever it is, and
// never more rows than children.
TEST(Rsv1Reading, DisabledWorkerCount)
{
    const QString two = worker(u"А"_s) + worker(u"Б"_s);
    const QString first = u"А Иван 01.02.2009 01.02.2011 100.5 1"_s;
    const QString second = u"Б Иван 01.02.2009 01.02.2011 100.5 1"_s;
    const QString blank = u"    0 0"_s;
    // With a count element and two workers there are three children, so 1000000 is cut to three
    // rows and gives the same result as 3. A missing count and the refused "2.0" both give one
    // blank row, but only the refused one warns.
    const struct {
        QString count;
        QStringList rows;
        QStringList warnings;
    } cases[] = {
        {u"3"_s, {first, second, blank}, {}},
        {u"1"_s, {first}, {}},
        {u"1000000"_s, {first, second, blank}, {}},
        {QString(), {blank}, {}},
        {u"2.0"_s, {blank}, {u"Пустое или неверное \rКоличествоРаботниковИнвалидов раздела 4.1."_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count.toStdString());
        Reading r(calculationFile(u"PFR-700-Y-2010.XML"_s, kLongName, grounds(c.count, two)));
        EXPECT_EQ(r.read(CalculationLayout::Long), QString());
        EXPECT_EQ(workerTexts(r.lists.Rsv1DisabledWorkers), c.rows);
        EXPECT_EQ(r.shown, c.warnings);
    }
}

// No calculation element where the layout looks for it: its stop, the lists reset.
TEST(Rsv1Reading, MissingCalculationStops)
{
    // `%1` takes the element name of the layout being read, not of the one the file was written
    // in: a long file read as short reports the short name.
    const QString stop = u"Нарушена структура файла!\rНе обнаружен тэг\r%1\rОбработка прекращена."_s;
    const struct {
        QByteArray file;
        CalculationLayout layout;
        QString element;
    } cases[] = {
        {calculationFile(u"PFR-700-Y-2010.XML"_s, kLongName, longBody(), false), CalculationLayout::Long, kLongName},
        {calculationFile(u"PFR-700-Y-2010.XML"_s, kLongName, longBody()), CalculationLayout::Short, kShortName},
        {calculationFile(u"PFR-700-Y-2010.XML"_s, kShortName, shortBody(), false), CalculationLayout::Short, kShortName},
    };
    for (const auto& c : cases) {
        // A full reading comes first so that the lists hold a record, tables and workers. Without
        // it, the checks for cleared lists would pass even if nothing were reset.
        Reading r(calculationFile(u"PFR-700-Y-2010.XML"_s, kLongName, longBody()));
        r.read(CalculationLayout::Long);
        // The first reading left its warnings here; they must go before the check that the stop
        // itself adds none.
        r.shown.clear();
        r.load(c.file);
        EXPECT_EQ(r.read(c.layout), stop.arg(c.element));
        EXPECT_TRUE(r.shown.isEmpty());
        // After a stop a single blank record remains, and there are no worker rows at all. A
        // calculation element that is present but empty does get one blank worker row.
        ASSERT_EQ(r.lists.Rsv1Records.size(), 1);
        EXPECT_EQ(r.record().reg_pfr, QString());
        EXPECT_TRUE(r.lists.Rsv1Tariffs.isEmpty());
        EXPECT_TRUE(r.lists.Rsv1DisabledWorkers.isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------
// Through the print window.

class Rsv1WindowTest : public PrintWindowFixture<testing::BaseFixture> {
protected:
    void SetUp() override { keepPrintPreviews(); }

    // The one preview the file printed, its boxes answered; they must be `boxes`.
    QStringList printFile(const QString& name, const QByteArray& bytes, const QStringList& boxes)
    {
        TfPrint_XML* window = openWindow();
        // The number of expected boxes is passed along so that they can be answered while
        // printing; their texts are compared afterwards.
        const QList<QStringList> previews = print(window, writePacket(name, bytes), static_cast<int>(boxes.size()));
        EXPECT_EQ(boxesShown(), boxes);
        EXPECT_LE(previews.size(), 1);
        // `value(0)` gives an empty list when there was no preview, where `at(0)` would be out of
        // range. The test of the missing calculation depends on this.
        return previews.value(0);
    }

    // The one box listing the reading's warnings.
    static QStringList listed(const QStringList& texts)
    {
        // The reading's warnings share one box in the window, so the result has one entry however
        // many texts are passed. The `\r` inside each text becomes a space there.
        QStringList lines;
        for (const QString& text : texts)
            lines << QString(text).replace(u'\r', u' ');
        return {warningList(lines)};
    }

    static QStringList warnings(const QStringList& texts)
    {
        // For messages that come in a box of their own, such as the stop: one entry per text, with
        // the `\r` kept.
        QStringList boxes;
        for (const QString& text : texts)
            boxes << u"TfWarning: "_s + text;
        return boxes;
    }
};

// The form shows every part the file gave, the warnings having come first, in order.
TEST_F(Rsv1WindowTest, LongLayoutPrintsItsForm)
{
    // Uses the same body as the `LongLayout` reading test, so a failure here alone points to the
    // form or the window and not to the reading.
    const QStringList pages = printFile(u"rsv1.xml"_s, calculationFile(u"PFR-700-Y-2010.XML"_s, kLongName, longBody()), listed(kLongWarnings));
    EXPECT_EQ(pages.size(), 6); // title, sections 1, 2 twice, 3, and 4 with 5
    // Numbers are padded on the form: the correction 0 prints as 000 and the refused period as 00.
    // The page count in the text, 6, has to agree with the number of pages checked above.
    expectLines(pageLinesAt(pages, 0),
                {u"Регистрационный номер в ПФР 087-001-000123"_s,
                 u"Номер корректировки 000 Отчетный период (код) 00 Календарный год 2010"_s,
                 u"Наименование организации Иванов Иванович"_s, u"ОГРН (ОГРНИП) 304526000000011"_s,
                 u"Почтовый индекс 603000"_s, u"Номер дома (владения) д.5"_s, u"Код тарифа плательщика 01"_s,
                 u"Расчет представлен на (страниц) 6"_s, u"Дата 15.02.2011"_s,
                 u"Фамилия, имя, отчество "_s + QString(30, u'П') + u" Пётр Петрович"_s});
    expectLines(pageLinesAt(pages, 1),
                {u"Остаток страховых взносов к уплате на начало расчетного периода 100 12.50 0.00 0.00 -7.00"_s,
                 u"2 месяц 112 112.30 0.00 0.00 0.00"_s, u"Доначислено страховых взносов с начала расчетного периода 120 0.00 0.00 0.00 0.00"_s});
    expectLines(pageLinesAt(pages, 2), {u"Код тарифа 01"_s, u"Сумма выплат и иных вознаграждений 200 200.30 0.00 0.00 0.00"_s});
    expectLines(pageLinesAt(pages, 3), {u"Код тарифа 02"_s,
                                        u"База для начисления страховых взносов: 1967 и моложе 221 221.30 221.40 0.00 0.00"_s,
                                        u"Начислено в ТФОМС 244 0.00 0.00 0.00 244.60"_s});
    expectLines(pageLinesAt(pages, 4), {u"лицам 1967 года рождения и моложе (расходы) 315 315.30 0.00 0.00 0.00"_s,
                                        u"Превышение предельной величины 363 363.30 0.00 0.00 0.00"_s,
                                        u"Начислено в ФФОМС 393 0.00 393.40 0.00 0.00"_s});
    // Each kind of cell has its own format: sums with two decimals, counts with none and the share
    // with five, so 33.33 prints as 33.33000. The line of zeros after the two workers is the blank
    // third row.
    expectLines(pageLinesAt(pages, 5),
                {u"Первый Иван Иванович 01.02.2009 01.02.2011 100.50 1.00 2.00 3.00"_s,
                 u"Второй Иван Иванович 01.02.2009 01.02.2011 100.50 0.00 2.00 3.00"_s, u"0.00 0.00 0.00 0.00"_s,
                 u"Численность членов организации инвалидов, всего (чел.) 421 0 11 0 0"_s,
                 u"Доля инвалидов и их представителей, % (422 / 421 х 100) 423 33.33000 0.00000 0.00000 0.00000"_s,
                 u"Среднесписочная численность работников, всего (чел.) 424 0 0 40 0"_s,
                 u"Уплачено с начала расчетного периода 520 0.00 520.40"_s});
}

// A calculation element without children prints the blank form, one empty row in 4.1 and no
// tariff table, silently.
TEST_F(Rsv1WindowTest, EmptyCalculationPrintsBlankForm)
{
    const QStringList pages = printFile(u"rsv1.xml"_s, calculationFile(u"PFR-700-Y-2010.XML"_s, kShortName, {}), {});
    EXPECT_EQ(pages.size(), 5); // section 2's page keeps only its footer
    const QStringList lines = pages.join(u'\n').split(u'\n');
    expectLines(lines, {u"Регистрационный номер в ПФР"_s, u"Наименование организации"_s,
                        u"Численность застрахованных лиц 0"_s, u"0.00 0.00 0.00 0.00"_s,
                        u"Остаток задолженности (переплаты) на начало расчетного периода 510 0.00 0.00"_s});
    // With no tariff table the heading of section 2 must be gone, although its page still counts
    // among the five.
    EXPECT_FALSE(pages.join(u'\n').contains(u"Раздел 2."_s));
}

TEST_F(Rsv1WindowTest, ShortLayoutPrintsItsForm)
{
    const QStringList pages = printFile(u"rsv1.xml"_s, calculationFile(u"PFR-700-Y-2010.XML"_s, kShortName, shortBody()),
                                        listed({u"Пустой или неверный\rНомер корректировки."_s}));
    const QStringList lines = pages.join(u'\n').split(u'\n');
    expectLines(lines, {u"Наименование организации Петров Пётр"_s, u"Код тарифа 01"_s,
                        u"лицам 1967 года рождения и моложе (расходы) 215 215.30 0.00 0.00 0.00"_s,
                        u"лицам 1967 года рождения и моложе (расходы) 315 315.30 0.00 0.00 0.00"_s,
                        u"Первый Иван Иванович 01.02.2009 01.02.2011 100.50 1.00 2.00 3.00"_s});
}

// An organisation's short calculation has no name group of its own; the disabled worker's
// deeper one names the worker only.
TEST_F(Rsv1WindowTest, ShortLayoutOrganisationKeepsItsName)
{
    // The worker's name sits in a `ФИО` group, the element that names the payer in `shortBody()`.
    // A search that went down into section 4 would take this name for the title page.
    const QString workerInGroup = el(
        u"СведенияОработникеИнвалиде"_s,
        el(u"ФИО"_s, el(u"Фамилия"_s, u"Сидоров"_s) + el(u"Имя"_s, u"Семён"_s) + el(u"Отчество"_s, u"Ильич"_s))
            + sums(u"100"_s));
    const QString body = el(u"НаименованиеОрганизации"_s, u"ООО Ромашка"_s) + grounds(u"1"_s, workerInGroup);
    const QStringList pages = printFile(u"rsv1.xml"_s, calculationFile(u"PFR-700-Y-2010.XML"_s, kShortName, body), {});
    const QString text = pages.join(u'\n');
    expectLines(text.split(u'\n'), {u"Наименование организации ООО Ромашка"_s});
    EXPECT_FALSE(text.contains(u"Наименование организации Сидоров"_s));
}

// The stop appears in its own box, so it is expected through `warnings()` and not `listed()`, and
// no preview may follow it.
TEST_F(Rsv1WindowTest, MissingCalculationStopsWithNothingPrinted)
{
    const QStringList pages =
        printFile(u"rsv1.xml"_s, calculationFile(u"PFR-700-Y-2010.XML"_s, kLongName, longBody(), false),
                  warnings({u"Нарушена структура файла!\rНе обнаружен тэг\r"_s + kLongName + u"\rОбработка прекращена."_s}));
    EXPECT_TRUE(pages.isEmpty());
}

// The calculation the program's RSV-1 export wrote prints with its values and no warning.
TEST_F(Rsv1WindowTest, ExportedCalculationPrintsItsValues)
{
    QFile exported(fixture(u"export2010/calculations/rsv1-organisation.xml"_s));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QStringList pages = printFile(u"exported.xml"_s, exported.readAll(), {});
    const QStringList lines = pages.join(u'\n').split(u'\n');
    expectLines(lines, {u"Регистрационный номер в ПФР 087-001-000123"_s,
                        u"Номер корректировки 000 Отчетный период (код) 06 Календарный год 2011"_s,
                        u"Наименование организации ООО \"ВОЛГА & К\""_s, u"Номер дома (владения) Д.12"_s,
                        u"Номер офиса КВ. 7"_s, u"Дата 15.07.2011"_s,
                        u"Остаток страховых взносов к уплате на начало расчетного периода 100 1001.00 -20.00 0.00 0.00"_s,
                        u"Сумма выплат и иных вознаграждений 200 31001.00 1.00 0.00 0.00"_s,
                        u"АНИСИМОВА ОЛЬГА 1000.00 0.00 0.00 1.00"_s,
                        u"ЯКОВЛЕВ ПАВЕЛ ИЛЬИЧ 01.05.2010 30.04.2012 1000.00 0.00 0.00 334.00"_s,
                        u"Доля инвалидов и их представителей, % (422 / 421 х 100) 423 42.85714 100.00000 0.00000 0.00000"_s,
                        u"Остаток задолженности (переплаты) на конец периода (510 - 520) 530 -500.00 0.00"_s});
}

// The entrepreneur's calculation keeps the correction number in the three digits it was written in.
TEST_F(Rsv1WindowTest, ExportedEntrepreneurCalculationPrintsItsCorrectionNumber)
{
    QFile exported(fixture(u"export2010/calculations/rsv1-entrepreneur.xml"_s));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The export writes the count of appended sheets empty for an entrepreneur.
    const QStringList pages = printFile(u"exported.xml"_s, exported.readAll(),
                                        listed({u"Пустое или неверное\rКоличество листов приложения."_s}));
    const QStringList lines = pages.join(u'\n').split(u'\n');
    // The line is searched by its beginning and compared by its beginning, so the calendar year
    // after the period is left unchecked.
    const auto numbered = std::find_if(lines.cbegin(), lines.cend(),
                                       [](const QString& line) { return line.startsWith(u"Номер корректировки"_s); });
    ASSERT_NE(numbered, lines.cend()) << pages.join(u'\n').toStdString();
    EXPECT_TRUE(numbered->startsWith(u"Номер корректировки 005 Отчетный период (код) 12"_s)) << numbered->toStdString();
}

} // namespace
} // namespace vorn::test::rsv1_print_test
