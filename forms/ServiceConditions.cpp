/*
 * Builds and runs the block of service condition fields that an editor window places on its panel.
 * The constructor lays out the controls and registers the change rules with the window by name;
 * open then loads the code lists and the v_let table, and bind pairs the controls with record
 * fields. Three codes govern other controls: the territorial one the coefficient, the special
 * conditions one the list position, the early-pension one its three parameters. A rule both
 * empties and disables what its code does not allow. The rules run on a user's choice, on the
 * clear buttons and through runChangeRules.
 */
#include "forms/ServiceConditions.h"

#include "foundation/kit/Picking.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/Isch_stag_dop.h"
#include "refbooks/Isch_stag_osn.h"
#include "refbooks/BookNames.h"
#include "refbooks/Kps.h"
#include "refbooks/Ter_us.h"
#include "refbooks/Us_tr.h"
#include "refbooks/V_let.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Control name on the left, record field on the right. The names must stay equal to those given to
// the controls in build, since bind passes on nothing but the strings.
const std::pair<const char*, const char*> kConditionFields[] = {
    {"Combo_Ter_us", "ter_us"},   {"RzSpinEdit1", "koef"},   {"Combo_Us_tr", "us_tr"},
    {"Edit_kps", "kps"},          {"Combo_Dolgn", "dolgn"},  {"Combo_its_osn", "its_osn"},
    {"RzSpinEdit13", "par1"},     {"RzSpinEdit14", "par2"},  {"Combo_Its_ds", "its_ds"},
    {"Combo_v_let", "v_let"},     {"RzSpinEdit15", "vpar1"}, {"RzSpinEdit16", "vpar2"},
    {"RzSpinEdit17", "vpar3"},
};

// Which of the three parameters of an early-pension condition (months or hours or jumps,
// days or minutes, share of the rate) its unit (`ei` of v_let.dbf) lets the user give.
struct LongServiceParameters {
    bool first, second, third;
};

// For example, "ч-с" opens the first and third parameters and keeps the second shut. A unit that
// is not listed here shuts all three.
LongServiceParameters longServiceParameters(const QString& unit)
{
    if (unit == u"м-д"_s || unit == u"ч-м"_s)
        return {true, true, false};
    if (unit == u"ч-с"_s)
        return {true, false, true};
    if (unit == u"кол"_s)
        return {true, false, false};
    if (unit == u"ст"_s)
        return {false, false, true};
    return {false, false, false};
}

// Fixes the book type in a plain function object, so that connectPicker can take any book, or the
// position picker from the setup, through one signature.
template <class Book>
std::function<void()> opensPicker(WorkingWindow* editor)
{
    return [editor] { openPicker<Book>(editor); };
}

} // namespace

// The group and its v_let dataset are children of the window and live as long as it does. The
// handlers are registered by name because connectPicker, and whoever else fills a field from code,
// can then start a rule through the window.
ServiceConditions::ServiceConditions(WorkingWindow* window, QFrame* panel, Setup setup)
    : QObject(window)
    , m_window(window)
    , m_setup(std::move(setup))
    , Dbf_v_let(new DbfDataset(window))
{
    Dbf_v_let->setObjectName(u"Dbf_v_let"_s);
    build(panel);
    window->registerHandler(u"Combo_Ter_usChange"_s, [this](QObject*) { Combo_Ter_usChange(); });
    window->registerHandler(u"Combo_Us_trChange"_s, [this](QObject*) { Combo_Us_trChange(); });
    window->registerHandler(u"Combo_v_letChange"_s, [this](QObject*) { Combo_v_letChange(); });
}

