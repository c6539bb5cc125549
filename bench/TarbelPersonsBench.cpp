// The import of the older program's employees: 10,000 WORKER.DAT records with their 10,000
// ANKET.DAT records into a base that holds half of them, and its floor in the same run:
//   TarbelPersons_load     the records loaded by TarbelPersonLoader: the even ones find their
//                          person by the insurance number and rewrite it, the odd ones are new;
//   TarbelPersons_floor    both files read once through the same readings and every employee
//                          appended to spisok.dbf and anket.dbf with no lookup, each table in
//                          one batch, the departments and positions coded in memory;
//   TarbelPersons_readOnly the reading alone, which the floor and the load share.
// Each runs five times; the summary takes the fastest of each and fails the run when the load
// takes 2 s or more, or more than 5 times the floor.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "bench/ImportBenchSupport.h"
#include "import/ClarionDataSet.h"
#include "import/ImportLog.h"
#include "import/TarbelFiles.h"
#include "import/TarbelPersons.h"
#include "persons/Snils.h"
#include "tests/import/TarbelFolders.h"

#include <QHash>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 10'000;
constexpr int kInBase = kRows / 2; // persons 0..4999 are in the base as numbers 1..5000
constexpr int kRepetitions = 5;
constexpr LoadGoals kGoals{2000, 5, kRepetitions};
constexpr int kDepartments = 12;
constexpr int kPositions = 30;

const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s, u"otdel.dbf"_s, u"dolgn.dbf"_s};

// The person (from 0) of record r (from 0): the even records are persons of the base in no
// order of the list, the odd ones new persons.
int personOf(int record)
{
    return record % 2 == 0 ? int(qint64(record / 2) * 7919 % kInBase) : kInBase + record;
}

// A regnomer of its own for each person, within a LONG.
qint64 regnomerOf(int person)
{
    return 100'000'000 + qint64(person) * 13;
}

QString workerFamily(int person)
{
    return u"Фамилия%1"_s.arg(person);
}

test::tarbel::Folder folder()
{
    using namespace test::tarbel;
    Folder f;
    for (int r = 0; r < kRows; ++r) {
        const int person = personOf(r);
        Worker w;
        w.tab = r + 1;
        w.fio1 = workerFamily(person);
        w.fio2 = u"Имя"_s;
        w.fio3 = u"Отчество"_s;
        w.regnomer = regnomerOf(person);
        w.pol = r % 3 == 0 ? u"Ж"_s : u"М"_s;
        w.bday = QDate(1960 + r % 40, 1 + r % 12, 1 + r % 28).toString(u"dd/MM/yyyy"_s);
        w.otdel = 1 + r % kDepartments;
        w.post = 1 + r % kPositions;
        w.tbday = r % 10 == 0 ? u"ОСОБАЯ"_s : QString();
        w.saydoc = 74'000 + r % 3000;
        f.workers << w;
    }
    // The questionnaires in another order than the employees.
    for (int i = 0; i < kRows; ++i) {
        const int r = int(qint64(i) * 3571 % kRows);
        Questionnaire q;
        q.tab = r + 1;
        q.tmbday = u"стандарт"_s;
        q.city = u"Кстово"_s;
        q.depart = u"Кстовский"_s;
        q.region = u"Нижегородская"_s;
        q.country = u"Россия"_s;
        q.gragd = u"РФ"_s;
        q.docKod = u"Паспорт России"_s;
        q.docum = u"Паспорт"_s;
        q.seria = u"22 03"_s;
        q.seria2 = u"II"_s;
        q.docnomer = QString::number(100000 + r);
        q.docday = 75'000 + r % 2000;
        q.putdoc = u"ОВД Кстово"_s;
        q.adres = u"Россия,603000,Нижегородская,Кстовский,Кстово,,Ленина,%1,,%2"_s.arg(1 + r % 90).arg(1 + r % 200);
        q.adrF = q.adres;
        q.telephon = u"8-831-%1"_s.arg(r);
        f.questionnaires << q;
    }
    for (int d = 1; d <= kDepartments; ++d)
        f.departments << Code{d, u"Отдел %1"_s.arg(d)};
    for (int p = 1; p <= kPositions; ++p)
        f.positions << Code{p, u"Должность %1"_s.arg(p)};
    return f;
}

// The base with half the persons and empty books, kept as made and put back untimed before
// a run, and the older program's folder beside it.
class PersonsBase : public RestorableBase {
public:
    PersonsBase()
        : RestorableBase(kTables)
    {
        QDir().mkpath(source);
        bench::load(pristine, u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s}, kInBase,
                    [](int i) {
                        return QVariantList{i + 1, *Format_snils(regnomerOf(i)), workerFamily(i).toUpper(), u"ИМЯ"_s,
                                            u"ОТЧЕСТВО"_s};
                    });
        bench::load(pristine, u"anket.dbf"_s, {u"num"_s}, kInBase, [](int i) { return QVariantList{i + 1}; });
        bench::fill(pristine, u"num.dbf"_s, {u"num"_s}, {{kInBase}});
        test::tarbel::writeFolder(source, folder());

