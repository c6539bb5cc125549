// Runs the structure migration of a base in a separate program that kills itself when the
// rebuild of a table reaches a stage, as a crash or a power cut would stop the program.
// Arguments: program folder, base folder, table, stage (copied, carried, verified, finished).
#include "platform/files/Paths.h"
#include "shell/maintenance/StructureMigration.h"

#include <QCoreApplication>
#include <csignal>

namespace {

class Killer : public vorn::MigrationObserver
{
public:
    Killer(QString table, QString stage) : m_table(std::move(table)), m_stage(std::move(stage)) {}

    void passed(Stage stage, const QString& table) override
    {
        static const char* const names[] = {"copied", "carried", "verified"};
        if (table == m_table && m_stage == QLatin1StringView(names[int(stage)]))
            std::raise(SIGKILL);
    }
    void rebuildFinished() override
    {
        if (m_stage == u"finished")
            std::raise(SIGKILL);
    }

private:
    QString m_table;
    QString m_stage;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 1;
    const vorn::TableCatalogue& catalogue = vorn::TableCatalogue::standard();
    catalogue.defineTags(args[2], vorn::findExisting(args[1], QStringLiteral("KLADR")));
    Killer killer(args[3], args[4]);
    vorn::StructureMigration migration(catalogue, args[1], args[2]);
    migration.setObserver(&killer);
    return migration.run().ok() ? 0 : 2;
}
