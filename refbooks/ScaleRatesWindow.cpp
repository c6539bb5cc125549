/*
 * Adds to the yearly rates a second grid with the bands of the regressive scale that belongs to
 * the year under the cursor. The two tables meet in kod_regr: a move in Dbf copies the year's key
 * to m_scaleKey, and the filter of Dbf2 lets through only the bands with that key. Adding or
 * changing a band opens m_scalePanel over the grid and locks the window; saving or cancelling
 * closes and unlocks it. Removing a year takes its bands along.
 */
#include "refbooks/ScaleRatesWindow.h"

#include "platform/data/DbfDataset.h"
#include "platform/data/RowWrites.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/BaseTables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {

ScaleRatesWindow::ScaleRatesWindow(QWidget* parent, const BookDescription& book, const RatesRules& rules,
                                   const QList<GridColumn>& scaleColumns, const QList<BookInput>& scaleInputs)
    : RatesWindow(parent, book, rules)
    , Dbf2(new DbfDataset(this))
    , DBGridEh2(new DataGrid(u"DBGridEh2"_s, this))
{
    Dbf2->setObjectName(u"Dbf2"_s);
    Dbf2->setFilter([this](const Dataset& band) { return band.asInteger(u"kod_regr"_s) == m_scaleKey; });
    Dbf2->setFiltered(true);
    DBGridEh2->setColumns(scaleColumns);
    DBGridEh2->setDataset(Dbf2);
    connectHandler(DBGridEh2, &DataGrid::rowActivated, this, &ScaleRatesWindow::DBGridEh2DblClick);
    connectHandler(Dbf, &Dataset::afterScroll, this, &ScaleRatesWindow::Dbf1AfterScroll);
    // The key has to follow rows that come and go as well as moves of the cursor.
    connectHandler(Dbf, &Dataset::rowsChanged, this, &ScaleRatesWindow::Dbf1AfterScroll);

    // The scale lies under the years, its panel over it, its buttons beside it.
    QWidget* frame = DBGridEh1->parentWidget();
    auto* row = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    const auto scaleButton = [&](const QString& name, const QString& caption, void (ScaleRatesWindow::*handler)()) {
        auto* b = new Button(name, caption, frame);
        connectHandler(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        lockWithPanel(b);
        return b;
    };
    scaleButton(u"RzBitBtn7"_s, u"Добавить"_s, &ScaleRatesWindow::RzBitBtn7Click);
    m_scaleChange = scaleButton(u"RzBitBtn8"_s, u"Изменить"_s, &ScaleRatesWindow::RzBitBtn8Click);
    scaleButton(u"RzBitBtn9"_s, u"Удалить"_s, &ScaleRatesWindow::RzBitBtn9Click);
    buttons->addStretch();
    auto* area = new QGridLayout;
    area->addWidget(DBGridEh2, 0, 0);
    m_scalePanel = new BookPanel({u"RzPanel3"_s, u"RzLabel3"_s, u"RzBitBtn10"_s, u"RzBitBtn11"_s},
                                 u"Введите данные регрессивной шкалы"_s, scaleInputs, frame);
    area->addWidget(m_scalePanel, 0, 0, Qt::AlignCenter);
    m_scalePanel->hide();
    connectHandler(m_scalePanel->saveButton(), &QPushButton::clicked, this, &ScaleRatesWindow::RzBitBtn10Click);
    connectHandler(m_scalePanel->cancelButton(), &QPushButton::clicked, this, &ScaleRatesWindow::RzBitBtn11Click);
    row->addLayout(buttons);
    row->addLayout(area, 1);
    listColumn()->addLayout(row, 1);
}

void ScaleRatesWindow::formShow()
{
    // The additional tariff of aviation crews is given before its scale.
    QList<GridColumn> columns = book().columns;
    if (Category.kod_kat == u"АВИА")
        for (GridColumn& column : columns)
            if (column.field == u"strah1")
                column.title = u"Максимальная шкала|Процент без учета регресса"_s;
    // The titles are changed in a copy and set at each show, so another category shown later
    // starts from the book's own titles.
    DBGridEh1->setColumns(columns);
    RatesWindow::formShow();
    openBaseTable(*Dbf2, u"regres.dbf"_s, u"N_GR"_s);
    m_scalePanel->limitTo(*Dbf2);
    // On the first show, scrolls during RatesWindow::formShow() came before Dbf2 was open and were
    // ignored, so the bands are chosen here.
    Dbf1AfterScroll();
}

void ScaleRatesWindow::Dbf1AfterScroll()
{
    if (!Dbf2->isOpen())
        return;
    // Without a year the key becomes -1, so the bands of the year shown before do not stay in the
    // grid.
    showBandsOf(hasRow() ? Dbf->asInteger(u"kod_regr"_s) : -1);
}

void ScaleRatesWindow::showBandsOf(qint64 scale)
{
    m_scaleKey = scale;
    // The condition is the same, but it is set again so that Dbf2 filters its rows by the new key.
    Dbf2->setFilter([this](const Dataset& band) { return band.asInteger(u"kod_regr"_s) == m_scaleKey; });
}

void ScaleRatesWindow::removeRow()
{
    // The year before the bands of its scale: a stop between leaves bands that no year reaches,
    // and their kod_regr is never given again (newBookKey).
    const qint64 scale = m_scaleKey;
    Dbf->remove();
    // Removing the year can run Dbf1AfterScroll() and turn m_scaleKey to a neighbouring year,
    // whose bands the loop would then delete; the saved key brings back the right ones.
    showBandsOf(scale);
    Dbf2->first();
    // There is no next() here: the loop counts on remove() leaving the cursor on the following
    // band or at the end.
    while (!Dbf2->eof())
        Dbf2->remove();
    Dbf1AfterScroll();
}

void ScaleRatesWindow::RzBitBtn7Click()
{
    if (!hasRow()) {
        // A band without its year would belong to no rates and never be seen again.
        warn(u"Сначала введите данные\rмаксимальной шкалы."_s);
        return;
    }
    m_scalePanel->empty();
    openScalePanel(true);
}

void ScaleRatesWindow::RzBitBtn8Click()
{
    if (Dbf2->isEmpty())
        return;
    m_scalePanel->load(*Dbf2);
    openScalePanel(false);
}

void ScaleRatesWindow::RzBitBtn9Click()
{
    if (!Dbf2->isEmpty() && confirm(u"Вы действительно хотите\rудалить настройки шкалы?"_s))
        Dbf2->remove();
}

void ScaleRatesWindow::RzBitBtn10Click()
{
    // A save arriving after the panel has closed would write once more, as m_scaleAdding keeps its
    // last value.
    if (!m_scaleOpen)
        return;
    RowWrites writes;
    if (m_scaleAdding) {
        writes.append(*Dbf2);
        Dbf2->setValue(u"kod"_s, Category.kod);
        // This ties the band to the year under the cursor; RzBitBtn7Click() opens the panel only
        // when there is one.
        Dbf2->setValue(u"kod_regr"_s, m_scaleKey);
    } else {
        writes.edit(*Dbf2);
    }
    m_scalePanel->store(*Dbf2);
    writes.commit();
    closeScalePanel();
}

void ScaleRatesWindow::RzBitBtn11Click()
{
    if (m_scaleOpen)
        closeScalePanel();
}

void ScaleRatesWindow::DBGridEh2DblClick()
{
    // The button's state stands for the lock: a double click while a panel is open would otherwise
    // reload the inputs over what was typed.
    if (m_scaleChange->isEnabled())
        RzBitBtn8Click();
}

void ScaleRatesWindow::openScalePanel(bool adding)
{
    m_scaleAdding = adding;
    m_scaleOpen = true;
    setLocked(true);
    m_scalePanel->show();
    m_scalePanel->raise();
    m_scalePanel->firstInput()->setFocus();
}

void ScaleRatesWindow::closeScalePanel()
{
    m_scaleOpen = false;
    m_scalePanel->hide();
    setLocked(false);
    DBGridEh1->setFocus();
}

} // namespace vorn
