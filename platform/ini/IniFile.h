#pragma once

#include "platform/ini/IniDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

// One INI file of the program (Windows-1251 text, CRLF lines). A file an editor saved as
// UTF-8 with its byte-order mark is read as such and stays so when written.
//
// The file on disk is the truth: every call first looks at the file and takes it again when
// its content changed, so two objects on one file, or a file replaced by a restore, are always
// seen as they are now. A missing file reads as empty and is created by the first write.
//
// Every write goes to the file at once and whole: the new text is written to a temporary
// file beside it that then replaces the old one, so a crash leaves either the old or the new
// file, never a part. A write that fails returns false, leaves the file (and what this object
// reads) as it was and tells why in errorString(). A write reads, changes and replaces the
// file under a lock that other programs' writers wait for, so no one's change is lost.
//
// Section and key names compare without regard to case; the file keeps the spelling it has
// and new names are written as given. Values are read without the blanks around them;
// quotes are part of the value. Booleans are written as 1 and 0 and read as integers, any
// value but 0 being true. A key written with an empty value exists and reads as empty text,
// not as the default.
class IniFile
{
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value that is not a whole decimal number that fits reads as the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // Names must be non-empty single lines without "=" (key) or "]" (section), and values
    // single lines: anything else would read back as other keys, so it is refused.
    [[nodiscard]] bool writeString(const QString& section, const QString& key, const QString& value);
    [[nodiscard]] bool writeInteger(const QString& section, const QString& key, int value);
    [[nodiscard]] bool writeBool(const QString& section, const QString& key, bool value);

    // The file read once: several values that belong together, from one moment.
    IniDocument document() const { return current(); }

    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    // Key names of the section in file order; section names in file order.
    QStringList readSection(const QString& section) const;
    QStringList readSections() const;

    // Removing what is not there succeeds without touching the file.
    [[nodiscard]] bool deleteKey(const QString& section, const QString& key);
    [[nodiscard]] bool eraseSection(const QString& section);

    // Several changes written as one: the file holds all of them or none. The edit may run
    // more than once and must only change the document it is given; it keeps names and
    // values to what writeString accepts.
    [[nodiscard]] bool edit(const std::function<void(IniDocument&)>& change);

    QString errorString() const { return m_error; }
    // Why the file at the path is neither read nor written, naming it: it is no regular file,
    // or too big for a settings file (over 4 MB). Empty for a regular file of that size or none.
    QString refusal() const;

private:
    const IniDocument& current() const;
    bool change(const std::function<void(IniDocument&)>& edit);

    QString m_fileName;
    mutable QByteArray m_bytes;  // the file as last read or written
    mutable IniDocument m_document;
    mutable bool m_loaded = false;
    QString m_error;
};

} // namespace vorn
