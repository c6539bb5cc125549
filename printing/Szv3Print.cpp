/*
 * Reads a packet of SZV-3 or SZV-1 documents into Szv3Records and turns them into four printed
 * templates. Both kinds share one path, and their differences sit in a KindRules table that
 * reading and printing look up through rulesOf. read() empties the records and totals, then takes
 * the packet and its documents one by one, handing each document's service periods to a
 * ServiceTree. The constructor ties the datasets into a chain, document to main period to extra
 * period, by the document's number in the packet. print() works from what read() left behind and
 * must be given the same kind, because the records do not remember it.
 */
#include "printing/Szv3Print.h"

#include "forms/FormKinds.h"
#include "forms1996/AccrualIncome.h"
#include "platform/report/Report.h"
#include "platform/text/Numbers.h"
#include "printing/PacketReader.h"
#include "printing/ServiceTree.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Quarter 0 stands for the whole year.
QString labelPeriod(int year, int quarter)
{
    // Year 2001 with quarter 3 gives "2001 год 3 квартал"; with quarter 0 it gives "2001 год".
    const QString period = QString::number(year) + u" год"_s;
    return quarter == 0 ? period : period + u' ' + QString::number(quarter) + u" квартал"_s;
}

// What differs between the SZV-3 and the SZV-1 reader.
struct KindRules {
    QStringView secondTariff; // the second element below `ТарифСтраховыхВзносов`
    // A pointer to member, so one readText call in readFields fills doptarif for an SZV-3 and
    // kateg_n for an SZV-1.
    QString TSzv3::*secondTariffField;
    int secondTariffWidth;
    // One amount to read, with the record field it goes to and its own warning, since the two
    // kinds name different sums.
    struct Contribution {
        QStringView element;
        double TSzv3::*field;
        QString warning;
    };
    // For an SZV-3 the pair is income and contributions; for an SZV-1 it is the employer's and the
    // employee's contributions, so dohod is not read there.
    Contribution contributions[2]; // below `НачисленныеВзносы`
    QString formTemplate;
    QList<std::pair<QString, QString PrintSigners::*>> formSigners;
    // Must stay false for a form that uses memo63 for something else: the SZV-1 template has a
    // signer's post in the memo where the SZV-3 shows Inn.
    bool formShowsTaxNumbers; // Inn and Kpp
    QString labelMark;
};

// The tables are built once, on the first call, and live until the program ends, so callers may
// hold the reference. A new Szv3Kind would fall into the SZV-1 branch unless it gets its own here.
const KindRules& rulesOf(Szv3Kind kind)
{
    static const KindRules szv3{
        .secondTariff = u"КодДополнительногоТарифа",
        .secondTariffField = &TSzv3::doptarif,
        .secondTariffWidth = 4,
        .contributions = {{u"СуммаЗаработкаСначалаГода", &TSzv3::dohod,
                           u"Предупреждение. Пустая или неправильная Сумма заработка с начала года."_s},
                          {u"СуммаВзносовСначалаГода", &TSzv3::strah,
                           u"Предупреждение. Пустая или неправильная Сумма взносов с начала года."_s}},
        .formTemplate = u"pSzv-3.fr3"_s,
        .formSigners = {{u"memo89"_s, &PrintSigners::Ruk1_dol},
                        {u"memo92"_s, &PrintSigners::Ruk1_fio},
                        {u"memo140"_s, &PrintSigners::Ruk1_2_dol},
                        {u"memo141"_s, &PrintSigners::Ruk1_2_fio}},
        .formShowsTaxNumbers = true,
        .labelMark = u"memo39"_s};
    // Memo names are local to a template: memo63 and memo64 are the second signer here, while the
    // SZV-3 form has that signer in memo140 and memo141.
    static const KindRules szv1{
        .secondTariff = u"НазваниеКатегории",
        .secondTariffField = &TSzv3::kateg_n,
        .secondTariffWidth = 20,
        .contributions = {{u"ВзносыРаботодателя", &TSzv3::strah,
                           u"Предупреждение. Пустая или неправильная Сумма взносов работодателя."_s},
                          {u"ВзносыРаботника", &TSzv3::strah2,
                           u"Предупреждение. Пустая или неправильная Сумма взносов работника."_s}},
        .formTemplate = u"pSzv-1.fr3"_s,
        .formSigners = {{u"memo89"_s, &PrintSigners::Ruk1_dol},
                        {u"memo92"_s, &PrintSigners::Ruk1_fio},
                        {u"memo63"_s, &PrintSigners::Ruk1_2_dol},
                        {u"memo64"_s, &PrintSigners::Ruk1_2_fio}},
        .formShowsTaxNumbers = false,
        .labelMark = u"memo38"_s};
    return kind == Szv3Kind::Szv3 ? szv3 : szv1;
}

