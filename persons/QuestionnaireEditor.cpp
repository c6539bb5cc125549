#include "persons/QuestionnaireEditor.h"

#include "shell/boxes/Boxes.h"

#include <QtGlobal>

namespace vorn {

void openQuestionnaireEditor(QWidget* host, int editMode)
{
    Q_UNUSED(host);
    Q_UNUSED(editMode);
    // The questionnaire editor is not part of the program yet.
    warn(QStringLiteral("Режим в разработке"));
}

} // namespace vorn
