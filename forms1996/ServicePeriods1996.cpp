#include "forms1996/ServicePeriods1996.h"

#include "forms/FormEditorHelpers.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/data/RowWrites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A main period whose conditions go beyond the territorial ones may carry extra rows.
bool hasSpecialCodes(const Dataset& period)
{
    for (const QString& code : {u"us_tr"_s, u"kps"_s, u"its_osn"_s, u"its_ds"_s, u"v_let"_s})
        if (!period.asString(code).isEmpty())
            return true;
    for (const QString& number : {u"par1"_s, u"par2"_s, u"vpar1"_s, u"vpar2"_s, u"vpar3"_s})
        if (period.asFloat(number) != 0)
            return true;
    return false;
}

QList<GridColumn> periodColumns(bool withDates)
{
    QList<GridColumn> columns = {{u"n_zap"_s, u"№"_s, 30}};
    if (withDates)
        columns += {{u"d_beg"_s, u"Начало"_s, 74}, {u"d_end"_s, u"Окончание"_s, 74}};
    columns += {{u"ter_us"_s, u"Терр.усл."_s, 60},
                {u"us_tr"_s, u"Особые условия труда|Код"_s, 60},
                {u"kps"_s, u"Особые условия труда|КПС"_s, 80},
                {u"its_osn"_s, u"Исчисление стахового стажа|Основание"_s, 64},
                {u"par1"_s, u"Исчисление стахового стажа|Доп.свед."_s, 40},
                {u"par2"_s, u"Исчисление стахового стажа|Доп.свед."_s, 40},
                {u"its_ds"_s, u"Исчисление стахового стажа|Доп.свед."_s, 60},
                {u"v_let"_s, u"Условия для досрочной трудовой пенсии|Основание"_s, 64},
                {u"vpar1"_s, u"Условия для досрочной трудовой пенсии|Доп.свед."_s, 40},
                {u"vpar2"_s, u"Условия для досрочной трудовой пенсии|Доп.свед."_s, 40},
                GridColumn::numberColumn(u"vpar3"_s, u"Условия для досрочной трудовой пенсии|Доп.свед."_s, 50, 2)};
    return columns;
}

} // namespace

ServicePeriods1996::ServicePeriods1996(Setup setup)
    : ServicePeriods(setup.window, setup.kind, setup.panelOpen, ExtraDeletion::OnARow)
    , m_setup(std::move(setup))
    , m_wholeMain(new DbfDataset(this))
    , m_wholeExtra(new DbfDataset(this))
{
    buildGrids();
    placeConditionsPanel({.heading = u"Введите данные стажа"_s,
                          .numberLabel = QRect(16, 36, 90, 22),
                          .number = QRect(110, 36, 60, 22),
                          .placeBetween = [this](QFrame* panel) { placeDates(panel); },
                          .conditions = m_setup.conditions});
    RzLabel22 = findComponent<QLabel>(RzPanel2, u"RzPanel2Heading"_s);
    RzLabel22->setObjectName(u"RzLabel22"_s);
    // Here the panel enters a main period's dates too.
    m_fields->bind(u"DBDateTimeEditEh2"_s, u"d_beg"_s);
    m_fields->bind(u"DBDateTimeEditEh3"_s, u"d_end"_s);
}

ServicePeriods1996::~ServicePeriods1996() = default;

void ServicePeriods1996::buildGrids()
{
    QWidget* host = m_setup.gridHost;
    placeLabel(host, u"Основная запись о стаже"_s, QRect(8, 28, 300, 18));
    DBGridEh1 = placeGrid(host, u"DBGridEh1"_s, QRect(8, 46, 650, 170), periodColumns(true), Dbf_s);
    placeLabel(host, u"Дополнительные записи о льготном стаже"_s, QRect(8, 222, 300, 18));
    DBGridEh2 = placeGrid(host, u"DBGridEh2"_s, QRect(8, 240, 650, 150), periodColumns(false), Dbf_l);
    // Three main buttons from the top of the first grid, three extra ones from the second's.
    placeGridButtons(host, [](int index) { return QRect(666, (index < 3 ? 46 : 240) + index % 3 * 34, 106, 30); });
}

void ServicePeriods1996::placeDates(QFrame* p)
{
    placeLabel(p, u"Начало:"_s, QRect(190, 36, 60, 22));
    DBDateTimeEditEh2 = new DateEdit(u"DBDateTimeEditEh2"_s, p);
    DBDateTimeEditEh2->setGeometry(250, 36, 100, 22);
    placeLabel(p, u"Окончание:"_s, QRect(370, 36, 80, 22));
    DBDateTimeEditEh3 = new DateEdit(u"DBDateTimeEditEh3"_s, p);
    DBDateTimeEditEh3->setGeometry(450, 36, 100, 22);
    moveFocusOnEnter(DBDateTimeEditEh2);
    moveFocusOnEnter(DBDateTimeEditEh3);
}

