/*
 * Holds the cells of the RSV forms and makes header fields and cells available to the report by
 * name. A CellLayout turns the line and column ranges of a form into numbered cells, and each
 * record keeps one value per cell under the same numbers. The field tables join the header names a
 * form shows with its cells, reading the cells by number. CalculationLists pairs each dataset with
 * its list and field table, and bind then hands the datasets to the report. The layout in a
 * record's constructor and the one used for its field table must be the same, or the numbers would
 * point at other cells.
 */
#include "printing/CalculationRecords.h"

#include "platform/report/Report.h"
#include "platform/text/Numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

// Numbers the cells block by block, then line by line, then by column. In rsv3Cells the first
// block has 14 lines of one column and takes indexes 0 to 13, so s_200_3 gets 14 and s_510_3 gets
// 18. Ranges of one form should not overlap: a repeated name would lead to its later index only.
CellLayout::CellLayout(std::initializer_list<CellBlock> blocks, const QList<int>& wholeLines)
{
    for (const CellBlock& block : blocks) {
        for (const LineRange& range : block.lines) {
            for (int line = range.first; line <= range.last; ++line) {
                for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
                    const QString name = u"s_%1_%2"_s.arg(line).arg(column);
                    // The size is read before the name is appended, so it is the index the name is
                    // about to get. The names and the whole marks grow together and share that
                    // index.
                    m_indexes.insert(name, m_names.size());
                    m_names << name;
                    m_whole << wholeLines.contains(line);
                }
            }
        }
    }
}

qsizetype CellLayout::indexOf(QStringView name) const
{
    // The names are built in lower case, so lowering the request makes "S_100_3" find s_100_3. An
    // unknown name gives -1, which the callers test for.
    return m_indexes.value(name.toString().toLower(), -1);
}

const CellLayout& rsv1Cells()
{
    static const CellLayout layout(
        {{{100, {110, 114}, 120, 130, {140, 144}, 150, {300, 302}, {310, 312}, {314, 318}, 320, 321, 330,
           {341, 344}, {350, 352}, {360, 365}, 370, 371, 380, {391, 394}, {421, 429}},
          3, 6},
         {{510, 520, 530}, 3, 4}},
        {421, 422, 424, 425});
    return layout;
}

const CellLayout& rsv1TariffCells()
{
    // No whole-number lines are given, so every cell of a tariff row is an amount.
    static const CellLayout layout(
        {{{200, 201, 202, 210, 211, 212, {214, 218}, 220, 221, 230, {241, 244}}, 3, 6}});
    return layout;
}

const CellLayout& rsv2Cells()
{
    static const CellLayout layout({{{100, 110, 120, 130, 140, 150}, 3, 6}, {{510, 520, 530}, 3, 4}});
    return layout;
}

const CellLayout& rsv3Cells()
{
    static const CellLayout layout({{{100, {110, 114}, 120, 130, {140, 144}, 150}, 3, 3},
                                    {{200}, 3, 6},
                                    {{510, 520, 530}, 3, 3}});
    return layout;
}

// Keeps the address of the layout, not a copy, so the layout must outlive the record. Each value
// starts at 0, so a cell that was never set reads as 0 and not as absent.
CalculationCells::CalculationCells(const CellLayout& layout)
    : m_layout(&layout)
    , m_values(layout.size(), 0.0)
{
}

bool CalculationCells::setCell(QStringView name, double value)
{
    const qsizetype index = m_layout->indexOf(name);
    if (index < 0)
        return false;
    // Rounded on the way in because cellAt casts whole cells to int, and a cast cuts off the
    // fraction: an unrounded 2.9999 would come out as 2.
    m_values[index] = m_layout->isWhole(index) ? roundUnits(value) : value;
    return true;
}

std::optional<QVariant> CalculationCells::cell(QStringView name) const
{
    const qsizetype index = m_layout->indexOf(name);
    // Nothing is returned for a name outside the layout, which keeps it apart from a cell whose
    // value is 0.
    if (index < 0)
        return std::nullopt;
    return cellAt(index);
}

// The index must lie within the layout, as there is no fallback for a wrong one. A whole cell must
// also fit an int for the cast; cellEntry sees to this by reading such cells with strictWhole.
QVariant CalculationCells::cellAt(qsizetype index) const
{
    const double value = m_values.at(index);
    return m_layout->isWhole(index) ? QVariant(static_cast<int>(value)) : QVariant(value);
}

// The layout chosen here is the one CalculationLists must use for the fields of TRsv1, since
// addCells captures indexes of that layout. The same holds for the three records below.
TRsv1::TRsv1()
    : CalculationCells(rsv1Cells())
{
}

TRsv1ras::TRsv1ras()
    : CalculationCells(rsv1TariffCells())
{
}

