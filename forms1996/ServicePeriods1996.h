#pragma once

#include "forms1996/ServiceConditions.h"

#include <QObject>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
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
class RowWrites;
class WorkingWindow;

// The service periods of a 1996–2009 form (or of an SZV-K organisation): the grid of main
// periods of the owner and the grid of extra preferential rows of the main period under the
// cursor, each with "Добавить", "Изменить" and "Удалить", and one period panel RzPanel2 that
// enters either kind with its conditions. A period is written when its panel is accepted;
// an extra row keeps its main period's dates, and a main period's change of dates moves
// them. Extra rows are allowed under a main period with special conditions only.
//
// The tables are `kind` + "s.dbf" and `kind` + "l.dbf" on their tags num_nzap, whose keys
// begin with the owner (the main periods) and with the main period's num_doc2 (the extra rows).
class ServicePeriods1996 : public QObject {
    Q_OBJECT

public:
    // What tells the forms apart.
    struct Setup {
        WorkingWindow* window;                    // the pickers' parent; owns the controls
        QWidget* gridHost;                        // where the grids and their buttons lie
        QString kind;                             // "szv1", "szvk"
        std::function<qint64()> owner;            // the key of the main periods' range
        Dataset* ownerRows = nullptr;             // when the owner is a row of its own: ranged again as it moves
        std::function<void(Dataset& row)> stamp;  // a new row's keys besides num_doc2 (num_doc, num_org)
        ServiceConditions::Setup conditions;      // the position book and the limits
        std::function<QStringList(const QString& book)> codes; // the codes each list offers
        // The reporting year the dates keep to, proposed for a new main period; null for none.
        std::function<int()> reportingYear;
        // How the start of a period keeps to the reporting year: within it, or by the
        // additional information code (a contract or a dismissal in the year before).
        enum class StartRule { InYear, ByAdditionalCode } startRule = StartRule::InYear;
        // Whether the header lets a main period be added (its own message and focus when not).
        std::function<bool()> mayAddMain;
        std::function<void(bool open)> panelOpen; // the period panel opened or closed
    };

    explicit ServicePeriods1996(Setup setup);
    ~ServicePeriods1996() override;

    DbfDataset* const Dbf_s; // main periods of the owner
    DbfDataset* const Dbf_l; // extra rows of the current main period

    // Opens both tables ranged to the owner and fills the code lists. Throws DatasetError.
    void open();
    void close();
    // The grids and their six buttons.
    void setEnabled(bool on);
    bool hasMainPeriod() const;
    // Deletes every main period of the owner that belongs to the document `docNumber`, each
    // with its extra rows: at once, or with the other rows of a save.
    void deleteAll(qint64 docNumber);
    void deleteAll(qint64 docNumber, RowWrites& writes);
    QWidget* mainAddButton() const;

    void RzBitBtn3Click();  // main "Добавить"
    void RzBitBtn4Click();  // main "Изменить"
    void RzBitBtn5Click();  // main "Удалить"
    void RzBitBtn6Click();  // extra "Добавить"
    void RzBitBtn7Click();  // extra "Изменить"
    void RzBitBtn8Click();  // extra "Удалить"
    void RzBitBtn9Click();  // "Принять"
    void RzBitBtn10Click(); // "Отменить"

private:
    enum class Target { Main, Extra };

    void buildGrids();
    void buildPeriodPanel();
    void rangeMain();
    void setExtraButtons();
    void proposeMainDates(qint64 number);
    void openPeriodPanel(Target target, bool adding);
    void closePeriodPanel();
    bool check();
    bool checkDatesInYear();
    // The message refusing the start date under the start rule; empty when it is allowed.
    QString startRefusal(int year) const;
    bool refuse(const QString& message, QWidget* control);
    bool numberTaken(Dataset& rows, qint64 owner, int number, bool adding) const;
    void writeMain();
    void writeExtra();
    void followMainDates();
    void removeExtraRows();
    void openWholeTables();

    Setup m_setup;
    std::unique_ptr<MasterDetailLink> m_mainOfOwner;
    std::unique_ptr<MasterDetailLink> m_extraOfMain;
    std::unique_ptr<FieldBinding> m_fields;
    // Both tables without a range, where rows to delete with a save stay in reach.
    DbfDataset* const m_wholeMain;
    DbfDataset* const m_wholeExtra;

    DataGrid* DBGridEh1 = nullptr;
    DataGrid* DBGridEh2 = nullptr;
    QList<Button*> m_mainButtons;
    QList<Button*> m_extraButtons;
    QFrame* RzPanel2 = nullptr;
    QLabel* RzLabel22 = nullptr;
    NumberEdit* RzSpinEdit18 = nullptr; // number
    DateEdit* DBDateTimeEditEh2 = nullptr;
    DateEdit* DBDateTimeEditEh3 = nullptr;
    ServiceConditions* m_conditions = nullptr;

    Target m_target = Target::Main;
    bool m_adding = false;
    bool m_enabled = true;
};

} // namespace vorn