void ServicePeriods1996::open()
{
    openTables();
    // Connected once the table is open: opening moves the cursor before the fields are known.
    connectHandler(Dbf_s, &Dataset::afterScroll, m_setup.window, [this] { setExtraButtons(); });
    if (m_setup.ownerRows)
        m_mainOfOwner = std::make_unique<MasterDetailLink>(*m_setup.ownerRows, [this](const Dataset&) { rangeMain(); });
    rangeMain();
    linkExtraRows(m_setup.codes);
    setExtraButtons();
}

void ServicePeriods1996::close()
{
    m_mainOfOwner.reset();
    m_wholeExtra->close();
    m_wholeMain->close();
    closeTables();
}

void ServicePeriods1996::rangeMain()
{
    const qint64 owner = m_setup.owner();
    Dbf_s->setRange({owner}, {owner});
}

void ServicePeriods1996::setEnabled(bool on)
{
    m_enabled = on;
    ServicePeriods::setEnabled(on);
    setExtraButtons();
}

QWidget* ServicePeriods1996::mainAddButton() const
{
    return m_gridButtons.first();
}

void ServicePeriods1996::openWholeTables()
{
    if (!m_wholeMain->isOpen())
        openBaseTable(*m_wholeMain, m_setup.kind + u"s.dbf"_s);
    if (!m_wholeExtra->isOpen())
        openBaseTable(*m_wholeExtra, m_setup.kind + u"l.dbf"_s);
}

void ServicePeriods1996::deleteAll(qint64 docNumber, RowWrites& writes)
{
    QSet<qint64> mains;
    for (Dbf_s->first(); !Dbf_s->eof(); Dbf_s->next())
        if (Dbf_s->asInteger(u"num_doc"_s) == docNumber)
            mains.insert(Dbf_s->asInteger(u"num_doc2"_s));
    openWholeTables();
    // A main period's number is unique over its table, and its extra rows carry it. The main
    // periods go first: a stop between leaves extra rows that nothing reaches.
    for (DbfDataset* rows : {m_wholeMain, m_wholeExtra})
        for (rows->first(); !rows->eof(); rows->next())
            if (mains.contains(rows->asInteger(u"num_doc2"_s)))
                writes.remove(*rows);
}

void ServicePeriods1996::deleteAll(qint64 docNumber)
{
    RowWrites writes;
    deleteAll(docNumber, writes);
    commitDeletion(writes);
}

void ServicePeriods1996::deleteOwner(qint64 docNumber)
{
    RowWrites writes;
    writes.remove(*m_setup.ownerRows);
    deleteAll(docNumber, writes);
    commitDeletion(writes);
}

void ServicePeriods1996::commitDeletion(RowWrites& writes)
{
    writes.commit();
    rangeMain();
    setExtraButtons();
}

void ServicePeriods1996::setExtraButtons()
{
    const bool special = m_enabled && hasCurrentRow(*Dbf_s) && hasSpecialCodes(*Dbf_s);
    for (Button* b : m_gridButtons.mid(3))
        b->setEnabled(special);
}

void ServicePeriods1996::mainRemoved()
{
    setExtraButtons();
}

void ServicePeriods1996::openPeriodPanel(Target target, bool adding)
{
    m_target = target;
    m_adding = adding;
    const bool main = target == Target::Main;
    DBDateTimeEditEh2->setEnabled(main);
    DBDateTimeEditEh3->setEnabled(main);
    m_conditions->runChangeRules();
    showPanel(RzPanel2, main ? static_cast<QWidget*>(DBDateTimeEditEh2) : m_conditions->firstControl());
}

void ServicePeriods1996::closePeriodPanel()
{
    closePanel(RzPanel2, m_target == Target::Main ? DBGridEh1 : DBGridEh2);
}

// Leaves the cursor on the last main period.
void ServicePeriods1996::proposeMainDates(qint64 number)
{
    DBDateTimeEditEh2->setDate({});
    DBDateTimeEditEh3->setDate({});
    const bool follows = number > 1 && Dbf_s->asDate(u"d_end"_s).isValid();
    if (!m_setup.reportingYear) {
        if (follows)
            DBDateTimeEditEh2->setDate(Dbf_s->asDate(u"d_end"_s).addDays(1));
        return;
    }
    // Within the reporting year: the whole year, or from the day after the last period.
    const int year = m_setup.reportingYear();
    const QDate yearEnd(year, 12, 31);
    QDate begin(year, 1, 1);
    if (number > 1) {
        const QDate next = follows ? Dbf_s->asDate(u"d_end"_s).addDays(1) : QDate();
        begin = next.isValid() && next.year() == year ? next : yearEnd;
    }
    DBDateTimeEditEh2->setDate(begin);
    DBDateTimeEditEh3->setDate(yearEnd);
}

