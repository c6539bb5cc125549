/*
 * Checks a DataGrid together with the Dataset it shows: the dataset's cursor and the grid's
 * current row follow each other, edits go through to the fields, and rows are read on demand. The
 * parameterised tests run once over rows in memory and once over a dBase table in a temporary
 * folder, so both sources must behave alike. Further tests measure the header's title cells, the
 * sort marker and lists of ten thousand rows. Tags for the tables live in a shared catalogue,
 * which has to be filled before a table is ordered by a tag and is cleared after the test.
 */
#include "platform/data/DbfDataset.h"
#include "platform/data/MemDataset.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/CutTexts.h"
#include "tests/support/ui/UiHarness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorn::data_grid_test {
namespace {

using testing::UiHarness;

const QColor skyBlue(166, 202, 240);

FieldDef field(const char* name, FieldType type, int width, int decimals = 0)
{
    return FieldDef{QString::fromLatin1(name), type, width, decimals, QString()};
}

// The values stand in the order of the field lists in makeForms, because the table is filled by
// position. Row 2 has a null sum and a null date while row 3 has a sum of 0.0, so that empty and
// zero can be told apart. The families are already in alphabetical order, so ordering by family
// moves no row until one is edited.
const QList<QVariantList> kForms = {
    {1, QStringLiteral("ИВАНОВ"), 1234.5, QDate(2010, 3, 1), false, false},
    {2, QStringLiteral("ПЕТРОВ"), QVariant(), QDate(), true, true},
    {3, QStringLiteral("СИДОРОВ"), 0.0, QDate(2011, 12, 31), false, false},
};

// The grids are tried over rows in memory and over a table.
enum class Rows { InMemory, InTable };

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter in messages.
void PrintTo(Rows rows, std::ostream* out)
{
    *out << (rows == Rows::InMemory ? "rows in memory" : "a table");
}

// The forms as rows in memory, or as a dBase table of the same fields (with a tag on the
// family) in the folder.
std::unique_ptr<Dataset> makeForms(Rows rows, const QString& folder)
{
    if (rows == Rows::InMemory) {
        auto forms = std::make_unique<MemDataset>(QList<FieldDef>{
            field("num", FieldType::Integer, 9), field("family", FieldType::String, 40),
            field("strah", FieldType::Float, 15, 2), field("d_zapol", FieldType::Date, 8),
            field("check", FieldType::Logical, 1), field("uvol", FieldType::Logical, 1)});
        forms->setRows({kForms.begin(), kForms.end()});
        return forms;
    }
    DbfTable::create(folder, QStringLiteral("szv6"),
                     {{QStringLiteral("num"), 'N', 9, 0}, {QStringLiteral("family"), 'C', 40, 0},
                      {QStringLiteral("strah"), 'N', 15, 2}, {QStringLiteral("d_zapol"), 'D', 8, 0},
                      {QStringLiteral("check"), 'L', 1, 0}, {QStringLiteral("uvol"), 'L', 1, 0}});
    // The tag is described to the catalogue under the folder and file name. Without it,
    // orderByFamily would have no "family" order to ask for in the table variant.
    DbfTagCatalog::instance().define(folder, QStringLiteral("szv6.dbf"), {{QStringLiteral("family"), QStringLiteral("family")}});
    {
        // The writing table lives in its own block, so it is gone before the dataset opens the
        // same file.
        DbfTable table;
        table.open(folder, QStringLiteral("szv6"));
        for (const QVariantList& row : kForms) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.setValue(i, row[i]);
            table.post();
        }
    }
    auto forms = std::make_unique<DbfDataset>();
    forms->open(folder, QStringLiteral("szv6"));
    return forms;
}

// Orders the forms by family, as a list window sorts by a title click.
void orderByFamily(Dataset& forms)
{
    // Callers may pass a MemDataset or a DbfDataset, the two kinds makeForms returns: the second
    // cast is used without a check.
    if (auto* memory = qobject_cast<MemDataset*>(&forms))
        memory->setIndexFields({QStringLiteral("family")});
    else
        qobject_cast<DbfDataset*>(&forms)->setIndexName(QStringLiteral("family"));
}

// A list window with a grid of forms, the way the list windows set theirs up.
class FormsWindow : public WorkingWindow {
public:
    explicit FormsWindow(QWidget* parent)
        : WorkingWindow(parent)
        , grid(new DataGrid(QStringLiteral("DBGridEh1"), this))
    {
    }

    void bind(Dataset& rows)
    {
        forms = &rows;
        grid->setGeometry(10, 10, 700, 300);
        grid->setDataset(forms);
        // A bar in a title separates its levels, so the first two columns share an upper level.
        // Columns have an order of their own: the check box is column 0 here though its field
        // comes fifth, and "strah" is column 3. The tests below address cells by these column
        // numbers.
        grid->setColumns({
            GridColumn::checkBoxColumn(QStringLiteral("check"), QStringLiteral("Сведения СЗВ-6| "), 30),
            {QStringLiteral("num"), QStringLiteral("Сведения СЗВ-6|Номер"), 60},
            {QStringLiteral("family"), QStringLiteral("Фамилия"), 150},
            GridColumn::numberColumn(QStringLiteral("strah"), QStringLiteral("Взносы в ПФР|Страховые"), 100, 2),
            {QStringLiteral("d_zapol"), QStringLiteral("Дата заполнения"), 100},
            GridColumn::computedColumn(QStringLiteral("fio"), QStringLiteral("Расчетное"), 100,
                                       [](const Dataset& ds) { return ds.asString(QStringLiteral("family")).left(3); }),
        });
        // An invalid colour means that the row has none of its own; row 2, with "uvol" set, is the
        // one that gets the blue.
        grid->setRowColour([](const Dataset& ds) {
            return ds.asBool(QStringLiteral("uvol")) ? skyBlue : QColor();
        });
    }

