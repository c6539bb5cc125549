/*
 * Runs the classifier synchronisation on the fixture's base and template folders, then reads the
 * DBF tables back to see which rows stayed, went or got new numbers. Tests first prepare the base
 * with addRow, change or retire, then synchronise one classifier picked by its caption and compare
 * the base's rows with the template's, mostly in order. Two tests add a second party: a runner
 * process killed midway, and another holder of a table. The last tests reach the same work through
 * the window TfSinch_klas, its check boxes and its message boxes.
 */
#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "foundation/tables/TableCatalogue.h"
#include "foundation/tables/TableCheck.h"
#include "tests/support/shell/TestBase.h"
#include "refbooks/ClassifierSync.h"
#include "platform/ui/Button.h"
#include "refbooks/Sinch_klas.h"
#include "foundation/tables/EtalonWriter.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/tables/TableHolder.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QPointer>
#include <memory>

using namespace Qt::StringLiterals;

namespace vorn::test::classifier_sync_test {
namespace {

class ClassifierSyncTest : public vorn::testing::BaseFixture
{
protected:
    QString programPath() const { return base.programPath(); }
    QString basePath() const { return base.databasePath(); }
    QString etalonPath() const { return base.etalonPath(); }

    // The caption is the key, matched exactly. An unknown one throws, so a mistyped caption fails
    // the test instead of synchronising some other classifier.
    static const Classifier& classifierOf(const QString& caption)
    {
        for (const Classifier& c : classifiers())
            if (c.caption == caption)
                return c;
        throw std::runtime_error("no such classifier");
    }

    // Fields not listed keep what append gives them. The category test relies on this: a rate
    // added without strah1 is expected to read back as 0.
    void addRow(const QString& table, const QList<QPair<QString, QVariant>>& values)
    {
        DbfTable t;
        t.open(basePath(), table);
        t.append();
        for (const auto& [field, value] : values)
            t.setValue(field, value);
        t.post();
    }

    // Changes, or with no values removes, the rows whose field holds one of the values.
    void change(const QString& table, const QString& field, const QVariantList& which,
                const QList<QPair<QString, QVariant>>& values = {})
    {
        DbfTable t;
        t.open(basePath(), table);
        // Matching rows are bookmarked first and touched only after the walk, because an edit may
        // change the very field being matched, and a removal may disturb the cursor in mid-loop.
        QList<DbfTable::Bookmark> found;
        for (t.first(); !t.eof(); t.next()) {
            if (which.contains(t.value(field)))
                found.append(t.bookmark());
        }
        for (const DbfTable::Bookmark row : found) {
            // ASSERT in a helper leaves only the helper: the test is marked failed, but the caller
            // goes on with the rows changed so far.
            ASSERT_TRUE(t.gotoBookmark(row));
            if (values.isEmpty()) {
                t.remove();
                continue;
            }
            t.edit();
            for (const auto& [f, v] : values)
                t.setValue(f, v);
            t.post();
        }
    }

    // Gives values as text, one list for each row, in the order the table is walked. The tests
    // compare these lists whole, so a change in row order fails them just as a change of value
    // does.
    QList<QStringList> rows(const QString& folder, const QString& table, const QStringList& fields)
    {
        DbfTable t;
        t.open(folder, table);
        QList<QStringList> out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList row;
            for (const QString& f : fields)
                row.append(t.value(f).toString());
            out.append(row);
        }
        return out;
    }

    // Every field of every row.
    QList<QStringList> rows(const QString& folder, const QString& table)
    {
        // The columns follow the standard layout and are read by name, so a base table and its
        // template compare field by field. The table must be in the catalogue, as the result of
        // find is used directly.
        QStringList fields;
        for (const DbfField& f : TableCatalogue::standard().find(table)->fields)
            fields.append(f.name);
        return rows(folder, table, fields);
    }

