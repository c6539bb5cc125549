// The join of the SZV-6 forms (50,000 rows) with the persons and their questionnaires
// (10,000 each), ordered by name: through the dBase virtual tables, and the same statement
// on native SQLite tables holding the same rows.
#include "bench/BenchMain.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/sql/AnsiCollation.h"
#include "platform/sql/DbfCatalog.h"
#include "platform/sql/SqlConnection.h"
#include "platform/sql/TableModule.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPersons = 10000;
constexpr int kForms = 50000;

const QString kJoin = u"SELECT szv.*, spis.*, ank.* FROM szv6 szv, spisok spis, anket ank "
                      "WHERE szv.num=spis.num AND ank.num=spis.num "
                      "ORDER BY spis.family, spis.name, spis.father"_s;

struct TableData {
    QString name;
    QList<DbfField> fields;
    std::vector<QVariantList> rows;
};

QList<TableData> tables()
{
    static const QStringList surnames = {u"Иванов"_s, u"Петров"_s, u"Сидоров"_s, u"Ёлкин"_s, u"Андреев"_s,
                                         u"Яковлев"_s, u"Кузнецов"_s, u"Смирнов"_s, u"Попов"_s, u"Волков"_s};
    TableData spisok{u"spisok"_s,
                     {{u"num"_s, 'N', 9, 0}, {u"tabnum"_s, 'N', 9, 0}, {u"snils"_s, 'C', 14, 0},
                      {u"family"_s, 'C', 35, 0}, {u"name"_s, 'C', 30, 0}, {u"father"_s, 'C', 30, 0},
                      {u"check"_s, 'L', 1, 0}, {u"uvol"_s, 'L', 1, 0}},
                     {}};
    TableData anket{u"anket"_s,
                    {{u"num"_s, 'N', 9, 0}, {u"pol"_s, 'C', 1, 0}, {u"d_birth"_s, 'D', 8, 0},
                     {u"m_birth"_s, 'C', 60, 0}, {u"otdel"_s, 'N', 3, 0}, {u"dolgn"_s, 'N', 4, 0},
                     {u"inn"_s, 'C', 12, 0}, {u"d_zapol"_s, 'D', 8, 0}},
                    {}};
    TableData szv6{u"szv6"_s,
                   {{u"num_doc"_s, 'N', 9, 0}, {u"num"_s, 'N', 9, 0}, {u"period"_s, 'N', 4, 0},
                    {u"kvartal"_s, 'N', 1, 0}, {u"kateg"_s, 'C', 4, 0}, {u"tip_sved"_s, 'C', 4, 0},
                    {u"strah"_s, 'N', 12, 2}, {u"nakop"_s, 'N', 12, 2}, {u"d_zapol"_s, 'D', 8, 0},
                    {u"check"_s, 'L', 1, 0}},
                   {}};
    for (int i = 1; i <= kPersons; ++i) {
        // Numbers are scattered so that the join order is not the file order.
        const int num = (i * 7919) % kPersons + 1;
        spisok.rows.push_back({num, i, u"%1-%2-%3 00"_s.arg(num % 1000, 3, 10, QChar(u'0')).arg(i % 1000, 3, 10, QChar(u'0')).arg(num / 10, 3, 10, QChar(u'0')),
                               surnames[num % surnames.size()] + QString::number(num % 97), u"Имя%1"_s.arg(num % 31),
                               u"Отчество%1"_s.arg(num % 17), num % 3 == 0, false});
        anket.rows.push_back({i, i % 2 ? u"М"_s : u"Ж"_s, QDate(1950 + i % 50, 1 + i % 12, 1 + i % 28),
                              u"г. Тверь, область Тверская"_s, i % 20, i % 300, u"69%1"_s.arg(i, 10, 10, QChar(u'0')),
                              QDate(2010, 1, 1)});
    }
    for (int i = 1; i <= kForms; ++i) {
        szv6.rows.push_back({i, (i * 31) % kPersons + 1, 2010, 1 + i % 2, u"НР"_s, u"ИСХД"_s, 1000.0 + i % 1000 / 100.0,
                             500.25, QDate(2010, 7, 1), i % 2 == 0});
    }
    return {spisok, anket, szv6};
}

// The tables as dBase files in a folder, and the same rows in an in-memory SQLite database.
struct Fixture {
    QTemporaryDir dir;
    sqlite3* native = nullptr;

