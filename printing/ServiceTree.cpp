/*
 * Turns the work periods below an XML element into rows: main lines go to MainPeriods, additional
 * lines to ExtraPeriods. The constructor empties both lists once, and read then appends rows under
 * the given npp, so calls for several elements accumulate. An additional row takes its id and
 * dates from the last main row, which makes the order of reading matter. Bad field values go to
 * the report's warn callback, broken counts to its stop callback. The constructor's settings
 * choose how counts are checked and whether the coefficient and the occupation are read.
 */
#include "printing/ServiceTree.h"

#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Ends the warnings that readFeatures builds, so that one method can serve both kinds of line.
QString lineWord(bool main)
{
    return main ? u"основного стажа."_s : u"дополнительного стажа."_s;
}

} // namespace

PeriodReport printPeriodReport(const PacketReader& reader)
{
    // The warn callback holds a reference to reader, so the report must not outlive it. The stop
    // callback throws, so with this report nothing after a stop call runs; the returns that follow
    // some of those calls matter for a report whose stop comes back.
    return {[&reader](const QString& text) { reader.warn(text); },
            [](const QString& text) { throw ReadingStopped{text}; }};
}

// Calendar time and hours share first and second: 3 months and 10 days give 3 and 10, 120 hours
// and 30 minutes give 120 and 30. The pair itself does not tell its unit. When both elements are
// present, the hours are read last into the same variables. A missing ground leaves ground as it
// was.
void readWorkedTime(const std::function<void(const QString&)>& warn, const XmlNode& from, QStringView groundName,
                    QString& ground, int& first, int& second, const QString& what, const QString& line)
{
    if (const std::optional<QString> text = valueOf(from, groundName))
        ground = text->left(10);
    // what has to end with a space, because line is appended to it directly.
    const QString firstWarning = u"Предупреждение. Пустой или неправильный 1-й параметр "_s + what + line;
    const QString secondWarning = u"Предупреждение. Пустой или неправильный 2-й параметр "_s + what + line;
    if (const XmlNode calendar = lookup(from, u"ВыработкаКалендарная")) {
        readConverted(warn, calendar, u"ВсеМесяцы", first, wholeNumber, firstWarning);
        readConverted(warn, calendar, u"ВсеДни", second, wholeNumber, secondWarning);
    }
    if (const XmlNode hours = lookup(from, u"ВыработкаВчасах")) {
        readConverted(warn, hours, u"Часы", first, wholeNumber, firstWarning);
        readConverted(warn, hours, u"Минуты", second, wholeNumber, secondWarning);
    }
}

ServiceTree::ServiceTree(PeriodReport report, PeriodLists& lists, Coefficient coefficient, Counts counts,
                         Occupation occupation)
    : m_report(std::move(report))
    , m_lists(lists)
    , m_coefficient(coefficient)
    , m_counts(counts)
    , m_occupation(occupation)
{
    m_lists.MainPeriods.clear();
    m_lists.ExtraPeriods.clear();
}

// Keeps a missing count apart from a bad one: a missing count returns nullopt and the caller
// decides, while text that is no whole number calls stop here. If stop comes back, the bad count
// is returned as nullopt too.
std::optional<int> ServiceTree::countBelow(const XmlNode& node) const
{
    const std::optional<QString> text = valueOf(node, u"Количество");
    if (!text)
        return std::nullopt;
    const std::optional<int> count = wholeNumber(*text);
    if (!count)
        m_report.stop(badValue(u"Количество"_s).text);
    return count;
}

void ServiceTree::read(const XmlNode& from, int npp)
{
    // Reset before the early return, so that an element without periods does not keep the values
    // remembered from the previous read.
    m_lastTerritory.reset();
    m_lastCoefficient.reset();
    const XmlNode all = lookup(from, u"ВсеПериодыРаботы");
    if (!all)
        return;
    const std::optional<int> periods = countBelow(all);
    if (!periods) {
        // The imports read a tree without its count as one without periods.
        if (m_counts == Counts::AsPresent)
            m_report.stop(badValue(u"Количество"_s).text);
        return;
    }
    // elementCount includes the count element at position 0: a count and three periods make 4, so
    // 3 passes and 4 stops. A count below the number of periods passes, and the surplus periods
    // are not read.
    if (m_counts == Counts::Exact && *periods >= all.elementCount())
        m_report.stop(badValue(u"Количество"_s).text);
    for (int p = 1; p <= *periods; ++p) {
        const XmlNode period = all.elementAt(p);
        if (!period)
            break; // the count leads no further than the periods present
        // The main line goes first, because readExtras takes the id and dates that readMain has
        // just stored.
        if (const XmlNode line = lookup(period, u"ОсновнаяСтрока"))
            readMain(line, npp);
        if (const XmlNode extras = lookup(period, u"ДополнительныеСтроки"))
            readExtras(period, extras, npp);
    }
}

