#pragma once

#include "platform/data/Dataset.h"

#include <QPointer>
#include <QStringList>
#include <functional>

namespace vorn {

// Keeps a detail dataset in step with its master: whenever the master moves to another row,
// its rows change or a row of it is written, the detail is ranged to the master's values (the leading fields of its
// index equal to the master's fields, in order; setRange puts it on its first row), or a
// refresh callback re-queries it. A master without a current row gives zero values of its
// fields' kinds (the number 0, the empty text), which select nothing in a real table.
class MasterDetailLink : public QObject {
    Q_OBJECT

public:
    using Refresh = std::function<void(const Dataset& master)>;

    // Ranges the detail at once when both are open: a master field whose kind does not fit
    // the detail's key (a number for a character key) is refused with DatasetError, never
    // an empty detail.
    MasterDetailLink(Dataset& master, QStringList masterFields, Dataset& detail, QObject* parent = nullptr);
    MasterDetailLink(Dataset& master, Refresh refresh, QObject* parent = nullptr);

    // Off, the master moves without touching the detail; switched on, the detail follows at once.
    void setActive(bool on);
    bool isActive() const { return m_active; }

    // Brings the detail in step now (after the detail was re-queried, say).
    void sync();

private:
    void follow();
    QVariantList masterValues() const;

    QPointer<Dataset> m_master;
    QPointer<Dataset> m_detail;
    QStringList m_masterFields;
    Refresh m_refresh;
    bool m_active = true;
};

} // namespace vorn
