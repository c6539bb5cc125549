#pragma once

#include "forms/ServiceConditions.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QFrame;
class QWidget;

namespace vorn {

class Button;
class DataGrid;
class Dataset;
class DateEdit;
class DbfDataset;
class FieldBinding;
class MasterDetailLink;
class NumberEdit;
class WorkingWindow;
struct GridColumn;

// The service periods of a form: the grid of main periods (`kind` + "s.dbf") and the grid of
// preferential rows of the main period under the cursor (`kind` + "l.dbf"), both on their tags
// num_nzap, each with "Добавить", "Изменить" and "Удалить", and the panel RzPanel2 that enters
// a preferential row's number and conditions. A row is written when its panel is accepted; a
// preferential row keeps its main period's dates. The forms of each generation lay the grids
// out and enter main periods their own way.
class ServicePeriods : public QObject {
    Q_OBJECT

public:
    // Whether "Удалить" of a preferential row asks before it looks for one.
    enum class ExtraDeletion { OnARow, AskFirst };

    ~ServicePeriods() override;

    DbfDataset* const Dbf_s; // main periods
    DbfDataset* const Dbf_l; // preferential rows of the current main period

    bool hasMainPeriod() const;
    // The grids and their six buttons.
    virtual void setEnabled(bool on);

    virtual void RzBitBtn3Click() = 0; // main "Добавить"
    virtual void RzBitBtn4Click() = 0; // main "Изменить"
    void RzBitBtn5Click();             // main "Удалить"
    virtual void RzBitBtn6Click() = 0; // preferential "Добавить"
    virtual void RzBitBtn7Click() = 0; // preferential "Изменить"
    void RzBitBtn8Click();             // preferential "Удалить"
    virtual void RzBitBtn9Click() = 0; // "Принять" of RzPanel2
    virtual void RzBitBtn10Click() = 0; // "Отменить" of RzPanel2

protected:
    // The panel RzPanel2: its heading, the number box RzSpinEdit18 with its label, what lies
    // between the number and the conditions, and the conditions.
    struct ConditionsPanel {
        QString heading;
        QRect numberLabel;
        QRect number;
        std::function<void(QFrame* panel)> placeBetween;
        ServiceConditions::Setup conditions;
    };

    ServicePeriods(WorkingWindow* window, QString kind, std::function<void(bool open)> panelOpen,
                   ExtraDeletion extraDeletion);

    DataGrid* placeGrid(QWidget* host, const QString& name, const QRect& rect, QList<GridColumn> columns,
                        DbfDataset* rows);
    // RzBitBtn3 to RzBitBtn8 at the rectangles `rect` gives by their index 0 to 5; a double
    // click on a grid changes its row.
    void placeGridButtons(QWidget* host, const std::function<QRect(int index)>& rect);
    void placeConditionsPanel(const ConditionsPanel& panel);

    // Opens both tables, unranged.
    void openTables();
    // Ranges the preferential rows to the main period under the cursor and fills the code lists.
    void linkExtraRows(const std::function<QStringList(const QString& book)>& codes);
    void closeTables();

    void showPanel(QFrame* panel, QWidget* focus);
    void closePanel(QFrame* panel, QWidget* grid);
    bool refuse(const QString& message, QWidget* control);
    // Whether a row of the owner other than the one being changed has the number; the cursor
    // stays on its row.
    bool numberTaken(Dataset& rows, qint64 owner, int number, bool adding) const;
    // The number of a main period of the owner is free, its start after the end of the
    // owner's other main period numbered one less and its end before the start of the one
    // numbered one more; else the refusal, `notAfterPrevious` for a start too early.
    bool mainPeriodFits(qint64 owner, NumberEdit* numberBox, DateEdit* beginBox, DateEdit* endBox,
                        const QString& notAfterPrevious);
    bool extraNumberFree();
    // The id (num_doc2) a new main period takes: one past every id in use (MainPeriodIds).
    qint64 nextMainId() const;
    // Every preferential row keeps the dates of the main period under the cursor.
    void followMainDates();
    // Writes the panel into the preferential row: a new one gets the keys `stamp` gives, the
    // main period's id and dop_stag 1; with `mainDates` it takes the main period's dates.
    void writeExtraRow(const std::function<void(Dataset& row)>& stamp, bool mainDates);
    // After the main period under the cursor was removed.
    virtual void mainRemoved() {}

    WorkingWindow* const m_window;
    const QString m_kind;
    std::unique_ptr<MasterDetailLink> m_extraOfMain;
    std::unique_ptr<FieldBinding> m_fields; // the panel RzPanel2 and a row

    DataGrid* DBGridEh1 = nullptr;
    DataGrid* DBGridEh2 = nullptr;
    QList<Button*> m_gridButtons;
    QFrame* RzPanel2 = nullptr;
    NumberEdit* RzSpinEdit18 = nullptr;
    ServiceConditions* m_conditions = nullptr;
    bool m_adding = false;

private:
    // The end of the owner's other main period numbered one below `number` and the start of
    // the one numbered one above; null where there is none. The cursor stays on its row.
    struct Neighbours {
        QDate previousEnd;
        QDate nextBegin;
    };
    Neighbours neighboursOf(qint64 owner, int number);
    void removeExtraRows();

    const std::function<void(bool open)> m_panelOpen;
    const ExtraDeletion m_extraDeletion;
};

} // namespace vorn
