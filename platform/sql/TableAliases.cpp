#include "platform/sql/TableAliases.h"

#include <QSet>
#include <QStringList>

namespace vorn {
namespace {

struct Token {
    enum class Kind { Word, Quoted, Symbol, Other };
    Kind kind = Kind::Other;
    QString text;

    bool isWord(QStringView word) const
    {
        return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isName() const { return kind == Kind::Quoted || kind == Kind::Word; }
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Just enough of SQL's lexical rules to find names: literals and comments are skipped.
QList<Token> tokenize(const QString& sql)
{
    QList<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            QString text;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            tokens.append({c == u'\'' ? Token::Kind::Other : Token::Kind::Quoted, text});
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            const QString word = sql.mid(start, i - start);
            tokens.append({word.front().isDigit() ? Token::Kind::Other : Token::Kind::Word, word});
        } else {
            tokens.append({Token::Kind::Symbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

// Words that end a table item instead of naming its alias.
bool endsItem(const Token& token)
{
    static const QSet<QString> words = {
        QStringLiteral("where"), QStringLiteral("order"), QStringLiteral("group"),
        QStringLiteral("having"), QStringLiteral("union"), QStringLiteral("except"),
        QStringLiteral("intersect"), QStringLiteral("limit"), QStringLiteral("join"),
        QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"),
        QStringLiteral("full"), QStringLiteral("cross"), QStringLiteral("natural"),
        QStringLiteral("outer"), QStringLiteral("on"), QStringLiteral("using"),
        QStringLiteral("window"), QStringLiteral("indexed"), QStringLiteral("not"),
    };
    return token.kind == Token::Kind::Word && words.contains(token.text.toLower());
}

} // namespace

QHash<QString, QString> tableAliases(const QString& sql)
{
    QHash<QString, QString> aliases;
    const QList<Token> tokens = tokenize(sql);
    const qsizetype n = tokens.size();
    for (qsizetype i = 0; i < n; ++i) {
        const bool list = tokens[i].isWord(u"from");
        if (!list && !tokens[i].isWord(u"join"))
            continue;
        qsizetype j = i + 1;
        while (j < n && tokens[j].isName() && !endsItem(tokens[j])) {
            QString table = tokens[j++].text;
            if (j + 1 < n && tokens[j].text == u"." && tokens[j + 1].isName())
                table = tokens[(j += 2) - 1].text; // schema.table
            if (j < n && tokens[j].isWord(u"as"))
                ++j;
            QString alias = table;
            if (j < n && tokens[j].isName() && !endsItem(tokens[j]))
                alias = tokens[j++].text;
            if (const QString key = table.toLower(); !aliases.contains(key))
                aliases.insert(key, alias);
            if (!list || j >= n || tokens[j].text != u",")
                break;
            ++j;
        }
        i = j - 1;
    }
    return aliases;
}

} // namespace vorn
