#pragma once

#include "platform/dbf/DbfError.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfTag.h"

#include <QElapsedTimer>
#include <QFile>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vorn {

// The state of one table file that every cursor of the process on that file shares: the
// open file and its lock, the header, a cache of record blocks and the index tags.
// Invariant: every write of any cursor goes through here, so the record count, the cache
// and every tag stay right for all cursors; generation() tells cursors to re-read.
// Writes keep the file valid at each step: a new record and the end marker are written
// before the header counts the record.
class DbfFile
{
public:
    Q_DISABLE_COPY_MOVE(DbfFile)
    ~DbfFile();

    // The shared state of the file at path (which must exist), created on the first
    // opening. rawText: character data is taken as Windows-1251 whatever the driver byte.
    // Throws DbfError.
    static std::shared_ptr<DbfFile> acquire(const QString& path, bool exclusive, bool rawText);
    // True while some cursor of the process has the file at path open.
    static bool isOpen(const QString& path);

    const QString& path() const { return m_path; }
    const QString& fileName() const { return m_fileName; }
    const DbfHeader& header() const { return m_header; }
    const QList<DbfField>& fields() const { return m_header.fields; }
    Codepage codepage() const { return m_page; }
    bool rawText() const { return m_rawText; }
    quint32 recordCount() const { return m_header.recordCount; }
    quint64 generation() const { return m_generation; }
    bool isExclusive() const { return m_exclusive; }

    void attach() { ++m_users; }
    void detach() { --m_users; }

    // Valid until the next call on this object.
    const char* record(quint32 recno);
    bool isDeleted(quint32 recno) { return record(recno)[0] == '*'; }

    quint32 append(const char* record);
    void update(quint32 recno, const char* record);
    void markDeleted(quint32 recno);
    void zap();
    void pack(); // the caller holds the file exclusively
    // Takes the header and the records from the disk again (another program wrote).
    void reload();

    bool tryExclusive();
    void releaseExclusive();

    // A lock that writers of other processes respect; held while it lives.
    class WriteLock
    {
    public:
        explicit WriteLock(DbfFile& file);
        ~WriteLock();
        Q_DISABLE_COPY_MOVE(WriteLock)
    private:
        DbfFile& m_file;
    };

    const std::vector<std::shared_ptr<DbfTag>>& tags() const { return m_tags; }
    std::shared_ptr<DbfTag> tag(const QString& name) const;
    std::shared_ptr<DbfTag> addTag(const QString& name, const QString& expression);
    void removeTag(const QString& name);

    [[noreturn]] void fail(DbfError::Kind kind, const QString& problem) const;

private:
    DbfFile(const QString& path, bool rawText);
    void openFile(bool exclusive);
    bool lockOthersOut(); // the file lock alone, whatever the cursors of this program
    void readHeader();
    void rebuildTags();
    void writeAt(qint64 offset, QByteArrayView bytes);
    void writeCount(quint32 count);
    void touched(quint32 recno, QByteArrayView written);
    QDate updateDate();
    int fd() const { return m_file.handle(); }
    // The file's size on disk now, as other programs left it.
    qint64 currentSize() const;

    QString m_path;
    QString m_fileName;
    QFile m_file;
    bool m_writable = false;
    bool m_rawText = false;
    bool m_exclusive = false;
    bool m_productionFlagCleared = false;
    int m_users = 0;
    DbfHeader m_header;
    Codepage m_page = Codepage::Cp1251;
    quint64 m_generation = 0;
    QDate m_date;
    QElapsedTimer m_dateAge;

    quint32 m_blockRecords = 1;
    std::size_t m_cachedBytes = 0;
    std::unordered_map<quint32, std::vector<char>> m_blocks;

    std::vector<std::shared_ptr<DbfTag>> m_tags;
};

} // namespace vorn