    // The rows earlier templates held, as a file of retired/ gives them.
    void retire(const QString& table, const QString& csv)
    {
        // The first CSV line names the fields and the rest are rows. The file goes into the
        // retired rows folder under the template folder, so this must be called before the
        // synchronisation that is to take those rows out.
        const TableLayout& layout = *TableCatalogue::standard().find(table);
        const QString folder = joinPath(etalonPath(), retiredRowsFolderName());
        writeTemplate(layout, parseTemplateRows(layout, csv, table), folder);
    }

    void synchronise(const QString& caption) { ClassifierSync(basePath(), etalonPath()).run(classifierOf(caption), {}); }

    // A base made with an earlier template: it lacked the category of kod 24 and the scales
    // 12 and 13, and the user's category took kod 24 and its rates kod_regr 12 and 13, which
    // the template now gives to rows of its own.
    void userCategoryOfAnEarlierTemplate()
    {
        // With no values given, change removes the rows. Scales 12 and 13 of the template go from
        // both tables first, so that the rows added below are the only ones in the base under
        // those numbers.
        change(u"maximum.dbf"_s, u"kod_regr"_s, {12, 13});
        change(u"regres.dbf"_s, u"kod_regr"_s, {12, 13});
        // Category 24 becomes the user's by taking another kod_kat while keeping its kod, so the
        // number now means one category in the base and another in the template.
        change(u"kat_pl.dbf"_s, u"kod"_s, {24},
               {{u"kod_kat"_s, u"МОЙ"_s}, {u"sname"_s, u"МОЯ КАТЕГОРИЯ"_s}, {u"fullname"_s, u""_s}});
        addRow(u"maximum.dbf"_s, {{u"kod"_s, 24}, {u"kod_regr"_s, 12}, {u"year"_s, 2010}, {u"strah2"_s, 7.77}});
        addRow(u"regres.dbf"_s, {{u"kod"_s, 24}, {u"kod_regr"_s, 12}, {u"n_gr"_s, 0}, {u"strah1_p"_s, 9.99}});
        addRow(u"lgot.dbf"_s, {{u"kod"_s, 24}, {u"year"_s, 2001}, {u"sum"_s, 1234}});
        // and a rate of the user's own for a category of the template
        addRow(u"maximum.dbf"_s, {{u"kod"_s, 13}, {u"kod_regr"_s, 13}, {u"year"_s, 2012}, {u"strah1"_s, 5.55}});
        // Category 13 is the template's and keeps its kod, but the scale number 13 clashes with a
        // template scale. So only kod_regr has to change here, while the rows of category 24 need
        // both numbers changed.
        addRow(u"regres.dbf"_s, {{u"kod"_s, 13}, {u"kod_regr"_s, 13}, {u"n_gr"_s, 500}, {u"strah1_p"_s, 4.44}});
    }
};

TEST_F(ClassifierSyncTest, EveryClassifierTableAndFieldExistsInItsTemplate)
{
    // The count is pinned, so adding or dropping a classifier has to be repeated here.
    EXPECT_EQ(classifiers().size(), 14);
    for (const Classifier& c : classifiers())
        for (qsizetype i = 0; i < c.tables.size(); ++i) {
            const ClassifierTable& t = c.tables[i];
            const TableLayout* layout = TableCatalogue::standard().find(t.fileName);
            ASSERT_NE(layout, nullptr) << t.fileName.toStdString();
            for (const QString& f : t.fields + t.identity)
                EXPECT_GE(layout->fieldIndex(f), 0) << t.fileName.toStdString() << " " << f.toStdString();
            for (const QString& f : t.identity)
                EXPECT_TRUE(t.fields.contains(f)) << "the identity is copied: " << f.toStdString();
            // A table may have no number field of its own; if it names one, that field must be
            // among the copied ones, or a renumbered row could not carry its new number.
            EXPECT_TRUE(t.number.isEmpty() || t.fields.contains(t.number)) << t.fileName.toStdString();
            for (const ClassifierLink& l : t.links) {
                const auto parent = std::find_if(c.tables.begin(), c.tables.end(),
                                                 [&](const ClassifierTable& p) { return p.fileName == l.table; });
                // If no table matches, find_if gives end, whose distance is the full table count
                // and so never below i. The assertion thus also catches a missing parent, before
                // it is dereferenced on the next line.
                ASSERT_LT(parent - c.tables.begin(), i) << "a link names an earlier table";
                EXPECT_FALSE(parent->number.isEmpty());
                EXPECT_TRUE(t.fields.contains(l.field));
            }
        }
}

TEST_F(ClassifierSyncTest, TemplateRowsReplaceTheOldOnesAndTheUsersRowsStay)
{
    // A row of an older template whose name changed since, and a document kind of the
    // user's own whose kod the template uses.
    {
        // The block ends the table object's life before addRow opens the same table again through
        // its own DbfTable.
        DbfTable udl;
        udl.open(basePath(), u"udl.dbf"_s);
        udl.zap();
    }
    const QStringList fields = {u"kod"_s, u"kod_pfr"_s, u"name"_s};
    const QList<QStringList> etalon = rows(etalonPath(), u"UDL.DBF"_s, fields);
    ASSERT_FALSE(etalon.isEmpty());
    addRow(u"udl.dbf"_s, {{u"kod"_s, 1}, {u"kod_pfr"_s, u"МОЙ ДОК"_s}, {u"name"_s, u"Мой документ"_s}});
    // This row shares kod_pfr with the template's first row but has another name and its own kod
    // 2. It has to be recognised by kod_pfr and replaced, whereas the row above, with an unknown
    // kod_pfr, counts as the user's.
    addRow(u"udl.dbf"_s, {{u"kod"_s, 2}, {u"kod_pfr"_s, etalon[0][1]}, {u"name"_s, u"Старое название"_s}});

    int copied = 0;
    ClassifierSync(basePath(), etalonPath()).run(classifierOf(u"Удостоверения личности"_s), [&] { ++copied; });

    // The callback comes once for each template row. The user's renumbered row is written too but
    // not counted: the table ends with one row more than the number of calls.
    EXPECT_EQ(copied, etalon.size());
    QList<QStringList> expected = etalon;
    int highest = 0;
    // The highest kod is searched for rather than taken from the row count, since the numbers may
    // have gaps. The user's row gives up kod 1 and is expected at highest + 1.
    for (const QStringList& r : etalon)
        highest = qMax(highest, r[0].toInt());
    expected.append({QString::number(highest + 1), u"МОЙ ДОК"_s, u"Мой документ"_s});
    EXPECT_EQ(rows(basePath(), u"udl.dbf"_s, fields), expected)
        << "the template's rows, then the user's row with a free number";
}

// The rows the program shipped before under other names or dates are its own rows.
TEST_F(ClassifierSyncTest, ATemplateRowWhoseNameOrDateChangedIsReplacedWithoutADuplicate)
{
    // Both edits leave kod_pfr alone and change only descriptive fields, so the rows can still be
    // matched with the template's. The tables are then compared in every field, which would show a
    // stale name, a stale date or a doubled row.
    change(u"us_tr.dbf"_s, u"kod_pfr"_s, {u"ЗП12А"_s, u"27-1"_s}, {{u"name"_s, u"Работа по Списку № 1"_s}});
    change(u"vid_deyat.dbf"_s, u"kod_pfr"_s, {u"РАБОТА"_s}, {{u"name"_s, u"Работа"_s}, {u"d_beg"_s, QDate(1996, 1, 1)}});
    synchronise(u"Особые условия труда"_s);
    synchronise(u"Виды трудовой деятельности"_s);
    for (const QString& table : {u"us_tr.dbf"_s, u"vid_deyat.dbf"_s}) {
        // The file found is split into folder and name again because rows takes the two
        // separately.
        const QString etalon = findExisting(etalonPath(), table);
        EXPECT_EQ(rows(basePath(), table), rows(QFileInfo(etalon).path(), QFileInfo(etalon).fileName()))
            << table.toStdString();
    }
}

// A fault of the earlier synchronisation: the renumbered category left its rates, scales and
// benefits under its old number, where they belonged to the template's category.
TEST_F(ClassifierSyncTest, AUserCategoryRenumberedKeepsItsRatesScalesAndBenefits)
{
    const QString etalon = etalonPath();
    const QList<QStringList> templateCategories = rows(etalon, u"KAT_PL.DBF"_s, {u"kod"_s, u"kod_kat"_s});
    const QList<QStringList> templateRates = rows(etalon, u"MAXIMUM.DBF"_s, {u"kod"_s, u"kod_regr"_s, u"year"_s});
    const QList<QStringList> templateBands = rows(etalon, u"REGRES.DBF"_s, {u"kod"_s, u"kod_regr"_s, u"n_gr"_s});
    // The expected number of the user's category rests on this count: with 24 template categories,
    // kod 24 is taken and the category moves to 25. A template with more categories needs the
    // numbers below changed too.
    ASSERT_EQ(templateCategories.size(), 24);
    userCategoryOfAnEarlierTemplate();

    synchronise(u"Категории плательщиков (тарифы, льготы)"_s);

    EXPECT_EQ(rows(basePath(), u"kat_pl.dbf"_s, {u"kod"_s, u"kod_kat"_s}),
              (templateCategories + QList<QStringList>{{u"25"_s, u"МОЙ"_s}}));
    const QList<QStringList> rates = rows(basePath(), u"maximum.dbf"_s,
                                          {u"kod"_s, u"kod_regr"_s, u"year"_s, u"strah1"_s, u"strah2"_s});
    // Two rates are the user's: one of category 24, now 25, and one of the template's category 13.
    // They come after all the template's rates, which is why the loop can compare by position.
    ASSERT_EQ(rates.size(), templateRates.size() + 2);
    for (qsizetype i = 0; i < templateRates.size(); ++i)
        EXPECT_EQ(rates[i].mid(0, 3), templateRates[i]);
    QHash<QString, QString> scaleOf; // the user's rates by category: their new kod_regr
    for (const QStringList& r : rates.mid(templateRates.size())) {
        EXPECT_GT(r[1].toInt(), 45) << "a number no template scale has";
        scaleOf.insert(r[0], r[1]);
    }
    // One entry for each category: 25 and 13. The next line wants their scales to differ, since
    // old scales 12 and 13 were separate and must not fall together under one new number.
    ASSERT_EQ(scaleOf.keys().size(), 2);
    EXPECT_NE(scaleOf.value(u"25"_s), scaleOf.value(u"13"_s));
    // The amounts show that the right rate moved with the right category: 7.77 was entered under
    // kod 24 and scale 12, and 5.55 under kod 13 and scale 13.
    EXPECT_TRUE(rates.contains(QStringList{u"25"_s, scaleOf.value(u"25"_s), u"2010"_s, u"0"_s, u"7.77"_s}));
    EXPECT_TRUE(rates.contains(QStringList{u"13"_s, scaleOf.value(u"13"_s), u"2012"_s, u"5.55"_s, u"0"_s}));

    const QList<QStringList> bands = rows(basePath(), u"regres.dbf"_s, {u"kod"_s, u"kod_regr"_s, u"n_gr"_s, u"strah1_p"_s});
    ASSERT_EQ(bands.size(), templateBands.size() + 2);
    for (qsizetype i = 0; i < templateBands.size(); ++i)
        EXPECT_EQ(bands[i].mid(0, 3), templateBands[i]) << "the template's scales alone";
    // The bands must carry the same new kod_regr as the rates, taken from scaleOf. Had the two
    // tables been numbered independently, a rate would point to a scale with no bands or with
    // someone else's.
    EXPECT_EQ(bands.mid(templateBands.size()),
              (QList<QStringList>{{u"25"_s, scaleOf.value(u"25"_s), u"0"_s, u"9.99"_s},
                                  {u"13"_s, scaleOf.value(u"13"_s), u"500"_s, u"4.44"_s}}))
        << "the user's bands, in the order of their old scales";
    // The whole table is compared, so the single benefit must have moved from kod 24 to 25 without
    // leaving a copy under the old number.
    EXPECT_EQ(rows(basePath(), u"lgot.dbf"_s, {u"kod"_s, u"year"_s, u"sum"_s}),
              (QList<QStringList>{{u"25"_s, u"2001"_s, u"1234"_s}}));
}

TEST_F(ClassifierSyncTest, ARowRetiredFromTheTemplateGoesAndTheUsersRowStays)
{
    // A fund office renamed since, and a category re-dated since, with its rates.
    addRow(u"pfr.dbf"_s, {{u"kod"_s, 1}, {u"name"_s, u"УПФР в Старом районе"_s}});
    // This row is not in the retired list below, so it counts as the user's. Nothing claims its
    // number, so it is expected to keep kod 2.
    addRow(u"pfr.dbf"_s, {{u"kod"_s, 2}, {u"name"_s, u"Мое управление"_s}});
    retire(u"pfr.dbf"_s, u"kod,name\n1,УПФР в Старом районе\n"_s);
    // The base's category 7 gets an earlier start date, and the retired file lists the same
    // kod_kat, period and date. Without that entry the row would pass for a user's category and
    // stay beside the template's, taking a new number.
    change(u"kat_pl.dbf"_s, u"kod"_s, {7}, {{u"d_beg"_s, QDate(2001, 1, 1)}});
    retire(u"kat_pl.dbf"_s, u"kod,kod_kat,period,d_beg\n7,НР,3,01.01.2001\n"_s);

    synchronise(u"Управления ПФР"_s);
    synchronise(u"Категории плательщиков (тарифы, льготы)"_s);

    EXPECT_EQ(rows(basePath(), u"pfr.dbf"_s), (QList<QStringList>{{u"2"_s, u"Мое управление"_s}}));
    for (const QString& table : {u"kat_pl.dbf"_s, u"maximum.dbf"_s, u"regres.dbf"_s}) {
        const QString etalon = findExisting(etalonPath(), table);
        EXPECT_EQ(rows(basePath(), table), rows(QFileInfo(etalon).path(), QFileInfo(etalon).fileName()))
            << table.toStdString() << ": no second category НР of 2002-2009, and its rates once";
    }
}

// A fault of the earlier synchronisation: it held the rows in memory, emptied the table and
// refilled it, so a program stopped meanwhile lost the user's rows. Here the program is killed
// while it copies rows, and before and between the tables' taking their new contents: after
// the next start each classifier is whole, all old or all new, with every row of the user's.
TEST_F(ClassifierSyncTest, AProgramKilledWhileSynchronisingLosesNoRow)
{
    const QString categories = u"Категории плательщиков (тарифы, льготы)"_s;
    const QString professions = u"Списки вредных профессий"_s;
    userCategoryOfAnEarlierTemplate();
    addRow(u"kps.dbf"_s, {{u"gl"_s, 99}, {u"cod"_s, u"9990000а-00001"_s}, {u"u"_s, 2}, {u"name"_s, u"Своя профессия"_s}});

    QTemporaryDir work;
    const QString pristine = QDir(work.path()).filePath(u"pristine"_s);
    // The target folder is removed first, so nothing left by an earlier killed run reaches the
    // next case. Only files directly in the folder are copied, not subfolders.
    const auto copyBase = [](const QString& from, const QString& to) {
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        for (const QString& f : QDir(from).entryList(QDir::Files))
            QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f));
    };
    // Synchronises in a separate process, so the kill does not take the test program with it.
    // Returns -1 if the process crashed, otherwise its exit code; at 0 serves for a run that goes
    // through to the end.
    const auto runner = [&](const QString& base, const QString& caption, const QString& mode, int at) {
        QProcess p;
        p.start(QStringLiteral(VORN_SYNC_RUNNER), {programPath(), base, caption, mode, QString::number(at)});
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
    };
    copyBase(basePath(), pristine);
    QHash<QString, QList<QStringList>> before;
    QHash<QString, QList<QStringList>> after;
    for (const QString& caption : {categories, professions}) {
        // Each classifier starts from the pristine base again, so the after rows show the effect
        // of that classifier alone.
        const QString synced = QDir(work.path()).filePath(u"synced"_s);
        copyBase(pristine, synced);
        ASSERT_EQ(runner(synced, caption, u"row"_s, 0), 0);
        for (const ClassifierTable& t : classifierOf(caption).tables) {
            before.insert(t.fileName, rows(pristine, t.fileName));
            after.insert(t.fileName, rows(synced, t.fileName));
        }
    }
    // Guards the cases below: if the old and new contents were equal, a half-finished
    // synchronisation could not be told from a whole one.
    ASSERT_NE(before.value(u"lgot.dbf"_s), after.value(u"lgot.dbf"_s));
    ASSERT_TRUE(after.value(u"kps.dbf"_s).last().contains(u"Своя профессия"_s));

    // kill names the kind of step, at says which one in turn, and completed is how many tables the
    // next start is expected to finish. For the categories a kill at rename k leaves 5 - k of
    // them: 4 at the first, 3 at the second, 1 at the fourth.
    struct Case { QString classifier; QString kill; int at; int completed; };
    const Case cases[] = {
        {professions, u"row"_s, 1, 0},       {professions, u"row"_s, 2400, 0}, {professions, u"row"_s, 4742, 0},
        {professions, u"rename"_s, 1, 0},    {categories, u"row"_s, 1, 0},     {categories, u"row"_s, 100, 0},
        {categories, u"row"_s, 158, 0},      {categories, u"rename"_s, 1, 4},  {categories, u"rename"_s, 2, 3},
        {categories, u"rename"_s, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2 %3").arg(c.classifier, c.kill).arg(c.at).toStdString());
        copyBase(pristine, basePath());
        // A run that ends before reaching step at returns its ordinary exit code and fails here,
        // so the step numbers must stay within what the templates give.
        ASSERT_EQ(runner(basePath(), c.classifier, c.kill, c.at), -1) << "killed";

        DbfTagCatalog::instance().clear(); // the next start of the program
        // The check at the start finishes an interrupted replacement, so it has to run before any
        // row is read back.
        const QStringList told = TableCheck(TableCatalogue::standard(), programPath(), basePath()).run();
        // The tables finished at the start are told in one message.
        EXPECT_EQ(told.size(), c.completed > 0 ? 1 : 0) << told.join(u'\n').toStdString();
        // Each finished table is named in the message, so counting the extension counts the
        // tables.
        EXPECT_EQ(told.join(QString()).count(u".dbf"_s), c.completed) << told.join(u'\n').toStdString();
        // All tables must be new even if only some were finished now: at the second rename one had
        // already been replaced and the other three follow at the start. With none to finish, all
        // must still be old.
        const bool replaced = c.completed > 0;
        for (const ClassifierTable& t : classifierOf(c.classifier).tables)
            EXPECT_EQ(rows(basePath(), t.fileName), replaced ? after.value(t.fileName) : before.value(t.fileName))
                << t.fileName.toStdString();
        EXPECT_EQ(QDir(basePath()).entryList({u"*.new"_s, u"swap.lst"_s}, QDir::Files), QStringList());
    }
}

