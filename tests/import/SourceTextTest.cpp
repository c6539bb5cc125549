// The rule by which the texts of every outside source are read.

#include "import/SourceText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::source_text_test {
namespace {

// Control characters go; a run of them holding a tab or a line break between two words leaves
// one blank, so that the words stay apart.
TEST(WithoutControlCharacters, DropsThemKeepingWordsApart)
{
    const std::pair<QString, QString> cases[] = {
        {u"ИВАНОВ ИВАН"_s, u"ИВАНОВ ИВАН"_s},
        {u"ИВАНОВ\tИВАН"_s, u"ИВАНОВ ИВАН"_s},
        {u"ул. Ленина,\r\nд.1"_s, u"ул. Ленина, д.1"_s},
        {u"ИВАНОВ\x0bИВАН\x0cИВАНОВИЧ"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s},
        {u"ИВАНОВ\x01\tИВАН"_s, u"ИВАНОВ ИВАН"_s},
        {u"ИВАНОВ \tИВАН"_s, u"ИВАНОВ ИВАН"_s},
        {u"ИВАНОВ\t ИВАН"_s, u"ИВАНОВ ИВАН"_s},
        {u"\tИВАНОВ\r\n"_s, u"ИВАНОВ"_s},
        {u"ИВА\x01НОВ"_s, u"ИВАНОВ"_s},
        {u"ИВАН\x7fОВ"_s, u"ИВАНОВ"_s},
        {u"ИВАНОВ\x1b[0m"_s, u"ИВАНОВ[0m"_s},
        {QStringView(u"\x00\x1f\x7f", 3).toString(), QString()},
        {QString(), QString()},
    };
    for (const auto& [text, clean] : cases)
        EXPECT_EQ(withoutControlCharacters(text), clean) << text.toStdString();
}

} // namespace
} // namespace vorn::test::source_text_test
