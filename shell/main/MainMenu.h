#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenuBar;
class QWidget;
class TfVorn_main;

namespace vorn {

class IniFile;

// What choosing a menu command does. Empty while the command's window is not built yet.
using MenuHandler = std::function<void(TfVorn_main& main)>;

// Fills the main window's menu bar with every menu and command of the program, once. A
// command's action carries the command's name as its object name; a command whose window
// is not built yet stays in the menu, disabled, with the hint below.
void buildMainMenu(TfVorn_main& main);

inline const QString kInDevelopmentHint = QStringLiteral("Режим в разработке");

// The command whose section of the guide tells about the window holding the widget: that of
// the nearest window opened from the menu among the widget and its parents; empty when none.
QString guideSectionOf(const QWidget* widget);

// Locks the menu while a working window is open, all but the guide, which may be read beside
// any window. Gives the items it disabled, for unlockMenu to enable again.
QList<QPointer<QAction>> lockMenu(QMenuBar& bar);
void unlockMenu(QList<QPointer<QAction>>& locked);

// The RSV-2 forms are filed by individual entrepreneurs only: those whose employer details
// ([Rekviz] Tip of the database INI, "1" when missing) do not say "1", an organisation.
bool mayOpenRsv2(const IniFile& databaseIni);
inline const QString kRsv2Refusal =
    QStringLiteral("Внимание!\rДанная форма подается только\rиндивидуальными предпринимателями.\r"
                   "У Вас в реквизитах предприятия указано,\rчто Вы являетесь организацией.");

// The handler, preceded by the refusal of the RSV-2 forms for an organisation; an empty
// handler stays empty.
MenuHandler forEntrepreneursOnly(MenuHandler handler);

} // namespace vorn
