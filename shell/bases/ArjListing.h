#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace vorn {

// The CRC-32 that ARJ keeps of its headers and files (the one of zip and PNG).
quint32 arjCrc32(QByteArrayView bytes);

// What an ARJ archive says it holds, read from its headers alone, so that an archive can be
// judged before any of it is unpacked.
class ArjListing
{
public:
    struct Entry
    {
        QString name;      // as stored, path included, in the file system's encoding
        int fileType = 0;  // 0 binary, 1 text, 3 folder, others special
        quint8 flags = 0;
        qint64 originalSize = 0;
    };

    // Header flags of an entry that a plain archive does not use.
    static constexpr quint8 garbled = 0x01; // locked with a password
    static constexpr quint8 volume = 0x04;  // goes on in the next volume
    static constexpr quint8 extFile = 0x08; // begins in the previous volume

    // Reads the archive's headers; false with error() set when the file cannot be read, is no
    // ARJ archive, or a header is cut or fails its CRC.
    bool read(const QString& archivePath);

    const QList<Entry>& entries() const { return m_entries; }
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& error);

    QList<Entry> m_entries;
    QString m_error;
};

} // namespace vorn
