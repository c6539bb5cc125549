#pragma once

#include "refbooks/KladrRegionSets.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

// The bookkeeping of one run that writes the ready sets of the address tables: the sets whose
// folders are there, those whose folders are missing, the sets written so far, and what the
// user is told of them.
class KladrSetsRun {
public:
    struct Target {
        KladrRegionSet set;
        QString folder;
    };

    explicit KladrSetsRun(const QString& programPath);

    // The sets whose folders are there, in the order of kladrRegionSets().
    const QList<Target>& targets() const { return m_targets; }
    void written(const Target& target) { m_written << target.set.folder; }
    bool wroteAny() const { return !m_written.isEmpty(); }

    // What the window shows while the set of targets()[index] is written.
    QString progressText(qsizetype index) const;
    // The sets left out for want of their folders; empty when every folder is there.
    QString missingMessage() const;
    // The set that failed, for a reason (empty when the user was told it already), and the
    // sets written before it.
    QString failureMessage(const Target& failed, const QString& reason) const;

private:
    QString m_setsFolder;
    QList<Target> m_targets;
    QStringList m_missing;
    QStringList m_written;
};

} // namespace vorn
