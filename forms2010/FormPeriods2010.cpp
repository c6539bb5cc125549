#include "forms2010/FormPeriods2010.h"

#include "forms1996/EditorParts.h"
#include "forms1996/ServiceConditions.h"
#include "forms2010/ReportingPeriods2010.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/data/RowWrites.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/Dolgn.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/BaseTables.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {


// The codes of a book in force from 2002 on.
QStringList codesInForce(const QString& table)
{
    return bookCodesValidIn(table, 2002, 2099);
}

QList<GridColumn> extraColumns()
{
    const QString top = u"Запись о льготном стаже|"_s;
    const QString service = top + u"Исчисление стахового стажа|"_s;
    const QString early = top + u"Условия для досрочной трудовой пенсии|"_s;
    return {{u"n_zap"_s, top + u"№"_s, 26},
            {u"ter_us"_s, top + u"Терр.усл."_s, 56},
            {u"us_tr"_s, top + u"Особые условия труда|Код"_s, 56},
            {u"kps"_s, top + u"Особые условия труда|КПС"_s, 70},
            {u"its_osn"_s, service + u"Основание"_s, 56},
            {u"par1"_s, service + u"Доп.свед."_s, 36},
            {u"par2"_s, service + u"Доп.свед."_s, 36},
            {u"its_ds"_s, service + u"Доп.свед."_s, 50},
            {u"v_let"_s, early + u"Основание"_s, 56},
            {u"vpar1"_s, early + u"Доп.свед."_s, 36},
            {u"vpar2"_s, early + u"Доп.свед."_s, 36},
            GridColumn::numberColumn(u"vpar3"_s, early + u"Доп.свед."_s, 44, 2)};
}

// The first and last day proposed for a main period of the governing period: a code 0 is the
// whole year; a code outside the table proposes nothing.
std::optional<PeriodBounds> proposedBounds(const FormPeriods2010::Governing& governing)
{
    if (governing.code == 0 && governing.year >= 1 && governing.year <= 9999)
        return PeriodBounds{QDate(governing.year, 1, 1), QDate(governing.year, 12, 31)};
    return Granitsy_perioda(governing.year, governing.code);
}

} // namespace

FormPeriods2010::FormPeriods2010(Editor editor)
    : QObject(editor.window)
    , Dbf_s(new DbfDataset(editor.window))
    , Dbf_l(new DbfDataset(editor.window))
    , m_editor(std::move(editor))
{
    Dbf_s->setObjectName(u"Dbf_s"_s);
    Dbf_l->setObjectName(u"Dbf_l"_s);
    buildGrids();
    buildMainPanel();
    buildExtraPanel();
    m_extraFields = std::make_unique<FieldBinding>(m_editor.window);
    // A preferential row shows its number and conditions; its dates are its main period's.
    m_extraFields->bind(u"RzSpinEdit18"_s, u"n_zap"_s);
    m_conditions->bind(*m_extraFields);
}

FormPeriods2010::~FormPeriods2010() = default;

void FormPeriods2010::buildGrids()
{
    QWidget* page = m_editor.page;
    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, page);
    DBGridEh1->setGeometry(6, 6, 212, 330);
    DBGridEh1->setColumns({{u"n_zap"_s, u"Основная запись о стаже|№"_s, 26},
                           {u"d_beg"_s, u"Основная запись о стаже|Начало"_s, 76},
                           {u"d_end"_s, u"Основная запись о стаже|Окончание"_s, 76}});
    DBGridEh1->setDataset(Dbf_s);
    DBGridEh2 = new DataGrid(u"DBGridEh2"_s, page);
    DBGridEh2->setGeometry(224, 6, 556, 330);
    DBGridEh2->setColumns(extraColumns());
    DBGridEh2->setDataset(Dbf_l);

    const auto button = [this, page](const QString& name, const QString& caption, int left,
                                     void (FormPeriods2010::*handler)()) {
        Button* b = placeButton(page, name, caption, QRect(left, 344, 100, 30));
        connectHandler(b, &QPushButton::clicked, m_editor.window, [this, handler] { (this->*handler)(); });
        m_gridButtons << b;
    };
    button(u"RzBitBtn3"_s, u"Добавить"_s, 6, &FormPeriods2010::RzBitBtn3Click);
    button(u"RzBitBtn4"_s, u"Изменить"_s, 110, &FormPeriods2010::RzBitBtn4Click);
    button(u"RzBitBtn5"_s, u"Удалить"_s, 6 + 2 * 104, &FormPeriods2010::RzBitBtn5Click);
    button(u"RzBitBtn6"_s, u"Добавить"_s, 360, &FormPeriods2010::RzBitBtn6Click);
    button(u"RzBitBtn7"_s, u"Изменить"_s, 464, &FormPeriods2010::RzBitBtn7Click);
    button(u"RzBitBtn8"_s, u"Удалить"_s, 568, &FormPeriods2010::RzBitBtn8Click);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, m_editor.window, [this] { RzBitBtn4Click(); });
    connectHandler(DBGridEh2, &DataGrid::rowActivated, m_editor.window, [this] { RzBitBtn7Click(); });
}

