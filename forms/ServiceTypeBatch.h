#pragma once

#include "forms/ServiceType.h"
#include "foundation/kit/MaintenanceWindow.h"

#include <functional>

class QProgressBar;

namespace vorn {

class Dataset;
class DbfDataset;

// The windows "Массовое определение типа стажа": a block with a progress bar and a start
// button for each form kind, a run deriving the type of service of every form of one kind
// again from its periods.
class ServiceTypeBatch : public MaintenanceWindow {
    Q_OBJECT

public:
    DbfDataset* const Dbf_Szv; // the headers of the kind being run
    DbfDataset* const Dbf_s;   // their main periods
    DbfDataset* const Dbf_l;   // their preferential periods

protected:
    ServiceTypeBatch(QWidget* parent, const QString& objectName);

    // A block under the others: its caption, the progress bar and "Начать определение"
    // named `button`, which runs the handler under the safety net.
    QProgressBar* addBlock(const QString& caption, const QString& button, const std::function<void()>& handler);

    // The type of service of the header under the cursor of Dbf_Szv from the period tables.
    using Rule = std::function<ServiceType(const Dataset& header, Dataset& mainPeriods, Dataset& extraPeriods)>;
    // Runs the rule over every header of the kind (`kind` + ".dbf", its periods in "s" and
    // "l"), in record order, each header rewritten whether or not it changed and posted at
    // once. A table that fails ends the run with the error; the headers done keep their fields.
    void runKind(const QString& kind, QProgressBar* progress, const Rule& rule);
};

} // namespace vorn
