#pragma once

#include <QString>

namespace vorn {

class XmlNode;

// An address block of a packet document as the print records hold it: one text per part.
// The block has no country.
struct PrintAddress {
    QString index;  // 6
    QString region; // 50 each, name and abbreviation
    QString rayon;
    QString gorod;
    QString punkt;
    QString street;
    QString dom; // 20 each, abbreviation with its point and the number
    QString korp;
    QString flat;
};

// Whether the point after the abbreviation of a house, building or flat is always added, as
// the prints do, or only when the abbreviation is not blank and lacks one, as the imports do.
enum class AbbreviationPoint { Always, WhenMissing };

// The parts found below the block; a missing part stays empty.
PrintAddress readPrintAddress(const XmlNode& block, AbbreviationPoint point = AbbreviationPoint::Always);

// The address the block gives as one text, cut to `width`: `НеструктурированныйАдрес/Адрес`,
// or the element's own text as older files write it; empty when the block gives none.
QString unstructuredAddress(const XmlNode& block, int width);

} // namespace vorn
