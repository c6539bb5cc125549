/*
 * Holds a parsed XML tree together with the file bytes that its names and values point into, and
 * takes it from loading to saving. Both loads clear the document, check the size and meet in
 * load(), which hands the bytes to the reader and turns a problem into a message. Writing picks
 * the charset from the tree and the byte-order mark read with it. The buffer must outlive the
 * tree, which sets the order of member changes throughout.
 */
#include "platform/xml/XmlDocument.h"

#include <algorithm>

#include "platform/files/RegularFile.h"
#include "platform/files/SystemErrors.h"
#include "platform/process/Memory.h"
#include "platform/xml/XmlNameIndex.h"
#include "platform/xml/XmlReading.h"
#include "platform/xml/XmlWriting.h"

#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

XmlStatus fileProblem(const QString& sourceName, const QString& text)
{
    return {u"Ошибка в XML-файле %1: %2"_s.arg(sourceName, text)};
}

XmlStatus tooLarge(const QString& sourceName, qint64 size)
{
    return fileProblem(sourceName, u"размер %1 байт больше допустимого (%2 байт)"_s.arg(size).arg(
                                       XmlDocument::kMaxFileSize));
}

} // namespace

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument()
{
    // Runs before the members go, while the nodes still exist.
    xmldetail::XmlNameIndex::forgetAll();
}

// Moving the byte array hands over its buffer without relocating it, so the tree's pointers into
// it hold. The source is left without a tree and may just be destroyed or assigned to.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept
{
    xmldetail::XmlNameIndex::forgetAll(); // the nodes held before go
    // The old tree goes first, while the old bytes it points into are still there.
    m_doc = std::move(other.m_doc);
    m_text = std::move(other.m_text);
    m_byteOrderMark = other.m_byteOrderMark;
    return *this;
}

XmlNode XmlDocument::create(const QString& rootName)
{
    clear();
    pugi::xml_node declaration = m_doc->append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("Windows-1251");
    return documentNode().append(rootName);
}

void XmlDocument::clear()
{
    xmldetail::XmlNameIndex::forgetAll();
    m_doc->reset();
    m_text.clear();
    m_byteOrderMark = false;
}

bool XmlDocument::isEmpty() const
{
    // A declaration without a root already counts as content.
    return !m_doc->first_child();
}

XmlStatus XmlDocument::loadFile(const QString& path)
{
    clear();
    const QString name = QFileInfo(path).fileName();
    if (const QString refusal = irregularFileMessage(path); !refusal.isEmpty())
        return {refusal};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {u"Не удалось открыть файл %1: %2"_s.arg(QDir::toNativeSeparators(path),
                                                        systemErrorText(file))};
    }
    if (file.size() > kMaxFileSize)
        return tooLarge(name, file.size());
    // Read up to one byte past the limit, straight into the buffer: a file may grow, or report
    // no size at all, and a buffer of the limit's size for every small packet would be wasted.
    QByteArray bytes(file.size() + 1, Qt::Uninitialized);
    adviseHugePages(bytes.data(), size_t(bytes.size()));
    qint64 filled = 0;
    constexpr qint64 piece = 1 << 20;
    // The spare byte lets the end show without growing the buffer: 1000 bytes fill 1000 of 1001,
    // and the next read returns nothing. A file that reports size 0 starts with one byte and grows
    // by up to 1 MiB at a time.
    while (filled <= kMaxFileSize) {
        if (filled == bytes.size())
            bytes.resize(std::min(filled + piece, kMaxFileSize + 1));
        const qint64 read = file.read(bytes.data() + filled, bytes.size() - filled);
        if (read <= 0)
            break;
        filled += read;
    }
    bytes.truncate(filled);
    if (bytes.size() > kMaxFileSize)
        return tooLarge(name, bytes.size());
    // Only the line of a problem needs the file again.
    return load(std::move(bytes), name, [path] {
        // The path may name something else by now, so it is checked again before opening.
        QFile again(path);
        if (!irregularFileMessage(path).isEmpty() || !again.open(QIODevice::ReadOnly))
            return QByteArray();
        return again.read(std::min(again.size(), kMaxFileSize + 1));
    });
}

XmlStatus XmlDocument::loadBytes(QByteArrayView bytes, const QString& sourceName)
{
    clear();
    if (bytes.size() > kMaxFileSize)
        return tooLarge(sourceName, bytes.size());
    // The tree needs a buffer of the document's own, since the caller's bytes may go after the
    // call.
    return load(bytes.toByteArray(), sourceName, [bytes] { return bytes.toByteArray(); });
}

XmlStatus XmlDocument::load(QByteArray bytes, const QString& sourceName, const std::function<QByteArray()>& again)
{
    xmldetail::ReadResult read = xmldetail::read(*m_doc, std::move(bytes), again);
    // Kept even when there is a problem, until clear() has reset the tree that may point into it.
    m_text = std::move(read.text);
    if (const auto& problem = read.problem) {
        clear();
        if (problem->line == 0)
            return fileProblem(sourceName, problem->text);
        return {u"Ошибка в XML-файле %1, строка %2: %3"_s.arg(sourceName).arg(problem->line).arg(
            problem->text)};
    }
    m_byteOrderMark = read.byteOrderMark;
    return {};
}

XmlNode XmlDocument::documentNode() const
{
    return XmlNode(m_doc->internal_object());
}

XmlNode XmlDocument::root() const
{
    return XmlNode(m_doc->document_element().internal_object());
}

QString XmlDocument::toText(XmlStyle style) const
{
    return xmldetail::serialise(*m_doc, style, xmldetail::documentCharset(*m_doc, m_byteOrderMark));
}

QByteArray XmlDocument::toBytes(XmlStyle style) const
{
    const xmldetail::Charset charset = xmldetail::documentCharset(*m_doc, m_byteOrderMark);
    if (charset == xmldetail::Charset::Cp1251)
        return xmldetail::serialiseCp1251(*m_doc, style);
    const QString text = xmldetail::serialise(*m_doc, style, charset);
    // A UTF-8 document gets its mark back if it was read with one.
    const QByteArray mark = m_byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return mark + text.toUtf8();
}

XmlStatus XmlDocument::saveFile(const QString& path, XmlStyle style) const
{
    return xmldetail::saveBytes(path, toBytes(style));
}

} // namespace vorn
