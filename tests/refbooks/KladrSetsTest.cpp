/*
 * Drives the saving and putting back of the address tables on real files in a temporary folder,
 * then the texts a run over the region sets gives. The fixture fills a tables folder before each
 * test. A SavedAddressTables object copies the tables into a scratch folder, the test spoils them,
 * and they come back through restore() or, for a run that was stopped, through
 * restoreLeftBehind(). The checks compare whole folders by name and bytes, and count the copies
 * still lying in the scratch folder. The last test needs no tables, just folders named after sets.
 */
#include "refbooks/KladrSetsRun.h"
#include "refbooks/SavedAddressTables.h"

#include "platform/dbf/DbfError.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace vorn::kladr_sets_test {
namespace {

using test::filesUnder;

// Truncate lets the tests call this again to overwrite a table. The file is closed on return, so
// its bytes are on disk before the next step looks at them. A failed ASSERT leaves this helper
// alone, not the test that called it.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

class SavedAddressTablesTest : public ::testing::Test {
protected:
    SavedAddressTablesTest() { writeTables(); }

    // The names mix upper and lower case on purpose, and notes.txt lies among the tables without
    // being one of them. The scratch folder is not made here.
    void writeTables() const
    {
        QDir().mkpath(kladr);
        write(QDir(kladr).filePath(u"region.dbf"_s), "regions");
        write(QDir(kladr).filePath(u"STREET.DBF"_s), "streets");
        write(QDir(kladr).filePath(u"street.cdx"_s), "street tags");
        write(QDir(kladr).filePath(u"notes.txt"_s), "notes");
    }