void ServiceTree::readMain(const XmlNode& line, int npp)
{
    TPeriodRow& row = m_lists.MainPeriods.emplace_back();
    row.npp = npp;
    // read does not reset this id, so it keeps rising across calls and ties additional rows to
    // their main row.
    row.num_doc2 = ++m_lastPeriodId;
    readConverted(m_report.warn, line, u"НомерСтроки", row.n_zap, wholeNumber,
              u"Предупреждение. Пустой или неправильный Номер записи основного стажа."_s);
    readConverted(m_report.warn, line, u"ДатаНачалаПериода", row.d_beg, packetDate,
              u"Предупреждение. Пустая или неправильная Дата начала основного стажа."_s);
    readConverted(m_report.warn, line, u"ДатаКонцаПериода", row.d_end, packetDate,
              u"Предупреждение. Пустая или неправильная Дата конца основного стажа."_s);
    if (const XmlNode features = lookup(line, u"ОсобенностиУчета"))
        readFeatures(features, row, Line::Main);
}

void ServiceTree::readExtras(const XmlNode& period, const XmlNode& extras, int npp)
{
    // A missing count calls stop here under any Counts setting, unlike in read, where it does so
    // only for AsPresent.
    const std::optional<int> count = countBelow(period);
    if (!count) {
        m_report.stop(badValue(u"Количество"_s).text);
        return;
    }
    // Position 0 of extras is not a row, so an elementCount of 3 allows at most 2 rows. The npp
    // test keeps additional rows from joining a main row left by an earlier read with another npp.
    // A count of zero skips both tests.
    if (m_counts == Counts::Exact && *count > 0) {
        if (*count >= extras.elementCount())
            m_report.stop(badValue(u"Количество"_s).text);
        if (m_lists.MainPeriods.isEmpty() || m_lists.MainPeriods.constLast().npp != npp)
            m_report.stop(u"Ошибка. Дополнительные строки стажа без основной строки. Обработка прекращена."_s);
    }
    for (int k = 1; k <= *count; ++k) {
        const XmlNode child = extras.elementAt(k);
        if (!child)
            break;
        TPeriodRow& row = m_lists.ExtraPeriods.emplace_back();
        row.npp = npp;
        row.num_doc2 = m_lastPeriodId;
        // Without Exact the list can be empty here; the row then keeps its initial dates.
        if (!m_lists.MainPeriods.isEmpty()) {
            row.d_beg = m_lists.MainPeriods.constLast().d_beg;
            row.d_end = m_lists.MainPeriods.constLast().d_end;
        }
        // The number is the row's place within extras, whereas a main row reads its number from
        // the file. dop_stag marks the row as additional; readMain does not set it.
        row.n_zap = k;
        row.dop_stag = 1;
        readFeatures(child, row, Line::Extra);
    }
}

// Fills the fields common to both kinds of line. An absent element leaves its field at the row's
// initial value, and the texts assigned here are cut to a fixed length.
void ServiceTree::readFeatures(const XmlNode& features, TPeriodRow& row, Line line)
{
    const bool main = line == Line::Main;
    const QString words = lineWord(main);
    if (const std::optional<QString> text = valueOf(features, u"ОснованиеТУ")) {
        row.ter_us = text->left(10);
        // Main and additional lines both write this, so after a read it holds the last territory
        // found, already cut to 10 characters.
        m_lastTerritory = row.ter_us;
    }
    if (m_coefficient == Coefficient::Read) {
        // Converted into a local optional first, so that a missing or bad value changes neither
        // the row nor the coefficient remembered from an earlier line.
        std::optional<double> coefficient;
        readConverted(m_report.warn, features, u"Коэффициент", coefficient, realWithComma,
                      u"Предупреждение. Пустой или неправильный Коэффициент тер.условий "_s + words);
        if (coefficient) {
            row.koef = *coefficient;
            m_lastCoefficient = coefficient;
        }
    }
    if (const std::optional<QString> text = valueOf(features, u"ОснованиеОУТ"))
        row.us_tr = text->left(10);
    if (const std::optional<QString> text = valueOf(features, u"ПозицияСписка"))
        row.kps = text->left(14);

    if (const XmlNode computed = lookup(features, u"ИсчисляемыйСтаж"))
        readWorkedTime(m_report.warn, computed, u"ОснованиеИС", row.its_osn, row.par1, row.par2,
                       u"Основания ИС "_s, words);
    if (const std::optional<QString> text = valueOf(features, u"ДекретДети"))
        row.its_ds = text->left(10);
    if (const XmlNode service = lookup(features, u"ВыслугаЛет")) {
        readWorkedTime(m_report.warn, service, u"ОснованиеВЛ", row.v_let, row.vpar1, row.vpar2, u"выслуги лет "_s,
                       words);
        // The third parameter is read here and not in readWorkedTime, because ИсчисляемыйСтаж,
        // which shares that function, has two.
        readConverted(m_report.warn, service, u"ДоляСтавки", row.vpar3, realWithComma,
                  u"Предупреждение. Пустой или неправильный 3-й параметр выслуги лет "_s + words);
    }
    if (m_occupation == Occupation::Read)
        readText(features, u"ПрофессияДолжность", row.dolgn, 50);
}

} // namespace vorn
