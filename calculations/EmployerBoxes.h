#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace vorn {

class Dataset;
class IniFile;
class Report;

// The fund's calculation forms printed on their paper layouts.
enum class CalculationForm { Rsv1, Rsv2, Rv3 };

// A value for a named text box of a calculation template, added as a new line after the
// box's text (a box that is empty in the template then shows just the value).
struct BoxValue {
    QString memo;
    QString value;
    friend bool operator==(const BoxValue&, const BoxValue&) = default;
};

// The employer's details from [Rekviz] of the database INI, one character per box, and
// `today` whole and digit by digit in the date boxes. A key written "only when set" gives no
// boxes while empty, so that they keep the template's text. The head's birth year of an
// RSV-2 is the one its calculation keeps (`calculation`, see HeadBirthYear.h), the key's
// only when it keeps none.
QList<BoxValue> employerBoxes(CalculationForm form, const IniFile& databaseIni, const QDate& today,
                              const Dataset* calculation = nullptr);

void addEmployerBoxes(Report& report, CalculationForm form, const IniFile& databaseIni, const QDate& today,
                      const Dataset* calculation = nullptr);

} // namespace vorn
