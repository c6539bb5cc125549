#pragma once

#include "platform/dbf/DbfTable.h"
#include "refbooks/KladrImport.h"
#include "tests/support/refbooks/KladrSources.h"
#include "tests/support/shell/TestBase.h"

#include <QDir>
#include <QStringList>

namespace vorn::testing {

// "name|code|ind" of every row of an address table, in the order of its code.
inline QStringList kladrRows(const QString& kladrFolder, const QString& table)
{
    DbfTable t;
    t.open(kladrFolder, table);
    t.setIndexName(QStringLiteral("code"));
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << t.value(u"name").toString() + u'|' + t.value(u"code").toString() + u'|' + t.value(u"ind").toString();
    return rows;
}

// The sample classifier loaded into a base's address tables for the given regions.
inline void importSample(const TestBase& base, const KladrRegions& regions)
{
    const QString source = QDir(base.programPath()).filePath(QStringLiteral("kladr-source"));
    QDir().mkpath(source);
    writeSampleKladr(source);
    KladrImport import(source, KladrCodepage::Ascii);
    {
        DbfTable region;
        region.open(base.kladrPath(), QStringLiteral("region.dbf"), DbfTable::Access::Exclusive);
        import.loadRegions(region);
    }
    KladrTargets targets(base.kladrPath());
    import.loadPlaces(regions, targets);
    import.loadStreets(regions, targets.street);
}

} // namespace vorn::testing
