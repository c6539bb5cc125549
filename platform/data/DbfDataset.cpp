#include "platform/data/DbfDataset.h"

namespace vorn {
namespace {

// Runs an engine operation; its failure becomes the dataset error with the same message.
template <class Operation>
auto guarded(Operation&& operation) -> decltype(operation())
{
    try {
        return operation();
    } catch (const DbfError& e) {
        throw datasetErrorOf(e);
    }
}

} // namespace

DatasetError datasetErrorOf(const DbfError& error)
{
    using Kind = DatasetError::Kind;
    switch (error.kind()) {
    case DbfError::Kind::NotFound:
        return DatasetError(error.message(), Kind::Missing);
    case DbfError::Kind::Damaged:
        return DatasetError(error.message(), Kind::Damaged);
    case DbfError::Kind::Locked:
        return DatasetError(error.message(), Kind::Locked);
    case DbfError::Kind::Io:
        return DatasetError(error.message(), Kind::Io);
    case DbfError::Kind::BadValue:
        return DatasetError(error.message(), Kind::BadValue);
    case DbfError::Kind::RowGone:
        return DatasetError(error.message(), Kind::RowGone);
    case DbfError::Kind::BadField:
    case DbfError::Kind::BadIndex:
    case DbfError::Kind::Misuse:
        break;
    }
    return DatasetError(error.message(), Kind::Other);
}

FieldDef fieldDefOf(const DbfField& field)
{
    FieldDef def{field.name, FieldType::Memo, field.width, field.decimals, {}};
    switch (field.type) {
    case 'C':
        def.type = FieldType::String;
        break;
    case 'N':
    case 'F':
        def.type = field.decimals == 0 ? FieldType::Integer : FieldType::Float;
        break;
    case 'L':
        def.type = FieldType::Logical;
        break;
    case 'D':
        def.type = FieldType::Date;
        break;
    default:
        break;
    }
    return def;
}

DbfDataset::DbfDataset(QObject* parent)
    : Dataset(parent)
{
    m_table.setBlankAsNull(true);
    m_table.setAfterScroll([this](DbfTable&) { emit afterScroll(); });
    m_table.setAfterPost([this](DbfTable& table) {
        emit afterPost();
        // A row changed in place is repainted by those who show it; views start over only
        // when rows came, went or moved.
        if (table.lastPostMovedRows())
            emit rowsChanged();
    });
    m_table.setFilter([this](const DbfTable&) { return acceptsRow(); });
}

DbfDataset::~DbfDataset() = default;

void DbfDataset::open(const QString& folder, const QString& tableName, DbfTable::Access access)
{
    guarded([&] { m_table.open(folder, tableName, access); });
    if (objectName().isEmpty())
        setObjectName(tableName);
    m_fields.clear();
    for (const DbfField& field : m_table.fields())
        m_fields << fieldDefOf(field);
    m_table.setFiltered(filtered());
    emit rowsChanged();
}

int DbfDataset::fieldIndex(const QString& name) const
{
    if (!m_table.isOpen() || name.contains(u'.'))
        return Dataset::fieldIndex(name);
    return m_table.fieldIndex(name);
}

void DbfDataset::close()
{
    m_table.close();
    m_fields.clear();
    emit rowsChanged();
}

void DbfDataset::setIndexName(const QString& tag)
{
    guarded([&] { m_table.setIndexName(tag); });
    emit rowsChanged();
}

void DbfDataset::first() { guarded([&] { m_table.first(); }); }
void DbfDataset::last() { guarded([&] { m_table.last(); }); }
void DbfDataset::next() { guarded([&] { m_table.next(); }); }
void DbfDataset::prior() { guarded([&] { m_table.prior(); }); }

int DbfDataset::recordCount() const
{
    if (!isOpen())
        return 0;
    return guarded([&] { return int(m_table.visibleCount()); });
}

int DbfDataset::recNo() const
{
    if (!isOpen())
        return 0;
    return guarded([&] { return int(m_table.visiblePosition()); });
}

bool DbfDataset::moveToRecNo(int position)
{
    return isOpen() && guarded([&] { return m_table.gotoPosition(position); });
}

bool DbfDataset::gotoBookmark(Bookmark mark)
{
    return guarded([&] { return m_table.gotoBookmark(mark); });
}

Dataset::State DbfDataset::state() const
{
    switch (m_table.state()) {
    case DbfTable::State::Inactive:
        return State::Inactive;
    case DbfTable::State::Browse:
        return State::Browse;
    case DbfTable::State::Edit:
        return State::Edit;
    case DbfTable::State::Insert:
        return State::Insert;
    }
    return State::Inactive;
}

void DbfDataset::append() { guarded([&] { m_table.append(); }); }
void DbfDataset::edit() { guarded([&] { m_table.edit(); }); }
void DbfDataset::post() { guarded([&] { m_table.post(); }); }
void DbfDataset::cancel() { guarded([&] { m_table.cancel(); }); }

void DbfDataset::remove()
{
    guarded([&] { m_table.remove(); });
    emit rowsChanged();
    emit afterScroll();
}

bool DbfDataset::findKey(const QVariantList& key)
{
    return guarded([&] { return m_table.findValues(key); });
}

bool DbfDataset::findNearest(const QVariantList& key)
{
    return guarded([&] { return m_table.findNearestValues(key); });
}

void DbfDataset::setRange(const QVariantList& low, const QVariantList& high)
{
    guarded([&] { m_table.setRangeValues(low, high); });
    emit rowsChanged();
}

void DbfDataset::cancelRange()
{
    guarded([&] { m_table.cancelRange(); });
    emit rowsChanged();
}

QVariant DbfDataset::fieldValue(int field) const
{
    if (!isOpen() || field < 0 || field >= fieldCount()
        || (m_table.recNo() == 0 && m_table.state() == DbfTable::State::Browse))
        return {};
    return guarded([&] { return m_table.value(field); });
}

void DbfDataset::setFieldValue(int field, const QVariant& value)
{
    guarded([&] { m_table.setValue(field, value); });
    emit valueChanged(field);
}

void DbfDataset::filterChanged()
{
    if (isOpen())
        guarded([&] { m_table.setFiltered(filtered()); });
    emit rowsChanged();
}

} // namespace vorn
