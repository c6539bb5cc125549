#include "shell/main/Vorn_main.h"

#include "platform/files/Paths.h"
#include "platform/files/StrayFiles.h"
#include "platform/fonts/ShippedFonts.h"
#include "platform/text/Dates.h"
#include "platform/ui/FieldLimits.h"
#include "platform/ui/Panels.h"
#include "platform/ui/Placement.h"
#include "platform/ui/WorkingWindow.h"
#include "shell/main/AboutBox.h"
#include "shell/main/Help.h"
#include "shell/bases/BaseArchive.h"
#include "shell/bases/InfBaz.h"
#include "foundation/boxes/Boxes.h"
#include "platform/dbf/DbfError.h"
#include "platform/dbf/IndexFiles.h"
#include "foundation/context/IniSetup.h"
#include "foundation/context/ProgramContext.h"
#include "shell/main/MainMenu.h"
#include "shell/main/Nastr.h"
#include "shell/maintenance/Indeks.h"
#include "shell/maintenance/StructureUpdate.h"
#include "forms2010/Mass_stag2.h"
#include "refbooks/SavedAddressTables.h"
#include "foundation/tables/Counter.h"
#include "foundation/tables/TableCatalogue.h"
#include "foundation/tables/TableCheck.h"
#include "persons/StoredNumberForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

namespace {

TfVorn_main* g_mainWindow = nullptr;

const QSize kImageBlock{775, 335};
const QSize kProgressBlock{500, 100};

void processPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString withTrailingSeparator(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

const QString kExitQuestion = QStringLiteral("Вы действительно хотите выйти\rиз программы \"Vorn_gorv\"?");
const QString kInfBazOpen =
    QStringLiteral("Необходимо сначала выйти из режима\r\"Информационные базы\" по кнопке \"Выход\"!");

bool isWorkingWindowOpen(const char* className)
{
    for (const vorn::WorkingWindow* window : vorn::openWorkingWindows()) {
        if (qstrcmp(window->metaObject()->className(), className) == 0)
            return true;
    }
    return false;
}

} // namespace

TfVorn_main* fVorn_main()
{
    return g_mainWindow;
}

TfVorn_main::TfVorn_main(const QString& programPath, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , ProgramPath(withTrailingSeparator(programPath))
    , m_arguments(arguments)
{
    g_mainWindow = this;
    setObjectName(QStringLiteral("fVorn_main"));
    buildComponents();
    vorn::setWindowHost(this);
    vorn::useProgramBoxes();
    vorn::showFieldLimits();
    vorn::setReorganisingWindow([](QWidget* parent, const QList<vorn::TableGroup>& groups, vorn::Reorganisation work) {
        return TfIndeks::drive(parent, 1, groups,
                               work == vorn::Reorganisation::Index ? TfIndeks::Run::Index : TfIndeks::Run::Pack);
    });
}

TfVorn_main::~TfVorn_main()
{
    // Working windows go first: they may still reach the host while closing.
    for (vorn::WorkingWindow* window : vorn::openWorkingWindows())
        delete window;
    if (vorn::windowHost() == this)
        vorn::setWindowHost(nullptr);
    if (g_mainWindow == this) {
        g_mainWindow = nullptr;
        vorn::setReorganisingWindow({});
        vorn::programContext().clear(); // its INI files go with this window
        vorn::strayFiles::noteIn({});     // and the run's folder
    }
}

void TfVorn_main::buildComponents()
{
    setFont(vorn::interfaceFont());

    ActionMainMenuBar1 = new QMenuBar(this);
    ActionMainMenuBar1->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    setMenuBar(ActionMainMenuBar1);
    vorn::buildMainMenu(*this);
    auto* guideKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(guideKey, &QShortcut::activated, this, &TfVorn_main::showGuideAtWork);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, QColor(210, 202, 172));
    m_client->setPalette(palette);
    setCentralWidget(m_client);

    Image1 = new QLabel(m_client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setWordWrap(true);
    Image1->setText(QStringLiteral("<p style='font-size:20pt; color:#000080'><b>Программа подготовки отчетных "
                                   "документов для ПФР</b></p>"));
    Image1->resize(kImageBlock);

    Verify = new QLabel(QStringLiteral(" Производится проверка баз данных... "), m_client);
    Verify->setObjectName(QStringLiteral("Verify"));
    Verify->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    Verify->adjustSize();
    Verify->move(8, 8);
    Verify->hide();

    // Shown and driven by the structure migration.
    RzPanel2 = new vorn::ProgressPanel(QStringLiteral("RzPanel2"), m_client);
    RzPanel2->bar()->setObjectName(QStringLiteral("RzProgressBar1"));
    RzPanel2->captionLabel()->setObjectName(QStringLiteral("RzLabel85"));
    RzPanel2->setCaption(QStringLiteral("Изменение структуры базы"));
    RzPanel2->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    m_statusPanel0 = new QLabel(QStringLiteral("Помощь"), StatusBar1);
    m_statusPanel0->setFixedWidth(50);
    m_statusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_statusPanel0);
    StatusBar1->addWidget(m_statusPanel1, 1); // the rest of the line but the clock
    RzClockStatus1 = new QLabel(StatusBar1);
    RzClockStatus1->setObjectName(QStringLiteral("RzClockStatus1"));
    StatusBar1->addPermanentWidget(RzClockStatus1);
    auto* clock = new QTimer(this);
    const auto tick = [this] {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        RzClockStatus1->setText(russian.toString(vorn::now(),
                                                 QStringLiteral("d MMMM yyyy 'г.' H:mm:ss")));
    };
    connect(clock, &QTimer::timeout, this, tick);
    tick();
    clock->start(1000);

    setWindowTitle(QStringLiteral("Программа подготовки отчетных документов для ПФР"));
}

QWidget* TfVorn_main::mainWindow() const
{
    return const_cast<TfVorn_main*>(this);
}

QWidget* TfVorn_main::clientArea() const
{
    return m_client;
}

void TfVorn_main::setMenuEnabled(bool enabled)
{
    if (enabled)
        vorn::unlockMenu(m_lockedMenu);
    else if (m_lockedMenu.isEmpty())
        m_lockedMenu = vorn::lockMenu(*ActionMainMenuBar1);
}

bool TfVorn_main::menuEnabled() const
{
    return m_lockedMenu.isEmpty();
}

void TfVorn_main::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_started)
        QTimer::singleShot(0, this, &TfVorn_main::FormActivate);
}

