/*
 * Reads an SZV-4 document into m_form and from there into the header table and its lines. read
 * fills m_form, passing the document to readPerson, readSums and readLines; findExisting then
 * looks for a stored form by the values read, and writeForm stores them. Both take the form's own
 * values from m_form and not from the document, so read has to come first. A value that is missing
 * or does not convert is warned about or passed over, and the rest is still read.
 */
#include "import/Szv4Loader.h"

#include "forms/FormKinds.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/Decimal.h"
#include "printing/PacketReader.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A value below a group of the document, converted into the field and warned when it does not
// convert; nothing when the group or the value is missing. Each group is looked up once, as a
// missing one costs a walk of the whole document.
template <class T, class Convert>
void readIn(const std::function<void(const QString&)>& warn, const XmlNode& group, QStringView name, T& field,
            Convert convert, const QString& warning)
{
    if (group)
        readConverted(warn, group, name, field, convert, warning);
}

} // namespace

Szv4Loader::Szv4Loader(const ImportRun& run, int kind)
    : FormLoader(run, u"szv4"_s)
    , m_kind(kind)
{
    // Coefficients are skipped in the lines of this form; writeForm accordingly puts a plain 0
    // into the header's koef.
    readLinesAsTree(ServiceTree::Coefficient::Skipped);
}

