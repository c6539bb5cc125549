#include "persons/PersonChooser.h"

#include "persons/PersonListControls.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/ListSearch.h"
#include "foundation/kit/Placing.h"

#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn {
PersonChooser::PersonChooser(WorkingWindow& window, const QRect& geometry, QList<QPushButton*> panelButtons,
                             Chosen chosen)
    : QObject(&window)
    , Dbf(new DbfDataset(&window))
    , m_panelButtons(std::move(panelButtons))
    , m_chosen(std::move(chosen))
{
    Dbf->setObjectName(u"Dbf"_s);
    RzPanel3 = placePanel(&window, u"RzPanel3"_s, u"Выберите сотрудника"_s, geometry);
    const int width = geometry.width();
    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, RzPanel3);
    DBGridEh1->setGeometry(8, 30, width - 16, geometry.height() - 120);
    DBGridEh1->setColumns({GridColumn::computedColumn(u"FIO"_s, u"Фамилия Имя Отчество"_s, width - 220, personFio),
                           {u"snils"_s, u"Страховой"_s, 140}});
    DBGridEh1->setRowColour(dismissedColour);
    DBGridEh1->setDataset(Dbf);
    const int bottom = geometry.height() - 84;
    RzLabel14 = placeLabel(RzPanel3, u"Поиск по фамилии:"_s, QRect(8, bottom, 200, 22));
    RzLabel14->setObjectName(u"RzLabel14"_s);
    RzEdit7 = new LineEdit(u"RzEdit7"_s, RzPanel3);
    RzEdit7->setUpperCase(true);
    RzEdit7->setGeometry(8, bottom + 24, 300, 22);
    auto* choose = placeButton(RzPanel3, u"RzBitBtn9"_s, u"Выбрать"_s, QRect(width - 280, bottom + 44, 130, 32));
    auto* back = placeButton(RzPanel3, u"RzBitBtn10"_s, u"Отмена"_s, QRect(width - 140, bottom + 44, 130, 32));
    connectHandler(choose, &QPushButton::clicked, &window, [this] { RzBitBtn9Click(); });
    connectHandler(back, &QPushButton::clicked, &window, [this] { RzBitBtn10Click(); });
    connectHandler(DBGridEh1, &DataGrid::rowActivated, &window, [this] { RzBitBtn9Click(); });
    connectHandler(RzEdit7, &QLineEdit::returnPressed, &window, [this] { RzBitBtn9Click(); });
    m_search = new ListSearch(*DBGridEh1, *Dbf, *RzEdit7, *RzLabel14,
                              {{.column = u"FIO"_s, .tag = u"fio"_s, .caption = u"Поиск по фамилии:"_s},
                               {.column = u"snils"_s, .tag = u"snils"_s, .caption = u"Поиск по страховому:"_s}},
                              this);
}

void PersonChooser::start()
{
    openBaseTable(*Dbf, u"spisok.dbf"_s, u"fio"_s);
    m_search->choose(0);
}

void PersonChooser::stop()
{
    Dbf->close();
}

void PersonChooser::open()
{
    RzPanel3->show();
    RzPanel3->raise();
    for (QPushButton* b : std::as_const(m_panelButtons))
        b->setEnabled(false);
    RzEdit7->setFocus();
}

void PersonChooser::RzBitBtn9Click()
{
    if (!Dbf->isEmpty())
        m_chosen(*Dbf);
    RzBitBtn10Click();
}

void PersonChooser::RzBitBtn10Click()
{
    for (QPushButton* b : std::as_const(m_panelButtons))
        b->setEnabled(true);
    RzPanel3->hide();
}

} // namespace vorn
