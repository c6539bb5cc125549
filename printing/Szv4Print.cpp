/*
 * Reads a packet of SZV-4 documents into Szv4Records and prints it as a form, a list of persons,
 * an inventory and a label. read() resets the records and totals, then fills one record per
 * document and passes the document's service periods to a ServiceTree under the same number. That
 * number links the datasets: main periods follow the current document, extra periods the current
 * main period. print() prepares the form first, because the inventory and the label need its page
 * count. The row form and the list draw values through handlers that look at the current position
 * when called.
 */
#include "printing/Szv4Print.h"

#include "forms/FormKinds.h"
#include "platform/report/Report.h"
#include "platform/text/Numbers.h"
#include "printing/PacketReader.h"
#include "printing/ServiceTree.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Built once and shared; documentFields adds the block to the document's own fields through the
// `address` member.
const RecordFields<PrintAddress>& addressFields()
{
    static const RecordFields<PrintAddress> fields{
        memberField(u"index", &PrintAddress::index),   memberField(u"region", &PrintAddress::region),
        memberField(u"rayon", &PrintAddress::rayon),   memberField(u"gorod", &PrintAddress::gorod),
        memberField(u"punkt", &PrintAddress::punkt),   memberField(u"street", &PrintAddress::street),
        memberField(u"dom", &PrintAddress::dom),       memberField(u"korp", &PrintAddress::korp),
        memberField(u"flat", &PrintAddress::flat)};
    return fields;
}

// What UserData1 gives of a document.
RecordFields<TSzv4> documentFields()
{
    // The settlement year is not among these fields: the forms get it as memo13, taken from the
    // first document.
    RecordFields<TSzv4> fields{memberField(u"family", &TSzv4::family), memberField(u"name", &TSzv4::name),
                               memberField(u"father", &TSzv4::father), memberField(u"snils", &TSzv4::snils)};
    appendBlock(fields, addressFields(), &TSzv4::address);
    fields << memberField(u"kateg", &TSzv4::kateg) << memberField(u"doptarif", &TSzv4::doptarif)
           << memberField(u"tip_sved", &TSzv4::tip_sved) << memberField(u"vid_kor", &TSzv4::vid_kor);
    fields << memberField(u"strah", &TSzv4::strah) << memberField(u"nakop", &TSzv4::nakop)
           << memberField(u"dop", &TSzv4::dop) << memberField(u"netr_mes", &TSzv4::netr_mes)
           << memberField(u"netr_day", &TSzv4::netr_day) << memberField(u"otp_mes", &TSzv4::otp_mes)
           << memberField(u"otp_day", &TSzv4::otp_day) << memberField(u"podr_str", &TSzv4::podr_str)
           << memberField(u"podr_nak", &TSzv4::podr_nak) << memberField(u"d_zapol", &TSzv4::d_zapol);
    return fields;
}

// What the designer offers for UserData1: shared with the older forms' documents, most of it
// not given here, so printing empty.
QStringList declaredDocumentFields()
{
    QStringList names{u"nom_str"_s, u"naim"_s,    u"period"_s,   u"family"_s,   u"name"_s,    u"father"_s,
                      u"snils"_s,   u"index"_s,   u"region"_s,   u"rayon"_s,    u"gorod"_s,   u"punkt"_s,
                      u"street"_s,  u"dom"_s,     u"korp"_s,     u"flat"_s,     u"strah"_s,   u"nakop"_s,
                      u"dop"_s,     u"netr_mes"_s, u"netr_day"_s, u"otp_mes"_s, u"otp_day"_s, u"d_zapol"_s,
                      u"kvartal"_s, u"kateg"_s,   u"doptarif"_s, u"tip_sved"_s, u"vid_kor"_s, u"money"_s,   u"num_dog"_s,
                      u"d_dog"_s,   u"vid_vipl"_s, u"dohod"_s,   u"sum"_s};
    // Two digits with a leading zero, sum_01 to sum_12; the names are matched as text, so "sum_1"
    // would be a different field.
    for (int month = 1; month <= 12; ++month)
        names << u"sum_%1"_s.arg(month, 2, 10, QChar(u'0'));
    names << u"netr"_s;
    for (int month = 1; month <= 12; ++month)
        names << u"netr_%1"_s.arg(month, 2, 10, QChar(u'0'));
    return names;
}

