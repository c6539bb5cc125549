#include "shell/tables/TableCatalogue.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace vorn {

namespace {

constexpr int kMaxFieldName = 10;   // dBase IV
constexpr int kMaxCharWidth = 254;
constexpr int kMaxNumericWidth = 20;

[[noreturn]] void fail(int line, const QString& problem)
{
    throw TableCatalogueError(line, problem);
}

// Splits "a=1 b=\"two words\"" into words; a quoted word keeps its quotes so that the
// caller can tell text from a bare value, and "" inside quotes stands for one quote.
QStringList words(QStringView text, int line)
{
    QStringList out;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i == text.size())
            break;
        QString word;
        bool quoted = false;
        while (i < text.size() && (quoted || !text[i].isSpace())) {
            const QChar ch = text[i++];
            if (ch == u'"') {
                if (quoted && i < text.size() && text[i] == u'"') {
                    word += u'"';
                    ++i;
                    continue;
                }
                quoted = !quoted;
                word += u'\x01'; // marks where a quoted part began or ended
                continue;
            }
            word += ch;
        }
        if (quoted)
            fail(line, QStringLiteral("кавычка не закрыта"));
        out.append(word);
    }
    return out;
}

// The attributes key=value of a table line.
QHash<QString, QString> attributes(const QStringList& items, int line)
{
    QHash<QString, QString> out;
    for (const QString& item : items) {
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
        default:  return f.width >= 1 && f.width <= kMaxNumericWidth
                         && (f.decimals == 0 || f.decimals <= f.width - 2);
        }
    }();
    if (!fits)
        fail(line, QStringLiteral("недопустимая ширина поля ") + f.name);
    return f;
}

// A value of a template row, typed as its field stores it.
QVariant valueFor(const DbfField& field, const QString& word, int line)
{
    const bool quoted = word.startsWith(u'\x01');
    QString text = word;
    text.remove(u'\x01');
    const auto bad = [&] { fail(line, QStringLiteral("значение не подходит полю %1: %2").arg(field.name, text)); };
    switch (field.type) {
    case 'C':
        if (!quoted || text.size() > field.width)
            bad();
        return text;
    case 'D': {
        const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (quoted || !date.isValid())
            bad();
        return date;
    }
    case 'L':
        if (quoted || (text != u"T" && text != u"F"))
            bad();
        return text == u"T";
    default: {
        static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        const QRegularExpressionMatch m = number.match(text);
        const int decimals = m.hasMatch() && m.capturedLength(1) > 0 ? int(m.capturedLength(1)) - 1 : 0;
        if (quoted || !m.hasMatch() || decimals > field.decimals || text.size() > field.width)
            bad();
        if (field.decimals == 0)
            return text.toLongLong();
        return text.toDouble();
    }
    }
}

TableLayout::Row rowFrom(const TableLayout& table, const QStringList& items, int line)
{
    TableLayout::Row row;
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq <= 0)
            fail(line, QStringLiteral("ожидалось поле=значение: ") + item);
        const int index = table.fieldIndex(QStringView(item).left(eq));
        if (index < 0)
            fail(line, QStringLiteral("в таблице %1 нет поля %2").arg(table.fileName, item.left(eq)));
        row.append({index, valueFor(table.fields[index], item.mid(eq + 1), line)});
    }
    return row;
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
        const uint driver = attrs.value(QStringLiteral("driver")).toUInt(&ok, 16);
        if (!ok || driver > 0xFF)
            fail(line, QStringLiteral("драйвер языка: байт в шестнадцатеричной записи"));
        t.languageDriver = quint8(driver);
    }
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

TableCatalogueError::TableCatalogueError(int line, const QString& problem)
    : m_line(line), m_message(QStringLiteral("Описание таблиц, строка %1: %2").arg(line).arg(problem)),
      m_utf8(m_message.toUtf8())
{
}

TableCatalogue TableCatalogue::parse(const QString& text)
{
    TableCatalogue catalogue;
    int tableLine = 0;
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
        const qsizetype space = trimmed.indexOf(u' ');
        const QString keyword = trimmed.left(space);
        const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
        if (keyword == u"table") {
            requireFields();
            tableLine = line;
            TableLayout t = tableFrom(words(rest, line), line);
            if (catalogue.find(t.fileName) != nullptr)
                fail(line, QStringLiteral("таблица описана дважды: ") + t.fileName);
            catalogue.m_tables.append(std::move(t));
            continue;
        }
        if (catalogue.m_tables.isEmpty())
            fail(line, QStringLiteral("строка вне описания таблицы"));
        TableLayout& table = catalogue.m_tables.last();
        if (keyword == u"field") {
            if (!table.rows.isEmpty())
                fail(line, QStringLiteral("поля описываются до строк шаблона"));
            const DbfField f = fieldFrom(words(rest, line), line);
            if (table.fieldIndex(f.name) >= 0)
                fail(line, QStringLiteral("поле описано дважды: ") + f.name);
            table.fields.append(f);
        } else if (keyword == u"tag") {
            const qsizetype eq = rest.indexOf(u'=');
            const QString name = rest.left(eq).trimmed();
            const QString expression = rest.mid(eq + 1).trimmed();
            if (eq < 0 || name.isEmpty() || name.contains(u' ') || expression.isEmpty())
                fail(line, QStringLiteral("ожидалось: tag имя = выражение"));
            table.tags.append({name, expression});
        } else if (keyword == u"row") {
            table.rows.append(rowFrom(table, words(rest, line), line));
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
        if (!t.tags.isEmpty())
            engine.define(t.folder == TableFolder::Base ? baseFolder : kladrFolder, t.fileName, t.tags);
    }
}

} // namespace vorn
