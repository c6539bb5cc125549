/*
 * Brings the tables of the base and of the KLADR folder to the field structure of the templates in
 * the ETALON folder. run() takes the tables one by one through migrate, which compares the fields
 * and calls rebuild only where they differ. A rebuild fills a copy of the template in the TEMP
 * folder with the live rows, converting values whose field type changed, and then puts it in the
 * live table's place through TableSwap. Problems travel as Failure or DbfError up to migrate,
 * which tells the observer and ends the whole run at that table.
 */
#include "shell/maintenance/StructureMigration.h"

#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/text/Strings.h"
#include "foundation/tables/TableSwap.h"
#include "platform/dbf/IndexFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorn {

namespace {

// The engine builds a table's tags whenever it opens it; an old structure may lack the
// fields of the tags, so the migration opens its tables without them.
class TagsSetAside
{
public:
    TagsSetAside(QString folder, QString table)
        : m_folder(std::move(folder)), m_table(std::move(table)),
          m_tags(DbfTagCatalog::instance().tags(m_folder, m_table))
    {
        // The tags were saved by the initialiser list before this empties them in the shared
        // catalogue.
        DbfTagCatalog::instance().define(m_folder, m_table, {});
    }
    // Runs on every way out of the scope, exceptions included, so the catalogue gets its tags back
    // after a failed rebuild too.
    ~TagsSetAside() { DbfTagCatalog::instance().define(m_folder, m_table, m_tags); }
    Q_DISABLE_COPY_MOVE(TagsSetAside)

private:
    // The folder and the table must stay declared before the tags: members are initialised in this
    // order, and reading the tags uses both.
    QString m_folder;
    QString m_table;
    QList<DbfTagDefinition> m_tags;
};

} // namespace

// A failure of one rebuild, with the reason for the user.
class StructureMigration::Failure
{
public:
    explicit Failure(QString problem) : m_problem(std::move(problem)) {}
    const QString& problem() const { return m_problem; }

private:
    QString m_problem;
};

StructureMigration::StructureMigration(const TableCatalogue& catalogue, QString programPath, QString databasePath)
    : m_catalogue(catalogue), m_programPath(std::move(programPath)), m_databasePath(std::move(databasePath))
{
}

const QStringList& StructureMigration::baseTables()
{
    static const QStringList list = textList({
        u"spisok.dbf", u"anket.dbf", u"adv2.dbf", u"adv3.dbf", u"adv8.dbf", u"dolgn.dbf", u"dsv1.dbf",
        u"dsv3.dbf", u"dsv3zl.dbf", u"its_ds.dbf", u"its_osn.dbf", u"kat_pl.dbf", u"kps.dbf", u"lgot.dbf",
        u"maximum.dbf", u"num.dbf", u"otdel.dbf", u"pfr.dbf", u"ras_per.dbf", u"regres.dbf", u"szv4.dbf",
        u"szv4s.dbf", u"szv4l.dbf", u"ter_us.dbf", u"udl.dbf", u"us_tr.dbf", u"v_let.dbf", u"vid_deyat.dbf",
        u"vygr_p.dbf", u"vygr_s.dbf", u"szv3.dbf", u"szv3s.dbf", u"szv3l.dbf", u"szv1.dbf", u"szv1s.dbf",
        u"szv1l.dbf", u"adv11.dbf", u"adv10.dbf", u"organiz.dbf", u"dolgn_k.dbf", u"szvk.dbf", u"szvk_org.dbf",
        u"szvks.dbf", u"szvkl.dbf", u"szvk_st.dbf", u"empty.dbf", u"country.dbf", u"rsv1.dbf", u"rsv1zl.dbf",
        u"rsv1ras.dbf", u"rsv2.dbf", u"rsv2p.dbf", u"rsv2zl.dbf", u"rv3.dbf", u"spv.dbf", u"spvs.dbf",
        u"spvl.dbf", u"m_punkt.dbf", u"m_rayon.dbf", u"m_region.dbf", u"s_name.dbf", u"s_father.dbf",
        u"szv6.dbf", u"szv6s.dbf", u"szv6l.dbf",
    });
    return list;
}

const QStringList& StructureMigration::addressTables()
{
    static const QStringList list = textList({u"gorod.dbf", u"punkt.dbf", u"rayon.dbf", u"region.dbf", u"street.dbf"});
    return list;
}

bool StructureMigration::differs(const QList<DbfField>& table, const QList<DbfField>& etalon)
{
    // Position counts as well as content: the same fields in another order are a difference, and
    // so is a name that differs only in case. A width of 10 against 12 is enough for a rebuild.
    if (table.size() != etalon.size())
        return true;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const DbfField& a = table[i];
        const DbfField& b = etalon[i];
        if (a.name != b.name || a.type != b.type || a.width != b.width || a.decimals != b.decimals)
            return true;
    }
    return false;
}

