#include "printing/Print_XML.h"
#include "printing/Szv6Print.h"

#include "export2010/V_szv6.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "platform/text/Codepage.h"
#include "platform/text/Dates.h"
#include "tests/export2010/Szv6Fixture.h"
#include "tests/printing/PrintWindowFixture.h"
#include "tests/support/SignedFormPages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::szv6_print_test {
namespace {

using testing::UiHarness;

const QString kType = u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s;

// ЛЕНИНА УЛ, Д.5 of Мурманская обл, as the export writes an address.
const QString kAddress =
    el(u"АдресЗЛ"_s,
       el(u"ТипАдреса"_s, u"РОССИЙСКИЙ"_s) + el(u"Индекс"_s, u"183038"_s)
           + el(u"РоссийскийАдрес"_s,
                el(u"Регион"_s, el(u"ГеографическоеНазвание"_s, u"МУРМАНСКАЯ"_s) + el(u"Сокращение"_s, u"ОБЛ"_s))
                    + el(u"Улица"_s, el(u"ГеографическоеНазвание"_s, u"ЛЕНИНА"_s) + el(u"Сокращение"_s, u"УЛ"_s))
                    + el(u"Дом"_s, el(u"Сокращение"_s, u"Д"_s) + el(u"Номер"_s, u"5"_s))));

// One document as the export writes it; `periods` follow its filling date.
struct Form {
    explicit Form(QString family_)
        : family(std::move(family_))
    {
    }

    QString family;
    QString kind = u"СЗВ-6-1"_s;
    QString periods;
    QString type = u"ИСХОДНАЯ"_s;
    QString quarter = u"1"_s;
    QString year = u"2011"_s;
    QString address = kAddress;
    QString corrected; // КорректируемыйОтчетныйПериод's content; none when empty
    QString strah = u"1000.00"_s;
    QString filled = u"10.04.2011"_s; // ДатаЗаполнения

    QString body() const
    {
        QString text = el(u"ВидФормы"_s, kind) + el(u"ТипСведений"_s, type) + el(u"КодКатегории"_s, u"НР"_s)
                       + el(u"ОтчетныйПериод"_s, el(u"Квартал"_s, quarter) + el(u"Год"_s, year));
        if (!corrected.isEmpty())
            text += el(u"КорректируемыйОтчетныйПериод"_s, corrected);
        text += el(u"СтраховойНомер"_s, u"112-233-445 95"_s)
                + el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНОВИЧ"_s))
                + address
                + el(u"СуммаВзносовНаСтраховую"_s, el(u"Начислено"_s, strah) + el(u"Уплачено"_s, u"900.00"_s))
                + el(u"СуммаВзносовНаНакопительную"_s, el(u"Начислено"_s, u"300.00"_s) + el(u"Уплачено"_s, u"250.00"_s))
                + el(u"ДатаЗаполнения"_s, filled) + periods;
        return text;
    }
};

QString period(int line, const QString& from, const QString& to, const QString& extras = {})
{
    return el(u"СтажевыйПериод"_s, el(u"НомерСтроки"_s, QString::number(line)) + el(u"ДатаНачалаПериода"_s, from)
                                       + el(u"ДатаКонцаПериода"_s, to) + extras);
}

// The preferential rows of a period with their count; `count` overrides the count written.
QString extras(const QStringList& rows, const QString& count = {})
{
    QString text = el(u"КоличествоЛьготныхСоставляющих"_s, count.isEmpty() ? QString::number(rows.size()) : count);
    for (const QString& row : rows)
        text += el(u"ЛьготныйСтаж"_s, row);
    return text;
}

// A document element: a form, or any other element in its place.
struct Document {
    Document(const Form& form)
        : body(form.body())
    {
    }
    Document(QString body_, QString name_)
        : body(std::move(body_))
        , name(std::move(name_))
    {
    }
    QString body;
    QString name; // the packet's type when empty
};

// A packet file in the layout the SZV-6 export writes; `count` is the number of documents when
// empty.
struct Packet {
    Packet(QList<Document> documents_ = {})
        : documents(std::move(documents_))
    {
    }

    QList<Document> documents;
    QString count;
    QString accrued = u"12446.00"_s; // the inventory's accrued insurance contributions

