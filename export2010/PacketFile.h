#pragma once

#include "export2010/PacketDocument.h"
#include "export2010/PacketRun.h"
#include "platform/files/FolderSpellings.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class IniFile;

// The inventory element of a packet.
enum class InventoryKind {
    Plain,         // ВХОДЯЩАЯ_ОПИСЬ
    Contributions, // ВХОДЯЩАЯ_ОПИСЬ_ПО_СТРАХОВЫМ_ВЗНОСАМ (SZV-6, SPV-1, ADV-6-2)
    Register       // ВХОДЯЩАЯ_ОПИСЬ_РЕЕСТРА (DSV-3)
};

// The employer keys of [Rekviz] that packets carry, each read with an empty default.
struct EmployerDetails {
    QString regNum;
    QString inn;
    QString kpp;
    QString egryl;
    QString egrip;
    QString legalForm;
    QString name;
    QString shortName;
    QString departmentNumber;
    QString departmentName;

    static EmployerDetails read(const IniFile& databaseIni);
    bool hasDepartment() const { return !departmentNumber.isEmpty() || !departmentName.isEmpty(); }
};

// An address as the tables hold it. The five place names carry their abbreviation after the
// last blank ("Ленинский р-н"); house, building and flat may begin with "Д.", "КОРП.", "КВ.".
struct RussianAddress {
    QString index;
    QString region;
    QString district;
    QString town;
    QString locality;
    QString street;
    QString house;
    QString building;
    QString flat;
};

// НомерПодразделения of the employer group: "000000" for an empty Podr_nomer (the inventory
// and most documents) or as stored, also empty (the 1996-2009 individual forms).
enum class DepartmentNumber { Padded, AsStored };

// The flat's Номер trimmed (the documents of persons) or as stored (the employer's address
// in the calculations).
enum class FlatNumber { Trimmed, AsStored };

// The file names of the packets of one year, the employer details read once: a batch names
// its packets with them. Made by TPacketFile::namesFor.
class PacketNames {
public:
    // The packet's file name in the folder, as TPacketFile::PacketFileName gives it.
    PacketName operator()(const QString& folder, qint64 number) const;

private:
    friend class TPacketFile;
    QString m_head; // "PFR-700-Y-<year>-ORG-<Reg_num>"
    bool m_byDepartment = false;
    QString m_departmentNumber;
};

// The fund's XML exchange file of format "07.00" in Windows-1251, one packet per file, as
// every packet writer of the program writes it: the file name, the envelope and header, the
// common part of the inventory, the shared element groups, saving with its questions, the
// batch run of "Запись пачек в файлы" and the packet counter [Nom_pach] of the base.
//
// A writer of a document type calls, for one packet: PacketFileName, CreatePacketDocument,
// WriteInventoryHead (not for a single calculation), then appends its own inventory children
// and, with AppendDocument, its documents in packet order, and ends with SavePacket. The
// packet is written as it is built, element after element in document order: each value
// element once (setOrAppend), containers and repeated elements appended. Every element
// asked for is written, also when its value is empty.
//
// The employer details are read from [Rekviz] afresh for every name and group. Everything
// runs on the user-interface thread.
class TPacketFile {
public:
    // programPath: the program folder, whose PFR folder takes the staging copies and is the
    // default target; version: the program's version text, written as Версия.
    TPacketFile(IniFile& databaseIni, IniFile& programIni, QString programPath, QString version,
                PacketDialogs& dialogs);

    // The employer details of [Rekviz] as they are now.
    EmployerDetails employer() const { return EmployerDetails::read(m_databaseIni); }

    // The packet number padded with "0" to five digits; longer numbers are never cut.
    static QString paddedNumber(qint64 number);

    // Reg_num and Podr_nomer go into file names, so they may hold only digits and "-", as the
    // fund's numbers do; anything else could lead a name out of its folder. Tells the user
    // which key holds anything else and returns false; true when both are fit. Every batch
    // that names packets asks this first.
    bool checkFileNameKeys();

    // "PFR-700-Y-<year>-ORG-<Reg_num>-DCK-<number>-DPT-000000-DCK-00000.XML", or with a
    // department "PFR-700-Y-<year>-ORG-<Reg_num>-DCK-00000-DPT-<Podr_nomer>-DCK-<number>.XML",
    // inside the folder. A missing Reg_num key gives "000-000-000000", an empty one nothing.
    // An empty folder gives a name at the file-system root, where no packet is written.
    // Keys that checkFileNameKeys refuses are a fault of the caller (std::logic_error).
    PacketName PacketFileName(const QString& folder, const QString& yearText, qint64 number) const;
    // The same names for every packet of the year, with the details as they are now.
    PacketNames namesFor(const QString& yearText) const;

    // The document with its declaration, root, ИмяФайла, header and an empty packet element.
    // A writer may append attributes to the packet element (ДобровольныеПравоотношения).
    PacketDocument CreatePacketDocument(const QString& fileName, PacketEnvironment environment) const;

