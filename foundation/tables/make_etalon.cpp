// Build tool: writes the table templates of the program folder from the table descriptions,
// with the rows kept beside them: rows/<table>.csv the rows of a template, retired/<table>.csv
// rows that earlier templates held and the current ones no longer do.
#include "platform/dbf/DbfError.h"
#include "platform/files/Paths.h"
#include "foundation/tables/EtalonWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// An empty folder of that name, made if missing; templates no longer described must not linger.
QString clearedFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw vorn::DbfError(vorn::DbfError::Kind::Io, path, QStringLiteral("папка не создается"));
    vorn::removeMatching(path, QStringLiteral("*.dbf"));
    return path;
}

} // namespace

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
        const QDir descriptions = QFileInfo(args[1]).absoluteDir();
        const auto rows = vorn::readTemplateRows(catalogue, descriptions.filePath(QStringLiteral("rows")));
        const auto retired = vorn::readTemplateRows(catalogue, descriptions.filePath(QStringLiteral("retired")));

        vorn::writeTemplates(catalogue, rows, clearedFolder(args[2]));
        const QString retiredFolder = clearedFolder(QDir(args[2]).filePath(vorn::retiredRowsFolderName()));
        for (const vorn::TableLayout& table : catalogue.tables()) {
            if (retired.contains(table.fileName.toLower()))
                vorn::writeTemplate(table, retired.value(table.fileName.toLower()), retiredFolder);
        }
    } catch (const vorn::TableCatalogueError& e) {
        std::fprintf(stderr, "make_etalon: %s\n", e.what());
        return 1;
    } catch (const vorn::DbfError& e) {
        std::fprintf(stderr, "make_etalon: %s\n", e.what());
        return 1;
    }
    return 0;
}
