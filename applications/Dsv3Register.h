#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QWidget;

namespace vorn {

class Dataset;
class DateEdit;
class LineEdit;

// The payment details of a DSV-3 register, as the register editor and the list's copy panel
// take them: "Дата реестра:" DBDateTimeEditEh2, "Номер платежного поручения:" RzEdit1 (20
// characters), "Дата платежного поручения:" DBDateTimeEditEh1 and "Дата исполнения
// поручения:" DBDateTimeEditEh3, created in that (tab) order; the caller places them.
class RegisterDetails {
public:
    explicit RegisterDetails(QWidget* parent);

    DateEdit* DBDateTimeEditEh2;
    LineEdit* RzEdit1;
    DateEdit* DBDateTimeEditEh1;
    DateEdit* DBDateTimeEditEh3;

    // Each field with its caption, in tab order.
    QList<std::pair<QString, QWidget*>> fields() const;

    struct Refusal {
        QString message;
        QWidget* control;
    };
    // A date holding no real date, then the first detail missing, checked in the order:
    // order number, order date, register date, execution date.
    std::optional<Refusal> missing() const;

    void clear();
    void load(const Dataset& row);
    // d_reestr, nom_pl, d_pl and d_isp of the row being written.
    void store(Dataset& row) const;
};

} // namespace vorn
