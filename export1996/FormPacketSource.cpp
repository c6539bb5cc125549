#include "export1996/FormPacketSource.h"

#include "platform/data/Dataset.h"

#include <QSet>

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
    m_employer = m_packetFile.employer();
    m_chosen.clear();
    QSet<qint64> chosenNumbers;
    for (const PacketRow& packet : m_tables.packets()) {
        if (isChosen(packet, choice, m_current)) {
            m_chosen.append(packet);
            chosenNumbers.insert(packet.pachka);
        }
    }
    m_documents.clear();
    m_tables.forEachContent([&](const ContentRow& content) {
        if (chosenNumbers.contains(content.pachka))
            m_documents[content.pachka].push_back(content.numDoc);
    });
    QList<Packet> packets;
    for (const PacketRow& packet : std::as_const(m_chosen))
        packets.append({packet.pachka, packet.kol});
    return packets;
}

const std::vector<qint64>& FormPacketSource::documentsOf(qint64 pachka) const
{
    static const std::vector<qint64> none;
    const auto found = m_documents.constFind(pachka);
    return found == m_documents.cend() ? none : *found;
}

void FormPacketSource::formMissing(const QString& form, qint64 numDoc, qint64 pachka)
{
    throw DatasetError(u"Форма %1 №%2 пачки №%3 не найдена среди сформированных.\rСформируйте пачки заново."_s
                           .arg(form)
                           .arg(numDoc)
                           .arg(pachka));
}

void appendCoded(XmlStreamElement parent, const QString& element, const QString& code,
                 std::initializer_list<std::pair<QString, QString>> texts)
{
    if (code.isEmpty()) {
        parent.append(element, QString());
        return;
    }
    for (const auto& [known, text] : texts) {
        if (code == known) {
            parent.append(element, text);
            return;
        }
    }
}

void appendTariff(XmlStreamElement parent, const CategoryNames& names, const QString& category,
                  const std::optional<QString>& extraTariff)
{
    XmlStreamElement tariff = parent.append(u"ТарифСтраховыхВзносов"_s);
    tariff.append(u"КодКатегории"_s, category);
    if (extraTariff)
        tariff.append(u"КодДополнительногоТарифа"_s, *extraTariff);
    tariff.append(u"НазваниеКатегории"_s, names.value(category));
    if (extraTariff)
        tariff.append(u"НазваниеДополнительногоТарифа"_s, names.value(*extraTariff));
}

} // namespace vorn
