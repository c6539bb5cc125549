/*
 * Gives report templates access to the records of a packet by variable name. Tables of names and
 * member pointers say which fields a template may ask for, and each record list is joined to a
 * dataset through such a table. The datasets of documents, main periods and extra periods form a
 * chain: each lower one shows just the rows that belong to the current row above it. The three
 * inventory datasets stand outside that chain.
 */
#include "printing/Szv6Records.h"

#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

// The strings are the variable names of the form. `vid_form` and `npp` are left out, as they serve
// the reading and the matching of periods only.
RecordFields<TSpv> spvFields()
{
    return {
        memberField(u"family", &TSpv::family),   memberField(u"name", &TSpv::name),
        memberField(u"father", &TSpv::father),   memberField(u"snils", &TSpv::snils),
        memberField(u"index", &TSpv::index),     memberField(u"region", &TSpv::region),
        memberField(u"rayon", &TSpv::rayon),     memberField(u"gorod", &TSpv::gorod),
        memberField(u"punkt", &TSpv::punkt),     memberField(u"street", &TSpv::street),
        memberField(u"dom", &TSpv::dom),         memberField(u"korp", &TSpv::korp),
        memberField(u"flat", &TSpv::flat),       memberField(u"period", &TSpv::period),
        memberField(u"kvartal", &TSpv::kvartal), memberField(u"periodk", &TSpv::periodk),
        memberField(u"kvartalk", &TSpv::kvartalk), memberField(u"kateg", &TSpv::kateg),
        memberField(u"tip_sved", &TSpv::tip_sved), memberField(u"strah", &TSpv::strah),
        memberField(u"nakop", &TSpv::nakop),     memberField(u"str_upl", &TSpv::str_upl),
        memberField(u"nak_upl", &TSpv::nak_upl), memberField(u"d_sostav", &TSpv::d_sostav),
        memberField(u"d_zapol", &TSpv::d_zapol)};
}

// A main period of SZV-6 shows only its line number and dates.
RecordFields<TPeriodRow> mainPeriodFields()
{
    // Picked by name from the full table, so renaming one of these three there would silently drop
    // it here.
    RecordFields<TPeriodRow> fields;
    for (const RecordField<TPeriodRow>& field : periodFields()) {
        if (field.name == u"n_zap" || field.name == u"d_beg" || field.name == u"d_end")
            fields << field;
    }
    return fields;
}

RecordFields<TAdv62> adv62Fields()
{
    return {memberField(u"period", &TAdv62::period), memberField(u"kvartal", &TAdv62::kvartal),
            memberField(u"kol_ish", &TAdv62::kol_ish), memberField(u"kol_kor", &TAdv62::kol_kor),
            memberField(u"d_zapol", &TAdv62::d_zapol)};
}

RecordFields<TAdv62i> adv62iFields()
{
    return {memberField(u"n_zap", &TAdv62i::n_zap),     memberField(u"kateg", &TAdv62i::kateg),
            memberField(u"strah", &TAdv62i::strah),     memberField(u"nakop", &TAdv62i::nakop),
            memberField(u"str_upl", &TAdv62i::str_upl), memberField(u"nak_upl", &TAdv62i::nak_upl),
            memberField(u"kol_zl", &TAdv62i::kol_zl),   memberField(u"name", &TAdv62i::name)};
}

// Corrective packets have no paid sums, so `str_upl` and `nak_upl` exist only in the table of
// initial packets.
RecordFields<TAdv62k> adv62kFields()
{
    return {memberField(u"n_zap", &TAdv62k::n_zap), memberField(u"kateg", &TAdv62k::kateg),
            memberField(u"strah", &TAdv62k::strah), memberField(u"nakop", &TAdv62k::nakop),
            memberField(u"kol_zl", &TAdv62k::kol_zl), memberField(u"name", &TAdv62k::name)};
}

} // namespace

// Compares ids alone: an extra period with `num_doc2` 3 belongs to the main period whose own
// `num_doc2` is 3. With no current main period the answer is false.
bool isExtraOf(const TPeriodRow& extra, const TPeriodRow* main)
{
    return main && extra.num_doc2 == main->num_doc2;
}

const RecordFields<TPeriodRow>& periodFields()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference. The keys `npp`, `num_org` and `num_doc2` are not offered to templates.
    static const RecordFields<TPeriodRow> fields{
        memberField(u"n_zap", &TPeriodRow::n_zap),     memberField(u"d_beg", &TPeriodRow::d_beg),
        memberField(u"d_end", &TPeriodRow::d_end),     memberField(u"dolgn", &TPeriodRow::dolgn),
        memberField(u"ter_us", &TPeriodRow::ter_us),   memberField(u"koef", &TPeriodRow::koef),
        memberField(u"us_tr", &TPeriodRow::us_tr),     memberField(u"kps", &TPeriodRow::kps),
        memberField(u"its_osn", &TPeriodRow::its_osn), memberField(u"par1", &TPeriodRow::par1),
        memberField(u"par2", &TPeriodRow::par2),       memberField(u"its_ds", &TPeriodRow::its_ds),
        memberField(u"v_let", &TPeriodRow::v_let),     memberField(u"vpar1", &TPeriodRow::vpar1),
        memberField(u"vpar2", &TPeriodRow::vpar2),     memberField(u"vpar3", &TPeriodRow::vpar3),
        memberField(u"dop_stag", &TPeriodRow::dop_stag)};
    return fields;
}

// Members are built in the order of the header, not of this list: the record lists must stay
// declared after the datasets and the public lists they are given here.
Szv6Lists::Szv6Lists(PeriodLists& periods)
    : m_documents(UD_Spv1, SpvRecords, spvFields())
    , m_mainPeriods(UD_Spv1s, periods.MainPeriods, mainPeriodFields())
    , m_extraPeriods(UD_Spv1l, periods.ExtraPeriods, periodFields())
    , m_adv62(UD_Adv62, Adv62Header, adv62Fields())
    , m_adv62i(UD_Adv62i, Adv62Initial, adv62iFields())
    , m_adv62k(UD_Adv62k, Adv62Corrective, adv62kFields())
{
    // Asked against whichever document is current: while document 2 is, only periods with `npp` 2
    // pass, and with none current nothing passes. The function holds `this`, which a copied object
    // would leave pointing at the old one.
    m_mainPeriods.setBelonging([this](const TPeriodRow& period) {
        const TSpv* document = m_documents.current();
        return document && period.npp == document->npp;
    });
    // Depends on the main period's cursor, which depends on the document's, so the three have to
    // be walked from the outside in.
    m_extraPeriods.setBelonging(
        [this](const TPeriodRow& extra) { return isExtraOf(extra, m_mainPeriods.current()); });
}

// The report gets the addresses of members, so this object has to outlive its use of them. The
// names must match those the templates use.
void Szv6Lists::bind(Report& report)
{
    report.setDataset(u"UD_Spv1"_s, &UD_Spv1);
    report.setDataset(u"UD_Spv1s"_s, &UD_Spv1s);
    report.setDataset(u"UD_Spv1l"_s, &UD_Spv1l);
    report.setDataset(u"UD_Adv62"_s, &UD_Adv62);
    report.setDataset(u"UD_Adv62i"_s, &UD_Adv62i);
    report.setDataset(u"UD_Adv62k"_s, &UD_Adv62k);
}

} // namespace vorn
