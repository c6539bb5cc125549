#include "platform/sql/TableModule.h"

#include "platform/sql/AnsiCollation.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <span>
#include <unordered_set>
#include <utility>
#include <sqlite3.h>

namespace vorn {

struct SqlTableModule::Context {
    SqlTableCatalog* catalog = nullptr;
    std::unique_ptr<SqlTableSource> pending; // handed to the next table created
    std::vector<std::shared_ptr<const TableSnapshot>> pinned;
    // SQLite passes on only a text: the failure of a table is kept here with its kind.
    std::optional<DatasetError> failure;
    // Finds and steps of every cursor, and the cursors that are on a row. SQLite opens a
    // statement's cursors before it moves any, and a loop's cursor stays on a row while the
    // loops inside it are read: a cursor found before any other moved since its opening, or
    // found the first time while no other is on a row, is found once (the outer loop, or a
    // subquery read ahead).
    quint64 moves = 0;
    int onRow = 0;
};

namespace {

struct Table : sqlite3_vtab {
    std::unique_ptr<SqlTableSource> source;
    SqlTableModule::Context* context = nullptr;
    std::vector<bool> textColumns; // by column: SQL compares its values as texts
};

using ValueCopy = std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>;

void setError(sqlite3_vtab* table, const QString& message)
{
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
}

// An IN list taken all at once, for a cursor that is found again for each of its values.
struct ListedValues {
    std::vector<ValueCopy> values;
    std::size_t constraint = 0;  // the constraint that takes them in turn
    std::size_t next = 0;        // the value it takes next
    std::vector<ValueCopy> text; // of the value taken, as numberTexts
    std::unordered_set<qint64> seen; // the rows given for the list
};

// A cursor reads the table's snapshot, or, for a table too large to hold, its live rows.
struct Cursor : sqlite3_vtab_cursor {
    Table* table = nullptr;
    std::shared_ptr<const TableSnapshot> snapshot;
    std::unique_ptr<SqlLiveRows> live;
    bool lookedUp = false;       // rows holds the rows of an equality lookup; else all rows
    std::span<const int> rows;
    std::vector<int> mergedRows; // where a lookup gathers rows found two ways
    size_t position = 0;
    size_t count = 0;
    // A cursor runs one plan, filtered again and again in a join: read once.
    std::optional<std::vector<std::pair<int, SqlConstraint::Op>>> taken;
    SqlColumnsUsed used;
    quint64 movesAtOpen = 0;
    bool onRow = false; // counted in the context's onRow
    bool found = false;
    std::vector<SqlConstraint> constraints;
    std::vector<ValueCopy> numberTexts; // the texts of numbers the constraints compare with texts
    std::optional<ListedValues> listed;

