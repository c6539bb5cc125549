#include "forms/ServicePeriods.h"

#include "forms/FormEditorHelpers.h"
#include "forms/MainPeriodIds.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QDate>
#include <QFrame>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {

ServicePeriods::ServicePeriods(WorkingWindow* window, QString kind, std::function<void(bool open)> panelOpen,
                               ExtraDeletion extraDeletion)
    : QObject(window)
    , Dbf_s(new DbfDataset(window))
    , Dbf_l(new DbfDataset(window))
    , m_window(window)
    , m_kind(std::move(kind))
    , m_panelOpen(std::move(panelOpen))
    , m_extraDeletion(extraDeletion)
{
    Dbf_s->setObjectName(u"Dbf_s"_s);
    Dbf_l->setObjectName(u"Dbf_l"_s);
}

ServicePeriods::~ServicePeriods() = default;

DataGrid* ServicePeriods::placeGrid(QWidget* host, const QString& name, const QRect& rect, QList<GridColumn> columns,
                                    DbfDataset* rows)
{
    auto* grid = new DataGrid(name, host);
    grid->setGeometry(rect);
    grid->setColumns(std::move(columns));
    grid->setDataset(rows);
    return grid;
}

void ServicePeriods::placeGridButtons(QWidget* host, const std::function<QRect(int index)>& rect)
{
    using Handler = void (ServicePeriods::*)();
    const Handler handlers[] = {&ServicePeriods::RzBitBtn3Click, &ServicePeriods::RzBitBtn4Click,
                                &ServicePeriods::RzBitBtn5Click, &ServicePeriods::RzBitBtn6Click,
                                &ServicePeriods::RzBitBtn7Click, &ServicePeriods::RzBitBtn8Click};
    const QString captions[] = {u"Добавить"_s, u"Изменить"_s, u"Удалить"_s};
    for (int i = 0; i < 6; ++i) {
        Button* b = placeButton(host, u"RzBitBtn%1"_s.arg(i + 3), captions[i % 3], rect(i));
        connectHandler(b, &QPushButton::clicked, m_window, [this, handler = handlers[i]] { (this->*handler)(); });
        m_gridButtons << b;
    }
    connectHandler(DBGridEh1, &DataGrid::rowActivated, m_window, [this] { RzBitBtn4Click(); });
    connectHandler(DBGridEh2, &DataGrid::rowActivated, m_window, [this] { RzBitBtn7Click(); });
}

void ServicePeriods::placeConditionsPanel(const ConditionsPanel& panel)
{
    RzPanel2 = placePanel(m_window, u"RzPanel2"_s, panel.heading, QRect(10, 24, 780, 440));
    QFrame* p = RzPanel2;
    placeLabel(p, u"Номер:"_s, panel.numberLabel);
    RzSpinEdit18 = placeNumber(p, u"RzSpinEdit18"_s, panel.number, 99);
    RzSpinEdit18->setRange(1, 99);
    if (panel.placeBetween)
        panel.placeBetween(p);
    m_conditions = new ServiceConditions(m_window, p, panel.conditions);

    auto* accept = placeButton(p, u"RzBitBtn9"_s, u"Принять"_s, QRect(500, 400, 130, 30));
    auto* cancel = placeButton(p, u"RzBitBtn10"_s, u"Отменить"_s, QRect(640, 400, 130, 30));
    connectHandler(accept, &QPushButton::clicked, m_window, [this] { RzBitBtn9Click(); });
    connectHandler(cancel, &QPushButton::clicked, m_window, [this] { RzBitBtn10Click(); });

    m_fields = std::make_unique<FieldBinding>(m_window);
    m_fields->bind(u"RzSpinEdit18"_s, u"n_zap"_s);
    m_conditions->bind(*m_fields);
}

void ServicePeriods::openTables()
{
    openBaseTable(*Dbf_s, m_kind + u"s.dbf"_s, u"num_nzap"_s);
    openBaseTable(*Dbf_l, m_kind + u"l.dbf"_s, u"num_nzap"_s);
}

void ServicePeriods::linkExtraRows(const std::function<QStringList(const QString& book)>& codes)
{
    m_extraOfMain = std::make_unique<MasterDetailLink>(*Dbf_s, QStringList{u"num_doc2"_s}, *Dbf_l);
    m_conditions->open(codes);
}

void ServicePeriods::closeTables()
{
    m_extraOfMain.reset();
    m_conditions->close();
    Dbf_l->close();
    Dbf_s->close();
}

bool ServicePeriods::hasMainPeriod() const
{
    return hasCurrentRow(*Dbf_s);
}

void ServicePeriods::setEnabled(bool on)
{
    DBGridEh1->setEnabled(on);
    DBGridEh2->setEnabled(on);
    for (Button* b : m_gridButtons)
        b->setEnabled(on);
}

void ServicePeriods::showPanel(QFrame* panel, QWidget* focus)
{
    m_panelOpen(true);
    panel->show();
    panel->raise();
    focus->setFocus();
}

void ServicePeriods::closePanel(QFrame* panel, QWidget* grid)
{
    panel->hide();
    m_panelOpen(false);
    grid->setFocus();
}

bool ServicePeriods::refuse(const QString& message, QWidget* control)
{
    warn(message);
    if (control->isEnabled())
        control->setFocus();
    return false;
}

