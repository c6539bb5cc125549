#pragma once

#include "forms1996/FormEditor1996.h"

namespace vorn {

// The frame of the editors of the SZV-3 and SZV-4 forms of 2001–2009: the 1996–2009 frame with
// the additional tariff under the category; the form's own fields lie below the kind of
// information (top 144) and above the fill date (top 374). A category that drops part of the
// form asks first; the subdivision's sums make the type of service of the SZV-4.
class Szv2002Editor : public FormEditor1996 {
    Q_OBJECT

public:
    ~Szv2002Editor() override;

    QComboBox* Combo_doptarif;

    virtual void Combo_doptarifChange() = 0;

protected:
    Szv2002Editor(QWidget* parent, FormEditor1996Setup setup);

    // What the binding leaves of the form's own fields.
    virtual void loadOwnFields(const Dataset&) {}
    // Whether the subdivision paid contributions, by the boxes.
    virtual bool subdivisionPaid() const;

    void fillCategories() override;
    void loadFields(const Dataset& form) final;
    ServiceTypeVariant serviceVariant() const override;

    // A category that drops part of the form ("БЕЗР", "ДП", "СДП") asks the user first;
    // refused, the category is emptied.
    void confirmCategory();
};

} // namespace vorn
