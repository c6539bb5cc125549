#pragma once

#include "forms/PersonFormsWindow.h"

namespace vorn {

class PaymentPercentagePanel;

// The list windows of the forms from 2010 (SZV-6, SPV-1): the list of persons and forms with
// the button "Процент уплаты", which opens the payment-percentage panel shared by both kinds.
class Forms2010Window : public PersonFormsWindow {
    Q_OBJECT

public:
    PaymentPercentagePanel* RzPanel4;

    void RzBitBtn12Click(); // "Процент уплаты"

protected:
    Forms2010Window(QWidget* parent, PersonFormsDescription description);

    // The columns of the forms grid, each title under the kind's heading ("Сведения СЗВ-6").
    static QList<GridColumn> formColumns(const QString& heading, bool corrected);
};

} // namespace vorn