    Dataset* forms = nullptr;
    DataGrid* grid;
};

// The members depend on their order of declaration: the folder comes first, then the rows made in
// it, then the harness and the window bound to those rows. Destruction runs the other way, so the
// harness goes before the dataset and the folder goes last.
class DataGridTest : public ::testing::TestWithParam<Rows> {
protected:
    // The catalogue is one instance for the whole process. Definitions left in it would outlive
    // this test's folder and be there for the tests that follow.
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    void clickAt(QWidget* target, QPoint at)
    {
        // The position is given in the target's own coordinates, and the global one is derived
        // from it. The events are sent rather than posted, so their handlers have run when clickAt
        // returns.
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, {}, {});
        QCoreApplication::sendEvent(target, &release);
    }

    // A negative offset clicks the middle of the cell; otherwise the offset counts from the cell's
    // left edge. The check box tests pass 10, which lies within their column of 30.
    void clickCell(int row, int column, int xOffset = -1)
    {
        const QRect cell = grid->visualRect(grid->datasetModel()->index(row, column));
        clickAt(grid->viewport(), {xOffset < 0 ? cell.center().x() : cell.left() + xOffset, cell.center().y()});
    }

    QTemporaryDir folder;
    std::unique_ptr<Dataset> rows = makeForms(GetParam(), folder.path());
    Dataset& forms = *rows;
    UiHarness ui;
    FormsWindow* window = ui.open<FormsWindow>(nullptr, [this](FormsWindow& w) { w.bind(forms); });
    DataGrid* grid = window->grid;
};

INSTANTIATE_TEST_SUITE_P(Rows, DataGridTest, ::testing::Values(Rows::InMemory, Rows::InTable),
                         [](const ::testing::TestParamInfo<Rows>& info) {
                             return info.param == Rows::InMemory ? "InMemory" : "InTable";
                         });

TEST_P(DataGridTest, ShowsTheRowsWithTheirFormats)
{
    const QList<QStringList> expected = {
        {QString(), QStringLiteral("1"), QStringLiteral("ИВАНОВ"), QStringLiteral("1234.50"), QStringLiteral("01.03.2010"), QStringLiteral("ИВА")},
        {QString(), QStringLiteral("2"), QStringLiteral("ПЕТРОВ"), QString(), QString(), QStringLiteral("ПЕТ")},
        {QString(), QStringLiteral("3"), QStringLiteral("СИДОРОВ"), QStringLiteral("0.00"), QStringLiteral("31.12.2011"), QStringLiteral("СИД")},
    };
    // The null sum shows as an empty text and the zero sum as "0.00". Check box cells give no
    // text, so their state is asked for separately through isChecked.
    EXPECT_EQ(UiHarness::gridRows(*grid), expected);
    // Both the grid's name and the column's field name below are found whatever their letter case.
    EXPECT_EQ(UiHarness::grid(window, QStringLiteral("dbgrideh1")), grid);
    EXPECT_FALSE(grid->isChecked(0, 0));
    EXPECT_TRUE(grid->isChecked(1, 0));
    EXPECT_EQ(grid->columnWidth(2), 150);
    EXPECT_EQ(grid->columnOf(QStringLiteral("STRAH")), 3);
}

TEST_P(DataGridTest, TwoLevelTitlesDoubleTheHeader)
{
    MemDataset plain({field("name", FieldType::String, 10)});
    DataGrid single(QStringLiteral("single"), window);
    single.setDataset(&plain);
    single.setColumns({{QStringLiteral("name"), QStringLiteral("Название")}});
    // The window's grid has two-level titles and this one a single level, so equal rows of titles
    // make the first header exactly twice as high.
    EXPECT_EQ(grid->horizontalHeader()->sizeHint().height(), 2 * single.horizontalHeader()->sizeHint().height());
}

TEST_P(DataGridTest, RowColourComesFromTheCallback)
{
    EXPECT_FALSE(grid->rowColour(0).isValid());
    EXPECT_EQ(grid->rowColour(1), skyBlue);
}

