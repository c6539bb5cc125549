#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QComboBox;
class QFormLayout;

namespace vorn {

class BusyPanel;
class DateEdit;
class DepartmentFilter;
class NumberEdit;

// The fields by which every packet export window of many packets forms them: which documents
// ("Вид выгрузки:"), the first packet number, their order, the packet size, the departments
// and the formation date, with the checks "Выгрузить" runs on them.
class PacketFields : public QWidget {
    Q_OBJECT

public:
    struct Options {
        int orders = 3;                // "ФАМИЛИЯ ИМЯ ОТЧЕСТВО", "СТРАХОВОЙ НОМЕР", "ТАБЕЛЬНЫЙ НОМЕР"
        bool packetSize = true;        // "Количество в пачке:"
        bool departments = true;       // "Выгружать только отделы:"
        QString dateCaption = QStringLiteral("Дата формирования пачек документов:");
    };

    // The department panel opens over `window`, showing `busy` while it ticks every row.
    PacketFields(QWidget* window, BusyPanel* busy, const Options& options);

    // A field of the window's own under these, locked with them.
    void addRow(const QString& label, QWidget* field);
    // The controls the window's busy lock disables.
    QList<QWidget*> controls() const { return m_controls; }

    // "Вид выгрузки", "Сортировка по" and the formation date: false after telling the user
    // which is missing, with the focus on it.
    bool check() const;

    bool onlyMarked() const;
    int order() const;
    // The persons' departments when only those are exported.
    std::optional<QList<qint64>> departments() const;

    QComboBox* RzComboBox1;              // "Вид выгрузки:"
    NumberEdit* RzSpinEdit1;             // "Начать нумерацию пачек с:"
    QComboBox* RzComboBox2;              // "Сортировка по:"
    NumberEdit* RzSpinEdit2 = nullptr;   // "Количество в пачке:"
    DepartmentFilter* m_departments = nullptr;
    DateEdit* DBDateTimeEditEh1;

private:
    QFormLayout* m_form;
    QList<QWidget*> m_controls;
};

} // namespace vorn
