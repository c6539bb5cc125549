#pragma once

#include "platform/data/MemDataset.h"
#include "platform/sql/SqlQuery.h"
#include "summary1996/Adv11Sheet.h"

#include <QString>
#include <array>

class QWidget;

namespace vorn {

class IniFile;
class Report;
struct Adv11StatedSheet;

// The memos of the ADV-11 template: the employer's details from [Rekviz] of the base INI and
// the date of the print (the sheet's filling date, or the packet's date).
void addAdv11Memos(Report& report, const IniFile& databaseIni, const QString& date);

// The rows adv-11.fr3 reads of one sheet as its packet states it: frxDBDataset2 the header row,
// frxDBDataset3 to frxDBDataset5 the start debts, payments and end debts by period, a section
// without rows as one blank row.
class Adv11PrintRows {
public:
    Adv11PrintRows();
    // Without a sheet nothing is printed but blank sections. Throws DatasetError.
    void open(const QString& baseFolder, int year, const Adv11StatedSheet* sheet);
    void bind(Report& report);

private:
    MemDataset m_header;
    std::array<MemDataset, 3> m_sections;
    std::array<SqlQuery, 3> m_blanks;
    std::array<Dataset*, 3> m_bound{};
};

// Prints the ADV-11 sheet of a year of the type as it is stored, through adv-11.fr3, with its
// memos as addAdv11Memos fills them.
void printAdv11(const QString& baseFolder, int year, Adv11SheetType type, const QString& fillingDate,
                QWidget* parent);

} // namespace vorn
