#pragma once

#include "platform/xml/XmlStreamWriter.h"

namespace vorn {

class Dataset;

// СВЕДЕНИЯ_О_СМЕРТИ: a record of the death of an insured person from its row of adv8.dbf.
void appendAdv8Document(XmlStreamElement packet, const Dataset& record, const QString& employerName);

} // namespace vorn
