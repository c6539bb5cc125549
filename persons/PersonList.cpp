/*
 * Lays out a searchable, filterable grid of persons on a panel and keeps its controls in step with
 * one dataset. A click on a search kind goes to ListSearch, whose chosen signal ticks the matching
 * radio button; a change in the combo box goes to filterChanged, which swaps the dataset's filter.
 * The dataset is held by reference and must outlive this object. The constructor picks no search
 * kind, so reset has to run before the list is used.
 */
#include "persons/PersonList.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "shell/kit/ListSearch.h"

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

const QColor kDismissedRow(166, 202, 240);

bool dismissed(const Dataset& row)
{
    return row.asBool(u"uvol"_s);
}

} // namespace

PersonList::PersonList(QWidget* panel, DbfDataset& persons, const QList<GridColumn>& columns, const QRect& gridRect)
    : QObject(panel)
    , m_persons(persons)
{
    RzLabel2 = new QLabel(u"Поиск по фамилии:"_s, panel);
    RzLabel2->setObjectName(u"RzLabel2"_s);
    RzLabel2->setGeometry(180, 44, 220, 20);
    RzEdit1 = new LineEdit(u"RzEdit1"_s, panel);
    RzEdit1->setUpperCase(true);
    RzEdit1->setGeometry(180, 66, 220, 24);

    auto* filterCaption = new QLabel(u"Фильтр по сотрудникам:"_s, panel);
    filterCaption->setObjectName(u"RzLabel3"_s);
    filterCaption->setGeometry(410, 44, 180, 20);
    RzComboBox1 = new QComboBox(panel);
    RzComboBox1->setObjectName(u"RzComboBox1"_s);
    RzComboBox1->addItems({u"Показывать всех"_s, u"Показывать работающих"_s, u"Показывать уволенных"_s});
    RzComboBox1->setGeometry(410, 66, 180, 24);
    // Connected after addItems, because filling an empty combo box already moves its index from -1
    // to 0 and would run filterChanged in the middle of construction.
    connectHandler(RzComboBox1, &QComboBox::currentIndexChanged, panel, [this] { filterChanged(); });

    auto* kinds = new QGroupBox(u"Чего изволите?"_s, panel);
    kinds->setObjectName(u"RzRadioGroup1"_s);
    kinds->setGeometry(600, 36, 192, 92);
    auto* kindsLayout = new QVBoxLayout(kinds);
    RzRadioGroup1 = new QButtonGroup(kinds);
    const QString kindCaptions[] = {u"Поиск по страховому"_s, u"Поиск по фамилии"_s, u"Поиск по табельному"_s};
    // The button ids 0, 1 and 2 are the SearchKind values and also the positions in the list given
    // to ListSearch below, so all three orders must change together.
    for (int item = 0; item < 3; ++item) {
        auto* radio = new QRadioButton(kindCaptions[item], kinds);
        kindsLayout->addWidget(radio);
        RzRadioGroup1->addButton(radio, item);
    }

    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, panel);
    DBGridEh1->setGeometry(gridRect);
    DBGridEh1->setColumns(columns);
    DBGridEh1->setRowColour([](const Dataset& row) { return dismissed(row) ? kDismissedRow : QColor(); });
    DBGridEh1->setDataset(&persons);

    m_search = new ListSearch(*DBGridEh1, persons, *RzEdit1, *RzLabel2,
                              {{u"snils"_s, u"snils"_s, u"Поиск по страховому:"_s, false, u"[0-9 -]*"_s, 14},
                               {u"fio"_s, u"fio"_s, u"Поиск по фамилии:"_s, false, {}, 40},
                               {u"tabnum"_s, u"tabnum"_s, u"Поиск по табельному:"_s, true, u"[0-9]*"_s, 9}},
                              this);
    // setChecked does not raise idClicked, so ticking the button from here does not call choose
    // again.
    connect(m_search, &ListSearch::chosen, this, [this](int item) { RzRadioGroup1->button(item)->setChecked(true); });
    connect(RzRadioGroup1, &QButtonGroup::idClicked, this, [this, panel](int item) {
        runGuarded(panel, [&] {
            if (item != m_search->current())
                m_search->choose(item);
        });
    });
}

GridColumn PersonList::fioColumn(const QString& title, int width)
{
    // The parts are joined without checking for empty ones: a person with no patronymic gets a
    // trailing space.
    return GridColumn::computedColumn(u"fio"_s, title, width, [](const Dataset& row) {
        return row.asString(u"family"_s) + u' ' + row.asString(u"name"_s) + u' ' + row.asString(u"father"_s);
    });
}

void PersonList::reset()
{
    {
        // Keeps filterChanged from running on the index change; the filter is switched off
        // directly below, which also works when the index was already All.
        const QSignalBlocker quiet(RzComboBox1);
        RzComboBox1->setCurrentIndex(All);
    }
    m_persons.setFiltered(false);
    m_search->choose(ByName);
}

void PersonList::filterChanged()
{
    // An index of -1 means that no item is selected. Going to All changes the index, so the signal
    // runs this method again, and the return leaves the work to that inner run.
    if (RzComboBox1->currentIndex() < 0) {
        RzComboBox1->setCurrentIndex(All); // comes back here
        return;
    }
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

} // namespace vorn