    QString file(const QString& name) const { return QDir(kladr).filePath(name); }
    // A scratch folder that does not exist lists as empty too, so "no copies" holds both before a
    // run and after its copies are removed.
    QStringList copies() const { return QDir(scratch).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    // What the one run's copy would be, were the run stopped now: its files without the run's
    // hold, and without the list that marks it whole unless `whole`.
    void leaveCopyOfTheRun(bool whole) const
    {
        // The copy to imitate is taken with first(), so there must be exactly one. The folder made
        // below is a second one beside it, until the run itself ends.
        ASSERT_EQ(copies().size(), 1);
        const QDir run(QDir(scratch).filePath(copies().first()));
        const QDir left(QDir(scratch).filePath(u"KLADR-left01"_s));
        ASSERT_TRUE(left.mkpath(u"."_s));
        for (const QString& name : run.entryList(QDir::Files)) {
            if (name != u"held.lock"_s && (whole || name != u"files.lst"_s)) {
                ASSERT_TRUE(QFile::copy(run.filePath(name), left.filePath(name))) << name.toStdString();
            }
        }
    }

    // Must stay above the two paths: members are initialised in the order declared, and both paths
    // are built from this folder. The constructor's body runs after all three, so writeTables()
    // finds them ready.
    QTemporaryDir dir;
    QString kladr = dir.filePath(u"KLADR"_s);
    QString scratch = dir.filePath(u"TEMP"_s);
};

TEST_F(SavedAddressTablesTest, EveryFileOfTheTablesIsPutBackAsItWasAndNothingMadeSinceStays)
{
    const QMap<QString, QByteArray> before = filesUnder(kladr);
    {
        SavedAddressTables saved(kladr, scratch);
        write(file(u"region.dbf"_s), "other regions");
        // Removed before the lower-case name is written: where file names ignore case, writing
        // street.dbf over STREET.DBF would just refill the old file and keep its spelling.
        ASSERT_TRUE(QFile::remove(file(u"STREET.DBF"_s)));
        write(file(u"street.dbf"_s), "streets of another spelling");
        write(file(u"gorod.cdx"_s), "new tags");
        write(file(u"notes.txt"_s), "changed notes");
        saved.restore();
    }
    // The copy of the old state needs one change. STREET.DBF must be back under its own spelling,
    // and street.dbf and gorod.cdx, both made after the copying, must be gone.
    QMap<QString, QByteArray> expected = before;
    expected[u"notes.txt"_s] = "changed notes"; // not a file of the tables
    EXPECT_EQ(filesUnder(kladr), expected);
    EXPECT_TRUE(copies().isEmpty()) << "the copies go with the object";
}

TEST_F(SavedAddressTablesTest, AFileThatCannotBePutBackIsNamedAndTheCopiesAreKept)
{
    QString message;
    {
        SavedAddressTables saved(kladr, scratch);
        ASSERT_TRUE(QFile::remove(file(u"region.dbf"_s)));
        // A folder under the table's name blocks the restore, as no file can be written in its
        // place.
        ASSERT_TRUE(QDir().mkpath(file(u"region.dbf"_s)));
        try {
            saved.restore();
            ADD_FAILURE() << "restored over a folder";
        } catch (const DbfError& e) {
            // Kept outside the block, because the object is destroyed at the block's end and the
            // checks below look at what its destructor left in the scratch folder after a failed
            // restore.
            message = e.message();
        }
    }
    ASSERT_EQ(copies().size(), 1);
    const QString kept = QDir(scratch).filePath(copies().first());
    EXPECT_TRUE(message.contains(file(u"region.dbf"_s))) << message.toStdString();
    EXPECT_TRUE(message.contains(kept)) << message.toStdString();
    EXPECT_EQ(filesUnder(kept).value(u"region.dbf"_s), "regions");

    // The next start tries again, keeping the copies while the file stays in the way, and puts
    // them back once it is gone.
    EXPECT_THROW(SavedAddressTables::restoreLeftBehind(kladr, scratch), DbfError);
    EXPECT_EQ(copies().size(), 1);
    // Clears the way for the third attempt: restore() and the first restoreLeftBehind() have both
    // failed on this folder, and the copy has outlived both.
    ASSERT_TRUE(QDir(file(u"region.dbf"_s)).removeRecursively());
    EXPECT_TRUE(SavedAddressTables::restoreLeftBehind(kladr, scratch));
    EXPECT_EQ(filesUnder(kladr).value(u"region.dbf"_s), "regions");
    EXPECT_TRUE(copies().isEmpty());
}

// At start, the copy of a run stopped after it was made is put back over the tables the run
// changed, and goes; one the run was still making goes alone, the run not having touched the
// tables yet; the copy of a run going on stays, with its tables as the run has them.
TEST_F(SavedAddressTablesTest, ACopyLeftByAStoppedRunIsPutBackAtStart)
{
    enum class Run { StoppedAfterCopying, StoppedWhileCopying, GoingOn };
    const QMap<QString, QByteArray> before = filesUnder(kladr);
    // The state the set leaves: region.dbf overwritten, gorod.cdx added, the other files as they
    // were.
    QMap<QString, QByteArray> changed = before;
    changed[u"region.dbf"_s] = "the set's regions";
    changed[u"gorod.cdx"_s] = "the set's tags";
    const struct {
        const char* what;
        Run run;
        // What restoreLeftBehind() returns: true just when tables were put back. Dropping an
        // unfinished copy gives false, though its folder goes as well.
        bool restored;
        QMap<QString, QByteArray> tables;
    } cases[] = {
        {"stopped after copying", Run::StoppedAfterCopying, true, before},
        {"stopped while copying", Run::StoppedWhileCopying, false, changed},
        {"going on", Run::GoingOn, false, changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh folders, since the case before it may have left the tables
        // changed.
        ASSERT_TRUE(QDir(scratch).removeRecursively());
        ASSERT_TRUE(QDir(kladr).removeRecursively());
        writeTables();
        // Optional, so that the run can be ended halfway through a case or stay alive while
        // restoreLeftBehind() looks at its copy.
        std::optional<SavedAddressTables> run;
        run.emplace(kladr, scratch);
        write(file(u"region.dbf"_s), "the set's regions");
        write(file(u"gorod.cdx"_s), "the set's tags");
        if (c.run != Run::GoingOn) {
            // Taken before reset(), which removes the run's own folder. Afterwards the imitation
            // is the one copy left, and the tables are still changed, as the destructor does not
            // restore them.
            leaveCopyOfTheRun(c.run == Run::StoppedAfterCopying);
            run.reset();
        }
        EXPECT_EQ(SavedAddressTables::restoreLeftBehind(kladr, scratch), c.restored);
        EXPECT_EQ(filesUnder(kladr), c.tables);
        EXPECT_EQ(copies().size(), c.run == Run::GoingOn ? 1 : 0);
    }
}

TEST(KladrSetsRun, TellsTheMissingFoldersAndTheSetsWrittenInAFewWords)
{
    QTemporaryDir program;
    const QString sets = program.filePath(u"KL_REGION"_s);
    for (const QString& folder : {u"KL_Bashkortostan"_s, u"KL_Buryatiya"_s, u"KL_Altay"_s, u"KL_Dagestan"_s, u"kl_all"_s})
        ASSERT_TRUE(QDir().mkpath(QDir(sets).filePath(folder)));
    // A plain file under a set's name does not count as its folder, so KL_Adygeya heads the list
    // of missing ones below.
    write(QDir(sets).filePath(u"KL_Adygeya"_s), "a file is no folder");

    KladrSetsRun run(program.path());
    QStringList targets;
    // set.folder is the set's own spelling and folder the path found on disk. They differ for the
    // last one, KL_all against kl_all.
    for (const KladrSetsRun::Target& target : run.targets())
        targets << target.set.folder + u' ' + target.folder;
    EXPECT_EQ(targets, (QStringList{u"KL_Bashkortostan "_s + sets + u"/KL_Bashkortostan"_s,
                                    u"KL_Buryatiya "_s + sets + u"/KL_Buryatiya"_s, u"KL_Altay "_s + sets + u"/KL_Altay"_s,
                                    u"KL_Dagestan "_s + sets + u"/KL_Dagestan"_s, u"KL_all "_s + sets + u"/kl_all"_s}));
    // The index counts from 0 and the text from 1, so index 1 of five targets reads "2 из 5".
    EXPECT_EQ(run.progressText(1), u"Набор 2 из 5: KL_Buryatiya"_s);
    EXPECT_EQ(run.progressText(4), u"Набор 5 из 5: kl_all"_s) << "as the folder is spelt";
    // The message names three sets and counts the others: 84 missing less 3 named leaves 81.
    EXPECT_EQ(run.missingMessage(), u"Нет каталогов, их наборы не записаны (84):\rKL_Adygeya, KL_Ingushetiya, "
                                    u"KL_KabardinoBalkariya и ещё 81.\rКаталоги наборов должны быть в "_s + sets);

    const struct {
        // How many sets were written before the failure, and so also the index of the one that
        // failed. With 4 written, the fifth, KL_all, fails; three of the four are named and "ещё
        // 1" stands for the last. An empty reason adds no line of its own.
        qsizetype written;
        const char16_t* reason;
        const char16_t* message;
    } cases[] = {
        {0, u"", u"Набор KL_Bashkortostan не записан.\rНе записан ни один набор."},
        {1, u"Таблица x:\rтаблица не копируется",
         u"Таблица x:\rтаблица не копируется\rНабор KL_Buryatiya не записан.\rЗаписаны наборы (1): KL_Bashkortostan."},
        {3, u"", u"Набор KL_Dagestan не записан.\rЗаписаны наборы (3): KL_Bashkortostan, KL_Buryatiya, KL_Altay."},
        {4, u"", u"Набор KL_all не записан.\rЗаписаны наборы (4): KL_Bashkortostan, KL_Buryatiya, KL_Altay и ещё 1."},
    };
    for (const auto& c : cases) {
        // A new run for each case, because the sets reported to written() add up within one
        // object.
        KladrSetsRun counted(program.path());
        for (qsizetype i = 0; i < c.written; ++i)
            counted.written(counted.targets().at(i));
        EXPECT_EQ(counted.wroteAny(), c.written > 0);
        EXPECT_EQ(counted.failureMessage(counted.targets().at(c.written), QString::fromUtf16(c.reason)),
                  QString::fromUtf16(c.message))
            << c.written;
    }
}

} // namespace
} // namespace vorn::kladr_sets_test