    int row() const { return lookedUp ? rows[position] : static_cast<int>(position); }
};

// Runs a step of a live read; a failure becomes the statement's error, never an exception
// through SQLite's frames.
template <class Step>
int guardedStep(Cursor* cursor, Step&& step)
{
    try {
        step();
        return SQLITE_OK;
    } catch (const DatasetError& e) {
        cursor->table->context->failure = e;
        setError(cursor->table, e.message());
    } catch (const std::exception& e) {
        setError(cursor->table, QString::fromLocal8Bit(e.what()));
    }
    return SQLITE_ERROR;
}

QString quotedName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString schemaOf(const QList<FieldDef>& fields)
{
    QStringList columns;
    for (const FieldDef& field : fields) {
        QString column = quotedName(field.name) + u' ' + declaredType(field);
        if (field.type == FieldType::String)
            column += QStringLiteral(" COLLATE ") + QLatin1StringView(kAnsiCollation);
        columns << column;
    }
    return QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(u", "));
}

// A name SQL cannot tell from an earlier one (it ignores the case of Latin letters).
std::optional<QString> nameGivenTwice(const QList<FieldDef>& fields)
{
    std::vector<QByteArray> seen;
    for (const FieldDef& field : fields) {
        QByteArray name = field.name.toUtf8();
        for (const QByteArray& earlier : seen)
            if (sqlite3_stricmp(earlier.constData(), name.constData()) == 0)
                return field.name;
        seen.push_back(std::move(name));
    }
    return std::nullopt;
}

// Creates a table with the source attach() handed over; SQLite may also connect a table of
// its schema again by itself, which then opens its source anew.
int create(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** result, char** error)
{
    auto* context = static_cast<SqlTableModule::Context*>(aux);
    auto table = std::make_unique<Table>();
    table->context = context;
    try {
        table->source = context->pending ? std::move(context->pending)
                                         : context->catalog->open(QString::fromUtf8(argc > 2 ? argv[2] : ""));
    } catch (const DatasetError& e) {
        context->failure = e;
        *error = sqlite3_mprintf("%s", e.message().toUtf8().constData());
        return SQLITE_ERROR;
    } catch (const std::exception& e) { // nothing may pass through SQLite's frames
        *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    if (!table->source) {
        *error = sqlite3_mprintf("no such table: %s", argc > 2 ? argv[2] : "");
        return SQLITE_ERROR;
    }
    const QList<FieldDef> fields = table->source->fields();
    if (const std::optional<QString> twice = nameGivenTwice(fields)) {
        *error = sqlite3_mprintf("%s", QStringLiteral("поле %1 встречается в таблице дважды").arg(*twice).toUtf8().constData());
        return SQLITE_ERROR;
    }
    for (const FieldDef& field : fields)
        table->textColumns.push_back(comparedAsText(field.type));
    const int rc = sqlite3_declare_vtab(db, schemaOf(fields).toUtf8().constData());
    if (rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    *result = table.release();
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table)
{
    delete static_cast<Table*>(table);
    return SQLITE_OK;
}

// The lookups take texts as equal when ANSI does (which BINARY and RTRIM never contradict);
// a comparison folding case would find rows they miss. Order is the ANSI order alone.
bool lookupAgreesWith(SqlConstraint::Op op, const char* collation)
{
    const bool ansi = collation == nullptr || sqlite3_stricmp(collation, kAnsiCollation) == 0;
    switch (op) {
    case SqlConstraint::Op::Eq:
        return ansi || sqlite3_stricmp(collation, "BINARY") == 0 || sqlite3_stricmp(collation, "RTRIM") == 0;
    case SqlConstraint::Op::Like:
    case SqlConstraint::Op::Glob:
        return true; // they compare by their own rules
    default:
        return ansi;
    }
}

std::optional<SqlConstraint::Op> opOf(unsigned char op)
{
    switch (op) {
    case SQLITE_INDEX_CONSTRAINT_EQ:
        return SqlConstraint::Op::Eq;
    case SQLITE_INDEX_CONSTRAINT_GT:
        return SqlConstraint::Op::Gt;
    case SQLITE_INDEX_CONSTRAINT_GE:
        return SqlConstraint::Op::Ge;
    case SQLITE_INDEX_CONSTRAINT_LT:
        return SqlConstraint::Op::Lt;
    case SQLITE_INDEX_CONSTRAINT_LE:
        return SqlConstraint::Op::Le;
    case SQLITE_INDEX_CONSTRAINT_LIKE:
        return SqlConstraint::Op::Like;
    case SQLITE_INDEX_CONSTRAINT_GLOB:
        return SqlConstraint::Op::Glob;
    default:
        return std::nullopt;
    }
}

// A plan names the columns the statement reads ("u<mask>;") and the constraints it takes, in
// the order of their values: "column:op;" each.
QByteArray planOf(SqlColumnsUsed used, const std::vector<std::pair<int, SqlConstraint::Op>>& taken)
{
    QByteArray plan = 'u' + QByteArray::number(used.mask) + ';';
    for (const auto& [column, op] : taken)
        plan += QByteArray::number(column) + ':' + QByteArray::number(static_cast<int>(op)) + ';';
    return plan;
}

std::vector<std::pair<int, SqlConstraint::Op>> takenOf(const char* plan, SqlColumnsUsed& used)
{
    std::vector<std::pair<int, SqlConstraint::Op>> taken;
    for (const QByteArray& part : QByteArray(plan ? plan : "").split(';')) {
        if (part.startsWith('u')) {
            used.mask = part.mid(1).toULongLong();
            continue;
        }
        const qsizetype colon = part.indexOf(':');
        if (colon > 0)
            taken.emplace_back(part.left(colon).toInt(), static_cast<SqlConstraint::Op>(part.mid(colon + 1).toInt()));
    }
    return taken;
}

// A snapshot answers one equality on any column from its lookups; live rows answer what their
// tags narrow and any equality (from a lookup built once per statement). Whatever is taken, the rows found may be a few too many: SQLite checks them again.
int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info)
{
    const auto* table = static_cast<Table*>(vtab);
    const double rows = std::max<double>(1, static_cast<double>(table->source->sizeHint()));
    const bool live = table->source->readsLive();
    std::vector<std::pair<int, SqlConstraint::Op>> taken;
    bool equality = false;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        const std::optional<SqlConstraint::Op> op = opOf(constraint.op);
        if (!constraint.usable || !op || constraint.iColumn < 0 || !lookupAgreesWith(*op, sqlite3_vtab_collation(info, i)))
            continue;
        const bool serves = live ? table->source->narrows(constraint.iColumn, *op) : *op == SqlConstraint::Op::Eq && !equality;
        if (!serves)
            continue;
        // Without a tag, each value of a list would be a pass over the rows, or a lookup the
        // pass builds: the whole list comes to one find instead (see filter()).
        const bool wholeList = live && *op == SqlConstraint::Op::Eq && !table->source->tagged(constraint.iColumn)
                               && sqlite3_vtab_in(info, i, -1);
        if (wholeList)
            sqlite3_vtab_in(info, i, 1);
        taken.emplace_back(constraint.iColumn, wholeList ? SqlConstraint::Op::In : *op);
        equality = equality || *op == SqlConstraint::Op::Eq;
        info->aConstraintUsage[i].argvIndex = static_cast<int>(taken.size());
        info->aConstraintUsage[i].omit = 0;
    }
    info->idxNum = static_cast<int>(taken.size());
    info->idxStr = sqlite3_mprintf("%s", planOf(SqlColumnsUsed{info->colUsed}, taken).constData());
    info->needToFreeIdxStr = 1;
    const double found = equality ? 10 : taken.empty() ? rows : std::max(1.0, rows / 20);
    info->estimatedCost = found;
    info->estimatedRows = static_cast<sqlite3_int64>(found);
    return SQLITE_OK;
}

int open(sqlite3_vtab* vtab, sqlite3_vtab_cursor** result)
{
    auto* table = static_cast<Table*>(vtab);
    try {
        auto cursor = std::make_unique<Cursor>();
        cursor->table = table;
        cursor->movesAtOpen = table->context->moves;
        if (table->source->readsLive()) {
            cursor->live = table->source->liveRows();
        } else {
            cursor->snapshot = table->source->snapshot();
            table->context->pinned.push_back(cursor->snapshot);
        }
        *result = cursor.release();
        return SQLITE_OK;
    } catch (const DatasetError& e) {
        table->context->failure = e;
        setError(vtab, e.message());
    } catch (const std::exception& e) {
        setError(vtab, QString::fromLocal8Bit(e.what()));
    }
    return SQLITE_ERROR;
}

int close(sqlite3_vtab_cursor* base)
{
    auto* cursor = static_cast<Cursor*>(base);
    cursor->table->context->onRow -= int(cursor->onRow);
    delete cursor;
    return SQLITE_OK;
}

SqlValue valueOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return {SqlValue::Kind::Integer, sqlite3_value_int64(value), 0, {}};
    case SQLITE_FLOAT:
        return {SqlValue::Kind::Real, 0, sqlite3_value_double(value), {}};
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return {SqlValue::Kind::Text, 0, 0, QByteArrayView(text, sqlite3_value_bytes(value))};
    }
    default:
        return {};
    }
}

