#include "shell/bases/Copy.h"
#include "shell/bases/InfBaz.h"
#include "shell/employer/Rekviz.h"
#include "shell/maintenance/Indeks.h"
#include "shell/main/Help.h"
#include "shell/main/MainMenu.h"
#include "shell/main/Nastr.h"
#include "shell/main/Vorn_main.h"
#include "forms2010/Spv.h"
#include "forms2010/Szv6.h"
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
#include "persons/Anket.h"
#include "export1996/V_szv1.h"
#include "export1996/V_szv3.h"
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
#include "summary1996/V_adv10.h"
#include "summary1996/V_adv11.h"
#include "export1996/V_szv4.h"
#include "export1996/V_szvk.h"
#include "export2010/V_spv.h"
#include "export2010/CalculationExportWindow.h"
#include "export2010/V_szv6.h"
#include "summary1996/Adv10.h"
#include "summary1996/Adv11.h"
#include "forms1996/SzvK.h"
#include "export2010/XML_edit.h"
#include "calculations/Rsv1.h"
#include "calculations/Rsv2.h"
#include "calculations/Rv3.h"

#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/ModalBoxes.h"
#include "tests/support/ui/CutTexts.h"
#include "tests/support/ui/UiHarness.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using vorn::testing::BoxAnswers;
using vorn::testing::UiHarness;

