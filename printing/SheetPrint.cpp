/*
 * Reads the ADV-6-2, ADV-10 and ADV-11 sheets of a packet into lists shared with the window, and
 * fills in the forms that print them. A read method empties its lists, takes the packet number,
 * finds its document and copies the values through a small helper, which warns about a value that
 * does not convert and leaves the field as it was. A row count that cannot be met ends the reading
 * with an exception. The print methods combine those lists with the signers and employer of the
 * run, so the matching read has to come first. The label is prepared last.
 */
#include "printing/SheetPrint.h"

#include "forms/FormMemos.h"
#include "platform/text/Dates.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Serves both as the element searched for and as the name given to badValue, so a failed count is
// reported under the name it has in the packet.
const QString kCount = u"Количество"_s;
constexpr QStringView kSummarySheet = u" сводной ведомости. Обработка прекращена.";

// "a/b": b searched below the first a found; null when a step is missing.
XmlNode elementAt(const XmlNode& from, QStringView path)
{
    XmlNode node = from;
    for (const QStringView name : path.split(u'/')) {
        // A missed step ends the walk with a null node, so lookup is not asked to search below
        // nothing and callers test one result whichever step failed.
        if (!node)
            break;
        node = lookup(node, name);
    }
    return node;
}

// The values below one element. A value that is present and does not convert is warned and
// leaves the field; a missing one leaves it silently.
class Values {
public:
    // The reader is kept by reference for its warnings, so a Values must not outlive it; the
    // reading functions make theirs as locals.
    Values(const PacketReader& reader, XmlNode from) : m_reader(reader), m_from(from) {}

    void whole(QStringView path, int& field, const QString& warning) const { read(path, field, wholeNumber, warning); }
    void real(QStringView path, double& field, const QString& warning) const
    {
        read(path, field, realWithComma, warning);
    }
    void date(QStringView path, QDate& field, const QString& warning) const { read(path, field, packetDate, warning); }
    // Text is taken without conversion, so there is nothing to warn about. A width cuts from the
    // right: 4 turns "ABCDE" into "ABCD" and leaves "AB" whole, while the default of -1 keeps the
    // full text.
    void text(QStringView path, QString& field, int width = -1) const
    {
        if (const XmlNode node = elementAt(m_from, path))
            field = width < 0 ? node.text() : node.text().left(width);
    }
    // A count the reading cannot go on without: one that does not convert ends it.
    void unguarded(QStringView path, int& field) const
    {
        // A missing element is let through and the field keeps its value. One that is present but
        // not a whole number throws, with the whole path as the name of the element.
        if (const XmlNode node = elementAt(m_from, path))
            field = wholeOrStop(node.text(), path.toString());
    }

    // Static, so that countedRows can apply the same check without having a Values.
    static int wholeOrStop(const QString& text, const QString& element)
    {
        const std::optional<int> value = wholeNumber(text);
        if (!value)
            throw badValue(element);
        return *value;
    }

private:
    // The converter gives an optional, and the field is written when that holds a value. The value
    // the field had before therefore survives both a missing and an unreadable element, and the
    // warning alone tells the two apart.
    template <class T, class Convert>
    void read(QStringView path, T& field, Convert convert, const QString& warning) const
    {
        const XmlNode node = elementAt(m_from, path);
        if (!node)
            return;
        if (const auto value = convert(node.text()))
            field = *value;
        else
            m_reader.warn(warning);
    }

    const PacketReader& m_reader;
    XmlNode m_from;
};

// The rows of a section its `Количество` (child 0) counts: children 1 to the count. A count that
// is missing, no whole number or beyond the children present ends the reading.
QList<XmlNode> countedRows(const XmlNode& section)
{
    // A missing count is handed on as an empty text, so it passes through the same check as one
    // that is present.
    const int count = Values::wholeOrStop(valueOf(section, kCount).value_or(QString()), kCount);
    QList<XmlNode> rows;
    // With a count of 3 and rows at children 1 and 2, the third pass finds no node and throws
    // before any row is handed out, so callers do not process part of a section. A count of 0 or
    // less gives an empty list, and children beyond the count are ignored.
    for (int i = 1; i <= count; ++i) {
        // This is the node's own access by index, not the path search defined above.
        const XmlNode row = section.elementAt(i);
        if (!row)
            throw badValue(kCount);
        rows << row;
    }
    return rows;
}