    QByteArray bytes() const
    {
        QString body;
        int position = 1;
        for (const Document& d : documents) {
            const QString name = d.name.isEmpty() ? kType : d.name;
            body += u"<%1><НомерВпачке>%2</НомерВпачке>%3</%1>\n"_s.arg(name, QString::number(++position), d.body);
        }
        const QString inventory = el(
            u"ВХОДЯЩАЯ_ОПИСЬ_ПО_СТРАХОВЫМ_ВЗНОСАМ"_s,
            el(u"НомерВпачке"_s, u"1"_s) + el(u"ТипВходящейОписи"_s, u"ОПИСЬ ПАЧКИ"_s)
                + packetComposer()
                + el(u"НомерПачки"_s, el(u"Основной"_s, u"00005"_s))
                + el(u"СоставДокументов"_s,
                     el(u"Количество"_s, u"1"_s)
                         + el(u"НаличиеДокументов"_s,
                              el(u"ТипДокумента"_s, kType)
                                  + el(u"Количество"_s, count.isEmpty() ? QString::number(documents.size()) : count)))
                + el(u"ДатаСоставления"_s, u"15.04.2011"_s)
                + el(u"СуммаВзносовНаСтраховую"_s, el(u"Начислено"_s, accrued) + el(u"Уплачено"_s, u"12000.5"_s))
                + el(u"СуммаВзносовНаНакопительную"_s,
                     el(u"Начислено"_s, u"3734,00"_s) + el(u"Уплачено"_s, u"3734.00"_s)));
        const QString text = u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<ФайлПФР>"_s
                             + el(u"ИмяФайла"_s, u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00005.XML"_s)
                             + el(u"ЗаголовокФайла"_s, el(u"ВерсияФормата"_s, u"07.00"_s))
                             + u"<ПачкаВходящихДокументов>"_s + inventory + body
                             + u"</ПачкаВходящихДокументов></ФайлПФР>"_s;
        return encode(text, Codepage::Cp1251);
    }
};

// ---------------------------------------------------------------------------------------------
// The reading alone.

// The reading of a packet, with the messages it showed.
struct Reading : PacketReading {
    explicit Reading(const Packet& packet)
        : PacketReading(packet.bytes(), kType,
                        packet.count.isEmpty() ? QString::number(packet.documents.size()) : packet.count)
    {
    }

    // The packet number; ReadingStopped passes.
    int read() { return print.read(reader()); }

