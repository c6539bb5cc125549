/*
 * Loads the SZV-3 and SZV-1 forms with one class, the differences coming from rulesOf(). read()
 * fills m_form from the header, the period and the earnings table and then reads the lines;
 * findExisting() looks for a stored form with the same key, and writeForm() writes the header row
 * and its lines. Both rely on the m_form that read() left. Bad header values give warnings,
 * whereas a bad row count or total in the earnings stops the load by throwing LoadStopped.
 */
#include "import/Szv13Loader.h"

#include "forms/FormKinds.h"
#include "platform/dbf/DbfTable.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// What sets the two loaders apart.
struct KindRules {
    QString kind; // the tables and the counter
    QString word; // of the log lines
    // Element under ТарифСтраховыхВзносов. A view is enough, since both kinds point it at a string
    // literal, which lives as long as the program.
    QStringView secondTariff;
    QString secondTariffField;
    int secondTariffWidth;
};

// The rules live in statics, so callers may hold the reference. A free function is needed because
// the constructor asks for them before m_kind is set.
const KindRules& rulesOf(Szv13Loader::Kind kind)
{
    static const KindRules szv3{u"szv3"_s, u"СЗВ-3"_s, u"КодДополнительногоТарифа", u"doptarif"_s, 4};
    static const KindRules szv1{u"szv1"_s, u"СЗВ-1"_s, u"НазваниеКатегории", u"kateg_n"_s, 20};
    return kind == Szv13Loader::Kind::Szv3 ? szv3 : szv1;
}

// Two digits for the month: "sum_" and 3 give sum_03, "sum_" and 12 give sum_12.
QString monthField(const QString& stem, int month)
{
    return stem + QString::number(month).rightJustified(2, u'0');
}

} // namespace

Szv13Loader::Szv13Loader(const ImportRun& run, Kind kind)
    : FormLoader(run, rulesOf(kind).kind)
    , m_kind(kind)
{
    readLinesAsTree(ServiceTree::Coefficient::Read);
}

void Szv13Loader::read(const XmlNode& document)
{
    // The readers leave a field alone when its element is missing, so without this a value of the
    // previous document would remain.
    m_form = {};
    readHeader(document);
    readEarnings(document);
    // SZV-1 gets its income from the totals, so this has to follow readEarnings(): 12000 charged
    // with 2000 of sick pay gives 10000. For SZV-3 readHeader() has already read it.
    if (m_kind == Kind::Szv1)
        m_form.dohod = m_form.sum - m_form.netr;
    readLines(document);
}