// Another copy of the program writing a table of the classifier would go on writing to the
// replaced file, and a row it wrote after the table was read would go with the old table: the
// synchronisation is refused, naming the table, and no table changes.
TEST_F(ClassifierSyncTest, ATableAnotherProgramHasOpenOrWritesStopsTheSynchronisation)
{
    // stillOpen tells the two situations apart: the other program holds the table from before the
    // run to after it, or it writes and closes while the run is under way. problem is a part of
    // the message expected in each.
    struct Case { const char* what; QString classifier; QString table; bool stillOpen; const char* problem; };
    const Case cases[] = {
        {"the second table open in another program", u"Имена и отчества"_s, u"s_father.dbf"_s, true,
         "используется другой программой"},
        {"written by another program while the new table is built", u"Страны мира"_s, u"country.dbf"_s, false,
         "изменила другая программа"},
    };
    const auto liveFiles = [this] {
        QHash<QString, QByteArray> files;
        for (const QString& name : QDir(basePath()).entryList(QDir::Files)) {
            QFile f(QDir(basePath()).filePath(name));
            // Files ending in .new are left out because in the second case the snapshot is taken
            // from within the run, when new tables are being built beside the old ones.
            if (!name.endsWith(u".new"))
                files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
        }
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TableHolder> other;
        qint64 rows = -1;
        QHash<QString, QByteArray> before;
        // Runs once for each case, either before the synchronisation or from its first callback.
        // The snapshot comes last, so that it already holds the other program's three rows.
        const auto write = [&] {
            other = std::make_unique<TableHolder>(basePath(), c.table);
            ASSERT_TRUE(other->holds()) << other->firstAnswer().toStdString();
            // append gives the total number of records after adding, as the later checks show:
            // from n records this yields n + 3, and two more make n + 5.
            rows = other->append(3);
            if (!c.stillOpen) {
                ASSERT_TRUE(other->finish());
            }
            before = liveFiles();
        };
        if (c.stillOpen)
            write();
        try {
            ClassifierSync(basePath(), etalonPath()).run(classifierOf(c.classifier), [&] {
                if (!other)
                    write();
            });
            ADD_FAILURE() << "synchronised";
        } catch (const DbfError& e) {
            EXPECT_EQ(e.kind(), DbfError::Kind::Locked);
            EXPECT_EQ(QFileInfo(e.file()).fileName().toLower(), c.table);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.problem))) << e.what();
        }
        // In the second case this proves the callback was reached. Otherwise nothing would have
        // been written, and the comparison below would mean nothing.
        ASSERT_TRUE(other);
        EXPECT_TRUE(liveFiles() == before) << "every file of the base as it was";
        EXPECT_EQ(QDir(basePath()).entryList({u"*.new"_s, u"swap.lst"_s}, QDir::Files), QStringList());

        if (c.stillOpen) {
            // The other program's handle must still lead to the live file. If the table had been
            // replaced under it, these two rows would be missing from the count read afresh below.
            EXPECT_EQ(other->append(2), rows + 2);
            EXPECT_TRUE(other->finish());
            rows += 2;
        }
        DbfTable held;
        held.open(basePath(), c.table);
        EXPECT_EQ(held.recordCount(), rows) << "every row of the other copy stays";
    }
}

