// Build tool: writes the table templates of the program folder from the table descriptions.
#include "platform/dbf/DbfError.h"
#include "platform/files/Paths.h"
#include "shell/tables/EtalonWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: make_etalon <tables.txt> <ETALON folder>\n", stderr);
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_etalon: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    try {
        const vorn::TableCatalogue catalogue = vorn::TableCatalogue::parse(QString::fromUtf8(source.readAll()));
        if (!QDir().mkpath(args[2])) {
            std::fprintf(stderr, "make_etalon: cannot create %s\n", qPrintable(args[2]));
            return 1;
        }
        // Templates of tables that are no longer described must not linger.
        vorn::removeMatching(args[2], QStringLiteral("*.dbf"));
        vorn::writeTemplates(catalogue, args[2]);
    } catch (const vorn::TableCatalogueError& e) {
        std::fprintf(stderr, "make_etalon: %s\n", e.what());
        return 1;
    } catch (const vorn::DbfError& e) {
        std::fprintf(stderr, "make_etalon: %s\n", e.what());
        return 1;
    }
    return 0;
}
