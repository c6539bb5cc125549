/*
 * Runs the book of reporting periods, whose rows fall into four groups of years, and hands a
 * picked period to the editor that opened it. The chosen group sets the range and the proposed
 * value of the year, and a change of the year fills both dates. The group also decides which of
 * the editor's fields receive the period. The group number is an index into kYears, so that array
 * and the group list of the description must keep the same order.
 */
#include "refbooks/Ras_per.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <array>

using namespace Qt::StringLiterals;
using vorn::BookDescription;
using vorn::BookInput;
using vorn::DateEdit;
using vorn::NumberEdit;

namespace {

// The years the panel takes in each group, and the year "Добавить" proposes.
struct GroupYears {
    // Both ends belong to the range, so the first group takes 1996 and 2000 themselves.
    int first;
    int last;
    int preset;
};

// SZV-1 and SZV-3 have their years; SZV-4 forms may also be prepared for 2010.
constexpr std::array<GroupYears, 4> kYears{{{1996, 2000, 1996}, {2001, 2001, 2001}, {2002, 2010, 2002}, {2010, 2020, 2010}}};

// The reporting periods of the forms from 2010 that an editor lists for a year, each with
// its code as the item's value: 2010 was reported by half-years, later years by quarters.
void fillPeriods(QComboBox& periods, const QString& year, const QString& chosen)
{
    // Emptying and refilling the box would otherwise signal changes of the selection while the
    // list is half built.
    const QSignalBlocker quiet(periods);
    periods.clear();
    const QStringList names = year == u"2010"
        ? QStringList{u"1 - 1 ПОЛУГОДИЕ"_s, u"2 - 2 ПОЛУГОДИЕ"_s}
        : QStringList{u"1 - 1 КВАРТАЛ"_s, u"2 - 2 КВАРТАЛ"_s, u"3 - 3 КВАРТАЛ"_s, u"4 - 4 КВАРТАЛ"_s};
    // The values run from "1" in step with the digit that opens each name, and they are what the
    // chosen period is compared with.
    for (qsizetype i = 0; i < names.size(); ++i)
        periods.addItem(names.at(i), QString::number(i + 1));
    // A period the year does not have, such as "3" for 2010, is not found; the index is then -1
    // and nothing is selected.
    periods.setCurrentIndex(periods.findData(chosen));
}

} // namespace

TfRas_per::TfRas_per(QWidget* parent)
    : BookWindow(parent, description())
    , RzComboBox1(groupList())
{
    // This can only be done after the base has been constructed, since the year input comes from
    // BookWindow.
    vorn::connectHandler(&yearInput(), &NumberEdit::textChanged, this, &TfRas_per::RzSpinEdit1Change);
}

