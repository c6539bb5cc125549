#pragma once

#include "platform/report/UserDataset.h"
#include "printing/PrintAddress.h"
#include "printing/PrintTemplates.h"
#include "printing/RecordList.h"
#include "printing/Szv6Records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vorn {

class PacketReader;
class Report;
class XmlNode;

// One SZV-4 document of a packet.
struct TSzv4 {
    QString family; // 35
    QString name;   // 30
    QString father; // 35
    QString snils;  // 14
    PrintAddress address;
    int npp = 0; // position in the packet from 1, the key of its periods; not printed
    int period = 0;
    QString kateg;    // 4
    QString doptarif; // 4
    QString tip_sved; // 4: ИСХД, ПЕНС or empty
    QString vid_kor;  // 4: КОРР, ОТМН or empty
    double strah = 0;
    double nakop = 0;
    double dop = 0;
    int netr_mes = 0;
    int netr_day = 0;
    int otp_mes = 0;
    int otp_day = 0;
    double podr_str = 0; // the subdivision's part: contributions before less the main ones
    double podr_nak = 0;
    QDate d_zapol; // invalid when not read
};

// The contributions of the whole packet as its inventory states them.
struct Szv4Totals {
    double strah = 0;
    double nakop = 0;
    double dop = 0;
};

// The SZV-4 documents of a packet (kinds 1 and 2) with their service periods, and their print:
// the form, the packet's list of persons, its inventory and its label.
class Szv4Print {
public:
    // `userData` is the window's counted dataset the list walks.
    Szv4Print(PeriodLists& periods, const UserDataset& userData);
    Szv4Print(const Szv4Print&) = delete;
    Szv4Print& operator=(const Szv4Print&) = delete;

    // Registers UserData1, UserData2 and UserData3.
    void bind(Report& report);
    // Empties and fills the documents and the period lists; the packet number. A missing or
    // misnamed document ends the reading (ReadingStopped).
    int read(const PacketReader& reader);
    // The form of the kind (1 or 2), the list, the inventory and the label, in that order.
    void print(TemplateSequence& templates, const PrintRun& run, int kind);

    QList<TSzv4> Szv4Records;
    Szv4Totals Totals;
    UserDataset UserData1; // the documents
    UserDataset UserData2; // the main periods of the current document
    UserDataset UserData3; // the extra periods of the current main period

    std::optional<QVariant> frxReport1GetValueSzv42(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueSpisSzv4(const QString& VarName) const;

private:
    void readTotals(const PacketReader& reader, const XmlNode& packet);
    void readDocument(const PacketReader& reader, const XmlNode& document, TSzv4& record) const;
    TemplateStep formStep(const PrintRun& run, int kind, const TSzv4& first);
    static TemplateStep inventoryStep(const PrintRun& run, const TSzv4& first, const Szv4Totals& totals,
                                      int formPages);
    static TemplateStep labelStep(const PrintRun& run, const TSzv4& first, int formPages);

    PeriodLists& m_periods;
    const UserDataset& m_userData;
    RecordList<TSzv4> m_documents;         // DocPos
    RecordList<TPeriodRow> m_mainPeriods;  // LinePos
    RecordList<TPeriodRow> m_extraPeriods; // SubLinePos
};

} // namespace vorn
