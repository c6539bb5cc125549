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

// A rate or benefit table as its window shows it; the rows are listed by year.
struct RatesBook {
    QString objectName;
    QString table = QStringLiteral("maximum.dbf");
    QString title; // followed by the category's code and, when the rules tell, its name
    QString heading;
    QList<GridColumn> columns;
    QList<BookInput> inputs;
    QString rowKey = QStringLiteral("kod_regr"); // empty: the rows have no key of their own
    QString deleteQuestion = QStringLiteral("Вы действительно хотите\rудалить настройки шкалы?");
};

BookDescription describe(const RatesBook& book);

// What tells the rate and benefit windows apart besides their table and inputs.
struct RatesRules {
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

// The rates from 2010: those of the contribution calculations, with the medical insurance
// funds, and those of the SZV-6 and SPV-1 forms, without them.
class RatesFrom2010Window : public RatesWindow {
    Q_OBJECT

protected:
    RatesFrom2010Window(QWidget* parent, const BookDescription& book);

    static BookDescription describe2010(const QString& objectName, bool medicalFunds);
};

} // namespace vorn
