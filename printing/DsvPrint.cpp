/*
 * Turns the packet of a DSV-1 or DSV-3 file into records, answers the variables the print
 * templates ask about them, and lists the templates of a print run. Each reader empties its
 * output, takes the packet number, then walks documents 1 to count through the PacketReader; a
 * broken structure ends the reading with ReadingStopped, while a bad DSV-3 date or sum is only
 * warned about. The value functions work by name from records already filled. The template
 * functions take no records, just the run's data and two handlers, which they move into the steps.
 */
#include "printing/DsvPrint.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The callers build this before the call it is passed to, so the text is made for each document
// even when nothing is wrong. For q = 3 and ДСВ-1 it names "3 ДСВ-1"; the check of the packet
// itself passes q = 1.
ReadingStopped missingDsvDocument(int q, const QString& form)
{
    return {u"Нарушена структура файла!\rНе ображен тэг для "_s + QString::number(q) + u' ' + form
                + u".\rОбработка прекращена."_s,
            PrintBox::Warning};
}

// A place of the address: its name, with its abbreviation when there is one.
QString placeText(const XmlNode& part)
{
    QString text = valueOf(part, u"ГеографическоеНазвание").value_or(QString());
    if (const std::optional<QString> abbreviation = valueOf(part, u"Сокращение"))
        text = trimmedText(text + u' ' + *abbreviation);
    return text;
}

// A house, building or flat: the abbreviation with a point, then the number.
QString numberText(const XmlNode& part)
{
    // КВ and 3 give "КВ.3", a number alone gives "3", and an abbreviation alone gives "КВ.", which
    // is not blank and so stays in the address.
    QString text;
    if (const std::optional<QString> abbreviation = valueOf(part, u"Сокращение"))
        text = *abbreviation + u'.';
    if (const std::optional<QString> number = valueOf(part, u"Номер"))
        text = trimmedText(text + *number);
    return text;
}

