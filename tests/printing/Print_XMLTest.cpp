/*
 * Checks the print window from choosing a packet file to the printed text, with packets built as
 * XML strings and encoded in Windows-1251. A test changes a sample packet, has it written into the
 * PFR folder, chooses it through the window and prints it. The preview interceptor installed in
 * SetUp turns the resulting report into page texts, and the tests compare those texts with literal
 * lines. Messages are answered from a queue filled before the click that raises them, and the
 * boxes shown are compared afterwards. Choosing and printing each clear the record of boxes first,
 * so a comparison covers the latest step alone.
 */
#include "printing/Print_XML.h"

#include "export2010/XML_edit.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "tests/applications/ApplicationFixture.h"
#include "tests/printing/PrintWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::print_xml_test {
namespace {

using testing::UiHarness;
using Kind = ApplicationKind;

// The two types serve twice: as the text of ТипДокумента and, in capitals, as the element name of
// a document that gives no name of its own.
const QString kDsv1Type = u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s;
const QString kDsv3Type = u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s;

// A packet file in the layout the DSV-1 and DSV-3 exports write; `count` is the number of
// documents when empty.
struct Packet {
    // May be in any case, because packetXml uses it unchanged here and in capitals for the
    // document elements. The lower-case sample therefore still has document elements in capitals.
    QString type = kDsv1Type; // as written in ТипДокумента
    // May be empty; the packet then announces 0 documents unless `count` says otherwise.
    QList<PacketDocument> documents;
    // Kept as text so that a test can announce a count that is no number, such as "abc", or one
    // that differs from the documents written, such as 3 over two documents.
    QString count;
    // Holds markup, not plain text, so that a test can add ПоПодразделению beside Основной or
    // leave that element empty.
    QString number = u"<Основной>00005</Основной>"_s; // the content of НомерПачки; none when empty
    QString inventory = u"ВХОДЯЩАЯ_ОПИСЬ"_s;
    // A complete element with its indentation and line end; when empty, the inventory has no
    // РеестрДСВ at all.
    QString registerTotals; // РеестрДСВ of a DSV-3 inventory
    // Used for both the opening and the closing tag, so a changed root still gives well-formed
    // XML.
    QString root = u"ФайлПФР"_s;
};

// The values are inserted as markup without escaping, so a caller must pass text that is already
// valid XML. A test that needs a broken packet breaks it through the fields or edits the returned
// bytes.
QByteArray packetXml(const Packet& p)
{
    QString documents;
    // The inventory itself holds number 1 in the packet, and the increment comes before the use,
    // so the first document is written as 2 and the second as 3.
    int position = 1;
    for (const PacketDocument& d : p.documents) {
        // A document's own name is used exactly as given, without a change of case, which lets a
        // test write a wrong or lower-case element among correct ones.
        const QString name = d.name.isEmpty() ? p.type.toUpper() : d.name;
        documents += u"    <%1>\n      <НомерВпачке>%2</НомерВпачке>\n%3    </%1>\n"_s.arg(name, QString::number(++position),
                                                                                          d.body);
    }
    const QString count = p.count.isEmpty() ? QString::number(p.documents.size()) : p.count;
    // An empty number drops the whole НомерПачки element instead of writing an empty one; the two
    // inputs are different cases for the reader.
    const QString number = p.number.isEmpty() ? QString() : u"      <НомерПачки>"_s + p.number + u"</НомерПачки>\n"_s;
    // One call of arg with seven values fills the places in a single pass, so a percent sign
    // inside a document or a name is not taken for another place. %1 and %2 occur twice each, in
    // the opening and the closing tags of the root and the inventory.
    const QString text =
        u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<%1>\n"
        u"  <ИмяФайла>PFR-700-Y-2011-ORG-087-001-000123-DCK-00005-DPT-000000-DCK-00000.XML</ИмяФайла>\n"
        u"  <ЗаголовокФайла>\n    <ВерсияФормата>07.00</ВерсияФормата>\n    <ТипФайла>ВНЕШНИЙ</ТипФайла>\n"
        u"    <ИсточникДанных>СТРАХОВАТЕЛЬ</ИсточникДанных>\n  </ЗаголовокФайла>\n"
        u"  <ПачкаВходящихДокументов Окружение=\"В составе файла\" Стадия=\"До обработки\">\n"
        u"    <%2>\n      <НомерВпачке>1</НомерВпачке>\n      <ТипВходящейОписи>ОПИСЬ ПАЧКИ</ТипВходящейОписи>\n"
        u"      <СоставительПачки>\n        <НалоговыйНомер>\n          <ИНН>5260000001</ИНН>\n"
        u"          <КПП>526001001</КПП>\n        </НалоговыйНомер>\n"
        u"        <НаименованиеОрганизации>ООО \"ВОЛГА &amp; К\"</НаименованиеОрганизации>\n"
        u"        <НаименованиеКраткое>ВОЛГА</НаименованиеКраткое>\n"
        u"        <РегистрационныйНомер>087-001-000123</РегистрационныйНомер>\n      </СоставительПачки>\n"
        u"%3"
        u"      <СоставДокументов>\n        <Количество>1</Количество>\n        <НаличиеДокументов>\n"
        u"          <ТипДокумента>%4</ТипДокумента>\n          <Количество>%5</Количество>\n"
        u"        </НаличиеДокументов>\n      </СоставДокументов>\n"
        u"      <ДатаСоставления>15.03.2011</ДатаСоставления>\n%6    </%2>\n%7"
        u"  </ПачкаВходящихДокументов>\n</%1>\n"_s.arg(p.root, p.inventory, number, p.type, count,
                                                       p.registerTotals, documents);
    // The bytes must match the encoding named in the XML declaration, or the Cyrillic element
    // names would be read as other characters.
    return encode(text, Codepage::Cp1251);
}

// The example address of the form: 101000, МОСКВА Г, ТВЕРСКАЯ УЛ, Д.1, КВ.3.
const QString kMoscow =
    u"<Индекс>101000</Индекс><РоссийскийАдрес>"
    u"<Регион><ГеографическоеНазвание>МОСКВА</ГеографическоеНазвание><Сокращение>Г</Сокращение></Регион>"
    u"<Улица><ГеографическоеНазвание>ТВЕРСКАЯ</ГеографическоеНазвание><Сокращение>УЛ</Сокращение></Улица>"
    u"<Дом><Сокращение>Д</Сокращение><Номер>1</Номер></Дом>"
    u"<Квартира><Сокращение>КВ</Сокращение><Номер>3</Номер></Квартира></РоссийскийАдрес>"_s;

// Filled by position in braces, with five strings in a row, so a change in the order of the fields
// would silently move values in the packets without a compile error.
struct Applicant {
    QString family;
    QString snils;
    QString office; // none when empty
    QString address; // the content of АдресМестаЖительства
    QString filled;
};

// Gives each applicant the same first name and patronymic, ИВАН ИВАНОВИЧ, so the surname and the
// insurance number tell the persons apart in the printed pages.
QString dsv1Body(const Applicant& a)
{
    QString body;
    // Without an office the element is left out altogether; the print must then show a bare "В"
    // where the office would follow.
    if (!a.office.isEmpty())
        body += el(u"НаименованиеТерриториальногоОрганаПФР"_s, a.office);
    body += el(u"ФИО"_s, el(u"Фамилия"_s, a.family) + el(u"Имя"_s, u"ИВАН"_s)
                                  + el(u"Отчество"_s, u"ИВАНОВИЧ"_s));
    body += el(u"СтраховойНомер"_s, a.snils);
    // The address type is put in front here, so callers pass the index and the parts of the
    // address alone.
    body += el(u"АдресМестаЖительства"_s, u"<ТипАдреса>РОССИЙСКИЙ</ТипАдреса>"_s + a.address);
    body += el(u"ДатаЗаполнения"_s, a.filled) + el(u"Удостоверитель"_s, u"ИВАНОВА И.И."_s);
    return u"      "_s + body + u'\n';
}

// The sums are text, not numbers, so that a test can write one that does not read, such as "12,5"
// or "abc". The first name and patronymic are the same for each person.
QString dsv3Body(const QString& family, const QString& snils, const QString& employee, const QString& employer)
{
    return u"      "_s + el(u"СтраховойНомер"_s, snils)
           + el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, u"ПЁТР"_s)
                                   + el(u"Отчество"_s, u"ПЕТРОВИЧ"_s))
           + el(u"СуммаДСВРаботника"_s, employee) + el(u"СуммаДСВРаботодателя"_s, employer) + u'\n';
}

