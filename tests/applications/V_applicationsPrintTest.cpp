#include "ApplicationFixture.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetTableModel.h"

#include <QDir>
#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::v_applications_print_test {
namespace {

using testing::UiHarness;
using Kind = ApplicationKind;

const QString kLabel = u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s;
const QString kInventory = u"ОПИСЬ ДОКУМЕНТОВ, ПЕРЕДАВАЕМЫХ СТРАХОВАТЕЛЕМ В ПФР"_s;
const QString kList = u"СПИСОК ЗАСТРАХОВАННЫХ ЛИЦ"_s;
const QString kQuestionnaire = u"АНКЕТА ЗАСТРАХОВАННОГО ЛИЦА"_s;
const QString kRegister = u"РЕЕСТР ДСВ-3"_s;

// The persons in the order of their names, then those of the registers 5, 6 and 7.
const QStringList kPersons = {u"АНИСИМОВ"_s, u"БЕЛОВ"_s,  u"ВОРОНИН"_s, u"ГРИГОРЬЕВ"_s, u"ДМИТРИЕВ"_s, u"Р5-001"_s,
                               u"Р5-002"_s,   u"Р6-001"_s, u"Р6-002"_s,  u"Р7-001"_s};

// A small stand-in for a template the program does not have yet: its title, a line
// "memoN: <text>" for each memo named, and a line `row` for each row of frxDBDataset1.
QByteArray testTemplate(const QString& title, const QStringList& memos, const QString& row)
{
    // Gives one memo element of the report's XML. The text is escaped because the row expressions
    // hold quotes and angle brackets, which would otherwise end the attribute. It is also the last
    // argument put in, so a percent sign followed by a digit inside it is not taken for a place
    // marker.
    const auto memo = [](const QString& name, int left, int top, int width, const QString& text) {
        return u"      <TfrxMemoView Name=\"%1\" Left=\"%2\" Top=\"%3\" Width=\"%4\" Height=\"18\" Font.Name=\"Arial\" "
               u"Font.Height=\"-11\" Text=\"%5\"/>\n"_s.arg(name)
            .arg(left)
            .arg(top)
            .arg(width)
            .arg(text.toHtmlEscaped());
    };
    // The title takes the line at 0, and the named memos follow from 20 downwards, 20 apart.
    QString header = memo(u"Title"_s, 0, 0, 700, title);
    // Runs to the next free line and ends as the height of the title band: with four memos it goes
    // from 20 to 100, which is also where the row band starts.
    int top = 20;
    for (const QString& name : memos) {
        // The caption and the empty memo share one `top`, so that once the print fills the memo
        // the two read as a single line, "memo95: " and its value. A memo left unfilled shows its
        // caption alone and fails the comparison.
        header += memo(u"Caption"_s + name, 0, top, 100, name + u':') + memo(name, 100, top, 500, QString());
        top += 20;
    }
    // %1 stands twice, as the height of the title band and as the top of the data band; %2 takes
    // the title band's memos and %3 the row.
    const QString text = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         u"<TfrxReport Version=\"4.9\" DotMatrixReport=\"False\" ReportOptions.Name=\"test\">\n"
                         u"  <Datasets>\n    <item DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"/>\n"
                         u"  </Datasets>\n"
                         u"  <Variables/>\n  <TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
                         u"  <TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
                         u"LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" "
                         u"Orientation=\"poPortrait\">\n"
                         u"    <TfrxReportTitle Name=\"ReportTitle1\" Height=\"%1\" Top=\"0\" Width=\"718.11\">\n%2"
                         u"    </TfrxReportTitle>\n"
                         u"    <TfrxMasterData Name=\"MasterData1\" Height=\"20\" Top=\"%1\" Width=\"718.11\" "
                         u"DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\" RowCount=\"0\">\n%3"
                         u"    </TfrxMasterData>\n  </TfrxReportPage>\n</TfrxReport>\n"_s;
    // The first arg replaces both %1. The second puts in the header and the row in one pass, so
    // nothing inside the header can be taken for %3. UTF-8 agrees with the encoding declared in
    // the XML head.
    return text.arg(top).arg(header, memo(u"Row"_s, 0, 0, 700, row)).toUtf8();
}

// The expression by which a template shows a dataset field: for "family" it is
// [<frxDBDataset1."family">]. The print replaces it with the value of the current row.
QString field(const QString& name)
{
    return u"[<frxDBDataset1.\""_s + name + u"\">]"_s;
}

// The order here is the order of the lines on the page, and the DSV-1 inventory is compared as a
// whole, so a memo moved here has to move in that expectation too.
const QStringList kInventoryMemos = {u"memo9"_s,  u"memo11"_s, u"memo13"_s, u"memo15"_s, u"memo94"_s, u"memo92"_s,
                                     u"memo89"_s, u"memo93"_s, u"memo98"_s, u"memo99"_s, u"memo90"_s};

// The memos each form's template gets filled, as the test templates show them.
const QStringList kAdv3Memos = {u"memo95: ДИРЕКТОР"_s, u"memo96: ИВАНОВ И.И."_s, u"memo99: ГЛ. БУХГАЛТЕР"_s,
                                u"memo100: ПЕТРОВА П.П."_s};
// The employer's name holds quotes and an ampersand, so a value that reached the page still
// escaped would not match.
const QStringList kAdv8Memos = {u"memo42: ООО \"ВОЛГА & К\""_s, u"memo64: ДИРЕКТОР"_s, u"memo67: ИВАНОВ И.И."_s,
                                u"memo73: ГЛ. БУХГАЛТЕР"_s, u"memo74: ПЕТРОВА П.П."_s};
// Two pairs of signers meet on this form: memo36 and memo37 show the Ruk2 keys, memo40 to memo46
// the Ruk1 and Ruk1_2 keys that SetUp writes.
const QStringList kDsv3Memos = {u"memo5: 087-001-000123"_s, u"memo7: 5260000001"_s,   u"memo9: 526001001"_s,
                                u"memo11: ВОЛГА"_s,         u"memo36: УПРАВЛЯЮЩИЙ"_s, u"memo37: СЕМЁНОВ С.С."_s,
                                u"memo40: ДИРЕКТОР"_s,      u"memo43: ИВАНОВ И.И."_s, u"memo45: ГЛ. БУХГАЛТЕР"_s,
                                u"memo46: ПЕТРОВА П.П."_s};

// The six export windows over five persons with an application of each kind, a death record
// of each and three registers; their packets printed with the program's templates and, for the
// forms it has none of yet, the test's stand-ins. Each preview is kept as its page texts.
class V_applicationsPrintTest : public ApplicationWindowFixture {
protected:
    // Every test starts from these data. A fatal assertion that fails directly in this body ends
    // the set-up, and the test itself is then not run.
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        // All values differ, so a memo filled from the wrong key shows up as a wrong text. The Isp
        // pair and Tel come together in the label's line about the executor.
        const std::pair<QString, QString> signers[] = {
            {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},    {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s},
            {u"Ruk1_2_dol"_s, u"ГЛ. БУХГАЛТЕР"_s}, {u"Ruk1_2_fio"_s, u"ПЕТРОВА П.П."_s},
            {u"Ruk2_dol"_s, u"УПРАВЛЯЮЩИЙ"_s}, {u"Ruk2_fio"_s, u"СЕМЁНОВ С.С."_s},
            {u"Isp_dol"_s, u"БУХГАЛТЕР"_s},    {u"Isp_fio"_s, u"СИДОРОВА С.С."_s},
            {u"Tel"_s, u"12-34-56"_s}};
        for (const auto& [key, value] : signers)
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
        // The person list's sums and personnel number, which the applications' lists lack.
        keepPreviews({u"strah"_s, u"nakop"_s, u"str_upl"_s, u"nak_upl"_s, u"tabnum"_s});
        // Has to precede any print, since the forms listed there are printed from these files.
        writeStandIns();

