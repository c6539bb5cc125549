#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class IniFile;

// "Сформировать ведомость" of the ADV-10 list, after the user's consent and the year check:
// selects the SZV-3 forms of the last SZV-3 export ([Szv3_vygr] of the base INI) again and
// replaces the adv10.dbf rows of the year and quarter by one row per category and additional
// tariff, with the counts of the forms selected and of their packets, and the months' earnings,
// sick-leave pay, headcounts and contributions of 2001 (as the forms' editor computes them) of
// the forms that state each person's quarter now (EarlierQuarters::stands). Returns the message
// that refuses the composition (settings missing, periods that differ, an additional tariff
// without its rate of the year), or nothing when the rows were replaced. The rows are computed
// first: a failure (thrown as DatasetError or DbfError) leaves the old rows. formTaken is called
// after each form read.
std::optional<QString> composeAdv10(const QString& baseFolder, const IniFile& databaseIni, const QString& yearText,
                                    const QString& quarterText, const std::function<void()>& formTaken = {});

} // namespace vorn
