/*
 * Shows the registered bases in a grid and lets the user choose, add, change, delete and reorder
 * them. Each change to the list is written to the program INI first, through a BaseRegistry made
 * for the occasion; after a successful write loadList() refills the grid and m_count, and then the
 * row and the label of the current base are set again. One registration panel serves adding and
 * changing, told apart by m_mode. Choosing a base only records it: the program switches to it when
 * the user leaves with the exit button.
 */
#include "shell/bases/InfBaz.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "platform/ui/WindowHost.h"
#include "shell/bases/BaseRegistry.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using vorn::placeButton;
using vorn::placeLabel;

namespace {

const QString kCurrentPrefix = u" Выбрана информационная база: "_s;
const QString kNoBaseChosen = u"Вы не выбрали базу данных,\rс которой необходимо работать!\rДля выбора информационной "
                              u"базы встаньте\rкурсором на нужную базу в таблице и\rнажмите кпопку \"Выбрать\"."_s;

vorn::BaseRegistry registry()
{
    return vorn::BaseRegistry(vorn::programContext().programIni());
}

// The folder exists (in whatever case it is spelt) or has been made with its parents; if
// not, the user is told.
bool ensureFolder(const QString& folder)
{
    const QString existing = vorn::findExisting(QString(), folder);
    // Something already there must be a folder; a file of that name fails the test, and mkpath()
    // runs only when nothing was found.
    if (existing.isEmpty() ? QDir().mkpath(folder) : QFileInfo(existing).isDir())
        return true;
    vorn::warn(u"Заданный Вами каталог\r"_s + folder + u"\rневозможно создать.\rПроверьте синтаксис указанного каталога."_s);
    return false;
}

} // namespace

TfInfBaz::TfInfBaz(QWidget* parent)
    : vorn::WorkingWindow(parent)
{
    setObjectName(u"fInfBaz"_s);
    QFrame* panel = vorn::placeFrame(this);

    RzLabel5 = placeLabel(panel, {}, {8, 8, 784, 24});
    RzLabel5->setObjectName(u"RzLabel5"_s);
    QFont bold = RzLabel5->font();
    bold.setBold(true);
    RzLabel5->setFont(bold);

    placeLabel(panel, u"Поиск по описанию информационной базы:"_s, {8, 42, 300, 22});
    RzEdit3 = new QLineEdit(panel);
    RzEdit3->setObjectName(u"RzEdit3"_s);
    RzEdit3->setGeometry(310, 40, 482, 24);
    connectHandler(RzEdit3, &QLineEdit::textChanged, this, &TfInfBaz::RzEdit3Change);

    // Row r stands for base r + 1; selectedBase() and selectRow() convert between them, and
    // columns 0 and 1 hold name and path.
    RzStringGrid1 = new QTableWidget(1, 2, panel);
    RzStringGrid1->setObjectName(u"RzStringGrid1"_s);
    RzStringGrid1->setGeometry(8, 72, 784, 330);
    RzStringGrid1->setHorizontalHeaderLabels({u"Описание информационной базы"_s, u"Местоположение информационной базы"_s});
    RzStringGrid1->setColumnWidth(0, 300);
    RzStringGrid1->horizontalHeader()->setStretchLastSection(true);
    RzStringGrid1->verticalHeader()->hide();
    RzStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RzStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RzStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connectHandler(RzStringGrid1, &QTableWidget::cellDoubleClicked, this, &TfInfBaz::RzStringGrid1DblClick);

    // Each button is stored in its member, connected and entered in m_controls, the list
    // setControlsEnabled() switches. The registration panel's buttons are left out of that list,
    // so they still work while the rest is off.
    const auto button = [this, panel](vorn::Button*& member, const QString& name, const QString& caption,
                                      const QRect& geometry, void (TfInfBaz::*handler)()) {
        member = placeButton(panel, name, caption, geometry);
        connectHandler(member, &QPushButton::clicked, this, handler);
        m_controls.append(member);
    };
    button(RzBitBtn2, u"RzBitBtn2"_s, u"Выбрать инф. базу"_s, {8, 412, 150, 30}, &TfInfBaz::RzBitBtn2Click);
    button(RzBitBtn9, u"RzBitBtn9"_s, u"Добавить автоматом"_s, {166, 412, 150, 30}, &TfInfBaz::RzBitBtn9Click);
    button(RzBitBtn3, u"RzBitBtn3"_s, u"Добавить вручную"_s, {324, 412, 150, 30}, &TfInfBaz::RzBitBtn3Click);
    button(RzBitBtn4, u"RzBitBtn4"_s, u"Изменить"_s, {482, 412, 150, 30}, &TfInfBaz::RzBitBtn4Click);
    button(RzBitBtn5, u"RzBitBtn5"_s, u"Удалить"_s, {640, 412, 152, 30}, &TfInfBaz::RzBitBtn5Click);
    button(RzBitBtn10, u"RzBitBtn10"_s, u"В начало"_s, {8, 466, 110, 30}, &TfInfBaz::RzBitBtn10Click);
    button(RzBitBtn11, u"RzBitBtn11"_s, u"Вверх"_s, {126, 466, 110, 30}, &TfInfBaz::RzBitBtn11Click);
    button(RzBitBtn12, u"RzBitBtn12"_s, u"Вниз"_s, {244, 466, 110, 30}, &TfInfBaz::RzBitBtn12Click);
    button(RzBitBtn13, u"RzBitBtn13"_s, u"В конец"_s, {362, 466, 110, 30}, &TfInfBaz::RzBitBtn13Click);
    button(RzBitBtn1, u"RzBitBtn1"_s, u"Выход"_s, {682, 466, 110, 30}, &TfInfBaz::RzBitBtn1Click);
    m_controls.append(RzStringGrid1);
    m_controls.append(RzEdit3);

    buildRegistrationPanel(panel);
    RzPanel3 = new vorn::BusyPanel(u"RzPanel3"_s, this, u"Идет проверка баз данных..."_s);
    RzPanel3->setStyleSheet(u"QFrame#RzPanel3 { background-color: rgb(135, 206, 235); }"_s);
    RzPanel3->hide();
}

