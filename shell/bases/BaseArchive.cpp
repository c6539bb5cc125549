#include "shell/bases/BaseArchive.h"

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "platform/files/SystemErrors.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Codepage.h"
#include "shell/bases/ArjListing.h"
#include "shell/bases/Archiver.h"
#include "shell/bases/BaseRegistry.h"
#include "foundation/tables/TableSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace vorn {
namespace {

const QString kUnpackPrefix = QStringLiteral(".restore-");

enum class Kind { Table, DatabaseIni, ProgramIni, Foreign };

// A file of an archive of a base: a bare name, nothing hidden, no folder of any system.
Kind kindOf(const QString& name)
{
    const bool plain = !name.isEmpty() && !name.startsWith(u'.')
        && std::none_of(name.begin(), name.end(), [](QChar c) {
               return c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20;
           });
    if (!plain)
        return Kind::Foreign;
    if (name.compare(baseArchive::databaseIniName, Qt::CaseInsensitive) == 0)
        return Kind::DatabaseIni;
    if (name.compare(baseArchive::programIniName, Qt::CaseInsensitive) == 0)
        return Kind::ProgramIni;
    if (name.size() > 4 && name.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
        return Kind::Table;
    return Kind::Foreign;
}

QString notBaseArchive(const QString& archive, const QString& reason)
{
    return QStringLiteral("Файл не является архивом\rинформационной базы или поврежден:\r") + archive + u'\r' + reason;
}

// The settings that name outside programs to run stay the program's own.
const QStringList& keptProgramSettings()
{
    static const QStringList keys = {QStringLiteral("CheckXML"), Archiver::settingKey};
    return keys;
}

// The sections that say where the bases are: [Setup] and every [Database<N>].
bool isBaseSection(const QString& section)
{
    static const QRegularExpression numbered(QStringLiteral("^Database\\d+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return section.compare(QStringLiteral("Setup"), Qt::CaseInsensitive) == 0 || numbered.match(section).hasMatch();
}

QStringList baseFolders(const IniDocument& ini)
{
    QStringList folders;
    for (const QString& section : ini.sections()) {
        const QString folder = isBaseSection(section) ? ini.value(section, QStringLiteral("PathDatabase")).value_or(QString())
                                                      : QString();
        if (!folder.trimmed().isEmpty())
            folders.append(folder);
    }
    return folders;
}

// The folders the restored file names that none of the program's own base sections does,
// each once.
QStringList foreignFolders(const IniDocument& own, const IniDocument& restored)
{
    QStringList known = baseFolders(own);
    QStringList foreign;
    for (const QString& folder : baseFolders(restored)) {
        const auto same = [&folder](const QString& other) { return BaseRegistry::sameFolder(folder, other); };
        if (std::none_of(known.cbegin(), known.cend(), same)) {
            foreign.append(folder);
            known.append(folder);
        }
    }
    return foreign;
}

// The restored file takes the program's base sections as they are: each of them in place of
// its namesake, which keeps its place in the file, and no other.
void keepBaseSections(const IniDocument& own, IniDocument& restored)
{
    for (const QString& section : restored.sections()) {
        if (isBaseSection(section) && !own.hasSection(section))
            restored.removeSection(section);
    }
    for (const QString& section : own.sections()) {
        if (!isBaseSection(section))
            continue;
        const QStringList keys = own.keys(section);
        for (const QString& key : restored.keys(section)) {
            if (!keys.contains(key, Qt::CaseInsensitive))
                restored.removeKey(section, key);
        }
        for (const QString& key : keys)
            restored.setValue(section, key, own.value(section, key).value_or(QString()));
    }
}

RestoreOutcome notRestored(QString why)
{
    RestoreOutcome outcome;
    outcome.message = std::move(why);
    return outcome;
}

// The names of the files unpacked into the folder, each the one of the expected names it
// matches without regard to case; empty unless it holds exactly those, as plain files.
QStringList unpackedFiles(const QString& folder, const QStringList& expected)
{
    QSet<QString> wanted;
    for (const QString& name : expected)
        wanted.insert(name.toLower());
    const QFileInfoList found =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList names;
    for (const QFileInfo& file : found) {
        if (file.isSymLink() || !file.isFile() || !wanted.remove(file.fileName().toLower()))
            return {};
        names.append(file.fileName());
    }
    return wanted.isEmpty() ? names : QStringList();
}

// Why the first of the tables of the folder that the engine cannot read whole fails, naming
// it; empty when every one reads, every record of it.
QString unreadableTable(const QString& folder, const QStringList& names)
{
    for (const QString& name : names) {
        if (kindOf(name) != Kind::Table)
            continue;
        try {
            DbfTable table;
            table.open(folder, name, DbfTable::Access::Exclusive);
            for (table.first(); !table.eof(); table.next())
                for (int field = 0; field < table.fieldCount(); ++field)
                    (void)table.value(field);
        } catch (const DbfError& error) {
            // What is wrong, without the advice of mending a base's own tables.
            return QStringLiteral("таблица %1 в нем не читается:\r%2").arg(name, error.problem().section(u'\r', 0, 0));
        }
    }
    return {};
}

} // namespace

QStringList baseArchive::filesOf(const QString& databasePath, const QString& programIniPath)
{
    QStringList files;
    const QDir base(databasePath);
    for (const QString& table : base.entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name))
        files.append(base.filePath(table));
    for (const QString& ini : {findExisting(databasePath, databaseIniName), programIniPath}) {
        if (QFileInfo(ini).isFile())
            files.append(ini);
    }
    return files;
}

void baseArchive::removeStoppedRestore(const QString& databasePath)
{
    if (TableSwap::isDue(databasePath))
        return;
    const QDir base(databasePath);
    for (const QString& left : base.entryList({kUnpackPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(base.filePath(left)).removeRecursively();
    // The only file of a base that is no table a replacement builds beside its live file.
    const QString newIni = findExisting(databasePath, databaseIniName + QStringLiteral(".new"));
    if (!newIni.isEmpty() && QFileInfo(newIni).isFile())
        QFile::remove(newIni);
}

BaseRestore::BaseRestore(const Archiver& archiver, QString databasePath, IniFile& programIni)
    : m_archiver(archiver), m_databasePath(std::move(databasePath)), m_programIni(programIni)
{
}

QStringList BaseRestore::judge(const QString& archive, QString* problem) const
{
    ArjListing listing;
    if (!listing.read(archive)) {
        *problem = notBaseArchive(archive, listing.error());
        return {};
    }
    QStringList names;
    bool tables = false;
    for (const ArjListing::Entry& entry : listing.entries()) {
        const Kind kind = kindOf(entry.name);
        const bool plainFile = (entry.fileType == 0 || entry.fileType == 1)
            && (entry.flags & (ArjListing::garbled | ArjListing::volume | ArjListing::extFile)) == 0;
        if (kind == Kind::Foreign || !plainFile) {
            *problem = notBaseArchive(archive, QStringLiteral("в нем есть посторонний файл ") + entry.name);
            return {};
        }
        if (names.contains(entry.name, Qt::CaseInsensitive)) {
            *problem = notBaseArchive(archive, QStringLiteral("файл %1 записан в нем дважды").arg(entry.name));
            return {};
        }
        names.append(entry.name);
        tables = tables || kind == Kind::Table;
    }
    if (!tables) {
        *problem = notBaseArchive(archive, QStringLiteral("в нем нет таблиц базы"));
        return {};
    }
    return names;
}

RestoreOutcome BaseRestore::run(const QString& archive, bool withProgramIni)
{
    QString problem;
    const QStringList expected = judge(archive, &problem);
    if (expected.isEmpty())
        return notRestored(problem);

    // Inside the base's folder, so that each file takes its place by a rename.
    baseArchive::removeStoppedRestore(m_databasePath);
    const QDir base(m_databasePath);
    QTemporaryDir unpacked(base.filePath(kUnpackPrefix + QStringLiteral("XXXXXX")));
    if (!unpacked.isValid())
        return notRestored(QStringLiteral("Не удалось создать временную папку\rв каталоге базы:\r") + m_databasePath
                               + u'\r' + systemErrorText(unpacked.errorString()));
    const ProgramRun run = m_archiver.extract(archive, unpacked.path(), m_databasePath);
    if (!run.started || run.exitCode != 0)
        return notRestored(m_archiver.failureText(run));
    const QStringList names = unpackedFiles(unpacked.path(), expected);
    if (names.isEmpty())
        return notRestored(notBaseArchive(archive, QStringLiteral("распакованы не те файлы, что названы в нем")));
    if (const QString unreadable = unreadableTable(unpacked.path(), names); !unreadable.isEmpty())
        return notRestored(notBaseArchive(archive, unreadable));

    if (!replaceBaseFiles(unpacked.path(), names, &problem))
        return notRestored(problem);
    RestoreOutcome outcome;
    outcome.restored = true;
    for (const QString& name : names) {
        if (withProgramIni && kindOf(name) == Kind::ProgramIni
            && !replaceProgramIni(QDir(unpacked.path()).filePath(name), &outcome.declinedFolders, &problem))
            outcome.message = problem;
    }
    return outcome;
}

bool BaseRestore::replaceBaseFiles(const QString& unpacked, const QStringList& names, QString* problem) const
{
    try {
        TableSwap swap(m_databasePath);
        for (const QString& name : names) {
            if (kindOf(name) == Kind::ProgramIni)
                continue;
            const QString target = swap.prepareFile(name);
            QFile file(QDir(unpacked).filePath(name));
            // What the archive says of a file's rights does not decide who may write the base.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther);
            if (!file.rename(target))
                throw DbfError(DbfError::Kind::Io, target, systemErrorText(file));
        }
        swap.commit();
    } catch (const DbfError& error) {
        *problem = QStringLiteral("Файлы базы не заменены:\r") + error.message();
        return false;
    }
    // The index files are rebuilt after the restore; the tags kept for the tables replaced
    // no longer match them.
    removeMatching(m_databasePath, QStringLiteral("*.mdx"));
    removeMatching(m_databasePath, QStringLiteral("*.tags"));
    return true;
}

bool BaseRestore::replaceProgramIni(const QString& unpackedIni, QStringList* declined, QString* problem) const
{
    QFile file(unpackedIni);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("Общий файл настроек не восстановлен:\r") + systemErrorText(file);
        return false;
    }
    const IniDocument restored = IniDocument::parse(decode(file.readAll(), Codepage::Cp1251));
    QStringList foreign;
    const bool written = m_programIni.edit([&restored, &foreign](IniDocument& doc) {
        IniDocument next = restored;
        foreign = foreignFolders(doc, next);
        keepBaseSections(doc, next);
        const QString memory = QStringLiteral("Memory");
        for (const QString& key : keptProgramSettings()) {
            if (const std::optional<QString> own = doc.value(memory, key))
                next.setValue(memory, key, *own);
            else
                next.removeKey(memory, key);
        }
        doc = std::move(next);
    });
    if (!written) {
        *problem = QStringLiteral("Общий файл настроек не восстановлен:\r") + m_programIni.errorString();
        return false;
    }
    *declined = foreign;
    return true;
}

} // namespace vorn