bool ServicePeriods::numberTaken(Dataset& rows, qint64 owner, int number, bool adding) const
{
    const bool onRow = hasCurrentRow(rows);
    const Dataset::Bookmark here = onRow ? rows.bookmark() : 0;
    const bool taken = rows.findKey({owner, number}) && (adding || rows.bookmark() != here);
    if (onRow)
        rows.gotoBookmark(here);
    return taken;
}

bool ServicePeriods::mainPeriodFits(qint64 owner, NumberEdit* numberBox, DateEdit* beginBox, DateEdit* endBox,
                                    const QString& notAfterPrevious)
{
    const int number = int(numberBox->value());
    if (numberTaken(*Dbf_s, owner, number, m_adding))
        return refuse(u"Номер записи основного\rпериода стажа уже существует."_s, numberBox);
    const Neighbours around = neighboursOf(owner, number);
    if (around.previousEnd.isValid() && beginBox->date() <= around.previousEnd)
        return refuse(notAfterPrevious, beginBox);
    if (around.nextBegin.isValid() && endBox->date() >= around.nextBegin)
        return refuse(u"Дата окончания периода должна быть\rменьше даты начала следующего периода."_s, endBox);
    return true;
}

ServicePeriods::Neighbours ServicePeriods::neighboursOf(qint64 owner, int number)
{
    const bool onRow = hasMainPeriod();
    const Dataset::Bookmark here = onRow ? Dbf_s->bookmark() : 0;
    // A period being changed is judged against the others only, whatever number it now takes.
    const Dataset::Bookmark itself = m_adding ? 0 : here;
    const auto other = [&](int n) { return n > 0 && Dbf_s->findKey({owner, n}) && Dbf_s->bookmark() != itself; };
    Neighbours around;
    m_extraOfMain->setActive(false);
    const auto back = qScopeGuard([&] {
        if (onRow)
            Dbf_s->gotoBookmark(here);
        m_extraOfMain->setActive(true);
    });
    if (other(number - 1))
        around.previousEnd = Dbf_s->asDate(u"d_end"_s);
    if (other(number + 1))
        around.nextBegin = Dbf_s->asDate(u"d_beg"_s);
    return around;
}

bool ServicePeriods::extraNumberFree()
{
    if (!numberTaken(*Dbf_l, Dbf_s->asInteger(u"num_doc2"_s), int(RzSpinEdit18->value()), m_adding))
        return true;
    return refuse(u"Номер записи дополнительного льготного\rпериода стажа уже существует."_s, RzSpinEdit18);
}

qint64 ServicePeriods::nextMainId() const
{
    return MainPeriodIds(programContext().databasePath(), m_kind).next();
}

void ServicePeriods::followMainDates()
{
    const QDate begin = Dbf_s->asDate(u"d_beg"_s);
    const QDate end = Dbf_s->asDate(u"d_end"_s);
    for (Dbf_l->first(); !Dbf_l->eof(); Dbf_l->next()) {
        if (Dbf_l->asDate(u"d_beg"_s) == begin && Dbf_l->asDate(u"d_end"_s) == end)
            continue;
        Dbf_l->edit();
        Dbf_l->setValue(u"d_beg"_s, begin);
        Dbf_l->setValue(u"d_end"_s, end);
        Dbf_l->post();
    }
    Dbf_l->first();
}

void ServicePeriods::writeExtraRow(const std::function<void(Dataset& row)>& stamp, bool mainDates)
{
    if (m_adding) {
        Dbf_l->append();
        stamp(*Dbf_l);
        Dbf_l->setValue(u"num_doc2"_s, Dbf_s->asInteger(u"num_doc2"_s));
        Dbf_l->setValue(u"dop_stag"_s, 1);
    } else {
        Dbf_l->edit();
    }
    m_fields->store(*Dbf_l);
    if (mainDates) {
        Dbf_l->setValue(u"d_beg"_s, Dbf_s->asDate(u"d_beg"_s));
        Dbf_l->setValue(u"d_end"_s, Dbf_s->asDate(u"d_end"_s));
    }
    Dbf_l->post();
    m_extraOfMain->sync();
}

// The preferential rows of the current main period; Dbf_l holds only them.
void ServicePeriods::removeExtraRows()
{
    while (!Dbf_l->isEmpty()) {
        Dbf_l->first();
        Dbf_l->remove();
    }
}

void ServicePeriods::RzBitBtn5Click()
{
    if (!hasMainPeriod())
        return;
    if (!confirm(u"Вы действительно хотите\rудалить основной и его\rдополнительный стаж?"_s))
        return;
    // The main period before its preferential rows, which stay in view until they are gone: a
    // stop between leaves rows that nothing reaches.
    m_extraOfMain->setActive(false);
    {
        const auto follow = qScopeGuard([this] { m_extraOfMain->setActive(true); });
        Dbf_s->remove();
        removeExtraRows();
    }
    mainRemoved();
}

void ServicePeriods::RzBitBtn8Click()
{
    const QString question = u"Вы действительно хотите\rудалить дополнительный стаж?"_s;
    if (m_extraDeletion == ExtraDeletion::AskFirst) {
        if (confirm(question) && hasCurrentRow(*Dbf_l))
            Dbf_l->remove();
        return;
    }
    if (hasCurrentRow(*Dbf_l) && confirm(question))
        Dbf_l->remove();
}

} // namespace vorn
