/*
 * Loads the contribution and service forms of a packet into one of two sets of tables, chosen
 * once, at construction, by the packet's first form kind. read fills m_form and the shared line
 * lists, findExisting searches by the values read, and writeForm stores the form with a summary of
 * its lines. Two kinds are in play: the packet's, through spv(), decides tables and fields, while
 * the document's own decides which warnings are due and how the messages name it. Ids of work
 * periods run on from document to document.
 */
#include "import/Szv6Loader.h"

#include "forms/FormKinds.h"
#include "platform/dbf/DbfTable.h"
#include "printing/PacketDocuments.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kSpv = u"СПВ-1"_s;

// The first form kind of the packet, below its packet node.
std::optional<QString> packetFormKind(const ImportRun& run)
{
    // The result is empty both when there is no packet node and when the node has no form kind;
    // openTables stops the load in either case.
    const XmlNode packet = PacketDocuments(run.packet.root(), run.type).packetNode();
    return packet ? valueOf(packet, u"ВидФормы") : std::nullopt;
}

} // namespace

// The base class needs the name of the tables before any member of this one exists, so the kind is
// found first and handed to the private constructor, which uses it for the base and keeps it.
Szv6Loader::Szv6Loader(const ImportRun& run)
    : Szv6Loader(run, packetFormKind(run))
{
}

// An empty kind compares unequal to kSpv and so picks the szv6 name here; openTables throws before
// the base opens anything under it.
Szv6Loader::Szv6Loader(const ImportRun& run, const std::optional<QString>& packetKind)
    : FormLoader(run, packetKind == kSpv ? u"spv"_s : u"szv6"_s)
    , m_packetKind(packetKind)
{
}

bool Szv6Loader::spv() const
{
    return m_packetKind == kSpv;
}

void Szv6Loader::openTables()
{
    // Checked ahead of the base's openTables, as without a form kind the choice of tables has no
    // ground.
    if (!m_packetKind)
        throw LoadStopped{QString(), u"Ошибка. Не найден вид формы для 0 индивидуальных сведений. Обработка прекращена."_s};
    FormLoader::openTables();
}

