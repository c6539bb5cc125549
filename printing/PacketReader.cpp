/*
 * Gives the readers of packet types their common steps: finding nodes, converting texts and
 * reporting trouble. Trouble takes two ways: a warning goes to the callback and the reading goes
 * on, while a thrown ReadingStopped ends it. document() remembers the number it took and warn()
 * passes it along, so a document has to be taken before its values are read if the warnings are to
 * carry its number. The conversions return nothing for a text they refuse and leave the decision
 * to the caller.
 */
#include "printing/PacketReader.h"

#include "platform/text/Dates.h"

#include <QDateTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vorn {

ReadingStopped missingDocument(int q, QStringView kindWords)
{
    return {u"Ошибка. Не найден тэг для "_s + QString::number(q) + kindWords.toString(), PrintBox::Plain};
}

ReadingStopped badValue(const QString& element)
{
    return {u"Ошибка. Пустое или неправильное значение "_s + element + u". Обработка прекращена."_s};
}

// An empty callback has to stay empty here. Wrapped in the lambda it would test as set, and warn()
// would end in a call of an empty std::function, which throws.
PacketReader::PacketReader(const XmlDocument& packet, const TPacketHeader& header, PrintMessages messages)
    : PacketReader(packet, header,
                   messages ? DocumentMessages([messages = std::move(messages)](int, const QString& text,
                                                                                PrintBox box) { messages(text, box); })
                            : DocumentMessages())
{
}

// The members are initialised in the order of their declaration, so m_root has to stay declared
// before m_documents, which is built from it.
PacketReader::PacketReader(const XmlDocument& packet, const TPacketHeader& header, DocumentMessages messages)
    : m_root(packet.root())
    , m_header(header)
    , m_messages(std::move(messages))
    , m_documents(m_root, header.DocType)
{
}

XmlNode PacketReader::packetNode(const ReadingStopped& stop) const
{
    const XmlNode node = m_documents.packetNode();
    if (!node)
        throw stop;
    return node;
}

int PacketReader::packetNumber() const
{
    const XmlNode packet = lookup(m_root, u"ПачкаВходящихДокументов");
    const XmlNode number = packet ? lookup(packet, u"НомерПачки") : XmlNode();
    if (!number)
        return 0;
    int result = 0;
    const std::pair<QStringView, QString> parts[] = {
        {u"Основной", u"Предупреждение. Пустой или неправильный номер пачки основной."_s},
        {u"ПоПодразделению", u"Предупреждение. Пустой или неправильный номер пачки по подразделению."_s}};
    // The order of the parts decides which number wins: 12 and then 5 give 5, while 12 and then a
    // text that is no number give 12 with a warning.
    for (const auto& [name, warning] : parts) {
        const std::optional<QString> value = valueOf(number, name);
        if (!value)
            continue;
        if (const std::optional<int> n = wholeNumber(*value))
            result = *n;
        else
            warn(warning);
    }
    return result;
}

int PacketReader::documentCount() const
{
    if (const std::optional<int> count = wholeNumber(m_header.DocCount))
        return *count;
    throw badValue(u"Количество"_s);
}

XmlNode PacketReader::document(int q, const ReadingStopped& stop) const
{
    const XmlNode node = m_documents.document(q);
    if (!node)
        throw stop;
    // Set after the check, so a failed call leaves the number of the document taken before. The
    // member is mutable because the readers hold the reader as const.
    m_document = q;
    return node;
}

void PacketReader::warn(const QString& text, PrintBox box) const
{
    if (m_messages)
        m_messages(m_document, text, box);
}

std::optional<QString> valueOf(const XmlNode& from, QStringView name)
{
    const XmlNode element = lookup(from, name);
    if (!element)
        return std::nullopt;
    return element.text();
}

QString textOf(const XmlNode& from, QStringView name, int width)
{
    return valueOf(from, name).value_or(QString()).left(width);
}

QString trimmedText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Characters up to U+0020 are taken off, which includes tabs and line breaks; a no-break space
    // (U+00A0) is kept.
    while (begin < end && text.at(begin) <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1) <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool isEmptyValue(const QString& text)
{
    return trimmedText(text).isEmpty();
}

void readText(const XmlNode& from, QStringView name, QString& field, int width)
{
    if (const std::optional<QString> text = valueOf(from, name))
        field = text->left(width);
}

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    // A value beyond the range of int fails like a text with letters: 3000000000 gives nothing,
    // not a wrapped number.
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> realNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok); // the C locale: a point, never a comma
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> realWithComma(const QString& text)
{
    QString pointed = text;
    // "1234,56" is read as 1234.56. With a second separator, as in "1.234,5", the text becomes
    // "1.234.5" and is refused.
    if (const qsizetype comma = pointed.indexOf(u','); comma >= 0)
        pointed[comma] = u'.';
    return realNumber(pointed);
}

std::optional<QDate> packetDate(const QString& text)
{
    const std::optional<QDate> date = strToDate(text.trimmed());
    if (!date || isBlankDate(*date))
        return std::nullopt;
    return date;
}

std::optional<QDateTime> packetDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    const std::optional<QDate> date = packetDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(*date, QTime(0, 0), Qt::UTC); // a date of the file, in no time zone
    const QString clock = trimmed.mid(blank + 1).trimmed();
    // "9:05" fails the form with seconds and is taken by the next one as 9:05:00. If both fail the
    // whole value is refused, not cut down to its date.
    QTime time = QTime::fromString(clock, u"H:mm:ss"_s);
    if (!time.isValid())
        time = QTime::fromString(clock, u"H:mm"_s);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*date, time, Qt::UTC);
}

} // namespace vorn
