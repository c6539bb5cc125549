#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vorn {

// The entries of one folder by their names without regard to case, listed once: a run that
// looks up many names there (a packet run writing a thousand files) pays one listing, not one
// per name. The run adds and removes the names it writes and deletes; a name spelt exactly as
// asked is also looked for on disk, so a file another program made meanwhile is not missed.
class FolderSpellings {
public:
    explicit FolderSpellings(const QString& folder);

    const QString& folder() const { return m_folder; }
    // The path of the entry spelt like `name`, as findExisting gives it: the exact spelling
    // first, else the first other in name order; empty when there is none.
    QString find(const QString& name) const;
    void add(const QString& name);
    void remove(const QString& name);

private:
    QString m_folder;
    QHash<QString, QStringList> m_spellings; // by case-folded name, in name order
};

} // namespace vorn