        // Three arrays read by one index: entry i belongs to person i + 1. The first three persons
        // come in a different order by each sort, which lets a test see which one was used: 2, 3,
        // 1 by surname, 3, 2, 1 by insurance number and 1, 3, 2 by personnel number.
        const QString snils[] = {u"300-000-000 00"_s, u"200-000-000 00"_s, u"100-000-000 00"_s, u"500-000-000 00"_s,
                                 u"400-000-000 00"_s};
        const QString surnames[] = {u"ВОРОНИН"_s, u"АНИСИМОВ"_s, u"БЕЛОВ"_s, u"ГРИГОРЬЕВ"_s, u"ДМИТРИЕВ"_s};
        // The last two persons keep their order by surname and by personnel number; only the
        // insurance number turns them round.
        const int tabnums[] = {1, 3, 2, 4, 5};
        for (int i = 0; i < 5; ++i) {
            const qint64 num = i + 1;
            rows.person(num, surnames[i], u"ИМЯ"_s, u"ОТЧЕСТВО"_s, snils[i], {{u"pol"_s, u"МУЖСКОЙ"_s}},
                        {{u"tabnum"_s, tabnums[i]}});
            // Documents are numbered 11 to 15 for persons 1 to 5, and deaths 21 to 25, so a
            // document number mistaken for a person's number does not match by accident.
            for (const QString& table : {u"adv2.dbf"_s, u"adv3.dbf"_s, u"dsv1.dbf"_s})
                rows.application(table, 10 + num, num);
            // A death record gets the name and the insurance number themselves, not the person's
            // number.
            rows.death(20 + num, surnames[i], u"ИМЯ"_s, u"ОТЧЕСТВО"_s, snils[i]);
        }
        // Registers 5 and 6 hold two persons and register 7 one, which gives the surnames
        // beginning with Р5, Р6 and Р7 in kPersons.
        rows.register_(5, 2);
        rows.register_(6, 2);
        rows.register_(7, 1);
    }

