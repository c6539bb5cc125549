#pragma once

#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "platform/ui/WorkingWindow.h"

#include <memory>

class QButtonGroup;
class QLabel;

namespace vorn {

class BusyPanel;
class DataGrid;
class DbfDataset;
class LineEdit;
class ListActions;
class ListSearch;

// The records of the death of insured persons (adv8.dbf), searched by insurance number or
// name; records added and edited in TfAdv8_red, deleted one by one or all the marked ones,
// marked, counted and printed.
class TfAdv8 : public WorkingWindow {
    Q_OBJECT

public:
    explicit TfAdv8(QWidget* parent);
    ~TfAdv8() override;

    // The items of RzRadioGroup1, the orders of the grid.
    enum SearchKind { BySnils = 0, ByName = 1 };

    DbfDataset* Dbf_adv8; // the editor's way in
    DataGrid* DBGridEh1;
    LineEdit* RzEdit1;
    QLabel* RzLabel2;
    QButtonGroup* RzRadioGroup1;
    BusyPanel* RzPanel2;

    void RzBitBtn1Click();  // "Выход"
    void RzBitBtn2Click();  // "Добавить"
    void RzBitBtn3Click();  // "Изменить"; a double click and Enter in the search
    void RzBitBtn4Click();  // "Удалить"
    void RzBitBtn11Click(); // "Удалить помеченных"
    void RzBitBtn6Click();  // "Пометить все"
    void RzBitBtn7Click();  // "Разметить все"
    void RzBitBtn12Click(); // "Количество форм"
    void RzBitBtn5Click();  // "Печать"

protected:
    void formShow() override;

private:
    void postPending();

    ListSearch* m_search = nullptr;
    std::unique_ptr<ListActions> m_actions;
    SqlQuery AdsQ;
    Report m_report;
};

} // namespace vorn
