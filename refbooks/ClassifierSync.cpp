#include "refbooks/ClassifierSync.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/IndexFiles.h"
#include "platform/files/Paths.h"
#include "platform/text/Strings.h"
#include "refbooks/ClassifierMerge.h"
#include "foundation/tables/TableSwap.h"
#include "foundation/tables/TemplateRows.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace vorn {

namespace {

ClassifierTable table(const char16_t* file, const char16_t* tag, std::initializer_list<const char16_t*> fields,
                      std::initializer_list<const char16_t*> identity, const char16_t* number = nullptr,
                      QList<ClassifierLink> links = {})
{
    return {QString::fromUtf16(file), QString::fromUtf16(tag), textList(fields), textList(identity),
            number ? QString::fromUtf16(number) : QString(), std::move(links)};
}

ClassifierLink link(const char16_t* field, const char16_t* table)
{
    return {QString::fromUtf16(field), QString::fromUtf16(table)};
}

// The dated code books share one layout.
ClassifierTable datedBook(const char16_t* file)
{
    return table(file, u"kod", {u"kod", u"kod_pfr", u"name", u"d_beg", u"d_end"}, {u"kod_pfr"}, u"kod");
}

Classifier classifier(const char16_t* caption, const char16_t* progress, QList<ClassifierTable> tables)
{
    return {QString::fromUtf16(caption), QString::fromUtf16(progress), std::move(tables)};
}

QList<int> indexesIn(const DbfTable& t, const QStringList& names)
{
    QList<int> out;
    for (const QString& n : names) {
        const int i = t.fieldIndex(n);
        if (i < 0)
            throw ClassifierSyncError(QStringLiteral("В таблице %1 нет поля %2.\rКлассификатор не синхронизирован.")
                                          .arg(QFileInfo(t.filePath()).fileName(), n));
        out.append(i);
    }
    return out;
}

// Every row of the source, each laid out `width` fields wide with field from[i] of the source
// at to[i] and the other fields null.
QList<QVariantList> rowsOf(DbfTable& source, const QList<int>& from, const QList<int>& to, int width)
{
    QList<QVariantList> rows;
    for (source.first(); !source.eof(); source.next()) {
        QVariantList row(width);
        for (qsizetype i = 0; i < from.size(); ++i)
            row[to[i]] = source.value(from[i]);
        rows.append(row);
    }
    return rows;
}

QList<int> allFields(int count)
{
    QList<int> out(count);
    std::iota(out.begin(), out.end(), 0);
    return out;
}

} // namespace

ClassifierSyncError::ClassifierSyncError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

