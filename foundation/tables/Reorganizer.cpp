/*
 * Reindexes or packs tables one at a time, in the base folder and in the program's KLADR folder.
 * reorganiseGroups walks a fixed list of tables and hands each one to a Reorganizer, which takes
 * the folder from the table's group and the tags from the catalogue. reindex deletes the old index
 * file before it builds a new one; pack moves records, then renews an index file that was there. A
 * table that cannot be worked now comes back as Skipped and the run goes on, while a DbfError ends
 * the run with a message.
 */
#include "foundation/tables/Reorganizer.h"

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "platform/dbf/IndexFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace vorn {

namespace {

// How long a deleted index file may take to vanish before the tags are built regardless.
constexpr int kWaitSeconds = 29;

// fromUtf16 without a length reads up to the terminating zero, so both texts must be
// zero-terminated, as literals are.
ReorganisedTable row(const char16_t* caption, const char16_t* fileName, TableGroup group)
{
    return {QString::fromUtf16(caption), QString::fromUtf16(fileName), group};
}

} // namespace

// Built on the first call and shared from then on. A position in this list is the row number that
// the callbacks of reorganiseGroups get, so a table put in the middle shifts the numbers after it.
const QList<ReorganisedTable>& reorganisedTables()
{
    using enum TableGroup;
    static const QList<ReorganisedTable> tables = {
        row(u"Общий список сотрудников", u"spisok.dbf", Base),
        row(u"Анкеты АДВ-1", u"anket.dbf", Base),
        row(u"Заявления об обмене АДВ-2", u"adv2.dbf", Base),
        row(u"Заявления о выдаче дублик.АДВ-3", u"adv3.dbf", Base),
        row(u"Сведения о смерти АДВ-8", u"adv8.dbf", Base),
        row(u"Индивидуальные сведения СЗВ-1", u"szv1.dbf", Base),
        row(u"Основной стаж СЗВ-1", u"szv1s.dbf", Base),
        row(u"Дополнительный стаж СЗВ-1", u"szv1l.dbf", Base),
        row(u"Индивидуальные сведения СЗВ-3", u"szv3.dbf", Base),
        row(u"Основной стаж СЗВ-3", u"szv3s.dbf", Base),
        row(u"Дополнительный стаж СЗВ-3", u"szv3l.dbf", Base),
        row(u"Индивидуальные сведения СЗВ-4", u"szv4.dbf", Base),
        row(u"Основной стаж СЗВ-4", u"szv4s.dbf", Base),
        row(u"Дополнительный стаж СЗВ-4", u"szv4l.dbf", Base),
        row(u"Сводная ведомость АДВ-10", u"adv10.dbf", Base),
        row(u"Сводная ведомость АДВ-11", u"adv11.dbf", Base),
        row(u"Трудовой стаж СЗВ-К", u"szvk.dbf", Base),
        row(u"Периоды деятельности СЗВ-К", u"szvk_org.dbf", Base),
        row(u"Основной стаж СЗВ-К", u"szvks.dbf", Base),
        row(u"Дополнительный стаж СЗВ-К", u"szvkl.dbf", Base),
        row(u"Суммарный стаж СЗВ-К", u"szvk_st.dbf", Base),
        row(u"Заявления ДСВ-1", u"dsv1.dbf", Base),
        row(u"Реестр ДСВ-3", u"dsv3.dbf", Base),
        row(u"Список реестра ДСВ-3", u"dsv3zl.dbf", Base),
        row(u"Расчет страховых взносов РСВ-1", u"rsv1.dbf", Base),
        row(u"Расчет взносов раздела 2", u"rsv1ras.dbf", Base),
        row(u"Список ЗЛ расчета РСВ-1", u"rsv1zl.dbf", Base),
        row(u"Расчет страховых взносов РСВ-2", u"rsv2.dbf", Base),
        row(u"Список ЗЛ расчета РСВ-2", u"rsv2zl.dbf", Base),
        row(u"Список периодов расчета РСВ-2", u"rsv2p.dbf", Base),
        row(u"Расчет взносов РВ-3", u"rv3.dbf", Base),
        row(u"Сведения СЗВ-6", u"szv6.dbf", Base),
        row(u"Основной стаж СЗВ-6", u"szv6s.dbf", Base),
        row(u"Льготные условия СЗВ-6", u"szv6l.dbf", Base),
        row(u"Сведения СПВ-1", u"spv.dbf", Base),
        row(u"Основной стаж СПВ-1", u"spvs.dbf", Base),
        row(u"Льготные условия СПВ-1", u"spvl.dbf", Base),
        row(u"Регионы", u"region.dbf", Address),
        row(u"Районы", u"rayon.dbf", Address),
        row(u"Города", u"gorod.dbf", Address),
        row(u"Населенные пункты", u"punkt.dbf", Address),
        row(u"Улицы", u"street.dbf", Address),
        row(u"Отделы", u"otdel.dbf", Classifiers),
        row(u"Должности", u"dolgn.dbf", Classifiers),
        row(u"Управления ПФР", u"pfr.dbf", Classifiers),
        row(u"Страны мира", u"country.dbf", Classifiers),
        row(u"Расчетные периоды", u"ras_per.dbf", Classifiers),
        row(u"Категория плательщиков", u"kat_pl.dbf", Classifiers),
        row(u"Максимальная шкала страх. взносов", u"maximum.dbf", Classifiers),
        row(u"Регрессивная шкала страх. взносов", u"regres.dbf", Classifiers),
        row(u"Налоговые льготы", u"lgot.dbf", Classifiers),
        row(u"Территориальные условия", u"ter_us.dbf", Classifiers),
        row(u"Особые условия труда", u"us_tr.dbf", Classifiers),
        row(u"Списки вредных профессий", u"kps.dbf", Classifiers),
        row(u"Исчисляемый стаж (основание)", u"its_osn.dbf", Classifiers),
        row(u"Исчисляемый стаж (доп.сведения)", u"its_ds.dbf", Classifiers),
        row(u"Выслуга лет", u"v_let.dbf", Classifiers),
        row(u"Виды трудовой деятельности", u"vid_deyat.dbf", Classifiers),
        row(u"Организации для СЗВ-К", u"organiz.dbf", Classifiers),
        row(u"Должности для СЗВ-К", u"dolgn_k.dbf", Classifiers),
        row(u"Удостоверения личности", u"udl.dbf", Classifiers),
        row(u"Место рождения: населеный пункт", u"m_punkt.dbf", Classifiers),
        row(u"Место рождения: район", u"m_rayon.dbf", Classifiers),
        row(u"Место рождения: регион", u"m_region.dbf", Classifiers),
        row(u"Имена", u"s_name.dbf", Classifiers),
        row(u"Отчества", u"s_father.dbf", Classifiers),
    };
    return tables;
}

