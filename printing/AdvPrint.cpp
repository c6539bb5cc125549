#include "printing/AdvPrint.h"

#include "printing/PacketReader.h"
#include "printing/PrintAddress.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Only the first character: "МУЖСКОЙ" is kept as "М".
void readSex(const XmlNode& from, QStringView element, QString& field)
{
    readText(from, element, field, 1);
}

// A name element that must be there; its absence is warned.
void readRequired(const PacketReader& reader, const XmlNode& from, QStringView element, QString& field, int width,
                  const QString& warning)
{
    if (const std::optional<QString> text = valueOf(from, element))
        field = text->left(width);
    else
        reader.warn(warning);
}

// A part of a special date: no whole number ends the reading.
void readDatePart(const XmlNode& from, QStringView element, int& field)
{
    const std::optional<QString> text = valueOf(from, element);
    if (!text)
        return;
    const std::optional<int> value = wholeNumber(*text);
    if (!value)
        throw badValue(element.toString());
    field = *value;
}

// `ДатаРождения` as written, else the parts of `ДатаРожденияОсобая` searched below `from`;
// false when neither is there.
bool readBirthDate(const XmlNode& from, AdvBirth& birth)
{
    if (const std::optional<QString> date = valueOf(from, u"ДатаРождения")) {
        birth.d_birth = date->left(10);
        return true;
    }
    if (!lookup(from, u"ДатаРожденияОсобая"))
        return false;
    readDatePart(from, u"День", birth.d_b_d);
    readDatePart(from, u"Месяц", birth.d_b_m);
    readDatePart(from, u"Год", birth.d_b_y);
    return true;
}

void readBirthDateOrWarn(const PacketReader& reader, const XmlNode& from, AdvBirth& birth)
{
    if (!readBirthDate(from, birth))
        reader.warn(u"Предупреждение. Не найдена Дата рождения."_s);
}

void readBirthPlace(const XmlNode& from, AdvBirth& birth)
{
    readText(from, u"ГородРождения", birth.punkt, 40);
    readText(from, u"РайонРождения", birth.rayon, 40);
    readText(from, u"РегионРождения", birth.region, 40);
    readText(from, u"СтранаРождения", birth.country, 40);
}

// The record's address has a country, which the block never gives.
AdvAddress advAddress(const XmlNode& block)
{
    const PrintAddress read = readPrintAddress(block);
    AdvAddress address;
    address.index = read.index;
    address.region = read.region;
    address.rayon = read.rayon;
    address.gorod = read.gorod;
    address.punkt = read.punkt;
    address.street = read.street;
    address.dom = read.dom;
    address.korp = read.korp;
    address.flat = read.flat;
    address.adres = unstructuredAddress(block, 200);
    return address;
}

void readAddress(const XmlNode& from, QStringView block, AdvAddress& address)
{
    if (const XmlNode node = lookup(from, block))
        address = advAddress(node);
}

// How a person document treats its identity document's type.
enum class DocumentType {
    Any,            // taken as it comes
    WarnIfMissing,  // the certificate applications
    WarnIfEmpty,    // the death information
};

void readIdentity(const PacketReader& reader, const XmlNode& document, AdvIdentity& identity, DocumentType type)
{
    const std::optional<QString> tip = valueOf(document, u"ТипУдостоверяющего");
    if (tip)
        identity.tip_dok = tip->left(15);
    if (type == DocumentType::WarnIfMissing && !tip)
        reader.warn(u"Предупреждение. Не найден Тип удостоверения."_s);
    else if (type == DocumentType::WarnIfEmpty && tip && tip->isEmpty())
        reader.warn(u"Предупреждение. Не указан Тип удостоверения."_s);
    readText(document, u"СерияРимскиеЦифры", identity.ser1, 8);
    readText(document, u"СерияРусскиеБуквы", identity.ser2, 8);
    readText(document, u"НомерУдостоверяющего", identity.nomer, 8);
    readText(document, u"ДатаВыдачи", identity.d_vid, 10);
    readText(document, u"КемВыдан", identity.kem_vid, 80);
}

void readCertificateName(const XmlNode& document, QString& family, QString& name, QString& father)
{
    const XmlNode block = lookup(document, u"ФИОизСТрахового");
    if (!block)
        return;
    readText(block, u"Фамилия", family, 35);
    readText(block, u"Имя", name, 30);
    readText(block, u"Отчество", father, 35);
}

// Where the changed data of an exchange or duplicate application go.
struct ChangedData {
    QString& family;
    QString& name;
    QString& father;
    QString& pol;
    AdvBirth& birth;
    AdvResidence& residence;
    QString& d_zapol;
};

