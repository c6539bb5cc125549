#pragma once

#include "import/SourceText.h"
#include "platform/dbf/DbfTable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace vorn {

class ImportLog;

// A value of a source row that is missing or does not read as asked: the load writes the
// line of the target it was read for and goes on.
struct SourceValueError : std::runtime_error {
    explicit SourceValueError(const QString& field)
        : std::runtime_error((QStringLiteral("Поле ") + field + QStringLiteral(" не читается")).toStdString())
    {
    }
};

// A dBase file an import reads, never writes: its field names in order, and its rows that are
// not deleted in file order, each with its record number. Texts come in the code page given or,
// without one, in the page its language driver byte names (where that byte is 0, the page its
// letters tell), without control characters, their flaws kept until takeTextRemarks().
// Opening a damaged file, or anything but a regular file, throws DbfError.
class DbfSource {
public:
    explicit DbfSource(const QString& path, std::optional<Codepage> page = {});

    Codepage codepage() const { return m_page; } // the page its texts are read in
    // The page the letters of the character fields plainly hold when the file's language
    // driver byte names another one: such a file reads as garbled names. Nothing when the file
    // names no page, its letters agree with it, or they show neither. Reads the whole file.
    std::optional<Codepage> lettersOfAnotherPage();

    QStringList fieldNames() const;

    void first() { m_table.first(); }
    bool atEnd() const { return m_table.eof(); }
    void next() { m_table.next(); }
    qint64 recordNumber() const { return m_table.recNo(); } // from 1

    // The readings of a named field of the current row; each throws SourceValueError when
    // the file has no such field or the value does not read so.
    // As text: a character field without its trailing blanks, a number as its stored digits,
    // a date dd.MM.yyyy (empty when blank, an error when its bytes are no date), a logical T or F.
    QString text(const QString& field) const;
    // A whole number: a number field without a fraction, or a text of digits.
    qint64 integer(const QString& field) const;
    // A number: a number field, or a text with a point or a comma.
    double number(const QString& field) const;
    // The field's own value: a text, a number, a date; null when blank.
    QVariant value(const QString& field) const;

    // What the texts read since the last call held, by record number and field name.
    QList<TextRemark> takeTextRemarks() { return m_texts.takeRemarks(); }

private:
    // The page whose letters the character fields hold more of; Windows-1251 when neither.
    Codepage codepageOfLetters();
    // The same; nothing when the two pages' letters are equally many (none among them).
    std::optional<Codepage> pageOfLetters();
    int indexOf(const QString& field) const;
    QString storedText(int index) const;
    // A date field's value, invalid when blank; throws SourceValueError when its bytes are no date.
    QDate storedDate(int index, const QString& field) const;
    // A number field's value, null when blank; throws SourceValueError when its bytes are no number.
    QVariant storedNumber(int index, const QString& field) const;

    DbfTable m_table;
    Codepage m_tablePage = Codepage::Cp1251; // the page the table decodes texts in
    Codepage m_page = Codepage::Cp1251;
    mutable SourceTexts m_texts;
};

// The flaws of the texts read from the source since the last call, as warnings of the log
// numbered by their rows.
void logTextRemarks(DbfSource& source, ImportLog& log);

} // namespace vorn