// The value of a constraint: against a text field a number may be compared as text, as
// SQLite itself writes it (the copy kept in `texts` holds that text).
bool setConstraintValue(SqlConstraint& c, const Table& table, sqlite3_value* value, std::vector<ValueCopy>& texts)
{
    c.value = valueOf(value);
    if (c.op == SqlConstraint::Op::Eq && c.value.isNumber() && table.textColumns.at(c.column)) {
        ValueCopy number(sqlite3_value_dup(value), sqlite3_value_free);
        const auto* text = number ? reinterpret_cast<const char*>(sqlite3_value_text(number.get())) : nullptr;
        if (!text)
            return false;
        c.value.text = QByteArrayView(text, sqlite3_value_bytes(number.get()));
        texts.push_back(std::move(number));
    }
    return true;
}

// Sets the next value of the cursor's IN list to its constraint.
bool takeNextListed(Cursor* cursor)
{
    ListedValues& listed = *cursor->listed;
    listed.text.clear();
    return setConstraintValue(cursor->constraints[listed.constraint], *cursor->table,
                              listed.values[listed.next++].get(), listed.text);
}

// Goes on to a row no earlier value of the cursor's IN list found, finding the rows of the
// next values as those found run out: the rows of each value in turn, as SQLite itself goes
// through a list. A find may give rows of other values too, and SQLite checks a row against
// the whole list, so a row is given once.
void skipListedSeen(Cursor* cursor)
{
    if (!cursor->listed || cursor->listed->values.size() < 2)
        return;
    ListedValues& listed = *cursor->listed;
    for (;;) {
        for (; !cursor->live->atEnd(); cursor->live->next())
            if (listed.seen.insert(cursor->live->rowid()).second)
                return;
        if (listed.next == listed.values.size())
            return;
        if (!takeNextListed(cursor))
            throw std::bad_alloc();
        cursor->live->find(cursor->constraints, cursor->used, false);
    }
}

