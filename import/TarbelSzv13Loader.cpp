/*
 * Loads the older program's forms for years up to 2001 from SZW1.DAT into the table of one of two
 * kinds of form, with m_kind choosing the fields read, the years, the sums and the wording of the
 * log. considers sorts records between the kinds by year alone, accepts logs why a record is
 * refused, and take finds or opens the form's row, fills it and hands it to the base class for its
 * service periods.
 */
#include "import/TarbelForms.h"

#include "forms/FormKinds.h"
#include "import/PacketLoader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using Kind = TarbelSzv13Loader::Kind;

TarbelFileNeed szv13FormsFile(Kind kind)
{
    QStringList fields = {u"tab_num"_s, u"year"_s,    u"kwart"_s,  u"tpf"_s,  u"tprd"_s,   u"SummaPrd"_s,
                          u"tmoney"_s,  u"numdog"_s,  u"datedog"_s, u"tpay"_s, u"datered"_s};
    // take reads kdt only for SZV-3, and katpfr and SummaStr only for SZV-1, so each kind asks for
    // just the fields its own branch uses.
    fields += kind == Kind::Szv3 ? QStringList{u"kdt"_s} : QStringList{u"katpfr"_s, u"SummaStr"_s};
    return {u"\\DB_VORN\\SZW1.DAT"_s, fields};
}

QString formName(Kind kind)
{
    return kind == Kind::Szv3 ? u"СЗВ-3"_s : u"СЗВ-1"_s;
}

// The fields after the category, in their order, of each kind of form.
constexpr TarbelField kSzv3Sums[] = {
    {u"strah", u"SummaPrd", u"Ошибка в данных: сумма начисленных страховых взносов"},
};
// Both kinds put SummaPrd into strah; only SZV-1 has a second sum, strah2.
constexpr TarbelField kSzv1Sums[] = {
    {u"strah", u"SummaPrd", u"Ошибка в данных: сумма начисленных взносов предприятия"},
    {u"strah2", u"SummaStr", u"Ошибка в данных: сумма начисленных взносов ЗЛ"},
};
constexpr TarbelField kContract[] = {
    {u"money", u"tmoney", u"Ошибка в данных: вид валюты"},
    {u"num_dog", u"numdog", u"Ошибка в данных: номер договора"},
    {u"d_dog", u"datedog", u"Ошибка в данных: дата договора"},
    {u"vid_vipl", u"tpay", u"Ошибка в данных: вид выплаты"},
};

} // namespace

TarbelSzv13Loader::TarbelSzv13Loader(const TarbelRun& run, Kind kind)
    : TarbelPeriodFormLoader(run, szv13FormsFile(kind), kind == Kind::Szv3 ? u"szv3"_s : u"szv1"_s)
    , m_kind(kind)
{
}

// Splits one file between the two kinds: 2001 goes to SZV-3, 2000 and earlier to SZV-1, and 2002
// or later to neither.
bool TarbelSzv13Loader::considers(const ClarionDataSet& record) const
{
    const qint64 year = tarbelWholeNumber(record.value(u"year"_s));
    return m_kind == Kind::Szv3 ? year == 2001 : year < 2001;
}

// Both checks run to the end, so a record with a wrong kind and a wrong year logs two lines.
bool TarbelSzv13Loader::accepts(const ClarionDataSet& record)
{
    bool accepted = true;
    const QString year = tarbelText(record, u"year"_s);
    const QString kind = tarbelText(record, u"tpf"_s);
    if (kind != formKind::initial && kind != formKind::pension && kind != formKind::corrective && kind != formKind::cancelling) {
        writer().log(u"Неизвестный тип сведений,"_s + formName(m_kind) + u" не загружена,год: "_s + year);
        accepted = false;
    }
    const qint64 number = tarbelWholeNumber(record.value(u"year"_s));
    // considers sets no lower bound: a record of 1995 passes it for SZV-1 and is refused here with
    // a line.
    if (m_kind == Kind::Szv1 && (number > 2000 || number < 1996)) {
        writer().log(u"Год сведений вне диапазона 1996-2000гг,СЗВ-1 не загружена,год: "_s + year);
        accepted = false;
    }
    return accepted;
}

bool TarbelSzv13Loader::take(const ClarionDataSet& record, qint64 person)
{
    const qint64 year = tarbelWholeNumber(record.value(u"year"_s));
    const QString kind = tarbelText(record, u"tpf"_s);
    // The quarter and the kind are part of the key, so records of one person and year that differ
    // in either go to separate forms.
    openForm(m_forms, standOnKey(m_forms, {person, year, tarbelWholeNumber(record.value(u"kwart"_s)), kind}),
             m_kind == Kind::Szv3 ? u"num_szv3"_s : u"num_szv1"_s, person);
    TarbelFieldWriter& fields = writer();
    fields.store(m_forms, u"period", record.value(u"year"_s), u"Ошибка в данных: расчетный год"_s);
    fields.store(m_forms, u"kvartal", record.value(u"kwart"_s), u"Ошибка в данных: квартал"_s);
    const QString category = tarbelText(record, u"tprd"_s);
    TarbelFieldWriter::store(m_forms, u"kateg", tarbelCategory(category));
    if (m_kind == Kind::Szv3) {
        TarbelFieldWriter::store(m_forms, u"doptarif", tarbelText(record, u"kdt"_s));
        // Here АВИА is a tariff and not a category: these two values replace the ones just stored,
        // so this has to follow both stores.
        if (category == u"АВИА") {
            m_forms.setValue(u"kateg", u"НР"_s);
            m_forms.setValue(u"doptarif", u"АВИА"_s);
        }
    } else {
        fields.store(m_forms, u"kateg_n", tarbelText(record, u"katpfr"_s), u"Ошибка в данных: название категории"_s);
    }
    m_forms.setValue(u"tip_sved", kind);
    if (m_kind == Kind::Szv3)
        fields.store(m_forms, record, kSzv3Sums);
    else
        fields.store(m_forms, record, kSzv1Sums);
    fields.store(m_forms, record, kContract);
    storeTarbelFillDate(m_forms, record, QDate(2001, 12, 31));
    // The row must still be in editing while its periods are written, so every field of the form
    // is set before this.
    writePeriodsAndPost(record, year);
    return true;
}

} // namespace vorn
