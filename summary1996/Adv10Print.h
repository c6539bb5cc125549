#pragma once

namespace vorn {

class IniFile;
class Report;

// The employer's memos of the ADV-10 template, from [Rekviz] of the base INI: the sheet list
// and the packet print fill the same ones.
void addAdv10Memos(Report& report, const IniFile& databaseIni);

} // namespace vorn