// Plain texts go through readText with the width of their field, while numbers and dates go
// through readChecked, which has a warning to give for a bad value. A bad field therefore does not
// stop the rest of the document from being read.
void readFields(const PacketReader& reader, const XmlNode& document, const KindRules& rules, TSzv3& record)
{
    // The SZV-3 and SZV-1 name a correction or a cancellation in this same element, so four kinds
    // are accepted; kindCrosses later picks the label's boxes by the result.
    record.tip_sved = formKind::ofWord(valueOf(document, u"ТипСведений"),
        {formKind::initial, formKind::pension, formKind::corrective, formKind::cancelling});
    readText(document, u"СтраховойНомер", record.snils, 14);
    readPersonName(document, record);
    readChecked(reader, document, u"Год", record.period, wholeNumber,
                u"Предупреждение. Пустой или неправильный Отчетный период."_s);
    readChecked(reader, document, u"Квартал", record.kvartal, wholeNumber,
                u"Предупреждение. Пустой или неправильный квартал."_s);
    readChecked(reader, document, u"ДатаЗаполнения", record.d_zapol, packetDate,
                u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    // A document without this block keeps both tariff fields empty, and no warning is given.
    if (const XmlNode tariff = lookup(document, u"ТарифСтраховыхВзносов")) {
        readText(tariff, u"КодКатегории", record.kateg, 4);
        readText(tariff, rules.secondTariff, record.*rules.secondTariffField, rules.secondTariffWidth);
    }
    readText(document, u"Номер", record.num_dog, 20);
    readText(document, u"ДатаЗаключения", record.d_dog, 10);
    readText(document, u"КодВидаВыплаты", record.vid_vipl, 6);
    readText(document, u"Валюта", record.money, 10);
    if (const XmlNode contributions = lookup(document, u"НачисленныеВзносы")) {
        for (const KindRules::Contribution& c : rules.contributions)
            readChecked(reader, contributions, c.element, record.*c.field, realWithComma, c.warning);
    }
}

// A month's row: the first value that does not convert is told once and ends the row.
void readMonth(const PacketReader& reader, const XmlNode& row, TSzv3& record)
{
    // A month row that names no month is passed over silently; one whose month is not a number is
    // warned about below.
    const std::optional<QString> month = valueOf(row, u"Месяц");
    if (!month)
        return;
    const std::optional<int> m = wholeNumber(*month);
    bool good = m.has_value();
    // The range check guards the array index: month 3 fills element 2 of both arrays, while month
    // 13 stores nothing and, being a valid number, gives no warning.
    if (good && *m >= 1 && *m <= 12) {
        const std::pair<QStringView, double*> amounts[] = {{u"НачисленоВсего", &record.sum_month[*m - 1]},
                                                           {u"НачисленоПоБольничным", &record.netr_month[*m - 1]}};
        for (const auto& [name, field] : amounts) {
            const std::optional<QString> text = valueOf(row, name);
            // An absent amount is no error; the record's 0 stands.
            if (!text)
                continue;
            const std::optional<double> value = realWithComma(*text);
            if (!value) {
                // The total pay is tried before the sick pay, so a bad total leaves the month's
                // sick pay unread, while a bad sick pay keeps the total already stored.
                good = false;
                break;
            }
            *field = *value;
        }
    }
    if (!good)
        reader.warn(u"Предупреждение. Ошибка в доходах или больничных."_s);
}

// The total row: an amount that does not convert ends the reading.
void readTotalRow(const XmlNode& row, TSzv3& record)
{
    const std::pair<QStringView, double*> amounts[] = {{u"НачисленоВсего", &record.sum},
                                                       {u"НачисленоПоБольничным", &record.netr}};
    for (const auto& [name, field] : amounts) {
        const std::optional<QString> text = valueOf(row, name);
        if (!text)
            continue;
        const std::optional<double> value = realWithComma(*text);
        // Stricter than readMonth: a month's bad value costs a warning, but a bad total throws out
        // of the whole reading. The exception carries the element's name.
        if (!value)
            throw badValue(name.toString());
        *field = *value;
    }
}

// A document without earnings is accepted and keeps zeros, but once the block is there its row
// count must be present and a whole number, or the reading ends.
void readEarnings(const PacketReader& reader, const XmlNode& document, TSzv3& record)
{
    const XmlNode earnings = lookup(document, u"Заработок");
    if (!earnings)
        return;
    const std::optional<QString> countText = valueOf(earnings, u"Количество");
    const std::optional<int> count = countText ? wholeNumber(*countText) : std::nullopt;
    if (!count)
        throw badValue(u"Количество"_s);
    // Rows are numbered from 1 and the count covers rows of every type. With 12 months followed by
    // the total, a count of 12 would leave the total unread. A count of 0 or less reads nothing.
    for (int r = 1; r <= *count; ++r) {
        const XmlNode row = earnings.elementAt(r);
        if (!row)
            break; // the count leads no further than the rows present
        // A row of another type, or with none, is skipped but still uses up one of the counted
        // positions.
        const std::optional<QString> type = valueOf(row, u"ТипСтроки");
        if (type == u"МЕСЯЦ")
            readMonth(reader, row, record);
        else if (type == u"ИТОГО")
            readTotalRow(row, record);
    }
}

// Month 3 becomes "03", so the field names match the sum_03 and netr_03 of the templates.
QString twoDigits(int month)
{
    return u"%1"_s.arg(month, 2, 10, QChar(u'0'));
}

// Pairs each name a template may ask for with the record's member that answers it. Renaming one
// here breaks the templates that use it. npp is left out, as it serves only to match periods.
RecordFields<TSzv3> documentFields()
{
    RecordFields<TSzv3> fields{
        memberField(u"family", &TSzv3::family),     memberField(u"name", &TSzv3::name),
        memberField(u"father", &TSzv3::father),     memberField(u"snils", &TSzv3::snils),
        memberField(u"period", &TSzv3::period),     memberField(u"kvartal", &TSzv3::kvartal),
        memberField(u"kateg", &TSzv3::kateg),       memberField(u"kateg_n", &TSzv3::kateg_n),
        memberField(u"doptarif", &TSzv3::doptarif), memberField(u"tip_sved", &TSzv3::tip_sved),
        memberField(u"money", &TSzv3::money),       memberField(u"num_dog", &TSzv3::num_dog),
        memberField(u"d_dog", &TSzv3::d_dog),       memberField(u"vid_vipl", &TSzv3::vid_vipl),
        memberField(u"dohod", &TSzv3::dohod),       memberField(u"sum", &TSzv3::sum)};
    const auto months = [&fields](const QString& stem, std::array<double, 12> TSzv3::*values) {
        for (int m = 1; m <= 12; ++m) {
            // The getter copies `values` and `m` because it is called long after the loop is over;
            // capturing them by reference would leave it dangling.
            fields.append({stem + twoDigits(m),
                           [values, m](const TSzv3& record) { return QVariant((record.*values)[m - 1]); }});
        }
    };
    months(u"sum_"_s, &TSzv3::sum_month);
    fields.append(memberField(u"netr", &TSzv3::netr));
    months(u"netr_"_s, &TSzv3::netr_month);
    fields << memberField(u"strah", &TSzv3::strah) << memberField(u"strah2", &TSzv3::strah2)
           << memberField(u"d_zapol", &TSzv3::d_zapol);
    return fields;
}

// The kind of information on the label: each test on its own, as the old forms mark it.
QList<MemoValue> kindCrosses(const QString& tipSved)
{
    // A known kind marks its own box and empties its partner: "ПЕНС" puts X in memo46 and blanks
    // memo45, with memo47 and memo48 not mentioned. An empty kind blanks memo47 and memo48
    // instead.
    QList<MemoValue> crosses;
    const struct {
        QStringView kind;
        QString marked;
        QString other;
    } boxes[] = {{u"ИСХД", u"memo45"_s, u"memo46"_s},
                 {u"ПЕНС", u"memo46"_s, u"memo45"_s},
                 {u"КОРР", u"memo47"_s, u"memo48"_s},
                 {u"ОТМН", u"memo48"_s, u"memo47"_s}};
    for (const auto& box : boxes) {
        if (tipSved == box.kind)
            crosses << MemoValue{box.marked, u"X"_s} << MemoValue{box.other, QString()};
    }
    if (tipSved.isEmpty())
        crosses << MemoValue{u"memo47"_s, QString()} << MemoValue{u"memo48"_s, QString()};
    return crosses;
}

} // namespace

