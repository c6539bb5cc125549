#include "platform/sql/SqlConnection.h"

#include "platform/sql/AnsiCollation.h"
#include "platform/sql/DbfCatalog.h"
#include "platform/sql/TableAliases.h"
#include "platform/sql/TableModule.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <string>
#include <sqlite3.h>

namespace vorn {
namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// SQLite's complaint in the program's language; one it does not know is passed on as is.
QString russianComplaint(const QString& complaint)
{
    static const struct {
        const char* prefix;
        const char16_t* text;
    } named[] = {
        {"no such column: ", u"нет поля %1"},
        {"no such table: ", u"нет таблицы %1"},
        {"no such function: ", u"нет функции %1"},
        {"ambiguous column name: ", u"поле %1 есть в нескольких таблицах запроса"},
        {"misuse of aggregate: ", u"функция %1 здесь не применяется"},
        {"wrong number of arguments to function ", u"у функции %1 другое число аргументов"},
    };
    for (const auto& pattern : named) {
        const QLatin1StringView prefix(pattern.prefix);
        if (complaint.startsWith(prefix))
            return QString::fromUtf16(pattern.text).arg(complaint.mid(prefix.size()));
    }
    static const QRegularExpression nearWord(QStringLiteral(R"re(^near "(.*)": syntax error$)re"));
    if (const QRegularExpressionMatch match = nearWord.match(complaint); match.hasMatch())
        return QStringLiteral("ошибка в тексте запроса рядом с «%1»").arg(match.captured(1));
    if (complaint == u"incomplete input")
        return QStringLiteral("текст запроса оборван");
    return complaint;
}

// A failure of a statement, naming the tables it reads.
[[noreturn]] void sqlError(const QString& sql, const QString& complaint)
{
    QStringList tables = tableAliases(sql).keys();
    tables.sort();
    const QString which = tables.isEmpty()     ? QString()
                        : tables.size() == 1 ? QStringLiteral(" к таблице %1").arg(tables.front())
                                             : QStringLiteral(" к таблицам %1").arg(tables.join(u", "));
    throw DatasetError(QStringLiteral("Ошибка в запросе SQL%1:\r%2").arg(which, russianComplaint(complaint)));
}

// The table a "no such table" complaint names, without its schema; empty for other errors.
QString missingTable(const QString& complaint)
{
    static const QString prefix = QStringLiteral("no such table: ");
    if (!complaint.startsWith(prefix))
        return {};
    QString name = complaint.mid(prefix.size());
    for (const QString& schema : {QStringLiteral("main."), QStringLiteral("temp.")}) {
        if (name.startsWith(schema, Qt::CaseInsensitive))
            name = name.mid(schema.size());
    }
    return name;
}

void bind(sqlite3_stmt* stmt, int position, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt, position);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, position, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, position, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, position, value.toDouble());
        return;
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (date.isValid()) {
            const QByteArray iso = date.toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(stmt, position, iso.constData(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(stmt, position);
        }
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, position, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QDate isoDate(const unsigned char* text, int length)
{
    const auto digits = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (length != 10 || text[4] != '-' || text[7] != '-')
        return {};
    return QDate(digits(0, 4), digits(5, 2), digits(8, 2));
}

// The texts of one result column. Neighbouring rows often repeat a text (the person of
// several forms, a category code), which then shares one string instead of a copy each.
class TextColumn {
public:
    QString read(sqlite3_stmt* stmt, int column)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const auto length = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
        if (length != m_utf8.size() || m_utf8.compare(0, length, text, length) != 0) {
            m_utf8.assign(text, length);
            m_text = QString::fromUtf8(text, static_cast<qsizetype>(length));
        }
        return m_text;
    }

private:
    std::string m_utf8;
    QString m_text;
};

} // namespace

struct SqlRow::Texts {
    std::vector<TextColumn> columns;
};

QString SqlRow::text(int column) const
{
    if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
        return {};
    return m_texts.columns[static_cast<std::size_t>(column)].read(m_stmt, column);
}

qint64 SqlRow::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqlRow::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QDate SqlRow::date(int column) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return {};
    return isoDate(sqlite3_column_text(m_stmt, column), sqlite3_column_bytes(m_stmt, column));
}

