/*
 * Checks TPacketFile from the outside: requisites go into the Rekviz section of the database INI,
 * the packet is built through the static Write and Append calls, and the result is parsed back or
 * compared as bytes. Packets are built in a fixed order, with CreatePacketDocument first, then
 * attributes, the inventory head, documents and at last SavePacket. File names, the employer group
 * and the kind of packet number all depend on Rekviz, so table tests erase that section before
 * each case. Other tests cover the next free number for a year and a save that is refused because
 * of a forbidden character.
 */
#include "PacketFixture.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace vorn::test::packet_file_test {
namespace {

struct Key {
    QString name;
    QString value;
};

// Adds list input and parsing helpers to the shared fixture, so that tests compare trees or
// compact text and depend on layout and line ends just where they look at the bytes themselves.
class PacketFileTest : public PacketFixture {
protected:
    // Hides the base method of the same name, which is why the call inside is qualified. Nothing
    // here removes earlier keys, so what a previous case wrote stays unless the caller erases the
    // section.
    void setRekviz(const QList<Key>& keys)
    {
        for (const Key& key : keys)
            PacketFixture::setRekviz(key.name, key.value);
    }

    // The element as written without layout, without the declaration.
    static QString compact(const XmlDocument& doc)
    {
        // The 2 skips the characters of "?>" themselves. The text must carry a declaration:
        // without one indexOf gives -1, and mid(1) would cut off the first character of the
        // element.
        QString text = doc.toText(XmlStyle::Compact);
        return text.mid(text.indexOf(u"?>"_s) + 2);
    }

