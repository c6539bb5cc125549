#pragma once

#include "forms/ServicePeriods.h"

class QLabel;

namespace vorn {

class RowWrites;

// The service periods of a 1996–2009 form (or of an SZV-K organisation): the main periods
// of the owner, whose keys begin with it, and one period panel RzPanel2 that enters either
// kind, a main period with its dates and conditions too. A main period's change of dates
// moves its extra rows'. Extra rows are allowed under a main period with special conditions
// only.
class ServicePeriods1996 : public ServicePeriods {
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
        // Whether a period that ends before it starts is refused; else it is kept and counts
        // as no service.
        bool reversedRefused = false;
        // Whether the header lets a main period be added (its own message and focus when not).
        std::function<bool()> mayAddMain;
        std::function<void(bool open)> panelOpen; // the period panel opened or closed
    };

    explicit ServicePeriods1996(Setup setup);
    ~ServicePeriods1996() override;

    // Opens both tables ranged to the owner and fills the code lists. Throws DatasetError.
    void open();
    void close();
    void setEnabled(bool on) override;
    // Deletes every main period of the owner that belongs to the document `docNumber`, each
    // before its extra rows: at once, or with the other rows of a save.
    void deleteAll(qint64 docNumber);
    void deleteAll(qint64 docNumber, RowWrites& writes);
    // Deletes the owner row under its cursor (Setup::ownerRows) before its periods, as
    // deleteAll does: all of them or, when one fails, none.
    void deleteOwner(qint64 docNumber);
    QWidget* mainAddButton() const;

    void RzBitBtn3Click() override;
    void RzBitBtn4Click() override;
    void RzBitBtn6Click() override;
    void RzBitBtn7Click() override;
    void RzBitBtn9Click() override;
    void RzBitBtn10Click() override;

private:
    enum class Target { Main, Extra };

    void buildGrids();
    void placeDates(QFrame* panel);
    void rangeMain();
    void setExtraButtons();
    void proposeMainDates(qint64 number);
    void openPeriodPanel(Target target, bool adding);
    void closePeriodPanel();
    // The checks of "Принять", alike for a row added or changed: a changed row is judged
    // against the owner's other rows, never against itself.
    bool check();
    bool checkDatesInYear();
    // The message refusing the start date under the start rule; empty when it is allowed.
    QString startRefusal(int year) const;
    void writeMain();
    void openWholeTables();
    void commitDeletion(RowWrites& writes);
    void mainRemoved() override;

    Setup m_setup;
    std::unique_ptr<MasterDetailLink> m_mainOfOwner;
    // Both tables without a range, where rows to delete with a save stay in reach.
    DbfDataset* const m_wholeMain;
    DbfDataset* const m_wholeExtra;

    QLabel* RzLabel22 = nullptr;
    DateEdit* DBDateTimeEditEh2 = nullptr;
    DateEdit* DBDateTimeEditEh3 = nullptr;

    Target m_target = Target::Main;
    bool m_enabled = true;
};

} // namespace vorn
