#include "forms2010/FormPeriods2010.h"

#include "forms/FormEditorHelpers.h"
#include "forms/ServiceConditions.h"
#include "forms2010/ReportingPeriods2010.h"
#include "foundation/kit/Picking.h"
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
#include "foundation/kit/Placing.h"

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

// The first and last day proposed for a main period of the governing period.
std::optional<PeriodBounds> proposedBounds(const FormPeriods2010::Governing& governing)
{
    return reportingDays(governing.year, governing.code);
}

} // namespace

FormPeriods2010::FormPeriods2010(Editor editor)
    : ServicePeriods(editor.window, editor.kind, editor.panelOpen, ExtraDeletion::AskFirst)
    , m_editor(std::move(editor))
{
    buildGrids();
    buildMainPanel();
    WorkingWindow* window = m_editor.window;
    // A preferential row shows its number and conditions; its dates are its main period's.
    placeConditionsPanel({.heading = u"Введите данные льготных условий"_s,
                          .numberLabel = QRect(16, 36, 60, 22),
                          .number = QRect(80, 36, 60, 22),
                          .placeBetween =
                              [this](QFrame* panel) {
                                  RzLabel24 = placeLabel(panel, u"Период стажа:"_s, QRect(160, 36, 400, 22));
                                  RzLabel24->setObjectName(u"RzLabel24"_s);
                              },
                          .conditions = {.positionBook = u"dolgn.dbf"_s,
                                         .pickPosition = [window] { openPicker<TfDolgn>(window); },
                                         .positionLength = 100,
                                         .upperCasePosition = true,
                                         .serviceFirstMaximum = 99999,
                                         .serviceFirstWidth = 70}});
}

FormPeriods2010::~FormPeriods2010() = default;

void FormPeriods2010::buildGrids()
{
    QWidget* page = m_editor.page;
    DBGridEh1 = placeGrid(page, u"DBGridEh1"_s, QRect(6, 6, 212, 330),
                          {{u"n_zap"_s, u"Основная запись о стаже|№"_s, 26},
                           {u"d_beg"_s, u"Основная запись о стаже|Начало"_s, 76},
                           {u"d_end"_s, u"Основная запись о стаже|Окончание"_s, 76}},
                          Dbf_s);
    DBGridEh2 = placeGrid(page, u"DBGridEh2"_s, QRect(224, 6, 556, 330), extraColumns(), Dbf_l);
    // A row under the grids: three main buttons, then three preferential ones.
    placeGridButtons(page, [](int index) { return QRect((index < 3 ? 6 : 360) + index % 3 * 104, 344, 100, 30); });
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

void FormPeriods2010::open()
{
    const qint64 form = m_editor.docNumber();
    openTables();
    Dbf_s->setRange({form}, {form});
    linkExtraRows(codesInForce);
}

void FormPeriods2010::close()
{
    m_removedExtra.reset();
    m_removedMain.reset();
    closeTables();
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
        // A main period goes before its preferential rows.
        writes.remove(*m_removedMain);
        m_removedExtra->setRange({main}, {main});
        for (; !m_removedExtra->eof(); m_removedExtra->next())
            writes.remove(*m_removedExtra);
    }
    // The writes find each row again by its bookmark: every preferential row must be in view.
    m_removedExtra->cancelRange();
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

bool FormPeriods2010::checkMain()
{
    if (!dateGiven(DBDateTimeEditEh2, u"Дата начала периода\rдолжна быть указана."_s)
        || !dateGiven(DBDateTimeEditEh3, u"Дата окончания периода\rдолжна быть указана."_s))
        return false;
    const QDate begin = DBDateTimeEditEh2->date();
    const QDate end = DBDateTimeEditEh3->date();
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
    return mainPeriodFits(m_editor.docNumber(), RzSpinEdit19, DBDateTimeEditEh2, DBDateTimeEditEh3,
                          u"Дата начала периода должна быть\rбольше даты окончания предыдущего периода."_s);
}

void FormPeriods2010::writeMain()
{
    if (m_adding) {
        const qint64 id = nextMainId();
        Dbf_s->append();
        Dbf_s->setValue(u"num_doc"_s, m_editor.docNumber());
        Dbf_s->setValue(u"num_doc2"_s, id);
    } else {
        Dbf_s->edit();
    }
    Dbf_s->setValue(u"n_zap"_s, qint64(RzSpinEdit19->value()));
    Dbf_s->setValue(u"d_beg"_s, DBDateTimeEditEh2->writtenDate());
    Dbf_s->setValue(u"d_end"_s, DBDateTimeEditEh3->writtenDate());
    Dbf_s->post();
    m_extraOfMain->sync();
    followMainDates();
}

void FormPeriods2010::RzBitBtn11Click()
{
    if (!checkMain())
        return;
    writeMain();
    closePanel(RzPanel3, DBGridEh1);
    m_editor.mainChanged();
}

void FormPeriods2010::mainRemoved()
{
    m_editor.mainChanged();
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
    m_fields->clear();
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
    m_fields->load(*Dbf_l);
    m_conditions->runChangeRules();
    setExtraLabel();
    m_adding = false;
    showPanel(RzPanel2, m_conditions->firstControl());
}

void FormPeriods2010::RzBitBtn9Click()
{
    m_conditions->Combo_DolgnExit();
    if (!extraNumberFree())
        return;
    writeExtraRow([this](Dataset& row) { row.setValue(u"num_doc"_s, m_editor.docNumber()); }, true);
    closePanel(RzPanel2, DBGridEh2);
}

void FormPeriods2010::RzBitBtn10Click()
{
    closePanel(RzPanel2, DBGridEh2);
}

} // namespace vorn
