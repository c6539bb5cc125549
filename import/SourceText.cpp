/*
 * Cleans field texts read from a source and records their flaws. SourceTexts::take() removes
 * control characters first and tests the rest against Windows-1251, and note() keeps the remarks
 * until takeRemarks() empties the list.
 */
#include "import/SourceText.h"

#include "platform/text/Codepage.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool separatesWords(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

} // namespace

QString TextRemark::text() const
{
    switch (flaw) {
    case TextFlaw::ControlCharacters:
        return u"Поле "_s + field + u": управляющие символы удалены."_s;
    case TextFlaw::Unstorable:
        return u"Поле "_s + field + u": есть символы, которых нет в кодировке Windows-1251, в базе они станут "
                                    u"знаками «?»; возможно, файл записан в другой кодировке."_s;
    }
    return {};
}

QString withoutControlCharacters(QStringView text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (!isControl(text[i])) {
            clean += text[i++];
            continue;
        }
        // A run is judged as a whole: a tab with a 0x01 between "a" and "b" gives "a b", the 0x01
        // alone gives "ab".
        bool separates = false;
        qsizetype end = i;
        for (; end < text.size() && isControl(text[end]); ++end)
            separates = separates || separatesWords(text[end]);
        // Looks at the cleaned text on the left, so no blank is put at the beginning or end, or
        // beside an existing one.
        const bool betweenWords = !clean.isEmpty() && clean.back() != u' ' && end < text.size() && text[end] != u' ';
        if (separates && betweenWords)
            clean += u' ';
        i = end;
    }
    return clean;
}

QString SourceTexts::take(qint64 record, const QString& field, QString text)
{
    if (std::any_of(text.cbegin(), text.cend(), isControl)) {
        text = withoutControlCharacters(text);
        note({record, field, TextFlaw::ControlCharacters});
    }
    // Such characters are only reported; they stay in the returned text.
    if (!isEncodable(text, Codepage::Cp1251))
        note({record, field, TextFlaw::Unstorable});
    return text;
}

void SourceTexts::note(TextRemark remark)
{
    // A field is read more than once for a record, and its record's remarks are the last ones.
    for (auto it = m_remarks.crbegin(); it != m_remarks.crend() && it->record == remark.record; ++it) {
        if (*it == remark)
            return;
    }
    m_remarks.append(std::move(remark));
}

} // namespace vorn
