#include "foundation/tables/TableSwap.h"

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/IndexFiles.h"
#include "platform/files/Paths.h"
#include "platform/files/SystemErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vorn {

namespace {

const QString kNewSuffix = QStringLiteral(".new");
const QString kOldSuffix = QStringLiteral(".old");
const QString kListName = QStringLiteral("swap.lst");

QString systemError()
{
    return systemErrorText(errno);
}

[[noreturn]] void fail(const QString& path, const QString& problem)
{
    throw DbfError(DbfError::Kind::Io, path, problem);
}

// Flushes a file, or the entries of a folder, to the disk.
bool flushToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// The new table takes the place of the live one in one rename; the index file of the old
// table does not describe the new one.
void putInPlace(const QString& newPath, const QString& livePath)
{
    const QFileInfo live(livePath);
    removeIndexFiles(live.absolutePath(), live.completeBaseName() + QStringLiteral(".mdx"));
    if (std::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(livePath).constData()) != 0)
        fail(livePath, QStringLiteral("новая таблица не встает на место прежней: ") + systemError());
}

// The exclusive lock of a live table, which every program of the engine asks for when it
// opens the table (DbfFile): refused while another program has the table open, and, held,
// refusing the table to any program that opens it until the lock goes with this object.
class TableLock
{
public:
    explicit TableLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            fail(path, QStringLiteral("таблица не открывается: ") + systemError());
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        const int error = errno;
        ::close(m_fd);
        if (error != EWOULDBLOCK)
            fail(path, QStringLiteral("таблица не блокируется: ") + systemErrorText(error));
        throw DbfError(DbfError::Kind::Locked, path,
                       QStringLiteral("таблица используется другой программой, заменить ее нельзя"));
    }
    ~TableLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TableLock(TableLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    TableLock& operator=(TableLock&&) = delete;

private:
    int m_fd;
};

// What tells that a program wrote the file: the header, whose change counter every writer
// of the engine bumps, its size, time and the file itself. Empty when it cannot be read.
QByteArray stampOf(const QString& path)
{
    QFile file(path);
    struct stat info {};
    if (!file.open(QIODevice::ReadOnly) || ::fstat(file.handle(), &info) != 0)
        return {};
    QByteArray stamp = file.read(DbfHeader::kFixedSize);
    for (const qint64 value : {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
                               qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)})
        stamp.append(reinterpret_cast<const char*>(&value), sizeof value);
    return stamp;
}

bool isWholeTable(const QString& path)
{
    try {
        DbfTable table;
        table.open(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
        return true;
    } catch (const DbfError&) {
        return false;
    }
}

QString withoutSuffix(const QString& path, const QString& suffix)
{
    return path.left(path.size() - suffix.size());
}

// Puts in place the new tables of a replacement that was due in the folder.
QList<TableSwap::Recovered> finishDue(const QString& folder)
{
    QList<TableSwap::Recovered> out;
    const QString list = findExisting(folder, kListName);
    if (list.isEmpty())
        return out;
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        fail(list, QStringLiteral("список заменяемых таблиц не читается: ") + systemErrorText(file));
    const QStringList names = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    for (const QString& name : names) {
        const QString live = joinPath(folder, name);
        if (QFileInfo::exists(live + kNewSuffix)) {
            putInPlace(live + kNewSuffix, live);
            out.append({name, TableSwap::Outcome::Completed});
        }
    }
    if (flushToDisk(folder)) {
        QFile::remove(list);
        flushToDisk(folder);
    }
    return out;
}

} // namespace

TableSwap::TableSwap(QString folder) : m_folder(std::move(folder))
{
}

TableSwap::~TableSwap()
{
    if (m_due)
        return; // recover() puts them in place
    for (const Part& part : std::as_const(m_parts))
        QFile::remove(part.newPath);
}

QString TableSwap::prepare(const QString& tableName)
{
    const QString live = DbfTable::findFile(m_folder, tableName);
    if (live.isEmpty())
        throw DbfError(DbfError::Kind::NotFound, joinPath(m_folder, tableName), QStringLiteral("файл таблицы не найден"));
    const QString path = addPart(live, true);
    m_parts.last().seen = stampOf(live);
    return path;
}

QString TableSwap::prepareFile(const QString& fileName)
{
    const QString live = findExisting(m_folder, fileName);
    return addPart(live.isEmpty() ? pathForNew(m_folder, fileName) : live, false);
}

QString TableSwap::addPart(const QString& livePath, bool table)
{
    // A replacement still due here would otherwise take the new tables of this one half-built.
    if (m_parts.isEmpty())
        finishDue(m_folder);
    for (const Part& part : std::as_const(m_parts)) {
        if (part.livePath == livePath)
            throw DbfError(DbfError::Kind::Misuse, livePath, QStringLiteral("таблица уже заменяется"));
    }
    const Part part{livePath, livePath + kNewSuffix, -1, table, {}};
    if (QFileInfo::exists(part.newPath) && !QFile::remove(part.newPath))
        fail(part.newPath, QStringLiteral("не удаляется копия, оставшаяся от прерванной работы"));
    m_parts.append(part);
    return part.newPath;
}

TableSwap::Part& TableSwap::partOf(const QString& tableName)
{
    const QString live = DbfTable::findFile(m_folder, tableName);
    for (Part& part : m_parts) {
        if (part.livePath == live)
            return part;
    }
    throw DbfError(DbfError::Kind::Misuse, joinPath(m_folder, tableName), QStringLiteral("замена таблицы не подготовлена"));
}

