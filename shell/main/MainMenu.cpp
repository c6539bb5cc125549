#include "shell/main/MainMenu.h"

#include "applications/Adv2.h"
#include "applications/Adv3.h"
#include "applications/Adv8.h"
#include "applications/Dsv1.h"
#include "applications/Dsv3.h"
#include "applications/V_adv1.h"
#include "applications/V_adv2.h"
#include "applications/V_adv3.h"
#include "applications/V_adv8.h"
#include "applications/V_dsv1.h"
#include "import/Import_Dbf.h"
#include "import/Import_Tarbel.h"
#include "import/Import_pfr.h"
#include "printing/Print_XML.h"
#include "printing/Verify_XML.h"
#include "applications/V_dsv3.h"
#include "calculations/Rsv1.h"
#include "calculations/Rsv2.h"
#include "calculations/Rv3.h"
#include "export2010/V_spv.h"
#include "export2010/CalculationExportWindow.h"
#include "export1996/V_szv1.h"
#include "export1996/V_szv3.h"
#include "export1996/V_szv4.h"
#include "export1996/V_szvk.h"
#include "export2010/V_szv6.h"
#include "export2010/XML_edit.h"
#include "forms1996/Mass_del.h"
#include "forms1996/Mass_stag.h"
#include "forms1996/Mass_szv4.h"
#include "forms1996/Mass_szv4_6.h"
#include "forms1996/Mass_vznos.h"
#include "forms1996/Spis_szv.h"
#include "forms1996/Szv1.h"
#include "forms1996/Szv3.h"
#include "forms1996/Szv4.h"
#include "forms1996/SzvK.h"
#include "forms2010/Mass_del2.h"
#include "forms2010/Mass_stag2.h"
#include "forms2010/Mass_vznos2.h"
#include "forms2010/Spis_szv6.h"
#include "forms2010/Spv.h"
#include "forms2010/Stat_szv6.h"
#include "forms2010/Szv6.h"
#include "summary1996/Adv10.h"
#include "summary1996/Adv11.h"
#include "summary1996/V_adv10.h"
#include "summary1996/V_adv11.h"
#include "persons/Anket.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/Country.h"
#include "refbooks/Dolgn.h"
#include "refbooks/Dolgn_k.h"
#include "refbooks/Import_Kladr.h"
#include "refbooks/Isch_stag_dop.h"
#include "refbooks/Isch_stag_osn.h"
#include "refbooks/Kat_pl.h"
#include "refbooks/Kladr_spr.h"
#include "refbooks/Kps.h"
#include "refbooks/M_punkt.h"
#include "refbooks/M_rayon.h"
#include "refbooks/M_region.h"
#include "refbooks/Organiz.h"
#include "refbooks/Otdel.h"
#include "refbooks/Pfr.h"
#include "refbooks/Ras_per.h"
#include "refbooks/S_father.h"
#include "refbooks/S_name.h"
#include "refbooks/Sinch_klas.h"
#include "refbooks/Ter_us.h"
#include "refbooks/Udl.h"
#include "refbooks/Us_tr.h"
#include "refbooks/V_let.h"
#include "refbooks/Vid_deyat.h"
#include "shell/bases/Copy.h"
#include "shell/bases/InfBaz.h"
#include "foundation/boxes/Boxes.h"
#include "shell/employer/Rekviz.h"
#include "shell/maintenance/Indeks.h"
#include "shell/main/Vorn_main.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// One item of the menu tree: a command (an action named as the command), a submenu, a
// separator, or an item without an action that does nothing when chosen.
struct MenuItem {
    enum class Kind { Command, Submenu, Separator, Inert };
    Kind kind = Kind::Command;
    QString caption; // "&" marks the accelerator
    QString action;
    MenuHandler handler;
    std::vector<MenuItem> items;
};

const MenuHandler notBuilt;

MenuItem command(const QString& caption, const QString& action, MenuHandler handler = notBuilt)
{
    return {MenuItem::Kind::Command, caption, action, std::move(handler), {}};
}

MenuItem submenu(const QString& caption, std::vector<MenuItem> items)
{
    return {MenuItem::Kind::Submenu, caption, {}, {}, std::move(items)};
}

MenuItem separator()
{
    return {MenuItem::Kind::Separator, {}, {}, {}, {}};
}

MenuItem inert(const QString& caption)
{
    return {MenuItem::Kind::Inert, caption, {}, {}, {}};
}

