/*
 * Describes six application forms as data: SQL fragments, templates and switches that the
 * selection, the forming, the packet files and the prints are driven by. One builder fills each
 * description, ADV-2 and ADV-3 sharing one, and applicationExport returns a reference into a
 * static array built on the first call, so callers may keep it. Columns, conditions and orders
 * refer to the aliases declared in tables, so a change of one has to be carried through the
 * others.
 */
#include "applications/ApplicationExport.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The orders of the documents that belong to an insured person, the document's own number
// settling equal keys.
QStringList personOrders(const QString& key)
{
    // The position in the list is the window's sort choice. With adv.num_doc as the key the second
    // entry becomes "spis.snils, adv.num_doc".
    return {u"spis.family, spis.name, spis.father, "_s + key, u"spis.snils, "_s + key, u"spis.tabnum, "_s + key};
}

// The forming reads these three by position after the keys, so their number and sequence must
// stay.
const QString kPersonNames = u"spis.family, spis.name, spis.father"_s;

// The identity document of the person's questionnaire, which the exchange and duplicate
// applications are written with.
const QString kIdentityColumns = u"spis.family as s_family, spis.name as s_name, spis.father as s_father, spis.snils, "
                                 u"ank.tip_dok, ank.naimen_dok, ank.ser1, ank.ser2, ank.nomer, ank.d_vid, ank.kem_vid"_s;

// Has no comma at either end, so it stands last in a column list. The selection and the print of
// DSV-1 share it and carry the same fields.
const QString kAddressColumns =
    u"ank.r_index, ank.r_country, ank.r_region, ank.r_rayon, ank.r_gorod, ank.r_punkt, ank.r_street, ank.r_dom, "
    u"ank.r_korp, ank.r_flat, ank.f_index, ank.f_country, ank.f_region, ank.f_rayon, ank.f_gorod, ank.f_punkt, "
    u"ank.f_street, ank.f_dom, ank.f_korp, ank.f_flat"_s;

ApplicationExport adv1()
{
    ApplicationExport e;
    e.kind = ApplicationKind::Adv1;
    e.title = u"Выгрузка анкет застрахованных лиц"_s;
    e.doc = u"АДВ-1"_s;
    // What АНКЕТА_ЗЛ is written from, no more: a large employer's packets read every value.
    e.columns = u"spis.num, spis.family, spis.name, spis.father, ank.pol, ank.osob_d_b, ank.d_b_d, ank.d_b_m, "
                u"ank.d_b_y, ank.d_birth, ank.tip_rogd, ank.punkt, ank.rayon, ank.region, ank.country, ank.grajdan, "
                u"ank.r_index, ank.r_region, ank.r_rayon, ank.r_gorod, ank.r_punkt, ank.r_street, ank.r_dom, "
                u"ank.r_korp, ank.r_flat, ank.f_index, ank.f_country, ank.f_region, ank.f_rayon, ank.f_gorod, "
                u"ank.f_punkt, ank.f_street, ank.f_dom, ank.f_korp, ank.f_flat, ank.telefon, ank.tip_dok, "
                u"ank.naimen_dok, ank.ser1, ank.ser2, ank.nomer, ank.d_vid, ank.kem_vid, ank.d_zapol"_s;
    e.tables = u"spisok spis, anket ank"_s;
    e.join = u"spis.num=ank.num"_s;
    // The quotes make check a column name, as CHECK is a reserved word of SQL.
    e.markedCondition = u"spis.\"check\"=1"_s;
    // The department condition names ank.otdel, so this may be set only with anket ank among the
    // tables.
    e.departments = true;
    e.orders = personOrders(u"spis.num"_s);
    e.personKey = u"spis.num"_s;
    e.nameColumns = kPersonNames;
    e.documentType = u"АНКЕТА_ЗЛ"_s;
    e.formsTemplate = u"adv-1.fr3"_s;
    e.formsStatement = u"SELECT spis.*, ank.* FROM spisok spis, anket ank, vygr_s vygr WHERE spis.num=ank.num and "
                       u"spis.num=vygr.num and vygr.pachka=?"_s;
    e.inventoryTemplate = u"adv-1-op.fr3"_s;
    e.labelBox = u"memo32"_s;
    e.listStatement = u"SELECT spis.* FROM spisok spis, vygr_s vygr WHERE spis.num=vygr.num and vygr.pachka=?"_s;
    return e;
}