// An optional without a value is unequal to any text, so a row that has no type is left out just
// like a row of another type.
bool isPacketRow(const XmlNode& row)
{
    return valueOf(row, u"ТипСтрокиОсведениях") == u"ПО ПАЧКЕ"_s;
}

const QString kAccruedInsurance = u"Предупреждение. Пустые или неправильные Начисленные страховые взносы."_s;
const QString kAccruedFunded = u"Предупреждение. Пустые или неправильные Начисленные накопительные взносы."_s;

// An ADV-6-2 packet row: what both kinds share around their sums.
template <class Row, class Sums>
Row packetRow(const Values& values, Sums readSums)
{
    Row row;
    values.whole(u"ПорядковыйНомер", row.n_zap, u"Предупреждение. Пустой или неправильный Номер записи исходной пачки."_s);
    values.text(u"КодКатегории", row.kateg, 4);
    // The sums are read between the category and the number of persons, so their warnings appear
    // at that place among the others of the row.
    readSums(row);
    values.whole(u"КоличествоЗЛ", row.kol_zl, u"Предупреждение. Пустое или неправильное КоличествоЗЛ."_s);
    values.text(u"ИмяФайла", row.name);
    return row;
}

TAdv62i initialRow(const Values& values)
{
    // The lambda borrows `values` by reference, which holds because packetRow calls it before
    // returning.
    return packetRow<TAdv62i>(values, [&values](TAdv62i& row) {
        values.real(u"СуммаВзносовНаСтраховую/Начислено", row.strah, kAccruedInsurance);
        values.real(u"СуммаВзносовНаСтраховую/Уплачено", row.str_upl,
                    u"Предупреждение. Пустые или неправильные Уплаченные страховые взносы."_s);
        values.real(u"СуммаВзносовНаНакопительную/Начислено", row.nakop, kAccruedFunded);
        values.real(u"СуммаВзносовНаНакопительную/Уплачено", row.nak_upl,
                    u"Предупреждение. Пустые или неправильные Уплаченные накопительные взносы."_s);
    });
}

// Corrective rows have two sums where initial rows have four. The additional accruals go into
// `strah` and `nakop` with the same warning texts, and no paid sums are read.
TAdv62k correctiveRow(const Values& values)
{
    return packetRow<TAdv62k>(values, [&values](TAdv62k& row) {
        values.real(u"ДоначисленоНаСтраховую", row.strah, kAccruedInsurance);
        values.real(u"ДоначисленоНаНакопительную", row.nakop, kAccruedFunded);
    });
}

// Row is deduced from the list and from the reading function alike, so pairing a list with the
// function of the other kind does not compile. The rows keep the order in which lookupRun gives
// them.
template <class Row>
void readPacketRows(const PacketReader& reader, const XmlNode& document, QStringView name, QList<Row>& rows,
                    Row (*read)(const Values&))
{
    for (const XmlNode& row : lookupRun(document, name)) {
        if (isPacketRow(row))
            rows << read(Values(reader, row));
    }
}

void readMonth(const PacketReader& reader, const XmlNode& row, TAdv10& sheet)
{
    const Values values(reader, row);
    // Zero stands for "no month": a missing or unreadable value leaves it, and the range check
    // below then drops the row before it is used as an index.
    int month = 0;
    values.whole(u"Месяц", month, u"Предупреждение. Пустой или неправильный Месяц."_s);
    if (month < 1 || month > 12)
        return; // a row without a month of its own has nowhere to go
    // Months count from 1 and the array from 0, so March, 3, goes to months[2]. A second row for
    // the same month overwrites the values it gives and leaves the rest from the first.
    TAdv10Month& m = sheet.months[month - 1];
    values.real(u"ПоКатегорииЗаработок", m.sum, u"Предупреждение. Пустая или неправильная Сумма заработка."_s);
    values.real(u"ПоКатегорииПоБольничным", m.netr, u"Предупреждение. Пустая или неправильная Сумма больничных."_s);
    values.whole(u"СредняяЧисленностьРаботников", m.chisl,
                 u"Предупреждение. Пустая или неправильная Численность работников."_s);
    values.text(u"ПризнакТарифа", m.regr, 1);
    values.real(u"НачисленоВзносов", m.nach, u"Предупреждение. Пустая или неправильная Сумма начисленных взносов."_s);
    values.real(u"ПеречисленоВзносов", m.perech,
                u"Предупреждение. Пустая или неправильная Сумма перечисленных взносов."_s);
}

