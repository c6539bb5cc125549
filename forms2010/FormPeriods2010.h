#pragma once

#include "forms/ServicePeriods.h"
#include "forms2010/Contributions2010.h"
#include "forms2010/ServiceType2010.h"

#include <optional>

class QLabel;

namespace vorn {

class RowWrites;

// The tab "Основной и льготный стаж" of a form editor from 2010: the main periods of the form
// (`kind` + "s.dbf") and the preferential periods of the main period under the cursor
// (`kind` + "l.dbf"), each entered in its own panel and written when the panel is accepted,
// before the form itself is saved. A preferential period keeps the dates of its main period.
class FormPeriods2010 : public ServicePeriods {
    Q_OBJECT

public:
    // The reporting period whose bounds the main periods keep to.
    struct Governing {
        int year = 0;
        int code = 0;
    };

    // What the periods need of their editor.
    struct Editor {
        WorkingWindow* window;  // the pickers' parent; owns the controls
        QWidget* page;          // the tab the grids lie on
        QString kind;           // "szv6", "spv"
        std::function<qint64()> docNumber;
        // Whether the header lets a main period be entered (its own message and focus when
        // not); `adding` tells "Добавить" from "Изменить".
        std::function<bool(bool adding)> headerAllows;
        std::function<Governing()> governing;
        std::function<void(bool open)> panelOpen; // a panel opened or closed
        std::function<void()> mainChanged;        // after a main period was written or removed
    };

    explicit FormPeriods2010(Editor editor);
    ~FormPeriods2010() override;

    // Opens both tables ranged to the form and fills the code lists.
    void open();
    void close();
    QList<ServicePeriod> mainPeriods() const;
    ServiceType serviceType() const;
    // Every main period of the form, each before its preferential periods, removed when the
    // writes are committed (through cursors of their own, so the grids stay as they are until
    // then).
    void deleteAll(RowWrites& writes);

    void RzBitBtn3Click() override;
    void RzBitBtn4Click() override;
    void RzBitBtn6Click() override;
    void RzBitBtn7Click() override;
    void RzBitBtn9Click() override;
    void RzBitBtn10Click() override;
    void RzBitBtn11Click(); // "Принять" of the main period
    void RzBitBtn12Click(); // "Отменить" of the main period

protected:
    void mainRemoved() override;

private:
    void buildGrids();
    void buildMainPanel();
    bool checkMain();
    void writeMain();
    void setExtraLabel();

    Editor m_editor;
    // The cursors deleteAll() leaves to the writes.
    std::unique_ptr<DbfDataset> m_removedMain;
    std::unique_ptr<DbfDataset> m_removedExtra;

    QFrame* RzPanel3 = nullptr; // main period
    NumberEdit* RzSpinEdit19 = nullptr;
    DateEdit* DBDateTimeEditEh2 = nullptr;
    DateEdit* DBDateTimeEditEh3 = nullptr;
    QLabel* RzLabel24 = nullptr;
};

} // namespace vorn
