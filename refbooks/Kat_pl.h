#pragma once

#include "refbooks/BookWindow.h"

class QComboBox;

// "Справочник категорий плательщиков": the payer categories (kat_pl.dbf) of the five period
// groups, main categories and additional tariffs, with "Тарифы" and "Льготы" opening their
// rates and benefits over the book. The form editors and the employer details open it as a
// picker with the group of their forms chosen (as a rule locked) and PickDopTarif telling
// main categories (0) from additional tariffs (1); the picker lists only those. "Выбрать"
// writes the category's code into the editor's "Combo_kat_pl" (or "Combo_doptarif") and runs
// its change handler in the groups up to 2009; the group of the calculations gives nothing;
// the group of the SZV-6 and SPV-1 forms writes "Combo_kat_pl" and runs no handler.
//
// Its buttons are numbered on from those of the other books: "Выбрать" is RzBitBtn9.
class TfKat_pl : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfKat_pl(QWidget* parent);

    static const vorn::BookDescription& description();

    // The group list: a picking window chooses its group here and may lock it before showing.
    QComboBox* const RzComboBox1;
    // Set by a picking window before showing: 1 picks an additional tariff, 0 a main category.
    int PickDopTarif = 0;

    void RzBitBtn7Click(); // "Тарифы"
    void RzBitBtn8Click(); // "Льготы"
    void RzBitBtn9Click(); // "Выбрать"
    // The cursor moved: the unemployed and the contractors without service have no rates.
    void DbfAfterScroll();

protected:
    void formShow() override;
    void pick() override;
    // The category's rates, scale bands and benefits go with it.
    void removeRow() override;
    void browsing() override;
    void groupChanged() override;

private:
    vorn::Button* const m_rates;
    vorn::Button* const m_benefits;
    bool m_following = false;
};
