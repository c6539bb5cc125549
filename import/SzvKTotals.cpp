#include "import/SzvKTotals.h"

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfValues.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The first part of the length its field of the table cannot hold, told as the value and the
// field; none when every part fits.
std::optional<QString> misfit(const DbfTable& table, const ServiceLength& length)
{
    const std::pair<QStringView, int> parts[] = {
        {u"s_y", length.years}, {u"s_m", length.months}, {u"s_d", length.days}};
    for (const auto& [name, value] : parts) {
        const int index = table.fieldIndex(name);
        // A table without the field fails at the write with its own error.
        if (index >= 0 && !dbfvalue::fits(table.field(index), value))
            return u"значение %1 не помещается в поле %2"_s.arg(value).arg(name);
    }
    return std::nullopt;
}

} // namespace

QString szvKTotalsMisfit(const ServiceTotals& totals, const DbfTable& header, const DbfTable& byCode)
{
    if (const std::optional<QString> total = misfit(header, totals.total))
        return u"Общий стаж: "_s + *total;
    for (const PreferenceTotal& preference : totals.preferences) {
        if (const std::optional<QString> byItsCode = misfit(byCode, preference.length))
            return u"Стаж по коду "_s + preference.code + u": "_s + *byItsCode;
    }
    return {};
}

} // namespace vorn