// Opens the working window W by the protocol: the one instance, a child of the main
// window, its public fields set by setup, shown.
template <class W>
MenuHandler opens(std::function<void(W&, const TfVorn_main&)> setup = {})
{
    return [setup = std::move(setup)](TfVorn_main& main) {
        W* window = childWindow<W>(&main);
        if (setup)
            setup(*window, main);
        window->show();
    };
}

// The blank correction sheet ADV-9: its template from the program's report folder, with no
// data; a missing template shows an empty report, a damaged one is reported.
void showBlankAdv9(TfVorn_main& main)
{
    Report report;
    const QString path = findExisting(main.ProgramPath, u"report/adv-9.fr3"_s);
    if (!path.isEmpty() && !report.loadFromFile(path)) {
        warn(u"Шаблон отчета %1 не читается:\r%2"_s.arg(path, report.lastError()));
        return;
    }
    report.setShowThumbnails(true);
    report.prepare();
    showPreview(report, &main);
}

// The XML window from the menu: with the file that the command line names, unless its first
// parameter is the program's own switch.
void openXmlFromMenu(TfXML_edit& window, const TfVorn_main& main)
{
    window.FromMenu = 1;
    if (!main.KladrMode)
        window.loadCommandLineFile(main.arguments().value(0));
}

// The menu, top level from left to right. The comment names the window a command opens
// once that window is built.
std::vector<MenuItem> mainMenuTree()
{
    return {
        submenu(u"Ввод данных"_s, {
            command(u"Анкеты застрахованных лиц: АДВ-&1"_s, u"Act_Anket"_s, opens<TfAnket>()),
            command(u"Заявление об обмене: АДВ-&2"_s, u"Act_Adv2"_s, opens<TfAdv2>()),
            command(u"Заявления о выдаче дубликата: АДВ-&3"_s, u"Act_Adv3"_s, opens<TfAdv3>()),
            command(u"Сведения о смерти: АДВ-&8"_s, u"Act_Adv8"_s, opens<TfAdv8>()),
            command(u"Листок исправления: АДВ-&9"_s, u"Act_Adv9"_s, showBlankAdv9),
            separator(),
            submenu(u"Индивидуальные сведения"_s, {
                command(u"Формы СЗВ-&1 (с 1996 по 2000г)"_s, u"Act_Szv1"_s, opens<TfSzv1>()),
                command(u"Формы СЗВ-&3 (2001г)"_s, u"Act_Szv3"_s, opens<TfSzv3>()),
                command(u"Формы СЗВ-&4 (с 2002 по 2009г)"_s, u"Act_Szv4"_s, opens<TfSzv4>()),
                separator(),
                command(u"Формы СЗВ-&6 (с 2010г)"_s, u"Act_szv6"_s, opens<TfSzv6>()),
                command(u"Формы СПВ-1 (с 2&010г)"_s, u"Act_spv"_s, opens<TfSpv>()),
            }),
            separator(),
            submenu(u"Сводная ведомость"_s, {
                command(u"Сводная ведомость АДВ-&10 (2001г)"_s, u"Act_Adv10"_s, opens<TfAdv10>()),
                command(u"Сводная ведомость АДВ-11 (с &2002 по 2009г)"_s, u"Act_Adv11"_s, opens<TfAdv11>()),
            }),
            separator(),
            submenu(u"Расчет страховых взносов"_s, {
                command(u"Формы РСВ-&1 (с 2010г)"_s, u"Act_Rsv1"_s, opens<TfRsv1>()),
                command(u"Формы РСВ-&2 (с 2010г)"_s, u"Act_Rsv2"_s, forEntrepreneursOnly(opens<TfRsv2>())),
                command(u"Формы РВ-&3 (с 2010г)"_s, u"Act_Rv3"_s, opens<TfRv3>()),
            }),
            separator(),
            command(u"Сведения о трудовом стаже: СЗВ-К"_s, u"Act_SzvK"_s, opens<TfSzvK>()),
            separator(),
            submenu(u"Дополнительные страховые взносы: ДСВ"_s, {
                command(u"Заявления на доп.страховые взносы: ДСВ-&1"_s, u"Dsv1"_s, opens<TfDsv1>()),
                command(u"Реестр застрахованных лиц: ДСВ-&3"_s, u"Act_Dsv3"_s, opens<TfDsv3>()),
            }),
        }),
        submenu(u"Выгрузка"_s, {
            command(u"Выгрузка АДВ-&1"_s, u"ActV_adv1"_s, opens<TfV_adv1>()),
            command(u"Выгрузка АДВ-&2"_s, u"ActV_adv2"_s, opens<TfV_adv2>()),
            command(u"Выгрузка АДВ-&3"_s, u"ActV_adv3"_s, opens<TfV_adv3>()),
            command(u"Выгрузка АДВ-&8"_s, u"ActV_adv8"_s, opens<TfV_adv8>()),
            separator(),
            submenu(u"Выгрузка индивидуальных сведений"_s, {
                command(u"Выгрузка СЗВ-&1 (с 1996 по 2000г)"_s, u"Act_V_szv1"_s, opens<TfV_szv1>()),
                command(u"Выгрузка СЗВ-&3 (2001г)"_s, u"Act_V_Szv3"_s, opens<TfV_szv3>()),
                command(u"Выгрузка СЗВ-&4 (с 2002 по 2009г)"_s, u"Act_V_szv4"_s, opens<TfV_szv4>()),
                separator(),
                command(u"Выгрузка СЗВ-&6 (с 2010г)"_s, u"Act_v_szv6"_s, opens<TfV_szv6>()),
                command(u"Выгрузка СПВ-1 (с &2010г)"_s, u"Act_V_Spv1"_s, opens<TfV_spv>()),
            }),
            separator(),
            submenu(u"Выгрузка сводной ведомости"_s, {
                command(u"Выгрузка сводной ведомости АДВ-&10 (2001г)"_s, u"Act_V_Adv10"_s, opens<TfV_adv10>()),
                command(u"Выгрузка сводной ведомости АДВ-11 (с &2002 по 2009г)"_s, u"Act_V_adv11"_s,
                        opens<TfV_adv11>()),
            }),
            separator(),
            submenu(u"Выгрузка расчета страховых взносов"_s, {
                command(u"Выгрузка РСВ-&1 (с 2010г)"_s, u"Act_v_rsv1"_s, opens<TfV_rsv1>()),
                command(u"Выгрузка РСВ-&2 (с 2010г)"_s, u"Act_v_rsv2"_s, forEntrepreneursOnly(opens<TfV_rsv2>())),
                command(u"Выгрузка РВ-&3 (с 2010г)"_s, u"Act_v_rv3"_s, opens<TfV_rv3>()),
            }),
            separator(),
            command(u"Выгрузка СЗВ-К"_s, u"Act_V_szvk"_s, opens<TfV_szvk>()),
            separator(),
            submenu(u"Выгрузка ДСВ"_s, {
                command(u"Выгрузка ДСВ-&1"_s, u"ActV_dsv1"_s, opens<TfV_dsv1>()),
                command(u"Выгрузка ДСВ-&3"_s, u"ActV_dsv3"_s, opens<TfV_dsv3>()),
            }),
        }),
        submenu(u"Настройки"_s, {
            command(u"Реквизиты предприятия"_s, u"ActRekviz"_s, opens<TfRekviz>()),
            command(u"Настройки программы"_s, u"Act_nastr"_s, &TfVorn_main::Act_nastrExecute),
        }),
        submenu(u"Классификаторы"_s, {
            command(u"Отделы"_s, u"ActOtdel"_s, opens<TfOtdel>()),
            command(u"Должности"_s, u"ActDolgn"_s, opens<TfDolgn>()),
            separator(),
            command(u"Управления ПФР"_s, u"Act_Pfr"_s, opens<TfPfr>()),
            separator(),
            command(u"Страны мира"_s, u"Act_Country"_s, opens<TfCountry>()),
            command(u"Классификатор адресов"_s, u"Act_Kladr"_s, opens<TfKladr>()),
            separator(),
            command(u"Расчетные периоды"_s, u"Act_Ras_per"_s, opens<TfRas_per>()),
            command(u"Категории плательщика"_s, u"Act_Kat_pl"_s, opens<TfKat_pl>()),
            separator(),
            submenu(u"Справочники для стажа ИС"_s, {
                command(u"Территориальные условия"_s, u"Act_Ter_us"_s, opens<TfTer_us>()),
                command(u"Особые условия труда"_s, u"Act_Us_tr"_s, opens<TfUs_tr>()),
                command(u"Списки вредных профессий"_s, u"Act_KPS"_s, opens<TfKps>()),
                submenu(u"Исчисляемый стаж"_s, {
                    command(u"Основание"_s, u"Act_Isch_stag_osn"_s, opens<TfIsch_stag_osn>()),
                    command(u"Дополнительные сведения"_s, u"Act_Isch_stag_dop"_s, opens<TfIsch_stag_dop>()),
                }),
                command(u"Выслуга лет"_s, u"Act_V_let"_s, opens<TfV_let>()),
            }),
            separator(),
            submenu(u"Справочники для СЗВ-К"_s, {
                command(u"Виды трудовой деятельности"_s, u"Act_Vid_deyat"_s, opens<TfVid_deyat>()),
                command(u"Организации для СЗВ-К"_s, u"Act_Organiz"_s, opens<TfOrganiz>()),
                command(u"Должности для СЗВ-К"_s, u"Act_Dolgn_k"_s, opens<TfDolgn_k>()),
            }),
            separator(),
            command(u"Удостоверения личности"_s, u"Act_Udl"_s, opens<TfUdl>()),
            separator(),
            submenu(u"Имена и отчества"_s, {
                command(u"Имена"_s, u"Act_s_name"_s, opens<TfS_name>()),
                command(u"Отчества"_s, u"Act_s_father"_s, opens<TfS_father>()),
            }),
            separator(),
            submenu(u"Место рождения"_s, {
                command(u"Населенные пункты"_s, u"Act_m_punkt"_s, opens<TfM_punkt>()),
                command(u"Районы"_s, u"Act_m_rayon"_s, opens<TfM_rayon>()),
                command(u"Регионы"_s, u"Act_m_region"_s, opens<TfM_region>()),
            }),
        }),
        submenu(u"Статистика"_s, {
            command(u"Список форм СЗВ-&1,3,4"_s, u"Act_spis_szv"_s, opens<TfSpis_szv>()),
            command(u"Список форм СЗВ-6,СПВ-1"_s, u"Act_Spis_szv6"_s, opens<TfSpis_szv6>()),
            command(u"Статистические данные по СЗВ-6"_s, u"Act_stat_szv6"_s, opens<TfStat_szv6>()),
        }),
        submenu(u"Сервис"_s, {
            command(u"Информационные базы"_s, u"ActInfBaz"_s, opens<TfInfBaz>()),
            command(u"Реорганизация базы"_s, u"ActReorg"_s,
                    opens<TfIndeks>([](TfIndeks& window, const TfVorn_main&) { window.AutoMode = 0; })),
            command(u"Архивация и восстановление"_s, u"Act_Copy"_s, opens<TfCopy>()),
            separator(),
            submenu(u"Экспорт данных"_s, {
                inert(u""_s),
            }),
            submenu(u"Импорт данных"_s, {
                command(u"Файлы ПФР"_s, u"Act_Import_pfr"_s, opens<TfImport_pfr>()),
                command(u"Из программы \"&Tarbel\""_s, u"Act_Import_tarbel"_s, opens<TfImport_Tarbel>()),
                command(u"&DBF-файлы"_s, u"Act_import_dbf"_s, opens<TfImport_Dbf>()),
                separator(),
                command(u"КЛАДР"_s, u"ActKLADR"_s, opens<TfImport_kladr>()),
            }),
            separator(),
            command(u"Просмотр и редактирование &XML-файлов"_s, u"Act_XML_edit"_s,
                    opens<TfXML_edit>(openXmlFromMenu)),
            separator(),
            command(u"Проверка пачек X&ML"_s, u"Act_Verify_XML"_s, opens<TfVerify_XML>()),
            separator(),
            command(u"Печать форм из пачек XM&L"_s, u"Act_Print_XML"_s, opens<TfPrint_XML>()),
            separator(),
            command(u"Синхронизация классификаторов"_s, u"Act_Sinch_klas"_s,
                    opens<TfSinch_klas>([](TfSinch_klas& window, const TfVorn_main&) { window.AutoMode = 0; })),
            separator(),
            submenu(u"Массовые операции"_s, {
                command(u"Определение типа стажа СЗВ-&1,3,4"_s, u"Act_Mass_stag"_s, opens<TfMass_stag>()),
                command(u"Определение типа стажа СЗВ-6,СПВ-1"_s, u"Act_Mass_stag2"_s, opens<TfMass_stag2>()),
                separator(),
                command(u"Перерасчет страховых взносов СЗВ-1,&3,4"_s, u"Act_Mas_vznos"_s, opens<TfMass_vznos>()),
                command(u"Перерасчет страховых взносов СЗВ-6,СПВ-1"_s, u"Act_mas_vznos2"_s, opens<TfMass_vznos2>()),
                separator(),
                command(u"Удаление индивидуальных сведений СЗВ-1,3,&4"_s, u"Act_Mass_del"_s, opens<TfMass_del>()),
                command(u"Удаление индивидуальных сведений СЗВ-6,СПВ-1"_s, u"Act_mass_del2"_s, opens<TfMass_del2>()),
                separator(),
                command(u"Копирование СЗВ-4 за год"_s, u"Act_Copy_Szv4"_s, opens<TfMass_szv4>()),
                inert(u"Копирование СЗВ-&6 за период"_s),
                command(u"Копирование СЗВ-4 в СЗВ-6"_s, u"Act_mass_4_6"_s, opens<TfMass_szv4_6>()),
            }),
        }),
        submenu(u"Справка"_s, {
            command(u"Руководство пользователя"_s, u"Act_Help"_s, &TfVorn_main::Act_HelpExecute),
            separator(),
            command(u"О программе"_s, u"ActAbout"_s, &TfVorn_main::ActAboutExecute),
        }),
        command(u"Выход"_s, u"ActExit"_s, &TfVorn_main::ActExitExecute),
    };
}

