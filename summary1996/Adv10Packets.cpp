/*
 * Carries one quarter's ADV-10 sheet from adv10.dbf to its two outputs. Adv10Sheet::read runs a
 * single query and turns each result row into an Adv10Category, taking the values by position.
 * From that copy in memory fillWorkTables lists the sheet in the work tables, and
 * Adv10PacketSource writes the XML packet, so both show the same state of the table. The order of
 * the selected columns ties the statement to the reading code and has to change in both together.
 */
#include "summary1996/Adv10Packets.h"

#include "export2010/ServiceFeatures.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kDocumentType = u"СВОДНАЯ_ВЕДОМОСТЬ"_s;

// The order is part of the contract with Adv10Sheet::read, which takes sum, netr, nach, perech,
// chisl and regr at offsets 0 to 5 of a month's block.
const QStringList kMonthColumns = {u"sum"_s, u"netr"_s, u"nach"_s, u"perech"_s, u"chisl"_s, u"regr"_s};
// Must equal the number of columns selectStatement lists ahead of the months; the first month's
// block starts at this position.
constexpr int kHeadColumns = 11;

// Pads to two digits as the field names need: 3 gives "03", 12 stays "12".
QString monthSuffix(int month)
{
    return QString::number(month).rightJustified(2, u'0');
}

// Lists the eleven columns of the whole row first, at positions 0 to 10, then six columns per
// month, month by month. The two question marks take the year and the quarter, in that order.
QString selectStatement()
{
    QStringList columns = {u"period"_s, u"kvartal"_s, u"kateg"_s,  u"kol_p"_s, u"kol_szv"_s, u"zadol_end"_s,
                           u"d_zapol"_s, u"sum"_s,     u"netr"_s,  u"nach"_s,  u"perech"_s};
    for (int month = 1; month <= 12; ++month) {
        for (const QString& column : kMonthColumns)
            columns << column + u'_' + monthSuffix(month);
    }
    return u"SELECT "_s + columns.join(u',') + u" FROM adv10 WHERE period=? and kvartal=? ORDER BY kateg"_s;
}

} // namespace

// Sets the year and quarter from the arguments, so a sheet without rows still knows its period and
// simply has no categories.
Adv10Sheet Adv10Sheet::read(const QString& baseFolder, int year, int quarter)
{
    Adv10Sheet sheet;
    sheet.year = year;
    sheet.quarter = quarter;
    SqlConnection sql(baseFolder);
    sql.forEachRow(selectStatement(), {year, quarter}, [&sheet](const SqlRow& row) {
        Adv10Category& c = sheet.categories.emplace_back();
        c.period = static_cast<int>(row.integer(0));
        c.kvartal = static_cast<int>(row.integer(1));
        c.kateg = row.text(2);
        c.kolP = row.integer(3);
        c.kolSzv = row.integer(4);
        c.zadolEnd = row.real(5);
        c.dZapol = row.date(6);
        c.sum = row.real(7);
        c.netr = row.real(8);
        c.nach = row.real(9);
        c.perech = row.real(10);
        for (int month = 0; month < 12; ++month) {
            // Start of the month's block: for March, month is 2 and the block starts at 11 + 2 * 6
            // = 23, so its headcount is read at 27 and its tariff sign at 28.
            const int at = kHeadColumns + month * static_cast<int>(kMonthColumns.size());
            Adv10Month& m = c.months[month];
            m.sum = row.real(at);
            m.netr = row.real(at + 1);
            m.nach = row.real(at + 2);
            m.perech = row.real(at + 3);
            m.chisl = row.integer(at + 4);
            m.regr = row.text(at + 5);
        }
    });
    return sheet;
}

void Adv10Sheet::fillWorkTables(WorkTables& tables, qint64 pachka) const
{
    tables.batch([&] {
        // The clearing comes first and inside the batch, so the rows appended below are not mixed
        // with those of an earlier forming.
        tables.clear();
        PacketRow packet;
        packet.pachka = pachka;
        packet.kol = static_cast<int>(categories.size());
        packet.doc = u"АДВ-10"_s;
        packet.pperiod = year;
        packet.pkvartal = quarter;
        // The packet row keeps the earnings and sick-leave pay of the categories, added exactly.
        for (const Adv10Category& category : categories) {
            packet.sums.strah = addAmounts(packet.sums.strah, category.sum);
            packet.sums.nakop = addAmounts(packet.sums.nakop, category.netr);
        }
        tables.appendPacket(packet);
        int npp = 0;
        for (const Adv10Category& category : categories) {
            ContentRow content;
            content.pachka = pachka;
            // Rows are numbered from 1 in the order of the categories, which is the order the
            // query gave them.
            content.npp = ++npp;
            content.fio = category.kateg;
            tables.appendContent(content);
        }
    });
}

