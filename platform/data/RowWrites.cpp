#include "platform/data/RowWrites.h"

namespace vorn {
namespace {

// Memo texts live outside the row and are never put back.
void restoreValues(Dataset& dataset, const QVariantList& values)
{
    for (int field = 0; field < values.size(); ++field) {
        if (dataset.fieldDef(field).type != FieldType::Memo)
            dataset.setValue(field, values.at(field));
    }
}

} // namespace

RowWrites::~RowWrites()
{
    rollback();
}

QVariantList RowWrites::valuesOf(const Dataset& dataset)
{
    QVariantList values;
    for (int field = 0; field < dataset.fieldCount(); ++field)
        values << dataset.value(field);
    return values;
}

void RowWrites::edit(Dataset& dataset)
{
    Row row{&dataset, false, false, dataset.bookmark(), valuesOf(dataset), false, 0};
    dataset.edit();
    m_rows.push_back(std::move(row));
}

void RowWrites::append(Dataset& dataset)
{
    const bool onRow = !(dataset.eof() && dataset.bof()); // counting rows would walk a table
    Row row{&dataset, true, false, onRow ? dataset.bookmark() : 0, {}, false, 0};
    dataset.append();
    m_rows.push_back(std::move(row));
}

void RowWrites::remove(Dataset& dataset)
{
    m_rows.push_back(Row{&dataset, false, true, dataset.bookmark(), valuesOf(dataset), false, 0});
}

void RowWrites::postBegun()
{
    Row& row = m_rows.back();
    if (!row.dataset || row.removed || row.posted)
        return;
    row.dataset->post();
    row.posted = true;
    row.written = row.dataset->bookmark();
}

void RowWrites::commit()
{
    try {
        for (Row& row : m_rows) {
            if (!row.dataset || row.posted)
                continue;
            if (row.removed) {
                // A row already gone needs no deleting.
                if (row.dataset->gotoBookmark(row.before))
                    row.dataset->remove();
                row.posted = true;
                continue;
            }
            row.dataset->post();
            row.posted = true;
            row.written = row.dataset->bookmark();
        }
    } catch (...) {
        rollback();
        throw;
    }
    m_rows.clear();
}

void RowWrites::rollback() noexcept
{
    while (!m_rows.empty()) {
        undo(m_rows.back());
        m_rows.pop_back();
    }
}

void RowWrites::undo(Row& row)
{
    Dataset* dataset = row.dataset;
    if (dataset == nullptr)
        return;
    try {
        if (dataset->state() == Dataset::State::Edit || dataset->state() == Dataset::State::Insert)
            dataset->cancel();
        if (row.removed) {
            if (row.posted) {
                dataset->append();
                restoreValues(*dataset, row.oldValues);
                dataset->post();
            }
            return;
        }
        if (row.posted && dataset->gotoBookmark(row.written)) {
            if (row.appended) {
                dataset->remove();
            } else {
                dataset->edit();
                restoreValues(*dataset, row.oldValues);
                dataset->post();
            }
        }
        if (row.before != 0)
            dataset->gotoBookmark(row.before);
    } catch (const std::exception&) {
        try {
            if (dataset->state() != Dataset::State::Browse)
                dataset->cancel();
        } catch (const std::exception&) {
            // The row stays as the failed post left it; nothing more can be done here.
        }
    }
}

} // namespace vorn
