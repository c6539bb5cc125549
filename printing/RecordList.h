#pragma once

#include "platform/report/UserDataset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace vorn {

// One variable of a print record: its name and how it is read.
template <class Record>
struct RecordField {
    QString name;
    std::function<QVariant(const Record&)> value;
};

template <class Record>
using RecordFields = QList<RecordField<Record>>;

// A field read straight from a member of the record.
template <class Record, class T>
RecordField<Record> memberField(QStringView name, T Record::*member)
{
    return {name.toString(), [member](const Record& record) { return QVariant::fromValue(record.*member); }};
}

// Appends the fields of a block the record holds (`block` gives it from the record), each named
// prefix + the block's name + suffix.
template <class Record, class Block, class Project>
void appendBlock(RecordFields<Record>& fields, const RecordFields<Block>& blockFields, Project block,
                 const QString& prefix = {}, const QString& suffix = {})
{
    for (const RecordField<Block>& field : blockFields) {
        fields.append({prefix + field.name + suffix, [value = field.value, block](const Record& record) {
                           return value(std::invoke(block, record));
                       }});
    }
}

// The field named so, without regard to case; nothing for a name the record lacks.
template <class Record>
std::optional<QVariant> fieldOf(const RecordFields<Record>& fields, const Record& record, const QString& name)
{
    for (const RecordField<Record>& field : fields) {
        if (name.compare(field.name, Qt::CaseInsensitive) == 0)
            return field.value(record);
    }
    return std::nullopt;
}

// A user dataset walking a list of the print window by its own position. With a test of
// belonging, it walks only the records that belong to its master's current record: First and
// Next skip forward over the others, Prior skips back and stops at the first record. A name
// the record lacks, or any name while the position lies outside the list, leaves the value
// untouched.
template <class Record>
class RecordList {
public:
    RecordList(UserDataset& dataset, const QList<Record>& records, RecordFields<Record> fields)
        : m_records(records)
        , m_fields(std::move(fields))
    {
        dataset.setCursor({.first = [this] { stepTo(0, +1); },
                           .next = [this] { stepTo(m_index + 1, +1); },
                           .prior = [this] { stepTo(m_index - 1, -1); },
                           .eof = [this] { return m_index >= m_records.size(); }});
        dataset.setValueHandler([this](const QString& name) -> std::optional<QVariant> {
            const Record* record = current();
            return record ? fieldOf(m_fields, *record, name) : std::nullopt;
        });
    }
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    void setBelonging(std::function<bool(const Record&)> belongs) { m_belongs = std::move(belongs); }

    // The record at the position; null outside the list.
    const Record* current() const
    {
        return m_index >= 0 && m_index < m_records.size() ? &m_records.at(m_index) : nullptr;
    }
    int position() const { return static_cast<int>(m_index); }

private:
    bool belongs(qsizetype index) const { return !m_belongs || m_belongs(m_records.at(index)); }

    void stepTo(qsizetype index, int direction)
    {
        m_index = std::max<qsizetype>(index, 0);
        if (direction > 0) {
            while (m_index < m_records.size() && !belongs(m_index))
                ++m_index;
        } else {
            while (m_index > 0 && m_index < m_records.size() && !belongs(m_index))
                --m_index;
        }
    }

    const QList<Record>& m_records;
    RecordFields<Record> m_fields;
    std::function<bool(const Record&)> m_belongs;
    qsizetype m_index = 0;
};

} // namespace vorn