    // Appends the inventory with its common children up to ДатаСоставления and returns it;
    // the writer's own inventory children follow. The employer is read once for a run (see
    // employer()): nothing here reads a file, so any thread may call it.
    static XmlStreamElement WriteInventoryHead(XmlStreamElement packet, InventoryKind kind, qint64 number,
                                               const QString& documentType, int documentCount,
                                               const QDate& formationDate, const EmployerDetails& employer);

    // Appends a document, or the single calculation, to the packet element with its
    // НомерВпачке: its place among the packet's children, so 1 for a calculation and 2, 3, ...
    // for the documents after the inventory.
    static XmlStreamElement AppendDocument(XmlStreamElement packet, const QString& element);

    // Appends the employer group under the given name (СоставительПачки, Страхователь,
    // Работодатель) and returns it.
    static XmlStreamElement WriteEmployerGroup(XmlStreamElement parent, const QString& groupName,
                                               const EmployerDetails& employer,
                                               DepartmentNumber departmentNumber = DepartmentNumber::Padded);

    // Appends НалоговыйНомер with ИНН, always, and КПП only when set: an entrepreneur has no
    // КПП, and the format types an empty one as a fault.
    static XmlStreamElement WriteTaxNumber(XmlStreamElement parent, const EmployerDetails& employer);

    // Appends ФИО (or the element named) with Фамилия, Имя and Отчество, each written also
    // when empty.
    static XmlStreamElement WritePersonName(XmlStreamElement parent, const QString& surname, const QString& name,
                                            const QString& patronymic, const QString& element = QStringLiteral("ФИО"));

    // The person a document or a list entry is about, as a fault in it names them: the name
    // and, when known, the SNILS.
    static QString personSubject(const QString& surname, const QString& name, const QString& patronymic,
                                 const QString& snils = QString());

    // Writes the Russian address group into the address element the writer appended. Each
    // place is split at its last blank into name and abbreviation; house, building and flat
    // have their abbreviation only when not empty and take their number after the prefix
    // "Д.", "КОРП.", "КВ." (at most 20 characters) when it is there.
    static void WriteRussianAddress(XmlStreamElement addressElement, const RussianAddress& address,
                                    FlatNumber flat = FlatNumber::Trimmed);

    // Saves the packet file, asking before an existing file is replaced, and on success keeps
    // its number in [Nom_pach]. A file replaced outside the PFR folder is first saved there as
    // a staging copy, which stays, and the target's drive must have room for it beside the old
    // file. The new file takes the old one's place only when it is whole, so a declined, full
    // or failed save leaves the old file as it was. A packet holding a value with a character
    // XML does not allow is not written: the fund's reader would refuse the file. Every
    // refusal and failure is told to the user; true when the file was written.
    bool SavePacket(const PacketDocument& document, const PacketName& name, qint64 number,
                    const QString& yearText);

    // The batch run of "Запись пачек в файлы": which packets, which folder, then each packet
    // named, built by the source and saved, with the window's progress; a packet not written
    // does not stop the run, and a run that did not write them all ends saying how many it
    // did not. An inventory of other packets is saved after all the others and left out,
    // saying why, when a packet it lists was taken by the run but not written. [Nom_pach]
    // takes the number of the packet written last in the order of the choice once, when the
    // run ends, as writing it after every packet would leave it. The window runs its own
    // checks first; an error thrown by the source ends the run with the window given back.
    PacketRunResult WritePackets(PacketSource& source, PacketRunView& view, const PacketRun& run);

    // The field "Начать нумерацию пачек с:" for the year: the stored number of the year's last
    // packet plus one (2 when none is stored), held within the field's range; nothing when
    // [Memory] Nom_pach is off, and the field then keeps its value.
    static constexpr int kFirstStartNumber = 1;
    static constexpr int kLastStartNumber = 99999;
    std::optional<int> startNumber(const QString& yearText) const;

    // Bytes free on the volume of a path, or nothing when that cannot be told; tests replace it.
    using FreeSpace = std::function<std::optional<qint64>(const QString& path)>;
    void setFreeSpace(FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }

private:
    QString fileNameRegNum() const;
    static std::optional<QString> fileNameKeysFault(const QString& regNum, const EmployerDetails& employer);
    bool countsPackets() const;
    QString pfrFolder() const;
    static QString notWritten(const QString& numberText);
    bool replaceOutsidePfr(const PacketDocument& document, const PacketName& name, const QString& numberText);
    bool saveFile(const PacketDocument& document, const PacketName& name, const QString& numberText);
    QString existingFile(const QString& folder, const QString& fileName) const;
    bool write(const PacketDocument& document, const QString& path, const QString& numberText);
    void rememberNumber(const QString& yearText, const QString& numberText);
    QString startFolder(const PacketRun& run) const;

    IniFile& m_databaseIni;
    IniFile& m_programIni;
    QString m_programPath;
    QString m_version;
    PacketDialogs& m_dialogs;
    FreeSpace m_freeSpace;
    std::optional<FolderSpellings> m_runFolder; // the folder a packet run writes to, listed once
};

} // namespace vorn
