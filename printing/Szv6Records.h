#pragma once

#include "platform/report/UserDataset.h"
#include "platform/text/Dates.h"
#include "printing/RecordList.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vorn {

class Report;

// One service period of an individual-information document: a main period, or an extra
// (preferential) period of a main period.
struct TPeriodRow {
    int npp = 0;      // the document's position in the packet
    int num_org = 0;  // SZV-K main period: its organisation's id; 0 otherwise
    int num_doc2 = 0; // main period: its own id; extra period: the id of its main period
    int n_zap = 0;
    QDate d_beg; // an extra period carries its main period's dates; blank when not read
    QDate d_end;
    QString dolgn;  // 50
    QString ter_us; // 10
    double koef = 0;
    QString us_tr;   // 10
    QString kps;     // 14
    QString its_osn; // 10
    int par1 = 0;
    int par2 = 0;
    QString its_ds; // 10
    QString v_let;  // 10
    int vpar1 = 0;
    int vpar2 = 0;
    double vpar3 = 0;
    int dop_stag = 0; // 1 on an extra period
};

// The service periods of all documents of a packet, each list in reading order. The readers of
// individual information fill them, the print lists of SZV-6 and SZV-K walk them.
struct PeriodLists {
    QList<TPeriodRow> MainPeriods;
    QList<TPeriodRow> ExtraPeriods;
};

// Whether the extra period belongs to the main period (null: none is current).
bool isExtraOf(const TPeriodRow& extra, const TPeriodRow* main);

// Every variable of a period, from `n_zap` to `dop_stag`.
const RecordFields<TPeriodRow>& periodFields();

// One SZV-6-1, SZV-6-2 or SPV-1 document.
struct TSpv {
    QString vid_form; // the form kind, not printed
    QString family;   // 35
    QString name;     // 30
    QString father;   // 35
    QString snils;    // 14
    QString index;    // 6
    QString region;   // 50
    QString rayon;    // 50
    QString gorod;    // 50
    QString punkt;    // 50
    QString street;   // 50
    QString dom;      // 20
    QString korp;     // 20
    QString flat;     // 20
    int npp = 0;      // position in the packet from 1, the key of its periods; not printed
    int period = 0;
    int kvartal = 0;
    int periodk = 0;
    int kvartalk = 0;
    QString kateg;    // 4
    QString tip_sved; // 4
    double strah = 0;
    double nakop = 0;
    double str_upl = 0;
    double nak_upl = 0;
    QDate d_sostav; // blank when not read
    QDate d_zapol;
};

// The ADV-6-2 inventory's header.
struct TAdv62 {
    int period = 0;
    int kvartal = 0;
    int kol_ish = 0;
    int kol_kor = 0;
    QDate d_zapol; // blank when not read
};

// One initial packet of the inventory.
struct TAdv62i {
    int n_zap = 0;
    QString kateg; // 4
    double strah = 0;
    double nakop = 0;
    double str_upl = 0;
    double nak_upl = 0;
    int kol_zl = 0;
    QString name; // the packet's file name
};

// One corrective packet of the inventory.
struct TAdv62k {
    int n_zap = 0;
    QString kateg; // 4
    double strah = 0;
    double nakop = 0;
    int kol_zl = 0;
    QString name;
};

// The SZV-6, SPV-1 and ADV-6-2 lists of the print window and the datasets the forms walk them
// by: the documents, the main periods of the current document, the extra periods of the
// current main period; the inventory's header, initial and corrective packets.
class Szv6Lists {
public:
    explicit Szv6Lists(PeriodLists& periods);
    Szv6Lists(const Szv6Lists&) = delete;
    Szv6Lists& operator=(const Szv6Lists&) = delete;

    // Registers every dataset under its name.
    void bind(Report& report);

    QList<TSpv> SpvRecords;
    QList<TAdv62> Adv62Header;
    QList<TAdv62i> Adv62Initial;
    QList<TAdv62k> Adv62Corrective;

    UserDataset UD_Spv1;
    UserDataset UD_Spv1s;
    UserDataset UD_Spv1l;
    UserDataset UD_Adv62;
    UserDataset UD_Adv62i;
    UserDataset UD_Adv62k;

private:
    RecordList<TSpv> m_documents;
    RecordList<TPeriodRow> m_mainPeriods;
    RecordList<TPeriodRow> m_extraPeriods;
    RecordList<TAdv62> m_adv62;
    RecordList<TAdv62i> m_adv62i;
    RecordList<TAdv62k> m_adv62k;
};

} // namespace vorn