Reorganizer::Reorganizer(const TableCatalogue& catalogue, QString programPath, QString basePath)
    : m_catalogue(catalogue), m_programPath(std::move(programPath)), m_basePath(std::move(basePath))
{
}

// Base and Classifiers share the base folder; the address tables alone live under the program
// folder.
QString Reorganizer::folderOf(TableGroup group) const
{
    return group == TableGroup::Address ? pathForNew(m_programPath, QStringLiteral("KLADR")) : m_basePath;
}

// Gives a reference into the catalogue, which must outlive its use. A table that the catalogue
// does not know gets the shared empty list, so it is worked without tags instead of failing.
const QList<DbfTagDefinition>& Reorganizer::tagsOf(const ReorganisedTable& table) const
{
    static const QList<DbfTagDefinition> none;
    const TableLayout* layout = m_catalogue.find(table.fileName);
    return layout ? layout->tags : none;
}

bool Reorganizer::removeOldIndex(const QString& path)
{
    if (path.isEmpty())
        return true;
    // A failed remove counts only if the file is still there: one that has gone in the meantime is
    // as good as deleted.
    if (!QFile::remove(path) && QFileInfo::exists(path))
        return false;
    // A file system may show a deleted file a while longer.
    QElapsedTimer waited;
    waited.start();
    // Looks about every 100 ms for at most 29 * 1000 = 29000 ms, so some 290 rounds at the most.
    // The wait step runs on the calling thread in each round. When the time runs out the result is
    // still true, and the caller goes on to build.
    while (QFileInfo::exists(path) && waited.elapsed() < kWaitSeconds * 1000) {
        if (m_waitStep)
            m_waitStep();
        QThread::msleep(100);
    }
    return true;
}