StructureMigration::Result StructureMigration::run()
{
    // Set anew for each run, so that the message and the removal of index files happen at most
    // once per run.
    m_firstDifference = true;
    Result result;
    // The first failure ends the run: tables already rebuilt stay so, and the later ones are not
    // looked at.
    for (const QString& name : baseTables())
        if (!migrate(name, m_databasePath, true, result))
            return result;
    // Without a KLADR folder the address tables are passed over and the run still succeeds.
    const QString kladr = findExisting(m_programPath, QStringLiteral("KLADR"));
    for (const QString& name : addressTables())
        if (!kladr.isEmpty() && !migrate(name, kladr, false, result))
            return result;
    return result;
}

bool StructureMigration::migrate(const QString& name, const QString& folder, bool baseFolder, Result& result)
{
    const TableLayout* layout = m_catalogue.find(name);
    const QString livePath = DbfTable::findFile(folder, name);
    if (layout == nullptr || livePath.isEmpty())
        return true; // creating missing tables is the table check's work
    // Lives until migrate returns, so the comparison and the rebuild both open the live table
    // without its tags.
    const TagsSetAside untagged(QFileInfo(livePath).absolutePath(), QFileInfo(livePath).fileName());
    try {
        const QString templatePath = findExisting(findExisting(m_programPath, QStringLiteral("ETALON")), layout->templateName);
        // A missing template is a failure even if the live table may be up to date, since nothing
        // is left to compare it with.
        if (templatePath.isEmpty())
            throw Failure(QStringLiteral("не найден шаблон ") + layout->templateName);
        QList<DbfField> liveFields;
        QList<DbfField> etalonFields;
        {
            DbfTable live;
            live.open(folder, name);
            liveFields = live.fields();
            DbfTable etalon;
            etalon.open(QFileInfo(templatePath).absolutePath(), QFileInfo(templatePath).fileName());
            etalonFields = etalon.fields();
        }
        if (!differs(liveFields, etalonFields))
            return true;
        // Base tables are migrated before address tables, so an address table can be the first
        // difference only when no base table differed; the base's index files are then left in
        // place.
        if (m_firstDifference) {
            // The index files of the base describe the old structures.
            if (baseFolder)
                removeIndexFiles(m_databasePath, QStringLiteral("*.mdx"));
            m_observer->message(QStringLiteral("Сейчас будет произведено изменение\rструктуры баз данных."));
            m_firstDifference = false;
        }
        // Set before the work starts, so it is also true when this rebuild fails.
        result.rebuilt = true;
        rebuild(*layout, livePath, templatePath);
        return true;
    } catch (const Failure& f) {
        result.problem = f.problem();
    } catch (const DbfError& e) {
        result.problem = e.message();
    }
    result.failedTable = name;
    // Also reached when the failure came before rebuildStarted, for instance with a missing
    // template, so the observer must accept this call without a start.
    m_observer->rebuildFinished();
    m_observer->message(QStringLiteral("Не удалось изменить структуру таблицы %1.\rТаблица оставлена прежней.\r%2")
                            .arg(name, result.problem));
    return false;
}

void StructureMigration::rebuild(const TableLayout& layout, const QString& livePath, const QString& templatePath)
{
    const QString name = layout.fileName;
    // Prepared before the rows are read, so that a row another program writes meanwhile
    // stops the rebuild rather than going with the old table.
    TableSwap swap(QFileInfo(livePath).absolutePath());
    const QString fresh = swap.prepare(QFileInfo(livePath).fileName());
    qint64 liveRows = 0;
    {
        DbfTable live;
        live.open(QFileInfo(livePath).absolutePath(), QFileInfo(livePath).fileName());
        // This count only gives the observer its total; the number that the new table must hold
        // comes from carryRows.
        liveRows = live.recordCount();
    }
    m_observer->rebuildStarted(name, liveRows);

    const QString temp = pathForNew(m_programPath, QStringLiteral("TEMP"));
    if (!QDir().mkpath(temp))
        throw Failure(QStringLiteral("не создается папка ") + temp);
    // A work copy left by an earlier run must go first, or its file would stand in the way of the
    // template's copy.
    const QString stale = findExisting(temp, name);
    if (!stale.isEmpty() && !QFile::remove(stale))
        throw Failure(QStringLiteral("не удаляется старая рабочая копия ") + stale);
    const QString workPath = pathForNew(temp, name);
    if (!DbfTable::copyFile(templatePath, workPath))
        throw Failure(QStringLiteral("шаблон не копируется в ") + workPath);
    m_observer->passed(MigrationObserver::Stage::Copied, name);

    const qint64 expected = carryRows(name, livePath, workPath);
    m_observer->passed(MigrationObserver::Stage::Carried, name);

    // Up to this call the live table has only been read, so any failure before it leaves the old
    // table in its place.
    replaceTable(swap, name, fresh, workPath, expected);
    m_observer->rebuildFinished();
}

