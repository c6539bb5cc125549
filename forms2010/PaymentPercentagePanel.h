#pragma once

#include <QFrame>

class QComboBox;

namespace vorn {

class NumberEdit;

// "Процент уплаты": the hidden panel in which the user enters, for a reporting period from
// 2010, the per cent of the accrued insurance and accumulative parts that the employer paid
// as a whole. They are kept in [Szv6] of the database INI (Koef_s_ and Koef_n_ followed by
// the year and the period code), one set for SZV-6 and SPV-1 forms alike.
class PaymentPercentagePanel : public QFrame {
    Q_OBJECT

public:
    explicit PaymentPercentagePanel(QWidget* parent);

    QComboBox* Year_k;
    QComboBox* Period_k;
    NumberEdit* Koef_s;
    NumberEdit* Koef_n;

    // Shows the panel empty: the years of the base offered, no year or period chosen, 0 per cent.
    void start();

    void Year_kChange();
    void Period_kChange();
    void saveClick();   // "Сохранить"
    void cancelClick(); // "Отменить"
};

} // namespace vorn
