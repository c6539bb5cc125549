/*
 * Reads the envelope of a packet file: the root is checked, then the format version, then the
 * document type and count, taken from an inventory or, when there is none, from a calculation
 * element. readContents fills the header as it goes and returns the message that stops it, so
 * fields read before a failure are already set. readPacketEnvelope empties the document on such a
 * message, which is what makes loaded() false. The two lookup functions also serve the code that
 * reads the packet's documents.
 */
#include "printing/PacketEnvelope.h"

#include "platform/text/Dates.h"

#include <QDateTime>
#include <QFileInfo>
#include <span>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kNotAPacket = u"Данный файл не является файлом ПФР!"_s;

QString missingElement(const QString& name, EnvelopeReading reading)
{
    // The print window words every message so; the import only that of the version.
    const QString seen = reading == EnvelopeReading::Import && name != u"ВерсияФормата"_s ? u"обнаружен"_s
                                                                                         : u"ображен"_s;
    return u"Нарушена структура файла!\rНе "_s + seen + u" тэг \""_s + name + u'"';
}

// The inventories, read alike, in the order they are tried.
constexpr QStringView kInventories[] = {u"ВХОДЯЩАЯ_ОПИСЬ", u"ВХОДЯЩАЯ_ОПИСЬ_ПО_СТРАХОВЫМ_ВЗНОСАМ",
                                        u"ВХОДЯЩАЯ_ОПИСЬ_РЕЕСТРА"};

// The calculations, whose own element name is their type, in the order they are tried.
constexpr QStringView kCalculations[] = {
    u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ",
    u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ",
    u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС",
    // The short layout, printed but not imported.
    u"РСВ1",
    u"РСВ2",
    u"РВ3"};

bool hasAnyOf(const XmlNode& root, std::span<const QStringView> names)
{
    for (const QStringView name : names) {
        if (lookup(root, name))
            return true;
    }
    return false;
}

// The type, count and employer; the message that ends the reading, empty when none.
QString readContents(const XmlNode& root, PacketEnvelope& envelope, EnvelopeReading reading)
{
    TPacketHeader& header = envelope.header;
    const XmlNode version = lookup(root, u"ВерсияФормата");
    if (!version)
        return missingElement(u"ВерсияФормата"_s, reading);
    header.FormatVersion = version.text();

    if (hasAnyOf(root, kInventories)) {
        // Type and count are sought only inside НаличиеДокументов, the employer's fields anywhere
        // below the root. When НаличиеДокументов itself is absent the message names ТипДокумента;
        // past that check `present` cannot be null.
        const XmlNode present = lookup(root, u"НаличиеДокументов");
        const XmlNode type = present ? lookup(present, u"ТипДокумента") : XmlNode();
        if (!type)
            return missingElement(u"ТипДокумента"_s, reading);
        header.DocType = type.text().toUpper();
        const XmlNode count = lookup(present, u"Количество");
        if (!count)
            return missingElement(u"Количество"_s, reading);
        header.DocCount = count.text();
        envelope.inventory = true;
        const std::pair<QStringView, QString TPacketHeader::*> employer[] = {
            {u"ИНН", &TPacketHeader::Inn},
            {u"КПП", &TPacketHeader::Kpp},
            {u"РегистрационныйНомер", &TPacketHeader::RegNumber},
            {u"НаименованиеОрганизации", &TPacketHeader::OrgName},
            {u"НаименованиеКраткое", &TPacketHeader::OrgShortName}};
        // These fields are optional: an absent element leaves its text empty and raises no
        // message.
        for (const auto& [name, field] : employer) {
            if (const XmlNode element = lookup(root, name))
                header.*field = element.text();
        }
        return {};
    }
    std::span<const QStringView> calculations = kCalculations;
    // Relies on the long names being the first three of kCalculations, so a long name added there
    // must stand among them and the 3 must grow with it. A file with only РСВ1 gives the print a
    // type and a count of 1, and the import the unknown type message.
    if (reading == EnvelopeReading::Import)
        calculations = calculations.first(3);
    for (const QStringView name : calculations) {
        if (const XmlNode calculation = lookup(root, name)) {
            header.DocType = calculation.name().toUpper();
            header.DocCount = u"1"_s;
            return {};
        }
    }
    return u"Неизвестный тип документа!"_s;
}

} // namespace

XmlNode lookup(const XmlNode& from, QStringView name)
{
    return from.find(name, Qt::CaseInsensitive);
}

QList<XmlNode> lookupRun(const XmlNode& from, QStringView name)
{
    QList<XmlNode> run;
    // The lookup ignores case but the loop compares exactly, so a first match written in another
    // case gives an empty run.
    for (XmlNode node = lookup(from, name); node && node.name() == name; node = node.nextElement())
        run << node;
    return run;
}

PacketEnvelope readPacketEnvelope(const QString& path, EnvelopeReading reading)
{
    PacketEnvelope envelope;
    if (const XmlStatus status = envelope.document.loadFile(path); !status) {
        envelope.message = status.error;
        return envelope;
    }
    const XmlNode root = envelope.document.root();
    if (!root || root.name().toUpper() != u"ФАЙЛПФР"_s) {
        envelope.message = kNotAPacket;
        // A file with no root element at all keeps its name; one whose root has another name does
        // not.
        envelope.keepFileName = !root;
        envelope.document.clear();
        return envelope;
    }

    const QDateTime modified = QFileInfo(path).lastModified();
    envelope.header.FileDate = dateToStr(modified.date());
    envelope.header.FileTime = modified.time().toString(u"HH:mm:ss"_s);
    envelope.message = readContents(root, envelope, reading);
    if (!envelope.message.isEmpty()) {
        // When only the count is absent, the type is already in the header, so the print blanks
        // both. The version, file date and file time stay to be shown beside the message.
        if (reading == EnvelopeReading::Print) {
            envelope.header.DocType.clear();
            envelope.header.DocCount.clear();
        }
        envelope.document.clear();
    }
    return envelope;
}

} // namespace vorn
