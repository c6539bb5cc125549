#pragma once

#include "summary1996/Adv11Sheet.h"
#include "platform/ui/WorkingWindow.h"

#include <QList>
#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QTableWidget;

namespace vorn {

class BusyPanel;
class IniFile;
struct Adv11Composed;
struct Adv11SheetUpdate;
struct LastSzv4Export;
class Button;
class CodeComboBox;
class DataGrid;
class DateEdit;
class MemDataset;
class NumberEdit;

// "Сводная ведомость АДВ-11": the sheet of one year of adv11.dbf. Nothing can be done, not even
// leaving, until a year is accepted in the period panel. The summary grid shows the totals of
// the four kinds; the detail panels edit the start debts, payments and end debts row by row,
// the accrued panel the header's amounts; the carry-overs, the composition from the last SZV-4
// export, the header save, the deletion of the sheet and its print work on the same table.
class TfAdv11 : public WorkingWindow {
    Q_OBJECT

public:
    explicit TfAdv11(QWidget* parent);
    ~TfAdv11() override;

    void RzBitBtn10Click(); // "Принять" of the period panel
    void RzBitBtn2Click();  // "Сформировать ведомость"
    void RzBitBtn4Click();  // "Начислено"
    void RzBitBtn11Click(); // "Сохранить" of the accrued panel
    void RzBitBtn12Click(); // "Отмена" of the accrued panel
    void openDetails(Adv11Kind kind); // "На начало", "Уплачено", "На конец"
    void RzBitBtn13Click(); // "Добавить" of the detail list
    void RzBitBtn14Click(); // "Изменить"
    void RzBitBtn15Click(); // "Удалить"
    void RzBitBtn16Click(); // "Выход" of the detail list
    void RzBitBtn17Click(); // "Сохранить" of the detail entry
    void RzBitBtn18Click(); // "Отмена" of the detail entry
    void RzBitBtn20Click(); // "Расчет остатков на начало периода"
    void RzBitBtn21Click(); // "Расчет остатков на конец периода"
    void RzBitBtn8Click();  // "Сохранить"
    void RzBitBtn19Click(); // "Удалить"
    void RzBitBtn9Click();  // "Печать"
    void RzBitBtn1Click();  // "Выход"

protected:
    void formShow() override;
    void formClose() override;

private:
    void buildMain();
    void buildSheetFields(QWidget* panel);
    void buildSummary(QWidget* panel);
    void buildPeriodPanel();
    void buildAccruedPanel();
    void buildDetailPanels();

    void setMainEnabled(bool on);
    void showHeader();
    void showSummaryRow(int row, const Adv11Amounts& amounts);
    void showTotal(Adv11Kind kind);
    Adv11Amounts accrued() const;
    Adv11Amounts rounded(const Adv11Amounts& amounts) const;
    // The amounts typed into a panel's three boxes, or nothing after refusing them.
    std::optional<Adv11Amounts> typedAmounts(const std::array<NumberEdit*, 3>& boxes);
    Adv11Header headerOfControls() const;
    Adv11Header composedHeader(const Adv11Composed& composed, const LastSzv4Export& last, const IniFile& ini);
    void storeComposed(const Adv11SheetUpdate& update);
    void setYear(int year);
    // The end-of-year carry-over; a note when the next year's start debts are now stale.
    QString raschet();
    QString nextYearNote(const Adv11Rows& before);
    void warnIfAny(const QString& note);
    void reloadDetails(int currentPeriod);
    void setDetailListEnabled(bool on);
    void closeEntry();
    void showEntered(const Adv11Amounts& amounts);

    Adv11Table& sheet() { return *m_sheet; }

    std::unique_ptr<Adv11Table> m_sheet;
    bool m_rounding = true;
    int m_year = 0;      // Y: the year shown in RzComboBox1
    int m_firstYear = 0; // F: the first year of the year list
    // The sheet shown: the year's, or its interim sheet while the year has none of its own.
    Adv11SheetType m_shown = Adv11SheetType::Full;
    Adv11Kind m_kind = Adv11Kind::StartDebt;
    bool m_editing = false; // the detail entry edits the current row

    DateEdit* DBDateTimeEditEh1;
    DateEdit* DBDateTimeEditEh2;
    DateEdit* DBDateTimeEditEh3;
    DateEdit* DBDateTimeEditEh4;
    Button* RzBitBtn2;
    QComboBox* RzComboBox1;
    QComboBox* RzComboBox2;
    CodeComboBox* RzComboBox3;
    QComboBox* RzComboBox4;
    QComboBox* RzComboBox5;
    NumberEdit* RzSpinEdit1;
    NumberEdit* RzSpinEdit2;
    QTableWidget* JvStringGrid1;
    Button* RzBitBtn1;
    QList<QWidget*> m_mainControls;

    QFrame* RzPanel3;
    QComboBox* RzComboBox6;
    BusyPanel* RzPanel2;

    QFrame* RzPanel4;
    NumberEdit* RzSpinEdit3;
    NumberEdit* RzSpinEdit4;
    NumberEdit* RzSpinEdit5;

    QFrame* RzPanel5;
    QLabel* m_detailCaption;
    MemDataset* m_details;
    DataGrid* DBGridEh1;
    QList<QWidget*> m_detailControls;

    QFrame* RzPanel6;
    QComboBox* RzComboBox7;
    NumberEdit* RzSpinEdit6;
    NumberEdit* RzSpinEdit7;
    NumberEdit* RzSpinEdit8;
};

} // namespace vorn