    void writeStandIns() const
    {
        // The datasets name the surname differently: ADV-2 and ADV-3 rows give it as s_family, the
        // rows of ADV-8, DSV-1 and DSV-3 as family.
        const QString personRow = field(u"family"_s);
        const QString applicantRow = field(u"s_family"_s);
        // Begins with the very words parts looks for, so the number of a DSV-1 inventory is found
        // the same way as that of a label.
        const QString packetRow = u"Номер пачки "_s + field(u"pachka"_s) + u" Количество "_s + field(u"kol"_s);
        // Cuts the expected lines down to memo names: "memo95: ДИРЕКТОР" gives "memo95". The
        // template therefore has exactly the memos the test expects to see filled, in the same
        // order.
        const auto names = [](const QStringList& filled) {
            QStringList memos;
            for (const QString& line : filled)
                memos << line.section(u':', 0, 0);
            return memos;
        };
        const struct {
            QString file;
            QByteArray text;
        } standIns[] = {
            {u"adv-2.fr3"_s, testTemplate(u"ЗАЯВЛЕНИЕ АДВ-2"_s, {}, applicantRow)},
            {u"adv-3.fr3"_s, testTemplate(u"ЗАЯВЛЕНИЕ АДВ-3"_s, names(kAdv3Memos), applicantRow)},
            {u"adv-8.fr3"_s, testTemplate(u"СВЕДЕНИЯ АДВ-8"_s, names(kAdv8Memos), personRow)},
            {u"dsv-1.fr3"_s, testTemplate(u"ЗАЯВЛЕНИЕ ДСВ-1"_s, {}, personRow)},
            {u"dsv-3.fr3"_s, testTemplate(kRegister, names(kDsv3Memos), field(u"num_doc"_s) + u' ' + personRow)},
            {u"dsv-1-op.fr3"_s, testTemplate(kInventory, kInventoryMemos, packetRow)},
        };
        for (const auto& [file, text] : standIns)
            writeReportFile(file, text);
    }

