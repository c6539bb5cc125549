// The import of persons from a dBase file of 10,000 rows with 20 mapped columns into a base of
// 10,000 persons, and its floor in the same run:
//   DbfPersons_load     the rows loaded by DbfPersonLoader: half find their person by the
//                       insurance number (given as bare digits) and are rewritten, half are new;
//   DbfPersons_floor    the same file read through the same readings and every row appended
//                       to spisok.dbf and anket.dbf with no lookup, each table in one batch,
//                       the departments and positions coded from a table in memory;
//   DbfPersons_readOnly the reading alone, which the floor and the load share.
// Each runs five times; the summary takes the fastest of each and fails the run when the load
// takes 2 s or more, or more than 5 times the floor.
#include "bench/BenchMain.h"
#include "bench/BenchTables.h"
#include "bench/ImportBenchSupport.h"
#include "import/DbfPersons.h"
#include "import/DbfSource.h"
#include "import/ImportLog.h"

#include <QCoreApplication>
#include <QHash>

using namespace vorn;
using namespace vorn::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 10'000;
constexpr int kInBase = 10'000; // persons 0..9999 are in the base as numbers 1..10000
constexpr int kRepetitions = 5;
constexpr LoadGoals kGoals{2000, 5, kRepetitions};
constexpr int kDepartments = 12;
constexpr int kPositions = 30;

const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s, u"otdel.dbf"_s, u"dolgn.dbf"_s};
const QString kSource = u"persons.dbf"_s;
const QDate kChangeDate(2011, 4, 15);

// The person (from 0) of source row r (from 0): the even rows are persons of the base in no
// order of the list, the odd rows new persons.
int personOf(int row)
{
    return row % 2 == 0 ? int(qint64(row / 2) * 7919 % kInBase) : kInBase + row;
}

QString bareSnils(int person)
{
    return snilsOf(person).remove(u'-').remove(u' ');
}

// A source column: its field in the file, and the mapping list it is chosen in.
struct SourceColumn {
    DbfField field;
    QString list;
};

DbfField character(const QString& name, int width)
{
    return {name, 'C', width, 0, 0};
}

const QList<SourceColumn> kColumns = {
    {{u"TABNUM"_s, 'N', 6, 0, 0}, u"RzComboBox14"_s},
    {character(u"SNILS"_s, 14), u"RzComboBox2"_s},
    {character(u"FAM"_s, 35), u"RzComboBox16"_s},
    {character(u"IM"_s, 30), u"RzComboBox15"_s},
    {character(u"OTCH"_s, 35), u"RzComboBox17"_s},
    {character(u"INN"_s, 12), u"RzComboBox55"_s},
    {character(u"POL"_s, 10), u"RzComboBox18"_s},
    {{u"DR"_s, 'D', 8, 0, 0}, u"RzComboBox20"_s},
    {character(u"OTDEL"_s, 50), u"RzComboBox21"_s},
    {character(u"DOLGN"_s, 60), u"RzComboBox22"_s},
    {character(u"PUNKT"_s, 40), u"RzComboBox23"_s},
    {character(u"REGION"_s, 40), u"RzComboBox25"_s},
    {character(u"GRAJD"_s, 40), u"RzComboBox27"_s},
    {character(u"TIPDOK"_s, 15), u"RzComboBox19"_s},
    {character(u"SER1"_s, 8), u"RzComboBox30"_s},
    {character(u"SER2"_s, 8), u"RzComboBox31"_s},
    {character(u"NOMER"_s, 8), u"RzComboBox32"_s},
    {{u"DVID"_s, 'D', 8, 0, 0}, u"RzComboBox33"_s},
    {character(u"INDEX"_s, 6), u"RzComboBox35"_s},
    {character(u"GOROD"_s, 50), u"RzComboBox39"_s},
};