const char* const kGuideSection = "guideSection";
// The commands that stay available while a working window is open.
const QStringList kAlwaysAvailable = {u"Act_Help"_s};

// The window a command has just opened in the main window is the one not yet marked.
void markOpenedWindows(const QString& command)
{
    for (WorkingWindow* window : openWorkingWindows()) {
        if (window->parentIsMain() && !window->property(kGuideSection).isValid())
            window->setProperty(kGuideSection, command);
    }
}

bool holdsAvailable(const QAction& item)
{
    if (const QMenu* menu = item.menu()) {
        const QList<QAction*> items = menu->actions();
        return std::any_of(items.begin(), items.end(), [](const QAction* inner) { return holdsAvailable(*inner); });
    }
    return kAlwaysAvailable.contains(item.objectName());
}

// Disables the items that hold no available command, a submenu as a whole, so that its
// commands keep their own state.
void lockItems(const QList<QAction*>& items, QList<QPointer<QAction>>& locked)
{
    for (QAction* item : items) {
        if (holdsAvailable(*item)) {
            if (item->menu() != nullptr)
                lockItems(item->menu()->actions(), locked);
        } else if (item->isEnabled() && !item->isSeparator()) {
            item->setEnabled(false);
            locked << item;
        }
    }
}

void addCommand(QWidget& menu, const MenuItem& item, TfVorn_main& main)
{
    auto* action = new QAction(item.caption, &menu);
    if (!item.action.isEmpty())
        action->setObjectName(item.action);
    if (item.kind == MenuItem::Kind::Command && !item.handler) {
        action->setEnabled(false);
        action->setToolTip(kInDevelopmentHint);
        action->setStatusTip(kInDevelopmentHint);
    } else if (item.handler) {
        connectHandler(action, &QAction::triggered, &main, [&main, handler = item.handler, command = item.action] {
            handler(main);
            markOpenedWindows(command);
        });
    }
    menu.addAction(action);
}

