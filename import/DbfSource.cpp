#include "import/DbfSource.h"

#include "import/ImportLog.h"
#include "import/PacketLoader.h"
#include "platform/files/RegularFile.h"
#include "platform/text/Dates.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vorn {

DbfSource::DbfSource(const QString& path, std::optional<Codepage> page)
{
    if (const QString refusal = irregularFileRefusal(path); !refusal.isEmpty())
        throw DbfError(DbfError::Kind::Damaged, path, refusal);
    const QFileInfo file(path);
    m_table.open(file.absolutePath(), file.fileName(), DbfTable::Access::ReadOnly);
    m_table.setBlankAsNull(true);
    m_tablePage = codepageOfDriver(m_table.languageDriver());
    m_page = page ? *page : m_table.languageDriver() == 0 ? codepageOfLetters() : m_tablePage;
}

Codepage DbfSource::codepageOfLetters()
{
    return pageOfLetters().value_or(Codepage::Cp1251);
}

std::optional<Codepage> DbfSource::lettersOfAnotherPage()
{
    if (m_table.languageDriver() == 0)
        return std::nullopt;
    const std::optional<Codepage> letters = pageOfLetters();
    return letters && *letters != m_tablePage ? letters : std::nullopt;
}

std::optional<Codepage> DbfSource::pageOfLetters()
{
    // Of the letters the two pages place apart: the DOS page's capitals and its а to п lie at
    // 0x80 to 0xAF, Windows-1251's capitals at 0xC0 to 0xDF and its р to я at 0xF0 to 0xFF.
    qint64 dos = 0;
    qint64 windows = 0;
    for (m_table.first(); !m_table.eof(); m_table.next()) {
        for (int index = 0; index < m_table.fieldCount(); ++index) {
            if (m_table.field(index).type != 'C')
                continue;
            for (const char c : m_table.rawValue(index)) {
                const quint8 byte = quint8(c);
                if (byte >= 0x80 && byte <= 0xAF)
                    ++dos;
                else if ((byte >= 0xC0 && byte <= 0xDF) || byte >= 0xF0)
                    ++windows;
            }
        }
    }
    m_table.first();
    if (dos == windows)
        return std::nullopt;
    return dos > windows ? Codepage::Cp866 : Codepage::Cp1251;
}

QStringList DbfSource::fieldNames() const
{
    QStringList names;
    for (const DbfField& field : m_table.fields())
        names << field.name;
    return names;
}

int DbfSource::indexOf(const QString& field) const
{
    const int index = m_table.fieldIndex(field);
    if (index < 0 || !m_table.field(index).isSupported())
        throw SourceValueError(field);
    return index;
}

QString DbfSource::storedText(int index) const
{
    const QString text = m_table.value(index).toString();
    // Each byte is one character in both pages: the bytes come back whole and are read anew.
    return m_texts.take(recordNumber(), m_table.field(index).name,
                        m_page == m_tablePage ? text : decode(encode(text, m_tablePage), m_page));
}

QString DbfSource::text(const QString& field) const
{
    const int index = indexOf(field);
    const DbfField& definition = m_table.field(index);
    switch (definition.type) {
    case 'C':
        return storedText(index);
    case 'D':
        return dateToStr(storedDate(index, field));
    default: // numbers and logicals as they are stored
        return QString::fromLatin1(m_table.rawValue(index)).trimmed();
    }
}

QDate DbfSource::storedDate(int index, const QString& field) const
{
    // An invalid date stands for a blank one (blanks, zero bytes, or the zeros some programs
    // write), and for stored bytes that are no date at all.
    const QDate date = m_table.value(index).toDate();
    const QByteArray stored = m_table.rawValue(index);
    const bool blank =
        std::all_of(stored.cbegin(), stored.cend(), [](char c) { return c == ' ' || c == '\0' || c == '0'; });
    if (!date.isValid() && !blank)
        throw SourceValueError(field);
    return date;
}

QVariant DbfSource::storedNumber(int index, const QString& field) const
{
    // Null stands for a blank number, and for stored bytes that are no number at all.
    QVariant value = m_table.value(index);
    if (value.isNull() && !m_table.rawValue(index).trimmed().isEmpty())
        throw SourceValueError(field);
    return value;
}

qint64 DbfSource::integer(const QString& field) const
{
    const int index = indexOf(field);
    const DbfField& definition = m_table.field(index);
    if (definition.isNumeric()) {
        const double value = storedNumber(index, field).toDouble(); // a blank number reads 0
        if (value != std::trunc(value))
            throw SourceValueError(field);
        return static_cast<qint64>(value);
    }
    if (definition.type != 'C')
        throw SourceValueError(field);
    bool ok = false;
    const qint64 value = storedText(index).trimmed().toLongLong(&ok);
    if (!ok)
        throw SourceValueError(field);
    return value;
}

double DbfSource::number(const QString& field) const
{
    const int index = indexOf(field);
    const DbfField& definition = m_table.field(index);
    if (definition.isNumeric()) {
        return storedNumber(index, field).toDouble(); // a blank number reads 0
    }
    if (definition.type != 'C')
        throw SourceValueError(field);
    const std::optional<double> value = lenientNumber(storedText(index).trimmed());
    if (!value)
        throw SourceValueError(field);
    return *value;
}

QVariant DbfSource::value(const QString& field) const
{
    const int index = indexOf(field);
    const DbfField& definition = m_table.field(index);
    if (definition.type == 'D') {
        const QDate date = storedDate(index, field);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    const QVariant stored = definition.isNumeric() ? storedNumber(index, field)
                            : definition.type == 'C' ? QVariant(storedText(index))
                                                     : m_table.value(index);
    if (stored.typeId() == QMetaType::QString && stored.toString().isEmpty())
        return {};
    return stored;
}

void logTextRemarks(DbfSource& source, ImportLog& log)
{
    for (const TextRemark& remark : source.takeTextRemarks())
        log.append(QString::number(remark.record), u"Предупреждение. "_s + remark.text());
}

} // namespace vorn
