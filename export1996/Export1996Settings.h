#pragma once

#include "export2010/FormRows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class IniFile;

// The settings of the last forming of an export of 1996-2009 forms as the window's fields
// showed them, kept in the base INI: [Szv4_vygr], [Szv3_vygr] and [szv1_vygr]. The ADV-11 and
// ADV-10 sheets read them back to select the same forms. A key a window has no field for is
// not written.
struct Export1996Settings {
    QString vidVygr;                // "ПОЛНЫМ СПИСКОМ" or "ТОЛЬКО ОТМЕЧЕННЫХ"
    int nomPach = 0;                // the start number
    QString sort;                   // the text of "Сортировка по:"
    int kolVPach = 0;               // documents per packet
    bool checkOtdel = false;
    QDate dForm;                    // the formation date
    QString period;                 // the year's text
    std::optional<int> kvartal;     // SZV-1, SZV-3: the quarter
    QString kategor;                // "ВСЕ" or a category
    std::optional<QString> dopTarif; // SZV-3, SZV-4: "ВСЕ" or an additional tariff
    std::optional<QString> tipPach; // SZV-4: "ПОЛНЫЕ" or "МЕЖРАСЧЕТНЫЕ"
    QString tipSved;                // the kind's code; SZV-1 its text
    std::optional<QString> vidKor;  // SZV-4: "НЕТ", "КОРР" or "ОТМН"; never empty

    // Writes the keys in their order; false when the INI could not be written.
    [[nodiscard]] bool write(IniFile& databaseIni, const QString& section) const;
};

// Reading a section back. The order a "Sort" text names; the name order for any other text.
FormOrder formOrderOf(const QString& sort);
// The departments of the section's forming: with "Check_otdel" set, the rows marked in
// otdel.dbf in table order; nothing when it is not set or no row is marked any more, which
// takes every department, as the batch windows do. Throws DatasetError.
std::optional<QList<qint64>> exportedDepartments(const IniFile& databaseIni, const QString& section,
                                                 const QString& baseFolder);

} // namespace vorn
