/*
 * Reads and rewrites the numbered list of bases directly in the program INI; the class keeps no
 * copy, so count(), base() and the lookups read it afresh at each call. Each change runs as one
 * edit() callback on an IniDocument, which moves the sections and corrects the [Setup] keys
 * together. The file-local helpers above the class serve those callbacks and the comparing of
 * folders.
 */
#include "shell/bases/BaseRegistry.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace vorn {
namespace {

const QString kSetup = QStringLiteral("Setup");
const QString kCount = QStringLiteral("CountDatabase");
const QString kCurrent = QStringLiteral("CurentDatabase");
// In [Setup] this key and the next describe the current base, in [Database<N>] base N, so a change
// to the current base has to reach both places.
const QString kPath = QStringLiteral("PathDatabase");
const QString kName = QStringLiteral("NameDatabase");

QString section(int number)
{
    return QStringLiteral("Database%1").arg(number);
}

// Missing or non-numeric text gives 0: an unreadable count means an empty list, an unreadable
// current number means no base.
int integer(const IniDocument& doc, const QString& key)
{
    bool ok = false;
    const int value = doc.value(kSetup, key).value_or(QString()).toInt(&ok);
    return ok ? value : 0;
}

// The section's keys under another name, in their order; whatever that name held goes.
void rename(IniDocument& doc, const QString& source, const QString& target)
{
    // Source and target must differ, since clearing the target first would otherwise empty the
    // source before it is read.
    doc.removeSection(target);
    for (const QString& key : doc.keys(source))
        doc.setValue(target, key, doc.value(source, key).value_or(QString()));
    doc.removeSection(source);
}

void renumber(IniDocument& doc, int from, int to)
{
    rename(doc, section(from), section(to));
}

void setCurrent(IniDocument& doc, int number)
{
    doc.setValue(kSetup, kCurrent, QString::number(number));
}

// The folder as the system knows it: blanks and doubled or trailing separators gone, and
// for a folder that exists (found without regard to case) its real path, links resolved.
QString normalised(const QString& path)
{
    const QString clean = QDir::cleanPath(path.trimmed());
    if (clean.isEmpty() || QDir::isRelativePath(clean))
        return clean;
    // A folder that cannot be found keeps its cleaned spelling, so "/data//Base1/" and
    // "/data/Base1" still match before the folder exists.
    const QString existing = findExisting(QString(), clean);
    const QString canonical = existing.isEmpty() ? QString() : QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? clean : canonical;
}

} // namespace

BaseRegistry::BaseRegistry(IniFile& programIni) : m_ini(programIni)
{
}

int BaseRegistry::count() const
{
    return std::max(0, m_ini.readInteger(kSetup, kCount, 0));
}

int BaseRegistry::current() const
{
    return m_ini.readInteger(kSetup, kCurrent, 0);
}

RegisteredBase BaseRegistry::base(int number) const
{
    return {m_ini.readString(section(number), kName, QString()), m_ini.readString(section(number), kPath, QString())};
}

QList<RegisteredBase> BaseRegistry::bases() const
{
    QList<RegisteredBase> out;
    for (int number = 1; number <= count(); ++number)
        out.append(base(number));
    return out;
}

bool BaseRegistry::choose(int number)
{
    return m_ini.edit([number](IniDocument& doc) {
        setCurrent(doc, number);
        // A key the section lacks clears the [Setup] copy, so nothing of the base chosen before
        // remains.
        doc.setValue(kSetup, kPath, doc.value(section(number), kPath).value_or(QString()));
        doc.setValue(kSetup, kName, doc.value(section(number), kName).value_or(QString()));
    });
}

bool BaseRegistry::add(const RegisteredBase& base)
{
    return m_ini.edit([&base](IniDocument& doc) {
        const int number = std::max(0, integer(doc, kCount)) + 1;
        doc.removeSection(section(number)); // left over beyond the list
        doc.setValue(section(number), kPath, base.path);
        doc.setValue(section(number), kName, base.name);
        doc.setValue(kSetup, kCount, QString::number(number));
    });
}

