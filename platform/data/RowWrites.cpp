#include "platform/data/RowWrites.h"

namespace vorn {

RowWrites::~RowWrites()
{
    rollback();
}

void RowWrites::edit(Dataset& dataset)
{
    Row row{&dataset, false, dataset.bookmark(), {}, false, 0};
    for (int field = 0; field < dataset.fieldCount(); ++field)
        row.oldValues << dataset.value(field);
    dataset.edit();
    m_rows.push_back(std::move(row));
}

void RowWrites::append(Dataset& dataset)
{
    const bool onRow = !(dataset.eof() && dataset.bof()); // counting rows would walk a table
    Row row{&dataset, true, onRow ? dataset.bookmark() : 0, {}, false, 0};
    dataset.append();
    m_rows.push_back(std::move(row));
}

void RowWrites::commit()
{
    try {
        for (Row& row : m_rows) {
            if (!row.dataset)
                continue;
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
        if (row.posted && dataset->gotoBookmark(row.written)) {
            if (row.appended) {
                dataset->remove();
            } else {
                dataset->edit();
                for (int field = 0; field < row.oldValues.size(); ++field) {
                    if (dataset->fieldDef(field).type != FieldType::Memo)
                        dataset->setValue(field, row.oldValues.at(field));
                }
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
