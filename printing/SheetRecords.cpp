/*
 * Gives the report access to the ADV-10 and ADV-11 lists. Tables pair a field name with the way to
 * get its value from a record, the constructor joins each table to a list and a dataset, and bind
 * hands the datasets to the report by name. The records themselves are filled elsewhere, by the
 * reading of the sheets.
 */
#include "printing/SheetRecords.h"

#include "platform/report/Report.h"

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// `podr` has no field here, because printAdv11 puts it into a memo.
RecordFields<TAdv11> adv11Fields()
{
    return {memberField(u"period", &TAdv11::period),     memberField(u"kol_p", &TAdv11::kol_p),
            memberField(u"kol_szv", &TAdv11::kol_szv),   memberField(u"kateg", &TAdv11::kateg),
            memberField(u"doptarif", &TAdv11::doptarif), memberField(u"tarif", &TAdv11::tarif),
            memberField(u"tip_adv", &TAdv11::tip_adv),
            memberField(u"strah", &TAdv11::strah),       memberField(u"nakop", &TAdv11::nakop),
            memberField(u"dop", &TAdv11::dop),           memberField(u"d_form", &TAdv11::d_form),
            memberField(u"d_zapol", &TAdv11::d_zapol)};
}

RecordFields<TAdv11Row> adv11RowFields()
{
    // A total line shows the word in place of its period, which was not read for it.
    RecordFields<TAdv11Row> fields{
        {u"period"_s,
         [](const TAdv11Row& row) { return row.total ? QVariant(u"ИТОГО"_s) : QVariant(row.period); }},
        memberField(u"strah", &TAdv11Row::strah), memberField(u"nakop", &TAdv11Row::nakop),
        memberField(u"dop", &TAdv11Row::dop)};
    for (RecordField<TAdv11Row>& field : fields) {
        // Wraps every getter, including the one for the period, so `blank` wins over the rest. The
        // old getter is moved into the lambda before the field is assigned the new one.
        field.value = [value = std::move(field.value)](const TAdv11Row& row) {
            return row.blank ? QVariant() : value(row);
        };
    }
    return fields;
}

RecordFields<TAdv10> adv10Fields()
{
    RecordFields<TAdv10> fields{
        memberField(u"period", &TAdv10::period),       memberField(u"kvartal", &TAdv10::kvartal),
        memberField(u"kol_p", &TAdv10::kol_p),         memberField(u"kol_szv", &TAdv10::kol_szv),
        memberField(u"kateg", &TAdv10::kateg),         memberField(u"d_zapol", &TAdv10::d_zapol),
        memberField(u"zadol_end", &TAdv10::zadol_end), memberField(u"sum", &TAdv10::sum),
        memberField(u"netr", &TAdv10::netr),           memberField(u"nach", &TAdv10::nach),
        memberField(u"perech", &TAdv10::perech)};
    const RecordFields<TAdv10Month> month{memberField(u"sum", &TAdv10Month::sum),
                                          memberField(u"netr", &TAdv10Month::netr),
                                          memberField(u"chisl", &TAdv10Month::chisl),
                                          memberField(u"regr", &TAdv10Month::regr),
                                          memberField(u"nach", &TAdv10Month::nach),
                                          memberField(u"perech", &TAdv10Month::perech)};
    for (int m = 0; m < 12; ++m) {
        // `m` is captured by value because the loop variable is gone when the getter runs. The
        // explicit return type hands out the month itself, not a copy.
        const auto ofMonth = [m](const TAdv10& sheet) -> const TAdv10Month& { return sheet.months.at(m); };
        // The number is padded to two digits, so the suffixes run from "_01" to "_12" and keep a
        // month's `sum` apart from the sheet's own.
        appendBlock(fields, month, ofMonth, {}, u"_%1"_s.arg(m + 1, 2, 10, QChar(u'0')));
    }
    return fields;
}

// Built once: the month names are made at run time.
const RecordFields<TAdv10>& sheetFields()
{
    static const RecordFields<TAdv10> fields = adv10Fields();
    return fields;
}

} // namespace

// The three row lists share one layout and differ just in list and dataset.
SheetLists::SheetLists()
    : m_header(UserData41, Adv11Header, adv11Fields())
    , m_debtStart(UserData42, Adv11DebtStart, adv11RowFields())
    , m_paid(UserData43, Adv11Paid, adv11RowFields())
    , m_debtEnd(UserData44, Adv11DebtEnd, adv11RowFields())
    , m_sheets(UserData51, Adv10Records, sheetFields())
{
}

void SheetLists::bind(Report& report)
{
    // The report receives addresses of members, so this object must stay in place while the report
    // uses them.
    report.setDataset(u"UserData41"_s, &UserData41);
    report.setDataset(u"UserData42"_s, &UserData42);
    report.setDataset(u"UserData43"_s, &UserData43);
    report.setDataset(u"UserData44"_s, &UserData44);
    report.setDataset(u"UserData51"_s, &UserData51);
}

} // namespace vorn
