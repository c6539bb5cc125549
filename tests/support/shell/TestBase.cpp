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
#include <QTemporaryDir>

namespace vorn::testing {
namespace {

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
        made = true;
        if (!test::copyBuiltTemplates(QDir(master.path()).filePath(QStringLiteral("ETALON"))))
            ADD_FAILURE() << "the build's templates are not copied";
        const QStringList problems = TableCheck(TableCatalogue::standard(), master.path(),
                                                QDir(master.path()).filePath(QStringLiteral("DataBase")))
                                         .run();
        if (!problems.isEmpty())
            ADD_FAILURE() << "the test base is not made: " << problems.join(u'\n').toStdString();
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
    QDir(m_folder).mkpath(QStringLiteral("report"));
    QDir(m_folder).mkpath(QStringLiteral("TEMP"));
    TableCatalogue::standard().defineTags(databasePath(), kladrPath());

    m_programIni = std::make_unique<IniFile>(joinPath(m_folder, QStringLiteral("Vorn_gorv.ini")));
    EXPECT_TRUE(createProgramIni(*m_programIni, programPath())) << m_programIni->errorString().toStdString();
    EXPECT_TRUE(m_programIni->writeString(QStringLiteral("Setup"), QStringLiteral("PathDatabase"), databasePath()));
    m_databaseIni = std::make_unique<IniFile>(joinPath(databasePath(), QStringLiteral("Vorn.ini")));
    EXPECT_TRUE(createDatabaseIni(*m_databaseIni, *m_programIni)) << m_databaseIni->errorString().toStdString();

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
    programContext().clear();
    DbfTagCatalog::instance().clear();
}

QString TestBase::programPath() const
{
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
        all << values.join(u' ');
    }
    return all;
}

Previews::Previews()
{
    setPreviewInterceptor([this](const Report& report) {
        texts << report.pageTexts().join(u'\n');
        cut << cutTexts(report.document());
    });
}

Previews::~Previews()
{
    setPreviewInterceptor({});
}

} // namespace vorn::testing
