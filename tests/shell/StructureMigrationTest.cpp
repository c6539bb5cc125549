#include "IndexFileReader.h"
#include "tests/support/tables/TableHolder.h"
#include "tests/support/tables/TablesFixture.h"

#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "platform/dbf/IndexFiles.h"
#include "foundation/tables/Reorganizer.h"
#include "shell/maintenance/StructureMigration.h"
#include "foundation/tables/TableCheck.h"

#include <QFile>
#include <QProcess>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace vorn::test::structure_migration_test {
namespace {

// Records what the migration tells; may interrupt a rebuild at a stage.
class Recorder : public MigrationObserver
{
public:
    void message(const QString& text) override { messages.append(text); }
    void rebuildStarted(const QString& table, qint64) override { rebuilt.append(table); }
    void passed(Stage stage, const QString& table) override
    {
        if (onPassed)
            onPassed(stage, table);
        if (failAt && *failAt == stage && table == failTable)
            throw DbfError(DbfError::Kind::Io, table, u"сбой для проверки"_s);
    }

    QStringList messages;
    QStringList rebuilt;
    std::optional<Stage> failAt;
    QString failTable;
    std::function<void(Stage, const QString&)> onPassed;
};

const QString kChangeMessage = u"Сейчас будет произведено изменение\rструктуры баз данных."_s;

class StructureMigrationTest : public TablesFixture
{
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        ASSERT_EQ(TableCheck(catalogue(), programPath(), basePath()).run(), QStringList());
        Reorganizer r(catalogue(), programPath(), basePath());
        for (const ReorganisedTable& t : reorganisedTables())
            if (t.group != TableGroup::Address)
                r.reindex(t);
    }

    StructureMigration::Result migrate()
    {
        catalogue().defineTags(basePath(), kladrPath());
        StructureMigration m(catalogue(), programPath(), basePath());
        m.setObserver(&recorder);
        return m.run();
    }

    // Replaces the live table by one of the given fields (a base of an older version), whose
    // fields the catalogue's tags may not find until the migration.
    void makeOld(const QString& folder, const QString& table, const QList<DbfField>& fields)
    {
        DbfTagCatalog::instance().define(folder, table, {});
        QFile::remove(DbfTable::findFile(folder, table));
        DbfTable::create(folder, table, fields, 0xC9);
    }

    static QList<DbfField> fieldsOf(const QString& table) { return catalogue().find(table)->fields; }

    static QList<DbfField> without(QList<DbfField> fields, const QString& name)
    {
        fields.removeIf([&](const DbfField& f) { return f.name == name; });
        return fields;
    }

    int mdxCount() const { return int(QDir(basePath()).entryList({u"*.mdx"_s}, QDir::Files).size()); }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Recorder recorder;
};

TEST_F(StructureMigrationTest, CurrentTablesAreLeftAlone)
{
    const int indexes = mdxCount();
    const StructureMigration::Result r = migrate();
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.rebuilt);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(mdxCount(), indexes);
}

TEST_F(StructureMigrationTest, ATableLackingAFieldIsRebuiltWithEveryRowAndItsTags)
{
    makeOld(basePath(), u"spisok.dbf"_s, without(fieldsOf(u"spisok.dbf"_s), u"tabnum"_s));
    {
        DbfTable spisok;
        spisok.open(basePath(), u"spisok.dbf"_s);
        for (int i = 1; i <= 50; ++i) {
            spisok.append();
            spisok.setValue(u"num", i);
            spisok.setValue(u"family", u"ПЕТРОВ%1"_s.arg(i));
            spisok.setValue(u"snils", u"%1"_s.arg(i, 14, 10, QLatin1Char('0')));
            spisok.post();
        }
        spisok.gotoBookmark(50);
        spisok.remove(); // a deleted row is not carried
    }

    const StructureMigration::Result r = migrate();
    ASSERT_TRUE(r.ok()) << r.problem.toStdString();
    EXPECT_TRUE(r.rebuilt);
    EXPECT_EQ(recorder.rebuilt, QStringList{u"spisok.dbf"_s});
    EXPECT_EQ(recorder.messages, QStringList{kChangeMessage});
    EXPECT_EQ(mdxCount(), 0) << "every index file of the base goes at the first difference";
    EXPECT_FALSE(productionIndexFlag(QDir(basePath()).filePath(u"otdel.dbf"_s)));

    // The follow-up rebuilds the tags.
    Reorganizer(catalogue(), programPath(), basePath()).reindex({u""_s, u"spisok.dbf"_s, TableGroup::Base});
    DbfTable spisok;
    spisok.open(basePath(), u"spisok.dbf"_s);
    EXPECT_FALSE(StructureMigration::differs(spisok.fields(), fieldsOf(u"spisok.dbf"_s)));
    EXPECT_EQ(spisok.recordCount(), 49);
    spisok.setIndexName(u"snils"_s);
    ASSERT_TRUE(spisok.findKey(u"00000000000007"_s));
    EXPECT_EQ(spisok.value(u"family").toString(), u"ПЕТРОВ7"_s);
    EXPECT_EQ(spisok.value(u"num").toLongLong(), 7);
    EXPECT_EQ(spisok.value(u"tabnum").toLongLong(), 0) << "the new field is blank";
    const ReadIndex mdx = readMdx(QDir(basePath()).filePath(u"spisok.mdx"_s));
    ASSERT_EQ(mdx.problem, QString());
    EXPECT_EQ(mdx.tags[1].entries.size(), 49);
}

