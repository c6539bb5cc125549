#pragma once

#include "foundation/kit/EditorWindow.h"
#include "platform/ui/FieldBinding.h"

#include <QDate>

class QComboBox;
class QFrame;
class QTabWidget;

namespace vorn {
class Button;
class CodeComboBox;
class DataGrid;
class DateEdit;
class DbfDataset;
class NumberEdit;
class SzvKPeriods;
} // namespace vorn

// "Введите сведения формы СЗВ-K": one SZV-K record of the person under the cursor of the
// list TfSzvK, which opens it with EditMode and DocNumber. The header (kind of information,
// fill date, total service, territorial conditions) goes into the list's Dbf_SzvK on
// "Сохранить"; organisations, their periods and the preferential totals are written as soon
// as their panels are accepted, under DocNumber, and a new record left unsaved takes them
// away again. "Расчет" computes the total and the preferential service from the periods.
class TfSzvK_red : public vorn::EditorWindow
{
    Q_OBJECT

public:
    explicit TfSzvK_red(QWidget* parent);
    ~TfSzvK_red() override;

    // The length of a period for callers without an editor (packet printing and imports):
    // false, leaving the outputs as they were, when the end precedes the begin.
    static bool kol_stag(const QDate& begin, const QDate& end, int& years, int& months, int& days);

    vorn::DbfDataset* Dbf_org; // organisations of the record
    vorn::DbfDataset* Dbf_st;  // preferential totals of the record

    void RzBitBtn11Click(); // organisation "Добавить"
    void RzBitBtn13Click(); // organisation "Изменить"
    void RzBitBtn14Click(); // organisation "Удалить"
    void RzBitBtn15Click(); // "Стаж в организации"
    void RzBitBtn16Click(); // organisation "Принять"
    void RzBitBtn17Click(); // organisation "Отменить"
    void RzBitBtn18Click(); // total "Добавить"
    void RzBitBtn19Click(); // total "Изменить"
    void RzBitBtn20Click(); // total "Удалить"
    void RzBitBtn21Click(); // "Расчет"
    void RzBitBtn22Click(); // total "Принять"
    void RzBitBtn23Click(); // total "Отменить"
    void RzComboBox2Change();
    void Combo_organizExit();

    // The computation of "Расчет" without its closing message (the periods panel's "Выход").
    void computeTotals();

protected:
    void formShow() override;
    bool check() override;
    void write(vorn::RowWrites& writes) override;
    void discard() override;

private:
    void buildMainPage(QWidget* page);
    void buildTotalsPage(QWidget* page);
    void buildOrganisationPanel();
    void buildTotalsPanel();
    void lock(bool panelOpen);
    void setPanelOpen(QFrame* panel, bool open);
    bool refusePanel(const QString& message, QWidget* control);
    bool duplicateKey(vorn::Dataset& rows, const QVariantList& key, bool adding) const;

    QTabWidget* RzPageControl1 = nullptr;
    vorn::CodeComboBox* RzComboBox3 = nullptr; // kind of information
    vorn::DateEdit* DBDateTimeEditEh1 = nullptr;
    vorn::NumberEdit* RzSpinEdit8 = nullptr; // total service: years
    vorn::NumberEdit* RzSpinEdit6 = nullptr; // months
    vorn::NumberEdit* RzSpinEdit7 = nullptr; // days
    QComboBox* RzComboBox1 = nullptr;        // territorial code of the record
    vorn::NumberEdit* RzSpinEdit2 = nullptr; // its coefficient
    vorn::DataGrid* DBGridEh3 = nullptr;
    vorn::DataGrid* DBGridEh4 = nullptr;
    vorn::Button* RzBitBtn1 = nullptr;
    vorn::Button* RzBitBtn2 = nullptr;
    vorn::Button* RzBitBtn11 = nullptr;
    QFrame* RzPanel4 = nullptr; // organisation
    vorn::NumberEdit* RzSpinEdit3 = nullptr;
    QComboBox* Combo_organiz = nullptr;
    QComboBox* Combo_vid_deyat = nullptr;
    QFrame* RzPanel5 = nullptr; // preferential total
    QComboBox* RzComboBox2 = nullptr;
    QComboBox* RzComboBox4 = nullptr;
    vorn::NumberEdit* RzSpinEdit4 = nullptr;
    vorn::NumberEdit* RzSpinEdit5 = nullptr;
    vorn::NumberEdit* RzSpinEdit9 = nullptr;

    vorn::FieldBinding m_fields{this, vorn::FieldBinding::BlankNumber::Zero}; // the header
    vorn::SzvKPeriods* m_periods = nullptr;
    bool m_addingOrganisation = false;
    bool m_addingTotal = false;
};
