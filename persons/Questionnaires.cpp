#include "persons/Questionnaires.h"

#include "platform/text/Dates.h"

namespace vorn {

int Questionnaire::birthYear() const
{
    return (isBlankDate(d_birth) ? zeroDate() : d_birth).year();
}

} // namespace vorn
