#include "platform/ui/Edits.h"
#include "tests/support/ui/CutTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vorn::window_check_test {
namespace {

// The window check sees what a user sees: a control under another, a radio circle cut by its
// group, a grid name cut short with nothing to read it whole. Each case is a window as the
// faulty screens had it and as they were mended.
struct Case {
    const char* name;
    std::function<void(QWidget&)> build;
    QStringList found; // the start of each report, in order
};

QLabel* label(QWidget& parent, const QString& text, const QRect& place)
{
    auto* caption = new QLabel(text, &parent);
    caption->setGeometry(place);
    return caption;
}

// The search kinds in a list's corner, in a low group that squeezes its rows unless they are
// slim.
void searchKinds(QWidget& window, bool slimRows)
{
    auto* box = new QGroupBox(QStringLiteral("Чего изволите?"), &window);
    box->setGeometry(644, 4, 150, 80);
    auto* rows = new QVBoxLayout(box);
    const QMargins margins = rows->contentsMargins();
    rows->setContentsMargins(4, slimRows ? 2 : margins.top(), 2, slimRows ? 2 : margins.bottom());
    if (slimRows)
        rows->setSpacing(0);
    for (const QString& kind : {QStringLiteral("страховому"), QStringLiteral("фамилии"), QStringLiteral("табельному")}) {
        auto* radio = new QRadioButton(QStringLiteral("Поиск по ") + kind, box);
        radio->setObjectName(kind);
        rows->addWidget(radio);
    }
}

void grid(QWidget& window, const QString& name, bool withTooltip)
{
    auto* model = new QStandardItemModel(1, 1, &window);
    auto* item = new QStandardItem(name);
    if (withTooltip)
        item->setToolTip(name);
    model->setItem(0, 0, item);
    auto* view = new QTableView(&window);
    view->setObjectName(QStringLiteral("DBGridEh1"));
    view->setModel(model);
    view->setGeometry(0, 0, 300, 100);
    view->setColumnWidth(0, 120);
}

const QString kLongName = QStringLiteral("Районы Крайнего Севера и приравненные к ним местности");

// The sort list of an export window: as wide as its first item, or as its longest.
void sortList(QWidget& window, bool wholeWidth)
{
    auto* list = new QComboBox(&window);
    list->setObjectName(QStringLiteral("RzComboBox2"));
    list->addItems({QStringLiteral("СТРАХОВОЙ НОМЕР"), QStringLiteral("ФАМИЛИЯ ИМЯ ОТЧЕСТВО")});
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int first = list->fontMetrics().horizontalAdvance(list->itemText(0));
    list->setGeometry(10, 10, wholeWidth ? list->sizeHint().width() : first + 30, list->sizeHint().height());
}

// A packet grid of many columns, its scroll bar off or on, laid in the window beside the
// fields or pushed past the window's edge by a grid that would show every column.
void packetGrid(QWidget& window, Qt::ScrollBarPolicy bar, bool pushedOut)
{
    auto* model = new QStandardItemModel(1, 13, &window);
    auto* view = new QTableView;
    view->setObjectName(QStringLiteral("DBGridEh1"));
    view->setModel(model);
    view->setHorizontalScrollBarPolicy(bar);
    for (int column = 0; column < model->columnCount(); ++column)
        view->setColumnWidth(column, 80);
    if (pushedOut)
        view->setMinimumWidth(view->horizontalHeader()->length());
    // A working window's panel keeps its size whatever its layout asks for.
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 0, 800, 400);
    auto* columns = new QHBoxLayout(panel);
    auto* fields = new QWidget;
    fields->setMinimumWidth(300);
    columns->addWidget(fields);
    columns->addWidget(view, 1);
}

TEST(WindowCheck, FindsWhatTheScreenHides)
{
    const Case cases[] = {
        {"the fill date under the sums of a department",
         [](QWidget& w) {
             label(w, QStringLiteral("Дата заполнения"), {374, 150, 100, 20})->setObjectName(QStringLiteral("Label7"));
             auto* date = new DateEdit(QStringLiteral("DBDateTimeEditEh1"), &w);
             date->setGeometry(480, 150, 100, 22);
             label(w, QStringLiteral("Накопительная часть:"), {318, 148, 150, 20})->setObjectName(QStringLiteral("Label12"));
         },
         {QStringLiteral("Label7: under Label12")}},
        {"the fill date beside them",
         [](QWidget& w) {
             label(w, QStringLiteral("Дата заполнения"), {374, 190, 100, 20})->setObjectName(QStringLiteral("Label7"));
             label(w, QStringLiteral("Накопительная часть:"), {318, 148, 150, 20})->setObjectName(QStringLiteral("Label12"));
         },
         {}},
        {"an empty caption lies anywhere",
         [](QWidget& w) {
             label(w, QString(), {0, 0, 200, 20});
             label(w, QStringLiteral("Фамилия"), {10, 0, 100, 20});
         },
         {}},
        {"search kinds squeezed in the list's corner", [](QWidget& w) { searchKinds(w, false); },
         {QStringLiteral("страховому: indicator clipped"), QStringLiteral("фамилии: indicator clipped"),
          QStringLiteral("табельному: indicator clipped")}},
        {"search kinds in slim rows", [](QWidget& w) { searchKinds(w, true); }, {}},
        {"a name cut short without a tooltip", [](QWidget& w) { grid(w, kLongName, false); },
         {QStringLiteral("DBGridEh1: \"") + kLongName + QStringLiteral("\" (width without a tooltip")}},
        {"a name cut short with its tooltip", [](QWidget& w) { grid(w, kLongName, true); }, {}},
        {"a short name", [](QWidget& w) { grid(w, QStringLiteral("Север"), false); }, {}},
        {"a sort list narrower than its longest item",
         [](QWidget& w) { sortList(w, false); },
         {QStringLiteral("RzComboBox2: \"ФАМИЛИЯ ИМЯ ОТЧЕСТВО\" (item width")}},
        {"a sort list as wide as its longest item", [](QWidget& w) { sortList(w, true); }, {}},
        {"a packet grid with its scroll bar off",
         [](QWidget& w) { packetGrid(w, Qt::ScrollBarAlwaysOff, false); },
         {QStringLiteral("DBGridEh1: ")}},
        {"a packet grid past the window's edge",
         [](QWidget& w) { packetGrid(w, Qt::ScrollBarAsNeeded, true); },
         {QStringLiteral("DBGridEh1: at ")}},
        {"a packet grid scrolled within the window",
         [](QWidget& w) { packetGrid(w, Qt::ScrollBarAsNeeded, false); }, {}},
        {"pages of a tab control lie on one another",
         [](QWidget& w) {
             auto* pages = new QTabWidget(&w);
             pages->setGeometry(0, 0, 300, 200);
             pages->addTab(new QLabel(QStringLiteral("Первая")), QStringLiteral("1"));
             pages->addTab(new QLabel(QStringLiteral("Вторая")), QStringLiteral("2"));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<QWidget>();
        window->resize(820, 400);
        c.build(*window);
        window->show();
        QApplication::processEvents();
        const QStringList found = testing::cutTexts(window.get());
        ASSERT_EQ(found.size(), c.found.size()) << found.join(u'\n').toStdString();
        for (qsizetype i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found.at(i).startsWith(c.found.at(i))) << found.at(i).toStdString();
    }
}

} // namespace
} // namespace vorn::window_check_test
