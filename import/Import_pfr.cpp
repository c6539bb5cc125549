/*
 * Reads a chosen packet file, shows its envelope and dispatches the packet to a loader by the type
 * text. The labels are more than display: the dispatch, the employer check and the ImportRun read
 * their values back from them, so label texts and PacketXml have to describe the same file. A load
 * checks the type, then the employer, then writes the details if asked, and only then calls the
 * loader. The loader gets the packet, the log, the chosen option and this window as its screen,
 * through which it reports progress.
 */
#include "import/Import_pfr.h"

#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"
#include "foundation/kit/Printing.h"
#include "import/Adv1Loader.h"
#include "import/Adv23Loader.h"
#include "import/Adv8Loader.h"
#include "import/Dsv1Loader.h"
#include "import/Dsv3Loader.h"
#include "import/PacketEmployer.h"
#include "import/PacketTexts.h"
#include "import/Rsv1Loader.h"
#include "import/Rsv2Loader.h"
#include "import/Rv3Loader.h"
#include "import/Szv13Loader.h"
#include "import/Szv4Loader.h"
#include "import/Szv6Loader.h"
#include "import/SzvKLoader.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "printing/PacketFileField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// Section of the program INI that holds the chosen list items; the lists write it and formShow
// reads it, so both must use this name.
const QString kSection = u"ImportPFR"_s;

// The per-type options, in the order of their lists RzComboBox1 to RzComboBox14.
struct OptionList {
    const char16_t* caption;
    const char16_t* key;
    // When true, the list lacks the "add" item, so the same saved number means something else:
    // item 0 is replace here and add in the other lists.
    bool calculation; // replace and skip only
    // An item number of this list, not of the full set: 1 for ADV-1 is replace, and 0 for RSV-1 is
    // replace as well, its list being one item shorter.
    int preset;       // when the key is missing
};

// A row's position is its list number less one, and the loader methods name that number outright:
// SZV-4 is the ninth row and is read with documentOptionOf(9). A row inserted in the middle would
// shift the options of those after it, so their numbers have to change too.
const OptionList kOptionLists[] = {
    {u"АДВ-1:", u"ADV1", false, 1},  {u"АДВ-2:", u"ADV2", false, 0}, {u"АДВ-3:", u"ADV3", false, 0},
    {u"АДВ-8:", u"ADV8", false, 0},  {u"ДСВ-1:", u"DSV1", false, 0}, {u"ДСВ-3:", u"DSV3", false, 0},
    {u"СЗВ-1:", u"SZV1", false, 0},  {u"СЗВ-3:", u"SZV3", false, 0}, {u"СЗВ-4", u"SZV4", false, 0},
    {u"СЗВ-К:", u"SZVK", false, 0},  {u"РСВ-1:", u"RSV1", true, 0},  {u"РСВ-2:", u"RSV2", true, 0},
    {u"РВ-3:", u"RV3", true, 0},     {u"СЗВ-6,СПВ-1:", u"SZV6", false, 1}};

// The types the window loads, in the order they are tested, each with its loader; a type
// whose loader is still to come has none and is not supported.
struct ImportedType {
    QStringView type;
    // The window comes as an argument, so the entries need no captures and can be plain function
    // pointers in a constant table.
    void (*loader)(TfImport_pfr&);
    // Changes two steps of RzBitBtn2Click: the employer is read from the document itself instead
    // of the labels, and writeDetails is skipped because calculationRun hands the INI to the
    // loader.
    bool calculation = false; // its own loader writes the employer's details it holds
};

