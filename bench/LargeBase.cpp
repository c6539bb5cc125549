#include "bench/LargeBase.h"

#include "bench/BenchTables.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vorn::bench {
namespace {

constexpr int kRowsPerCommit = 20'000; // keeps the bulk append's buffer small at any size

// A table of the base and of its native copy, written row by row: the fields given are set,
// the others stay blank (in SQLite the value a blank field reads as).
class TableWriter {
public:
    TableWriter(const QString& folder, const QString& table, sqlite3* db, const QStringList& fields)
        : m_layout(TableCatalogue::standard().find(table))
        , m_db(db)
    {
        createTable(folder, table);
        m_table.open(folder, table);
        for (const QString& field : fields) {
            m_given.append(m_layout->fieldIndex(field));
            if (m_given.constLast() < 0)
                qFatal("%s has no field %s", qPrintable(table), qPrintable(field));
        }
        m_nativeIndex = QList<int>(m_layout->fields.size(), -1);
        for (qsizetype i = 0; i < m_given.size(); ++i)
            m_nativeIndex[m_given[i]] = int(i);

        const QString name = QString(table).remove(u".dbf"_s, Qt::CaseInsensitive);
        const QStringList marks(m_layout->fields.size(), u"?"_s);
        exec(u"CREATE TABLE %1(%2)"_s.arg(name, NativeBase::columnsOf(m_layout->fields)));
        const QByteArray insert = u"INSERT INTO %1 VALUES(%2)"_s.arg(name, marks.join(u',')).toUtf8();
        if (sqlite3_prepare_v2(m_db, insert.constData(), -1, &m_insert, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(m_db));
    }

    ~TableWriter()
    {
        if (m_append)
            m_append->commit();
        sqlite3_finalize(m_insert);
    }

    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void add(const QVariantList& values)
    {
        if (m_append && m_append->rowCount() >= kRowsPerCommit) {
            m_append->commit();
            m_append.reset();
        }
        if (!m_append)
            m_append.emplace(m_table);
        m_append->newRow();
        for (qsizetype i = 0; i < values.size(); ++i)
            m_append->setValue(m_given[i], values[i]);
        for (qsizetype f = 0; f < m_layout->fields.size(); ++f) {
            const int given = m_nativeIndex[f];
            NativeBase::bind(m_insert, int(f) + 1, m_layout->fields[f], given < 0 ? QVariant() : values[given]);
        }
        if (sqlite3_step(m_insert) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(m_db));
        sqlite3_reset(m_insert);
    }

private:
    void exec(const QString& sql) const
    {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(m_db));
    }

