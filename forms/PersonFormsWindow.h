#pragma once

#include "foundation/kit/EditorWindow.h"
#include "platform/data/DbfDataset.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/WorkingWindow.h"

#include <QList>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;

namespace vorn {

class BusyPanel;
class Button;
class DataGrid;
class LineEdit;
class ListActions;
class MasterDetailLink;
class PersonListControls;

// What tells the list windows of the form kinds apart.
struct PersonFormsDescription {
    QString windowName;   // object name of the window: "fSzv6"
    QString title;        // the title label: "Индивидуальные сведения СЗВ-6"
    QString kind;         // stem of the header table and of its period tables "s" and "l": "szv6"
    QString formsDataset; // component name of the forms dataset, the editor's way in: "Dbf_Szv6"
    QString counter;      // field of num.dbf that numbers the forms: "num_Szv6"
    QString formName;     // in the completion messages: "СЗВ-6"
    int yearGroup = 0;    // the group of ras_per.dbf whose years the year filter offers
    QList<GridColumn> formColumns;
};

// A list window of insured persons beside their forms of one kind: the persons grid with its
// search, order and filter; the forms of the person under the cursor, of every year or of the
// one the year filter names; the person buttons hosting the questionnaire editor and the
// person deletion; a form added, edited, deleted with its periods or printed; marks over the
// forms of every person and the deletion of the marked ones.
//
// Invariant: the forms dataset is ranged to the current person (the number 0 when there is
// none) and the chosen year, except inside the walks over the whole table of the marks and
// of "Удалить помеченных", which put the range back.
//
// A window of a kind describes it in a PersonFormsDescription, adds its own buttons (addButton) and
// prints its form (printCurrentForm, through printForm). The questionnaire editor and the form editor find the
// window's datasets Dbf_spis, Dbf_anket and the forms dataset by these names.
class PersonFormsWindow : public WorkingWindow {
    Q_OBJECT

public:
    ~PersonFormsWindow() override;

    static inline const QString allYears = QStringLiteral("Все");

    DbfDataset* Dbf_spis;
    DbfDataset* Dbf_anket;         // closed until the questionnaire editor opens it
    DbfDataset* const formsTable;  // named as the kind says (Dbf_szv6, Dbf_spv): editors find it by name
    DbfDataset* Dbf_s;             // main periods, open while forms are deleted
    DbfDataset* Dbf_l;             // preferential periods, likewise
    DataGrid* DBGridEh1;           // persons
    DataGrid* DBGridEh2;           // forms
    LineEdit* RzEdit1;             // search text
    QLabel* RzLabel2;              // names the search kind
    QButtonGroup* RzRadioGroup1;   // search kind ("Чего изволите?")
    QComboBox* RzComboBox1;        // person filter
    QComboBox* RzComboBox2;        // year filter
    BusyPanel* RzPanel2;           // "Идет обработка данных..."

    void RzBitBtn1Click();  // "Выход"
    void RzBitBtn5Click();  // "Добавить" of the persons
    void RzBitBtn6Click();  // "Изменить" of the persons; a double click on a person too
    void RzBitBtn8Click();  // "Удалить" of the persons, with all their documents
    void RzBitBtn10Click(); // "Пометить все"
    void RzBitBtn9Click();  // "Разметить все"
    void RzBitBtn2Click();  // "Добавить" of the forms
    void RzBitBtn3Click();  // "Изменить" of the forms; a double click on a form and Enter in the search
    void RzBitBtn4Click();  // "Удалить" of the forms
    void RzBitBtn11Click(); // "Удалить помеченных"
    void RzBitBtn7Click();  // "Печать"
    void RzComboBox2Change();

protected:
    PersonFormsWindow(QWidget* parent, PersonFormsDescription description);

    void formShow() override;

    // The frame that holds the window's controls.
    QFrame* frame() const { return m_frame; }
    // A button of the left column at the place of `row` (0 at the top), running the handler
    // under the safety net.
    Button* addButton(const QString& name, const QString& caption, int row, std::function<void()> handler);

    // The form editor over this window: 0 a new form numbered docNumber, 1 the current form.
    // Null while there is none; the form buttons "Добавить" and "Изменить" stay disabled.
    using FormEditor = std::function<void(PersonFormsWindow& host, int editMode, qint64 docNumber)>;
    void setFormEditor(FormEditor editor);
    // The editor E of the kind's forms, opened over this window.
    template <class E>
    void setFormEditor()
    {
        setFormEditor([](PersonFormsWindow& host, int editMode, qint64 docNumber) {
            openEditor<E>(&host, editMode, docNumber);
        });
    }

    // "Печать" of the current form, of which there is one: printForm with the kind's template.
    virtual void printCurrentForm() = 0;
    // Prints the current form through the template: the form with its person and
    // questionnaire as frxDBDataset1, its main periods as frxDBDataset2 and, withPreferential,
    // the preferential periods of each main period as frxDBDataset4; then `fillMemos` fills the
    // memos, by default those of the signers and the employer from [Rekviz], and the "1" of
    // memo59 when positions are printed.
    void printForm(const QString& templateName, bool withPreferential,
                   const std::function<void(Report&)>& fillMemos = {});

    const PersonFormsDescription& description() const { return m_description; }

private:
    void applyFormsRange();
    // Walks every form of every person, the grid held, then ranges again on the form it left.
    void overWholeTable(const std::function<void()>& walk);

    PersonFormsDescription m_description;
    QFrame* m_frame;
    FormEditor m_formEditor;
    std::unique_ptr<ListActions> m_actions;
    PersonListControls* m_persons = nullptr;
    std::unique_ptr<MasterDetailLink> m_formsOfPerson;
    SqlQuery AdsQ;  // the form
    SqlQuery AdsQ2; // its main periods
    SqlQuery AdsQ3; // their preferential periods
    Report m_report;
};

} // namespace vorn
