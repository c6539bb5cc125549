#include "forms1996/Forms1996Window.h"

#include "foundation/boxes/Boxes.h"
#include "foundation/kit/ListActions.h"

using namespace Qt::StringLiterals;

namespace vorn {

Forms1996Window::Forms1996Window(QWidget* parent, PersonFormsDescription description)
    : PersonFormsWindow(parent, std::move(description))
    , m_personActions(std::make_unique<ListActions>(*DBGridEh1, *RzPanel2))
{
    addButton(u"RzBitBtn12"_s, u"Количество анкет"_s, 5, [this] { RzBitBtn12Click(); });
}

Forms1996Window::~Forms1996Window() = default;

void Forms1996Window::RzBitBtn12Click()
{
    warn(u"Количество анкетных\rданных: %1 шт."_s.arg(m_personActions->count()));
}

} // namespace vorn