    // Also used by the test of faulty templates. The assertion leaves only this method, so a
    // caller goes on after a failed opening, with the test marked as failed.
    void writeReportFile(const QString& file, const QByteArray& text) const
    {
        QFile out(QDir(base.reportPath()).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
    }

    // The window of the kind formed by name with `perPacket` documents a packet (DSV-3: a
    // register a packet) numbered from 1.
    ApplicationExportWindow* formWindow(Kind kind, int perPacket)
    {
        // With the five persons, 3 a packet gives packets of 3 and 2, 2 a packet gives 2, 2 and 1,
        // and 1 a packet gives five. For DSV-3 `perPacket` is ignored and there are three packets,
        // one for each register.
        ApplicationExportWindow* window = open(kind);
        UiHarness::setText(window, u"RzSpinEdit1"_s, u"1"_s);
        if (kind != Kind::Dsv3)
            UiHarness::setText(window, u"RzSpinEdit2"_s, QString::number(perPacket));
        // Forms the packets from the numbers just set; both fields have to be filled before this
        // click.
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // Clicks a print button answering the boxes; the previews it showed.
    QList<QStringList> print(const QWidget* window, const QString& button, std::initializer_list<int> answers)
    {
        // Previews and box texts of an earlier print are dropped, so what a test reads afterwards
        // belongs to this print alone.
        shown.clear();
        ui.boxes().forgetShown();
        // Queued ahead of the click because the boxes come up while it is being handled. The first
        // answer goes to the choice of packets, a second one to the message that follows.
        for (const int answer : answers)
            ui.boxes().push(answer);
        UiHarness::click(window, button);
        return shown;
    }

    // The DSV-3 window has another button for this set, which goes without an inventory.
    static QString labelSetButton(Kind kind) { return kind == Kind::Dsv3 ? u"RzBitBtn12"_s : u"RzBitBtn9"_s; }

    // Tells that a print has given the window back: RzPanel2 is hidden again, and both forming and
    // printing can be clicked.
    static bool usable(const QWidget* window)
    {
        return !window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible() && enabled(window, u"RzBitBtn2"_s)
               && enabled(window, u"RzBitBtn8"_s);
    }
};

// What each page of a preview is: "label N" or "inventory N" by the packet number it shows,
// "list" or "forms" with the persons' surnames in print order.
QStringList parts(const QStringList& pages)
{
    // One entry for each page in page order, so a comparison checks the number and the sequence of
    // pages along with their contents.
    QStringList described;
    for (const QString& page : pages) {
        // Takes the third word of the line: "Номер пачки 1 Количество 3" gives "1".
        const auto packet = [&] {
            for (const QString& line : page.split(u'\n')) {
                if (line.startsWith(u"Номер пачки "_s))
                    return line.section(u' ', 2, 2);
            }
            // A page without a packet number yields "label ?" or "inventory ?", which fails the
            // comparison and shows the reason in its output.
            return u"?"_s;
        };
        // Labels and inventories are settled first and skip the search for surnames; only lists
        // and forms get that far.
        if (page.contains(kLabel)) {
            described << u"label "_s + packet();
            continue;
        }
        if (page.contains(kInventory)) {
            described << u"inventory "_s + packet();
            continue;
        }
        // Each surname is kept with the place where it first occurs on the page, since the search
        // itself runs in the order of kPersons and says nothing about the printed order. A surname
        // printed twice is still listed once.
        QList<std::pair<qsizetype, QString>> found;
        for (const QString& surname : kPersons) {
            if (const qsizetype at = page.indexOf(surname); at >= 0)
                found.append({at, surname});
        }
        // Pairs compare by their first member, so this sorts by position and leaves the surnames
        // in print order.
        std::sort(found.begin(), found.end());
        QStringList names;
        for (const auto& [at, name] : found)
            names << name;
        // Any page that bears none of the three titles counts as "forms"; a test that cares which
        // form it is has to check the title itself.
        described << (page.contains(kList) ? u"list "_s : u"forms "_s) + names.join(u',');
    }
    return described;
}

// "Этикетка Опись Список" of two packets gives one preview in the order label, inventory,
// list of the first packet, then of the second; DSV-3's "Этикетка Список" leaves the
// inventory out. Each label marks the window's own form.
TEST_F(V_applicationsPrintTest, PrintsLabelInventoryAndListOfEachPacketInOnePreview)
{
    // Five persons by surname at three a packet: three in the first, two in the second.
    const QStringList twoPackets = {u"label 1"_s, u"inventory 1"_s, u"list АНИСИМОВ,БЕЛОВ,ВОРОНИН"_s,
                                    u"label 2"_s, u"inventory 2"_s, u"list ГРИГОРЬЕВ,ДМИТРИЕВ"_s};
    const struct {
        Kind kind;
        QStringList parts;
        QString box; // the label's line of the form boxes, the form's box marked
    } cases[] = {
        {Kind::Adv1, twoPackets, u"X АДВ-1 АДВ-2 АДВ-3 АДВ-8"_s},
        {Kind::Adv2, twoPackets, u"АДВ-1 X АДВ-2 АДВ-3 АДВ-8"_s},
        {Kind::Adv3, twoPackets, u"АДВ-1 АДВ-2 X АДВ-3 АДВ-8"_s},
        {Kind::Adv8, twoPackets, u"АДВ-1 АДВ-2 АДВ-3 X АДВ-8"_s},
        {Kind::Dsv1, twoPackets, u"X ДСВ-1 ДСВ-3"_s},
        {Kind::Dsv3,
         {u"label 1"_s, u"list Р5-001,Р5-002"_s, u"label 2"_s, u"list Р6-001,Р6-002"_s, u"label 3"_s,
          u"list Р7-001"_s},
         u"ДСВ-1 X ДСВ-3"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(applicationExport(c.kind).doc.toStdString());
        ApplicationExportWindow* window = formWindow(c.kind, 3);
        const QList<QStringList> previews = print(window, labelSetButton(c.kind), {box::all});
        // A single box means that the print raised no message after the choice of packets.
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s}));
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(parts(previews[0]), c.parts);
        // The first page of the set is the label of packet 1.
        const QStringList label = lines({previews[0][0]});
        EXPECT_TRUE(label.contains(c.box)) << label.join(u'|').toStdString();
        for (const QString& line :
             {u"Регистрационный номер в ПФР 087-001-000123"_s, u"Наименование страхователя ООО \"ВОЛГА & К\""_s,
              u"Исполнитель (должность, Ф.И.О., телефон) БУХГАЛТЕР СИДОРОВА С.С. 12-34-56"_s})
            EXPECT_TRUE(label.contains(line)) << line.toStdString() << '\n' << label.join(u'|').toStdString();
        // The list is the third page of the set, but the second for DSV-3, which has no inventory
        // before it.
        const QString list = previews[0][c.kind == Kind::Dsv3 ? 1 : 2];
        // The list is signed by the employer, but DSV-1's.
        EXPECT_EQ(list.contains(u"ДИРЕКТОР"_s) && list.contains(u"ПЕТРОВА П.П."_s), c.kind != Kind::Dsv1)
            << list.toStdString();
        window->leave();
    }
}