TAdv10 readAdv10Sheet(const PacketReader& reader, const XmlNode& document)
{
    TAdv10 sheet;
    const Values values(reader, document);
    values.whole(u"Квартал", sheet.kvartal, u"Предупреждение. Пустой или неправильный Квартал."_s);
    values.whole(u"Год", sheet.period, u"Предупреждение. Пустой или неправильный Год."_s);
    // Stays text, cut to 10 characters, which is the length of a date such as 31.12.2009;
    // readAdv62 converts its date instead.
    values.text(u"ДатаЗаполнения", sheet.d_zapol, 10);
    values.whole(u"ЧислоПачек", sheet.kol_p, u"Предупреждение. Пустое или неправильное Число пачек."_s);
    values.whole(u"ЧислоЗастрахованныхЛиц", sheet.kol_szv, u"Предупреждение. Пустое или неправильное Число СЗВ-3."_s);
    values.real(u"ЗадолженностьПоВзносам", sheet.zadol_end,
                u"Предупреждение. Пустое или неправильное Задолженность по взносам."_s);
    values.text(u"КодКатегории", sheet.kateg, 4);

    const XmlNode earnings = lookup(document, u"ВесьЗаработокДоходПоКатегорииЗЛ");
    // A sheet without earnings is accepted: it returns with the values read so far, and its months
    // and totals stay as they were made.
    if (!earnings)
        return sheet;
    for (const XmlNode& row : countedRows(earnings)) {
        const std::optional<QString> type = valueOf(row, u"ТипСтроки");
        if (type == u"МЕСЯЦ"_s) {
            readMonth(reader, row, sheet);
        } else if (type == u"ИТОГО"_s) {
            // The totals are copied from the packet's own row, not added up from the months, so
            // the sheet shows what the packet states even where the two differ.
            const Values total(reader, row);
            const QString start = u"Предупреждение. Пустая или неправильная "_s;
            total.real(u"ПоКатегорииЗаработок", sheet.sum, start + u"Сумма заработка итого."_s);
            total.real(u"ПоКатегорииПоБольничным", sheet.netr, start + u"Сумма больничных итого."_s);
            total.real(u"НачисленоВзносов", sheet.nach, start + u"Сумма начисленных взносов итого."_s);
            total.real(u"ПеречисленоВзносов", sheet.perech, start + u"Сумма перечисленных взносов итого."_s);
        }
    }
    return sheet;
}

// One ADV-11 section: its element, its list and how its warnings name it.
struct Adv11Section {
    QStringView element;
    // Not owned: points at one of the lists of SheetLists, which the section's rows are appended
    // to.
    QList<TAdv11Row>* rows;
    QString periodWarning;
    // Three texts are needed, in this order, because readAdv11Section picks them by position.
    QStringList sumWarnings; // Страховые, Накопительные, Дополнительные
};

void readAdv11Section(const PacketReader& reader, const XmlNode& document, const Adv11Section& section)
{
    const XmlNode node = lookup(document, section.element);
    if (!node)
        return;
    // An unmet count throws here, before the list gets its first line from this section.
    for (const XmlNode& row : countedRows(node)) {
        const std::optional<QString> type = valueOf(row, u"ТипСтроки");
        const bool total = type == u"ИТОГО"_s;
        // Rows of another type still count towards `Количество` but give no line.
        if (!total && type != u"ДЕТАЛЬНАЯ"_s)
            continue;
        const Values values(reader, row);
        // The reference stays good for this pass, since nothing more is appended to the list until
        // the next one.
        TAdv11Row& line = section.rows->emplace_back();
        line.total = total;
        // A total covers no single period, so none is read or warned about; the `period` field of
        // the report shows a word for such a line instead.
        if (!total)
            values.whole(u"РасчетныйПериод", line.period, section.periodWarning);
        values.real(u"Страховые", line.strah, section.sumWarnings.at(0));
        values.real(u"Накопительные", line.nakop, section.sumWarnings.at(1));
        values.real(u"Дополнительные", line.dop, section.sumWarnings.at(2));
    }
}