// Taken from periodFields, the same list that supplies the values, so a field added there is
// offered to the designer as well.
QStringList periodNames()
{
    QStringList names;
    for (const RecordField<TPeriodRow>& field : periodFields())
        names << field.name;
    return names;
}

// A kind box of the inventory or label: "X" as a line of the crossed object, an empty line of
// the others.
void cross(QList<MemoValue>& memos, const QString& crossed, const QStringList& blank)
{
    // An empty `crossed` means that no box gets the X and the `blank` ones are just emptied.
    if (!crossed.isEmpty())
        memos.append({crossed, u"X"_s});
    for (const QString& memo : blank)
        memos.append({memo, QString()});
}

// The crosses of the type of information and of the correction.
// The label ticks one kind, `oneKind`: a correction of initial information is no longer initial
// on it.
void crossKinds(QList<MemoValue>& memos, const TSzv4& first, const QString& initial, const QString& other,
                const QString& corrective, const QString& cancelling, bool oneKind = false)
{
    // The narrow case has to be tested first, or the plain test for initial information would
    // catch it. For initial information with a correction, the label leaves both type boxes empty
    // and crosses only the correction, while the inventory crosses both the initial box and the
    // correction.
    if (first.tip_sved == formKind::initial && oneKind && !first.vid_kor.isEmpty())
        cross(memos, {}, {initial, other});
    else if (first.tip_sved == formKind::initial)
        cross(memos, initial, {other});
    else
        cross(memos, other, {initial});
    // The correction is judged apart from the type above. Each branch also writes the boxes it
    // does not cross, so both always get a value, and a document without a correction empties the
    // two.
    if (first.vid_kor == formKind::corrective)
        cross(memos, corrective, {cancelling});
    else if (first.vid_kor == formKind::cancelling)
        cross(memos, cancelling, {corrective});
    else
        cross(memos, {}, {cancelling, corrective});
}

} // namespace

// The record lists are bound to this object's own datasets and lists and the lambdas capture
// `this`, so the object must not move after construction.
Szv4Print::Szv4Print(PeriodLists& periods, const UserDataset& userData)
    : m_periods(periods)
    , m_userData(userData)
    , m_documents(UserData1, Szv4Records, documentFields())
    , m_mainPeriods(UserData2, periods.MainPeriods, periodFields())
    , m_extraPeriods(UserData3, periods.ExtraPeriods, periodFields())
{
    // Declares the names for the designer, while the values come from the fields given to
    // m_documents above; a name declared without a value there prints empty.
    UserData1.setFields(declaredDocumentFields());
    UserData2.setFields(periodNames());
    UserData3.setFields(periodNames());
    // Both sides carry the document's number in the packet, counted from 1. Without a current
    // document no period belongs.
    m_mainPeriods.setBelonging([this](const TPeriodRow& period) {
        const TSzv4* document = m_documents.current();
        return document && period.npp == document->npp;
    });
    // Follows the main list's current row, so the extra periods change with each main period, not
    // just with each document.
    m_extraPeriods.setBelonging(
        [this](const TPeriodRow& extra) { return isExtraOf(extra, m_mainPeriods.current()); });
}

// The names are the ones the templates refer to, so they must change together with the templates.
void Szv4Print::bind(Report& report)
{
    report.setDataset(u"UserData1"_s, &UserData1);
    report.setDataset(u"UserData2"_s, &UserData2);
    report.setDataset(u"UserData3"_s, &UserData3);
}