// The inventories of the ADV-1, ADV-2, ADV-3 and ADV-8 packets, each naming its documents, and the
// memos each inventory template gets.
TEST_F(V_applicationsPrintTest, FillsTheInventoryWithTheEmployerSignersAndPacketDate)
{
    // The closing 3 is the number of documents in the first packet, not the five formed in all.
    const std::pair<Kind, QString> documentLines[] = {
        {Kind::Adv1, u"Анкета застрахованного лица АДВ-1 3"_s},
        {Kind::Adv2, u"Заявление об обмене страхового свидетельства АДВ-2 3"_s},
        {Kind::Adv3, u"Заявление о выдаче дубликата страхового свидетельства АДВ-3 3"_s},
        {Kind::Adv8, u"Сведения о смерти застрахованного лица АДВ-8 3"_s},
    };
    for (const auto& [kind, documentLine] : documentLines) {
        SCOPED_TRACE(documentLine.toStdString());
        ApplicationExportWindow* window = formWindow(kind, 3);
        // Set after the forming and before the print, so the date on the inventory must come from
        // the packet as it stands when printed.
        UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"20.03.2011"_s);
        const QList<QStringList> previews = print(window, u"RzBitBtn9"_s, {box::current});
        ASSERT_EQ(previews.size(), 1);
        // One packet gives exactly label, inventory and list; the size is asserted before page 1
        // is read.
        ASSERT_EQ(previews[0].size(), 3);
        const QStringList inventory = lines({previews[0][1]});
        for (const QString& line :
             {u"Регистрационный номер в ПФР 087-001-000123"_s, u"ИНН 5260000001 КПП 526001001"_s,
              u"Наименование (краткое) ВОЛГА"_s, u"Номер пачки 1"_s, documentLine, u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s,
              u"ГЛ. БУХГАЛТЕР ПЕТРОВА П.П."_s, u"Дата составления 20.03.2011"_s,
              u"Исполнитель БУХГАЛТЕР СИДОРОВА С.С."_s})
            EXPECT_TRUE(inventory.contains(line)) << line.toStdString() << '\n' << inventory.join(u'|').toStdString();
        window->leave();
    }

    ApplicationExportWindow* window = formWindow(Kind::Dsv1, 3);
    const QList<QStringList> previews = print(window, u"RzBitBtn9"_s, {box::current});
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews[0].size(), 3);
    EXPECT_EQ(lines({previews[0][1]}),
              QStringList({kInventory, u"memo9: 087-001-000123"_s, u"memo11: 5260000001"_s, u"memo13: 526001001"_s,
                           u"memo15: ВОЛГА"_s, u"memo94: БУХГАЛТЕР"_s, u"memo92: СИДОРОВА С.С."_s,
                           u"memo89: ДИРЕКТОР"_s, u"memo93: ИВАНОВ И.И."_s, u"memo98: ГЛ. БУХГАЛТЕР"_s,
                           u"memo99: ПЕТРОВА П.П."_s, u"memo90: 15.03.2011"_s, u"Номер пачки 1 Количество 3"_s}));
    window->leave();
}

