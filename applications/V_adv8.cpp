#include "applications/V_adv8.h"

#include "applications/Adv8Document.h"
#include "applications/ApplicationPackets.h"
#include "foundation/context/ProgramContext.h"
#include "platform/data/Dataset.h"
#include "platform/ini/IniFile.h"

using namespace Qt::StringLiterals;

namespace vorn {

TfV_adv8::TfV_adv8(QWidget* parent)
    : ApplicationExportWindow(parent, ApplicationKind::Adv8)
{
    setObjectName(u"fV_adv8"_s);
}

std::unique_ptr<ApplicationDocuments> TfV_adv8::documents() const
{
    // The registry office is the employer as its details stand when the run starts.
    const QString employerName = programContext().databaseIni().readString(u"Rekviz"_s, u"NAME"_s, QString());
    return std::make_unique<KeyedDocuments>(m_kind, [employerName](XmlStreamElement packet, const Dataset& record) {
        appendAdv8Document(packet, record, employerName);
    });
}

} // namespace vorn