// The register's payment order of 117 paid on 30.12.2010, executed on 12.01.2011, and its totals.
QString registerTotals(const QString& employees, const QString& employer)
{
    // The string ends with a line break and starts with the inventory's indentation, because
    // packetXml puts it between two lines of the inventory as it stands. The two sums are
    // independent of the persons' own sums, which lets a test see which of them a printed total
    // comes from.
    return u"      <РеестрДСВ><ПлатежноеПоручение><ДатаПоручения>30.12.2010</ДатаПоручения>"
           u"<НомерПоручения>117</НомерПоручения><ДатаИсполненияПоручения>12.01.2011</ДатаИсполненияПоручения>"
           u"</ПлатежноеПоручение><Год>2011</Год>"_s
           + el(u"СуммаДСВРаботника"_s, employees) + el(u"СуммаДСВРаботодателя"_s, employer)
           + u"</РеестрДСВ>\n"_s;
}

// Two applications, one with the form's example address, the other with an index and a bare
// flat number and a time after its date; the type in lower case, packet 7 of the department
// over the main 3.
Packet dsv1Packet()
{
    Packet p;
    p.type = kDsv1Type.toLower();
    // With both numbers present the print shows 7, so a print that took the main number would show
    // 3 and fail the tests.
    p.number = u"<Основной>3</Основной><ПоПодразделению>7</ПоПодразделению>"_s;
    // Each inner pair of braces makes a document from its body alone; its name stays empty and
    // packetXml falls back to the packet type in capitals.
    p.documents = {{dsv1Body({u"АНДРЕЕВ"_s, u"112-233-445 95"_s, u"УПФР В ТВЕРСКОМ РАЙОНЕ"_s, kMoscow,
                              u"01.03.2011"_s})},
                   {dsv1Body({u"БОРИСОВ"_s, u"112-233-446 96"_s, u"УПФР ПО КСТОВСКОМУ РАЙОНУ"_s,
                              u"<Индекс>603000</Индекс><Квартира><Номер>3</Номер></Квартира>"_s,
                              u"02.03.2011 10:15"_s})}};
    return p;
}

// A register of two persons whose own sums add up to less than its totals.
Packet dsv3Packet(const QString& firstSum = u"100.00"_s)
{
    // The number stays at the default 00005, which is expected on the label as 5, without the
    // leading zeros.
    Packet p;
    p.type = kDsv3Type;
    p.inventory = u"ВХОДЯЩАЯ_ОПИСЬ_РЕЕСТРА"_s;
    // The register says 1000.00 and 250.50, while the persons below add up to 300.00 and 50.00
    // with the default first sum. The printed lines "Итого" and "Всего перечислено" thus show
    // different sources: 300.00 and 50.00 against 1250.50.
    p.registerTotals = registerTotals(u"1000.00"_s, u"250.50"_s);
    p.documents = {{dsv3Body(u"ПЕТРОВ"_s, u"112-233-450 01"_s, firstSum, u"0.00"_s)},
                   {dsv3Body(u"АВДЕЕВА"_s, u"112-233-451 02"_s, u"200.00"_s, u"50.00"_s)}};
    return p;
}

// What each page of a preview is: the form with the surname it shows, the list, the
// inventory or the label.
QStringList parts(const QStringList& pages)
{
    // The callback is asked before the titles common to both packet types, and an empty answer
    // passes the page on to them. A page that matches neither is described as "blank" or "other".
    return pageParts(pages, [](const QString& page) {
        if (page.contains(u"Форма ДСВ-1"_s)) {
            const QStringList lines = page.split(u'\n');
            // Looks for a whole line that starts with the label and a space, and cuts those 8
            // characters off: "Фамилия АНДРЕЕВ" becomes "АНДРЕЕВ". A form without such a line is
            // reported as "?", so a lost surname shows up in the comparison of parts.
            const auto family = std::find_if(lines.cbegin(), lines.cend(),
                                             [](const QString& line) { return line.startsWith(u"Фамилия "_s); });
            return u"ДСВ-1 "_s + (family == lines.cend() ? u"?"_s : family->mid(8));
        }
        return page.contains(u"Форма ДСВ-3"_s) ? u"ДСВ-3"_s : QString();
    });
}

// The page of the preview that the part names.
QStringList pageLines(const QStringList& pages, const QString& part)
{
    // A part that is not in the preview gives index -1, which pageLinesAt turns into an empty
    // list. The check for a line then fails with a readable message instead of reading outside the
    // pages.
    return pageLinesAt(pages, parts(pages).indexOf(part));
}

