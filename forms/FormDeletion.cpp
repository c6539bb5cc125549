#include "forms/FormDeletion.h"

#include "foundation/context/ProgramContext.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Deletes the rows of `table` in the range of `key` whose `field` holds it, each before the
// rows that hang on it: `then` gets the row's `link` once the row is gone. Other rows of the
// range stay.
template <class Then>
void deleteRanged(Dataset& table, qint64 key, const QString& field, const QString& link, Then&& then)
{
    table.setRange({key}, {key});
    while (!table.eof()) {
        if (table.asInteger(field) != key) {
            table.next();
            continue;
        }
        const qint64 linked = table.asInteger(link);
        table.remove();
        then(linked);
    }
}

void deleteRanged(Dataset& table, qint64 key, const QString& field)
{
    deleteRanged(table, key, field, field, [](qint64) {});
}

} // namespace

FormPeriodTables::FormPeriodTables(DbfDataset& mainPeriods, DbfDataset& extraPeriods, const QString& kind)
    : FormPeriodTables(mainPeriods, extraPeriods, programContext().databasePath(), kind)
{
}

FormPeriodTables::FormPeriodTables(DbfDataset& mainPeriods, DbfDataset& extraPeriods, const QString& folder,
                                   const QString& kind)
    : m_main(mainPeriods), m_extra(extraPeriods)
{
    m_main.open(folder, kind + u"s.dbf"_s);
    m_main.setIndexName(u"num_nzap"_s);
    try {
        m_extra.open(folder, kind + u"l.dbf"_s);
        m_extra.setIndexName(u"num_nzap"_s);
    } catch (...) {
        m_main.close();
        throw;
    }
}

FormPeriodTables::~FormPeriodTables()
{
    m_extra.close();
    m_main.close();
}

void Udalit_formu(Dataset& forms, FormPeriodTables& periods)
{
    if (forms.state() != Dataset::State::Browse)
        forms.post();
    const qint64 form = forms.asInteger(u"num_doc"_s);
    // Whatever leads to rows goes before them: a stop midway leaves rows that nothing reaches,
    // never a form short of some of its periods.
    forms.remove();
    Dataset& extra = periods.extraPeriods();
    deleteRanged(periods.mainPeriods(), form, u"num_doc"_s, u"num_doc2"_s, [&](qint64 period) {
        deleteRanged(extra, period, u"num_doc2"_s);
    });
}

int deleteForms(const QString& folder, const QString& kind, const Dataset::RowFilter& selected,
                const std::function<void(int done, int total)>& progress)
{
    DbfDataset forms;
    forms.open(folder, kind + u".dbf"_s);
    DbfDataset mainPeriods;
    DbfDataset extraPeriods;
    FormPeriodTables periods(mainPeriods, extraPeriods, folder, kind);
    const int total = forms.recordCount();
    int examined = 0;
    int deleted = 0;
    for (forms.first(); !forms.eof();) {
        if (selected(forms)) {
            Udalit_formu(forms, periods);
            ++deleted;
        } else {
            forms.next();
        }
        if (progress)
            progress(++examined, total);
    }
    return deleted;
}

} // namespace vorn