// Whether an application must name changed data: an exchange is asked for because data
// changed, a duplicate may be asked for with nothing changed.
enum class ChangedDataNeed { Required, Optional };

// `ИзменившиесяДанные`; without it the changed data stay empty, and so does the fill date of
// an application that needs them.
void readChangedData(const PacketReader& reader, const XmlNode& document, const ChangedData& into,
                     ChangedDataNeed need)
{
    if (const XmlNode changed = lookup(document, u"ИзменившиесяДанные")) {
        readText(changed, u"Фамилия", into.family, 35);
        readText(changed, u"Имя", into.name, 30);
        readText(changed, u"Отчество", into.father, 35);
        readSex(changed, u"Пол", into.pol);
        readBirthDate(changed, into.birth);
        readBirthPlace(changed, into.birth);
        readText(changed, u"Гражданство", into.residence.grajdan, 40);
        readAddress(changed, u"АдресРегистрации", into.residence.r);
        readAddress(changed, u"АдресФактический", into.residence.f);
        readText(changed, u"Телефон", into.residence.telefon, 20);
    } else if (need == ChangedDataNeed::Required) {
        reader.warn(u"Ошибка. Не найден тэг <ИзменившиесяДанные>."_s);
        return;
    }
    readText(document, u"ДатаЗаполнения", into.d_zapol, 10);
}

void readCancelMarks(const XmlNode& document, AdvCancelMarks& marks)
{
    readText(document, u"ПризнакОтменыОтчества", marks.otm_otch, 10);
    readText(document, u"ПризнакОтменыМестаРождения", marks.otm_mest, 10);
}

void readPersonNames(const PacketReader& reader, const XmlNode& document, AdvPerson& person)
{
    readRequired(reader, document, u"Фамилия", person.family, 35, u"Предупреждение. Не найдена Фамилия."_s);
    readRequired(reader, document, u"Имя", person.name, 30, u"Предупреждение. Не найдено Имя."_s);
    readText(document, u"Отчество", person.father, 35);
    readSex(document, u"Пол", person.pol);
}

void readDocument(const PacketReader& reader, const XmlNode& document, TAdv1& record)
{
    readPersonNames(reader, document, record.person);
    readBirthDateOrWarn(reader, document, record.person.birth);
    readBirthPlace(document, record.person.birth);
    readText(document, u"Гражданство", record.residence.grajdan, 40);
    if (const XmlNode registration = lookup(document, u"АдресРегистрации"))
        record.residence.r = advAddress(registration);
    else
        reader.warn(u"Предупреждение. Не найден Адрес регистрации."_s);
    readAddress(document, u"АдресФактический", record.residence.f);
    readIdentity(reader, document, record.identity, DocumentType::Any);
    readText(document, u"Телефон", record.residence.telefon, 20);
    readText(document, u"ДатаЗаполнения", record.d_zapol, 10);
}

void readDocument(const PacketReader& reader, const XmlNode& document, TAdv2& record)
{
    readText(document, u"СтраховойНомер", record.snils, 14);
    readCertificateName(document, record.family, record.name, record.father);
    readChangedData(reader, document,
                    {record.family_s, record.name_s, record.father_s, record.pol, record.birth, record.residence,
                     record.d_zapol},
                    ChangedDataNeed::Required);
    readCancelMarks(document, record.cancelled);
    readIdentity(reader, document, record.identity, DocumentType::WarnIfMissing);
}

void readDocument(const PacketReader& reader, const XmlNode& document, TAdv3& record)
{
    AdvPerson& person = record.person;
    readText(document, u"СтраховойНомер", person.snils, 14);
    readCertificateName(document, person.family, person.name, person.father);
    readSex(document, u"ПолИзСтрахового", person.pol);
    readText(document, u"ДатаРожденияИзСтрахового", person.birth.d_birth, 10);
    if (const XmlNode place = lookup(document, u"МестоРожденияИзСтрахового"))
        readBirthPlace(place, person.birth);
    readChangedData(reader, document,
                    {record.family_s, record.name_s, record.father_s, record.pol_s, record.birth_s, record.residence,
                     record.d_zapol},
                    ChangedDataNeed::Optional);
    readCancelMarks(document, record.cancelled);
    readIdentity(reader, document, record.identity, DocumentType::WarnIfMissing);
}

