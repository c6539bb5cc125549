/*
 * Builds packet files for tests as bytes in Windows-1251. The el helpers nest elements as plain
 * strings, calculationFile and InventoryPacket::bytes put them into a whole file, and writeFile
 * stores the bytes on disk. Nothing is parsed or checked on the way, so a test can also compose a
 * packet whose count or document names do not fit.
 */
#pragma once

#include "platform/text/Codepage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace vorn::test {

// False when the file cannot be opened or when fewer bytes are written than given; on an error
// write returns -1, which is no size either. An existing file is replaced.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An XML element with its content.
inline QString el(const QString& name, const QString& content = {})
{
    // The content goes in unescaped, so it may hold nested elements, and a caller with a plain &
    // or < has to escape it. Both arguments are given to one arg call, which leaves a %1 inside
    // the content alone.
    return QStringLiteral("<%1>%2</%1>").arg(name, content);
}
inline QString el(const QString& name, qsizetype content)
{
    return el(name, QString::number(content));
}

// A calculation file named `fileName`: the calculation element in `ПачкаВходящихДокументов`,
// or without it, in Windows-1251.
inline QByteArray calculationFile(const QString& fileName, const QString& element, const QString& body,
                                  bool inPacket = true)
{
    // Kept as a separate string because it goes either inside the packet element or directly under
    // the root.
    const QString calculation = el(element, body);
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<ФайлПФР>")
                         + el(QStringLiteral("ИмяФайла"), fileName)
                         + el(QStringLiteral("ЗаголовокФайла"), el(QStringLiteral("ВерсияФормата"), QStringLiteral("07.00")))
                         + (inPacket ? el(QStringLiteral("ПачкаВходящихДокументов"), calculation) : calculation)
                         + QStringLiteral("</ФайлПФР>\n");
    // The encoding has to be the one the XML declaration names, or a parser would misread the
    // Cyrillic names.
    return encode(text, Codepage::Cp1251);
}

// The example employer as a packet's inventory names the packet's composer.
inline QString packetComposer()
{
    return el(QStringLiteral("СоставительПачки"),
              el(QStringLiteral("НалоговыйНомер"),
                 el(QStringLiteral("ИНН"), QStringLiteral("5260000001"))
                     + el(QStringLiteral("КПП"), QStringLiteral("526001001")))
                  + el(QStringLiteral("НаименованиеОрганизации"), QStringLiteral("ООО ВОЛГА"))
                  + el(QStringLiteral("НаименованиеКраткое"), QStringLiteral("ВОЛГА"))
                  + el(QStringLiteral("РегистрационныйНомер"), QStringLiteral("087-001-000123")));
}

// A packet of one type: its documents and, when they do not give it, the count of the inventory.
struct InventoryPacket {
    // An empty count or document name means that it is derived, from the number of documents and
    // from the type.
    InventoryPacket(QString type_, QStringList documents_, QString count_ = {}, QString documentName_ = {})
        : type(std::move(type_))
        , documents(std::move(documents_))
        , count(std::move(count_))
        , documentName(std::move(documentName_))
    {
    }

    QString type;
    QStringList documents;
    QString count;
    QString documentName; // all documents named so, the type when empty

    // Three documents without a given count make "3". A given count is written as it is, even when
    // it disagrees with the documents.
    QString countText() const { return count.isEmpty() ? QString::number(documents.size()) : count; }

    QByteArray bytes() const
    {
        QString body;
        // The inventory itself holds number 1 in the packet. The counter is raised before it is
        // used, so the first document gets 2.
        int position = 1;
        const QString name = documentName.isEmpty() ? type : documentName;
        for (const QString& d : documents)
            body += QStringLiteral("<%1><НомерВпачке>%2</НомерВпачке>%3</%1>\n").arg(name, QString::number(++position), d);
        // There are two Количество elements: the outer one is 1 whatever the packet holds, and the
        // one inside НаличиеДокументов, beside the type, carries countText().
        const QString inventory = el(
            QStringLiteral("ВХОДЯЩАЯ_ОПИСЬ"),
            el(QStringLiteral("НомерВпачке"), QStringLiteral("1")) + el(QStringLiteral("ТипВходящейОписи"), QStringLiteral("ОПИСЬ ПАЧКИ"))
                + packetComposer()
                + el(QStringLiteral("НомерПачки"), el(QStringLiteral("Основной"), QStringLiteral("00012")))
                + el(QStringLiteral("СоставДокументов"),
                     el(QStringLiteral("Количество"), QStringLiteral("1"))
                         + el(QStringLiteral("НаличиеДокументов"), el(QStringLiteral("ТипДокумента"), type) + el(QStringLiteral("Количество"), countText())))
                + el(QStringLiteral("ДатаСоставления"), QStringLiteral("15.03.2011")));
        // The name in ИмяФайла is fixed and does not follow the path a test writes the file to.
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<ФайлПФР>")
                             + el(QStringLiteral("ИмяФайла"), QStringLiteral("PFR-700-Y-2011-ORG-087-001-000123-DCK-00012.XML"))
                             + el(QStringLiteral("ЗаголовокФайла"), el(QStringLiteral("ВерсияФормата"), QStringLiteral("07.00")))
                             + el(QStringLiteral("ПачкаВходящихДокументов"), inventory + body) + QStringLiteral("</ФайлПФР>\n");
        return encode(text, Codepage::Cp1251);
    }
};

} // namespace vorn::test