void addItems(QMenu& menu, const std::vector<MenuItem>& items, TfVorn_main& main)
{
    menu.setToolTipsVisible(true);
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu.addSeparator();
            break;
        case MenuItem::Kind::Submenu:
            addItems(*menu.addMenu(item.caption), item.items, main);
            break;
        case MenuItem::Kind::Command:
        case MenuItem::Kind::Inert:
            addCommand(menu, item, main);
            break;
        }
    }
}

} // namespace

void buildMainMenu(TfVorn_main& main)
{
    QMenuBar& bar = *main.ActionMainMenuBar1;
    for (const MenuItem& item : mainMenuTree()) {
        if (item.kind == MenuItem::Kind::Submenu)
            addItems(*bar.addMenu(item.caption), item.items, main);
        else
            addCommand(bar, item, main);
    }
}

QString guideSectionOf(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (const QVariant section = widget->property(kGuideSection); section.isValid())
            return section.toString();
    }
    return {};
}

QList<QPointer<QAction>> lockMenu(QMenuBar& bar)
{
    QList<QPointer<QAction>> locked;
    lockItems(bar.actions(), locked);
    return locked;
}

void unlockMenu(QList<QPointer<QAction>>& locked)
{
    for (const QPointer<QAction>& item : locked) {
        if (item != nullptr)
            item->setEnabled(true);
    }
    locked.clear();
}

bool mayOpenRsv2(const IniFile& databaseIni)
{
    return databaseIni.readString(u"Rekviz"_s, u"Tip"_s, u"1"_s) != u"1";
}

MenuHandler forEntrepreneursOnly(MenuHandler handler)
{
    if (!handler)
        return handler;
    return [handler = std::move(handler)](TfVorn_main& main) {
        if (!main.DatabaseIni || !mayOpenRsv2(*main.DatabaseIni)) {
            warn(kRsv2Refusal);
            return;
        }
        handler(main);
    };
}

} // namespace vorn