void TfVorn_main::FormActivate()
{
    if (m_started)
        return;
    m_started = true;

    showMaximized();
    Version = QStringLiteral("1.37");
    VersionDate = QStringLiteral("06.07.2010г");
    Verify->show();
    setMenuEnabled(false);
    processPendingMessages();

    if (!m_arguments.isEmpty())
        KladrMode = m_arguments.first().toUpper() == u"/KLADR";

    // Fixed-name temporary files of the exports must not meet those of another run.
    m_runTemp = std::make_unique<vorn::RunTempDir>();
    TempPath = m_runTemp->path();
    vorn::strayFiles::noteIn(TempPath);

    ProgramIniName = vorn::pathForNew(ProgramPath, QStringLiteral("Vorn_gorv.ini"));
    const bool programIniMissing = !QFile::exists(ProgramIniName);
    ProgramIni = std::make_unique<vorn::IniFile>(ProgramIniName);
    if (programIniMissing)
        CreateIni(ProgramIniName);
    warnIfUnread(*ProgramIni);

    DatabasePath = vorn::databasePathFrom(*ProgramIni, ProgramPath);
    vorn::programContext().setProgram({ProgramPath, vorn::pathForNew(ProgramPath, QStringLiteral("KLADR")),
                                       TempPath, Version, VersionDate, KladrMode},
                                      ProgramIni.get());
    vorn::programContext().setDatabasePath(DatabasePath);
    vorn::programContext().setBaseChange([this](QObject* sender) { changeDatabase(sender); });

    placeBlocks();
    undoStoppedKladrProcessing();
    Proverka_file(this);
    defineTableTags();
    processPendingMessages();

    openDatabaseIni();

    // The base folder keeps only .mdx index files, the address folder only .cdx ones.
    vorn::removeIndexFiles(DatabasePath, QStringLiteral("*.cdx"));
    const QString kladr = vorn::findExisting(ProgramPath, QStringLiteral("KLADR"));
    if (!kladr.isEmpty())
        vorn::removeIndexFiles(kladr, QStringLiteral("*.mdx"));

    setWindowTitle(vorn::mainCaption());
    processPendingMessages();

    Update_file(this);
    putNumbersInStoredForm();

    setMenuEnabled(true);
    Verify->hide();
}

void TfVorn_main::undoStoppedKladrProcessing()
{
    // The maintainer's processing of the classifier works on the program's own address tables:
    // stopped midway, it left them as its current set made them.
    try {
        if (vorn::SavedAddressTables::restoreLeftBehind(vorn::programContext().kladrPath(),
                                                        vorn::addressTablesScratch(ProgramPath)))
            vorn::warn(QStringLiteral("Обработка классификатора адресов была прервана\r"
                                      "и отменена при запуске программы:\r"
                                      "таблицы КЛАДР возвращены такими, какими были до неё."));
    } catch (const vorn::DbfError& e) {
        vorn::warn(e.message());
    }
}

void TfVorn_main::openDatabaseIni()
{
    DatabaseIniName = vorn::pathForNew(DatabasePath, QStringLiteral("Vorn.ini"));
    const bool databaseIniMissing = !QFile::exists(DatabaseIniName);
    DatabaseIni = std::make_unique<vorn::IniFile>(DatabaseIniName);
    vorn::programContext().setDatabaseIni(DatabaseIni.get());
    if (databaseIniMissing)
        CreateIniBase(DatabaseIniName);
    warnIfUnread(*DatabaseIni);
}

