#pragma once

#include <QString>
#include <QStringView>

namespace vorn {

// The three forms a Russian noun takes after a count: after 1 (форма), after 2 to 4 (формы)
// and after 5 to 20 or none (форм); the last two digits decide, as 21 форма, 111 форм.
struct CountedNoun {
    QStringView one;
    QStringView few;
    QStringView many;
};

inline constexpr CountedNoun kFormsNoun{u"форма", u"формы", u"форм"};

// The form of the noun that follows the count.
QStringView nounAfter(qint64 count, const CountedNoun& noun);

// The count and its noun: "1 форма", "2 формы", "5 форм".
QString counted(qint64 count, const CountedNoun& noun);

} // namespace vorn