void TfInfBaz::buildRegistrationPanel(QWidget* parent)
{
    RzPanel2 = vorn::placeFrame(parent, u"RzPanel2"_s, {100, 110, 600, 250});
    RzPanel2->setAutoFillBackground(true);
    QLabel* title = placeLabel(RzPanel2, u"Регистрация информационной базы"_s, {12, 8, 576, 24});
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    placeLabel(RzPanel2, u"Описание информационной базы"_s, {12, 40, 576, 20});
    RzEdit1 = new QLineEdit(RzPanel2);
    RzEdit1->setObjectName(u"RzEdit1"_s);
    RzEdit1->setGeometry(12, 62, 576, 24);
    placeLabel(RzPanel2, u"Местоположение информационной базы"_s, {12, 96, 576, 20});
    RzEdit2 = new QLineEdit(RzPanel2);
    RzEdit2->setObjectName(u"RzEdit2"_s);
    RzEdit2->setGeometry(12, 118, 480, 24);
    RzBitBtn6 = placeButton(RzPanel2, u"RzBitBtn6"_s, u"Обзор"_s, {500, 116, 88, 28});
    connectHandler(RzBitBtn6, &QPushButton::clicked, this, &TfInfBaz::RzBitBtn6Click);
    placeLabel(RzPanel2, u"Если указанный каталог не существует, то он будет создан автоматически"_s, {12, 150, 576, 20});
    RzBitBtn7 = placeButton(RzPanel2, u"RzBitBtn7"_s, u"Сохранить"_s, {360, 206, 110, 30});
    connectHandler(RzBitBtn7, &QPushButton::clicked, this, &TfInfBaz::RzBitBtn7Click);
    RzBitBtn8 = placeButton(RzPanel2, u"RzBitBtn8"_s, u"Отмена"_s, {478, 206, 110, 30});
    connectHandler(RzBitBtn8, &QPushButton::clicked, this, &TfInfBaz::RzBitBtn8Click);
    RzPanel2->hide();
}

