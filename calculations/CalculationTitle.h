#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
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

    QStringList m_udlNames; // UdlNames: parallel to the entries of Combo_udl
};

} // namespace vorn
