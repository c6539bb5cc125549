#include "import/TarbelEmployer.h"

#include "import/ImportLog.h"
#include "import/PacketEmployer.h"
#include "import/TarbelFiles.h"
#include "import/TarbelPersons.h"
#include "platform/ini/IniFile.h"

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

} // namespace

TarbelEmployerDetails::TarbelEmployerDetails(const TarbelRun& run)
    : m_run(run)
    , m_taken(run.employerDetails != nullptr)
{
    if (!m_taken)
        return;
    m_details = tarbelEmployerDetails(readTarbelSettings(run.folder));
    const PacketEmployer theirs{detail(m_details, u"Reg_num"_s), detail(m_details, u"INN"_s)};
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
    EmployerDetailsUpdate update(m_details, *m_owner);
    if (!update.writeInto(ini))
        throw TarbelFileError(u"Не удалось записать реквизиты предприятия:\r"_s + ini.errorString());
    if (const QString cleared = update.clearedLine(u"TARBEL.INI"_s); !cleared.isEmpty())
        m_run.log.append(cleared, {});
}

} // namespace vorn