// The record lists are bound to this object's own datasets and lists and the lambdas capture
// `this`, so the object must stay where it was built.
Szv3Print::Szv3Print(PeriodLists& periods, const UserDataset& userData)
    : m_periods(periods)
    , m_userData(userData)
    , m_documents(UserData21, Szv3Records, documentFields())
    , m_mainPeriods(UserData22, periods.MainPeriods, periodFields())
    , m_extraPeriods(UserData23, periods.ExtraPeriods, periodFields())
{
    // A main period shows under the document with the same npp. With no current document, none
    // belongs.
    m_mainPeriods.setBelonging([this](const TPeriodRow& period) {
        const TSzv3* document = m_documents.current();
        return document && period.npp == document->npp;
    });
    // Extra periods hang on the current main period rather than on the document, so they depend on
    // the main list's position.
    m_extraPeriods.setBelonging(
        [this](const TPeriodRow& extra) { return isExtraOf(extra, m_mainPeriods.current()); });
}

void Szv3Print::bind(Report& report)
{
    report.setDataset(u"UserData21"_s, &UserData21);
    report.setDataset(u"UserData22"_s, &UserData22);
    report.setDataset(u"UserData23"_s, &UserData23);
}

// The old records and totals go first, so a reading that stops halfway leaves the new packet's
// part and nothing of the previous one.
int Szv3Print::read(const PacketReader& reader, Szv3Kind kind)
{
    const KindRules& rules = rulesOf(kind);
    Szv3Records.clear();
    PacketSum = 0;
    PacketNetr = 0;
    ServiceTree periods(printPeriodReport(reader), m_periods, ServiceTree::Coefficient::Read);
    const XmlNode packet = reader.packetNode(missingDocument(1, kIndividualInformation));
    const int packetNumber = reader.packetNumber();
    readTotals(reader, packet);

    const int count = reader.documentCount();
    for (int q = 1; q <= count; ++q) {
        // The record is added before its document is looked up, so if the lookup ends the reading,
        // the list keeps an empty last record with npp 0.
        Szv3Records.emplace_back();
        const XmlNode document = reader.document(q, missingDocument(q, kIndividualInformation));
        // The reference holds for this turn of the loop only; the next emplace_back may move the
        // list's storage.
        TSzv3& record = Szv3Records.last();
        record.npp = q;
        readFields(reader, document, rules, record);
        // Has to come before the SZV-1 income below, which is worked out from the month arrays
        // filled here.
        readEarnings(reader, document, record);
        // The SZV-1 document carries no income of its own; its form shows the one its months give.
        if (kind == Szv3Kind::Szv1)
            record.dohod = taxableIncome(record.sum_month, record.netr_month).toDouble();
        // The same q that went into npp; the match in the constructor relies on the two being
        // equal.
        periods.read(document, q);
    }
    return packetNumber;
}