const BookDescription& TfRas_per::description()
{
    // The limits 1996 to 2020 of the year span all the groups, and preparePanel narrows them to
    // the chosen one. The items of groups must stay in the order of kYears.
    static const BookDescription book{
        .objectName = u"fRas_per"_s,
        .table = u"ras_per.dbf"_s,
        .orderTag = u"year"_s,
        .title = u"Справочник расчетных периодов"_s,
        .heading = u"Введите данные"_s,
        .columns = {{u"year"_s, u"Год"_s, 50},
                    {u"kvartal"_s, u"Квартал"_s, 60},
                    {u"d_beg"_s, u"Расчетный период|Начало действия"_s, 110},
                    {u"d_end"_s, u"Расчетный период|Окончание действия"_s, 120},
                    {u"name"_s, u"Расчетный период|Название"_s, 190},
                    {u"prim"_s, u"Расчетный период|Примечания"_s, 130}},
        .inputs = {{.kind = BookInput::Kind::Number, .control = u"RzSpinEdit1"_s, .caption = u"Год:"_s,
                    .field = u"year"_s, .minimum = 1996, .maximum = 2020, .stepOnly = true},
                   {.kind = BookInput::Kind::Number, .control = u"RzSpinEdit2"_s, .caption = u"Квартал:"_s,
                    .field = u"kvartal"_s, .minimum = 0, .maximum = 12},
                   {.kind = BookInput::Kind::Date, .control = u"DBDateTimeEditEh1"_s,
                    .caption = u"Дата начала действия:"_s, .field = u"d_beg"_s,
                    .emptyMessage = u"Дата начала действия\rдолжна быть заполнена."_s},
                   {.kind = BookInput::Kind::Date, .control = u"DBDateTimeEditEh2"_s,
                    .caption = u"Дата окончания действия:"_s, .field = u"d_end"_s},
                   {.control = u"RzEdit1"_s, .caption = u"Название периода:"_s, .field = u"name"_s, .maxLength = 30},
                   {.control = u"RzEdit2"_s, .caption = u"Примечания:"_s, .field = u"prim"_s, .maxLength = 20,
                    .keptOnAdding = true}},
        .rowKey = u"kod"_s,
        .newRowValues = {},
        .search = {},
        .unique = {},
        .deleteQuestion = u"Вы действительно хотите\rудалить расчетный период?"_s,
        .picks = {},
        .rowColour = {},
        .groups = {.field = u"period"_s,
                   .items = {u"Расчетные периоды с 1996 по 2000 годы"_s, u"Расчетный период 2001 год"_s,
                             u"Расчетные периоды с 2002 по 2009 годы"_s, u"Расчетные периоды с 2010 года"_s},
                   .initial = 3},
    };
    return book;
}

NumberEdit& TfRas_per::yearInput() const
{
    // The result is used without a check, so the description has to keep a Number input for the
    // field year. The Date inputs of d_beg and d_end are relied on in the same way.
    return *qobject_cast<NumberEdit*>(input(u"year"_s));
}

void TfRas_per::setDates(const QDate& first, const QDate& last)
{
    qobject_cast<DateEdit*>(input(u"d_beg"_s))->setDate(first);
    qobject_cast<DateEdit*>(input(u"d_end"_s))->setDate(last);
}

void TfRas_per::RzSpinEdit1Change()
{
    const int year = int(yearInput().value());
    // A new year overwrites both dates with the whole year: 2010 gives 1 January to 31 December
    // 2010.
    setDates(QDate(year, 1, 1), QDate(year, 12, 31));
}

void TfRas_per::preparePanel(bool)
{
    // With no group chosen there is no entry of kYears to read, and the input keeps its limits.
    if (groupIndex() < 0)
        return;
    const GroupYears& years = kYears.at(std::size_t(groupIndex()));
    yearInput().setRange(years.first, years.last);
    // A group of one year has no range to step in.
    yearInput().setReadOnly(years.first == years.last);
}

void TfRas_per::presetNew()
{
    if (groupIndex() >= 0)
        yearInput().setValue(kYears.at(std::size_t(groupIndex())).preset);
    // The proposed year fills the dates, which a new period starts without.
    setDates({}, {});
}

void TfRas_per::pick()
{
    QWidget* editor = parentWidget();
    const bool onRow = hasRow();
    // Without a current row both texts stay empty, so no field is read from the table.
    const QString year = onRow ? QString::number(Dbf->asInteger(u"year"_s)) : QString();
    const QString period = onRow ? QString::number(Dbf->asInteger(u"kvartal"_s)) : QString();
    // The year goes in first, because the list of periods below is built from the text this field
    // then holds.
    vorn::pickInto(editor, u"Combo_ras_per"_s, year);
    // The first two groups give the period to Spin_Kvartal, the last one refills the period list,
    // and the third passes on the year alone.
    switch (groupIndex()) {
    case 0:
    case 1:
        vorn::pickInto(editor, u"Spin_Kvartal"_s, period);
        break;
    case 3:
        // An editor without such a box is passed over. For a row of 2010 with kvartal 2, a box
        // that is there gets the two half-years with the second selected.
        if (auto* periods = vorn::findComponent<QComboBox>(editor, u"period"_s))
            fillPeriods(*periods, vorn::componentText(vorn::findComponent(editor, u"Combo_ras_per"_s)), period);
        break;
    default:
        break;
    }
    leave();
}