// The print window over packet files of the program's PFR folder, printing with the
// program's templates; each preview is kept as its page texts.
class Print_XMLTest : public PrintWindowFixture<ApplicationWindowFixture> {
protected:
    // The base fixture comes first, because keepPrintPreviews copies the templates into the report
    // folder that the base provides.
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        keepPrintPreviews();
    }

    // Runs inside the print, at the moment the preview is shown, which is the one point where a
    // test can see the window in its busy state. After the click has returned, the panel is hidden
    // and the buttons are enabled again.
    void previewShown() override
    {
        // The namespace is written out because the fixture's own openWindow, which opens a new
        // window, would otherwise be found; this one looks up the window already open and gives
        // null when there is none.
        const TfPrint_XML* window = vorn::openWindow<TfPrint_XML>();
        busy.append(window != nullptr && window->RzPanel2->isVisible() && !window->RzBitBtn1->isEnabled()
                    && !window->RzBitBtn2->isEnabled() && !window->RzBitBtn11->isEnabled());
    }

    // Grows over the whole test and is not cleared by print, so its length also tells how many
    // previews were shown.
    QList<bool> busy; // for each preview, whether the window showed its panel and locked its buttons

    QString write(const QString& name, const QByteArray& bytes) { return writePacket(name, bytes); }
    // Encodes the packet and hands it to the overload for raw bytes, which the tests of cut or
    // malformed files use directly.
    QString write(const QString& name, const Packet& packet) { return write(name, packetXml(packet)); }

    // Chooses the packet and prints it, the boxes answered; they must be `boxes`, and the window
    // usable afterwards. The one preview shown, or nothing.
    std::optional<QStringList> printPacket(TfPrint_XML* window, const QString& name, const Packet& packet,
                                           const QStringList& boxes)
    {
        // The choice is made without an answer queued for a message, so this helper suits packets
        // whose envelope reads well; any trouble must lie in what is read at printing.
        choose(window, write(name + u".xml"_s, packet));
        // One acceptance is queued for each expected box. The comparison afterwards checks both
        // the texts and their order, and an empty list requires that printing showed no box.
        const QList<QStringList> previews = print(window, static_cast<int>(boxes.size()));
        EXPECT_EQ(boxesShown(), boxes);
        EXPECT_TRUE(usable(window));
        EXPECT_LE(previews.size(), 1);
        // No preview is told apart from a preview without pages, so a caller can require that a
        // stopped print showed nothing at all.
        if (previews.isEmpty())
            return std::nullopt;
        return previews[0];
    }

    // The order of the labels is type, number of documents, format version, registration number,
    // organisation name, ИНН, КПП and short name. The expected lists in the tests rely on it.
    static QStringList header(const TfPrint_XML* window)
    {
        QStringList texts;
        for (const QLabel* label : {window->RzLabel8, window->RzLabel13, window->RzLabel10, window->RzLabel18,
                                    window->RzLabel20, window->RzLabel26, window->RzLabel27, window->RzLabel30})
            texts << label->text();
        return texts;
    }

    // Gives the text in the form boxesShown uses, with the kind of box in front, so a message
    // shown in a box of another kind does not match.
    static QString warning(const QString& text) { return u"TfWarning: "_s + text; }

    // The default "(none)" separates a key that was not written from one written with an empty
    // text.
    QString iniValue(const QString& key) const
    {
        return programContext().programIni().readString(u"Print_XML"_s, key, u"(none)"_s);
    }
};

// Parallel to signerEdits: the key at a position belongs to the edit at the same position,
// position titles and names alternating. Changing one order without the other would compare a
// title with a name.
const QStringList kSignerKeys = {u"Ruk1_dol"_s, u"Ruk1_fio"_s, u"Ruk1_2_dol"_s, u"Ruk1_2_fio"_s,
                                 u"Ruk2_dol"_s, u"Ruk2_fio"_s, u"Isp_dol"_s,    u"Isp_fio"_s};
// Typed into the signer edits in the order of the keys.
const QStringList kSignersTyped = {u"директор"_s,   u"иванов и.и."_s,  u"гл. бухгалтер"_s, u"петрова п.п."_s,
                                   u"управляющий"_s, u"семёнов с.с."_s, u"бухгалтер"_s,     u"сидорова с.с."_s};

// Reads the edits in the order of kSignerKeys, so the result can be compared directly with the
// values read from the INI.
QStringList signerTexts(const TfPrint_XML* window)
{
    QStringList texts;
    for (const QLineEdit* edit : signerEdits(window))
        texts << edit->text();
    return texts;
}

// Before a file is chosen neither printing nor viewing has a file to work on.
TEST_F(Print_XMLTest, BeforeAnyFileNothingIsPrintedOrViewed)
{
    TfPrint_XML* window = openWindow();
    EXPECT_EQ(UiHarness::text(window, u"RzLabel1"_s), u"Печать пачек XML"_s);
    // The main menu is locked while the window is open; the test of the signers checks that it is
    // enabled again after the exit.
    EXPECT_FALSE(ui.host().menuEnabled());
    const struct {
        QString button;
        QString message;
    } cases[] = {
        {u"RzBitBtn2"_s, u"Для начала печати необходимо\rвыбрать XML-файл ПФР!"_s},
        {u"RzBitBtn11"_s, u"Указанного файла\rне существует!"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        ui.boxes().forgetShown();
        // The answer is queued before the click, because the box appears while the click is still
        // being handled.
        ui.boxes().push(box::accept);
        UiHarness::click(window, c.button);
        EXPECT_EQ(boxesShown(), QStringList{warning(c.message)});
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_TRUE(window->findChildren<TfXML_edit*>().isEmpty());
        EXPECT_TRUE(usable(window));
    }
    window->leave();
}

// The chosen packet's envelope fills the header, its lower-case type shown and printed in
// capitals; the dialog starts in the program's PFR folder.
TEST_F(Print_XMLTest, ChoosingAPacketShowsItsEnvelope)
{
    const QString path = write(u"dsv1.xml"_s, dsv1Packet());
    TfPrint_XML* window = openWindow();
    // Puts the recorder between the window and the harness answers, and must exist before the
    // choice. It passes the call on, so the path queued by `choose` still comes back, and its
    // destructor reinstates the harness dialogs.
    OpenFolders folders(ui.dialogs());
    choose(window, path);
    expectPacketDialog(folders);
    // The program's own packets end in ".XML": the filter matches both cases.
    const QStringList patterns = folders.filters.value(0).section(u'|', 1, 1).split(u';');
    // The match is case-sensitive on purpose, so a lower-case pattern alone would miss the second
    // name. An ASSERT in expectPacketDialog leaves only that helper, which is why the filter is
    // taken with value(0): an empty record gives no patterns and a failed check, not a read
    // outside the list.
    for (const QString& name : {u"a.xml"_s, u"PFR-700-Y-2011.XML"_s}) {
        EXPECT_TRUE(std::any_of(patterns.cbegin(), patterns.cend(), [&name](const QString& pattern) {
            return QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
        })) << name.toStdString();
    }
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    EXPECT_EQ(window->RzButtonEdit1->text(), path);
    // The type is compared in capitals although the packet has it in lower case, and the
    // organisation name shows that the entity &amp; in the file arrives as a plain "&".
    EXPECT_EQ(header(window), QStringList({kDsv1Type, u"2"_s, u"07.00"_s, u"087-001-000123"_s, u"ООО \"ВОЛГА & К\""_s,
                                           u"5260000001"_s, u"526001001"_s, u"ВОЛГА"_s}));
    EXPECT_FALSE(window->RzLabel2->text().isEmpty());
    EXPECT_FALSE(window->RzLabel6->text().isEmpty());
    const QList<QStringList> previews = print(window);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(parts(previews[0]).first(), u"ДСВ-1 АНДРЕЕВ"_s);
    window->leave();
}

// A file that is no packet, or no XML, is told and leaves nothing to print (printing then says
// that no packet is loaded); a cancelled dialog changes nothing.
TEST_F(Print_XMLTest, AFileThatIsNoPacketLeavesNothingToPrint)
{
    Packet longerRoot = dsv1Packet();
    // The name begins with the full correct one, so a check that compared only the beginning of
    // the root name would wrongly accept this file.
    longerRoot.root = u"ФайлПФРX"_s;
    const QString notLoaded = u"Пачка не загружена:\rвыбранный файл не удалось прочитать."_s;
    const struct {
        QString name;
        QByteArray bytes;
        QString message; // empty: the XML library's own error
        // The two failures leave the window in different states: a file with a foreign root is
        // dropped from the edit, a file that does not parse stays named there. The message on
        // printing follows from that, asking for a file in the first case and saying that the
        // packet was not loaded in the second.
        bool keepsName;
    } cases[] = {
        {u"longer-root.xml"_s, packetXml(longerRoot), u"Данный файл не является файлом ПФР!"_s, false},
        {u"malformed.xml"_s, encode(u"<ФайлПФР><ЗаголовокФайла></ФайлПФР>"_s, Codepage::Cp1251), QString(), true},
    };
    const QString good = write(u"good.xml"_s, dsv1Packet());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TfPrint_XML* window = openWindow();
        // A good packet is chosen first so that the header has values; the empty labels checked
        // below then prove that the failed choice cleared them.
        choose(window, good);
        const QString path = write(c.name, c.bytes);
        choose(window, path, true);
        ASSERT_EQ(ui.boxes().shown().size(), 1);
        EXPECT_EQ(ui.boxes().shown()[0].kind, u"TfWarning"_s);
        // The wording belongs to the XML library, so the test asks for some text that is not the
        // message about a foreign root.
        if (c.message.isEmpty()) {
            EXPECT_FALSE(ui.boxes().lastText().isEmpty());
            EXPECT_NE(ui.boxes().lastText(), u"Данный файл не является файлом ПФР!"_s);
        } else {
            EXPECT_EQ(ui.boxes().lastText(), c.message);
        }
        EXPECT_EQ(window->RzButtonEdit1->text(), c.keepsName ? path : QString());
        EXPECT_EQ(window->RzLabel8->text(), QString());
        EXPECT_EQ(window->RzLabel13->text(), QString());

        const QList<QStringList> previews = print(window, 1);
        EXPECT_TRUE(previews.isEmpty());
        const QString noFile = u"Для начала печати необходимо\rвыбрать XML-файл ПФР!"_s;
        EXPECT_EQ(boxesShown(), QStringList{warning(c.keepsName ? notLoaded : noFile)});
        EXPECT_TRUE(usable(window));
        window->leave();
        UiHarness::settle();
    }

    TfPrint_XML* window = openWindow();
    choose(window, good);
    const QStringList before = header(window);
    // An empty path queued for the dialog stands for cancelling it.
    choose(window, QString());
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    EXPECT_EQ(window->RzButtonEdit1->text(), good);
    EXPECT_EQ(header(window), before);
    // The packet chosen before the cancelled dialog is still loaded and printable, not merely
    // still shown in the header.
    EXPECT_EQ(print(window).size(), 1);
    window->leave();
}

