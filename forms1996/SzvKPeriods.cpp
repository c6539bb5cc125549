#include "forms1996/SzvKPeriods.h"

#include "forms1996/EditorParts.h"
#include "forms1996/ServiceConditions.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/BookNames.h"
#include "refbooks/Dolgn_k.h"
#include "shell/boxes/Boxes.h"
#include "shell/kit/BaseTables.h"

#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The fields a period row shares with the panel besides its conditions.
const std::pair<const char*, const char*> kPeriodFields[] = {
    {"RzSpinEdit18", "n_zap"}, {"DBDateTimeEditEh2", "d_beg"}, {"DBDateTimeEditEh3", "d_end"}};

// A main period whose conditions go beyond the territorial ones may carry extra periods.
bool hasSpecialConditions(const Dataset& period)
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
                {u"par1"_s, u"Исчисление стахового стажа|Пар.1"_s, 40},
                {u"par2"_s, u"Исчисление стахового стажа|Пар.2"_s, 40},
                {u"its_ds"_s, u"Исчисление стахового стажа|Доп.свед."_s, 60},
                {u"v_let"_s, u"Условия для досрочной трудовой пенсии|Основание"_s, 64},
                {u"vpar1"_s, u"Условия для досрочной трудовой пенсии|Пар.1"_s, 40},
                {u"vpar2"_s, u"Условия для досрочной трудовой пенсии|Пар.2"_s, 40},
                GridColumn::numberColumn(u"vpar3"_s, u"Условия для досрочной трудовой пенсии|Доп.свед."_s, 50, 2)};
    return columns;
}

} // namespace

SzvKPeriods::SzvKPeriods(Editor editor)
    : QObject(editor.window)
    , Dbf_s(new DbfDataset(editor.window))
    , Dbf_l(new DbfDataset(editor.window))
    , m_editor(std::move(editor))
{
    Dbf_s->setObjectName(u"Dbf_s"_s);
    Dbf_l->setObjectName(u"Dbf_l"_s);
    buildPeriodsPanel();
    buildPeriodPanel();
    m_fields = std::make_unique<FieldBinding>(m_editor.window);
    for (const auto& [control, field] : kPeriodFields)
        m_fields->bind(QString::fromLatin1(control), QString::fromLatin1(field));
    m_conditions->bind(*m_fields);
}

SzvKPeriods::~SzvKPeriods() = default;

void SzvKPeriods::buildPeriodsPanel()
{
    QWidget* page = m_editor.page;
    RzPanel3 = placePanel(page, u"RzPanel3"_s, u"Введите стаж в выбранной организации"_s, QRect(0, 0, 780, 400));
    placeLabel(RzPanel3, u"Основная запись о стаже"_s, QRect(8, 28, 300, 18));
    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, RzPanel3);
    DBGridEh1->setGeometry(8, 46, 650, 170);
    DBGridEh1->setColumns(periodColumns(true));
    DBGridEh1->setDataset(Dbf_s);
    placeLabel(RzPanel3, u"Дополнительные записи о льготном стаже"_s, QRect(8, 222, 300, 18));
    DBGridEh2 = new DataGrid(u"DBGridEh2"_s, RzPanel3);
    DBGridEh2->setGeometry(8, 240, 650, 150);
    DBGridEh2->setColumns(periodColumns(false));
    DBGridEh2->setDataset(Dbf_l);

    const auto button = [this](const QString& name, const QString& caption, int top, void (SzvKPeriods::*handler)()) {
        Button* b = placeButton(RzPanel3, name, caption, QRect(666, top, 106, 30));
        connectHandler(b, &QPushButton::clicked, m_editor.window, [this, handler] { (this->*handler)(); });
        return b;
    };
    RzBitBtn3 = button(u"RzBitBtn3"_s, u"Добавить"_s, 46, &SzvKPeriods::RzBitBtn3Click);
    button(u"RzBitBtn4"_s, u"Изменить"_s, 80, &SzvKPeriods::RzBitBtn4Click);
    button(u"RzBitBtn5"_s, u"Удалить"_s, 114, &SzvKPeriods::RzBitBtn5Click);
    RzBitBtn6 = button(u"RzBitBtn6"_s, u"Добавить"_s, 240, &SzvKPeriods::RzBitBtn6Click);
    RzBitBtn7 = button(u"RzBitBtn7"_s, u"Изменить"_s, 274, &SzvKPeriods::RzBitBtn7Click);
    RzBitBtn8 = button(u"RzBitBtn8"_s, u"Удалить"_s, 308, &SzvKPeriods::RzBitBtn8Click);
    button(u"RzBitBtn12"_s, u"Выход"_s, 360, &SzvKPeriods::RzBitBtn12Click);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, m_editor.window, [this] { RzBitBtn4Click(); });
    connectHandler(DBGridEh2, &DataGrid::rowActivated, m_editor.window, [this] { RzBitBtn7Click(); });
}

