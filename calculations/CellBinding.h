#pragma once

#include <QHash>
#include <QObject>

namespace vorn {

class CellEdit;
class CellSheet;

// Ties the cells of a sheet to the cell edits of the same names on a window: a typed text
// goes into the sheet, every text the sheet changes is shown, and the cursor entering and
// leaving a cell runs the sheet's enter and leave rules. Derived cells are read-only, tinted
// and skipped by Tab. Every cell of the sheet must have its edit, else std::logic_error.
class CellBinding : public QObject {
    Q_OBJECT

public:
    CellBinding(CellSheet& sheet, QWidget* window);
    ~CellBinding() override;

    CellEdit* edit(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CellSheet& m_sheet;
    QHash<QString, CellEdit*> m_edits;      // by the sheet's name of the cell, upper case
    QHash<const QObject*, QString> m_names; // the other way round
};

} // namespace vorn
