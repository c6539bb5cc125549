#pragma once

#include "foundation/kit/TemplateFolder.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/WorkingWindow.h"

#include <QList>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;

namespace vorn {

class BusyPanel;
class DataGrid;
class LineEdit;
class PersonApplications;
class PersonListControls;

// What tells the lists of the ADV-2 and ADV-3 applications apart.
struct CertificateApplicationKind {
    QString windowName;  // "fAdv2"
    QString title;       // the heading of the window
    QString table;       // "adv2.dbf"
    QString dataset;     // the applications' component name, the editor's way in: "Dbf_adv2"
    QString gridHeading; // the title over the application columns
    QString formName;    // in the messages of the marks: "АДВ-2"
    QString printStatement; // the application's row for its print, its number bound to the one "?"
    QString printTemplate;
    QList<RekvizMemo> rekvizMemos; // their texts replaced by the keys' values on the print
    // The width it is centred as, while the usual centring leaves it off the left edge.
    int centredWidth = 808;
    // Opens the application editor over the list: 0 a new application, 1 the current one.
    std::function<void(QWidget* host, int editMode)> openEditor;
};

// A list window of the insured persons above the certificate applications of the person
// under the cursor: the persons with their search, order and filter, the person buttons
// hosting the questionnaire editor and the person deletion; applications added, edited,
// deleted, ordered by date or by the new names, and printed; marks over the applications of
// every person and the deletion of the marked ones.
//
// Invariant: the applications are ranged to the current person on the tag in force, except
// inside the walks of the marks, which put the range back.
class CertificateApplicationList : public WorkingWindow {
    Q_OBJECT

public:
    ~CertificateApplicationList() override;

    DbfDataset* Dbf_spis;
    DbfDataset* Dbf_anket;    // closed until the questionnaire editor opens it
    DbfDataset* applications; // named as the kind says: editors find it by name
    DataGrid* DBGridEh1;      // persons
    DataGrid* DBGridEh2;      // applications
    LineEdit* RzEdit1;
    QLabel* RzLabel2;
    QButtonGroup* RzRadioGroup1;
    QComboBox* RzComboBox1;
    BusyPanel* RzPanel2;

    void RzBitBtn1Click();  // "Выход"
    void RzBitBtn5Click();  // "Добавить" of the persons
    void RzBitBtn6Click();  // "Изменить" of the persons; a double click on a person
    void RzBitBtn8Click();  // "Удалить" of the persons, with all their documents
    void RzBitBtn12Click(); // "Количество анкет"
    void RzBitBtn10Click(); // "Пометить все"
    void RzBitBtn9Click();  // "Разметить все"
    void RzBitBtn2Click();  // "Добавить" of the applications
    void RzBitBtn3Click();  // "Изменить"; a double click on an application and Enter in the search
    void RzBitBtn4Click();  // "Удалить" of the applications
    void RzBitBtn11Click(); // "Удалить помеченных"
    void RzBitBtn7Click();  // "Печать"

protected:
    CertificateApplicationList(QWidget* parent, CertificateApplicationKind kind);

    void formShow() override;

private:
    void orderBy(int column);

    CertificateApplicationKind m_kind;
    PersonListControls* m_persons = nullptr;
    std::unique_ptr<PersonApplications> m_applications;
};

} // namespace vorn
