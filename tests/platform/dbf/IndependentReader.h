#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::test {

// A dBase III/IV file read straight from the published layout, sharing no code with the
// engine, to check what the engine writes: 32-byte header, 32-byte field descriptors up
// to 0x0D, fixed-length records starting with a blank or '*', then 0x1A.
struct ForeignTable
{
    struct Field { std::string name; char type; int length; int decimals; };
    struct Record { bool deleted; std::vector<std::string> values; };

    int version = 0;
    int year = 0, month = 0, day = 0;
    uint32_t count = 0;
    int headerLength = 0;
    int recordLength = 0;
    int productionIndex = 0;
    int languageDriver = 0;
    std::vector<Field> fields;
    std::vector<Record> records;
    bool endMarker = false;
    std::string problem; // empty when the file follows the layout
};

ForeignTable readForeignTable(const std::string& path);

// Writes a table byte by byte from the layout: used to make foreign files (memo fields,
// odd drivers) that the engine itself would never write.
void writeForeignTable(const std::string& path, int version, int languageDriver,
                       const std::vector<ForeignTable::Field>& fields,
                       const std::vector<std::string>& records /* without the flag */);

} // namespace vorn::test
