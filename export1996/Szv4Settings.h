#pragma once

#include <QDate>
#include <QString>

namespace vorn {

class IniFile;

// The settings of the last SZV-4 forming, [Szv4_vygr] of the base INI, as the window's fields
// showed them: the ADV-11 composition reads them back to select the same forms.
struct Szv4ExportSettings {
    QString vidVygr;   // "ПОЛНЫМ СПИСКОМ" or "ТОЛЬКО ОТМЕЧЕННЫХ"
    int nomPach = 0;   // the start number
    QString sort;      // the text of "Сортировка по:"
    int kolVPach = 0;  // documents per packet
    bool checkOtdel = false;
    QDate dForm;       // the formation date
    QString period;    // the year's text
    QString kategor;   // "ВСЕ" or a category
    QString dopTarif;  // "ВСЕ" or an additional tariff
    QString tipPach;   // "ПОЛНЫЕ" or "МЕЖРАСЧЕТНЫЕ"
    QString tipSved;   // "ИСХД" or "ПЕНС"
    QString vidKor;    // "НЕТ", "КОРР" or "ОТМН"; never empty

    // False when the INI could not be written.
    [[nodiscard]] bool write(IniFile& databaseIni) const;
};

} // namespace vorn