// Lays out the panel from top to bottom and connects the pickers last, when the fields they refer
// to exist.
void ServiceConditions::build(QFrame* p)
{
    placeLabel(p, u"Территориальные условия:  Код:"_s, QRect(16, 70, 200, 22));
    Combo_Ter_us = placeList(p, u"Combo_Ter_us"_s, QRect(220, 70, 120, 22));
    const PickButtons ter = placePickButtons(p, Combo_Ter_us->geometry(), u"RzRapidFireButton2"_s, u"RzRapidFireButton1"_s);
    QLabel* coefficientLabel = placeLabel(p, u"Коэффициент:"_s, QRect(410, 70, 90, 22));
    RzSpinEdit1 = placeNumber(p, u"RzSpinEdit1"_s, QRect(500, 70, 70, 22), m_setup.coefficientMaximum, 2, 0.1);
    // Hidden, not left out: the control is still bound to koef and Combo_Ter_usChange still sets
    // it.
    coefficientLabel->setVisible(m_setup.coefficientShown);
    RzSpinEdit1->setVisible(m_setup.coefficientShown);

    placeLabel(p, u"Особые условия труда:  Код:"_s, QRect(16, 104, 200, 22));
    Combo_Us_tr = placeList(p, u"Combo_Us_tr"_s, QRect(220, 104, 120, 22));
    const PickButtons us = placePickButtons(p, Combo_Us_tr->geometry(), u"RzRapidFireButton3"_s, u"RzRapidFireButton4"_s);
    placeLabel(p, u"Код позиции Списка:"_s, QRect(410, 104, 130, 22));
    Edit_kps = placeTextEdit(p, u"Edit_kps"_s, 14, QRect(540, 104, 150, 22));
    const PickButtons kps = placePickButtons(p, Edit_kps->geometry(), u"RzRapidFireButton5"_s, u"RzRapidFireButton6"_s);
    // These two are kept as members because Combo_Us_trChange enables and disables them together
    // with Edit_kps.
    RzRapidFireButton5 = kps.pick;
    RzRapidFireButton6 = kps.clear;

    placeLabel(p, u"Профессия, должность:"_s, QRect(16, 138, 200, 22));
    Combo_Dolgn = placeList(p, u"Combo_Dolgn"_s, QRect(220, 138, 420, 22), true);
    Combo_Dolgn->lineEdit()->setMaxLength(m_setup.positionLength);
    // Enter in the box must not add the typed text to the list by itself; Combo_DolgnExit decides
    // what is added.
    Combo_Dolgn->setInsertPolicy(QComboBox::NoInsert);
    // Setting the text from code does not emit textEdited, so the correction does not call itself
    // again.
    if (m_setup.upperCasePosition)
        connectHandler(Combo_Dolgn->lineEdit(), &QLineEdit::textEdited, m_window, [this] {
            const QString text = Combo_Dolgn->currentText();
            if (text != text.toUpper())
                Combo_Dolgn->setEditText(text.toUpper());
        });
    const PickButtons dolgn = placePickButtons(p, Combo_Dolgn->geometry(), u"RzRapidFireButton7"_s, u"RzRapidFireButton8"_s);
    connectHandler(Combo_Dolgn->lineEdit(), &QLineEdit::editingFinished, m_window, [this] { Combo_DolgnExit(); });

    // A wider first box moves the second parameter along.
    const int shift = m_setup.serviceFirstWidth - 60;
    placeLabel(p, u"Исчисление страхового стажа"_s, QRect(16, 176, 300, 20));
    placeLabel(p, u"Основание:"_s, QRect(16, 200, 100, 22));
    Combo_its_osn = placeList(p, u"Combo_its_osn"_s, QRect(120, 200, 120, 22));
    const PickButtons osn = placePickButtons(p, Combo_its_osn->geometry(), u"RzRapidFireButton9"_s, u"RzRapidFireButton10"_s);
    placeLabel(p, u"Первый параметр:\n(месяцы, часы)"_s, QRect(300, 196, 130, 32));
    RzSpinEdit13 = placeNumber(p, u"RzSpinEdit13"_s, QRect(430, 200, m_setup.serviceFirstWidth, 22),
                               m_setup.serviceFirstMaximum);
    // With a first box 90 wide the shift is 30: this label moves from x 500 to 530 and the box
    // after it from 620 to 650. At a width of 60 nothing moves.
    placeLabel(p, u"Второй параметр:\n(дни, минуты)"_s, QRect(500 + shift, 196, 120, 32));
    RzSpinEdit14 = placeNumber(p, u"RzSpinEdit14"_s, QRect(620 + shift, 200, 60, 22), 99);
    placeLabel(p, u"Третий параметр:"_s, QRect(16, 234, 100, 22));
    Combo_Its_ds = placeList(p, u"Combo_Its_ds"_s, QRect(120, 234, 120, 22));
    const PickButtons ds = placePickButtons(p, Combo_Its_ds->geometry(), u"RzRapidFireButton11"_s, u"RzRapidFireButton12"_s);

    placeLabel(p, u"Условие для досрочной трудовой пенсии"_s, QRect(16, 272, 300, 20));
    placeLabel(p, u"Основание:"_s, QRect(16, 296, 100, 22));
    Combo_v_let = placeList(p, u"Combo_v_let"_s, QRect(120, 296, 120, 22));
    const PickButtons let = placePickButtons(p, Combo_v_let->geometry(), u"RzRapidFireButton13"_s, u"RzRapidFireButton14"_s);
    placeLabel(p, u"Первый параметр:\n(месяцы, часы, кол-во прыжков, спусков, подъемов)"_s, QRect(16, 330, 330, 32));
    RzSpinEdit15 = placeNumber(p, u"RzSpinEdit15"_s, QRect(350, 334, 70, 22), 9999);
    placeLabel(p, u"Второй параметр:\n(дни, минуты)"_s, QRect(430, 330, 120, 32));
    RzSpinEdit16 = placeNumber(p, u"RzSpinEdit16"_s, QRect(550, 334, 60, 22), 999);
    placeLabel(p, u"Третий параметр:\n(доля ставки)"_s, QRect(16, 366, 120, 32));
    RzSpinEdit17 = placeNumber(p, u"RzSpinEdit17"_s, QRect(140, 370, 80, 22), 9999, 2, 0.1);

    WorkingWindow* window = m_window;
    // The three codes that govern other controls name their rule here; the remaining fields pass
    // an empty handler, as nothing depends on them.
    connectPicker(ter.pick, opensPicker<TfTer_us>(window), ter.clear, Combo_Ter_us, u"Combo_Ter_usChange"_s);
    connectPicker(us.pick, opensPicker<TfUs_tr>(window), us.clear, Combo_Us_tr, u"Combo_Us_trChange"_s);
    connectPicker(RzRapidFireButton5, opensPicker<TfKps>(window), RzRapidFireButton6, Edit_kps, {});
    connectPicker(dolgn.pick, m_setup.pickPosition, dolgn.clear, Combo_Dolgn, {});
    connectPicker(osn.pick, opensPicker<TfIsch_stag_osn>(window), osn.clear, Combo_its_osn, {});
    connectPicker(ds.pick, opensPicker<TfIsch_stag_dop>(window), ds.clear, Combo_Its_ds, {});
    connectPicker(let.pick, opensPicker<TfV_let>(window), let.clear, Combo_v_let, u"Combo_v_letChange"_s);
    // The signal activated comes from a user's choice alone. Text set from code does not raise it,
    // which is why the clear buttons and runChangeRules start the rules themselves.
    connectHandler(Combo_Ter_us, &QComboBox::activated, window, [this] { Combo_Ter_usChange(); });
    connectHandler(Combo_Us_tr, &QComboBox::activated, window, [this] { Combo_Us_trChange(); });
    connectHandler(Combo_v_let, &QComboBox::activated, window, [this] { Combo_v_letChange(); });
}

