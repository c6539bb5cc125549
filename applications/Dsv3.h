#pragma once

#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "platform/ui/WorkingWindow.h"

#include <memory>

class QFrame;
class QPushButton;

namespace vorn {

class BusyPanel;
class DataGrid;
class DbfDataset;
class ListActions;
class RegisterDetails;

// "Реестр застрахованных лиц": the DSV-3 registers of additional contributions, ordered by
// date, sum or payment order; added and changed in the register editor TfDsv3zl, which works
// on the window's Dbf_dsv3 and Dbf_dsv3zl; copied under new payment details, deleted with
// their person rows, marked and printed.
//
// Dbf_dsv3zl is closed but while a walk or the editor uses it; its filter takes the rows of
// the register under the cursor and is on only while the editor switches it on.
class TfDsv3 : public WorkingWindow {
    Q_OBJECT

public:
    explicit TfDsv3(QWidget* parent);
    ~TfDsv3() override;

    int EditMode = 0; // what the editor does: 0 add, 1 edit the current register

    DbfDataset* Dbf_dsv3;
    DbfDataset* Dbf_dsv3zl;
    DataGrid* DBGridEh1;
    BusyPanel* RzPanel2;
    QFrame* RzPanel3; // the copy panel

    void RzBitBtn1Click();  // "Выход"
    void RzBitBtn2Click();  // "Добавить"
    void RzBitBtn3Click();  // "Изменить"; a double click on the grid
    void RzBitBtn4Click();  // "Удалить"
    void RzBitBtn11Click(); // "Удалить помеченных"
    void RzBitBtn7Click();  // "Печать"
    void RzBitBtn5Click();  // "Пометить все"
    void RzBitBtn6Click();  // "Разметить все"
    void RzBitBtn8Click();  // "Копирование реестра"
    void RzBitBtn9Click();  // "Сохранить" of the copy panel
    void RzBitBtn10Click(); // "Отменить" of the copy panel

protected:
    void formShow() override;

private:
    void orderBy(int column);
    void openEditor(int editMode);
    void setBrowsing(bool on);
    // The person rows of the current register deleted, then the register itself.
    void deleteRegister();
    // Tells the user when the list holds no register to copy.
    bool hasRegisterToCopy() const;
    // False, with nothing written and no number taken, when there is no register to copy.
    bool copyRegister();

    std::unique_ptr<RegisterDetails> m_copy;
    QList<QWidget*> m_listControls;
    std::unique_ptr<ListActions> m_actions;
    SqlQuery AdsQ;
    Report frxReport1;
};

} // namespace vorn
