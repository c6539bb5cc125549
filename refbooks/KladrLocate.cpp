/*
 * Walks a list from its first row to the first name with the wanted beginning, and goes back to
 * the starting row if there is none.
 */
#include "refbooks/KladrLocate.h"

#include "platform/data/Dataset.h"

namespace vorn {

bool locateByName(Dataset& rows, const QString& text)
{
    if (!rows.isOpen() || rows.isEmpty())
        return false;
    const int name = rows.requireField(QStringLiteral("name"));
    const Dataset::Bookmark start = rows.bookmark();
    {
        // The grid follows only where the search ends.
        const ViewHold hold(rows);
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.value(name).toString().startsWith(text, Qt::CaseInsensitive))
                return true;
    }
    // The hold has ended with the block above, so the view is free to follow this move.
    rows.gotoBookmark(start);
    return false;
}

} // namespace vorn
