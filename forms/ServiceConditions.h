#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QFrame;
class QWidget;

namespace vorn {

class Button;
class DbfDataset;
class FieldBinding;
class LineEdit;
class NumberEdit;
class WorkingWindow;

// The conditions of a service period on its panel: territorial and special working
// conditions, the position, the bases of the insurance service and of an early pension, each
// list with its picker and clear button. The change handlers let through only the numbers a
// code allows. The period panels of both years lay them out alike; they differ in the book of
// positions and in a few limits.
class ServiceConditions : public QObject {
    Q_OBJECT

public:
    struct Setup {
        QString positionBook;              // the name book of positions ("dolgn_k.dbf")
        std::function<void()> pickPosition; // opens the picker of that book
        int positionLength;                // the longest position typed in
        bool upperCasePosition;            // a typed position is kept in capitals
        double serviceFirstMaximum;        // the first parameter of the insurance service
        int serviceFirstWidth;             // and the width of its box
        double coefficientMaximum = 9.99;  // the territorial coefficient
        bool coefficientShown = true;      // a form without one keeps it at 0 out of sight
    };

    // Places the controls on the panel and registers the change handlers with the window.
    ServiceConditions(WorkingWindow* window, QFrame* panel, Setup setup);

    // Opens the units of the early-pension codes and fills the lists: the code lists with
    // what `codes` gives for their book, the positions from their book. Throws DatasetError.
    void open(const std::function<QStringList(const QString& book)>& codes);
    void close();
    // Binds the controls to the fields of a period row.
    void bind(FieldBinding& fields) const;
    // Empties the codes, the position and the parameters; the coefficient stays.
    void clear();
    // Enables the numbers the chosen codes allow.
    void runChangeRules();
    QWidget* firstControl() const;
    // The additional information code of the insurance service (its_ds) chosen.
    QString additionalCode() const;

    void Combo_Ter_usChange();
    void Combo_Us_trChange();
    void Combo_v_letChange();
    void Combo_DolgnExit();

private:
    void build(QFrame* panel);
    void connectPicker(Button* pick, const std::function<void()>& open, Button* clear, QWidget* field,
                       const QString& handler);

    WorkingWindow* const m_window;
    const Setup m_setup;
    DbfDataset* const Dbf_v_let; // the units of the early-pension codes

    QComboBox* Combo_Ter_us = nullptr;
    NumberEdit* RzSpinEdit1 = nullptr; // coefficient
    QComboBox* Combo_Us_tr = nullptr;
    LineEdit* Edit_kps = nullptr;
    Button* RzRapidFireButton5 = nullptr;
    Button* RzRapidFireButton6 = nullptr;
    QComboBox* Combo_Dolgn = nullptr;
    QComboBox* Combo_its_osn = nullptr;
    QComboBox* Combo_Its_ds = nullptr;
    QComboBox* Combo_v_let = nullptr;
    NumberEdit* RzSpinEdit13 = nullptr;
    NumberEdit* RzSpinEdit14 = nullptr;
    NumberEdit* RzSpinEdit15 = nullptr;
    NumberEdit* RzSpinEdit16 = nullptr;
    NumberEdit* RzSpinEdit17 = nullptr;
};

} // namespace vorn