// Returns the packet's number. A missing document ends the reading, and the records read up to
// then stay in the list.
int Szv4Print::read(const PacketReader& reader)
{
    Szv4Records.clear();
    Totals = {};
    // Built once for the packet, before the loop, so the documents share it and their periods
    // gather in the same lists.
    ServiceTree periods(printPeriodReport(reader), m_periods, ServiceTree::Coefficient::Skipped);
    const XmlNode packet = reader.packetNode(missingDocument(1, kIndividualInformation));
    const int packetNumber = reader.packetNumber();
    readTotals(reader, packet);
    const int count = reader.documentCount();
    for (int q = 1; q <= count; ++q) {
        Szv4Records.emplace_back();
        const XmlNode document = reader.document(q, missingDocument(q, kIndividualInformation));
        // Taken anew on each turn, since growing the list may move the earlier records.
        TSzv4& record = Szv4Records.last();
        record.npp = q;
        readDocument(reader, document, record);
        // Uses the same number as npp above; if the two differed, the periods would print under
        // another person or not at all.
        periods.read(document, q);
    }
    return packetNumber;
}

void Szv4Print::readTotals(const PacketReader& reader, const XmlNode& packet)
{
    const XmlNode totals = lookup(packet, u"ИтогоСуммаВзносов");
    // Without this block the totals stay as reset in read(), and no warning is given.
    if (!totals)
        return;
    readChecked(reader, totals, u"Страховые", Totals.strah, realWithComma,
                u"Предупреждение. Пустая или неправильная сумма страховая итого."_s);
    readChecked(reader, totals, u"Накопительные", Totals.nakop, realWithComma,
                u"Предупреждение. Пустая или неправильная сумма накопительная итого."_s);
    readChecked(reader, totals, u"Дополнительные", Totals.dop, realWithComma,
                u"Предупреждение. Пустая или неправильная сумма дополнительная итого."_s);
}