QByteArray utf16(const QString& text)
{
    // Two bytes per character in the byte order of the machine, with no byte order mark in front;
    // the reader has to recognise the encoding without one.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A packet cut off at its end, or written in UTF-16, is told for what it is when chosen.
TEST_F(Print_XMLTest, ACutOffOrUtf16FileIsToldWhatIsWrong)
{
    // Half of the file ends long before the closing root tag, so the element reported as unclosed
    // is the root. The encoding uses one byte per character, so the cut cannot split a character.
    const QByteArray whole = packetXml(dsv1Packet());
    const struct {
        QString name;
        QByteArray bytes;
        QString told;
    } cases[] = {
        {u"cut.xml"_s, whole.left(whole.size() / 2),
         u"файл кончается раньше, чем закрыт элемент «ФайлПФР»: он записан не полностью"_s},
        {u"utf16.xml"_s, utf16(u"<?xml version=\"1.0\"?><ФайлПФР/>"_s),
         u"кодировка «UTF-16» не поддерживается: пачки ПФР записываются в кодировке Windows-1251"_s},
    };
    TfPrint_XML* window = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        choose(window, write(c.name, c.bytes), true);
        ASSERT_EQ(ui.boxes().shown().size(), 1);
        // Only the end of the message is compared, since the XML error may put other text before
        // the explanation.
        EXPECT_TRUE(ui.boxes().lastText().endsWith(c.told)) << ui.boxes().lastText().toStdString();
        // One box is answered here too: after a failed choice, printing explains itself instead of
        // starting.
        EXPECT_TRUE(print(window, 1).isEmpty());
    }
    window->leave();
}

// A packet of a type that has no reader here is read and shown, and "Печать пачки" says
// that it is not printed.
TEST_F(Print_XMLTest, TypesWithoutAReaderAreToldOnPrinting)
{
    TfPrint_XML* window = openWindow();
    // Mixed case shows that the header and the message on printing both put an unknown type in
    // capitals. Choosing the file raises no complaint about the type; that comes with the print.
    const QString type = u"Анкета_ЗЛ_X"_s;
    Packet other = dsv1Packet();
    other.type = type;
    choose(window, write(u"other.xml"_s, other));
    EXPECT_EQ(window->RzLabel8->text(), type.toUpper());
    EXPECT_TRUE(print(window, 1).isEmpty());
    EXPECT_EQ(boxesShown(), QStringList{warning(u"Печать типа документов\r"_s + type.toUpper()
                                                + u"\rв данной версии не реализована."_s)});
    EXPECT_TRUE(usable(window));
    window->leave();
}

