#pragma once

#include "calculations/CalculationTables.h"
#include "platform/ui/WorkingWindow.h"
#include "foundation/kit/EditorWindow.h"

#include <QList>
#include <QSet>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QPushButton;

namespace vorn {

class BusyPanel;
class Button;
class CalculationPrint;
class CodeComboBox;
class DataGrid;
class DbfDataset;
struct GridColumn;
class ListActions;
class NumberEdit;
class Report;

// The list window of one kind of contribution calculation (RSV-1, RSV-2, RV-3), shared by
// TfRsv1, TfRsv2 and TfRv3, which describe their kind and add what is theirs alone.
//
//   kind         the table (ordered by its tag `year`), its counter, its child tables, what
//                a copy carries over, the texts of its messages
//   DBGridEh1    the grid over the calculations; the window sets its columns
//   buttons      "Добавить" RzBitBtn2, "Изменить" RzBitBtn3, "Удалить" RzBitBtn4, "Пометить
//                все" RzBitBtn5, "Разметить все" RzBitBtn6, "Печать" RzBitBtn7, "Копирование
//                формы" RzBitBtn8, "Удалить помеченных" RzBitBtn11, "Выход" RzBitBtn1; a
//                window adds its own list buttons with addListButton(); a button whose
//                work is not built yet is marked with inDevelopment() and stays disabled
//   panels       the copy panel RzPanel3 ("Сохранить" RzBitBtn9, "Отменить" RzBitBtn10)
//                with Year, Korr and, for a kind keyed by period and tariff, Period and
//                Tarif; the busy panel RzPanel2; a window's own panel opens with
//                openPanel() and closes with closePanel()
//
// Deleting takes the calculation's rows in the child tables with it; a copy takes a new
// number and carries the header and child rows over under the key entered, refusing a key
// that exists. Messages name the kind's form ("РСВ-1").
class CalculationList : public WorkingWindow {
    Q_OBJECT

public:
    struct ChildTable {
        QString component; // "Dbf_Rsv1zl", the name the editor finds it by
        QString file;      // "rsv1zl.dbf"
        CopiedFields copied;
    };

    struct Kind {
        QString objectName;     // "fRsv1"
        QString title;          // "Расчет страховых взносов РСВ-1"
        QString formName;       // "РСВ-1"
        QString component;      // "Dbf_Rsv1"
        QString file;           // "rsv1.dbf"
        QString counter;        // "num_rsv1"
        bool periodAndTariff = true; // keyed by year, period, tariff, correction; else year, correction
        bool mainTariff = true; // the copy asks for the main tariff code, "00" among them
        CopiedFields copied;    // of the header row
        QList<ChildTable> children = {};
    };

    ~CalculationList() override;

    DbfDataset* calculations() const { return m_calculations; }
    DataGrid* DBGridEh1;
    BusyPanel* RzPanel2;

    void RzBitBtn1Click();  // "Выход"
    void RzBitBtn4Click();  // "Удалить"
    void RzBitBtn5Click();  // "Пометить все"
    void RzBitBtn6Click();  // "Разметить все"
    void RzBitBtn7Click();  // "Печать"
    void RzBitBtn8Click();  // "Копирование формы"
    void RzBitBtn9Click();  // "Сохранить" of the copy panel
    void RzBitBtn10Click(); // "Отменить" of the copy panel
    void RzBitBtn11Click(); // "Удалить помеченных"

protected:
    CalculationList(QWidget* parent, Kind kind);

    // Opens the calculations; a window fills its own lists first, then calls this.
    void formShow() override;

    const Kind& kind() const { return m_kind; }
    // The dataset of the kind's child table i.
    DbfDataset* childDataset(qsizetype i) const { return m_children.at(i); }
    Button* addListButton(const QString& name, const QString& caption, int top);
    // The kind's editor E: "Добавить" opens it on the next number of the kind's counter;
    // "Изменить" and a double click on the grid open it on the calculation under the cursor.
    template <class E>
    void connectEditor()
    {
        connectEditor([this](int editMode, qint64 docNumber) { openEditor<E>(this, editMode, docNumber); });
    }
    using OpenEditor = std::function<void(int editMode, qint64 docNumber)>;
    void connectEditor(const OpenEditor& open);
    // The kind's print on the fund's form: "Печать" binds the calculation under the cursor
    // to a print made over the current base and previews it with today in the date boxes.
    using MakePrint = std::function<std::unique_ptr<CalculationPrint>(const QString& baseFolder)>;
    void connectPrint(MakePrint makePrint);
    void inDevelopment(QPushButton* button);
    // A hidden panel over the list with its heading on top of a vertical layout.
    QFrame* addPanel(const QString& name, const QString& heading, const QRect& geometry);
    // A window's own panel: the list buttons and the grid are disabled while it is open.
    void openPanel(QWidget* panel);
    void closePanel(QWidget* panel);

    // Whether a calculation with the key exists; says so and focuses the input when it does.
    bool refuseExisting(const QVariantList& key, QWidget* focus);
    // Refuses an empty input with the message, focusing it.
    static bool refuseEmpty(QComboBox* input, const QString& message);

    // The list boxes the calculations of 2010 on share: years of the reporting periods,
    // the four reporting periods, "00" and the tariff codes.
    static void fillYears(QComboBox& box, const QStringList& years);
    static void fillPeriods(CodeComboBox& box);
    static void fillTariffs(QComboBox& box, const QStringList& codes);
    // The reporting period in two digits ("03").
    static GridColumn periodColumn(const QString& title, int width);

private:
    void setBrowsing(bool on);
    OpenChildTables openChildren() const;
    void deleteCurrent();
    void copyCurrent();

    Kind m_kind;
    QFrame* m_panel;
    DbfDataset* m_calculations;
    QList<DbfDataset*> m_children;
    QList<QWidget*> m_listControls;
    QSet<QPushButton*> m_notBuilt;
    Button* m_addButton;
    Button* m_changeButton;
    Button* m_printButton;
    std::unique_ptr<ListActions> m_actions;
    MakePrint m_makePrint;
    Report* frxReport1;
    std::unique_ptr<CalculationPrint> m_print; // bound to frxReport1 until the next print

    QFrame* RzPanel3;
    QComboBox* Year;
    CodeComboBox* Period;
    NumberEdit* Korr;
    QComboBox* Tarif;
};

} // namespace vorn