    const TableLayout* m_layout;
    sqlite3* m_db;
    sqlite3_stmt* m_insert = nullptr;
    DbfTable m_table;
    std::optional<DbfTable::BulkAppend> m_append;
    QList<int> m_given;       // layout index of each given field
    QList<int> m_nativeIndex; // for each layout field, its place among the given ones or -1
};

// Orders that have nothing to do with one another, as in a base kept for years: the list in
// the order persons were taken on, their numbers, their insurance numbers and the order their
// forms were entered in. Each is a permutation of 1..persons (the factors are primes other
// than 2 and 5, so coprime with any size the runs take).
qint64 permuted(qint64 i, qint64 factor, qint64 shift, int persons)
{
    return (i * factor + shift) % persons + 1;
}

// Person i (from 1) of the list, in no order of the numbers.
qint64 personNumber(int i, int persons)
{
    return permuted(i, 1'000'003, 0, persons);
}

// The rank of person i's insurance number, in no order of the list.
qint64 insuranceRank(int i, int persons)
{
    return permuted(i, 7'919, 12'345, persons);
}

// The person (by place in the list) whose form of the quarter was entered e-th.
int enteredPerson(int e, int quarter, int persons)
{
    return int(permuted(e, 104'729, qint64(quarter) * 31'337, persons));
}

QString snilsOf(int i)
{
    return u"%1-%2-%3 %4"_s.arg(i / 1'000'000 + 100, 3, 10, QChar(u'0'))
        .arg(i / 1000 % 1000, 3, 10, QChar(u'0'))
        .arg(i % 1000, 3, 10, QChar(u'0'))
        .arg(i % 97, 2, 10, QChar(u'0'));
}

const QStringList& surnames()
{
    static const QStringList list = {
        u"ИВАНОВ"_s,   u"ПЕТРОВ"_s,   u"СИДОРОВ"_s,  u"ЁЛКИН"_s,     u"АНДРЕЕВ"_s,   u"ЯКОВЛЕВ"_s,  u"КУЗНЕЦОВ"_s,
        u"СМИРНОВ"_s,  u"ПОПОВ"_s,    u"ВОЛКОВ"_s,   u"СОКОЛОВ"_s,   u"ЛЕБЕДЕВ"_s,   u"КОЗЛОВ"_s,   u"НОВИКОВ"_s,
        u"МОРОЗОВ"_s,  u"СОЛОВЬЕВ"_s, u"ВАСИЛЬЕВ"_s, u"ЗАЙЦЕВ"_s,    u"ПАВЛОВ"_s,    u"СЕМЕНОВ"_s,  u"ГОЛУБЕВ"_s,
        u"ВИНОГРАДОВ"_s, u"БОГДАНОВ"_s, u"ВОРОБЬЕВ"_s, u"ФЕДОРОВ"_s, u"МИХАЙЛОВ"_s, u"БЕЛЯЕВ"_s, u"ТАРАСОВ"_s,
        u"БЕЛОВ"_s,    u"КОМАРОВ"_s,  u"ОРЛОВ"_s,    u"КИСЕЛЕВ"_s,   u"МАКАРОВ"_s,   u"АНДРОНОВ"_s, u"ЩЕРБАКОВ"_s,
        u"ЖУКОВ"_s,    u"ФРОЛОВ"_s,   u"ЮДИН"_s,     u"ЭДЕЛЬМАН"_s,  u"ЦВЕТКОВ"_s};
    return list;
}

const QStringList& givenNames()
{
    static const QStringList list = {u"АЛЕКСАНДР"_s, u"СЕРГЕЙ"_s, u"ЕЛЕНА"_s, u"ОЛЬГА"_s, u"АНДРЕЙ"_s, u"ИРИНА"_s,
                                     u"ДМИТРИЙ"_s, u"НАТАЛЬЯ"_s, u"ПЁТР"_s, u"ТАТЬЯНА"_s, u"ЮРИЙ"_s, u"СВЕТЛАНА"_s};
    return list;
}

const QStringList& patronymics()
{
    static const QStringList list = {u"ИВАНОВИЧ"_s, u"ПЕТРОВНА"_s, u"СЕРГЕЕВИЧ"_s, u"АЛЕКСАНДРОВНА"_s,
                                     u"НИКОЛАЕВИЧ"_s, u"ВИКТОРОВНА"_s, u"ЮРЬЕВИЧ"_s, u"МИХАЙЛОВНА"_s};
    return list;
}

// The category of a person's forms: mostly НР, some СХ (the second type of form), some УСЕН.
QString categoryOf(qint64 num)
{
    return num % 20 == 0 ? u"СХ"_s : num % 20 == 1 ? u"УСЕН"_s : u"НР"_s;
}

QDate quarterStart(int quarter)
{
    return QDate(LargeBase::kYear, 3 * quarter - 2, 1);
}

QDate quarterEnd(int quarter)
{
    return quarterStart(quarter).addMonths(3).addDays(-1);
}

} // namespace