namespace main_menu_test {
namespace {

// The menu as the user sees it, one item a line, two blanks of indent per level: a submenu
// by its title, a separator as "-", a command as "caption | action name" (no name when the
// item has no action).
const QString kExpectedMenu = uR"menu(Ввод данных
  Анкеты застрахованных лиц: АДВ-&1 | Act_Anket
  Заявление об обмене: АДВ-&2 | Act_Adv2
  Заявления о выдаче дубликата: АДВ-&3 | Act_Adv3
  Сведения о смерти: АДВ-&8 | Act_Adv8
  Листок исправления: АДВ-&9 | Act_Adv9
  -
  Индивидуальные сведения
    Формы СЗВ-&1 (с 1996 по 2000г) | Act_Szv1
    Формы СЗВ-&3 (2001г) | Act_Szv3
    Формы СЗВ-&4 (с 2002 по 2009г) | Act_Szv4
    -
    Формы СЗВ-&6 (с 2010г) | Act_szv6
    Формы СПВ-1 (с 2&010г) | Act_spv
  -
  Сводная ведомость
    Сводная ведомость АДВ-&10 (2001г) | Act_Adv10
    Сводная ведомость АДВ-11 (с &2002 по 2009г) | Act_Adv11
  -
  Расчет страховых взносов
    Формы РСВ-&1 (с 2010г) | Act_Rsv1
    Формы РСВ-&2 (с 2010г) | Act_Rsv2
    Формы РВ-&3 (с 2010г) | Act_Rv3
  -
  Сведения о трудовом стаже: СЗВ-К | Act_SzvK
  -
  Дополнительные страховые взносы: ДСВ
    Заявления на доп.страховые взносы: ДСВ-&1 | Dsv1
    Реестр застрахованных лиц: ДСВ-&3 | Act_Dsv3
Выгрузка
  Выгрузка АДВ-&1 | ActV_adv1
  Выгрузка АДВ-&2 | ActV_adv2
  Выгрузка АДВ-&3 | ActV_adv3
  Выгрузка АДВ-&8 | ActV_adv8
  -
  Выгрузка индивидуальных сведений
    Выгрузка СЗВ-&1 (с 1996 по 2000г) | Act_V_szv1
    Выгрузка СЗВ-&3 (2001г) | Act_V_Szv3
    Выгрузка СЗВ-&4 (с 2002 по 2009г) | Act_V_szv4
    -
    Выгрузка СЗВ-&6 (с 2010г) | Act_v_szv6
    Выгрузка СПВ-1 (с &2010г) | Act_V_Spv1
  -
  Выгрузка сводной ведомости
    Выгрузка сводной ведомости АДВ-&10 (2001г) | Act_V_Adv10
    Выгрузка сводной ведомости АДВ-11 (с &2002 по 2009г) | Act_V_adv11
  -
  Выгрузка расчета страховых взносов
    Выгрузка РСВ-&1 (с 2010г) | Act_v_rsv1
    Выгрузка РСВ-&2 (с 2010г) | Act_v_rsv2
    Выгрузка РВ-&3 (с 2010г) | Act_v_rv3
  -
  Выгрузка СЗВ-К | Act_V_szvk
  -
  Выгрузка ДСВ
    Выгрузка ДСВ-&1 | ActV_dsv1
    Выгрузка ДСВ-&3 | ActV_dsv3
Настройки
  Реквизиты предприятия | ActRekviz
  Настройки программы | Act_nastr
Классификаторы
  Отделы | ActOtdel
  Должности | ActDolgn
  -
  Управления ПФР | Act_Pfr
  -
  Страны мира | Act_Country
  Классификатор адресов | Act_Kladr
  -
  Расчетные периоды | Act_Ras_per
  Категории плательщика | Act_Kat_pl
  -
  Справочники для стажа ИС
    Территориальные условия | Act_Ter_us
    Особые условия труда | Act_Us_tr
    Списки вредных профессий | Act_KPS
    Исчисляемый стаж
      Основание | Act_Isch_stag_osn
      Дополнительные сведения | Act_Isch_stag_dop
    Выслуга лет | Act_V_let
  -
  Справочники для СЗВ-К
    Виды трудовой деятельности | Act_Vid_deyat
    Организации для СЗВ-К | Act_Organiz
    Должности для СЗВ-К | Act_Dolgn_k
  -
  Удостоверения личности | Act_Udl
  -
  Имена и отчества
    Имена | Act_s_name
    Отчества | Act_s_father
  -
  Место рождения
    Населенные пункты | Act_m_punkt
    Районы | Act_m_rayon
    Регионы | Act_m_region
Статистика
  Список форм СЗВ-&1,3,4 | Act_spis_szv
  Список форм СЗВ-6,СПВ-1 | Act_Spis_szv6
  Статистические данные по СЗВ-6 | Act_stat_szv6
Сервис
  Информационные базы | ActInfBaz
  Реорганизация базы | ActReorg
  Архивация и восстановление | Act_Copy
  -
  Экспорт данных
     |
  Импорт данных
    Файлы ПФР | Act_Import_pfr
    Из программы "&Tarbel" | Act_Import_tarbel
    &DBF-файлы | Act_import_dbf
    -
    КЛАДР | ActKLADR
  -
  Просмотр и редактирование &XML-файлов | Act_XML_edit
  -
  Проверка пачек X&ML | Act_Verify_XML
  -
  Печать форм из пачек XM&L | Act_Print_XML
  -
  Синхронизация классификаторов | Act_Sinch_klas
  -
  Массовые операции
    Определение типа стажа СЗВ-&1,3,4 | Act_Mass_stag
    Определение типа стажа СЗВ-6,СПВ-1 | Act_Mass_stag2
    -
    Перерасчет страховых взносов СЗВ-1,&3,4 | Act_Mas_vznos
    Перерасчет страховых взносов СЗВ-6,СПВ-1 | Act_mas_vznos2
    -
    Удаление индивидуальных сведений СЗВ-1,3,&4 | Act_Mass_del
    Удаление индивидуальных сведений СЗВ-6,СПВ-1 | Act_mass_del2
    -
    Копирование СЗВ-4 за год | Act_Copy_Szv4
    Копирование СЗВ-&6 за период |
    Копирование СЗВ-4 в СЗВ-6 | Act_mass_4_6
Справка
  Руководство пользователя | Act_Help
  -
  О программе | ActAbout
Выход | ActExit)menu"_s;

// Commands whose windows exist; all others wait for their windows, disabled.
const QSet<QString> kWorkingCommands = {
    u"Act_Adv9"_s, u"Act_nastr"_s, u"Act_Help"_s, u"ActAbout"_s, u"ActExit"_s,
    u"Act_Sinch_klas"_s, u"ActReorg"_s, u"Act_Anket"_s, u"Act_XML_edit"_s, u"Act_v_szv6"_s, u"Act_V_Spv1"_s,
    u"Act_SzvK"_s, u"Act_v_rsv1"_s, u"Act_v_rsv2"_s, u"Act_v_rv3"_s,
    u"ActOtdel"_s, u"ActDolgn"_s, u"Act_Pfr"_s, u"Act_Country"_s, u"Act_Ter_us"_s, u"Act_Us_tr"_s, u"Act_KPS"_s,
    u"Act_Isch_stag_osn"_s, u"Act_Isch_stag_dop"_s, u"Act_V_let"_s, u"Act_Vid_deyat"_s, u"Act_Organiz"_s,
    u"Act_Dolgn_k"_s, u"Act_Udl"_s, u"Act_s_name"_s, u"Act_s_father"_s, u"Act_m_punkt"_s, u"Act_m_rayon"_s,
    u"Act_m_region"_s, u"ActInfBaz"_s, u"Act_Copy"_s, u"Act_Ras_per"_s, u"Act_Kat_pl"_s, u"Act_Kladr"_s,
    u"ActKLADR"_s, u"Act_szv6"_s, u"Act_spv"_s,
    u"Act_Rsv1"_s, u"Act_Rsv2"_s, u"Act_Rv3"_s, u"ActRekviz"_s, u"Act_Mass_stag2"_s, u"Act_Szv1"_s,
    u"Act_Mass_stag"_s, u"Act_Szv3"_s, u"Act_Szv4"_s,
    u"Act_mas_vznos2"_s, u"Act_mass_del2"_s, u"Act_Mas_vznos"_s, u"Act_Mass_del"_s, u"Act_Copy_Szv4"_s,
    u"Act_mass_4_6"_s, u"Act_spis_szv"_s,
    u"Act_Spis_szv6"_s, u"Act_stat_szv6"_s, u"Act_V_szv4"_s, u"Act_V_szvk"_s, u"Act_V_szv1"_s, u"Act_V_Szv3"_s,
    u"Act_V_Adv10"_s, u"Act_V_adv11"_s,
    u"Act_Adv11"_s, u"Act_Adv10"_s, u"ActV_adv1"_s, u"ActV_adv2"_s, u"ActV_adv3"_s, u"Act_Adv2"_s, u"Act_Adv3"_s, u"ActV_adv8"_s, u"ActV_dsv1"_s, u"ActV_dsv3"_s, u"Act_Adv8"_s, u"Dsv1"_s, u"Act_Dsv3"_s,
    u"Act_Print_XML"_s, u"Act_Verify_XML"_s, u"Act_Import_pfr"_s, u"Act_import_dbf"_s, u"Act_Import_tarbel"_s,
};

void describe(const QList<QAction*>& actions, const QString& indent, QStringList& lines)
{
    for (const QAction* action : actions) {
        if (action->isSeparator())
            lines << indent + u'-';
        else if (const QMenu* menu = action->menu()) {
            lines << indent + menu->title();
            describe(menu->actions(), indent + u"  "_s, lines);
        } else {
            const QString name = action->objectName();
            lines << indent + action->text() + u" |"_s + (name.isEmpty() ? QString() : u' ' + name);
        }
    }
}

QStringList describeMenu(const QMenuBar& bar)
{
    QStringList lines;
    describe(bar.actions(), {}, lines);
    return lines;
}

// Every command item of the bar, depth first.
QList<QAction*> commandItems(const QList<QAction*>& actions)
{
    QList<QAction*> items;
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        if (const QMenu* menu = action->menu())
            items << commandItems(menu->actions());
        else
            items << action;
    }
    return items;
}

