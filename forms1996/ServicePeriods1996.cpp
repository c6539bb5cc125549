#include "forms1996/ServicePeriods1996.h"

#include "forms1996/EditorParts.h"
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

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The fields a period row shares with the panel besides its conditions.
const std::pair<const char*, const char*> kPeriodFields[] = {
    {"RzSpinEdit18", "n_zap"}, {"DBDateTimeEditEh2", "d_beg"}, {"DBDateTimeEditEh3", "d_end"}};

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
    : QObject(setup.window)
    , Dbf_s(new DbfDataset(setup.window))
    , Dbf_l(new DbfDataset(setup.window))
    , m_setup(std::move(setup))
    , m_wholeMain(new DbfDataset(this))
    , m_wholeExtra(new DbfDataset(this))
{
    Dbf_s->setObjectName(u"Dbf_s"_s);
    Dbf_l->setObjectName(u"Dbf_l"_s);
    buildGrids();
    buildPeriodPanel();
    m_fields = std::make_unique<FieldBinding>(m_setup.window);
    for (const auto& [control, field] : kPeriodFields)
        m_fields->bind(QString::fromLatin1(control), QString::fromLatin1(field));
    m_conditions->bind(*m_fields);
}

ServicePeriods1996::~ServicePeriods1996() = default;

void ServicePeriods1996::buildGrids()
{
    QWidget* host = m_setup.gridHost;
    placeLabel(host, u"Основная запись о стаже"_s, QRect(8, 28, 300, 18));
    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, host);
    DBGridEh1->setGeometry(8, 46, 650, 170);
    DBGridEh1->setColumns(periodColumns(true));
    DBGridEh1->setDataset(Dbf_s);
    placeLabel(host, u"Дополнительные записи о льготном стаже"_s, QRect(8, 222, 300, 18));
    DBGridEh2 = new DataGrid(u"DBGridEh2"_s, host);
    DBGridEh2->setGeometry(8, 240, 650, 150);
    DBGridEh2->setColumns(periodColumns(false));
    DBGridEh2->setDataset(Dbf_l);

    const auto button = [this, host](const QString& name, const QString& caption, int top,
                                     void (ServicePeriods1996::*handler)()) {
        Button* b = placeButton(host, name, caption, QRect(666, top, 106, 30));
        connectHandler(b, &QPushButton::clicked, m_setup.window, [this, handler] { (this->*handler)(); });
        return b;
    };
    m_mainButtons = {button(u"RzBitBtn3"_s, u"Добавить"_s, 46, &ServicePeriods1996::RzBitBtn3Click),
                     button(u"RzBitBtn4"_s, u"Изменить"_s, 80, &ServicePeriods1996::RzBitBtn4Click),
                     button(u"RzBitBtn5"_s, u"Удалить"_s, 114, &ServicePeriods1996::RzBitBtn5Click)};
    m_extraButtons = {button(u"RzBitBtn6"_s, u"Добавить"_s, 240, &ServicePeriods1996::RzBitBtn6Click),
                      button(u"RzBitBtn7"_s, u"Изменить"_s, 274, &ServicePeriods1996::RzBitBtn7Click),
                      button(u"RzBitBtn8"_s, u"Удалить"_s, 308, &ServicePeriods1996::RzBitBtn8Click)};
    connectHandler(DBGridEh1, &DataGrid::rowActivated, m_setup.window, [this] { RzBitBtn4Click(); });
    connectHandler(DBGridEh2, &DataGrid::rowActivated, m_setup.window, [this] { RzBitBtn7Click(); });
}