LargeBase::LargeBase(int persons)
    : PacketBase({{u"NameK"_s, u"ВОЛГА"_s}})
    , m_persons(persons)
    , m_nativePath(QDir(dir.path()).filePath(u"native.sqlite"_s))
{
    QElapsedTimer clock;
    clock.start();
    const QString kladr = QDir(dir.path()).filePath(u"KLADR"_s);
    QDir().mkpath(kladr);
    TableCatalogue::standard().defineTags(base, kladr);
    {
        NativeBase native(m_nativePath, false);
        writeTables(native);
    }
    // A base the user works with lies on the disk: what writing it left for the system to
    // write back would otherwise be written back while the first steps run.
    ::sync();
    std::fprintf(stderr, "large base: %d persons, %d SZV-6 forms, written with its native copy in %.1f s; peak %.0f MB\n",
                 m_persons, forms(), double(clock.elapsed()) / 1000.0, peakMegabytes());
}

LargeBase::~LargeBase()
{
    DbfTagCatalog::instance().clear();
}

std::unique_ptr<NativeBase> LargeBase::openNative() const
{
    return std::make_unique<NativeBase>(m_nativePath, true);
}

void LargeBase::writeTables(NativeBase& native)
{
    // Every table of the base, so that a window finds whatever it opens; the small lists
    // with the rows the forms refer to.
    for (const TableLayout& layout : TableCatalogue::standard().tables()) {
        if (layout.folder == TableFolder::Base)
            createTable(base, layout.fileName);
    }
    sqlite3* db = native.db();
    native.exec(u"BEGIN"_s);
    {
        TableWriter t(base, u"kat_pl.dbf"_s, db, {u"kod"_s, u"kod_kat"_s, u"period"_s, u"doptarif"_s});
        for (const QVariantList& row : QList<QVariantList>{{18, u"НР"_s, 5, 0}, {19, u"СХ"_s, 5, 0}, {21, u"УСЕН"_s, 5, 0}})
            t.add(row);
    }
    {
        TableWriter t(base, u"maximum.dbf"_s, db,
                      {u"kod"_s, u"year"_s, u"strah2"_s, u"strah3"_s, u"nakop3"_s, u"gr_vznos"_s, u"min_trud"_s});
        for (const int kod : {18, 19, 21}) {
            t.add({kod, kYear, kod == 19 ? 16.0 : 26.0, kod == 19 ? 10.0 : 20.0, 6.0, 463000.0, 4330.0});
            // The year the corrections of the base describe.
            t.add({kod, kYear - 1, kod == 19 ? 10.0 : 20.0, kod == 19 ? 4.0 : 14.0, 6.0, 415000.0, 4330.0});
        }
    }
    {
        TableWriter t(base, u"ter_us.dbf"_s, db, {u"kod"_s, u"kod_pfr"_s});
        t.add({1, u"РКС"_s});
        t.add({2, u"МКС"_s});
    }
    {
        TableWriter t(base, u"ras_per.dbf"_s, db, {u"year"_s, u"kvartal"_s, u"period"_s});
        for (const QVariantList& row : QList<QVariantList>{{2010, 1, 4}, {2010, 2, 4}, {2011, 1, 4}, {2011, 2, 4}, {2011, 3, 4}, {2011, 4, 4}})
            t.add(row);
    }
    {
        TableWriter t(base, u"v_let.dbf"_s, db, {u"kod"_s, u"kod_pfr"_s, u"ei"_s});
        t.add({1, u"28-ПД"_s, u"ч-с"_s});
        t.add({2, u"ИТС"_s, u"м-д"_s});
    }
    {
        TableWriter t(base, u"otdel.dbf"_s, db, {u"kod"_s, u"name"_s});
        for (int k = 1; k <= 20; ++k)
            t.add({k, u"ЦЕХ %1"_s.arg(k)});
    }

    const int n = m_persons;
    {
        TableWriter t(base, u"spisok.dbf"_s, db,
                      {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s, u"check"_s, u"uvol"_s});
        for (int i = 1; i <= n; ++i) {
            const qint64 num = personNumber(i, n);
            t.add({num, i, snilsOf(int(insuranceRank(i, n))), surnames()[num % surnames().size()],
                   givenNames()[num / 40 % givenNames().size()], patronymics()[num / 480 % patronymics().size()],
                   i % 3 == 0, i % 50 == 0});
        }
    }
    {
        // In number order, unlike the list: most with one registration address, every
        // fourth with an actual address as well.
        TableWriter t(base, u"anket.dbf"_s, db,
                      {u"num"_s, u"inn"_s, u"pol"_s, u"d_birth"_s, u"punkt"_s, u"region"_s, u"country"_s,
                       u"grajdan"_s, u"telefon"_s, u"otdel"_s, u"dolgn"_s, u"d_zapol"_s, u"tip_dok"_s, u"ser1"_s,
                       u"ser2"_s, u"nomer"_s, u"d_vid"_s, u"kem_vid"_s, u"r_index"_s, u"r_country"_s,
                       u"r_region"_s, u"r_rayon"_s, u"r_gorod"_s, u"r_street"_s, u"r_dom"_s, u"r_korp"_s,
                       u"r_flat"_s, u"f_index"_s, u"f_region"_s, u"f_gorod"_s, u"f_street"_s, u"f_dom"_s,
                       u"f_flat"_s});
        for (int num = 1; num <= n; ++num) {
            const bool actual = num % 4 == 0;
            t.add({num, u"52%1"_s.arg(num, 10, 10, QChar(u'0')), num % 2 ? u"МУЖ"_s : u"ЖЕН"_s,
                   QDate(1950 + num % 45, 1 + num % 12, 1 + num % 28), u"НИЖНИЙ НОВГОРОД"_s,
                   u"НИЖЕГОРОДСКАЯ ОБЛ"_s, u"РОССИЯ"_s, u"РФ"_s, u"8-831-%1"_s.arg(num % 1'000'000, 6, 10, QChar(u'0')),
                   1 + num % 20, 1 + num % 300, QDate(2010, 1 + num % 12, 1 + num % 28), u"ПАСПОРТ РОССИИ"_s,
                   u"22"_s, u"0%1"_s.arg(num % 10), u"%1"_s.arg(100000 + num % 900000), QDate(2005, 1 + num % 12, 1),
                   u"ОТДЕЛОМ УФМС РОССИИ ПО НИЖЕГОРОДСКОЙ ОБЛ В АВТОЗАВОДСКОМ Р-НЕ"_s, u"603%1"_s.arg(num % 1000, 3, 10, QChar(u'0')),
                   u"РОССИЯ"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s, u"АВТОЗАВОДСКИЙ Р-Н"_s, u"НИЖНИЙ НОВГОРОД Г"_s,
                   u"МАКСИМА ГОРЬКОГО УЛ"_s, u"Д. %1"_s.arg(num % 200 + 1), num % 7 == 0 ? u"КОРП. 2"_s : QString(),
                   u"КВ. %1"_s.arg(num % 90 + 1), actual ? u"603950"_s : QString(),
                   actual ? u"НИЖЕГОРОДСКАЯ ОБЛ"_s : QString(), actual ? u"ДЗЕРЖИНСК Г"_s : QString(),
                   actual ? u"ЛЕНИНА ПР-КТ"_s : QString(), actual ? u"Д. %1"_s.arg(num % 150 + 1) : QString(),
                   actual ? u"КВ. %1"_s.arg(num % 60 + 1) : QString()});
        }
    }
    {
        // Quarter after quarter, each in the order its forms were entered; every 25th
        // person's corrective of the second half of 2010, every seventh person with a second
        // type of service.
        TableWriter forms(base, u"szv6.dbf"_s, db,
                          {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"kvartal"_s, u"periodk"_s,
                           u"kvartalk"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s, u"strah"_s, u"nakop"_s,
                           u"str_don"_s, u"nak_don"_s, u"str_upl"_s, u"nak_upl"_s, u"d_zapol"_s, u"tip_szv"_s,
                           u"ter_us"_s, u"koef"_s, u"tip_stag"_s});
        TableWriter periods(base, u"szv6s.dbf"_s, db,
                            {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s});
        TableWriter preferential(base, u"szv6l.dbf"_s, db,
                                 {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"dop_stag"_s, u"d_beg"_s, u"d_end"_s,
                                  u"ter_us"_s, u"koef"_s, u"us_tr"_s, u"kps"_s, u"dolgn"_s, u"v_let"_s,
                                  u"vpar1"_s, u"vpar2"_s});
        for (int quarter = 1; quarter <= kQuarters; ++quarter) {
            for (int entered = 1; entered <= n; ++entered) {
                const int i = enteredPerson(entered, quarter, n);
                const qint64 numDoc = qint64(quarter - 1) * n + entered;
                const qint64 num = personNumber(i, n);
                const QString category = categoryOf(num);
                const bool corrective = i % 25 == 0;
                const bool north = num % 9 == 0;
                const double income = 30000.0 + double(num % 5000) * 7.31;
                forms.add({numDoc, num, i % 3 == 0, kYear, quarter, corrective ? 2010 : 0, corrective ? 2 : 0,
                           corrective ? u"КОРР"_s : u"ИСХД"_s, category, income, income * 0.2, income * 0.06,
                           corrective ? 55.5 : 0.0, 0.0, income * 0.2, income * 0.06,
                           quarterEnd(quarter).addDays(15), category == u"СХ" ? 2 : 1, north ? u"РКС"_s : QString(),
                           north ? 1.5 : 0.0, i % 7 == 0 ? 2 : 1});
                periods.add({numDoc, numDoc, 1, quarterStart(quarter), quarterEnd(quarter)});
                if (numDoc % 5 == 0)
                    preferential.add({numDoc, numDoc, 1, 1, quarterStart(quarter), quarterEnd(quarter), u"РКС"_s,
                                      1.5, u"27-1"_s, u"1010100а-1754б"_s, u"МАШИНИСТ"_s, u"28-ПД"_s, 10, 5});
            }
        }
    }

    native.exec(u"COMMIT"_s);

    // The indexes a SQLite schema of these tables has: its tags and the keys it joins on.
    int number = 0;
    for (const QString& index : {u"spisok(num)"_s, u"spisok(snils)"_s, u"spisok(family, name, father)"_s,
                                 u"spisok(tabnum)"_s, u"anket(num)"_s, u"szv6(num, period, kvartal, tip_sved)"_s,
                                 u"szv6(period, kvartal)"_s, u"szv6s(num_doc, n_zap)"_s, u"szv6s(num_doc2)"_s,
                                 u"szv6l(num_doc2, n_zap)"_s, u"szv6l(num_doc)"_s, u"kat_pl(kod_kat)"_s,
                                 u"maximum(kod, year)"_s}) {
        native.exec(u"CREATE INDEX i%1 ON %2"_s.arg(++number).arg(index));
    }
    native.exec(u"ANALYZE"_s);
}

namespace {

std::map<int, std::unique_ptr<LargeBase>>& bases()
{
    static std::map<int, std::unique_ptr<LargeBase>> written;
    return written;
}

} // namespace

LargeBase& largeBase(int persons)
{
    auto found = bases().find(persons);
    if (found == bases().end())
        found = bases().emplace(persons, std::make_unique<LargeBase>(persons)).first;
    return *found->second;
}

bool hasLargeBase(int persons)
{
    return bases().contains(persons);
}

void dropLargeBases()
{
    bases().clear();
}

QList<int> benchSizes()
{
    QList<int> sizes;
    const QString given = qEnvironmentVariable("VORN_BENCH_PERSONS", u"10000,50000"_s);
    for (const QString& part : given.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        if (!ok || size < 100)
            qFatal("VORN_BENCH_PERSONS: %s is not a size", qPrintable(part));
        sizes.append(size);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

} // namespace vorn::bench
