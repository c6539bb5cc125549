#pragma once

#include "export1996/FormPeriods.h"
#include "export2010/FormRows.h"
#include "export2010/NumberedRows.h"
#include "export2010/PacketFile.h"
#include "forms/FormKinds.h"

#include <QHash>
#include <QList>
#include <deque>
#include <optional>

namespace vorn {

// One SZV-4 form with its insured person, as forming groups it and the packet writer writes
// it. Codes are as stored, without trailing blanks.
struct Szv4PacketForm : FormPerson {
    int period = 0; // year
    QString kateg;
    QString doptarif;
    QString tipSved;
    QString vidKor;
    int tipSzv = 0;
    int tipStag = 0;
    QString terUs;
    double koef = 0;
    double strah = 0;
    double nakop = 0;
    double dop = 0;
    double podrStr = 0; // accrued earlier by subdivisions
    double podrNak = 0;
    int netrMes = 0;    // sick leave
    int netrDay = 0;
    int otpMes = 0;     // unpaid leave
    int otpDay = 0;
    RussianAddress address;
    // Read for the printed forms and lists only.
    double dohod = 0;
    double sumPodr = 0;
    QDate dZapol;
    QString tabnum;
    qint64 otdel = 0; // the person's department
};

// The packet type "ПОЛНЫЕ" takes the initial forms without correction; "МЕЖРАСЧЕТНЫЕ" the
// kind and correction chosen.
inline const QString kAllCodes = QStringLiteral("ВСЕ");

// Which SZV-4 forms of the base an export takes.
struct Szv4Selection {
    int year = 0;
    QString category = kAllCodes;    // or one category code
    QString extraTariff = kAllCodes; // or one additional tariff code
    QString kind = formKind::initial;
    QString correction; // the empty code: none
    // The persons' departments when only those are exported.
    std::optional<QList<qint64>> departments;
    bool onlyMarked = false;
    FormOrder order = FormOrder::Name;
};

// The SZV-4 forms of a selection with their persons in the chosen order, their main periods
// and the preferential rows of those periods, each in row-number order. Read once by forming
// and kept for the packet writer, which finds a form by its number, its main periods by the
// form's number and a main period's rows by the period's id.
class Szv4FormSet {
public:
    // Throws DatasetError when a table cannot be read.
    static Szv4FormSet read(const QString& baseFolder, const Szv4Selection& selection);

    const std::deque<Szv4PacketForm>& forms() const { return m_forms.rows(); }
    // Null when the form is not in the set.
    const Szv4PacketForm* form(qint64 numDoc) const { return m_forms.find(numDoc); }
    std::span<const MainPeriodRow> mainPeriods(qint64 numDoc) const { return m_periods.main.of(numDoc); }
    const GroupedRows<PreferentialRow>& preferentialRows() const { return m_periods.preferential; }

private:
    NumberedRows<Szv4PacketForm> m_forms;
    FormPeriods m_periods;
};

} // namespace vorn