// The sum warnings of a section: "… Сумма страховая " + how it names the section, and so on;
// the additional tariff's may name it otherwise.
QStringList sumWarnings(const QString& section, const QString& additional)
{
    const QString start = u"Предупреждение. Пустая или неправильная Сумма "_s;
    // For the paid section this gives "… страховая уплачено." but "… дополнительная задолженности
    // уплачено.", which is why the third name is passed separately.
    return {start + u"страховая "_s + section + u'.', start + u"накопительная "_s + section + u'.',
            start + u"дополнительная "_s + additional + u'.'};
}

// The signers and the employer of the ADV-10 and ADV-11 forms.
QList<MemoValue> sheetMemos(const PrintRun& run, const QStringList& headMemos, const QStringList& secondHeadMemos)
{
    // The two forms place their signers in different memos, while the four employer memos are the
    // same. Both name lists must hold two entries, the `dol` memo before the `fio` memo.
    return {{headMemos.at(0), run.signers.Ruk1_dol},
            {headMemos.at(1), run.signers.Ruk1_fio},
            {secondHeadMemos.at(0), run.signers.Ruk1_2_dol},
            {secondHeadMemos.at(1), run.signers.Ruk1_2_fio},
            {u"memo11"_s, run.header.RegNumber},
            {u"memo18"_s, run.header.OrgShortName},
            {u"memo13"_s, run.header.Inn},
            {u"memo15"_s, run.header.Kpp}};
}

// The label of a sheet: the standard set with the period after the organisation.
QList<MemoValue> sheetLabel(const PrintRun& run, const QString& markMemo, const std::optional<QString>& period)
{
    QList<MemoValue> memos = labelMemos(run.header, run.signers, run.packetNumber, markMemo);
    // Inserting at index 2 relies on labelMemos giving at least two values. Without a period,
    // memo118 is not set at all.
    if (period)
        memos.insert(2, {u"memo118"_s, *period});
    return memos;
}

} // namespace

// Both sets of lists are borrowed, so their owner must keep them alive as long as this object.
SheetPrint::SheetPrint(Szv6Lists& szv6, SheetLists& sheets)
    : m_szv6(szv6)
    , m_sheets(sheets)
{
}

int SheetPrint::readAdv62(const PacketReader& reader)
{
    // Emptied before anything that may throw, so a stopped reading does not leave rows of the
    // previous packet behind.
    m_szv6.Adv62Header.clear();
    m_szv6.Adv62Initial.clear();
    m_szv6.Adv62Corrective.clear();
    const int packetNumber = reader.packetNumber();
    // The header list holds exactly this one record from here on, and the reference to it stays
    // valid because nothing else is added.
    TAdv62& header = m_szv6.Adv62Header.emplace_back();
    const XmlNode document = reader.document(1, missingDocument(1, u" описи. Обработка прекращена."));

    const Values values(reader, document);
    values.whole(u"ОтчетныйПериод/Квартал", header.kvartal, u"Предупреждение. Пустой или неправильный Квартал."_s);
    values.whole(u"ОтчетныйПериод/Год", header.period, u"Предупреждение. Пустой или неправильный Год."_s);
    // Both counts decide the crosses and the packet total on the label, so an unreadable one ends
    // the reading where other values would just be warned about.
    values.unguarded(u"ЧислоИсходныхПачек", header.kol_ish);
    values.unguarded(u"ЧислоКорректирующихПачек", header.kol_kor);
    values.date(u"ДатаЗаполнения", header.d_zapol, u"Предупреждение. Пустая или неправильная Дата заполнения."_s);

    readPacketRows(reader, document, u"СведенияОбИсходныхСведениях", m_szv6.Adv62Initial, initialRow);
    readPacketRows(reader, document, u"СведенияОкорректирующихСведениях", m_szv6.Adv62Corrective, correctiveRow);
    return packetNumber;
}

int SheetPrint::readAdv10(const PacketReader& reader)
{
    m_sheets.Adv10Records.clear();
    const int packetNumber = reader.packetNumber();
    const int count = reader.documentCount();
    // Documents are numbered from 1. A sheet is appended as soon as it is read, so a stop at the
    // third document leaves the first two in the list.
    for (int q = 1; q <= count; ++q)
        m_sheets.Adv10Records << readAdv10Sheet(reader, reader.document(q, missingDocument(q, kSummarySheet)));
    return packetNumber;
}

