#pragma once

#include "refbooks/BookWindow.h"

namespace vorn {

// The payer category whose rates or benefits a window edits: the row of the category book
// under its cursor when "Тарифы" or "Льготы" was pressed.
struct RatedCategory {
    qint64 kod = 0;
    QString kod_kat;
    QString sname;
    int group = -1; // the index of the group chosen in the category book
};

// What tells the rate and benefit windows apart besides their table and inputs.
struct RatesRules {
    QString titlePrefix;      // the title is the prefix, the category's code and, when told, its name
    bool titleWithName = true;
    int presetYear = 0;       // the year "Добавить" proposes; 0: the year shown stays
    QString focusOnAdd;       // the fields whose inputs take the focus
    QString focusOnChange;
    QString focusOnRefusal;
};

// A window over the rows of one payer category in a rate or benefit table, one row a year,
// opened over the category book (the category book is its parent; it covers the book at its
// top-left corner and leaves the menu alone). A year is added to a category once; a changed
// row may take any year. New rows belong to the category.
class RatesWindow : public BookWindow {
    Q_OBJECT

public:
    // Set by the category book before it shows the window.
    RatedCategory Category;

protected:
    RatesWindow(QWidget* parent, const BookDescription& book, const RatesRules& rules);

    void formShow() override;
    void presetNew() override;
    QWidget* focusedInput(bool adding) const override;
    bool checkRow() override;
    void completeRow(Dataset& row, bool adding) override;

    RatesRules& rules() { return m_rules; }

private:
    RatesRules m_rules;
};

} // namespace vorn