// Without [Rekviz] Reg_num the label, the inventory and the DSV-3 register show
// "000-000-000000".
TEST_F(V_applicationsPrintTest, ShowsTheDefaultRegistrationNumberWithoutOne)
{
    // The key is removed before a window is opened, so both windows below work without it.
    ASSERT_TRUE(base.databaseIni().deleteKey(u"Rekviz"_s, u"Reg_num"_s));
    ApplicationExportWindow* window = formWindow(Kind::Adv1, 3);
    QList<QStringList> previews = print(window, u"RzBitBtn9"_s, {box::current});
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews[0].size(), 3);
    EXPECT_TRUE(lines({previews[0][0]}).contains(u"Регистрационный номер в ПФР 000-000-000000"_s));
    EXPECT_TRUE(lines({previews[0][1]}).contains(u"Регистрационный номер в ПФР 000-000-000000"_s));
    window->leave();

    window = formWindow(Kind::Dsv3, 1);
    previews = print(window, u"RzBitBtn8"_s, {box::current});
    ASSERT_EQ(previews.size(), 1);
    // On the register the number stands in memo5, the first of kDsv3Memos.
    EXPECT_TRUE(lines(previews[0]).contains(u"memo5: 000-000-000000"_s));
    window->leave();
}

// "Печать пачек": each ADV-1 packet in a preview of its own, one questionnaire a page in the
// order of the forming; the DSV-3 registers together in one preview. The forms' memos carry
// the employer and signers.
TEST_F(V_applicationsPrintTest, PrintsEachPacketsFormsInAPreviewOfItsOwnButTheRegistersTogether)
{
    ApplicationExportWindow* window = formWindow(Kind::Adv1, 2);
    QList<QStringList> previews = print(window, u"RzBitBtn8"_s, {box::all});
    ASSERT_EQ(previews.size(), 3);
    // Surname order cut at two a packet: 2, 2 and 1.
    const QStringList packets[] = {{u"АНИСИМОВ"_s, u"БЕЛОВ"_s}, {u"ВОРОНИН"_s, u"ГРИГОРЬЕВ"_s}, {u"ДМИТРИЕВ"_s}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QStringList expected;
        for (const QString& surname : packets[i])
            expected << u"forms "_s + surname;
        EXPECT_EQ(parts(previews[i]), expected);
        // parts calls any untitled page "forms", so this count is what proves that each page is
        // the questionnaire.
        EXPECT_EQ(pagesWith(previews[i], kQuestionnaire), packets[i].size());
    }
    EXPECT_TRUE(usable(window));
    window->leave();

    window = formWindow(Kind::Dsv3, 1);
    previews = print(window, u"RzBitBtn8"_s, {box::all});
    ASSERT_EQ(previews.size(), 1);
    // Each register has a page of its own with its persons together, unlike ADV-1 with one person
    // a page.
    EXPECT_EQ(parts(previews[0]),
              QStringList({u"forms Р5-001,Р5-002"_s, u"forms Р6-001,Р6-002"_s, u"forms Р7-001"_s}));
    // Every page is checked, not just the first: the employer and signers have to be filled anew
    // for each register.
    for (const QString& page : previews[0]) {
        const QStringList memos = lines({page});
        for (const QString& memo : kDsv3Memos)
            EXPECT_TRUE(memos.contains(memo)) << memo.toStdString() << '\n' << page.toStdString();
    }
    window->leave();

    const struct {
        Kind kind;
        QStringList memos;
        QString firstDocument;
    } forms[] = {
        {Kind::Adv2, {}, u"ЗАЯВЛЕНИЕ АДВ-2"_s},
        {Kind::Adv3, kAdv3Memos, u"ЗАЯВЛЕНИЕ АДВ-3"_s},
        {Kind::Adv8, kAdv8Memos, u"СВЕДЕНИЯ АДВ-8"_s},
        {Kind::Dsv1, {}, u"ЗАЯВЛЕНИЕ ДСВ-1"_s},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(applicationExport(f.kind).doc.toStdString());
        window = formWindow(f.kind, 3);
        previews = print(window, u"RzBitBtn8"_s, {box::all});
        ASSERT_EQ(previews.size(), 2);
        EXPECT_EQ(parts(previews[0]), QStringList({u"forms АНИСИМОВ,БЕЛОВ,ВОРОНИН"_s}));
        EXPECT_EQ(parts(previews[1]), QStringList({u"forms ГРИГОРЬЕВ,ДМИТРИЕВ"_s}));
        const QStringList page = lines({previews[0][0]});
        // Compares only the head of the page, the title and the memos below it: five lines for
        // ADV-3 with its four memos, the title alone where none are filled. The rows that follow
        // were checked by parts.
        EXPECT_EQ(page.mid(0, f.memos.size() + 1), QStringList({f.firstDocument}) + f.memos);
        window->leave();
    }
}

