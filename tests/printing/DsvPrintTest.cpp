/*
 * Reads DSV-1 applications and DSV-3 registers out of XML packets built in memory, and prepares
 * the print templates from a folder on disk. The text helpers compose a packet, Reading parses it
 * and adds the header a caller would already have, and its reader() goes to readDsv1 or readDsv3,
 * which fill records. Bad input shows itself in one of two ways: a message collected in
 * Reading::shown while the reading goes on, or a thrown ReadingStopped that ends it. The field
 * lookups by name are checked on the records just read, and the last test needs the report folder
 * beside the test program.
 */
#include "printing/DsvPrint.h"

#include "platform/report/Report.h"
#include "platform/report/UserDataset.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace dsv_print_test {
namespace {

// Each name serves twice, as the element name of the documents in packet() and as the DocType of
// the header. The two have to agree letter for letter, since a document element in another case
// stops the reading.
const QString kDsv1Type = u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s;
const QString kDsv3Type = u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s;

// Puts the XML declaration in front, so callers pass just the root element. A parse error is
// recorded with EXPECT, because ASSERT cannot be used in a function that returns a value; the test
// then goes on with whatever was loaded.
XmlDocument parse(const QString& text)
{
    XmlDocument doc;
    const XmlStatus status =
        doc.loadBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text.toUtf8(), u"test.xml"_s);
    EXPECT_TRUE(status) << status.error.toStdString();
    return doc;
}

// A packet of the type: the inventory (with what it is given) and the documents.
QString packet(const QString& type, const QString& inventory, const QStringList& documents)
{
    // The inventory is the first child of the packet element and the documents follow it, so
    // document 1 is the second child. The texts are pasted in as they stand, which lets callers
    // pass nested elements.
    QString text = u"<ФайлПФР><ПачкаВходящихДокументов><ВХОДЯЩАЯ_ОПИСЬ>"_s + inventory + u"</ВХОДЯЩАЯ_ОПИСЬ>"_s;
    for (const QString& body : documents)
        text += u'<' + type + u'>' + body + u"</"_s + type + u'>';
    return text + u"</ПачкаВходящихДокументов></ФайлПФР>"_s;
}

QString person(const QString& family, const QString& snils)
{
    return u"<СтраховойНомер>"_s + snils + u"</СтраховойНомер><ФИО><Фамилия>"_s + family
           + u"</Фамилия><Имя>ИВАН</Имя><Отчество>ИВАНОВИЧ</Отчество></ФИО>"_s;
}

// The reading of a packet, with the messages it showed.
struct Reading {
    // The count is given apart from the text, so a test can announce more documents than the
    // packet holds.
    Reading(const QString& text, const QString& type, int count) : doc(parse(text))
    {
        header.DocType = type;
        header.DocCount = QString::number(count);
    }

    PacketReader reader()
    {
        // The callback keeps a pointer to this Reading, so the Reading has to stay in place for as
        // long as the reader is used. The kind of box is dropped here; the tests of this part
        // compare the texts alone.
        return PacketReader(doc, header, [this](const QString& text, PrintBox) { shown << text; });
    }

    XmlDocument doc;
    TPacketHeader header;
    QStringList shown;
};

QString address(const QString& parts)
{
    // The address element is itself the root, so dsv1Address is tried without a document around
    // it.
    const XmlDocument doc = parse(u"<АдресМестаЖительства>"_s + parts + u"</АдресМестаЖительства>"_s);
    return dsv1Address(doc.root());
}

TEST(Dsv1Print, AddressIsComposedOnOneLine)
{
    // Parts are joined with a comma and a space. A region, town or street is its name, a space and
    // its abbreviation, while a house or flat puts a dot after the abbreviation: Д and 1 give
    // "Д.1". In the case of parts without values the empty district disappears, " Г " is trimmed
    // to "Г", the house without a number keeps its dot as "Д.", and the building without an
    // abbreviation is the bare "2", which makes "Г, Д., 2".
    const struct {
        const char* what;
        QString parts;
        QString expected;
    } cases[] = {
        {"the example",
         u"<Индекс>101000</Индекс>"
         u"<Регион><ГеографическоеНазвание>МОСКВА</ГеографическоеНазвание><Сокращение>Г</Сокращение></Регион>"
         u"<Улица><ГеографическоеНазвание>ТВЕРСКАЯ</ГеографическоеНазвание><Сокращение>УЛ</Сокращение></Улица>"
         u"<Дом><Сокращение>Д</Сокращение><Номер>1</Номер></Дом>"
         u"<Квартира><Сокращение>КВ</Сокращение><Номер>3</Номер></Квартира>"_s,
         u"101000, МОСКВА Г, ТВЕРСКАЯ УЛ, Д.1, КВ.3"_s},
        {"index and a bare flat number", u"<Индекс>101000</Индекс><Квартира><Номер>3</Номер></Квартира>"_s,
         u"101000, 3"_s},
        {"a region of its name only",
         u"<Регион><ГеографическоеНазвание>МОСКВА</ГеографическоеНазвание></Регион>"_s, u"МОСКВА"_s},
        {"parts without values are left out",
         u"<Район/><Город><Сокращение> Г </Сокращение></Город><Дом><Сокращение>Д</Сокращение></Дом>"
         u"<Корпус><Номер> 2 </Номер></Корпус>"_s,
         u"Г, Д., 2"_s},
        {"an index over empty parts",
         u"<Индекс>603105</Индекс><Регион/><Район/><Город/><НаселенныйПункт/><Улица/><Дом/><Корпус/>"
         u"<Квартира/>"_s,
         u"603105"_s},
        {"none", QString(), QString()},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since the assertions of the loop share their source
        // lines.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(address(c.parts), c.expected);
    }
}

