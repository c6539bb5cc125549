#include "export2010/CheckerLogPage.h"

#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':' || c == u'_';
}

bool isOneOf(const std::u16string& name, std::initializer_list<std::u16string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold others.
bool isVoid(const std::u16string& name)
{
    return isOneOf(name, {u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input", u"link", u"meta",
                          u"param", u"source", u"track", u"wbr"});
}

// Elements whose end tag HTML lets out: the next one of a group closes the open one, unless
// a boundary (a table, a list, a block) was opened after it.
constexpr int kGroups = 7;
int groupOf(const std::u16string& name)
{
    if (name == u"p")
        return 0;
    if (name == u"li")
        return 1;
    if (isOneOf(name, {u"dt", u"dd"}))
        return 2;
    if (isOneOf(name, {u"td", u"th"}))
        return 3;
    if (name == u"tr")
        return 4;
    if (isOneOf(name, {u"thead", u"tbody", u"tfoot"}))
        return 5;
    if (name == u"option")
        return 6;
    return -1;
}

bool isBoundary(const std::u16string& name)
{
    return isOneOf(name, {u"html", u"body", u"div", u"blockquote", u"table", u"ul", u"ol", u"dl", u"select"});
}

// The open elements, with each name's and group's positions kept so that every tag costs
// the same whatever the depth.
class OpenElements
{
public:
    int depth() const { return static_cast<int>(m_stack.size()); }

    void open(std::u16string name)
    {
        const int group = groupOf(name);
        if (group >= 0 && !m_groups[group].empty()) {
            const int at = m_groups[group].back();
            if (m_stack[at].boundariesBelow == m_boundaries)
                closeFrom(at);
        }
        const bool boundary = isBoundary(name);
        const int at = depth();
        m_byName[name].push_back(at);
        if (group >= 0)
            m_groups[group].push_back(at);
        m_stack.push_back(Element{std::move(name), group, boundary, m_boundaries});
        if (boundary)
            ++m_boundaries;
    }

    // An end tag with no open element of its name is stray and closes nothing.
    void close(const std::u16string& name)
    {
        const auto found = m_byName.find(name);
        if (found != m_byName.end() && !found->second.empty())
            closeFrom(found->second.back());
    }

private:
    struct Element
    {
        std::u16string name;
        int group;
        bool boundary;
        int boundariesBelow;
    };

    void closeFrom(int at)
    {
        while (depth() > at) {
            const Element& e = m_stack.back();
            m_byName[e.name].pop_back();
            if (e.group >= 0)
                m_groups[e.group].pop_back();
            if (e.boundary)
                --m_boundaries;
            m_stack.pop_back();
        }
    }

    std::vector<Element> m_stack;
    std::unordered_map<std::u16string, std::vector<int>> m_byName;
    std::array<std::vector<int>, kGroups> m_groups;
    int m_boundaries = 0;
};

} // namespace

int CheckerLogPage::nestingDepth(QStringView html, int limit)
{
    return shape(html, limit, std::numeric_limits<qint64>::max()).depth;
}

CheckerLogPage::Shape CheckerLogPage::shape(QStringView html, int depthLimit, qint64 elementLimit)
{
    OpenElements open;
    Shape found;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n && found.depth <= depthLimit && found.elements <= elementLimit) {
        if (html[i] != u'<') {
            ++i;
            continue;
        }
        if (html.sliced(i).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const bool closing = i + 1 < n && html[i + 1] == u'/';
        const qsizetype nameAt = i + (closing ? 2 : 1);
        if (nameAt >= n || !isLetter(html[nameAt])) {
            // A declaration or instruction (<!DOCTYPE>, <?xml?>) holds nothing; a lone "<" is text.
            if (nameAt < n && (html[nameAt] == u'!' || html[nameAt] == u'?')) {
                const qsizetype end = html.indexOf(u'>', nameAt);
                i = end < 0 ? n : end + 1;
            } else {
                ++i;
            }
            continue;
        }
        qsizetype at = nameAt;
        std::u16string name;
        while (at < n && isNameChar(html[at]))
            name.push_back(html[at++].toLower().unicode());
        // The rest of the tag, with ">" inside quoted attribute values passed over.
        QChar quote;
        bool selfClosing = false;
        for (; at < n; ++at) {
            const QChar c = html[at];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                selfClosing = html[at - 1] == u'/';
                break;
            }
        }
        i = at + 1;
        if (!closing)
            ++found.elements;
        if (closing)
            open.close(name);
        else if (!selfClosing && !isVoid(name))
            open.open(std::move(name));
        found.depth = std::max(found.depth, open.depth());
    }
    return found;
}

qsizetype CheckerLogPage::textEnd(QStringView html, qint64 limit)
{
    qint64 text = 0;
    bool inTag = false;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (inTag) {
            inTag = c != u'>';
        } else if (c == u'<') {
            inTag = true;
        } else if (++text > limit) {
            // A pair of surrogates stays whole.
            return c.isLowSurrogate() ? i - 1 : i;
        }
    }
    return html.size();
}

QString CheckerLogPage::bounded(const QString& html)
{
    const qsizetype end = textEnd(html);
    if (end == html.size())
        return html;
    const QString note = u"Журнал показан не полностью: текст страницы длиннее %1 знаков, показано его начало. "
                         u"Весь журнал откройте в браузере."_s.arg(kMaxTextChars);
    return u"<p><b>%1</b></p>"_s.arg(note.toHtmlEscaped()) + html.left(end);
}

QString CheckerLogPage::refusal(qint64 pageBytes, QStringView html)
{
    if (pageBytes > kMaxPageBytes)
        return u"Журнал проверки не показан: файл больше %1 МБ."_s.arg(kMaxPageBytes / (1024 * 1024));
    const Shape page = shape(html, kMaxDepth, kMaxElements);
    if (page.depth > kMaxDepth)
        return u"Журнал проверки не показан: вложенность тегов страницы больше %1."_s.arg(kMaxDepth);
    if (page.elements > kMaxElements)
        return u"Журнал проверки не показан: на странице больше %1 тегов, их показ занял бы минуты; "
               u"откройте файл в браузере."_s.arg(kMaxElements);
    return {};
}

QByteArray CheckerLogPage::image(const QString& logFolder, const QUrl& url)
{
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().isEmpty())
        path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return {};
    // Links and "..", resolved, must still lead inside the folder.
    const QString folder = QFileInfo(logFolder).canonicalFilePath();
    const QFileInfo file(QFileInfo(QDir(logFolder).filePath(path)).canonicalFilePath());
    if (folder.isEmpty() || !file.filePath().startsWith(folder + u'/') || !file.exists()
        || !irregularFileRefusal(file.filePath()).isEmpty() || file.size() > kMaxImageBytes)
        return {};
    QFile source(file.filePath());
    if (!source.open(QIODevice::ReadOnly))
        return {};
    // Read no further than the limit: the file may have grown since it was looked at.
    QByteArray bytes = source.read(kMaxImageBytes + 1);
    return bytes.size() > kMaxImageBytes ? QByteArray() : bytes;
}

} // namespace vorn
