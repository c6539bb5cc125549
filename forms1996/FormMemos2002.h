#pragma once

#include <QString>

namespace vorn {

class IniFile;
class Report;

// The templates of the forms of 2001–2009: SZV-4-1 (a form with preferential periods),
// SZV-4-2 (a form without them) and SZV-3.
enum class Form2002Template { Szv41, Szv42, Szv3 };

// The template file of the report folder.
QString templateFile(Form2002Template form);

// Fills the memos of a loaded template that every print of it shares: the employer and its
// signers from [Rekviz] of the database INI, each added as a new line, and, on SZV-4-1 and
// SZV-3, the "1" of memo59 when [Memory] Szv_dolgn of the program INI asks for the position
// lines.
void addForm2002Memos(Report& report, Form2002Template form, const IniFile& programIni, const IniFile& databaseIni);

} // namespace vorn