TEST_P(DataGridTest, SelectionAndDatasetCursorFollowEachOther)
{
    EXPECT_EQ(grid->currentIndex().row(), 0);
    forms.next();
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // The dataset counts records from 1 and the grid counts rows from 0. The cursor stands on row
    // 1 here, so one step down is row 2 and record 3.
    UiHarness::key(grid, Qt::Key_Down);
    EXPECT_EQ(forms.recNo(), 3);
    UiHarness::key(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(forms.asInteger(QStringLiteral("num")), 1);
    UiHarness::key(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(forms.asInteger(QStringLiteral("num")), 3);

    clickCell(1, 2);
    EXPECT_EQ(forms.asString(QStringLiteral("family")), QStringLiteral("ПЕТРОВ"));
}

TEST_P(DataGridTest, ClickingTheCheckBoxTogglesAndPostsTheField)
{
    int posts = 0;
    QObject::connect(&forms, &Dataset::afterPost, grid, [&posts] { ++posts; });

    // One click does three things in order: it makes row 2 current, flips the field and posts the
    // record. The counter shows that this takes a single post, and the second click has to bring
    // the field back.
    clickCell(2, 0, 10);
    EXPECT_EQ(forms.asInteger(QStringLiteral("num")), 3) << "the click selects the row";
    EXPECT_TRUE(forms.asBool(QStringLiteral("check")));
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(grid->isChecked(2, 0));

    clickCell(2, 0, 10);
    EXPECT_FALSE(forms.asBool(QStringLiteral("check")));
    EXPECT_FALSE(grid->isChecked(2, 0));
}

TEST_P(DataGridTest, TitleClicksAreReportedAndTheMarkerIsTheWindowsChoice)
{
    int clicked = -1;
    // The grid reports the click and does not mark the column by itself; the slot does that, as a
    // window would after sorting its rows. The marker's order is not passed, and the default is
    // what the last checks see.
    QObject::connect(grid, &DataGrid::titleClicked, grid, [&](int column) {
        clicked = column;
        grid->setSortMarker(column);
    });
    auto* header = grid->gridHeader();
    clickAt(header->viewport(), {header->sectionViewportPosition(2) + 5, header->height() - 5});

    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(header->sortMarkerSection(), 2);
    EXPECT_EQ(header->sortMarkerOrder(), Qt::DescendingOrder);
    EXPECT_EQ(forms.recNo(), 1) << "a title click does not move the cursor";
}

TEST_P(DataGridTest, EnterAndDoubleClickActOnTheRow)
{
    int activated = 0;
    QObject::connect(grid, &DataGrid::rowActivated, grid, [&activated] { ++activated; });
    UiHarness::key(grid, Qt::Key_Return);
    EXPECT_EQ(activated, 1);

    const QPoint at = grid->visualRect(grid->datasetModel()->index(1, 2)).center();
    clickAt(grid->viewport(), at);
    // A double click arrives after an ordinary press and release, so those are sent first. The
    // total of 2 is one activation for Return and one for the double click; had the first click
    // activated the row as well, it would be 3.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &dbl);
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(forms.recNo(), 2);
}

TEST_P(DataGridTest, FollowsRowsAddedEditedAndDeleted)
{
    forms.append();
    forms.setValue(QStringLiteral("num"), 4);
    forms.setValue(QStringLiteral("family"), QStringLiteral("КУЗНЕЦОВ"));
    forms.post();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->cellText(3, 2), QStringLiteral("КУЗНЕЦОВ"));
    EXPECT_EQ(grid->currentIndex().row(), 3) << "the new row is the current one";

    // The first record is changed and later removed. Between edit and post the grid has to show
    // the pending value, since the user is looking at the row being edited. After the removal
    // ПЕТРОВ moves up to row 0, and four rows become three.
    forms.first();
    forms.edit();
    forms.setValue(QStringLiteral("family"), QStringLiteral("ИВАНОВА"));
    EXPECT_EQ(grid->cellText(0, 2), QStringLiteral("ИВАНОВА")) << "the edited value shows before the post";
    forms.post();

    forms.remove();
    UiHarness::settle();
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cellText(0, 2), QStringLiteral("ПЕТРОВ"));
}

TEST_P(DataGridTest, ALongCellGivesItsWholeTextAsATooltip)
{
    const QString longName = QStringLiteral("КОНСТАНТИНОПОЛЬСКАЯ-ВЕЛИКОРЕЦКАЯ");
    forms.first();
    forms.edit();
    forms.setValue(QStringLiteral("family"), longName);
    forms.post();
    // The row is looked up by its displayed text instead of being taken as 0. If nothing matched,
    // value(0) would be an invalid index with row -1, and the tooltip check would fail.
    const int row = grid->datasetModel()->match(grid->datasetModel()->index(0, 2), Qt::DisplayRole, longName).value(0).row();
    // The test means something only while the name is wider than its 150-pixel column, so that is
    // asserted for the font in use.
    ASSERT_GT(grid->fontMetrics().horizontalAdvance(longName), grid->columnWidth(2)) << "the name does not fit its column";
    EXPECT_EQ(grid->datasetModel()->index(row, 2).data(Qt::ToolTipRole).toString(), longName);
    EXPECT_FALSE(grid->datasetModel()->index(row, 0).data(Qt::ToolTipRole).isValid()) << "a check box has no text to give";
}