void FormPeriods2010::buildMainPanel()
{
    RzPanel3 = placePanel(m_editor.window, u"RzPanel3"_s, u"Введите данные основного стажа"_s,
                          QRect(200, 150, 400, 150));
    QFrame* p = RzPanel3;
    placeLabel(p, u"Номер записи:"_s, QRect(16, 36, 110, 22));
    RzSpinEdit19 = placeNumber(p, u"RzSpinEdit19"_s, QRect(130, 36, 60, 22), 99);
    RzSpinEdit19->setRange(1, 99);
    placeLabel(p, u"Начало:"_s, QRect(16, 70, 60, 22));
    DBDateTimeEditEh2 = new DateEdit(u"DBDateTimeEditEh2"_s, p);
    DBDateTimeEditEh2->setGeometry(80, 70, 100, 22);
    placeLabel(p, u"Окончание:"_s, QRect(196, 70, 80, 22));
    DBDateTimeEditEh3 = new DateEdit(u"DBDateTimeEditEh3"_s, p);
    DBDateTimeEditEh3->setGeometry(280, 70, 100, 22);
    auto* accept = placeButton(p, u"RzBitBtn11"_s, u"Принять"_s, QRect(120, 110, 130, 30));
    auto* cancel = placeButton(p, u"RzBitBtn12"_s, u"Отменить"_s, QRect(260, 110, 130, 30));
    connectHandler(DBDateTimeEditEh2, &QLineEdit::returnPressed, m_editor.window,
                   [this] { DBDateTimeEditEh3->setFocus(); });
    connectHandler(DBDateTimeEditEh3, &QLineEdit::returnPressed, m_editor.window, [accept] { accept->setFocus(); });
    connectHandler(accept, &QPushButton::clicked, m_editor.window, [this] { RzBitBtn11Click(); });
    connectHandler(cancel, &QPushButton::clicked, m_editor.window, [this] { RzBitBtn12Click(); });
}

void FormPeriods2010::buildExtraPanel()
{
    RzPanel2 = placePanel(m_editor.window, u"RzPanel2"_s, u"Введите данные льготных условий"_s,
                          QRect(10, 24, 780, 440));
    QFrame* p = RzPanel2;

    placeLabel(p, u"Номер:"_s, QRect(16, 36, 60, 22));
    RzSpinEdit18 = placeNumber(p, u"RzSpinEdit18"_s, QRect(80, 36, 60, 22), 99);
    RzSpinEdit18->setRange(1, 99);
    RzLabel24 = placeLabel(p, u"Период стажа:"_s, QRect(160, 36, 400, 22));
    RzLabel24->setObjectName(u"RzLabel24"_s);

    WorkingWindow* window = m_editor.window;
    m_conditions = new ServiceConditions(window, p,
                                         {.positionBook = u"dolgn.dbf"_s,
                                          .pickPosition = [window] { childWindow<TfDolgn>(window)->show(); },
                                          .positionLength = 100,
                                          .upperCasePosition = true,
                                          .serviceFirstMaximum = 99999,
                                          .serviceFirstWidth = 70});

    auto* accept = placeButton(p, u"RzBitBtn9"_s, u"Принять"_s, QRect(500, 400, 130, 30));
    auto* cancel = placeButton(p, u"RzBitBtn10"_s, u"Отменить"_s, QRect(640, 400, 130, 30));
    connectHandler(accept, &QPushButton::clicked, m_editor.window, [this] { RzBitBtn9Click(); });
    connectHandler(cancel, &QPushButton::clicked, m_editor.window, [this] { RzBitBtn10Click(); });
}

