#pragma once

#include "platform/data/DbfDataset.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "platform/ui/WorkingWindow.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;

namespace vorn {
class BusyPanel;
class DataGrid;
class LineEdit;
class ListActions;
class MasterDetailLink;
class PersonListControls;
} // namespace vorn

// "Сведения о трудовом стаже СЗВ-К": the insured persons and, under the person at the
// cursor, that person's SZV-K records (one per kind of information), which TfSzvK_red edits.
// Records are marked, deleted one by one or marked ones of every person at once, each with
// its organisations, periods and totals, and printed.
class TfSzvK : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfSzvK(QWidget* parent);
    ~TfSzvK() override;

    vorn::DbfDataset* Dbf_spis;
    vorn::DbfDataset* Dbf_anket; // for the person editor; the list does not open it
    vorn::DbfDataset* Dbf_SzvK;  // the records of the person at the cursor
    vorn::DataGrid* DBGridEh1;   // persons
    vorn::DataGrid* DBGridEh2;   // records
    vorn::LineEdit* RzEdit1;
    QLabel* RzLabel2;
    QComboBox* RzComboBox1;
    QButtonGroup* RzRadioGroup1;
    vorn::BusyPanel* RzPanel2;

    void RzBitBtn1Click();  // "Выход"
    void RzBitBtn2Click();  // record "Добавить"
    void RzBitBtn3Click();  // record "Изменить"; Enter in the search box
    void RzBitBtn4Click();  // record "Удалить"
    void RzBitBtn5Click();  // person "Добавить"
    void RzBitBtn6Click();  // person "Изменить"
    void RzBitBtn7Click();  // "Печать"
    void RzBitBtn8Click();  // person "Удалить"
    void RzBitBtn9Click();  // "Разметить все"
    void RzBitBtn10Click(); // "Пометить все"
    void RzBitBtn11Click(); // "Удалить помеченных"
    void RzBitBtn12Click(); // "Количество анкет"

protected:
    void formShow() override;

private:
    void buildButtons(QWidget* panel);
    void openPersonEditor(int editMode);
    // Runs `change` over the records of every person, then shows the person's again on the
    // record that was current.
    void overAllRecords(const std::function<void()>& change);
    void deleteRecord(vorn::Dataset& records);

    vorn::PersonListControls* m_persons = nullptr;
    std::unique_ptr<vorn::ListActions> m_personActions;
    std::unique_ptr<vorn::ListActions> m_records;
    std::unique_ptr<vorn::MasterDetailLink> m_recordsOfPerson;
    vorn::SqlQuery AdsQ, AdsQ2, AdsQ3, AdsQ4, AdsQ5, AdsQ6;
    vorn::Report frxReport1;
};