// The packets chosen: "Отмеченные" the ticked ones in packet order, "Текущая" the one under
// the cursor, a choice of none or a closed box nothing but the message.
TEST_F(V_applicationsPrintTest, PrintsThePacketsChosen)
{
    ApplicationExportWindow* window = formWindow(Kind::Adv1, 1);
    // Rows count from 0, so these are packets 4 and 2, ticked in reverse to show that printing
    // goes by packet and not by ticking.
    tickPackets(window, {3, 1});
    QList<QStringList> previews = print(window, u"RzBitBtn9"_s, {box::marked});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(parts(previews[0]), QStringList({u"label 2"_s, u"inventory 2"_s, u"list БЕЛОВ"_s, u"label 4"_s,
                                               u"inventory 4"_s, u"list ГРИГОРЬЕВ"_s}));
    // The ticks outlast the first print, and the same two packets come out again, now in a preview
    // each.
    previews = print(window, u"RzBitBtn8"_s, {box::marked});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(parts(previews[0]) + parts(previews[1]), QStringList({u"forms БЕЛОВ"_s, u"forms ГРИГОРЬЕВ"_s}));

    // Row 2 is packet 3. Packets 2 and 4 are still ticked, so this also shows that the choice of
    // the current packet pays no heed to ticks.
    UiHarness::grid(window, u"DBGridEh1"_s)->datasetModel()->moveTo(2);
    previews = print(window, u"RzBitBtn9"_s, {box::current});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(parts(previews[0]), QStringList({u"label 3"_s, u"inventory 3"_s, u"list ВОРОНИН"_s}));
    window->leave();

    // A new forming, with nothing ticked, so the choice of the marked packets finds none.
    window = formWindow(Kind::Adv1, 1);
    for (const int answer : {box::marked, box::cancel}) {
        SCOPED_TRACE(answer);
        for (const QString& button : {u"RzBitBtn8"_s, u"RzBitBtn9"_s}) {
            // The second answer closes the message that there are no packets.
            previews = print(window, button, {answer, box::accept});
            EXPECT_TRUE(previews.isEmpty());
            EXPECT_EQ(ui.boxes().texts(),
                      QStringList({u"Какие пачки распечатывать?"_s, u"Нет пачек для выгрузки!"_s}));
            EXPECT_TRUE(usable(window));
        }
    }
    window->leave();
}

