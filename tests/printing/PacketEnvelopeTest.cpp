/*
 * Checks how readPacketEnvelope recognises a packet file and fills its header before any document
 * is read. The helpers compose the XML, the fixture writes it to a temporary file and reads it
 * back by path, and the tests compare the returned header, message and flags. An inventoried
 * packet takes its type, count and employer from the inventory, a calculation is its own type, and
 * a failure leaves a message with no type and no count.
 */
#include "printing/PacketEnvelope.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace packet_envelope_test {
namespace {

// Kept apart from the packet so that one failure case can leave the format version out.
const QByteArray kHeader = "<ЗаголовокФайла><ВерсияФормата>07.00</ВерсияФормата></ЗаголовокФайла>";

// The count is passed as a whole element and not as a number, so an empty argument removes the
// element altogether, as the case without a count needs.
QByteArray inventory(const QByteArray& type, const QByteArray& count = "<Количество>2</Количество>")
{
    return "<ПачкаВходящихДокументов><ВХОДЯЩАЯ_ОПИСЬ>"
           "<СоставительПачки><НалоговыйНомер><ИНН>5260000001</ИНН><КПП>526001001</КПП></НалоговыйНомер>"
           "<НаименованиеОрганизации>ООО ВОЛГА</НаименованиеОрганизации>"
           "<НаименованиеКраткое>ВОЛГА</НаименованиеКраткое>"
           "<РегистрационныйНомер>087-001-000123</РегистрационныйНомер></СоставительПачки>"
           "<СоставДокументов><НаличиеДокументов><ТипДокумента>"
           + type + "</ТипДокумента>" + count + "</НаличиеДокументов></СоставДокументов>"
           "</ВХОДЯЩАЯ_ОПИСЬ></ПачкаВходящихДокументов>";
}

class PacketEnvelopeTest : public ::testing::Test {
protected:
    // Writes the text under one fixed name, so another call in the same test replaces the earlier
    // file. An envelope that is returned has to stand on its own from then on.
    PacketEnvelope read(const QByteArray& text)
    {
        const QString path = folder.filePath(u"packet.xml"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text);
        // Closing flushes the buffered bytes; readPacketEnvelope opens the path itself and could
        // otherwise find the file incomplete.
        file.close();
        return readPacketEnvelope(path);
    }