void Szv3Print::readTotals(const PacketReader& reader, const XmlNode& packet)
{
    const XmlNode totals = lookup(packet, u"ПачкаСтарыхИС");
    // A packet without this block prints its totals as the zeros set in read().
    if (!totals)
        return;
    readChecked(reader, totals, u"НачисленоВсего", PacketSum, realWithComma,
                u"Предупреждение. Пустая или неправильная сумма начислено всего."_s);
    readChecked(reader, totals, u"НачисленоПоБольничным", PacketNetr, realWithComma,
                u"Предупреждение. Пустая или неправильная сумма по больничным всего."_s);
}

void Szv3Print::print(TemplateSequence& templates, const PrintRun& run, Szv3Kind kind)
{
    const KindRules& rules = rulesOf(kind);
    const TPacketHeader& h = run.header;
    const PrintSigners& s = run.signers;
    // The inventory and the label take period, quarter and kind from the first document for the
    // whole packet. For an empty list value(0) gives a default record, so the year prints as 0
    // instead of failing.
    const TSzv3 first = Szv3Records.value(0);

    QList<MemoValue> form;
    for (const auto& [memo, signer] : rules.formSigners)
        form.append({memo, s.*signer});
    form << MemoValue{u"memo11"_s, h.RegNumber} << MemoValue{u"memo12"_s, h.OrgShortName};
    if (rules.formShowsTaxNumbers)
        form << MemoValue{u"memo63"_s, h.Inn} << MemoValue{u"memo65"_s, h.Kpp};

    QList<MemoValue> inventory = inventoryMemos(h, s, u"memo32"_s, run.packetNumber, run.today);
    inventory << MemoValue{u"memo82"_s, QString::number(first.period)}
              << MemoValue{u"memo86"_s, formatFixed(PacketSum, 2)} << MemoValue{u"memo87"_s, formatFixed(PacketNetr, 2)}
              << quarterCrosses(first.kvartal);

    QList<MemoValue> label = labelMemos(h, s, run.packetNumber, rules.labelMark);
    label << MemoValue{u"memo118"_s, labelPeriod(first.period, first.kvartal)}
          << kindCrosses(first.tip_sved);

    // The order matters for the value handler: the list sets it, the inventory asks to keep it and
    // the label clears it. Only the list is given a count of documents; it is walked by the
    // window's dataset.
    const QList<TemplateStep> steps{
        {rules.formTemplate, HandlerChange::Clear, {}, std::nullopt, form},
        {u"pSpisok.fr3"_s, HandlerChange::Set,
         [this](const QString& name) { return frxReport1GetValueSpisSzv3(name); }, run.documents, listMemos(s)},
        {u"pSzv-3-op.fr3"_s, HandlerChange::Keep, {}, std::nullopt, inventory},
        {u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt, label}};
    for (const TemplateStep& step : steps)
        templates.prepare(step);
}

std::optional<QVariant> Szv3Print::frxReport1GetValueSpisSzv3(const QString& VarName) const
{
    // The person is picked by the position of the window's dataset, not by UserData21, which the
    // list template does not walk.
    return recordValue(Szv3Records, m_userData.position(), VarName, listedPerson<TSzv3>);
}

} // namespace vorn
