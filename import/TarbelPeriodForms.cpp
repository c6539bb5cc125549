/*
 * Joins the form table and the period writer for loaders whose forms carry service periods. A
 * derived loader must have the row of m_forms in editing with num_doc set before it calls
 * writePeriodsAndPost, because the periods are written under that number.
 */
#include "import/TarbelForms.h"

#include "import/TarbelServicePeriods.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Indexes into the list files() returns; source() and the Workers argument of the base constructor
// depend on the same order.
enum File { Forms, Mains, Extras, Workers, Positions };

} // namespace

TarbelPeriodFormLoader::TarbelPeriodFormLoader(const TarbelRun& run, TarbelFileNeed forms, QString kind)
    : TarbelFormLoader(run, files(std::move(forms)), Workers, u"Не найдены анкетные данные"_s)
    , m_kind(std::move(kind))
{
}

TarbelPeriodFormLoader::~TarbelPeriodFormLoader() = default;

QList<TarbelFileNeed> TarbelPeriodFormLoader::files(TarbelFileNeed forms)
{
    return {std::move(forms), tarbelMainPeriodsFile(), tarbelExtraPeriodsFile(), tarbelWorkersFile(),
            tarbelPositionsFile()};
}

void TarbelPeriodFormLoader::open(const QString& folder)
{
    m_forms.open(folder, m_kind + u".dbf"_s);
    m_forms.setIndexName(u"num_period"_s);
    m_periods =
        std::make_unique<TarbelServicePeriods>(source(Mains), source(Extras), source(Positions), folder, m_kind);
}

QList<DbfTable*> TarbelPeriodFormLoader::writtenTables()
{
    return QList<DbfTable*>{&m_forms} + m_periods->tables();
}

// The form is posted only after its periods, since writing them also sets header fields in the
// same row.
void TarbelPeriodFormLoader::writePeriodsAndPost(const ClarionDataSet& record, qint64 year)
{
    m_periods->write(m_forms, m_forms.value(u"num_doc").toLongLong(), tarbelWholeNumber(record.value(u"tab_num"_s)),
                     year, writer());
    m_forms.post();
}

} // namespace vorn