int SheetPrint::readAdv11(const PacketReader& reader)
{
    for (QList<TAdv11Row>* rows : {&m_sheets.Adv11DebtStart, &m_sheets.Adv11Paid, &m_sheets.Adv11DebtEnd})
        rows->clear();
    m_sheets.Adv11Header.clear();
    const int packetNumber = reader.packetNumber();
    TAdv11& header = m_sheets.Adv11Header.emplace_back();
    // Made once, since two failures share it: a packet node that cannot be had and a document that
    // is missing or of another type.
    const ReadingStopped stop = missingDocument(1, kSummarySheet);
    const XmlNode document = lookup(reader.packetNode(stop), u"ВЕДОМОСТЬ_УПЛАТЫ");
    // Finding the element is not enough: its name must also equal the type the packet header
    // announces, or the reading stops.
    if (!document || document.name() != reader.header().DocType)
        throw stop;

    const Values values(reader, document);
    values.whole(u"РасчетныйПериод", header.period, u"Предупреждение. Пустой или неправильный Отчетный период."_s);
    values.text(u"ДатаВедомости", header.d_form, 10);
    values.text(u"ТипАДВ-11", header.tip_adv, 12);
    values.whole(u"ЧислоПачек", header.kol_p, u"Предупреждение. Пустое или неправильное Количество пачек."_s);
    values.whole(u"ЧислоЗастрахованныхЛиц", header.kol_szv, u"Предупреждение. Пустое или неправильное Число ЗЛ."_s);
    values.text(u"КодКатегории", header.kateg, 4);
    values.text(u"КодДополнительногоТарифа", header.doptarif, 4);
    values.text(u"ПризнакТарифа", header.tarif, 1);
    values.text(u"ДатаЗаполнения", header.d_zapol, 10);
    values.text(u"Подразделение/НаименованиеПодразделения", header.podr);
    readAdv11Section(reader, document,
                     {u"ЗадолженностьНаНачало", &m_sheets.Adv11DebtStart,
                      u"Предупреждение. Пустой или неправильный Расчетный период задолженности на начало."_s,
                      sumWarnings(u"задолженности на начало"_s, u"задолженности на начало"_s)});
    // The %1 takes the kind of sum, giving for example "… Сумма страховая начисленная."
    const QString accrued = u"Предупреждение. Пустая или неправильная Сумма %1 начисленная."_s;
    values.real(u"НачисленияЗаПериод/Страховые", header.strah, accrued.arg(u"страховая"_s));
    values.real(u"НачисленияЗаПериод/Накопительные", header.nakop, accrued.arg(u"накопительная"_s));
    values.real(u"НачисленияЗаПериод/Дополнительные", header.dop, accrued.arg(u"дополнительная"_s));
    readAdv11Section(reader, document,
                     {u"УплатаЗаПериод", &m_sheets.Adv11Paid,
                      u"Предупреждение. Пустой или неправильный Расчетный период уплачено."_s,
                      sumWarnings(u"уплачено"_s, u"задолженности уплачено"_s)});
    readAdv11Section(reader, document,
                     {u"ЗадолженностьНаКонец", &m_sheets.Adv11DebtEnd,
                      u"Предупреждение. Пустой или неправильный Расчетный период задолженности на конец."_s,
                      sumWarnings(u"задолженности на конец"_s, u"задолженности на конец"_s)});

    // Every section of the form prints its heading and at least one line, empty when the sheet
    // gives no row.
    for (QList<TAdv11Row>* rows : {&m_sheets.Adv11DebtStart, &m_sheets.Adv11Paid, &m_sheets.Adv11DebtEnd}) {
        // This has to follow the three sections: a blank line added earlier would stand above real
        // rows. The `blank` mark makes the report fields of the line come out empty, not as zeros.
        if (rows->isEmpty())
            rows->emplace_back().blank = true;
    }
    return packetNumber;
}

