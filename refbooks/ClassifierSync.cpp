#include "refbooks/ClassifierSync.h"

#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "platform/text/Strings.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>

namespace vorn {

namespace {

ClassifierTable table(const char16_t* file, const char16_t* tag, std::initializer_list<const char16_t*> fields,
                      std::initializer_list<const char16_t*> identity)
{
    return {QString::fromUtf16(file), QString::fromUtf16(tag), textList(fields), textList(identity)};
}

// The dated code books share one layout.
ClassifierTable datedBook(const char16_t* file)
{
    return table(file, u"kod", {u"kod", u"kod_pfr", u"name", u"d_beg", u"d_end"}, {u"kod_pfr"});
}

Classifier classifier(const char16_t* caption, const char16_t* progress, QList<ClassifierTable> tables)
{
    return {QString::fromUtf16(caption), QString::fromUtf16(progress), std::move(tables)};
}

QString identityText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    return v.toString().trimmed();
}

QString identityOf(const DbfTable& t, const QList<int>& fields)
{
    QStringList parts;
    for (int f : fields)
        parts.append(identityText(t.value(f)));
    return parts.join(QChar(0x1F));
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

} // namespace

ClassifierSyncError::ClassifierSyncError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

const QList<Classifier>& classifiers()
{
    static const QList<Classifier> all = {
        classifier(u"Управления ПФР", u"Классификатор: Управления ПФР",
                   {table(u"pfr.dbf", u"kod", {u"kod", u"name"}, {u"name"})}),
        classifier(u"Расчетные периоды", u"Классификатор: Расчетные периоды",
                   {table(u"ras_per.dbf", u"year",
                          {u"kod", u"year", u"kvartal", u"d_beg", u"d_end", u"period", u"name", u"prim"},
                          {u"year", u"kvartal", u"period"})}),
        classifier(u"Категории плательщиков (тарифы, льготы)",
                   u"Классификатор: Категории плательщиков (тарифы, льготы)",
                   {table(u"kat_pl.dbf", u"kod",
                          {u"kod", u"period", u"d_beg", u"d_end", u"kod_kat", u"sname", u"fullname", u"doptarif"},
                          {u"kod_kat", u"period", u"d_beg"}),
                    table(u"maximum.dbf", u"kod",
                          {u"kod", u"kod_regr", u"year", u"strah1", u"nakop1", u"strah2", u"nakop2", u"strah3",
                           u"nakop3", u"s_strah1", u"s_nakop1", u"s_strah2", u"s_nakop2", u"s_strah3", u"s_nakop3",
                           u"gr_vznos", u"min_trud"},
                          {u"kod", u"year"}),
                    table(u"regres.dbf", u"kod",
                          {u"kod", u"kod_regr", u"n_gr", u"v_gr", u"strah1", u"strah1_p", u"nakop1", u"nakop1_p",
                           u"strah2", u"strah2_p", u"nakop2", u"nakop2_p", u"strah3", u"strah3_p", u"nakop3",
                           u"nakop3_p"},
                          {u"kod_regr", u"n_gr"}),
                    table(u"lgot.dbf", u"kod", {u"kod", u"year", u"sum"}, {u"kod", u"year"})}),
        classifier(u"Территориальные условия", u"Классификатор: Территориальные условия", {datedBook(u"ter_us.dbf")}),
        classifier(u"Особые условия труда", u"Классификатор: Особые условия труда", {datedBook(u"us_tr.dbf")}),
        classifier(u"Списки вредных профессий", u"Классификатор: Списки вредных профессий",
                   {table(u"kps.dbf", u"kod", {u"gl", u"p", u"pp", u"ppp", u"cod", u"u", u"name"}, {u"cod"})}),
        classifier(u"Исчисляемый стаж (основание)", u"Классификатор: Исчисляемый стаж (основание)",
                   {datedBook(u"its_osn.dbf")}),
        classifier(u"Исчисляемый стаж (дополнительные сведения)", u"Классификатор: Исчисляемый стаж (доп. сведения)",
                   {datedBook(u"its_ds.dbf")}),
        classifier(u"Выслуга лет", u"Классификатор: Выслуга лет",
                   {table(u"v_let.dbf", u"kod", {u"kod", u"kod_pfr", u"name", u"ei", u"d_beg", u"d_end"}, {u"kod_pfr"})}),
        classifier(u"Виды трудовой деятельности", u"Классификатор: Виды трудовой деятельности",
                   {datedBook(u"vid_deyat.dbf")}),
        classifier(u"Удостоверения личности", u"Классификатор: Удостоверения личности",
                   {table(u"udl.dbf", u"kod", {u"kod", u"kod_pfr", u"name"}, {u"kod_pfr"})}),
        classifier(u"Страны мира", u"Классификатор: Страны мира",
                   {table(u"country.dbf", u"kod", {u"kod", u"code", u"name"}, {u"code"})}),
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

void ClassifierSync::run(const Classifier& classifier, const std::function<void()>& afterRow) const
{
    for (const ClassifierTable& t : classifier.tables)
        refill(t, afterRow);
}

void ClassifierSync::refill(const ClassifierTable& table, const std::function<void()>& afterRow) const
{
    DbfTable etalon;
    etalon.open(m_etalonPath, QFileInfo(templatePath(table)).fileName());
    DbfTable base;
    base.open(m_databasePath, table.fileName);
    base.setIndexName(table.tag);
    const QList<int> fromFields = indexesIn(etalon, table.fields);
    const QList<int> toFields = indexesIn(base, table.fields);
    const QList<int> etalonIdentity = indexesIn(etalon, table.identity);
    const QList<int> baseIdentity = indexesIn(base, table.identity);
    const int kod = base.fieldIndex(u"kod");
    const bool ownKod = kod >= 0 && !table.identity.contains(QStringLiteral("kod"), Qt::CaseInsensitive);

    QSet<QString> known;
    QSet<qint64> templateKods;
    const int etalonKod = etalon.fieldIndex(u"kod");
    for (etalon.first(); !etalon.eof(); etalon.next()) {
        known.insert(identityOf(etalon, etalonIdentity));
        if (etalonKod >= 0)
            templateKods.insert(etalon.value(etalonKod).toLongLong());
    }

    // The user's rows, whole, in the order the tag gives them.
    QList<QList<QVariant>> users;
    for (base.first(); !base.eof(); base.next()) {
        if (known.contains(identityOf(base, baseIdentity)))
            continue;
        QList<QVariant> row;
        for (int f = 0; f < base.fieldCount(); ++f)
            row.append(base.value(f));
        users.append(row);
    }

    base.setIndexName(QString());
    base.zap();
    qint64 highest = 0;
    for (etalon.first(); !etalon.eof(); etalon.next()) {
        base.append();
        for (qsizetype i = 0; i < fromFields.size(); ++i)
            base.setValue(toFields[i], etalon.value(fromFields[i]));
        base.post();
        if (kod >= 0)
            highest = qMax(highest, base.value(kod).toLongLong());
        if (afterRow)
            afterRow();
    }
    for (QList<QVariant>& row : users) {
        if (ownKod && templateKods.contains(row[kod].toLongLong()))
            row[kod] = ++highest;
        else if (kod >= 0)
            highest = qMax(highest, row[kod].toLongLong());
        base.append();
        for (int f = 0; f < row.size(); ++f)
            base.setValue(f, row[f]);
        base.post();
    }
}

} // namespace vorn
