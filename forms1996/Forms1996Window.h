#pragma once

#include "forms/PersonFormsWindow.h"

#include <memory>

namespace vorn {

class ListActions;

// The list windows of the forms of 1996–2009 (SZV-1, SZV-3, SZV-4): the list of persons and
// forms with the count of the persons that the person filter shows.
class Forms1996Window : public PersonFormsWindow {
    Q_OBJECT

public:
    ~Forms1996Window() override;

    void RzBitBtn12Click(); // "Количество анкет"

protected:
    Forms1996Window(QWidget* parent, PersonFormsDescription description);

private:
    std::unique_ptr<ListActions> m_personActions;
};

} // namespace vorn