Reorganizer::Outcome Reorganizer::reindex(const ReorganisedTable& table)
{
    const QString folder = folderOf(table.group);
    const QList<DbfTagDefinition>& tags = tagsOf(table);
    const bool address = table.group == TableGroup::Address;
    // This comes before any change to the table, so that Skipped leaves the table with its old
    // index file and its flag as they were.
    if (!removeOldIndex(indexFileOf(folder, table.fileName, address ? QStringLiteral("cdx") : QStringLiteral("mdx"))))
        return Outcome::Skipped;
    // Until the new file is written, other dBase programs must not look for the old one.
    if (const QString tablePath = DbfTable::findFile(folder, table.fileName); !tablePath.isEmpty())
        setProductionIndexFlag(tablePath, false);
    // Address tables are done here: their tags go straight to the compound index, with no
    // exclusive open in this method.
    if (address) {
        buildCompoundIndex(folder, table.fileName, tags);
        return Outcome::Done;
    }
    {
        // The block ends the life of this table object, and with it the exclusive use, before
        // buildProductionIndex works on the same table.
        DbfTable dbf;
        dbf.open(folder, table.fileName, DbfTable::Access::Exclusive);
        for (const DbfTagDefinition& tag : tags)
            dbf.addIndex(tag.name, tag.expression);
    }
    buildProductionIndex(folder, table.fileName, tags);
    return Outcome::Done;
}

Reorganizer::Outcome Reorganizer::pack(const ReorganisedTable& table)
{
    const QString folder = folderOf(table.group);
    // Records the header lost count of are counted again, so that the pack keeps them.
    try {
        DbfTable::takeInLostRecords(folder, table.fileName);
    } catch (const DbfError& e) {
        // Only a lock means that the table is merely in use; any other error goes to the caller
        // and ends the run.
        if (e.kind() != DbfError::Kind::Locked)
            throw;
        return Outcome::Skipped;
    }
    {
        DbfTable dbf;
        // Opened without Access::Exclusive and then raised: a table in use elsewhere makes
        // tryExclusive return false and gives Skipped, where the exclusive open in reindex would
        // throw.
        dbf.open(folder, table.fileName);
        if (!dbf.tryExclusive())
            return Outcome::Skipped;
        try {
            dbf.pack();
        } catch (...) {
            dbf.releaseExclusive();
            throw;
        }
        dbf.releaseExclusive();
    }
    // The records moved: an index file left as it was would point at the wrong ones.
    if (table.group == TableGroup::Address) {
        // An index file is renewed only if there was one; a table without it is packed and stays
        // without.
        if (!indexFileOf(folder, table.fileName, QStringLiteral("cdx")).isEmpty())
            buildCompoundIndex(folder, table.fileName, tagsOf(table));
    } else if (!indexFileOf(folder, table.fileName, QStringLiteral("mdx")).isEmpty()) {
        buildProductionIndex(folder, table.fileName, tagsOf(table));
    }
    return Outcome::Done;
}

// The order of `groups` has no effect, nor has a group named twice, since the loop below only asks
// whether each group is contained. Given Classifiers and Base, rows 0 to 36 (Base) are worked
// first, then rows 42 to 65 (Classifiers); rows 37 to 41 (Address) are passed over.
std::optional<QString> reorganiseGroups(const QString& programPath, const QString& basePath,
                                        const QList<TableGroup>& groups, Reorganisation work,
                                        const ReorganisationSteps& steps)
{
    const bool pack = work == Reorganisation::Pack;
    Reorganizer reorganizer(TableCatalogue::standard(), programPath, basePath);
    reorganizer.setWaitStep(steps.waiting);
    const QList<ReorganisedTable>& tables = reorganisedTables();
    for (TableGroup group : {TableGroup::Base, TableGroup::Address, TableGroup::Classifiers}) {
        if (!groups.contains(group))
            continue;
        // Runs over the whole list for each group, so that `row` is the index into
        // reorganisedTables() that the callbacks expect, not a count within the group.
        for (int row = 0; row < tables.size(); ++row) {
            if (tables[row].group != group)
                continue;
            if (steps.starting)
                steps.starting(row);
            try {
                const auto outcome = pack ? reorganizer.pack(tables[row]) : reorganizer.reindex(tables[row]);
                if (steps.finished)
                    steps.finished(row, outcome);
            } catch (const DbfError& e) {
                if (steps.failed)
                    steps.failed(row);
                // The arg call with three texts fills all places in one pass, so a percent sign in
                // the error message is not taken for a place to fill.
                return QStringLiteral("%1 прервана на таблице %2:\r%3")
                    .arg(pack ? QStringLiteral("Упаковка") : QStringLiteral("Индексация"), tables[row].fileName,
                         e.message());
            }
        }
    }
    return std::nullopt;
}

} // namespace vorn