TEST(Dsv1Print, ApplicationsAreReadInPacketOrderAndCutToTheirWidths)
{
    // Forty letters against a family width of 35, so five have to go.
    const QString longName = u"Щ"_s.repeated(40);
    Reading reading(packet(kDsv1Type, u"<НомерПачки><Основной>5</Основной></НомерПачки>"_s,
                           {u"<НаименованиеТерриториальногоОрганаПФР>УПФР В Г. КСТОВО</НаименованиеТерриториальногоОрганаПФР>"_s
                                + person(longName, u"112-233-445 95"_s)
                                + u"<АдресМестаЖительства><Индекс>603000</Индекс></АдресМестаЖительства>"
                                  u"<Удостоверитель>НОТАРИУС</Удостоверитель>"
                                  u"<ДатаЗаполнения>05.03.2026 10:15:00</ДатаЗаполнения>"_s,
                            person(u"ПЕТРОВ"_s, u"000-000-000 00"_s)
                                + u"<ДатаЗаполнения>5 марта</ДатаЗаполнения>"_s}),
                    kDsv1Type, 2);
    // The list starts with a leftover record. Two records at the end, with the first one
    // overwritten, show that the reading replaces the list and does not append to it.
    QList<TDsv1> records(1);
    records[0].family = u"ОТ ПРОШЛОГО РАЗА"_s;
    // The result is the packet number, taken here from Основной in the inventory; the number of
    // records has to be asked of the list.
    EXPECT_EQ(readDsv1(reading.reader(), records), 5);
    // ASSERT and not EXPECT, because the lines below index both records and would run past the end
    // of a shorter list.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].family, u"Щ"_s.repeated(35));
    EXPECT_EQ(records[0].name, u"ИВАН"_s);
    EXPECT_EQ(records[0].father, u"ИВАНОВИЧ"_s);
    EXPECT_EQ(records[0].snils, u"112-233-445 95"_s);
    EXPECT_EQ(records[0].pfr, u"УПФР В Г. КСТОВО"_s);
    EXPECT_EQ(records[0].adres, u"603000"_s);
    EXPECT_EQ(records[0].certifier, u"НОТАРИУС"_s);
    // The source text carries a time as well, 10:15:00, so the field is compared by its date part.
    EXPECT_EQ(records[0].d_zay.date(), QDate(2026, 3, 5));
    // The second application has no office and no address: nothing of the first carries over.
    EXPECT_EQ(records[1].pfr, QString());
    EXPECT_EQ(records[1].adres, QString());
    EXPECT_FALSE(records[1].d_zay.isValid()); // a date that does not convert is no message
    EXPECT_EQ(reading.shown, QStringList());

    // Fields are looked up whatever the case of the name: D_ZAY finds d_zay and Adres finds adres.
    // The date comes out as a plain QDate without its time. A name that is no field gives nullopt,
    // which a caller can tell from a field with an empty value.
    EXPECT_EQ(dsv1Value(records[0], u"D_ZAY"_s), QVariant(QDate(2026, 3, 5)));
    EXPECT_EQ(dsv1Value(records[0], u"Adres"_s), QVariant(u"603000"_s));
    EXPECT_EQ(dsv1Value(records[0], u"sum"_s), std::nullopt);
}

