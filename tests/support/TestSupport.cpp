/*
 * Finds fixtures and built output through compile-time paths, copies and snapshots folders, reads
 * PDF text through an external tool, and runs code under a file size limit. That limit belongs to
 * a whole process: FileSizeLimit sets it here and puts the old one back, while withFileSizeLimit
 * sets it in a forked child and gets the result through a pipe.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <exception>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::test {

QString sourceDir()
{
    return QStringLiteral(VORN_SOURCE_DIR);
}

QString fixture(const QString& relativePath)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures/") + relativePath);
}

QString programDir()
{
    return QStringLiteral(VORN_PROGRAM_DIR);
}

QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        // A file that cannot be opened keeps an entry with a marker text, so a comparison does not
        // take it for a missing one.
        files.insert(QDir(folder).relativeFilePath(file), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
    }
    return files;
}

bool copyFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    const QDir target(to);
    if (!source.exists() || !target.mkpath(QStringLiteral(".")))
        return false;
    // Hidden entries are not listed by this filter, so they are not copied.
    for (QDirIterator it(source.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString copy = target.filePath(source.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!target.mkpath(copy))
                return false;
            continue;
        }
        // QFile::copy refuses to overwrite, so an older file of that name has to go first.
        QFile::remove(copy);
        if (!QFile::copy(path, copy))
            return false;
    }
    return true;
}

bool copyBuiltTemplates(const QString& etalonFolder)
{
    return copyFolder(QDir(programDir()).filePath(QStringLiteral("ETALON")), etalonFolder);
}

bool havePdfText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QString& pdfPath, bool layout)
{
    QStringList arguments;
    if (layout)
        arguments << QStringLiteral("-layout");
    arguments << pdfPath << QStringLiteral("-");
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return QString::fromUtf8(process.readAllStandardOutput()).replace(blanks, QStringLiteral(" "));
}

namespace {

void setFileSizeLimit(rlim_t bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit moves; the hard one stays, which lets the destructor raise the soft
    // limit again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

// The signal is ignored in the initializer list, before the body lowers the limit, so no write can
// meet the limit with the default, fatal handling.
FileSizeLimit::FileSizeLimit(qint64 bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_saved = qint64(limit.rlim_cur);
    setFileSizeLimit(rlim_t(bytes));
}

FileSizeLimit::~FileSizeLimit()
{
    // Undone in reverse order, for the same reason: the limit is lifted before the old handler
    // returns.
    setFileSizeLimit(rlim_t(m_saved));
    std::signal(SIGXFSZ, m_handler);
}

QString withFileSizeLimit(qint64 bytes, const std::function<QString()>& action)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const FileSizeLimit limit(bytes);
        QByteArray result;
        try {
            result = action().toUtf8();
        } catch (const std::exception& e) {
            result = QByteArray("exception: ") + e.what();
        }
        // A pipe may accept only part of the bytes, so writing resumes at the first unsent one.
        for (qsizetype at = 0; at < result.size();) {
            const ssize_t written = ::write(channel[1], result.constData() + at, std::size_t(result.size() - at));
            if (written <= 0)
                break;
            at += written;
        }
        ::_exit(0); // the parent's application and files stay the parent's
    }
    ::close(channel[1]);
    // The pipe is drained before waitpid, since a child with more text than the pipe holds would
    // block and never exit. The read returns 0 once the child's end closes, as the parent has
    // closed its own copy.
    QByteArray result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            result.append(buffer, got);
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    // A failed fork also ends here: nothing was read and there is no child to wait for.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return QStringLiteral("died");
    return QString::fromUtf8(result);
}

} // namespace vorn::test