TRsv2::TRsv2()
    : CalculationCells(rsv2Cells())
{
}

TRsv3::TRsv3()
    : CalculationCells(rsv3Cells())
{
}

namespace {

// The stock of header fields for the three forms; addHeader picks from it by name, so the order
// here has no effect. A name must be entered here before headerNames can list it.
const RecordFields<CalculationHeader>& headerTable()
{
    using H = CalculationHeader;
    static const RecordFields<H> table = {
        memberField(u"reg_pfr", &H::reg_pfr),       memberField(u"year", &H::year),
        memberField(u"period", &H::period),         memberField(u"korr", &H::korr),
        memberField(u"tarif", &H::tarif),           memberField(u"naimen", &H::naimen),
        memberField(u"reg_tfoms", &H::reg_tfoms),   memberField(u"inn", &H::inn),
        memberField(u"kpp", &H::kpp),               memberField(u"ogrn", &H::ogrn),
        memberField(u"snils", &H::snils),           memberField(u"okato", &H::okato),
        memberField(u"okved", &H::okved),           memberField(u"okpo", &H::okpo),
        memberField(u"okopf", &H::okopf),           memberField(u"okfs", &H::okfs),
        memberField(u"year_birth", &H::year_birth), memberField(u"telefon", &H::telefon),
        memberField(u"r_index", &H::r_index),       memberField(u"r_country", &H::r_country),
        memberField(u"r_region", &H::r_region),     memberField(u"r_rayon", &H::r_rayon),
        memberField(u"r_gorod", &H::r_gorod),       memberField(u"r_punkt", &H::r_punkt),
        memberField(u"r_street", &H::r_street),     memberField(u"r_dom", &H::r_dom),
        memberField(u"r_korp", &H::r_korp),         memberField(u"r_flat", &H::r_flat),
        memberField(u"kol_zl", &H::kol_zl),         memberField(u"chislen", &H::chislen),
        memberField(u"kol_list", &H::kol_list),     memberField(u"tip_plat", &H::tip_plat),
        memberField(u"fam_predst", &H::fam_predst), memberField(u"nam_predst", &H::nam_predst),
        memberField(u"fat_predst", &H::fat_predst), memberField(u"tip_dok", &H::tip_dok),
        memberField(u"ser1", &H::ser1),             memberField(u"ser2", &H::ser2),
        memberField(u"nomer", &H::nomer),           memberField(u"d_vid", &H::d_vid),
        memberField(u"kem_vid", &H::kem_vid),       memberField(u"d_zapol", &H::d_zapol),
    };
    return table;
}

// Each form shows its own part of the header, in its own order.
enum class Form { Rsv1, Rsv2, Rsv3 };

// The order of the result is the order of the fields in the form's table. The address and
// confirming parts are shared, so a change to them reaches all three forms. RSV-1 gets 16 names of
// its own, 10 for the address, 3 counts and 11 confirming ones, 40 in all. The views point at
// literals, which last for the whole run.
QList<QStringView> headerNames(Form form)
{
    const QList<QStringView> address = {u"r_index", u"r_country", u"r_region", u"r_rayon", u"r_gorod",
                                        u"r_punkt", u"r_street",  u"r_dom",    u"r_korp",  u"r_flat"};
    const QList<QStringView> confirming = {u"tip_plat", u"fam_predst", u"nam_predst", u"fat_predst",
                                           u"tip_dok",  u"ser1",       u"ser2",       u"nomer",
                                           u"d_vid",    u"kem_vid",    u"d_zapol"};
    switch (form) {
    case Form::Rsv1:
        return QList<QStringView>{u"reg_pfr", u"year",  u"period", u"korr",  u"tarif", u"naimen",
                                  u"reg_tfoms", u"inn", u"kpp",    u"ogrn",  u"okato", u"okved",
                                  u"okpo",    u"okopf", u"okfs",   u"telefon"}
            + address + QList<QStringView>{u"kol_zl", u"chislen", u"kol_list"} + confirming;
    case Form::Rsv2:
        return QList<QStringView>{u"reg_pfr", u"year",  u"korr",  u"naimen", u"reg_tfoms",  u"ogrn",
                                  u"snils",   u"inn",   u"okato", u"okved",  u"year_birth", u"telefon"}
            + address + QList<QStringView>{u"kol_zl", u"kol_list"} + confirming;
    case Form::Rsv3:
        return QList<QStringView>{u"reg_pfr", u"year", u"period", u"korr",  u"tarif", u"naimen",
                                  u"inn",     u"kpp",  u"ogrn",   u"okato", u"okved", u"okpo",
                                  u"okopf",   u"okfs", u"telefon"}
            + address + QList<QStringView>{u"kol_zl", u"chislen", u"kol_list"} + confirming;
    }
    // Reached only for a value outside the enum, as each form returns above.
    return {};
}

template <class Record>
void addHeader(RecordFields<Record>& fields, const QList<QStringView>& names)
{
    for (QStringView name : names) {
        const auto field = std::find_if(headerTable().cbegin(), headerTable().cend(),
                                        [name](const RecordField<CalculationHeader>& f) { return f.name == name; });
        // The comparison is exact, including case. A misspelt name stops a build with assertions;
        // in one without them the field is left out of the table.
        Q_ASSERT(field != headerTable().cend());
        // The stored getter expects a CalculationHeader, so it is wrapped in one that takes the
        // record and relies on its conversion to the header base. The getter is copied into the
        // lambda.
        if (field != headerTable().cend())
            fields.append({field->name, [value = field->value](const Record& record) { return value(record); }});
    }
}

template <class Record>
void addCells(RecordFields<Record>& fields, const CellLayout& layout)
{
    for (qsizetype i = 0; i < layout.size(); ++i)
        fields.append({layout.names().at(i), [i](const Record& record) { return record.cellAt(i); }});
}

template <class Record>
RecordFields<Record> calculationFields(const QList<QStringView>& header, const CellLayout& cells)
{
    RecordFields<Record> fields;
    addHeader(fields, header);
    addCells(fields, cells);
    return fields;
}

// A tariff row shows tarif2 and the cells of its own layout; the calculation's header fields are
// not part of it.
RecordFields<TRsv1ras> tariffFields()
{
    RecordFields<TRsv1ras> fields = {memberField(u"tarif2", &TRsv1ras::tarif2)};
    addCells(fields, rsv1TariffCells());
    return fields;
}

RecordFields<TRsv1zl> disabledWorkerFields()
{
    using W = TRsv1zl;
    return {memberField(u"family", &W::family), memberField(u"name", &W::name),       memberField(u"father", &W::father),
            memberField(u"d_vid", &W::d_vid),   memberField(u"d_deyst", &W::d_deyst), memberField(u"sum0", &W::sum0),
            memberField(u"sum1", &W::sum1),     memberField(u"sum2", &W::sum2),       memberField(u"sum3", &W::sum3)};
}

RecordFields<TRsv2ras> periodFields()
{
    return {memberField(u"d_beg", &TRsv2ras::d_beg), memberField(u"d_end", &TRsv2ras::d_end)};
}

RecordFields<TRsv2zl> memberFields()
{
    using M = TRsv2zl;
    return {memberField(u"family", &M::family), memberField(u"name", &M::name),   memberField(u"father", &M::father),
            memberField(u"snils", &M::snils),   memberField(u"year_birth", &M::year_birth),
            memberField(u"d_beg", &M::d_beg),   memberField(u"d_end", &M::d_end), memberField(u"sum0", &M::sum0),
            memberField(u"sum1", &M::sum1),     memberField(u"sum2", &M::sum2),   memberField(u"sum3", &M::sum3)};
}

} // namespace

