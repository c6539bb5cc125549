#include "shell/maintenance/StructureUpdate.h"

#include "platform/files/Paths.h"
#include "platform/ui/Panels.h"
#include "refbooks/Sinch_klas.h"
#include "foundation/boxes/Boxes.h"
#include "shell/maintenance/Indeks.h"

namespace vorn {

StructureUpdate::StructureUpdate(QWidget* mainWindow, ProgressPanel* panel, QString programPath,
                                 QString databasePath)
    : m_mainWindow(mainWindow), m_panel(panel), m_programPath(std::move(programPath)),
      m_databasePath(std::move(databasePath))
{
}

void StructureUpdate::run()
{
    StructureMigration migration(TableCatalogue::standard(), m_programPath, m_databasePath);
    migration.setObserver(this);
    const StructureMigration::Result result = migration.run();
    if (!result.ok())
        return; // the user has been told which table failed; the next start tries again
    if (result.rebuilt && !followUp())
        return; // a maintenance window reported the table it failed on
    checkAddressIndexes();
}

bool StructureUpdate::followUp()
{
    warn(QStringLiteral("После обновления структуры баз данных\rнеобходима упаковка и индексация.\r"
                        "Сейчас она будет запущена автоматически."));
    if (!TfIndeks::drive(m_mainWindow, 1, {TableGroup::Base, TableGroup::Address, TableGroup::Classifiers},
                         TfIndeks::Run::Pack))
        return false;
    warn(QStringLiteral("Сейчас будет произведена\rсинхронизация классификаторов."));
    if (!TfSinch_klas::driveAfterMigration(m_mainWindow))
        return false;
    if (m_massServiceType) {
        warn(QStringLiteral("Сейчас будет произведено массовое\rопределение типа стажа для форм СЗВ-6."));
        m_massServiceType();
    }
    warn(QStringLiteral("Все процедуры по обновлению\rбаз данных завершены."));
    return true;
}

void StructureUpdate::checkAddressIndexes()
{
    const QString kladr = findExisting(m_programPath, QStringLiteral("KLADR"));
    for (const char16_t* name : {u"region.cdx", u"rayon.cdx", u"punkt.cdx", u"gorod.cdx", u"street.cdx"}) {
        if (!kladr.isEmpty() && !findExisting(kladr, QString::fromUtf16(name)).isEmpty())
            continue;
        warn(QStringLiteral("Необходима индексация классификатора адресов.\rСейчас она будет запущена автоматически."));
        TfIndeks::drive(m_mainWindow, 1, {TableGroup::Address}, TfIndeks::Run::Index);
        return;
    }
}

void StructureUpdate::message(const QString& text)
{
    warn(text);
}

void StructureUpdate::rebuildStarted(const QString& table, qint64 rows)
{
    if (m_panel)
        m_panel->start(QStringLiteral("Изменение структуры базы: ") + table, int(rows));
}

void StructureUpdate::rowCarried(qint64 rows)
{
    if (m_panel)
        m_panel->setPosition(int(rows));
}

void StructureUpdate::rebuildFinished()
{
    if (m_panel)
        m_panel->finish();
}

} // namespace vorn
