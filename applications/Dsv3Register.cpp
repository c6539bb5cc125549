/*
 * Holds the four entry fields for a register's payment details and moves them between the screen
 * and a dataset row. A caller places what fields returns, fills it with clear or load, asks
 * missing whether it is complete, and then calls store on a row it has already begun to edit or
 * append.
 */
#include "applications/Dsv3Register.h"

#include "platform/data/Dataset.h"
#include "platform/ui/Edits.h"

using namespace Qt::StringLiterals;

namespace vorn {

// Members are initialised in the order the class declares them, whatever the order of this list,
// so moving a declaration also changes the tab order.
RegisterDetails::RegisterDetails(QWidget* parent)
    : DBDateTimeEditEh2(new DateEdit(u"DBDateTimeEditEh2"_s, parent))
    , RzEdit1(new LineEdit(u"RzEdit1"_s, parent))
    , DBDateTimeEditEh1(new DateEdit(u"DBDateTimeEditEh1"_s, parent))
    , DBDateTimeEditEh3(new DateEdit(u"DBDateTimeEditEh3"_s, parent))
{
    RzEdit1->setMaxLength(20);
}

QList<std::pair<QString, QWidget*>> RegisterDetails::fields() const
{
    return {{u"Дата реестра:"_s, DBDateTimeEditEh2},
            {u"Номер платежного поручения:"_s, RzEdit1},
            {u"Дата платежного поручения:"_s, DBDateTimeEditEh1},
            {u"Дата исполнения поручения:"_s, DBDateTimeEditEh3}};
}

std::optional<RegisterDetails::Refusal> RegisterDetails::missing() const
{
    // Wrong dates come before all emptiness checks, so an impossible execution date is reported
    // ahead of a blank order number.
    for (DateEdit* date : {DBDateTimeEditEh2, DBDateTimeEditEh1, DBDateTimeEditEh3}) {
        if (date->holdsWrongDate())
            return Refusal{date->wrongDateMessage(), date};
    }
    // Spaces alone count as missing, although store writes the text untrimmed.
    if (RzEdit1->text().trimmed().isEmpty())
        return Refusal{u"Номер платежного поручения\rдолжен быть заполнен!"_s, RzEdit1};
    if (DBDateTimeEditEh1->isEmpty())
        return Refusal{u"Дата платежного поручения\rдолжна быть заполнена!"_s, DBDateTimeEditEh1};
    if (DBDateTimeEditEh2->isEmpty())
        return Refusal{u"Дата реестра\rдолжна быть заполнена!"_s, DBDateTimeEditEh2};
    if (DBDateTimeEditEh3->isEmpty())
        return Refusal{u"Дата исполнения реестра\rдолжна быть заполнена!"_s, DBDateTimeEditEh3};
    return std::nullopt;
}

void RegisterDetails::clear()
{
    // A default QDate is null and leaves the field blank.
    for (DateEdit* date : {DBDateTimeEditEh2, DBDateTimeEditEh1, DBDateTimeEditEh3})
        date->setDate(QDate());
    RzEdit1->clear();
}

void RegisterDetails::load(const Dataset& row)
{
    RzEdit1->setText(row.asString(u"nom_pl"_s));
    DBDateTimeEditEh1->setDate(row.asDate(u"d_pl"_s));
    DBDateTimeEditEh2->setDate(row.asDate(u"d_reestr"_s));
    DBDateTimeEditEh3->setDate(row.asDate(u"d_isp"_s));
}

// Neither begins nor posts the row, and leaves num_doc, the sums and the mark to the caller.
void RegisterDetails::store(Dataset& row) const
{
    row.setValue(u"d_reestr"_s, DBDateTimeEditEh2->writtenDate());
    row.setValue(u"d_isp"_s, DBDateTimeEditEh3->writtenDate());
    row.setValue(u"nom_pl"_s, RzEdit1->text());
    row.setValue(u"d_pl"_s, DBDateTimeEditEh1->writtenDate());
}

} // namespace vorn
