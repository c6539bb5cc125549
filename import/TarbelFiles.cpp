/*
 * Finds, opens and checks the older program's files and turns their raw values into texts, dates,
 * insurance numbers and employer details. Opening and checking happen together in the TarbelFiles
 * constructor, so that a load learns of a missing file or field before it reads a record. The
 * record helpers work on the current record of the data set they are given, so the caller
 * positions it first. The settings file takes a separate path: its bytes are read under a size
 * limit, then parsed line by line into keys and values.
 */
#include "import/TarbelFiles.h"

#include "persons/Snils.h"
#include "platform/files/RegularFile.h"
#include "platform/files/Paths.h"
#include "platform/text/Codepage.h"
#include "platform/text/Dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vorn {

// Count 0 is 28 December 1800 itself, and 4 gives 1 January 1801.
QDate ClaDate(qint64 count)
{
    return QDate(1800, 12, 28).addDays(count);
}

QString tarbelFile(const QString& folder, const QString& part)
{
    QString path = folder;
    path.replace(u'\\', u'/');
    QString relative = part;
    relative.replace(u'\\', u'/');
    // A leading separator would make the part an absolute path: "\DB_VORN\WORKER.DAT" becomes
    // "DB_VORN/WORKER.DAT", to be sought below the folder.
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return findExisting(path, relative);
}

QString tarbelShownFile(const QString& folder, const QString& part)
{
    QString path = folder + part;
    path.replace(u'\\', u'/');
    return QDir::toNativeSeparators(path);
}

TarbelFiles::TarbelFiles(const QString& folder, const QList<TarbelFileNeed>& needs, const QString& closing)
{
    for (const TarbelFileNeed& need : needs) {
        const QString path = tarbelFile(folder, need.part);
        const QString shown = tarbelShownFile(folder, need.part);
        // The one failure here marked as missing, so shown() adds the closing line to it and not
        // to a damaged file or an absent field.
        if (path.isEmpty())
            throw TarbelFileError{u"Не найден файл из программы \"TARBEL\"\r"_s + shown, true, closing};
        auto file = std::make_unique<ClarionDataSet>();
        file->setTableName(path);
        file->setReadOnly(true);
        file->setOemConvert(true);
        try {
            file->open();
        } catch (const DatasetError& error) {
            throw TarbelFileError{error.message()};
        }
        for (const QString& field : need.fields) {
            if (file->fieldIndex(field) < 0)
                throw TarbelFileError{u"В файле "_s + shown + u" нет поля "_s + field};
        }
        // Kept in the order of the needs, because file(index) relies on the caller's numbering. If
        // a later file throws, those already opened are released with the vector.
        m_files.push_back(std::move(file));
    }
}

QStringList TarbelFiles::takeTextRemarks()
{
    QStringList lines;
    for (const auto& file : m_files) {
        const QString name = QFileInfo(file->tableName()).fileName();
        for (const TextRemark& remark : file->takeTextRemarks())
            lines << name + u", запись "_s + QString::number(remark.record) + u". "_s + remark.text();
    }
    return lines;
}

QString tarbelText(const ClarionDataSet& file, const QString& field)
{
    // Strips trailing blanks alone; leading ones stay, and a caller that does not want them trims
    // the result itself.
    QString value = file.value(field).toString();
    while (value.endsWith(u' '))
        value.chop(1);
    return value;
}

QHash<qint64, QString> tarbelCodeNames(ClarionDataSet& book, const QString& nameField, bool withDeleted)
{
    QHash<qint64, QString> names;
    // The walk leaves the book past its last record, so a caller that needs a current record must
    // position it again.
    for (book.first(); !book.eof(); book.next()) {
        if (withDeleted || !book.isDeleted())
            names.insert(book.value(u"kod"_s).toLongLong(), tarbelText(book, nameField));
    }
    return names;
}

bool tarbelDismissed(const ClarionDataSet& workers)
{
    const QDate dismissed = workers.value(u"date_off"_s).toDate();
    return dismissed.isValid() && dismissed != zeroDate();
}

SourceSnils tarbelSnils(const ClarionDataSet& workers)
{
    // A value that does not convert to a number also reads as 0 and so counts as no insurance
    // number, not as a malformed one.
    const qint64 regnomer = workers.value(u"regnomer"_s).toLongLong();
    if (regnomer == 0)
        return {};
    if (const std::optional<QString> stored = Format_snils(regnomer))
        return SourceSnils::of(*stored);
    return {SourceSnils::Kind::Malformed, QString::number(regnomer)};
}

QByteArray readTarbelSettings(const QString& folder)
{
    // Its few dozen lines take a few kilobytes.
    constexpr qint64 kMaxSize = 1 << 20;
    const QString shown = tarbelShownFile(folder, u"\\TARBEL.INI"_s);
    const QString path = tarbelFile(folder, u"\\TARBEL.INI"_s);
    if (const QString refusal = irregularFileRefusal(path); !refusal.isEmpty())
        throw TarbelFileError{u"Файл "_s + shown + u": "_s + refusal};
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw TarbelFileError{u"Не найден файл из программы \"TARBEL\"\r"_s + shown, true, u"Импорт невозможен!"_s};
    // One byte beyond the limit is enough to recognise a larger file without reading it whole; a
    // file of exactly 1048576 bytes still passes.
    const QByteArray settings = file.read(kMaxSize + 1);
    if (settings.size() > kMaxSize)
        throw TarbelFileError{u"Файл "_s + shown + u" больше 1 МБ: это не файл настроек программы \"TARBEL\""_s};
    return settings;
}