void Szv4Loader::read(const XmlNode& document)
{
    // Start from a blank form: several fields below are assigned only when the document has the
    // value, so the sums or codes of the previous document would otherwise stay in this one.
    m_form = {};
    m_form.tip_sved = formKind::ofWord(valueOf(document, u"ТипСведений"), {formKind::initial, formKind::pension});
    // The kind of correction is no part of the table's key; findExisting compares it separately.
    m_form.vid_kor =
        formKind::ofWord(valueOf(document, u"ВидКорректировки"), {formKind::corrective, formKind::cancelling});
    readPerson(document);
    const auto warning = [this](const QString& text) { warn(text); };
    readConverted(warning, document, u"РасчетныйПериод", m_form.period, wholeNumber,
                  u"Предупреждение. Пустой или неправильный Расчетный период."_s);
    readConverted(warning, document, u"ДатаЗаполнения", m_form.d_zapol, packetDate,
                  u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    // Both codes sit below this group, and without it they stay empty with no warning.
    if (const XmlNode tariff = lookup(document, u"ТарифСтраховыхВзносов")) {
        readText(tariff, u"КодКатегории", m_form.kateg, 4);
        readText(tariff, u"КодДополнительногоТарифа", m_form.doptarif, 4);
    }
    readSums(document);
    readLines(document);
}

void Szv4Loader::readPerson(const XmlNode& document)
{
    PersonRow& person = m_form.person;
    readNameAndSnils(document, person);
    const XmlNode block = lookup(document, u"АдресЗЛ");
    if (!block)
        warn(u"Предупреждение. Не найден Адрес."_s);
    // The lookup's result is passed on even when no address was found, so a missing address costs
    // a warning and not the person.
    person.questionnaire = addressFields(block, u"r_"_s);
}

// The main sums have to be read before the subdivision's, which are worked out from them. With
// 1000.25 as the main insurance sum and 1500.50 as the earlier one, strah is 1000.25 and podr_str
// is 500.25. If the main sum is missing it counts as 0, and podr_str becomes the whole 1500.50.
void Szv4Loader::readSums(const XmlNode& document)
{
    const auto warning = [this](const QString& text) { warn(text); };
    const XmlNode charged = lookup(document, u"НачисленоВзносовОсновных");
    readIn(warning, charged, u"Страховые", m_form.strah, lenientNumber,
           u"Предупреждение. Пустые или неправильные Основные страховые взносы."_s);
    readIn(warning, charged, u"Накопительные", m_form.nakop, lenientNumber,
           u"Предупреждение. Пустые или неправильные Основные накопительные взносы."_s);
    readIn(warning, charged, u"Дополнительные", m_form.dop, lenientNumber,
           u"Предупреждение. Пустые или неправильные Основные дополнительные взносы."_s);
    // The packet carries the main sums with the subdivision's added: the subdivision's are what
    // is left over the main ones.
    const XmlNode earlierGroup = lookup(document, u"НачисленоВзносовРанее");
    const auto readPart = [&](QStringView name, double main, double& part, const QString& wrong) {
        // An optional keeps a missing value apart from a given 0. Were a missing one taken as 0, a
        // main sum of 1000 would leave the subdivision with -1000; as it is, the part keeps its 0.
        std::optional<double> earlier;
        readIn(warning, earlierGroup, name, earlier, lenientNumber, wrong);
        if (!earlier)
            return;
        try {
            // Subtracted as decimals, since binary doubles leave a tail: 0.3 less 0.1 gives
            // 0.19999999999999998.
            part = (Decimal::of(*earlier) - Decimal::of(main)).toDouble();
        } catch (const std::overflow_error&) {
            warn(wrong); // a number beyond any sum is as wrong as one that does not read
        }
    };
    readPart(u"Страховые", m_form.strah, m_form.podr_str,
             u"Предупреждение. Пустые или неправильные Страховые взносы подразделения."_s);
    readPart(u"Накопительные", m_form.nakop, m_form.podr_nak,
             u"Предупреждение. Пустые или неправильные Накопительные взносы подразделения."_s);

    const XmlNode sickLeave = lookup(document, u"БольничныеЛисты");
    const XmlNode unpaidLeave = lookup(document, u"АдминистративныйОтпуск");
    // Two rows share each group by reference, so each group is looked up once for its months and
    // its days. The nodes must outlive the table.
    const struct {
        const XmlNode& group;
        QStringView name;
        int Form::*field;
        const char16_t* warning;
    } leaves[] = {
        {sickLeave, u"ВсеМесяцы", &Form::netr_mes, u"Предупреждение. Пустые или неправильные Месяцы по нетрудоспособности."},
        {sickLeave, u"ВсеДни", &Form::netr_day, u"Предупреждение. Пустые или неправильные Дни по нетрудоспособности."},
        {unpaidLeave, u"ВсеМесяцы", &Form::otp_mes, u"Предупреждение. Пустые или неправильные Месяцы административного отпуска."},
        {unpaidLeave, u"ВсеДни", &Form::otp_day, u"Предупреждение. Пустые или неправильные Дни административного отпуска."},
    };
    for (const auto& leave : leaves)
        readIn(warning, leave.group, leave.name, m_form.*leave.field, wholeNumber,
               QString::fromUtf16(leave.warning));
}

// The correction is tested by the predicate on the records that share the person, year and kind of
// information. Without a person's number there is nothing to search by, and the form counts as not
// yet stored.
bool Szv4Loader::findExisting()
{
    const std::optional<qint64> num = personOf(m_form.person);
    const QString correction = m_form.vid_kor;
    return num && standOnKey(header(), {*num, m_form.period, m_form.tip_sved}, KeyMatch::Last,
                      [&correction](const DbfTable& form) { return form.value(u"vid_kor").toString() == correction; });
}

void Szv4Loader::writeForm(bool replacing)
{
    const LineSummary summary = lineSummary(m_kind);
    // dohod, sum_podr and koef are not taken from the document; writing them as 0 also clears what
    // a replaced record held there. tip_szv is the packet's kind from the constructor, while the
    // codes beside it come from the summary of the lines.
    const FieldValues values = {
        {u"period"_s, m_form.period},     {u"kateg"_s, m_form.kateg},       {u"doptarif"_s, m_form.doptarif},
        {u"tip_sved"_s, m_form.tip_sved}, {u"vid_kor"_s, m_form.vid_kor},   {u"dohod"_s, 0},
        {u"strah"_s, m_form.strah},       {u"nakop"_s, m_form.nakop},       {u"dop"_s, m_form.dop},
        {u"netr_mes"_s, m_form.netr_mes}, {u"netr_day"_s, m_form.netr_day}, {u"otp_mes"_s, m_form.otp_mes},
        {u"otp_day"_s, m_form.otp_day},   {u"d_zapol"_s, m_form.d_zapol},   {u"sum_podr"_s, 0},
        {u"podr_str"_s, m_form.podr_str}, {u"podr_nak"_s, m_form.podr_nak}, {u"tip_szv"_s, m_kind},
        {u"ter_us"_s, summary.ter_us},    {u"koef"_s, 0},                   {u"tip_stag"_s, summary.tip_stag},
        {u"its_ds"_s, summary.its_ds},    {u"v_let"_s, summary.v_let}};
    writeFields(header(), values);
    header().post();
    writeLines(replacing);
}

QString Szv4Loader::loadedLine() const
{
    return u"Информация. СЗВ-4 загружена."_s;
}

QString Szv4Loader::skippedLine() const
{
    return u"Информация. СЗВ-4 пропущена."_s;
}

} // namespace vorn
