/*
 * Lets the user choose a packet file, shows its envelope and prints it through the reader that
 * fits its document type. Choosing a file fills PacketDocument and PacketHeader, and the print
 * button looks up PacketHeader.DocType in a table and calls the method found there. Such a method
 * reads the packet into record members, prepares templates from them and opens the preview. While
 * pages are made, the report asks variable handlers for values, and these look up the record at
 * the current row of UserData. Reading must therefore come before preparing, and the records have
 * to stay in place meanwhile. Warnings gather in m_warnings and are shown before the preview.
 */
#include "printing/Print_XML.h"

#include "export2010/XML_edit.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/Panels.h"
#include "printing/PacketFileField.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

const QString kSection = u"Print_XML"_s;

// The document types the window knows, each with its reader; a type whose reader the window
// lacks prints nothing and is told so.
struct KnownType {
    QStringView docType;
    // A plain function pointer, so the lambdas of the table can capture nothing and receive the
    // window as their argument.
    void (*reader)(TfPrint_XML&);
};

// The names are compared whole and with letter case by readerOf. Supporting a further type takes a
// row here and a method of the window that reads, prepares and previews.
const KnownType kKnownTypes[] = {
    {u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ", [](TfPrint_XML& w) { w.DSV1(); }},
    {u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ", [](TfPrint_XML& w) { w.DSV3(); }},
    {u"ИС_СЗВ-4-1", [](TfPrint_XML& w) { w.Szv4(1); }},
    {u"ИС_СЗВ-4-2", [](TfPrint_XML& w) { w.Szv4(2); }},
    {u"СТАРЫЕ_ИС_СЗВ-3", [](TfPrint_XML& w) { w.SZV3(); }},
    {u"СТАРЫЕ_ИС_СЗВ-1", [](TfPrint_XML& w) { w.SZV1(); }},
    {u"КОНВЕРТАЦИЯ", [](TfPrint_XML& w) { w.SZVK(); }},
    {u"ВЕДОМОСТЬ_УПЛАТЫ", [](TfPrint_XML& w) { w.Adv11(); }},
    {u"СВОДНАЯ_ВЕДОМОСТЬ", [](TfPrint_XML& w) { w.Adv10(); }},
    {u"АНКЕТА_ЗЛ", [](TfPrint_XML& w) { w.Adv1(); }},
    {u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ", [](TfPrint_XML& w) { w.Adv2(); }},
    {u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ", [](TfPrint_XML& w) { w.Adv3(); }},
    {u"СВЕДЕНИЯ_О_СМЕРТИ", [](TfPrint_XML& w) { w.Adv8(); }},
    {u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ", [](TfPrint_XML& w) { w.RSV1(); }},
    {u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ", [](TfPrint_XML& w) { w.RSV2(); }},
    {u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС", [](TfPrint_XML& w) { w.RSV3(); }},
    {u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ", [](TfPrint_XML& w) { w.SZV6(); }},
    {u"ОПИСЬ_СВЕДЕНИЙ_ПЕРЕДАВАЕМЫХ_СТРАХОВАТЕЛЕМ", [](TfPrint_XML& w) { w.ADV62(); }},
    {u"РСВ1", [](TfPrint_XML& w) { w.RSV1v2(); }},
    {u"РСВ2", [](TfPrint_XML& w) { w.RSV2v2(); }},
    {u"РВ3", [](TfPrint_XML& w) { w.RSV3v2(); }},
};

void showReaderMessage(const QString& text, PrintBox box)
{
    // The reader chooses the box, and this is where its choice becomes one of the program's two
    // message boxes.
    if (box == PrintBox::Plain)
        showPlainMessage(text);
    else
        warn(text);
}


} // namespace

TfPrint_XML::TfPrint_XML(QWidget* parent)
    : WorkingWindow(parent)
{
    setObjectName(u"fPrint_XML"_s);
    QFrame* panel = placeFrame(this);
    placeHeading(panel, u"Печать пачек XML"_s, {16, 8, 500, 26});

    const PacketFileField file = placePacketFileField(panel);
    RzButtonEdit1 = file.edit;
    RzButtonEdit1Button = file.button;
    connectHandler(RzButtonEdit1Button, &QPushButton::clicked, this, &TfPrint_XML::RzButtonEdit1ButtonClick);

    placeHeaderBox(panel);
    placeSignersBox(panel);

    RzBitBtn2 = placeButton(panel, u"RzBitBtn2"_s, u"Печать пачки"_s, {16, 466, 180, 30});
    RzBitBtn11 = placeButton(panel, u"RzBitBtn11"_s, u"Просмотр пачки в XML"_s, {206, 466, 230, 30});
    RzBitBtn1 = placeButton(panel, u"RzBitBtn1"_s, u"Выход"_s, {664, 466, 120, 30});
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfPrint_XML::RzBitBtn2Click);
    connectHandler(RzBitBtn11, &QPushButton::clicked, this, &TfPrint_XML::RzBitBtn11Click);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfPrint_XML::RzBitBtn1Click);

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    // The report is handed the address of this member, and the print methods change its row count
    // through the same object, so templates and handlers see one common row position.
    UserData.setObjectName(u"UserData"_s);
    frxReport1.setDataset(u"UserData"_s, &UserData);
    // The form objects are tied to the report here, once, before a print can be started. The Dsv
    // and Adv records are not bound: their values reach the report through the handlers passed
    // with each print.
    Szv6.bind(frxReport1);
    SzvK.bind(frxReport1);
    Sheets.bind(frxReport1);
    Calculations.bind(frxReport1);
    Szv4Forms.bind(frxReport1);
    Szv3Forms.bind(frxReport1);
    // The handler in force until a reader sets another: the readers that keep the handler
    // in force rely on it.
    frxReport1.setVariableHandler([this](const QString& name) { return frxReport1GetValueSpisSpv1(name); });
}

TfPrint_XML::~TfPrint_XML() = default;

void TfPrint_XML::placeHeaderBox(QWidget* panel)
{
    auto* box = new QGroupBox(u"Данные XML-файла"_s, panel);
    box->setObjectName(u"RzGroupBox1"_s);
    box->setGeometry(16, 92, 768, 172);
    // A row holds the caption, the member that receives the label, the label's object name and the
    // two rectangles. placeEnvelopeLabels takes the number of rows from the array, so a new row
    // needs no count changed.
    const EnvelopeLabel<TfPrint_XML> shown[] = {
        {u"Тип документов:", &TfPrint_XML::RzLabel8, u"RzLabel8", {8, 22, 108, 20}, {116, 22, 648, 20}},
        {u"Наименование:", &TfPrint_XML::RzLabel20, u"RzLabel20", {10, 46, 110, 20}, {120, 46, 640, 20}},
        {u"Наим.краткое:", &TfPrint_XML::RzLabel30, u"RzLabel30", {10, 70, 110, 20}, {120, 70, 640, 20}},
        {u"Рег.№:", &TfPrint_XML::RzLabel18, u"RzLabel18", {10, 94, 60, 20}, {70, 94, 160, 20}},
        {u"ИНН:", &TfPrint_XML::RzLabel26, u"RzLabel26", {250, 94, 40, 20}, {290, 94, 140, 20}},
        {u"КПП:", &TfPrint_XML::RzLabel27, u"RzLabel27", {450, 94, 40, 20}, {490, 94, 120, 20}},
        {u"Версия:", &TfPrint_XML::RzLabel10, u"RzLabel10", {10, 118, 60, 20}, {70, 118, 160, 20}},
        {u"Дата:", &TfPrint_XML::RzLabel2, u"RzLabel2", {250, 118, 40, 20}, {290, 118, 140, 20}},
        {u"Время:", &TfPrint_XML::RzLabel6, u"RzLabel6", {450, 118, 50, 20}, {500, 118, 110, 20}},
        {u"Всего:", &TfPrint_XML::RzLabel13, u"RzLabel13", {190, 142, 50, 20}, {240, 142, 160, 20}},
    };
    placeEnvelopeLabels(*this, box, shown);
    // A caption without a value of its own: the count stands further right in the same line, in
    // RzLabel13 beside "Всего:".
    placeLabel(box, u"Количество документов"_s, {10, 142, 170, 20});
}

void TfPrint_XML::placeSignersBox(QWidget* panel)
{
    auto* box = new QGroupBox(u"Подписи для формируемых документов"_s, panel);
    box->setObjectName(u"RzGroupBox2"_s);
    box->setGeometry(16, 272, 768, 184);
    // The order of these rows matters three times: it gives the place in the box, the tab order
    // and the index by which the edits are assigned after the loop.
    const struct {
        const char16_t* edit;
        const char16_t* key;
        const char16_t* caption;
    } signers[] = {
        {u"RzEdit10", u"Ruk1_dol", u"Должность руководителя:"},
        {u"RzEdit11", u"Ruk1_fio", u"Фамилия и инициалы:"},
        {u"RzEdit5", u"Ruk1_2_dol", u"Должность втор.руководит.:"},
        {u"RzEdit6", u"Ruk1_2_fio", u"Фамилия и инициалы:"},
        {u"RzEdit1", u"Ruk2_dol", u"Должность бухгалтера:"},
        {u"RzEdit2", u"Ruk2_fio", u"Фамилия и инициалы:"},
        {u"RzEdit3", u"Isp_dol", u"Должность ответств. лица:"},
        {u"RzEdit4", u"Isp_fio", u"Фамилия и инициалы:"},
    };
    QWidget* previous = nullptr;
    for (int i = 0; i < 8; ++i) {
        // Even rows go to the left column and odd ones to the right, two to a line: i = 5 lands at
        // x = 390 and y = 20 + 2 * 40 = 100.
        const int x = i % 2 == 0 ? 10 : 390;
        const int y = 20 + (i / 2) * 40;
        placeLabel(box, QString::fromUtf16(signers[i].caption), {x, y, 360, 16});
        LineEdit* edit = placeTextEdit(box, QString::fromUtf16(signers[i].edit), 50, {x, y + 16, 360, 22});
        moveFocusOnEnter(edit);
        // Each edit is chained to the one before it, so Tab runs across a line from position to
        // name and then to the next line.
        if (previous != nullptr)
            setTabOrder(previous, edit);
        previous = edit;
        // The key is kept with its edit because formShow and RzBitBtn1Click use it as the name of
        // the setting.
        m_signerEdits.append({edit, QString::fromUtf16(signers[i].key)});
    }
    // Assigned by position in the table above. Moving a row there without changing these lines
    // would put a signer's text under another name in signers().
    RzEdit10 = m_signerEdits[0].edit;
    RzEdit11 = m_signerEdits[1].edit;
    RzEdit5 = m_signerEdits[2].edit;
    RzEdit6 = m_signerEdits[3].edit;
    RzEdit1 = m_signerEdits[4].edit;
    RzEdit2 = m_signerEdits[5].edit;
    RzEdit3 = m_signerEdits[6].edit;
    RzEdit4 = m_signerEdits[7].edit;
}

void TfPrint_XML::formShow()
{
    const IniFile& ini = programContext().programIni();
    // A key that is not in the settings gives an empty edit. The texts are set anew whenever this
    // runs, so typed changes that were not saved are replaced.
    for (const SignerEdit& s : m_signerEdits)
        s.edit->setText(ini.readString(kSection, s.key, QString()));
}

void TfPrint_XML::RzButtonEdit1ButtonClick()
{
    const QString path = choosePacketFile(this);
    // A cancelled dialog leaves the packet loaded before, with its header and path, ready to
    // print.
    if (path.isEmpty())
        return;
    RzButtonEdit1->setText(path);
    PacketEnvelope envelope = readPacketEnvelope(path);
    // Document and header are replaced together, even when the envelope carries a message, so the
    // window does not mix the header of one file with the document of another.
    PacketDocument = std::move(envelope.document);
    PacketHeader = envelope.header;
    // The labels are filled before the message box opens, so the user sees the data of the new
    // file behind it.
    showHeader();
    if (!envelope.message.isEmpty()) {
        // When the name is kept, RzBitBtn11Click can still open the file as XML, although it gave
        // a message as a packet.
        if (!envelope.keepFileName)
            RzButtonEdit1->clear();
        warn(envelope.message);
    }
}

void TfPrint_XML::showHeader()
{
    // Pointers to the fields of PacketHeader, read at once in the loop below; an empty field
    // clears its label, so nothing of the former file stays on view.
    const std::pair<QLabel*, const QString*> shown[] = {
        {RzLabel8, &PacketHeader.DocType},       {RzLabel13, &PacketHeader.DocCount},
        {RzLabel10, &PacketHeader.FormatVersion}, {RzLabel18, &PacketHeader.RegNumber},
        {RzLabel20, &PacketHeader.OrgName},       {RzLabel26, &PacketHeader.Inn},
        {RzLabel27, &PacketHeader.Kpp},           {RzLabel30, &PacketHeader.OrgShortName},
        {RzLabel2, &PacketHeader.FileDate},       {RzLabel6, &PacketHeader.FileTime}};
    for (const auto& [label, text] : shown)
        label->setText(*text);
}

TfPrint_XML::Reader TfPrint_XML::readerOf(const QString& docType) const
{
    for (const KnownType& known : kKnownTypes) {
        if (known.docType == docType)
            return known.reader;
    }
    // Null means the type is unknown, and RzBitBtn2Click has to test for it before calling.
    return nullptr;
}

void TfPrint_XML::setPrinting(bool printing)
{
    if (printing)
        RzPanel2->start();
    else
        RzPanel2->finish();
    // With these buttons off, a second print, the XML view and leaving the window cannot be
    // started from them while a reader is at work.
    for (QWidget* button : {RzBitBtn1, RzBitBtn11, RzBitBtn2})
        button->setEnabled(!printing);
}

void TfPrint_XML::RzBitBtn2Click()
{
    // Asked before the busy state is set, so this way out has nothing to restore.
    if (RzButtonEdit1->text().isEmpty()) {
        warn(u"Для начала печати необходимо\rвыбрать XML-файл ПФР!"_s);
        return;
    }
    setPrinting(true);
    // The panel and buttons come back on every way out of a reader.
    const auto restore = qScopeGuard([this] { setPrinting(false); });
    // The field can hold a path while no document is loaded, because a file that gave a message
    // may keep its name there.
    if (PacketDocument.isEmpty()) {
        warn(u"Пачка не загружена:\rвыбранный файл не удалось прочитать."_s);
        return;
    }
    const Reader reader = readerOf(PacketHeader.DocType);
    if (reader == nullptr) {
        warn(u"Печать типа документов\r"_s + PacketHeader.DocType + u"\rв данной версии не реализована."_s);
        return;
    }
    // Drops what an earlier run may have left, so that the warnings shown belong to this packet.
    m_warnings.clear();
    try {
        reader(*this);
    } catch (const ReadingStopped& stop) {
        // Warnings met before the stop are told first, in the order of the reading, and the reason
        // for the stop comes last.
        tellWarnings();
        showReaderMessage(stop.text, stop.box);
    }
}

void TfPrint_XML::tellWarnings()
{
    // The collected warnings come in one box, and the list is emptied afterwards so they are not
    // told a second time.
    if (!m_warnings.isEmpty())
        warn(m_warnings.message());
    m_warnings.clear();
}

void TfPrint_XML::preview()
{
    // Told before the preview opens, so the user knows of doubtful values before looking at the
    // pages.
    tellWarnings();
    showPreview(frxReport1, this);
}

void TfPrint_XML::RzBitBtn11Click()
{
    // Works from the path in the field and not from PacketDocument, so the file is checked again
    // and opened as it is on disk now.
    if (const QString path = existingPacketFile(*RzButtonEdit1); !path.isEmpty())
        TfXML_edit::openOn(this, path);
}

void TfPrint_XML::RzBitBtn1Click()
{
    IniFile& ini = programContext().programIni();
    bool written = true;
    // The && skips the remaining writes after the first failure, so the error text below belongs
    // to the write that failed. Signers written before it are not taken back.
    for (const SignerEdit& s : m_signerEdits)
        written = written && ini.writeString(kSection, s.key, s.edit->text());
    if (!written) {
        warn(u"Не удалось сохранить подписи:\r"_s + ini.errorString());
        // The window stays open after a failed save, and the typed texts are not lost.
        return;
    }
    leave();
}

PacketReader TfPrint_XML::packetReader()
{
    // A new reader for each print starts with document number 0. Its messages go into m_warnings
    // instead of opening a box for each one.
    return PacketReader(PacketDocument, PacketHeader, m_warnings.collector());
}

PrintSigners TfPrint_XML::signers() const
{
    // The values follow the field order of PrintSigners: first head, second head, accountant,
    // responsible person, each as position and name. They are all texts, so a swapped pair would
    // compile and print under the wrong signer.
    return {RzEdit10->text(), RzEdit11->text(), RzEdit5->text(), RzEdit6->text(),
            RzEdit1->text(),  RzEdit2->text(),  RzEdit3->text(), RzEdit4->text()};
}

PrintRun TfPrint_XML::printRun(int packetNumber, int documents) const
{
    // Signers and date are taken when this is called, so the forms show what stands in the edits
    // now, saved or not.
    return {PacketHeader, signers(), packetNumber, documents, today()};
}

TemplateSequence TfPrint_XML::templateSequence()
{
    // A sequence made for each print makes its first template drop the pages of the previous
    // print; one kept as a member would go on appending.
    return TemplateSequence(frxReport1, UserData, joinPath(programContext().programPath(), u"report"_s));
}

void TfPrint_XML::print(const QList<TemplateStep>& steps)
{
    TemplateSequence templates = templateSequence();
    for (const TemplateStep& step : steps)
        templates.prepare(step);
    preview();
}

void TfPrint_XML::DSV1()
{
    // The records are members because the handlers below read them row by row while the templates
    // are prepared; a local list would have to be kept alive for them.
    const int packetNumber = readDsv1(packetReader(), Dsv1Records);
    // The count is taken from the list after reading, so it is the number of records read and not
    // the one the header announces. The first handler serves the form, the second the list of
    // persons.
    print(dsv1Templates(printRun(packetNumber, static_cast<int>(Dsv1Records.size())),
                        [this](const QString& name) { return frxReport1GetValueDSV1(name); },
                        [this](const QString& name) { return frxReport1GetValueSpisDsv1(name); }));
}

void TfPrint_XML::DSV3()
{
    // The register is one for the packet and is kept apart from its persons; the count passed to
    // the templates is that of the persons.
    const int packetNumber = readDsv3(packetReader(), Dsv3Register, Dsv3Persons);
    print(dsv3Templates(printRun(packetNumber, static_cast<int>(Dsv3Persons.size())),
                        [this](const QString& name) { return frxReport1GetValueDSV3(name); },
                        [this](const QString& name) { return frxReport1GetValueSpisDSV3(name); }));
}

void TfPrint_XML::Szv4(int kind)
{
    const int packetNumber = Szv4Forms.read(packetReader());
    TemplateSequence templates = templateSequence();
    // Both kinds are read alike, and the kind, 1 or 2, matters from here on, when the templates
    // are prepared.
    Szv4Forms.print(templates, printRun(packetNumber, static_cast<int>(Szv4Forms.Szv4Records.size())), kind);
    preview();
}

void TfPrint_XML::SZV3()
{
    printOldForms(Szv3Kind::Szv3);
}

void TfPrint_XML::SZV1()
{
    printOldForms(Szv3Kind::Szv1);
}

void TfPrint_XML::SZVK()
{
    const int packetNumber = SzvKForms.read(packetReader());
    TemplateSequence templates = templateSequence();
    // The records are held by SzvK, not by SzvKForms, and their count is taken after the read
    // above.
    SzvKForms.print(templates, printRun(packetNumber, static_cast<int>(SzvK.SzvKRecords.size())));
    preview();
}

void TfPrint_XML::SZV6()
{
    const int packetNumber = Szv6Forms.read(packetReader());
    TemplateSequence templates = templateSequence();
    // Looked up for each print, so a changed setting takes effect without opening the window
    // again; without the setting it is true.
    const bool szv62p = programContext().programIni().readBool(u"Memory"_s, u"Szv62p"_s, true);
    Szv6Forms.print(templates, printRun(packetNumber, static_cast<int>(Szv6.SpvRecords.size())), szv62p,
                    [this](const QString& name) { return frxReport1GetValueSpisSpv1(name); });
    preview();
}

// Serves any form that has read with a reader and a layout, and print with a sequence. Unlike the
// other print methods it passes no PrintRun, so the signers and the packet number of this window
// do not enter here.
template <class Calculation>
void TfPrint_XML::printCalculation(Calculation& calculation, CalculationLayout layout)
{
    calculation.read(packetReader(), layout);
    TemplateSequence templates = templateSequence();
    calculation.print(templates);
    preview();
}

void TfPrint_XML::RSV1()
{
    // The types with the long names use the Long layout, and "РСВ1", "РСВ2" and "РВ3" the Short
    // one. Both layouts of a calculation are read into the same form object, so the last one read
    // is what it holds.
    printCalculation(Rsv1Form, CalculationLayout::Long);
}

void TfPrint_XML::RSV1v2()
{
    printCalculation(Rsv1Form, CalculationLayout::Short);
}

void TfPrint_XML::RSV2()
{
    printCalculation(Rsv2Form, CalculationLayout::Long);
}

void TfPrint_XML::RSV2v2()
{
    printCalculation(Rsv2Form, CalculationLayout::Short);
}

void TfPrint_XML::RSV3()
{
    printCalculation(Rv3Form, CalculationLayout::Long);
}

void TfPrint_XML::RSV3v2()
{
    printCalculation(Rv3Form, CalculationLayout::Short);
}

void TfPrint_XML::Adv1()
{
    // Kind and handler have to match: the kind tells AdvForms what to read and print, and the
    // handler looks in the list of that kind alone. A wrong pair would answer from another list.
    printPersonDocuments(AdvKind::Adv1, [this](const QString& name) { return frxReport1GetValueADV1(name); });
}

void TfPrint_XML::Adv2()
{
    printPersonDocuments(AdvKind::Adv2, [this](const QString& name) { return frxReport1GetValueADV2(name); });
}

void TfPrint_XML::Adv3()
{
    printPersonDocuments(AdvKind::Adv3, [this](const QString& name) { return frxReport1GetValueADV3(name); });
}

void TfPrint_XML::Adv8()
{
    printPersonDocuments(AdvKind::Adv8, [this](const QString& name) { return frxReport1GetValueADV8(name); });
}

void TfPrint_XML::printPersonDocuments(AdvKind kind, const VariableHandler& handler)
{
    const int packetNumber = AdvForms.read(packetReader(), kind);
    TemplateSequence templates = templateSequence();
    // The number of documents depends on the kind and is asked after the read, when the records
    // are there.
    AdvForms.print(templates, printRun(packetNumber, AdvForms.documents(kind)), kind, handler);
    preview();
}

void TfPrint_XML::ADV62()
{
    // This form passes a fixed count of 1, while Adv10 below counts its records.
    printSheet(&SheetPrint::readAdv62, &SheetPrint::printAdv62, [] { return 1; });
}

void TfPrint_XML::Adv10()
{
    printSheet(&SheetPrint::readAdv10, &SheetPrint::printAdv10,
               [this] { return static_cast<int>(Sheets.Adv10Records.size()); });
}

void TfPrint_XML::Adv11()
{
    printSheet(&SheetPrint::readAdv11, &SheetPrint::printAdv11, [] { return 1; });
}

// One path for the three sheet forms, which differ in the pair of SheetPrint methods passed in.
// The count comes as a function because a plain number would be worked out by the caller before
// the packet is read.
void TfPrint_XML::printSheet(int (SheetPrint::*read)(const PacketReader&),
                             void (SheetPrint::*print)(TemplateSequence&, const PrintRun&),
                             const std::function<int()>& documents)
{
    const int packetNumber = (SheetForms.*read)(packetReader());
    TemplateSequence templates = templateSequence();
    (SheetForms.*print)(templates, printRun(packetNumber, documents()));
    preview();
}

void TfPrint_XML::printOldForms(Szv3Kind kind)
{
    // The kind goes to both read and print, so the two old forms share one path and one record
    // list, Szv3Records, from which the count is taken.
    const int packetNumber = Szv3Forms.read(packetReader(), kind);
    TemplateSequence templates = templateSequence();
    Szv3Forms.print(templates, printRun(packetNumber, static_cast<int>(Szv3Forms.Szv3Records.size())), kind);
    preview();
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueDSV1(const QString& VarName) const
{
    // The row comes from UserData, which the report moves while it walks the template. Outside the
    // list the answer is no value at all, which differs from an empty text.
    return recordValue(Dsv1Records, UserData.position(), VarName, dsv1Value);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueSpisDsv1(const QString& VarName) const
{
    return recordValue(Dsv1Records, UserData.position(), VarName, listedPerson<TDsv1>);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueDSV3(const QString& VarName) const
{
    // dsv3Value is called even when the row is outside the list, then with a null person, because
    // the register it also receives does not depend on a row.
    return dsv3Value(Dsv3Register, currentRecord(Dsv3Persons, UserData.position()), VarName);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueSpisDSV3(const QString& VarName) const
{
    return recordValue(Dsv3Persons, UserData.position(), VarName, listedPerson<TDsv3zl>);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueADV1(const QString& VarName) const
{
    // Reads the list that printPersonDocuments filled for this kind; the three handlers after it
    // do the same with their own lists.
    return recordValue(Adv.Adv1Records, UserData.position(), VarName, adv1Value);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueADV2(const QString& VarName) const
{
    return recordValue(Adv.Adv2Records, UserData.position(), VarName, adv2Value);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueADV3(const QString& VarName) const
{
    return recordValue(Adv.Adv3Records, UserData.position(), VarName, adv3Value);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueADV8(const QString& VarName) const
{
    return recordValue(Adv.Adv8Records, UserData.position(), VarName, adv8Value);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueSpisSpv1(const QString& VarName) const
{
    // Also the handler set in the constructor, so it can be asked during prints of other types;
    // while SpvRecords is empty it gives no value.
    return recordValue(Szv6.SpvRecords, UserData.position(), VarName, listedPerson<TSpv>);
}

std::optional<QVariant> TfPrint_XML::frxReport1GetValueSpisSzvK(const QString& VarName) const
{
    // Passed on whole, since SzvKForms keeps the lookup for its list itself.
    return SzvKForms.frxReport1GetValueSpisSzvK(VarName);
}