void TfInfBaz::formShow()
{
    // First, because it sets m_count, which the next steps compare the current number with.
    loadList();
    showCurrentBase();
    m_mode = PanelMode::Editing;
    const int current = registry().current();
    selectRow(current >= 1 && current <= m_count ? current : 1);
    RzEdit3->setFocus();
}

void TfInfBaz::loadList()
{
    const QList<vorn::RegisteredBase> bases = registry().bases();
    m_count = static_cast<int>(bases.size());
    RzStringGrid1->clearContents();
    // An empty list keeps one blank row, so selectRow() has a row to go to; with m_count at 0,
    // selectedBase() still reports none there.
    RzStringGrid1->setRowCount(std::max(m_count, 1));
    for (int row = 0; row < RzStringGrid1->rowCount(); ++row) {
        // value() gives empty fields past the end, so the blank row gets its items as well;
        // RzEdit3Change() relies on each row having one.
        const vorn::RegisteredBase base = bases.value(row);
        RzStringGrid1->setItem(row, 0, new QTableWidgetItem(base.name));
        RzStringGrid1->setItem(row, 1, new QTableWidgetItem(base.path));
    }
}

void TfInfBaz::showCurrentBase()
{
    const vorn::BaseRegistry bases = registry();
    const int current = bases.current();
    if (current == 0) {
        RzLabel5->setText(kCurrentPrefix + u"нет выбранной базы"_s);
        RzLabel5->setStyleSheet(u"color: red;"_s);
        return;
    }
    const vorn::RegisteredBase base = current <= m_count ? bases.base(current) : vorn::RegisteredBase{};
    RzLabel5->setText(kCurrentPrefix + base.name + u" - "_s + base.path);
    RzLabel5->setStyleSheet(u"color: navy;"_s);
}

int TfInfBaz::selectedBase() const
{
    // currentRow() is -1 when nothing is selected, which gives 0 here; row 2 gives base 3 as long
    // as the list has three.
    const int number = RzStringGrid1->currentRow() + 1;
    return number >= 1 && number <= m_count ? number : 0;
}

void TfInfBaz::selectRow(int number)
{
    // Clamped to the rows there are, so callers may pass a number that has just gone: after the
    // fifth and last base is deleted, 5 selects the fourth. 0 selects the first.
    RzStringGrid1->setCurrentCell(std::clamp(number, 1, RzStringGrid1->rowCount()) - 1, 0);
}

void TfInfBaz::setControlsEnabled(bool enabled)
{
    for (QWidget* control : std::as_const(m_controls))
        control->setEnabled(enabled);
}

// The base's name comes from the copy in [Setup], so choosing a base changes the caption before
// the program has switched to it.
QString vorn::mainCaption()
{
    const ProgramContext& context = programContext();
    return u"Программа подготовки отчетных документов для ПФР версии "_s + context.version() + u" от "_s
           + context.versionDate() + u" - "_s
           + context.programIni().readString(u"Setup"_s, u"NameDatabase"_s, QString());
}

void TfInfBaz::setMainCaption() const
{
    if (const vorn::WindowHost* host = vorn::windowHost())
        host->mainWindow()->setWindowTitle(vorn::mainCaption());
}

// Returns ok unchanged, so that callers can join the write and its report in one condition. The
// write has run by the time the body starts, so errorString() tells of that write.
bool TfInfBaz::written(bool ok, const vorn::BaseRegistry& registry)
{
    if (!ok)
        vorn::warn(u"Не удалось сохранить настройки:\r"_s + registry.errorString());
    return ok;
}