void SzvKPeriods::buildPeriodPanel()
{
    RzPanel2 = placePanel(m_editor.window, u"RzPanel2"_s, QString(), QRect(10, 24, 780, 440));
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

    WorkingWindow* window = m_editor.window;
    m_conditions = new ServiceConditions(window, p,
                                         {.positionBook = u"dolgn_k.dbf"_s,
                                          .pickPosition = [window] { childWindow<TfDolgn_k>(window)->show(); },
                                          .positionLength = 50,
                                          .upperCasePosition = false,
                                          .serviceFirstMaximum = 99,
                                          .serviceFirstWidth = 60});

    auto* accept = placeButton(p, u"RzBitBtn9"_s, u"Принять"_s, QRect(500, 400, 130, 30));
    auto* cancel = placeButton(p, u"RzBitBtn10"_s, u"Отменить"_s, QRect(640, 400, 130, 30));
    connectHandler(accept, &QPushButton::clicked, m_editor.window, [this] { RzBitBtn9Click(); });
    connectHandler(cancel, &QPushButton::clicked, m_editor.window, [this] { RzBitBtn10Click(); });
}

void SzvKPeriods::open()
{
    openBaseTable(*Dbf_s, u"szvks.dbf"_s, u"num_nzap"_s);
    openBaseTable(*Dbf_l, u"szvkl.dbf"_s, u"num_nzap"_s);
    // Connected once the table is open: opening moves the cursor before the fields are known.
    connectHandler(Dbf_s, &Dataset::afterScroll, m_editor.window, [this] { setExtraButtons(); });
    m_mainOfOrganisation =
        std::make_unique<MasterDetailLink>(*m_editor.organisations, QStringList{u"num_org"_s}, *Dbf_s);
    m_extraOfMain = std::make_unique<MasterDetailLink>(*Dbf_s, QStringList{u"num_doc2"_s}, *Dbf_l);

    // The territorial conditions of every year; the other codes as they stood before 2002.
    m_conditions->open([](const QString& book) { return bookCodes(book, book != u"ter_us.dbf"_s); });
    setExtraButtons();
}

void SzvKPeriods::showPanel()
{
    RzPanel3->setGeometry(m_editor.page->rect());
    RzPanel3->show();
    RzPanel3->raise();
    DBGridEh1->setFocus();
}

// The extra periods of the current main period; Dbf_l holds only them.
void SzvKPeriods::removeExtraPeriods()
{
    while (!Dbf_l->isEmpty()) {
        Dbf_l->first();
        Dbf_l->remove();
    }
}

void SzvKPeriods::deleteOrganisationPeriods(qint64 record)
{
    Dbf_s->first();
    while (!Dbf_s->eof()) {
        removeExtraPeriods();
        if (Dbf_s->asInteger(u"num_doc"_s) == record)
            Dbf_s->remove();
        else
            Dbf_s->next();
    }
}

bool SzvKPeriods::panelVisible() const
{
    return RzPanel3->isVisible();
}

void SzvKPeriods::setExtraButtons()
{
    const bool special = hasCurrentRow(*Dbf_s) && hasSpecialConditions(*Dbf_s);
    for (Button* b : {RzBitBtn6, RzBitBtn7, RzBitBtn8})
        b->setEnabled(special);
}

void SzvKPeriods::openPeriodPanel(Target target, bool adding)
{
    m_target = target;
    m_adding = adding;
    const bool main = target == Target::Main;
    DBDateTimeEditEh2->setEnabled(main);
    DBDateTimeEditEh3->setEnabled(main);
    m_conditions->runChangeRules();
    m_editor.panelOpen(true);
    RzPanel2->show();
    RzPanel2->raise();
    if (main)
        DBDateTimeEditEh2->setFocus();
    else
        m_conditions->firstControl()->setFocus();
}

void SzvKPeriods::closePeriodPanel()
{
    RzPanel2->hide();
    m_editor.panelOpen(false);
    if (m_target == Target::Main)
        DBGridEh1->setFocus();
    else
        DBGridEh2->setFocus();
}

void SzvKPeriods::RzBitBtn3Click()
{
    m_conditions->clear();
    DBDateTimeEditEh2->setDate({});
    DBDateTimeEditEh3->setDate({});
    RzSpinEdit18->setValue(double(nextRowNumber(*Dbf_s)));
    if (hasCurrentRow(*Dbf_s) && Dbf_s->asDate(u"d_end"_s).isValid())
        DBDateTimeEditEh2->setDate(Dbf_s->asDate(u"d_end"_s).addDays(1));
    RzLabel22->setText(u"Введите данные основного стажа"_s);
    openPeriodPanel(Target::Main, true);
}

void SzvKPeriods::RzBitBtn4Click()
{
    if (!hasCurrentRow(*Dbf_s))
        return;
    m_fields->load(*Dbf_s);
    openPeriodPanel(Target::Main, false);
}