// Sees the previews of the report engine instead of showing them while it lives.
class PreviewCatcher {
public:
    explicit PreviewCatcher(vorn::PreviewInterceptor interceptor)
    {
        vorn::setPreviewInterceptor(std::move(interceptor));
    }
    ~PreviewCatcher() { vorn::setPreviewInterceptor({}); }
    PreviewCatcher(const PreviewCatcher&) = delete;
    PreviewCatcher& operator=(const PreviewCatcher&) = delete;
};

class MainMenu : public testing::Test {
protected:
    MainMenu()
    {
        const QDir etalon(QDir(vorn::test::programDir()).filePath(u"ETALON"_s));
        QDir(folder.path()).mkpath(u"ETALON"_s);
        for (const QString& name : etalon.entryList(QDir::Files))
            QFile::copy(etalon.filePath(name), path(u"ETALON/"_s + name));
        restart({});
    }

    // The program started anew with the command line.
    void restart(const QStringList& arguments)
    {
        window.reset();
        window = std::make_unique<TfVorn_main>(folder.path(), arguments);
        window->FormActivate();
        UiHarness::settle();
    }

    QString path(const QString& relative) const { return QDir(folder.path()).filePath(relative); }

    QMenuBar& bar() const { return *window->ActionMainMenuBar1; }

    QAction* action(const QString& name) const
    {
        const QList<QAction*> found = window->findChildren<QAction*>(name);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        return found.value(0);
    }

    QTemporaryDir folder;
    BoxAnswers boxes;
    std::unique_ptr<TfVorn_main> window;
};

TEST_F(MainMenu, EveryItemIsInItsPlaceWithItsCaption)
{
    const QStringList expected = kExpectedMenu.split(u'\n');
    const QStringList actual = describeMenu(bar());
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
}

