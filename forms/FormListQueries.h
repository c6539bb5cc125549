#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace vorn {

// The choice of a selection list that takes every value.
inline const QString everyChoice = QStringLiteral("ВСЕ");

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
    SqlStatement condition; // on the header table under the alias szv
    std::optional<QList<qint64>> departments;

    // Every field of the form, its person and questionnaire, in the order chosen.
    SqlStatement rows(ListOrder order) const;
    // The numbers (num_doc) of the forms alone, in no order, to restrict the rows of other tables.
    SqlStatement numbers() const;
};

} // namespace vorn