void SzvKPeriods::RzBitBtn5Click()
{
    if (!hasCurrentRow(*Dbf_s))
        return;
    if (!confirm(u"Вы действительно хотите\rудалить основной и его\rдополнительный стаж?"_s))
        return;
    removeExtraPeriods();
    Dbf_s->remove();
    setExtraButtons();
}

void SzvKPeriods::RzBitBtn6Click()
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

void SzvKPeriods::RzBitBtn7Click()
{
    if (!hasCurrentRow(*Dbf_l))
        return;
    m_fields->load(*Dbf_l);
    openPeriodPanel(Target::Extra, false);
}

void SzvKPeriods::RzBitBtn8Click()
{
    if (!hasCurrentRow(*Dbf_l))
        return;
    if (confirm(u"Вы действительно хотите\rудалить дополнительный стаж?"_s))
        Dbf_l->remove();
}

void SzvKPeriods::RzBitBtn10Click()
{
    closePeriodPanel();
}

bool SzvKPeriods::refuse(const QString& message, QWidget* control)
{
    warn(message);
    if (control->isEnabled())
        control->setFocus();
    return false;
}

bool SzvKPeriods::numberTaken(Dataset& rows, qint64 owner, int number, qint64 edited) const
{
    const Dataset::Bookmark here = rows.bookmark();
    const bool taken = rows.findKey({owner, number}) && rows.bookmark() != edited;
    rows.gotoBookmark(here);
    return taken;
}

bool SzvKPeriods::check()
{
    if (DBDateTimeEditEh2->isEmpty())
        return refuse(u"Дата начала периода\rдолжна быть указана."_s, DBDateTimeEditEh2);
    if (DBDateTimeEditEh3->isEmpty())
        return refuse(u"Дата окончания периода\rдолжна быть указана."_s, DBDateTimeEditEh3);
    const int number = int(RzSpinEdit18->value());
    if (m_target == Target::Main) {
        const qint64 organisation = m_editor.organisations->asInteger(u"num_org"_s);
        const qint64 edited = m_adding ? 0 : Dbf_s->bookmark();
        if (numberTaken(*Dbf_s, organisation, number, edited))
            return refuse(u"Номер записи основного\rпериода стажа уже существует."_s, RzSpinEdit18);
        if (number > 1) {
            const Dataset::Bookmark here = Dbf_s->bookmark();
            const bool follows = !Dbf_s->findKey({organisation, number - 1})
                                 || DBDateTimeEditEh2->date() > Dbf_s->asDate(u"d_end"_s);
            Dbf_s->gotoBookmark(here);
            if (!follows)
                return refuse(u"Дата начала периода должна быть\rбольше даты конца предыдущего периода."_s,
                              DBDateTimeEditEh2);
        }
        return true;
    }
    const qint64 main = Dbf_s->asInteger(u"num_doc2"_s);
    const qint64 edited = m_adding ? 0 : Dbf_l->bookmark();
    if (numberTaken(*Dbf_l, main, number, edited))
        return refuse(u"Номер записи дополнительного льготного\rпериода стажа уже существует."_s, RzSpinEdit18);
    return true;
}

void SzvKPeriods::RzBitBtn9Click()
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

void SzvKPeriods::writeMain()
{
    if (m_adding) {
        DbfDataset ids;
        openBaseTable(ids, u"szvks.dbf"_s, u"num_doc2"_s);
        ids.last();
        const qint64 id = ids.isEmpty() ? 1 : ids.asInteger(u"num_doc2"_s) + 1;
        Dbf_s->append();
        Dbf_s->setValue(u"num_doc"_s, m_editor.docNumber());
        Dbf_s->setValue(u"num_org"_s, m_editor.organisations->asInteger(u"num_org"_s));
        Dbf_s->setValue(u"num_doc2"_s, id);
    } else {
        Dbf_s->edit();
    }
    m_fields->store(*Dbf_s);
    Dbf_s->post();
    followMainDates();
}

// An extra period keeps the dates of its main period.
void SzvKPeriods::followMainDates()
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

void SzvKPeriods::writeExtra()
{
    if (m_adding) {
        Dbf_l->append();
        Dbf_l->setValue(u"num_doc"_s, m_editor.docNumber());
        Dbf_l->setValue(u"num_org"_s, m_editor.organisations->asInteger(u"num_org"_s));
        Dbf_l->setValue(u"num_doc2"_s, Dbf_s->asInteger(u"num_doc2"_s));
        Dbf_l->setValue(u"dop_stag"_s, 1);
    } else {
        Dbf_l->edit();
    }
    m_fields->store(*Dbf_l);
    Dbf_l->post();
    m_extraOfMain->sync();
}

void SzvKPeriods::RzBitBtn12Click()
{
    if (Dbf_s->isEmpty()
        && !confirm(u"Вы не ввели стаж сотрудника\rв данной организации.\rЭто правильно?"_s)) {
        RzBitBtn3->setFocus();
        return;
    }
    m_editor.computeTotals();
    RzPanel3->hide();
}

} // namespace vorn
