#pragma once

#include "export2010/PacketFile.h"

#include <QString>
#include <QStringList>

namespace vorn {

// The documents the six application export windows make packets of.
enum class ApplicationKind { Adv1, Adv2, Adv3, Adv8, Dsv1, Dsv3 };

// What one application export window is made of: which documents it selects and how it orders
// them, how it cuts them into packets, what the packet files carry and what it prints. The
// statements name the tables by their aliases: spis (spisok), ank (anket), adv (adv2, adv3,
// adv8), dsv (dsv1, dsv3), zl (dsv3zl), vygr (the work tables).
struct ApplicationExport {
    ApplicationKind kind = ApplicationKind::Adv1;
    QString title; // of the window
    QString doc;   // the form, written into vygr_p.doc

    // The selection: "SELECT <columns> FROM <tables> WHERE <join> and <conditions>"
    // followed by the order.
    QString columns;          // every field its documents are written from
    QString tables;
    QString join;             // empty when one table holds the documents
    QString markedCondition;  // "ТОЛЬКО ОТМЕЧЕННЫХ"
    bool departments = false; // "Выгружать только отделы:", over ank.otdel
    // The ORDER BY terms of each sort choice, ending in the key that settles equal ones, so
    // that a forming and its prints come out in one order.
    QStringList orders;

    // The keys of a document written into vygr_s.dbf (empty when it has none there), and the
    // columns of its person's names, which make vygr_s.fio.
    QString personKey;   // vygr_s.num
    QString documentKey; // vygr_s.num_doc
    QString nameColumns;
    // DSV-3: one packet per register, however many persons it lists, with the register's
    // number in vygr_p.num_doc.
    bool packetPerRegister = false;

    // The packet files.
    QString documentType; // ТипДокумента, the element of each document
    InventoryKind inventory = InventoryKind::Plain;
    bool voluntary = false;      // ДобровольныеПравоотношения "ДСВ" on the packet element
    bool rememberFolder = true;  // the chosen folder kept in [Memory] Vygr_Directory

    // The prints: the documents' template and statement (followed by the packet number and the
    // order), the inventory's template (none for DSV-3), the label's box of this form and the
    // statement of the list of persons.
    QString formsTemplate;
    QString formsStatement;
    QString inventoryTemplate;
    QString labelBox;
    QString listStatement;

    // "SELECT <columns> FROM <tables>", then the join and the conditions after WHERE.
    QString select(const QString& columns, QStringList conditions) const;
    // The key the documents of a packet are found by: the person's or the document's number.
    QString lookupKey() const { return documentKey.isEmpty() ? personKey : documentKey; }
    // The sort choices the window offers: three, or two without "ТАБЕЛЬНЫЙ НОМЕР".
    int orderCount() const { return static_cast<int>(orders.size()); }
};

const ApplicationExport& applicationExport(ApplicationKind kind);

} // namespace vorn
