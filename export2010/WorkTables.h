#pragma once

#include "export2010/PacketRun.h"
#include "forms/FormKinds.h"
#include "platform/dbf/DbfTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

// The six contribution sums a packet adds up from its forms.
struct PacketSums {
    double strah = 0;    // accrued, insurance part
    double nakop = 0;    // accrued, accumulative part
    double strahDon = 0; // additionally accrued
    double nakopDon = 0;
    double strahUpl = 0; // paid
    double nakopUpl = 0;

    // Adds the sums of forms, exactly: each holds whole kopecks.
    PacketSums& operator+=(const PacketSums& other);
    // Each sum rounded to whole units, a half away from zero.
    PacketSums roundedToUnits() const;
};

// The form of a packet of the employer's inventory ADV-6-2, which describes the other packets.
inline const QString kAdv62Form = QStringLiteral("АДВ-6-2");

// The kinds of information of a packet (ptip_sved).

// A row of vygr_p.dbf: one packet of the current export run.
struct PacketRow {
    qint64 pachka = 0;
    int kol = 0;
    QString doc;
    bool check = false;
    int pperiod = 0;
    int pkvartal = 0;
    int pperiodk = 0;
    int pkvartalk = 0;
    QString ptipSved;
    QString pvidKor;   // the correction of 1996-2009 forms
    QString pkateg;
    QString pdoptarif; // the additional tariff of 1996-2009 forms
    QString pterUs;
    double pkoef = 0;
    PacketSums sums;
    double pdop = 0;   // the additional contributions of 1996-2009 forms
    qint64 numDoc = 0; // the register a DSV-3 packet holds
    DbfTable::Bookmark row = 0; // where a row read from the table stands in it

    bool isAdv62() const { return doc == kAdv62Form; }
};

// Whether the user's answer to the packet question takes the packet: every row, the marked
// rows, or the row under the grid's cursor (`current`) marked or not.
bool isChosen(const PacketRow& packet, PacketChoice choice, const std::optional<DbfTable::Bookmark>& current);

// A row of vygr_s.dbf: one document of a packet in packet order; in the ADV-6-2 packet one
// packet it describes, with a copy of that packet's row and its sums rounded to whole units.
struct ContentRow {
    qint64 pachka = 0;
    int npp = 0;
    qint64 num = 0;
    qint64 numDoc = 0;
    QString fio; // the person's names; in the ADV-6-2 packet the described packet's file name
    int kol = 0;
    int pperiod = 0;
    int pkvartal = 0;
    QString ptipSved;
    QString pkateg;
    PacketSums sums;
};

// The packets the user chose for a run, in table order, with the keys of each one's documents
// in packet order.
struct ChosenPackets {
    QList<PacketRow> rows;
    QHash<qint64, std::vector<qint64>> documents; // by pachka

    // The documents of a chosen packet; none for any other.
    const std::vector<qint64>& documentsOf(qint64 pachka) const;
    QList<PacketSource::Packet> runPackets() const;
};

// The work tables of a packet export, vygr_p.dbf and vygr_s.dbf of a base folder, through
// cursors of their own: the export window's grids see what is written here once they read
// the tables again. Table errors come out as DbfError.
class WorkTables {
public:
    explicit WorkTables(const QString& baseFolder);

    // Runs a job that writes both tables under their write locks, taken once for all its rows.
    void batch(const std::function<void()>& job);

    // Empties both tables.
    void clear();
    // Returns where the new row stands.
    DbfTable::Bookmark appendPacket(const PacketRow& packet);
    void appendContent(const ContentRow& content);
    // Many rows at once, written and counted in one go: all or none.
    void appendContents(const std::vector<ContentRow>& contents);

    // The rows in table order.
    QList<PacketRow> packets();
    QList<ContentRow> contents();
    // The same rows one at a time, none kept. A row whose packet `whole` refuses is given with
    // its packet's, person's and document's numbers only: a large run reads no more than it uses.
    void forEachContent(const std::function<void(const ContentRow&)>& use,
                        const std::function<bool(qint64 pachka)>& whole = {});
    // The packets of the user's answer, `current` being the row under the grid's cursor, with
    // their documents told by `key` (the person's or the document's number).
    ChosenPackets choose(PacketChoice choice, const std::optional<DbfTable::Bookmark>& current,
                         qint64 ContentRow::*key);

    void setDocumentCount(DbfTable::Bookmark packet, int kol);
    void removePacket(DbfTable::Bookmark packet);
    // Removes the rows of a packet from vygr_s.dbf.
    void removeContents(qint64 pachka);

private:
    enum PacketField { P_pachka, P_kol, P_doc, P_check, P_pperiod, P_pkvartal, P_pperiodk, P_pkvartalk,
                       P_ptip_sved, P_pvid_kor, P_pkateg, P_pdoptarif, P_pter_us, P_pkoef, P_pdop, P_num_doc, P_count };
    enum ContentField { S_pachka, S_npp, S_num, S_num_doc, S_fio, S_kol, S_pperiod, S_pkvartal, S_ptip_sved,
                        S_pkateg, S_count };
    using SumFields = std::array<int, 6>;

    // The target is a row of a table or of a bulk append.
    template <class Target>
    static void writeSums(Target& target, const SumFields& fields, const PacketSums& sums);
    template <class Target>
    void writeContent(Target& target, const ContentRow& content) const;
    static PacketSums readSums(const DbfTable& table, const SumFields& fields);

    DbfTable m_packets;
    DbfTable m_contents;
    std::array<int, P_count> m_p{};
    std::array<int, S_count> m_s{};
    SumFields m_pSums{};
    SumFields m_sSums{};
};

} // namespace vorn