// The texts are the packet's own type names and are compared whole, so a changed letter here makes
// that type unsupported. The two SZV-4 types share a loader method and differ in the number
// passed.
const ImportedType kImportedTypes[] = {
    {u"АНКЕТА_ЗЛ", [](TfImport_pfr& w) { w.ADV1(); }},
    {u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ", [](TfImport_pfr& w) { w.ADV2(); }},
    {u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ", [](TfImport_pfr& w) { w.ADV3(); }},
    {u"СВЕДЕНИЯ_О_СМЕРТИ", [](TfImport_pfr& w) { w.ADV8(); }},
    {u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ", [](TfImport_pfr& w) { w.DSV1(); }},
    {u"ИС_СЗВ-4-1", [](TfImport_pfr& w) { w.SZV4(1); }},
    {u"ИС_СЗВ-4-2", [](TfImport_pfr& w) { w.SZV4(2); }},
    {u"СТАРЫЕ_ИС_СЗВ-3", [](TfImport_pfr& w) { w.SZV3(); }},
    {u"СТАРЫЕ_ИС_СЗВ-1", [](TfImport_pfr& w) { w.SZV1(); }},
    {u"КОНВЕРТАЦИЯ", [](TfImport_pfr& w) { w.SZVK(); }},
    {u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ", [](TfImport_pfr& w) { w.DSV3(); }},
    {u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ", [](TfImport_pfr& w) { w.RSV1(); },
     true},
    {u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ", [](TfImport_pfr& w) { w.RSV2(); },
     true},
    {u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС", [](TfImport_pfr& w) { w.RSV3(); }, true},
    {u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ", [](TfImport_pfr& w) { w.SZV6(); }},
};

// The type of the dispatch table; null for a type the window does not know.
const ImportedType* importedType(const QString& type)
{
    // Returns a pointer into the constant table, so it stays valid for as long as the program
    // runs.
    for (const ImportedType& imported : kImportedTypes) {
        if (imported.type == type)
            return &imported;
    }
    return nullptr;
}

// The position is what gets saved in the INI and what documentOption receives. Reordering these
// items would change the meaning of settings already saved.
const QStringList kDocumentItems = {u"Добавлять новую форму"_s, u"Заменять существующую форму"_s,
                                    u"Не загружать импортируемую форму"_s};


} // namespace

TfImport_pfr::TfImport_pfr(QWidget* parent)
    : ImportWindow(parent, u"fImport_pfr"_s, u"Импорт данных из XML-файлов"_s)
{
    const struct {
        const char16_t* name;
        const char16_t* caption;
        void (TfImport_pfr::*place)(QWidget*);
    } pages[] = {{u"TabSheet1", u"Загрузка файлов ПФР", &TfImport_pfr::placeFilePage},
                 {u"TabSheet2", u"Журнал сообщений импорта", &TfImport_pfr::placeLogPage},
                 {u"TabSheet3", u"Настройки импорта", &TfImport_pfr::placeOptionsPage}};
    // Each page is added and then filled by its own method. The order matters, since showLog opens
    // the log page by its index, 1.
    for (const auto& page : pages)
        (this->*page.place)(addNamedPage(RzPageControl1, QString::fromUtf16(page.name), QString::fromUtf16(page.caption)));
}

TfImport_pfr::~TfImport_pfr() = default;

void TfImport_pfr::placeFilePage(QWidget* page)
{
    const PacketFileField file = placePacketFileField(page, u"Выберите XML-файл для загрузки:"_s);
    RzButtonEdit1 = file.edit;
    RzButtonEdit1Button = file.button;
    connectHandler(RzButtonEdit1Button, &QPushButton::clicked, this, &TfImport_pfr::RzButtonEdit1ButtonClick);

    RzCheckBox10 = new QCheckBox(u"Загружать реквизиты предприятия с заменой текущих реквизитов"_s, page);
    RzCheckBox10->setObjectName(u"RzCheckBox10"_s);
    RzCheckBox10->setGeometry(16, 92, 736, 22);

    auto* box = new QGroupBox(u"Данные XML-файла"_s, page);
    box->setObjectName(u"RzGroupBox1"_s);
    box->setGeometry(16, 120, 756, 200);
    // The label members are null until they are placed. clearHeader uses all eleven of them
    // without a check, so a label taken out here has to be taken out there too.
    const EnvelopeLabel<TfImport_pfr> shown[] = {
        // Wide enough for the longest type of the dispatch.
        {u"Тип документов:", &TfImport_pfr::RzLabel8, u"RzLabel8", {8, 22, 100, 20}, {108, 22, 644, 20}},
        {u"Наименование:", &TfImport_pfr::RzLabel20, u"RzLabel20", {8, 46, 108, 20}, {116, 46, 620, 20}},
        {u"Наим.краткое:", &TfImport_pfr::RzLabel36, u"RzLabel36", {8, 70, 108, 20}, {116, 70, 620, 20}},
        {u"Рег.№:", &TfImport_pfr::RzLabel18, u"RzLabel18", {8, 94, 60, 20}, {68, 94, 160, 20}},
        {u"ИНН:", &TfImport_pfr::RzLabel32, u"RzLabel32", {248, 94, 40, 20}, {288, 94, 140, 20}},
        {u"КПП:", &TfImport_pfr::RzLabel34, u"RzLabel34", {448, 94, 40, 20}, {488, 94, 120, 20}},
        {u"Версия:", &TfImport_pfr::RzLabel10, u"RzLabel10", {8, 118, 60, 20}, {68, 118, 160, 20}},
        {u"Дата:", &TfImport_pfr::RzLabel4, u"RzLabel4", {248, 118, 40, 20}, {288, 118, 140, 20}},
        {u"Время:", &TfImport_pfr::RzLabel6, u"RzLabel6", {448, 118, 50, 20}, {498, 118, 110, 20}},
        {u"Всего:", &TfImport_pfr::RzLabel13, u"RzLabel13", {8, 150, 60, 20}, {68, 150, 160, 20}},
        {u"Загруженных:", &TfImport_pfr::RzLabel15, u"RzLabel15", {248, 150, 100, 20}, {348, 150, 160, 20}},
    };
    placeEnvelopeLabels(*this, box, shown);

    RzBitBtn2 = placeButton(page, u"RzBitBtn2"_s, u"Загрузить"_s, {16, 336, 160, 30});
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfImport_pfr::RzBitBtn2Click);
}

void TfImport_pfr::placeLogPage(QWidget* page)
{
    // The grid and the print button are made by LogPrint, so the two members below can be filled
    // only after this call.
    LogPrint.place(page, this);
    RzStringGrid1 = LogPrint.grid();
    RzBitBtn3 = LogPrint.printButton();
}

void TfImport_pfr::placeOptionsPage(QWidget* page)
{
    placeLabel(page, u"Действия при наличии в базе данных следующих форм:"_s, {16, 8, 500, 20});
    int number = 1;
    for (const OptionList& option : kOptionLists) {
        const int index = number - 1;
        // Two columns of seven: the seventh list (index 6) stands at x 16, y 36 + 6 * 40 = 276,
        // and the eighth (index 7) starts the second column at x 396, y 36.
        const int x = index < 7 ? 16 : 396;
        const int y = 36 + (index % 7) * 40;
        placeLabel(page, QString::fromUtf16(option.caption), {x, y, 120, 22});
        QComboBox* list = placeList(page, u"RzComboBox"_s + QString::number(number), {x + 120, y, 240, 22});
        // mid(1) drops "add", leaving replace as item 0 and skip as item 1.
        setItems(list, option.calculation ? kDocumentItems.mid(1) : kDocumentItems);
        const QString key = QString::fromUtf16(option.key);
        // `activated` comes only from the user's choice, not from setCurrentIndex, so filling the
        // lists in formShow writes nothing back. The key is captured by value because the loop's
        // own variable is gone by the time the user picks an item. A failed write is told, but the
        // list keeps the new item, and the next load uses it.
        connect(list, &QComboBox::activated, this, [key](int item) {
            if (!programContext().programIni().writeInteger(kSection, key, item))
                warn(u"Не удалось сохранить настройку импорта:\r"_s + programContext().programIni().errorString());
        });
        RzComboBoxes << list;
        ++number;
    }
}

// Runs when the window is shown, with the pages already built by the constructor: it returns to
// the file page, empties the envelope labels and the log, and loads the options afresh from the
// INI.
void TfImport_pfr::formShow()
{
    RzPageControl1->setCurrentIndex(0);
    clearHeader();
    Log.restart();
    const IniFile& ini = programContext().programIni();
    for (qsizetype i = 0; i < RzComboBoxes.size(); ++i) {
        // placeOptionsPage adds one list per row in the same order, so index i names the same type
        // in both.
        const OptionList& option = kOptionLists[i];
        RzComboBoxes[i]->setCurrentIndex(ini.readInteger(kSection, QString::fromUtf16(option.key), option.preset));
    }
}

// Also empties the type label, and an empty type matches no entry of kImportedTypes.
void TfImport_pfr::clearHeader()
{
    for (QLabel* label : {RzLabel4, RzLabel6, RzLabel8, RzLabel10, RzLabel13, RzLabel15, RzLabel18, RzLabel20,
                          RzLabel32, RzLabel34, RzLabel36})
        label->clear();
}

// Fills the labels that the load later reads back: type, announced count, registration number,
// INN, KPP and the names.
void TfImport_pfr::showEnvelope(const PacketEnvelope& envelope)
{
    const TPacketHeader& header = envelope.header;
    // The texts are held by pointer, which is sound only because `envelope` outlives the loop
    // below.
    const std::pair<QLabel*, const QString*> shown[] = {
        {RzLabel8, &header.DocType},       {RzLabel13, &header.DocCount},   {RzLabel10, &header.FormatVersion},
        {RzLabel18, &header.RegNumber},    {RzLabel20, &header.OrgName},    {RzLabel32, &header.Inn},
        {RzLabel34, &header.Kpp},          {RzLabel36, &header.OrgShortName}, {RzLabel4, &header.FileDate},
        {RzLabel6, &header.FileTime}};
    for (const auto& [label, text] : shown)
        label->setText(*text);
    // Only a packet with an inventory counts what it loads.
    RzLabel15->setText(envelope.inventory ? u"0"_s : QString());
}

void TfImport_pfr::RzButtonEdit1ButtonClick()
{
    const QString path = choosePacketFile(this, PacketDialogStart::Anywhere);
    // A cancelled dialog leaves the earlier file, its labels and its packet as they were.
    if (path.isEmpty())
        return;
    RzButtonEdit1->setText(path);
    PacketEnvelope envelope = readPacketEnvelope(path, EnvelopeReading::Import);
    // Only the document is moved out; the header, the inventory and the message are still read
    // from `envelope` below. The earlier packet is replaced even when this reading failed, so a
    // click on load cannot take the previous file by mistake.
    PacketXml = std::move(envelope.document);
    // A file not read shows nothing of the packet chosen before.
    if (envelope.header.FileDate.isEmpty())
        clearHeader();
    else
        showEnvelope(envelope);
    if (!envelope.message.isEmpty()) {
        // With keepFileName set the path stays in the edit, which lets RzBitBtn2Click name the
        // file that could not be read.
        if (!envelope.keepFileName)
            RzButtonEdit1->clear();
        warn(envelope.message);
    }
}

void TfImport_pfr::RzBitBtn2Click()
{
    // No packet has two causes, told apart by the edit: empty means nothing is chosen, while a
    // path still there means that the file was chosen but not read as a packet.
    if (PacketXml.isEmpty()) {
        const QString chosen = RzButtonEdit1->text();
        warn(chosen.isEmpty() ? u"Для начала загрузки необходимо\rвыбрать XML-файл ПФР!"_s
                              : u"Файл "_s + QDir::toNativeSeparators(chosen)
                                    + u"\rне прочитан как пачка ПФР.\rВыберите другой XML-файл ПФР!"_s);
        return;
    }
    whileLoading([this] {
        const QString type = RzLabel8->text();
        const ImportedType* imported = importedType(type);
        if (imported == nullptr || imported->loader == nullptr) {
            warn(u"Импорт типа документов\r"_s + type + u"\rне поддерживается."_s);
            return;
        }
        // Restarted only after the type is accepted, so an unsupported file leaves the log of the
        // previous load in place.
        Log.restart();
        m_events = {};
        // Must come before writeDetails: the packet is compared with the details in the database
        // INI, and once these were overwritten the difference would no longer show.
        const std::optional<DetailsOwner> owner = employerAccepted(imported->calculation);
        if (!owner)
            return;
        // Kept in a member because writeDetails and calculationRun need it and the loader
        // functions take nothing but the window.
        m_detailsOwner = *owner;
        // A failed write ends the load here, before any document is loaded.
        if (RzCheckBox10->isChecked() && !imported->calculation && !writeDetails())
            return;
        // Works on PacketXml itself and has to precede the loader, which is given that same
        // document.
        dropControlCharacters(PacketXml, Log);
        imported->loader(*this);
    });
}

bool TfImport_pfr::writeDetails()
{
    // A detail the envelope does not give, or gives as zeros, is never written blank: the base's
    // own employer keeps it, another employer's packet clears it.
    QList<std::pair<QString, QString>> details;
    // Number and INN pass through storedRegNumber and storedInn before the test for emptiness, so
    // it is their result that counts. A value of spaces alone is left out too: with a blank KPP
    // and the rest present, four pairs go into the update instead of five.
    for (const auto& [key, value] :
         {std::pair{u"Reg_num"_s, storedRegNumber(RzLabel18->text())}, {u"Name"_s, RzLabel20->text()},
          {u"NameK"_s, RzLabel36->text()}, {u"INN"_s, storedInn(RzLabel32->text())}, {u"KPP"_s, RzLabel34->text()}}) {
        if (!value.trimmed().isEmpty())
            details.append({key, value});
    }
    IniFile& ini = programContext().databaseIni();
    EmployerDetailsUpdate update(details, m_detailsOwner);
    // What was cleared is logged only after the write has succeeded, so the log never reports a
    // change that was not saved.
    if (!update.writeInto(ini)) {
        warn(u"Не удалось записать реквизиты предприятия:\r"_s + ini.errorString());
        return false;
    }
    if (const QString cleared = update.clearedLine(); !cleared.isEmpty())
        Log.append(QString(), cleared);
    return true;
}

// Gives BaseEmployer without a question when the packet matches the INI, AnotherEmployer when the
// user agrees, and nothing on refusal, which the caller takes as the end of the load.
std::optional<DetailsOwner> TfImport_pfr::employerAccepted(bool calculation)
{
    const PacketEmployer employer = calculation ? PacketEmployer::ofCalculation(PacketXml.root(), RzLabel8->text())
                                                : PacketEmployer{RzLabel18->text(), RzLabel32->text()};
    const IniFile& ini = programContext().databaseIni();
    if (!employer.differsFrom(ini))
        return DetailsOwner::BaseEmployer;
    const QString described = employer.described();
    const bool accepted = confirm(u"Пачка сформирована другим страхователем\r"_s + described + u":\rзагрузить?\r\r"_s
                                  + employer.comparedWith(ini));
    // Logged for both answers, before the refusal is handled, so that a refused packet leaves a
    // line as well.
    Log.append(QString(), (accepted ? u"Предупреждение. "_s : u"Информация. "_s) + u"Пачка другого страхователя "_s
                              + described + (accepted ? u" загружена"_s : u" не загружена"_s)
                              + u" по выбору пользователя."_s);
    if (!accepted) {
        // No loader will run after a refusal, so the log page is opened here to show that line.
        showLog();
        return std::nullopt;
    }
    return DetailsOwner::AnotherEmployer;
}

// Collects the type and the announced count from the labels as they stand now. The last argument
// is this window in its role as ImportScreen, through which the loader calls showLoaded, showLog
// and tell.
ImportRun TfImport_pfr::importRun(ImportOption option)
{
    return {PacketXml, RzLabel8->text(), RzLabel13->text(), option, programContext().databasePath(), Log, *this};
}

// List numbers start at 1 and the container at 0, so documentOptionOf(14) reads RzComboBoxes[13].
// The option comes from the list itself, not from the INI.
ImportOption TfImport_pfr::documentOptionOf(int list) const
{
    return documentOption(RzComboBoxes[list - 1]->currentIndex());
}

void TfImport_pfr::ADV1()
{
    const ImportRun run = importRun(documentOptionOf(1));
    Adv1Loader(run).run();
}

// ADV-2 and ADV-3 go through one loader class, told apart by Kind, yet each has its own list: 2
// here and 3 below.
void TfImport_pfr::ADV2()
{
    const ImportRun run = importRun(documentOptionOf(2));
    Adv23Loader(run, Adv23Loader::Kind::Adv2).run();
}

void TfImport_pfr::ADV3()
{
    const ImportRun run = importRun(documentOptionOf(3));
    Adv23Loader(run, Adv23Loader::Kind::Adv3).run();
}

void TfImport_pfr::ADV8()
{
    const ImportRun run = importRun(documentOptionOf(4));
    Adv8Loader(run).run();
}

void TfImport_pfr::DSV1()
{
    const ImportRun run = importRun(documentOptionOf(5));
    Dsv1Loader(run).run();
}

void TfImport_pfr::DSV3()
{
    const ImportRun run = importRun(documentOptionOf(6));
    Dsv3Loader(run).run();
}

void TfImport_pfr::SZV1()
{
    const ImportRun run = importRun(documentOptionOf(7));
    Szv13Loader(run, Szv13Loader::Kind::Szv1).run();
}

void TfImport_pfr::SZV3()
{
    const ImportRun run = importRun(documentOptionOf(8));
    Szv13Loader(run, Szv13Loader::Kind::Szv3).run();
}

void TfImport_pfr::RSV1()
{
    // The run is a temporary that lives until the end of this statement, long enough for run() to
    // finish; a loader kept in a variable would need a run kept beside it.
    Rsv1Loader(calculationRun(11)).run();
}

void TfImport_pfr::RSV2()
{
    Rsv2Loader(calculationRun(12)).run();
}

void TfImport_pfr::RSV3()
{
    Rv3Loader(calculationRun(13)).run();
}

// Goes through calculationOption rather than documentOption because these lists start at replace:
// item 0 must not be taken for add.
ImportRun TfImport_pfr::calculationRun(int list)
{
    ImportRun run = importRun(calculationOption(RzComboBoxes[list - 1]->currentIndex()));
    // This is how a calculation gets its details replaced, in place of writeDetails. With the box
    // clear both fields keep their defaults.
    if (RzCheckBox10->isChecked()) {
        run.employerDetails = &programContext().databaseIni();
        run.detailsOwner = m_detailsOwner;
    }
    return run;
}

void TfImport_pfr::SZVK()
{
    const ImportRun run = importRun(documentOptionOf(10));
    SzvKLoader(run).run();
}

void TfImport_pfr::SZV6()
{
    const ImportRun run = importRun(documentOptionOf(14));
    Szv6Loader(run).run();
}

// Both kinds use list 9, so one setting governs them; `kind` only tells the loader which form it
// reads.
void TfImport_pfr::SZV4(int kind)
{
    const ImportRun run = importRun(documentOptionOf(9));
    Szv4Loader(run, kind).run();
}

// Called by the loader with the count so far, which replaces the 0 set by showEnvelope. The text
// is set before take(), and m_events starts afresh with each load.
void TfImport_pfr::showLoaded(int count)
{
    RzLabel15->setText(QString::number(count));
    m_events.take();
}

void TfImport_pfr::showLog()
{
    RzPageControl1->setCurrentIndex(1);
}

void TfImport_pfr::tell(const QString& text)
{
    tellLoaded(text);
}