    // GoogleTest builds a new fixture for each test, so the folder is new as well and is removed
    // with it.
    QTemporaryDir folder;
};

TEST_F(PacketEnvelopeTest, InventoriedPacketGivesItsTypeCountAndEmployer)
{
    // The root name and the document type are accepted in any case, and the type comes out in
    // capitals. An inventory takes precedence over a calculation element beside it. The ИНН is the
    // first one in the file at any depth and in any case: 7700000000 from Прочее is taken, while
    // the other employer fields still come from the inventory.
    const struct {
        const char* what;
        QByteArray text;
        QString docType;
        QString inn;
    } cases[] = {
        {"as written", "<ФайлПФР>" + kHeader + inventory("РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ") + "</ФайлПФР>",
         u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s, u"5260000001"_s},
        {"root and type in other cases", "<файлпфр>" + kHeader + inventory("реестр_дсв_работодатель") + "</файлпфр>",
         u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s, u"5260000001"_s},
        {"a calculation beside the inventory",
         "<ФайлПФР>" + kHeader + "<РСВ1/>" + inventory("АНКЕТА_ЗЛ") + "</ФайлПФР>", u"АНКЕТА_ЗЛ"_s,
         u"5260000001"_s},
        {"the first ИНН of the file wins",
         "<ФайлПФР>" + kHeader + "<Прочее><инн>7700000000</инн></Прочее>" + inventory("АНКЕТА_ЗЛ") + "</ФайлПФР>",
         u"АНКЕТА_ЗЛ"_s, u"7700000000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketEnvelope envelope = read(c.text);
        EXPECT_EQ(envelope.message, QString());
        EXPECT_TRUE(envelope.loaded());
        EXPECT_EQ(envelope.header.DocType, c.docType);
        EXPECT_EQ(envelope.header.DocCount, u"2"_s);
        EXPECT_EQ(envelope.header.FormatVersion, u"07.00"_s);
        EXPECT_EQ(envelope.header.Inn, c.inn);
        EXPECT_EQ(envelope.header.Kpp, u"526001001"_s);
        EXPECT_EQ(envelope.header.RegNumber, u"087-001-000123"_s);
        EXPECT_EQ(envelope.header.OrgName, u"ООО ВОЛГА"_s);
        EXPECT_EQ(envelope.header.OrgShortName, u"ВОЛГА"_s);
        // Only the lengths are compared, since the text of the packet gives no file date or time
        // to expect.
        EXPECT_EQ(envelope.header.FileDate.size(), 10);
        EXPECT_EQ(envelope.header.FileTime.size(), 8);
    }
}

TEST_F(PacketEnvelopeTest, CalculationIsItsOwnTypeWithOneDocument)
{
    // The second name is in lower case, so a calculation too is recognised whatever its case.
    // Neither file has an inventory to take a count from, and the count is 1.
    for (const QByteArray& name : {QByteArray("РСВ2"), QByteArray("расчет_по_взносам_по_дополнительному_тарифу_лэвс")}) {
        SCOPED_TRACE(name.toStdString());
        const PacketEnvelope envelope =
            read("<ФайлПФР>" + kHeader + "<" + name + "><ИНН>5260000001</ИНН></" + name + "></ФайлПФР>");
        EXPECT_EQ(envelope.message, QString());
        // Converted to QString first, because QByteArray::toUpper changes ASCII letters alone and
        // would leave the Cyrillic name as it is.
        EXPECT_EQ(envelope.header.DocType, QString::fromUtf8(name).toUpper());
        EXPECT_EQ(envelope.header.DocCount, u"1"_s);
        EXPECT_EQ(envelope.header.Inn, QString()); // a calculation shows no employer
    }
}

TEST_F(PacketEnvelopeTest, EveryFailureLeavesNoDocumentAndNoType)
{
    // Ends with an opening quote; the cases add the element name and the closing quote.
    const QString missing = u"Нарушена структура файла!\rНе ображен тэг \""_s;
    // The root has to match in full, so one extra letter is refused, and a wrong root is the case
    // where keepFileName is false. The format version stays in the header once it has been read,
    // even when a later check fails. ВХОДЯЩАЯ_ОПИСЬ_РЕЕСТРА is taken for an inventory: it is
    // refused for its absent document type and not as an unknown document.
    const struct {
        const char* what;
        QByteArray text;
        QString message; // empty: the XML library's own
        bool keepFileName;
        QString formatVersion;
    } cases[] = {
        {"a longer root", "<ФайлПФРX>" + kHeader + inventory("АНКЕТА_ЗЛ") + "</ФайлПФРX>",
         u"Данный файл не является файлом ПФР!"_s, false, {}},
        {"another root", "<Файл>" + kHeader + "</Файл>", u"Данный файл не является файлом ПФР!"_s, false, {}},
        {"no format version", "<ФайлПФР>" + inventory("АНКЕТА_ЗЛ") + "</ФайлПФР>", missing + u"ВерсияФормата\""_s,
         true, {}},
        {"no document type", "<ФайлПФР>" + kHeader + "<ВХОДЯЩАЯ_ОПИСЬ_РЕЕСТРА/></ФайлПФР>",
         missing + u"ТипДокумента\""_s, true, u"07.00"_s},
        {"no count", "<ФайлПФР>" + kHeader + inventory("АНКЕТА_ЗЛ", "") + "</ФайлПФР>",
         missing + u"Количество\""_s, true, u"07.00"_s},
        {"neither inventory nor calculation", "<ФайлПФР>" + kHeader + "<Прочее/></ФайлПФР>",
         u"Неизвестный тип документа!"_s, true, u"07.00"_s},
        {"not well-formed", "<ФайлПФР>" + kHeader + "<ПачкаВходящихДокументов></ФайлПФР>", {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketEnvelope envelope = read(c.text);
        // The wording of the parser's message belongs to the XML library, so the test asks merely
        // that there is one.
        if (c.message.isEmpty())
            EXPECT_FALSE(envelope.message.isEmpty());
        else
            EXPECT_EQ(envelope.message, c.message);
        EXPECT_FALSE(envelope.loaded());
        EXPECT_EQ(envelope.keepFileName, c.keepFileName);
        // In the case without a count the type is present in the file, yet the header does not
        // keep it: type and count are given together or not at all.
        EXPECT_EQ(envelope.header.DocType, QString());
        EXPECT_EQ(envelope.header.DocCount, QString());
        EXPECT_EQ(envelope.header.FormatVersion, c.formatVersion);
    }
}

} // namespace
} // namespace packet_envelope_test
