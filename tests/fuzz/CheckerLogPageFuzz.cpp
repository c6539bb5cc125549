// Any page, read as UTF-8 or byte for byte, is measured in one pass and its depth counted
// no further than asked: the check before the rich-text engine can itself never hold the
// window.
#include "export2010/CheckerLogPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using vorn::CheckerLogPage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& page : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const int full = CheckerLogPage::nestingDepth(page, 1 << 30);
        // Each tag opens one element at most: the count stops just past the limit.
        for (const int limit : {0, 3, 20})
            if (CheckerLogPage::nestingDepth(page, limit) != std::min(full, limit + 1))
                std::abort();
        if (CheckerLogPage::refusal(page.size(), page).isEmpty() != (full <= CheckerLogPage::kMaxDepth))
            std::abort();
    }
    return 0;
}
