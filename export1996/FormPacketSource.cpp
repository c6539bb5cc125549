/*
 * Holds what the packet builders of these forms share: the chosen packets with their document
 * numbers, the employer, and two helpers that append common XML elements. collect must run first,
 * because the accessors read only what it stored.
 */
#include "export1996/FormPacketSource.h"

#include "forms/FormKinds.h"
#include "platform/data/Dataset.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

FormPacketSource::FormPacketSource(const TPacketFile& packetFile, WorkTables& tables,
                                   std::optional<DbfTable::Bookmark> current)
    : m_packetFile(packetFile)
    , m_tables(tables)
    , m_current(current)
{
}

QList<PacketSource::Packet> FormPacketSource::collect(PacketChoice choice)
{
    // The employer is fetched once per run, so every packet of the run carries the same details.
    m_employer = m_packetFile.employer();
    m_chosen = m_tables.choose(choice, m_current, &ContentRow::numDoc);
    return m_chosen.runPackets();
}

void FormPacketSource::formMissing(const QString& form, qint64 numDoc, qint64 pachka)
{
    throw DatasetError(u"Форма %1 №%2 пачки №%3 не найдена среди сформированных.\rСформируйте пачки заново."_s
                           .arg(form)
                           .arg(numDoc)
                           .arg(pachka));
}

void appendKind(XmlStreamElement parent, const QString& element, const QString& code,
                std::initializer_list<QString> kinds)
{
    if (code.isEmpty()) {
        parent.append(element, QString());
        return;
    }
    // With only initial and corrective in `kinds`, a pension code leaves the element out
    // altogether, unlike the empty code above.
    if (std::find(kinds.begin(), kinds.end(), code) != kinds.end())
        parent.append(element, formKind::wordOf(code));
}

void appendTariff(XmlStreamElement parent, const CategoryNames& names, const QString& category,
                  const std::optional<QString>& extraTariff)
{
    // The presence of the extra tariff decides, not its text: an empty code that is present still
    // gives both of its elements.
    XmlStreamElement tariff = parent.append(u"ТарифСтраховыхВзносов"_s);
    tariff.append(u"КодКатегории"_s, category);
    if (extraTariff)
        tariff.append(u"КодДополнительногоТарифа"_s, *extraTariff);
    tariff.append(u"НазваниеКатегории"_s, names.value(category));
    if (extraTariff)
        tariff.append(u"НазваниеДополнительногоТарифа"_s, names.value(*extraTariff));
}

} // namespace vorn