void ServicePeriods1996::buildPeriodPanel()
{
    RzPanel2 = placePanel(m_setup.window, u"RzPanel2"_s, QString(), QRect(10, 24, 780, 440));
    RzLabel22 = findComponent<QLabel>(RzPanel2, u"RzPanel2Heading"_s);
    RzLabel22->setObjectName(u"RzLabel22"_s);
    RzLabel22->setText(u"Введите данные стажа"_s);
    QFrame* p = RzPanel2;

    placeLabel(p, u"Номер:"_s, QRect(16, 36, 90, 22));
    RzSpinEdit18 = placeNumber(p, u"RzSpinEdit18"_s, QRect(110, 36, 60, 22), 99);
    RzSpinEdit18->setRange(1, 99);
    placeLabel(p, u"Начало:"_s, QRect(190, 36, 60, 22));
    DBDateTimeEditEh2 = new DateEdit(u"DBDateTimeEditEh2"_s, p);
    DBDateTimeEditEh2->setGeometry(250, 36, 100, 22);
    placeLabel(p, u"Окончание:"_s, QRect(370, 36, 80, 22));
    DBDateTimeEditEh3 = new DateEdit(u"DBDateTimeEditEh3"_s, p);
    DBDateTimeEditEh3->setGeometry(450, 36, 100, 22);
    moveFocusOnEnter(DBDateTimeEditEh2);
    moveFocusOnEnter(DBDateTimeEditEh3);

    m_conditions = new ServiceConditions(m_setup.window, p, m_setup.conditions);

    auto* accept = placeButton(p, u"RzBitBtn9"_s, u"Принять"_s, QRect(500, 400, 130, 30));
    auto* cancel = placeButton(p, u"RzBitBtn10"_s, u"Отменить"_s, QRect(640, 400, 130, 30));
    connectHandler(accept, &QPushButton::clicked, m_setup.window, [this] { RzBitBtn9Click(); });
    connectHandler(cancel, &QPushButton::clicked, m_setup.window, [this] { RzBitBtn10Click(); });
}

void ServicePeriods1996::open()
{
    openBaseTable(*Dbf_s, m_setup.kind + u"s.dbf"_s, u"num_nzap"_s);
    openBaseTable(*Dbf_l, m_setup.kind + u"l.dbf"_s, u"num_nzap"_s);
    // Connected once the table is open: opening moves the cursor before the fields are known.
    connectHandler(Dbf_s, &Dataset::afterScroll, m_setup.window, [this] { setExtraButtons(); });
    if (m_setup.ownerRows)
        m_mainOfOwner = std::make_unique<MasterDetailLink>(*m_setup.ownerRows, [this](const Dataset&) { rangeMain(); });
    rangeMain();
    m_extraOfMain = std::make_unique<MasterDetailLink>(*Dbf_s, QStringList{u"num_doc2"_s}, *Dbf_l);
    m_conditions->open(m_setup.codes);
    setExtraButtons();
}

void ServicePeriods1996::close()
{
    m_extraOfMain.reset();
    m_mainOfOwner.reset();
    m_conditions->close();
    m_wholeExtra->close();
    m_wholeMain->close();
    Dbf_l->close();
    Dbf_s->close();
}

void ServicePeriods1996::rangeMain()
{
    const qint64 owner = m_setup.owner();
    Dbf_s->setRange({owner}, {owner});
}

void ServicePeriods1996::setEnabled(bool on)
{
    m_enabled = on;
    for (QWidget* w : std::initializer_list<QWidget*>{DBGridEh1, DBGridEh2})
        w->setEnabled(on);
    for (Button* b : m_mainButtons)
        b->setEnabled(on);
    setExtraButtons();
}

bool ServicePeriods1996::hasMainPeriod() const
{
    return Dbf_s->isOpen() && !Dbf_s->isEmpty();
}

QWidget* ServicePeriods1996::mainAddButton() const
{
    return m_mainButtons.first();
}

// The extra rows of the current main period; Dbf_l holds only them.
void ServicePeriods1996::removeExtraRows()
{
    while (!Dbf_l->isEmpty()) {
        Dbf_l->first();
        Dbf_l->remove();
    }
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
    // A main period's number is unique over its table, and its extra rows carry it.
    for (DbfDataset* rows : {m_wholeExtra, m_wholeMain})
        for (rows->first(); !rows->eof(); rows->next())
            if (mains.contains(rows->asInteger(u"num_doc2"_s)))
                writes.remove(*rows);
}

void ServicePeriods1996::deleteAll(qint64 docNumber)
{
    RowWrites writes;
    deleteAll(docNumber, writes);
    writes.commit();
    rangeMain();
    setExtraButtons();
}

void ServicePeriods1996::setExtraButtons()
{
    const bool special = m_enabled && hasCurrentRow(*Dbf_s) && hasSpecialCodes(*Dbf_s);
    for (Button* b : m_extraButtons)
        b->setEnabled(special);
}

void ServicePeriods1996::openPeriodPanel(Target target, bool adding)
{
    m_target = target;
    m_adding = adding;
    const bool main = target == Target::Main;
    DBDateTimeEditEh2->setEnabled(main);
    DBDateTimeEditEh3->setEnabled(main);
    m_conditions->runChangeRules();
    m_setup.panelOpen(true);
    RzPanel2->show();
    RzPanel2->raise();
    if (main)
        DBDateTimeEditEh2->setFocus();
    else
        m_conditions->firstControl()->setFocus();
}

