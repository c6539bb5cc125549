#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vorn {

// The text of an INI file as lines, so that rewriting it keeps the order, the spelling of
// names, comments and blank lines of the file. Section and key names compare without regard
// to case; sections of the same name count as one. Names and values are taken without the
// blanks around them.
class IniDocument
{
public:
    static IniDocument parse(QStringView text);
    // The lines joined with CRLF, the last one ended too.
    QString toText() const;

    // Nothing when the key is missing; a key written as "Key=" has the empty value.
    std::optional<QString> value(QStringView section, QStringView key) const;
    bool hasSection(QStringView section) const;
    QStringList keys(QStringView section) const;
    QStringList sections() const;

    // A new key goes after the last line of its section, a new section at the end.
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(QStringView section, QStringView key);
    void removeSection(QStringView section);

private:
    struct Line
    {
        QString text;  // as in the file, or as rewritten
        QString key;   // empty for a line that holds no key (blank, comment, stray text)
        QString value;
    };
    struct Section
    {
        QString name;        // empty for the lines before the first header
        QString header;      // the header line as in the file
        std::vector<Line> lines;
    };

    static Line parseLine(const QString& text);
    // Calls f for every section of that name, const or not as the document is.
    template <typename Self, typename F> static void forEachSection(Self& self, QStringView name, F&& f);

    std::vector<Section> m_sections{Section{}};
};

} // namespace vorn