// The values of source row r in the order of kColumns; the names in lower case, as the
// loader upper-cases them.
QVariantList sourceRow(int r)
{
    const int person = personOf(r);
    return {r + 1,
            bareSnils(person),
            familyOf(person).toLower(),
            u"Имя"_s,
            u"Отчество"_s,
            QString::number(520000000000LL + person),
            r % 3 == 0 ? u"ж"_s : u"муж"_s,
            QDate(1960 + r % 40, 1 + r % 12, 1 + r % 28),
            u"отдел %1"_s.arg(r % kDepartments),
            u"должность %1"_s.arg(r % kPositions),
            u"Нижний Новгород"_s,
            u"Нижегородская обл"_s,
            u"Россия"_s,
            u"ПАСПОРТ РОССИИ"_s,
            u"22"_s,
            u"03"_s,
            QString::number(100000 + r),
            QDate(2005, 1 + r % 12, 1 + r % 28),
            u"603000"_s,
            u"Нижний Новгород"_s};
}

// The base with its 10,000 persons and empty books, kept as made and put back untimed before
// a run, and the source file beside it.
class PersonsBase : public RestorableBase {
public:
    PersonsBase()
        : RestorableBase(kTables)
    {
        QDir().mkpath(sources);
        loadPersons(pristine, kInBase);
        bench::fill(pristine, u"num.dbf"_s, {u"num"_s}, {{kInBase}});
        writeSourceFile(sources, kSource, sourceFields(), kRows, sourceRow);
        for (const SourceColumn& column : kColumns)
            mapping.insert(column.list, column.field.name);

        restore();
        checkLog(load());
        checkLoaded();
    }

    QString sourcePath() const { return QDir(sources).filePath(kSource); }

    // Loads the file into the base; the log.
    QStringList load()
    {
        DbfSource source(sourcePath());
        log.restart();
        const DbfPersonRun run{source, mapping, false, kChangeDate, base, log};
        DbfPersonLoader(run).run();
        return log.lines();
    }

    // The persons and books the file leaves in the base; false when they are not all there.
    bool loaded() const
    {
        return rowsOf(base, u"spisok.dbf"_s) == kInBase + kRows / 2 && rowsOf(base, u"anket.dbf"_s) == kInBase + kRows / 2
               && rowsOf(base, u"otdel.dbf"_s) == kDepartments && rowsOf(base, u"dolgn.dbf"_s) == kPositions;
    }

    const QString sources = QDir(dir.path()).filePath(u"Sources"_s);
    QHash<QString, QString> mapping;

private:
    static QList<DbfField> sourceFields()
    {
        QList<DbfField> fields;
        for (const SourceColumn& column : kColumns)
            fields << column.field;
        return fields;
    }

    // Every row rewrote or added its person and nothing else was said: the file is read as meant.
    static void checkLog(const QStringList& lines)
    {
        const qsizetype replaced = lines.filter(u"Сообщение. Данные заменены для "_s).size();
        const qsizetype added = lines.filter(u"Сообщение. Данные добавлены для "_s).size();
        if (replaced != kRows / 2 || added != kRows / 2 || lines.size() != kRows)
            qFatal("the file did not load as meant: %lld replaced, %lld added, %lld lines", qint64(replaced),
                   qint64(added), qint64(lines.size()));
    }

    void checkLoaded() const
    {
        if (!loaded())
            qFatal("the persons and books are not all in the base");
    }

    ImportLog log;
};

PersonsBase& personsBase()
{
    static PersonsBase base;
    return base;
}

void DbfPersons_load(benchmark::State& state)
{
    PersonsBase& base = personsBase();
    timeLoads(
        state, base, kRows, [&] { return base.load().size() == kRows; }, "a row was not loaded",
        [&] { return base.loaded(); }, "the persons and books are not all in the base");
}

// One row of the source as the load reads it: the list's values, the questionnaire's, the
// department and position names.
struct ReadRow {
    QVariantList list;
    QVariantList questionnaire;
    QString department;
    QString position;
};

