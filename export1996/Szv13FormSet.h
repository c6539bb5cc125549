#pragma once

#include "export1996/Export1996Lists.h"
#include "export1996/FormPeriods.h"
#include "export2010/NumberedRows.h"
#include "forms/FormKinds.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <array>
#include <deque>
#include <optional>

namespace vorn {

// One SZV-1 form of 1996-2000 or SZV-3 form of 2001 with its insured person, as forming groups
// it and the packet writer writes it. What one of the two forms lacks reads empty: the
// additional tariff and the year's earnings of SZV-1, the employee's contribution of SZV-3.
struct Szv13Form : FormPerson {
    int period = 0;  // year
    int kvartal = 0; // quarter code
    QString kateg;
    QString doptarif;
    QString tipSved;
    int tipStag = 0;
    QString terUs;
    double koef = 0;
    double strah = 0;  // SZV-1: the employer's contribution
    double strah2 = 0; // SZV-1: the employee's contribution
    double dohod = 0;  // SZV-3: the earnings since the start of the year
    double sum = 0;    // the year's earnings as stored
    double netr = 0;   // the part of them paid under sick leave
    QString numDog;    // the contract
    QDate dDog;
    QString vidVipl;
    QString money;
    std::array<double, 12> monthSums{};
    std::array<double, 12> monthSickLeave{};
    // Read for the printed forms and lists only.
    QDate dZapol;
    QString tabnum;
    qint64 otdel = 0; // the person's department
};

// Which forms of a year and quarter an export takes.
struct Szv13Selection {
    Forms1996 forms = Forms1996::Szv1; // or Forms1996::Szv3
    int year = 0;
    int quarter = 0;
    QString category = QStringLiteral("ВСЕ");    // or one category code
    QString extraTariff = QStringLiteral("ВСЕ"); // SZV-3: or one additional tariff code
    QString kind = formKind::initial;       // SZV-3 also "ВСЕ"
    // The persons' departments when only those are exported.
    std::optional<QList<qint64>> departments;
    bool onlyMarked = false;
    FormOrder order = FormOrder::Name;
};

// The conditions of the selection on the form table under the alias szv, which the forms and
// their periods are selected by; the ADV-10 composition selects the SZV-3 forms by them too.
FormConditions formConditions(const Szv13Selection& selection);

// The SZV-1 or SZV-3 forms of a selection with their persons in the chosen order, their main
// periods and the preferential rows of those periods. Read once by forming and kept for the
// packet writer, which finds a form by its number.
class Szv13FormSet {
public:
    // Throws DatasetError when a table cannot be read.
    static Szv13FormSet read(const QString& baseFolder, const Szv13Selection& selection);

    Forms1996 kind() const { return m_kind; }
    const std::deque<Szv13Form>& forms() const { return m_forms.rows(); }
    // Null when the form is not in the set.
    const Szv13Form* form(qint64 numDoc) const { return m_forms.find(numDoc); }
    std::span<const MainPeriodRow> mainPeriods(qint64 numDoc) const { return m_periods.main.of(numDoc); }
    const GroupedRows<PreferentialRow>& preferentialRows() const { return m_periods.preferential; }

private:
    Forms1996 m_kind = Forms1996::Szv1;
    NumberedRows<Szv13Form> m_forms;
    FormPeriods m_periods;
};

} // namespace vorn