// A DSV-1 packet prints its applications, the list, the inventory and the label in one
// preview, with the signers as typed over the saved ones and the packet number of the
// department.
TEST_F(Print_XMLTest, Dsv1PacketPrintsFormsListInventoryAndLabel)
{
    // The day differs from the packet's own date, 15.03.2011, so the inventory line with
    // 04.05.2012 proves that this page is dated by the current day. The fixture's TearDown resets
    // it.
    setTodayForTests(QDate(2012, 5, 4));
    // The keys must be written before the window opens, because opening is when the edits are
    // filled from the INI.
    for (const QString& key : kSignerKeys)
        ASSERT_TRUE(programContext().programIni().writeString(u"Print_XML"_s, key, u"СТАРЫЙ"_s));
    const QString path = write(u"dsv1.xml"_s, dsv1Packet());
    TfPrint_XML* window = openWindow();
    EXPECT_EQ(signerTexts(window), QStringList(8, u"СТАРЫЙ"_s));
    typeSigners(window, kSignersTyped);
    choose(window, path);
    const QList<QStringList> previews = print(window);
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    EXPECT_EQ(parts(pages),
              QStringList({u"ДСВ-1 АНДРЕЕВ"_s, u"ДСВ-1 БОРИСОВ"_s, u"list"_s, u"inventory"_s, u"label"_s}));

    const QStringList first = pages[0].split(u'\n');
    // The address shows how the parts are joined: the name before its abbreviation for region and
    // street, as in "ТВЕРСКАЯ УЛ", but the abbreviation and a point before the number for house
    // and flat, as in "КВ.3".
    for (const QString& line : {u"В УПФР В ТВЕРСКОМ РАЙОНЕ"_s,
                                u"Страховой номер индивидуального лицевого счета 112-233-445 95"_s,
                                u"Имя ИВАН"_s, u"Отчество ИВАНОВИЧ"_s,
                                u"101000, МОСКВА Г, ТВЕРСКАЯ УЛ, Д.1, КВ.3"_s,
                                u"Дата заполнения 01.03.2011 Подпись застрахованного лица"_s})
        EXPECT_TRUE(first.contains(line)) << line.toStdString();
    const QStringList second = pages[1].split(u'\n');
    // A flat without an abbreviation prints as its number alone, so index 603000 and flat 3 give
    // "603000, 3" with no gaps for the missing parts. The time 10:15 after the date is dropped.
    for (const QString& line : {u"603000, 3"_s, u"Дата заполнения 02.03.2011 Подпись застрахованного лица"_s})
        EXPECT_TRUE(second.contains(line)) << line.toStdString();

    const QStringList list = pageLines(pages, u"list"_s);
    for (const QString& line : {u"1 112-233-445 95 АНДРЕЕВ ИВАН ИВАНОВИЧ"_s,
                                u"2 112-233-446 96 БОРИСОВ ИВАН ИВАНОВИЧ"_s,
                                u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"ГЛ. БУХГАЛТЕР ПЕТРОВА П.П."_s})
        EXPECT_TRUE(list.contains(line)) << line.toStdString();

    const QStringList inventory = pageLines(pages, u"inventory"_s);
    // The packet number is the department's 7, not the main 3, and the line with the full title of
    // the form ends in the number of documents, 2. The signers were typed in small letters and
    // print in capitals.
    for (const QString& line :
         {u"Регистрационный номер в ПФР 087-001-000123"_s, u"ИНН 5260000001 КПП 526001001"_s,
          u"Наименование (краткое) ВОЛГА"_s, u"Номер пачки 7"_s,
          u"Заявление о добровольном вступлении в правоотношения по обязательному пенсионному страхованию в целях "
          u"уплаты дополнительных страховых взносов ДСВ-1 2"_s,
          u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"ГЛ. БУХГАЛТЕР ПЕТРОВА П.П."_s, u"Дата составления 04.05.2012"_s,
          u"Исполнитель БУХГАЛТЕР СИДОРОВА С.С."_s})
        EXPECT_TRUE(inventory.contains(line)) << line.toStdString() << "\n" << inventory.join(u'\n').toStdString();

    const QStringList label = pageLines(pages, u"label"_s);
    // The X stands before the type that applies, so "X ДСВ-1 ДСВ-3" marks the first; the label of
    // a register reads "ДСВ-1 X ДСВ-3".
    for (const QString& line : {u"Регистрационный номер в ПФР 087-001-000123"_s,
                                u"Наименование страхователя ООО \"ВОЛГА & К\""_s, u"Номер пачки 7"_s,
                                u"Количество документов 2"_s, u"X ДСВ-1 ДСВ-3"_s,
                                u"Исполнитель (должность, Ф.И.О., телефон) БУХГАЛТЕР СИДОРОВА С.С."_s})
        EXPECT_TRUE(label.contains(line)) << line.toStdString() << "\n" << label.join(u'\n').toStdString();
    // Two sides of one rule: the print takes the signers from the edits, so no saved value reaches
    // a page, and printing does not write the typed ones back to the INI.
    EXPECT_FALSE(pages.join(u'\n').contains(u"СТАРЫЙ"_s));
    EXPECT_EQ(iniValue(u"Ruk1_dol"_s), u"СТАРЫЙ"_s);
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    // Exactly one entry means that a single preview was shown, and its value that the window was
    // locked at that moment.
    EXPECT_EQ(busy, QList<bool>{true});
    EXPECT_TRUE(usable(window));
    window->leave();
}