void FormPeriods2010::open()
{
    const qint64 form = m_editor.docNumber();
    openBaseTable(*Dbf_s, m_editor.kind + u"s.dbf"_s, u"num_nzap"_s);
    Dbf_s->setRange({form}, {form});
    openBaseTable(*Dbf_l, m_editor.kind + u"l.dbf"_s, u"num_nzap"_s);
    m_extraOfMain = std::make_unique<MasterDetailLink>(*Dbf_s, QStringList{u"num_doc2"_s}, *Dbf_l);

    m_conditions->open(codesInForce);
}

void FormPeriods2010::close()
{
    m_extraOfMain.reset();
    m_removedExtra.reset();
    m_removedMain.reset();
    Dbf_l->close();
    Dbf_s->close();
    m_conditions->close();
}

void FormPeriods2010::setEnabled(bool on)
{
    DBGridEh1->setEnabled(on);
    DBGridEh2->setEnabled(on);
    for (Button* b : m_gridButtons)
        b->setEnabled(on);
}

bool FormPeriods2010::hasMainPeriod() const
{
    return hasCurrentRow(*Dbf_s);
}

QList<ServicePeriod> FormPeriods2010::mainPeriods() const
{
    DbfDataset periods;
    openBaseTable(periods, m_editor.kind + u"s.dbf"_s, u"num_nzap"_s);
    const qint64 form = m_editor.docNumber();
    periods.setRange({form}, {form});
    QList<ServicePeriod> all;
    for (; !periods.eof(); periods.next())
        all.append({periods.asDate(u"d_beg"_s), periods.asDate(u"d_end"_s)});
    return all;
}

ServiceType FormPeriods2010::serviceType() const
{
    DbfDataset mainPeriods;
    DbfDataset extraPeriods;
    openBaseTable(mainPeriods, m_editor.kind + u"s.dbf"_s, u"num_nzap"_s);
    openBaseTable(extraPeriods, m_editor.kind + u"l.dbf"_s, u"num_nzap"_s);
    return Opred_tip_stag_2010(m_editor.docNumber(), mainPeriods, extraPeriods);
}

// The preferential periods of the current main period; Dbf_l holds only them.
void FormPeriods2010::removeExtraPeriods()
{
    while (!Dbf_l->isEmpty()) {
        Dbf_l->first();
        Dbf_l->remove();
    }
}

void FormPeriods2010::deleteAll(RowWrites& writes)
{
    m_removedMain = std::make_unique<DbfDataset>();
    m_removedExtra = std::make_unique<DbfDataset>();
    const qint64 form = m_editor.docNumber();
    openBaseTable(*m_removedMain, m_editor.kind + u"s.dbf"_s, u"num_nzap"_s);
    m_removedMain->setRange({form}, {form});
    openBaseTable(*m_removedExtra, m_editor.kind + u"l.dbf"_s, u"num_nzap"_s);
    for (; !m_removedMain->eof(); m_removedMain->next()) {
        const qint64 main = m_removedMain->asInteger(u"num_doc2"_s);
        m_removedExtra->setRange({main}, {main});
        for (; !m_removedExtra->eof(); m_removedExtra->next())
            writes.remove(*m_removedExtra);
        writes.remove(*m_removedMain);
    }
    // The writes find each row again by its bookmark: every preferential row must be in view.
    m_removedExtra->cancelRange();
}

void FormPeriods2010::showPanel(QFrame* panel, QWidget* focus)
{
    m_editor.panelOpen(true);
    panel->show();
    panel->raise();
    focus->setFocus();
}

void FormPeriods2010::closePanel(QFrame* panel, QWidget* grid)
{
    panel->hide();
    m_editor.panelOpen(false);
    grid->setFocus();
}