void TfInfBaz::RzEdit3Change()
{
    const QString text = RzEdit3->text();
    // An emptied search returns to the first row; a text that matches nothing leaves the selection
    // where it is.
    if (text.isEmpty()) {
        selectRow(1);
        return;
    }
    const QString wanted = text.trimmed().toUpper();
    // The first description from the top that starts with the text wins, whatever its case: "баз"
    // stops at "База №1" if that comes first.
    for (int row = 0; row < RzStringGrid1->rowCount(); ++row) {
        if (RzStringGrid1->item(row, 0)->text().trimmed().toUpper().left(text.size()) == wanted) {
            selectRow(row + 1);
            return;
        }
    }
}

void TfInfBaz::RzStringGrid1DblClick()
{
    RzBitBtn4Click();
}

void TfInfBaz::RzBitBtn2Click()
{
    const int number = selectedBase();
    vorn::BaseRegistry bases = registry();
    if (number == 0 || !written(bases.choose(number), bases))
        return;
    showCurrentBase();
    setMainCaption();
    const vorn::RegisteredBase base = bases.base(number);
    vorn::warn(u"Выбрана информационная база: \r"_s + base.name + u" - "_s + base.path);
}

void TfInfBaz::openRegistration(PanelMode mode, const vorn::RegisteredBase& shown)
{
    m_mode = mode;
    // With the grid off the selection stays, which RzBitBtn7Click() reads again at saving to know
    // the base being changed.
    setControlsEnabled(false);
    RzEdit1->setText(shown.name);
    RzEdit2->setText(shown.path);
    RzPanel2->show();
    RzPanel2->raise();
    RzEdit1->setFocus();
}

void TfInfBaz::closeRegistration()
{
    RzPanel2->hide();
    setControlsEnabled(true);
}

void TfInfBaz::RzBitBtn3Click()
{
    openRegistration(PanelMode::Adding, {});
}

void TfInfBaz::RzBitBtn4Click()
{
    const int number = selectedBase();
    if (number != 0)
        openRegistration(PanelMode::Editing, registry().base(number));
}

void TfInfBaz::RzBitBtn6Click()
{
    const QString folder = vorn::fileDialogs().chooseFolder(this, u"Выберите каталог для информационной базы"_s, RzEdit2->text());
    if (!folder.isEmpty())
        RzEdit2->setText(folder);
}

void TfInfBaz::RzBitBtn8Click()
{
    closeRegistration();
}

void TfInfBaz::RzBitBtn7Click()
{
    const QString typed = RzEdit2->text();
    // A relative path would mean another folder whenever the working directory differs, so it is
    // refused before any lookup.
    if (!QDir::isAbsolutePath(typed.trimmed())) {
        // The example is a full path of this system, spelt as its paths are.
        vorn::warn(u"Путь до каталога необходимо\rуказать полностью,\rнапример: "_s
                   + QDir::toNativeSeparators(QDir::homePath() + u"/Vorn/Database"_s));
        return;
    }
    vorn::BaseRegistry bases = registry();
    const int number = selectedBase();
    if (m_mode == PanelMode::Editing && number == 0)
        return;
    // A base being changed is left out of the search, so that it can be saved with its own folder;
    // for a new base 0 leaves none out. The search comes before ensureFolder(), so a refused path
    // creates no folder, and the panel stays open for a correction.
    const int twin = bases.numberOfFolder(typed, m_mode == PanelMode::Editing ? number : 0);
    if (twin != 0) {
        vorn::warn(u"Заданный Вами каталог\r"_s + typed + u"\rуже указан для информационной базы \r"_s
                   + bases.base(twin).name + u"\rПути ко всем информационным базам\rдолжны быть различными!"_s);
        return;
    }
    const QString folder = QDir::cleanPath(typed.trimmed());
    // The folder is made before the write, so one that cannot be made is not registered.
    if (!ensureFolder(folder))
        return;
    const vorn::RegisteredBase base{RzEdit1->text(), folder};
    if (!written(m_mode == PanelMode::Adding ? bases.add(base) : bases.change(number, base), bases))
        return;
    loadList();
    selectRow(number);
    showCurrentBase();
    closeRegistration();
}

