#include "platform/ini/IniFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SystemErrors.h"
#include "platform/text/Codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// Holds the file at a path for one writer at a time, across programs. The file itself is
// locked: each write replaces it by another, so a writer that waited on the replaced one
// lets it go and locks the file now at the path. A missing file is created empty to be
// locked, which reads as it did. The lock goes with the process, however it ends.
class WriterLock
{
public:
    explicit WriterLock(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        for (;;) {
            m_fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
            if (m_fd < 0 || !lockFd()) {
                m_error = errno;
                release();
                return;
            }
            struct stat held {};
            struct stat now {};
            if (::fstat(m_fd, &held) == 0 && ::stat(name.constData(), &now) == 0 && held.st_ino == now.st_ino
                && held.st_dev == now.st_dev)
                return;
            release();
        }
    }
    ~WriterLock() { release(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }
    int error() const { return m_error; }

private:
    bool lockFd() const
    {
        int result = 0;
        do {
            result = ::flock(m_fd, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        return result == 0;
    }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
    int m_error = 0;
};

// An editor that marks its UTF-8 files leaves this first; the text after it is UTF-8.
constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

bool isMarkedUtf8(const QByteArray& bytes)
{
    return bytes.startsWith(kUtf8Mark);
}

QString decodeIni(const QByteArray& bytes)
{
    if (isMarkedUtf8(bytes))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(kUtf8Mark.size()));
    return decode(bytes, Codepage::Cp1251);
}

// Written in the form the file has, so that a marked UTF-8 file stays one.
QByteArray encodeIni(const QString& text, bool markedUtf8)
{
    if (markedUtf8)
        return kUtf8Mark.toByteArray() + text.toUtf8();
    return encode(text, Codepage::Cp1251);
}

// A settings file holds a few kilobytes; one far beyond that is not one, and reading it
// again at every call would hold the program for minutes.
constexpr qint64 kMaxIniBytes = 4 * 1024 * 1024;

// Why the file is not read, without its name; empty for a regular file of a settings size
// or none.
QString unreadableReason(const QString& path)
{
    if (QString irregular = irregularFileRefusal(path); !irregular.isEmpty())
        return irregular;
    if (QFileInfo(path).size() > kMaxIniBytes)
        return QStringLiteral("он больше 4 МБ, это не файл настроек; настройки из него не прочитаны");
    return {};
}

bool isSingleLine(const QString& s)
{
    return !s.contains(u'\n') && !s.contains(u'\r');
}

bool isSectionName(const QString& s)
{
    return !s.trimmed().isEmpty() && isSingleLine(s) && !s.contains(u']');
}

bool isKeyName(const QString& s)
{
    return !s.trimmed().isEmpty() && isSingleLine(s) && !s.contains(u'=')
        && !s.trimmed().startsWith(u';') && !s.trimmed().startsWith(u'[');
}

} // namespace

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

QString IniFile::refusal() const
{
    const QString reason = unreadableReason(m_fileName);
    return reason.isEmpty() ? QString()
                            : QStringLiteral("Файл ") + QDir::toNativeSeparators(m_fileName) + QStringLiteral(": ") + reason;
}

const IniDocument& IniFile::current() const
{
    QByteArray bytes;
    if (unreadableReason(m_fileName).isEmpty()) {
        QFile file(m_fileName);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    if (!m_loaded || bytes != m_bytes) {
        m_document = IniDocument::parse(decodeIni(bytes));
        m_bytes = std::move(bytes);
        m_loaded = true;
    }
    return m_document;
}

bool IniFile::change(const std::function<void(IniDocument&)>& edit)
{
    m_error = refusal();
    if (!m_error.isEmpty())
        return false;
    const auto edited = [&] {
        IniDocument next = current();
        edit(next);
        return encodeIni(next.toText(), isMarkedUtf8(m_bytes));
    };
    // A change that changes nothing leaves the file alone, a missing one missing.
    if (edited() == m_bytes)
        return true;

    // Read, changed and written under the lock: another program's write between the
    // reading and the writing would otherwise be lost.
    const WriterLock lock(m_fileName);
    if (!lock.isHeld()) {
        m_error = systemErrorText(lock.error());
        return false;
    }
    const QByteArray bytes = edited();
    if (bytes == m_bytes)
        return true;
    if (!writeFileAtomically(m_fileName, bytes, &m_error))
        return false;
    // Taken back from the bytes written, so that what this object reads is what any reader of
    // the file reads (a character without a byte in the code page became "?").
    m_document = IniDocument::parse(decodeIni(bytes));
    m_bytes = bytes;
    return true;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return current().value(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QString> text = current().value(section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (!isSectionName(section) || !isKeyName(key) || !isSingleLine(value)) {
        m_error = QStringLiteral("Недопустимая строка файла настроек: [%1] %2").arg(section, key);
        return false;
    }
    return change([&](IniDocument& doc) { doc.setValue(section.trimmed(), key.trimmed(), value); });
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return current().value(section, key).has_value();
}

bool IniFile::sectionExists(const QString& section) const
{
    return current().hasSection(section);
}

QStringList IniFile::readSection(const QString& section) const
{
    return current().keys(section);
}

QStringList IniFile::readSections() const
{
    return current().sections();
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    return change([&](IniDocument& doc) { doc.removeKey(section, key); });
}

bool IniFile::eraseSection(const QString& section)
{
    return change([&](IniDocument& doc) { doc.removeSection(section); });
}

bool IniFile::edit(const std::function<void(IniDocument&)>& change)
{
    return this->change(change);
}

} // namespace vorn
