// Opening the person list (spisok.dbf on its tag fio) and the SZV-6 list (szv6.dbf on its
// tag num_period) of the large base, as their windows open them, and the floor:
//   PersonListOpen_first               the table never opened before, its tag built (a fresh
//                                      copy of the file, made untimed, for every run);
//   Szv6ListOpen_first                 the SZV-6 list window ("Индивидуальные сведения СЗВ-6")
//                                      opened as the first window of the program on the base an
//                                      earlier run left (coldStart, untimed, before every run):
//                                      made, shown and painted, both its tables (spisok.dbf on
//                                      fio, szv6.dbf on num_period) opened together, their tags
//                                      restored from the files kept beside them, and their
//                                      grids' first screens;
//   Szv6ListOpen_floor_readKept        the bytes of those two kept files read whole;
//   <List>Open_second                  the same table opened again after it was closed;
//   <List>Open_floor_sqliteCreateIndex CREATE INDEX on the same columns of the native copy.
#include "bench/LargeSteps.h"
#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfKeptTags.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetTableModel.h"
#include "forms2010/Szv6.h"
#include "foundation/tables/TableCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

struct List {
    const char* step;
    QString table;
    QString tag;
    QString columns; // of the native index
    int rows(const LargeBase& base) const { return table == u"spisok.dbf" ? base.persons() : base.forms(); }
};

const List kPersons{"PersonListOpen", u"spisok.dbf"_s, u"fio"_s, u"spisok(family, name, father)"_s};
const List kForms{"Szv6ListOpen", u"szv6.dbf"_s, u"num_period"_s, u"szv6(num, period, kvartal, tip_sved)"_s};

void openList(benchmark::State& state, const QString& folder, const List& list, const LargeBase& base)
{
    // The list as its window shows it: the grid's model with the window's columns (those of
    // the person list in Anket and of the forms grid in the SZV-6 list) and the first screen.
    const bool persons = list.table == u"spisok.dbf";
    const auto fio = [](const Dataset& row) {
        return row.asString(u"family"_s) + u' ' + row.asString(u"name"_s) + u' ' + row.asString(u"father"_s);
    };
    const QString top = u"Сведения СЗВ-6|"_s;
    const QList<GridColumn> columns = persons
        ? QList<GridColumn>{GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22), {u"snils"_s, u"Страховой номер"_s, 112},
                            GridColumn::computedColumn(u"fio"_s, u"Фамилия, Имя, Отчество"_s, 360, fio),
                            {u"tabnum"_s, u"Табельн номер"_s, 90}}
        : QList<GridColumn>{GridColumn::checkBoxColumn(u"check"_s, top + u' ', 22), {u"period"_s, top + u"Год"_s, 40},
                            {u"kvartal"_s, top + u"Период"_s, 46}, {u"periodk"_s, top + u"Корр. год"_s, 40},
                            {u"kvartalk"_s, top + u"Корр. Период"_s, 46}, {u"tip_sved"_s, top + u"Тип сведений"_s, 56},
                            {u"kateg"_s, top + u"Кате- гория"_s, 44},
                            GridColumn::numberColumn(u"dohod"_s, top + u"Доход"_s, 80, 2),
                            GridColumn::numberColumn(u"strah"_s, top + u"Взносы в ПФР|Страховые"_s, 70, 2),
                            GridColumn::numberColumn(u"nakop"_s, top + u"Взносы в ПФР|Накопительные"_s, 70, 2),
                            {u"d_zapol"_s, top + u"Дата заполнения"_s, 70}};
    constexpr int kScreenRows = 40;

    DbfDataset dataset;
    DatasetTableModel model;
    model.setColumns(columns);
    if (persons)
        model.setRowColour([](const Dataset& row) { return row.asBool(u"uvol"_s) ? QColor(166, 202, 240) : QColor(); });
    model.setDataset(&dataset);
    dataset.open(folder, list.table);
    dataset.setIndexName(list.tag);
    dataset.first();
    model.sync();
    qsizetype shown = 0;
    for (int row = 0; row < std::min(kScreenRows, model.rowCount()); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            for (const int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::BackgroundRole})
                shown += model.data(model.index(row, column), role).isValid();
    benchmark::DoNotOptimize(shown);
    state.PauseTiming();
    if (dataset.recordCount() != list.rows(base) || model.rowCount() != list.rows(base))
        state.SkipWithError("the list does not hold every row");
    dataset.close();
    state.ResumeTiming();
}

