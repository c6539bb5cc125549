/*
 * Builds a window of five load pages from one table and runs the load whose button is pressed. The
 * row number ties everything together: row i of the table becomes page i and entry i of Tabs, and
 * the click handlers pick their tab by that fixed number. Each handler passes runLoad a small
 * function that builds the right loader; runLoad gathers the tab's folder, boxes and log into a
 * TarbelRun, calls that function and shows the count or the reason for stopping. The progress bar
 * is shared by the tabs, while each tab has its own log.
 */
#include "import/Import_Tarbel.h"

#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"
#include "import/EventBreaks.h"
#include "import/PacketEmployer.h"
#include "import/TarbelFiles.h"
#include "import/TarbelForms.h"
#include "import/TarbelPersons.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"

#include <QCheckBox>
#include <QLayout>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// The tabs in page order: caption, folder edit, the two boxes, the load button and its
// caption, the print button, the log grid and what the end of a load counts.
struct TabNames {
    const char16_t* caption;
    // Object name of the folder edit; placeTab names the button beside it by adding "Button", so
    // the first tab gets RzButtonEdit1 and RzButtonEdit1Button.
    const char16_t* folder;
    const char16_t* dismissed;
    const char16_t* details;
    const char16_t* load;
    const char16_t* loadCaption;
    const char16_t* print;
    const char16_t* grid;
    // Ends in a space because runLoad appends the number directly: 12 loaded persons give
    // "Загружено анкет: 12".
    const char16_t* counted;
};

// The numbers in the control names do not follow the page order: the second row, SZV-1, has
// RzBitBtn8, while RzBitBtn4 belongs to the fourth row, SZV-4. Moving a row therefore means
// changing the matching Tabs index in the constructor's connections and in the click handler.
constexpr TabNames kTabs[] = {
    {u"Анкеты АДВ-1", u"RzButtonEdit1", u"RzCheckBox1", u"RzCheckBox2", u"RzBitBtn2", u"Загрузить АДВ-1", u"RzBitBtn3",
     u"RzStringGrid1", u"Загружено анкет: "},
    {u"Сведения СЗВ-1", u"RzButtonEdit4", u"RzCheckBox7", u"RzCheckBox8", u"RzBitBtn8", u"Загрузить СЗВ-1", u"RzBitBtn9",
     u"RzStringGrid4", u"Загружено форм: "},
    {u"Сведения СЗВ-3", u"RzButtonEdit3", u"RzCheckBox5", u"RzCheckBox6", u"RzBitBtn6", u"Загрузить СЗВ-3", u"RzBitBtn7",
     u"RzStringGrid3", u"Загружено форм: "},
    {u"Сведения СЗВ-4", u"RzButtonEdit2", u"RzCheckBox3", u"RzCheckBox4", u"RzBitBtn4", u"Загрузить СЗВ-4", u"RzBitBtn5",
     u"RzStringGrid2", u"Загружено форм: "},
    // The button's last letter is the Latin K, the tab's the Cyrillic К.
    {u"Сведения СЗВ-К", u"RzButtonEdit5", u"RzCheckBox9", u"RzCheckBox10", u"RzBitBtn10", u"Загрузить СЗВ-K",
     u"RzBitBtn11", u"RzStringGrid5", u"Загружено форм: "},
};

QCheckBox* placeCheck(QWidget* page, const QString& name, const QString& caption, int y, bool ticked)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    box->setGeometry(16, y, 600, 22);
    box->setChecked(ticked);
    return box;
}

} // namespace