TEST_F(MainMenu, EachOfTheActionsIsReachableFromExactlyOneItem)
{
    QStringList reached;
    for (const QAction* item : commandItems(bar().actions())) {
        if (!item->objectName().isEmpty())
            reached << item->objectName();
        EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
    }
    EXPECT_EQ(reached.size(), 84);
    EXPECT_EQ(QSet<QString>(reached.begin(), reached.end()).size(), 84);

    QStringList named;
    for (const QAction* any : window->findChildren<QAction*>())
        if (any->objectName().startsWith(u"Act"_s) || any->objectName() == u"Dsv1")
            named << any->objectName();
    named.sort();
    reached.sort();
    EXPECT_EQ(named, reached);
}

TEST_F(MainMenu, CommandsWithoutTheirWindowsWaitDisabledWithTheHint)
{
    for (const QAction* item : commandItems(bar().actions())) {
        const QString name = item->objectName();
        if (name.isEmpty()) {
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
            continue;
        }
        EXPECT_EQ(item->isEnabled(), kWorkingCommands.contains(name)) << name.toStdString();
        if (!item->isEnabled()) {
            EXPECT_EQ(item->toolTip(), u"Режим в разработке"_s) << name.toStdString();
            EXPECT_EQ(item->statusTip(), u"Режим в разработке"_s) << name.toStdString();
        }
    }
}