void openFirst(benchmark::State& state, LargeBase& base, const List& list)
{
    const TableLayout* layout = TableCatalogue::standard().find(list.table);
    int copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = base.freshFolder(u"list%1"_s.arg(++copy));
        if (!QFile::copy(QDir(base.base).filePath(list.table), QDir(folder).filePath(list.table)))
            qFatal("the table is not copied");
        DbfTagCatalog::instance().define(folder, list.table, layout->tags);
        state.ResumeTiming();
        openList(state, folder, list, base);
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}

void openSecond(benchmark::State& state, LargeBase& base, const List& list)
{
    {
        DbfDataset opened;
        opened.open(base.base, list.table);
        opened.setIndexName(list.tag);
    }
    for (auto _ : state)
        openList(state, base.base, list, base);
}

void createIndex(benchmark::State& state, LargeBase& base, const List& list)
{
    const auto native = base.openNative();
    native->readAll(u"SELECT * FROM "_s + list.table.chopped(4)); // into SQLite's cache, untimed
    for (auto _ : state) {
        native->exec(u"CREATE INDEX list_open ON "_s + list.columns);
        state.PauseTiming();
        native->exec(u"DROP INDEX list_open"_s);
        state.ResumeTiming();
    }
}

// Counts the paints of the two grids of a list window, wherever the events go.
class GridPaints final : public QObject {
public:
    GridPaints() { qApp->installEventFilter(this); }
    ~GridPaints() override { qApp->removeEventFilter(this); }

    int persons = 0;
    int forms = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->parent()) {
            const QString grid = watched->parent()->objectName();
            persons += grid == u"DBGridEh1";
            forms += grid == u"DBGridEh2";
        }
        return false;
    }
};

void openSzv6Window(benchmark::State& state, LargeBase& base)
{
    OffscreenProgram program(base);
    for (auto _ : state) {
        state.PauseTiming();
        coldStart(base);
        GridPaints paints;
        state.ResumeTiming();
        TfSzv6* window = childWindow<TfSzv6>(nullptr);
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        if (paints.persons == 0 || paints.forms == 0)
            state.SkipWithError("a grid of the window was not painted");
        if (window->Dbf_spis->recordCount() != base.persons() || window->DBGridEh2->model()->rowCount() == 0)
            state.SkipWithError("the window does not show the persons and the first one's forms");
        window->leave();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The floor of a first open on a settled base: the bytes of the tags kept beside the tables
// the list opens, read whole (tags too small to be worth keeping are built instead).
void readKept(benchmark::State& state, LargeBase& base, const QStringList& tables)
{
    coldStart(base); // the tags kept, untimed
    QStringList kept;
    for (const QString& table : tables) {
        const QString path = DbfKeptTags::pathFor(QDir(base.base).filePath(table));
        if (QFile::exists(path))
            kept.append(path);
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString& path : kept) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("a kept file is not read");
            bytes += file.readAll().size();
        }
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

bool addList(const List& list)
{
    const std::string step = list.step;
    const std::string first = step + "_first";
    const std::string second = step + "_second";
    const std::string floor = step + "_floor_sqliteCreateIndex";
    const bool window = list.table == u"szv6.dbf";
    const auto openFirstRun = [&list, window](benchmark::State& s, LargeBase& b) {
        window ? openSzv6Window(s, b) : openFirst(s, b, list);
    };
    const std::string keptFloor = step + "_floor_readKept";
    const auto readKeptRun = [](benchmark::State& s, LargeBase& b) {
        readKept(s, b, {kPersons.table, kForms.table});
    };
    return addLargeStep(first, 5, openFirstRun)
        && addLargeStep(second, 20, [&list](benchmark::State& s, LargeBase& b) { openSecond(s, b, list); }, 10)
        && addLargeStep(floor, 5, [&list](benchmark::State& s, LargeBase& b) { createIndex(s, b, list); })
        && addRatio(first, floor, 0) && addLimit(second, 10)
        && (!window
            || (addLargeStep(keptFloor, 20, readKeptRun, 10) && addRatio(first, keptFloor, 0) && addLimit(first, 100)));
}

[[maybe_unused]] const bool lists = addList(kPersons) && addList(kForms);

} // namespace
