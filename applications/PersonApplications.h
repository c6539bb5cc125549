#pragma once

#include "foundation/kit/TemplateFolder.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"

#include <QList>
#include <QString>
#include <memory>

class QWidget;

namespace vorn {

class BusyPanel;
class DataGrid;
class DbfDataset;
class ListActions;
class MasterDetailLink;
class PersonListControls;

// What the list of one form says and prints of its applications.
struct PersonApplicationsForm {
    QString table;          // "dsv1.dbf"
    QString formName;       // in the messages of the marks: "ДСВ-1"
    QString dateField;      // the fill date, which the question before a deletion names
    QString printStatement; // the application's row for its print, its number bound to the one "?"
    QString printTemplate;
    QList<RekvizMemo> rekvizMemos = {}; // their texts replaced by the keys' values on the print
};

// The controls and datasets of a list window that the applications half works on.
struct PersonApplicationsParts {
    PersonListControls& controls;
    DbfDataset& persons;        // Dbf_spis
    DbfDataset& questionnaires; // Dbf_anket: opened by the questionnaire editor only
    DbfDataset& applications;
    DataGrid& grid;             // the applications
    BusyPanel& busy;
};

// What the list windows of the insured persons above the applications of the person under the
// cursor (ADV-2, ADV-3, DSV-1) do alike: the person buttons hosting the questionnaire editor and
// the person deletion, the applications ranged to the person on the tag in force, the marks and
// the deletion of the marked over every person's applications, the deletion of one, the print.
// The window lays out its controls and connects its buttons to these actions.
//
// Invariant: the applications are ranged to the current person, except inside the walks over
// every person's, which put the range back.
class PersonApplications {
public:
    PersonApplications(QWidget& window, const PersonApplicationsParts& parts, PersonApplicationsForm form);
    ~PersonApplications();
    PersonApplications(const PersonApplications&) = delete;
    PersonApplications& operator=(const PersonApplications&) = delete;

    // At each opening: the base that the program INI names now, the persons by name, the
    // applications on the tag, its column marked, ranged to the current person.
    void open(const QString& tag, int column);
    // A title click of the applications: their order and its marker, the range set again.
    void orderBy(const QString& tag, int column);

    bool onPerson() const;
    bool onApplication() const;

    void addPerson();    // "Добавить" of the persons
    void editPerson();   // "Изменить"; a double click on a person
    void deletePerson(); // "Удалить", with all the person's documents
    void countPersons(); // "Количество анкет": the persons the filter shows

    void markAll();            // "Пометить все"
    void clearMarks();         // "Разметить все"
    void deleteMarked();       // "Удалить помеченных"
    void deleteApplication();  // "Удалить" of the applications, after the question
    void print();              // "Печать" of the current application

    // "Выход": pending edits posted, the tables closed.
    void close();

private:
    QWidget& m_window;
    PersonApplicationsParts m_parts;
    PersonApplicationsForm m_form;
    std::unique_ptr<ListActions> m_actions;
    std::unique_ptr<MasterDetailLink> m_ofPerson;
    SqlQuery m_printed;
    Report m_report;
};

} // namespace vorn
