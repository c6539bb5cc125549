#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace vorn {

// Ch repeated before S up to Len characters; S is never cut.
QString PadL(const QString& s, QChar ch, int len);
// S followed by Ch up to Len characters; S is never cut.
QString PadR(const QString& s, QChar ch, int len);
// 1-based position of the last occurrence of sub in s (occurrences may overlap), 0 when none.
int PosEnd(const QString& sub, const QString& s);

// Capitals as the program stores them: every letter of the text upper-cased, ё as Ё,
// one character for one character.
QString upperRu(const QString& s);

// Ё and ё read as Е and е, as a Russian reader takes a name written either way.
QString yoAsYe(const QString& s);

// The text cut or padded with blanks on the right to exactly len characters, as a
// fixed-width field or key part holds it.
QString fitRight(const QString& s, int len);

// A list of texts written as UTF-16 literals (tables of names kept compact in the code).
QStringList textList(std::initializer_list<const char16_t*> texts);

} // namespace vorn
