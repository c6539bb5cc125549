#include "platform/data/MasterDetailLink.h"

namespace vorn {

MasterDetailLink::MasterDetailLink(Dataset& master, QStringList masterFields, Dataset& detail, QObject* parent)
    : QObject(parent)
    , m_master(&master)
    , m_detail(&detail)
    , m_masterFields(std::move(masterFields))
{
    follow();
}

MasterDetailLink::MasterDetailLink(Dataset& master, Refresh refresh, QObject* parent)
    : QObject(parent)
    , m_master(&master)
    , m_refresh(std::move(refresh))
{
    follow();
}

void MasterDetailLink::follow()
{
    const auto onMasterMoved = [this] {
        if (m_active)
            sync();
    };
    connect(m_master, &Dataset::afterScroll, this, onMasterMoved);
    connect(m_master, &Dataset::rowsChanged, this, onMasterMoved);
}

void MasterDetailLink::setActive(bool on)
{
    if (m_active == on)
        return;
    m_active = on;
    if (on)
        sync();
}

void MasterDetailLink::sync()
{
    if (!m_master || !m_master->isOpen())
        return;
    if (m_refresh) {
        m_refresh(*m_master);
        return;
    }
    if (!m_detail)
        return;
    QVariantList key; // null values when the master has no current row
    for (const QString& field : m_masterFields)
        key << m_master->value(field);
    m_detail->setRange(key, key);
}

} // namespace vorn
