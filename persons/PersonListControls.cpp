/*
 * Builds the controls of a person list inside a given frame and ties them to one dataset held by
 * reference, which must outlive them. Positions come from the layout, while the grid options
 * decide the column headings and whether a column of marks is shown. Search kinds pass through
 * ListSearch, which reports the choice back to the radio buttons; the combo box replaces the
 * dataset's row filter. Call start after construction, since it sets the first search kind and
 * clears the filter.
 */
#include "persons/PersonListControls.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/kit/ListSearch.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

bool dismissed(const Dataset& row)
{
    return row.asBool(u"uvol"_s);
}

// A label with the control under it, within the rectangle.
void placeCaptioned(QLabel* label, QWidget* control, const QRect& area)
{
    // The area's height is not used: 20 for the label and 24 for the control take 44 in all, so an
    // area at y 40 puts the control at 60.
    label->setGeometry(area.x(), area.y(), area.width(), 20);
    control->setGeometry(area.x(), area.y() + 20, area.width(), 24);
}

} // namespace

QString personFio(const Dataset& row)
{
    return row.asString(u"family"_s) + u' ' + row.asString(u"name"_s) + u' ' + row.asString(u"father"_s);
}

QColor dismissedColour(const Dataset& row)
{
    return dismissed(row) ? QColor(166, 202, 240) : QColor();
}

PersonListControls::PersonListControls(QWidget* window, QWidget* frame, DbfDataset& persons, const Grid& grid,
                                       const Layout& layout)
    : QObject(window), m_persons(persons)
{
    RzLabel2 = new QLabel(u"Поиск по фамилии:"_s, frame);
    RzLabel2->setObjectName(u"RzLabel2"_s);
    RzEdit1 = new LineEdit(u"RzEdit1"_s, frame);
    RzEdit1->setUpperCase(true);
    placeCaptioned(RzLabel2, RzEdit1, layout.search);

    auto* filterCaption = new QLabel(u"Фильтр по сотрудникам:"_s, frame);
    filterCaption->setObjectName(u"RzLabel3"_s);
    RzComboBox1 = new QComboBox(frame);
    RzComboBox1->setObjectName(u"RzComboBox1"_s);
    RzComboBox1->addItems({u"Показывать всех"_s, u"Показывать работающих"_s, u"Показывать уволенных"_s});
    placeCaptioned(filterCaption, RzComboBox1, layout.filter);
    // Connected once the items are in, since adding them to an empty box moves its index to 0 and
    // would already run the handler.
    connectHandler(RzComboBox1, &QComboBox::currentIndexChanged, window, [this] { RzComboBox1Change(); });

    auto* kinds = new QGroupBox(u"Чего изволите?"_s, frame);
    kinds->setObjectName(u"RzRadioGroup1"_s);
    kinds->setGeometry(layout.kinds);
    auto* kindsLayout = new QVBoxLayout(kinds);
    // The narrow box of the lists leaves the captions their room only with slim side margins,
    // and the low box in a list's corner leaves the circles theirs only with slim rows.
    kindsLayout->setContentsMargins(4, 2, 2, 2);
    kindsLayout->setSpacing(0);
    RzRadioGroup1 = new QButtonGroup(kinds);
    const QString kindCaptions[] = {u"Поиск по страховому"_s, u"Поиск по фамилии"_s, u"Поиск по табельному"_s};
    // The loop index becomes the button id, which is later passed to choose and compared with
    // current, so the captions must keep the order of the ListSearch entries below.
    for (int item = 0; item < 3; ++item) {
        auto* radio = new QRadioButton(kindCaptions[item], kinds);
        kindsLayout->addWidget(radio);
        RzRadioGroup1->addButton(radio, item);
    }
    QObject::connect(RzRadioGroup1, &QButtonGroup::idClicked, window,
                     [this, window](int item) { runGuarded(window, [&] { RzRadioGroup1Changing(item); }); });

    // A heading "A" turns the titles into "A|Страховой номер" and so on; with an empty heading the
    // bar is left out too. The column of marks takes no heading.
    const QString top = grid.heading.isEmpty() ? QString() : grid.heading + u'|';
    QList<GridColumn> columns;
    if (grid.marks)
        columns << GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22);
    columns << GridColumn(u"snils"_s, top + u"Страховой номер"_s, 112)
            << GridColumn::computedColumn(u"fio"_s, top + u"Фамилия, Имя, Отчество"_s, 360, personFio)
            << GridColumn(u"tabnum"_s, top + u"Табельн номер"_s, 90);
    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, frame);
    DBGridEh1->setGeometry(layout.grid);
    DBGridEh1->setColumns(columns);
    DBGridEh1->setRowColour(dismissedColour);
    DBGridEh1->setDataset(&persons);

    // Created last because it takes references to the grid, the edit and the label, which must
    // exist by then. The tabnum entry alone is marked numeric.
    m_search = new ListSearch(*DBGridEh1, persons, *RzEdit1, *RzLabel2,
                              {{.column = u"snils"_s,
                                .tag = u"snils"_s,
                                .caption = u"Поиск по страховому:"_s,
                                .accepts = u"[0-9 -]*"_s,
                                .maxLength = 14},
                               {.column = u"fio"_s, .tag = u"fio"_s, .caption = u"Поиск по фамилии:"_s, .maxLength = 40},
                               {.column = u"tabnum"_s,
                                .tag = u"tabnum"_s,
                                .caption = u"Поиск по табельному:"_s,
                                .numeric = true,
                                .accepts = u"[0-9]*"_s,
                                .maxLength = 9}},
                              this);
    // Ticks the button also when the kind was chosen by code, as in start. setChecked does not
    // emit idClicked, so this does not lead back into RzRadioGroup1Changing.
    QObject::connect(m_search, &ListSearch::chosen, this,
                     [this](int item) { RzRadioGroup1->button(item)->setChecked(true); });
}

void PersonListControls::start()
{
    {
        // Blocked so that the index change does not run RzComboBox1Change. The filter is cleared
        // explicitly afterwards, because a filter may be active on the dataset even when the box
        // already shows All.
        const QSignalBlocker quiet(RzComboBox1);
        RzComboBox1->setCurrentIndex(All);
    }
    m_persons.setFiltered(false);
    m_search->choose(ByName);
}

void PersonListControls::RzComboBox1Change()
{
    if (RzComboBox1->currentIndex() < 0) {
        RzComboBox1->setCurrentIndex(All); // runs this handler again
        return;
    }
    // The old filter is off while its test is replaced, and it is switched on again once the new
    // test is in place. For All nothing follows, so every row stays visible.
    m_persons.setFiltered(false);
    switch (RzComboBox1->currentIndex()) {
    case Working:
        m_persons.setFilter([](const Dataset& row) { return !dismissed(row); });
        m_persons.setFiltered(true);
        break;
    case Dismissed:
        m_persons.setFilter(dismissed);
        m_persons.setFiltered(true);
        break;
    default:
        break;
    }
}

void PersonListControls::RzRadioGroup1Changing(int item)
{
    // A click on the button already ticked still emits idClicked; the comparison keeps it from
    // starting the same search kind over again.
    if (item != m_search->current())
        m_search->choose(item);
}

} // namespace vorn
