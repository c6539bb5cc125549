/*
 * Gives a test its own program folder and drives editors over it. One master folder is built per
 * process; each TestBase copies it, writes both ini files and points the shared program context at
 * them, and its destructor clears that context and the tag catalogue. Both are process-wide, so
 * only one base can be current at a time. Previews collects the texts of previewed reports, and
 * typeRoundEditor compares the base's files before and after a walk through an editor.
 */
#include "tests/support/shell/TestBase.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/files/Paths.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/IniSetup.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/tables/TableCatalogue.h"
#include "foundation/tables/TableCheck.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace vorn::testing {
namespace {

// The names of the files made, removed or changed between two readings of a folder.
QStringList changedFiles(const QHash<QString, QByteArray>& before, const QHash<QString, QByteArray>& after)
{
    // The first pass finds removed and changed files, the second only new ones, so no name comes
    // twice; sorting is needed because a QHash has no fixed order.
    QStringList changed;
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        if (!after.contains(file.key()) || after.value(file.key()) != file.value())
            changed << file.key();
    for (auto file = after.cbegin(); file != after.cend(); ++file)
        if (!before.contains(file.key()))
            changed << file.key();
    changed.sort();
    return changed;
}

const QStringList& baseFolders()
{
    static const QStringList folders = {QStringLiteral("ETALON"), QStringLiteral("KLADR"), QStringLiteral("DataBase")};
    return folders;
}

// The program folder every test copies: the build's templates, and the address tables and
// the base made from them by the program's own table check.
QString masterFolder()
{
    static QTemporaryDir master;
    static bool made = false;
    if (!made) {
        // Set before the work, so a failed build is reported once and not tried again by each
        // later test.
        made = true;
        if (!test::copyBuiltTemplates(QDir(master.path()).filePath(QStringLiteral("ETALON"))))
            ADD_FAILURE() << "the build's templates are not copied";
        const QStringList problems = TableCheck(TableCatalogue::standard(), master.path(),
                                                QDir(master.path()).filePath(QStringLiteral("DataBase")))
                                         .run();
        if (!problems.isEmpty())
            ADD_FAILURE() << "the test base is not made: " << problems.join(u'\n').toStdString();
        // The catalogue is shared, so nothing it holds after the check on the master folder may
        // carry over; each base defines tags for its own paths.
        DbfTagCatalog::instance().clear();
    }
    return master.path();
}

} // namespace

TestBase::TestBase(const QString& programFolder)
    : m_folder(programFolder)
{
    const QString master = masterFolder();
    for (const QString& folder : baseFolders()) {
        if (!test::copyFolder(findExisting(master, folder), pathForNew(m_folder, folder)))
            ADD_FAILURE() << "the test base is not copied: " << folder.toStdString();
    }
    // These two are not among the copied folders, so they are made here, empty.
    QDir(m_folder).mkpath(QStringLiteral("report"));
    QDir(m_folder).mkpath(QStringLiteral("TEMP"));
    TableCatalogue::standard().defineTags(databasePath(), kladrPath());

    m_programIni = std::make_unique<IniFile>(joinPath(m_folder, QStringLiteral("Vorn_gorv.ini")));
    EXPECT_TRUE(createProgramIni(*m_programIni, programPath())) << m_programIni->errorString().toStdString();
    // Written after createProgramIni so that the path of this copy has the last word.
    EXPECT_TRUE(m_programIni->writeString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), databasePath()));
    m_databaseIni = std::make_unique<IniFile>(joinPath(databasePath(), QStringLiteral("Vorn.ini")));
    EXPECT_TRUE(createDatabaseIni(*m_databaseIni, *m_programIni)) << m_databaseIni->errorString().toStdString();

    // The context gets raw pointers to the ini files this object owns, so they must stay alive
    // until the context is cleared.
    ProgramContext& context = programContext();
    context.setProgram({programPath(), kladrPath(), pathForNew(m_folder, QStringLiteral("TEMP")),
                        QStringLiteral("1.37"), QStringLiteral("06.07.2010г"), false},
                       m_programIni.get());
    context.setDatabasePath(databasePath());
    context.setDatabaseIni(m_databaseIni.get());
    useProgramBoxes();
}

TestBase::~TestBase()
{
    // Cleared in the destructor's body, before the members go, so the context never holds pointers
    // to destroyed ini files.
    programContext().clear();
    DbfTagCatalog::instance().clear();
}

QString TestBase::programPath() const
{
    // absolutePath() gives no trailing slash for an ordinary folder, so one is added: /tmp/base
    // becomes /tmp/base/.
    return QDir(m_folder).absolutePath() + u'/';
}