TEST_F(ClassifierSyncTest, AMissingTemplateLeavesTheBaseTableAsItWas)
{
    addRow(u"country.dbf"_s, {{u"kod"_s, 900}, {u"code"_s, u"999"_s}, {u"name"_s, u"Атлантида"_s}});
    const auto before = rows(basePath(), u"country.dbf"_s, {u"kod"_s, u"code"_s, u"name"_s});
    // The template goes only after the base rows are remembered. The failure comes as
    // ClassifierSyncError, unlike a locked table, which raises DbfError.
    QFile::remove(findExisting(etalonPath(), u"COUNTRY.DBF"_s));
    EXPECT_THROW(ClassifierSync(basePath(), etalonPath()).run(classifierOf(u"Страны мира"_s), {}),
                 ClassifierSyncError);
    EXPECT_EQ(rows(basePath(), u"country.dbf"_s, {u"kod"_s, u"code"_s, u"name"_s}), before);
}

class Sinch_klasTest : public ClassifierSyncTest
{
protected:
    TfSinch_klas* open() { return ui.open<TfSinch_klas>(); }
};

TEST_F(Sinch_klasTest, TheAllBoxTicksAndClearsEveryBox)
{
    TfSinch_klas* w = open();
    // One box is ticked beforehand, so the boxes start in a mixed state: the common box must set
    // them all alike, not flip each one.
    w->RzCheckBoxes[3]->setChecked(true);
    testing::UiHarness::click(w, u"RzCheckBox"_s);
    for (QCheckBox* box : w->RzCheckBoxes)
        EXPECT_TRUE(box->isChecked());
    testing::UiHarness::click(w, u"RzCheckBox"_s);
    for (QCheckBox* box : w->RzCheckBoxes)
        EXPECT_FALSE(box->isChecked()) << "also the one ticked by hand";
    w->RzCheckBox->setChecked(true);
    for (QCheckBox* box : w->RzCheckBoxes)
        EXPECT_TRUE(box->isChecked()) << "setting the box by code works as a click";
    w->leave();
}

