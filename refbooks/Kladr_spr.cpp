/*
 * Shows the address classifier as a chain of lists in one grid and moves through them by the code
 * of the current row. Opening a row picks a statement from its code, runs it in the query of the
 * next level and then points the grid at that query. Going back only points the grid at an earlier
 * query, which is still open. List_level says which query is on screen, and the search box and
 * both navigation buttons depend on it.
 */
#include "refbooks/Kladr_spr.h"

#include "platform/sql/SqlQuery.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "refbooks/KladrCodes.h"
#include "refbooks/KladrLocate.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace kladr = vorn::kladr;

namespace {

// A part of a code that reads as three zeros means that the place has no such level above it or is
// not of that level.
const QString kNone = u"000"_s;

// The upper line of the column titles of each level.
QString listTitle(int level)
{
    // Levels 3 and 4 share the default title, since both can show a city along with its
    // localities.
    switch (level) {
    case 1: return u"Регионы"_s;
    case 2: return u"Районы, города, населенные пункты"_s;
    case 5: return u"Улицы"_s;
    default: return u"Города, населенные пункты"_s;
    }
}

// The district, city and locality parts of a 13-digit code.
QString districtOf(const QString& code) { return code.mid(2, 3); }
// In "0100200300400" the region is 01, the district 002, the city 003 and the locality 004.
QString cityOf(const QString& code) { return code.mid(5, 3); }
QString localityOf(const QString& code) { return code.mid(8, 3); }

} // namespace

TfKladr::TfKladr(QWidget* parent)
    : vorn::WorkingWindow(parent)
{
    setObjectName(u"fKladr"_s);
    setWindowTitle(u"Общероссийский классификатор адресов"_s);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setGeometry(0, 0, clientSize.width(), clientSize.height());
    auto* layout = new QVBoxLayout(frame);

    auto* title = new QLabel(windowTitle(), frame);
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* searchRow = new QHBoxLayout;
    RzEdit1 = new vorn::LineEdit(u"RzEdit1"_s, frame);
    RzEdit1->setUpperCase(true);
    RzEdit1->setMaxLength(50);
    auto* caption = new QLabel(u"Поиск по наименованию:"_s, frame);
    caption->setBuddy(RzEdit1);
    searchRow->addWidget(caption);
    searchRow->addWidget(RzEdit1, 1);
    layout->addLayout(searchRow);

    DBGridEh1 = new vorn::DataGrid(u"DBGridEh1"_s, frame);
    layout->addWidget(DBGridEh1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    RzBitBtn2 = new vorn::Button(u"RzBitBtn2"_s, u"Просмотр"_s, frame);
    RzBitBtn3 = new vorn::Button(u"RzBitBtn3"_s, u"Назад"_s, frame);
    RzBitBtn1 = new vorn::Button(u"RzBitBtn1"_s, u"Выход"_s, frame);
    for (vorn::Button* b : {RzBitBtn2, RzBitBtn3, RzBitBtn1})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    RzPanel2 = new vorn::BusyPanel(u"RzPanel2"_s, frame);

    // The window owns its queries. Each level has one of its own, so opening a lower list does not
    // disturb those above it.
    const auto query = [this](const QString& name) {
        auto* q = new vorn::SqlQuery(this);
        q->setObjectName(name);
        return q;
    };
    AdsQ_region = query(u"AdsQ_region"_s);
    AdsQ_rayon = query(u"AdsQ_rayon"_s);
    AdsQ_gorod = query(u"AdsQ_gorod"_s);
    AdsQ_punkt = query(u"AdsQ_punkt"_s);
    AdsQ_Street = query(u"AdsQ_Street"_s);

    vorn::connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfKladr::RzBitBtn2Click);
    vorn::connectHandler(RzBitBtn3, &QPushButton::clicked, this, &TfKladr::RzBitBtn3Click);
    vorn::connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfKladr::RzBitBtn1Click);
    // Activating a row does the same as "Просмотр" and obeys the same lock, which is set while
    // streets are shown.
    vorn::connectHandler(DBGridEh1, &vorn::DataGrid::rowActivated, this, [this] {
        if (RzBitBtn2->isEnabled())
            RzBitBtn2Click();
    });
    vorn::connectHandler(RzEdit1, &QLineEdit::returnPressed, this, &TfKladr::RzEdit1KeyPress);
    vorn::connectHandler(RzEdit1, &QLineEdit::textChanged, this, &TfKladr::RzEdit1Change);
}

void TfKladr::formShow()
{
    // The window may have been left on the streets with "Просмотр" disabled, so each showing sets
    // both buttons afresh for the regions.
    RzBitBtn3->setEnabled(false);
    RzBitBtn2->setEnabled(true);
    if (openLevel(1, kladr::regionsByName()))
        RzEdit1->setFocus();
}

