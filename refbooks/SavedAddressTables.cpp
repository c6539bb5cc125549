#include "refbooks/SavedAddressTables.h"

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "platform/files/SystemErrors.h"
#include "refbooks/KladrRegionSets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kCopiesPrefix = u"KLADR-"_s;
const QString kListName = u"files.lst"_s; // the copy's files, written when it is whole
const QString kHeldName = u"held.lock"_s; // held by the run the copy belongs to

// The files of the address tables in the folder, whatever their case and extension.
QStringList addressTableFilesIn(const QString& folder)
{
    QSet<QString> stems;
    for (const QString& table : addressTables())
        stems.insert(QFileInfo(table).completeBaseName().toLower());
    QStringList files;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (stems.contains(QFileInfo(entry).completeBaseName().toLower()))
            files << entry;
    return files;
}

// The name pattern of the copies' folder, its parent made when missing.
QString copiesFolderIn(const QString& scratchParent)
{
    QDir().mkpath(scratchParent);
    return joinPath(scratchParent, kCopiesPrefix + u"XXXXXX"_s);
}

// Copies the files back over those of the KLADR folder and removes the files of its tables
// made since. Throws DbfError naming the file that failed and the folder keeping the copies.
void putBack(const QString& copies, const QStringList& files, const QString& kladrFolder)
{
    const auto fail = [&](const QString& file, const QString& problem) {
        throw DbfError(DbfError::Kind::Io, joinPath(kladrFolder, file),
                       u"%1, таблицы КЛАДР до обработки сохранены в %2"_s.arg(problem, copies));
    };
    for (const QString& file : files)
        if (!DbfTable::copyFile(joinPath(copies, file), joinPath(kladrFolder, file)))
            fail(file, u"таблица не восстанавливается"_s);
    for (const QString& file : addressTableFilesIn(kladrFolder))
        if (!files.contains(file) && !QFile::remove(joinPath(kladrFolder, file)))
            fail(file, u"файл не удаляется"_s);
}

// The files of a whole copy; none for a copy whose list was not written.
std::optional<QStringList> listedFiles(const QString& copies)
{
    QFile list(joinPath(copies, kListName));
    if (!list.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

SavedAddressTables::SavedAddressTables(QString kladrFolder, const QString& scratchParent)
    : m_kladrFolder(std::move(kladrFolder)),
      m_copies(copiesFolderIn(scratchParent)),
      m_held(m_copies.filePath(kHeldName))
{
    if (!m_copies.isValid())
        throw DbfError(DbfError::Kind::Io, QString(),
                       u"Не создается папка для копии таблиц КЛАДР в %1:\r%2"_s.arg(scratchParent, systemErrorText(m_copies.errorString())));
    if (!m_held.tryLock(0))
        throw DbfError(DbfError::Kind::Io, m_copies.filePath(kHeldName), u"файл не создается"_s);
    m_files = addressTableFilesIn(m_kladrFolder);
    for (const QString& file : m_files)
        if (!DbfTable::copyFile(joinPath(m_kladrFolder, file), m_copies.filePath(file)))
            throw DbfError(DbfError::Kind::Io, joinPath(m_kladrFolder, file), u"таблица не копируется"_s);
    // Written last, the list marks the copy whole.
    QFile list(m_copies.filePath(kListName));
    if (!list.open(QIODevice::WriteOnly) || list.write((m_files.join(u'\n') + u'\n').toUtf8()) < 0 || !list.flush())
        throw DbfError(DbfError::Kind::Io, list.fileName(), u"файл не записывается"_s);
}

SavedAddressTables::~SavedAddressTables()
{
    // The list goes first, so that a folder removed only in part is never taken for a whole copy.
    if (m_copies.autoRemove())
        QFile::remove(m_copies.filePath(kListName));
}

void SavedAddressTables::restore()
{
    try {
        putBack(m_copies.path(), m_files, m_kladrFolder);
    } catch (const DbfError&) {
        m_copies.setAutoRemove(false); // the user's only copy of what the tables held
        throw;
    }
}

bool SavedAddressTables::restoreLeftBehind(const QString& kladrFolder, const QString& scratchParent)
{
    bool restored = false;
    const QFileInfoList left = QDir(scratchParent).entryInfoList({kCopiesPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot,
                                                                 QDir::Time | QDir::Reversed);
    for (const QFileInfo& copies : left) {
        QLockFile held(joinPath(copies.filePath(), kHeldName));
        held.setStaleLockTime(0); // only a run that ended lets go of its copy, however long it takes
        if (!held.tryLock(0))
            continue;
        if (const std::optional<QStringList> files = listedFiles(copies.filePath())) {
            putBack(copies.filePath(), *files, kladrFolder);
            restored = true;
        }
        held.unlock();
        QDir(copies.filePath()).removeRecursively();
    }
    return restored;
}

QString addressTablesScratch(const QString& programPath)
{
    return pathForNew(programPath, u"TEMP"_s);
}

} // namespace vorn