// Wires a pair of buttons to a field: one opens the book, the other empties the field and then
// runs its rule, if it has one, so that dependent controls follow.
void ServiceConditions::connectPicker(Button* pick, const std::function<void()>& open, Button* clear,
                                      QWidget* field, const QString& handler)
{
    WorkingWindow* window = m_window;
    connectHandler(pick, &QPushButton::clicked, window, open);
    // Captured by value, as the connection outlives this call and its reference parameters.
    connectHandler(clear, &QPushButton::clicked, window, [window, field, handler] {
        setComponentText(field, QString());
        if (!handler.isEmpty())
            window->runHandler(handler, field);
    });
}

// Has to come before the early-pension rule meets a code, for that rule searches Dbf_v_let. The
// tag kod_pfr makes the PFR code the search key. The caller supplies the codes of a book by its
// file name, while positions are read from the book named in the setup.
void ServiceConditions::open(const std::function<QStringList(const QString& book)>& codes)
{
    openBaseTable(*Dbf_v_let, u"v_let.dbf"_s, u"kod_pfr"_s);
    setItems(Combo_Ter_us, codes(u"ter_us.dbf"_s));
    setItems(Combo_Us_tr, codes(u"us_tr.dbf"_s));
    setBookNames(Combo_Dolgn, m_setup.positionBook);
    setItems(Combo_its_osn, codes(u"its_osn.dbf"_s));
    setItems(Combo_Its_ds, codes(u"its_ds.dbf"_s));
    setItems(Combo_v_let, codes(u"v_let.dbf"_s));
}