void SheetPrint::printAdv62(TemplateSequence& templates, const PrintRun& run)
{
    // Needs the record that readAdv62 adds; constFirst must not be called on an empty list.
    const TAdv62& header = m_szv6.Adv62Header.constFirst();
    const PrintSigners& s = run.signers;
    QList<MemoValue> form = {{u"memo63"_s, s.Ruk1_2_dol}, {u"memo64"_s, s.Ruk1_2_fio},
                             {u"memo84"_s, run.header.Inn}, {u"memo86"_s, run.header.Kpp},
                             {u"memo11"_s, run.header.RegNumber}, {u"memo12"_s, run.header.OrgShortName},
                             {u"memo89"_s, s.Ruk1_dol}, {u"memo92"_s, s.Ruk1_fio},
                             {u"memo93"_s, dateToStr(header.d_zapol)}};
    for (const FormMemo& memo : reportingPeriodMarks(header.period, header.kvartal))
        form << memoOf(memo);
    form << MemoValue{u"memo10"_s, QString::number(header.kol_ish)}
         << MemoValue{u"memo13"_s, QString::number(header.kol_kor)};
    // The inventory is prepared before the label because the label prints its page count.
    const int formPages = templates.prepare({u"pAdv-6-2.fr3"_s, HandlerChange::Keep, {}, std::nullopt, form});

    // Memo names belong to their template: memo64 takes a signer in the inventory above and the
    // packet number on this label.
    QList<MemoValue> label = {{u"memo2"_s, run.header.RegNumber}, {u"memo4"_s, run.header.OrgName}};
    const QString year = QString::number(header.period);
    if (const std::optional<QString> period = reportingPeriodText(header.period, header.kvartal, year))
        label << MemoValue{u"memo118"_s, *period};
    // The crosses follow the declared counts, not the rows read. The last figure is pages/packets:
    // a 2-page inventory of 3 initial and 1 corrective packets gives "2/4".
    label << kindCross(u"memo45"_s, header.kol_ish != 0) << kindCross(u"memo47"_s, header.kol_kor != 0)
          << kindCross(u"memo48"_s, header.kol_kor != 0)
          << MemoValue{u"memo88"_s, s.Isp_dol + u' ' + s.Isp_fio}
          << MemoValue{u"memo64"_s, QString::number(run.packetNumber), true}
          << MemoValue{u"memo66"_s, QString::number(formPages) + u'/' + QString::number(header.kol_ish + header.kol_kor),
                       true}
          << kindCross(u"memo126"_s, true);
    templates.prepare({u"pEtiketka.fr3"_s, HandlerChange::Keep, {}, std::nullopt, label});
}

void SheetPrint::printAdv10(TemplateSequence& templates, const PrintRun& run)
{
    templates.prepare({u"pAdv-10.fr3"_s, HandlerChange::Clear, {}, std::nullopt,
                       sheetMemos(run, {u"memo132"_s, u"memo133"_s}, {u"memo146"_s, u"memo147"_s})});
    QList<MemoValue> inventory = inventoryMemos(run.header, run.signers, u"memo34"_s, run.packetNumber, run.today);
    // Stays empty when the packet held no sheet; the inventory then gets no quarter crosses and
    // the label no period.
    std::optional<QString> period;
    if (!m_sheets.Adv10Records.isEmpty()) {
        // The first sheet speaks for the whole packet: a year of 2005 and quarter 2 give "2005 год
        // 2 квартал", whatever the later sheets say.
        const TAdv10& first = m_sheets.Adv10Records.constFirst();
        inventory << quarterCrosses(first.kvartal);
        period = QString::number(first.period) + u" год "_s + QString::number(first.kvartal) + u" квартал"_s;
    }
    templates.prepare({u"pAdv-10-op.fr3"_s, HandlerChange::Keep, {}, std::nullopt, inventory});
    templates.prepare({u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt,
                       sheetLabel(run, u"memo36"_s, period)});
}

void SheetPrint::printAdv11(TemplateSequence& templates, const PrintRun& run)
{
    // Needs the header that readAdv11 adds, as constFirst requires a list that is not empty.
    const TAdv11& header = m_sheets.Adv11Header.constFirst();
    QList<MemoValue> form = sheetMemos(run, {u"memo55"_s, u"memo56"_s}, {u"memo69"_s, u"memo70"_s});
    form << MemoValue{u"memo53"_s, run.signers.Ruk2_dol} << MemoValue{u"memo54"_s, run.signers.Ruk2_fio}
         << MemoValue{u"memo62"_s, header.d_zapol} << MemoValue{u"memo19"_s, header.podr};
    templates.prepare({u"pAdv-11.fr3"_s, HandlerChange::Clear, {}, std::nullopt, form});
    // The ADV-11 period is a year alone, so the label shows for example "2008 год" without a
    // quarter.
    templates.prepare({u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt,
                       sheetLabel(run, u"memo37"_s, QString::number(header.period) + u" год"_s)});
}

} // namespace vorn