namespace {

// A column's value as the result holds it: typed by the declared column when it comes from
// a table, by the value itself when it is an expression.
QVariant valueOf(sqlite3_stmt* stmt, int column, const FieldDef* declared, TextColumn& texts)
{
    const int type = sqlite3_column_type(stmt, column);
    if (!declared || declared->type == FieldType::Memo) {
        switch (type) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt, column);
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, column);
        case SQLITE_NULL:
            return {};
        default:
            return texts.read(stmt, column);
        }
    }
    switch (declared->type) {
    case FieldType::String:
        return type == SQLITE_NULL ? QString() : texts.read(stmt, column);
    case FieldType::Integer:
        if (type == SQLITE_NULL)
            return {};
        if (type == SQLITE_FLOAT)
            return static_cast<qint64>(sqlite3_column_double(stmt, column));
        return sqlite3_column_int64(stmt, column);
    case FieldType::Float:
        return type == SQLITE_NULL ? QVariant() : QVariant(sqlite3_column_double(stmt, column));
    case FieldType::Logical:
        return type == SQLITE_NULL ? QVariant() : QVariant(sqlite3_column_int64(stmt, column) != 0);
    case FieldType::Date:
        if (type != SQLITE_TEXT)
            return QDate();
        return isoDate(sqlite3_column_text(stmt, column), sqlite3_column_bytes(stmt, column));
    case FieldType::Memo:
        break;
    }
    return {};
}

// An expression column takes the type of its values: real over integer over text.
FieldType typeOfValues(const std::vector<QVariantList>& rows, int column)
{
    bool integer = false;
    bool text = false;
    for (const QVariantList& row : rows) {
        switch (row[column].typeId()) {
        case QMetaType::Double:
            return FieldType::Float;
        case QMetaType::LongLong:
            integer = true;
            break;
        case QMetaType::QString:
            text = true;
            break;
        default:
            break;
        }
    }
    if (integer)
        return FieldType::Integer;
    return text ? FieldType::String : FieldType::Float;
}

} // namespace

struct SqlConnection::Private {
    std::unique_ptr<SqlTableCatalog> catalog;
    std::unique_ptr<sqlite3, CloseDatabase> db;
    std::unique_ptr<SqlTableModule> module;
    QSet<QString> attached; // lower-case names

    Statement prepare(const QString& sql);
    // Prepared with the values bound.
    Statement start(const QString& sql, const QVariantList& params);
    SqlResult read(sqlite3_stmt* stmt, const QString& sql);
    // After the last step: throws unless the statement ran to its end.
    void finish(int rc, const QString& sql);
    QString complaint() const { return QString::fromUtf8(sqlite3_errmsg(db.get())); }
};

SqlConnection::SqlConnection(const QString& folder)
    : SqlConnection(std::make_unique<DbfCatalog>(folder))
{
}

SqlConnection::SqlConnection(std::unique_ptr<SqlTableCatalog> catalog)
    : d(std::make_unique<Private>())
{
    d->catalog = std::move(catalog);
    sqlite3* db = nullptr;
    // A connection belongs to one thread: no lock around every call that reads a value.
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    d->db.reset(db);
    if (rc != SQLITE_OK || registerAnsiCollation(db) != SQLITE_OK)
        sqlError(QString(), d->complaint());
    // Results are held in memory anyway: sorts and the temporary b-trees of IN lists stay
    // there too, a sort of up to 64 MiB in one piece, never spilled to scratch files.
    if (sqlite3_exec(db, "PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlError(QString(), d->complaint());
    d->module = std::make_unique<SqlTableModule>(db, *d->catalog);
}

SqlConnection::~SqlConnection()
{
    // Statements and tables go before the module they use.
    d->db.reset();
}

Statement SqlConnection::Private::prepare(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    for (;;) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db.get(), text.constData(), static_cast<int>(text.size()), &raw, &tail) == SQLITE_OK) {
            Statement stmt(raw);
            if (!stmt)
                sqlError(sql, QStringLiteral("пустой запрос"));
            if (!QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
                sqlError(sql, QStringLiteral("за запросом следует еще текст: %1").arg(QString::fromUtf8(tail).trimmed()));
            if (!sqlite3_stmt_readonly(stmt.get()))
                sqlError(sql, QStringLiteral("запрос может только читать данные"));
            return stmt;
        }
        if (std::optional<DatasetError> failure = module->takeFailure())
            throw *failure;
        const QString name = missingTable(complaint());
        if (name.isEmpty() || attached.contains(name.toLower()))
            sqlError(sql, complaint());
        std::unique_ptr<SqlTableSource> source = catalog->open(name);
        if (!source) {
            throw DatasetError(QStringLiteral("Таблица %1 не найдена в папке %2.")
                                   .arg(name, catalog->location()), DatasetError::Kind::Missing);
        }
        module->attach(name, std::move(source));
        attached.insert(name.toLower());
    }
}

