/*
 * Parses INI text into sections of lines, answers queries by walking them and joins them again.
 * Each line keeps its full text beside the key and value taken from it: queries use the latter,
 * toText writes the former, so untouched lines come back as they were apart from their line ends.
 * m_sections[0] is the nameless part before the first header and must always exist, because the
 * searches start at begin() + 1 and parse appends to back().
 */
#include "platform/ini/IniDocument.h"

#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Adds a name not added before, whatever its case, in time that does not grow with the list.
void addOnce(QStringList& names, QSet<QString>& seen, const QString& name)
{
    if (!seen.contains(name.toCaseFolded())) {
        seen.insert(name.toCaseFolded());
        names.append(name);
    }
}

} // namespace

// Self is deduced as const or not, so one loop serves readers and writers. f must not add or
// remove sections, which would invalidate the iterator.
template <typename Self, typename F>
void IniDocument::forEachSection(Self& self, QStringView name, F&& f)
{
    // The unnamed part before the first header is no section: keys there are never seen.
    for (auto it = self.m_sections.begin() + 1; it != self.m_sections.end(); ++it) {
        if (sameName(it->name, name))
            f(*it);
    }
}

IniDocument::Line IniDocument::parseLine(const QString& text)
{
    Line line{text, {}, {}};
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u';'))
        return line;
    // The first "=" splits the line, so "Path = a=b" gives the key "Path" and the value "a=b". A
    // line that begins with "=" holds no key; as the text is trimmed, a key found here is never
    // empty.
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq > 0) {
        line.key = trimmed.left(eq).trimmed();
        line.value = trimmed.mid(eq + 1).trimmed();
    }
    return line;
}

IniDocument IniDocument::parse(QStringView text)
{
    IniDocument doc;
    QStringList lines = text.toString().split(u'\n');
    // "a=1\n" splits into "a=1" and an empty piece. Kept, that piece would add a blank line at
    // every rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break that ends the last line starts no new one
    for (QString& raw : lines) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            // For "[Main] x" the bracket closes at 5 and four characters from 1 give "Main";
            // without a closing bracket the rest of the line is the name. The header keeps the raw
            // line, so the text after the bracket survives.
            const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            doc.m_sections.push_back(Section{name, raw, {}});
        } else {
            doc.m_sections.back().lines.push_back(parseLine(raw));
        }
    }
    return doc;
}

QString IniDocument::toText() const
{
    QString text;
    const auto addLine = [&text](const QString& line) {
        text += line;
        text += u"\r\n";
    };
    for (const Section& s : m_sections) {
        // The first section has no header line of its own; writing one would put a blank line at
        // the top.
        if (&s != &m_sections.front())
            addLine(s.header);
        for (const Line& line : s.lines)
            addLine(line.text);
    }
    return text;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    std::optional<QString> found;
    forEachSection(*this, section, [&](const Section& s) {
        for (const Line& line : s.lines) {
            // Of duplicate keys the first in file order wins, also across sections of the same
            // name; setValue picks its line by the same rule, so a value written is the one read
            // back.
            if (!found && !line.key.isEmpty() && sameName(line.key, key))
                found = line.value;
        }
    });
    return found;
}

bool IniDocument::hasSection(QStringView section) const
{
    bool found = false;
    forEachSection(*this, section, [&found](const Section&) { found = true; });
    return found;
}

QStringList IniDocument::keys(QStringView section) const
{
    QStringList keys;
    QSet<QString> seen;
    forEachSection(*this, section, [&](const Section& s) {
        for (const Line& line : s.lines) {
            if (!line.key.isEmpty())
                addOnce(keys, seen, line.key);
        }
    });
    return keys;
}

QStringList IniDocument::sections() const
{
    QStringList names;
    QSet<QString> seen;
    for (auto it = m_sections.begin() + 1; it != m_sections.end(); ++it)
        addOnce(names, seen, it->name);
    return names;
}

// Names must hold no line break and the key no "=", or the text would parse differently next time;
// IniFile::writeString checks this beforehand.
void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    Line* existing = nullptr;
    Section* first = nullptr;
    forEachSection(*this, section, [&](Section& s) {
        if (!first)
            first = &s;
        for (Line& line : s.lines) {
            if (!existing && !line.key.isEmpty() && sameName(line.key, key))
                existing = &line;
        }
    });
    // The key keeps the file's spelling, but blanks around "=" go: "Path = a" set to b becomes
    // "Path=b". Later duplicates stay as they are.
    if (existing) {
        *existing = parseLine(existing->key + u'=' + value);
        return;
    }
    if (!first) {
        m_sections.push_back(Section{section, u'[' + section + u']', {}});
        // Taken after push_back, which may move the sections and invalidate earlier pointers.
        first = &m_sections.back();
    }
    // After the last line that is not blank, so that a blank line before the next header stays.
    const auto lastFilled = std::find_if(first->lines.rbegin(), first->lines.rend(),
                                         [](const Line& l) { return !l.text.trimmed().isEmpty(); });
    // base() of a reverse iterator is the place just after its element, so the lines "a=1" and ""
    // take "b=2" between them. With no filled line it is the start of the section.
    first->lines.insert(lastFilled.base(), parseLine(key + u'=' + value));
}

void IniDocument::removeKey(QStringView section, QStringView key)
{
    forEachSection(*this, section, [key](Section& s) {
        // Every duplicate goes, since a remaining one would become the value that is read.
        std::erase_if(s.lines, [key](const Line& l) { return !l.key.isEmpty() && sameName(l.key, key); });
    });
}

void IniDocument::removeSection(QStringView section)
{
    const auto named = [section](const Section& s) { return sameName(s.name, section); };
    // The search skips the nameless first part, so it stays even for an empty name. The comments
    // and blank lines under a removed header go with it.
    m_sections.erase(std::remove_if(m_sections.begin() + 1, m_sections.end(), named), m_sections.end());
}

} // namespace vorn
