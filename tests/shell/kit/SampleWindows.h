#pragma once

#include "platform/data/DbfDataset.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"
#include "platform/ui/FieldBinding.h"
#include "foundation/kit/EditorWindow.h"
#include "foundation/kit/ListActions.h"
#include "foundation/kit/ListSearch.h"

#include <memory>

class QLabel;

namespace vorn {
class BusyPanel;
class DataGrid;
class LineEdit;
} // namespace vorn

// A list of persons built from the kit as the program's list windows are: the persons grid
// with its search, their SZV-6 forms ranged to the person, marks, counting, printing the
// person's questionnaire, the person editor, and "Выбрать" when an editor opened it.
class TfSampleList : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfSampleList(QWidget* parent);

    vorn::DbfDataset* Dbf_spis;
    vorn::DbfDataset* Dbf_anket;
    vorn::DbfDataset* Dbf_Szv6;
    vorn::DataGrid* DBGridEh1 = nullptr;
    vorn::DataGrid* DBGridEh2 = nullptr;
    vorn::ListSearch* search = nullptr;

    void RzBitBtn2Click(); // "Добавить"
    void RzBitBtn3Click(); // "Изменить"
    void RzBitBtn6Click(); // "Пометить все"
    void RzBitBtn7Click(); // "Разметить все"
    void RzBitBtn11Click(); // "Удалить помеченных"
    void RzBitBtn12Click(); // "Количество анкет"
    void RzBitBtn5Click(); // "Печать"
    void RzBitBtn8Click(); // "Выбрать"

protected:
    void formShow() override;

private:
    vorn::BusyPanel* m_busy;
    std::unique_ptr<vorn::ListActions> m_actions;
    std::unique_ptr<vorn::MasterDetailLink> m_forms;
    vorn::SqlQuery m_printed;
    vorn::Report m_report;
};

// A person editor built on the kit's editor base: the list row's fields on the first page,
// the questionnaire's on the second, three checks, and the person number from the counter.
class TfSampleEditor : public vorn::EditorWindow
{
    Q_OBJECT

public:
    explicit TfSampleEditor(QWidget* parent);

    bool changed() const { return m_spisok.changed() || m_anket.changed(); }

protected:
    void formShow() override;
    bool check() override;
    void write(vorn::RowWrites& writes) override;

private:
    vorn::FieldBinding m_spisok{this};
    vorn::FieldBinding m_anket{this};
};
