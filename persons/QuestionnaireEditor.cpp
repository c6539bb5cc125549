#include "persons/QuestionnaireEditor.h"

#include "persons/Anket_red.h"

namespace vorn {

void openQuestionnaireEditor(QWidget* host, int editMode)
{
    openEditor<TfAnket_red>(host, editMode);
}

} // namespace vorn
