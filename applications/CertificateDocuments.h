#pragma once

#include "platform/xml/XmlStreamWriter.h"

namespace vorn {

class Dataset;

// ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ: an ADV-2 application from its row of the ADV-2 export's selection.
void appendAdv2Document(XmlStreamElement packet, const Dataset& application);
// ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ: an ADV-3 application from its row of the ADV-3 export's selection.
void appendAdv3Document(XmlStreamElement packet, const Dataset& application);

} // namespace vorn