TEST_F(StructureMigrationTest, AnInterruptedRebuildLeavesTheOldTable)
{
    makeOld(basePath(), u"pfr.dbf"_s, {{u"kod"_s, 'N', 4, 0}, {u"name"_s, 'C', 30, 0}});
    {
        DbfTable pfr;
        pfr.open(basePath(), u"pfr.dbf"_s);
        pfr.append();
        pfr.setValue(u"kod", 1);
        pfr.setValue(u"name", u"УПФР в районе"_s);
        pfr.post();
    }
    const QString live = DbfTable::findFile(basePath(), u"pfr.dbf"_s);
    const QByteArray before = bytesOf(live);

    for (const auto stage : {MigrationObserver::Stage::Copied, MigrationObserver::Stage::Carried,
                             MigrationObserver::Stage::Verified}) {
        recorder = Recorder();
        recorder.failAt = stage;
        recorder.failTable = u"pfr.dbf"_s;
        const StructureMigration::Result r = migrate();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failedTable, u"pfr.dbf"_s);
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_TRUE(recorder.messages.last().contains(u"pfr.dbf"_s)) << "the user learns which table failed";
        EXPECT_EQ(bytesOf(live), before) << "the old table is untouched";
        EXPECT_EQ(QDir(basePath()).entryList({u"pfr.dbf.*"_s}, QDir::Files), QStringList());
    }
    recorder = Recorder();
    EXPECT_TRUE(migrate().ok()) << "the next run does the rebuild";
    DbfTable pfr;
    pfr.open(basePath(), u"pfr.dbf"_s);
    EXPECT_EQ(pfr.field(1).width, 50);
    pfr.last();
    EXPECT_EQ(pfr.value(u"name").toString(), u"УПФР в районе"_s);
}

