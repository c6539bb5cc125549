#include "forms/ServiceType.h"

#include "platform/data/Dataset.h"

using namespace Qt::StringLiterals;

namespace vorn {

void takePreferentialRow(const Dataset& row, ServiceType& type, PreferentialGrants grants)
{
    if (!row.asString(u"us_tr"_s).isEmpty())
        type.Tip_stag = 1;
    if (const QString code = row.asString(u"ter_us"_s); !code.isEmpty()) {
        type.Ter_us = code;
        if (grants.territorial)
            type.Tip_stag = 1;
    }
    if (const QString code = row.asString(u"its_ds"_s); !code.isEmpty()) {
        type.Its_ds = code;
        if (grants.calculatedService)
            type.Tip_stag = 1;
    }
    if (const QString code = row.asString(u"v_let"_s); !code.isEmpty()) {
        type.V_let = code;
        type.Tip_stag = 1;
    }
    if (const double koef = row.asFloat(u"koef"_s); koef != 0) {
        type.Koef = koef;
        type.Tip_stag = 1;
    }
}

void storeServiceType(Dataset& header, const ServiceType& type)
{
    header.setValue(u"tip_szv"_s, double(type.Tip_szv));
    header.setValue(u"ter_us"_s, type.Ter_us);
    header.setValue(u"koef"_s, type.Koef);
    header.setValue(u"tip_stag"_s, double(type.Tip_stag));
    header.setValue(u"its_ds"_s, type.Its_ds);
    header.setValue(u"v_let"_s, type.V_let);
}

} // namespace vorn
