#pragma once

#include "platform/data/DbfDataset.h"
#include "platform/ui/Components.h"

#include <stdexcept>

namespace vorn {

// Opens a table of the current information base (the program context's base folder) on
// its first row, ordered by the tag, or in physical order without one. Throws DatasetError.
void openBaseTable(DbfDataset& dataset, const QString& table, const QString& tag = {});

// The next number of a kind ("num_szv6") from the counter table of the current base,
// written back at once: a number is never issued twice, and one whose document is never
// saved is lost. Throws DbfError.
qint64 nextNumber(const QString& kind);

// A dataset of the window that hosts an editor, by its component name ("Dbf_spis"), found
// without regard to case: the editor writes through it. A host without it is a fault of the
// program (std::logic_error).
template <class D = Dataset>
D& hostDataset(const QObject* host, const QString& name)
{
    auto* dataset = findComponent<D>(host, name);
    if (dataset == nullptr)
        throw std::logic_error("the host window has no dataset " + name.toStdString());
    return *dataset;
}

} // namespace vorn
