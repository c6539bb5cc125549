#pragma once

#include "foundation/kit/EditorWindow.h"

#include <QList>
#include <memory>

class QFrame;
class QPushButton;
class QTableWidget;

namespace vorn {

class DbfDataset;
class LineEdit;
class MaskEdit;
class NumberEdit;
class PersonChooser;
class RegisterDetails;

// "Введите данные реестра": a DSV-3 register over the list TfDsv3, its payment details and
// the grid of its persons, "Список сотрудников реестра" RzStringGrid1 (surname, first name,
// patronymic, insurance number and both sums as typed). A person is entered on the panel
// RzPanel2, typed or picked from the insured persons (PersonChooser), and lives only in the
// grid until the register is saved: then the register's rows of dsv3zl.dbf are replaced by
// the grid's and its sums recomputed, all or nothing; a new register takes its number then.
class TfDsv3zl : public EditorWindow {
    Q_OBJECT

public:
    explicit TfDsv3zl(QWidget* parent);
    ~TfDsv3zl() override;

    int PersonCount = 0; // persons in the grid
    int RowEditMode = 0; // the person panel: 0 adds a row, 1 changes the selected one

    QTableWidget* RzStringGrid1;
    QFrame* RzPanel2;
    LineEdit* RzEdit2;
    LineEdit* RzEdit3;
    LineEdit* RzEdit4;
    MaskEdit* RzMaskEdit1;
    NumberEdit* RzSpinEdit1;
    NumberEdit* RzSpinEdit2;
    PersonChooser* chooser;

    void RzBitBtn2Click(); // "Добавить"
    void RzBitBtn3Click(); // "Изменить"; a double click on the grid
    void RzBitBtn4Click(); // "Удалить"
    void RzBitBtn6Click(); // "Сохранить" of the person panel
    void RzBitBtn7Click(); // "Отмена" of the person panel
    void RzBitBtn8Click(); // "Выбрать": the person chooser

protected:
    void formShow() override;
    void formClose() override;
    bool check() override;
    void write(RowWrites& writes) override;

private:
    enum Column { Family, Name, Father, Snils, Sum1, Sum2, ColumnCount };

    void loadPersons(DbfDataset& persons);
    void openPersonPanel(int rowEditMode);
    void closePersonPanel();
    bool refusePerson(const QString& message, QWidget* control);
    void setRow(int row, const QStringList& cells);
    QString cell(int row, int column) const;
    int selectedRow() const;
    void snilsLeft();

    std::unique_ptr<RegisterDetails> m_details;
    QList<QWidget*> m_editorControls; // disabled while the person panel is open
};

} // namespace vorn
