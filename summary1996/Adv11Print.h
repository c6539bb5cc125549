#pragma once

#include "platform/sql/SqlQuery.h"

#include <QString>
#include <array>

class QWidget;

namespace vorn {

class IniFile;
class Report;

// The memos of the ADV-11 template: the employer's details from [Rekviz] of the base INI and
// the date of the print (the sheet's filling date, or the packet's date).
void addAdv11Memos(Report& report, const IniFile& databaseIni, const QString& date);

// The rows adv-11.fr3 reads of a year's sheet as stored: frxDBDataset2 the header row (the
// year's sheet, then its interim sheet when both are asked for), frxDBDataset3 to
// frxDBDataset5 the non-zero start debts, payments and end debts by period, a section without
// rows as one blank row.
class Adv11PrintRows {
public:
    enum class Sheets { YearsOnly, WithInterim };
    // Throws DatasetError.
    void open(const QString& baseFolder, int year, Sheets sheets);
    void bind(Report& report);

private:
    std::array<SqlQuery, 4> m_queries;
};

// Prints the ADV-11 sheet of a year as it is stored, through adv-11.fr3: the year's header row and
// the non-zero start debts, payments and end debts by period, a section without rows printed
// as one blank row; its memos as addAdv11Memos fills them.
void printAdv11(const QString& baseFolder, int year, const QString& fillingDate, QWidget* parent);

} // namespace vorn
