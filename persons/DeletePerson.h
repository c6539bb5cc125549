#pragma once

namespace vorn {

class BusyPanel;
class Dataset;

// "Удалить" of the person buttons: in the list of insured persons and in every list window
// that shows persons beside their documents. Asks first; on "Принять" deletes the person
// under the cursor of the window's list `persons` with all documents
// (deletePersonWithDocuments) while the window's busy panel shows, then says it is done.
// Nothing happens, and nothing is asked, when the list is empty. A failure goes on to the
// safety net with the person still listed.
void Udalit_anketu(Dataset& persons, BusyPanel& busy);

} // namespace vorn
