/*
 * Applies the employer details of a packet to the database INI inside a single edit. When they
 * belong to another employer, the former one's leftover keys are removed first, and those that
 * held more than a default are noted. clearedLine() turns that note into a log sentence, so it has
 * something to say only after a successful writeInto().
 */
#include "import/EmployerDetailsUpdate.h"

#include "foundation/context/EmployerDetails.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {

EmployerDetailsUpdate::EmployerDetailsUpdate(QList<std::pair<QString, QString>> carried, DetailsOwner owner)
    : m_carried(std::move(carried))
    , m_owner(owner)
{
}

bool EmployerDetailsUpdate::writeInto(IniFile& databaseIni)
{
    const auto carries = [this](const QString& key) {
        return std::ranges::any_of(m_carried, [&key](const auto& detail) {
            return detail.first.compare(key, Qt::CaseInsensitive) == 0;
        });
    };
    const bool written = databaseIni.edit([&](IniDocument& document) {
        // Starts afresh on each run, so that a second write does not report the first one's keys.
        m_cleared.clear();
        if (m_owner == DetailsOwner::AnotherEmployer) {
            for (const QString& key : employerKeys()) {
                const std::optional<QString> former = document.value(kRekvizSection, key);
                // A carried key, matched without regard to case, is not removed because
                // setEmployerDetails() sets it below.
                if (!former || carries(key))
                    continue;
                // A key that read as its default loses nothing worth naming.
                if (*former != employerKeyDefault(key))
                    m_cleared << key;
                document.removeKey(kRekvizSection, key);
            }
        }
        setEmployerDetails(document, m_carried);
    });
    // Keys noted during a failed edit are still in the file and must not be reported as cleared.
    if (!written)
        m_cleared.clear();
    return written;
}

QString EmployerDetailsUpdate::clearedLine(const QString& source) const
{
    if (m_cleared.isEmpty())
        return {};
    return u"Информация. Реквизиты прежнего страхователя, которых нет в "_s + source + u", очищены: "_s
           + m_cleared.join(u", "_s) + u'.';
}

} // namespace vorn
