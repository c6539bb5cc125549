#pragma once

namespace vorn {

class IniFile;
class Report;

// Fills the memos of a loaded forms template (Szv-6-1.fr3, Szv-6-2.fr3, Szv-6-2p.fr3,
// spv-1.fr3, and the inventory Adv-6-2.fr3) that every print of them shares: the employer and
// its signers from [Rekviz] of the database INI, each added as a new line, and the "1" of
// memo59 when [Memory] Szv_dolgn of the program INI asks for the position lines.
void addFormMemos(Report& report, const IniFile& programIni, const IniFile& databaseIni);

// The employer memos alone, as ADV-6-3 carries them.
void addEmployerMemos(Report& report, const IniFile& databaseIni);

// The memos of the printed lists of forms: the employer's registration number (memo15), name
// (memo12) and signers (memo95, memo96, memo18, memo19).
void addListMemos(Report& report, const IniFile& databaseIni);

} // namespace vorn
