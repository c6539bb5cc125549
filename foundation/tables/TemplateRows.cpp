/*
 * Turns comma-separated text into typed template rows for a table of the catalogue. The text is
 * cut into lines, the first line is resolved to field indexes, and each later cell is checked
 * against the field at its position and converted. The folder reader finds the layout for each CSV
 * file by its base name and passes the content through the same parser. The first problem met
 * throws, so a caller gets complete results or none.
 */
#include "foundation/tables/TemplateRows.h"

#include "platform/files/SystemErrors.h"
#include "platform/text/Codepage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vorn {

namespace {

// Holds the layout by reference, so the layout must outlive the reader.
class RowReader
{
public:
    RowReader(const TableLayout& table, QString fileName) : m_table(table), m_fileName(std::move(fileName)) {}

    QList<TemplateRow> read(const QString& text)
    {
        // Lines are cut before quotes are looked at, so a quoted cell cannot span lines: a break
        // inside quotes ends in the unclosed quote error.
        QStringList lines = text.split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast(); // the end of the last line
        if (lines.isEmpty())
            fail(1, QStringLiteral("нет строки с именами полей"));
        // columns[c] is the layout index of the field that the c-th cell of every later line
        // belongs to.
        const QList<int> columns = header(cells(lines[0], 1), 1);
        QList<TemplateRow> rows;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const int line = int(i) + 1;
            const QStringList values = cells(lines[i], line);
            if (values.size() != columns.size())
                fail(line, QStringLiteral("%1 значений вместо %2").arg(values.size()).arg(columns.size()));
            TemplateRow row;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                // Quotes are already gone here, so a cell written as "" counts as empty too. A
                // line of empty cells still gives a row, one with no values.
                if (!values[c].isEmpty())
                    row.append({columns[c], value(m_table.fields[columns[c]], values[c], line)});
            }
            rows.append(row);
        }
        return rows;
    }

private:
    [[noreturn]] void fail(int line, const QString& problem) const
    {
        throw TableCatalogueError(line, problem, m_fileName);
    }

    QStringList cells(QStringView line, int lineNumber) const
    {
        // Text with CRLF line ends keeps the CR after the split; left in, it would become part of
        // the last cell.
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList out;
        QString cell;
        bool quoted = false;
        // For example, a,"b,""c""" gives two cells: a and b,"c". The comma inside quotes is kept,
        // and each doubled quote adds one.
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar ch = line[i];
            if (quoted) {
                if (ch != u'"')
                    cell += ch;
                else if (i + 1 < line.size() && line[i + 1] == u'"')
                    cell += line[++i];
                else
                    quoted = false;
            } else if (ch == u'"') {
                quoted = true;
            } else if (ch == u',') {
                out.append(cell);
                cell.clear();
            } else {
                cell += ch;
            }
        }
        if (quoted)
            fail(lineNumber, QStringLiteral("кавычка не закрыта"));
        // No comma follows the last cell, so it is added here; an empty line therefore yields one
        // empty cell.
        out.append(cell);
        return out;
    }

    QList<int> header(const QStringList& names, int line) const
    {
        QList<int> columns;
        for (const QString& name : names) {
            const int index = m_table.fieldIndex(name.trimmed());
            if (index < 0)
                fail(line, QStringLiteral("в таблице %1 нет поля %2").arg(m_table.fileName, name));
            // A repeated field would put two values for the same index into one row.
            if (columns.contains(index))
                fail(line, QStringLiteral("поле названо дважды: ") + name);
            columns.append(index);
        }
        return columns;
    }

    // The cell typed as its field stores it.
    QVariant value(const DbfField& field, const QString& text, int line) const
    {
        // Throws through fail(), so no conversion below goes on with an unfit value.
        const auto bad = [&] { fail(line, QStringLiteral("значение не подходит полю %1: %2").arg(field.name, text)); };
        switch (field.type) {
        case 'C':
            if (text.size() > field.width || !isEncodable(text, codepageOfDriver(m_table.languageDriver)))
                bad();
            return text;
        case 'D': {
            const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
            if (!date.isValid())
                bad();
            return date;
        }
        case 'L':
            if (text != u"T" && text != u"F")
                bad();
            return text == u"T";
        default: {
            // Group 1 includes the point, hence the minus one: "-12.50" captures ".50", giving 2
            // decimals. The width check counts sign and point, so that text needs a width of 6.
            static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
            const QRegularExpressionMatch m = number.match(text);
            const int decimals = m.hasMatch() && m.capturedLength(1) > 0 ? int(m.capturedLength(1)) - 1 : 0;
            if (!m.hasMatch() || decimals > field.decimals || text.size() > field.width)
                bad();
            // Fields without decimals give an integer, which avoids rounding long numbers through
            // a double.
            if (field.decimals == 0)
                return text.toLongLong();
            return text.toDouble();
        }
        }
    }

    const TableLayout& m_table;
    QString m_fileName;
};

} // namespace

QList<TemplateRow> parseTemplateRows(const TableLayout& table, const QString& text, const QString& fileName)
{
    return RowReader(table, fileName).read(text);
}

QHash<QString, QList<TemplateRow>> readTemplateRows(const TableCatalogue& catalogue, const QString& folder)
{
    QHash<QString, QList<TemplateRow>> out;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const TableLayout* table = catalogue.find(file.completeBaseName() + QStringLiteral(".dbf"));
        if (table == nullptr)
            throw TableCatalogueError(0, QStringLiteral("нет такой таблицы"), file.fileName());
        QFile source(file.filePath());
        if (!source.open(QIODevice::ReadOnly))
            throw TableCatalogueError(0, QStringLiteral("файл не читается: ") + systemErrorText(source), file.fileName());
        // Keyed by the catalogue's spelling in lower case, so lookups must use a lower-case name
        // with its extension.
        out.insert(table->fileName.toLower(), parseTemplateRows(*table, QString::fromUtf8(source.readAll()), file.fileName()));
    }
    return out;
}

} // namespace vorn
