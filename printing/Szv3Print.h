#pragma once

#include "platform/report/UserDataset.h"
#include "platform/text/Dates.h"
#include "printing/PrintTemplates.h"
#include "printing/RecordList.h"
#include "printing/Szv6Records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace vorn {

class PacketReader;
class Report;
class XmlNode;

// The two old individual-information forms one reader prints.
enum class Szv3Kind { Szv3, Szv1 };

// One SZV-3 or SZV-1 document of a packet. A field the kind does not read stays empty or 0.
struct TSzv3 {
    QString family; // 35
    QString name;   // 30
    QString father; // 35
    QString snils;  // 14
    int npp = 0;    // position in the packet from 1, the key of its periods; not printed
    int period = 0;
    int kvartal = 0;
    QString kateg;    // 4
    QString kateg_n;  // 20, SZV-1 only
    QString doptarif; // 4, SZV-3 only
    QString tip_sved; // 4
    QString money;    // 10
    QString num_dog;  // 20
    QString d_dog;    // 10, as written
    QString vid_vipl; // 6
    double dohod = 0; // SZV-3: as read; SZV-1: the taxable income of the months
    double sum = 0;
    std::array<double, 12> sum_month{}; // sum_01 ... sum_12
    double netr = 0;
    std::array<double, 12> netr_month{}; // netr_01 ... netr_12
    double strah = 0;
    double strah2 = 0; // SZV-1 only
    QDate d_zapol; // blank when not read
};

// The SZV-3 or SZV-1 documents of a packet with their earnings and service periods, and their
// print: the form, the packet's list of persons, its inventory and its label.
class Szv3Print {
public:
    // `userData` is the window's counted dataset the list walks.
    Szv3Print(PeriodLists& periods, const UserDataset& userData);
    Szv3Print(const Szv3Print&) = delete;
    Szv3Print& operator=(const Szv3Print&) = delete;

    // Registers UserData21, UserData22 and UserData23.
    void bind(Report& report);
    // Empties and fills the documents and the period lists; the packet number. A missing or
    // misnamed document ends the reading (ReadingStopped).
    int read(const PacketReader& reader, Szv3Kind kind);
    // The form of the kind, the list, the inventory and the label, in that order.
    void print(TemplateSequence& templates, const PrintRun& run, Szv3Kind kind);

    QList<TSzv3> Szv3Records;
    // The inventory's totals of the packet: its earnings and its sick-leave earnings.
    double PacketSum = 0;
    double PacketNetr = 0;

    UserDataset UserData21;
    UserDataset UserData22;
    UserDataset UserData23;

    std::optional<QVariant> frxReport1GetValueSpisSzv3(const QString& VarName) const;

private:
    void readTotals(const PacketReader& reader, const XmlNode& packet);

    PeriodLists& m_periods;
    const UserDataset& m_userData;
    RecordList<TSzv3> m_documents;
    RecordList<TPeriodRow> m_mainPeriods;
    RecordList<TPeriodRow> m_extraPeriods;
};

} // namespace vorn
