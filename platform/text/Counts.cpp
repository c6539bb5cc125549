/*
 * Chooses the noun form that agrees with a count and joins the two with a blank.
 */
#include "platform/text/Counts.h"

namespace vorn {

QStringView nounAfter(qint64 count, const CountedNoun& noun)
{
    const qint64 lastTwo = (count < 0 ? -count : count) % 100;
    const qint64 last = lastTwo % 10;
    // Tested before the last digit, or 11 would take the form of 1 and 12 that of 2.
    if (lastTwo >= 11 && lastTwo <= 14)
        return noun.many;
    if (last == 1)
        return noun.one;
    if (last >= 2 && last <= 4)
        return noun.few;
    return noun.many;
}

QString counted(qint64 count, const CountedNoun& noun)
{
    QString text = QString::number(count);
    text += u' ';
    text += nounAfter(count, noun);
    return text;
}

} // namespace vorn
