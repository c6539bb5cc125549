#include "persons/DeletePerson.h"

#include "persons/PersonDeletion.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

using namespace Qt::StringLiterals;

namespace vorn {

void Udalit_anketu(Dataset& persons, BusyPanel& busy)
{
    if (persons.isEmpty())
        return;
    if (!confirm(u"Вы действительно хотите\rудалить анкетные данные сотрудника\r"
                 u"со всеми введенными на них документами?"_s))
        return;
    {
        const BusyScope shown(busy);
        deletePersonWithDocuments(persons, programContext().databasePath());
    }
    warn(u"Анкетные данные сотрудника\rсо всеми введенными на него документами\rбыли успешно удалены."_s);
}

} // namespace vorn