ReadRow readRow(const DbfSource& source)
{
    const auto upper = [&](const QString& field) { return source.text(field).toUpper(); };
    const QString sex = upper(u"POL"_s).left(1);
    return {{source.integer(u"TABNUM"_s), storedSnils(upper(u"SNILS"_s)), upper(u"FAM"_s), upper(u"IM"_s),
             upper(u"OTCH"_s)},
            {upper(u"INN"_s), sex == u"Ж" ? u"ЖЕНСКИЙ"_s : u"МУЖСКОЙ"_s, source.value(u"DR"_s), upper(u"PUNKT"_s),
             upper(u"REGION"_s), upper(u"GRAJD"_s), upper(u"TIPDOK"_s), upper(u"SER1"_s), upper(u"SER2"_s),
             upper(u"NOMER"_s), source.value(u"DVID"_s), upper(u"INDEX"_s), upper(u"GOROD"_s)},
            source.text(u"OTDEL"_s),
            source.text(u"DOLGN"_s)};
}

// What the floor and the load spend on reading the file alone.
void DbfPersons_readOnly(benchmark::State& state)
{
    PersonsBase& base = personsBase();
    qint64 read = 0;
    for (auto _ : state) {
        DbfSource source(base.sourcePath());
        for (source.first(); !source.atEnd(); source.next()) {
            benchmark::DoNotOptimize(readRow(source));
            ++read;
        }
    }
    if (read != state.iterations() * kRows)
        state.SkipWithError("the file was not read whole");
    state.SetItemsProcessed(state.iterations() * kRows);
}

const QStringList kListFields = {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s,
                                 u"name"_s, u"father"_s, u"check"_s, u"uvol"_s};
const QStringList kQuestionnaireFields = {u"num"_s,     u"inn"_s,      u"pol"_s,     u"d_birth"_s, u"punkt"_s,
                                          u"region"_s,  u"grajdan"_s,  u"tip_dok"_s, u"ser1"_s,    u"ser2"_s,
                                          u"nomer"_s,   u"d_vid"_s,    u"r_index"_s, u"r_gorod"_s, u"otdel"_s,
                                          u"dolgn"_s,   u"tip_rogd"_s, u"d_zapol"_s};

// The floor: the same file read through the same readings, every row appended as a new
// person to both tables with no lookup, each table's rows in one batch, the books coded in
// memory and the counter written once.
void DbfPersons_floor(benchmark::State& state)
{
    PersonsBase& base = personsBase();
    for (auto _ : state) {
        restoreUntimed(state, base);
        DbfSource source(base.sourcePath());
        PersonsFloorWriter floor(base.base, kListFields, kQuestionnaireFields, kInBase);
        for (source.first(); !source.atEnd(); source.next()) {
            ReadRow row = readRow(source);
            const qint64 num = floor.nextNum();
            floor.addListRow(QVariantList{num} + row.list + QVariantList{false, false});
            floor.addQuestionnaireRow(QVariantList{num} + row.questionnaire
                                      + QVariantList{floor.departmentCode(row.department.toUpper()),
                                                     floor.positionCode(row.position.toUpper()), u"СТАНДАРТНОЕ"_s,
                                                     kChangeDate});
        }
        floor.finish();
        if (floor.lastNum() != kInBase + kRows)
            state.SkipWithError("the file was not read whole");
    }
    if (rowsOf(base.base, u"spisok.dbf"_s) != kInBase + kRows)
        state.SkipWithError("the rows are not all in the base");
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

int main(int argc, char** argv)
{
    repeatForFastest(benchmark::RegisterBenchmark("DbfPersons_load", DbfPersons_load), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("DbfPersons_floor", DbfPersons_floor), kRepetitions);
    repeatForFastest(benchmark::RegisterBenchmark("DbfPersons_readOnly", DbfPersons_readOnly), kRepetitions);
    return runLoadBenchmarks(argc, argv, [] { personsBase(); }, kGoals, "DbfPersons_floor", "DbfPersons_readOnly",
                             {"DbfPersons_load"});
}