bool BaseRegistry::change(int number, const RegisteredBase& base)
{
    return m_ini.edit([number, &base](IniDocument& doc) {
        doc.setValue(section(number), kPath, base.path);
        doc.setValue(section(number), kName, base.name);
        if (integer(doc, kCurrent) == number) {
            doc.setValue(kSetup, kPath, base.path);
            doc.setValue(kSetup, kName, base.name);
        }
    });
}

bool BaseRegistry::remove(int number)
{
    return m_ini.edit([number](IniDocument& doc) {
        const int count = integer(doc, kCount);
        const int current = integer(doc, kCurrent);
        // Erased before the others move up, so that none of its keys stays behind for the
        // base that takes its number.
        doc.removeSection(section(number));
        // Upwards, so that each section moves into the number just freed: removing 2 of 4 moves 3
        // to 2, then 4 to 3. Downwards, 4 would overwrite 3 before that had moved.
        for (int i = number + 1; i <= count; ++i)
            renumber(doc, i, i - 1);
        doc.setValue(kSetup, kCount, QString::number(count - 1));
        if (current == number) {
            setCurrent(doc, 0);
            doc.setValue(kSetup, kPath, QString());
            doc.setValue(kSetup, kName, QString());
        } else if (number < current) {
            // The same base stays current under its new number, so the [Setup] path and name still
            // hold.
            setCurrent(doc, current - 1);
        }
    });
}

bool BaseRegistry::move(int from, int to)
{
    if (from == to)
        return true;
    return m_ini.edit([from, to](IniDocument& doc) {
        const QString parked = QStringLiteral("DatabaseMoving");
        rename(doc, section(from), parked);
        const int step = from < to ? 1 : -1;
        // With the moved section parked, number `from` is free and each neighbour steps into the
        // gap behind it. Moving 2 to 4 turns 3 into 2 and 4 into 3; moving 4 to 2 turns 3 into 4
        // and 2 into 3.
        for (int i = from + step; i != to + step; i += step)
            renumber(doc, i, i - step);
        rename(doc, parked, section(to));

        // The current number follows its base: when 2 moves to 4, current 2 becomes 4, 3 becomes 2
        // and 4 becomes 3, while 1 and 5 stay.
        const int current = integer(doc, kCurrent);
        if (current == 0)
            return;
        if (current == from)
            setCurrent(doc, to);
        else if (from < to && current > from && current <= to)
            setCurrent(doc, current - 1);
        else if (to < from && current >= to && current < from)
            setCurrent(doc, current + 1);
    });
}

bool BaseRegistry::sameFolder(const QString& a, const QString& b)
{
    return normalised(a).compare(normalised(b), Qt::CaseInsensitive) == 0;
}

int BaseRegistry::numberOfFolder(const QString& path, int except) const
{
    const QString wanted = normalised(path);
    for (int number = 1; number <= count(); ++number) {
        if (number != except && normalised(base(number).path).compare(wanted, Qt::CaseInsensitive) == 0)
            return number;
    }
    return 0;
}

QString BaseRegistry::freeDescription() const
{
    const QList<RegisteredBase> all = bases();
    // The loop ends because a finite list can take only so many numbers; with "База №1" and "База
    // №3" in use it returns "База №2".
    for (int m = 1;; ++m) {
        const QString name = QStringLiteral("База №%1").arg(m);
        const bool taken = std::any_of(all.begin(), all.end(), [&](const RegisteredBase& base) {
            return base.name.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            return name;
    }
}

QString BaseRegistry::freeFolder(const QString& programPath) const
{
    // Only the registered folders count: one that exists on disk but belongs to no base is still
    // offered, and nothing is created here.
    for (int k = 1;; ++k) {
        const QString folder = QDir::cleanPath(joinPath(programPath, QStringLiteral("DataBase%1").arg(k)));
        if (numberOfFolder(folder) == 0)
            return folder;
    }
}

QString BaseRegistry::errorString() const
{
    return m_ini.errorString();
}

} // namespace vorn
