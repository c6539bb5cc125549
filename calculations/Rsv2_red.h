#pragma once

#include "calculations/CalculationEditor.h"
#include "calculations/MinimumWage.h"
#include "calculations/Rsv2Sheet.h"

#include <memory>
#include <optional>

class QFrame;
class QPushButton;

namespace vorn {
class CellBinding;
class DataGrid;
class DateEdit;
class DbfDataset;
class DbfRateTables;
class LineEdit;
class MaskEdit;
class NumberEdit;
class PersonChooser;
} // namespace vorn

// "Расчет страховых взносов РСВ-2": one calculation of a head of a peasant farm on five
// pages: the title page, section 1 (two decimals), the periods of activity of section 2.1
// (panel RzPanel4), the members of section 2.2 (panel RzPanel2 with the person chooser
// RzPanel3) and section 3. Line 110 and a member's sums are computed from the minimum
// wage. It writes the list window's Dbf_Rsv2, Dbf_Rsv2p and Dbf_Rsv2zl: a period or member
// at once when accepted, the calculation's row on "Сохранить". "Отменить" never asks: a
// new calculation loses the rows written for it, an edited one keeps them.
class TfRsv2_red : public vorn::CalculationEditor {
    Q_OBJECT

public:
    explicit TfRsv2_red(QWidget* parent);
    ~TfRsv2_red() override;

    void RzBitBtn16Click(); // "Расчет взносов": line 110
    void RzBitBtn11Click(); // "Добавить" of section 2.1
    void RzBitBtn12Click(); // "Изменить" of section 2.1
    void RzBitBtn13Click(); // "Удалить" of section 2.1
    void RzBitBtn14Click(); // "Сохранить" of the period
    void RzBitBtn15Click(); // "Отмена" of the period
    void RzBitBtn3Click();  // "Добавить" of section 2.2
    void RzBitBtn4Click();  // "Изменить" of section 2.2
    void RzBitBtn5Click();  // "Удалить" of section 2.2
    void RzBitBtn6Click();  // "Сохранить" of the member
    void RzBitBtn7Click();  // "Отмена" of the member
    void RzBitBtn17Click(); // "Расчет" of the member
    void RzMaskEdit1Exit();

protected:
    void formShow() override;
    void formClose() override;
    bool check() override;
    void write(vorn::RowWrites& writes) override;

private:
    void buildPeriodPage(QWidget* page);
    void buildMemberPage(QWidget* page);
    // Refuses a row panel before the year is chosen.
    bool refuseWithoutYear();
    // The rates of the farm's category "01" for the year, if any.
    std::optional<vorn::CategoryRates> farmRates() const;
    // The dates of a period within the year, checked in order; false after a refusal.
    bool periodAccepted(vorn::DateEdit* begin, vorn::DateEdit* end);

    vorn::Rsv2Sheet m_sheet;
    vorn::CellBinding* m_cells = nullptr;
    std::unique_ptr<vorn::DbfRateTables> m_rates;
    vorn::DbfDataset* Dbf_Rsv2p = nullptr;
    vorn::DbfDataset* Dbf_Rsv2zl = nullptr;
    int PeriodMode = 0;
    int MemberMode = 0;

    QPushButton* RzBitBtn16;
    vorn::DataGrid* DBGridEh3;
    vorn::DataGrid* DBGridEh2;

    QFrame* RzPanel4;
    vorn::DateEdit* DBDateTimeEditEh3;
    vorn::DateEdit* DBDateTimeEditEh4;

    QFrame* RzPanel2;
    vorn::LineEdit* RzEdit2;
    vorn::LineEdit* RzEdit3;
    vorn::LineEdit* RzEdit4;
    vorn::MaskEdit* RzMaskEdit1;
    vorn::NumberEdit* RzSpinEdit5;
    vorn::DateEdit* DBDateTimeEditEh1;
    vorn::DateEdit* DBDateTimeEditEh2;
    QList<vorn::NumberEdit*> sums; // RzSpinEdit1 to RzSpinEdit4: sum_str, sum_nak, sum_ff, sum_tf
    QList<QPushButton*> memberButtons; // RzBitBtn17, RzBitBtn8, RzBitBtn6, RzBitBtn7
    vorn::PersonChooser* chooser;
};