        restore();
        if (load() != kRows || !log.lines().isEmpty())
            qFatal("the folder did not load as meant: %d lines", int(log.lines().size()));
        if (!loaded())
            qFatal("the persons and books are not all in the base");
    }

    // Loads the folder into the base; the number loaded.
    int load()
    {
        log.restart();
        const TarbelRun run{source, true, nullptr, base, log, {}, {}};
        return TarbelPersonLoader(run).run();
    }

    bool loaded() const
    {
        return rowsOf(base, u"spisok.dbf"_s) == kRows && rowsOf(base, u"anket.dbf"_s) == kRows
               && rowsOf(base, u"otdel.dbf"_s) == kDepartments && rowsOf(base, u"dolgn.dbf"_s) == kPositions;
    }

    const QString source = QDir(dir.path()).filePath(u"ZARPLATA"_s);
    ImportLog log;
};

PersonsBase& personsBase()
{
    static PersonsBase base;
    return base;
}

void TarbelPersons_load(benchmark::State& state)
{
    PersonsBase& base = personsBase();
    timeLoads(
        state, base, kRows, [&] { return base.load() == kRows; }, "a record was not loaded",
        [&] { return base.loaded() && base.log.lines().isEmpty(); }, "the persons and books are not all in the base");
}

// A file of the folder opened as the load opens it.
std::unique_ptr<ClarionDataSet> openFile(const QString& folder, const QString& part)
{
    auto file = std::make_unique<ClarionDataSet>();
    file->setTableName(tarbelFile(folder, part));
    file->setReadOnly(true);
    file->setOemConvert(true);
    file->open();
    return file;
}

QDate dayCount(const ClarionDataSet& file, const QString& field)
{
    return ClaDate(file.value(field).toLongLong());
}

// The address split by its commas: nine parts in order, the tenth the rest.
QVariantList addressParts(const QString& address)
{
    QString rest = address.trimmed().toUpper();
    QVariantList values;
    for (int i = 0; i < 9; ++i) {
        const qsizetype comma = rest.indexOf(u',');
        values << (comma < 0 ? QString() : rest.left(comma));
        if (comma >= 0)
            rest = rest.mid(comma + 1);
    }
    return values << rest;
}

// An employee's list row and questionnaire as the load reads them.
struct ReadWorker {
    QVariantList list; // tabnum, snils, family, name, father, uvol
    QVariantList questionnaire; // pol, d_birth, osob_d_b, d_zapol
    qint64 department = 0;
    qint64 position = 0;
};

ReadWorker readWorker(const ClarionDataSet& w)
{
    const std::optional<QString> snils = Format_snils(w.value(u"regnomer"_s).toLongLong());
    return {{w.value(u"tab_numb"_s).toLongLong(), snils.value_or(QString()), tarbelText(w, u"fio1"_s).toUpper(),
             tarbelText(w, u"fio2"_s).toUpper(), tarbelText(w, u"fio3"_s).toUpper(), w.value(u"date_off"_s).toDate().isValid()},
            {tarbelText(w, u"pol"_s) == u"М" ? u"МУЖСКОЙ"_s : u"ЖЕНСКИЙ"_s,
             QDate::fromString(tarbelText(w, u"bday"_s), u"dd/MM/yyyy"_s), tarbelText(w, u"tbday"_s) == u"ОСОБАЯ",
             dayCount(w, u"saydoc"_s)},
            w.value(u"otdel"_s).toLongLong(),
            w.value(u"post"_s).toLongLong()};
}

QVariantList readQuestionnaire(const ClarionDataSet& q)
{
    const auto upper = [&](const QString& field) { return tarbelText(q, field).toUpper(); };
    return QVariantList{upper(u"tmbday"_s) == u"СТАНДАРТ" ? u"СТАНДАРТНОЕ"_s : upper(u"tmbday"_s),
                        upper(u"city"_s),
                        upper(u"depart"_s),
                        upper(u"region"_s),
                        upper(u"country"_s),
                        upper(u"gragd"_s),
                        upper(u"doc_kod"_s),
                        upper(u"docum"_s),
                        upper(u"seria"_s),
                        upper(u"seria2"_s),
                        tarbelText(q, u"docnomer"_s),
                        dayCount(q, u"docday"_s),
                        upper(u"putdoc"_s),
                        upper(u"telephon"_s)}
           + addressParts(tarbelText(q, u"adres"_s)) + addressParts(tarbelText(q, u"adr_f"_s));
}

