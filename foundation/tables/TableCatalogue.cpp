/*
 * Turns the line-based description of the tables into TableLayout entries, finds them by name and
 * passes their tags to the table engine. The parser skips blank lines and lines starting with #,
 * then goes by the first word: `table` opens an entry, and the `field` and `tag` lines after it
 * belong to the entry opened last. The helpers check each part and throw with the line number at
 * the first fault, so a caller gets a whole catalogue or none. The built-in description is parsed
 * once and kept for the life of the program.
 */
#include "foundation/tables/TableCatalogue.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace vorn {

namespace {

constexpr int kMaxFieldName = 10;   // dBase IV
constexpr int kMaxCharWidth = 254;
constexpr int kMaxNumericWidth = 20;

// Being noreturn, it lets the code after a check count on the check having held.
[[noreturn]] void fail(int line, const QString& problem)
{
    throw TableCatalogueError(line, problem);
}

// Any run of spaces or tabs parts two words, so the columns of a description may be aligned; a
// blank text gives an empty list.
QStringList words(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// The attributes key=value of a table line.
QHash<QString, QString> attributes(const QStringList& items, int line)
{
    QHash<QString, QString> out;
    for (const QString& item : items) {
        // Refuses a missing equals sign (-1) and an empty key (0), but lets an empty value pass.
        // The value runs from the first equals sign to the end, and of a repeated key the last one
        // counts.
        const qsizetype eq = item.indexOf(u'=');
        if (eq <= 0)
            fail(line, QStringLiteral("ожидалось имя=значение: ") + item);
        out.insert(item.left(eq), item.mid(eq + 1));
    }
    return out;
}

int integer(const QString& text, int line, const QString& what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Zero passes here, since it is valid for decimals; fieldFrom refuses it as a width.
    if (!ok || value < 0)
        fail(line, what + QStringLiteral(": не число: ") + text);
    return value;
}

DbfField fieldFrom(const QStringList& items, int line)
{
    if (items.size() < 3 || items.size() > 4)
        fail(line, QStringLiteral("поле: ожидалось имя, тип, ширина и, для чисел, знаки после точки"));
    DbfField f;
    f.name = items[0];
    if (f.name.size() > kMaxFieldName)
        fail(line, QStringLiteral("имя поля длиннее 10 знаков: ") + f.name);
    // The length is tested as well because contains looks for a substring: "CN" would otherwise
    // pass as a type.
    if (items[1].size() != 1 || !QStringLiteral("CNFLD").contains(items[1]))
        fail(line, QStringLiteral("неизвестный тип поля: ") + items[1]);
    f.type = items[1][0].toLatin1();
    f.width = integer(items[2], line, f.name);
    f.decimals = items.size() == 4 ? integer(items[3], line, f.name) : 0;
    const bool fits = [&] {
        switch (f.type) {
        case 'C': return f.width >= 1 && f.width <= kMaxCharWidth && f.decimals == 0;
        case 'L': return f.width == 1 && f.decimals == 0;
        case 'D': return f.width == 8 && f.decimals == 0;
        // N and F come here. Decimals leave room for the point and one digit before it, so a width
        // of 10 takes up to 8. No decimals is a case of its own because a width of 1 would
        // otherwise ask for 0 <= -1.
        default:  return f.width >= 1 && f.width <= kMaxNumericWidth
                         && (f.decimals == 0 || f.decimals <= f.width - 2);
        }
    }();
    if (!fits)
        fail(line, QStringLiteral("недопустимая ширина поля ") + f.name);
    return f;
}

TableLayout tableFrom(const QStringList& items, int line)
{
    if (items.isEmpty())
        fail(line, QStringLiteral("нет имени таблицы"));
    TableLayout t;
    t.fileName = items[0];
    const QHash<QString, QString> attrs = attributes(items.mid(1), line);
    const QString folder = attrs.value(QStringLiteral("folder"));
    if (folder == u"base")
        t.folder = TableFolder::Base;
    else if (folder == u"kladr")
        t.folder = TableFolder::Kladr;
    else
        fail(line, QStringLiteral("папка таблицы: base или kladr"));
    t.templateName = attrs.value(QStringLiteral("template"));
    if (t.templateName.isEmpty())
        fail(line, QStringLiteral("не указан шаблон таблицы ") + t.fileName);
    if (attrs.contains(QStringLiteral("driver"))) {
        bool ok = false;
        // Read as hexadecimal with one byte as the limit: "C9" gives 201, "1FF" is 511 and is
        // refused. Without the attribute the default of TableLayout stays.
        const uint driver = attrs.value(QStringLiteral("driver")).toUInt(&ok, 16);
        if (!ok || driver > 0xFF)
            fail(line, QStringLiteral("драйвер языка: байт в шестнадцатеричной записи"));
        t.languageDriver = quint8(driver);
    }
    // A misspelt key is refused here; ignored, it would leave a default in place unnoticed.
    for (const QString& key : attrs.keys()) {
        if (key != u"folder" && key != u"template" && key != u"driver")
            fail(line, QStringLiteral("неизвестный признак таблицы: ") + key);
    }
    return t;
}

} // namespace

int TableLayout::fieldIndex(QStringView name) const
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The UTF-8 text is kept as a member because what() returns a pointer into it. The problem is
// filled in last, so a percent sign in it stays as it is.
TableCatalogueError::TableCatalogueError(int line, const QString& problem, const QString& file)
    : m_line(line),
      m_message(QStringLiteral("%1, строка %2: %3")
                    .arg(file.isEmpty() ? QStringLiteral("Описание таблиц") : file).arg(line).arg(problem)),
      m_utf8(m_message.toUtf8())
{
}

TableCatalogue TableCatalogue::parse(const QString& text)
{
    TableCatalogue catalogue;
    int tableLine = 0;
    // A table's description ends only at the next `table` line or at the end of the text, so this
    // check runs at both. tableLine keeps the line that opened the table, which is the one to
    // report.
    const auto requireFields = [&] {
        if (!catalogue.m_tables.isEmpty() && catalogue.m_tables.last().fields.isEmpty())
            fail(tableLine, QStringLiteral("у таблицы нет полей: ") + catalogue.m_tables.last().fileName);
    };
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int line = int(i) + 1;
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // Only a space ends the keyword. Without one, left(-1) takes the whole line as the keyword
        // and the rest is empty.
        const qsizetype space = trimmed.indexOf(u' ');
        const QString keyword = trimmed.left(space);
        const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
        if (keyword == u"table") {
            requireFields();
            tableLine = line;
            TableLayout t = tableFrom(words(rest), line);
            if (catalogue.find(t.fileName) != nullptr)
                fail(line, QStringLiteral("таблица описана дважды: ") + t.fileName);
            catalogue.m_tables.append(std::move(t));
            continue;
        }
        if (catalogue.m_tables.isEmpty())
            fail(line, QStringLiteral("строка вне описания таблицы"));
        // Taken anew for each line, because appending a table may move the entries in memory.
        TableLayout& table = catalogue.m_tables.last();
        if (keyword == u"field") {
            const DbfField f = fieldFrom(words(rest), line);
            if (table.fieldIndex(f.name) >= 0)
                fail(line, QStringLiteral("поле описано дважды: ") + f.name);
            table.fields.append(f);
        } else if (keyword == u"tag") {
            // Split at the first equals sign, so the expression may hold others: `tag a = b=c`
            // gives the name a and the expression b=c.
            const qsizetype eq = rest.indexOf(u'=');
            const QString name = rest.left(eq).trimmed();
            const QString expression = rest.mid(eq + 1).trimmed();
            if (eq < 0 || name.isEmpty() || name.contains(u' ') || expression.isEmpty())
                fail(line, QStringLiteral("ожидалось: tag имя = выражение"));
            table.tags.append({name, expression});
        } else {
            fail(line, QStringLiteral("неизвестное слово: ") + keyword);
        }
    }
    requireFields();
    return catalogue;
}

const TableCatalogue& TableCatalogue::standard()
{
    static const TableCatalogue catalogue = [] {
        QFile file(QStringLiteral(":/tables/tables.txt"));
        if (!file.open(QIODevice::ReadOnly))
            throw TableCatalogueError(0, QStringLiteral("описание таблиц не встроено в программу"));
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return catalogue;
}

// The pointer leads into m_tables and is good only while the catalogue lives and its list is
// unchanged.
const TableLayout* TableCatalogue::find(QStringView fileName) const
{
    for (const TableLayout& t : m_tables) {
        if (fileName.compare(t.fileName, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

void TableCatalogue::defineTags(const QString& baseFolder, const QString& kladrFolder) const
{
    DbfTagCatalog& engine = DbfTagCatalog::instance();
    for (const TableLayout& t : m_tables) {
        // A table without tags is left out, not defined with an empty list.
        if (!t.tags.isEmpty())
            engine.define(t.folder == TableFolder::Base ? baseFolder : kladrFolder, t.fileName, t.tags);
    }
}

} // namespace vorn