// The work copy keeps the template's rows (none for the counters) and takes the live rows
// after them; returns how many rows it must hold.
qint64 StructureMigration::carryRows(const QString& name, const QString& livePath, const QString& workPath)
{
    // Two tables depart from the rule: num.dbf drops the template's rows and keeps only the live
    // ones, while empty.dbf keeps the template's rows and takes no live ones. With 3 template rows
    // and 120 live rows, an ordinary table ends with 123, num.dbf with 120 and empty.dbf with 3.
    const bool counters = name.compare(QStringLiteral("num.dbf"), Qt::CaseInsensitive) == 0;
    const bool filler = name.compare(QStringLiteral("empty.dbf"), Qt::CaseInsensitive) == 0;

    DbfTable work;
    work.open(QFileInfo(workPath).absolutePath(), QFileInfo(workPath).fileName(), DbfTable::Access::Exclusive);
    if (counters)
        work.zap();
    qint64 rows = 0;
    for (work.first(); !work.eof(); work.next())
        ++rows;
    if (filler)
        return rows;

    DbfTable live;
    live.open(QFileInfo(livePath).absolutePath(), QFileInfo(livePath).fileName(), DbfTable::Access::Exclusive);
    // Fields are paired by name, so their order may differ. A live field that the template lacks
    // is dropped, and a new field gets no value here.
    QList<QPair<int, int>> carried; // live field, work field
    for (int i = 0; i < live.fieldCount(); ++i)
        if (const int j = work.fieldIndex(live.field(i).name); j >= 0)
            carried.append({i, j});
    qint64 visited = 0;
    for (live.first(); !live.eof(); live.next()) {
        work.append();
        for (const auto& [from, to] : carried)
            work.setValue(to, carriedValue(live.value(from), live.field(from), work.field(to)));
        work.post();
        m_observer->rowCarried(++visited);
    }
    return rows + visited;
}

// The work copy may lie on another volume: it is copied beside the live table first, and
// takes its place whole once its rows are counted.
void StructureMigration::replaceTable(TableSwap& swap, const QString& name, const QString& freshPath,
                                      const QString& workPath, qint64 rows)
{
    if (!DbfTable::copyFile(workPath, freshPath))
        throw Failure(QStringLiteral("новая таблица не копируется в папку ") + QFileInfo(freshPath).absolutePath());
    swap.built(name, rows);
    // The observer hears of this stage from inside commit, before the rename. The lambda holds
    // references to this call's arguments, which is enough because commit runs before the method
    // returns.
    swap.setBeforeRename([&](const QString&) { m_observer->passed(MigrationObserver::Stage::Verified, name); });
    swap.commit();
}

QVariant carriedValue(const QVariant& value, const DbfField& from, const DbfField& to)
{
    // No conversion is needed between equal types or two numeric ones, and a null stays null.
    // Width and decimals are not compared here.
    if (from.type == to.type || (from.isNumeric() && to.isNumeric()) || value.isNull())
        return value;
    switch (to.type) {
    case 'N':
    case 'F':
        if (value.typeId() == QMetaType::Bool)
            return qint64(value.toBool() ? 1 : 0);
        // Text that parseNumber cannot read becomes a null value, as does a value of any other
        // type, such as a date.
        if (value.typeId() == QMetaType::QString)
            if (const auto x = parseNumber(value.toString()))
                return *x;
        return {};
    case 'D':
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            // Two spellings are read, so 31.12.2009 and 20091231 give the same date; other text
            // gives null.
            QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
            if (!d.isValid())
                d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
            return d.isValid() ? QVariant(d) : QVariant();
        }
        return {};
    case 'L':
        // Zero becomes false and any other number true, so a numeric field never gives null here.
        if (from.isNumeric())
            return value.toDouble() != 0;
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toUpper();
            // The length is checked because contains looks for substrings and would also accept an
            // empty text or "TY". A single Д gives true, Н gives false, and a letter outside the
            // list gives null, which keeps unknown apart from false.
            if (t.size() == 1 && QStringLiteral("TYДFNН").contains(t))
                return QStringLiteral("TYД").contains(t);
        }
        return {};
    default:
        return value; // text takes any value as its text
    }
}

} // namespace vorn