TEST_F(MainMenu, ItemsWithoutAnActionDoNothing)
{
    int inert = 0;
    for (QAction* item : commandItems(bar().actions())) {
        if (!item->objectName().isEmpty())
            continue;
        ++inert;
        item->trigger();
        UiHarness::settle();
        EXPECT_TRUE(vorn::openWorkingWindows().isEmpty());
        EXPECT_TRUE(window->menuEnabled());
    }
    EXPECT_EQ(inert, 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainMenu, AWindowOpensOnceAndLocksTheMenuUntilItsExit)
{
    struct Case {
        QString action;
        std::function<vorn::WorkingWindow*()> openWindow;
        QString exitButton;
    };
    const Case cases[] = {
        {u"Act_nastr"_s, [] { return vorn::openWindow<TfNastr>(); }, u"RzBitBtn1"_s},
        {u"Act_Sinch_klas"_s, [] { return vorn::openWindow<TfSinch_klas>(); }, u"RzBitBtn1"_s},
        {u"ActReorg"_s, [] { return vorn::openWindow<TfIndeks>(); }, u"RzBitBtn2"_s},
        {u"Act_Anket"_s, [] { return vorn::openWindow<TfAnket>(); }, u"RzBitBtn1"_s},
        {u"Act_SzvK"_s, [] { return vorn::openWindow<TfSzvK>(); }, u"RzBitBtn1"_s},
        {u"Act_Adv10"_s, [] { return vorn::openWindow<TfAdv10>(); }, u"RzBitBtn1"_s},
        {u"ActOtdel"_s, [] { return vorn::openWindow<TfOtdel>(); }, u"RzBitBtn1"_s},
        {u"ActDolgn"_s, [] { return vorn::openWindow<TfDolgn>(); }, u"RzBitBtn1"_s},
        {u"Act_Pfr"_s, [] { return vorn::openWindow<TfPfr>(); }, u"RzBitBtn1"_s},
        {u"Act_Country"_s, [] { return vorn::openWindow<TfCountry>(); }, u"RzBitBtn1"_s},
        {u"Act_Ter_us"_s, [] { return vorn::openWindow<TfTer_us>(); }, u"RzBitBtn1"_s},
        {u"Act_Us_tr"_s, [] { return vorn::openWindow<TfUs_tr>(); }, u"RzBitBtn1"_s},
        {u"Act_KPS"_s, [] { return vorn::openWindow<TfKps>(); }, u"RzBitBtn1"_s},
        {u"Act_Isch_stag_osn"_s, [] { return vorn::openWindow<TfIsch_stag_osn>(); }, u"RzBitBtn1"_s},
        {u"Act_Isch_stag_dop"_s, [] { return vorn::openWindow<TfIsch_stag_dop>(); }, u"RzBitBtn1"_s},
        {u"Act_V_let"_s, [] { return vorn::openWindow<TfV_let>(); }, u"RzBitBtn1"_s},
        {u"Act_Vid_deyat"_s, [] { return vorn::openWindow<TfVid_deyat>(); }, u"RzBitBtn1"_s},
        {u"Act_Organiz"_s, [] { return vorn::openWindow<TfOrganiz>(); }, u"RzBitBtn1"_s},
        {u"Act_Dolgn_k"_s, [] { return vorn::openWindow<TfDolgn_k>(); }, u"RzBitBtn1"_s},
        {u"Act_Udl"_s, [] { return vorn::openWindow<TfUdl>(); }, u"RzBitBtn1"_s},
        {u"Act_s_name"_s, [] { return vorn::openWindow<TfS_name>(); }, u"RzBitBtn1"_s},
        {u"Act_s_father"_s, [] { return vorn::openWindow<TfS_father>(); }, u"RzBitBtn1"_s},
        {u"Act_m_punkt"_s, [] { return vorn::openWindow<TfM_punkt>(); }, u"RzBitBtn1"_s},
        {u"Act_m_rayon"_s, [] { return vorn::openWindow<TfM_rayon>(); }, u"RzBitBtn1"_s},
        {u"Act_m_region"_s, [] { return vorn::openWindow<TfM_region>(); }, u"RzBitBtn1"_s},
        {u"Act_Ras_per"_s, [] { return vorn::openWindow<TfRas_per>(); }, u"RzBitBtn1"_s},
        {u"Act_Kat_pl"_s, [] { return vorn::openWindow<TfKat_pl>(); }, u"RzBitBtn1"_s},
        {u"Act_XML_edit"_s, [] { return vorn::openWindow<TfXML_edit>(); }, u"RzBitBtn1"_s},
        {u"ActInfBaz"_s, [] { return vorn::openWindow<TfInfBaz>(); }, u"RzBitBtn1"_s},
        {u"Act_Copy"_s, [] { return vorn::openWindow<TfCopy>(); }, u"RzBitBtn1"_s},
        {u"Act_v_szv6"_s, [] { return vorn::openWindow<vorn::TfV_szv6>(); }, u"RzBitBtn1"_s},
        {u"Act_V_Spv1"_s, [] { return vorn::openWindow<vorn::TfV_spv>(); }, u"RzBitBtn1"_s},
        {u"Act_V_szv4"_s, [] { return vorn::openWindow<vorn::TfV_szv4>(); }, u"RzBitBtn1"_s},
        {u"Act_V_szv1"_s, [] { return vorn::openWindow<vorn::TfV_szv1>(); }, u"RzBitBtn1"_s},
        {u"Act_V_Szv3"_s, [] { return vorn::openWindow<vorn::TfV_szv3>(); }, u"RzBitBtn1"_s},
        {u"Act_V_szvk"_s, [] { return vorn::openWindow<vorn::TfV_szvk>(); }, u"RzBitBtn1"_s},
        {u"Act_V_Adv10"_s, [] { return vorn::openWindow<vorn::TfV_adv10>(); }, u"RzBitBtn1"_s},
        {u"Act_V_adv11"_s, [] { return vorn::openWindow<vorn::TfV_adv11>(); }, u"RzBitBtn1"_s},
        {u"ActV_adv1"_s, [] { return vorn::openWindow<vorn::TfV_adv1>(); }, u"RzBitBtn1"_s},
        {u"Act_Adv2"_s, [] { return vorn::openWindow<vorn::TfAdv2>(); }, u"RzBitBtn1"_s},
        {u"Act_Adv3"_s, [] { return vorn::openWindow<vorn::TfAdv3>(); }, u"RzBitBtn1"_s},
        {u"Act_Adv8"_s, [] { return vorn::openWindow<vorn::TfAdv8>(); }, u"RzBitBtn1"_s},
        {u"Dsv1"_s, [] { return vorn::openWindow<vorn::TfDsv1>(); }, u"RzBitBtn1"_s},
        {u"Act_Dsv3"_s, [] { return vorn::openWindow<vorn::TfDsv3>(); }, u"RzBitBtn1"_s},
        {u"ActV_adv2"_s, [] { return vorn::openWindow<vorn::TfV_adv2>(); }, u"RzBitBtn1"_s},
        {u"ActV_adv3"_s, [] { return vorn::openWindow<vorn::TfV_adv3>(); }, u"RzBitBtn1"_s},
        {u"ActV_adv8"_s, [] { return vorn::openWindow<vorn::TfV_adv8>(); }, u"RzBitBtn1"_s},
        {u"ActV_dsv1"_s, [] { return vorn::openWindow<vorn::TfV_dsv1>(); }, u"RzBitBtn1"_s},
        {u"ActV_dsv3"_s, [] { return vorn::openWindow<vorn::TfV_dsv3>(); }, u"RzBitBtn1"_s},
        {u"Act_Print_XML"_s, [] { return vorn::openWindow<TfPrint_XML>(); }, u"RzBitBtn1"_s},
        {u"Act_Verify_XML"_s, [] { return vorn::openWindow<TfVerify_XML>(); }, u"RzBitBtn1"_s},
        {u"Act_Import_pfr"_s, [] { return vorn::openWindow<TfImport_pfr>(); }, u"RzBitBtn1"_s},
        {u"Act_import_dbf"_s, [] { return vorn::openWindow<TfImport_Dbf>(); }, u"RzBitBtn1"_s},
        {u"Act_Import_tarbel"_s, [] { return vorn::openWindow<TfImport_Tarbel>(); }, u"RzBitBtn1"_s},
        {u"Act_v_rsv1"_s, [] { return vorn::openWindow<vorn::TfV_rsv1>(); }, u"RzBitBtn1"_s},
        {u"Act_v_rv3"_s, [] { return vorn::openWindow<vorn::TfV_rv3>(); }, u"RzBitBtn1"_s},
        {u"Act_Kladr"_s, [] { return vorn::openWindow<TfKladr>(); }, u"RzBitBtn1"_s},
        {u"ActKLADR"_s, [] { return vorn::openWindow<TfImport_kladr>(); }, u"RzBitBtn1"_s},
        {u"Act_szv6"_s, [] { return vorn::openWindow<TfSzv6>(); }, u"RzBitBtn1"_s},
        {u"Act_spv"_s, [] { return vorn::openWindow<TfSpv>(); }, u"RzBitBtn1"_s},
        {u"Act_Rsv1"_s, [] { return vorn::openWindow<TfRsv1>(); }, u"RzBitBtn1"_s},
        {u"Act_Rv3"_s, [] { return vorn::openWindow<TfRv3>(); }, u"RzBitBtn1"_s},
        {u"ActRekviz"_s, [] { return vorn::openWindow<TfRekviz>(); }, u"RzBitBtn1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        action(c.action)->trigger();
        UiHarness::settle();
        vorn::WorkingWindow* opened = c.openWindow();
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(opened->parentWidget(), window->clientArea());
        EXPECT_FALSE(window->menuEnabled());
        if (auto* book = qobject_cast<vorn::BookWindow*>(opened)) {
            EXPECT_TRUE(book->Dbf->isOpen()) << "on the table of the current base";
            EXPECT_FALSE(UiHarness::control(book, book->book().pickButton)->isEnabled()) << "no picking from the menu";
        }

        action(c.action)->trigger();
        UiHarness::settle();
        EXPECT_EQ(c.openWindow(), opened);
        EXPECT_EQ(vorn::openWorkingWindows().size(), 1);
        EXPECT_FALSE(window->menuEnabled());

        UiHarness::click(opened, c.exitButton);
        UiHarness::settle();
        EXPECT_TRUE(window->menuEnabled());
        EXPECT_EQ(c.openWindow(), nullptr);
    }
}

// The ADV-11 sheet cannot be left before a year is chosen: its exit waits for the year.
TEST_F(MainMenu, TheAdv11SheetOpensOnceAndUnlocksTheMenuAfterAYear)
{
    action(u"Act_Adv11"_s)->trigger();
    UiHarness::settle();
    auto* opened = vorn::openWindow<vorn::TfAdv11>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->parentWidget(), window->clientArea());
    EXPECT_FALSE(window->menuEnabled());
    EXPECT_FALSE(UiHarness::control(opened, u"RzBitBtn1"_s)->isEnabled());

    UiHarness::setText(opened, u"RzComboBox6"_s, u"2008"_s);
    UiHarness::click(opened, u"RzBitBtn10"_s);
    UiHarness::click(opened, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_TRUE(window->menuEnabled());
    EXPECT_EQ(vorn::openWindow<vorn::TfAdv11>(), nullptr);
}

// Every window the menu opens shows each caption, list item and grid column whole (or within
// a scroll) in the program's fonts at its own size, and lies whole in the main window on the
// screens the program is used on.
TEST_F(MainMenu, EveryWindowOfTheMenuShowsItsCaptionsWhole)
{
    // Commands that open no working window: modal boxes, a preview, the end.
    const QSet<QString> noWindow = {u"ActAbout"_s, u"ActExit"_s, u"Act_Adv9"_s};
    vorn::setBoxResponder([](const vorn::BoxRequest&) { return 2; }); // a refusal or question on opening
    for (const QSize screen : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        window->showNormal();
        window->resize(screen);
        UiHarness::settle();
        int opened = 0;
        for (QAction* item : commandItems(bar().actions())) {
            if (!item->isEnabled() || item->objectName().isEmpty() || noWindow.contains(item->objectName()))
                continue;
            SCOPED_TRACE(item->objectName().toStdString());
            item->trigger();
            UiHarness::settle();
            for (vorn::WorkingWindow* working : vorn::openWorkingWindows()) {
                ++opened;
                const std::string name = working->objectName().toStdString();
                EXPECT_EQ(vorn::testing::cutTexts(working), QStringList()) << name;
                EXPECT_TRUE(working->parentWidget()->rect().contains(working->geometry()))
                    << name << " reaches past the main window";
                working->close();
                UiHarness::settle();
            }
        }
        EXPECT_GE(opened, 50) << "the menu's windows were not opened";
    }
    vorn::setBoxResponder({});
}

TEST_F(MainMenu, MaintenanceWindowsAreOpenedForTheUser)
{
    action(u"Act_Sinch_klas"_s)->trigger();
    UiHarness::settle();
    TfSinch_klas* sync = vorn::openWindow<TfSinch_klas>();
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->AutoMode, 0);
    sync->RzBitBtn1Click();
    UiHarness::settle();

    action(u"ActReorg"_s)->trigger();
    UiHarness::settle();
    const TfIndeks* reorganisation = vorn::openWindow<TfIndeks>();
    ASSERT_NE(reorganisation, nullptr);
    EXPECT_EQ(reorganisation->AutoMode, 0);
}

TEST_F(MainMenu, TheXmlWindowStartsWithTheFileNamedOnTheCommandLine)
{
    const QString file = path(u"packet.xml"_s);
    ASSERT_TRUE(QFile::copy(vorn::test::fixture(u"export2010/packet-golden.xml"_s), file));
    struct Case {
        QStringList arguments;
        QString root;
    };
    const Case cases[] = {
        {{}, u"root"_s},
        {{file}, u"ФайлПФР"_s},
        {{u"/kladr"_s}, u"root"_s}, // the program's own switch names no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        restart(c.arguments);
        action(u"Act_XML_edit"_s)->trigger();
        UiHarness::settle();
        TfXML_edit* xml = vorn::openWindow<TfXML_edit>();
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(xml->FromMenu, 1);
        EXPECT_EQ(xml->XmlDocument.root().name(), c.root);
        EXPECT_TRUE(boxes.shown().isEmpty());
        xml->RzBitBtn1Click();
        UiHarness::settle();
    }
}

TEST_F(MainMenu, ShellCommandsRunTheirHandlers)
{
    boxes.push(1);
    action(u"ActAbout"_s)->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().kind, u"TAboutBox"_s);

    action(u"Act_Help"_s)->trigger();
    UiHarness::settle();
    ASSERT_NE(TfHelp::openGuide(), nullptr);
    EXPECT_EQ(boxes.shown().size(), 1) << "the guide opens without a box";
    TfHelp::openGuide()->RzBitBtn1Click();
    UiHarness::settle();

    window->show();
    ASSERT_TRUE(window->ProgramIni->writeBool(u"Memory"_s, u"Is_Exit"_s, true));
    boxes.push(2); // the closing question answered "Отменить"
    action(u"ActExit"_s)->trigger();
    EXPECT_EQ(boxes.lastText(), u"Вы действительно хотите выйти\rиз программы \"Vorn_gorv\"?"_s);
    EXPECT_TRUE(window->isVisible());
    boxes.push(1);
    action(u"ActExit"_s)->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainMenu, Rsv2FormsAreForIndividualEntrepreneursOnly)
{
    const QString refusal = u"Внимание!\rДанная форма подается только\rиндивидуальными предпринимателями.\r"
                            u"У Вас в реквизитах предприятия указано,\rчто Вы являетесь организацией."_s;
    struct Case {
        std::optional<QString> tip;
        bool opens;
    };
    const Case cases[] = {{std::nullopt, false}, {u"1"_s, false}, {u"2"_s, true}, {u"0"_s, true}};
    vorn::IniFile& ini = *window->DatabaseIni;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip.value_or(u"(missing)"_s).toStdString());
        ASSERT_TRUE(ini.deleteKey(u"Rekviz"_s, u"Tip"_s));
        if (c.tip) {
            ASSERT_TRUE(ini.writeString(u"Rekviz"_s, u"Tip"_s, *c.tip));
        }
        EXPECT_EQ(vorn::mayOpenRsv2(ini), c.opens);

        bool opened = false;
        const vorn::MenuHandler handler = vorn::forEntrepreneursOnly([&](TfVorn_main&) { opened = true; });
        boxes.forgetShown();
        if (!c.opens)
            boxes.push(1);
        handler(*window);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(boxes.texts(), c.opens ? QStringList() : QStringList{refusal});
    }
    EXPECT_FALSE(vorn::forEntrepreneursOnly({}));

    // The menu command opens the list for an entrepreneur only.
    ASSERT_TRUE(ini.writeString(u"Rekviz"_s, u"Tip"_s, u"1"_s));
    boxes.push(1);
    action(u"Act_Rsv2"_s)->trigger();
    UiHarness::settle();
    EXPECT_EQ(vorn::openWindow<TfRsv2>(), nullptr);
    ASSERT_TRUE(ini.writeString(u"Rekviz"_s, u"Tip"_s, u"2"_s));
    action(u"Act_Rsv2"_s)->trigger();
    UiHarness::settle();
    TfRsv2* list = vorn::openWindow<TfRsv2>();
    ASSERT_NE(list, nullptr);
    UiHarness::click(list, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(vorn::openWindow<TfRsv2>(), nullptr);

    // So does the export of the calculation.
    action(u"Act_v_rsv2"_s)->trigger();
    UiHarness::settle();
    vorn::TfV_rsv2* exportWindow = vorn::openWindow<vorn::TfV_rsv2>();
    ASSERT_NE(exportWindow, nullptr);
    UiHarness::click(exportWindow, u"RzBitBtn1"_s);
    UiHarness::settle();
    ASSERT_TRUE(ini.writeString(u"Rekviz"_s, u"Tip"_s, u"1"_s));
    boxes.push(1);
    action(u"Act_v_rsv2"_s)->trigger();
    UiHarness::settle();
    EXPECT_EQ(vorn::openWindow<vorn::TfV_rsv2>(), nullptr);
}