TEST_P(DataGridTest, ReadingRowsLeavesTheCursorAndItsListenersAlone)
{
    // The cursor is put on the second record before the counter is connected, so this move is not
    // counted.
    forms.next();
    int scrolls = 0;
    QObject::connect(&forms, &Dataset::afterScroll, grid, [&scrolls] { ++scrolls; });

    // A row added behind the cursor's back, and the dataset tells its views to start over.
    const QVariantList added{5, QStringLiteral("ЯКОВЛЕВ"), 1.0, QDate(), false, false};
    if (auto* memory = qobject_cast<MemDataset*>(&forms)) {
        memory->addRow(added);
    } else {
        // A second table object on the same file adds the row, so the dataset under test gets no
        // notice of it. Setting the index name, even to the empty one, is what makes the dataset
        // start over. The memory variant needs no such step after addRow.
        DbfTable other;
        other.open(folder.path(), QStringLiteral("szv6"));
        other.append();
        for (int i = 0; i < added.size(); ++i)
            other.setValue(i, added[i]);
        other.post();
        qobject_cast<DbfDataset*>(&forms)->setIndexName({});
    }
    UiHarness::settle();

    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(forms.asInteger(QStringLiteral("num")), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

TEST_P(DataGridTest, FrozenGridCatchesUpWhenThawed)
{
    {
        // The freeze lasts as long as this object. Its scope ends before the loop that expects the
        // ticks, so leaving the block is what brings the grid up to date.
        GridFreeze freeze(*grid);
        for (forms.first(); !forms.eof(); forms.next()) {
            forms.edit();
            forms.setValue(QStringLiteral("check"), true);
            forms.post();
        }
        UiHarness::settle();
        EXPECT_FALSE(grid->isChecked(0, 0)) << "a frozen grid does not follow";
        // The loop has left the cursor past the last record. Moving it back while still frozen
        // gives the thawed grid a row to make current, which is checked at the end.
        forms.first();
    }
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(grid->isChecked(row, 0)) << row;
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

// A value written in place repaints its row; the grid starts over only when a row moves.
TEST_P(DataGridTest, APostInPlaceRepaintsItsRowAndAMovedKeyReorders)
{
    int resets = 0;
    QObject::connect(grid->datasetModel(), &QAbstractItemModel::modelReset, grid, [&resets] { ++resets; });
    int repainted = -1;
    QObject::connect(grid->datasetModel(), &QAbstractItemModel::dataChanged, grid,
                     [&repainted](const QModelIndex& from) { repainted = from.row(); });

    clickCell(2, 0, 10);
    UiHarness::settle();
    EXPECT_TRUE(grid->isChecked(2, 0));
    EXPECT_EQ(repainted, 2);
    EXPECT_EQ(resets, 0) << "a tick reads its row alone";

    orderByFamily(forms);
    UiHarness::settle();
    // Putting the rows in order may itself reset the model, so the count starts again here and the
    // one reset expected below belongs to the moved row.
    resets = 0;
    forms.first();
    forms.edit();
    // ЯКОВЛЕВ sorts behind ПЕТРОВ and СИДОРОВ, so the post carries the record from row 0 to row 2.
    // The cursor stays on the same record, and its position therefore changes from 1 to 3.
    forms.setValue(QStringLiteral("family"), QStringLiteral("ЯКОВЛЕВ"));
    forms.post();
    UiHarness::settle();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(grid->cellText(2, 2), QStringLiteral("ЯКОВЛЕВ"));
    EXPECT_EQ(grid->currentIndex().row(), 2) << "the row moved with the cursor on it";
    EXPECT_EQ(forms.recNo(), 3);
    EXPECT_EQ(forms.recordCount(), 3);
}

TEST(DataGridAlone, ShowsATableOpenedAfterItWasBound)
{
    QTemporaryDir folder;
    DbfTable::create(folder.path(), QStringLiteral("spisok"), {{QStringLiteral("num"), 'N', 10, 0}, {QStringLiteral("check"), 'L', 1, 0}});
    {
        DbfTable table;
        table.open(folder.path(), QStringLiteral("spisok"));
        table.append();
        table.setValue(0, 42);
        table.post();
    }
    DbfDataset persons;
    DataGrid grid(QStringLiteral("DBGridEh1"));
    grid.setColumns({GridColumn::checkBoxColumn(QStringLiteral("check"), QStringLiteral(" ")),
                     {QStringLiteral("num"), QStringLiteral("Номер")}});
    grid.setDataset(&persons); // as a window binds its grids before its tables are opened
    persons.open(folder.path(), QStringLiteral("spisok"));
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("42"));
    // Setting the check state on the model writes through to the dataset's field, the same result
    // a click on the box gives. The appended record had no value set for this field.
    EXPECT_TRUE(grid.datasetModel()->setData(grid.datasetModel()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(persons.asBool(QStringLiteral("check")));
}

TEST(DataGridAlone, OutlivesItsDataset)
{
    DataGrid grid(QStringLiteral("DBGridEh1"));
    auto dataset = std::make_unique<MemDataset>(QList<FieldDef>{field("num", FieldType::Integer, 9)});
    dataset->setRows({{1}, {2}});
    grid.setDataset(dataset.get());
    grid.setColumns({{QStringLiteral("num"), QStringLiteral("Номер")}});
    ASSERT_EQ(grid.rowCount(), 2);

    // The grid is not told to let go of the dataset before it is destroyed. It has to drop to no
    // rows by itself, and the grab makes it paint once in that state, where a kept pointer would
    // be used.
    dataset.reset();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(grid.grab().isNull());
}

// Titles of three levels: each level drawn once across the columns that share it, the last
// level of neighbours with the very same title as one cell, words wrapped where a title has
// the room of two rows, and every text whole and drawn.
class TitlesWindow : public WorkingWindow {
public:
    explicit TitlesWindow(QWidget* parent) : WorkingWindow(parent) {}
};

TEST(DataGridAlone, TitlesDrawEveryLevelOnceAndWhole)
{
    const QString top = QStringLiteral("Сведения СЗВ-6|");
    // The first constant already ends with a bar, so a title built on this one has three levels,
    // while the date and the last three columns have two.
    const QString paid = top + QStringLiteral("Взносы в ПФР|");
    MemDataset forms({field("a", FieldType::Float, 9), field("b", FieldType::Float, 9), field("c", FieldType::Date, 8),
                      field("d", FieldType::String, 2), field("e", FieldType::String, 2), field("f", FieldType::String, 2)});
    UiHarness ui;
    auto* window = ui.open<TitlesWindow>();
    auto* grid = new DataGrid(QStringLiteral("DBGridEh2"), window);
    grid->setGeometry(0, 0, 600, 200);
    grid->setDataset(&forms);
    grid->setColumns({{QStringLiteral("a"), paid + QStringLiteral("Страховые"), 70},
                      {QStringLiteral("b"), paid + QStringLiteral("Накопительные"), 50},
                      {QStringLiteral("c"), top + QStringLiteral("Дата заполнения"), 70},
                      {QStringLiteral("d"), top + QStringLiteral("Доп.свед."), 20},
                      {QStringLiteral("e"), top + QStringLiteral("Доп.свед."), 20},
                      {QStringLiteral("f"), top + QStringLiteral("Доп.свед."), 20}});
    grid->show();
    UiHarness::settle();
    GridHeader& header = *grid->gridHeader();

    // titleCells lists the cells above one column from the top level down. A cell shared with
    // neighbours has the width of them all: here the whole header, then columns 0 and 1 together,
    // then column 0 alone.
    const QList<GridTitleCell> paidCells = header.titleCells(0);
    ASSERT_EQ(paidCells.size(), 3);
    EXPECT_EQ(paidCells[0].text, QStringLiteral("Сведения СЗВ-6"));
    EXPECT_EQ(paidCells[1].text, QStringLiteral("Взносы в ПФР"));
    EXPECT_EQ(paidCells[2].text, QStringLiteral("Страховые"));
    EXPECT_EQ(paidCells[0].rect.width(), header.length()) << "the top level spans every column";
    EXPECT_EQ(paidCells[1].rect.width(), grid->columnWidth(0) + grid->columnWidth(1));
    EXPECT_EQ(paidCells[2].rect.width(), grid->columnWidth(0));
    // Column 1 asked for 50 pixels, less than its single word needs. A word cannot be wrapped, so
    // the grid raises the width to the narrowest one that holds it.
    EXPECT_GE(grid->columnWidth(1), header.narrowestWidth(1)) << "widened for its one long word";
    EXPECT_GT(grid->columnWidth(1), 50);

    // A title with fewer levels than its neighbours does not leave a hole: its last cell starts at
    // the second level and reaches down over the third.
    const QList<GridTitleCell> dateCells = header.titleCells(2);
    ASSERT_EQ(dateCells.size(), 2);
    EXPECT_EQ(dateCells[1].rect.top(), paidCells[1].rect.top());
    EXPECT_EQ(dateCells[1].rect.bottom(), paidCells[2].rect.bottom()) << "down to the header's bottom";

    // Columns 3, 4 and 5 have the same full title, so asking for the middle one returns a cell
    // that begins at column 3. Its width is 3 × 20 = 60, which also shows that none of the three
    // was widened to fit the text alone.
    const QList<GridTitleCell> extraCells = header.titleCells(4);
    ASSERT_EQ(extraCells.size(), 2);
    EXPECT_EQ(extraCells[1].rect.left(), header.sectionViewportPosition(3));
    EXPECT_EQ(extraCells[1].rect.width(), 60) << "one cell across the three columns of one title";

    EXPECT_EQ(testing::cutTexts(window), QStringList());

    // Each cell's text is drawn: dark pixels inside its room.
    const QImage picture = header.grab().toImage();
    for (int section = 0; section < header.count(); ++section) {
        for (const GridTitleCell& cell : header.titleCells(section)) {
            // Cutting the room to the picture keeps the pixel reads inside the image. Shared cells
            // are looked at again for each column they span, which is harmless here.
            const QRect room = header.textRoom(cell.rect) & picture.rect();
            int dark = 0;
            for (int y = room.top(); y <= room.bottom(); ++y)
                for (int x = room.left(); x <= room.right(); ++x)
                    dark += qGray(picture.pixel(x, y)) < 96;
            EXPECT_GT(dark, 10) << cell.text.toStdString();
        }
    }
}

// The sort marker stands in its own small room at the right of the marked title, and the
// title's text keeps clear of it (the DSV-1 list's "Дата заявления" at 110 px).
TEST(DataGridAlone, TheMarkedTitleKeepsClearOfTheMarker)
{
    const QString top = QStringLiteral("Заявления на дополнительные страховые взносы|");
    MemDataset forms({field("check", FieldType::Logical, 1), field("pfr", FieldType::String, 40),
                      field("d_zay", FieldType::Date, 8)});
    UiHarness ui;
    auto* window = ui.open<TitlesWindow>();
    auto* grid = new DataGrid(QStringLiteral("DBGridEh2"), window);
    grid->setGeometry(0, 0, 614, 210);
    grid->setColumns({GridColumn::shownCheckBoxColumn(QStringLiteral("check"), top + u' ', 22),
                      {QStringLiteral("pfr"), top + QStringLiteral("Наименование территориального органа ПФР"), 440},
                      {QStringLiteral("d_zay"), top + QStringLiteral("Дата заявления"), 110}});
    grid->setDataset(&forms);
    grid->show();
    UiHarness::settle();
    GridHeader& header = *grid->gridHeader();
    // The height with no marker is the reference for the later checks: a marker may make the
    // header higher, and clearing it has to bring this height back.
    const int unmarkedHeight = header.height();
    EXPECT_EQ(grid->columnWidth(2), 110);

    grid->setSortMarker(2);
    UiHarness::settle();
    EXPECT_EQ(grid->columnWidth(2), 110) << "wide enough for each word beside the marker";
    const QList<GridTitleCell> cells = header.titleCells(2);
    ASSERT_EQ(cells.size(), 2);
    // The marker belongs to the last level of the title. The upper cell is shared with other
    // columns and says nothing about which of them is sorted.
    EXPECT_FALSE(cells[0].marked);
    ASSERT_TRUE(cells[1].marked);
    const QRect cell = cells[1].rect;
    const QRect marker = header.markerRoom(cell);
    // The second argument asks for the room that is left when a marker is present. It must end
    // before the marker with at least the agreed gap, while the form without the argument equals
    // the unmarked room.
    const QRect room = header.textRoom(cell, true);
    EXPECT_EQ(marker.size(), QSize(GridHeader::markerSide, GridHeader::markerSide));
    EXPECT_TRUE(cell.contains(marker));
    EXPECT_LE(std::abs(marker.center().y() - cell.center().y()), 1) << "vertically centred";
    EXPECT_LT(room.right() + GridHeader::markerGap, marker.left());
    EXPECT_EQ(header.textRoom(cell), header.textRoom(cell, false));

    // The text is measured with the same flags the header offers for drawing, so wrapping counts:
    // a narrower room may need more lines, and the height check catches a header that did not grow
    // for them.
    const QRect text = header.fontMetrics().boundingRect(room, GridHeader::textFlags, cells[1].text);
    EXPECT_LT(text.right(), marker.left()) << "the text does not reach the marker";
    EXPECT_LE(text.width(), room.width());
    EXPECT_LE(text.height(), room.height()) << "the header is high enough for the narrower room";
    EXPECT_GE(header.height(), unmarkedHeight);
    EXPECT_EQ(testing::cutTexts(window), QStringList());

    // On the screen: dark pixels of the text in its room and of the arrow in the marker's
    // room, and none between them or under the marker beside the arrow.
    const QImage picture = header.grab().toImage();
    const auto darkIn = [&](const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(picture.pixel(x, y)) < 96;
        return dark;
    };
    EXPECT_GT(darkIn(room & picture.rect()), 10);
    EXPECT_GT(darkIn(marker), 0) << "the arrow is drawn";
    // This covers the columns strictly between the two rooms. With a room ending at 89 and a
    // marker starting at 94, it starts at 90 and is 4 wide, 90 to 93. One pixel is left out at the
    // top and bottom so that the cell's border lines are not counted as text.
    const QRect gap(room.right() + 1, cell.top() + 1, marker.left() - room.right() - 1, cell.height() - 2);
    EXPECT_EQ(darkIn(gap), 0) << "no text between the room and the marker";
    // Together with the next rectangle this takes the strip as wide as the marker, above and below
    // it, again without the border rows. For a cell top of 20 and a marker top of 30, it runs from
    // 21 to 29.
    const QRect aboveMarker(marker.left(), cell.top() + 1, marker.width(), marker.top() - cell.top() - 1);
    const QRect belowMarker(marker.left(), marker.bottom() + 1, marker.width(), cell.bottom() - marker.bottom() - 1);
    EXPECT_EQ(darkIn(aboveMarker) + darkIn(belowMarker), 0) << "no text runs under the marker";

    // Moved and cleared, the marker leaves the titles as high as they need.
    grid->setSortMarker(1);
    UiHarness::settle();
    EXPECT_FALSE(header.titleCells(2)[1].marked);
    EXPECT_TRUE(header.titleCells(1)[1].marked);
    grid->clearSortMarker();
    UiHarness::settle();
    EXPECT_EQ(header.height(), unmarkedHeight);

    // A title that fills its cell on one line takes a second one when marked, and the header
    // grows for it.
    const QString date = QStringLiteral("Дата заявления");
    // The huge rectangle lets the text stay on one line, and the difference between the cell and
    // its text room is the padding. With a text of 90, a cell of 110 and a room of 102, the column
    // would be 90 + 8 = 98 wide, just enough without a marker.
    const int oneLine = header.fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), GridHeader::textFlags, date).width()
                      + cell.width() - header.textRoom(cell).width();
    grid->setColumnWidth(2, oneLine);
    UiHarness::settle();
    // Taken after the column is narrowed and before it is marked, so the growth checked below is
    // due to the marker alone.
    const int fitHeight = header.height();
    grid->setSortMarker(2);
    UiHarness::settle();
    EXPECT_GT(header.height(), fitHeight);
    const GridTitleCell tight = header.titleCells(2).constLast();
    const QRect tightRoom = header.textRoom(tight.rect, tight.marked);
    const QRect tightText = header.fontMetrics().boundingRect(tightRoom, GridHeader::textFlags, date);
    EXPECT_LE(tightText.height(), tightRoom.height());
    EXPECT_LE(tightText.width(), tightRoom.width());
}

// A grid that sorts leaves room for the marker beside the longest word of each title; one
// that never sorts keeps its widths.
TEST(DataGridAlone, ColumnsOfAGridThatSortsLeaveRoomForTheMarker)
{
    MemDataset forms({field("a", FieldType::String, 9), field("b", FieldType::String, 9)});
    UiHarness ui;
    auto* window = ui.open<TitlesWindow>();
    auto* grid = new DataGrid(QStringLiteral("DBGridEh1"), window);
    grid->setGeometry(0, 0, 400, 200);
    // Both requested widths are smaller than the long word needs, so the resulting widths come
    // from the grid's own minimum.
    grid->setColumns({{QStringLiteral("a"), QStringLiteral("Накопительные"), 20},
                      {QStringLiteral("b"), QStringLiteral("Накопительные взносы"), 40}});
    grid->setDataset(&forms);
    grid->show();
    UiHarness::settle();
    GridHeader& header = *grid->gridHeader();
    const int word = header.fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), GridHeader::textFlags,
                                                       QStringLiteral("Накопительные")).width();
    const int plain = grid->columnWidth(0);
    EXPECT_EQ(plain, header.narrowestWidth(0));
    // The minimum is exact: the room inside a cell of this width equals the width of the word,
    // with nothing set aside for a marker.
    EXPECT_EQ(header.textRoom(QRect(0, 0, plain, 40)).width(), word) << "a grid that never sorts";

    grid->setSortMarker(1);
    UiHarness::settle();
    // Column 1 carries the marker, yet column 0 has grown by the marker's side and gap too. Room
    // is set aside in unmarked columns as well, so the marker can move between them without
    // cutting a word.
    EXPECT_EQ(grid->columnWidth(0), plain + GridHeader::markerSide + GridHeader::markerGap);
    for (int column = 0; column < 2; ++column) {
        const QRect cell = header.titleCells(column).constLast().rect;
        const QRect room = header.textRoom(cell, true);
        EXPECT_GE(room.width(), word) << column;
        EXPECT_LT(room.right(), header.markerRoom(cell).left()) << column;
    }
    EXPECT_EQ(testing::cutTexts(window), QStringList());
}

