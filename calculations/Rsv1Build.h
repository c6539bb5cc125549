#pragma once

#include "forms2010/YearLedger.h"
#include "refbooks/RateTables.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

namespace vorn {

// Building an RSV-1 calculation from the SZV-6 or SPV-1 forms of a reporting period: the
// payments and contributions of the forms summed by payer category and birth-year group.

// What the build takes: the forms of the tables that describe the periods of a year up to a
// reporting period (a corrective or cancelling form describes the period it corrects, whenever
// it was made), optionally of one category, optionally only the marked forms; of every kind as
// each person's periods stand now (forms/FormStanding.h: what was accrued as the corrections
// leave it, what was paid as the initial forms paid it), or of one kind alone. The SZV-6 and
// SPV-1 forms of a period are one employer's period: both tables build one calculation, their
// payments to a person sharing the cap of the year.
struct Rsv1Selection {
    enum class Forms { Szv6, Spv, Both };
    static inline const QString everyKind = QStringLiteral("ВСЕ");

    Forms forms = Forms::Both;
    int year = 0;
    int period = 0;      // months: 3, 6, 9 or 12
    QString kateg;       // empty: every category
    // everyKind: what each person's periods state now; "ИСХД", "КОРР" or "ОТМН": the forms of
    // that kind, each as it is.
    QString tipSved = everyKind;
    bool onlyMarked = false;

    bool asTheyStand() const { return tipSved == everyKind; }
    QList<FormTable2010> tables() const;
};

// The settlement periods (`kvartal` of the forms) that a reporting period takes: in 2010 the
// forms are made for half-years (6 takes the first, 12 both), in other years for quarters.
QList<int> formPeriodsOf(int year, int period);

// The statements that select the forms of a table with their persons' birth dates, with their
// values bound to their placeholders: a form whose person lacks a list row or a questionnaire is
// left out. The initial forms of the periods (with its number and mark: the marked forms of one
// kind are chosen by the statement); the corrective and cancelling forms made in the year or
// correcting it, with what tells their periods apart and names their persons.
struct SqlText {
    QString sql;
    QVariantList params;
};
SqlText formSelection(const Rsv1Selection& selection, FormTable2010 table);
SqlText correctionSelection(const Rsv1Selection& selection, FormTable2010 table);

// A corrective or cancelling form of the build's periods that a build of one kind left out.
struct LeftOutForm {
    QString person; // names and insurance number
    QString kind;
    ReportingPeriod described;
};

// What the build takes of a form: what it accrued (its payments to the person, its accrued
// parts), what was paid (its paid parts), or both.
enum class FormPart { Accrued = 1, Paid = 2, Both = 3 };

// What the build reads of one form.
struct FormSums {
    // The person: the eleven digits of his insurance number as a number, or minus his row's
    // number when he has none.
    qint64 num = 0;
    QString kateg;
    QDate birth; // invalid when the questionnaire has no birth date
    double dohod = 0;
    double strah = 0;
    double nakop = 0;
    double str_upl = 0;
    double nak_upl = 0;
};

// One section-2 row of rsv1ras.dbf.
struct Rsv1Section2 {
    QString tarif2;
    qint64 s_201_3 = 0;
    qint64 s_202_3 = 0;
    qint64 s_241_3 = 0;
    qint64 s_242_3 = 0;
    qint64 s_217_3 = 0; // of 201 and 202, the payments above the cap of the base
    qint64 s_218_3 = 0;
};

// The calculation built: the cells of its rsv1.dbf row (field name to whole roubles), the
// number of insured persons whose forms were summed (kol_zl) and its section-2 rows in
// category order.
struct Rsv1Built {
    int kol_zl = 0;
    QMap<QString, qint64> cells;
    QList<Rsv1Section2> section2;
};

// Sums the forms of the five categories the build knows ("НР", "СХ", "ОЗОИ", "ЕСХН",
// "УСЕН"; others are passed over and not counted), regroups their contributions (from 2011
// ЕСХН into СХ and УСЕН into НР; ОЗОИ into СХ while НР and СХ have none) and lays the sums
// out: a section-2 row per category with payments or contributions, ОЗОИ in section 3.1
// unless nothing else has contributions. What a person was paid in a category beyond the
// category's cap of the year (gr_vznos) is no base of contributions, as the forms' contributions
// have it: it goes into lines 217 and 218 (317 and 318 in section 3.1), which the pension base
// (lines 220 and 221) leaves out; those cells are set only when not 0. Sums are kept in
// kopecks, so that a total is exact; a cell is a total rounded to whole roubles as money.
class Rsv1Sums {
public:
    // The cap of a year's base (gr_vznos) of each category that has rates of the year, by code.
    using Caps = QMap<QString, double>;
    // The caps of the five categories for the year, from the rates of the forms' categories.
    static Caps capsOf(const RateTables& rates, int year);

    explicit Rsv1Sums(const Caps& caps = {});

    // Takes a form in, as it is read: a large employer's year is never held.
    void add(const FormSums& form, FormPart part = FormPart::Both);
    // Every form added, of a category the build knows or not.
    int formsAdded() const { return m_added; }
    // The forms of the categories the calculation has no place for ("ФЛ" among them), by
    // category: a user comparing the calculation with the quarter's forms is told of them.
    const QMap<QString, int>& passedOver() const { return m_passedOver; }
    // The corrections of the build's periods that a build of one kind did not take: the user
    // comparing it with the year as it stands is told of them.
    void leaveOut(const LeftOutForm& form) { m_leftOut.append(form); }
    const QList<LeftOutForm>& leftOut() const { return m_leftOut; }
    Rsv1Built built(int year) const;

private:
    // The working sums of a category, in kopecks.
    struct CategorySums {
        qint64 old = 0;   // payments to persons born in 1966 or earlier
        qint64 young = 0; // born in 1967 or later
        qint64 oldOver = 0; // of them, the payments above the cap
        qint64 youngOver = 0;
        qint64 strah = 0;
        qint64 nakop = 0;
        qint64 str_upl = 0;
        qint64 nak_upl = 0;

        bool hasContributions() const { return strah != 0 || nakop != 0 || str_upl != 0 || nak_upl != 0; }
        bool hasRow() const { return old != 0 || young != 0 || strah != 0 || nakop != 0; }
        // Moves the contributions (not the payments) to another category.
        void moveContributionsTo(CategorySums& other);
    };
    static constexpr int kCategories = 5;

    // The payments of one form: what passes the cap of the year is told per person and
    // category once all are in.
    struct Payment {
        qint64 person = 0;
        qint64 kopecks = 0;
        qint8 category = 0;
        qint8 birthGroup = 0; // 0 without a birth date, 1 up to 1966, 2 from 1967
    };

    std::array<std::optional<qint64>, kCategories> m_caps{}; // in kopecks, by category
    std::array<CategorySums, kCategories> m_categories{};
    std::vector<Payment> m_payments;
    QMap<QString, int> m_passedOver;
    QList<LeftOutForm> m_leftOut;
    int m_added = 0;
};

// Runs the selection over the tables of the base folder and sums the forms it selects.
// Throws DatasetError.
Rsv1Sums sumForms(const QString& databasePath, const Rsv1Selection& selection);

} // namespace vorn
