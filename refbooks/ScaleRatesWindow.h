#pragma once

#include "refbooks/RatesWindow.h"

namespace vorn {

// A rate window whose years have a regressive scale (regres.dbf): the bands of the year under
// the cursor in a second list (Dbf2, DBGridEh2) with a panel of their own, which the buttons
// RzBitBtn7 to RzBitBtn11 work. A band belongs to its year's rates by their kod_regr, so a
// band is added only under a year; deleting a year deletes its bands with it. While either
// panel is open the buttons of both lists and the list of years are disabled.
class ScaleRatesWindow : public RatesWindow {
    Q_OBJECT

public:
    DbfDataset* const Dbf2;
    DataGrid* const DBGridEh2;

    // The buttons of the scale (those of the years are RzBitBtn1 to RzBitBtn6).
    void RzBitBtn7Click();  // "Добавить"
    void RzBitBtn8Click();  // "Изменить"
    void RzBitBtn9Click();  // "Удалить"
    void RzBitBtn10Click(); // "Сохранить"
    void RzBitBtn11Click(); // "Отмена"
    // A double click on the scale, or Enter in it: "Изменить" of the scale when it may be used.
    void DBGridEh2DblClick();
    // The list of years moved: the scale shows the bands of the year under the cursor.
    void Dbf1AfterScroll();

    bool scalePanelOpen() const { return m_scaleOpen; }

protected:
    ScaleRatesWindow(QWidget* parent, const BookDescription& book, const RatesRules& rules,
                     const QList<GridColumn>& scaleColumns, const QList<BookInput>& scaleInputs);

    void formShow() override;
    void removeRow() override;

private:
    void openScalePanel(bool adding);
    void closeScalePanel();
    // The scale shows the bands whose kod_regr is `scale`.
    void showBandsOf(qint64 scale);

    BookPanel* m_scalePanel;
    QWidget* m_scaleChange = nullptr;
    qint64 m_scaleKey = -1; // kod_regr of the year under the cursor; -1: none
    bool m_scaleOpen = false;
    bool m_scaleAdding = false;
};

} // namespace vorn