// Lists of any length: the model reads the rows a view shows, found by position.
constexpr int kRows = 10000;

// Families sort against the numbers: in family order row r holds number kRows - r.
QString familyOf(int num)
{
    // Padding to five digits makes the order of the texts agree with the order of the numbers:
    // number 10000 becomes Ф00000 and comes first, and number 1 becomes Ф09999 and comes last.
    // Without the zeros, Ф10 would sort before Ф9.
    return QStringLiteral("Ф%1").arg(kRows - num, 5, 10, QChar(u'0'));
}

std::unique_ptr<Dataset> makeList(Rows rows, const QString& folder)
{
    if (rows == Rows::InMemory) {
        auto list = std::make_unique<MemDataset>(QList<FieldDef>{field("num", FieldType::Integer, 9),
                                                                 field("family", FieldType::String, 20)});
        std::vector<QVariantList> values;
        for (int num = 1; num <= kRows; ++num)
            values.push_back({num, familyOf(num)});
        list->setRows(std::move(values));
        list->setIndexFields({QStringLiteral("family")});
        // The cursor is placed on the first row of the family order, number 10000, after the order
        // is set. Both variants end this way, so the tests can count on record 1 as the start.
        list->first();
        return list;
    }
    DbfTable::create(folder, QStringLiteral("spisok"), {{QStringLiteral("num"), 'N', 9, 0}, {QStringLiteral("family"), 'C', 20, 0}});
    DbfTagCatalog::instance().define(folder, QStringLiteral("spisok.dbf"), {{QStringLiteral("family"), QStringLiteral("family")}});
    {
        DbfTable table;
        table.open(folder, QStringLiteral("spisok"));
        // The rows go in through the bulk loader, in rising number order, so record n holds number
        // n. LongListAlone relies on this when it goes to a record by its bookmark.
        DbfTable::BulkAppend load(table);
        for (int num = 1; num <= kRows; ++num) {
            load.newRow();
            load.setValue(0, num);
            load.setValue(1, familyOf(num));
        }
        load.commit();
    }
    auto list = std::make_unique<DbfDataset>();
    list->open(folder, QStringLiteral("spisok"));
    list->setIndexName(QStringLiteral("family"));
    list->first();
    return list;
}

