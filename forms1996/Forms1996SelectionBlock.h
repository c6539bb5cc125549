#pragma once

#include "forms1996/Forms1996Selection.h"

#include <QFrame>

class QComboBox;
class QFormLayout;

namespace vorn {

class Button;
class CodeComboBox;
class NumberEdit;

// The block of one form kind in the batch windows of the 1996–2009 forms: its bold caption,
// the rows that choose the forms — year, quarter (SZV-3 and SZV-1), payer category, kind of
// information and, for SZV-4, kind of correction — and the window's buttons for it.
class Forms1996SelectionBlock : public QFrame {
    Q_OBJECT

public:
    // The object names of the rows, as the window names them.
    struct Rows
    {
        QString yearList;
        QString quarterEdit;    // SZV-3 and SZV-1
        QString categoryList;
        QString kindList;
        QString correctionList; // SZV-4
        // SZV-3 and SZV-1 list each year once; with this set, a year that has several
        // reporting periods is chosen (the last such), else none is.
        bool chooseRepeatedYear = false;
    };

    Forms1996SelectionBlock(Forms1996Kind kind, const QString& caption, const Rows& rows, QWidget* parent);

    // A button at the foot of the block.
    Button* addButton(const QString& objectName, const QString& caption);

    // Fills the year and category lists from the base folder and sets the other rows to
    // their start: quarter 0, "ВСЕ" everywhere else.
    void fill(const QString& folder);
    // The checks of the rows in their order: the first that fails says why, takes the focus
    // and gives false.
    bool check();

    Forms1996Selection selection() const;
    // The quarter as the edit shows it.
    QString quarterText() const;

    QComboBox* yearList = nullptr;
    NumberEdit* quarterEdit = nullptr;
    QComboBox* categoryList = nullptr;
    CodeComboBox* kindList = nullptr;
    CodeComboBox* correctionList = nullptr;

private:
    Forms1996Kind m_kind;
    bool m_chooseRepeatedYear;
    QFormLayout* m_form;
};

// The kinds of correction of the SZV-4 copies: "НЕТ" (no code, the forms without one),
// "КОРРЕКТИРУЮЩАЯ" and "ОТМЕНЯЮЩАЯ".
void addCorrectionKinds(CodeComboBox* list);

} // namespace vorn
