/*
 * Settles whose employer details a load brings in before anything is written, and puts them into
 * the INI later. The constructor reads the settings, compares the registration number and INN with
 * those in the INI and, when they differ, asks the run; the answer is kept as the owner, which
 * stays empty after a refusal. The caller checks accepted() between construction and write(),
 * since write() returns quietly when there is no owner.
 */
#include "import/TarbelEmployer.h"

#include "foundation/context/EmployerDetails.h"
#include "import/ImportLog.h"
#include "import/PacketEmployer.h"
#include "import/TarbelFiles.h"
#include "import/TarbelPersons.h"
#include "platform/ini/IniFile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QString detail(const QList<std::pair<QString, QString>>& details, const QString& key)
{
    for (const auto& [known, value] : details) {
        if (known == key)
            return value;
    }
    return {};
}

// Case is ignored here, unlike in detail(): a key given in another spelling still counts as given,
// so it is not reported as cleared.
bool carries(const QList<std::pair<QString, QString>>& details, const QString& key)
{
    return std::any_of(details.begin(), details.end(),
                       [&key](const auto& detail) { return detail.first.compare(key, Qt::CaseInsensitive) == 0; });
}

// The former employer's keys that taking another one whole removes: every one holding a value,
// a default one too, since the user is to see what the base no longer says of its own.
QStringList keysToClear(const IniFile& ini, const QList<std::pair<QString, QString>>& details)
{
    QStringList keys;
    for (const QString& key : employerKeys())
        if (!carries(details, key) && !ini.readString(kRekvizSection, key, {}).isEmpty())
            keys << key;
    return keys;
}

} // namespace

TarbelEmployerDetails::TarbelEmployerDetails(const TarbelRun& run)
    : m_run(run)
    , m_taken(run.employerDetails != nullptr)
{
    if (!m_taken)
        return;
    m_details = tarbelEmployerDetails(readTarbelSettings(run.folder));
    const PacketEmployer theirs{detail(m_details, u"Reg_num"_s), detail(m_details, u"INN"_s)};
    // With no callback to ask, differing details are handled as those of the base's own employer,
    // and write() then lists nothing as cleared.
    if (!theirs.differsFrom(*run.employerDetails) || !run.takesAnotherEmployer) {
        m_owner = DetailsOwner::BaseEmployer;
        return;
    }
    const bool accepted = run.takesAnotherEmployer(theirs);
    run.log.append((accepted ? u"Предупреждение. "_s : u"Информация. "_s) + u"Данные другого страхователя "_s
                       + theirs.described() + (accepted ? u" загружены"_s : u" не загружены"_s)
                       + u" по выбору пользователя."_s,
                   {});
    if (accepted)
        m_owner = DetailsOwner::AnotherEmployer;
}

void TarbelEmployerDetails::write()
{
    if (!m_taken || !m_owner)
        return;
    IniFile& ini = *m_run.employerDetails;
    // Collected before writeInto() changes the INI, because the former values are read from it;
    // the log line waits until the write has succeeded.
    const QStringList cleared = *m_owner == DetailsOwner::AnotherEmployer ? keysToClear(ini, m_details) : QStringList();
    EmployerDetailsUpdate update(m_details, *m_owner);
    if (!update.writeInto(ini))
        throw TarbelFileError(u"Не удалось записать реквизиты предприятия:\r"_s + ini.errorString());
    if (!cleared.isEmpty())
        m_run.log.append(u"Информация. Реквизиты прежнего страхователя, которых нет в TARBEL.INI, очищены: "_s
                             + cleared.join(u", "_s) + u'.',
                         {});
}

} // namespace vorn
