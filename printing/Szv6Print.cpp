/*
 * Reads the СЗВ-6-1, СЗВ-6-2 or СПВ-1 documents of a packet into shared lists, then hands the
 * report templates that print them to a template sequence. Reading takes the packet's totals
 * first, then each document, its main periods and their extra periods; a period is tied to its
 * document by position and an extra period to its main period by a running id. Printing relies on
 * what reading left behind: the form kind picks the templates, the first document supplies the
 * marks and periods, and the totals fill the inventory. So a packet has to be read before it is
 * printed.
 */
#include "printing/Szv6Print.h"

#include "forms/FormKinds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "printing/PacketReader.h"
#include "printing/PrintAddress.h"
#include "printing/ServiceTree.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// These spellings are compared as they stand with the `ВидФормы` text of the packet; a kind that
// equals none of them gets no form and no inventory, only the list and the label.
const QString kSpv1 = u"СПВ-1"_s;
const QString kSzv61 = u"СЗВ-6-1"_s;
const QString kSzv62 = u"СЗВ-6-2"_s;

// The element and the elements after it under the same parent: a run of periods is taken
// from the first one found on.
QList<XmlNode> fromOn(const XmlNode& node)
{
    // A null node gives an empty list. Element names are not looked at: from the second of three
    // children on, the result is the second and the third, whatever they are called.
    QList<XmlNode> following;
    for (XmlNode element = node; element; element = element.nextElement())
        following << element;
    return following;
}

// `szv62p` matters for СЗВ-6-2 alone. The empty result for another kind is how `print` knows to
// leave the form out.
QString formTemplate(const QString& kind, bool szv62p)
{
    if (kind == kSpv1)
        return u"pspv-1.fr3"_s;
    if (kind == kSzv61)
        return u"pszv-6-1.fr3"_s;
    if (kind == kSzv62)
        return szv62p ? u"pszv-6-2p.fr3"_s : u"pszv-6-2.fr3"_s;
    return {};
}

// The signers and the employer, as the form and the inventory show them.
QList<MemoValue> signedHeader(const PrintRun& run)
{
    // Returned by value, so each caller appends its own memos. `memo93` is left to them because it
    // differs: the СЗВ-6-2 form shows the first document's filling date there, the inventory the
    // day of printing.
    return {{u"memo63"_s, run.signers.Ruk1_2_dol}, {u"memo64"_s, run.signers.Ruk1_2_fio},
            {u"memo84"_s, run.header.Inn},         {u"memo86"_s, run.header.Kpp},
            {u"memo11"_s, run.header.RegNumber},   {u"memo12"_s, run.header.OrgShortName},
            {u"memo89"_s, run.signers.Ruk1_dol},   {u"memo92"_s, run.signers.Ruk1_fio}};
}

// The three kind boxes of a form's kind of information.
void markInformationKind(QList<MemoValue>& memos, const QString& kind, const QStringList& boxes)
{
    // The order of the kinds here fixes the order of `boxes`: initial, corrective, cancelling. A
    // caller must pass at least three names, since each index from 0 to 2 is read.
    const QString kinds[] = {formKind::initial, formKind::corrective, formKind::cancelling};
    for (int i = 0; i < 3; ++i)
        memos << kindCross(boxes.at(i), kind == kinds[i]);
}

// The boxes of the periods 1, 2, … in order.
void markPeriod(QList<MemoValue>& memos, int period, const QStringList& boxes)
{
    // Periods count from 1 and indexes from 0: with four boxes and period 3, only the box at index
    // 2 gets a true condition. A period of 0, or one beyond the last box, makes none true.
    for (int i = 0; i < boxes.size(); ++i)
        memos << kindCross(boxes.at(i), period == i + 1);
}

// "1 полугодие 2010", "3 квартал 2011"; nothing for a period that is neither, a year report
// among them: a form's label names one half-year or quarter.
QString labelPeriod(const TSpv& first)
{
    // A quarter of 0 is also what stays in the record when none was read, so such a document
    // leaves the label without a period too.
    if (first.kvartal == 0)
        return {};
    return reportingPeriodText(first.period, first.kvartal).value_or(QString());
}