    PeriodLists periods;
    Szv6Lists lists{periods};
    Szv6Print print{lists, periods};
};

QString describe(const TPeriodRow& r)
{
    return u"%1/%2 %3 %4-%5 %6 %7 %8 %9"_s.arg(r.npp)
        .arg(r.num_doc2)
        .arg(r.n_zap)
        .arg(dateToStr(r.d_beg), dateToStr(r.d_end))
        .arg(r.dop_stag)
        .arg(r.ter_us)
        .arg(r.koef)
        .arg(r.its_osn + u' ' + QString::number(r.par1) + u':' + QString::number(r.par2));
}

// Main periods are numbered across the packet; a period's preferential rows are the children
// its count names from the first ЛьготныйСтаж on, whatever their names, and carry its dates;
// without the count there are none.
TEST(Szv6Reading, PeriodsAreNumberedAcrossThePacket)
{
    const QString computedBoth = el(
        u"ИсчисляемыйСтаж"_s,
        el(u"ОснованиеИС"_s, u"ВОДОЛАЗ"_s)
            + el(u"ВыработкаКалендарная"_s, el(u"ВсеГоды"_s, u"9"_s) + el(u"ВсеМесяцы"_s, u"2"_s) + el(u"ВсеДни"_s, u"10"_s))
            + el(u"ВыработкаВчасах"_s, el(u"Часы"_s, u"120"_s) + el(u"Минуты"_s, u"30"_s)));
    Form first(u"ИВАНОВ"_s);
    first.periods =
        period(1, u"01.01.2011"_s, u"28.02.2011"_s,
               extras({el(u"НомерСтроки"_s, u"1"_s)
                           + el(u"ОсобенностиУчета"_s, el(u"ТерриториальныеУсловия"_s,
                                                           el(u"ОснованиеТУ"_s, u"РКС"_s) + el(u"Коэффициент"_s, u"1,15"_s))),
                       el(u"НомерСтроки"_s, u"2"_s)
                           + el(u"ОсобенностиУчета"_s, el(u"ТерриториальныеУсловия"_s,
                                                           el(u"ОснованиеТУ"_s, u"МКС"_s) + el(u"Коэффициент"_s, u"1.15"_s))
                                                           + computedBoth)}))
        + period(2, u"01.03.2011"_s, u"31.03.2011"_s);
    Form second(u"ПЕТРОВ"_s);
    // Preferential rows without their count: none are taken.
    second.periods = period(1, u"01.01.2011"_s, u"31.03.2011"_s,
                            el(u"ЛьготныйСтаж"_s, el(u"НомерСтроки"_s, u"1"_s) + el(u"ОснованиеТУ"_s, u"РКС"_s)));
    Form third(u"СИДОРОВ"_s);
    // The count takes the element after the preferential row too, and the walk of the main
    // periods stops at the first child of another name.
    third.periods = period(3, u"01.02.2011"_s, u"28.02.2011"_s,
                           el(u"КоличествоЛьготныхСоставляющих"_s, u"2"_s)
                               + el(u"ЛьготныйСтаж"_s, el(u"НомерСтроки"_s, u"1"_s))
                               + el(u"Прочее"_s, el(u"НомерСтроки"_s, u"7"_s) + el(u"ОснованиеТУ"_s, u"ЧАЭС"_s)))
                    + el(u"Прочее"_s, QString()) + period(4, u"01.03.2011"_s, u"31.03.2011"_s);

    Reading reading(Packet({first, second, third}));
    EXPECT_EQ(reading.read(), 5);
    EXPECT_TRUE(reading.shown.isEmpty()) << reading.shown.join(u'\n').toStdString();
    QStringList mains;
    for (const TPeriodRow& r : reading.periods.MainPeriods)
        mains << describe(r);
    EXPECT_EQ(mains, QStringList({u"1/1 1 01.01.2011-28.02.2011 0  0  0:0"_s, u"1/2 2 01.03.2011-31.03.2011 0  0  0:0"_s,
                                  u"2/3 1 01.01.2011-31.03.2011 0  0  0:0"_s,
                                  u"3/4 3 01.02.2011-28.02.2011 0  0  0:0"_s}));
    QStringList extraRows;
    for (const TPeriodRow& r : reading.periods.ExtraPeriods)
        extraRows << describe(r);
    EXPECT_EQ(extraRows, QStringList({u"1/1 1 01.01.2011-28.02.2011 1 РКС 1.15  0:0"_s,
                                      u"1/1 2 01.01.2011-28.02.2011 1 МКС 1.15 ВОДОЛАЗ 120:30"_s,
                                      u"3/4 1 01.02.2011-28.02.2011 1  0  0:0"_s,
                                      u"3/4 7 01.02.2011-28.02.2011 1 ЧАЭС 0  0:0"_s}));
    ASSERT_EQ(reading.lists.SpvRecords.size(), 3);
    EXPECT_EQ(reading.lists.SpvRecords[2].npp, 3);
    EXPECT_EQ(reading.print.formKind(), u"СЗВ-6-1"_s);
    EXPECT_DOUBLE_EQ(reading.print.totals().nakop, 3734.0);
    EXPECT_DOUBLE_EQ(reading.print.totals().str_upl, 12000.5);
}

// The document's fields as the table gives them: the kind of information by its exact word,
// texts cut to their widths, the address by its parts; bad values are told in reading order
// in the plain box and leave the field 0.
TEST(Szv6Reading, DocumentFieldsAndWarnings)
{
    Form form(u"КОНСТАНТИНОПОЛЬСКАЯ-ВОСКРЕСЕНСКАЯ-ПРЕОБ"_s);
    form.type = u"КОРРЕКТИРУЮЩАЯ"_s;
    form.corrected = el(u"Квартал"_s, u"2"_s) + el(u"Год"_s, u"2010"_s);
    Form bad(u"ПЕТРОВ"_s);
    bad.type = u"ИСХД"_s;
    bad.quarter = u"I"_s;
    bad.strah = u"1 000"_s;
    bad.address.clear();
    bad.periods = period(1, u"31.02.2011"_s, u"31.03.2011"_s,
                         extras({el(u"НомерСтроки"_s, u"x"_s) + el(u"Коэффициент"_s, u"1,1,5"_s)}));
    Form spv(u"СИДОРОВ"_s);
    spv.kind = u"СПВ-1"_s;
    spv.address.clear();
    spv.periods = el(u"ДатаСоставленияНа"_s, u"31.12.20100"_s);
    Reading reading(Packet({form, bad, spv}));
    reading.read();
    ASSERT_EQ(reading.lists.SpvRecords.size(), 3);
    const TSpv& r = reading.lists.SpvRecords[0];
    EXPECT_EQ(r.family, form.family.left(35));
    EXPECT_EQ(QStringList({r.vid_form, r.tip_sved, r.kateg, r.name, r.father, r.snils}),
              QStringList({u"СЗВ-6-1"_s, u"КОРР"_s, u"НР"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s}));
    EXPECT_EQ(QList<int>({r.period, r.kvartal, r.periodk, r.kvartalk}), QList<int>({2011, 1, 2010, 2}));
    EXPECT_EQ(QStringList({r.index, r.region, r.street, r.dom, r.gorod}),
              QStringList({u"183038"_s, u"МУРМАНСКАЯ ОБЛ"_s, u"ЛЕНИНА УЛ"_s, u"Д.5"_s, QString()}));
    EXPECT_EQ(QList<double>({r.strah, r.str_upl, r.nakop, r.nak_upl}), QList<double>({1000, 900, 300, 250}));
    EXPECT_EQ(r.d_zapol, QDate(2011, 4, 10));
    EXPECT_EQ(r.d_sostav, QDate()) << "a date not given stays blank";

    const TSpv& b = reading.lists.SpvRecords[1];
    EXPECT_EQ(b.tip_sved, QString()) << "the short word is no kind";
    EXPECT_EQ(b.kvartal, 0);
    EXPECT_EQ(b.strah, 0.0);
    EXPECT_EQ(reading.shown,
              QStringList({u"Предупреждение. Пустой или неправильный Квартал."_s,
                           u"Предупреждение. Не найден Адрес."_s,
                           u"Предупреждение. Пустые или неправильные Начисленные страховые взносы."_s,
                           u"Предупреждение. Пустая или неправильная Дата начала основного стажа."_s,
                           u"Предупреждение. Пустой или неправильный Номер записи льготной записи."_s,
                           u"Предупреждение. Пустой или неправильный Коэффициент льготной записи."_s}))
        << "an SPV-1 document without an address, or with a bad date made up to, is not told";
    EXPECT_EQ(reading.boxes, QList<PrintBox>(6, PrintBox::Plain));
    EXPECT_EQ(reading.lists.SpvRecords[2].d_sostav, QDate());
}


// ---------------------------------------------------------------------------------------------
// The print window.

// The print window over packet files of the program's PFR folder, printing with the program's
// templates; each preview is kept as its page texts.
class Szv6PrintTest : public PrintWindowFixture<testing::BaseFixture> {
protected:
    void SetUp() override
    {
        keepPrintPreviews();
        setTodayForTests(QDate(2011, 4, 15));
        signers = kTypedSigners;
    }

