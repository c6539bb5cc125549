/*
 * Answers a variable name with the matching field of an ADV record, so that whoever fills a
 * template needs no knowledge of the structs. Each block (birth, person, address, residence,
 * identity, cancel marks) has one small table of names and members, and the table of a record is
 * put together from these. The four value functions pass their record's table to fieldOf. The
 * record tables are built on first use and kept, while the block tables are made anew for each
 * caller. The name is the only key, so two fields of one record must not end up with the same one.
 */
#include "printing/AdvRecords.h"

#include "printing/RecordList.h"

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// The names are bare, and the caller decides on an affix: AdvPerson and TAdv2 take them as they
// are, TAdv3 adds an ending for its second birth block. The three int members stay at 0 for an
// ordinary date.
RecordFields<AdvBirth> birthFields()
{
    return {memberField(u"d_birth", &AdvBirth::d_birth), memberField(u"d_b_y", &AdvBirth::d_b_y),
            memberField(u"d_b_m", &AdvBirth::d_b_m),     memberField(u"d_b_d", &AdvBirth::d_b_d),
            memberField(u"punkt", &AdvBirth::punkt),     memberField(u"rayon", &AdvBirth::rayon),
            memberField(u"region", &AdvBirth::region),   memberField(u"country", &AdvBirth::country)};
}

RecordFields<AdvPerson> personFields()
{
    RecordFields<AdvPerson> fields{memberField(u"family", &AdvPerson::family),
                                   memberField(u"name", &AdvPerson::name),
                                   memberField(u"father", &AdvPerson::father),
                                   memberField(u"pol", &AdvPerson::pol),
                                   memberField(u"snils", &AdvPerson::snils)};
    appendBlock(fields, birthFields(), &AdvPerson::birth);
    return fields;
}

// The names country, region, rayon and punkt also occur in birthFields, so an address that shares
// a record with a birth block needs a prefix.
RecordFields<AdvAddress> addressFields()
{
    return {memberField(u"index", &AdvAddress::index),   memberField(u"country", &AdvAddress::country),
            memberField(u"region", &AdvAddress::region), memberField(u"rayon", &AdvAddress::rayon),
            memberField(u"gorod", &AdvAddress::gorod),   memberField(u"punkt", &AdvAddress::punkt),
            memberField(u"street", &AdvAddress::street), memberField(u"dom", &AdvAddress::dom),
            memberField(u"korp", &AdvAddress::korp),     memberField(u"flat", &AdvAddress::flat),
            memberField(u"adres", &AdvAddress::adres)};
}

RecordFields<AdvResidence> residenceFields()
{
    RecordFields<AdvResidence> fields{memberField(u"grajdan", &AdvResidence::grajdan)};
    // The same address table goes in twice, and only the prefix tells the two apart: dom becomes
    // r_dom for the registration address and f_dom for the actual one.
    appendBlock(fields, addressFields(), &AdvResidence::r, u"r_"_s);
    appendBlock(fields, addressFields(), &AdvResidence::f, u"f_"_s);
    fields.append(memberField(u"telefon", &AdvResidence::telefon));
    return fields;
}

RecordFields<AdvIdentity> identityFields()
{
    return {memberField(u"tip_dok", &AdvIdentity::tip_dok), memberField(u"ser1", &AdvIdentity::ser1),
            memberField(u"ser2", &AdvIdentity::ser2),       memberField(u"nomer", &AdvIdentity::nomer),
            memberField(u"d_vid", &AdvIdentity::d_vid),     memberField(u"kem_vid", &AdvIdentity::kem_vid)};
}

RecordFields<AdvCancelMarks> cancelFields()
{
    return {memberField(u"otm_otch", &AdvCancelMarks::otm_otch), memberField(u"otm_mest", &AdvCancelMarks::otm_mest)};
}