TEST_F(Sinch_klasTest, SynchronisingFromTheMenuEndsWithItsMessage)
{
    addRow(u"s_name.dbf"_s, {{u"name"_s, u"ЕВЛАМПИЙ"_s}});
    TfSinch_klas* w = open();
    EXPECT_FALSE(ui.host().menuEnabled());
    testing::UiHarness::click(w, u"RzCheckBox13"_s);
    // The answer is queued before the click, because the message box comes up while the click is
    // still being handled.
    ui.boxes().push(box::accept);
    testing::UiHarness::click(w, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Синхронизация завершена."_s});
    EXPECT_TRUE(w->RzBitBtn2->isEnabled()) << "idle again";
    EXPECT_TRUE(rows(basePath(), u"s_name.dbf"_s, {u"name"_s}).contains(QStringList{u"ЕВЛАМПИЙ"_s}));
    testing::UiHarness::click(w, u"RzBitBtn1"_s);
    EXPECT_TRUE(ui.host().menuEnabled());
}

TEST_F(Sinch_klasTest, DrivenAfterTheMigrationItShowsNoMessageAndLeavesTheDictionaries)
{
    addRow(u"pfr.dbf"_s, {{u"kod"_s, 1}, {u"name"_s, u"Мое управление"_s}});
    {
        // The template's names are emptied out, leaving only the user's one added below. If the
        // dictionary were synchronised after all, the template's names would return and break the
        // exact comparison.
        DbfTable names;
        names.open(basePath(), u"s_name.dbf"_s);
        names.zap();
    }
    addRow(u"s_name.dbf"_s, {{u"name"_s, u"ЕВЛАМПИЙ"_s}});
    QPointer<TfSinch_klas> w = childWindow<TfSinch_klas>();
    TfSinch_klas::driveAfterMigration(nullptr);
    EXPECT_TRUE(ui.boxes().texts().isEmpty());
    EXPECT_EQ(rows(basePath(), u"s_name.dbf"_s, {u"name"_s}), QList<QStringList>{{u"ЕВЛАМПИЙ"_s}});
    // Only containment is checked here, as this table may take on template rows as well, while the
    // user's office has to remain.
    EXPECT_TRUE(rows(basePath(), u"pfr.dbf"_s, {u"name"_s}).contains(QStringList{u"Мое управление"_s}));
    EXPECT_EQ(openWindow<TfSinch_klas>(), nullptr) << "the window is left";
    EXPECT_TRUE(ui.host().menuEnabled());
}

TEST_F(Sinch_klasTest, AFailedClassifierIsReportedAndTheDriverLearnsOfIt)
{
    QFile::remove(findExisting(etalonPath(), u"COUNTRY.DBF"_s));
    ui.boxes().push(box::accept);
    EXPECT_FALSE(TfSinch_klas::driveAfterMigration(nullptr));
    // A single message: the failure is told and no message of completion follows it. The caller
    // learns of it from the false returned above.
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Не найден шаблон классификатора:"_s));
    EXPECT_EQ(openWindow<TfSinch_klas>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

} // namespace
} // namespace vorn::test::classifier_sync_test
