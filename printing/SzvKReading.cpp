/*
 * Turns one XML document into a TSzvK record and appends its periods of activity and service lines
 * to lists shared by successive calls. read takes the plain fields first, then the birth date, the
 * territorial conditions and finally the activities, whose service lines m_tree appends. Faulty
 * dates and numbers are mostly warned about and passed over, while an unreadable activity count
 * stops the reading. The organisation counter lives as long as the object, so one object must
 * serve a whole packet.
 */
#include "printing/SzvKReading.h"

#include "forms/FormKinds.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {

// The report is copied into m_report before it is moved into m_tree. This holds because m_report
// is declared ahead of m_tree, and members are initialised in declaration order.
SzvKReading::SzvKReading(PeriodReport report, QList<TSzvKOrg>& organisations, PeriodLists& lines,
                         EmptyBirthDate emptyBirthDate)
    : m_report(report)
    , m_organisations(organisations)
    , m_lines(lines)
    , m_tree(std::move(report), lines, ServiceTree::Coefficient::Read, ServiceTree::Counts::Exact,
             ServiceTree::Occupation::Read)
    , m_emptyBirthDate(emptyBirthDate)
{
    m_organisations.clear();
}

// The caller sets record.npp beforehand, because readActivities stamps it on the organisations and
// passes it to the tree for the lines.
void SzvKReading::read(const XmlNode& document, TSzvK& record)
{
    record.tip_sved = formKind::ofWord(valueOf(document, u"ТипСведений"),
        {formKind::initial, formKind::corrective, formKind::cancelling});
    readText(document, u"СтраховойНомер", record.snils, 14);
    if (const XmlNode fio = lookup(document, u"ФИО")) {
        readText(fio, u"Фамилия", record.family, 35);
        readText(fio, u"Имя", record.name, 30);
        readText(fio, u"Отчество", record.father, 35);
    }
    readBirthDate(document, record);
    // The flag is set by the element's presence alone, so it stays true even when none of the
    // three parts converts.
    if (const XmlNode special = lookup(document, u"ДатаРожденияОсобая")) {
        record.osob_d_b = true;
        readSpecialBirthDate(special, record);
    }
    // The fund's name of the element has a hyphen; this system's own packets were written
    // without it.
    XmlNode territory = lookup(document, u"ТерриториальныеУсловия-На31.12.2001");
    if (!territory)
        territory = lookup(document, u"ТерриториальныеУсловияНа31.12.2001");
    if (territory) {
        readText(territory, u"ОснованиеТУ", record.ter_us, 10);
        readConverted(m_report.warn, territory, u"Коэффициент", record.koef, realWithComma,
                      u"Предупреждение. Ошибка в Коэффициент ОснованиеТУ."_s);
    }
    readConverted(m_report.warn, document, u"ДатаЗаполнения", record.d_zapol, packetDate,
                  u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    if (const XmlNode service = lookup(document, u"СтажДоРегистрации"))
        readActivities(service, record.npp);
}

// A missing element is silent in both modes. An empty one is silent under NotGiven but reaches
// packetDate under Warned. Without a converted date, d_birth is left as it was.
void SzvKReading::readBirthDate(const XmlNode& document, TSzvK& record)
{
    const std::optional<QString> text = valueOf(document, u"ДатаРождения");
    if (!text || (m_emptyBirthDate == EmptyBirthDate::NotGiven && isEmptyValue(*text)))
        return;
    if (const std::optional<QDate> date = packetDate(*text))
        record.d_birth = *date;
    else
        m_report.warn(u"Предупреждение. Пустая или неправильная Дата рождения."_s);
}

// The parts are read independently, so a document may give just a month and year and leave the day
// at 0.
void SzvKReading::readSpecialBirthDate(const XmlNode& special, TSzvK& record)
{
    const QString warning = u"Предупреждение. Пустая или неправильная Дата рождения."_s;
    readConverted(m_report.warn, special, u"День", record.d_b_d, wholeNumber, warning);
    readConverted(m_report.warn, special, u"Месяц", record.d_b_m, wholeNumber, warning);
    readConverted(m_report.warn, special, u"Год", record.d_b_y, wholeNumber, warning);
}

void SzvKReading::readActivities(const XmlNode& service, int npp)
{
    const std::optional<QString> countText = valueOf(service, u"Количество");
    if (!countText)
        return; // no count, no periods of activity
    // A count that is not a whole number leaves no bound for the walk, so it stops the reading
    // instead of giving a warning.
    const std::optional<int> count = wholeNumber(*countText);
    if (!count)
        m_report.stop(badValue(u"Количество"_s).text);
    // Positions the count names but the packet lacks are passed over; none lies past the last
    // child.
    const int last = std::min(*count, service.elementCount() - 1);
    // With a count of 5 and 4 child elements, last is 3 and children 1 to 3 are read. A count of
    // zero or less reads none.
    for (int k = 1; k <= last; ++k) {
        const XmlNode activity = service.elementAt(k);
        if (!activity)
            continue;
        TSzvKOrg& organisation = m_organisations.emplace_back();
        organisation.npp = npp;
        // n_zap restarts with the document, but num_org does not: after a document with two
        // activities, the next document's first gets n_zap 1 and num_org 3.
        organisation.num_org = ++m_lastOrganisationId;
        organisation.n_zap = k;
        readText(activity, u"ВидДеятельности", organisation.vid, 10);
        readText(activity, u"НаименованиеОрганизации", organisation.name, 50);
        // The tree is given npp but not the organisation, so the rows it appends are found by
        // position. If the list grows from 4 to 7, rows 4 to 6 get this num_org.
        const qsizetype before = m_lines.MainPeriods.size();
        m_tree.read(activity, npp);
        for (qsizetype i = before; i < m_lines.MainPeriods.size(); ++i)
            m_lines.MainPeriods[i].num_org = organisation.num_org;
    }
}

} // namespace vorn