// Whether the packet is СПВ-1 comes from the kind passed in, not from the first document's own
// `vid_form`, which may be empty while a later document has set the packet's kind.
CorrectedPeriod corrected(const QString& documentKind, const TSpv& first)
{
    return correctedPeriod(first.tip_sved, documentKind == kSpv1, {first.period, first.kvartal},
                           {first.periodk, first.kvartalk});
}

} // namespace

Szv6Print::Szv6Print(Szv6Lists& lists, PeriodLists& periods)
    : m_lists(lists)
    , m_periods(periods)
{
}

int Szv6Print::read(const PacketReader& reader)
{
    // Everything a former packet left is dropped before the first step that can stop the reading,
    // so a stopped reading never mixes two packets. The period id may restart at 0 only because
    // both period lists are emptied with it.
    m_lists.SpvRecords.clear();
    m_periods.MainPeriods.clear();
    m_periods.ExtraPeriods.clear();
    m_formKind.clear();
    m_totals = {};
    m_lastPeriodId = 0;

    const XmlNode packet = reader.packetNode(missingDocument(1, kIndividualInformation));
    const int packetNumber = reader.packetNumber();
    readTotals(reader, packet);
    const int count = reader.documentCount();
    for (int q = 1; q <= count; ++q) {
        // The record is added before its document is looked up, so when a missing document stops
        // the reading the list already ends with a record that has only `npp` set.
        m_lists.SpvRecords.emplace_back().npp = q;
        const XmlNode document = reader.document(q, missingDocument(q, kIndividualInformation));
        // The reference to the last record stays valid during the call because `readDocument` adds
        // nothing to the list.
        readDocument(reader, document, m_lists.SpvRecords.last());
        readPeriods(reader, document, q);
    }
    return packetNumber;
}

// The totals are those the packet's inventory states; they are not summed from the documents.
// Without an inventory they keep the zeros set by `read`, and no warning is given here.
void Szv6Print::readTotals(const PacketReader& reader, const XmlNode& packet)
{
    const XmlNode inventory = lookup(packet, u"ВХОДЯЩАЯ_ОПИСЬ_ПО_СТРАХОВЫМ_ВЗНОСАМ");
    if (!inventory)
        return;
    readChecked(reader, lookup(inventory, u"СуммаВзносовНаСтраховую"), u"Начислено", m_totals.strah,
                realWithComma, u"Предупреждение. Пустые или неправильные Начисленные страховые взносы."_s);
    readChecked(reader, lookup(inventory, u"СуммаВзносовНаСтраховую"), u"Уплачено", m_totals.str_upl,
                realWithComma, u"Предупреждение. Пустые или неправильные Уплаченные страховые взносы."_s);
    readChecked(reader, lookup(inventory, u"СуммаВзносовНаНакопительную"), u"Начислено", m_totals.nakop,
                realWithComma, u"Предупреждение. Пустые или неправильные Начисленные накопительные взносы."_s);
    readChecked(reader, lookup(inventory, u"СуммаВзносовНаНакопительную"), u"Уплачено", m_totals.nak_upl,
                realWithComma, u"Предупреждение. Пустые или неправильные Уплаченные накопительные взносы."_s);
}

