#pragma once

#include <QString>

namespace vorn {

// What a type of identity document (a kod_pfr of udl.dbf) asks of the questionnaire. The
// types the fund knows carry their own name, so the name box is locked for them; some have
// no first series part at all; any type given needs its issue date.
struct DocumentType {
    bool known = false;             // one of the fund's types: the name box is locked
    bool firstSeriesLocked = false; // no first series part: the box is emptied and locked
    bool firstSeriesRequired = false;
    bool secondSeriesAndNumberRequired = false;
};

// The rules of a type as the editor compares it: exactly, capitals and blanks as written.
// The empty type and types outside the fund's list ask nothing of the boxes.
DocumentType documentType(const QString& code);

} // namespace vorn
