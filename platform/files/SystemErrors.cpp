/*
 * Turns a failure into Russian words by way of its errno number. A number goes straight to the
 * table in russianWords; words from Qt are first matched back to a number by systemErrorNumberIn
 * and then take the same road. The two overloads that start from words differ only when no number
 * is found: the one for files falls back on the kind of the QFileDevice error, the one for plain
 * words on a fixed phrase.
 */
#include "platform/files/SystemErrors.h"

#include <QFileDevice>
#include <QHash>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

// Past the largest number Linux gives a cause.
constexpr int kLastErrorNumber = 200;

// The table is built at the first call and kept until the program ends; the language makes that
// construction happen once even when several threads meet here.
const QHash<int, QString>& russianWords()
{
    static const QString diskFull = u"Недостаточно места на диске"_s;
    static const QHash<int, QString> words = {
        {EPERM, u"Операция не позволена"_s},
        {ENOENT, u"Нет такого файла или каталога"_s},
        {EINTR, u"Действие прервано"_s},
        {EIO, u"Ошибка ввода-вывода"_s},
        {ENXIO, u"Нет такого устройства или адреса"_s},
        {E2BIG, u"Слишком длинный список параметров"_s},
        {ENOEXEC, u"Файл не является программой этой системы"_s},
        {EBADF, u"Неверный дескриптор файла"_s},
        {EAGAIN, u"Ресурс временно недоступен"_s},
        {ENOMEM, u"Недостаточно памяти"_s},
        {EACCES, u"Отказано в доступе"_s},
        {EBUSY, u"Устройство или ресурс занято"_s},
        {EEXIST, u"Файл уже существует"_s},
        {EXDEV, u"Файлы на разных дисках"_s},
        {ENODEV, u"Нет такого устройства"_s},
        {ENOTDIR, u"Это не каталог"_s},
        {EISDIR, u"Это каталог"_s},
        {EINVAL, u"Недопустимый аргумент"_s},
        {ENFILE, u"Слишком много открытых файлов в системе"_s},
        {EMFILE, u"Слишком много открытых файлов"_s},
        {ETXTBSY, u"Файл занят другой программой"_s},
        {EFBIG, diskFull},
        {ENOSPC, diskFull},
        {EDQUOT, diskFull},
        {ESPIPE, u"Недопустимое перемещение по файлу"_s},
        {EROFS, u"Файловая система только для чтения"_s},
        {EMLINK, u"Слишком много ссылок"_s},
        {ENAMETOOLONG, u"Слишком длинное имя файла"_s},
        {ENOLCK, u"Нет свободных блокировок"_s},
        {ENOTEMPTY, u"Каталог не пуст"_s},
        {ELOOP, u"Слишком много уровней символических ссылок"_s},
        {EILSEQ, u"Недопустимый символ в имени файла"_s},
        {ENOTSUP, u"Операция не поддерживается"_s},
        {ETIMEDOUT, u"Время ожидания истекло"_s},
        {ESTALE, u"Файл на сетевом диске больше недоступен"_s},
        {EHOSTDOWN, u"Сетевой диск недоступен"_s},
        {ENOMEDIUM, u"Носитель не найден"_s},
        {ECANCELED, u"Действие отменено"_s},
    };
    return words;
}

// A failure of Qt's own, with no system number behind it.
QString kindText(QFileDevice::FileError kind)
{
    // NoError gives an empty text, which a caller that joins messages has to expect. FatalError,
    // UnspecifiedError and a value outside the list reach the text with the code below the switch.
    switch (kind) {
    case QFileDevice::NoError:
        return {};
    case QFileDevice::ReadError:
        return u"Ошибка чтения файла"_s;
    case QFileDevice::WriteError:
        return u"Ошибка записи в файл"_s;
    case QFileDevice::ResourceError:
        return u"Недостаточно ресурсов системы"_s;
    case QFileDevice::OpenError:
        return u"Файл не открывается"_s;
    case QFileDevice::AbortError:
        return u"Действие прервано"_s;
    case QFileDevice::TimeOutError:
        return u"Время ожидания истекло"_s;
    case QFileDevice::RemoveError:
        return u"Файл не удаляется"_s;
    case QFileDevice::RenameError:
        return u"Файл не переименовывается"_s;
    case QFileDevice::PositionError:
        return u"Ошибка перемещения по файлу"_s;
    case QFileDevice::ResizeError:
        return u"Размер файла не изменяется"_s;
    case QFileDevice::PermissionsError:
        return u"Права доступа к файлу не изменяются"_s;
    case QFileDevice::CopyError:
        return u"Файл не копируется"_s;
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return u"Ошибка файла (код %1)"_s.arg(int(kind));
}

// The system's number behind words Qt gave for a failure; 0 when they end in no system words.
int systemErrorNumberIn(const QString& qtWords)
{
    // The lowest number whose words fit wins. The candidates come from qt_error_string, which
    // words a cause as Qt does and in the same language, so the match does not depend on an
    // English system.
    for (int number = 1; number <= kLastErrorNumber; ++number) {
        const QString words = qt_error_string(number);
        // The words must be the whole text or follow a colon and a blank, so a cause that merely
        // ends a longer phrase does not match. "Cannot open: No such file or directory" stops the
        // loop at ENOENT, which is 2.
        if (!words.isEmpty() && (qtWords == words || qtWords.endsWith(u": "_s + words)))
            return number;
    }
    return 0;
}

} // namespace

QString systemErrorText(int errorNumber)
{
    if (const auto found = russianWords().constFind(errorNumber); found != russianWords().cend())
        return *found;
    return u"Системная ошибка %1"_s.arg(errorNumber);
}

QString systemErrorText(const QString& qtWords)
{
    // The search starts at 1, which leaves 0 free to mean that nothing matched.
    const int number = systemErrorNumberIn(qtWords);
    return number != 0 ? systemErrorText(number) : u"Неизвестная ошибка"_s;
}

QString systemErrorText(const QFileDevice& file)
{
    // The words are tried before the kind because they tell more: WriteError alone does not
    // separate a full disk from an input-output error.
    const int number = systemErrorNumberIn(file.errorString());
    return number != 0 ? systemErrorText(number) : kindText(file.error());
}

} // namespace vorn