    Fixture()
    {
        sqlite3_open(":memory:", &native);
        registerAnsiCollation(native);
        DbfTagCatalog::instance().define(dir.path(), u"spisok.dbf"_s, {{u"num"_s, u"num"_s}});
        DbfTagCatalog::instance().define(dir.path(), u"anket.dbf"_s, {{u"num"_s, u"num"_s}});
        for (const TableData& t : tables()) {
            DbfTable::create(dir.path(), t.name, t.fields, 0xC9);
            DbfTable table;
            table.open(dir.path(), t.name);
            QStringList columns;
            for (const DbfField& f : t.fields) {
                const char* type = f.type == 'C' ? "TEXT COLLATE ANSI" : f.type == 'D' ? "DATE" : f.decimals ? "REAL" : "INTEGER";
                columns << u"\"%1\" %2"_s.arg(f.name, QString::fromLatin1(type));
            }
            exec(u"CREATE TABLE %1(%2)"_s.arg(t.name, columns.join(u", "_s)));
            sqlite3_stmt* insert = nullptr;
            const QByteArray sql = u"INSERT INTO %1 VALUES(%2)"_s.arg(t.name, QStringList(t.fields.size(), u"?"_s).join(u","_s)).toUtf8();
            sqlite3_prepare_v2(native, sql.constData(), -1, &insert, nullptr);
            exec(u"BEGIN"_s);
            for (const QVariantList& row : t.rows) {
                table.append();
                for (int i = 0; i < row.size(); ++i) {
                    table.setValue(i, row[i]);
                    bindNative(insert, i + 1, row[i]);
                }
                table.post();
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            exec(u"COMMIT"_s);
            sqlite3_finalize(insert);
        }
        exec(u"CREATE INDEX spisok_num ON spisok(num)"_s);
        exec(u"CREATE INDEX anket_num ON anket(num)"_s);
        exec(u"ANALYZE"_s);
    }
    ~Fixture() { sqlite3_close(native); }

    void exec(const QString& sql) const { sqlite3_exec(native, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }

    static void bindNative(sqlite3_stmt* stmt, int i, const QVariant& v)
    {
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::QDate) {
            const QByteArray text = v.toDate().toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(stmt, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(stmt, i, v.toDouble());
        } else {
            sqlite3_bind_int64(stmt, i, v.toLongLong());
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Steps through every row and reads every column, as a result reader does.
qint64 run(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    qint64 rows = 0;
    qint64 bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
                bytes += sqlite3_column_bytes(stmt, i);
            else
                bytes += sqlite3_column_int64(stmt, i);
        }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

// A connection with the three dBase tables as virtual tables.
struct VirtualConnection {
    sqlite3* db = nullptr;
    std::unique_ptr<SqlTableModule> module;
    DbfCatalog catalog{fixture().dir.path()};

    VirtualConnection()
    {
        sqlite3_open(":memory:", &db);
        registerAnsiCollation(db);
        module = std::make_unique<SqlTableModule>(db, catalog);
        for (const QString& name : {u"szv6"_s, u"spisok"_s, u"anket"_s})
            module->attach(name, catalog.open(name));
    }
    ~VirtualConnection() { sqlite3_close(db); }
};

void BM_NativeJoin(benchmark::State& state)
{
    for (auto _ : state) {
        if (run(fixture().native, kJoin) != kForms)
            state.SkipWithError("wrong row count");
    }
}

void BM_DbfJoin(benchmark::State& state)
{
    VirtualConnection connection;
    for (auto _ : state) {
        if (run(connection.db, kJoin) != kForms)
            state.SkipWithError("wrong row count");
        connection.module->release();
    }
}

// Every statement after a write reads the changed table again.
void BM_DbfJoinAfterWrite(benchmark::State& state)
{
    VirtualConnection connection;
    DbfTable szv6;
    szv6.open(fixture().dir.path(), u"szv6"_s);
    for (auto _ : state) {
        state.PauseTiming();
        szv6.first();
        szv6.edit();
        szv6.setValue(u"strah"_s, 1.0 * state.iterations());
        szv6.post();
        state.ResumeTiming();
        if (run(connection.db, kJoin) != kForms)
            state.SkipWithError("wrong row count");
        connection.module->release();
    }
}

// The whole query call: the rows end in a result dataset.
void BM_SqlConnectionQuery(benchmark::State& state)
{
    SqlConnection connection(std::make_unique<DbfCatalog>(fixture().dir.path()));
    for (auto _ : state) {
        if (connection.query(kJoin)->recordCount() != kForms)
            state.SkipWithError("wrong row count");
    }
}

} // namespace

BENCHMARK(BM_NativeJoin)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DbfJoin)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DbfJoinAfterWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SqlConnectionQuery)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv, [] { fixture(); });
}
