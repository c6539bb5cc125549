#pragma once

#include "forms1996/ServicePeriods1996.h"
#include "forms1996/StoredPeriods.h"
#include "foundation/kit/EditorWindow.h"
#include "platform/ui/FieldBinding.h"

#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QTabWidget;

namespace vorn {

class Button;
class CodeComboBox;
class DateEdit;
struct ServiceType;
struct ServiceTypeVariant;

// What tells the editors of the 1996–2009 forms apart in their common frame.
struct FormEditor1996Setup {
    QString windowName;   // "fSzv4_red"
    QString title;        // "Введите сведения формы СЗВ-4"
    QString kind;         // stem of the header table and of its period tables: "szv4"
    QString formsDataset; // the list's dataset of the forms: "Dbf_Szv4"
    int yearGroup;        // the group of ras_per.dbf and kat_pl.dbf of the form's years
    int firstYear;        // the years the codes of the period panel must be valid in
    int lastYear;
    ServicePeriods1996::Setup::StartRule startRule = ServicePeriods1996::Setup::StartRule::InYear;
    bool coefficientShown = true; // the territorial coefficient on the period panel
};

// The frame of the editors of one SZV-1, SZV-3 or SZV-4 form of the person under the cursor
// of the list, which opens it with EditMode and DocNumber: the year, the payer category and
// the kind of information with the form's own fields and the fill date on the first page,
// the service periods on the second. The header goes into the list's forms dataset on
// "Сохранить" through `fields` with the type of service derived from the periods; the
// periods are written as soon as their panel is accepted; a new form left unsaved takes them
// away again, a stored one puts them back as they were. A form whose choices drop its periods
// (periodsDropped) deletes them with its save.
//
// The derived editor lays out the first page (firstPage()) with the place… builders in the
// order its controls take the focus, binds its fields, then calls placePeriodsAndButtons().
class FormEditor1996 : public EditorWindow {
    Q_OBJECT

public:
    ~FormEditor1996() override;

    QTabWidget* RzPageControl1;
    QLabel* Sotr = nullptr;
    QComboBox* Combo_ras_per = nullptr;
    QComboBox* Combo_kat_pl = nullptr;
    CodeComboBox* RzComboBox3 = nullptr;     // kind of information
    DateEdit* DBDateTimeEditEh1 = nullptr;   // fill date
    ServicePeriods1996* periods = nullptr;

    virtual void Rasch_vznosClick() = 0;
    virtual void Combo_kat_plChange() = 0;

    static inline const QString cancellingQuestion =
        QStringLiteral("При выборе типа сведений \"ОТМЕНЯЮЩАЯ\"\rзаписи о начислениях, взносах и\r"
                       "стаже будут удалены.\rВы согласны?");

protected:
    FormEditor1996(QWidget* parent, FormEditor1996Setup setup);

    // A code list at `top` with its pick and clear buttons, named RzRapidFireButton and the
    // two numbers of `buttons` ("19,20").
    QComboBox* placeCodeRow(const QString& caption, const QString& name, const QString& buttons, int top,
                            std::function<void()> pick, std::function<void()> clear);
    // "Расчетный период:" and "Категория плательщика:" with their pickers.
    void placeYearRow();
    void placeCategoryRow();
    // "Тип сведений:" without its items.
    void placeKindRow(int top);
    void placeFillDate(int top, int labelWidth, int left = 10);
    void placePeriodsAndButtons();
    // The category book ready to pick a category (0) or an additional tariff (1) of the years.
    void pickCategory(int pickDopTarif);

    // The category lists of the form's years, nothing chosen.
    virtual void fillCategories() = 0;
    // What the binding does not load, after it has.
    virtual void loadFields(const Dataset&) {}
    // A new form's fields besides the year, category and kind.
    virtual void presetFields() {}
    // Enables the fields the choices allow once the form is shown.
    virtual void applyFieldStates() = 0;
    // Checks of the form's own fields before the fill date, and after it.
    virtual bool checkFields() { return true; }
    virtual bool checkFieldsAfterDate() { return true; }
    // Whether the form must be the only initial one of its kind among the person's forms, and
    // whether `other` takes the same place besides the kind and the year.
    virtual bool checkedForDuplicates() const { return true; }
    virtual bool samePlace(const Dataset& other) const = 0;
    // Refuses a form that the person's other forms of the year already give the fund; checked
    // after the initial form's uniqueness and that of a correction of the kind of information.
    virtual bool checkUniqueness() { return true; }
    virtual bool periodsDropped() const = 0;
    // How the type of service is derived on the save; a form left unsaved keeps the type it has.
    virtual ServiceTypeVariant serviceVariant() const = 0;

    void formShow() override;
    void formClose() override;
    bool check() override;
    void write(RowWrites& writes) override;
    void discard() override;

    QWidget* firstPage() const { return m_firstPage; }
    Dataset& forms() const;
    qint64 person() const;
    // The list rows that stand for the person: one person's forms count whichever row holds them.
    QList<qint64> personRows() const;
    // "Расчет" on leaving an amount, when the program INI lets it ([Memory] Rasch_vznos).
    void calculateOnLeaving();
    const FormEditor1996Setup& setup() const { return m_setup; }

    // The header fields of the form; the fill date is stored by the save, never loaded.
    FieldBinding fields{this, FieldBinding::BlankNumber::Zero};

private:
    void presetNewForm();
    bool uniqueInitialForm();
    // The kind, as shown, of the person's other correction of the form's place when the form
    // corrects or cancels it.
    std::optional<QString> otherCorrection();
    ServiceType savedServiceType() const;
    void lock(bool panelOpen);

    const FormEditor1996Setup m_setup;
    // A stored form's periods as it was opened, put back when it is left unsaved.
    std::optional<StoredPeriods> m_storedPeriods;
    QWidget* m_firstPage = nullptr;
    QWidget* m_secondPage = nullptr;
    QFrame* m_frame = nullptr;
    bool m_opening = false;
    Button* RzBitBtn1 = nullptr;
    Button* RzBitBtn2 = nullptr;
};

} // namespace vorn
