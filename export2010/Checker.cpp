#include "export2010/Checker.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The library's functions; it writes its log itself and answers nothing else.
using InitLib = void (*)(void* window, const char* folder);
using Validate = void (*)(const char* packetFile, quint32* errors, quint32* warnings);
using FreeLib = void (*)();

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

CheckerFolder::CheckerFolder(QString folder) : m_folder(std::move(folder)) {}

CheckerFolder CheckerFolder::configured(const IniFile& programIni)
{
    return CheckerFolder(programIni.readString(u"Memory"_s, u"checkxml"_s, QString()));
}

QString CheckerFolder::find(const QString& name) const
{
    // A relative or empty folder would be looked for wherever the program happens to run.
    if (!QDir::isAbsolutePath(m_folder))
        return {};
    const QString found = findExisting(m_folder, name);
    return QFileInfo(found).isFile() ? found : QString();
}

QString CheckerFolder::program() const
{
    return find(u"CheckXML.exe"_s);
}

QString CheckerFolder::libraryMarker() const
{
    return find(u"CPSNXML.exe"_s);
}

QString CheckerFolder::library() const
{
    return find(u"CPSNXML.dll"_s);
}

QString CheckerFolder::logFor(const QString& packetFile) const
{
    const QString log = u"LOG/"_s + QFileInfo(packetFile).completeBaseName() + u"-LOG.HTML"_s;
    const QString found = findExisting(m_folder, log);
    return found.isEmpty() ? pathForNew(m_folder, log) : found;
}

LibraryCheck checkWithLibrary(const CheckerFolder& checker, const QString& packetFile, quintptr windowHandle,
                              const std::function<void()>& pendingEvents)
{
    LibraryCheck check;
    const QString path = checker.library();
    if (path.isEmpty()) {
        check.problem = u"В каталоге программы проверки нет\rбиблиотеки CPSNXML.dll!"_s;
        return check;
    }
    QLibrary library(path);
    if (!library.load()) {
        check.problem = u"Библиотека программы проверки\r%1\rне загружается: библиотеки Windows\rв этой системе не работают."_s
                            .arg(native(path));
        return check;
    }
    const auto initLib = reinterpret_cast<InitLib>(library.resolve("cpsnInitLib"));
    const auto validate = reinterpret_cast<Validate>(library.resolve("cpsnValidate"));
    const auto freeLib = reinterpret_cast<FreeLib>(library.resolve("cpsnFreeLib"));
    if (initLib == nullptr || validate == nullptr || freeLib == nullptr) {
        const char* missing = initLib == nullptr ? "cpsnInitLib" : validate == nullptr ? "cpsnValidate" : "cpsnFreeLib";
        check.problem = u"В библиотеке программы проверки\r%1\rнет функции %2."_s.arg(native(path), QLatin1StringView(missing));
        library.unload();
        return check;
    }

    const QByteArray folder = QFile::encodeName(native(QDir(checker.folder()).absolutePath()) + QDir::separator());
    const QByteArray file = QFile::encodeName(native(packetFile));
    initLib(reinterpret_cast<void*>(windowHandle), folder.constData());
    pendingEvents();
    validate(file.constData(), &check.errors, &check.warnings);
    pendingEvents();
    freeLib();
    pendingEvents();
    library.unload();
    pendingEvents();
    return check;
}

} // namespace vorn