bool FormPeriods2010::refuse(const QString& message, QWidget* control)
{
    warn(message);
    if (control->isEnabled())
        control->setFocus();
    return false;
}

// Whether a row of the owner other than the one being changed has the number; the cursor
// stays on its row.
bool FormPeriods2010::numberTaken(DbfDataset& rows, qint64 owner, int number, bool adding) const
{
    const bool onRow = hasCurrentRow(rows);
    const Dataset::Bookmark here = onRow ? rows.bookmark() : 0;
    const bool taken = rows.findKey({owner, number}) && (adding || rows.bookmark() != here);
    if (onRow)
        rows.gotoBookmark(here);
    return taken;
}

// --- main periods ---

void FormPeriods2010::RzBitBtn3Click()
{
    if (!m_editor.headerAllows(true))
        return;
    const std::optional<PeriodBounds> bounds = proposedBounds(m_editor.governing());
    const bool first = !hasMainPeriod();
    RzSpinEdit19->setValue(double(nextRowNumber(*Dbf_s)));
    DBDateTimeEditEh2->setDate({});
    DBDateTimeEditEh3->setDate({});
    if (bounds) {
        QDate begin = bounds->first;
        if (!first) {
            const QDate afterLast = Dbf_s->asDate(u"d_end"_s).addDays(1);
            begin = afterLast.isValid() && afterLast.year() == bounds->last.year() ? afterLast : bounds->last;
        }
        DBDateTimeEditEh2->setDate(begin);
        DBDateTimeEditEh3->setDate(bounds->last);
    }
    m_adding = true;
    showPanel(RzPanel3, DBDateTimeEditEh2);
}

void FormPeriods2010::RzBitBtn4Click()
{
    if (!hasMainPeriod() || !m_editor.headerAllows(false))
        return;
    RzSpinEdit19->setValue(double(Dbf_s->asInteger(u"n_zap"_s)));
    DBDateTimeEditEh2->setDate(Dbf_s->asDate(u"d_beg"_s));
    DBDateTimeEditEh3->setDate(Dbf_s->asDate(u"d_end"_s));
    m_adding = false;
    showPanel(RzPanel3, DBDateTimeEditEh2);
}

void FormPeriods2010::RzBitBtn5Click()
{
    if (!hasMainPeriod())
        return;
    if (!confirm(u"Вы действительно хотите\rудалить основной и его\rдополнительный стаж?"_s))
        return;
    removeExtraPeriods();
    Dbf_s->remove();
}

bool FormPeriods2010::checkMain()
{
    const QDate begin = DBDateTimeEditEh2->date();
    const QDate end = DBDateTimeEditEh3->date();
    if (!begin.isValid())
        return refuse(u"Дата начала периода\rдолжна быть указана."_s, DBDateTimeEditEh2);
    if (!end.isValid())
        return refuse(u"Дата окончания периода\rдолжна быть указана."_s, DBDateTimeEditEh3);
    // A period code without bounds lets no date through.
    const Governing governing = m_editor.governing();
    const std::optional<PeriodBounds> bounds = Granitsy_perioda(governing.year, governing.code);
    if (!bounds || !bounds->contains(begin))
        return refuse(u"Дата начала периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s,
                      DBDateTimeEditEh2);
    if (!bounds->contains(end))
        return refuse(u"Дата окончания периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s,
                      DBDateTimeEditEh3);
    if (begin > end)
        return refuse(u"Дата конца периода\rдолжна быть больше\rдаты начала периода."_s, DBDateTimeEditEh2);
    const qint64 form = m_editor.docNumber();
    const int number = int(RzSpinEdit19->value());
    if (numberTaken(*Dbf_s, form, number, m_adding))
        return refuse(u"Номер записи основного\rпериода стажа уже существует."_s, RzSpinEdit19);
    if (number > 1) {
        const bool onRow = hasMainPeriod();
        const Dataset::Bookmark here = onRow ? Dbf_s->bookmark() : 0;
        const bool follows = !Dbf_s->findKey({form, number - 1}) || begin > Dbf_s->asDate(u"d_end"_s);
        if (onRow)
            Dbf_s->gotoBookmark(here);
        if (!follows)
            return refuse(u"Дата начала периода должна быть\rбольше даты окончания предыдущего периода."_s,
                          DBDateTimeEditEh2);
    }
    return true;
}

