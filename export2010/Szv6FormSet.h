#pragma once

#include "export2010/FormRows.h"
#include "export2010/GroupedRows.h"
#include "export2010/PacketFile.h"
#include "export2010/NumberedRows.h"
#include "export2010/WorkTables.h"

#include <QDate>
#include <array>
#include <vector>
#include <QHash>
#include <span>
#include <QList>
#include <QString>
#include <deque>
#include <optional>

namespace vorn {

// One SZV-6 or SPV-1 form with its insured person, as forming groups it and the packet writer
// writes it. An SPV-1 form has no corrected period, no type of form, no additionally accrued
// sums and no address: those stay empty.
struct Szv6Form : FormPerson {
    int period = 0;    // year
    int kvartal = 0;   // reporting period
    int periodk = 0;   // corrected year, 0 when none
    int kvartalk = 0;  // corrected period, 0 when none
    QString kateg;
    QString tipSved;
    int tipSzv = 0;
    int tipStag = 0;
    QString terUs;
    double koef = 0;
    PacketSums sums;   // strah, nakop, str_don, nak_don, str_upl, nak_upl
    // The actual address when any of its fields (the country included) is filled, else the
    // registration address, as the places of its nine fields among the texts of its set's
    // addresses (Szv6FormSet::address): a large employer's forms would otherwise each hold
    // nine strings.
    std::array<quint32, 9> address{};
    QDate dSostav; // SPV-1: the date the form is made up to
};

// A main service period of a form (szv6s.dbf, spvs.dbf).
struct MainPeriod {
    qint64 numDoc2 = 0; // the period's own id, which its preferential rows carry
    int nZap = 0;
    QDate dBeg;
    QDate dEnd;
};

// The forms an export takes: SZV-6 (szv6.dbf with szv6s.dbf and szv6l.dbf) or SPV-1 (spv.dbf
// with spvs.dbf and spvl.dbf).
enum class FormTable { Szv6, Spv };

// Which forms of the base an export takes.
struct Szv6Selection {
    FormTable table = FormTable::Szv6;
    int year = 0;
    int period = 0;
    QString category = QStringLiteral("ВСЕ"); // or one category code
    QString kind = QStringLiteral("ВСЕ");     // or "ИСХД", "КОРР", "ОТМН"
    // The persons' departments when only those are exported.
    std::optional<QList<qint64>> departments;
    bool onlyMarked = false;
    FormOrder order = FormOrder::Name;
};

// The forms of a selection with their persons in the chosen order, their main periods and the
// preferential rows of those periods, each period list in record-number order. Read once by
// forming and kept for the packet writer, which finds a form by its number and a period's
// rows by the period's id.
class Szv6FormSet {
public:
    // Throws DatasetError when a table cannot be read.
    static Szv6FormSet read(const QString& baseFolder, const Szv6Selection& selection);

    FormTable table() const { return m_table; }
    const std::deque<Szv6Form>& forms() const { return m_forms.rows(); }
    // Null when the form is not in the set.
    const Szv6Form* form(qint64 numDoc) const { return m_forms.find(numDoc); }
    std::span<const MainPeriod> mainPeriods(qint64 numDoc) const { return m_mainPeriods.of(numDoc); }
    std::span<const PreferentialRow> preferentialRows(qint64 numDoc2) const { return m_preferentialRows.of(numDoc2); }
    // The address of a form of the set.
    RussianAddress address(const Szv6Form& form) const;

private:
    FormTable m_table = FormTable::Szv6;
    // Each text of the forms' addresses once, the empty text first.
    std::vector<QString> m_addressTexts{QString()};
    NumberedRows<Szv6Form> m_forms;
    GroupedRows<MainPeriod> m_mainPeriods;
    GroupedRows<PreferentialRow> m_preferentialRows;
};

} // namespace vorn
