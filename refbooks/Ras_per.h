#pragma once

#include "refbooks/BookWindow.h"

class QComboBox;

namespace vorn {
class NumberEdit;
}

// "Справочник расчетных периодов": the reporting periods (ras_per.dbf) of the four generations
// of forms, by year and quarter or period code. The editors of the individual information
// open it as a picker with the group of their forms chosen and the group list locked;
// "Выбрать" writes the year into their "Combo_ras_per" and, by group, the quarter into
// "Spin_Kvartal" (groups 1996–2000 and 2001) or the periods of the year into their coded
// list "period" with the row's period chosen (from 2010). No change handler of the editor runs.
class TfRas_per : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfRas_per(QWidget* parent);

    static const vorn::BookDescription& description();

    // The group list: a picking editor chooses its group here and locks it before showing.
    QComboBox* const RzComboBox1;

    // The year of the panel changed: the period becomes that whole year.
    void RzSpinEdit1Change();

protected:
    void pick() override;
    void preparePanel(bool adding) override;
    void presetNew() override;

private:
    vorn::NumberEdit& yearInput() const;
    void setDates(const QDate& first, const QDate& last);
};