// A DSV-1 packet that announces no applications prints the four templates with nobody on them.
TEST_F(Print_XMLTest, EmptyDsv1PacketPrintsTheTemplatesWithNoPersons)
{
    Packet empty = dsv1Packet();
    // With no count given, packetXml announces 0, so the packet agrees with itself and is printed
    // without a message.
    empty.documents.clear();
    const QString path = write(u"empty.xml"_s, empty);
    TfPrint_XML* window = openWindow();
    choose(window, path);
    const QList<QStringList> previews = print(window);
    ASSERT_EQ(previews.size(), 1);
    // The form still takes up one page, but without a person it has no text and counts as "blank";
    // the other three keep their titles.
    EXPECT_EQ(parts(previews[0]), QStringList({u"blank"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    EXPECT_TRUE(pageLines(previews[0], u"label"_s).contains(u"Количество документов 0"_s));
    EXPECT_FALSE(pageLines(previews[0], u"list"_s).join(u'\n').contains(u"112-233"_s));
    window->leave();
}

// The DSV-3 register prints its persons, the total of the register's own two sums, the list
// and the label; a sum that does not read is told and the print still comes, a register
// without РеестрДСВ stops with nothing shown.
TEST_F(Print_XMLTest, Dsv3RegisterPrintsItsTotalsAndToleratesABadSum)
{
    Packet noRegister = dsv3Packet();
    // Removes the whole element, unlike a bad sum inside a person's entry, which is only warned
    // about.
    noRegister.registerTotals.clear();
    const QString badSum = warningList({u"Документ 1: Пустая или неверная Сумма ДСВ работника."_s});
    const struct {
        QString name;
        Packet packet;
        QStringList boxes;
        QString firstSum; // as printed; nothing is printed when empty
        QString total;    // of the persons' employee sums
    } cases[] = {
        {u"good"_s, dsv3Packet(), {}, u"100.00"_s, u"300.00"_s},
        {u"comma"_s, dsv3Packet(u"12,5"_s), {badSum}, u"0.00"_s, u"200.00"_s},
        {u"letters"_s, dsv3Packet(u"abc"_s), {badSum}, u"0.00"_s, u"200.00"_s},
        {u"no register"_s,
         noRegister,
         {warning(u"Нарушена структура файла!\rНе обнаружен тэг РеестрДСВ.\rОбработка прекращена."_s)},
         QString(),
         QString()},
    };
    // Sums are read with a point whatever the locale.
    const QLocale before;
    // Set up before the locale is changed, so the default comes back even when an ASSERT leaves
    // the test early. In the Russian locale a comma is the decimal sign, so reading by the locale
    // would accept "12,5" and no warning would come.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    TfPrint_XML* window = openWindow();
    typeSigners(window, kSignersTyped);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The same window serves the cases in turn, so the good print, the warned ones and the
        // stopped one must not disturb each other.
        const std::optional<QStringList> preview = printPacket(window, c.name, c.packet, c.boxes);
        if (c.firstSum.isEmpty()) {
            EXPECT_EQ(preview, std::nullopt);
            continue;
        }
        ASSERT_TRUE(preview);
        const QList<QStringList> previews = {*preview};
        EXPECT_EQ(parts(previews[0]), QStringList({u"ДСВ-3"_s, u"list"_s, u"label"_s}));
        const QStringList form = previews[0][0].split(u'\n');
        // An unreadable sum prints as 0.00 and adds nothing: 0.00 and 200.00 give "Итого 200.00".
        // The amount transferred stays 1250.50 in these cases, as it is 1000.00 plus 250.50 from
        // the register. The date is the packet's own, not the current day.
        for (const QString& line : {u"Платежное поручение № 117 от 30.12.2010"_s,
                                    u"1 ПЕТРОВ ПЁТР ПЕТРОВИЧ 112-233-450 01 "_s + c.firstSum + u" 0.00"_s,
                                    u"2 АВДЕЕВА ПЁТР ПЕТРОВИЧ 112-233-451 02 200.00 50.00"_s,
                                    u"Итого "_s + c.total + u" 50.00"_s,
                                    u"Всего перечислено (гр. 6 + гр. 7) 1250.50"_s,
                                    u"ДИРЕКТОР ИВАНОВ И.И."_s, u"ГЛ. БУХГАЛТЕР ПЕТРОВА П.П."_s,
                                    u"УПРАВЛЯЮЩИЙ СЕМЁНОВ С.С."_s,
                                    u"М.П. Дата составления реестра 15.03.2011"_s})
            EXPECT_TRUE(form.contains(line)) << line.toStdString() << "\n" << form.join(u'\n').toStdString();
        const QStringList label = pageLines(previews[0], u"label"_s);
        EXPECT_TRUE(label.contains(u"ДСВ-1 X ДСВ-3"_s)) << label.join(u'\n').toStdString();
        EXPECT_TRUE(label.contains(u"Номер пачки 5"_s));
    }
    window->leave();
}

// A packet whose structure is broken stops with its message and nothing printed; the window
// stays usable. A packet without a number prints 0; a bad department number is told once and
// the main number is printed.
TEST_F(Print_XMLTest, BrokenPacketsStopAndLeaveTheWindowUsable)
{
    Packet misnamed = dsv1Packet();
    // A shortened form of the right name, so a comparison by the beginning of the name would let
    // it through. The first document is correct, and the message has to name the second.
    misnamed.documents[1].name = u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ"_s;
    Packet lowerCase = dsv1Packet();
    // The case is ignored for the type written in ТипДокумента but not for the element names, so
    // this document is not found.
    lowerCase.documents[1].name = kDsv1Type.toLower();
    Packet badCount = dsv1Packet();
    badCount.count = u"abc"_s;
    Packet third = dsv1Packet();
    // Announces one more than the two documents present. The reader goes by the announced number
    // and stops at the third, after two good ones, and still no preview appears.
    third.count = u"3"_s;
    Packet unnumbered = dsv1Packet();
    // Without the element the number prints as 0 and no warning comes, whereas an element that is
    // present but empty is warned about, as in the next packet.
    unnumbered.number.clear();
    Packet emptyDepartment = dsv1Packet();
    emptyDepartment.number = u"<Основной>3</Основной><ПоПодразделению></ПоПодразделению>"_s;
    const QString document2 =
        warning(u"Нарушена структура файла!\rНе ображен тэг для 2 ДСВ-1.\rОбработка прекращена."_s);
    // An empty `number` means that nothing may be printed; otherwise the same line is looked for
    // on both the label and the inventory.
    const struct {
        QString name;
        Packet packet;
        QStringList boxes;
        QString number; // the label's packet number line; none when nothing is printed
    } cases[] = {
        {u"misnamed"_s, misnamed, {document2}, QString()},
        {u"lower-case"_s, lowerCase, {document2}, QString()},
        {u"count"_s,
         badCount,
         {warning(u"Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s)},
         QString()},
        {u"3 announced"_s,
         third,
         {warning(u"Нарушена структура файла!\rНе ображен тэг для 3 ДСВ-1.\rОбработка прекращена."_s)},
         QString()},
        {u"unnumbered"_s, unnumbered, {}, u"Номер пачки 0"_s},
        {u"department"_s,
         emptyDepartment,
         {warningList({u"Предупреждение. Пустой или неправильный номер пачки по подразделению."_s})},
         u"Номер пачки 3"_s},
    };
    TfPrint_XML* window = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::optional<QStringList> preview = printPacket(window, c.name, c.packet, c.boxes);
        if (c.number.isEmpty()) {
            EXPECT_EQ(preview, std::nullopt);
            continue;
        }
        ASSERT_TRUE(preview);
        const QList<QStringList> previews = {*preview};
        EXPECT_TRUE(pageLines(previews[0], u"label"_s).contains(c.number));
        EXPECT_TRUE(pageLines(previews[0], u"inventory"_s).contains(c.number));
    }
    window->leave();
}

// Printing a packet again gives the same pages; a packet printed after another shows
// nothing of the first.
TEST_F(Print_XMLTest, EachPrintShowsOnlyItsOwnPacket)
{
    TfPrint_XML* window = openWindow();
    for (const Packet& packet : {dsv1Packet(), dsv3Packet()}) {
        SCOPED_TRACE(packet.type.toStdString());
        // Both packets go to the same file name, so the second choice must read the file afresh
        // and not rely on the name being unchanged.
        choose(window, write(u"again.xml"_s, packet));
        const QList<QStringList> first = print(window);
        const QList<QStringList> second = print(window);
        ASSERT_EQ(first.size(), 1);
        // The first result is a copy, so the clearing at the start of the second print does not
        // touch it. Equal pages show that reading twice does not add the persons twice.
        EXPECT_EQ(second, first);
    }

    Packet bare = dsv1Packet();
    // Leaves out what the earlier packet had: the office, the index and most of the address.
    // Values left over from the first print would show exactly in those places.
    bare.documents = {{dsv1Body({u"ВАСИЛЬЕВ"_s, u"112-233-447 97"_s, QString(),
                                 u"<РоссийскийАдрес><Регион><ГеографическоеНазвание>МОСКВА</ГеографическоеНазвание>"
                                 u"</Регион></РоссийскийАдрес>"_s,
                                 u"05.03.2011"_s})}};
    choose(window, write(u"a.xml"_s, dsv1Packet()));
    ASSERT_EQ(print(window).size(), 1);
    choose(window, write(u"b.xml"_s, bare));
    const QList<QStringList> previews = print(window);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(parts(previews[0]), QStringList({u"ДСВ-1 ВАСИЛЬЕВ"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    const QString all = previews[0].join(u'\n');
    // "ТВЕРСК" covers both the office and the street of the first applicant, "КСТОВСК" the office
    // of the second.
    for (const QString& earlier : {u"АНДРЕЕВ"_s, u"БОРИСОВ"_s, u"ТВЕРСК"_s, u"КСТОВСК"_s, u"101000"_s, u"603000"_s})
        EXPECT_FALSE(all.contains(earlier)) << earlier.toStdString();
    const QStringList form = previews[0][0].split(u'\n');
    // The empty office leaves the preposition alone, and a region without an abbreviation prints
    // as its name with no separator around it.
    EXPECT_TRUE(form.contains(u"В"_s)) << form.join(u'\n').toStdString();
    EXPECT_TRUE(form.contains(u"МОСКВА"_s)) << form.join(u'\n').toStdString();
    window->leave();
}

// The signers are typed in capitals, at most 50 characters; only "Выход" keeps them in the
// program INI, from where the next opening fills them.
TEST_F(Print_XMLTest, SignersAreKeptOnlyByExit)
{
    TfPrint_XML* window = openWindow();
    UiHarness::type(window->RzEdit10, u"директор по общим вопросам"_s);
    EXPECT_EQ(window->RzEdit10->text(), u"ДИРЕКТОР ПО ОБЩИМ ВОПРОСАМ"_s);
    // Typing adds to what is in the edit, so it has to be emptied before the limit is tried. Sixty
    // letters typed leave fifty.
    window->RzEdit10->clear();
    UiHarness::type(window->RzEdit10, QString(60, u'я'));
    EXPECT_EQ(window->RzEdit10->text(), QString(50, u'Я'));

    // Enter walks the edits in their order.
    const QList<QLineEdit*> edits = signerEdits(window);
    // Stops one short of the end, since the last edit has no next signer to move to: eight edits
    // give seven moves.
    for (int i = 0; i + 1 < edits.size(); ++i) {
        UiHarness::type(edits[i], u"x"_s);
        UiHarness::key(edits[i], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), edits[i + 1]) << i;
    }

    typeSigners(window, kSignersTyped);
    QStringList typed;
    for (const QString& text : kSignersTyped)
        typed << text.toUpper();
    EXPECT_EQ(signerTexts(window), typed);

    // Closing the window directly is the path that must not save; the keys are then still absent,
    // not just empty, and the next window opens with empty edits.
    window->close();
    UiHarness::settle();
    for (const QString& key : kSignerKeys)
        EXPECT_EQ(iniValue(key), u"(none)"_s) << key.toStdString();

    window = openWindow();
    EXPECT_EQ(signerTexts(window), QStringList(8, QString()));
    typeSigners(window, kSignersTyped);
    // This button is "Выход", the one way of leaving in this test that writes the signers. The
    // values are saved in capitals, as the edits hold them.
    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();
    QStringList saved;
    for (const QString& key : kSignerKeys)
        saved << iniValue(key);
    EXPECT_EQ(saved, typed);
    // Looks up an open window without opening one; null confirms that the button both saved and
    // closed.
    EXPECT_EQ(vorn::openWindow<TfPrint_XML>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());

    window = openWindow();
    EXPECT_EQ(signerTexts(window), typed);
    window->leave();
}

// A template missing from the report folder, or lacking a text object the reader fills,
// stops the print with nothing shown and gives the window back.
TEST_F(Print_XMLTest, AMissingTemplateOrTextObjectStopsThePrint)
{
    // Gives empty bytes when the file cannot be opened, which `replace` would treat as an order to
    // remove it.
    const auto read = [this](const QString& file) {
        QFile in(QDir(base.reportPath()).filePath(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    // The old file is removed first in either case. Making the QFile object does not create a
    // file, so with empty bytes the template simply stays missing.
    const auto replace = [this](const QString& file, const QByteArray& bytes) {
        const QString path = QDir(base.reportPath()).filePath(file);
        QFile::remove(path);
        QFile out(path);
        if (!bytes.isEmpty()) {
            EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        }
    };
    const QByteArray inventory = read(u"pDSV-1-op.fr3"_s);
    // Guards the case below: if the template did not hold this name, the replacement would change
    // nothing and the test would not try a missing object.
    ASSERT_TRUE(inventory.contains("Name=\"memo29\""));
    const struct {
        QString file;
        QByteArray bytes; // the file's content for the case; removed when empty
        // The change is made on a copy, and the longer name keeps the template readable, so the
        // one thing wrong with it is that the object asked for is not there.
        QString message;
    } cases[] = {
        {u"pDSV-1-op.fr3"_s, QByteArray(inventory).replace("Name=\"memo29\"", "Name=\"memo29x\""),
         u"В шаблоне pDSV-1-op.fr3 нет объекта memo29"_s},
        {u"pEtiketka.fr3"_s, {}, u"Не найден файл шаблона pEtiketka.fr3"_s},
    };
    TfPrint_XML* window = openWindow();
    choose(window, write(u"dsv1.xml"_s, dsv1Packet()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Taken before the change so that the template can be put back afterwards; the next case
        // starts from a complete folder.
        const QByteArray kept = read(c.file);
        replace(c.file, c.bytes);
        EXPECT_TRUE(print(window, 1).isEmpty());
        EXPECT_EQ(boxesShown(), QStringList{warning(c.message)});
        EXPECT_TRUE(usable(window));
        replace(c.file, kept);
        // The same window prints again without a new choice of file, which shows that the packet
        // stayed loaded and that the templates are read at each print.
        EXPECT_EQ(print(window).size(), 1);
    }
    window->leave();
}

// The packets the DSV-1 and DSV-3 export windows write print with the values written.
TEST_F(Print_XMLTest, PacketsOfTheExportWindowsPrintWhatTheyHold)
{
    // The flat is stored as "КВ. 5" with a space and must print as "КВ.5". The country is given as
    // well but is not part of the expected address line. The second person gets no address.
    const Row registration = {{u"r_index"_s, u"603000"_s},          {u"r_country"_s, u"РОССИЯ"_s},
                              {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s}, {u"r_street"_s, u"ЛЕНИНА УЛ"_s},
                              {u"r_dom"_s, u"Д.12"_s},                {u"r_flat"_s, u"КВ. 5"_s}};
    rows.person(1, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"АНДРЕЕВИЧ"_s, u"112-233-445 95"_s, registration);
    rows.person(2, u"БОРИСОВА"_s, u"АННА"_s, u"ПАВЛОВНА"_s, u"112-233-446 96"_s);
    rows.application(u"dsv1.dbf"_s, 10, 1,
                     {{u"pfr"_s, u"УПФР В СОВЕТСКОМ РАЙОНЕ"_s}, {u"d_zay"_s, QDate(2011, 3, 1)}});
    rows.application(u"dsv1.dbf"_s, 11, 2,
                     {{u"pfr"_s, u"УПФР ПО КСТОВСКОМУ РАЙОНУ"_s}, {u"d_zay"_s, QDate(2011, 3, 2)}});
    // The sums agree with the persons appended below: 300 and 700 make 1000, 0 and 250.5 make
    // 250.5. Here the line "Итого" and the register's total therefore tell the same amounts,
    // unlike in the sample register.
    rows.append(u"dsv3.dbf"_s, {{u"num_doc"_s, 7},
                                {u"d_reestr"_s, QDate(2010, 12, 28)},
                                {u"nom_pl"_s, u"117"_s},
                                {u"d_pl"_s, QDate(2010, 12, 30)},
                                {u"d_isp"_s, QDate(2011, 1, 12)},
                                {u"sum1"_s, 1000.0},
                                {u"sum2"_s, 250.5},
                                {u"check"_s, false}});
    // ПЕТРОВ is appended first, yet АВДЕЕВА is expected as number 1. The print keeps the order of
    // the packet, so this order comes from the export.
    for (const auto& [family, snils, employee, employer] :
         {std::tuple{u"ПЕТРОВ"_s, u"112-233-450 01"_s, 300.0, 0.0},
          std::tuple{u"АВДЕЕВА"_s, u"112-233-451 02"_s, 700.0, 250.5}})
        rows.append(u"dsv3zl.dbf"_s, {{u"num_doc"_s, 7},
                                      {u"family"_s, family},
                                      {u"name"_s, u"ИМЯ"_s},
                                      {u"father"_s, u"ОТЧЕСТВО"_s},
                                      {u"snils"_s, snils},
                                      {u"sum1"_s, employee},
                                      {u"sum2"_s, employer}});

    const struct {
        Kind kind;
        QStringList parts;
        // Searched over the pages together, so a line is required somewhere in the preview without
        // saying on which page.
        QStringList lines; // of the whole preview
    } cases[] = {
        {Kind::Dsv1,
         {u"ДСВ-1 АНДРЕЕВ"_s, u"ДСВ-1 БОРИСОВА"_s, u"list"_s, u"inventory"_s, u"label"_s},
         {u"В УПФР В СОВЕТСКОМ РАЙОНЕ"_s, u"Страховой номер индивидуального лицевого счета 112-233-445 95"_s,
          u"Отчество АНДРЕЕВИЧ"_s, u"603000, НИЖЕГОРОДСКАЯ ОБЛ, ЛЕНИНА УЛ, Д.12, КВ.5"_s,
          u"Дата заполнения 01.03.2011 Подпись застрахованного лица"_s,
          u"В УПФР ПО КСТОВСКОМУ РАЙОНУ"_s, u"Дата заполнения 02.03.2011 Подпись застрахованного лица"_s,
          u"2 112-233-446 96 БОРИСОВА АННА ПАВЛОВНА"_s, u"Номер пачки 5"_s, u"Количество документов 2"_s,
          u"Дата составления 15.03.2011"_s}},
        {Kind::Dsv3,
         {u"ДСВ-3"_s, u"list"_s, u"label"_s},
         {u"Платежное поручение № 117 от 30.12.2010"_s, u"1 АВДЕЕВА ИМЯ ОТЧЕСТВО 112-233-451 02 700.00 250.50"_s,
          u"2 ПЕТРОВ ИМЯ ОТЧЕСТВО 112-233-450 01 300.00 0.00"_s, u"Итого 1000.00 250.50"_s,
          u"Всего перечислено (гр. 6 + гр. 7) 1250.50"_s, u"М.П. Дата составления реестра 15.03.2011"_s,
          u"Номер пачки 5"_s, u"Количество документов 2"_s, u"ДСВ-1 X ДСВ-3"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(applicationExport(c.kind).doc.toStdString());
        // Each kind gets its own folder, and the path that comes back is chosen in the print
        // window as it stands. An empty path means that no packet was written, and then there is
        // nothing to print.
        const QString packet = writeOnePacket(c.kind, folder(u"out-"_s + applicationExport(c.kind).doc));
        ASSERT_FALSE(packet.isEmpty());

        TfPrint_XML* window = openWindow();
        choose(window, packet);
        // A packet from the program's own export must raise no message when it is chosen.
        EXPECT_TRUE(ui.boxes().shown().isEmpty());
        const QList<QStringList> previews = print(window);
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(parts(previews[0]), c.parts);
        const QStringList all = lines(previews[0]);
        for (const QString& line : c.lines)
            EXPECT_TRUE(all.contains(line)) << line.toStdString() << "\n" << all.join(u'\n').toStdString();
        window->leave();
        UiHarness::settle();
    }
}

// "Просмотр пачки в XML" opens the chosen file in the XML window over the print window, also
// when its envelope could not be read.
TEST_F(Print_XMLTest, ViewOpensTheChosenFileInTheXmlWindow)
{
    // The text to remove is encoded first, because the packet is already bytes in Windows-1251.
    // The result is well-formed XML that lacks one element of the envelope, so the choice is
    // complained about but the file can still be viewed.
    const QByteArray withoutVersion =
        packetXml(dsv1Packet()).replace(encode(u"<ВерсияФормата>07.00</ВерсияФормата>"_s, Codepage::Cp1251), "");
    const struct {
        QString name;
        QByteArray bytes;
        QStringList boxes; // at the choice
    } cases[] = {
        {u"packet.xml"_s, packetXml(dsv1Packet()), {}},
        {u"no-version.xml"_s,
         withoutVersion,
         {warning(u"Нарушена структура файла!\rНе ображен тэг \"ВерсияФормата\""_s)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TfPrint_XML* window = openWindow();
        const QString path = write(c.name, c.bytes);
        // An answer is queued only for the case that expects a message at the choice.
        choose(window, path, !c.boxes.isEmpty());
        EXPECT_EQ(boxesShown(), c.boxes);
        ui.boxes().forgetShown();
        UiHarness::click(window, u"RzBitBtn11"_s);
        EXPECT_TRUE(ui.boxes().shown().isEmpty());
        // The viewer is looked up among the children of the print window, so the test also fixes
        // which window owns it.
        const QList<TfXML_edit*> viewers = window->findChildren<TfXML_edit*>();
        ASSERT_EQ(viewers.size(), 1);
        EXPECT_EQ(viewers[0]->XmlFileName, path);
        EXPECT_EQ(viewers[0]->FromMenu, 0);
        EXPECT_TRUE(viewers[0]->isVisible());
        EXPECT_EQ(viewers[0]->XmlDocument.root().name(), u"ФайлПФР"_s);
        // The viewer is closed and the harness settled before the second click; a viewer still
        // among the children would make the last check fail.
        viewers[0]->close();
        UiHarness::settle();

        // The file gone since it was chosen.
        ASSERT_TRUE(QFile::remove(path));
        // The window still shows the path, so the file has to be looked for again at the click and
        // not only when it was chosen. The message is the same one that appears when no file has
        // been chosen.
        ui.boxes().push(box::accept);
        UiHarness::click(window, u"RzBitBtn11"_s);
        EXPECT_EQ(boxesShown(), QStringList{warning(u"Указанного файла\rне существует!"_s)});
        EXPECT_TRUE(window->findChildren<TfXML_edit*>().isEmpty());
        window->leave();
        UiHarness::settle();
    }
}

} // namespace
} // namespace vorn::test::print_xml_test
