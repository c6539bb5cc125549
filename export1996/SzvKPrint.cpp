/*
 * Describes the two prints of SZV-K packets and supplies their rows from the record set. The print
 * kinds are fixed descriptions of templates and memos, while the print source turns the records of
 * one packet into in-memory tables. Those tables form a tree: a form leads to its organisations
 * and to three tables of totals, and an organisation leads to its periods. The tables and the
 * links between them are members, so they stay alive after binding for the report that reads them.
 */
#include "export1996/SzvKPrint.h"

#include "export1996/SzvKRecords.h"
#include "forms1996/SzvKSigners.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/report/Report.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

PrintMemo rekviz(const QString& memo, const QString& key)
{
    return {memo, PrintValue::Rekviz, key, true};
}

PacketPrintKind makeFormKind()
{
    // The form's rows are marked as its own, unlike those of the label and inventory, which are
    // marked as the packet row.
    PrintTemplate form{.file = u"szv-K.fr3"_s, .rows = PrintRows::Own};
    for (const SzvKSignerMemo& signer : kSzvKSignerMemos)
        form.memos << rekviz(QString::fromUtf16(signer.memo), QString::fromUtf16(signer.key));
    PacketPrintKind kind;
    kind.templates = {form};
    return kind;
}

PacketPrintKind makeLabelKind()
{
    PrintTemplate label{.file = u"Etiketka.fr3"_s, .rows = PrintRows::PacketRow};
    label.memos = {{u"memo2"_s, PrintValue::Rekviz, u"Reg_num"_s}, {u"memo4"_s, PrintValue::Rekviz, u"Name"_s},
                   {u"memo88"_s, PrintValue::Performer}};
    // The mark for the form's name is fixed, and the marks for the kind of information are the
    // shared ones, added after it.
    label.marks = QList<PrintMark>{{u"memo42"_s, PrintMark::Doc, u"СЗВ-К"_s, false, u"Х"_s}} + kindOfInformationMarks();
    PacketPrintKind kind;
    kind.templates = {label,
                      {.file = u"szv-k-op.fr3"_s, .rows = PrintRows::PacketRow, .memos = inventoryMemos()},
                      {.file = u"spisok.fr3"_s, .memos = listMemos()}};
    return kind;
}

// The fields of a form row. Values are matched to them by position, so a field added or moved here
// needs the same change in the list that fillForms passes to addForm.
const QList<FieldDef>& formFields()
{
    static const QList<FieldDef> fields = {
        printField(u"num_doc"_s, FieldType::Integer), printField(u"num"_s, FieldType::Integer),
        printField(u"family"_s),                      printField(u"name"_s),
        printField(u"father"_s),                      printField(u"snils"_s),
        printField(u"tabnum"_s),                      printField(u"tip_sved"_s),
        printField(u"ter_us"_s),                      printField(u"koef"_s, FieldType::Float),
        printField(u"d_birth"_s, FieldType::Date),    printField(u"osob_d_b"_s, FieldType::Logical),
        printField(u"d_b_d"_s, FieldType::Integer),   printField(u"d_b_m"_s, FieldType::Integer),
        printField(u"d_b_y"_s, FieldType::Integer),   printField(u"d_zapol"_s, FieldType::Date),
        printField(u"s_y"_s, FieldType::Integer),     printField(u"s_m"_s, FieldType::Integer),
        printField(u"s_d"_s, FieldType::Integer),     printField(u"otdel"_s, FieldType::Integer)};
    return fields;
}

// The values follow the order of totalFields in bindOwnRows. The number is passed separately
// because a blank line carries 0 of its own and must be stored under the record it pads, or the
// link by num_doc would not find it.
QVariantList totalValues(qint64 numDoc, const SzvKTotal& t)
{
    return {numDoc, t.tip, t.kod, t.years, t.months, t.days};
}

} // namespace

// Built on the first call and shared by later ones, so the returned reference stays valid.
const PacketPrintKind& szvkFormPrintKind()
{
    static const PacketPrintKind kind = makeFormKind();
    return kind;
}

const PacketPrintKind& szvkLabelPrintKind()
{
    static const PacketPrintKind kind = makeLabelKind();
    return kind;
}

SzvKPrintSource::SzvKPrintSource(const SzvKRecords& records, const QString& baseFolder)
    : FormSetPrintSource(baseFolder), m_records(records)
{
}

// Defaulted here and not in the header because deleting the links needs the full type of
// MasterDetailLink, which the header does not include.
SzvKPrintSource::~SzvKPrintSource() = default;

// Walks the whole record set and keeps the records that the packet holds, so they are added in the
// order of the set.
void SzvKPrintSource::fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets)
{
    for (const SzvKRecord& r : m_records.records()) {
        if (packetHolds(packet, r.numDoc)) {
            // The last value, otdel, is left empty here because a record carries no department of
            // its own.
            addForm(r.numDoc,
                    {r.numDoc, r.num, r.family, r.name, r.father, r.snils, r.tabnum, r.tipSved, r.terUs, r.koef,
                     r.birthDate, r.birthInParts, r.birthDay, r.birthMonth, r.birthYear, r.filled, r.serviceYears,
                     r.serviceMonths, r.serviceDays, QVariant()},
                    {}, m_records.preferentialRows());
        }
    }
    fill(formFields(), byDepartment, sets);
}