void TfVorn_main::warnIfUnread(const vorn::IniFile& ini)
{
    // Its settings read as empty and are not kept: the user is to know why.
    if (const QString refusal = ini.refusal(); !refusal.isEmpty())
        vorn::warn(refusal);
}

void TfVorn_main::changeDatabase(QObject* sender)
{
    DatabasePath = vorn::databasePathFrom(*ProgramIni, ProgramPath);
    vorn::programContext().setDatabasePath(DatabasePath);
    Proverka_file(sender);
    defineTableTags();
    processPendingMessages();
    Update_file(sender);
    putNumbersInStoredForm();
    raisePersonCounter();
    openDatabaseIni();
}

void TfVorn_main::CreateIni(const QString& fileName)
{
    vorn::IniFile ini(fileName);
    if (!vorn::createProgramIni(ini, ProgramPath))
        vorn::warn(QStringLiteral("Не удалось создать файл настроек\r") + fileName + u'\r' + ini.errorString());
}

void TfVorn_main::CreateIniBase(const QString& fileName)
{
    vorn::IniFile ini(fileName);
    if (!vorn::createDatabaseIni(ini, *ProgramIni))
        vorn::warn(QStringLiteral("Не удалось создать файл настроек базы\r") + fileName + u'\r' + ini.errorString());
}

void TfVorn_main::Proverka_file(QObject*)
{
    vorn::TableCheck check(vorn::TableCatalogue::standard(), ProgramPath, DatabasePath);
    check.setAfterTable(processPendingMessages);
    showProblems(check.run());
    vorn::baseArchive::removeStoppedRestore(DatabasePath);
}

void TfVorn_main::Update_file(QObject*)
{
    vorn::StructureUpdate update(this, RzPanel2, ProgramPath, DatabasePath);
    update.setMassServiceTypeStep([this] { TfMass_stag2::drive(this); });
    update.run();
}

void TfVorn_main::defineTableTags()
{
    // The engine keeps the tags in memory and builds them when a table is opened.
    vorn::TableCatalogue::standard().defineTags(DatabasePath, vorn::pathForNew(ProgramPath, QStringLiteral("KLADR")));
}

void TfVorn_main::raisePersonCounter()
{
    // A counter behind the numbers in use would give a new person a number held already.
    try {
        vorn::raisePersonCounter(DatabasePath);
    } catch (const vorn::DbfError& e) {
        vorn::warn(e.message());
    }
}

void TfVorn_main::putNumbersInStoredForm()
{
    // An older base kept some numbers as typed; persons are found and exported by the stored form.
    try {
        if (const QString report = vorn::unformedNumbersReport(vorn::putNumbersInStoredForm(DatabasePath));
            !report.isEmpty())
            vorn::warn(report);
    } catch (const vorn::DbfError& e) {
        vorn::warn(e.message());
    }
}

void TfVorn_main::showProblems(const QStringList& problems)
{
    for (const QString& problem : problems)
        vorn::warn(problem);
}

void TfVorn_main::placeBlocks()
{
    const QSize area = centringArea();
    Image1->move(vorn::centreBlock(area, kImageBlock));
    RzPanel2->placeAt(vorn::centreBlock(area, kProgressBlock));
}

void TfVorn_main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeBlocks();
    vorn::recentreWorkingWindows();
}

void TfVorn_main::closeEvent(QCloseEvent* event)
{
    if (isWorkingWindowOpen("TfInfBaz")) {
        vorn::warn(kInfBazOpen);
        event->ignore();
        return;
    }
    const bool ask = !ProgramIni || ProgramIni->readBool(QStringLiteral("Memory"), QStringLiteral("Is_Exit"), true);
    if (ask && !vorn::confirm(kExitQuestion)) {
        event->ignore();
        return;
    }
    event->accept();
}

void TfVorn_main::ActExitExecute()
{
    close();
}

void TfVorn_main::ActAboutExecute()
{
    TAboutBox box(this);
    box.showModal(Version, VersionDate);
}

void TfVorn_main::Act_HelpExecute()
{
    showGuide({});
}

void TfVorn_main::showGuideAtWork()
{
    showGuide(vorn::guideSectionOf(QApplication::focusWidget()));
}

void TfVorn_main::showGuide(const QString& section)
{
    const QString folder = vorn::pathForNew(ProgramPath, QStringLiteral("help"));
    TfHelp::showGuide(this, folder, ProgramIni.get(),
                      section.isEmpty() ? TfHelp::kIndexPage : vorn::guidePageOf(folder, section));
}

void TfVorn_main::Act_nastrExecute()
{
    vorn::childWindow<TfNastr>(this)->show();
}
