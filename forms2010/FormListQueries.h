#pragma once

#include "forms2010/FormSelection.h"

#include <QList>
#include <optional>

namespace vorn {

// The order of the printed list of forms: "ФАМИЛИЯ ИМЯ ОТЧЕСТВО", "СТРАХОВОЙ НОМЕР",
// "ТАБЕЛЬНЫЙ НОМЕР".
enum class ListOrder { Name = 0, Snils = 1, Tabnum = 2 };

struct SqlStatement
{
    QString text;
    QVariantList params;
};

// The forms of a header table (under the alias szv) that meet a condition, of the persons of
// spisok.dbf (spis) that have a questionnaire in anket.dbf (ank); with departments, only the
// persons of those (an empty list is no department condition).
struct ListedForms
{
    QString table;
    FormSelection::Condition condition;
    std::optional<QList<qint64>> departments;

    // Every field of the form, its person and questionnaire, in the order chosen.
    SqlStatement rows(ListOrder order) const;
    // The numbers (num_doc) of the forms alone, in no order, to restrict the rows of other tables.
    SqlStatement numbers() const;
};

// The selected forms, each with every field of the form, of its person (spisok.dbf) and of
// the questionnaire (anket.dbf), in the order chosen; with departments, only the persons of
// those (an empty list is no department condition).
SqlStatement formListQuery(const FormSelection& selection, ListOrder order,
                           const std::optional<QList<qint64>>& departments);
// Every main period, or every preferential row, of the selection's kind, in the order of the
// periods' ids and their record numbers.
SqlStatement mainPeriodsQuery(const FormSelection& selection);
SqlStatement preferentialRowsQuery(const FormSelection& selection);

} // namespace vorn