    using PrintWindowFixture::print;
    QList<QStringList> print(TfPrint_XML* window, const Packet& packet, int boxes = 0)
    {
        return print(window, writePacket(u"packet.xml"_s, packet.bytes()), boxes);
    }
};

// What each page of a preview is: the form, the list, the inventory or the label; a page
// without a title goes on the part before it.
QStringList parts(const QStringList& pages)
{
    const std::pair<QString, QString> kinds[] = {
        {u"Форма СЗВ-6-1"_s, u"СЗВ-6-1"_s}, {u"Форма СЗВ-6-2"_s, u"СЗВ-6-2"_s},    {u"Форма СПВ-1"_s, u"СПВ-1"_s},
        {u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ"_s, u"list"_s}, {u"Форма АДВ-6-3"_s, u"inventory"_s}, {u"ЭТИКЕТКА ПАЧКИ"_s, u"label"_s}};
    QStringList described;
    for (const QString& page : pages) {
        const auto kind = std::find_if(std::cbegin(kinds), std::cend(kinds),
                                       [&page](const auto& k) { return page.contains(k.first); });
        if (kind != std::cend(kinds))
            described << kind->second;
        else
            described << (described.isEmpty() ? u"other"_s : described.last());
    }
    return described;
}

// The parts of a preview in their order, each once.
QStringList sequence(const QStringList& pages)
{
    QStringList order;
    for (const QString& part : parts(pages)) {
        if (order.isEmpty() || order.last() != part)
            order << part;
    }
    return order;
}

// The lines of the pages of that part.
QStringList partLines(const QStringList& pages, const QString& part)
{
    const QStringList kinds = parts(pages);
    QStringList lines;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (kinds.at(i) == part)
            lines << pages.at(i).split(u'\n');
    }
    return lines;
}

qsizetype pagesWith(const QStringList& pages, const QString& text)
{
    return std::count_if(pages.cbegin(), pages.cend(), [&text](const QString& page) { return page.contains(text); });
}

// A period with one preferential row of territorial conditions whose coefficient is written so.
QString periodWithConditions(const QString& coefficient)
{
    return period(1, u"01.01.2011"_s, u"28.02.2011"_s,
                  extras({el(u"НомерСтроки"_s, u"1"_s)
                          + el(u"ОсобенностиУчета"_s,
                               el(u"ТерриториальныеУсловия"_s,
                                  el(u"ОснованиеТУ"_s, u"РКС"_s) + el(u"Коэффициент"_s, coefficient)))}));
}

// An SZV-6-1 packet prints its form with the periods of each person, the list, the ADV-6-3
// inventory with the packet's sums and the first document's marks, and the label; sums and
// coefficients are read whether written with a comma or a point.
TEST_F(Szv6PrintTest, Szv61PacketPrintsFormListInventoryAndLabel)
{
    TfPrint_XML* window = openWindow();
    for (const QString& written : {u"1,15"_s, u"1.15"_s}) {
        SCOPED_TRACE(written.toStdString());
        Form first(u"ИВАНОВ"_s);
        first.periods = periodWithConditions(written) + period(2, u"01.03.2011"_s, u"31.03.2011"_s);
        Form second(u"ПЕТРОВ"_s);
        second.type = u"КОРРЕКТИРУЮЩАЯ"_s;
        second.periods = period(1, u"01.02.2011"_s, u"31.03.2011"_s);
        Packet packet({first, second});
        packet.accrued = written;
        const QList<QStringList> previews = print(window, packet);
        EXPECT_TRUE(ui.boxes().shown().isEmpty());
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(sequence(previews[0]), QStringList({u"СЗВ-6-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
        // Each person shows only their own periods, each period only its own rows.
        const QStringList form = partLines(previews[0], u"СЗВ-6-1"_s);
        const QStringList periods = form.filter(QRegularExpression(u"^(\\d |)\\d\\d\\.\\d\\d\\.2011|^[А-Я]+ ИВАН "_s));
        EXPECT_EQ(periods, QStringList({u"ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"1 01.01.2011 28.02.2011"_s,
                                        u"01.01.2011 28.02.2011 РКС 1.15        "_s, u"2 01.03.2011 31.03.2011"_s,
                                        u"ПЕТРОВ ИВАН ИВАНОВИЧ"_s, u"1 01.02.2011 31.03.2011"_s}));
        expectLines(form, {u"Регистрационный номер в ПФР 087-001-000123"_s, u"Наименование (краткое) ВОЛГА"_s,
                           u"ИНН 5260000001 КПП 526001001 Код по ОКПО"_s, u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s,
                           u"ЗАМЕСТИТЕЛЬ ПЕТРОВ П.П."_s, u"Сумма 1000.00 300.00 900.00 250.00"_s});
        expectLines(partLines(previews[0], u"list"_s),
                    {u"1 112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"2 112-233-445 95 ПЕТРОВ ИВАН ИВАНОВИЧ"_s});
        expectLines(partLines(previews[0], u"inventory"_s),
                    {u"Номер пачки 5"_s, u"Категория застрахованных лиц (код) НР"_s,
                     u"Тип сведений (отметить знаком \"Х\"): X исходная корректирующая отменяющая"_s,
                     u"Индивидуальные сведения о начисленных и уплаченных страховых взносах на обязательное пенсионное "
                     u"страхование и страховом стаже застрахованного лица (СЗВ-6-1) 2"_s,
                     u"Иные входящие документы"_s, u"Итого сумма страховых взносов 1.15 3734.00 12000.50 3734.00"_s,
                     u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"Дата 15.04.2011"_s});
        expectLines(partLines(previews[0], u"label"_s),
                    {u"Регистрационный номер в ПФР 087-001-000123"_s, u"Наименование страхователя ООО ВОЛГА"_s,
                     u"Номер пачки 5"_s, u"Количество документов 2"_s,
                     u"Вид документов: X СЗВ-6-1 СЗВ-6-2 АДВ-6-2 СПВ-1"_s,
                     u"Тип сведений: X исходные корректирующие отменяющие"_s,
                     u"Исполнитель (должность, Ф.И.О., телефон) ИНСПЕКТОР КУЗНЕЦОВА К.К."_s});
    }
    window->leave();
}

// The inventory's period and corrected-period marks and the label's period come from the
// first document: half-years in 2010, quarters later; a period of 0 marks nothing. The list and
// the label of corrective and cancelling information name the corrected period in one line.
TEST_F(Szv6PrintTest, PeriodMarksComeFromTheFirstDocument)
{
    const QString reported = u"Отчетный период (отметить знаком \"Х\"):"_s;
    const struct {
        const char* name;
        QString type;
        QString quarter;
        QString year;
        QString corrected;
        QStringList inventory;
        QStringList label;
        QString named; // the corrected period on the list and the label
    } cases[] = {
        {"2011, quarter 3, corrective of 2010's second half",
         u"КОРРЕКТИРУЮЩАЯ"_s,
         u"3"_s,
         u"2011"_s,
         el(u"Квартал"_s, u"2"_s) + el(u"Год"_s, u"2010"_s),
         {u"Тип сведений (отметить знаком \"Х\"): исходная X корректирующая отменяющая"_s,
          u"2010 год: I полугодие II полугодие"_s,
          u"I квартал полугодие X 9 месяцев год Календарный год 2011"_s,
          u"I квартал полугодие 9 месяцев X год Календарный год 2010"_s},
         {u"Отчетный период 3 квартал 2011"_s, u"Тип сведений: исходные X корректирующие отменяющие"_s},
         u"Корректируемый отчетный период: 2 полугодие 2010"_s},
        {"2011, quarter 4, corrective of 2009's first quarter",
         u"ОТМЕНЯЮЩАЯ"_s,
         u"4"_s,
         u"2011"_s,
         el(u"Квартал"_s, u"1"_s) + el(u"Год"_s, u"2009"_s),
         {u"Тип сведений (отметить знаком \"Х\"): исходная корректирующая X отменяющая"_s,
          u"I квартал полугодие 9 месяцев X год Календарный год 2011"_s,
          u"X I квартал полугодие 9 месяцев год Календарный год 2009"_s},
         {u"Отчетный период 4 квартал 2011"_s, u"Тип сведений: исходные корректирующие X отменяющие"_s},
         u"Корректируемый отчетный период: 1 квартал 2009"_s},
        {"2010, first half",
         u"ИСХОДНАЯ"_s,
         u"1"_s,
         u"2010"_s,
         {},
         {u"2010 год: X I полугодие II полугодие"_s, u"I квартал полугодие 9 месяцев год Календарный год"_s},
         {u"Отчетный период 1 полугодие 2010"_s},
         {}},
        {"period 0",
         u"ИСХОДНАЯ"_s,
         u"0"_s,
         u"2011"_s,
         {},
         {u"2010 год: I полугодие II полугодие"_s, u"I квартал полугодие 9 месяцев год Календарный год 2011"_s},
         {u"Отчетный период"_s},
         {}},
    };
    TfPrint_XML* window = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form first(u"ИВАНОВ"_s);
        first.type = c.type;
        first.quarter = c.quarter;
        first.year = c.year;
        first.corrected = c.corrected;
        Form second(u"ПЕТРОВ"_s); // of its own period: not looked at
        second.quarter = u"2"_s;
        const QList<QStringList> previews = print(window, Packet({first, second}));
        ASSERT_EQ(previews.size(), 1);
        const QStringList inventory = partLines(previews[0], u"inventory"_s);
        ASSERT_TRUE(inventory.contains(reported));
        expectLines(inventory, c.inventory);
        expectLines(partLines(previews[0], u"label"_s), c.label);
        for (const QString& part : {u"list"_s, u"label"_s}) {
            EXPECT_EQ(partLines(previews[0], part).filter(u"Корректируемый"_s),
                      c.named.isEmpty() ? QStringList() : QStringList({c.named}))
                << part.toStdString();
        }
    }
    window->leave();
}

// An SPV-1 document carries no corrected period: corrective information corrects its own.
TEST_F(Szv6PrintTest, ACorrectiveSpv1PacketCorrectsItsOwnPeriod)
{
    Form spv(u"ИВАНОВ"_s);
    spv.kind = u"СПВ-1"_s;
    spv.type = u"КОРРЕКТИРУЮЩАЯ"_s;
    spv.quarter = u"2"_s;
    spv.year = u"2010"_s;
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = print(window, Packet({spv}));
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(sequence(previews[0]), QStringList({u"СПВ-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    const QStringList inventory = partLines(previews[0], u"inventory"_s);
    const qsizetype corrected = inventory.indexOf(u"Корректируемый отчетный период (отметить знаком \"Х\"):"_s);
    ASSERT_GE(corrected, 0) << inventory.join(u'\n').toStdString();
    EXPECT_EQ(inventory.value(corrected + 1), u"I квартал полугодие 9 месяцев X год Календарный год 2010"_s);
    for (const QString& part : {u"list"_s, u"label"_s})
        expectLines(partLines(previews[0], part), {u"Корректируемый отчетный период: 2 полугодие 2010"_s});
    window->leave();
}

// An SZV-6-2 packet prints no inventory; its label counts the form's pages over the
// documents. [Memory] Szv62p, true when missing, signs every page of the form.
TEST_F(Szv6PrintTest, Szv62LabelCountsTheFormPages)
{
    QList<Document> documents;
    for (int d = 0; d < 12; ++d) {
        Form form(u"ИВАНОВ"_s);
        form.kind = u"СЗВ-6-2"_s;
        for (int k = 1; k <= 20; ++k)
            form.periods += period(k, u"01.01.2011"_s, u"28.02.2011"_s);
        documents << Document(form);
    }
    TfPrint_XML* window = openWindow();
    const QList<QStringList> signedPages = print(window, Packet(documents));
    ASSERT_EQ(signedPages.size(), 1);
    QStringList expected(7, u"СЗВ-6-2"_s);
    expected << u"list"_s << u"label"_s;
    EXPECT_EQ(parts(signedPages[0]), expected);
    EXPECT_EQ(pagesWith(signedPages[0].mid(0, 7), u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s), 7);
    EXPECT_EQ(pagesWith(signedPages[0].mid(0, 7), u"Дата заполнения 10.04.2011"_s), 7);
    expectLines(partLines(signedPages[0], u"label"_s),
                {u"Количество документов 7/12"_s, u"Вид документов: СЗВ-6-1 X СЗВ-6-2 АДВ-6-2 СПВ-1"_s});

    ASSERT_TRUE(programContext().programIni().writeBool(u"Memory"_s, u"Szv62p"_s, false));
    const QList<QStringList> previews = print(window, Packet(documents));
    ASSERT_EQ(previews.size(), 1);
    const qsizetype formPages = parts(previews[0]).count(u"СЗВ-6-2"_s);
    EXPECT_EQ(parts(previews[0]).mid(formPages), QStringList({u"list"_s, u"label"_s}));
    EXPECT_EQ(pagesWith(previews[0].mid(0, formPages), u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s), 1);
    EXPECT_TRUE(previews[0].at(formPages - 1).contains(u"Дата заполнения 10.04.2011"_s));
    expectLines(partLines(previews[0], u"label"_s),
                {u"Количество документов "_s + QString::number(formPages) + u"/12"_s});
    window->leave();
}

// SZV-6-1 and SPV-1 forms print one a page, each signed and dated with its own fill date; a
// date the packet leaves out (the end of a period, SPV-1's date made up to) prints blank.
TEST_F(Szv6PrintTest, EachFormHasItsOwnPageSignersAndFillDate)
{
    const QString openPeriod = el(u"СтажевыйПериод"_s, el(u"НомерСтроки"_s, u"1"_s)
                                                        + el(u"ДатаНачалаПериода"_s, u"01.01.2011"_s));
    TfPrint_XML* window = openWindow();
    for (const QString& kind : {u"СЗВ-6-1"_s, u"СПВ-1"_s}) {
        SCOPED_TRACE(kind.toStdString());
        Form first(u"ИВАНОВ"_s);
        first.kind = kind;
        first.periods = openPeriod;
        Form second(u"ПЕТРОВ"_s);
        second.kind = kind;
        second.filled = u"12.04.2011"_s;
        const QList<QStringList> previews = print(window, Packet({first, second}));
        EXPECT_TRUE(ui.boxes().shown().isEmpty()) << boxesShown().join(u'\n').toStdString();
        ASSERT_EQ(previews.size(), 1);
        QStringList formPages;
        const QStringList kinds = parts(previews[0]);
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            if (kinds.at(i) == kind)
                formPages << previews[0].at(i);
        }
        expectSignedFormPages(previews[0], formPages,
                              {{u"ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"Дата заполнения 10.04.2011"_s},
                               {u"ПЕТРОВ ИВАН ИВАНОВИЧ"_s, u"Дата заполнения 12.04.2011"_s}},
                              {u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"ЗАМЕСТИТЕЛЬ ПЕТРОВ П.П."_s});
        if (kind == u"СЗВ-6-1"_s)
            expectLines(formPages.value(0).split(u'\n'), {u"1 01.01.2011"_s});
        else
            expectLines(formPages.value(0).split(u'\n'), {u"Дата составления на"_s});
    }
    window->leave();
}

// SPV-1 documents need no address; an SZV-6 document without one is told and still prints.
// The SPV-1 inventory names its documents among the other ones; its label marks both SPV-1
// boxes.
TEST_F(Szv6PrintTest, AddressesAreAskedOfSzv6DocumentsOnly)
{
    Form spv(u"ИВАНОВ"_s);
    spv.kind = u"СПВ-1"_s;
    spv.address.clear();
    spv.quarter = u"2"_s;
    spv.year = u"2010"_s;
    spv.periods = el(u"ДатаСоставленияНа"_s, u"31.12.2010"_s);
    Form secondSpv = spv;
    secondSpv.family = u"ПЕТРОВ"_s;
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = print(window, Packet({spv, secondSpv}));
    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << boxesShown().join(u'\n').toStdString();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(sequence(previews[0]), QStringList({u"СПВ-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    expectLines(partLines(previews[0], u"СПВ-1"_s), {u"Дата составления на 31.12.2010"_s});
    expectLines(partLines(previews[0], u"inventory"_s),
                {u"Иные входящие документы: Сведения о начисленных, уплаченных страховых взносах ЗЛ для установления "
                 u"трудовой пенсии СПВ-1 2"_s,
                 u"2010 год: I полугодие X II полугодие"_s});
    expectLines(partLines(previews[0], u"label"_s),
                {u"Отчетный период 2 полугодие 2010"_s, u"Вид документов: СЗВ-6-1 СЗВ-6-2 АДВ-6-2 X СПВ-1"_s,
                 u"X для установления трудовой пенсии"_s});

    Form szv(u"СИДОРОВ"_s);
    szv.address.clear();
    const QList<QStringList> told = print(window, Packet({szv}), 1);
    EXPECT_EQ(boxesShown(), QStringList{warningList({u"Документ 1: Предупреждение. Не найден Адрес."_s})});
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(sequence(told[0]), QStringList({u"СЗВ-6-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    window->leave();
}

// A large packet without addresses asks no box per document: one box lists the first warnings,
// each with its document, and counts the rest; the packet prints.
TEST_F(Szv6PrintTest, WarningsOfALargePacketComeInOneBox)
{
    Form form(u"ИВАНОВ"_s);
    form.address.clear();
    const int documents = 1000;
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = print(window, Packet(QList<Document>(documents, Document(form))), 1);
    ASSERT_EQ(ui.boxes().shown().size(), 1) << "one box for the whole packet";
    const QStringList lines = ui.boxes().shown()[0].text.split(u'\r');
    ASSERT_EQ(lines.size(), ReadingWarnings::kShownLines + 2) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.first(), u"Предупреждения при чтении пачки (1000):"_s);
    EXPECT_EQ(lines[1], u"Документ 1: Предупреждение. Не найден Адрес."_s);
    EXPECT_EQ(lines[ReadingWarnings::kShownLines], u"Документ 20: Предупреждение. Не найден Адрес."_s);
    EXPECT_EQ(lines.last(), u"... и ещё 980."_s);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(sequence(previews[0]), QStringList({u"СЗВ-6-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    window->leave();
}

// The form kind is that of the last document that has one; a kind of no form prints the list
// and the label alone, and a packet without documents too, with no marks; earlier pages never
// stay.
TEST_F(Szv6PrintTest, TheLastFormKindChoosesTheTemplates)
{
    Form last(u"СИДОРОВ"_s);
    last.kind = u"СЗВ-6-2"_s;
    Form unknown(u"ИВАНОВ"_s);
    unknown.kind = u"СЗВ-6-9"_s;
    const struct {
        const char* name;
        Packet packet;
        QStringList parts;
        QStringList label;
    } cases[] = {
        {"last SZV-6-2",
         Packet({Form(u"ИВАНОВ"_s), Form(u"ПЕТРОВ"_s), last}),
         {u"СЗВ-6-2"_s, u"list"_s, u"label"_s},
         {u"Количество документов 1/3"_s, u"Вид документов: СЗВ-6-1 X СЗВ-6-2 АДВ-6-2 СПВ-1"_s,
          u"Отчетный период 1 квартал 2011"_s}},
        {"no form", Packet({unknown}), {u"list"_s, u"label"_s}, {u"Количество документов 1"_s}},
        {"no documents",
         Packet(),
         {u"list"_s, u"label"_s},
         {u"Количество документов 0"_s, u"Отчетный период"_s, u"Вид документов: СЗВ-6-1 СЗВ-6-2 АДВ-6-2 СПВ-1"_s,
          u"Тип сведений: исходные корректирующие отменяющие"_s, u"для установления трудовой пенсии"_s}},
    };
    TfPrint_XML* window = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(print(window, Packet({Form(u"ЯКОВЛЕВ"_s)})).size(), 1);
        const QList<QStringList> previews = print(window, c.packet);
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(sequence(previews[0]), c.parts);
        EXPECT_FALSE(previews[0].join(u'\n').contains(u"ЯКОВЛЕВ"_s));
        expectLines(partLines(previews[0], u"label"_s), c.label);
    }
    window->leave();
}

// A packet that cannot be read to its end prints nothing: its message is shown and the
// window is usable again.
TEST_F(Szv6PrintTest, BrokenPacketsStopWithNothingPrinted)
{
    Packet badCount({Form(u"ИВАНОВ"_s)});
    badCount.count = u"abc"_s;
    Packet third({Form(u"ИВАНОВ"_s), Form(u"ПЕТРОВ"_s)});
    third.count = u"3"_s;
    Packet misnamed({Form(u"ИВАНОВ"_s), Document(Form(u"ПЕТРОВ"_s).body(), u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ"_s)});
    Form wordCount(u"ИВАНОВ"_s);
    wordCount.periods = period(1, u"01.01.2011"_s, u"31.03.2011"_s,
                               extras({el(u"НомерСтроки"_s, u"1"_s)}, u"один"_s));
    Form tooMany(u"ИВАНОВ"_s);
    tooMany.periods = period(1, u"01.01.2011"_s, u"31.03.2011"_s,
                             extras({el(u"НомерСтроки"_s, u"1"_s)}, u"3"_s));
    const QString badExtras =
        u"TfWarning: Ошибка. Пустое или неправильное значение КоличествоЛьготныхСоставляющих. Обработка прекращена."_s;
    const struct {
        const char* name;
        Packet packet;
        QString message;
    } cases[] = {
        {"count", badCount, u"TfWarning: Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s},
        {"3 announced", third, u"message: Ошибка. Не найден тэг для 3 индивидуальных сведений. Обработка прекращена."_s},
        {"misnamed", misnamed, u"message: Ошибка. Не найден тэг для 2 индивидуальных сведений. Обработка прекращена."_s},
        {"preferential count", Packet({wordCount}), badExtras},
        {"more preferential rows than there are", Packet({tooMany}), badExtras},
    };
    TfPrint_XML* window = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(print(window, c.packet, 1).isEmpty());
        EXPECT_EQ(boxesShown(), QStringList{c.message});
    }
    window->leave();
}

// A template missing from the report folder stops the print with its name and gives the
// window back.
TEST_F(Szv6PrintTest, AMissingTemplateIsTold)
{
    TfPrint_XML* window = openWindow();
    for (const QString& name : {u"pszv-6-1.fr3"_s, u"pAdv-6-3.fr3"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(base.reportPath()).filePath(name);
        const QString kept = path + u".kept"_s;
        ASSERT_TRUE(QFile::rename(path, kept));
        EXPECT_TRUE(print(window, Packet({Form(u"ИВАНОВ"_s)}), 1).isEmpty());
        EXPECT_EQ(boxesShown(), QStringList{u"TfWarning: Не найден файл шаблона "_s + name});
        ASSERT_TRUE(QFile::rename(kept, path));
    }
    window->leave();
}

// A packet the SZV-6 export window wrote prints the values it holds.
TEST_F(Szv6PrintTest, APacketOfTheExportWindowPrintsWhatItHolds)
{
    writeEmployer(base.databaseIni());
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2011"_s, u"4"_s));
    writeExampleForms(Szv6Rows(base.databasePath()));
    TfV_szv6* exporter = ui.open<TfV_szv6>();
    UiHarness::setText(exporter, u"RzComboBox3"_s, u"2011"_s);
    UiHarness::setText(exporter, u"Period"_s, u"1"_s);
    UiHarness::setText(exporter, u"RzComboBox6"_s, u"ВСЕ"_s);
    UiHarness::setText(exporter, u"RzSpinEdit2"_s, u"2"_s);
    UiHarness::click(exporter, u"RzBitBtn2"_s);
    const QString out = QDir(ui.programDir()).filePath(u"out"_s);
    ASSERT_TRUE(QDir().mkpath(out));
    ui.boxes().push(box::all);
    ui.dialogs().push(out);
    ui.boxes().push(box::accept);
    UiHarness::click(exporter, u"RzBitBtn7"_s);
    exporter->leave();
    UiHarness::settle();
    const QStringList files = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 8);

    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = print(window, QDir(out).filePath(files[0]));
    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << boxesShown().join(u'\n').toStdString();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(sequence(previews[0]), QStringList({u"СЗВ-6-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    expectLines(partLines(previews[0], u"СЗВ-6-1"_s),
                {u"ЁЛКИНА ЕЛЕНА ЕГОРОВНА"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"Сумма 12345.67 3703.70 12345.67 3703.70"_s,
                 u"1 01.01.2011 28.02.2011"_s, u"2 01.03.2011 31.03.2011"_s});
    expectLines(partLines(previews[0], u"inventory"_s),
                {u"Номер пачки 5"_s, u"Итого сумма страховых взносов 12446.00 3734.00 12446.00 3734.00"_s});
    expectLines(partLines(previews[0], u"label"_s), {u"Номер пачки 5"_s, u"Количество документов 2"_s});
    window->leave();
}

} // namespace
} // namespace vorn::test::szv6_print_test
