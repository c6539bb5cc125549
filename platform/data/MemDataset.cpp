#include "platform/data/MemDataset.h"

#include "platform/text/Codepage.h"

#include <algorithm>

namespace vorn {

int compareValues(const QVariant& a, const QVariant& b)
{
    const bool nullA = a.isNull() || !a.isValid();
    const bool nullB = b.isNull() || !b.isValid();
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    const auto typeA = a.typeId();
    const auto typeB = b.typeId();
    if (typeA == QMetaType::QString || typeB == QMetaType::QString)
        return compareAnsi(a.toString(), b.toString());
    if (typeA == QMetaType::QDate || typeB == QMetaType::QDate) {
        const qint64 x = a.toDate().toJulianDay();
        const qint64 y = b.toDate().toJulianDay();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    if (typeA == QMetaType::Double || typeB == QMetaType::Double) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    const qint64 x = a.toLongLong();
    const qint64 y = b.toLongLong();
    return x == y ? 0 : (x < y ? -1 : 1);
}

MemDataset::MemDataset(QList<FieldDef> fields, QObject* parent)
    : Dataset(parent)
    , m_fields(std::move(fields))
{
}

void MemDataset::reset(QList<FieldDef> fields, std::vector<QVariantList> rows)
{
    m_fields = std::move(fields);
    m_fieldIndexes.clear();
    m_index.clear();
    m_hasRange = false;
    setRows(std::move(rows));
}

int MemDataset::fieldIndex(const QString& name) const
{
    const auto found = m_fieldIndexes.constFind(name);
    if (found != m_fieldIndexes.cend())
        return *found;
    const int index = Dataset::fieldIndex(name);
    m_fieldIndexes.insert(name, index);
    return index;
}

void MemDataset::setRows(std::vector<QVariantList> rows)
{
    m_state = State::Browse;
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (QVariantList& values : rows) {
        values.resize(m_fields.size());
        m_rows.push_back(Row{std::move(values), false});
    }
    rebuildView(-1);
    emit rowsChanged();
    first();
}

void MemDataset::addRow(QVariantList row)
{
    const int id = currentRowId();
    row.resize(m_fields.size());
    m_rows.push_back(Row{std::move(row), false});
    rebuildView(id);
    emit rowsChanged();
}

void MemDataset::clear()
{
    setRows({});
}

void MemDataset::setIndexFields(const QStringList& fields)
{
    std::vector<int> index;
    for (const QString& name : fields)
        index.push_back(requireField(name));
    m_index = std::move(index);
    rebuildView(currentRowId());
    emit rowsChanged();
}

QStringList MemDataset::indexFields() const
{
    QStringList names;
    for (int i : m_index)
        names << m_fields.at(i).name;
    return names;
}

int MemDataset::currentRowId() const
{
    return m_pos >= 0 && m_pos < static_cast<qsizetype>(m_view.size()) ? m_view[m_pos] : -1;
}

int MemDataset::compareKey(int rowId, const QVariantList& key) const
{
    const QVariantList& values = m_rows[rowId].values;
    const qsizetype n = std::min<qsizetype>(key.size(), static_cast<qsizetype>(m_index.size()));
    for (qsizetype i = 0; i < n; ++i) {
        const int c = compareValues(values[m_index[i]], key[i]);
        if (c != 0)
            return c;
    }
    return 0;
}

bool MemDataset::inRange(int rowId) const
{
    return !m_hasRange || (compareKey(rowId, m_low) >= 0 && compareKey(rowId, m_high) <= 0);
}

bool MemDataset::passesFilter(int rowId)
{
    if (!filtered())
        return true;
    m_probeRow = rowId;
    const bool accepted = acceptsRow();
    m_probeRow = -1;
    return accepted;
}

void MemDataset::rebuildView(int keepRowId)
{
    m_view.clear();
    for (int id = 0; id < static_cast<int>(m_rows.size()); ++id) {
        if (!m_rows[id].deleted && inRange(id) && passesFilter(id))
            m_view.push_back(id);
    }
    if (!m_index.empty()) {
        std::stable_sort(m_view.begin(), m_view.end(), [this](int a, int b) {
            for (int field : m_index) {
                const int c = compareValues(m_rows[a].values[field], m_rows[b].values[field]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    const auto it = std::find(m_view.begin(), m_view.end(), keepRowId);
    m_pos = it == m_view.end() ? (m_view.empty() ? -1 : 0) : it - m_view.begin();
    m_eof = m_bof = m_view.empty();
}

void MemDataset::moveTo(qsizetype position)
{
    requireBrowse();
    const int before = currentRowId();
    m_pos = m_view.empty() ? -1 : std::clamp<qsizetype>(position, 0, static_cast<qsizetype>(m_view.size()) - 1);
    m_eof = m_bof = m_view.empty();
    if (currentRowId() != before)
        emit afterScroll();
}

void MemDataset::first()
{
    moveTo(0);
}

void MemDataset::last()
{
    moveTo(static_cast<qsizetype>(m_view.size()) - 1);
}

void MemDataset::next()
{
    if (m_view.empty() || m_pos + 1 >= static_cast<qsizetype>(m_view.size())) {
        m_eof = true;
        return;
    }
    moveTo(m_pos + 1);
}

void MemDataset::prior()
{
    if (m_view.empty() || m_pos <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_pos - 1);
}

int MemDataset::recNo() const
{
    return m_view.empty() ? 0 : static_cast<int>(m_pos + 1);
}

bool MemDataset::moveToRecNo(int position)
{
    if (position < 1 || position > recordCount())
        return false;
    moveTo(position - 1);
    return true;
}

Dataset::Bookmark MemDataset::bookmark() const
{
    return currentRowId();
}

bool MemDataset::gotoBookmark(Bookmark mark)
{
    // Rows in insertion order, none hidden, sit at their own position: no search.
    if (mark >= 0 && std::size_t(mark) < m_view.size() && m_view[std::size_t(mark)] == int(mark)) {
        moveTo(qsizetype(mark));
        return true;
    }
    const auto it = std::find(m_view.begin(), m_view.end(), static_cast<int>(mark));
    if (it == m_view.end())
        return false;
    moveTo(it - m_view.begin());
    return true;
}

QVariant MemDataset::fieldValue(int field) const
{
    if (field < 0 || field >= fieldCount())
        return {};
    if (m_probeRow >= 0)
        return m_rows[m_probeRow].values.value(field);
    if (m_state != State::Browse)
        return m_buffer.value(field);
    const int id = currentRowId();
    return id < 0 ? QVariant() : m_rows[id].values.value(field);
}

void MemDataset::requireEditable() const
{
    if (m_readOnly)
        throw DatasetError(QStringLiteral("Набор данных %1 доступен только для чтения.").arg(objectName()));
}

void MemDataset::requireBrowse() const
{
    if (m_state != State::Browse)
        throw DatasetError(QStringLiteral("Набор данных %1 находится в режиме редактирования.").arg(objectName()));
}

QVariant MemDataset::normalized(int field, const QVariant& value) const
{
    if (value.isNull())
        return m_fields.at(field).type == FieldType::String ? QVariant(QString()) : QVariant();
    switch (m_fields.at(field).type) {
    case FieldType::String: {
        QString text = value.toString();
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    }
    case FieldType::Integer:
        return value.toLongLong();
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Logical:
        return value.toBool();
    case FieldType::Date:
        return value.toDate();
    case FieldType::Memo:
        return value;
    }
    return value;
}

void MemDataset::append()
{
    requireEditable();
    requireBrowse();
    m_buffer = QVariantList(m_fields.size());
    for (int i = 0; i < fieldCount(); ++i)
        m_buffer[i] = normalized(i, QVariant());
    m_state = State::Insert;
}

void MemDataset::edit()
{
    requireEditable();
    requireBrowse();
    const int id = currentRowId();
    if (id < 0)
        throw DatasetError(QStringLiteral("Набор данных %1 пуст: изменять нечего.").arg(objectName()));
    m_buffer = m_rows[id].values;
    m_state = State::Edit;
}

void MemDataset::setFieldValue(int field, const QVariant& value)
{
    if (m_state == State::Browse)
        throw DatasetError(QStringLiteral("Набор данных %1 не в режиме редактирования.").arg(objectName()));
    if (field < 0 || field >= fieldCount())
        throw DatasetError(QStringLiteral("В наборе данных %1 нет поля номер %2.").arg(objectName()).arg(field));
    m_buffer[field] = normalized(field, value);
    emit valueChanged(field);
}

void MemDataset::post()
{
    if (m_state == State::Browse)
        return;
    int id = currentRowId();
    const bool inserting = m_state == State::Insert;
    if (inserting) {
        m_rows.push_back(Row{m_buffer, false});
        id = static_cast<int>(m_rows.size()) - 1;
    } else {
        m_rows[id].values = m_buffer;
    }
    m_state = State::Browse;
    m_buffer.clear();
    const std::vector<int> before = inserting ? std::vector<int>() : m_view;
    rebuildView(id);
    // A row changed in place is repainted by those who show it; views start over only when
    // rows came, went or moved.
    if (inserting || m_view != before)
        emit rowsChanged();
    emit afterPost();
}

void MemDataset::cancel()
{
    m_state = State::Browse;
    m_buffer.clear();
}

void MemDataset::remove()
{
    requireEditable();
    requireBrowse();
    const int id = currentRowId();
    if (id < 0)
        return;
    const qsizetype position = m_pos;
    m_rows[id].deleted = true;
    rebuildView(-1);
    m_pos = m_view.empty() ? -1 : std::min(position, static_cast<qsizetype>(m_view.size()) - 1);
    emit rowsChanged();
    emit afterScroll();
}

bool MemDataset::findKey(const QVariantList& key)
{
    if (m_index.empty())
        return Dataset::findKey(key);
    const auto it = std::partition_point(m_view.begin(), m_view.end(),
                                         [&](int id) { return compareKey(id, key) < 0; });
    if (it == m_view.end() || compareKey(*it, key) != 0)
        return false;
    moveTo(it - m_view.begin());
    return true;
}

bool MemDataset::findNearest(const QVariantList& key)
{
    if (m_index.empty())
        return Dataset::findNearest(key);
    const auto it = std::partition_point(m_view.begin(), m_view.end(),
                                         [&](int id) { return compareKey(id, key) < 0; });
    if (it == m_view.end()) {
        last();
        m_eof = true;
        return false;
    }
    moveTo(it - m_view.begin());
    return true;
}

void MemDataset::setRange(const QVariantList& low, const QVariantList& high)
{
    if (m_index.empty())
        Dataset::setRange(low, high);
    m_hasRange = true;
    m_low = low;
    m_high = high;
    rebuildView(-1);
    emit rowsChanged();
    emit afterScroll();
}

void MemDataset::cancelRange()
{
    if (!m_hasRange)
        return;
    m_hasRange = false;
    rebuildView(currentRowId());
    emit rowsChanged();
}

void MemDataset::filterChanged()
{
    rebuildView(currentRowId());
    emit rowsChanged();
}

} // namespace vorn