// The pages are placed first, because the connections below index Tabs, which placeTab fills.
TfImport_Tarbel::TfImport_Tarbel(QWidget* parent)
    : ImportWindow(parent, u"fImport_Tarbel"_s, u"Импорт сведений из \"Tarbel\""_s, u"Импорт данных"_s)
{
    for (int i = 0; i < int(std::size(kTabs)); ++i)
        placeTab(addNamedPage(RzPageControl1, u"TabSheet"_s + QString::number(i + 1), QString::fromUtf16(kTabs[i].caption)),
                 i);
    // One bar below all the pages, added to the layout that RzPanel2 must already have; runLoad
    // resets it at the start of each load.
    RzProgressBar1 = new QProgressBar(RzPanel2);
    RzProgressBar1->setObjectName(u"RzProgressBar1"_s);
    RzPanel2->layout()->addWidget(RzProgressBar1);
    connectHandler(Tabs[0]->load, &QPushButton::clicked, this, &TfImport_Tarbel::RzBitBtn2Click);
    connectHandler(Tabs[1]->load, &QPushButton::clicked, this, &TfImport_Tarbel::RzBitBtn8Click);
    connectHandler(Tabs[2]->load, &QPushButton::clicked, this, &TfImport_Tarbel::RzBitBtn6Click);
    connectHandler(Tabs[3]->load, &QPushButton::clicked, this, &TfImport_Tarbel::RzBitBtn4Click);
    connectHandler(Tabs[4]->load, &QPushButton::clicked, this, &TfImport_Tarbel::RzBitBtn10Click);
}

TfImport_Tarbel::~TfImport_Tarbel() = default;

// Builds the controls of row `index` on its page and appends the tab to Tabs. It must be called in
// row order, since the append position is what makes Tabs[index] match kTabs[index].
void TfImport_Tarbel::placeTab(QWidget* page, int index)
{
    const TabNames& names = kTabs[index];
    auto tab = std::make_unique<Tab>();
    placeLabel(page, u"Укажите ПАПКУ программы \"TARBEL\":"_s, {16, 8, 400, 18});
    // The older program's Windows folder means nothing here: the choice starts at home.
    tab->folder = new QLineEdit(QDir::toNativeSeparators(QDir::homePath()), page);
    tab->folder->setObjectName(QString::fromUtf16(names.folder));
    tab->folder->setGeometry(16, 28, 736, 24);
    tab->folderButton = placeGlyphButton(page, QString::fromUtf16(names.folder) + u"Button"_s, u"..."_s,
                                         u"Выбрать папку"_s, {752, 28, 24, 24});
    connectHandler(tab->folderButton, &QPushButton::clicked, this, &TfImport_Tarbel::chooseFolder);
    // Starts ticked, unlike the box below it: replacing the employer's details has to be asked
    // for.
    tab->dismissed =
        placeCheck(page, QString::fromUtf16(names.dismissed), u"Загружать данные по уволенным сотрудникам"_s, 60, true);
    tab->details = placeCheck(page, QString::fromUtf16(names.details),
                              u"Загружать реквизиты предприятия с заменой текущих реквизитов"_s, 84, false);
    tab->load = placeButton(page, QString::fromUtf16(names.load), QString::fromUtf16(names.loadCaption), {16, 112, 200, 30});
    placeLabel(page, u"Результаты загрузки:"_s, {16, 148, 200, 18});
    // The log is created before the print object, which is constructed from it; in Tab it is also
    // declared first, so it is destroyed last.
    tab->log = std::make_unique<ImportLog>(u"Ошибка в реквизите"_s, u"Фамилия Имя Отчество сотрудника"_s);
    // The messages come first here; the names beside them are short.
    tab->print = std::make_unique<ImportLogPrint>(*tab->log, u"zagr_vorn.fr3"_s,
                                                  ImportLogPrint::Columns{.message = 0, .otherWidth = 220});
    tab->print->place(page, this, QString::fromUtf16(names.grid), QString::fromUtf16(names.print), {16, 168, 752, 176},
                      {16, 350, 200, 30});
    tab->counted = QString::fromUtf16(names.counted);
    // The plain pointer is taken before the move, which leaves `tab` null. m_tabs owns the tabs;
    // growing that vector moves the owning pointers but not the tabs themselves, so the pointers
    // in Tabs stay valid.
    Tabs << tab.get();
    m_tabs.push_back(std::move(tab));
}