const QList<Classifier>& classifiers()
{
    static const QList<Classifier> all = {
        classifier(u"Управления ПФР", u"Классификатор: Управления ПФР",
                   {table(u"pfr.dbf", u"kod", {u"kod", u"name"}, {u"name"}, u"kod")}),
        classifier(u"Расчетные периоды", u"Классификатор: Расчетные периоды",
                   {table(u"ras_per.dbf", u"year",
                          {u"kod", u"year", u"kvartal", u"d_beg", u"d_end", u"period", u"name", u"prim"},
                          {u"year", u"kvartal", u"period"}, u"kod")}),
        classifier(u"Категории плательщиков (тарифы, льготы)",
                   u"Классификатор: Категории плательщиков (тарифы, льготы)",
                   {table(u"kat_pl.dbf", u"kod",
                          {u"kod", u"period", u"d_beg", u"d_end", u"kod_kat", u"sname", u"fullname", u"doptarif"},
                          {u"kod_kat", u"period", u"d_beg"}, u"kod"),
                    table(u"maximum.dbf", u"kod",
                          {u"kod", u"kod_regr", u"year", u"strah1", u"nakop1", u"strah2", u"nakop2", u"strah3",
                           u"nakop3", u"s_strah1", u"s_nakop1", u"s_strah2", u"s_nakop2", u"s_strah3", u"s_nakop3",
                           u"gr_vznos", u"min_trud"},
                          {u"kod", u"year"}, u"kod_regr", {link(u"kod", u"kat_pl.dbf")}),
                    table(u"regres.dbf", u"kod",
                          {u"kod", u"kod_regr", u"n_gr", u"v_gr", u"strah1", u"strah1_p", u"nakop1", u"nakop1_p",
                           u"strah2", u"strah2_p", u"nakop2", u"nakop2_p", u"strah3", u"strah3_p", u"nakop3",
                           u"nakop3_p"},
                          {u"kod_regr", u"n_gr"}, nullptr,
                          {link(u"kod", u"kat_pl.dbf"), link(u"kod_regr", u"maximum.dbf")}),
                    table(u"lgot.dbf", u"kod", {u"kod", u"year", u"sum"}, {u"kod", u"year"}, nullptr,
                          {link(u"kod", u"kat_pl.dbf")})}),
        classifier(u"Территориальные условия", u"Классификатор: Территориальные условия", {datedBook(u"ter_us.dbf")}),
        classifier(u"Особые условия труда", u"Классификатор: Особые условия труда", {datedBook(u"us_tr.dbf")}),
        classifier(u"Списки вредных профессий", u"Классификатор: Списки вредных профессий",
                   {table(u"kps.dbf", u"kod", {u"gl", u"p", u"pp", u"ppp", u"cod", u"u", u"name"}, {u"cod"})}),
        classifier(u"Исчисляемый стаж (основание)", u"Классификатор: Исчисляемый стаж (основание)",
                   {datedBook(u"its_osn.dbf")}),
        classifier(u"Исчисляемый стаж (дополнительные сведения)", u"Классификатор: Исчисляемый стаж (доп. сведения)",
                   {datedBook(u"its_ds.dbf")}),
        classifier(u"Выслуга лет", u"Классификатор: Выслуга лет",
                   {table(u"v_let.dbf", u"kod", {u"kod", u"kod_pfr", u"name", u"ei", u"d_beg", u"d_end"}, {u"kod_pfr"},
                          u"kod")}),
        classifier(u"Виды трудовой деятельности", u"Классификатор: Виды трудовой деятельности",
                   {datedBook(u"vid_deyat.dbf")}),
        classifier(u"Удостоверения личности", u"Классификатор: Удостоверения личности",
                   {table(u"udl.dbf", u"kod", {u"kod", u"kod_pfr", u"name"}, {u"kod_pfr"}, u"kod")}),
        classifier(u"Страны мира", u"Классификатор: Страны мира",
                   {table(u"country.dbf", u"kod", {u"kod", u"code", u"name"}, {u"code"}, u"kod")}),
        classifier(u"Имена и отчества", u"Классификатор: имена и отчества",
                   {table(u"s_name.dbf", u"name", {u"name"}, {u"name"}),
                    table(u"s_father.dbf", u"name", {u"name"}, {u"name"})}),
        classifier(u"Место рождения (населенный пункт, район, регион)", u"Классификатор: место рождения",
                   {table(u"m_punkt.dbf", u"name", {u"name"}, {u"name"}),
                    table(u"m_rayon.dbf", u"name", {u"name"}, {u"name"}),
                    table(u"m_region.dbf", u"name", {u"name"}, {u"name"})}),
    };
    return all;
}

ClassifierSync::ClassifierSync(QString databasePath, QString etalonPath)
    : m_databasePath(std::move(databasePath)), m_etalonPath(std::move(etalonPath))
{
}

QString ClassifierSync::templatePath(const ClassifierTable& table) const
{
    const QString path = findExisting(m_etalonPath, table.fileName);
    if (path.isEmpty())
        throw ClassifierSyncError(QStringLiteral("Не найден шаблон классификатора:\r%1\rКлассификатор не синхронизирован.")
                                      .arg(joinPath(m_etalonPath, table.fileName.toUpper())));
    return path;
}

qint64 ClassifierSync::templateRows(const Classifier& classifier) const
{
    qint64 rows = 0;
    for (const ClassifierTable& t : classifier.tables) {
        const QString path = findExisting(m_etalonPath, t.fileName);
        if (path.isEmpty())
            continue;
        DbfTable etalon;
        etalon.open(m_etalonPath, QFileInfo(path).fileName());
        rows += etalon.recordCount();
    }
    return rows;
}

// A table of a classifier as the synchronisation reads it.
struct ClassifierSync::Read
{
    QList<DbfField> fields;
    quint8 languageDriver = 0;
    QList<DbfTagDefinition> tags;
    MergeTable merge;
};

