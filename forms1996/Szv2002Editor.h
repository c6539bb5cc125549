#pragma once

#include "forms1996/ServicePeriods1996.h"
#include "foundation/kit/EditorWindow.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QTabWidget;

namespace vorn {

class CodeComboBox;
class DateEdit;
struct ServiceType;

// What tells the editors of the SZV-4 and SZV-3 forms apart in their common frame.
struct Szv2002EditorSpec {
    QString windowName;   // "fSzv4_red"
    QString title;        // "Введите сведения формы СЗВ-4"
    QString kind;         // stem of the header table and of its period tables: "szv4"
    QString formsDataset; // the list's dataset of the forms: "Dbf_Szv4"
    int yearGroup;        // the group of ras_per.dbf and kat_pl.dbf of the form's years
    int firstYear;        // the years the codes of the period panel must be valid in
    int lastYear;
    ServicePeriods1996::Setup::StartRule startRule;
    bool coefficientShown; // the territorial coefficient on the period panel
};

// The frame of the editors of one SZV-4 or SZV-3 form of the person under the cursor of the
// list, which opens it with EditMode and DocNumber: the year, the payer category and the
// additional tariff with their pickers, the kind of information and the fill date on the
// first page, the service periods on the second. The header goes into the list's forms
// dataset on "Сохранить" with the type of service derived from the periods; the periods are
// written as soon as their panel is accepted, and a new form left unsaved takes them away
// again. A form whose choices drop its periods (periodsDropped) shows none and deletes them
// with its save; left unsaved, it keeps them.
class Szv2002Editor : public EditorWindow {
    Q_OBJECT

public:
    ~Szv2002Editor() override;

    QTabWidget* RzPageControl1;
    QLabel* Sotr;
    QComboBox* Combo_ras_per;
    QComboBox* Combo_kat_pl;
    QComboBox* Combo_doptarif;
    CodeComboBox* RzComboBox3; // kind of information
    DateEdit* DBDateTimeEditEh1; // fill date
    ServicePeriods1996* periods;

    virtual void Rasch_vznosClick() = 0;
    virtual void Combo_kat_plChange() = 0;
    virtual void Combo_doptarifChange() = 0;

protected:
    Szv2002Editor(QWidget* parent, Szv2002EditorSpec spec);

    virtual void loadFields(const Dataset& form) = 0;
    virtual void presetFields() {}
    // Enables the fields the choices allow; a field disabled holds 0.
    virtual void applyFieldStates() = 0;
    // Checks of the form's own fields, after those of the kind of information.
    virtual bool checkFields() { return true; }
    // Whether the form must be the only one of its kind among the person's forms, and
    // whether `other` takes the same place besides the kind and the year.
    virtual bool checkedForDuplicates() const = 0;
    virtual bool samePlace(const Dataset& other) const = 0;
    // The header fields besides the keys, the fill date and the type of service.
    virtual void writeFields(Dataset& form) = 0;
    virtual bool periodsDropped() const = 0;
    // Whether the subdivision paid contributions: by the boxes, or as stored.
    virtual bool subdivisionPaid(bool byBoxes) const;

    void formShow() override;
    void formClose() override;
    bool check() override;
    void write(RowWrites& writes) override;
    void discard() override;

    // Where the form's own fields lie: below the kind of information (top 144) and above
    // the fill date (top 430).
    QWidget* firstPage() const { return m_firstPage; }
    Dataset& forms() const;
    qint64 person() const;
    // A category that drops part of the form ("БЕЗР", "ДП", "СДП") asks the user first;
    // refused, the category is emptied.
    void confirmCategory();
    static inline const QString cancellingQuestion =
        QStringLiteral("При выборе типа сведений \"ОТМЕНЯЮЩАЯ\"\rзаписи о начислениях, взносах и\r"
                       "стаже будут удалены.\rВы согласны?");
    // "Расчет" on leaving an amount, when the program INI lets it ([Memory] Rasch_vznos).
    void calculateOnLeaving();
    bool opening() const { return m_opening; }
    const Szv2002EditorSpec& spec() const { return m_spec; }

private:
    void buildHeader(QWidget* page);
    void buildPeriodsPage(QWidget* page);
    void pickCategory(int pickDopTarif);
    void fillLists();
    void presetNewForm();
    bool uniqueInitialForm();
    ServiceType serviceType(bool onSave) const;
    void lock(bool panelOpen);

    const Szv2002EditorSpec m_spec;
    QWidget* m_firstPage = nullptr;
    bool m_opening = false;
    QWidget* RzBitBtn1 = nullptr;
    QWidget* RzBitBtn2 = nullptr;
};

} // namespace vorn
