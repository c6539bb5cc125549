#include "platform/ini/IniFile.h"

#include "platform/text/Codepage.h"

#include <QFile>
#include <QSaveFile>

namespace vorn {

namespace {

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

const IniDocument& IniFile::current() const
{
    QFile file(m_fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!m_loaded || bytes != m_bytes) {
        m_document = IniDocument::parse(decode(bytes, Codepage::Cp1251));
        m_bytes = std::move(bytes);
        m_loaded = true;
    }
    return m_document;
}

bool IniFile::change(const std::function<void(IniDocument&)>& edit)
{
    IniDocument next = current();
    edit(next);
    const QByteArray bytes = encode(next.toText(), Codepage::Cp1251);
    m_error.clear();
    if (bytes == m_bytes)
        return true;

    QSaveFile file(m_fileName);
    // The explicit flush matters: commit() does not notice that its own final flush failed
    // (a full disk) and would put the cut file in place of the old one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        m_error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    // Taken back from the bytes written, so that what this object reads is what any reader of
    // the file reads (a character without a byte in the code page became "?").
    m_document = IniDocument::parse(decode(bytes, Codepage::Cp1251));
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
        m_error = QStringLiteral("Invalid INI entry [%1] %2").arg(section, key);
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

} // namespace vorn