vorn::SqlQuery* TfKladr::queryOf(int level) const
{
    // The order must follow the level numbers: level 1 takes the first query and level 5 the last.
    // A number outside 1 to 5 is brought to the nearest end.
    const vorn::SqlQuery* queries[] = {AdsQ_region, AdsQ_rayon, AdsQ_gorod, AdsQ_punkt, AdsQ_Street};
    return const_cast<vorn::SqlQuery*>(queries[qBound(1, level, 5) - 1]);
}

void TfKladr::showLevel(int level)
{
    const QString top = listTitle(level);
    // Every level uses the same three fields, so each statement opened here has to return name,
    // ind and code.
    DBGridEh1->setColumns({vorn::GridColumn(u"name"_s, top + u"|Наименование"_s, 390),
                           vorn::GridColumn(u"ind"_s, top + u"|Индекс"_s, 67),
                           vorn::GridColumn(u"code"_s, top + u"|Код ПФР"_s, 126)});
    DBGridEh1->setDataset(queryOf(level));
    List_level = level;
    RzEdit1->setFocus();
}

bool TfKladr::openLevel(int level, const vorn::KladrStatement& statement)
{
    vorn::SqlQuery* query = queryOf(level);
    try {
        // The scope ends with the try block, so the busy state is over before a warning is shown.
        const vorn::BusyScope busy(*RzPanel2);
        query->setFolder(vorn::programContext().kladrPath());
        query->setSql(statement.sql, statement.params);
        query->open();
    } catch (const vorn::DatasetError& e) {
        vorn::warn(u"Классификатор адресов не читается:\r"_s + e.message());
        return false;
    }
    // Reached only after a successful open. When a step down fails, the grid and List_level stay
    // on the list the user was in.
    showLevel(level);
    return true;
}

void TfKladr::openStreets(const QString& placeCode)
{
    // Read before the call, because a successful openLevel sets List_level to 5.
    const int from = List_level;
    if (!openLevel(5, kladr::streetsOf(placeCode)))
        return;
    Street_from = from;
    RzBitBtn2->setEnabled(false);
}

void TfKladr::RzBitBtn2Click()
{
    vorn::SqlQuery* rows = queryOf(List_level);
    if (!rows->isOpen() || rows->isEmpty())
        return;
    const QString code = rows->asString(u"code"_s);
    switch (List_level) {
    case 1:
        // Kept for the next step, as a district's list needs the region along with the district.
        Cur_region = kladr::regionOf(code);
        if (openLevel(2, kladr::inRegion(Cur_region)))
            RzBitBtn3->setEnabled(true);
        break;
    case 2:
        // This list mixes districts, cities and localities, and the first part that is not zero
        // tells them apart. "0100200000000" is district 002, while "0100000300000" is city 003
        // directly under the region.
        if (districtOf(code) != kNone) {
            Cur_rayon = districtOf(code);
            openLevel(3, kladr::inDistrict(Cur_region, Cur_rayon));
        } else if (cityOf(code) != kNone) {
            openLevel(3, kladr::cityWithLocalities(code));
        } else if (localityOf(code) != kNone) {
            openStreets(code);
        }
        break;
    case 3:
        // The list came either from a district or from a city directly under the region. In a
        // district, a code with a city part leads to level 4 and a locality without one, such as
        // "0100200000400", to its streets. Without a district part, the city and its localities
        // all lead to streets.
        if (districtOf(code) != kNone && cityOf(code) != kNone)
            openLevel(4, kladr::cityWithLocalities(code));
        else if (districtOf(code) != kNone ? localityOf(code) != kNone : cityOf(code) != kNone)
            openStreets(code);
        break;
    case 4:
        // Here the city's own row opens the streets attached to the city itself, and a locality's
        // row those of the locality.
        openStreets(code);
        break;
    default:
        break;
    }
}

void TfKladr::RzBitBtn3Click()
{
    switch (List_level) {
    case 2:
        showLevel(1);
        RzBitBtn3->setEnabled(false);
        break;
    case 3:
    case 4:
        // Level 3 is entered only from 2 and level 4 only from 3, so one step up is the way the
        // user came.
        showLevel(List_level - 1);
        break;
    case 5:
        RzBitBtn2->setEnabled(true);
        // Streets can be reached from levels 2, 3 and 4, so the level above cannot be worked out
        // from the number 5.
        showLevel(Street_from);
        break;
    default:
        break;
    }
}

void TfKladr::RzBitBtn1Click()
{
    leave();
}

void TfKladr::RzEdit1KeyPress()
{
    if (!RzBitBtn2->isEnabled())
        return;
    RzBitBtn2Click();
    // Clearing comes after the step down, so the change it signals is handled against the list now
    // shown.
    RzEdit1->clear();
}

void TfKladr::RzEdit1Change()
{
    // Each change of the text searches the list on screen, whichever level that is.
    vorn::locateByName(*queryOf(List_level), RzEdit1->text());
}
