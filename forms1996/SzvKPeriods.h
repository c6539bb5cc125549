#pragma once

#include <QObject>
#include <functional>

class QFrame;
class QWidget;

namespace vorn {

class Button;
class Dataset;
class ServicePeriods1996;
class WorkingWindow;

// The service periods of the current organisation of an SZV-K record inside its editor: the
// periods panel RzPanel3 (main periods of the organisation, extra preferential periods of
// the current main period, entered through the period panel of the 1996–2009 forms). A
// period is written when its panel is accepted; the totals are the editor's, which the
// periods panel's "Выход" asks for.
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

    // Opens the tables ranged to the current organisation and fills the code lists.
    void open();
    void showPanel(); // "Стаж в организации"
    // Deletes the current organisation, then its main periods that belong to the record, each
    // before its extra periods: all of them or, when one fails, none.
    void deleteOrganisation(qint64 record);
    bool panelVisible() const;

    void RzBitBtn12Click(); // "Выход" of the periods panel

private:
    Editor m_editor;
    QFrame* const RzPanel3;
    ServicePeriods1996* const m_periods;
};

} // namespace vorn
