#pragma once

#include "platform/ui/WorkingWindow.h"

#include <QList>
#include <memory>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;

namespace vorn {

class BusyPanel;
class DataGrid;
class DateEdit;
class DbfDataset;
class LineEdit;
class MaskEdit;
class PersonApplications;
class PersonListControls;

// "Заявления на дополнительные страховые взносы": the insured persons above the DSV-1
// applications (dsv1.dbf) of the person under the cursor. An application is added or changed
// in the panel RzPanel2 laid over the window, which also writes the person's insurance number
// and adds an office the book pfr.dbf lacks as soon as it is typed and left.
class TfDsv1 : public WorkingWindow {
    Q_OBJECT

public:
    explicit TfDsv1(QWidget* parent);
    ~TfDsv1() override;

    enum PanelMode { Adding = 0, Changing = 1 };

    DbfDataset* Dbf_spis;
    DbfDataset* Dbf_anket; // the questionnaire editor's
    DbfDataset* Dbf_dsv1;
    DataGrid* DBGridEh1; // persons
    DataGrid* DBGridEh2; // applications
    LineEdit* RzEdit1;
    QLabel* RzLabel2;
    QButtonGroup* RzRadioGroup1;
    QComboBox* RzComboBox2; // the filter of the persons
    BusyPanel* RzPanel3;

    // The application panel.
    QFrame* RzPanel2;
    QLabel* RzLabel4; // family
    QLabel* RzLabel6; // name
    QLabel* RzLabel8; // father
    MaskEdit* RzMaskEdit1;
    QLabel* RzLabel12; // the address
    QComboBox* Combo_pfr;
    DateEdit* DBDateTimeEditEh1;
    QComboBox* RzComboBox1; // who certified the signature
    PanelMode panelMode = Adding;

    void RzBitBtn1Click();  // "Выход"
    void RzBitBtn8Click();  // "Добавить" of the persons
    void RzBitBtn9Click();  // "Изменить" of the persons; a double click on a person
    void RzBitBtn10Click(); // "Удалить" of the persons
    void RzBitBtn14Click(); // "Количество анкет"
    void RzBitBtn2Click();  // "Добавить" of the applications
    void RzBitBtn3Click();  // "Изменить"; a double click on an application, Enter in the search
    void RzBitBtn4Click();  // "Удалить" of the applications
    void RzBitBtn11Click(); // "Пометить все"
    void RzBitBtn12Click(); // "Разметить все"
    void RzBitBtn13Click(); // "Удалить помеченных"
    void RzBitBtn7Click();  // "Печать"
    void RzBitBtn5Click();  // "Сохранить" of the panel
    void RzBitBtn6Click();  // "Отмена" of the panel
    void RzMaskEdit1Exit();
    void Combo_pfrExit();

protected:
    void formShow() override;

private:
    void buildPanel();
    void orderBy(int column);
    void openPanel(PanelMode mode);
    void closePanel();
    bool check();
    void write();
    bool snilsWrong() const;
    bool refuse(const QString& message, QWidget* control);

    PersonListControls* m_persons = nullptr;
    std::unique_ptr<PersonApplications> m_applications;
    QList<QWidget*> m_lockedByPanel; // disabled while the panel is open
};

} // namespace vorn
