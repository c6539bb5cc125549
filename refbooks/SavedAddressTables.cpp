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

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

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
    return joinPath(scratchParent, u"KLADR-XXXXXX"_s);
}

} // namespace

SavedAddressTables::SavedAddressTables(QString kladrFolder, const QString& scratchParent)
    : m_kladrFolder(std::move(kladrFolder)),
      m_copies(copiesFolderIn(scratchParent))
{
    if (!m_copies.isValid())
        throw DbfError(DbfError::Kind::Io, QString(),
                       u"Не создается папка для копии таблиц КЛАДР в %1:\r%2"_s.arg(scratchParent, systemErrorText(m_copies.errorString())));
    m_files = addressTableFilesIn(m_kladrFolder);
    for (const QString& file : m_files)
        if (!DbfTable::copyFile(joinPath(m_kladrFolder, file), m_copies.filePath(file)))
            throw DbfError(DbfError::Kind::Io, joinPath(m_kladrFolder, file), u"таблица не копируется"_s);
}

SavedAddressTables::~SavedAddressTables() = default;

void SavedAddressTables::restore()
{
    for (const QString& file : m_files)
        if (!DbfTable::copyFile(m_copies.filePath(file), joinPath(m_kladrFolder, file)))
            fail(file, u"таблица не восстанавливается"_s);
    for (const QString& file : addressTableFilesIn(m_kladrFolder))
        if (!m_files.contains(file) && !QFile::remove(joinPath(m_kladrFolder, file)))
            fail(file, u"файл не удаляется"_s);
}

void SavedAddressTables::fail(const QString& file, const QString& problem)
{
    m_copies.setAutoRemove(false); // the user's only copy of what the tables held
    throw DbfError(DbfError::Kind::Io, joinPath(m_kladrFolder, file),
                   u"%1, таблицы КЛАДР до обработки сохранены в %2"_s.arg(problem, m_copies.path()));
}

} // namespace vorn
