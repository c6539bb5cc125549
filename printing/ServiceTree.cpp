#include "printing/ServiceTree.h"

#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The first `Количество` below the node as a whole number; ends the reading when there is none
// or it is no whole number.
int countBelow(const XmlNode& node)
{
    const std::optional<QString> text = valueOf(node, u"Количество");
    const std::optional<int> count = text ? wholeNumber(*text) : std::nullopt;
    if (!count)
        throw badValue(u"Количество"_s);
    return *count;
}

QString lineWord(bool main)
{
    return main ? u"основного стажа."_s : u"дополнительного стажа."_s;
}

} // namespace

void readWorkedTime(const PacketReader& reader, const XmlNode& from, QStringView groundName, QString& ground,
                    int& first, int& second, const QString& what, const QString& line)
{
    if (const std::optional<QString> text = valueOf(from, groundName))
        ground = text->left(10);
    const QString firstWarning = u"Предупреждение. Пустой или неправильный 1-й параметр "_s + what + line;
    const QString secondWarning = u"Предупреждение. Пустой или неправильный 2-й параметр "_s + what + line;
    if (const XmlNode calendar = lookup(from, u"ВыработкаКалендарная")) {
        readChecked(reader, calendar, u"ВсеМесяцы", first, wholeNumber, firstWarning);
        readChecked(reader, calendar, u"ВсеДни", second, wholeNumber, secondWarning);
    }
    if (const XmlNode hours = lookup(from, u"ВыработкаВчасах")) {
        readChecked(reader, hours, u"Часы", first, wholeNumber, firstWarning);
        readChecked(reader, hours, u"Минуты", second, wholeNumber, secondWarning);
    }
}

ServiceTree::ServiceTree(const PacketReader& reader, PeriodLists& lists, Coefficient coefficient)
    : m_reader(reader)
    , m_lists(lists)
    , m_coefficient(coefficient)
{
    m_lists.MainPeriods.clear();
    m_lists.ExtraPeriods.clear();
}

void ServiceTree::read(const XmlNode& document, int npp)
{
    const XmlNode all = lookup(document, u"ВсеПериодыРаботы");
    if (!all)
        return;
    const int periods = countBelow(all);
    for (int p = 1; p <= periods; ++p) {
        const XmlNode period = all.elementAt(p);
        if (!period)
            break; // the count leads no further than the periods present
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
    row.num_doc2 = ++m_lastPeriodId;
    readChecked(m_reader, line, u"НомерСтроки", row.n_zap, wholeNumber,
                u"Предупреждение. Пустой или неправильный Номер записи основного стажа."_s);
    readChecked(m_reader, line, u"ДатаНачалаПериода", row.d_beg, packetDate,
                u"Предупреждение. Пустая или неправильная Дата начала основного стажа."_s);
    readChecked(m_reader, line, u"ДатаКонцаПериода", row.d_end, packetDate,
                u"Предупреждение. Пустая или неправильная Дата конца основного стажа."_s);
    if (const XmlNode features = lookup(line, u"ОсобенностиУчета"))
        readFeatures(features, row, Line::Main);
}

void ServiceTree::readExtras(const XmlNode& period, const XmlNode& extras, int npp)
{
    const int count = countBelow(period);
    for (int k = 1; k <= count; ++k) {
        const XmlNode child = extras.elementAt(k);
        if (!child)
            break;
        TPeriodRow& row = m_lists.ExtraPeriods.emplace_back();
        row.npp = npp;
        row.num_doc2 = m_lastPeriodId;
        if (!m_lists.MainPeriods.isEmpty()) {
            row.d_beg = m_lists.MainPeriods.constLast().d_beg;
            row.d_end = m_lists.MainPeriods.constLast().d_end;
        }
        row.n_zap = k;
        row.dop_stag = 1;
        readFeatures(child, row, Line::Extra);
    }
}

void ServiceTree::readFeatures(const XmlNode& features, TPeriodRow& row, Line line)
{
    const bool main = line == Line::Main;
    const QString words = lineWord(main);
    if (const std::optional<QString> text = valueOf(features, u"ОснованиеТУ"))
        row.ter_us = text->left(10);
    if (m_coefficient == Coefficient::Read)
        readChecked(m_reader, features, u"Коэффициент", row.koef, realWithComma,
                 u"Предупреждение. Пустой или неправильный Коэффициент тер.условий "_s + words);
    if (const std::optional<QString> text = valueOf(features, u"ОснованиеОУТ"))
        row.us_tr = text->left(10);
    if (const std::optional<QString> text = valueOf(features, u"ПозицияСписка"))
        row.kps = text->left(14);

    if (const XmlNode computed = lookup(features, u"ИсчисляемыйСтаж"))
        readWorkedTime(m_reader, computed, u"ОснованиеИС", row.its_osn, row.par1, row.par2, u"Основания ИС "_s, words);
    if (const std::optional<QString> text = valueOf(features, u"ДекретДети"))
        row.its_ds = text->left(10);
    if (const XmlNode service = lookup(features, u"ВыслугаЛет")) {
        readWorkedTime(m_reader, service, u"ОснованиеВЛ", row.v_let, row.vpar1, row.vpar2, u"выслуги лет "_s, words);
        readChecked(m_reader, service, u"ДоляСтавки", row.vpar3, realWithComma,
                 u"Предупреждение. Пустой или неправильный 3-й параметр выслуги лет "_s + words);
    }
}

} // namespace vorn