QString TestBase::databasePath() const
{
    return pathForNew(m_folder, QStringLiteral("DataBase"));
}

QString TestBase::etalonPath() const
{
    return pathForNew(m_folder, QStringLiteral("ETALON"));
}

QString TestBase::kladrPath() const
{
    return pathForNew(m_folder, QStringLiteral("KLADR"));
}

QString TestBase::reportPath() const
{
    return pathForNew(m_folder, QStringLiteral("report"));
}

void TestBase::fill(const QString& table, const QStringList& fields, const QList<QVariantList>& rows) const
{
    DbfTable t;
    t.open(databasePath(), table);
    for (const QVariantList& row : rows) {
        t.append();
        // A row shorter than the field list gives an invalid QVariant for the rest, and values
        // beyond the fields are ignored.
        for (qsizetype i = 0; i < fields.size(); ++i)
            t.setValue(fields[i], row.value(i));
        t.post();
    }
}

QStringList TestBase::column(const QString& table, const QString& field) const
{
    DbfTable t;
    t.open(databasePath(), table);
    QStringList values;
    for (t.first(); !t.eof(); t.next())
        values << t.value(field).toString();
    return values;
}

QHash<QString, QByteArray> TestBase::files() const
{
    QHash<QString, QByteArray> bytes;
    const QDir folder(databasePath());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened is left out, so changedFiles would name it as removed if it
        // was readable before.
        if (file.open(QIODevice::ReadOnly))
            bytes.insert(name, file.readAll());
    }
    return bytes;
}

QStringList TestBase::rows(const QString& table, const QStringList& fields) const
{
    DbfTable t;
    t.open(databasePath(), table);
    QStringList all;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const QString& field : fields)
            values << t.value(field).toString();
        // Empty values keep their separator: 7, 1 and an empty text give "7 1 " with a blank at
        // the end.
        all << values.join(u' ');
    }
    return all;
}

Previews::Previews()
{
    // The interceptor captures this object, so it must be taken away before the object dies.
    setPreviewInterceptor([this](const Report& report) {
        texts << report.pageTexts().join(u'\n');
        cut << cutTexts(report.document());
    });
}

Previews::~Previews()
{
    setPreviewInterceptor({});
}

// Walks the editor with Tab, typing spaces at each stop, and expects focus to stay inside, no
// message box, no change in the base's files and the editor still open. Then it checks that Tab
// leaves the last control and Shift+Tab returns to it.
void BaseFixture::typeRoundEditor(const QWidget* editor, const QString& last)
{
    // Turns null if a keystroke gets the editor deleted, so the loop can stop before touching it.
    const QPointer<const QWidget> open(editor);
    QWidget* lastStop = UiHarness::control(editor, last);
    const QHash<QString, QByteArray> before = base.files();
    ui.boxes().forgetShown();
    // Thirty stops at least, and on until ten past the last control, so that the walk goes round.
    int atLast = -1;
    // Reaching the last control at stop 12 still gives 30 stops; reaching it at stop 45 ends the
    // walk after stop 54. If it is never reached, 300 is the bound.
    for (int stop = 0; stop < 300 && (stop < 30 || atLast < 0 || stop < atLast + 10); ++stop) {
        const QWidget* reached = UiHarness::tabWithSpaces(editor, 1).value(0);
        if (reached == nullptr || !open)
            break;
        EXPECT_TRUE(editor->isAncestorOf(reached)) << "Tab reached " << reached->objectName().toStdString();
        if (reached == lastStop && atLast < 0)
            atLast = stop;
    }
    EXPECT_GE(atLast, 0) << "Tab never came to " << last.toStdString();
    EXPECT_EQ(ui.boxes().texts(), QStringList());
    // Fatal, because the steps below send keys to the editor again.
    ASSERT_TRUE(open && open->isVisible()) << "the editor closed";
    EXPECT_EQ(changedFiles(before, base.files()), QStringList());

    // Focus is set directly, since the walk went on past the last control.
    lastStop->setFocus();
    const QWidget* first = UiHarness::keyOnFocus(editor, Qt::Key_Tab);
    EXPECT_TRUE(editor->isAncestorOf(first));
    EXPECT_NE(first, lastStop) << "Tab stays on " << last.toStdString();
    EXPECT_EQ(UiHarness::keyOnFocus(editor, Qt::Key_Tab, Qt::ShiftModifier), lastStop);
}

} // namespace vorn::testing
