#include "export2010/PacketFile.h"

#include "platform/files/Paths.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Room the target's drive must have beyond the packet file itself.
constexpr qint64 kSpareBytes = 1024;

// The value's place below the element that names its subject, else below the root, and the
// subject with a "?" for each character a message box cannot show.
QString valueFault(const XmlValueFault& fault)
{
    QStringList place = fault.path.mid(fault.subjectDepth >= 0 ? fault.subjectDepth + 1 : 1);
    if (!fault.attribute.isEmpty())
        place.append(u"@"_s + fault.attribute);
    QString text = u"Поле «%1» содержит\rнедопустимый символ (код %2)."_s.arg(place.join(u'/'))
                       .arg(quint32(fault.character));
    if (fault.subjectDepth >= 0) {
        QString subject;
        for (const uint code : fault.subject.toUcs4()) {
            const auto c = static_cast<char32_t>(code);
            subject += isXmlCharacter(c) && c >= 0x20 ? QString::fromUcs4(&c, 1) : u"?"_s;
        }
        text += u"\rЛицо: "_s + subject;
    }
    return text;
}

bool sameFolder(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString TPacketFile::notWritten(const QString& numberText)
{
    return u"Внимание!!!\rПачка №"_s + numberText + u" НЕ записана!"_s;
}

QString TPacketFile::pfrFolder() const
{
    const QString found = findExisting(m_programPath, u"PFR"_s);
    return found.isEmpty() ? joinPath(m_programPath, u"PFR"_s) : found;
}

bool TPacketFile::SavePacket(const PacketDocument& document, const PacketName& name, qint64 number,
                             const QString& yearText)
{
    const QString numberText = QString::number(number);
    if (!saveFile(document, name, numberText))
        return false;
    rememberNumber(yearText, numberText);
    return true;
}

bool TPacketFile::saveFile(const PacketDocument& document, const PacketName& name, const QString& numberText)
{
    // The fund's reader would refuse the file whole.
    if (const std::optional<XmlValueFault>& fault = document.xml.fault()) {
        m_dialogs.warn(notWritten(numberText) + u'\r' + valueFault(*fault));
        return false;
    }
    const QString folder = QFileInfo(name.path).absolutePath();
    // The file may be there under another spelling of its name.
    const QString existing = existingFile(folder, name.fileName);
    bool written = false;
    if (existing.isEmpty()) {
        written = write(document, name.path, numberText);
    } else if (!m_dialogs.confirm(u"Внимание!!!\rПачка №"_s + numberText
                                  + u"\rуже имеется в указанном каталоге!\rПерезаписать данную пачку?"_s)) {
        m_dialogs.warn(notWritten(numberText));
    } else if (sameFolder(folder, pfrFolder())) {
        written = write(document, name.path, numberText);
    } else {
        written = replaceOutsidePfr(document, name, numberText);
    }
    if (!written)
        return false;
    const bool inRunFolder = m_runFolder && m_runFolder->folder() == folder;
    if (inRunFolder)
        m_runFolder->add(name.fileName);
    if (!existing.isEmpty() && QFileInfo(existing).fileName() != name.fileName && QFile::remove(existing)
        && inRunFolder)
        m_runFolder->remove(QFileInfo(existing).fileName());
    return true;
}

QString TPacketFile::existingFile(const QString& folder, const QString& fileName) const
{
    if (m_runFolder && m_runFolder->folder() == folder)
        return m_runFolder->find(fileName);
    return findExisting(folder, fileName);
}

// The new file takes the old one's place by a rename once it is whole, so the drive must hold
// both for a moment: the old file is never given up to make room.
bool TPacketFile::replaceOutsidePfr(const PacketDocument& document, const PacketName& name,
                                    const QString& numberText)
{
    const QString staging = joinPath(pfrFolder(), name.fileName);
    if (!write(document, staging, numberText))
        return false;
    const qint64 needed = QFileInfo(staging).size() + kSpareBytes;
    const std::optional<qint64> free = m_freeSpace(name.path);
    if (free && *free < needed) {
        m_dialogs.warn(notWritten(numberText)
                       + u"\rНа указанном диске недостаточно\rместа для записи пачки!\rИмеется свободного места: "_s
                       + QString::number(*free) + u" байт.\rНеобходимо места для записи:"_s
                       + QString::number(needed) + u" байт."_s);
        return false;
    }
    return write(document, name.path, numberText);
}

bool TPacketFile::write(const PacketDocument& document, const QString& path, const QString& numberText)
{
    const XmlStatus status = document.xml.saveFile(path);
    if (!status)
        m_dialogs.warn(notWritten(numberText) + u'\r' + status.error);
    return status.ok();
}

} // namespace vorn
