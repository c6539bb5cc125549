#pragma once

class QWidget;

namespace vorn {

// Opens the questionnaire editor over a list window that owns the datasets Dbf_spis and
// Dbf_anket: editMode 0 for a new person, 1 for the person under the cursor of Dbf_spis.
void openQuestionnaireEditor(QWidget* host, int editMode);

} // namespace vorn
