/*
 * Checks the Russian wording of system errors reached in three ways: from an error number, from a
 * QFile that failed to open, and from the message text Qt gives. The last two start from real
 * failures, so they also check that the cause can be recovered from what Qt reports.
 */
#include "platform/files/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace system_errors_test {
namespace {

bool hasLatin(const QString& text)
{
    static const QRegularExpression latin(u"[A-Za-z]"_s);
    return text.contains(latin);
}

TEST(SystemErrors, NamesEachCauseInRussian)
{
    // A full disk, a used-up quota and a file over the size limit share one text. 4095 has no text
    // of its own and falls back to the one that shows the number.
    const struct {
        int number;
        QString words;
    } cases[] = {
        {ENOENT, u"Нет такого файла или каталога"_s},
        {EACCES, u"Отказано в доступе"_s},
        {ENOSPC, u"Недостаточно места на диске"_s},
        {EDQUOT, u"Недостаточно места на диске"_s},
        {EFBIG, u"Недостаточно места на диске"_s},
        {EROFS, u"Файловая система только для чтения"_s},
        {ENAMETOOLONG, u"Слишком длинное имя файла"_s},
        {ENOTDIR, u"Это не каталог"_s},
        {EISDIR, u"Это каталог"_s},
        {ETXTBSY, u"Файл занят другой программой"_s},
        {4095, u"Системная ошибка 4095"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(systemErrorText(c.number), c.words) << c.number;

    // Whatever the number, never the system's English.
    for (int number = 0; number <= 200; ++number)
        EXPECT_FALSE(hasLatin(systemErrorText(number))) << number << " " << systemErrorText(number).toStdString();
}

// What Qt reports of a file is found again as the system's cause.
TEST(SystemErrors, NamesWhyAFileDidNotOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Made and closed beforehand, so that a path leading through it fails with "not a directory"
    // and not with "no such file".
    QFile plain(dir.filePath(u"plain.txt"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    // The folder is missing, the target is a folder, a parent is a plain file, and a name of 300
    // letters exceeds the usual limit of 255 bytes.
    const struct {
        QString path;
        QString words;
    } cases[] = {
        {dir.filePath(u"нет/va8.html"_s), u"Нет такого файла или каталога"_s},
        {dir.path(), u"Это каталог"_s},
        {dir.filePath(u"plain.txt/va8.html"_s), u"Это не каталог"_s},
        {dir.filePath(QString(300, u'a')), u"Слишком длинное имя файла"_s},
        {QString(), u"Файл не открывается"_s}, // Qt's own refusal, no system cause behind it
    };
    for (const auto& c : cases) {
        QFile file(c.path);
        ASSERT_FALSE(file.open(QIODevice::WriteOnly)) << c.path.toStdString();
        EXPECT_EQ(systemErrorText(file), c.words) << file.errorString().toStdString();
    }
}

TEST(SystemErrors, NamesWhyAProgramDidNotStart)
{
    QProcess process;
    process.start(QDir::temp().filePath(u"no-such-program-here"_s), {});
    ASSERT_FALSE(process.waitForStarted());
    // Only the message is passed here, so the cause must be found from its text; a sentence that
    // matches no system error gets the general wording.
    EXPECT_EQ(systemErrorText(process.errorString()), u"Нет такого файла или каталога"_s)
        << process.errorString().toStdString();
    EXPECT_EQ(systemErrorText(u"Something Qt says alone"_s), u"Неизвестная ошибка"_s);
}

} // namespace
} // namespace system_errors_test