// The blocks every application ends with: residence, identity document and fill date.
template <class Record>
void appendApplicationTail(RecordFields<Record>& fields)
{
    // The record must have members named residence, identity and d_zapol, or the template does not
    // compile. TAdv8 has no residence block, so adv8Fields lists its closing parts itself.
    appendBlock(fields, residenceFields(), &Record::residence);
    appendBlock(fields, identityFields(), &Record::identity);
    fields.append(memberField(u"d_zapol", &Record::d_zapol));
}

const RecordFields<TAdv1>& adv1Fields()
{
    // The lambda runs on the first call only; later calls get the same table, and the returned
    // reference stays valid for the rest of the run.
    static const RecordFields<TAdv1> fields = [] {
        RecordFields<TAdv1> f;
        appendBlock(f, personFields(), &TAdv1::person);
        appendApplicationTail(f);
        return f;
    }();
    return fields;
}

const RecordFields<TAdv2>& adv2Fields()
{
    static const RecordFields<TAdv2> fields = [] {
        // TAdv2 holds its names flat instead of in an AdvPerson, so personFields does not fit it,
        // and the birth block that comes with that table has to be appended separately below.
        RecordFields<TAdv2> f{memberField(u"family_s", &TAdv2::family_s), memberField(u"name_s", &TAdv2::name_s),
                              memberField(u"father_s", &TAdv2::father_s), memberField(u"family", &TAdv2::family),
                              memberField(u"name", &TAdv2::name),         memberField(u"father", &TAdv2::father),
                              memberField(u"pol", &TAdv2::pol),           memberField(u"snils", &TAdv2::snils)};
        appendBlock(f, birthFields(), &TAdv2::birth);
        appendBlock(f, cancelFields(), &TAdv2::cancelled);
        appendApplicationTail(f);
        return f;
    }();
    return fields;
}

const RecordFields<TAdv3>& adv3Fields()
{
    static const RecordFields<TAdv3> fields = [] {
        RecordFields<TAdv3> f;
        appendBlock(f, personFields(), &TAdv3::person);
        f << memberField(u"family_s", &TAdv3::family_s) << memberField(u"name_s", &TAdv3::name_s)
          << memberField(u"father_s", &TAdv3::father_s) << memberField(u"pol_s", &TAdv3::pol_s);
        // The empty argument leaves out the prefix and the last one adds the ending, so d_birth
        // becomes d_birth_s. Without the ending the changed birth data would have the same names
        // as the birth block inside person, appended above.
        appendBlock(f, birthFields(), &TAdv3::birth_s, {}, u"_s"_s);
        appendBlock(f, cancelFields(), &TAdv3::cancelled);
        appendApplicationTail(f);
        return f;
    }();
    return fields;
}

const RecordFields<TAdv8>& adv8Fields()
{
    static const RecordFields<TAdv8> fields = [] {
        RecordFields<TAdv8> f;
        appendBlock(f, personFields(), &TAdv8::person);
        // There is only one address here, yet it keeps the prefix because the birth block of
        // person already uses the bare country, region, rayon and punkt.
        appendBlock(f, addressFields(), &TAdv8::r, u"r_"_s);
        appendBlock(f, identityFields(), &TAdv8::identity);
        f << memberField(u"d_dead", &TAdv8::d_dead) << memberField(u"n_akt", &TAdv8::n_akt)
          << memberField(u"d_akt", &TAdv8::d_akt) << memberField(u"d_zapol", &TAdv8::d_zapol);
        return f;
    }();
    return fields;
}

} // namespace

std::optional<QVariant> adv1Value(const TAdv1& record, const QString& name)
{
    // A field that is empty still gives a value, an empty text; only a name outside the table
    // gives nullopt.
    return fieldOf(adv1Fields(), record, name);
}

std::optional<QVariant> adv2Value(const TAdv2& record, const QString& name)
{
    return fieldOf(adv2Fields(), record, name);
}

std::optional<QVariant> adv3Value(const TAdv3& record, const QString& name)
{
    return fieldOf(adv3Fields(), record, name);
}

std::optional<QVariant> adv8Value(const TAdv8& record, const QString& name)
{
    return fieldOf(adv8Fields(), record, name);
}

} // namespace vorn
