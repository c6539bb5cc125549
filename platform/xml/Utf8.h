#pragma once

// Text conversion between the parser's UTF-8 and QString; not used outside the module.

#include <QString>
#include <QStringDecoder>

namespace vorn::xmldetail {

// Unlike QString::fromUtf8 this keeps a U+FEFF at the start: inside a document it is text.
inline QString fromUtf8(const char* text)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text));
}

} // namespace vorn::xmldetail
