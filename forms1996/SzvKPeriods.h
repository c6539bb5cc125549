#pragma once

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
class ServiceConditions;
class WorkingWindow;

// The service periods of the current organisation of an SZV-K record inside its editor: the
// periods panel RzPanel3 (main periods of the organisation, extra preferential periods of
// the current main period) and the period panel RzPanel2 that enters one period with its
// conditions. A period is written when its panel is accepted; the totals are the editor's,
// which the periods panel's "Выход" asks for.
class SzvKPeriods : public QObject {
    Q_OBJECT

public:
    // What the periods need of their editor.
    struct Editor {
        WorkingWindow* window;                  // the pickers' parent; owns the controls
        QWidget* page;                          // the periods panel lies over it
        Dataset* organisations;                 // Dbf_org, on the current organisation
        std::function<qint64()> docNumber;
        std::function<void(bool open)> panelOpen; // a row panel opened or closed
        std::function<void()> computeTotals;
    };

    explicit SzvKPeriods(Editor editor);
    ~SzvKPeriods() override;

    DbfDataset* const Dbf_s; // main periods of the current organisation
    DbfDataset* const Dbf_l; // extra periods of the current main period

    // Opens the tables ranged to the current organisation and fills the code lists.
    void open();
    void showPanel(); // "Стаж в организации"
    // Deletes the main periods of the current organisation that belong to the record, each
    // with its extra periods.
    void deleteOrganisationPeriods(qint64 record);
    bool panelVisible() const;

    void RzBitBtn3Click();  // main "Добавить"
    void RzBitBtn4Click();  // main "Изменить"
    void RzBitBtn5Click();  // main "Удалить"
    void RzBitBtn6Click();  // extra "Добавить"
    void RzBitBtn7Click();  // extra "Изменить"
    void RzBitBtn8Click();  // extra "Удалить"
    void RzBitBtn9Click();  // "Принять"
    void RzBitBtn10Click(); // "Отменить"
    void RzBitBtn12Click(); // "Выход" of the periods panel

private:
    enum class Target { Main, Extra };

    void buildPeriodsPanel();
    void buildPeriodPanel();
    void setExtraButtons();
    void openPeriodPanel(Target target, bool adding);
    void closePeriodPanel();
    bool check();
    bool refuse(const QString& message, QWidget* control);
    bool numberTaken(Dataset& rows, qint64 owner, int number, qint64 edited) const;
    void writeMain();
    void writeExtra();
    void followMainDates();
    void removeExtraPeriods();

    Editor m_editor;
    std::unique_ptr<MasterDetailLink> m_mainOfOrganisation;
    std::unique_ptr<MasterDetailLink> m_extraOfMain;
    std::unique_ptr<FieldBinding> m_fields;

    QFrame* RzPanel3 = nullptr;
    QFrame* RzPanel2 = nullptr;
    QLabel* RzLabel22 = nullptr;
    DataGrid* DBGridEh1 = nullptr;
    DataGrid* DBGridEh2 = nullptr;
    Button* RzBitBtn3 = nullptr;
    Button* RzBitBtn6 = nullptr;
    Button* RzBitBtn7 = nullptr;
    Button* RzBitBtn8 = nullptr;
    NumberEdit* RzSpinEdit18 = nullptr; // number
    DateEdit* DBDateTimeEditEh2 = nullptr;
    DateEdit* DBDateTimeEditEh3 = nullptr;
    ServiceConditions* m_conditions = nullptr;

    Target m_target = Target::Main;
    bool m_adding = false;
};

} // namespace vorn
