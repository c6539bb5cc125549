/*
 * Makes the folders and tables of an information base ready for use and returns messages about
 * what was mended or could not be done. run prepares the folders, settles replacements of tables
 * that were interrupted, then copies each missing table from its ETALON template and builds its
 * indexes. The steps share m_problems, which run empties first, and the Folder values, whose marks
 * tell later steps whether a folder can be used. A DbfError during recovery or index building
 * becomes a message, so one call can report on several tables.
 */
#include "foundation/tables/TableCheck.h"

#include "platform/dbf/IndexFiles.h"

#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "foundation/tables/TableSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace vorn {
namespace {

// Names a few to a line, so that the box of a whole base stays on the screen.
QString listed(const QStringList& names)
{
    // Eight names give one line of six and one of two; mid stops at the end of the list by itself.
    constexpr qsizetype perLine = 6;
    QStringList lines;
    for (qsizetype i = 0; i < names.size(); i += perLine)
        lines.append(names.mid(i, perLine).join(QStringLiteral(", ")));
    return lines.join(QStringLiteral(",\r"));
}

} // namespace

TableCheck::TableCheck(const TableCatalogue& catalogue, QString programPath, QString databasePath)
    : m_catalogue(catalogue), m_programPath(std::move(programPath)), m_databasePath(std::move(databasePath))
{
}

QStringList TableCheck::run()
{
    m_problems.clear();
    Folder base = prepareBaseFolder();
    Folder kladr = prepareProgramFolder(QStringLiteral("KLADR"));
    // Nothing here uses these three folders further, so the results are dropped; a failure to
    // create one is still in m_problems.
    prepareProgramFolder(QStringLiteral("TEMP"));
    prepareProgramFolder(QStringLiteral("PFR"));
    prepareProgramFolder(QStringLiteral("ARHIV"));

    // Before a table counts as missing: a replacement stopped halfway may have taken it away.
    recoverReplacements(base, TableFolder::Base);
    recoverReplacements(kladr, TableFolder::Kladr);

    const QString etalon = findExisting(m_programPath, QStringLiteral("ETALON"));
    for (const TableLayout& table : m_catalogue.tables()) {
        // A reference, so that a folder found unwritable at one table is known as unusable at the
        // next.
        Folder& folder = table.folder == TableFolder::Base ? base : kladr;
        // Presence is all that is asked of a table: one that exists is neither compared with its
        // layout nor changed.
        if (!folder.usable || !findExisting(folder.path, table.fileName).isEmpty())
            continue;
        // Reported only once a table is in fact missing, so a complete base needs no template
        // folder. The loop ends because no other missing table could be created either.
        if (etalon.isEmpty()) {
            m_problems.append(QStringLiteral("Не найдена папка шаблонов таблиц:\r")
                              + joinPath(m_programPath, QStringLiteral("ETALON")));
            break;
        }
        if (writable(folder))
            createTable(table, folder, etalon);
    }
    return m_problems;
}

TableCheck::Folder TableCheck::prepareBaseFolder()
{
    Folder folder;
    folder.path = findExisting(QString(), m_databasePath);
    if (folder.path.isEmpty()) {
        folder.path = m_databasePath;
        if (!QDir().mkpath(folder.path)) {
            m_problems.append(QStringLiteral("Не удалось создать папку базы данных:\r") + folder.path);
            return folder;
        }
    }
    // The path found may be a plain file of that name, in which no table can be placed.
    folder.usable = QFileInfo(folder.path).isDir();
    if (!folder.usable)
        m_problems.append(QStringLiteral("Папка базы данных не является папкой:\r") + folder.path);
    return folder;
}

TableCheck::Folder TableCheck::prepareProgramFolder(const QString& name)
{
    Folder folder;
    folder.path = pathForNew(m_programPath, name);
    if (!QFileInfo(folder.path).isDir() && !QDir().mkpath(folder.path)) {
        m_problems.append(QStringLiteral("Не удалось создать папку:\r") + folder.path);
        return folder;
    }
    folder.usable = true;
    return folder;
}

// Asked once per folder, and only when a table is missing in it: a folder that cannot be
// written gives one message instead of one per table.
bool TableCheck::writable(Folder& folder)
{
    if (!folder.probed) {
        folder.probed = true;
        // Creating a file shows whether writing works. The X's are replaced to give an unused
        // name, and the file is deleted when probe goes out of scope.
        QTemporaryFile probe(joinPath(folder.path, QStringLiteral("probe_XXXXXX.tmp")));
        if (!probe.open()) {
            // From now on run passes over this folder's other tables before it asks again.
            folder.usable = false;
            m_problems.append(QStringLiteral("Нет доступа на запись в папку:\r%1\r"
                                             "Недостающие таблицы в ней не созданы.").arg(folder.path));
        }
    }
    return folder.usable;
}