class ListWindow : public WorkingWindow {
public:
    explicit ListWindow(QWidget* parent) : WorkingWindow(parent) {}
};

class LongListTest : public ::testing::TestWithParam<Rows> {
protected:
    void SetUp() override
    {
        // Connected before the window exists, so cursor moves caused by binding the grid would be
        // counted too. The move to the first row in makeList came earlier, when the members were
        // set up, and is not included.
        QObject::connect(&list, &Dataset::afterScroll, &list, [this] { ++scrolls; });
        window = ui.open<ListWindow>(nullptr, [this](ListWindow& w) {
            grid = new DataGrid(QStringLiteral("DBGridEh1"), &w);
            grid->setGeometry(10, 10, 400, 300);
            grid->setDataset(&list);
            grid->setColumns({{QStringLiteral("num"), QStringLiteral("Номер"), 60},
                              {QStringLiteral("family"), QStringLiteral("Фамилия"), 150},
                              GridColumn::computedColumn(QStringLiteral("read"), QStringLiteral("Прочтено"), 60,
                                                         [this](const Dataset&) { return QString::number(++reads); })});
        });
        UiHarness::settle();
    }
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    QTemporaryDir folder;
    std::unique_ptr<Dataset> rows = makeList(GetParam(), folder.path());
    Dataset& list = *rows;
    int reads = 0;   // rows the model read
    int scrolls = 0; // moves of the cursor that its listeners saw
    UiHarness ui;
    ListWindow* window = nullptr;
    DataGrid* grid = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Rows, LongListTest, ::testing::Values(Rows::InMemory, Rows::InTable),
                         [](const ::testing::TestParamInfo<Rows>& info) {
                             return info.param == Rows::InMemory ? "InMemory" : "InTable";
                         });