void Szv6Loader::read(const XmlNode& document)
{
    // Fields the document does not give must not keep the previous document's values.
    // m_lastPeriodId is deliberately outside the form and is not reset.
    m_form = {};
    const auto warning = [this](const QString& text) { warn(text); };
    m_form.kind = valueOf(document, u"ВидФормы").value_or(QString());
    // The document's own kind, which may differ from the packet's. In a packet whose first form is
    // SPV-1, a later SZV-6-1 goes into the spv tables but is still warned about a missing address.
    const bool ownSpv = m_form.kind == kSpv;
    m_form.tip_sved = formKind::ofWord(valueOf(document, u"ТипСведений"),
        {formKind::initial, formKind::corrective, formKind::cancelling});
    readText(document, u"КодКатегории", m_form.kateg, 4);
    // In each pair the quarter's field comes first and the year's second, the order in which the
    // loop reads them. Member access binds tighter than .*, so m_form.*fields.first means the
    // field that fields.first points to.
    const std::pair<QStringView, std::pair<int Form::*, int Form::*>> periods[] = {
        {u"ОтчетныйПериод", {&Form::kvartal, &Form::period}},
        {u"КорректируемыйОтчетныйПериод", {&Form::kvartalk, &Form::periodk}}};
    for (const auto& [name, fields] : periods) {
        const XmlNode period = lookup(document, name);
        readConverted(warning, period, u"Квартал", m_form.*fields.first, wholeNumber,
                      u"Предупреждение. Пустой или неправильный Квартал."_s);
        readConverted(warning, period, u"Год", m_form.*fields.second, wholeNumber,
                      u"Предупреждение. Пустой или неправильный Год."_s);
    }
    PersonRow& person = m_form.person;
    readNameAndSnils(document, person);
    const XmlNode block = lookup(document, u"АдресЗЛ");
    if (!block && !ownSpv)
        warn(u"Предупреждение. Не найден Адрес."_s);
    person.questionnaire = addressFields(block, u"r_"_s);

    // Each kind of contribution has a charged and a paid amount below the same group, hence two
    // rows with one part name.
    const struct {
        QStringView part;
        QStringView name;
        double Form::*field;
        const char16_t* warning;
    } sums[] = {
        {u"СуммаВзносовНаСтраховую", u"Начислено", &Form::strah, u"Предупреждение. Пустые или неправильные Начисленные страховые взносы."},
        {u"СуммаВзносовНаСтраховую", u"Уплачено", &Form::str_upl, u"Предупреждение. Пустые или неправильные Уплаченные страховые взносы."},
        {u"СуммаВзносовНаНакопительную", u"Начислено", &Form::nakop, u"Предупреждение. Пустые или неправильные Начисленные накопительные взносы."},
        {u"СуммаВзносовНаНакопительную", u"Уплачено", &Form::nak_upl, u"Предупреждение. Пустые или неправильные Уплаченные накопительные взносы."},
    };
    for (const auto& sum : sums)
        readConverted(warning, lookup(document, sum.part), sum.name, m_form.*sum.field, lenientNumber,
                      QString::fromUtf16(sum.warning));
    // An SPV-1 form may have no compiled-on date: its empty element is no fault.
    if (const std::optional<QString> composed = valueOf(document, u"ДатаСоставленияНа")) {
        // Three cases: a date that reads is kept; text that is no date is warned about for any
        // kind; blanks alone are warned about unless the form is SPV-1. A document without the
        // element gets no warning at all. writeForm stores the date only in the spv tables.
        if (const std::optional<QDate> date = packetDate(*composed))
            m_form.d_sostav = *date;
        else if (!ownSpv || !composed->trimmed().isEmpty())
            warn(u"Предупреждение. Пустая или неправильная Дата составления на."_s);
    }
    readConverted(warning, document, u"ДатаЗаполнения", m_form.d_zapol, packetDate,
                  u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    readPeriods(document);
}

void Szv6Loader::readPeriods(const XmlNode& document)
{
    // The lists outlive a document, so they are emptied here. The last territory and coefficient
    // go with them, or a document without preferential rows would be summarized with those of the
    // one before.
    PeriodLists& found = lines();
    found.MainPeriods.clear();
    found.ExtraPeriods.clear();
    m_lastTerritory.reset();
    m_lastCoefficient.reset();
    const auto warning = [this](const QString& text) { warn(text); };
    // The run of work periods from the first one on, ended by any other element.
    for (XmlNode period = lookup(document, u"СтажевыйПериод"); period && period.name() == u"СтажевыйПериод"_s;
         period = period.nextElement()) {
        TPeriodRow& main = found.MainPeriods.emplace_back();
        main.npp = position();
        // The id ties preferential rows to their period. If the first document has two periods
        // they get 1 and 2, and the next document starts with 3.
        main.num_doc2 = ++m_lastPeriodId;
        readConverted(warning, period, u"НомерСтроки", main.n_zap, wholeNumber,
                      u"Предупреждение. Пустой или неправильный Номер записи основного стажа."_s);
        readConverted(warning, period, u"ДатаНачалаПериода", main.d_beg, packetDate,
                      u"Предупреждение. Пустая или неправильная Дата начала основного стажа."_s);
        readConverted(warning, period, u"ДатаКонцаПериода", main.d_end, packetDate,
                      u"Предупреждение. Пустая или неправильная Дата конца основного стажа."_s);
        // Called after the number and dates are filled in, because the preferential rows copy them
        // from here. The row is passed by reference, which stays valid as the call appends to
        // ExtraPeriods alone.
        readPreferentialRows(period, found.MainPeriods.constLast());
    }
}

void Szv6Loader::readPreferentialRows(const XmlNode& period, const TPeriodRow& main)
{
    // The consecutive rows from the first, as many as the period announces; a count that is no
    // whole number or promises more rows than follow is warned, and the rows present are read.
    QList<XmlNode> rows = lookupRun(period, u"ЛьготныйСтаж");
    // With three rows present, a count of 2 keeps the first two; a count of 5 is warned about and
    // all three are read. A missing count is taken as 0 and a negative one is raised to 0, so then
    // no row is read and no warning given.
    const std::optional<QString> countText = valueOf(period, u"КоличествоЛьготныхСоставляющих");
    const std::optional<int> count = countText ? wholeNumber(*countText) : std::optional<int>(0);
    if (!count || *count > rows.size())
        warn(u"Предупреждение. Неправильное КоличествоЛьготныхСоставляющих."_s);
    else
        rows = rows.mid(0, std::max(*count, 0));
    for (const XmlNode& row : std::as_const(rows)) {
        TPeriodRow line;
        line.npp = main.npp;
        line.num_doc2 = main.num_doc2;
        line.d_beg = main.d_beg;
        line.d_end = main.d_end;
        // Marks the line as additional service; its dates are those of the period it stands under.
        line.dop_stag = 1;
        readPreferentialRow(row, line);
        lines().ExtraPeriods.append(line);
    }
}

void Szv6Loader::readPreferentialRow(const XmlNode& row, TPeriodRow& line)
{
    const auto warning = [this](const QString& text) { warn(text); };
    readConverted(warning, row, u"НомерСтроки", line.n_zap, wholeNumber,
                  u"Предупреждение. Пустой или неправильный Номер записи льготной записи."_s);
    // The last row to name a territory wins for the whole document, across its periods; a row
    // without one leaves the earlier value in place. writeForm passes it to the summary.
    if (const std::optional<QString> territory = valueOf(row, u"ОснованиеТУ")) {
        line.ter_us = territory->left(10);
        m_lastTerritory = line.ter_us;
    }
    // Read into an optional so that a row without a coefficient does not replace the last one:
    // after rows with 1.5 and with none, the last coefficient is still 1.5.
    std::optional<double> coefficient;
    readConverted(warning, row, u"Коэффициент", coefficient, lenientNumber,
                  u"Предупреждение. Пустой или неправильный Коэффициент льготной записи."_s);
    if (coefficient) {
        line.koef = *coefficient;
        m_lastCoefficient = coefficient;
    }
    readText(row, u"ОснованиеОУТ", line.us_tr, 10);
    readText(row, u"ПозицияСписка", line.kps, 14);
    const QString words = u"дополнительного стажа."_s;
    readWorkedTime(warning, lookup(row, u"ИсчисляемыйСтаж"), u"ОснованиеИС", line.its_osn, line.par1, line.par2,
                   u"Основания ИС "_s, words);
    readText(row, u"ДекретДети", line.its_ds, 10);
    const XmlNode service = lookup(row, u"ВыслугаЛет");
    readWorkedTime(warning, service, u"ОснованиеВЛ", line.v_let, line.vpar1, line.vpar2, u"выслуги лет "_s, words);
    readConverted(warning, service, u"ДоляСтавки", line.vpar3, lenientNumber,
                  u"Предупреждение. Пустой или неправильный 3-й параметр выслуги лет "_s + words);
}

// The search goes by the reporting year and quarter; the corrected ones are stored with the form
// but not compared.
bool Szv6Loader::findExisting()
{
    const std::optional<qint64> num = personOf(m_form.person);
    return num && standOnKey(header(), {*num, m_form.period, m_form.kvartal, m_form.tip_sved});
}

void Szv6Loader::writeForm(bool replacing)
{
    // A form with preferential rows is of the special kind, whatever their attributes.
    LineSummary summary = summarizeLines(lines(), 2, m_lastTerritory, m_lastCoefficient);
    // Set after the summary is made, so the other summary values are still worked out with kind 2.
    if (!lines().ExtraPeriods.isEmpty())
        summary.tip_szv = 1;
    FieldValues values = {{u"period"_s, m_form.period}, {u"kvartal"_s, m_form.kvartal}};
    // The two tables differ in fields: the corrected period goes only into szv6, the compiled-on
    // date only into spv. The packet's kind decides, because it also decided which table is open.
    if (!spv())
        values += FieldValues{{u"periodk"_s, m_form.periodk}, {u"kvartalk"_s, m_form.kvartalk}};
    values += FieldValues{{u"kateg"_s, m_form.kateg},     {u"tip_sved"_s, m_form.tip_sved},
                          {u"strah"_s, m_form.strah},     {u"nakop"_s, m_form.nakop},
                          {u"str_upl"_s, m_form.str_upl}, {u"nak_upl"_s, m_form.nak_upl},
                          {u"d_zapol"_s, m_form.d_zapol}};
    if (spv())
        values.append({u"d_sostav"_s, m_form.d_sostav});
    values += FieldValues{{u"tip_szv"_s, summary.tip_szv}, {u"ter_us"_s, summary.ter_us},
                          {u"koef"_s, summary.koef},       {u"tip_stag"_s, summary.tip_stag},
                          {u"its_ds"_s, summary.its_ds},   {u"v_let"_s, summary.v_let}};
    writeFields(header(), values);
    header().post();
    writeLines(replacing);
}

// Names the document's own kind, even when the packet's first form sent it to the other tables.
QString Szv6Loader::loadedLine() const
{
    return u"Информация. "_s + m_form.kind + u" загружена."_s;
}

QString Szv6Loader::skippedLine() const
{
    return u"Информация. "_s + m_form.kind + u" пропущена."_s;
}

} // namespace vorn