void TableCheck::recoverReplacements(const Folder& folder, TableFolder kind)
{
    if (!folder.usable)
        return;
    QStringList tables;
    // Only the tables of this kind are handed over, as the other kind lives in the other folder.
    for (const TableLayout& table : m_catalogue.tables()) {
        if (table.folder == kind)
            tables.append(table.fileName);
    }
    try {
        QStringList completed;
        QStringList restored;
        // Any outcome other than Completed is reported as a table restored to its former state. If
        // nothing was recovered, both lists stay empty and there is no message.
        for (const TableSwap::Recovered& r : TableSwap::recover(folder.path, tables))
            (r.outcome == TableSwap::Outcome::Completed ? completed : restored).append(r.table);
        // A restore replaces every table of the base at once: one message tells them all.
        if (completed.size() == 1)
            m_problems.append(QStringLiteral("Замена таблицы %1 была прервана\rи завершена при запуске программы.").arg(completed.first()));
        else if (!completed.isEmpty())
            m_problems.append(QStringLiteral("Замена таблиц была прервана\rи завершена при запуске программы:\r") + listed(completed));
        if (restored.size() == 1)
            m_problems.append(QStringLiteral("Замена таблицы %1 была прервана.\rТаблица восстановлена в прежнем виде.").arg(restored.first()));
        else if (!restored.isEmpty())
            m_problems.append(QStringLiteral("Замена таблиц была прервана.\rТаблицы восстановлены в прежнем виде:\r") + listed(restored));
    } catch (const DbfError& e) {
        m_problems.append(QStringLiteral("Не удалось восстановить таблицы после прерванной замены:\r") + e.message());
    }
}

void TableCheck::createTable(const TableLayout& table, Folder& folder, const QString& etalon)
{
    const QString source = findExisting(etalon, table.templateName);
    if (source.isEmpty()) {
        m_problems.append(QStringLiteral("Не найден шаблон таблицы %1:\r%2")
                              .arg(table.fileName, joinPath(etalon, table.templateName)));
        return;
    }
    const QString target = pathForNew(folder.path, table.fileName);
    if (!DbfTable::copyFile(source, target)) {
        // A copy that broke off may leave part of a file; the next run would take it for an
        // existing table and never create it.
        QFile::remove(target);
        m_problems.append(QStringLiteral("Не удалось создать таблицу %1 из шаблона\r%2").arg(table.fileName, source));
        return;
    }
    // A table without tags needs no index and ends here, so m_afterTable is not called for it. For
    // the others it is called even when buildTags reported a problem.
    if (table.tags.isEmpty())
        return;
    buildTags(table, folder.path);
    if (m_afterTable)
        m_afterTable();
}

// Expects the table to be in the folder already. For "spisok.dbf" the old index file looked for is
// "spisok.mdx"; if it cannot be deleted, that is reported and the building goes on.
void TableCheck::buildTags(const TableLayout& table, const QString& folder)
{
    // An index file left behind without its table would hold tags of another structure.
    const QString stale = findExisting(folder, QFileInfo(table.fileName).completeBaseName() + QStringLiteral(".mdx"));
    if (!stale.isEmpty() && !QFile::remove(stale))
        m_problems.append(QStringLiteral("Не удалось удалить старый индекс таблицы %1:\r%2").arg(table.fileName, stale));
    try {
        DbfTable dbf;
        dbf.open(folder, table.fileName);
        for (const DbfTagDefinition& tag : table.tags)
            dbf.addIndex(tag.name, tag.expression);
        // Closed before the index file is built, as the build functions are given the folder and
        // name and work on the table themselves.
        dbf.close();
        // The address folder keeps compound index files only (as the reindexing builds them).
        if (table.folder == TableFolder::Base)
            buildProductionIndex(folder, table.fileName, table.tags);
        else
            buildCompoundIndex(folder, table.fileName, table.tags);
    } catch (const DbfError& e) {
        // The table itself stays in the folder when its indexes fail, and run goes on with the
        // next one.
        m_problems.append(QStringLiteral("Не удалось построить индексы таблицы %1:\r%2").arg(table.fileName, e.problem()));
    }
}

} // namespace vorn
