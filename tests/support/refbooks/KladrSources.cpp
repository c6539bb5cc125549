/*
 * Builds small classifier tables through DbfTable: the constructor creates the file and opens it
 * exclusively, add() fills one row of a bulk append, and commit() finishes the batch.
 * writeSampleKladr runs that sequence for the places and then for the streets. The sample streets
 * refer to the sample places by the leading digits of their codes, so the two lists have to change
 * together.
 */
#include "tests/support/refbooks/KladrSources.h"

using namespace Qt::StringLiterals;

namespace vorn::testing {

KladrSourceWriter::KladrSourceWriter(const QString& folder, File file, Codepage page)
{
    const bool places = file == File::Places;
    // add() sets values by position in this list, so the order matters; STATUS goes last to keep
    // positions 0 to 6 the same in both files.
    QList<DbfField> fields{{u"NAME"_s, 'C', 40, 0},  {u"SOCR"_s, 'C', 10, 0},
                           {u"CODE"_s, 'C', places ? 13 : 17, 0},
                           {u"INDEX"_s, 'C', 6, 0},  {u"GNINMB"_s, 'C', 4, 0},
                           {u"UNO"_s, 'C', 4, 0},    {u"OCATD"_s, 'C', 11, 0}};
    if (places)
        fields.append({u"STATUS"_s, 'C', 1, 0});
    const QString name = places ? u"KLADR.DBF"_s : u"STREET.DBF"_s;
    DbfTable::create(folder, name, fields, page == Codepage::Cp866 ? 0x26 : 0xC9);
    m_table.open(folder, name, DbfTable::Access::Exclusive);
    // The batch works on m_table, which must be open by now; being declared after the table, it is
    // also destroyed before it.
    m_batch = std::make_unique<DbfTable::BulkAppend>(m_table);
}

KladrSourceWriter::~KladrSourceWriter() = default;

void KladrSourceWriter::add(const KladrEntry& entry)
{
    m_batch->newRow();
    m_batch->setValue(0, entry.name);
    m_batch->setValue(1, entry.socr);
    m_batch->setValue(2, entry.code);
    m_batch->setValue(3, entry.index);
    // GNINMB and OCATD get the same value in every row, whatever its region; UNO (5) and STATUS
    // (7) are not set.
    m_batch->setValue(4, u"0274"_s);
    m_batch->setValue(6, u"80401000000"_s);
}

void KladrSourceWriter::commit()
{
    m_batch->commit();
}

// Codes read as 2+3+3+3+2 digits: 0200000100200 is region 02, no district (000), city 001,
// locality 002 and a final 00. The rows marked outdated end in another pair, 51 or 99.
QList<KladrEntry> samplePlaces()
{
    return {
        {u"Башкортостан"_s, u"Респ"_s, u"0200000000000"_s, u""_s},
        {u"Уфа"_s, u"г"_s, u"0200000100000"_s, u"450000"_s},
        {u"Нагаево"_s, u"с"_s, u"0200000100200"_s, u"450521"_s},
        {u"Уфа"_s, u"г"_s, u"0200000100051"_s, u"450001"_s},         // outdated
        {u"Прибельский"_s, u"п"_s, u"0200000000100"_s, u"452222"_s}, // directly in the region
        {u"Белорецкий"_s, u"р-н"_s, u"0201100000000"_s, u""_s},
        {u"Белорецк"_s, u"г"_s, u"0201100100000"_s, u"453500"_s},
        {u"Ломовка"_s, u"д"_s, u"0201100100300"_s, u"453501"_s},      // in the district's city
        {u"Абзаково"_s, u"с"_s, u"0201100000100"_s, u"453565"_s},     // directly in the district
        {u"Архангельский"_s, u"р-н"_s, u"0200500000099"_s, u""_s},    // outdated
        {u"Московская"_s, u"обл"_s, u"5000000000000"_s, u""_s},
        {u"Балашиха"_s, u"г"_s, u"5000000100000"_s, u"143900"_s},
        {u"Москва"_s, u"г"_s, u"7700000000000"_s, u""_s},
        {u"Зеленоград"_s, u"г"_s, u"7700000200000"_s, u"124460"_s},
    };
}

// The first 11 digits are those of the place, then come four for the street and the final pair:
// 02000001002000100 is street 0001 of the place 02000001002, Нагаево.
QList<KladrEntry> sampleStreets()
{
    return {
        {u"Ленина"_s, u"ул"_s, u"02000001000000100"_s, u"450077"_s},
        {u"Октября"_s, u"пр-кт"_s, u"02000001000000200"_s, u""_s},
        {u"Старая"_s, u"ул"_s, u"02000001000000151"_s, u"450078"_s}, // outdated
        {u"Школьная"_s, u"ул"_s, u"02000001002000100"_s, u"450521"_s},
        {u"Региональная"_s, u"ул"_s, u"02000000000000100"_s, u""_s},  // attached to the region
        {u"Точисского"_s, u"ул"_s, u"02011001000000100"_s, u"453500"_s},
        {u"Лесная"_s, u"ул"_s, u"02011001003000100"_s, u"453501"_s},
        {u"Горная"_s, u"ул"_s, u"02011000001000100"_s, u"453565"_s},
        {u"Тверская"_s, u"ул"_s, u"77000000000000100"_s, u"125009"_s},
        {u"Арбат"_s, u"ул"_s, u"77000000000000200"_s, u"119002"_s},
        {u"Садовая"_s, u"ул"_s, u"50000001000000100"_s, u"143900"_s},
    };
}

void writeSampleKladr(const QString& folder, Codepage page)
{
    KladrSourceWriter places(folder, KladrSourceWriter::File::Places, page);
    for (const KladrEntry& entry : samplePlaces())
        places.add(entry);
    places.commit();
    KladrSourceWriter streets(folder, KladrSourceWriter::File::Streets, page);
    for (const KladrEntry& entry : sampleStreets())
        streets.add(entry);
    streets.commit();
}

} // namespace vorn::testing