// Each line ties a dataset and its list to a field table. The form passed to headerNames and the
// cells next to it must belong to the record type named in the same line.
CalculationLists::CalculationLists()
    : m_rsv1(UD_Rsv1, Rsv1Records, calculationFields<TRsv1>(headerNames(Form::Rsv1), rsv1Cells()))
    , m_rsv1ras(UD_Rsv1ras, Rsv1Tariffs, tariffFields())
    , m_rsv1zl(UD_Rsv1zl, Rsv1DisabledWorkers, disabledWorkerFields())
    , m_rsv2(UD_Rsv2, Rsv2Records, calculationFields<TRsv2>(headerNames(Form::Rsv2), rsv2Cells()))
    , m_rsv2ras(UD_Rsv2ras, Rsv2Periods, periodFields())
    , m_rsv2zl(UD_Rsv2zl, Rsv2Members, memberFields())
    , m_rsv3(UD_Rsv3, Rsv3Records, calculationFields<TRsv3>(headerNames(Form::Rsv3), rsv3Cells()))
{
}

// The report receives pointers to members, so this object must stay in place for as long as the
// report uses them. A new dataset needs an entry both in the constructor and here, under the name
// by which the report is to know it.
void CalculationLists::bind(Report& report)
{
    report.setDataset(u"UD_Rsv1"_s, &UD_Rsv1);
    report.setDataset(u"UD_Rsv1ras"_s, &UD_Rsv1ras);
    report.setDataset(u"UD_Rsv1zl"_s, &UD_Rsv1zl);
    report.setDataset(u"UD_Rsv2"_s, &UD_Rsv2);
    report.setDataset(u"UD_Rsv2ras"_s, &UD_Rsv2ras);
    report.setDataset(u"UD_Rsv2zl"_s, &UD_Rsv2zl);
    report.setDataset(u"UD_Rsv3"_s, &UD_Rsv3);
}

} // namespace vorn