void readDocument(const PacketReader& reader, const XmlNode& document, TAdv8& record)
{
    readPersonNames(reader, document, record.person);
    readBirthDateOrWarn(reader, document, record.person.birth);
    readText(document, u"ДатаСмерти", record.d_dead, 10);
    readText(document, u"НомерЗаписиАкта", record.n_akt, 20);
    readText(document, u"ДатаЗаписиАкта", record.d_akt, 10);
    readBirthPlace(document, record.person.birth);
    readAddress(document, u"ПоследнееМестоЖительства", record.r);
    readIdentity(reader, document, record.identity, DocumentType::WarnIfEmpty);
    readText(document, u"СтраховойНомер", record.person.snils, 14);
    readText(document, u"ДатаЗаполнения", record.d_zapol, 10);
}

// What sets one document type apart: its list, the words of its stop message and its
// templates with the inventory's count memo and the label's mark.
template <class Record>
struct AdvType {
    QList<Record> AdvLists::*list;
    QStringView kindWords;
    QStringView formTemplate;
    QStringView inventoryTemplate;
    QStringView countMemo;
    QStringView markMemo;
};

const AdvType<TAdv1> kAdv1{&AdvLists::Adv1Records, u" анкетных данных. Обработка прекращена.", u"pAdv-1.fr3",
                           u"pAdv-1-op.fr3", u"memo21", u"memo32"};
const AdvType<TAdv2> kAdv2{&AdvLists::Adv2Records, u" заявления об обмене. Обработка прекращена.", u"pAdv-2.fr3",
                           u"pAdv-2-op.fr3", u"memo23", u"memo33"};
const AdvType<TAdv3> kAdv3{&AdvLists::Adv3Records, u" заявления о выдаче дубликата. Обработка прекращена.",
                           u"pAdv-3.fr3", u"pAdv-3-op.fr3", u"memo25", u"memo34"};
const AdvType<TAdv8> kAdv8{&AdvLists::Adv8Records, u" сведений о смерти. Обработка прекращена.", u"pAdv-8.fr3",
                           u"pAdv-8-op.fr3", u"memo29", u"memo35"};

// The death information names the employer and is signed by its two heads, as the export
// window's form is; the applications are signed by the person.
QList<MemoValue> formMemos(AdvKind kind, const PrintRun& run)
{
    if (kind != AdvKind::Adv8)
        return {};
    return {{u"memo42"_s, run.header.OrgName},
            {u"memo64"_s, run.signers.Ruk1_dol},
            {u"memo67"_s, run.signers.Ruk1_fio},
            {u"memo73"_s, run.signers.Ruk1_2_dol},
            {u"memo74"_s, run.signers.Ruk1_2_fio}};
}

template <class Visit>
decltype(auto) visitType(AdvKind kind, Visit&& visit)
{
    switch (kind) {
    case AdvKind::Adv1: return visit(kAdv1);
    case AdvKind::Adv2: return visit(kAdv2);
    case AdvKind::Adv3: return visit(kAdv3);
    case AdvKind::Adv8: break;
    }
    return visit(kAdv8);
}

template <class Record>
int readDocuments(const PacketReader& reader, QList<Record>& records, QStringView kindWords)
{
    records.clear();
    reader.packetNode(missingDocument(1, kindWords));
    const int packetNumber = reader.packetNumber();
    const int count = reader.documentCount();
    for (int q = 1; q <= count; ++q) {
        Record& record = records.emplace_back();
        readDocument(reader, reader.document(q, missingDocument(q, kindWords)), record);
    }
    return packetNumber;
}

} // namespace

AdvPrint::AdvPrint(AdvLists& lists)
    : m_lists(lists)
{
}

int AdvPrint::read(const PacketReader& reader, AdvKind kind)
{
    return visitType(kind, [&](const auto& type) { return readDocuments(reader, m_lists.*type.list, type.kindWords); });
}

int AdvPrint::documents(AdvKind kind) const
{
    return visitType(kind, [&](const auto& type) { return static_cast<int>((m_lists.*type.list).size()); });
}

void AdvPrint::print(TemplateSequence& templates, const PrintRun& run, AdvKind kind, VariableHandler handler)
{
    visitType(kind, [&](const auto& type) {
        const QList<TemplateStep> steps = {
            {type.formTemplate.toString(), HandlerChange::Set, handler, run.documents, formMemos(kind, run)},
            {u"pSpisok.fr3"_s, HandlerChange::Set, handler, run.documents, listMemos(run.signers)},
            {type.inventoryTemplate.toString(), HandlerChange::Clear, {}, std::nullopt,
             inventoryMemos(run.header, run.signers, type.countMemo.toString(), run.packetNumber, run.today)},
            {u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt,
             labelMemos(run.header, run.signers, run.packetNumber, type.markMemo.toString())}};
        for (const TemplateStep& step : steps)
            templates.prepare(step);
    });
}

} // namespace vorn