void TfInfBaz::RzBitBtn9Click()
{
    setControlsEnabled(false);
    vorn::BaseRegistry bases = registry();
    // Name and folder are numbered apart, so "База №2" may well get the folder DataBase3.
    const QString name = bases.freeDescription();
    const QString folder = bases.freeFolder(vorn::programContext().programPath());
    if (ensureFolder(folder) && written(bases.add({name, folder}), bases)) {
        loadList();
        // add() puts the new base at the end, so its number is the count loadList() has just read.
        selectRow(m_count);
        showCurrentBase();
        vorn::warn(u"Настрока на информационную базу\rс именем: "_s + name + u"\rи местоположением: \r"_s + folder
                   + u"\rбыла создана.\rДля того, чтобы начать работать\rс данной базой, на неё необходимо\r"
                     u"переключиться по кнопке \"Выбрать инф.базу\"."_s);
    }
    setControlsEnabled(true);
}

void TfInfBaz::RzBitBtn5Click()
{
    if (m_count < 2) {
        vorn::warn(u"В программе должна оставаться\rхотя бы одна информационная база.\rУдаление последней базы невозможно."_s);
        return;
    }
    const int number = selectedBase();
    vorn::BaseRegistry bases = registry();
    if (number == 0
        || !vorn::confirm(u"Вы действительно хотите удалить\rинформационную базу:\r"_s + bases.base(number).name + u'?'))
        return;
    // Only a warning: remove() itself clears the current base, and RzBitBtn1Click() then keeps the
    // window open until another is chosen.
    if (number == bases.current())
        vorn::warn(u"Удаляемая база является рабочей\rПосле удаления необходимо выбрать\rрабочую информационную базу."_s);
    // Only the entry in the INI goes; the folder and its tables stay on disk.
    if (!written(bases.remove(number), bases))
        return;
    loadList();
    // The number now belongs to the base that moved up; for the last one selectRow() steps back to
    // the row before.
    selectRow(number);
    showCurrentBase();
}

void TfInfBaz::moveSelectedTo(int number)
{
    // The move buttons pass their target unchecked: "Вверх" on the first base gives 0 and "Вниз"
    // on the last m_count + 1, and both end here without a write. So does any click with no base
    // selected.
    const int selected = selectedBase();
    if (selected == 0 || number < 1 || number > m_count || number == selected)
        return;
    vorn::BaseRegistry bases = registry();
    if (!written(bases.move(selected, number), bases))
        return;
    loadList();
    selectRow(number);
    showCurrentBase();
}

void TfInfBaz::RzBitBtn10Click()
{
    moveSelectedTo(1);
}

void TfInfBaz::RzBitBtn11Click()
{
    moveSelectedTo(selectedBase() - 1);
}

void TfInfBaz::RzBitBtn12Click()
{
    moveSelectedTo(selectedBase() + 1);
}

void TfInfBaz::RzBitBtn13Click()
{
    moveSelectedTo(m_count);
}

// Leaves only with a base chosen. The chosen base is opened here, so a failure keeps the user in
// this window to pick another.
void TfInfBaz::RzBitBtn1Click()
{
    setControlsEnabled(false);
    bool switched = false;
    try {
        // Lives for the try block only, so it is gone before the controls come back or the window
        // is hidden.
        const vorn::BusyScope busy(*RzPanel3);
        if (registry().current() == 0) {
            vorn::warn(kNoBaseChosen);
        } else {
            // The name may have been changed since the base was chosen, so the caption is set
            // again.
            setMainCaption();
            vorn::keepPainting();
            vorn::programContext().changeDatabase(this);
            // Set only after changeDatabase() has returned; without a current base it stays false
            // and the window remains.
            switched = true;
        }
    } catch (...) {
        // A window that cannot be left would keep the program from closing.
        setControlsEnabled(true);
        throw;
    }
    if (!switched) {
        setControlsEnabled(true);
        return;
    }
    hide();
    leave();
}