// Fills one record from one document. Blocks that may be absent are looked up first and skipped
// silently, except the address, whose absence is warned about. Apart from the record it changes
// nothing in this object.
void Szv4Print::readDocument(const PacketReader& reader, const XmlNode& document, TSzv4& record) const
{
    // The type and the correction are two elements here, each with its own pair of accepted kinds,
    // so a record can be both initial and corrective. crossKinds relies on this.
    record.tip_sved = formKind::ofWord(valueOf(document, u"ТипСведений"), {formKind::initial, formKind::pension});
    record.vid_kor =
        formKind::ofWord(valueOf(document, u"ВидКорректировки"), {formKind::corrective, formKind::cancelling});
    record.snils = textOf(document, u"СтраховойНомер", 14);
    readPersonName(document, record);
    if (const XmlNode address = lookup(document, u"АдресЗЛ"))
        record.address = readPrintAddress(address);
    else
        reader.warn(u"Предупреждение. Не найден Адрес."_s);
    readChecked(reader, document, u"РасчетныйПериод", record.period, wholeNumber,
                u"Предупреждение. Пустой или неправильный Расчетный период."_s);
    readChecked(reader, document, u"ДатаЗаполнения", record.d_zapol, packetDate,
                u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    if (const XmlNode tariff = lookup(document, u"ТарифСтраховыхВзносов")) {
        record.kateg = textOf(tariff, u"КодКатегории", 4);
        record.doptarif = textOf(tariff, u"КодДополнительногоТарифа", 4);
    }
    // Must be read before the earlier contributions, which subtract these amounts.
    if (const XmlNode main = lookup(document, u"НачисленоВзносовОсновных")) {
        readChecked(reader, main, u"Страховые", record.strah, realWithComma,
                    u"Предупреждение. Пустые или неправильные Основные страховые взносы."_s);
        readChecked(reader, main, u"Накопительные", record.nakop, realWithComma,
                    u"Предупреждение. Пустые или неправильные Основные накопительные взносы."_s);
        readChecked(reader, main, u"Дополнительные", record.dop, realWithComma,
                    u"Предупреждение. Пустые или неправильные Основные дополнительные взносы."_s);
    }
    if (const XmlNode earlier = lookup(document, u"НачисленоВзносовРанее")) {
        // The export writes the main contributions together with the subdivision's part.
        const auto less = [](double main) {
            // The main amount is copied into the converter when it is made. With 1000 in the main
            // block and 1300 in the earlier one, podr_str becomes 300. Text that is not a number
            // stays nullopt, so it still counts as a bad value instead of giving a false
            // difference.
            return [main](const QString& text) -> std::optional<double> {
                const std::optional<double> value = realWithComma(text);
                return value ? std::optional<double>(*value - main) : std::nullopt;
            };
        };
        // less() takes record.strah as it is at this point, so the main block above has to be
        // finished.
        readChecked(reader, earlier, u"Страховые", record.podr_str, less(record.strah),
                    u"Предупреждение. Пустые или неправильные Страховые взносы подразделения."_s);
        readChecked(reader, earlier, u"Накопительные", record.podr_nak, less(record.nakop),
                    u"Предупреждение. Пустые или неправильные Накопительные взносы подразделения."_s);
    }
    if (const XmlNode sick = lookup(document, u"БольничныеЛисты")) {
        readChecked(reader, sick, u"ВсеМесяцы", record.netr_mes, wholeNumber,
                    u"Предупреждение. Пустые или неправильные Месяцы по нетрудоспособности."_s);
        readChecked(reader, sick, u"ВсеДни", record.netr_day, wholeNumber,
                    u"Предупреждение. Пустые или неправильные Дни по нетрудоспособности."_s);
    }
    if (const XmlNode leave = lookup(document, u"АдминистративныйОтпуск")) {
        readChecked(reader, leave, u"ВсеМесяцы", record.otp_mes, wholeNumber,
                    u"Предупреждение. Пустые или неправильные Месяцы административного отпуска."_s);
        readChecked(reader, leave, u"ВсеДни", record.otp_day, wholeNumber,
                    u"Предупреждение. Пустые или неправильные Дни административного отпуска."_s);
    }
}

void Szv4Print::print(TemplateSequence& templates, const PrintRun& run, int kind)
{
    // A copy of the first document, which stands for the whole packet on the form's heading,
    // inventory and label. For an empty packet it is a default record.
    const TSzv4 first = Szv4Records.value(0);
    // The page count is known only after the form has been prepared, so this step cannot move
    // below the inventory and the label.
    const int formPages = templates.prepare(formStep(run, kind, first));
    templates.prepare({u"pSpisok.fr3"_s, HandlerChange::Set,
                       [this](const QString& name) { return frxReport1GetValueSpisSzv4(name); }, run.documents,
                       listMemos(run.signers)});
    // Comes straight after the list because its step asks to keep the handler that the list set.
    templates.prepare(inventoryStep(run, first, Totals, formPages));
    templates.prepare(labelStep(run, first, formPages));
}

// Kind 1 gives the SZV-4-1 form, and any other number the SZV-4-2. The first clears the value
// handler; the second sets one, since its rows ask for the dates d_beg and d_end.
TemplateStep Szv4Print::formStep(const PrintRun& run, int kind, const TSzv4& first)
{
    const PrintSigners& s = run.signers;
    const QString period = QString::number(first.period);
    if (kind == 1) {
        return {u"pSzv-4-1.fr3"_s, HandlerChange::Clear, {}, std::nullopt,
                {{u"memo89"_s, s.Ruk1_dol},
                 {u"memo92"_s, s.Ruk1_fio},
                 {u"memo95"_s, s.Ruk1_2_dol},
                 {u"memo96"_s, s.Ruk1_2_fio},
                 {u"memo11"_s, run.header.RegNumber},
                 {u"memo12"_s, run.header.OrgShortName},
                 {u"memo13"_s, period}}};
    }
    // Each row shows its own fill date; the heads sign once, below the rows.
    return {u"pSzv-4-2.fr3"_s, HandlerChange::Set,
            [this](const QString& name) { return frxReport1GetValueSzv42(name); }, std::nullopt,
            {{u"memo42"_s, s.Ruk1_dol},
             {u"memo45"_s, s.Ruk1_fio},
             {u"memo28"_s, s.Ruk1_2_dol},
             {u"memo47"_s, s.Ruk1_2_fio},
             {u"memo11"_s, run.header.RegNumber},
             {u"memo12"_s, run.header.OrgShortName},
             {u"memo13"_s, period}}};
}

TemplateStep Szv4Print::inventoryStep(const PrintRun& run, const TSzv4& first, const Szv4Totals& totals,
                                      int formPages)
{
    // Memo names belong to one template: memo40 is the page count here, but a form's box on the
    // label.
    QList<MemoValue> memos = inventoryMemos(run.header, run.signers, u"memo41"_s, run.packetNumber, run.today);
    memos << MemoValue{u"memo52"_s, QString::number(first.period)} << MemoValue{u"memo40"_s, QString::number(formPages)}
          << MemoValue{u"memo55"_s, first.kateg} << MemoValue{u"memo58"_s, first.doptarif}
          << MemoValue{u"memo73"_s, formatFixed(totals.strah, 2)} << MemoValue{u"memo74"_s, formatFixed(totals.nakop, 2)}
          << MemoValue{u"memo75"_s, formatFixed(totals.dop, 2)};
    // Called without `oneKind`, so the inventory can carry a type and a correction together.
    crossKinds(memos, first, u"memo64"_s, u"memo65"_s, u"memo67"_s, u"memo68"_s);
    return {u"pSzv-4-op.fr3"_s, HandlerChange::Keep, {}, std::nullopt, memos};
}

TemplateStep Szv4Print::labelStep(const PrintRun& run, const TSzv4& first, int formPages)
{
    // The form is told by the header's document type, not by the `kind` given to print(), so the
    // two have to agree for the label to match the form.
    const bool individual = run.header.DocType == u"ИС_СЗВ-4-1";
    const QString crossed = individual ? u"memo40"_s : u"memo41"_s;
    QList<MemoValue> memos = labelMemos(run.header, run.signers, run.packetNumber, crossed);
    if (!individual) {
        // labelMemos has already filled memo66; for the row form it is overwritten with pages and
        // documents. Three pages and a DocCount of 25 give "3/25".
        for (MemoValue& m : memos) {
            if (m.memo == u"memo66")
                m.value = QString::number(formPages) + u'/' + run.header.DocCount;
        }
    }
    // The box of the form that was not chosen is emptied here, the opposite of `crossed` above.
    memos << MemoValue{individual ? u"memo41"_s : u"memo40"_s, QString(), true}
          << MemoValue{u"memo118"_s, QString::number(first.period) + u" год"_s};
    // With `oneKind` set, a correction of initial information crosses memo47 or memo48 and leaves
    // memo45 and memo46 empty.
    crossKinds(memos, first, u"memo45"_s, u"memo46"_s, u"memo47"_s, u"memo48"_s, true);
    return {u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt, memos};
}

// Answers the row form's two dates, comparing names without regard to case. Any other name gets an
// empty string rather than nullopt, and so does a document without main periods.
std::optional<QVariant> Szv4Print::frxReport1GetValueSzv42(const QString& VarName) const
{
    QVariant value = QString();
    const bool begin = VarName.compare(u"d_beg", Qt::CaseInsensitive) == 0;
    const bool end = VarName.compare(u"d_end", Qt::CaseInsensitive) == 0;
    const TSzv4* document = m_documents.current();
    if ((begin || end) && document != nullptr) {
        // Searched from the end, so with several main periods both dates come from the document's
        // last row: of two rows, d_beg is the second row's start, not the first's.
        for (auto period = m_periods.MainPeriods.crbegin(); period != m_periods.MainPeriods.crend(); ++period) {
            if (period->npp == document->npp) {
                value = begin ? period->d_beg : period->d_end;
                break;
            }
        }
    }
    return value;
}

std::optional<QVariant> Szv4Print::frxReport1GetValueSpisSzv4(const QString& VarName) const
{
    // Walks the records by the position of the window's dataset, whereas the row form's handler
    // above follows the current document of UserData1.
    return recordValue(Szv4Records, m_userData.position(), VarName, listedPerson<TSzv4>);
}

} // namespace vorn