void ServicePeriods1996::closePeriodPanel()
{
    RzPanel2->hide();
    m_setup.panelOpen(false);
    if (m_target == Target::Main)
        DBGridEh1->setFocus();
    else
        DBGridEh2->setFocus();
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

void ServicePeriods1996::RzBitBtn5Click()
{
    if (!hasCurrentRow(*Dbf_s))
        return;
    if (!confirm(u"Вы действительно хотите\rудалить основной и его\rдополнительный стаж?"_s))
        return;
    removeExtraRows();
    Dbf_s->remove();
    setExtraButtons();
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

void ServicePeriods1996::RzBitBtn8Click()
{
    if (!hasCurrentRow(*Dbf_l))
        return;
    if (confirm(u"Вы действительно хотите\rудалить дополнительный стаж?"_s))
        Dbf_l->remove();
}

void ServicePeriods1996::RzBitBtn10Click()
{
    closePeriodPanel();
}

bool ServicePeriods1996::refuse(const QString& message, QWidget* control)
{
    warn(message);
    if (control->isEnabled())
        control->setFocus();
    return false;
}

// Whether another row of the owner has the number; the row being edited does not count,
// a renumbering onto a number in use is refused like a new row.
bool ServicePeriods1996::numberTaken(Dataset& rows, qint64 owner, int number, bool adding) const
{
    const Dataset::Bookmark here = rows.bookmark();
    const bool taken = rows.findKey({owner, number}) && (adding || rows.bookmark() != here);
    rows.gotoBookmark(here);
    return taken;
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
    if (DBDateTimeEditEh2->isEmpty())
        return refuse(u"Дата начала периода\rдолжна быть указана."_s, DBDateTimeEditEh2);
    if (DBDateTimeEditEh3->isEmpty())
        return refuse(u"Дата окончания периода\rдолжна быть указана."_s, DBDateTimeEditEh3);
    if (m_setup.reportingYear && !checkDatesInYear())
        return false;
    const int number = int(RzSpinEdit18->value());
    if (m_target == Target::Main) {
        const qint64 owner = m_setup.owner();
        if (numberTaken(*Dbf_s, owner, number, m_adding))
            return refuse(u"Номер записи основного\rпериода стажа уже существует."_s, RzSpinEdit18);
        if (number > 1) {
            const Dataset::Bookmark here = Dbf_s->bookmark();
            const bool follows = !Dbf_s->findKey({owner, number - 1})
                                 || DBDateTimeEditEh2->date() > Dbf_s->asDate(u"d_end"_s);
            Dbf_s->gotoBookmark(here);
            if (!follows)
                return refuse(u"Дата начала периода должна быть\rбольше даты конца предыдущего периода."_s,
                              DBDateTimeEditEh2);
        }
        return true;
    }
    if (numberTaken(*Dbf_l, Dbf_s->asInteger(u"num_doc2"_s), number, m_adding))
        return refuse(u"Номер записи дополнительного льготного\rпериода стажа уже существует."_s, RzSpinEdit18);
    return true;
}

void ServicePeriods1996::RzBitBtn9Click()
{
    m_conditions->Combo_DolgnExit();
    if (!check())
        return;
    if (m_target == Target::Main)
        writeMain();
    else
        writeExtra();
    setExtraButtons();
    closePeriodPanel();
}

void ServicePeriods1996::writeMain()
{
    if (m_adding) {
        DbfDataset ids;
        openBaseTable(ids, m_setup.kind + u"s.dbf"_s, u"num_doc2"_s);
        ids.last();
        const qint64 id = ids.isEmpty() ? 1 : ids.asInteger(u"num_doc2"_s) + 1;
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

// An extra row keeps the dates of its main period.
void ServicePeriods1996::followMainDates()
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

void ServicePeriods1996::writeExtra()
{
    if (m_adding) {
        Dbf_l->append();
        m_setup.stamp(*Dbf_l);
        Dbf_l->setValue(u"num_doc2"_s, Dbf_s->asInteger(u"num_doc2"_s));
        Dbf_l->setValue(u"dop_stag"_s, 1);
    } else {
        Dbf_l->edit();
    }
    m_fields->store(*Dbf_l);
    Dbf_l->post();
    m_extraOfMain->sync();
}

} // namespace vorn