TEST_F(MainMenu, BlankAdv9FormIsPreviewedAndPrints)
{
    // The template is found whatever the case of its name.
    QDir(folder.path()).mkpath(u"REPORT"_s);
    ASSERT_TRUE(QFile::copy(QDir(vorn::test::sourceDir()).filePath(u"report/adv-9.fr3"_s),
                            path(u"REPORT/ADV-9.FR3"_s)));
    const QString pdf = path(u"adv-9.pdf"_s);
    int previews = 0;
    {
        const PreviewCatcher catcher([&](const vorn::Report& report) {
            ++previews;
            EXPECT_TRUE(report.showThumbnails());
            EXPECT_EQ(report.pageCount(), 1);
            const QString text = report.pageTexts().join(u'\n');
            for (const QString& expected : {u"Форма АДВ-9"_s, u"ЛИСТОК ИСПРАВЛЕНИЯ"_s, u"Страховой номер"_s,
                                            u"Прежнее значение"_s, u"Подпись застрахованного лица"_s})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
            EXPECT_EQ(vorn::cutTexts(report.document()), QStringList());
            QString error;
            EXPECT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
        });
        action(u"Act_Adv9"_s)->trigger();
    }
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(window->menuEnabled());
    ASSERT_TRUE(QFile::exists(pdf));

    if (!vorn::test::havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    const QString text = vorn::test::pdfText(pdf);
    EXPECT_TRUE(text.contains(u"ЛИСТОК ИСПРАВЛЕНИЯ"_s)) << text.toStdString();
}

TEST_F(MainMenu, MissingAdv9TemplateGivesAnEmptyReport)
{
    int previews = 0;
    {
        const PreviewCatcher catcher([&](const vorn::Report& report) {
            ++previews;
            EXPECT_EQ(report.pageCount(), 0);
        });
        action(u"Act_Adv9"_s)->trigger();
    }
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainMenu, Screenshot)
{
    window->showNormal();
    window->resize(1024, 700);
    UiHarness::settle();
    const QString out = QDir(vorn::test::programDir()).filePath(u"../tests/screenshots"_s);
    QDir().mkpath(out);
    // The files are kept for a look by eye; the pictures are what the test is about.
    const auto colours = [](const QImage& image) { return image.convertToFormat(QImage::Format_Indexed8).colorCount(); };
    const QImage whole = window->grab().toImage();
    EXPECT_GT(colours(whole.copy(bar().geometry())), 2) << "the bar shows its captions";
    whole.save(QDir(out).filePath(u"main-menu.png"_s));

    // Each top-level menu opened beside the bar, one line per item.
    int index = 0;
    for (QAction* top : bar().actions()) {
        QMenu* menu = top->menu();
        if (menu == nullptr)
            continue;
        menu->popup(window->mapToGlobal(bar().actionGeometry(top).bottomLeft()));
        UiHarness::settle();
        const QImage picture = menu->grab().toImage();
        SCOPED_TRACE(top->text().toStdString());
        EXPECT_GT(colours(picture), 2) << "the items are drawn";
        QAction* last = menu->actions().constLast();
        EXPECT_GE(picture.height(), menu->actionGeometry(last).bottom()) << "every item is in the picture";
        picture.save(QDir(out).filePath(u"main-menu-%1.png"_s.arg(++index)));
        menu->hide();
    }
}

} // namespace
} // namespace main_menu_test
