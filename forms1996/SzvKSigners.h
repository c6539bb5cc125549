#pragma once

namespace vorn {

// A memo of the SZV-K form that names a signer, with the [Rekviz] key of its text.
struct SzvKSignerMemo {
    const char16_t* memo;
    const char16_t* key;
};

// The signers of the SZV-K form, the same whether it is printed from its list, its export or
// its packet file.
inline constexpr SzvKSignerMemo kSzvKSignerMemos[] = {
    {u"memo89", u"Ruk1_dol"}, {u"memo92", u"Ruk1_fio"}, {u"memo75", u"Ruk1_2_dol"}, {u"memo76", u"Ruk1_2_fio"}};

} // namespace vorn
