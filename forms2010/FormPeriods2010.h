#pragma once

#include "forms2010/Contributions2010.h"
#include "forms2010/ServiceType2010.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QWidget;

namespace vorn {

class Button;
class DataGrid;
class DateEdit;
class DbfDataset;
class FieldBinding;
class MasterDetailLink;
class NumberEdit;
class RowWrites;
class ServiceConditions;
class WorkingWindow;

// The tab "Основной и льготный стаж" of a form editor from 2010: the main periods of the form
// (`kind` + "s.dbf") and the preferential periods of the main period under the cursor
// (`kind` + "l.dbf"), each entered in its own panel and written when the panel is accepted,
// before the form itself is saved. A preferential period keeps the dates of its main period.
class FormPeriods2010 : public QObject {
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
        std::function<void()> mainAccepted;       // after a main period was written
    };

    explicit FormPeriods2010(Editor editor);
    ~FormPeriods2010() override;

    DbfDataset* const Dbf_s; // main periods of the form
    DbfDataset* const Dbf_l; // preferential periods of the current main period

    // Opens both tables ranged to the form and fills the code lists.
    void open();
    void close();
    // The grids and their six buttons, off for a cancelling form.
    void setEnabled(bool on);

    bool hasMainPeriod() const;
    QList<ServicePeriod> mainPeriods() const;
    ServiceType serviceType() const;
    // Every main period of the form with its preferential periods, removed when the writes
    // are committed (through cursors of their own, so the grids stay as they are until then).
    void deleteAll(RowWrites& writes);

    void RzBitBtn3Click();  // main "Добавить"
    void RzBitBtn4Click();  // main "Изменить"
    void RzBitBtn5Click();  // main "Удалить"
    void RzBitBtn6Click();  // preferential "Добавить"
    void RzBitBtn7Click();  // preferential "Изменить"
    void RzBitBtn8Click();  // preferential "Удалить"
    void RzBitBtn11Click(); // main "Принять"
    void RzBitBtn12Click(); // main "Отменить"
    void RzBitBtn9Click();  // preferential "Принять"
    void RzBitBtn10Click(); // preferential "Отменить"

private:
    void buildGrids();
    void buildMainPanel();
    void buildExtraPanel();
    void showPanel(QFrame* panel, QWidget* focus);
    void closePanel(QFrame* panel, QWidget* grid);
    bool refuse(const QString& message, QWidget* control);
    bool numberTaken(DbfDataset& rows, qint64 owner, int number, bool adding) const;
    bool checkMain();
    void writeMain();
    void removeExtraPeriods();
    void setExtraLabel();

    Editor m_editor;
    std::unique_ptr<MasterDetailLink> m_extraOfMain;
    std::unique_ptr<FieldBinding> m_extraFields;
    // The cursors deleteAll() leaves to the writes.
    std::unique_ptr<DbfDataset> m_removedMain;
    std::unique_ptr<DbfDataset> m_removedExtra;

    DataGrid* DBGridEh1 = nullptr;
    DataGrid* DBGridEh2 = nullptr;
    QList<Button*> m_gridButtons;
    QFrame* RzPanel3 = nullptr; // main period
    NumberEdit* RzSpinEdit19 = nullptr;
    DateEdit* DBDateTimeEditEh2 = nullptr;
    DateEdit* DBDateTimeEditEh3 = nullptr;
    QFrame* RzPanel2 = nullptr; // preferential period
    NumberEdit* RzSpinEdit18 = nullptr;
    QLabel* RzLabel24 = nullptr;
    ServiceConditions* m_conditions = nullptr;

    bool m_adding = false;
};

} // namespace vorn