// The sheet is kept by reference, so it must outlive this source and stay unchanged between
// collect and build; the employer's details are kept as an own copy.
Adv10PacketSource::Adv10PacketSource(const Adv10Sheet& sheet, EmployerDetails employer, qint64 pachka,
                                     const QDate& formationDate)
    : m_sheet(sheet), m_employer(std::move(employer)), m_pachka(pachka), m_formationDate(formationDate)
{
}

// The choice makes no difference here: the answer is one packet under the given number, with a
// document count of 0 when the sheet has no categories.
QList<PacketSource::Packet> Adv10PacketSource::collect(PacketChoice)
{
    return {Packet{m_pachka, static_cast<int>(m_sheet.categories.size())}};
}

// The inventory head goes in first, with the document count that collect took from the sheet; the
// loop then writes one document per category, so the two agree as long as the sheet is the same.
// documentWritten is called after each document without a test, so the caller must pass a callable
// function.
void Adv10PacketSource::build(int, const Packet& packet, PacketDocument& document,
                              const std::function<void()>& documentWritten)
{
    TPacketFile::WriteInventoryHead(document.packet, InventoryKind::Plain, packet.number, kDocumentType,
                                    packet.documentCount, m_formationDate, m_employer);
    for (const Adv10Category& category : m_sheet.categories) {
        writeDocument(TPacketFile::AppendDocument(document.packet, kDocumentType), category);
        documentWritten();
    }
}

// Writes one category's document, appending the elements in the order they are to stand in.
// Amounts go through packetAmount, counts are written as plain integers.
void Adv10PacketSource::writeDocument(XmlStreamElement doc, const Adv10Category& c) const
{
    doc.describe(u"Категория "_s + c.kateg);
    TPacketFile::WriteEmployerGroup(doc, u"Страхователь"_s, m_employer, DepartmentNumber::AsStored);
    XmlStreamElement period = doc.append(u"ОтчетныйПериод"_s);
    period.append(u"Квартал"_s, QString::number(c.kvartal));
    period.append(u"Год"_s, QString::number(c.period));
    doc.append(u"ДатаЗаполнения"_s, dateToStr(c.dZapol));
    doc.append(u"ЧислоПачек"_s, QString::number(c.kolP));
    doc.append(u"ЧислоЗастрахованныхЛиц"_s, QString::number(c.kolSzv));
    doc.append(u"ЗадолженностьПоВзносам"_s, packetAmount(c.zadolEnd));
    doc.append(u"КодКатегории"_s, c.kateg);

    XmlStreamElement earnings = doc.append(u"ВесьЗаработокДоходПоКатегорииЗЛ"_s);
    const auto present = std::count_if(c.months.cbegin(), c.months.cend(), [](const Adv10Month& m) {
        return m.isPresent();
    });
    // Counts the lines that follow: the months present and the closing total line. A quarter with
    // three filled months gives 4, a category without any gives 1.
    earnings.append(u"Количество"_s, QString::number(present + 1));
    for (int month = 1; month <= 12; ++month) {
        const Adv10Month& m = c.months[month - 1];
        // The same test as in the count above; if the two differed, the stated number of lines
        // would be wrong.
        if (!m.isPresent())
            continue;
        XmlStreamElement line = earnings.append(u"ЗаработокДоходПоКатегорииЗЛ"_s);
        line.append(u"ТипСтроки"_s, u"МЕСЯЦ"_s);
        line.append(u"Месяц"_s, QString::number(month));
        line.append(u"ПоКатегорииЗаработок"_s, packetAmount(m.sum));
        line.append(u"ПоКатегорииПоБольничным"_s, packetAmount(m.netr));
        line.append(u"СредняяЧисленностьРаботников"_s, QString::number(m.chisl));
        // The tariff sign is optional: a month with amounts but no sign gets no element for it.
        if (!m.regr.isEmpty())
            line.append(u"ПризнакТарифа"_s, m.regr);
        line.append(u"НачисленоВзносов"_s, packetAmount(m.nach));
        line.append(u"ПеречисленоВзносов"_s, packetAmount(m.perech));
    }
    // The total line is written even when no month is present. It takes the stored totals of the
    // row instead of adding the months, and has no month, headcount or tariff sign.
    XmlStreamElement total = earnings.append(u"ЗаработокДоходПоКатегорииЗЛ"_s);
    total.append(u"ТипСтроки"_s, u"ИТОГО"_s);
    total.append(u"ПоКатегорииЗаработок"_s, packetAmount(c.sum));
    total.append(u"ПоКатегорииПоБольничным"_s, packetAmount(c.netr));
    total.append(u"НачисленоВзносов"_s, packetAmount(c.nach));
    total.append(u"ПеречисленоВзносов"_s, packetAmount(c.perech));
}

} // namespace vorn
