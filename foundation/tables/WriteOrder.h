#pragma once

#include <QStringView>

namespace vorn {

// Where a table's rows stand when a batch writes several tables one after the other: a run
// stopped between two of them must leave nothing that misleads. Invariant kept by every
// batched writer: what issues numbers goes first, so that a number is on disk before any row
// that uses it (numbers may be wasted, never issued twice). That is the counters of num.dbf,
// and the tables whose next number is their highest plus one: reference books (kod), the
// SZV-K organisations (num_org), the main period rows (num_doc2), each before the rows that
// refer to those numbers. Then every other row before the row through which it is found:
// details before their document, a person's documents and questionnaire before the list
// row, which goes last. A document's rows stopped half-way are then unreachable and are
// written anew by the next run.
// Lower goes first; tables of one rank keep the order they were given in.
int writeRank(QStringView tableFileName);

} // namespace vorn
