#include "platform/report/ReportTemplate.h"

namespace vorn {

int Band::level() const
{
    switch (kind) {
    case Kind::MasterData:
        return 1;
    case Kind::DetailData:
        return 2;
    case Kind::SubdetailData:
        return 3;
    case Kind::Data4Level:
        return 4;
    default:
        return 0;
    }
}

const ReportObject* ReportTemplate::findMemo(const QString& name) const
{
    for (const ReportPage& page : pages) {
        for (const Band& band : page.bands) {
            for (const ReportObject& object : band.objects) {
                if (object.kind == ReportObject::Kind::Memo
                    && object.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &object;
            }
        }
    }
    return nullptr;
}

ReportObject* ReportTemplate::findMemo(const QString& name)
{
    return const_cast<ReportObject*>(std::as_const(*this).findMemo(name));
}

} // namespace vorn