// ADV-2 and ADV-3 differ in their table, their document and the certificate's data of ADV-3.
ApplicationExport certificateApplication(ApplicationKind kind, const QString& table)
{
    ApplicationExport e;
    e.kind = kind;
    // Any kind but Adv3 is described as ADV-2, and table goes into the SQL as it stands, so the
    // caller has to pair the two.
    const bool duplicate = kind == ApplicationKind::Adv3;
    // Begins with a comma because it is appended to a column list; for ADV-2 it adds nothing. The
    // s_ aliases keep the person's values apart from fields of the same name that adv.* may bring.
    const QString birth = duplicate
        ? u", ank.tip_rogd as s_tip_rogd, ank.punkt as s_punkt, ank.rayon as s_rayon, ank.region as s_region, "
          u"ank.country as s_country, ank.pol as s_pol, ank.d_birth as s_d_birth"_s
        : QString();
    // The document takes the person's birth date as the questionnaire holds it.
    const QString specialBirth = duplicate
        ? u", ank.osob_d_b as s_osob_d_b, ank.d_b_d as s_d_b_d, ank.d_b_m as s_d_b_m, ank.d_b_y as s_d_b_y"_s
        : QString();
    e.title = duplicate ? u"Выгрузка заявлений о выдаче дубликата страхового свидетельства"_s
                        : u"Выгрузка заявлений об обмене страхового свидетельства"_s;
    e.doc = duplicate ? u"АДВ-3"_s : u"АДВ-2"_s;
    e.columns = u"adv.*, "_s + kIdentityColumns + birth + specialBirth;
    e.tables = table + u" adv, spisok spis, anket ank"_s;
    e.join = u"adv.num=spis.num and adv.num=ank.num"_s;
    e.markedCondition = u"adv.\"check\"=1"_s;
    e.departments = true;
    e.orders = personOrders(u"adv.num_doc"_s);
    e.personKey = u"adv.num"_s;
    // Rows are found and ties settled by the application's number, so two applications of one
    // person stay separate documents.
    e.documentKey = u"adv.num_doc"_s;
    e.nameColumns = kPersonNames;
    e.documentType = duplicate ? u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s : u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ"_s;
    e.formsTemplate = duplicate ? u"adv-3.fr3"_s : u"adv-2.fr3"_s;
    e.formsStatement = u"SELECT adv.*, spis.family as s_family, spis.name as s_name, spis.father as s_father, "
                       u"spis.snils, ank.tip_dok, ank.ser1, ank.ser2, ank.nomer, ank.d_vid, ank.kem_vid"_s
        + birth + u" FROM vygr_s vygr, "_s + table
        + u" adv, spisok spis, anket ank WHERE vygr.num_doc=adv.num_doc and vygr.num=spis.num and "
          u"vygr.num=ank.num and vygr.pachka=?"_s;
    e.inventoryTemplate = duplicate ? u"adv-3-op.fr3"_s : u"adv-2-op.fr3"_s;
    e.labelBox = duplicate ? u"memo34"_s : u"memo33"_s;
    // No column of adv is selected, yet its table is needed: the orders of this kind end in
    // adv.num_doc.
    e.listStatement = u"SELECT spis.family, spis.name, spis.father, spis.snils FROM vygr_s vygr, "_s + table
        + u" adv, spisok spis WHERE vygr.num_doc=adv.num_doc and vygr.num=spis.num and vygr.pachka=?"_s;
    return e;
}

// The record carries the names and snils itself, so one table is enough: join and personKey stay
// empty, and departments stays off because anket is not read.
ApplicationExport adv8()
{
    ApplicationExport e;
    e.kind = ApplicationKind::Adv8;
    e.title = u"Выгрузка сведений о смерти застрахованных лиц"_s;
    e.doc = u"АДВ-8"_s;
    e.columns = u"adv.*"_s;
    e.tables = u"adv8 adv"_s;
    e.markedCondition = u"adv.\"check\"=1"_s;
    e.orders = {u"adv.family, adv.name, adv.father, adv.num_doc"_s, u"adv.snils, adv.num_doc"_s};
    e.documentKey = u"adv.num_doc"_s;
    e.nameColumns = u"adv.family, adv.name, adv.father"_s;
    e.documentType = u"СВЕДЕНИЯ_О_СМЕРТИ"_s;
    e.formsTemplate = u"adv-8.fr3"_s;
    e.formsStatement = u"SELECT adv.* FROM adv8 adv, vygr_s vygr WHERE adv.num_doc=vygr.num_doc and vygr.pachka=?"_s;
    e.inventoryTemplate = u"adv-8-op.fr3"_s;
    e.labelBox = u"memo35"_s;
    // Copied, so this has to stay below the assignment of formsStatement.
    e.listStatement = e.formsStatement;
    return e;
}