TEST_P(LongListTest, OpensWithAScreenfulAndScrollsToTheEnd)
{
    ASSERT_EQ(grid->rowCount(), kRows);
    EXPECT_GT(reads, 0);
    // The bound is far below the ten thousand rows, so reading the whole list on opening would
    // fail here. The count is not reset before scrolling, so the limit of 200 below covers both
    // screenfuls.
    EXPECT_LE(reads, 100) << "opening reads about a screenful";
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("10000"));

    grid->scrollToBottom();
    UiHarness::settle();
    EXPECT_LE(reads, 200);
    EXPECT_EQ(grid->cellText(kRows - 1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->cellText(kRows - 2, 1), familyOf(2));
    // To fetch the last rows the model has to reach far from the current record. Listeners must
    // see none of that, and both the record number and the grid's current row stay at the start.
    EXPECT_EQ(scrolls, 0) << "reading moves no cursor anyone sees";
    EXPECT_EQ(list.recNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    UiHarness::key(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(list.recNo(), kRows);
    EXPECT_EQ(list.asInteger(QStringLiteral("num")), 1);
    list.prior();
    EXPECT_EQ(grid->currentIndex().row(), kRows - 2);
    list.first();
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_P(LongListTest, PositionsHoldWithARangeAndAFilter)
{
    // The range runs in family order, so its lower end belongs to the larger number: Ф05000 to
    // Ф05999, both included, which is 1000 rows. Inside it row r holds number 5000 - r, so number
    // 4500 is at row 500 and row 990 holds 4010.
    list.setRange({familyOf(5000)}, {familyOf(4001)});
    ASSERT_EQ(grid->rowCount(), 1000);
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("5000"));
    EXPECT_EQ(grid->cellText(999, 0), QStringLiteral("4001"));
    ASSERT_TRUE(list.findKey({familyOf(4500)}));
    EXPECT_EQ(grid->currentIndex().row(), 500);
    ASSERT_TRUE(grid->datasetModel()->moveTo(990));
    EXPECT_EQ(list.asInteger(QStringLiteral("num")), 4010);

    // The range goes first, as the filter is meant to work over the full list. The multiples of 3
    // up to 10000 number 3333, which is kRows / 3 in integer division. Row 1000 then holds 9999 -
    // 3000 = 6999, and its record number counts the filtered rows, giving 1001.
    list.cancelRange();
    list.setFilter([](const Dataset& row) { return row.asInteger(QStringLiteral("num")) % 3 == 0; });
    list.setFiltered(true);
    ASSERT_EQ(grid->rowCount(), kRows / 3);
    // In family order the filtered rows run 9999, 9996, ... 3.
    for (const int row : {0, 1000, kRows / 3 - 1})
        EXPECT_EQ(grid->cellText(row, 0), QString::number(9999 - 3 * row)) << row;
    ASSERT_TRUE(grid->datasetModel()->moveTo(1000));
    EXPECT_EQ(list.asInteger(QStringLiteral("num")), 6999);
    EXPECT_EQ(list.recNo(), 1001);
    ASSERT_TRUE(list.findKey({familyOf(3)}));
    EXPECT_EQ(grid->currentIndex().row(), kRows / 3 - 1);
}

// Rows written through another cursor show once the list starts over, as a window's
// refresh makes it.
TEST(LongListAlone, RowsWrittenElsewhereShow)
{
    QTemporaryDir folder;
    // There is no fixture here to clear the catalogue, and a failed ASSERT leaves the function
    // early, so the clearing hangs on the scope.
    const auto forgetTags = qScopeGuard([] { DbfTagCatalog::instance().clear(); });
    auto rows = makeList(Rows::InTable, folder.path());
    auto& list = *qobject_cast<DbfDataset*>(rows.get());
    DataGrid grid(QStringLiteral("DBGridEh1"));
    grid.setDataset(&list);
    grid.setColumns({{QStringLiteral("num"), QStringLiteral("Номер")}, {QStringLiteral("family"), QStringLiteral("Фамилия")}});
    // Both cells are read before the file changes, so the grid has old values for these rows. The
    // later checks then show that starting over drops them.
    ASSERT_EQ(grid.cellText(kRows - 1, 0), QStringLiteral("1"));
    ASSERT_EQ(grid.cellText(5000, 0), QStringLiteral("5000"));

    DbfTable other;
    other.open(folder.path(), QStringLiteral("spisok"));
    other.append();
    other.setValue(0, 10001);
    other.setValue(1, QStringLiteral("ЯКОВЛЕВ"));
    other.post();
    // Record 5000 holds number 5000, and this changes the number while leaving the family alone.
    // Its place in family order therefore stays at row 5000, where the new number is expected
    // below.
    ASSERT_TRUE(other.gotoBookmark(5000));
    other.edit();
    other.setValue(0, 50000);
    other.post();
    // Record 1 has the last family of the original list, Ф09999. One row added and one removed
    // leave the count at kRows, so the count alone would not reveal the change.
    ASSERT_TRUE(other.gotoBookmark(1));
    other.remove();

    // The same index name is set again on purpose: the call makes the dataset start over even
    // though the order does not change. ЯКОВЛЕВ sorts after the families beginning with Ф and
    // takes the last row, with number 2 just before it.
    list.setIndexName(QStringLiteral("family"));
    ASSERT_EQ(grid.rowCount(), kRows);
    EXPECT_EQ(grid.cellText(kRows - 1, 1), QStringLiteral("ЯКОВЛЕВ"));
    EXPECT_EQ(grid.cellText(kRows - 2, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.cellText(5000, 0), QStringLiteral("50000"));

    list.setIndexName({}); // in record order positions step over the deleted row
    ASSERT_EQ(grid.rowCount(), kRows);
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("2"));
    // With record 1 gone, row r shows record r + 2: row 0 is record 2, row 4998 is record 5000,
    // and the last row, 9999, is the added record 10001.
    EXPECT_EQ(grid.cellText(4998, 0), QStringLiteral("50000"));
    EXPECT_EQ(grid.cellText(kRows - 1, 0), QStringLiteral("10001"));
    ASSERT_TRUE(grid.datasetModel()->moveTo(4998));
    // The record number is the position among the rows shown, counted from 1, and not the number
    // of the record in the file, which is 5000 here.
    EXPECT_EQ(list.recNo(), 4999);
    EXPECT_EQ(list.asInteger(QStringLiteral("num")), 50000);
}

} // namespace
} // namespace vorn::data_grid_test