void Szv6Print::readDocument(const PacketReader& reader, const XmlNode& document, TSpv& record)
{
    // Each document with a kind overwrites the packet's kind, while one without it leaves both
    // values alone. If document 1 says СЗВ-6-1 and document 2 says nothing, the packet stays
    // СЗВ-6-1 and the second record's `vid_form` stays empty.
    if (const std::optional<QString> kind = valueOf(document, u"ВидФормы")) {
        record.vid_form = *kind;
        m_formKind = *kind;
    }
    // The word in the packet becomes one of the codes that `markInformationKind` later compares
    // with, so both places must use the same three constants.
    record.tip_sved = formKind::ofWord(valueOf(document, u"ТипСведений"),
        {formKind::initial, formKind::corrective, formKind::cancelling});
    record.kateg = textOf(document, u"КодКатегории", 4);
    const QString quarter = u"Предупреждение. Пустой или неправильный Квартал."_s;
    const QString year = u"Предупреждение. Пустой или неправильный Год."_s;
    // The reporting and the corrected period use the same element names under different parents,
    // and share the warning texts; a warning therefore does not tell which of the two was bad.
    readChecked(reader, lookup(document, u"ОтчетныйПериод"), u"Квартал", record.kvartal, wholeNumber, quarter);
    readChecked(reader, lookup(document, u"ОтчетныйПериод"), u"Год", record.period, wholeNumber, year);
    readChecked(reader, lookup(document, u"КорректируемыйОтчетныйПериод"), u"Квартал", record.kvartalk,
                wholeNumber, quarter);
    readChecked(reader, lookup(document, u"КорректируемыйОтчетныйПериод"), u"Год", record.periodk, wholeNumber,
                year);
    record.snils = textOf(document, u"СтраховойНомер", 14);
    readPersonName(document, record);

    // Judged by this record's own kind, not the packet's: a missing address is passed over for
    // СПВ-1 and warned about for the other kinds, an absent kind included.
    const bool spv1 = record.vid_form == kSpv1;
    if (const XmlNode block = lookup(document, u"АдресЗЛ")) {
        const PrintAddress address = readPrintAddress(block);
        record.index = address.index;
        record.region = address.region;
        record.rayon = address.rayon;
        record.gorod = address.gorod;
        record.punkt = address.punkt;
        record.street = address.street;
        record.dom = address.dom;
        record.korp = address.korp;
        record.flat = address.flat;
    } else if (!spv1) {
        reader.warn(u"Предупреждение. Не найден Адрес."_s);
    }

    readChecked(reader, lookup(document, u"СуммаВзносовНаСтраховую"), u"Начислено", record.strah, realWithComma,
                u"Предупреждение. Пустые или неправильные Начисленные страховые взносы."_s);
    readChecked(reader, lookup(document, u"СуммаВзносовНаСтраховую"), u"Уплачено", record.str_upl,
                realWithComma, u"Предупреждение. Пустые или неправильные Уплаченные страховые взносы."_s);
    readChecked(reader, lookup(document, u"СуммаВзносовНаНакопительную"), u"Начислено", record.nakop,
                realWithComma, u"Предупреждение. Пустые или неправильные Начисленные накопительные взносы."_s);
    readChecked(reader, lookup(document, u"СуммаВзносовНаНакопительную"), u"Уплачено", record.nak_upl,
                realWithComma, u"Предупреждение. Пустые или неправильные Уплаченные накопительные взносы."_s);
    readChecked(reader, document, u"ДатаСоставленияНа", record.d_sostav, packetDate,
                spv1 ? QString() : u"Предупреждение. Пустая или неправильная Дата составления на."_s);
    readChecked(reader, document, u"ДатаЗаполнения", record.d_zapol, packetDate,
                u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
}

void Szv6Print::readPeriods(const PacketReader& reader, const XmlNode& document, int npp)
{
    for (const XmlNode& period : lookupRun(document, u"СтажевыйПериод")) {
        TPeriodRow main;
        main.npp = npp;
        // The id runs on through the whole packet and is not restarted per document. If document 1
        // has two main periods they get 1 and 2, and the first of document 2 gets 3, so an extra
        // period can find its main period by this number alone.
        main.num_doc2 = ++m_lastPeriodId;
        readChecked(reader, period, u"НомерСтроки", main.n_zap, wholeNumber,
                    u"Предупреждение. Пустой или неправильный Номер записи основного стажа."_s);
        readChecked(reader, period, u"ДатаНачалаПериода", main.d_beg, packetDate,
                    u"Предупреждение. Пустая или неправильная Дата начала основного стажа."_s);
        readChecked(reader, period, u"ДатаКонцаПериода", main.d_end, packetDate,
                    u"Предупреждение. Пустая или неправильная Дата конца основного стажа."_s);
        // The main period is stored before its extras are read; if a bad count then stops the
        // reading, it remains in the list without them.
        m_periods.MainPeriods.append(main);
        readExtras(reader, period, main);
    }
}

// The stated count decides how many extra periods are taken. With three elements from the first
// `ЛьготныйСтаж` on, a count of 2 takes the first two and a count of 4 throws.
void Szv6Print::readExtras(const PacketReader& reader, const XmlNode& period, const TPeriodRow& main)
{
    const QString countName = u"КоличествоЛьготныхСоставляющих"_s;
    int count = 0;
    // A missing count stays 0 and means no extra periods, even if the elements are there. A count
    // that is not a whole number is not merely warned about: it ends the reading.
    if (const std::optional<QString> written = valueOf(period, countName)) {
        const std::optional<int> whole = wholeNumber(*written);
        if (!whole)
            throw badValue(countName);
        count = *whole;
    }
    const XmlNode first = lookup(period, u"ЛьготныйСтаж");
    if (!first || count <= 0)
        return;
    const QList<XmlNode> children = fromOn(first);
    // Checked before the loop, so `children.at(i)` stays in range and no part of a wrong group is
    // stored.
    if (count > children.size())
        throw badValue(countName);
    for (int i = 0; i < count; ++i) {
        TPeriodRow row;
        // The keys and dates come from the main period. `isExtraOf` compares `num_doc2`, so
        // without this copy the row would not show under its main period.
        row.npp = main.npp;
        row.num_doc2 = main.num_doc2;
        row.d_beg = main.d_beg;
        row.d_end = main.d_end;
        row.dop_stag = 1;
        readExtra(reader, children.at(i), row);
        m_periods.ExtraPeriods.append(row);
    }
}

void Szv6Print::readExtra(const PacketReader& reader, const XmlNode& from, TPeriodRow& row)
{
    readChecked(reader, from, u"НомерСтроки", row.n_zap, wholeNumber,
                u"Предупреждение. Пустой или неправильный Номер записи льготной записи."_s);
    row.ter_us = textOf(from, u"ОснованиеТУ", 10);
    readChecked(reader, from, u"Коэффициент", row.koef, realWithComma,
                u"Предупреждение. Пустой или неправильный Коэффициент льготной записи."_s);
    row.us_tr = textOf(from, u"ОснованиеОУТ", 10);
    row.kps = textOf(from, u"ПозицияСписка", 14);

    const QString line = u"дополнительного стажа."_s;
    const auto warn = [&reader](const QString& text) { reader.warn(text); };
    // The calculated service and the length of service share one reader: each has a basis and two
    // parameters. The element name and the middle of the warning text tell them apart.
    readWorkedTime(warn, lookup(from, u"ИсчисляемыйСтаж"), u"ОснованиеИС", row.its_osn, row.par1, row.par2,
                   u"Основания ИС "_s, line);
    row.its_ds = textOf(from, u"ДекретДети", 10);

    const XmlNode service = lookup(from, u"ВыслугаЛет");
    readWorkedTime(warn, service, u"ОснованиеВЛ", row.v_let, row.vpar1, row.vpar2, u"выслуги лет "_s, line);
    // Read on its own because `readWorkedTime` takes only two parameters, both whole numbers,
    // while this one is fractional.
    readChecked(reader, service, u"ДоляСтавки", row.vpar3, realWithComma,
                u"Предупреждение. Пустой или неправильный 3-й параметр выслуги лет "_s + line);
}

void Szv6Print::print(TemplateSequence& templates, const PrintRun& run, bool szv62p, VariableHandler listHandler)
{
    // Without documents the marks and the period of the label stay empty.
    const TSpv first = m_lists.SpvRecords.value(0);
    // The form goes first because the label needs its page count; this stays 0 when the kind has
    // no form.
    int formPages = 0;
    if (const QString form = formTemplate(m_formKind, szv62p); !form.isEmpty()) {
        QList<MemoValue> memos = signedHeader(run);
        if (m_formKind == kSzv62)
            memos << MemoValue{u"memo93"_s, dateToStr(first.d_zapol)};
        // The form reads its datasets, never a handler left from an earlier print.
        formPages = templates.prepare({form, HandlerChange::Clear, {}, std::nullopt, memos});
    }
    // `listHandler` is moved into this step and must not be used after it. The row count is the
    // number of records read, and the steps that follow clear the handler.
    templates.prepare({u"pSpisok.fr3"_s, HandlerChange::Set, std::move(listHandler),
                       static_cast<int>(m_lists.SpvRecords.size()),
                       listMemos(run.signers) << memoOf(correctedPeriodLine(corrected(m_formKind, first)))});
    if (m_formKind == kSzv61 || m_formKind == kSpv1)
        templates.prepare(inventoryStep(run, first));
    templates.prepare(labelStep(run, first, formPages));
}

TemplateStep Szv6Print::inventoryStep(const PrintRun& run, const TSpv& first) const
{
    QList<MemoValue> memos = signedHeader(run);
    markInformationKind(memos, first.tip_sved, {u"memo13"_s, u"memo14"_s, u"memo115"_s});
    memos << MemoValue{u"memo98"_s, first.kateg, true};
    // A 2010 period is one of two half-years, other years have four quarters and write the year
    // itself. Period 2 of 2010 goes to `memo114`; period 3 of 2011 goes to `memo106`, with 2011 in
    // `memo110`.
    if (first.period == 2010) {
        markPeriod(memos, first.kvartal, {u"memo112"_s, u"memo114"_s});
    } else {
        markPeriod(memos, first.kvartal, {u"memo102"_s, u"memo104"_s, u"memo106"_s, u"memo108"_s});
        memos << MemoValue{u"memo110"_s, QString::number(first.period)};
    }
    for (const FormMemo& memo : correctedPeriodMarks(corrected(m_formKind, first)))
        memos << memoOf(memo);
    // The document count goes to a different row by kind: СПВ-1 names itself among the other
    // incoming documents and counts in `memo20`, СЗВ-6-1 counts in `memo18`.
    if (m_formKind == kSpv1) {
        memos << MemoValue{u"memo19"_s,
                           u"Иные входящие документы: Сведения о начисленных, уплаченных страховых взносах ЗЛ для "
                           u"установления трудовой пенсии СПВ-1"_s,
                           true}
              << MemoValue{u"memo20"_s, run.header.DocCount, true};
    }
    if (m_formKind == kSzv61)
        memos << MemoValue{u"memo18"_s, run.header.DocCount, true};
    memos << MemoValue{u"memo24"_s, QString::number(run.packetNumber), true}
          << MemoValue{u"memo35"_s, formatFixed(m_totals.strah, 2), true}
          << MemoValue{u"memo36"_s, formatFixed(m_totals.str_upl, 2), true}
          << MemoValue{u"memo37"_s, formatFixed(m_totals.nakop, 2), true}
          << MemoValue{u"memo38"_s, formatFixed(m_totals.nak_upl, 2), true}
          << MemoValue{u"memo93"_s, dateToStr(run.today)};
    return {u"pAdv-6-3.fr3"_s, HandlerChange::Clear, {}, std::nullopt, memos};
}

TemplateStep Szv6Print::labelStep(const PrintRun& run, const TSpv& first, int formPages) const
{
    QList<MemoValue> memos{{u"memo2"_s, run.header.RegNumber}, {u"memo4"_s, run.header.OrgName}};
    if (const QString period = labelPeriod(first); !period.isEmpty())
        memos << MemoValue{u"memo118"_s, period};
    // For СЗВ-6-2 the form's pages stand before the document count: 3 pages and a count of 25 give
    // "3/25". The other kinds show the count alone.
    const QString count =
        m_formKind == kSzv62 ? QString::number(formPages) + u'/' + run.header.DocCount : run.header.DocCount;
    // СПВ-1 has two boxes, `memo120` and `memo46`; each СЗВ kind has one.
    memos << MemoValue{u"memo64"_s, QString::number(run.packetNumber)} << MemoValue{u"memo66"_s, count}
          << kindCross(u"memo120"_s, m_formKind == kSpv1) << kindCross(u"memo122"_s, m_formKind == kSzv61)
          << kindCross(u"memo124"_s, m_formKind == kSzv62) << kindCross(u"memo46"_s, m_formKind == kSpv1);
    markInformationKind(memos, first.tip_sved, {u"memo45"_s, u"memo47"_s, u"memo48"_s});
    memos << memoOf(correctedPeriodLine(corrected(m_formKind, first)))
          << MemoValue{u"memo88"_s, run.signers.Isp_dol + u' ' + run.signers.Isp_fio};
    return {u"pEtiketka.fr3"_s, HandlerChange::Clear, {}, std::nullopt, memos};
}

} // namespace vorn
