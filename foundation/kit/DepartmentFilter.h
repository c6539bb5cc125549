#pragma once

#include "foundation/kit/DepartmentPanel.h"

#include <QList>
#include <QWidget>
#include <optional>

class QCheckBox;

namespace vorn {

class BusyPanel;
class DbfDataset;

// The row "Выгружать только отделы:" with its "Выбрать" of the windows that list or export
// only some departments, and the department panel it opens over the window. "Принять" keeps
// the ticked departments and ticks the box when there are any; the box cannot be ticked by
// hand while none is kept.
class DepartmentFilter : public QWidget {
    Q_OBJECT

public:
    // The object names of "Выбрать" and of the panel's buttons, which differ between windows.
    struct Names {
        QString choose;
        DepartmentPanel::ButtonNames panel;
    };
    static Names defaultNames();

    // The row lies in `parent` (the window itself when none), the panel over `window`; the
    // panel shows `busy` while it ticks every row, a busy panel of its own when none is given.
    explicit DepartmentFilter(QWidget* window, QWidget* parent = nullptr, BusyPanel* busy = nullptr,
                              const Names& names = defaultNames());

    QCheckBox* RzCheckBox1;  // "Выгружать только отделы:"
    DbfDataset* Dbf_otdel;
    DepartmentPanel* RzPanel3;

    // Unticked, with no department kept.
    void reset();
    // The departments kept while the box is ticked; an empty list stands for every one.
    std::optional<QList<qint64>> departments() const;

    void RzBitBtn5Click(); // "Выбрать"
    void RzBitBtn6Click(); // "Принять"
    void RzCheckBox1Click();

signals:
    // The panel opened (true) or closed: the window's other controls wait meanwhile.
    void panelShown(bool shown);

private:
    QList<qint64> m_departments; // ticked when the panel was last accepted
};

} // namespace vorn