void ServiceConditions::close()
{
    Dbf_v_let->close();
}

void ServiceConditions::bind(FieldBinding& fields) const
{
    for (const auto& [control, field] : kConditionFields)
        fields.bind(QString::fromLatin1(control), QString::fromLatin1(field));
}

// Empties the values but leaves the enabled states as they are. The coefficient is not among them:
// Combo_Ter_usChange sets it to 0 when it runs on the emptied code.
void ServiceConditions::clear()
{
    for (QComboBox* list : {Combo_Ter_us, Combo_Us_tr, Combo_Dolgn, Combo_its_osn, Combo_Its_ds, Combo_v_let})
        setComponentText(list, QString());
    Edit_kps->clear();
    for (NumberEdit* number : {RzSpinEdit13, RzSpinEdit14, RzSpinEdit15, RzSpinEdit16, RzSpinEdit17})
        number->setValue(0);
}

QWidget* ServiceConditions::firstControl() const
{
    return Combo_Ter_us;
}

QString ServiceConditions::additionalCode() const
{
    return Combo_Its_ds->currentText();
}

// Without a territorial code the coefficient has no meaning, so it is zeroed before it is locked;
// otherwise an old value would stay in a box that the user cannot reach.
void ServiceConditions::Combo_Ter_usChange()
{
    const bool coded = !Combo_Ter_us->currentText().isEmpty();
    if (!coded)
        RzSpinEdit1->setValue(0);
    RzSpinEdit1->setEnabled(coded);
}

// The list position belongs to a special conditions code. Without one it is emptied, and its two
// buttons are locked with it so that a pick cannot fill it again.
void ServiceConditions::Combo_Us_trChange()
{
    const bool coded = !Combo_Us_tr->currentText().isEmpty();
    if (!coded)
        Edit_kps->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_kps, RzRapidFireButton5, RzRapidFireButton6})
        w->setEnabled(coded);
}

// Chooses the open parameters by the unit of the code. An empty code opens none; a code found in
// v_let.dbf opens those of its unit, so "м-д" leaves the first two open and zeroes the third; a
// code missing from the book opens all three, as its unit is unknown. The search moves the cursor
// of Dbf_v_let.
void ServiceConditions::Combo_v_letChange()
{
    const QString code = Combo_v_let->currentText();
    LongServiceParameters allowed{false, false, false};
    if (!code.isEmpty())
        allowed = Dbf_v_let->findKey({code}) ? longServiceParameters(Dbf_v_let->asString(u"ei"_s))
                                                : LongServiceParameters{true, true, true};
    const std::pair<NumberEdit*, bool> parameters[] = {
        {RzSpinEdit15, allowed.first}, {RzSpinEdit16, allowed.second}, {RzSpinEdit17, allowed.third}};
    for (const auto& [edit, on] : parameters) {
        // Zeroed before locking, so that a parameter from the previous code does not remain under
        // the new one. Allowed parameters keep their value.
        if (!on)
            edit->setValue(0);
        edit->setEnabled(on);
    }
}

// Offers the typed position to the book when the field is left. The name joins the list if
// rememberName agrees and no item matches it; findText compares whole names and minds the case.
void ServiceConditions::Combo_DolgnExit()
{
    const QString name = Combo_Dolgn->currentText();
    if (rememberName(m_setup.positionBook, name) && Combo_Dolgn->findText(name) < 0) {
        Combo_Dolgn->addItem(name);
        Combo_Dolgn->model()->sort(0);
        // Adding and sorting may touch the current item, so the typed name is put back into the
        // box.
        Combo_Dolgn->setEditText(name);
    }
}

// Brings the dependent controls in line after the codes were set from code, for example by loading
// a record. The three rules touch separate controls, so their order is free, but the last needs
// Dbf_v_let open when a code is present.
void ServiceConditions::runChangeRules()
{
    Combo_Us_trChange();
    Combo_Ter_usChange();
    Combo_v_letChange();
}

} // namespace vorn
