#pragma once

#include "shell/maintenance/StructureMigration.h"

#include <QString>
#include <functional>

class QWidget;

namespace vorn {

class ProgressPanel;

// The main window's structure update, run after every table check: the migration of the
// tables to their templates, the maintenance that follows a rebuild (packing and
// reindexing, classifier synchronisation) and the check that the address tables have
// their compound indexes. The maintenance windows open inside the main window and are
// driven by code; every message waits for "Принять".
class StructureUpdate : private MigrationObserver
{
public:
    // panel: the main window's progress panel, shown while a table is rebuilt (may be null).
    StructureUpdate(QWidget* mainWindow, ProgressPanel* panel, QString programPath, QString databasePath);

    // The recomputation of the type of service of the SZV-6 and SPV-1 forms by their mass
    // window, the last step after a rebuild; left out while it is not set.
    void setMassServiceTypeStep(std::function<void()> step) { m_massServiceType = std::move(step); }

    void run();

private:
    // False when a window's run ended at an error: the update stops there.
    bool followUp();
    void checkAddressIndexes();

    void message(const QString& text) override;
    void rebuildStarted(const QString& table, qint64 rows) override;
    void rowCarried(qint64 rows) override;
    void rebuildFinished() override;

    QWidget* m_mainWindow;
    ProgressPanel* m_panel;
    QString m_programPath;
    QString m_databasePath;
    std::function<void()> m_massServiceType;
};

} // namespace vorn
