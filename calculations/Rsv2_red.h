#pragma once

#include "calculations/CalculationEditor.h"
#include "calculations/MinimumWage.h"
#include "calculations/Rsv2Sheet.h"
#include "platform/ui/FieldBinding.h"

#include <optional>

class QFrame;
class QPushButton;

namespace vorn {
class DataGrid;
class DateEdit;
class DbfDataset;
class MaskEdit;
class NumberEdit;
struct OtherRows;
} // namespace vorn

// "Расчет страховых взносов РСВ-2": one calculation of a head of a peasant farm on five
// pages: the title page, section 1 (two decimals), the periods of activity of section 2.1
// (panel RzPanel4), the members of section 2.2 (panel RzPanel2 with the person chooser
// RzPanel3) and section 3. Line 110 and a member's sums are computed from the minimum
// wage. It writes the list window's Dbf_Rsv2, Dbf_Rsv2p and Dbf_Rsv2zl: a period or member
// at once when accepted (no day in two periods of one person), the calculation's row on
// "Сохранить". "Отменить" never asks: a new calculation loses the rows written for it, an
// edited one keeps them.
class TfRsv2_red : public vorn::SheetEditor<vorn::Rsv2Sheet> {
    Q_OBJECT

public:
    explicit TfRsv2_red(QWidget* parent);

    void RzBitBtn16Click(); // "Расчет взносов": line 110
    void RzBitBtn11Click(); // "Добавить" of section 2.1
    void RzBitBtn12Click(); // "Изменить" of section 2.1
    void RzBitBtn13Click(); // "Удалить" of section 2.1
    void RzBitBtn14Click(); // "Сохранить" of the period
    void RzBitBtn15Click(); // "Отмена" of the period
    void RzBitBtn17Click(); // "Расчет" of the member
    void RzMaskEdit1Exit();

protected:
    void loadCells(const vorn::Dataset& row) override;
    void storeCells(vorn::Dataset& row) override;

private:
    void buildPeriodPage(QWidget* page);
    void buildMemberPage(QWidget* page);
    // Refuses a row panel before the year is chosen.
    bool refuseWithoutYear();
    // The rates of the farm's category "01" for the year, if any.
    std::optional<vorn::CategoryRates> farmRates() const;
    // The dates of a period within the year, checked in order; false after a refusal.
    bool periodAccepted(vorn::DateEdit* begin, vorn::DateEdit* end);
    // The checks of a member after the names, in order; false after a refusal.
    bool memberAccepted();
    // Refuses the dates of a row that share a day with another row of the person.
    bool refuseOverlap(vorn::DbfDataset& rows, vorn::DateEdit* begin, vorn::DateEdit* end,
                       const vorn::OtherRows& others);

    vorn::DbfDataset* Dbf_Rsv2p = nullptr;
    // The head's birth year line 110 was last computed with, kept with the calculation.
    std::optional<qint64> m_headBirthYear;
    int PeriodMode = 0;
    vorn::FieldBinding m_periodFields{this, vorn::FieldBinding::BlankNumber::Zero};

    QPushButton* RzBitBtn16;
    vorn::DataGrid* DBGridEh3;

    QFrame* RzPanel4;
    vorn::DateEdit* DBDateTimeEditEh3;
    vorn::DateEdit* DBDateTimeEditEh4;

    vorn::MaskEdit* RzMaskEdit1;
    vorn::NumberEdit* RzSpinEdit5;
    vorn::DateEdit* DBDateTimeEditEh1;
    vorn::DateEdit* DBDateTimeEditEh2;
};
