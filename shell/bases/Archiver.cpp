/*
 * Finds the archiver program once, in the constructor, and then runs it to pack or unpack. add()
 * and extract() only build the argument list and return the ProgramRun as it is; the caller checks
 * it and asks failureText() for the words to show.
 */
#include "shell/bases/Archiver.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QStandardPaths>

namespace vorn {
namespace {

const QString kDefaultProgram = QStringLiteral("arj");

// Any code outside the list gets the text for an unknown error, which failureText() relies on by
// passing -1.
QString failureOf(int exitCode)
{
    switch (exitCode) {
    case 1: return QStringLiteral("Предупреждение. Произошли некритические ошибки.");
    case 2: return QStringLiteral("Произошла критическая ошибка.");
    case 3: return QStringLiteral("При распаковке обнаружена ошибка CRC.");
    case 4: return QStringLiteral("Предпринята попытка изменить заблокированный архив.");
    case 5: return QStringLiteral("Произошла ошибка записи на диск.");
    case 6: return QStringLiteral("Произошла ошибка открытия файла.");
    case 7: return QStringLiteral("Ошибка при указании параметра в командной строке.");
    case 8: return QStringLiteral("Недостаточно памяти для выполнения операции.");
    case 9: return QStringLiteral("Ошибка при создании файла.");
    case 10: return QStringLiteral("Ошибка памяти XMS.");
    case 11: return QStringLiteral("Отменено пользователем.");
    case 255: return QStringLiteral("Операция была прервана пользователем.");
    default: return QStringLiteral("Неизвестная ошибка!");
    }
}

QString folderArgument(const QString& folder)
{
    // The archiver takes a name ending in a separator as the folder to unpack into.
    const QString clean = QDir::cleanPath(folder);
    // cleanPath() drops a trailing separator, so one is put back: "/base/tmp/" becomes "/base/tmp"
    // and then "/base/tmp/" again. The root "/" keeps its own and is not doubled.
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

} // namespace

Archiver::Archiver(const IniFile& programIni, const QString& programPath)
{
    QString setting = programIni.readString(QStringLiteral("Memory"), settingKey, QString());
    if (setting.isEmpty())
        setting = kDefaultProgram;
    if (!setting.contains(u'/')) {
        const QString onPath = QStandardPaths::findExecutable(setting);
        // A name that is not found is kept as written, so that failureText() can still show it.
        m_program = onPath.isEmpty() ? setting : onPath;
        return;
    }
    const QString found = findExisting(programPath, setting);
    // When nothing is found, the joined path is kept so that the message tells where the program
    // was expected.
    m_program = found.isEmpty() ? joinPath(programPath, setting) : found;
}

ProgramRun Archiver::add(const QString& archive, const QStringList& files, const QString& workingDir) const
{
    // The command comes first, then the switches, the archive and last the files to add.
    QStringList arguments{QStringLiteral("a"), QStringLiteral("-y"), QStringLiteral("-e"), QDir::cleanPath(archive)};
    arguments += files;
    return runProgram(m_program, arguments, workingDir);
}

ProgramRun Archiver::extract(const QString& archive, const QString& folder, const QString& workingDir) const
{
    return runProgram(m_program, {QStringLiteral("x"), QStringLiteral("-y"), QDir::cleanPath(archive), folderArgument(folder)},
                      workingDir);
}

QString Archiver::failureText(const ProgramRun& run) const
{
    // A program that did not start has no exit code of its own, so this must be tested before
    // exitCode is read.
    if (!run.started)
        return failureOf(-1) + QStringLiteral("\rНе удалось запустить архиватор\r") + m_program;
    return failureOf(run.exitCode);
}

} // namespace vorn
