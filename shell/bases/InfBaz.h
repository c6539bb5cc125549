#pragma once

#include "platform/ui/WorkingWindow.h"

#include <QList>

class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vorn {
class BaseRegistry;
class BusyPanel;
class Button;
struct RegisteredBase;

// The main window's caption, at start and after every switch: the version and the name of the
// base in use.
QString mainCaption();
}

// "Настройка и выбор информационных баз": the registered bases, the choice of the current
// one, registration by hand or automatic, changes, removal and order. Only leaving switches
// the program to the chosen base; until then it works on the one it had.
class TfInfBaz : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfInfBaz(QWidget* parent);

    QLabel* RzLabel5 = nullptr;            // the current base
    QLineEdit* RzEdit3 = nullptr;          // search by description
    QTableWidget* RzStringGrid1 = nullptr; // row i: base i
    vorn::Button* RzBitBtn2 = nullptr;     // "Выбрать инф. базу"
    vorn::Button* RzBitBtn9 = nullptr;     // "Добавить автоматом"
    vorn::Button* RzBitBtn3 = nullptr;     // "Добавить вручную"
    vorn::Button* RzBitBtn4 = nullptr;     // "Изменить"
    vorn::Button* RzBitBtn5 = nullptr;     // "Удалить"
    vorn::Button* RzBitBtn10 = nullptr;    // "В начало"
    vorn::Button* RzBitBtn11 = nullptr;    // "Вверх"
    vorn::Button* RzBitBtn12 = nullptr;    // "Вниз"
    vorn::Button* RzBitBtn13 = nullptr;    // "В конец"
    vorn::Button* RzBitBtn1 = nullptr;     // "Выход"
    QFrame* RzPanel2 = nullptr;            // "Регистрация информационной базы"
    QLineEdit* RzEdit1 = nullptr;          // description
    QLineEdit* RzEdit2 = nullptr;          // folder
    vorn::Button* RzBitBtn6 = nullptr;     // "Обзор"
    vorn::Button* RzBitBtn7 = nullptr;     // "Сохранить"
    vorn::Button* RzBitBtn8 = nullptr;     // "Отмена"
    vorn::BusyPanel* RzPanel3 = nullptr;   // "Идет проверка баз данных..."

    void RzEdit3Change();
    void RzStringGrid1DblClick();
    void RzBitBtn2Click();
    void RzBitBtn9Click();
    void RzBitBtn3Click();
    void RzBitBtn4Click();
    void RzBitBtn6Click();
    void RzBitBtn7Click();
    void RzBitBtn8Click();
    void RzBitBtn5Click();
    void RzBitBtn10Click();
    void RzBitBtn11Click();
    void RzBitBtn12Click();
    void RzBitBtn13Click();
    void RzBitBtn1Click();

protected:
    void formShow() override;

private:
    enum class PanelMode { Adding, Editing };

    void buildRegistrationPanel(QWidget* parent);
    void loadList();
    void showCurrentBase();
    // The registered base of the selected row (1..count), or 0 for the empty row of an empty list.
    int selectedBase() const;
    void selectRow(int number);
    void setControlsEnabled(bool enabled);
    void openRegistration(PanelMode mode, const vorn::RegisteredBase& shown);
    void closeRegistration();
    void moveSelectedTo(int number);
    void setMainCaption() const;
    // Reports a failed write of the program INI; true when it succeeded.
    static bool written(bool ok, const vorn::BaseRegistry& registry);

    int m_count = 0; // bases in the list as last loaded
    PanelMode m_mode = PanelMode::Editing;
    QList<QWidget*> m_controls;
};
