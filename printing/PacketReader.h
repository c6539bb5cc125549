#pragma once

#include "printing/PacketDocuments.h"
#include "printing/PacketEnvelope.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <optional>

class QDate;
class QDateTime;

namespace vorn {

// The two boxes the readers speak through: the plain box with its OK button, and TfWarning.
enum class PrintBox { Plain, Warning };

// Where a reader's messages go.
using PrintMessages = std::function<void(const QString& text, PrintBox box)>;
// The same with the document the message was met in: the one last taken by
// PacketReader::document, 0 before the first.
using DocumentMessages = std::function<void(int document, const QString& text, PrintBox box)>;

// Ends a reading: nothing of the packet is printed and the text is shown.
struct ReadingStopped {
    QString text;
    PrintBox box = PrintBox::Warning;
};

// The end of a reading at document q, missing or of another type, in the plain box:
// "Ошибка. Не найден тэг для " + q + the reader's words.
ReadingStopped missingDocument(int q, QStringView kindWords);
inline constexpr QStringView kIndividualInformation = u" индивидуальных сведений. Обработка прекращена.";

// The end of a reading at a value it cannot go on without, such as a count that is no
// whole number.
ReadingStopped badValue(const QString& element);

// What every type reader of a packet of documents does alike: the packet node, its number,
// the count of documents the inventory announces, and document q by its position with the
// check of its name.
class PacketReader {
public:
    PacketReader(const XmlDocument& packet, const TPacketHeader& header, PrintMessages messages);
    PacketReader(const XmlDocument& packet, const TPacketHeader& header, DocumentMessages messages);

    const TPacketHeader& header() const { return m_header; }
    XmlNode root() const { return m_root; }
    // `ПачкаВходящихДокументов`; a packet without it ends the reading as a missing first
    // document would, with the reader's own message.
    XmlNode packetNode(const ReadingStopped& stop) const;

    // From `НомерПачки`: `Основной`, replaced by `ПоПодразделению` when present; a value that
    // is no whole number is warned and leaves the number read before; 0 without `НомерПачки`.
    int packetNumber() const;
    // The inventory's count as a whole number; anything else ends the reading.
    int documentCount() const;
    // Document q (from 1): the element at position q of the packet node, the inventory being
    // at 0, whose name is exactly the document type; anything else ends the reading with `stop`.
    XmlNode document(int q, const ReadingStopped& stop) const;

    void warn(const QString& text, PrintBox box = PrintBox::Plain) const;

private:
    XmlNode m_root;
    TPacketHeader m_header;
    DocumentMessages m_messages;
    PacketDocuments m_documents;
    mutable int m_document = 0;
};

// The text of the first element of that name below `from`; nothing when there is none.
std::optional<QString> valueOf(const XmlNode& from, QStringView name);
// The same cut to `width` characters; empty when there is none.
QString textOf(const XmlNode& from, QStringView name, int width);
// The text of that element cut to `width` into the field; without the element the field stays.
void readText(const XmlNode& from, QStringView name, QString& field, int width);

// A value that is present, converted into the field; one that does not convert leaves the
// field as it was and is handed to `warn`. A missing value is no error.
template <class T, class Convert>
void readConverted(const std::function<void(const QString&)>& warn, const XmlNode& from, QStringView name, T& field,
                   Convert convert, const QString& warning)
{
    const std::optional<QString> text = valueOf(from, name);
    if (!text)
        return;
    if (const auto value = convert(*text))
        field = *value;
    else
        warn(warning);
}

// The same warned in the box, unless the field has no warning (empty).
template <class T, class Convert>
void readChecked(const PacketReader& reader, const XmlNode& from, QStringView name, T& field, Convert convert,
                 const QString& warning, PrintBox box = PrintBox::Plain)
{
    readConverted(
        [&](const QString& text) {
            if (!text.isEmpty())
                reader.warn(text, box);
        },
        from, name, field, convert, warning);
}

// A word of the packet shortened to its code by the table; any other word, or none, gives the
// empty text. Words are compared exactly, letter case included.
inline QString wordCode(const std::optional<QString>& word,
                        std::initializer_list<std::pair<QStringView, QStringView>> codes)
{
    for (const auto& [full, code] : codes) {
        if (word == full)
            return code.toString();
    }
    return {};
}

// `ФИО` of the document into the record's family, name and father, each cut to its width.
template <class Record>
void readPersonName(const XmlNode& document, Record& record)
{
    const XmlNode fio = lookup(document, u"ФИО");
    if (!fio)
        return;
    record.family = textOf(fio, u"Фамилия", 35);
    record.name = textOf(fio, u"Имя", 30);
    record.father = textOf(fio, u"Отчество", 35);
}

// Blanks and control characters taken off both ends.
QString trimmedText(const QString& text);
// The text of an element that gives no value: empty, or blanks alone. Such an element says the
// value is not given (this program writes a date not given so), which is no fault.
bool isEmptyValue(const QString& text);

// The conversions of the packet readers, none of them by the system's locale.
std::optional<int> wholeNumber(const QString& text);
// A real with a point as the decimal separator.
std::optional<double> realNumber(const QString& text);
// A real as the individual-information readers take it: the first comma stands for the point.
std::optional<double> realWithComma(const QString& text);
// dd.MM.yyyy.
std::optional<QDate> packetDate(const QString& text);
// dd.MM.yyyy, a time (hh:mm or hh:mm:ss) allowed after a blank.
std::optional<QDateTime> packetDateTime(const QString& text);

} // namespace vorn
