#pragma once

#include "platform/data/DbfDataset.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "platform/ui/WorkingWindow.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;

namespace vorn {
class BusyPanel;
class Button;
class DataGrid;
class LineEdit;
class ListActions;
class PersonList;
} // namespace vorn

// "Анкеты застрахованных лиц": the list of insured persons (spisok.dbf), in which the user
// finds a person by insurance number, name or personnel number, shows all, working or
// dismissed persons, marks, counts, prints the questionnaire ADV-1 and deletes persons with
// all their documents. The questionnaire editor works on Dbf_spis and Dbf_anket, which it
// finds on this window by name.
class TfAnket : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfAnket(QWidget* parent);
    ~TfAnket() override;

    // Search kinds, the items of RzRadioGroup1 and the orders of the list.
    enum SearchKind { BySnils = 0, ByName = 1, ByTabnum = 2 };

    vorn::DbfDataset* Dbf_spis;
    vorn::DbfDataset* Dbf_anket; // closed until the editor opens it
    vorn::DataGrid* DBGridEh1;
    vorn::LineEdit* RzEdit1;       // search text
    QLabel* RzLabel2;              // names the search kind
    QComboBox* RzComboBox1;        // filter
    QButtonGroup* RzRadioGroup1;   // search kind ("Чего изволите?")
    vorn::BusyPanel* RzPanel2;     // "Идет обработка данных..."

    void RzBitBtn1Click();  // "Выход"
    void RzBitBtn2Click();  // "Добавить"
    void RzBitBtn3Click();  // "Изменить"; Enter in the search box and a double click too
    void RzBitBtn4Click();  // "Удалить"
    void RzBitBtn11Click(); // "Удалить помеченных"
    void RzBitBtn5Click();  // "Печать"
    void RzBitBtn12Click(); // "Количество анкет"
    void RzBitBtn6Click();  // "Пометить все"
    void RzBitBtn7Click();  // "Разметить все"

protected:
    void formShow() override;

private:
    // Where the questionnaire editor opens over the list: 0 a new person, 1 the one under the
    // cursor.
    void openEditor(int editMode);

    std::unique_ptr<vorn::ListActions> m_actions;
    vorn::PersonList* m_persons = nullptr;
    vorn::SqlQuery m_printed;
    vorn::Report m_report;
};
