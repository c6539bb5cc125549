#include "export2010/CheckPacket.h"

#include "export2010/Checker.h"
#include "export2010/PacketFile.h"
#include "export2010/View_html.h"
#include "export2010/XML_edit.h"
#include "platform/files/Paths.h"
#include "platform/process/Process.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kNoChecker = u"Не указан или неправильно указан каталог для\rпрограммы проверки XML-файлов CheckXML.exe!\r"
                           u"Для выбора каталога с программой CheckXML\rнеобходимо зайти в режим \"Настройки программы\"."_s;
const QString kNoProgramLog = u"Не найден файл с результатами проверки!\rВозможно вы используете программу CheckXML\r"
                              u"версии ранее чем от 31.12.2008г."_s;

// The existing file of that full name, found without regard to case; empty when there is none.
QString existingFile(const QString& path)
{
    const QString found = path.isEmpty() ? QString() : findExisting(QString(), path);
    return QFileInfo(found).isFile() ? found : QString();
}

void checkThroughLibrary(const CheckerFolder& checker, const QString& packetFile, QWidget* window)
{
    const quintptr handle = window != nullptr ? window->window()->effectiveWinId() : 0;
    const LibraryCheck check = checkWithLibrary(checker, packetFile, handle, keepPainting);
    if (!check.problem.isEmpty()) {
        warn(check.problem);
        return;
    }
    const QString question = u"Результат проверки пачки\rОшибок:%1\rПредупреждений:%2\rОткрыть журнал проверки?"_s
                                 .arg(check.errors)
                                 .arg(check.warnings);
    if (confirm(question)) {
        keepPainting();
        // The log is shown as the library left it, or the viewer says that there is none.
        TfView_html::open(window, checker.logFor(packetFile));
    }
}

void checkThroughProgram(const CheckerFolder& checker, const QString& packetFile, QWidget* window)
{
    const QString program = checker.program();
    const ProgramRun run = runProgram(program, {QDir::toNativeSeparators(packetFile)}, checker.folder());
    keepPainting();
    if (!run.started) {
        // Another program still running is the one reason that is ours to tell; the system's
        // own ("execvp: Exec format error") means a program this system cannot run.
        warn(isWaitingForProcess()
                 ? u"Не удалось запустить программу проверки\r%1:\r%2"_s.arg(QDir::toNativeSeparators(program), run.error)
                 : u"Программа проверки\r%1\rне запускается: программы Windows\rв этой системе не работают."_s.arg(
                       QDir::toNativeSeparators(program)));
        return;
    }
    const QString log = checker.logFor(packetFile);
    if (QFileInfo::exists(log))
        TfView_html::open(window, log);
    else
        warn(kNoProgramLog);
}

} // namespace

void CheckPacket(const QString& packetFile, QWidget* window, const BusyLock& lock)
{
    const CheckerFolder checker = CheckerFolder::configured(programContext().programIni());
    if (!checker.isChecker()) {
        warn(kNoChecker);
        return;
    }
    if (lock)
        lock(true);
    const auto unlock = qScopeGuard([&lock] {
        if (lock)
            lock(false);
    });
    keepPainting();
    // Both roads run when both are there, the library first.
    if (checker.runsLibrary())
        checkThroughLibrary(checker, packetFile, window);
    if (checker.runsProgram())
        checkThroughProgram(checker, packetFile, window);
}

QString writtenPacketFile(const TPacketFile& packets, const QString& folder, const QString& yearText,
                          std::optional<qint64> packetNumber)
{
    return packetNumber ? packets.PacketFileName(folder, yearText, *packetNumber).path : QString();
}

void checkWrittenPacket(const QString& packetFile, QWidget* window, const BusyLock& lock)
{
    const QString existing = existingFile(packetFile);
    if (existing.isEmpty()) {
        warn(u"Прежде чем проверять пачки\rих необходимо записать в файлы!"_s);
        return;
    }
    CheckPacket(existing, window, lock);
}

void viewWrittenPacket(const QString& packetFile, QWidget* window)
{
    const QString existing = existingFile(packetFile);
    if (existing.isEmpty()) {
        warn(u"Прежде чем просматривать пачки\rих необходимо записать в файлы!"_s);
        return;
    }
    TfXML_edit::openOn(window, existing);
}

} // namespace vorn