int filterFrom(Cursor* cursor, bool leads, const char* plan, int argc, sqlite3_value** argv)
{
    if (!cursor->taken)
        cursor->taken = takenOf(plan, cursor->used);
    const auto& taken = *cursor->taken;
    std::vector<SqlConstraint>& constraints = cursor->constraints;
    constraints.clear();
    cursor->numberTexts.clear();
    cursor->listed.reset();
    for (std::size_t i = 0; i < taken.size() && int(i) < argc; ++i) {
        const bool list = taken[i].second == SqlConstraint::Op::In;
        sqlite3_value* value = nullptr;
        // SQLite may still go through a list a value at a time: the value is then an equality's.
        int rc = list ? sqlite3_vtab_in_first(argv[i], &value) : SQLITE_ERROR;
        if (rc == SQLITE_ERROR) {
            const SqlConstraint::Op op = list ? SqlConstraint::Op::Eq : taken[i].second;
            SqlConstraint& c = constraints.emplace_back(SqlConstraint{taken[i].first, op, {}});
            if (!setConstraintValue(c, *cursor->table, argv[i], cursor->numberTexts))
                return SQLITE_NOMEM;
            continue;
        }
        // A cursor that leads reads its rows in one pass whatever the list; SQLite checks the
        // list on each row. Found again and again, it is found for each value of its first
        // list in turn.
        if (leads || cursor->listed)
            continue;
        ListedValues& listed = cursor->listed.emplace();
        for (; rc == SQLITE_OK && value; rc = sqlite3_vtab_in_next(argv[i], &value)) {
            ValueCopy copy(sqlite3_value_dup(value), sqlite3_value_free);
            if (!copy)
                return SQLITE_NOMEM;
            listed.values.push_back(std::move(copy));
        }
        if (rc != SQLITE_DONE && rc != SQLITE_OK)
            return rc;
        listed.constraint = constraints.size();
        constraints.push_back(SqlConstraint{taken[i].first, SqlConstraint::Op::Eq, {}});
        // An empty list finds nothing: a NULL is equal to no value.
        if (!listed.values.empty() && !takeNextListed(cursor))
            return SQLITE_NOMEM;
    }
    if (cursor->live) {
        return guardedStep(cursor, [&] {
            cursor->live->find(constraints, cursor->used, leads);
            skipListedSeen(cursor);
        });
    }

    cursor->position = 0;
    const auto equality = std::find_if(constraints.begin(), constraints.end(),
                                       [](const SqlConstraint& c) { return c.op == SqlConstraint::Op::Eq; });
    if (equality == constraints.end()) {
        cursor->lookedUp = false;
        cursor->count = static_cast<size_t>(cursor->snapshot->rowCount());
        return SQLITE_OK;
    }
    // The buckets of the column, and the cells they read, are built on first use.
    return guardedStep(cursor, [&] {
        cursor->rows = cursor->snapshot->rowsMatching(equality->column, equality->value, cursor->mergedRows);
        cursor->lookedUp = true;
        cursor->count = cursor->rows.size();
    });
}

int eof(sqlite3_vtab_cursor* base);

// Counts the cursor on a row, or no more, after it moved.
int moved(Cursor* cursor, int rc)
{
    const bool onRow = rc == SQLITE_OK && !eof(cursor);
    cursor->table->context->onRow += int(onRow) - int(cursor->onRow);
    cursor->onRow = onRow;
    return rc;
}

int filter(sqlite3_vtab_cursor* base, int, const char* plan, int argc, sqlite3_value** argv)
{
    auto* cursor = static_cast<Cursor*>(base);
    SqlTableModule::Context& context = *cursor->table->context;
    const bool leads = context.moves == cursor->movesAtOpen || (!cursor->found && context.onRow == 0);
    cursor->found = true;
    ++context.moves;
    return moved(cursor, filterFrom(cursor, leads, plan, argc, argv));
}

int next(sqlite3_vtab_cursor* base)
{
    auto* cursor = static_cast<Cursor*>(base);
    ++cursor->table->context->moves;
    if (cursor->live) {
        return moved(cursor, guardedStep(cursor, [&] {
            cursor->live->next();
            skipListedSeen(cursor);
        }));
    }
    ++cursor->position;
    return moved(cursor, SQLITE_OK);
}