    // What a packet writer wrote, read back as a tree.
    static XmlDocument parsed(const XmlStreamWriter& written)
    {
        XmlDocument doc;
        // A parse failure is recorded with the reader's message but does not stop the test, so the
        // checks that follow may fail as well on an incomplete tree.
        const XmlStatus status = doc.loadBytes(written.toBytes(), u"P.XML"_s);
        EXPECT_TRUE(status.ok()) << status.error.toStdString();
        return doc;
    }
};

// The name has two number places. Without a department the packet number fills the first DCK and
// the department part is zeros; with one, the first DCK is 00000 and the number moves behind DPT.
TEST_F(PacketFileTest, FileNames)
{
    struct Case {
        QList<Key> rekviz;
        QString year;
        qint64 number;
        QString expected;
    };
    const QString reg = u"087-001-000123"_s;
    // Numbers are padded to five digits: 7 gives 00007, while 100000 keeps its six. Either a
    // department number or a department name switches the layout, so ФИЛИАЛ without a number
    // leaves DPT empty. A number of three blanks together with an empty name counts as no
    // department. The key is found as REG_NUM too, so its case does not matter.
    const Case cases[] = {
        {{{u"Reg_num"_s, reg}}, u"2010"_s, 7, u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00007-DPT-000000-DCK-00000.XML"_s},
        {{{u"Reg_num"_s, reg}}, u"2011"_s, 1, u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00001-DPT-000000-DCK-00000.XML"_s},
        {{{u"Reg_num"_s, reg}}, u"2010"_s, 99999, u"PFR-700-Y-2010-ORG-087-001-000123-DCK-99999-DPT-000000-DCK-00000.XML"_s},
        // Numbers past five digits are never cut.
        {{{u"Reg_num"_s, reg}}, u"2010"_s, 100000, u"PFR-700-Y-2010-ORG-087-001-000123-DCK-100000-DPT-000000-DCK-00000.XML"_s},
        {{{u"Reg_num"_s, reg}}, u"2010"_s, 123456, u"PFR-700-Y-2010-ORG-087-001-000123-DCK-123456-DPT-000000-DCK-00000.XML"_s},
        // The default stands only for a missing key.
        {{}, u"2010"_s, 5, u"PFR-700-Y-2010-ORG-000-000-000000-DCK-00005-DPT-000000-DCK-00000.XML"_s},
        {{{u"Reg_num"_s, QString()}}, u"2010"_s, 5, u"PFR-700-Y-2010-ORG--DCK-00005-DPT-000000-DCK-00000.XML"_s},
        {{{u"REG_NUM"_s, reg}}, u"2010"_s, 5, u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00005-DPT-000000-DCK-00000.XML"_s},
        // A department: its number as read, also when empty.
        {{{u"Reg_num"_s, reg}, {u"Podr_nomer"_s, u"123456"_s}}, u"2010"_s, 5,
         u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00000-DPT-123456-DCK-00005.XML"_s},
        {{{u"Reg_num"_s, reg}, {u"Podr_name"_s, u"ФИЛИАЛ"_s}}, u"2010"_s, 5,
         u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00000-DPT--DCK-00005.XML"_s},
        {{{u"Reg_num"_s, reg}, {u"Podr_nomer"_s, u"   "_s}, {u"Podr_name"_s, QString()}}, u"2010"_s, 5,
         u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00005-DPT-000000-DCK-00000.XML"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Keys outlive a case, and a Podr_nomer left from an earlier one would change the layout
        // of the next name.
        ASSERT_TRUE(databaseIni.eraseSection(u"Rekviz"_s));
        setRekviz(c.rekviz);
        // The folder has no closing slash here, so the path has to gain one.
        const PacketName name = packetFile.PacketFileName(u"/mnt/flash"_s, c.year, c.number);
        EXPECT_EQ(name.fileName, c.expected);
        EXPECT_EQ(name.path, u"/mnt/flash/"_s + c.expected);
    }

    ASSERT_TRUE(databaseIni.eraseSection(u"Rekviz"_s));
    // With a closing slash in the folder the path must not get a second one. The section has just
    // been erased, which brings back the default registration number.
    EXPECT_EQ(packetFile.PacketFileName(u"/mnt/flash/"_s, u"2010"_s, 7).path,
              u"/mnt/flash/PFR-700-Y-2010-ORG-000-000-000000-DCK-00007-DPT-000000-DCK-00000.XML"_s);
    EXPECT_EQ(packetFile.PacketFileName(QString(), u"2010"_s, 7).path,
              u"/PFR-700-Y-2010-ORG-000-000-000000-DCK-00007-DPT-000000-DCK-00000.XML"_s)
        << "no folder yet: nothing that a packet was written to";
}

// A packet with a department and one document as a writer builds it, saved and compared
// byte for byte.
TEST_F(PacketFileTest, GoldenPacket)
{
    // The name carries quotes, an ampersand, angle brackets and Ё, so the golden file also pins
    // escaping and encoding. Having a department sends the packet number to the second DCK of the
    // name and to the department form of the inventory.
    setRekviz({{u"Reg_num"_s, u"087-001-000123"_s},
               {u"INN"_s, u"7701234567"_s},
               {u"KPP"_s, u"770101001"_s},
               {u"EGRYL"_s, u"1027700000001"_s},
               {u"Org_pr_f"_s, u"ООО"_s},
               {u"Name"_s, u"ООО \"ЁЛКА & СЫНОВЬЯ\" <СЕВЕР>"_s},
               {u"NameK"_s, u"ЁЛКА"_s},
               {u"Podr_nomer"_s, u"123456"_s},
               {u"Podr_name"_s, u"ФИЛИАЛ №2"_s}});
    const QString target = folder(u"out"_s);
    const PacketName name = packetFile.PacketFileName(target, u"2010"_s, 7);
    // The bare file name goes into the document, while the full path is kept in name for saving.
    PacketDocument packet = packetFile.CreatePacketDocument(name.fileName, PacketEnvironment::InFile);
    // The inventory head comes before the document because children are numbered as they are
    // added: the head takes 1 and the document 2.
    TPacketFile::WriteInventoryHead(packet.packet, InventoryKind::Contributions, 7,
                                  u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s, 1, QDate(2011, 1, 15), packetFile.employer());
    const XmlStreamElement document =
        TPacketFile::AppendDocument(packet.packet, u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s);
    TPacketFile::WritePersonName(document, u"ИВАНОВ"_s, u"ПЁТР"_s, QString());
    // The address is filled by position: index, region, district, town, settlement, street, house,
    // building, flat. The empty strings hold the places of parts this address lacks; leaving one
    // out would shift the rest.
    TPacketFile::WriteRussianAddress(document.append(u"АдресЗЛ"_s),
                                     {u"603000"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s, QString(), u"НИЖНИЙ НОВГОРОД Г"_s,
                                      QString(), u"МАКСИМА ГОРЬКОГО УЛ"_s, u"Д. 12А"_s, QString(), u"КВ.5"_s});

    ASSERT_TRUE(packetFile.SavePacket(packet, name, 7, u"2010"_s));
    // Comparing raw bytes covers the code page, line ends and indents, which a comparison of
    // parsed trees would miss.
    EXPECT_EQ(bytes(name.path), bytes(fixture(u"export2010/packet-golden.xml"_s)));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u" | "_s).toStdString();
}

// A single request has no Стадия attribute, and the exact list comparison fails on an extra
// attribute or a changed order as well as on a missing one.
TEST_F(PacketFileTest, PacketElementAttributes)
{
    struct Case {
        PacketEnvironment environment;
        QStringList attributes;
    };
    const Case cases[] = {
        {PacketEnvironment::InFile, {u"Окружение=В составе файла"_s, u"Стадия=До обработки"_s}},
        {PacketEnvironment::SingleRequest, {u"Окружение=Единичный запрос"_s}},
    };
    for (const Case& c : cases) {
        const PacketDocument doc = packetFile.CreatePacketDocument(u"P.XML"_s, c.environment);
        EXPECT_EQ(doc.packet.childCount(), 0);
        // Nothing was closed explicitly, yet the bytes parse: toBytes supplies the end tags of
        // elements that are still open.
        const XmlDocument back = parsed(doc.xml);
        const XmlNode packet = back.root().child(u"ПачкаВходящихДокументов");
        QStringList attributes;
        for (int i = 0; i < packet.attributeCount(); ++i)
            attributes.append(packet.attributeName(i) + u'=' + packet.attributeValue(i));
        EXPECT_EQ(attributes, c.attributes);
        EXPECT_EQ(packet.childCount(), 0);
        EXPECT_EQ(back.root().childCount(), 3) << "ИмяФайла, ЗаголовокФайла, ПачкаВходящихДокументов";
        // The packet has to be the last child of the root, behind the file name and the header.
        EXPECT_EQ(back.root().childAt(2), packet);
    }

    // The voluntary-contribution writers add their attribute after the two.
    PacketDocument dsv = packetFile.CreatePacketDocument(u"P.XML"_s, PacketEnvironment::InFile);
    // Attributes are added while the packet has no children yet, since they belong to its start
    // tag.
    dsv.packet.appendAttribute(u"ДобровольныеПравоотношения"_s, u"ДСВ"_s);
    // The bytes are checked directly here because parsing would hide two details: lines end in CR
    // LF, and an empty packet is written with a start and an end tag, not as a self-closed
    // element.
    EXPECT_TRUE(decode(dsv.xml.toBytes(), Codepage::Cp1251)
                    .contains(u"\r\n  <ПачкаВходящихДокументов Окружение=\"В составе файла\" Стадия=\"До обработки\" "
                              u"ДобровольныеПравоотношения=\"ДСВ\"></ПачкаВходящихДокументов>\r\n</ФайлПФР>\r\n"_s));
}

// НомерВпачке counts the children of the packet, with the inventory among them, so documents after
// an inventory start at 2.
TEST_F(PacketFileTest, NumberingInsideAPacket)
{
    PacketDocument packet = packetFile.CreatePacketDocument(u"P.XML"_s, PacketEnvironment::InFile);
    TPacketFile::WriteInventoryHead(packet.packet, InventoryKind::Plain, 1, u"АНКЕТА_ЗЛ"_s, 3, QDate(2011, 1, 15), packetFile.employer());
    // The Фамилия child is added after AppendDocument has returned, so the number is already in
    // place as the first child.
    for (int i = 0; i < 3; ++i)
        TPacketFile::AppendDocument(packet.packet, u"АНКЕТА_ЗЛ"_s).setOrAppend(u"Фамилия"_s, u"Ф"_s);
    const XmlDocument back = parsed(packet.xml);
    QStringList numbers;
    // Reading childAt(0) instead of searching by name also proves that the number stands first in
    // the inventory and in the documents.
    for (const XmlNode& child : back.root().child(u"ПачкаВходящихДокументов").children())
        numbers.append(child.childAt(0).name() + u'=' + child.childAt(0).text());
    EXPECT_EQ(numbers, QStringList({u"НомерВпачке=1"_s, u"НомерВпачке=2"_s, u"НомерВпачке=3"_s,
                                    u"НомерВпачке=4"_s}));

    // Without an inventory the first document gets 1.
    PacketDocument single = packetFile.CreatePacketDocument(u"P.XML"_s, PacketEnvironment::SingleRequest);
    TPacketFile::AppendDocument(single.packet, u"РАСЧЕТ"_s);
    EXPECT_EQ(parsed(single.xml).root().element(u"ПачкаВходящихДокументов/РАСЧЕТ/НомерВпачке").text(), u"1"_s);
}

TEST_F(PacketFileTest, EmployerGroup)
{
    struct Case {
        QList<Key> rekviz;
        QString expected;
    };
    // Keys that are present but empty give the same result as missing ones. One case writes its
    // keys in reverse, from NameK to KPP, to show that the order of the elements is fixed by the
    // writer and not by the INI.
    const Case cases[] = {
        // ИНН is always there, even empty; КПП (none for an entrepreneur) and the rest only when set.
        {{}, u"<Г><НалоговыйНомер><ИНН/></НалоговыйНомер></Г>"_s},
        {{{u"Reg_num"_s, QString()}, {u"INN"_s, QString()}, {u"Name"_s, QString()}},
         u"<Г><НалоговыйНомер><ИНН/></НалоговыйНомер></Г>"_s},
        {{{u"INN"_s, u"526000000000"_s}, {u"EGRIP"_s, u"304526000000000"_s}, {u"Reg_num"_s, u"087-001-000123"_s}},
         u"<Г><НалоговыйНомер><ИНН>526000000000</ИНН></НалоговыйНомер><КодЕГРИП>304526000000000</КодЕГРИП>"
         u"<РегистрационныйНомер>087-001-000123</РегистрационныйНомер></Г>"_s},
        {{{u"NameK"_s, u"К"_s}, {u"Name"_s, u"Н"_s}, {u"Org_pr_f"_s, u"Ф"_s}, {u"EGRIP"_s, u"П"_s},
          {u"EGRYL"_s, u"Ю"_s}, {u"KPP"_s, u"770101001"_s}},
         u"<Г><НалоговыйНомер><ИНН/><КПП>770101001</КПП></НалоговыйНомер><КодЕГРЮЛ>Ю</КодЕГРЮЛ>"
         u"<КодЕГРИП>П</КодЕГРИП><Форма>Ф</Форма><НаименованиеОрганизации>Н</НаименованиеОрганизации>"
         u"<НаименованиеКраткое>К</НаименованиеКраткое></Г>"_s},
        // A department named but not numbered takes "000000"; a numbered one has an empty name.
        {{{u"Podr_name"_s, u"ФИЛИАЛ"_s}},
         u"<Г><НалоговыйНомер><ИНН/></НалоговыйНомер><Подразделение>"
         u"<НаименованиеПодразделения>ФИЛИАЛ</НаименованиеПодразделения>"
         u"<НомерПодразделения>000000</НомерПодразделения></Подразделение></Г>"_s},
        {{{u"Podr_nomer"_s, u"000007"_s}},
         u"<Г><НалоговыйНомер><ИНН/></НалоговыйНомер><Подразделение><НаименованиеПодразделения/>"
         u"<НомерПодразделения>000007</НомерПодразделения></Подразделение></Г>"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        ASSERT_TRUE(databaseIni.eraseSection(u"Rekviz"_s));
        // The same packetFile serves all the cases, so employer() has to return the keys as they
        // are now and not those of an earlier case.
        setRekviz(c.rekviz);
        XmlStreamWriter written;
        TPacketFile::WriteEmployerGroup(written.create(u"x"_s), u"Г"_s, packetFile.employer());
        // Parsing and writing again compactly brings empty elements to the short form, as in
        // <ИНН/>, whatever form the stream writer chose. The x element is just a root to hold the
        // group.
        EXPECT_EQ(compact(parsed(written)), u"<x>"_s + c.expected + u"</x>"_s);
    }
}

// Each kind of inventory has its own element name but the same six children in the same order.
TEST_F(PacketFileTest, InventoryHead)
{
    struct Case {
        InventoryKind kind;
        QList<Key> rekviz;
        qint64 number;
        int count;
        QDate date;
        QString element;
        QString numberElement;
        QString paddedNumber;
        QString dateText;
    };
    // The child of НомерПачки follows the department: Основной without one, ПоПодразделению when a
    // name or a number is set. Padding works as in file names, so 5 becomes 00005 and 100000 stays
    // whole. The default QDate is invalid and must give an empty date text.
    const Case cases[] = {
        {InventoryKind::Plain, {}, 5, 12, QDate(2011, 2, 1), u"ВХОДЯЩАЯ_ОПИСЬ"_s, u"Основной"_s, u"00005"_s,
         u"01.02.2011"_s},
        {InventoryKind::Contributions, {{u"Podr_name"_s, u"Ф"_s}}, 100000, 200, QDate(2010, 12, 31),
         u"ВХОДЯЩАЯ_ОПИСЬ_ПО_СТРАХОВЫМ_ВЗНОСАМ"_s, u"ПоПодразделению"_s, u"100000"_s, u"31.12.2010"_s},
        {InventoryKind::Register, {{u"Podr_nomer"_s, u"123456"_s}}, 42, 0, QDate(), u"ВХОДЯЩАЯ_ОПИСЬ_РЕЕСТРА"_s,
         u"ПоПодразделению"_s, u"00042"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.toStdString());
        ASSERT_TRUE(databaseIni.eraseSection(u"Rekviz"_s));
        setRekviz(c.rekviz);
        PacketDocument doc = packetFile.CreatePacketDocument(u"P.XML"_s, PacketEnvironment::InFile);
        TPacketFile::WriteInventoryHead(doc.packet, c.kind, c.number, u"ТИП"_s, c.count, c.date, packetFile.employer());
        const XmlDocument back = parsed(doc.xml);
        const XmlNode inventory = back.root().child(u"ПачкаВходящихДокументов").childAt(0);
        QStringList children;
        for (const XmlNode& child : inventory.children())
            children.append(child.name());
        EXPECT_EQ(children, QStringList({u"НомерВпачке"_s, u"ТипВходящейОписи"_s, u"СоставительПачки"_s,
                                         u"НомерПачки"_s, u"СоставДокументов"_s, u"ДатаСоставления"_s}));
        EXPECT_EQ(inventory.name(), c.element);
        EXPECT_EQ(inventory.child(u"НомерВпачке").text(), u"1"_s);
        EXPECT_EQ(inventory.child(u"ТипВходящейОписи").text(), u"ОПИСЬ ПАЧКИ"_s);
        const XmlNode number = inventory.child(u"НомерПачки");
        // A packet carries either the main or the department number, not both.
        EXPECT_EQ(number.childCount(), 1);
        EXPECT_EQ(number.childAt(0).name(), c.numberElement);
        EXPECT_EQ(number.childAt(0).text(), c.paddedNumber);
        // The outer Количество is 1 because one type of document is listed; the count passed in,
        // such as 12, belongs to the inner element next to that type.
        EXPECT_EQ(inventory.element(u"СоставДокументов/Количество").text(), u"1"_s);
        EXPECT_EQ(inventory.element(u"СоставДокументов/НаличиеДокументов/ТипДокумента").text(), u"ТИП"_s);
        EXPECT_EQ(inventory.element(u"СоставДокументов/НаличиеДокументов/Количество").text(),
                  QString::number(c.count));
        EXPECT_EQ(inventory.child(u"ДатаСоставления").text(), c.dateText);
        // An invalid date empties the element but does not drop it, which the text comparison
        // alone does not show.
        EXPECT_FALSE(inventory.child(u"ДатаСоставления").isNull());
    }
}

TEST_F(PacketFileTest, PlaceNamesSplitAtTheLastBlank)
{
    struct Case {
        QString text;
        QString name;
        QString abbreviation;
    };
    // Outer blanks are dropped before the split. In the НИЖНИЙ НОВГОРОД case the last blank left
    // stands before Г, so Г is the abbreviation; the blanks before it are trimmed from the name,
    // but the double blank inside stays. A single word such as Москва is all name with an empty
    // abbreviation.
    const Case cases[] = {
        {u"Ленинский р-н"_s, u"Ленинский"_s, u"р-н"_s},
        {u"Москва"_s, u"Москва"_s, QString()},
        {u"  НИЖНИЙ  НОВГОРОД   Г  "_s, u"НИЖНИЙ  НОВГОРОД"_s, u"Г"_s},
        {u"   "_s, QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        XmlStreamWriter written;
        // One text goes into all five place names, so a part that was split by another rule would
        // show up. The index, house, building and flat stay empty.
        TPacketFile::WriteRussianAddress(written.create(u"АдресЗЛ"_s),
                                         {QString(), c.text, c.text, c.text, c.text, c.text, {}, {}, {}});
        const XmlDocument doc = parsed(written);
        const XmlNode address = doc.root();
        for (const QString& part : {u"Регион"_s, u"Район"_s, u"Город"_s, u"НаселенныйПункт"_s, u"Улица"_s}) {
            const XmlNode place = address.element(u"РоссийскийАдрес/"_s + part);
            // Both children are written even for an empty place. The count is asserted first
            // because the lines below read them by position.
            ASSERT_EQ(place.childCount(), 2) << part.toStdString();
            EXPECT_EQ(place.childAt(0).name(), u"ГеографическоеНазвание"_s);
            EXPECT_EQ(place.childAt(0).text(), c.name);
            EXPECT_EQ(place.childAt(1).name(), u"Сокращение"_s);
            EXPECT_EQ(place.childAt(1).text(), c.abbreviation);
        }
    }
}

// A known prefix such as "Д." is cut off and the rest becomes the number; a text without it is
// taken whole, and the abbreviation is added in either case. An empty text gets no abbreviation at
// all.
TEST_F(PacketFileTest, HouseBuildingAndFlatNumbers)
{
    enum Part { House, Building, Flat };
    struct Case {
        Part part;
        QString text;
        // Matters for the flat alone: the building case passes AsStored and is trimmed all the
        // same.
        FlatNumber flat;
        QString expected; // the part as written without layout
    };
    const QString twentyFive = u"1234567890123456789012345"_s;
    // The cut to 20 characters comes before the trimming, so blanks use up places: "Д." followed
    // by two blanks and 25 digits keeps the two blanks and 18 digits, and trimming leaves the 18.
    // Without a prefix nothing is cut and all 25 digits stay. AsStored skips the trimming but not
    // the cut, so "КВ. 5 " keeps a blank on both sides of the 5.
    const Case cases[] = {
        {House, u"Д. 12"_s, FlatNumber::Trimmed, u"<Дом><Сокращение>Д</Сокращение><Номер>12</Номер></Дом>"_s},
        {House, u"12а"_s, FlatNumber::Trimmed, u"<Дом><Сокращение>Д</Сокращение><Номер>12а</Номер></Дом>"_s},
        {House, u" 7 "_s, FlatNumber::Trimmed, u"<Дом><Сокращение>Д</Сокращение><Номер>7</Номер></Дом>"_s},
        {House, QString(), FlatNumber::Trimmed, u"<Дом><Номер/></Дом>"_s},
        {House, u"Д."_s, FlatNumber::Trimmed, u"<Дом><Сокращение>Д</Сокращение><Номер/></Дом>"_s},
        // The prefix is compared exactly: another case or spelling is part of the number.
        {House, u"д. 12"_s, FlatNumber::Trimmed, u"<Дом><Сокращение>Д</Сокращение><Номер>д. 12</Номер></Дом>"_s},
        {House, u"ДОМ 5"_s, FlatNumber::Trimmed, u"<Дом><Сокращение>Д</Сокращение><Номер>ДОМ 5</Номер></Дом>"_s},
        // After a prefix at most 20 characters are taken, then trimmed.
        {House, u"Д."_s + twentyFive, FlatNumber::Trimmed,
         u"<Дом><Сокращение>Д</Сокращение><Номер>12345678901234567890</Номер></Дом>"_s},
        {House, u"Д.  "_s + twentyFive, FlatNumber::Trimmed,
         u"<Дом><Сокращение>Д</Сокращение><Номер>123456789012345678</Номер></Дом>"_s},
        {House, twentyFive, FlatNumber::Trimmed,
         u"<Дом><Сокращение>Д</Сокращение><Номер>"_s + twentyFive + u"</Номер></Дом>"_s},
        {Building, u"КОРП. 2"_s, FlatNumber::Trimmed,
         u"<Корпус><Сокращение>КОРП</Сокращение><Номер>2</Номер></Корпус>"_s},
        {Building, u"КОРП.2 "_s, FlatNumber::AsStored,
         u"<Корпус><Сокращение>КОРП</Сокращение><Номер>2</Номер></Корпус>"_s},
        {Flat, u"КВ. 5 "_s, FlatNumber::Trimmed,
         u"<Квартира><Сокращение>КВ</Сокращение><Номер>5</Номер></Квартира>"_s},
        // The calculations keep the flat as stored.
        {Flat, u"КВ. 5 "_s, FlatNumber::AsStored,
         u"<Квартира><Сокращение>КВ</Сокращение><Номер> 5 </Номер></Квартира>"_s},
        {Flat, u"  7"_s, FlatNumber::AsStored,
         u"<Квартира><Сокращение>КВ</Сокращение><Номер>  7</Номер></Квартира>"_s},
        {Flat, u"КВ."_s + twentyFive, FlatNumber::AsStored,
         u"<Квартира><Сокращение>КВ</Сокращение><Номер>12345678901234567890</Номер></Квартира>"_s},
        {Flat, QString(), FlatNumber::AsStored, u"<Квартира><Номер/></Квартира>"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // A fresh address per case leaves the other parts empty, so the expected text can come
        // just from the part under test.
        RussianAddress address;
        (c.part == House ? address.house : c.part == Building ? address.building : address.flat) = c.text;
        XmlStreamWriter written;
        TPacketFile::WriteRussianAddress(written.create(u"АдресРегистрации"_s), address, c.flat);
        const QString text = compact(parsed(written));
        // The full address group is written, so the expected part is looked for inside it.
        EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
    }
}

// Parts without a value are still written, each in its place.
TEST_F(PacketFileTest, AddressGroupOrder)
{
    XmlStreamWriter written;
    TPacketFile::WriteRussianAddress(written.create(u"АдресЗЛ"_s), {u" 603000 "_s, {}, {}, {}, {}, {}, {}, {}, {}});
    const XmlDocument doc = parsed(written);
    const XmlNode address = doc.root();
    QStringList names;
    for (const XmlNode& child : address.children())
        names.append(child.name());
    // The names from inside РоссийскийАдрес are added to the same list: the first three entries
    // below are children of the address, the other eight are children of that group.
    for (const XmlNode& child : address.child(u"РоссийскийАдрес").children())
        names.append(child.name());
    EXPECT_EQ(names, QStringList({u"ТипАдреса"_s, u"Индекс"_s, u"РоссийскийАдрес"_s, u"Регион"_s, u"Район"_s,
                                  u"Город"_s, u"НаселенныйПункт"_s, u"Улица"_s, u"Дом"_s, u"Корпус"_s,
                                  u"Квартира"_s}));
    EXPECT_EQ(address.child(u"ТипАдреса").text(), u"РОССИЙСКИЙ"_s);
    EXPECT_EQ(address.child(u"Индекс").text(), u" 603000 "_s) << "the index is written unchanged";
}

// The suggested number is the stored one plus 1, held between 1 and 99999.
TEST_F(PacketFileTest, StartNumbers)
{
    struct Case {
        std::optional<QString> stored; // nothing: no key
        QString expected;               // "keeps": the field keeps its value
        bool counting = true;
    };
    // A missing, empty or unreadable value counts as 1, which gives 2. A stored 0 is a real number
    // and gives 1, and -5 would give -4 and is raised to 1. For 2147483647 a plain int addition
    // would overflow, so the limit has to work without it.
    const Case cases[] = {
        {std::nullopt, u"2"_s},
        {u"7"_s, u"8"_s},
        {u"12"_s, u"13"_s},
        {u"abc"_s, u"2"_s},
        {QString(), u"2"_s},
        {u"0"_s, u"1"_s},
        {u"-5"_s, u"1"_s},
        // The field goes no further than 99999, and a huge stored number does not wrap.
        {u"99998"_s, u"99999"_s},
        {u"99999"_s, u"99999"_s},
        {u"123456"_s, u"99999"_s},
        {u"2147483647"_s, u"99999"_s},
        {u"7"_s, u"keeps"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(u"(none)"_s).toStdString());
        // Erasing the section keeps the case without a key apart from the one with an empty value.
        ASSERT_TRUE(databaseIni.eraseSection(u"Nom_pach"_s));
        if (c.stored) {
            ASSERT_TRUE(databaseIni.writeString(u"Nom_pach"_s, u"Year_2010"_s, *c.stored));
        }
        // The switch for counting lives in the program INI, the numbers themselves in the database
        // INI, although both use the name Nom_pach.
        ASSERT_TRUE(programIni.writeBool(u"Memory"_s, u"Nom_pach"_s, c.counting));
        // No value means that counting is off and the caller leaves its field alone; the stored 7
        // is then ignored.
        const std::optional<int> start = packetFile.startNumber(u"2010"_s);
        EXPECT_EQ(start ? QString::number(*start) : u"keeps"_s, c.expected);
    }

    // Another year has its own key; the window's year list is empty when it opens.
    ASSERT_TRUE(programIni.writeBool(u"Memory"_s, u"Nom_pach"_s, true));
    // The loop left 7 under Year_2010, so a lookup that ignored the year would give 8 here, not 2.
    EXPECT_EQ(packetFile.startNumber(u"2011"_s), 2);
    ASSERT_TRUE(databaseIni.writeString(u"Nom_pach"_s, u"Year_"_s, u"40"_s));
    // An empty year is no error: it reads the key Year_ with nothing after the underscore, and 40
    // gives 41.
    EXPECT_EQ(packetFile.startNumber(QString()), 41);
}

// A value the fund's reader would refuse keeps the file unwritten, an old one as it was,
// and the number uncounted; the message names the field below the file's root element.
TEST_F(PacketFileTest, AValueXmlForbidsIsNotWritten)
{
    struct Case {
        QString employerName;
        QString voluntary; // ДобровольныеПравоотношения
        QString expected;
    };
    // One bad character sits in an element and the other in an attribute, whose name is marked
    // with @ in the path. The code is decimal, so U+FFFF is reported as 65535. Line breaks in the
    // message are a bare \r.
    const Case cases[] = {
        {u"ООО \u0001ЛУЧ"_s, u"ДСВ"_s,
         u"Поле «ПачкаВходящихДокументов/ВХОДЯЩАЯ_ОПИСЬ/СоставительПачки/НаименованиеОрганизации» содержит\r"
         u"недопустимый символ (код 1)."_s},
        {u"ЛУЧ"_s, u"\uFFFF"_s,
         u"Поле «ПачкаВходящихДокументов/@ДобровольныеПравоотношения» содержит\rнедопустимый символ (код 65535)."_s},
    };
    const QString target = folder(u"out"_s);
    const PacketName name = packetFile.PacketFileName(target, u"2010"_s, 7);
    // The file exists before the save, so a writer that opened or emptied its target before
    // checking the values would be caught.
    writeBytes(name.path, "old");
    for (const Case& c : cases) {
        // The section is not erased here; the second case replaces the bad name through the same
        // key, leaving the attribute as its one forbidden value.
        setRekviz({{u"Name"_s, c.employerName}});
        // The list of messages is compared as a whole, so one left from the first case would fail
        // the second.
        dialogs.shown.clear();
        PacketDocument packet = packetFile.CreatePacketDocument(name.fileName, PacketEnvironment::SingleRequest);
        packet.packet.appendAttribute(u"ДобровольныеПравоотношения"_s, c.voluntary);
        TPacketFile::WriteInventoryHead(packet.packet, InventoryKind::Plain, 7, u"АНКЕТА_ЗЛ"_s, 1, QDate(2011, 1, 15), packetFile.employer());

        // Building the packet raises no complaint; the forbidden value is reported when it is
        // saved.
        EXPECT_FALSE(packetFile.SavePacket(packet, name, 7, u"2010"_s));
        EXPECT_EQ(dialogs.shown, QStringList({u"Внимание!!!\rПачка №7 НЕ записана!\r"_s + c.expected}));
        EXPECT_EQ(bytes(name.path), "old");
        // The number was not used up, so the next attempt can take 7 again.
        EXPECT_EQ(counter(u"2010"_s), u"(none)"_s);
    }
}

TEST_F(PacketFileTest, CharactersOutsideWindows1251)
{
    // Texts from the tables and INI files are Windows-1251 already; a writer may still pass
    // others, which must neither be lost nor turn into "?".
    PacketDocument doc = packetFile.CreatePacketDocument(u"P.XML"_s, PacketEnvironment::InFile);
    // «, », № and € exist in Windows-1251 and stay as single bytes. The others become decimal
    // references: Ł is U+0141, written as 321, and ₽ is U+20BD, written as 8381. The emoji takes
    // two UTF-16 units but must give one reference, 128512, not one for each half.
    TPacketFile::WritePersonName(doc.packet, u"ŁUKASZ"_s, u"«ИВАН» №1 € ₽"_s, u"😀"_s);
    const QByteArray written = doc.xml.toBytes();
    EXPECT_TRUE(written.contains(encode(u"      <Фамилия>&#321;UKASZ</Фамилия>\r\n"
                                        u"      <Имя>«ИВАН» №1 € &#8381;</Имя>\r\n"
                                        u"      <Отчество>&#128512;</Отчество>\r\n",
                                        Codepage::Cp1251)))
        << written.toStdString();

    // Reading the bytes back shows that the references turn into the same characters again, so
    // nothing is lost on the way.
    XmlDocument back;
    ASSERT_TRUE(back.loadBytes(written, u"P.XML"_s));
    const XmlNode fio = back.root().element(u"ПачкаВходящихДокументов/ФИО");
    EXPECT_EQ(fio.child(u"Фамилия").text(), u"ŁUKASZ"_s);
    EXPECT_EQ(fio.child(u"Имя").text(), u"«ИВАН» №1 € ₽"_s);
    EXPECT_EQ(fio.child(u"Отчество").text(), u"😀"_s);
}

} // namespace
} // namespace vorn::test::packet_file_test
