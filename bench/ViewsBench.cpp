// Grids and reports over real tables, each against the same work on rows held in memory:
// 200 cursor moves near the end of a 50,000-row list under a grid, and a report of 10,000
// persons with their 30,000 periods linked master to detail.
#include "bench/BenchMain.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/MemDataset.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateReader.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

constexpr int kGridRows = 50'000;
constexpr int kMoves = 200;
constexpr int kMasters = 10'000;
constexpr int kDetailsEach = 3;

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

QString family(int i)
{
    static const QString parts[] = {u"КО"_s, u"ВА"_s, u"ЛЕ"_s, u"НИ"_s, u"МА"_s, u"РО"_s, u"ПЕ"_s, u"СУ"_s};
    QString s;
    for (int n = i * 7919 % 32768, k = 0; k < 5; ++k, n /= 8)
        s += parts[n % 8];
    return s + u"ОВ"_s;
}

// The list of persons: num, family, name, check.
QList<DbfField> personFields()
{
    return {{u"num"_s, 'N', 10, 0}, {u"family"_s, 'C', 35, 0}, {u"name"_s, 'C', 30, 0}, {u"check"_s, 'L', 1, 0}};
}

QVariantList personRow(int i)
{
    return {i, family(i), u"Имя%1"_s.arg(i % 97), i % 2 == 0};
}

QString makePersons(const QString& table, int count)
{
    DbfTable::create(folder().path(), table, personFields(), 0xC9);
    DbfTagCatalog::instance().define(folder().path(), table, {{u"fio"_s, u"family+name"_s}});
    DbfTable t;
    t.open(folder().path(), table);
    DbfTable::BulkAppend load(t);
    for (int i = 1; i <= count; ++i) {
        load.newRow();
        const QVariantList row = personRow(i);
        for (int f = 0; f < row.size(); ++f)
            load.setValue(f, row[f]);
    }
    load.commit();
    return table;
}

const QString& personsTable()
{
    static const QString name = makePersons(u"spisok.dbf"_s, kGridRows);
    return name;
}

QList<FieldDef> fieldsOf(const QList<DbfField>& fields)
{
    QList<FieldDef> defs;
    for (const DbfField& f : fields)
        defs << fieldDefOf(f);
    return defs;
}

// The moves: back from the last row one by one, then forward again by clicks on the grid.
void moveNearTheEnd(benchmark::State& state, Dataset& persons)
{
    DataGrid grid(u"DBGridEh1"_s);
    grid.resize(800, 600);
    grid.setColumns({GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22), {u"num"_s, u"Номер"_s, 60},
                     {u"family"_s, u"Фамилия"_s, 200}, {u"name"_s, u"Имя"_s, 150}});
    grid.setDataset(&persons);
    grid.show();
    QCoreApplication::processEvents();
    if (grid.rowCount() != kGridRows)
        state.SkipWithError("the grid does not show every row");
    for (auto _ : state) {
        persons.last();
        for (int i = 0; i < kMoves / 2; ++i)
            persons.prior();
        const int from = grid.currentIndex().row();
        for (int i = 1; i <= kMoves / 2; ++i)
            grid.setCurrentIndex(grid.datasetModel()->index(from + i, 1));
        if (persons.recNo() != kGridRows)
            state.SkipWithError("the cursor did not follow the grid");
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}

void GridCursorMoves50k(benchmark::State& state)
{
    DbfDataset persons;
    persons.open(folder().path(), personsTable());
    persons.setIndexName(u"fio"_s);
    moveNearTheEnd(state, persons);
}
BENCHMARK(GridCursorMoves50k)->Unit(benchmark::kMillisecond);

void GridCursorMoves50kMem(benchmark::State& state)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= kGridRows; ++i)
        rows.push_back(personRow(i));
    MemDataset persons(fieldsOf(personFields()));
    persons.setRows(std::move(rows));
    persons.setIndexFields({u"family"_s, u"name"_s});
    moveNearTheEnd(state, persons);
}
BENCHMARK(GridCursorMoves50kMem)->Unit(benchmark::kMillisecond);

// ---- report ------------------------------------------------------------------------------

// The periods of each person, stored in no order of theirs, as the forms leave them.
const QString& periodsTable()
{
    static const QString name = [] {
        const QString table = u"periods.dbf"_s;
        DbfTable::create(folder().path(), table,
                         {{u"num"_s, 'N', 10, 0}, {u"d_beg"_s, 'D', 8, 0}, {u"d_end"_s, 'D', 8, 0}, {u"summa"_s, 'N', 12, 2}},
                         0xC9);
        DbfTable t;
        t.open(folder().path(), table);
        DbfTable::BulkAppend load(t);
        for (int k = 1; k <= kDetailsEach; ++k) {
            for (int i = kMasters; i >= 1; --i) {
                load.newRow();
                load.setValue(0, i);
                load.setValue(1, QDate(2010, k, 1));
                load.setValue(2, QDate(2010, k, 28));
                load.setValue(3, 1000.0 * i + k);
            }
        }
        load.commit();
        return table;
    }();
    return name;
}

QString bandXml(const QString& type, int top, const QString& dataset, const QString& text)
{
    return u"<%1 Name=\"B%2\" Top=\"%2\" Height=\"18\" DataSetName=\"%3\">"
           "<TfrxMemoView Name=\"M%2\" Left=\"0\" Top=\"0\" Width=\"700\" Height=\"18\" Text=\"%4\"/></%1>"_s
        .arg(type)
        .arg(top)
        .arg(dataset, text.toHtmlEscaped());
}

ReportTemplate personsWithPeriods()
{
    const QString xml = u"<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
                        "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">%1</TfrxReportPage></TfrxReport>"_s
                            .arg(bandXml(u"TfrxMasterData"_s, 10, u"persons"_s,
                                         u"[persons.\"num\"] [persons.\"family\"] [persons.\"name\"]"_s)
                                 + bandXml(u"TfrxDetailData"_s, 40, u"periods"_s,
                                           u"период [periods.\"d_beg\"] - [periods.\"d_end\"] [periods.\"summa\"]"_s));
    return parseTemplate(xml.toUtf8()).value_or(ReportTemplate{});
}

void ReportMasterDetail10kx30k(benchmark::State& state)
{
    DbfDataset persons;
    persons.open(folder().path(), makePersons(u"persons.dbf"_s, kMasters));
    persons.setIndexName(u"fio"_s);
    DbfDataset periods;
    periods.open(folder().path(), periodsTable());
    Report report;
    report.setDataset(u"persons"_s, &persons);
    report.setDataset(u"periods"_s, &periods);
    report.setMasterLink(u"periods"_s, {u"num"_s}, {u"num"_s});
    report.setTemplate(personsWithPeriods());
    for (auto _ : state) {
        report.prepare();
        benchmark::DoNotOptimize(report.pageCount());
    }
    const QStringList first = report.pageTexts().value(0).split(u'\n');
    if (first.size() < 4 || !first[1].startsWith(u"период"_s))
        state.SkipWithError("the periods are not under their persons");
}
BENCHMARK(ReportMasterDetail10kx30k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv);
}
