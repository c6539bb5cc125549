#include "refbooks/KladrSetsRun.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A box naming every one of 89 sets would not fit the screen.
constexpr qsizetype kNamed = 3;

// "A, B, C и ещё 5": the first few names and how many more.
QString fewOf(const QStringList& names)
{
    QString text = names.first(std::min(kNamed, names.size())).join(u", "_s);
    if (names.size() > kNamed)
        text += u" и ещё %1"_s.arg(names.size() - kNamed);
    return text;
}

} // namespace

KladrSetsRun::KladrSetsRun(const QString& programPath)
    : m_setsFolder(regionSetsFolder(programPath))
{
    for (const KladrRegionSet& set : kladrRegionSets()) {
        if (const QString folder = regionSetFolder(programPath, set); !folder.isEmpty())
            m_targets.append({set, folder});
        else
            m_missing << set.folder;
    }
}

QString KladrSetsRun::progressText(qsizetype index) const
{
    // The folder's own name: a whole path would not fit the window.
    const QString folder = QFileInfo(m_targets.at(index).folder).fileName();
    return u"Набор %1 из %2: %3"_s.arg(index + 1).arg(m_targets.size()).arg(folder);
}

QString KladrSetsRun::missingMessage() const
{
    if (m_missing.isEmpty())
        return {};
    return u"Нет каталогов, их наборы не записаны (%1):\r%2.\rКаталоги наборов должны быть в %3"_s.arg(m_missing.size())
        .arg(fewOf(m_missing), m_setsFolder);
}

QString KladrSetsRun::failureMessage(const Target& failed, const QString& reason) const
{
    QString text = reason.isEmpty() ? QString() : reason + u'\r';
    text += u"Набор %1 не записан.\r"_s.arg(failed.set.folder);
    if (m_written.isEmpty())
        return text + u"Не записан ни один набор."_s;
    return text + u"Записаны наборы (%1): %2."_s.arg(m_written.size()).arg(fewOf(m_written));
}

} // namespace vorn
