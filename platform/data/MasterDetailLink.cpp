#include "platform/data/MasterDetailLink.h"

namespace vorn {

MasterDetailLink::MasterDetailLink(Dataset& master, QStringList masterFields, Dataset& detail, QObject* parent)
    : QObject(parent)
    , m_master(&master)
    , m_detail(&detail)
    , m_masterFields(std::move(masterFields))
{
    follow();
    sync();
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
    connect(m_master, &Dataset::afterPost, this, onMasterMoved); // the master's fields may have changed in place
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
    if (!m_detail || !m_detail->isOpen())
        return;
    const QVariantList key = masterValues();
    m_detail->setRange(key, key);
}

QVariantList MasterDetailLink::masterValues() const
{
    const bool onRow = !(m_master->eof() && m_master->bof()); // an empty master is at both ends
    QVariantList values;
    for (const QString& name : m_masterFields) {
        const int field = m_master->requireField(name);
        if (onRow) {
            values << m_master->value(field);
            continue;
        }
        switch (m_master->fieldDef(field).type) {
        case FieldType::String:
            values << QString();
            break;
        case FieldType::Integer:
            values << qint64(0);
            break;
        case FieldType::Float:
            values << 0.0;
            break;
        case FieldType::Logical:
            values << false;
            break;
        case FieldType::Date:
        case FieldType::Memo:
            values << QVariant();
            break;
        }
    }
    return values;
}

} // namespace vorn
