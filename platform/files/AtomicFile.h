#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace vorn {

namespace strayFiles {
class Note;
}

// A file written whole or not at all. The bytes go to a new file beside the target, which
// takes the target's place only when every write, the final flush to the disk and the close
// succeeded; otherwise the target stays as it was and the new file goes. A kill in between
// leaves the old file (and at worst a stray new one beside it). Every file the program
// writes in full goes through here, so that a full disk never puts a cut file in place of a
// whole one behind a reported success. The new file is noted while it is written
// (strayFiles), so that one a kill left goes with the next run.
class AtomicFile
{
public:
    // Cache: a file the program can make again from others (and checks when it reads it back)
    // skips the wait for the disk; a crash may then leave it cut, never half replaced.
    enum class Durability { Synced, Cache };

    explicit AtomicFile(QString path, Durability durability = Durability::Synced);
    ~AtomicFile(); // a file not committed is dropped
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Each returns false once anything failed; errorString() tells why.
    bool open();
    bool write(QByteArrayView bytes);
    bool commit();

    const QString& errorString() const { return m_error; }

private:
    bool flushPending();
    bool fail(const QString& reason);
    void discard();

    QString m_path;
    QByteArray m_tempPath; // in the file system's encoding
    std::unique_ptr<strayFiles::Note> m_note;
    int m_fd = -1;
    Durability m_durability;
    QByteArray m_pending;
    QString m_error;
};

// The whole file in one call; false with *error set when it was not written.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace vorn
