/*
 * Lays out the part shared by the SZV-3 and SZV-4 editors and fills its category and tariff lists.
 * The rows are placed in the constructor, so a derived class adds its own fields to a finished
 * frame. loadFields() first settles the tariff and then calls loadOwnFields() for the rest, and
 * serviceVariant() takes its answer from subdivisionPaid(), so a derived class needs to override
 * just these hooks.
 */
#include "forms1996/Szv2002Editor.h"

#include "forms1996/PayerCategories.h"
#include "forms1996/ServiceType2002.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QHash>

using namespace Qt::StringLiterals;

namespace vorn {

Szv2002Editor::Szv2002Editor(QWidget* parent, FormEditor1996Setup setup)
    : FormEditor1996(parent, std::move(setup))
{
    placeYearRow();
    placeCategoryRow();
    Combo_doptarif = placeCodeRow(u"Дополнительный тариф:"_s, u"Combo_doptarif"_s, u"17,18"_s, 88,
                                  [this] { pickCategory(1); },
                                  [this] {
                                      // Selecting an item from code does not emit activated(), so
                                      // the change handler is called by hand.
                                      Combo_doptarif->setCurrentIndex(0);
                                      Combo_doptarifChange();
                                  });
    // The lambda makes a virtual call when the user picks an item, by which time the derived class
    // that implements the handler is complete.
    connectHandler(Combo_doptarif, &QComboBox::activated, this, [this] { Combo_doptarifChange(); });
    fields.bind(Combo_doptarif, u"doptarif"_s);
    placeKindRow(116);
    placePeriodsAndButtons();
    registerHandler(u"Combo_doptarifChange"_s, [this](QObject*) { Combo_doptarifChange(); });
}

Szv2002Editor::~Szv2002Editor() = default;

// A category without an entry gives an empty question and passes unasked. This only settles the
// category; the caller must then apply the field states.
void Szv2002Editor::confirmCategory()
{
    static const QHash<QString, QString> questions = {
        {u"БЕЗР"_s, u"При выборе типа сведений \"БЕЗР\"\rзаписи о начислениях и взносах\rбудут удалены.\rВы согласны?"_s},
        {u"ДП"_s, u"При выборе типа сведений \"ДП\"\rзаписи о стаже будут удалены.\rВы согласны?"_s},
        {u"СДП"_s, u"При выборе типа сведений \"СДП\"\rзаписи о начислениях\rбудут удалены.\rВы согласны?"_s}};
    const QString question = questions.value(Combo_kat_pl->currentText());
    if (!question.isEmpty() && !confirm(question))
        Combo_kat_pl->setCurrentIndex(-1);
}

// No tariff is the first item.
void Szv2002Editor::fillCategories()
{
    const GroupCategories categories = categoriesByGroup(programContext().databasePath()).value(setup().yearGroup);
    setItems(Combo_kat_pl, categories.ordinary);
    // The blank item put in front makes index 0 mean "no tariff" wherever the list is reset.
    setItems(Combo_doptarif, QStringList{QString()} + categories.additional);
    Combo_doptarif->setCurrentIndex(0);
}

// A stored tariff no longer listed shows as none.
void Szv2002Editor::loadFields(const Dataset& form)
{
    if (Combo_doptarif->currentIndex() < 0)
        Combo_doptarif->setCurrentIndex(0);
    loadOwnFields(form);
}

bool Szv2002Editor::subdivisionPaid() const
{
    // The default for forms without such sums.
    return false;
}

ServiceTypeVariant Szv2002Editor::serviceVariant() const
{
    return {.subdivisionPaid = subdivisionPaid()};
}

} // namespace vorn
