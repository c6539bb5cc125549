/*
 * Loads the older program's forms of 2002 and later from SZW4.DAT into the szv4 tables. accepts
 * refuses unknown kinds of information and earlier years with a log line; take looks for the row
 * of the same person, year, kind and correction, fills it and leaves the service periods and the
 * post to the base class. Values that are doubtful but not refused are logged and stored empty.
 */
#include "import/TarbelForms.h"

#include "forms/FormKinds.h"
#include "import/PacketLoader.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

TarbelFileNeed szv4FormsFile()
{
    return {u"\\DB_VORN\\SZW4.DAT"_s,
            {u"tab_num"_s, u"year"_s, u"tpf"_s, u"tpkor"_s, u"tprd"_s, u"kdt"_s, u"sum"_s, u"s_strx"_s, u"s_nakp"_s,
             u"s_dop"_s, u"bol_m"_s, u"bol_d"_s, u"otp_m"_s, u"otp_d"_s, u"p_sum"_s, u"p_strx"_s, u"p_nakp"_s,
             u"datered"_s}};
}

// The kind of correction as the form keeps it: a known one, or none with its line.
QString correctionKind(const ClarionDataSet& record)
{
    const QString kind = tarbelText(record, u"tpkor"_s);
    // An unknown value gives the same empty string as a blank one, so take reads tpkor again to
    // tell them apart and logs only the unknown one.
    return kind == formKind::corrective || kind == formKind::cancelling || kind.trimmed().isEmpty() ? kind.trimmed() : QString();
}

// Each entry names the field of the form, the field of the record it comes from and the log line
// for a value that fails.
constexpr TarbelField kSums[] = {
    {u"dohod", u"sum", u"Ошибка в данных: доход за расчетный период"},
    {u"strah", u"s_strx", u"Ошибка в данных: сумма начисленных страховых взносов"},
    {u"nakop", u"s_nakp", u"Ошибка в данных: сумма начисленных накопительных взносов"},
    {u"dop", u"s_dop", u"Ошибка в данных: сумма начисленных взносов по доп.тарифу"},
    {u"netr_mes", u"bol_m", u"Ошибка в данных: больничный - месяцы"},
    {u"netr_day", u"bol_d", u"Ошибка в данных: больничный - дни"},
    {u"otp_mes", u"otp_m", u"Ошибка в данных: отпуск без сохранения - месяцы"},
    {u"otp_day", u"otp_d", u"Ошибка в данных: отпуск без сохранения - дни"},
    {u"sum_podr", u"p_sum", u"Ошибка в данных: доход в подразделении"},
    {u"podr_str", u"p_strx", u"Ошибка в данных: сумма в подразделении начисленных страховых взносов"},
    {u"podr_nak", u"p_nakp", u"Ошибка в данных: сумма в подразделении начисленных накопительных взносов"},
};

} // namespace

TarbelSzv4Loader::TarbelSzv4Loader(const TarbelRun& run)
    : TarbelPeriodFormLoader(run, szv4FormsFile(), u"szv4"_s)
{
}

// Uses the same need as the constructor, so the files announced and the files loaded stay the
// same.
QList<TarbelFileNeed> TarbelSzv4Loader::files()
{
    return TarbelPeriodFormLoader::files(szv4FormsFile());
}

// A blank kind is let through here and logged later by take; any other unknown kind refuses the
// record. Both checks run, so one record can log two lines.
bool TarbelSzv4Loader::accepts(const ClarionDataSet& record)
{
    bool accepted = true;
    const QString year = tarbelText(record, u"year"_s);
    const QString kind = tarbelText(record, u"tpf"_s);
    if (kind != formKind::initial && kind != formKind::pension && !kind.trimmed().isEmpty()) {
        writer().log(u"Неизвестный тип сведений,СЗВ-4 не загружена,год: "_s + year);
        accepted = false;
    }
    // 2001 is refused with a line, 2002 is the first year taken.
    if (tarbelWholeNumber(record.value(u"year"_s)) < 2002) {
        writer().log(u"Год сведений меньше 2002,СЗВ-4 не загружена,год: "_s + year);
        accepted = false;
    }
    return accepted;
}

bool TarbelSzv4Loader::take(const ClarionDataSet& record, qint64 person)
{
    const qint64 year = tarbelWholeNumber(record.value(u"year"_s));
    const QString kind = tarbelText(record, u"tpf"_s).trimmed(); // a known kind or none
    const QString correction = correctionKind(record);
    // The form an earlier load stored for this record: the last of the person, year and kind
    // with its kind of correction.
    const bool known = standOnKey(m_forms, {person, year, kind}, KeyMatch::Last, [&](const DbfTable& form) {
        // The key does not hold the correction, so a form without one and a corrective form of the
        // same person, year and kind are told apart only here. Both sides are trimmed, so padding
        // does not matter.
        return form.value(u"vid_kor").toString().trimmed() == correction;
    });
    openForm(m_forms, known, u"num_szv4"_s, person);
    TarbelFieldWriter& fields = writer();
    fields.store(m_forms, u"period", record.value(u"year"_s), u"Ошибка в данных: расчетный год"_s);
    const QString category = tarbelText(record, u"tprd"_s);
    TarbelFieldWriter::store(m_forms, u"kateg", tarbelCategory(category));
    TarbelFieldWriter::store(m_forms, u"doptarif", tarbelText(record, u"kdt"_s));
    // The form is still loaded, with its kind left empty.
    if (kind.isEmpty())
        fields.log(u"Ошибка в данных: тип сведений"_s);
    m_forms.setValue(u"tip_sved", kind);
    // Logs only when the record had some text that correctionKind did not know; a blank field is
    // an ordinary form without correction.
    if (correction.isEmpty() && !tarbelText(record, u"tpkor"_s).trimmed().isEmpty())
        fields.log(u"Ошибка в данных: вид корректировки"_s);
    m_forms.setValue(u"vid_kor", correction);
    fields.store(m_forms, record, kSums);
    storeTarbelFillDate(m_forms, record, QDate(2002, 1, 1));
    // Ends the work on the row: the periods are written while it is in editing, so all header
    // fields come before this.
    writePeriodsAndPost(record, year);
    return true;
}

} // namespace vorn