int eof(sqlite3_vtab_cursor* base)
{
    const auto* cursor = static_cast<Cursor*>(base);
    if (cursor->live)
        return cursor->live->atEnd();
    return cursor->position >= cursor->count;
}

void setResult(sqlite3_context* context, const SqlValue& value, sqlite3_destructor_type text)
{
    switch (value.kind) {
    case SqlValue::Kind::Integer:
        sqlite3_result_int64(context, value.integer);
        break;
    case SqlValue::Kind::Real:
        sqlite3_result_double(context, value.real);
        break;
    case SqlValue::Kind::Text:
        sqlite3_result_text(context, value.text.isEmpty() ? "" : value.text.data(), static_cast<int>(value.text.size()), text);
        break;
    case SqlValue::Kind::Null:
        sqlite3_result_null(context);
        break;
    }
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index)
{
    auto* cursor = static_cast<Cursor*>(base);
    if (!cursor->live) {
        // The snapshot stays pinned until the statement is finished; a cell is converted
        // when first read.
        return guardedStep(cursor, [&] {
            setResult(context, cursor->snapshot->value(cursor->row(), index), SQLITE_STATIC);
        });
    }
    return guardedStep(cursor, [&] { setResult(context, cursor->live->value(index), SQLITE_TRANSIENT); });
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* result)
{
    const auto* cursor = static_cast<const Cursor*>(base);
    *result = cursor->live ? cursor->live->rowid() : cursor->row() + 1;
    return SQLITE_OK;
}

const sqlite3_module kModule = {
    /* iVersion */ 0,
    /* xCreate */ create,
    /* xConnect */ create,
    /* xBestIndex */ bestIndex,
    /* xDisconnect */ disconnect,
    /* xDestroy */ disconnect,
    /* xOpen */ open,
    /* xClose */ close,
    /* xFilter */ filter,
    /* xNext */ next,
    /* xEof */ eof,
    /* xColumn */ column,
    /* xRowid */ rowid,
    /* xUpdate */ nullptr,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

} // namespace

SqlTableModule::SqlTableModule(sqlite3* db, SqlTableCatalog& catalog)
    : m_db(db)
    , m_context(std::make_unique<Context>())
{
    m_context->catalog = &catalog;
    sqlite3_create_module_v2(db, kName, &kModule, m_context.get(), nullptr);
}

SqlTableModule::~SqlTableModule() = default;

void SqlTableModule::attach(const QString& name, std::unique_ptr<SqlTableSource> source)
{
    m_context->pending = std::move(source);
    const QString sql = QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING %2")
                            .arg(quotedName(name), QLatin1StringView(kName));
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    m_context->pending.reset();
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw DatasetError(QStringLiteral("Таблица %1 не открывается для запроса SQL:\r%2").arg(name, message));
    }
}

void SqlTableModule::release()
{
    m_context->pinned.clear();
    m_context->failure.reset();
}

std::optional<DatasetError> SqlTableModule::takeFailure()
{
    return std::exchange(m_context->failure, std::nullopt);
}

QString declaredType(const FieldDef& field)
{
    switch (field.type) {
    case FieldType::String:
        return QStringLiteral("CHAR(%1)").arg(field.width);
    case FieldType::Integer:
        return QStringLiteral("INTEGER(%1)").arg(field.width);
    case FieldType::Float:
        return QStringLiteral("REAL(%1,%2)").arg(field.width).arg(field.decimals);
    case FieldType::Logical:
        return QStringLiteral("LOGICAL");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Memo:
        return QStringLiteral("MEMO");
    }
    return QStringLiteral("MEMO");
}

FieldDef fieldOfDeclaredType(const QString& name, const QString& declared)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([A-Za-z]+)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?)"));
    FieldDef field;
    field.name = name;
    const QRegularExpressionMatch match = pattern.match(declared);
    const QString kind = match.captured(1).toUpper();
    field.width = match.captured(2).toInt();
    field.decimals = match.captured(3).toInt();
    if (kind == u"CHAR")
        field.type = FieldType::String;
    else if (kind == u"INTEGER")
        field.type = FieldType::Integer;
    else if (kind == u"REAL")
        field.type = FieldType::Float;
    else if (kind == u"LOGICAL")
        field.type = FieldType::Logical;
    else if (kind == u"DATE")
        field.type = FieldType::Date;
    else
        field.type = FieldType::Memo;
    return field;
}

} // namespace vorn