namespace {

// The text of a settings line from just after its first `","`, at most 100 characters, cut
// before a quote; without the separator from the line's third character.
QString settingValue(const QString& line)
{
    // In "КПП","123456789" the separator starts at index 4, so the value is taken from index 7 and
    // cut before the closing quote: 123456789.
    const qsizetype separator = line.indexOf(u"\",\"");
    QString value = separator >= 0 ? line.mid(separator + 3, 100) : line.mid(2, 100);
    if (const qsizetype quote = value.indexOf(u'"'); quote >= 0)
        value.truncate(quote);
    return value;
}

QString padLeft(const QString& text, int width)
{
    // "7" at width 3 becomes "007"; a text already longer than the width is kept whole, not cut.
    return text.size() >= width ? text : QString(width - text.size(), u'0') + text;
}

} // namespace

QList<std::pair<QString, QString>> tarbelEmployerDetails(const QByteArray& settings)
{
    struct Key {
        QStringList texts; // any of them in the key part of the line
        QString rekviz;    // empty: a part of Reg_num
    };
    // The three parts of the registration number must stay first and in this order, since their
    // index selects the element of registration[]. The texts are in upper case because each line
    // is raised to it before the search.
    const QList<Key> keys = {
        {{u"РЕГИОН ПФР"_s}, {}},
        {{u"НОМЕР РАЙОНА ПФР"_s}, {}},
        {{u"РЕГ.НОМЕР В ПФР"_s}, {}},
        {{u"НАИМЕНОВАНИЕ ПРЕДПРИЯТИЯ"_s}, u"Name"_s},
        {{u"КРАТКОЕ НАИМЕНОВАНИЕ"_s}, u"NameK"_s},
        {{u"ИНН"_s}, u"INN"_s},
        {{u"КПП"_s}, u"KPP"_s},
        {{u"КОД НАЛОГОВОЙ ИНСПЕКЦИИ"_s}, u"GNI"_s},
        {{u"OГРН"_s, u"ОГРН"_s}, u"EGRYL"_s}, // a Latin or a Cyrillic O
        {{u"ОРГАНИЗАЦИОННО-ПРАВОВАЯ ФОРМА"_s}, u"Org_pr_f"_s},
        {{u"ТЕЛЕФОН"_s}, u"Tel"_s},
        {{u"ДОЛЖНОСТЬ РУКОВОДИТЕЛЯ"_s}, u"Ruk1_dol"_s},
        {{u"\"ДИРЕКТОР\","_s}, u"Ruk1_fio"_s},
        {{u"ДОЛЖНОСТЬ ВТОРОГО ЛИЦА"_s}, u"Ruk2_dol"_s},
        {{u"ВТОРОЕ ЛИЦО"_s}, u"Ruk2_fio"_s},
        {{u"ДОЛЖНОСТЬ ОТПРАВИТЕЛЯ"_s}, u"Isp_dol"_s},
        {{u"ФИО ОТПРАВИТЕЛЯ"_s}, u"Isp_fio"_s},
        {{u"ИСПОЛЬЗОВАНИЕ РЕГРЕССИВНОЙ ШКАЛЫ"_s}, u"Regress"_s},
    };
    QList<std::pair<QString, QString>> details;
    // A key met again takes the later value but keeps its first place in the list.
    const auto set = [&details](const QString& key, const QString& value) {
        for (auto& [known, old] : details) {
            if (known == key) {
                old = value;
                return;
            }
        }
        details.append({key, value});
    };
    // Parts the file lacks stay empty and are padded with zeros: 87, 1 and 123 give
    // 087-001-000123, and none at all gives 000-000-000000.
    QString registration[3];
    for (const QByteArray& raw : settings.split('\n')) {
        QByteArray bytes = raw;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = decode(bytes, Codepage::Cp866).toUpper();
        // Keys are sought in the key alone, up to and including the first `","`, so that a value
        // never names a key.
        const qsizetype separator = line.indexOf(u"\",\"");
        // The closing quote and the comma are kept in the key part, because the text "ДИРЕКТОР",
        // with its quotes and comma is matched against them and so does not match a longer key.
        const QString keyPart = separator >= 0 ? line.left(separator + 2) : line;
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const Key& key = keys.at(k);
            if (!std::any_of(key.texts.cbegin(), key.texts.cend(), [&](const QString& t) { return keyPart.contains(t); }))
                continue;
            const QString value = settingValue(line);
            if (k < 3)
                registration[k] = value;
            else if (key.rekviz == u"EGRYL")
                set(value.size() <= 13 ? u"EGRYL"_s : u"EGRIP"_s, value);
            else
                set(key.rekviz, value);
        }
    }
    set(u"Reg_num"_s, padLeft(registration[0], 3) + u'-' + padLeft(registration[1], 3) + u'-'
                          + padLeft(registration[2], 6));
    return details;
}

} // namespace vorn
