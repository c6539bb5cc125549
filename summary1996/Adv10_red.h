#pragma once

#include "foundation/kit/EditorWindow.h"
#include "platform/ui/FieldBinding.h"

#include <QList>

class QComboBox;

namespace vorn {
class CodeComboBox;
class DateEdit;
class NumberEdit;
} // namespace vorn

// One ADV-10 summary sheet of the list's year and quarter: its category, counts, currency,
// debts and fill date, and per month the earnings, sick-leave pay, headcount, tariff scale
// and the contributions accrued and transferred, with their totals. Writes through the list's
// Dbf_adv; a category has one sheet per quarter.
class TfAdv10_red : public vorn::EditorWindow
{
    Q_OBJECT

public:
    explicit TfAdv10_red(QWidget* parent);
    ~TfAdv10_red() override;

    QComboBox* Combo_kat_pl;
    vorn::CodeComboBox* RzComboBox4; // currency
    vorn::NumberEdit* Zadol_beg;
    vorn::NumberEdit* Zadol_end;
    vorn::DateEdit* DBDateTimeEditEh1;

    void RzSpinEdit3Change();  // an earnings or sick-pay month left
    void RzSpinEdit29Change(); // an accrued month left
    void RzSpinEdit42Change(); // a transferred month left
    void Zadol_begChange();

protected:
    void formShow() override;
    bool check() override;
    void write(vorn::RowWrites& writes) override;

private:
    // A column of twelve month boxes and, for the amounts, its read-only total under them.
    struct Column {
        QList<vorn::NumberEdit*> months;
        vorn::NumberEdit* total = nullptr;
        QList<double> values() const;
    };

    void placeHeader(QWidget* panel);
    void placeMonths(QWidget* panel);
    Column placeColumn(QWidget* panel, int firstNumber, const QString& field, int left, int width, int decimals,
                       bool totalled);
    void placeTariffs(QWidget* panel, int left);
    void fillCategories();

    vorn::FieldBinding m_fields{this, vorn::FieldBinding::BlankNumber::Zero};
    Column m_earnings;
    Column m_sickPay;
    Column m_headcount;
    Column m_accrued;
    Column m_transferred;
};
