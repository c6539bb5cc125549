#pragma once

#include "printing/RecordList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <optional>

namespace vorn {

// The two layouts of element names a calculation file comes in: the long root names, or the
// short roots "РСВ1", "РСВ2", "РВ3".
enum class CalculationLayout { Long, Short };

class Report;

// Lines `first` to `last` of a calculation form; one line when given a single number.
struct LineRange {
    LineRange(int line) // implicit, so that a layout lists a single line as a bare number
        : first(line)
        , last(line)
    {
    }
    LineRange(int first_, int last_)
        : first(first_)
        , last(last_)
    {
    }
    int first;
    int last;
};

// The same columns of several lines.
struct CellBlock {
    QList<LineRange> lines;
    int firstColumn;
    int lastColumn;
};

// The cells of one form, named s_<line>_<column>, line by line and within a line column by
// column, in the order the blocks give them. The cells of the whole-number lines count persons.
class CellLayout {
public:
    CellLayout(std::initializer_list<CellBlock> blocks, const QList<int>& wholeLines = {});

    const QStringList& names() const { return m_names; }
    qsizetype size() const { return m_names.size(); }
    qsizetype indexOf(QStringView name) const; // without regard to case; -1 when not listed
    bool isWhole(qsizetype index) const { return m_whole.at(index); }

private:
    QStringList m_names;
    QList<bool> m_whole;
    QHash<QString, qsizetype> m_indexes; // by lower-case name
};

const CellLayout& rsv1Cells();
const CellLayout& rsv1TariffCells();
const CellLayout& rsv2Cells();
const CellLayout& rsv3Cells();

// The money cells of one calculation record, all 0 when new. Whole-number cells keep their
// value rounded and go out as int, the others as double.
class CalculationCells {
public:
    explicit CalculationCells(const CellLayout& layout);

    bool setCell(QStringView name, double value); // false for a name not in the layout
    std::optional<QVariant> cell(QStringView name) const;
    QVariant cellAt(qsizetype index) const;
    const CellLayout& cellLayout() const { return *m_layout; }

private:
    const CellLayout* m_layout;
    QList<double> m_values;
};

// Every header field any of the three calculations has; a record shows the templates only
// the names its form lists (RV-3 has no `reg_tfoms`, RSV-2 no `period`).
struct CalculationHeader {
    QString reg_pfr;
    int year = 0;
    int period = 0;
    int korr = 0;
    QString tarif; // 2
    QString naimen;
    QString reg_tfoms;
    QString inn;
    QString kpp;
    QString ogrn;
    QString snils;
    QString okato;
    QString okved;
    QString okpo;
    QString okopf;
    QString okfs;
    QString year_birth;
    QString telefon;
    QString r_index;   // 6
    QString r_country; // 40
    QString r_region;  // 50
    QString r_rayon;   // 50
    QString r_gorod;   // 50
    QString r_punkt;   // 50
    QString r_street;  // 50
    QString r_dom;     // 20
    QString r_korp;    // 20
    QString r_flat;    // 20
    int kol_zl = 0;
    int chislen = 0;
    int kol_list = 0;
    QString tip_plat;   // 1
    QString fam_predst; // 30
    QString nam_predst; // 20
    QString fat_predst; // 30
    QString tip_dok;
    QString ser1;  // 8
    QString ser2;  // 8
    QString nomer; // 8
    QString d_vid; // 10, as written
    QString kem_vid;
    QString d_zapol; // 10, as written
};

// The RSV-1 calculation.
struct TRsv1 : CalculationHeader, CalculationCells {
    TRsv1();
};

// One tariff table of RSV-1 section 2.
struct TRsv1ras : CalculationCells {
    TRsv1ras();
    QString tarif2; // 2
};

// One disabled employee of RSV-1 section 4.1; dates as written.
struct TRsv1zl {
    QString family;  // 35
    QString name;    // 30
    QString father;  // 35
    QString d_vid;   // 10
    QString d_deyst; // 10
    double sum0 = 0;
    double sum1 = 0;
    double sum2 = 0;
    double sum3 = 0;
};

// The RSV-2 calculation.
struct TRsv2 : CalculationHeader, CalculationCells {
    TRsv2();
};

// One period of RSV-2 section 2.1; dates as written.
struct TRsv2ras {
    QString d_beg; // 10
    QString d_end; // 10
};

// One farm member of RSV-2 section 2.2; dates as written.
struct TRsv2zl {
    QString family;     // 35
    QString name;       // 30
    QString father;     // 35
    QString snils;      // 14
    QString year_birth; // 4
    QString d_beg;      // 10
    QString d_end;      // 10
    double sum0 = 0;
    double sum1 = 0;
    double sum2 = 0;
    double sum3 = 0;
};

// The RV-3 calculation.
struct TRsv3 : CalculationHeader, CalculationCells {
    TRsv3();
};

// The readers' names of the same records.
using TRsv1Tariff = TRsv1ras;
using TRsv1DisabledWorker = TRsv1zl;
using TRsv2Period = TRsv2ras;
using TRsv2Member = TRsv2zl;

// The lists the RSV-1, RSV-2 and RV-3 readers fill and the datasets their templates walk.
class CalculationLists {
public:
    CalculationLists();
    CalculationLists(const CalculationLists&) = delete;
    CalculationLists& operator=(const CalculationLists&) = delete;

    void bind(Report& report);

    QList<TRsv1> Rsv1Records;
    QList<TRsv1ras> Rsv1Tariffs;
    QList<TRsv1zl> Rsv1DisabledWorkers;
    QList<TRsv2> Rsv2Records;
    QList<TRsv2ras> Rsv2Periods;
    QList<TRsv2zl> Rsv2Members;
    QList<TRsv3> Rsv3Records;

    UserDataset UD_Rsv1;
    UserDataset UD_Rsv1ras;
    UserDataset UD_Rsv1zl;
    UserDataset UD_Rsv2;
    UserDataset UD_Rsv2ras;
    UserDataset UD_Rsv2zl;
    UserDataset UD_Rsv3;

private:
    RecordList<TRsv1> m_rsv1;
    RecordList<TRsv1ras> m_rsv1ras;
    RecordList<TRsv1zl> m_rsv1zl;
    RecordList<TRsv2> m_rsv2;
    RecordList<TRsv2ras> m_rsv2ras;
    RecordList<TRsv2zl> m_rsv2zl;
    RecordList<TRsv3> m_rsv3;
};

} // namespace vorn
