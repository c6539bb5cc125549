#pragma once

#include "calculations/CalculationEditor.h"
#include "calculations/Rv3Sheet.h"

class QScrollArea;

// "Расчет взносов РВ-3": one RV-3 calculation on four pages: the title page, section 1
// (lines 100-150), section 2 (line 200) and section 3 (510-530). It writes the list
// window's Dbf_Rv3 on "Сохранить"; "Отменить" closes at once.
class TfRv3_red : public vorn::SheetEditor<vorn::Rv3Sheet> {
    Q_OBJECT

public:
    explicit TfRv3_red(QWidget* parent);

protected:
    void startPages(const QString& databasePath) override;
    bool checkPages() override;
    void storeCells(vorn::Dataset& row) override;

private:
    // Brings a typed correction number within 0 to 999, as the key holds it.
    void boundKorr();

    QScrollArea* JvScrollBox1;
    QScrollArea* JvScrollBox2;
};
