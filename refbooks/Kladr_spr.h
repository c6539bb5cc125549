#pragma once

#include "platform/ui/WorkingWindow.h"
#include "refbooks/KladrQueries.h"

class QLabel;

namespace vorn {
class BusyPanel;
class Button;
class DataGrid;
class LineEdit;
class SqlQuery;
} // namespace vorn

// "Общероссийский классификатор адресов": a read-only walk through the imported address
// classifier from the regions down to the streets of one place. Each level keeps its own
// list, so that "Назад" returns to the previous one where the user left it.
class TfKladr : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfKladr(QWidget* parent);

    // 1 regions, 2 what lies directly in a region, 3 what lies in a district or a city,
    // 4 a city in a district with its localities, 5 streets.
    int List_level = 1;
    int Street_from = 0;   // the level (2, 3 or 4) the street list was opened from
    QString Cur_region;    // two digits
    QString Cur_rayon;     // three digits

    vorn::SqlQuery* AdsQ_region = nullptr;
    vorn::SqlQuery* AdsQ_rayon = nullptr;
    vorn::SqlQuery* AdsQ_gorod = nullptr;
    vorn::SqlQuery* AdsQ_punkt = nullptr;
    vorn::SqlQuery* AdsQ_Street = nullptr;
    vorn::DataGrid* DBGridEh1 = nullptr;
    vorn::LineEdit* RzEdit1 = nullptr;
    vorn::Button* RzBitBtn2 = nullptr; // "Просмотр"
    vorn::Button* RzBitBtn3 = nullptr; // "Назад"
    vorn::Button* RzBitBtn1 = nullptr; // "Выход"
    vorn::BusyPanel* RzPanel2 = nullptr;

    void RzBitBtn2Click();
    void RzBitBtn3Click();
    void RzBitBtn1Click();
    void RzEdit1KeyPress(); // Enter
    void RzEdit1Change();

protected:
    void formShow() override;

private:
    vorn::SqlQuery* queryOf(int level) const;
    // Runs the level's statement and shows its list; false, the user told, when it fails.
    bool openLevel(int level, const vorn::KladrStatement& statement);
    void showLevel(int level);
    void openStreets(const QString& placeCode);
};