// The list and the forms follow the sort choice at the time of printing, also one changed
// after "Выгрузить"; the packets keep what the forming put into them.
TEST_F(V_applicationsPrintTest, PrintsInTheSortChoiceOfTheMomentOfPrinting)
{
    // Each packet keeps the persons the surname order gave it and only turns them round inside. By
    // insurance number the first, persons 2, 3, 1, becomes 3, 2, 1 and the second, 4, 5, becomes
    // 5, 4; by personnel number the first becomes 1, 3, 2.
    const struct {
        Kind kind;
        QString order;
        QStringList parts;
    } cases[] = {
        {Kind::Adv1, u"СТРАХОВОЙ НОМЕР"_s,
         {u"label 1"_s, u"inventory 1"_s, u"list БЕЛОВ,АНИСИМОВ,ВОРОНИН"_s, u"label 2"_s, u"inventory 2"_s,
          u"list ДМИТРИЕВ,ГРИГОРЬЕВ"_s}},
        {Kind::Dsv1, u"ТАБЕЛЬНЫЙ НОМЕР"_s,
         {u"label 1"_s, u"inventory 1"_s, u"list ВОРОНИН,БЕЛОВ,АНИСИМОВ"_s, u"label 2"_s, u"inventory 2"_s,
          u"list ГРИГОРЬЕВ,ДМИТРИЕВ"_s}},
        {Kind::Adv8, u"СТРАХОВОЙ НОМЕР"_s,
         {u"label 1"_s, u"inventory 1"_s, u"list БЕЛОВ,АНИСИМОВ,ВОРОНИН"_s, u"label 2"_s, u"inventory 2"_s,
          u"list ДМИТРИЕВ,ГРИГОРЬЕВ"_s}},
        {Kind::Dsv3, u"СТРАХОВОЙ НОМЕР"_s, {u"label 1"_s, u"list Р5-002,Р5-001"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(applicationExport(c.kind).doc.toStdString());
        ApplicationExportWindow* window = formWindow(c.kind, 3);
        // Changed only after formWindow has formed the packets; set earlier, it could have changed
        // which persons share a packet.
        UiHarness::setText(window, u"RzComboBox2"_s, c.order);
        const QList<QStringList> previews =
            print(window, labelSetButton(c.kind), {c.kind == Kind::Dsv3 ? box::current : box::all});
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(parts(previews[0]), c.parts);
        window->leave();
    }
    // The forms button follows the new order as well, not only the set with the list.
    ApplicationExportWindow* window = formWindow(Kind::Adv2, 3);
    UiHarness::setText(window, u"RzComboBox2"_s, u"СТРАХОВОЙ НОМЕР"_s);
    const QList<QStringList> previews = print(window, u"RzBitBtn8"_s, {box::current});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(parts(previews[0]), QStringList({u"forms БЕЛОВ,АНИСИМОВ,ВОРОНИН"_s}));
    window->leave();
}

// A template missing from the report folder, or lacking a memo the print fills, is named in
// a message; nothing is shown and the window works on: the next print comes out.
TEST_F(V_applicationsPrintTest, NamesAMissingTemplateOrMemoAndWorksOn)
{
    const QString dir = base.reportPath();
    // The first two cases take a template away. The other two replace it with one that lacks a
    // single memo, memo100 or memo44, and it is the memo that the message must name.
    const struct {
        Kind kind;
        QString button;
        QString file;
        QByteArray faulty; // empty: the file is missing
        QString named;
    } cases[] = {
        {Kind::Adv1, u"RzBitBtn9"_s, u"adv-1-op.fr3"_s, {}, u"adv-1-op.fr3"_s},
        {Kind::Adv1, u"RzBitBtn8"_s, u"adv-1.fr3"_s, {}, u"adv-1.fr3"_s},
        {Kind::Adv3, u"RzBitBtn8"_s, u"adv-3.fr3"_s,
         testTemplate(u"ЗАЯВЛЕНИЕ АДВ-3"_s, {u"memo95"_s, u"memo96"_s, u"memo99"_s}, {}), u"memo100"_s},
        {Kind::Dsv3, u"RzBitBtn12"_s, u"Etiketka.fr3"_s, testTemplate(kLabel, {u"memo2"_s, u"memo4"_s}, {}),
         u"memo44"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = QDir(dir).filePath(c.file);
        // The template is put aside under another name rather than deleted, so that it can come
        // back for the second print and the later cases.
        const QString kept = path + u".kept"_s;
        ASSERT_TRUE(QFile::rename(path, kept));
        if (!c.faulty.isEmpty())
            writeReportFile(c.file, c.faulty);
        ApplicationExportWindow* window = formWindow(c.kind, 3);
        // All packets are chosen, yet one answer is enough for the messages: the print stops at
        // the first fault instead of reporting it for each packet.
        const QList<QStringList> previews = print(window, c.button, {box::all, box::accept});
        // Asserted because the second text is read next.
        ASSERT_EQ(ui.boxes().texts().size(), 2);
        EXPECT_TRUE(ui.boxes().texts()[1].contains(c.named)) << ui.boxes().texts()[1].toStdString();
        EXPECT_TRUE(previews.isEmpty());
        EXPECT_TRUE(usable(window));

        // QFile::rename does not overwrite, so the faulty file has to go first. Where none was
        // written the removal fails without effect, and its result is not checked.
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(kept, path));
        // The same window prints without being opened or formed again, so the template must be
        // read at the time of the print and not kept from the failed one.
        EXPECT_EQ(print(window, c.button, {box::current}).size(), 1);
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки распечатывать?"_s}));
        window->leave();
    }
}

} // namespace
} // namespace vorn::test::v_applications_print_test