TEST(Dsv1Print, MissingOrMisnamedDocumentStopsTheReading)
{
    // The number in the message is the position of the document that could not be taken, counted
    // from 1 without the inventory.
    const QString stop2 = u"Нарушена структура файла!\rНе ображен тэг для 2 ДСВ-1.\rОбработка прекращена."_s;
    // The first case announces two documents and holds one. The second has an element in the
    // second place, but its name is in lower case, and that counts as absent. The third has no
    // packet element and stops with the message for document 1 even though its count is 0, so a
    // zero count does not excuse the packet element.
    const struct {
        const char* what;
        QString text;
        int count;
        QString message;
    } cases[] = {
        {"misnamed second", packet(kDsv1Type, {}, {person(u"А"_s, {})}) + QString(), 2, stop2},
        {"lower-case second",
         packet(kDsv1Type, {}, {person(u"А"_s, {})}).replace(u"</ПачкаВходящихДокументов>"_s,
                                                             u"<"_s + kDsv1Type.toLower() + u"/></ПачкаВходящихДокументов>"_s),
         2, stop2},
        {"no packet element", u"<ФайлПФР><ВХОДЯЩАЯ_ОПИСЬ/></ФайлПФР>"_s, 0,
         u"Нарушена структура файла!\rНе ображен тэг для 1 ДСВ-1.\rОбработка прекращена."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reading reading(c.text, kDsv1Type, c.count);
        QList<TDsv1> records;
        try {
            readDsv1(reading.reader(), records);
            // Reached when readDsv1 returns normally; without it a reading that fails to stop
            // would pass the test unnoticed.
            ADD_FAILURE() << "read on";
        } catch (const ReadingStopped& stop) {
            EXPECT_EQ(stop.text, c.message);
            EXPECT_EQ(stop.box, PrintBox::Warning);
        }
    }
}

TEST(Dsv3Print, RegisterIsReadFromTheInventoryAndBadValuesAreWarned)
{
    // The order number has 24 digits, four more than the register keeps, and the sums use a dot as
    // the decimal separator.
    const QString inventory = u"<ДатаСоставления>14.12.2026</ДатаСоставления>"
                              u"<РеестрДСВ><ДатаПоручения>01.12.2026</ДатаПоручения>"
                              u"<НомерПоручения>123456789012345678901234</НомерПоручения>"
                              u"<ДатаИсполненияПоручения>03.12.2026</ДатаИсполненияПоручения>"
                              u"<СуммаДСВРаботника>1000.00</СуммаДСВРаботника>"
                              u"<СуммаДСВРаботодателя>250.50</СуммаДСВРаботодателя></РеестрДСВ>"_s;
    // The first person's employer sum has a decimal comma and the second person's employee sum is
    // not a number, so each is warned about. The second person has no employer sum element, which
    // brings no message: the warning is for a value that is present and does not convert. The
    // inventory gives no packet number, hence the result of 0.
    Reading reading(packet(kDsv3Type, inventory,
                           {person(u"ИВАНОВ"_s, u"112-233-445 95"_s)
                                + u"<СуммаДСВРаботника>500.25</СуммаДСВРаботника>"
                                  u"<СуммаДСВРаботодателя>12,5</СуммаДСВРаботодателя>"_s,
                            person(u"ПЕТРОВ"_s, {}) + u"<СуммаДСВРаботника>abc</СуммаДСВРаботника>"_s}),
                    kDsv3Type, 2);
    TDsv3 register_;
    // A leftover value that the reading has to overwrite with 1000.00 from the inventory.
    register_.sum1 = 99;
    QList<TDsv3zl> persons;
    EXPECT_EQ(readDsv3(reading.reader(), register_, persons), 0);
    EXPECT_EQ(register_.d_reestr, QDate(2026, 12, 14));
    EXPECT_EQ(register_.d_pl, QDate(2026, 12, 1)); // the order's date
    EXPECT_EQ(register_.d_isp, QDate(2026, 12, 3));
    // Cut to the first 20 of its 24 digits.
    EXPECT_EQ(register_.nom_pl, u"12345678901234567890"_s);
    EXPECT_EQ(register_.sum1, 1000.0);
    EXPECT_EQ(register_.sum2, 250.5);
    ASSERT_EQ(persons.size(), 2);
    EXPECT_EQ(persons[0].family, u"ИВАНОВ"_s);
    EXPECT_EQ(persons[0].sum1zl, 500.25);
    // A sum that does not convert becomes zero, and the person stays in the list.
    EXPECT_EQ(persons[0].sum2zl, 0.0);
    EXPECT_EQ(persons[1].sum1zl, 0.0);
    // The messages come in the order of the persons, so the first is from ИВАНОВ and the second
    // from ПЕТРОВ.
    EXPECT_EQ(reading.shown, (QStringList{u"Пустая или неверная\rСумма ДСВ работодателя."_s,
                                          u"Пустая или неверная\rСумма ДСВ работника."_s}));

    // The register's total is its own two sums, not the persons'.
    EXPECT_EQ(dsv3Value(register_, &persons[0], u"SUM"_s), QVariant(1250.5));
    // The person may be null. The register's own fields are still found then, while a person's
    // field such as family gives nullopt.
    EXPECT_EQ(dsv3Value(register_, nullptr, u"d_pl"_s), QVariant(QDate(2026, 12, 1)));
    EXPECT_EQ(dsv3Value(register_, nullptr, u"family"_s), std::nullopt);
    EXPECT_EQ(dsv3Value(register_, &persons[1], u"family"_s), QVariant(u"ПЕТРОВ"_s));
}

TEST(Dsv3Print, RegisterDatesFallBackAndMissingTotalsStop)
{
    // The composition date has dashes where dots are expected, so it is warned about and left
    // invalid. The order has its own date but no execution date, and that absence is silent. The
    // employee total is present but empty and is warned about; the employer total is absent and is
    // not.
    Reading orderOnly(packet(kDsv3Type,
                             u"<ДатаСоставления>14-12-2026</ДатаСоставления><РеестрДСВ>"
                             u"<ДатаПоручения>01.12.2026</ДатаПоручения>"
                             u"<СуммаДСВРаботника></СуммаДСВРаботника></РеестрДСВ>"_s,
                             {}),
                      kDsv3Type, 0);
    TDsv3 register_;
    QList<TDsv3zl> persons;
    readDsv3(orderOnly.reader(), register_, persons);
    EXPECT_EQ(register_.d_pl, QDate(2026, 12, 1));
    EXPECT_FALSE(register_.d_isp.isValid());
    EXPECT_FALSE(register_.d_reestr.isValid());
    EXPECT_EQ(orderOnly.shown, (QStringList{u"Пустая или неверная\rДата составленя реестра."_s,
                                            u"Пустая или неверная\rОбщая сумма ДСВ работника."_s}));

    // The date is good and one person is present, but the inventory has no РеестрДСВ element. That
    // ends the reading, where a bad value inside the element would merely be warned about.
    Reading noTotals(packet(kDsv3Type, u"<ДатаСоставления>14.12.2026</ДатаСоставления>"_s,
                            {person(u"ИВАНОВ"_s, {})}),
                     kDsv3Type, 1);
    try {
        readDsv3(noTotals.reader(), register_, persons);
        ADD_FAILURE() << "read on";
    } catch (const ReadingStopped& stop) {
        EXPECT_EQ(stop.text, u"Нарушена структура файла!\rНе обнаружен тэг РеестрДСВ.\rОбработка прекращена."_s);
    }
    // The person in the packet leaves no record, because the reading was stopped.
    EXPECT_TRUE(persons.isEmpty());
}

TEST(PrintTemplates, MissingTemplateOrTextObjectEndsTheRun)
{
    const QString folder = QDir(test::programDir()).filePath(u"report"_s);
    Report report;
    UserDataset rows;
    // The report is given the address of rows, and the same object is handed to prepareTemplates,
    // so both work on one dataset.
    report.setDataset(u"UserData"_s, &rows);
    PrintRun run;
    // Zero documents, in line with the empty lists passed to dsv1Templates below.
    run.header.DocCount = u"0"_s;
    run.packetNumber = 4;
    prepareTemplates(report, rows, folder, dsv1Templates(run, {}, {}));
    EXPECT_EQ(report.pageCount(), 4); // form, list, inventory and label, with no persons
    // The label is the last step, so its text is the last of the page texts.
    const QString label = report.pageTexts().constLast();
    EXPECT_TRUE(label.contains(u'X'));

    TemplateStep missingTemplate;
    missingTemplate.templateName = u"pНетТакого.fr3"_s;
    TemplateStep missingMemo;
    missingMemo.templateName = u"PDSV-1-OP.fr3"_s; // found whatever its case
    // The message below names memo777, although memo9 is listed with it: an object the template
    // does have raises no complaint.
    missingMemo.memos = {{u"memo9"_s, u"1"_s}, {u"memo777"_s, u"2"_s}};
    const struct {
        QList<TemplateStep> steps;
        QString message;
    } cases[] = {
        {{missingTemplate}, u"Не найден файл шаблона pНетТакого.fr3"_s},
        {{missingMemo}, u"В шаблоне PDSV-1-OP.fr3 нет объекта memo777"_s},
    };
    // Both cases run on the report that has already prepared pages, and the second follows a run
    // that ended in an exception.
    for (const auto& c : cases) {
        try {
            prepareTemplates(report, rows, folder, c.steps);
            ADD_FAILURE() << "printed";
        } catch (const ReadingStopped& stop) {
            EXPECT_EQ(stop.text, c.message);
        }
    }
}

} // namespace
} // namespace dsv_print_test