void FormPeriods2010::writeMain()
{
    if (m_adding) {
        DbfDataset ids;
        openBaseTable(ids, m_editor.kind + u"s.dbf"_s, u"num_doc2"_s);
        ids.last();
        const qint64 id = ids.isEmpty() ? 1 : ids.asInteger(u"num_doc2"_s) + 1;
        ids.close();
        Dbf_s->append();
        Dbf_s->setValue(u"num_doc"_s, m_editor.docNumber());
        Dbf_s->setValue(u"num_doc2"_s, id);
    } else {
        Dbf_s->edit();
    }
    Dbf_s->setValue(u"n_zap"_s, qint64(RzSpinEdit19->value()));
    Dbf_s->setValue(u"d_beg"_s, DBDateTimeEditEh2->date());
    Dbf_s->setValue(u"d_end"_s, DBDateTimeEditEh3->date());
    Dbf_s->post();
    m_extraOfMain->sync();

    // Preferential periods keep the dates of their main period.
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

void FormPeriods2010::RzBitBtn11Click()
{
    if (!checkMain())
        return;
    writeMain();
    closePanel(RzPanel3, DBGridEh1);
    m_editor.mainAccepted();
}

void FormPeriods2010::RzBitBtn12Click()
{
    closePanel(RzPanel3, DBGridEh1);
}

// --- preferential periods ---

void FormPeriods2010::setExtraLabel()
{
    RzLabel24->setText(u"Для периода стажа: "_s + Dbf_s->asString(u"d_beg"_s) + u" - "_s
                       + Dbf_s->asString(u"d_end"_s));
}

void FormPeriods2010::RzBitBtn6Click()
{
    if (!hasMainPeriod())
        return;
    m_extraFields->clear();
    RzSpinEdit18->setValue(double(nextRowNumber(*Dbf_l)));
    m_conditions->runChangeRules();
    setExtraLabel();
    m_adding = true;
    showPanel(RzPanel2, m_conditions->firstControl());
}

void FormPeriods2010::RzBitBtn7Click()
{
    if (!hasCurrentRow(*Dbf_l))
        return;
    m_extraFields->load(*Dbf_l);
    m_conditions->runChangeRules();
    setExtraLabel();
    m_adding = false;
    showPanel(RzPanel2, m_conditions->firstControl());
}

void FormPeriods2010::RzBitBtn8Click()
{
    if (!confirm(u"Вы действительно хотите\rудалить дополнительный стаж?"_s))
        return;
    if (hasCurrentRow(*Dbf_l))
        Dbf_l->remove();
}

void FormPeriods2010::RzBitBtn9Click()
{
    m_conditions->Combo_DolgnExit();
    const qint64 main = Dbf_s->asInteger(u"num_doc2"_s);
    if (numberTaken(*Dbf_l, main, int(RzSpinEdit18->value()), m_adding)) {
        refuse(u"Номер записи дополнительного льготного\rпериода стажа уже существует."_s, RzSpinEdit18);
        return;
    }
    if (m_adding) {
        Dbf_l->append();
        Dbf_l->setValue(u"num_doc"_s, m_editor.docNumber());
        Dbf_l->setValue(u"num_doc2"_s, main);
        Dbf_l->setValue(u"dop_stag"_s, 1);
    } else {
        Dbf_l->edit();
    }
    m_extraFields->store(*Dbf_l);
    Dbf_l->setValue(u"d_beg"_s, Dbf_s->asDate(u"d_beg"_s));
    Dbf_l->setValue(u"d_end"_s, Dbf_s->asDate(u"d_end"_s));
    Dbf_l->post();
    m_extraOfMain->sync();
    closePanel(RzPanel2, DBGridEh2);
}

void FormPeriods2010::RzBitBtn10Click()
{
    closePanel(RzPanel2, DBGridEh2);
}

} // namespace vorn