void ServicePeriods1996::RzBitBtn3Click()
{
    if (m_setup.mayAddMain && !m_setup.mayAddMain())
        return;
    m_conditions->clear();
    const qint64 number = nextRowNumber(*Dbf_s);
    RzSpinEdit18->setValue(double(number));
    proposeMainDates(number);
    RzLabel22->setText(u"Введите данные основного стажа"_s);
    openPeriodPanel(Target::Main, true);
}

void ServicePeriods1996::RzBitBtn4Click()
{
    if (!m_enabled || !hasCurrentRow(*Dbf_s))
        return;
    m_fields->load(*Dbf_s);
    openPeriodPanel(Target::Main, false);
}

void ServicePeriods1996::RzBitBtn6Click()
{
    if (!hasCurrentRow(*Dbf_s))
        return;
    m_conditions->clear();
    DBDateTimeEditEh2->setDate(Dbf_s->asDate(u"d_beg"_s));
    DBDateTimeEditEh3->setDate(Dbf_s->asDate(u"d_end"_s));
    RzSpinEdit18->setValue(double(nextRowNumber(*Dbf_l)));
    RzLabel22->setText(u"Введите данные дополнительного льготного стажа"_s);
    openPeriodPanel(Target::Extra, true);
}

void ServicePeriods1996::RzBitBtn7Click()
{
    if (!m_enabled || !hasCurrentRow(*Dbf_l))
        return;
    m_fields->load(*Dbf_l);
    openPeriodPanel(Target::Extra, false);
}

void ServicePeriods1996::RzBitBtn10Click()
{
    closePeriodPanel();
}

QString ServicePeriods1996::startRefusal(int year) const
{
    const QDate begin = DBDateTimeEditEh2->date();
    const QString code = m_setup.startRule == Setup::StartRule::ByAdditionalCode ? m_conditions->additionalCode()
                                                                                  : QString();
    if (code == u"ДОГОВОР"_s)
        return begin.year() == year - 1 ? QString()
                                        : u"Поскольку Вы указали \"ДОГОВОР\", то\rДата начала периода должна быть в "
                                          u"пределах\rот 1 января до 31 декабря, предшествующего\rрасчетному периоду."_s;
    if (code == u"УВПЕРИОД"_s)
        return begin >= QDate(year - 1, 12, 1) && begin <= QDate(year - 1, 12, 31)
                   ? QString()
                   : u"Поскольку Вы указали \"УВПЕРИОД\", то\rДата начала периода должна быть в пределах\rот 1 "
                     u"декабря до 31 декабря, предшествующего\rрасчетному периоду."_s;
    return begin.year() == year ? QString()
                                : u"Дата начала периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s;
}

bool ServicePeriods1996::checkDatesInYear()
{
    const int year = m_setup.reportingYear();
    if (const QString refusal = startRefusal(year); !refusal.isEmpty())
        return refuse(refusal, DBDateTimeEditEh2);
    if (DBDateTimeEditEh3->date().year() != year)
        return refuse(u"Дата окончания периода\rдолжна быть в пределах\rвыбранного отчетного периода."_s,
                      DBDateTimeEditEh3);
    return true;
}

bool ServicePeriods1996::check()
{
    if (!dateGiven(DBDateTimeEditEh2, u"Дата начала периода\rдолжна быть указана."_s)
        || !dateGiven(DBDateTimeEditEh3, u"Дата окончания периода\rдолжна быть указана."_s))
        return false;
    if (m_setup.reportingYear && !checkDatesInYear())
        return false;
    if (m_setup.reversedRefused && DBDateTimeEditEh2->date() > DBDateTimeEditEh3->date())
        return refuse(u"Дата конца периода\rдолжна быть больше\rдаты начала периода."_s, DBDateTimeEditEh2);
    if (m_target == Target::Main)
        return mainPeriodFits(m_setup.owner(), RzSpinEdit18, DBDateTimeEditEh2, DBDateTimeEditEh3,
                              u"Дата начала периода должна быть\rбольше даты конца предыдущего периода."_s);
    return extraNumberFree();
}

void ServicePeriods1996::RzBitBtn9Click()
{
    m_conditions->Combo_DolgnExit();
    if (!check())
        return;
    if (m_target == Target::Main)
        writeMain();
    else
        writeExtraRow(m_setup.stamp, false);
    setExtraButtons();
    closePeriodPanel();
}

void ServicePeriods1996::writeMain()
{
    if (m_adding) {
        const qint64 id = nextMainId();
        Dbf_s->append();
        m_setup.stamp(*Dbf_s);
        Dbf_s->setValue(u"num_doc2"_s, id);
    } else {
        Dbf_s->edit();
    }
    m_fields->store(*Dbf_s);
    Dbf_s->post();
    followMainDates();
}

} // namespace vorn