ClassifierSync::Read ClassifierSync::read(const ClassifierTable& table, const QList<ClassifierTable>& all) const
{
    DbfTable etalon;
    etalon.open(m_etalonPath, QFileInfo(templatePath(table)).fileName());
    DbfTable base;
    base.open(m_databasePath, table.fileName);
    base.setIndexName(table.tag);

    Read r;
    r.fields = base.fields();
    r.languageDriver = base.languageDriver();
    r.tags = DbfTagCatalog::instance().tags(m_databasePath, table.fileName);
    MergeTable& m = r.merge;
    m.identity = indexesIn(base, table.identity);
    m.number = table.number.isEmpty() ? -1 : indexesIn(base, {table.number}).front();
    for (const ClassifierLink& l : table.links) {
        const auto parent = std::find_if(all.begin(), all.end(), [&](const ClassifierTable& t) { return t.fileName == l.table; });
        m.links.append({indexesIn(base, {l.field}).front(), int(parent - all.begin())});
    }
    m.templateRows = rowsOf(etalon, indexesIn(etalon, table.fields), indexesIn(base, table.fields), base.fieldCount());
    const QString retiredPath = findExisting(m_etalonPath, joinPath(retiredRowsFolderName(), table.fileName));
    if (!retiredPath.isEmpty()) {
        DbfTable retired;
        retired.open(QFileInfo(retiredPath).absolutePath(), QFileInfo(retiredPath).fileName());
        for (const QVariantList& row : rowsOf(retired, indexesIn(retired, table.identity), m.identity, base.fieldCount()))
            m.retired.insert(identityOf(row, m.identity));
    }
    // In the order of the tag: the user's rows follow the template's in that order.
    m.baseRows = rowsOf(base, allFields(base.fieldCount()), allFields(base.fieldCount()), base.fieldCount());
    return r;
}

// A new table of the base table's layout with the rows; afterRow runs after each of the first
// fromTemplate rows, those of the template.
void ClassifierSync::write(const QString& path, const Read& layout, const QList<QVariantList>& rows,
                           qsizetype fromTemplate, const std::function<void()>& afterRow)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString name = QFileInfo(path).fileName();
    DbfTable::create(folder, name, layout.fields, layout.languageDriver);
    DbfTable table;
    table.open(folder, name, DbfTable::Access::Exclusive);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        table.append();
        for (qsizetype f = 0; f < rows[r].size(); ++f) {
            if (!rows[r][f].isNull())
                table.setValue(int(f), rows[r][f]);
        }
        table.post();
        if (r < fromTemplate && afterRow)
            afterRow();
    }
}

void ClassifierSync::run(const Classifier& classifier, const std::function<void()>& afterRow) const
{
    // Prepared before they are read, so that a row another program writes meanwhile stops
    // the replacement rather than going with the old table.
    TableSwap swap(m_databasePath);
    swap.setBeforeRename(m_beforeReplacing);
    QStringList fresh;
    for (const ClassifierTable& t : classifier.tables)
        fresh.append(swap.prepare(t.fileName));

    // Everything is read and checked before anything is written.
    QList<Read> reads;
    QList<MergeTable> merges;
    for (const ClassifierTable& t : classifier.tables) {
        reads.append(read(t, classifier.tables));
        merges.append(std::move(reads.last().merge));
    }
    const QList<QList<QVariantList>> merged = mergeClassifier(merges);

    for (qsizetype i = 0; i < reads.size(); ++i) {
        write(fresh[i], reads[i], merged[i], merges[i].templateRows.size(), afterRow);
        swap.built(classifier.tables[i].fileName, merged[i].size());
    }
    swap.commit();

    for (qsizetype i = 0; i < reads.size(); ++i) {
        if (reads[i].tags.isEmpty())
            continue;
        try {
            buildProductionIndex(m_databasePath, classifier.tables[i].fileName, reads[i].tags);
        } catch (const DbfError& e) {
            throw ClassifierSyncError(QStringLiteral("Классификатор синхронизирован, но индекс не построен:\r%1\r"
                                                     "Выполните индексацию.").arg(e.message()));
        }
    }
}

} // namespace vorn