// The first name that matches without regard to case wins. The whole list is built before the
// search, so a call converts all the values it offers to QVariant. A matched name gives its value
// even when that is an empty text or an invalid date; nullopt means only that the name is not
// listed.
std::optional<QVariant> answer(const QString& variable, std::initializer_list<std::pair<QStringView, QVariant>> values)
{
    for (const auto& [name, value] : values) {
        if (variable.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace

QString dsv1Address(const XmlNode& block)
{
    if (!block)
        return {};
    QStringList parts;
    // The postcode goes in even when absent, as an empty part that removeIf drops before the join.
    parts << valueOf(block, u"Индекс").value_or(QString());
    // These arrays fix the order on the line, from region to flat, whatever the order of the
    // elements in the file.
    for (const QStringView name : {u"Регион", u"Район", u"Город", u"НаселенныйПункт", u"Улица"}) {
        if (const XmlNode part = lookup(block, name))
            parts << placeText(part);
    }
    for (const QStringView name : {u"Дом", u"Корпус", u"Квартира"}) {
        if (const XmlNode part = lookup(block, name))
            parts << numberText(part);
    }
    // A part written empty would only leave a lone separator on the form.
    parts.removeIf([](const QString& part) { return part.trimmed().isEmpty(); });
    return parts.join(u", "_s);
}

int readDsv1(const PacketReader& reader, QList<TDsv1>& records)
{
    records.clear();
    // The returned node is not used; the call is made for its stop message, before any document is
    // asked for.
    reader.packetNode(missingDsvDocument(1, u"ДСВ-1"_s));
    const int packetNumber = reader.packetNumber();
    const int count = reader.documentCount();
    for (int q = 1; q <= count; ++q) {
        // The record is added before its document is looked up, so a stop at document 3 leaves two
        // filled records and a blank third. The reference holds only until the next emplace_back.
        TDsv1& record = records.emplace_back();
        const XmlNode document = reader.document(q, missingDsvDocument(q, u"ДСВ-1"_s));
        record.pfr = textOf(document, u"НаименованиеТерриториальногоОрганаПФР", 50);
        readPersonName(document, record);
        record.snils = textOf(document, u"СтраховойНомер", 14);
        record.adres = dsv1Address(lookup(document, u"АдресМестаЖительства"));
        record.certifier = textOf(document, u"Удостоверитель", 20);
        // An absent date and an unreadable one both leave d_zay invalid, without the warning the
        // DSV-3 reader gives for its dates.
        if (const std::optional<QString> filled = valueOf(document, u"ДатаЗаполнения"))
            record.d_zay = packetDateTime(*filled).value_or(QDateTime());
    }
    return packetNumber;
}

int readDsv3(const PacketReader& reader, TDsv3& register_, QList<TDsv3zl>& persons)
{
    // The reset matters because an absent order number or a bad register date leaves its field
    // untouched; without it a second reading would show values of the first.
    register_ = {};
    persons.clear();
    const XmlNode packet = reader.packetNode(missingDsvDocument(1, u"ДСВ-3"_s));
    const int packetNumber = reader.packetNumber();

    // An absent date is handed on as empty text, so it takes the same path as one written empty.
    const std::optional<QDate> made = packetDate(valueOf(packet, u"ДатаСоставления").value_or(QString()));
    if (made)
        register_.d_reestr = *made;
    else
        reader.warn(u"Пустая или неверная\rДата составленя реестра."_s, PrintBox::Warning);

    // The totals element is required, unlike the values inside it: without it the reading stops
    // here, with the persons still empty.
    const XmlNode totals = lookup(packet, u"РеестрДСВ");
    if (!totals)
        throw ReadingStopped{u"Нарушена структура файла!\rНе обнаружен тэг РеестрДСВ.\rОбработка прекращена."_s};
    readChecked(reader, totals, u"ДатаПоручения", register_.d_pl, packetDate,
                u"Пустая или неверная\rДата поручения."_s, PrintBox::Warning);
    if (const std::optional<QString> order = valueOf(totals, u"НомерПоручения"))
        register_.nom_pl = order->left(20);
    readChecked(reader, totals, u"ДатаИсполненияПоручения", register_.d_isp, packetDate,
                u"Пустая или неверная\rДата исполнения поручения."_s, PrintBox::Warning);
    readChecked(reader, totals, u"СуммаДСВРаботника", register_.sum1, realNumber,
                u"Пустая или неверная\rОбщая сумма ДСВ работника."_s, PrintBox::Warning);
    readChecked(reader, totals, u"СуммаДСВРаботодателя", register_.sum2, realNumber,
                u"Пустая или неверная\rОбщая сумма ДСВ работодателя."_s, PrintBox::Warning);

    // The persons' sums are stored as read and are not compared with the register's totals.
    const int count = reader.documentCount();
    for (int q = 1; q <= count; ++q) {
        TDsv3zl& person = persons.emplace_back();
        const XmlNode document = reader.document(q, missingDsvDocument(q, u"ДСВ-3"_s));
        person.snils = textOf(document, u"СтраховойНомер", 14);
        readPersonName(document, person);
        readChecked(reader, document, u"СуммаДСВРаботника", person.sum1zl, realNumber,
                    u"Пустая или неверная\rСумма ДСВ работника."_s, PrintBox::Warning);
        readChecked(reader, document, u"СуммаДСВРаботодателя", person.sum2zl, realNumber,
                    u"Пустая или неверная\rСумма ДСВ работодателя."_s, PrintBox::Warning);
    }
    return packetNumber;
}

std::optional<QVariant> dsv1Value(const TDsv1& record, const QString& name)
{
    return answer(name, {{u"pfr", record.pfr},
                         {u"family", record.family},
                         {u"name", record.name},
                         {u"father", record.father},
                         {u"snils", record.snils},
                         {u"adres", record.adres},
                         {u"d_zay", record.d_zay.date()}});
}

// The register's names are tried first, then the person's; no name is in both lists, so the order
// does not change an answer. `sum` is computed here: sum1 = 100 and sum2 = 50 give 150.
std::optional<QVariant> dsv3Value(const TDsv3& register_, const TDsv3zl* person, const QString& name)
{
    if (std::optional<QVariant> value = answer(name, {{u"d_pl", register_.d_pl},
                                                      {u"d_isp", register_.d_isp},
                                                      {u"nom_pl", register_.nom_pl},
                                                      {u"d_reestr", register_.d_reestr},
                                                      {u"sum", register_.sum1 + register_.sum2}}))
        return value;
    // Without a current person the register's names are still answered, and a person's name gives
    // nullopt like an unknown one.
    if (person == nullptr)
        return std::nullopt;
    return answer(name, {{u"family", person->family},
                         {u"name", person->name},
                         {u"father", person->father},
                         {u"snils", person->snils},
                         {u"sum1zl", person->sum1zl},
                         {u"sum2zl", person->sum2zl}});
}

// The order of the steps matters: the inventory brings no handler and keeps the one set before it,
// the list's, and the label then clears it.
QList<TemplateStep> dsv1Templates(const PrintRun& run, VariableHandler form, VariableHandler list)
{
    return {{u"pDSV-1.fr3"_s, HandlerChange::Set, std::move(form), run.documents, {}},
            {u"pSpisok.fr3"_s, HandlerChange::Set, std::move(list), run.documents, listMemos(run.signers)},
            {u"pDSV-1-op.fr3"_s, HandlerChange::Keep, {}, std::nullopt,
             inventoryMemos(run.header, run.signers, u"memo29"_s, run.packetNumber, run.today)},
            {u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt,
             labelMemos(run.header, run.signers, run.packetNumber, u"memo43"_s)}};
}

// No inventory step here, and the label is given memo44 where DSV-1 gives memo43. The employer and
// signers go into the form as fixed memo texts, since dsv3Value has no names for them.
QList<TemplateStep> dsv3Templates(const PrintRun& run, VariableHandler form, VariableHandler list)
{
    const TPacketHeader& h = run.header;
    const PrintSigners& s = run.signers;
    return {{u"pDSV-3.fr3"_s, HandlerChange::Set, std::move(form), run.documents,
             {{u"memo5"_s, h.RegNumber},
              {u"memo7"_s, h.Inn},
              {u"memo9"_s, h.Kpp},
              {u"memo11"_s, h.OrgShortName},
              {u"memo36"_s, s.Ruk2_dol},
              {u"memo37"_s, s.Ruk2_fio},
              {u"memo40"_s, s.Ruk1_dol},
              {u"memo43"_s, s.Ruk1_fio},
              {u"memo45"_s, s.Ruk1_2_dol},
              {u"memo46"_s, s.Ruk1_2_fio}}},
            {u"pSpisok.fr3"_s, HandlerChange::Set, std::move(list), run.documents, listMemos(s)},
            {u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt,
             labelMemos(h, s, run.packetNumber, u"memo44"_s)}};
}

} // namespace vorn
