#pragma once

#include <QList>
#include <QString>

namespace vorn {

class IniFile;

// One registered information base.
struct RegisteredBase {
    QString name; // the user's description
    QString path; // its folder, without a trailing separator
};

// The numbered list of information bases in the program INI: [Setup] CountDatabase bases,
// base N in section [Database<N>] (PathDatabase, NameDatabase and, written by older program
// versions, the employer's details), and the current base [Setup] CurentDatabase (0: none)
// whose folder and description [Setup] PathDatabase and NameDatabase repeat. Numbers run from
// 1. A section always moves whole, so that what it holds stays with its base; and each change
// is one write of the file, so that a program stopped at any moment finds the list as it was
// or as it became, never half renumbered.
class BaseRegistry {
public:
    explicit BaseRegistry(IniFile& programIni);

    int count() const;
    int current() const;
    QList<RegisteredBase> bases() const;
    // Base number n; empty fields when there is none.
    RegisteredBase base(int number) const;

    // Each returns false, changing nothing, when the file could not be written
    // (errorString() says why).
    bool choose(int number);
    bool add(const RegisteredBase& base);
    bool change(int number, const RegisteredBase& base);
    // The bases after it move up by one.
    bool remove(int number);
    // Base `from` takes number `to`; the bases in between shift by one into the gap.
    bool move(int from, int to);

    // The number of the first base, from the top, registered for the folder of path, leaving
    // out base `except`; 0 when none. One folder is one however it is spelt: the paths are
    // compared normalised and without regard to case, as files are found.
    int numberOfFolder(const QString& path, int except = 0) const;
    static bool sameFolder(const QString& a, const QString& b);

    // "База №<m>" with the least m that no description takes.
    QString freeDescription() const;
    // programPath/DataBase<k> with the least k that no base's folder takes.
    QString freeFolder(const QString& programPath) const;

    QString errorString() const;

private:
    IniFile& m_ini;
};

} // namespace vorn
