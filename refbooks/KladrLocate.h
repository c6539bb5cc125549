#pragma once

#include <QString>

namespace vorn {

class Dataset;

// Puts a list of address entries on the first row whose name begins with the text, without
// regard to case; when none does the cursor stays. The lists are sorted by name, but not
// always (the stored order of the regions), so the rows are looked at in turn.
bool locateByName(Dataset& rows, const QString& text);

} // namespace vorn