void SzvKPrintSource::bindOwnRows(const PacketRow& packet, Report& report)
{
    // The links of an earlier packet are dropped first, so none of them still joins the tables
    // while these are refilled.
    m_links.clear();
    fillForms(packet, false, m_forms);
    std::vector<QVariantList> organisations;
    std::vector<QVariantList> periods;
    std::array<std::vector<QVariantList>, 3> totals;
    const int numDocField = m_forms.forms.fieldIndex(u"num_doc"_s);
    // The forms table just filled drives the loop, so the rows below are gathered only for records
    // of this packet.
    for (m_forms.forms.first(); !m_forms.forms.eof(); m_forms.forms.next()) {
        const qint64 numDoc = m_forms.forms.value(numDocField).toLongLong();
        for (const SzvKOrganisation& o : m_records.organisations(numDoc)) {
            organisations.push_back({numDoc, o.numOrg, o.nZap, o.vid, o.name});
            // Each main period, then its preferential rows.
            for (const MainPeriodRow& main : m_records.mainPeriods(o.numOrg)) {
                // The third value, dop_stag, is 0 for a main period and 1 for a preferential row,
                // and both carry the main period's numDoc2. A main period 7 with two preferential
                // rows gives three rows in turn: 7 with 0, 7 with 1 and 7 with 1.
                periods.push_back(QVariantList{o.numOrg, main.numDoc2, 0, main.nZap, main.dBeg, main.dEnd}
                                  + printConditionValues(main));
                for (const PreferentialRow& row : m_records.preferentialRows().of(main.numDoc2))
                    periods.push_back(QVariantList{o.numOrg, main.numDoc2, 1, row.nZap, row.dBeg, row.dEnd}
                                      + printConditionValues(row));
            }
        }
        // The blank lines pad every kind of every record's totals, in code order with its own.
        std::vector<SzvKTotal> own(m_records.totals(numDoc).begin(), m_records.totals(numDoc).end());
        // The blanks are appended after the record's own totals and the sort is stable, so where
        // codes are equal the record's own line comes first.
        own.insert(own.end(), m_records.blankTotals().begin(), m_records.blankTotals().end());
        std::stable_sort(own.begin(), own.end(), [](const SzvKTotal& a, const SzvKTotal& b) { return a.kod < b.kod; });
        for (const SzvKTotal& t : own) {
            for (int kind = 1; kind <= 3; ++kind) {
                // A total of the record goes only to the table of its kind, while a blank, known
                // by number 0, goes to all three whatever its tip. With two totals of kind 1 and
                // five blanks, kind 1 gets seven lines and kinds 2 and 3 get five each.
                if (t.tip == kind || t.numDoc == 0)
                    totals[std::size_t(kind - 1)].push_back(totalValues(numDoc, t));
            }
        }
    }
    m_organisations.reset({printField(u"num_doc"_s, FieldType::Integer), printField(u"num_org"_s, FieldType::Integer),
                           printField(u"n_zap"_s, FieldType::Integer), printField(u"vid"_s), printField(u"name"_s)},
                          std::move(organisations));
    m_periods.reset(QList<FieldDef>{printField(u"num_org"_s, FieldType::Integer),
                                    printField(u"num_doc2"_s, FieldType::Integer),
                                    printField(u"dop_stag"_s, FieldType::Integer),
                                    printField(u"n_zap"_s, FieldType::Integer), printField(u"d_beg"_s, FieldType::Date),
                                    printField(u"d_end"_s, FieldType::Date)}
                        + printConditionFields(),
                    std::move(periods));
    // One field list serves all three tables, since they differ only in the kind of their rows.
    const QList<FieldDef> totalFields = {printField(u"num_doc"_s, FieldType::Integer),
                                         printField(u"tip"_s, FieldType::Integer), printField(u"kod"_s),
                                         printField(u"s_y"_s, FieldType::Integer),
                                         printField(u"s_m"_s, FieldType::Integer),
                                         printField(u"s_d"_s, FieldType::Integer)};
    for (std::size_t kind = 0; kind < m_totals.size(); ++kind)
        m_totals[kind].reset(totalFields, std::move(totals[kind]));

    report.setDataset(u"frxDBDataset1"_s, &m_forms.forms);
    report.setDataset(u"frxDBDataset2"_s, &m_organisations);
    report.setDataset(u"frxDBDataset3"_s, &m_periods);
    // Joins a detail table to its master by one field of the same name in both. The detail is
    // indexed by that field before the link is made.
    const auto link = [this](MemDataset& master, const QString& field, MemDataset& detail) {
        detail.setIndexFields({field});
        m_links.push_back(std::make_unique<MasterDetailLink>(master, QStringList{field}, detail));
    };
    // The periods hang on the organisations and not on the forms: their rows hold num_org but no
    // num_doc.
    link(m_forms.forms, u"num_doc"_s, m_organisations);
    link(m_organisations, u"num_org"_s, m_periods);
    for (std::size_t kind = 0; kind < m_totals.size(); ++kind) {
        // The index starts at 0 and the first three names are taken, so kinds 1, 2 and 3 become
        // frxDBDataset4, 5 and 6.
        report.setDataset(u"frxDBDataset%1"_s.arg(kind + 4), &m_totals[kind]);
        link(m_forms.forms, u"num_doc"_s, m_totals[kind]);
    }
}

} // namespace vorn
