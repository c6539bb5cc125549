#pragma once

#include "platform/ui/FieldBinding.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <optional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace vorn {

class CodeComboBox;
class Dataset;
class DateEdit;
class LineEdit;
class NumberEdit;
class RowWrites;
class WorkingWindow;

// What the title pages of the calculation editors (RSV-1, RSV-2, RV-3) share.

// The four reporting periods, valued by their months, none chosen: the lists show
// "3 - 1 КВАРТАЛ" to "12 - ГОД", the editors "03 - 1 КВАРТАЛ" to "12 - ГОД".
enum class PeriodCodes { AsNumbers, TwoDigits };
void fillReportingPeriods(CodeComboBox& periods, PeriodCodes codes);

// The years of the reporting periods of group 4, one entry each in the order of the rows;
// a year met again is chosen, so that the last repeated year stays chosen (none when no
// year repeats).
void fillCalculationYears(QComboBox& years, const QStringList& yearRows);

// A new calculation proposes the current year (the previous one in January) when the list
// has it, and the period whose report falls due: February to April the first quarter, May
// to July the half-year, August to October nine months, else the year.
void proposeYearAndPeriod(QComboBox& years, CodeComboBox& periods, const QDate& today);

// The payer or the representative who signs the calculation, with the representative's
// identity document: `Tip_plat`, `Fam_predst`, `Nam_predst`, `Fat_predst`, and the group
// "Документ представителя" (`RzGroupBox1`: `Combo_udl` with its pick and clear buttons,
// `Edit6` name, `Edit7`/`Edit8` series, `Nomer`, `DBDateTimeEditEh3` date of issue, `Edit10`
// issuer). The group is open for a representative only; the kind of document decides
// which series parts and whether the name are asked for. The window's "Combo_udlChange"
// handler is registered, so that the picker of identity documents can run it.
class RepresentativeBlock : public QObject {
    Q_OBJECT

public:
    // Kinds whose series has both parts; kinds without the first part; kinds named by the
    // book, whose name is not typed.
    static const QStringList seriesWholeKinds;
    static const QStringList noFirstSeriesKinds;
    static const QStringList namedKinds;

    // The controls go onto the page with their labels, from the top left corner given; the
    // date of issue takes the name the editor knows it by.
    RepresentativeBlock(WorkingWindow& window, QWidget* page, int left, int top,
                        const QString& issueDateName = QStringLiteral("DBDateTimeEditEh3"));

    CodeComboBox* Tip_plat;
    LineEdit* Fam_predst;
    LineEdit* Nam_predst;
    LineEdit* Fat_predst;
    QGroupBox* RzGroupBox1;
    QComboBox* Combo_udl;
    QPushButton* RzRapidFireButton3;
    QPushButton* RzRapidFireButton4;
    LineEdit* Edit6;
    LineEdit* Edit7;
    LineEdit* Edit8;
    LineEdit* Nomer;
    DateEdit* DBDateTimeEditEh3;
    LineEdit* Edit10;

    // The kinds of documents of the base (udl.dbf in code order); everything emptied and
    // the payer rule applied.
    void start(const QString& databasePath);
    void load(const Dataset& row);
    void store(Dataset& row) const;

    void Tip_platChange();
    void Combo_udlChange();

    struct Refusal {
        QString message;
        QWidget* control;
    };
    // The first missing input, in the order of the save checks.
    std::optional<Refusal> refusal() const;

private:
    void openInputsByKind();

    FieldBinding m_fields;
    QStringList m_udlNames; // UdlNames: parallel to the entries of Combo_udl
};

// The fields of a calculation's title page, kept in the calculation's row under the same
// names. Down the left column, each with its label: `Year`, `Period`, `Korr`, `Tarif`,
// `Kol_zl` and `Chislen`; on the right `Kol_list` and `D_zapol`; under them the
// representative block. A calculation keyed by year and correction number alone (RSV-2)
// has no period and no tariff code; only RSV-1 has the headcount. Fields a calculation
// lacks stay null.
class TitleFields : public QObject {
public:
    struct Layout {
        bool periodAndTariff = true;
        QString tariffLabel{}; // with the period and the tariff code only
        QString insuredLabel; // of Kol_zl
        bool headcount = false;
        int representativeTop = 0;
        QString issueDateName = QStringLiteral("DBDateTimeEditEh3");
    };

    TitleFields(WorkingWindow& window, QWidget* page, const Layout& layout);

    QComboBox* Year;
    CodeComboBox* Period = nullptr;
    NumberEdit* Korr;
    QComboBox* Tarif = nullptr;
    NumberEdit* Kol_zl;
    NumberEdit* Chislen = nullptr;
    NumberEdit* Kol_list;
    DateEdit* D_zapol;
    RepresentativeBlock* representative;

    // The lists filled from the base and the fields from the calculation's row, or for a new
    // calculation (no row) the proposed year and period and the date of today. The tariff
    // codes are the editor's: it fills Tarif before.
    void start(const QString& databasePath, const Dataset* calculation);
    void load(const Dataset& row);
    void store(Dataset& row) const;

    int year() const;
    // The correction number as typed, rounded; the key takes it as a whole number.
    qint64 correction() const;

    // The first missing field, in the order of the save checks.
    std::optional<RepresentativeBlock::Refusal> refusal() const;
    // The refusal of a key another calculation of the table already has; a new calculation
    // (editMode 0) may take no key in the table.
    std::optional<RepresentativeBlock::Refusal> duplicate(Dataset& calculations, int editMode, qint64 docNumber) const;

private:
    FieldBinding m_fields;
};

// The calculation's row begun for the save: a new one appended under its number, unchecked.
void beginCalculationRow(RowWrites& writes, Dataset& row, int editMode, qint64 docNumber);

} // namespace vorn
