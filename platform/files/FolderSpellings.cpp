#include "platform/files/FolderSpellings.h"

#include "platform/files/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace vorn {

FolderSpellings::FolderSpellings(const QString& folder)
    : m_folder(folder)
{
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        m_spellings[entry.toCaseFolded()].append(entry);
}

QString FolderSpellings::find(const QString& name) const
{
    const auto found = m_spellings.constFind(name.toCaseFolded());
    if (found != m_spellings.cend() && !found->isEmpty())
        return joinPath(m_folder, found->contains(name) ? name : found->constFirst());
    const QString exact = joinPath(m_folder, name);
    return QFileInfo::exists(exact) ? exact : QString();
}

void FolderSpellings::add(const QString& name)
{
    QStringList& spellings = m_spellings[name.toCaseFolded()];
    if (!spellings.contains(name)) {
        spellings.append(name);
        std::sort(spellings.begin(), spellings.end());
    }
}

void FolderSpellings::remove(const QString& name)
{
    const auto found = m_spellings.find(name.toCaseFolded());
    if (found != m_spellings.end())
        found->removeAll(name);
}

} // namespace vorn