// Another copy of the program writing the list of persons, open before the migration, opened
// once its rows are carried, or writing then and closing it: the rebuild stops, naming the
// table, and every row that copy writes stays in the live table.
TEST_F(StructureMigrationTest, ATableAnotherProgramHasOpenOrWritesStopsTheMigration)
{
    struct Case { const char* what; bool fromStart; bool stillOpen; const char* problem; };
    const Case cases[] = {
        {"open from the start", true, true, "используется другой программой"},
        {"opened once the rows are carried", false, true, "используется другой программой"},
        {"written once the rows are carried", false, false, "изменила другая программа"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeOld(basePath(), u"spisok.dbf"_s, without(fieldsOf(u"spisok.dbf"_s), u"tabnum"_s));
        const QString live = DbfTable::findFile(basePath(), u"spisok.dbf"_s);
        std::unique_ptr<TableHolder> other;
        QByteArray before;
        const auto write = [&] {
            other = std::make_unique<TableHolder>(basePath(), u"spisok.dbf"_s);
            ASSERT_TRUE(other->holds()) << other->firstAnswer().toStdString();
            ASSERT_EQ(other->append(10), 10);
            if (!c.stillOpen) {
                ASSERT_TRUE(other->finish());
            }
            before = bytesOf(live);
        };
        recorder = Recorder();
        if (c.fromStart)
            write();
        else
            recorder.onPassed = [&](MigrationObserver::Stage stage, const QString&) {
                if (stage == MigrationObserver::Stage::Carried)
                    write();
            };

        const StructureMigration::Result r = migrate();
        ASSERT_TRUE(other);
        EXPECT_EQ(r.failedTable, u"spisok.dbf"_s);
        EXPECT_TRUE(r.problem.contains(live) && r.problem.contains(QString::fromUtf8(c.problem)))
            << r.problem.toStdString();
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_TRUE(recorder.messages.last().endsWith(r.problem)) << "the user is told";
        EXPECT_EQ(bytesOf(live), before) << "the old table is untouched";
        EXPECT_EQ(QDir(basePath()).entryList({u"spisok.dbf.*"_s}, QDir::Files), QStringList());

        qint64 rows = 10;
        if (c.stillOpen) {
            EXPECT_EQ(other->append(5), 15);
            EXPECT_TRUE(other->finish());
            rows = 15;
        }
        DbfTagCatalog::instance().define(basePath(), u"spisok.dbf"_s, {}); // the old fields lack the tags' ones
        DbfTable spisok;
        spisok.open(basePath(), u"spisok.dbf"_s);
        EXPECT_EQ(spisok.recordCount(), rows) << "every row of the other copy stays";
        EXPECT_TRUE(StructureMigration::differs(spisok.fields(), fieldsOf(u"spisok.dbf"_s)));
    }
}

// The program killed at each point of the rebuild of the list of persons: the next start
// finds every person, and the next migration finishes the job.
TEST_F(StructureMigrationTest, AProgramKilledDuringARebuildLosesNoPerson)
{
    constexpr int kPersons = 50;
    for (const QString& stage : {u"copied"_s, u"carried"_s, u"verified"_s, u"finished"_s}) {
        SCOPED_TRACE(stage.toStdString());
        makeOld(basePath(), u"spisok.dbf"_s, without(fieldsOf(u"spisok.dbf"_s), u"tabnum"_s));
        {
            DbfTable spisok;
            spisok.open(basePath(), u"spisok.dbf"_s);
            for (int i = 1; i <= kPersons; ++i) {
                spisok.append();
                spisok.setValue(u"num", i);
                spisok.post();
            }
        }
        QProcess runner;
        runner.start(QStringLiteral(VORN_MIGRATION_RUNNER), {programPath(), basePath(), u"spisok.dbf"_s, stage});
        ASSERT_TRUE(runner.waitForFinished(60000));
        ASSERT_EQ(runner.exitStatus(), QProcess::CrashExit) << runner.readAllStandardError().toStdString();

        DbfTagCatalog::instance().clear(); // the next start of the program
        EXPECT_EQ(TableCheck(catalogue(), programPath(), basePath()).run(), QStringList());
        EXPECT_EQ(QDir(basePath()).entryList({u"spisok.dbf.*"_s}, QDir::Files), QStringList());
        {
            DbfTable spisok;
            spisok.open(basePath(), u"spisok.dbf"_s);
            EXPECT_EQ(spisok.recordCount(), kPersons);
        }
        recorder = Recorder();
        ASSERT_TRUE(migrate().ok());
        DbfTable spisok;
        spisok.open(basePath(), u"spisok.dbf"_s);
        EXPECT_FALSE(StructureMigration::differs(spisok.fields(), fieldsOf(u"spisok.dbf"_s)));
        spisok.last();
        EXPECT_EQ(spisok.recordCount(), kPersons);
        EXPECT_EQ(spisok.value(u"num").toLongLong(), kPersons);
    }
}

TEST_F(StructureMigrationTest, DifferencesAreTypeWidthDecimalsAndNameCase)
{
    const QList<DbfField> etalon = {{u"kod"_s, 'N', 5, 0}, {u"name"_s, 'C', 20, 0}};
    struct Case { const char* what; QList<DbfField> table; bool differs; };
    const Case cases[] = {
        {"same", etalon, false},
        {"numeric widened", {{u"kod"_s, 'N', 8, 0}, etalon[1]}, true},
        {"decimals", {{u"kod"_s, 'N', 5, 2}, etalon[1]}, true},
        {"type", {{u"kod"_s, 'C', 5, 0}, etalon[1]}, true},
        {"letter case", {{u"KOD"_s, 'N', 5, 0}, etalon[1]}, true},
        {"field missing", {etalon[0]}, true},
        {"order", {etalon[1], etalon[0]}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StructureMigration::differs(c.table, etalon), c.differs) << c.what;
}

TEST_F(StructureMigrationTest, CarriedValuesAreConvertedIntoTheNewField)
{
    const DbfField text{u"x"_s, 'C', 10, 0};
    const DbfField number{u"x"_s, 'N', 8, 2};
    const DbfField date{u"x"_s, 'D', 8, 0};
    const DbfField logical{u"x"_s, 'L', 1, 0};
    EXPECT_EQ(carriedValue(u" 12,5"_s, text, number), QVariant(12.5));
    EXPECT_EQ(carriedValue(u"abc"_s, text, number), QVariant());
    EXPECT_EQ(carriedValue(u"05.03.2010"_s, text, date), QVariant(QDate(2010, 3, 5)));
    EXPECT_EQ(carriedValue(u"Д"_s, text, logical), QVariant(true));
    EXPECT_EQ(carriedValue(qint64(0), number, logical), QVariant(false));
    EXPECT_EQ(carriedValue(true, logical, number), QVariant(qint64(1)));
    EXPECT_EQ(carriedValue(QDate(2010, 3, 5), date, number), QVariant());
}

TEST_F(StructureMigrationTest, CountersKeepTheirRowAndTheFillerEqualsItsTemplate)
{
    QList<DbfField> numFields = fieldsOf(u"num.dbf"_s);
    numFields.removeLast();
    makeOld(basePath(), u"num.dbf"_s, numFields);
    {
        DbfTable num;
        num.open(basePath(), u"num.dbf"_s);
        num.append();
        num.setValue(u"num", 41);
        num.post();
    }
    makeOld(basePath(), u"empty.dbf"_s, without(fieldsOf(u"empty.dbf"_s), u"tip"_s));
    {
        DbfTable filler;
        filler.open(basePath(), u"empty.dbf"_s);
        filler.append();
        filler.post();
    }
    ASSERT_TRUE(migrate().ok());

    DbfTable num;
    num.open(basePath(), u"num.dbf"_s);
    EXPECT_EQ(num.recordCount(), 1);
    EXPECT_EQ(num.value(u"num").toLongLong(), 41);
    DbfTable filler;
    filler.open(basePath(), u"empty.dbf"_s);
    EXPECT_EQ(filler.recordCount(), templateRows(u"empty.dbf"_s)) << "only the template's rows";
    EXPECT_FALSE(StructureMigration::differs(filler.fields(), fieldsOf(u"empty.dbf"_s)));
}

TEST_F(StructureMigrationTest, ATemplateWithRowsKeepsThemBeforeTheOldRows)
{
    makeOld(basePath(), u"pfr.dbf"_s, {{u"kod"_s, 'C', 6, 0}, {u"name"_s, 'C', 50, 0}});
    {
        DbfTable pfr;
        pfr.open(basePath(), u"pfr.dbf"_s);
        pfr.append();
        pfr.setValue(u"kod", u"77"_s);
        pfr.setValue(u"name", u"Своё управление"_s);
        pfr.post();
    }
    ASSERT_TRUE(migrate().ok());
    DbfTable pfr;
    pfr.open(basePath(), u"pfr.dbf"_s);
    EXPECT_EQ(pfr.recordCount(), templateRows(u"pfr.dbf"_s) + 1);
    pfr.last();
    EXPECT_EQ(pfr.value(u"kod").toLongLong(), 77) << "text carried into a numeric field";
    EXPECT_EQ(pfr.value(u"name").toString(), u"Своё управление"_s);
}

TEST_F(StructureMigrationTest, AnAddressTableIsRebuiltInTheClassifierFolderWithoutTouchingTheBase)
{
    makeOld(kladrPath(), u"street.dbf"_s, without(fieldsOf(u"street.dbf"_s), u"ind"_s));
    const int indexes = mdxCount();
    ASSERT_TRUE(migrate().ok());
    EXPECT_EQ(recorder.rebuilt, QStringList{u"street.dbf"_s});
    EXPECT_EQ(recorder.messages, QStringList{kChangeMessage});
    EXPECT_EQ(mdxCount(), indexes);
    DbfTable street;
    street.open(kladrPath(), u"street.dbf"_s);
    EXPECT_EQ(street.fieldCount(), 3);
}

} // namespace
} // namespace vorn::test::structure_migration_test
