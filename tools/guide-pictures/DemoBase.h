#pragma once

#include <QString>

namespace vorn {

class IniFile;

// Fills a fresh information base with a small employer of the guide's pictures: its details,
// two departments, three insured persons with their questionnaires and SZV-6 forms of the
// first quarter of 2010, so that the windows show what a user works with.
void fillDemonstrationBase(const QString& databasePath, IniFile& databaseIni);

} // namespace vorn
