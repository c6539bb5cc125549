#pragma once

#include "platform/xml/XmlStreamWriter.h"

namespace vorn {

class Dataset;

// АНКЕТА_ЗЛ: the questionnaire of an insured person from the person's row of spisok.dbf with
// its row of anket.dbf, appended to the packet element after the documents before it.
void appendAdv1Document(XmlStreamElement packet, const Dataset& person);

} // namespace vorn