void TableSwap::built(const QString& tableName, qint64 rows)
{
    partOf(tableName).rows = rows;
}

bool TableSwap::isLiveTable(const Part& part)
{
    return part.table
        || (part.livePath.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive) && QFileInfo(part.livePath).isFile());
}

void TableSwap::verify(const Part& part) const
{
    if (!part.table) {
        if (!QFileInfo::exists(part.newPath))
            fail(part.newPath, QStringLiteral("новый файл не подготовлен"));
        if (!flushToDisk(part.newPath))
            fail(part.newPath, QStringLiteral("новый файл не записывается на диск: ") + systemError());
        return;
    }
    if (part.rows < 0)
        throw DbfError(DbfError::Kind::Misuse, part.newPath, QStringLiteral("новая таблица не построена"));
    qint64 rows = 0;
    {
        DbfTable table;
        table.open(QFileInfo(part.newPath).absolutePath(), QFileInfo(part.newPath).fileName());
        for (table.first(); !table.eof(); table.next())
            ++rows;
    }
    if (rows != part.rows)
        throw DbfError(DbfError::Kind::Damaged, part.newPath,
                       QStringLiteral("в новой таблице %1 строк вместо %2").arg(rows).arg(part.rows));
    if (!flushToDisk(part.newPath))
        fail(part.newPath, QStringLiteral("новая таблица не записывается на диск: ") + systemError());
}

void TableSwap::commit()
{
    // Another program writing a replaced table would go on writing to a file no longer
    // there: every table must be free before the first rename, and stays locked until the
    // last, so that no program opens one midway.
    std::vector<TableLock> locks;
    for (const Part& part : std::as_const(m_parts)) {
        if (DbfFile::isOpen(part.livePath))
            throw DbfError(DbfError::Kind::Locked, part.livePath, QStringLiteral("таблица открыта в программе"));
        if (isLiveTable(part))
            locks.emplace_back(part.livePath);
    }
    for (const Part& part : std::as_const(m_parts)) {
        if (!part.seen.isNull() && stampOf(part.livePath) != part.seen)
            throw DbfError(DbfError::Kind::Locked, part.livePath,
                           QStringLiteral("таблицу изменила другая программа, пока шла замена; повторите ее"));
        verify(part);
    }
    const QString list = joinPath(m_folder, kListName);
    if (m_parts.size() > 1) {
        QStringList names;
        for (const Part& part : std::as_const(m_parts))
            names.append(QFileInfo(part.livePath).fileName());
        QSaveFile file(list);
        if (!file.open(QIODevice::WriteOnly) || file.write((names.join(u'\n') + u'\n').toUtf8()) < 0 || !file.commit())
            fail(list, QStringLiteral("список заменяемых таблиц не записывается: ") + systemErrorText(file));
        // The list must be on the disk before the first rename, or a stop halfway could
        // leave the tables half replaced with nothing to tell.
        if (!flushToDisk(list) || !flushToDisk(m_folder)) {
            QFile::remove(list);
            fail(list, QStringLiteral("список заменяемых таблиц не записывается на диск: ") + systemError());
        }
        m_due = true;
    }
    try {
        for (const Part& part : std::as_const(m_parts)) {
            if (m_beforeRename)
                m_beforeRename(QFileInfo(part.livePath).fileName());
            putInPlace(part.newPath, part.livePath);
        }
    } catch (...) {
        if (!m_due || !finishNow())
            throw;
    }
    // The list goes only once the renames are on the disk; else it stays for recover().
    if (flushToDisk(m_folder) && m_due) {
        QFile::remove(list);
        flushToDisk(m_folder);
    }
    m_parts.clear();
    m_due = false;
}

// A replacement that is due and failed halfway is finished at once when it can be, so that
// the tables do not stay half replaced until the next start.
bool TableSwap::finishNow() noexcept
{
    try {
        finishDue(m_folder);
        return true;
    } catch (const DbfError&) {
        return false;
    }
}

bool TableSwap::isDue(const QString& folder)
{
    return !findExisting(folder, kListName).isEmpty();
}

QList<TableSwap::Recovered> TableSwap::recover(const QString& folder, const QStringList& tables)
{
    QList<Recovered> out = finishDue(folder);

    for (const QString& table : tables) {
        const QString fresh = findExisting(folder, table + kNewSuffix);
        const QString old = findExisting(folder, table + kOldSuffix);
        if (fresh.isEmpty() && old.isEmpty())
            continue;
        if (!DbfTable::findFile(folder, table).isEmpty()) {
            QFile::remove(fresh);
            QFile::remove(old);
            continue;
        }
        if (!fresh.isEmpty() && isWholeTable(fresh)) {
            putInPlace(fresh, withoutSuffix(fresh, kNewSuffix));
            QFile::remove(old);
            out.append({QFileInfo(withoutSuffix(fresh, kNewSuffix)).fileName(), Outcome::Completed});
        } else if (!old.isEmpty()) {
            putInPlace(old, withoutSuffix(old, kOldSuffix));
            QFile::remove(fresh);
            out.append({QFileInfo(withoutSuffix(old, kOldSuffix)).fileName(), Outcome::RestoredOld});
        }
        flushToDisk(folder);
    }
    return out;
}

} // namespace vorn
