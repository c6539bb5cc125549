#pragma once

namespace vorn {

class ImportLog;
class XmlDocument;

// Takes the control characters (line breaks and tabs among them) out of the texts of the
// packet's elements, as the dBase import takes them out of its fields: a name with a line
// break would reach the base and, written back, the fund. Each element cleaned is logged as a
// warning with the number of its document in the packet and its place below the document.
void dropControlCharacters(XmlDocument& packet, ImportLog& log);

} // namespace vorn