ApplicationExport dsv1()
{
    ApplicationExport e;
    e.kind = ApplicationKind::Dsv1;
    e.title = u"Выгрузка заявлений на дополнительные страховые взносы"_s;
    e.doc = u"ДСВ-1"_s;
    e.columns = u"dsv.*, spis.family, spis.name, spis.father, spis.snils, "_s + kAddressColumns;
    e.tables = u"dsv1 dsv, spisok spis, anket ank"_s;
    e.join = u"dsv.num=spis.num and dsv.num=ank.num"_s;
    e.markedCondition = u"dsv.\"check\"=1"_s;
    e.departments = true;
    e.orders = personOrders(u"dsv.num_doc"_s);
    e.personKey = u"dsv.num"_s;
    e.documentKey = u"dsv.num_doc"_s;
    e.nameColumns = kPersonNames;
    e.documentType = u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s;
    e.voluntary = true;
    e.rememberFolder = false;
    e.formsTemplate = u"dsv-1.fr3"_s;
    e.formsStatement = u"SELECT dsv.num, dsv.num_doc, dsv.d_zay, dsv.pfr, spis.family, spis.name, spis.father, "
                       u"spis.snils, "_s
        + kAddressColumns
        + u" FROM vygr_s vygr, dsv1 dsv, spisok spis, anket ank WHERE vygr.num_doc=dsv.num_doc and "
          u"vygr.num=spis.num and vygr.num=ank.num and vygr.pachka=?"_s;
    e.inventoryTemplate = u"dsv-1-op.fr3"_s;
    e.labelBox = u"memo43"_s;
    e.listStatement = u"SELECT spis.family, spis.name, spis.father, spis.snils FROM vygr_s vygr, dsv1 dsv, spisok spis "
                      u"WHERE vygr.num_doc=dsv.num_doc and vygr.num=spis.num and vygr.pachka=?"_s;
    return e;
}

ApplicationExport dsv3()
{
    ApplicationExport e;
    e.kind = ApplicationKind::Dsv3;
    e.title = u"Выгрузка реестров ЗЛ на дополнительные страховые взносы"_s;
    e.doc = u"ДСВ-3"_s;
    e.columns = u"dsv.*, zl.*"_s;
    e.tables = u"dsv3 dsv, dsv3zl zl"_s;
    e.join = u"dsv.num_doc=zl.num_doc"_s;
    // A marked register goes whole.
    e.markedCondition = u"dsv.\"check\"=1"_s;
    // The register's number leads both orders, so the sort choice only arranges the persons inside
    // a register.
    e.orders = {u"dsv.num_doc, zl.family, zl.name, zl.father"_s, u"dsv.num_doc, zl.snils"_s};
    e.documentKey = u"dsv.num_doc"_s;
    e.nameColumns = u"zl.family, zl.name, zl.father"_s;
    e.packetPerRegister = true;
    e.documentType = u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s;
    e.inventory = InventoryKind::Register;
    e.voluntary = true;
    e.formsTemplate = u"dsv-3.fr3"_s;
    // Joined to vygr_p, which has one row per register. The forming gives vygr_s a row per person
    // under the same num_doc, so a register of 3 persons would come out as 9 rows through it.
    e.formsStatement = u"SELECT dsv.*, zl.family, zl.name, zl.father, zl.snils, zl.sum1 as sum1zl, zl.sum2 as sum2zl "
                       u"FROM dsv3 dsv, dsv3zl zl, vygr_p vygr WHERE dsv.num_doc=zl.num_doc and "
                       u"dsv.num_doc=vygr.num_doc and vygr.pachka=?"_s;
    e.labelBox = u"memo44"_s;
    e.listStatement = u"SELECT zl.family, zl.name, zl.father, zl.snils FROM dsv3 dsv, dsv3zl zl, vygr_p vygr WHERE "
                      u"dsv.num_doc=zl.num_doc and dsv.num_doc=vygr.num_doc and vygr.pachka=?"_s;
    return e;
}

} // namespace

// For ADV-8 with only marked documents the text ends in FROM adv8 adv WHERE adv."check"=1; without
// conditions WHERE is dropped too, as its join is empty. The list is a copy, so the caller's stays
// unchanged. Conditions are joined by "and" without brackets, so one containing "or" must bring
// its own.
QString ApplicationExport::select(const QString& selected, QStringList conditions) const
{
    if (!join.isEmpty())
        conditions.prepend(join);
    QString statement = u"SELECT "_s + selected + u" FROM "_s + tables;
    if (!conditions.isEmpty())
        statement += u" WHERE "_s + conditions.join(u" and "_s);
    return statement;
}

const ApplicationExport& applicationExport(ApplicationKind kind)
{
    // The enumerator's value is the index, so the entries have to follow the order of
    // ApplicationKind, and a new kind needs both its place here and a larger array.
    static const std::array<ApplicationExport, 6> kinds = {
        adv1(), certificateApplication(ApplicationKind::Adv2, u"adv2"_s),
        certificateApplication(ApplicationKind::Adv3, u"adv3"_s), adv8(), dsv1(), dsv3()};
    return kinds[static_cast<std::size_t>(kind)];
}

} // namespace vorn
