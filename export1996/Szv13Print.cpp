/*
 * Describes the printed forms of the SZV-1 and SZV-3 packets and supplies the rows they are filled
 * from. A print kind lists the report templates with their memos and marks, and is built once for
 * each of the two forms. The print source goes through the form set, adds the values and periods
 * of the forms the packet holds, and then fills the datasets. Fields and values are separate lists
 * matched by position, so a change to one needs the same change in the other.
 */
#include "export1996/Szv13Print.h"

#include "export1996/Szv13FormSet.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The person and preferential-service lists are the SZV-4 ones.
PrintTemplate szv4Template(const QString& file)
{
    // The file must be among the SZV-4 templates: the search result is dereferenced at once, with
    // no case for a name that is not there.
    const QList<PrintTemplate>& templates = szv4PrintKind().templates;
    PrintTemplate t = *std::find_if(templates.cbegin(), templates.cend(),
                                    [&](const PrintTemplate& candidate) { return candidate.file == file; });
    // This changes the copy, so the SZV-4 print kind keeps its own onlyDoc.
    t.onlyDoc.clear();
    return t;
}

PacketPrintKind makeKind(Forms1996 forms)
{
    const bool szv3 = forms == Forms1996::Szv3;
    const QString doc = szv3 ? u"СЗВ-3"_s : u"СЗВ-1"_s;
    // The Cyrillic letter looks like the Latin X but is a different character.
    const QString cyrillicX = u"Х"_s;
    PrintTemplate label{.file = u"Etiketka.fr3"_s, .rows = PrintRows::PacketRow};
    label.memos = {{u"memo2"_s, PrintValue::Rekviz, u"Reg_num"_s}, {u"memo4"_s, PrintValue::Rekviz, u"Name"_s},
                   {u"memo118"_s, PrintValue::YearQuarterLabel}, {u"memo88"_s, PrintValue::Performer}};
    // Both forms use the one label file, so the mark for the document goes to a different memo:
    // memo39 for SZV-3, memo38 for SZV-1.
    label.marks = QList<PrintMark>{{szv3 ? u"memo39"_s : u"memo38"_s, PrintMark::Doc, doc, false, cyrillicX}}
        + kindOfInformationMarks();
    PacketPrintKind kind;
    // Both forms get the same five templates in the same order; they differ in file names, form
    // memos and the label's document mark.
    kind.templates = {
        // The SZV-1 form has the employer and signer memos of the SZV-4-1 form.
        {.file = szv3 ? u"szv-3.fr3"_s : u"szv-1.fr3"_s,
         .formMemos = szv3 ? Form2002Template::Szv3 : Form2002Template::Szv41,
         .memos = {{u"memo13"_s, PrintValue::FirstFormYear}, {u"memo93"_s, PrintValue::PacketDate, {}, true}},
         .formPages = true},
        szv4Template(u"spisok.fr3"_s),
        szv4Template(u"spis_lg_n.fr3"_s),
        label,
        {.file = szv3 ? u"szv-3-op.fr3"_s : u"szv-1-op.fr3"_s, .rows = PrintRows::PacketRow,
         .memos = inventoryMemos(), .quarterBoxes = true},
    };
    return kind;
}

const QList<FieldDef>& formFields()
{
    static const QList<FieldDef> fields = [] {
        QList<FieldDef> f = {
            printField(u"num_doc"_s, FieldType::Integer), printField(u"num"_s, FieldType::Integer),
            printField(u"period"_s, FieldType::Integer),  printField(u"kvartal"_s, FieldType::Integer),
            printField(u"kateg"_s),                       printField(u"doptarif"_s),
            printField(u"tip_sved"_s),                    printField(u"ter_us"_s),
            printField(u"koef"_s, FieldType::Float),      printField(u"strah"_s, FieldType::Float),
            printField(u"strah2"_s, FieldType::Float),    printField(u"dohod"_s, FieldType::Float),
            printField(u"sum"_s, FieldType::Float),       printField(u"netr"_s, FieldType::Float),
            printField(u"num_dog"_s),                     printField(u"d_dog"_s, FieldType::Date),
            printField(u"vid_vipl"_s),                    printField(u"money"_s),
            printField(u"d_zapol"_s, FieldType::Date),    printField(u"family"_s),
            printField(u"name"_s),                        printField(u"father"_s),
            printField(u"snils"_s),                       printField(u"tabnum"_s),
            printField(u"otdel"_s, FieldType::Integer)};
        // Adds sum_01 to sum_12, then netr_01 to netr_12; the width of 2 filled with 0 turns month
        // 3 into "sum_03".
        for (const QString& month : {u"sum"_s, u"netr"_s}) {
            for (int m = 1; m <= 12; ++m)
                f.append(printField(u"%1_%2"_s.arg(month).arg(m, 2, 10, QChar(u'0')), FieldType::Float));
        }
        return f;
    }();
    return fields;
}

// Follows the order of formFields: 25 single values, then 12 monthly sums and 12 monthly sick
// leave amounts, 49 in both lists. A value added here alone would shift those after it under the
// wrong fields.
QVariantList formValues(const Szv13Form& f)
{
    QVariantList row = {f.numDoc, f.num,    f.period, f.kvartal, f.kateg,  f.doptarif, f.tipSved, f.terUs, f.koef,
                        f.strah,  f.strah2, f.dohod,  f.sum,     f.netr,   f.numDog,   f.dDog,    f.vidVipl,
                        f.money,  f.dZapol, f.family, f.name,    f.father, f.snils,    f.tabnum,  f.otdel};
    for (const double sum : f.monthSums)
        row.append(sum);
    for (const double sickLeave : f.monthSickLeave)
        row.append(sickLeave);
    return row;
}

} // namespace

const PacketPrintKind& szv13PrintKind(Forms1996 forms)
{
    // Both kinds are built on the first call, whichever is asked for, and last until the program
    // ends, so callers may keep the reference.
    static const PacketPrintKind szv1 = makeKind(Forms1996::Szv1);
    static const PacketPrintKind szv3 = makeKind(Forms1996::Szv3);
    return forms == Forms1996::Szv3 ? szv3 : szv1;
}

Szv13PrintSource::Szv13PrintSource(const Szv13FormSet& forms, const QString& baseFolder)
    : FormSetPrintSource(baseFolder), m_forms(forms)
{
}

void Szv13PrintSource::fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets)
{
    // Going through the set and not the packet's list keeps the order chosen for the forming. A
    // packet form missing from the set gets no row here, while the packet writer throws for it.
    for (const Szv13Form& form : m_forms.forms()) {
        if (packetHolds(packet, form.numDoc))
            addForm(form.numDoc, formValues(form), m_forms.mainPeriods(form.numDoc), m_forms.preferentialRows());
    }
    // Has to follow the loop, as it works on the forms added there.
    fill(formFields(), byDepartment, sets);
}

} // namespace vorn