SqlResult SqlConnection::Private::read(sqlite3_stmt* stmt, const QString& sql)
{
    const int columns = sqlite3_column_count(stmt);
    const QHash<QString, QString> aliases = tableAliases(sql);
    QList<FieldDef> fields;
    std::vector<bool> declared; // typed by a table column
    for (int i = 0; i < columns; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* type = sqlite3_column_decltype(stmt, i);
        FieldDef field = type ? fieldOfDeclaredType(name, QString::fromUtf8(type)) : FieldDef{name, FieldType::Float, 0, 0, {}};
        if (const char* table = sqlite3_column_table_name(stmt, i)) {
            const QString tableName = QString::fromUtf8(table);
            field.qualifier = aliases.value(tableName.toLower(), tableName);
        }
        fields << field;
        declared.push_back(type != nullptr);
    }

    std::vector<QVariantList> rows;
    std::vector<TextColumn> texts(static_cast<size_t>(columns));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << valueOf(stmt, i, declared[i] ? &fields[i] : nullptr, texts[i]);
        rows.push_back(std::move(row));
    }
    finish(rc, sql);
    for (int i = 0; i < columns; ++i) {
        if (!declared[i])
            fields[i].type = typeOfValues(rows, i);
    }
    return {std::move(fields), std::move(rows)};
}

std::unique_ptr<MemDataset> SqlConnection::query(const QString& sql, const QVariantList& params)
{
    SqlResult rows = select(sql, params);
    auto result = std::make_unique<MemDataset>();
    result->reset(std::move(rows.fields), std::move(rows.rows));
    result->setReadOnly(true);
    return result;
}

void SqlConnection::Private::finish(int rc, const QString& sql)
{
    if (rc == SQLITE_DONE)
        return;
    if (std::optional<DatasetError> failure = module->takeFailure())
        throw *failure;
    sqlError(sql, complaint());
}

Statement SqlConnection::Private::start(const QString& sql, const QVariantList& params)
{
    Statement stmt = prepare(sql);
    const int expected = sqlite3_bind_parameter_count(stmt.get());
    if (expected != params.size()) {
        sqlError(sql, QStringLiteral("запросу нужно значений: %1, передано: %2").arg(expected).arg(params.size()));
    }
    for (int i = 0; i < expected; ++i)
        bind(stmt.get(), i + 1, params[i]);
    return stmt;
}

namespace {

// The snapshots a statement read go once it is finished, whichever way it ends.
struct ReleaseSnapshots {
    SqlTableModule& module;
    ~ReleaseSnapshots() { module.release(); }
};

} // namespace

SqlResult SqlConnection::select(const QString& sql, const QVariantList& params)
{
    const ReleaseSnapshots release{*d->module};
    Statement stmt = d->start(sql, params);
    SqlResult result = d->read(stmt.get(), sql);
    stmt.reset();
    return result;
}

void SqlConnection::forEachRow(const QString& sql, const QVariantList& params,
                               const std::function<void(const SqlRow&)>& take)
{
    const ReleaseSnapshots release{*d->module};
    Statement stmt = d->start(sql, params);
    SqlRow::Texts texts{std::vector<TextColumn>(static_cast<std::size_t>(sqlite3_column_count(stmt.get())))};
    const SqlRow row(stmt.get(), texts);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        take(row);
    d->finish(rc, sql);
}

} // namespace vorn