QHash<qint64, QString> namesByCode(const QString& folder, const QString& part, const QString& nameField)
{
    const auto book = openFile(folder, part);
    QHash<qint64, QString> names = tarbelCodeNames(*book, nameField, true);
    for (QString& name : names)
        name = name.toUpper();
    return names;
}

// Both files read once: the questionnaires by personnel number, then every employee.
struct ReadFolder {
    QHash<qint64, QVariantList> questionnaires;
    QList<ReadWorker> workers;
};

ReadFolder readFolder(const QString& folder)
{
    ReadFolder read;
    const auto questionnaires = openFile(folder, u"\\DB_VORN\\ANKET.DAT"_s);
    for (questionnaires->first(); !questionnaires->eof(); questionnaires->next()) {
        if (!questionnaires->isDeleted())
            read.questionnaires.insert(questionnaires->value(u"tab_numb"_s).toLongLong(),
                                       readQuestionnaire(*questionnaires));
    }
    const auto workers = openFile(folder, u"\\DB_VORN\\WORKER.DAT"_s);
    read.workers.reserve(workers->recordCount());
    for (workers->first(); !workers->eof(); workers->next()) {
        if (!workers->isDeleted())
            read.workers << readWorker(*workers);
    }
    return read;
}

void TarbelPersons_readOnly(benchmark::State& state)
{
    PersonsBase& base = personsBase();
    for (auto _ : state) {
        const ReadFolder read = readFolder(base.source);
        if (read.workers.size() != kRows || read.questionnaires.size() != kRows)
            state.SkipWithError("the files were not read whole");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

const QStringList kListFields = {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s,
                                 u"father"_s, u"uvol"_s, u"check"_s};
const QStringList kQuestionnaireFields = {
    u"num"_s,       u"pol"_s,       u"d_birth"_s,  u"osob_d_b"_s, u"d_zapol"_s,   u"otdel"_s,     u"dolgn"_s,
    u"tip_rogd"_s,  u"punkt"_s,     u"rayon"_s,    u"region"_s,   u"country"_s,   u"grajdan"_s,   u"tip_dok"_s,
    u"naimen_dok"_s, u"ser1"_s,     u"ser2"_s,     u"nomer"_s,    u"d_vid"_s,     u"kem_vid"_s,   u"telefon"_s,
    u"r_country"_s, u"r_index"_s,   u"r_region"_s, u"r_rayon"_s,  u"r_gorod"_s,   u"r_punkt"_s,   u"r_street"_s,
    u"r_dom"_s,     u"r_korp"_s,    u"r_flat"_s,   u"f_country"_s, u"f_index"_s,  u"f_region"_s,  u"f_rayon"_s,
    u"f_gorod"_s,   u"f_punkt"_s,   u"f_street"_s, u"f_dom"_s,    u"f_korp"_s,    u"f_flat"_s};

// The floor: both files read once through the same readings, every employee appended as a
// new person to both tables with no lookup, each table's rows in one batch, the books coded in
// memory and the counter written once.
void TarbelPersons_floor(benchmark::State& state)
{
    PersonsBase& base = personsBase();
    for (auto _ : state) {
        restoreUntimed(state, base);
        const QHash<qint64, QString> departmentNames =
            namesByCode(base.source, u"\\DB_VORN\\OTDEL.DAT"_s, u"otdel"_s);
        const QHash<qint64, QString> positionNames = namesByCode(base.source, u"\\DB_VORN\\DOLGN.DAT"_s, u"name"_s);
        const ReadFolder read = readFolder(base.source);
        PersonsFloorWriter floor(base.base, kListFields, kQuestionnaireFields, kInBase);
        for (const ReadWorker& worker : read.workers) {
            const qint64 num = floor.nextNum();
            floor.addListRow(QVariantList{num} + worker.list + QVariantList{false});
            floor.addQuestionnaireRow(QVariantList{num} + worker.questionnaire
                                      + QVariantList{floor.departmentCode(departmentNames.value(worker.department)),
                                                     floor.positionCode(positionNames.value(worker.position))}
                                      + read.questionnaires.value(worker.list[0].toLongLong()));
        }
        floor.finish();
        if (floor.lastNum() != kInBase + kRows)
            state.SkipWithError("the files were not read whole");
    }
    if (rowsOf(base.base, u"spisok.dbf"_s) != kInBase + kRows)
        state.SkipWithError("the rows are not all in the base");
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

int main(int argc, char** argv)
{
    repeatForFastest(benchmark::RegisterBenchmark("TarbelPersons_load", TarbelPersons_load), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("TarbelPersons_floor", TarbelPersons_floor), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("TarbelPersons_readOnly", TarbelPersons_readOnly), kRepetitions);
    return runLoadBenchmarks(argc, argv, [] { personsBase(); }, kGoals, "TarbelPersons_floor",
                             "TarbelPersons_readOnly", {"TarbelPersons_load"});
}