void TfImport_Tarbel::formShow()
{
    RzPageControl1->setCurrentIndex(0);
    for (Tab* tab : Tabs)
        tab->log->restart();
}

// One choice serves all five tabs and overwrites whatever was typed in the others. The dialog
// opens at the first tab's folder, whichever page the button was on; a cancelled dialog changes
// nothing.
void TfImport_Tarbel::chooseFolder()
{
    const QString folder =
        fileDialogs().chooseFolder(this, u"Выберите каталог программы TARBEL"_s, Tabs[0]->folder->text());
    if (folder.isEmpty())
        return;
    for (Tab* tab : Tabs)
        tab->folder->setText(folder);
}

// The function given to runLoad builds the loader and returns its count; the loader lives only for
// that call.
void TfImport_Tarbel::RzBitBtn2Click()
{
    runLoad(*Tabs[0], [](const TarbelRun& run) { return TarbelPersonLoader(run).run(); });
}

void TfImport_Tarbel::RzBitBtn4Click()
{
    runLoad(*Tabs[3], [](const TarbelRun& run) { return TarbelSzv4Loader(run).run(); });
}

// SZV-3 and SZV-1 share one loader class and differ only in the Kind passed, so a change to that
// loader reaches both tabs.
void TfImport_Tarbel::RzBitBtn6Click()
{
    runLoad(*Tabs[2], [](const TarbelRun& run) { return TarbelSzv13Loader(run, TarbelSzv13Loader::Kind::Szv3).run(); });
}

void TfImport_Tarbel::RzBitBtn8Click()
{
    runLoad(*Tabs[1], [](const TarbelRun& run) { return TarbelSzv13Loader(run, TarbelSzv13Loader::Kind::Szv1).run(); });
}

void TfImport_Tarbel::RzBitBtn10Click()
{
    runLoad(*Tabs[4], [](const TarbelRun& run) { return TarbelSzvKLoader(run).run(); });
}

// Reads the tab's options at the moment of the click, so a folder edited by hand on one page
// applies to that page alone.
void TfImport_Tarbel::runLoad(Tab& tab, const std::function<int(const TarbelRun&)>& load)
{
    tab.log->restart();
    RzProgressBar1->setValue(0);
    int loaded = 0;
    // Stays empty when the load runs to its end. Only a TarbelFileError fills it, and `loaded`
    // then keeps its 0, because the assignment was never reached.
    QString stopped;
    EventBreaks events;
    whileLoading([&] {
        // A null pointer in the third place means that the employer's details are not to be
        // replaced; the box passes the database INI itself when ticked.
        const TarbelRun run{tab.folder->text(),
                            tab.dismissed->isChecked(),
                            tab.details->isChecked() ? &programContext().databaseIni() : nullptr,
                            programContext().databasePath(),
                            *tab.log,
                            [this, &events](int done, int total) {
                                // The maximum has to be set before the value, since QProgressBar
                                // ignores a value outside its range: with a range of 100, step 150
                                // of 200 would not be shown.
                                RzProgressBar1->setMaximum(total);
                                RzProgressBar1->setValue(done);
                                events.take();
                            },
                            [](const PacketEmployer& theirs) {
                                const IniFile& ini = programContext().databaseIni();
                                // The loader gets this question as a function, so it can ask about
                                // another employer without knowing the window; the answer is
                                // returned to it as a bool.
                                return confirm(u"Реквизиты в TARBEL.INI другого страхователя\r"_s + theirs.described()
                                               + u":\rзагрузить?\r\r"_s + theirs.comparedWith(ini, u"В TARBEL.INI"_s));
                            }};
        try {
            loaded = load(run);
        } catch (const TarbelFileError& error) {
            stopped = error.shown();
        }
    });
    // Shown after whileLoading has returned, so exactly one closing box appears: the count, or the
    // text of the error that stopped the load.
    warn(stopped.isEmpty() ? u"Импорт окончен!\r"_s + tab.counted + QString::number(loaded) : stopped);
}
