// Whatever a file holds, the INI reader lists its entries, the text it would write reads back
// as the same entries, and a value written reads back as written, by this object and any other.
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using vorn::IniDocument;
using vorn::IniFile;

namespace {

// Every section with its keys and values, in the order the reader gives them.
QStringList entries(const IniDocument& doc)
{
    QStringList all;
    for (const QString& section : doc.sections()) {
        all.append(u'[' + section + u']');
        for (const QString& key : doc.keys(section)) {
            const std::optional<QString> value = doc.value(section, key);
            if (!value)
                std::abort();
            all.append(key + u'=' + *value);
        }
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    IniFile ini(path);
    const IniDocument doc = ini.document();
    const QStringList read = entries(doc);
    if (entries(IniDocument::parse(doc.toText())) != read)
        std::abort();

    const QString section = QStringLiteral("Fuzz");
    const QString key = QStringLiteral("Key");
    if (!ini.writeString(section, key, QStringLiteral(" Значение ")))
        return 0;
    const QString expected = QStringLiteral("Значение");
    if (ini.readString(section, key, {}) != expected || IniFile(path).readString(section, key, {}) != expected)
        std::abort();
    if (entries(ini.document()) != entries(IniFile(path).document()))
        std::abort();
    return 0;
}