void Szv13Loader::readHeader(const XmlNode& document)
{
    const KindRules& rules = rulesOf(m_kind);
    const auto warning = [this](const QString& text) { warn(text); };
    m_form.tip_sved = formKind::ofWord(valueOf(document, u"ТипСведений"),
        {formKind::initial, formKind::pension, formKind::corrective, formKind::cancelling});
    readNameAndSnils(document, m_form.person);
    readPeriod(document);
    readConverted(warning, document, u"ДатаЗаполнения", m_form.d_zapol, packetDate,
                  u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    if (const XmlNode tariff = lookup(document, u"ТарифСтраховыхВзносов")) {
        readText(tariff, u"КодКатегории", m_form.kateg, 4);
        readText(tariff, rules.secondTariff, m_form.secondTariff, rules.secondTariffWidth);
    }
    readText(document, u"Номер", m_form.num_dog, 20);
    readConverted(warning, document, u"ДатаЗаключения", m_form.d_dog, packetDate,
                  u"Предупреждение. Пустая или неправильная Дата договора."_s);
    readText(document, u"КодВидаВыплаты", m_form.vid_vipl, 6);
    readText(document, u"Валюта", m_form.money, 10);
    if (const XmlNode contributions = lookup(document, u"НачисленныеВзносы")) {
        // strah differs by kind: for SZV-3 it is the contributions since the start of the year,
        // for SZV-1 the employer's part, with the worker's part in strah2.
        if (m_kind == Kind::Szv3) {
            readConverted(warning, contributions, u"СуммаЗаработкаСначалаГода", m_form.dohod, lenientNumber,
                          u"Предупреждение. Пустая или неправильная Сумма заработка с начала года."_s);
            readConverted(warning, contributions, u"СуммаВзносовСначалаГода", m_form.strah, lenientNumber,
                          u"Предупреждение. Пустая или неправильная Сумма взносов с начала года."_s);
        } else {
            readConverted(warning, contributions, u"ВзносыРаботодателя", m_form.strah, lenientNumber,
                          u"Предупреждение. Пустая или неправильная Сумма взносов работодателя."_s);
            readConverted(warning, contributions, u"ВзносыРаботника", m_form.strah2, lenientNumber,
                          u"Предупреждение. Пустая или неправильная Сумма взносов работника."_s);
        }
    }
}

void Szv13Loader::readPeriod(const XmlNode& document)
{
    // The documents this program writes carry their period; others leave it to the packet's
    // description, which is read only then.
    XmlNode from = document;
    // Either element is enough to make the document the source; the packet's description is not
    // asked for the other one.
    if (!lookup(document, u"Год") && !lookup(document, u"Квартал")) {
        const XmlNode description = lookup(importRun().packet.root(), u"ПачкаСтарыхИС");
        from = description ? lookup(description, u"ОтчетныйПериод") : XmlNode();
    }
    // With no source, the year and quarter keep the values of the fresh form and no warning is
    // given.
    if (!from)
        return;
    const auto warning = [this](const QString& text) { warn(text); };
    readConverted(warning, from, u"Год", m_form.period, wholeNumber,
                  u"Предупреждение. Пустой или неправильный Отчетный период."_s);
    readConverted(warning, from, u"Квартал", m_form.kvartal, wholeNumber,
                  u"Предупреждение. Пустой или неправильный квартал."_s);
}

// A missing table or count is accepted and leaves the sums as they were in the fresh form.
void Szv13Loader::readEarnings(const XmlNode& document)
{
    const XmlNode earnings = lookup(document, u"Заработок");
    if (!earnings)
        return;
    const std::optional<QString> countText = valueOf(earnings, u"Количество");
    if (!countText)
        return;
    const std::optional<int> count = wholeNumber(*countText);
    // The count is itself a child of the table, so 12 months and a total make 14 elements: a count
    // of 13 passes, while 14 would lead past the last row.
    if (!count || *count >= earnings.elementCount())
        throw LoadStopped{lineNumber(), badValue(u"Количество"_s).text};
    // Starts on the first child, taken to be the count, and steps on before each reading, so row r
    // is the child at index r.
    XmlNode row = earnings.elementAt(0);
    for (int r = 1; r <= *count; ++r) {
        row = row.nextElement();
        readEarningsRow(row);
    }
}

// Handles total and month rows and ignores the rest. A missing amount is passed over in both; an
// unreadable one stops the load in a total row but only gives a warning in a month row.
void Szv13Loader::readEarningsRow(const XmlNode& row)
{
    const std::optional<QString> type = valueOf(row, u"ТипСтроки");
    if (type == u"ИТОГО"_s) {
        const std::pair<QStringView, double*> totals[] = {{u"НачисленоВсего", &m_form.sum},
                                                          {u"НачисленоПоБольничным", &m_form.netr}};
        for (const auto& [name, field] : totals) {
            const std::optional<QString> text = valueOf(row, name);
            if (!text)
                continue;
            const std::optional<double> value = lenientNumber(*text);
            if (!value)
                throw LoadStopped{lineNumber(), badValue(name.toString()).text};
            *field = *value;
        }
        return;
    }
    // Also true for a row without a type, since an empty optional equals no string.
    if (type != u"МЕСЯЦ"_s)
        return;
    const std::optional<QString> monthText = valueOf(row, u"Месяц");
    if (!monthText)
        return;
    const QString bad = u"Предупреждение. Ошибка в доходах или больничных."_s;
    const std::optional<int> month = wholeNumber(*monthText);
    if (!month) {
        warn(bad);
        return;
    }
    const std::pair<QStringView, std::array<double, 12>*> amounts[] = {{u"НачисленоВсего", &m_form.sums},
                                                                      {u"НачисленоПоБольничным", &m_form.sickLeave}};
    for (const auto& [name, months] : amounts) {
        const std::optional<QString> text = valueOf(row, name);
        if (!text)
            continue;
        const std::optional<double> value = lenientNumber(*text);
        if (!value) {
            warn(bad);
            // Ends the row only: if the sick pay is unreadable, the month's charged sum stored
            // just before stays.
            return;
        }
        // Guards the twelve-element arrays: month 3 goes to index 2, and a number outside 1 to 12
        // is passed over.
        if (*month >= 1 && *month <= 12)
            (*months)[static_cast<std::size_t>(*month - 1)] = *value;
    }
}

// When personOf() finds nobody the answer is false and the header table is not searched. Otherwise
// year, quarter and form type complete the key.
bool Szv13Loader::findExisting()
{
    const std::optional<qint64> num = personOf(m_form.person);
    return num && standOnKey(header(), {*num, m_form.period, m_form.kvartal, m_form.tip_sved});
}

void Szv13Loader::writeForm(bool replacing)
{
    const KindRules& rules = rulesOf(m_kind);
    const LineSummary summary = lineSummary(2);
    FieldValues values = {{u"period"_s, m_form.period},
                          {u"kvartal"_s, m_form.kvartal},
                          {u"kateg"_s, m_form.kateg},
                          {rules.secondTariffField, m_form.secondTariff},
                          {u"tip_sved"_s, m_form.tip_sved},
                          {u"money"_s, m_form.money},
                          {u"num_dog"_s, m_form.num_dog},
                          {u"d_dog"_s, m_form.d_dog},
                          {u"vid_vipl"_s, m_form.vid_vipl},
                          {u"dohod"_s, m_form.dohod},
                          {u"strah"_s, m_form.strah}};
    // Written only for SZV-1, the kind for which readHeader() fills it.
    if (m_kind == Kind::Szv1)
        values.append({u"strah2"_s, m_form.strah2});
    values.append({u"sum"_s, m_form.sum});
    // Months count from 1 and the array from 0, so sum_01 takes index 0 and sum_12 index 11; the
    // netr_ fields below follow the same rule.
    for (int month = 1; month <= 12; ++month)
        values.append({monthField(u"sum_"_s, month), m_form.sums[static_cast<std::size_t>(month - 1)]});
    values.append({u"netr"_s, m_form.netr});
    for (int month = 1; month <= 12; ++month)
        values.append({monthField(u"netr_"_s, month), m_form.sickLeave[static_cast<std::size_t>(month - 1)]});
    values += FieldValues{{u"d_zapol"_s, m_form.d_zapol}, {u"tip_szv"_s, summary.tip_szv},
                          {u"ter_us"_s, summary.ter_us},   {u"koef"_s, summary.koef},
                          {u"tip_stag"_s, summary.tip_stag}, {u"its_ds"_s, summary.its_ds},
                          {u"v_let"_s, summary.v_let}};
    writeFields(header(), values);
    header().post();
    writeLines(replacing);
}

QString Szv13Loader::loadedLine() const
{
    return u"Информация. "_s + rulesOf(m_kind).word + u" загружена."_s;
}

QString Szv13Loader::skippedLine() const
{
    return u"Информация. "_s + rulesOf(m_kind).word + u" пропущена."_s;
}

} // namespace vorn
