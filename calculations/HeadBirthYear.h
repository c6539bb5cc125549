#pragma once

#include <QString>
#include <optional>

namespace vorn {

class Dataset;

// The birth year of the head of a farm that line 110 of an RSV-2 calculation was computed
// with. The year's rates depend on it and the [Rekviz] key can change after the calculation,
// so the calculation keeps it (rsv2.dbf year_birth): its print and packet tell the year whose
// rates the line holds. Nothing when the calculation keeps none: line 110 never computed
// here, or a table whose structure is not updated yet.
std::optional<qint64> keptHeadBirthYear(const Dataset& calculation);

// The year a print or packet of the calculation tells: the kept one, else `keyText`, the
// [Rekviz] key's text.
QString toldHeadBirthYear(const Dataset& calculation, const QString& keyText);

// Keeps it with the calculation's row in edit; a table without the field keeps nothing.
void keepHeadBirthYear(Dataset& calculation, std::optional<qint64> year);

} // namespace vorn
