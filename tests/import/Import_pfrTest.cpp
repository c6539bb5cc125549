#include "import/Import_pfr.h"

#include "platform/dbf/DbfTable.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Edits.h"
#include "platform/xml/XmlDocument.h"
#include "shell/employer/Rekviz.h"
#include "tests/import/Dsv3Packets.h"
#include "tests/import/ImportFixture.h"
#include "tests/import/ImportWindowFixture.h"
#include "tests/import/SzvKPackets.h"
#include "tests/support/NamedPipe.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vorn::test::import_pfr_test {
namespace {

using testing::UiHarness;

const QString kAdv1 = u"АНКЕТА_ЗЛ"_s;
const QString kRsv1 = u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s;
const QString kRsv2 = u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s;
const QString kFileName = u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00012.XML"_s;
const QString kNoPacket = u"Для начала загрузки необходимо\rвыбрать XML-файл ПФР!"_s;
const QString kDone = u"Загрузка завершена!"_s;
const QString kAdd = u"Добавлять новую форму"_s;
const QString kReplace = u"Заменять существующую форму"_s;
const QString kSkip = u"Не загружать импортируемую форму"_s;

QString unsupported(const QString& type)
{
    return u"Импорт типа документов\r"_s + type + u"\rне поддерживается."_s;
}

// A questionnaire of ИВАН ИВАНОВИЧ `family` born as `birth` says, with `more` after it, filled in
// on 01.03.2011 unless `filled` is false.
QString questionnaire(const QString& family, const QString& birth, const QString& more = {}, bool filled = true)
{
    return el(u"АнкетныеДанные"_s, el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, u"ИВАН"_s)
                                                  + el(u"Отчество"_s, u"ИВАНОВИЧ"_s))
                                       + el(u"Пол"_s, u"МУЖСКОЙ"_s) + birth)
           + more + (filled ? el(u"ДатаЗаполнения"_s, u"01.03.2011"_s) : QString());
}

QString specialBirth(const QString& day)
{
    return el(u"ДатаРожденияОсобая"_s, el(u"День"_s, day) + el(u"Месяц"_s, u"6"_s) + el(u"Год"_s, u"1970"_s));
}

// 603000, НИЖНИЙ НОВГОРОД Г, ЛЕНИНА УЛ, a house "Д" numbered 5.
const QString kRegistration = el(
    u"АдресРегистрации"_s,
    el(u"Индекс"_s, u"603000"_s)
        + el(u"РоссийскийАдрес"_s,
             el(u"Город"_s, el(u"ГеографическоеНазвание"_s, u"НИЖНИЙ НОВГОРОД"_s) + el(u"Сокращение"_s, u"Г"_s))
                 + el(u"Улица"_s, el(u"ГеографическоеНазвание"_s, u"ЛЕНИНА"_s) + el(u"Сокращение"_s, u"УЛ"_s))
                 + el(u"Дом"_s, el(u"Сокращение"_s, u"Д"_s) + el(u"Номер"_s, u"5"_s))));

const QString kPassport = el(u"УдостоверяющийДокумент"_s,
                             el(u"ТипУдостоверяющего"_s, u"ПАСПОРТ РОССИИ"_s)
                                 + el(u"Документ"_s, el(u"НомерУдостоверяющего"_s, u"123456"_s)
                                                         + el(u"ДатаВыдачи"_s, u"01.02.2005"_s)));

// ЕГОРОВ, who is in the base: born on a special date, registered in house "Д" "5".
QString egorov()
{
    return questionnaire(u"ЕГОРОВ"_s, specialBirth(u"5"_s), kRegistration + kPassport);
}

// ЖУКОВ, not in the base, without addresses, identity document or fill date.
QString zhukov(const QString& birth = el(u"ДатаРождения"_s, u"05.06.1970"_s))
{
    return questionnaire(u"ЖУКОВ"_s, birth, {}, false);
}

// The log lines of a document at `position`.
QStringList numbered(int position, const QStringList& texts)
{
    QStringList lines;
    for (const QString& text : texts)
        lines << QString::number(position) + u'|' + text;
    return lines;
}

const QString kLoaded = u"Информация. Анкетные данные загружены."_s;
const QStringList kZhukovTexts = {u"Предупреждение. Не найден Адрес регистрации."_s,
                                  u"Предупреждение. Не найден Тип удостоверения."_s, kLoaded};

QByteArray replaced(QByteArray bytes, const QString& text, const QString& by)
{
    const QByteArray found = encode(text, Codepage::Cp1251);
    EXPECT_TRUE(bytes.contains(found)) << "the packet holds no " << text.toStdString();
    return bytes.replace(found, encode(by, Codepage::Cp1251));
}

QByteArray without(const QByteArray& bytes, const QString& text)
{
    return replaced(bytes, text, QString());
}

const QStringList kDetailKeys = {u"Reg_num"_s, u"Name"_s, u"NameK"_s, u"INN"_s, u"KPP"_s};

// ЕГОРОВ ИВАН ИВАНОВИЧ, person 7, with his questionnaire, the counter of persons at 7.
class Import_pfrTest : public ImportWindowFixture {
protected:
    void SetUp() override
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s, u"tabnum"_s},
                  {{7, u"ЕГОРОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s, 12}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"r_dom"_s, u"otdel"_s}, {{7, u"ЖЕНСКИЙ"_s, u"Д.1"_s, 3}});
        base.fill(u"num.dbf"_s, {u"num"_s}, {{7}});
        ImportWindowFixture::SetUp();
    }

    // The list's persons in physical order, each "num family".
    QStringList persons() const
    {
        const QStringList nums = base.column(u"spisok.dbf"_s, u"num"_s);
        const QStringList families = base.column(u"spisok.dbf"_s, u"family"_s);
        QStringList described;
        for (qsizetype i = 0; i < nums.size(); ++i)
            described << nums[i] + u' ' + families.value(i);
        return described;
    }

    // The fields of the questionnaire of person `num`, as text; none when it has none.
    QStringList questionnaireOf(qint64 num, const QStringList& fields) const
    {
        DbfTable table;
        table.open(base.databasePath(), u"anket.dbf"_s);
        for (table.first(); !table.eof(); table.next()) {
            if (table.value(u"num").toLongLong() != num)
                continue;
            QStringList values;
            for (const QString& field : fields)
                values << table.value(field).toString();
            return values;
        }
        return {};
    }

    QString counter() const { return base.column(u"num.dbf"_s, u"num"_s).value(0); }

    // [Rekviz] of the database INI as the file holds it.
    QStringList details()
    {
        const IniFile ini(base.databaseIni().fileName());
        QStringList values;
        for (const QString& key : kDetailKeys)
            values << ini.readString(u"Rekviz"_s, key, u"<none>"_s);
        return values;
    }
    void setDetails(const QStringList& values)
    {
        for (qsizetype i = 0; i < kDetailKeys.size(); ++i)
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, kDetailKeys[i], values[i]));
    }

    void tickDetails(bool ticked)
    {
        showPage(0);
        if (window->RzCheckBox10->isChecked() != ticked)
            UiHarness::click(window, u"RzCheckBox10"_s);
    }
};

// ---------------------------------------------------------------------------------------------
// The envelope.

// A box's text as the log writes it: its line breaks are blanks.
QString asLogLine(QString boxText)
{
    return boxText.replace(u'\r', u' ');
}

const QStringList kVolgaHeader = {kAdv1,           u"1"_s,         u"0"_s,         u"07.00"_s,    u"087-001-000123"_s,
                                  u"ООО ВОЛГА"_s, u"ВОЛГА"_s, u"5260000001"_s, u"526001001"_s};

QStringList headerOf(const QString& type, const QString& version, const QString& total = {})
{
    return {type, total, QString(), version, QString(), QString(), QString(), QString(), QString()};
}

TEST_F(Import_pfrTest, AnInventoryPacketShowsItsEnvelope)
{
    load(1);
    EXPECT_EQ(boxesShown(), QStringList{kNoPacket}) << "nothing chosen yet";
    EXPECT_TRUE(idle());

    const QString path = writePacket(u"adv1.xml"_s, InventoryPacket(kAdv1, {egorov()}).bytes());
    choose(path);
    EXPECT_EQ(boxesShown(), QStringList());
    EXPECT_EQ(window->RzButtonEdit1->text(), path);
    EXPECT_EQ(header(), kVolgaHeader);
    EXPECT_FALSE(window->RzLabel4->text().isEmpty());
    EXPECT_FALSE(window->RzLabel6->text().isEmpty());
    EXPECT_FALSE(window->PacketXml.isEmpty());
}

TEST_F(Import_pfrTest, ACalculationShowsItsElementAsTheTypeAndNoEmployer)
{
    choose(writePacket(u"rsv1.xml"_s, calculationFile(kFileName, kRsv1, el(u"ИНН"_s, u"5260000001"_s))));
    EXPECT_EQ(boxesShown(), QStringList());
    EXPECT_EQ(header(), headerOf(kRsv1, u"07.00"_s, u"1"_s));
    EXPECT_FALSE(window->RzLabel4->text().isEmpty());
}

// A file whose envelope cannot be read is told; the packet chosen before is gone, labels and
// all, so "Загрузить" refuses, naming the file it could not read when its name is still shown.
TEST_F(Import_pfrTest, AFailedReadingLeavesNoPacketToLoad)
{
    const QStringList noHeader = headerOf({}, {});
    const QByteArray good = InventoryPacket(kAdv1, {egorov()}).bytes();
    const QString missing = u"Нарушена структура файла!\rНе обнаружен тэг \""_s;
    const struct {
        const char* what;
        QByteArray bytes;
        QString message; // for the XML reader's errors, how the message starts
        bool keepsName;
        QStringList header;
        qint64 size = 0;   // the file made this long
        bool dated = true; // the file's date and time shown
    } cases[] = {
        {"another root", QByteArray(good).replace(encode(u"ФайлПФР>"_s, Codepage::Cp1251), encode(u"ФайлПФРX>"_s, Codepage::Cp1251)),
         u"Данный файл не является файлом ПФР!"_s, false, noHeader, 0, false},
        {"no format version", without(good, el(u"ВерсияФормата"_s, u"07.00"_s)),
         u"Нарушена структура файла!\rНе ображен тэг \"ВерсияФормата\""_s, true, headerOf({}, {})},
        {"no document type", without(good, el(u"ТипДокумента"_s, kAdv1)), missing + u"ТипДокумента\""_s, true,
         headerOf({}, u"07.00"_s)},
        {"no count", without(good, el(u"Количество"_s, u"1"_s)), missing + u"Количество\""_s, true,
         headerOf(kAdv1, u"07.00"_s)},
        {"neither inventory nor calculation", QByteArray(good).replace(encode(u"ВХОДЯЩАЯ_ОПИСЬ"_s, Codepage::Cp1251), "LIST"),
         u"Неизвестный тип документа!"_s, true, headerOf({}, u"07.00"_s)},
        {"the short calculation root", calculationFile(kFileName, u"РСВ1"_s, el(u"ИНН"_s, u"5260000001"_s)),
         u"Неизвестный тип документа!"_s, true, headerOf({}, u"07.00"_s)},
        {"not well-formed", good.left(good.size() / 2), u"Ошибка в XML-файле bad.xml"_s, true, noHeader, 0, false},
        {"too large", QByteArray("<"), u"Ошибка в XML-файле bad.xml: размер "_s, true, noHeader,
         XmlDocument::kMaxFileSize + 1, false},
    };
    const QString packet = writePacket(u"good.xml"_s, good);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose(packet);
        const QString path = writePacket(u"bad.xml"_s, c.bytes);
        if (c.size > 0) {
            QFile file(path);
            ASSERT_TRUE(file.resize(c.size)); // sparse: nothing is written
        }
        choose(path, true);
        ASSERT_EQ(boxesShown().size(), 1);
        EXPECT_TRUE(boxesShown()[0].startsWith(c.message)) << boxesShown()[0].toStdString();
        if (!c.message.startsWith(u"Ошибка в XML-файле"_s)) {
            EXPECT_EQ(boxesShown()[0], c.message);
        }
        EXPECT_EQ(window->RzButtonEdit1->text(), c.keepsName ? path : QString());
        EXPECT_EQ(header(), c.header);
        EXPECT_EQ(window->RzLabel4->text().isEmpty(), !c.dated);
        EXPECT_EQ(window->RzLabel6->text().isEmpty(), !c.dated);

        load(1);
        const QString unread = u"Файл "_s + QDir::toNativeSeparators(path)
                               + u"\rне прочитан как пачка ПФР.\rВыберите другой XML-файл ПФР!"_s;
        EXPECT_EQ(boxesShown(), QStringList{c.keepsName ? unread : kNoPacket});
        EXPECT_EQ(window->Log.lines(), QStringList());
        EXPECT_TRUE(idle());
    }
    EXPECT_EQ(persons(), QStringList{u"7 ЕГОРОВ"_s});
}

// A named pipe chosen as a packet is refused by its name at once, never opened.
TEST_F(Import_pfrTest, ANamedPipeIsRefusedByNameAtOnce)
{
    const QString pipe = QDir(ui.programDir()).filePath(u"PFR/pipe.xml"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pipe).path()));
    makeNamedPipe(pipe);
    {
        const PipeGuard guard(pipe);
        choose(pipe, true);
    }
    EXPECT_EQ(boxesShown(), QStringList{u"Файл "_s + pipe
                                        + u": это не обычный файл (канал, устройство или папка), он не читается"_s});
    EXPECT_EQ(header(), headerOf({}, {}));
    EXPECT_EQ(persons(), QStringList{u"7 ЕГОРОВ"_s});
}

// A line break or a tab in a text of the packet is dropped before the text reaches the base,
// and the log names the document and the element.
TEST_F(Import_pfrTest, ControlCharactersInTextsAreDroppedWithALogLine)
{
    const QStringList lines =
        loadPacket(u"breaks.xml"_s, InventoryPacket(kAdv1, {questionnaire(u"ЖУ\r\nКОВ"_s, el(u"ДатаРождения"_s,
                                                                                             u"05.06.1970"_s),
                                                                      {}, false)})
                                        .bytes());
    EXPECT_EQ(boxesShown(), QStringList{kDone});
    EXPECT_EQ(lines, QStringList{u"2|Предупреждение. Поле АнкетныеДанные/ФИО/Фамилия: управляющие символы удалены."_s}
                         + numbered(1, kZhukovTexts));
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ"_s, u"8 ЖУ КОВ"_s}));
}

// The type is shown and dispatched upper-cased; the root is taken in any case.
// The end message stands over the log, not over the busy panel's leftover.
TEST_F(Import_pfrTest, TheEndMessageStandsOverTheFinishedLog)
{
    choose(writePacket(u"adv1.xml"_s, InventoryPacket(kAdv1, {zhukov()}).bytes()));
    QImage behindTheMessage;
    bool busyBehindTheMessage = true;
    ui.boxes().whileShown([&] {
        busyBehindTheMessage = window->RzPanel2->isVisible();
        behindTheMessage = window->grab().toImage();
    });
    load(1);
    ui.boxes().whileShown({});
    EXPECT_EQ(boxesShown(), QStringList{kDone});
    EXPECT_FALSE(busyBehindTheMessage);
    const QRect panel = window->RzPanel2->geometry();
    EXPECT_EQ(behindTheMessage.copy(panel), window->grab().toImage().copy(panel)) << "the panel's place shows the log";
}

TEST_F(Import_pfrTest, ALowerCaseTypeIsShownAndLoadedUpperCased)
{
    QByteArray bytes = InventoryPacket(kAdv1.toLower(), {zhukov()}, {}, kAdv1).bytes();
    bytes.replace(encode(u"ФайлПФР>"_s, Codepage::Cp1251), encode(u"файлПфр>"_s, Codepage::Cp1251));
    choose(writePacket(u"lower.xml"_s, bytes));
    EXPECT_EQ(boxesShown(), QStringList());
    EXPECT_EQ(window->RzLabel8->text(), kAdv1);
    load(1);
    EXPECT_EQ(boxesShown(), QStringList{kDone});
    EXPECT_EQ(window->Log.lines(), numbered(1, kZhukovTexts));
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ"_s, u"8 ЖУКОВ"_s}));
}

// ---------------------------------------------------------------------------------------------
// The options.

QList<QComboBox*> lists(const TfImport_pfr* window)
{
    QList<QComboBox*> found;
    for (int number = 1; number <= 14; ++number)
        found << UiHarness::control<QComboBox>(window, u"RzComboBox"_s + QString::number(number));
    return found;
}

QList<int> shownOptions(const TfImport_pfr* window)
{
    QList<int> items;
    for (const QComboBox* list : lists(window))
        items << list->currentIndex();
    return items;
}

// Each list reads its key with its default; a choice is written at once under the list's
// own key and shown at the next opening.
TEST_F(Import_pfrTest, EachOptionListKeepsItsOwnKey)
{
    const QStringList documentItems = {kAdd, kReplace, kSkip};
    const QStringList calculationItems = {kReplace, kSkip};
    ASSERT_EQ(lists(window).size(), 14);
    for (qsizetype i = 0; i < 14; ++i) {
        SCOPED_TRACE(i + 1);
        const QComboBox* list = lists(window)[i];
        QStringList items;
        for (int item = 0; item < list->count(); ++item)
            items << list->itemText(item);
        EXPECT_EQ(items, i >= 10 && i <= 12 ? calculationItems : documentItems);
    }
    EXPECT_EQ(shownOptions(window), QList<int>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(base.programIni().sectionExists(u"ImportPFR"_s));

    const struct {
        int list;
        QString key;
        QString item;
        int stored;
    } changes[] = {
        {14, u"SZV6"_s, kSkip, 2},    {13, u"RV3"_s, kSkip, 1},  {1, u"ADV1"_s, kAdd, 0},
        {11, u"RSV1"_s, kSkip, 1},    {12, u"RSV2"_s, kReplace, 0}, {9, u"SZV4"_s, kReplace, 1},
        {10, u"SZVK"_s, kSkip, 2},    {6, u"DSV3"_s, kReplace, 1},
    };
    showPage(2);
    QStringList written;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.key.toStdString());
        UiHarness::setText(window, u"RzComboBox"_s + QString::number(c.list), c.item);
        written << c.key;
        const IniFile ini(base.programIni().fileName());
        EXPECT_EQ(ini.readSection(u"ImportPFR"_s), written);
        EXPECT_EQ(ini.readInteger(u"ImportPFR"_s, c.key, -1), c.stored);
    }
    EXPECT_EQ(base.programIni().readInteger(u"ImportPFR"_s, u"SZV6"_s, -1), 2) << "RV3 has a key of its own";

    reopen();
    EXPECT_EQ(shownOptions(window), QList<int>({0, 0, 0, 0, 0, 1, 0, 0, 1, 2, 1, 0, 1, 2}));
    EXPECT_EQ(window->RzPageControl1->currentIndex(), 0);
}

// ---------------------------------------------------------------------------------------------
// ADV-1 through the window.

struct ModeCase {
    const char* what;
    QString item;
    QStringList persons;
    QString counter;
    QStringList lines;
    QString loaded;
    qint64 egorov;  // ЕГОРОВ's questionnaire of the packet
    qint64 zhukov;
    QString told = kDone;
};

const QStringList kFields = {u"pol"_s,     u"osob_d_b"_s, u"d_b_d"_s,  u"d_b_m"_s,   u"d_b_y"_s,
                             u"d_birth"_s, u"r_index"_s,  u"r_gorod"_s, u"r_street"_s, u"r_dom"_s,
                             u"r_country"_s, u"tip_dok"_s, u"nomer"_s,  u"d_vid"_s,   u"d_zapol"_s};
const QStringList kEgorovRow = {u"МУЖСКОЙ"_s, u"true"_s,     u"5"_s,           u"6"_s,       u"1970"_s,
                                QString(),    u"603000"_s,   u"НИЖНИЙ НОВГОРОД Г"_s, u"ЛЕНИНА УЛ"_s, u"Д.5"_s,
                                QString(),    u"ПАСПОРТ РОССИИ"_s, u"123456"_s, u"2005-02-01"_s, u"2011-03-01"_s};
const QStringList kZhukovRow = {u"МУЖСКОЙ"_s, u"false"_s, u"0"_s,     u"0"_s,     u"0"_s,
                                u"1970-06-05"_s, QString(), QString(), QString(), QString(),
                                QString(),    QString(),  u"0"_s,     QString(),  QString()};

class Import_pfrModes : public Import_pfrTest, public ::testing::WithParamInterface<ModeCase> {};

// The packet: ЕГОРОВ, who is in the base, then ЖУКОВ, who is not.
TEST_P(Import_pfrModes, LoadsTheQuestionnairesByTheOption)
{
    const ModeCase& c = GetParam();
    showPage(2);
    UiHarness::setText(window, u"RzComboBox1"_s, c.item);
    const QStringList lines = loadPacket(u"adv1.xml"_s, InventoryPacket(kAdv1, {egorov(), zhukov()}).bytes());
    EXPECT_EQ(boxesShown(), QStringList{c.told});
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(window->RzLabel15->text(), c.loaded);
    EXPECT_EQ(window->RzPageControl1->currentIndex(), 1);
    EXPECT_TRUE(idle());

    EXPECT_EQ(persons(), c.persons);
    EXPECT_EQ(counter(), c.counter);
    EXPECT_EQ(questionnaireOf(c.zhukov, kFields), kZhukovRow);
    const QStringList old = {u"ЖЕНСКИЙ"_s, u"Д.1"_s, u"3"_s};
    const QStringList fields = {u"pol"_s, u"r_dom"_s, u"otdel"_s};
    if (c.egorov == 7) { // rewritten: what the packet does not carry stays
        EXPECT_EQ(questionnaireOf(7, kFields), kEgorovRow);
        EXPECT_EQ(questionnaireOf(7, {u"otdel"_s}), QStringList{u"3"_s});
        EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s).value(0), u"112-233-445 95"_s);
        EXPECT_EQ(base.column(u"spisok.dbf"_s, u"tabnum"_s).value(0), u"12"_s);
    } else {
        EXPECT_EQ(questionnaireOf(7, fields), old);
        if (c.egorov > 0) {
            EXPECT_EQ(questionnaireOf(c.egorov, kFields), kEgorovRow);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, Import_pfrModes,
    ::testing::Values(
        // ЕГОРОВ, added beside himself, is told and counted as a form added again.
        ModeCase{"add", kAdd, {u"7 ЕГОРОВ"_s, u"8 ЕГОРОВ"_s, u"9 ЖУКОВ"_s}, u"9"_s,
                 numbered(1, {kAddedAgain, kLoaded}) + numbered(2, kZhukovTexts), u"2"_s, 8, 9,
                 kDone + u"\rУже были в базе и добавлены ещё раз форм: 1."_s},
        ModeCase{"replace", kReplace, {u"7 ЕГОРОВ"_s, u"8 ЖУКОВ"_s}, u"8"_s,
                 numbered(1, {kLoaded}) + numbered(2, kZhukovTexts), u"2"_s, 7, 8},
        ModeCase{"skip", kSkip, {u"7 ЕГОРОВ"_s, u"8 ЖУКОВ"_s}, u"8"_s,
                 numbered(1, {u"Информация. Анкетные данные пропущены."_s}) + numbered(2, kZhukovTexts), u"1"_s, 0, 8}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.what); });

// A missing document ends the run with a line of no number and no end message.
TEST_F(Import_pfrTest, ThreeAnnouncedTwoPresentLoadsBothThenStops)
{
    const QStringList lines = loadPacket(u"short.xml"_s, InventoryPacket(kAdv1, {egorov(), zhukov()}, u"3"_s).bytes(), 0);
    EXPECT_EQ(boxesShown(), QStringList());
    EXPECT_EQ(lines, numbered(1, {kLoaded}) + numbered(2, kZhukovTexts)
                         + QStringList{u"|Ошибка. Не найден тэг для 3 анкетных данных. Обработка прекращена."_s});
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ"_s, u"8 ЖУКОВ"_s}));
    EXPECT_EQ(window->RzLabel15->text(), u"2"_s);
    EXPECT_EQ(window->RzPageControl1->currentIndex(), 1);
    EXPECT_TRUE(idle());
}

// The count of loaded documents is shown while the load goes on, not only at its end.
TEST_F(Import_pfrTest, TheCountIsShownWhileLoading)
{
    choose(writePacket(u"two.xml"_s, InventoryPacket(kAdv1, {egorov(), zhukov()}).bytes()));
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!shown.contains(window->RzLabel15->text()))
            shown << window->RzLabel15->text();
    });
    watch.start(0);
    load(1);
    watch.stop();
    EXPECT_TRUE(shown.contains(u"1"_s)) << shown.join(u',').toStdString();
    EXPECT_EQ(window->RzLabel15->text(), u"2"_s);
}

// A day that is no number stops the run before anything of its document is written; the
// window is ready for the next run.
TEST_F(Import_pfrTest, ABadDayStopsAtItsDocument)
{
    const QByteArray bad = InventoryPacket(kAdv1, {egorov(), zhukov(specialBirth(u"5a"_s))}).bytes();
    const QStringList lines = loadPacket(u"bad-day.xml"_s, bad, 0);
    EXPECT_EQ(boxesShown(), QStringList());
    EXPECT_EQ(lines, numbered(1, {kLoaded})
                         + QStringList{u"2|Ошибка. Пустое или неправильное значение День. Обработка прекращена."_s});
    EXPECT_EQ(persons(), QStringList{u"7 ЕГОРОВ"_s});
    EXPECT_EQ(counter(), u"7"_s) << "no number drawn for document 2";
    EXPECT_EQ(questionnaireOf(7, {u"r_dom"_s}), QStringList{u"Д.5"_s});
    EXPECT_EQ(window->RzPageControl1->currentIndex(), 1);
    EXPECT_TRUE(idle());

    EXPECT_EQ(loadPacket(u"good.xml"_s, InventoryPacket(kAdv1, {zhukov()}).bytes()), numbered(1, kZhukovTexts));
    EXPECT_EQ(boxesShown(), QStringList{kDone});
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ"_s, u"8 ЖУКОВ"_s}));
}

// A table the run cannot open: the error is told and logged, the window is idle and the
// tables the run opened are closed.
TEST_F(Import_pfrTest, ATableErrorIsToldAndClosesTheTables)
{
    DbfTable holder;
    holder.open(base.databasePath(), u"anket.dbf"_s, DbfTable::Access::Exclusive);
    const QStringList lines = loadPacket(u"adv1.xml"_s, InventoryPacket(kAdv1, {zhukov()}).bytes());
    ASSERT_EQ(boxesShown().size(), 1);
    const QString told = boxesShown()[0];
    EXPECT_TRUE(told.contains(u"монопольно"_s)) << told.toStdString();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u"|Ошибка. "_s)) << lines[0].toStdString();
    EXPECT_TRUE(asLogLine(told).contains(lines[0].mid(9)))
        << told.toStdString() << "\n" << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(u".dbf: "_s)) << lines[0].toStdString();
    EXPECT_TRUE(idle());
    holder.close();

    DbfTable list;
    EXPECT_NO_THROW(list.open(base.databasePath(), u"spisok.dbf"_s, DbfTable::Access::Exclusive));
    list.close();
    load(1);
    EXPECT_EQ(boxesShown(), QStringList{kDone});
    EXPECT_EQ(window->Log.lines(), numbered(1, kZhukovTexts));
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ"_s, u"8 ЖУКОВ"_s}));
}

const QString kSzv6 = u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s;
const QString kSzv6Loaded = u"Информация. СЗВ-6-1 загружена."_s;

// ЕГОРОВ's SZV-6-1 of a quarter of 2011 with one work period, accruing `accrued`; the period
// has a preferential row when asked.
QString egorovSzv6(int quarter, const QString& accrued, bool preferential = false)
{
    const QString row = el(u"КоличествоЛьготныхСоставляющих"_s, u"1"_s)
                        + el(u"ЛьготныйСтаж"_s, el(u"НомерСтроки"_s, u"1"_s)
                                                    + el(u"ОсобенностиУчета"_s,
                                                         el(u"ТерриториальныеУсловия"_s, el(u"ОснованиеТУ"_s, u"РКС"_s))));
    const QDate from(2011, quarter * 3 - 2, 1);
    return el(u"ВидФормы"_s, u"СЗВ-6-1"_s) + el(u"ТипСведений"_s, u"ИСХОДНАЯ"_s)
           + el(u"ОтчетныйПериод"_s, el(u"Квартал"_s, quarter) + el(u"Год"_s, u"2011"_s))
           + el(u"СтраховойНомер"_s, u"112-233-445 95"_s)
           + el(u"ФИО"_s, el(u"Фамилия"_s, u"ЕГОРОВ"_s) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНОВИЧ"_s))
           + el(u"АдресЗЛ"_s, el(u"Индекс"_s, u"603000"_s))
           + el(u"СуммаВзносовНаСтраховую"_s, el(u"Начислено"_s, accrued))
           + el(u"ДатаЗаполнения"_s, u"15.04.2011"_s)
           + el(u"СтажевыйПериод"_s, el(u"НомерСтроки"_s, u"1"_s)
                                         + el(u"ДатаНачалаПериода"_s, from.toString(u"dd.MM.yyyy"_s))
                                         + el(u"ДатаКонцаПериода"_s, from.addMonths(3).addDays(-1).toString(u"dd.MM.yyyy"_s))
                                         + (preferential ? row : QString()));
}

// How a table the run writes refuses it once the run is under way: held alone by another
// user, or its file made read-only.
enum class Refusal { HeldAlone, ReadOnly };

struct MidLoadFailure {
    const char* what;
    Refusal refusal;
    QString table;
    QString problem; // in the error's text
};

class Import_pfrMidLoad : public Import_pfrTest, public ::testing::WithParamInterface<MidLoadFailure> {
protected:
    // Whether the table can be had alone: no cursor of the last run keeps it open.
    bool closed(const QString& table) const
    {
        DbfTable alone;
        try {
            alone.open(base.databasePath(), table, DbfTable::Access::Exclusive);
        } catch (const DbfError& error) {
            ADD_FAILURE() << error.what();
            return false;
        }
        return true;
    }

    QStringList forms(const QString& field) const { return base.column(u"szv6.dbf"_s, field); }
};

// ЕГОРОВ's first-quarter form is in the base. The next packet rewrites it, then its second
// document, a new second-quarter form with a preferential row, meets a table that refuses it:
// what the first document wrote stays, the error is told and logged, the window is idle with
// every table closed, and once the table is good again the same packet loads whole.
TEST_P(Import_pfrMidLoad, ATableFailingMidLoadIsToldAndTheWindowStaysUsable)
{
    const MidLoadFailure& c = GetParam();
    showPage(2);
    UiHarness::setText(window, u"RzComboBox14"_s, kReplace);
    EXPECT_EQ(loadPacket(u"first.xml"_s, InventoryPacket(kSzv6, {egorovSzv6(1, u"100"_s)}).bytes()),
              numbered(1, {kSzv6Loaded}));
    ASSERT_EQ(boxesShown(), QStringList{kDone});

    const QString path = DbfTable::findFile(base.databasePath(), c.table);
    const QFile::Permissions permissions = QFile::permissions(path);
    DbfTable holder;
    if (c.refusal == Refusal::HeldAlone) {
        holder.open(base.databasePath(), c.table, DbfTable::Access::Exclusive);
    } else {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (QFile file(path); file.open(QIODevice::ReadWrite)) {
            QFile::setPermissions(path, permissions);
            GTEST_SKIP() << "this user writes read-only files";
        }
    }
    const QByteArray next = InventoryPacket(kSzv6, {egorovSzv6(1, u"200"_s), egorovSzv6(2, u"300"_s, true)}).bytes();
    const QStringList lines = loadPacket(u"next.xml"_s, next);
    ASSERT_EQ(boxesShown().size(), 1);
    const QString told = boxesShown()[0];
    EXPECT_TRUE(told.contains(c.table) && told.contains(c.problem)) << told.toStdString();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], numbered(1, {kSzv6Loaded})[0]);
    EXPECT_TRUE(lines[1].startsWith(u"2|Ошибка. "_s)) << lines[1].toStdString();
    EXPECT_TRUE(asLogLine(told).contains(lines[1].mid(10))) << told.toStdString() << "\n" << lines[1].toStdString();
    EXPECT_EQ(window->RzPageControl1->currentIndex(), 1);
    EXPECT_TRUE(idle());
    EXPECT_EQ(forms(u"strah"_s).value(0), u"200"_s) << "the first document stays rewritten";
    holder.close();
    QFile::setPermissions(path, permissions);
    for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s, u"szv6.dbf"_s, u"szv6s.dbf"_s,
                                 u"szv6l.dbf"_s})
        EXPECT_TRUE(closed(table)) << table.toStdString();

    load(1);
    EXPECT_EQ(boxesShown(), QStringList{kDone});
    EXPECT_EQ(window->Log.lines(), numbered(1, {kSzv6Loaded}) + numbered(2, {kSzv6Loaded}));
    EXPECT_EQ(forms(u"kvartal"_s), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(forms(u"strah"_s), QStringList({u"200"_s, u"300"_s}));
    EXPECT_EQ(base.column(u"szv6s.dbf"_s, u"num_doc"_s), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(base.column(u"szv6l.dbf"_s, u"ter_us"_s), QStringList{u"РКС"_s});
    EXPECT_EQ(persons(), QStringList{u"7 ЕГОРОВ"_s});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, Import_pfrMidLoad,
    ::testing::Values(
        // The counters, which the run opens at the first number it draws: the second document
        // stops before anything of it is written. Where the user writes read-only files (the
        // super-user) the read-only case is skipped.
        MidLoadFailure{"numbersHeldAlone", Refusal::HeldAlone, u"num.dbf"_s, u"монопольно"_s},
        MidLoadFailure{"numbersReadOnly", Refusal::ReadOnly, u"num.dbf"_s, u"только для чтения"_s}),
    [](const ::testing::TestParamInfo<MidLoadFailure>& info) { return std::string(info.param.what); });

// Under "replace", a packet's document never takes what another document holds: ЕГОРОВ's
// number under another surname is refused and named, and ЕГОРОВ given twice for one quarter
// keeps the first (the second run replaces the form with it); the base's form is the packet's
// first, told for each refused one.
TEST_F(Import_pfrTest, ADocumentClaimingAnotherOnesFormIsRefusedAndTold)
{
    const QString egorov =
        el(u"ФИО"_s, el(u"Фамилия"_s, u"ЕГОРОВ"_s) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНОВИЧ"_s));
    const QString smirnov =
        el(u"ФИО"_s, el(u"Фамилия"_s, u"СМИРНОВ"_s) + el(u"Имя"_s, u"ОЛЕГ"_s) + el(u"Отчество"_s, u"ПЕТРОВИЧ"_s));
    const QString skipped = u"Информация. СЗВ-6-1 пропущена."_s;
    const struct {
        const char* what;
        QString second;
        QString refusal;
    } cases[] = {
        {"another name", egorovSzv6(1, u"5555.55"_s).replace(egorov, smirnov),
         u"Ошибка. Страховой номер 112-233-445 95 в документе у СМИРНОВ ОЛЕГ ПЕТРОВИЧ, в базе у ЕГОРОВ ИВАН "
         u"ИВАНОВИЧ: документ не загружен."_s},
        {"the same person again", egorovSzv6(1, u"200.00"_s),
         u"Ошибка. Документ на ЕГОРОВ ИВАН ИВАНОВИЧ (страховой номер 112-233-445 95) за этот период уже есть в "
         u"пачке: второй документ не загружен."_s},
    };
    showPage(2);
    UiHarness::setText(window, u"RzComboBox14"_s, kReplace);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray packet = InventoryPacket(kSzv6, {egorovSzv6(1, u"2000.25"_s), c.second}).bytes();
        EXPECT_EQ(loadPacket(u"twice.xml"_s, packet),
                  numbered(1, {kSzv6Loaded}) + numbered(2, {c.refusal, skipped}));
        EXPECT_EQ(boxesShown(), QStringList{kDone});
        EXPECT_EQ(base.column(u"szv6.dbf"_s, u"strah"_s), QStringList{u"2000.25"_s});
        EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList{u"ЕГОРОВ"_s});
        EXPECT_EQ(base.column(u"spisok.dbf"_s, u"snils"_s), QStringList{u"112-233-445 95"_s});
    }
}

// ---------------------------------------------------------------------------------------------
// SZV-K through the window.

// ЕГОРОВ's initial SZV-K: a year in the far north before registration.
QString egorovSzvK()
{
    szvk::SzvKDocument document;
    document.family = u"ЕГОРОВ"_s;
    document.service = szvk::activities({szvk::activity(
        u"РАБОТА"_s, u"ЗАВОД"_s,
        forms1996::servicePeriods({forms1996::period(forms1996::mainLine(
            u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s, szvk::territory(u"РКС"_s, u"1.50"_s)))}))});
    return document;
}

// The option of the list is kept and applied: loaded again under "replace", the packet leaves
// one document with its rows and totals.
TEST_F(Import_pfrTest, LoadsAnSzvKPacketByItsOption)
{
    showPage(2);
    UiHarness::setText(window, u"RzComboBox10"_s, kReplace);
    EXPECT_EQ(base.programIni().readInteger(u"ImportPFR"_s, u"SZVK"_s, -1), 1);
    const QByteArray packet = InventoryPacket(szvk::kType, {egorovSzvK()}).bytes();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(loadPacket(u"szvk.xml"_s, packet), numbered(1, {u"Информация. СЗВ-K загружена."_s}));
        EXPECT_EQ(boxesShown(), QStringList{kDone});
        EXPECT_EQ(window->RzLabel15->text(), u"1"_s);
        EXPECT_EQ(window->RzPageControl1->currentIndex(), 1);
        EXPECT_TRUE(idle());
        EXPECT_EQ(base.column(u"szvk.dbf"_s, u"num"_s), QStringList{u"7"_s});
        EXPECT_EQ(base.column(u"szvk.dbf"_s, u"s_y"_s), QStringList{u"1"_s});
        EXPECT_EQ(base.column(u"szvk_org.dbf"_s, u"name"_s), QStringList{u"ЗАВОД"_s});
        EXPECT_EQ(base.column(u"szvks.dbf"_s, u"koef"_s), QStringList{u"1.5"_s});
        EXPECT_EQ(base.column(u"szvk_st.dbf"_s, u"kod"_s), QStringList{u"РКС"_s});
        EXPECT_EQ(base.column(u"num.dbf"_s, u"num_szvk"_s), QStringList{u"1"_s});
    }
    EXPECT_EQ(persons(), QStringList{u"7 ЕГОРОВ"_s});
    reopen();
    EXPECT_EQ(shownOptions(window).value(9), 1);
}

// ---------------------------------------------------------------------------------------------
// Forms loaded again under the preset "Добавлять новую форму".

QString fullName(const QString& family)
{
    return el(u"Фамилия"_s, family) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНОВИЧ"_s);
}

// An ADV-2 or ADV-3 application of ЕГОРОВ, who becomes `family`.
QString application(const QString& family)
{
    return el(u"ФИОизСтрахового"_s, fullName(u"ЕГОРОВ"_s))
           + el(u"ИзменившиесяДанные"_s, el(u"ФИО"_s, fullName(family)));
}

QString death(const QString& family, const QString& snils)
{
    return el(u"ФИО"_s, fullName(family)) + el(u"СтраховойНомер"_s, snils);
}

// ЕГОРОВ's DSV-1 application filled in on that day.
QString voluntary(const QString& filled)
{
    return el(u"НаименованиеТерриториальногоОрганаПФР"_s, u"УПФР В КСТОВСКОМ Р-НЕ"_s)
           + el(u"ФИО"_s, fullName(u"ЕГОРОВ"_s)) + el(u"ДатаЗаполнения"_s, filled);
}

QString oldForm(const QString& quarter)
{
    forms1996::OldDocument document;
    document.period = forms1996::reportingPeriod(quarter, u"2001"_s);
    document.family = u"ЕГОРОВ"_s; // the base's person of the number
    return document;
}

QString szv4(const QString& year)
{
    forms1996::Szv4Document document;
    document.year = year;
    document.family = u"ЕГОРОВ"_s;
    return document;
}

QString szvK(const QString& kind)
{
    szvk::SzvKDocument document;
    document.kind = kind;
    document.family = u"ЕГОРОВ"_s;
    return document;
}

// The lines of the forms a run added again, each "number|text".
QStringList addedAgain(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.section(u'|', 1) == kAddedAgain)
            found << line;
    }
    return found;
}

// Each kind's packet of two forms (a register is one) under the preset: the first load adds
// them silently; loaded again, every form is added beside its twin with a line of its own and
// counted in the end message.
TEST_F(Import_pfrTest, AFormLoadedAgainUnderThePresetIsAddedAndTold)
{
    using forms1996::FormPacket;
    const QStringList applications = {application(u"СМИРНОВ"_s), application(u"СОКОЛОВ"_s)};
    const struct {
        const char* what;
        QByteArray packet;
        QString table;
        QStringList numbers; // of the documents in the log
    } kinds[] = {
        {"adv2", InventoryPacket(u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ"_s, applications).bytes(), u"adv2.dbf"_s, {u"1"_s, u"2"_s}},
        {"adv3", InventoryPacket(u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s, applications).bytes(), u"adv3.dbf"_s, {u"1"_s, u"2"_s}},
        {"adv8", InventoryPacket(u"СВЕДЕНИЯ_О_СМЕРТИ"_s, {death(u"ЕГОРОВ"_s, u"112-233-445 95"_s), death(u"СИДОРОВ"_s, u"777-888-999 39"_s)}).bytes(),
         u"adv8.dbf"_s, {u"1"_s, u"2"_s}},
        {"dsv1",
         InventoryPacket(u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s,
                         {voluntary(u"04.03.2011"_s), voluntary(u"05.03.2011"_s)})
             .bytes(),
         u"dsv1.dbf"_s, {u"1"_s, u"2"_s}},
        {"dsv3", dsv3::RegisterPacket().bytes(), u"dsv3.dbf"_s, {QString()}},
        {"szv1", FormPacket{forms1996::kSzv1, {oldForm(u"3"_s), oldForm(u"4"_s)}, {}, {}}.bytes(), u"szv1.dbf"_s,
         {u"1"_s, u"2"_s}},
        {"szv3", FormPacket{forms1996::kSzv3, {oldForm(u"3"_s), oldForm(u"4"_s)}, {}, {}}.bytes(), u"szv3.dbf"_s,
         {u"1"_s, u"2"_s}},
        {"szv4", FormPacket{forms1996::kSzv41, {szv4(u"2007"_s), szv4(u"2008"_s)}, {}, {}}.bytes(), u"szv4.dbf"_s,
         {u"1"_s, u"2"_s}},
        {"szvk", InventoryPacket(szvk::kType, {szvK(u"ИСХОДНАЯ"_s), szvK(u"КОРРЕКТИРУЮЩАЯ"_s)}).bytes(), u"szvk.dbf"_s,
         {u"1"_s, u"2"_s}},
    };
    EXPECT_FALSE(base.programIni().sectionExists(u"ImportPFR"_s));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QString file = QString::fromLatin1(kind.what) + u".xml"_s;
        const qsizetype forms = kind.numbers.size();

        EXPECT_EQ(addedAgain(loadPacket(file, kind.packet)), QStringList());
        EXPECT_EQ(boxesShown(), QStringList{kDone});
        EXPECT_EQ(base.column(kind.table, u"num_doc"_s).size(), forms);

        QStringList lines;
        for (const QString& number : kind.numbers)
            lines << number + u'|' + kAddedAgain;
        EXPECT_EQ(addedAgain(loadPacket(file, kind.packet)), lines);
        const QString counted = u"\rУже были в базе и добавлены ещё раз форм: "_s + QString::number(forms) + u'.';
        EXPECT_EQ(boxesShown(), QStringList{kDone + counted});
        EXPECT_EQ(base.column(kind.table, u"num_doc"_s).size(), 2 * forms);
    }
}

// ---------------------------------------------------------------------------------------------
// ADV-3 in the fund's own layout: the person's elements stand in the document itself.

QString fundDuplicate(const QString& snils)
{
    return el(u"СтраховойНомер"_s, snils) + el(u"ФИО"_s, fullName(u"ЕГОРОВ"_s)) + el(u"Пол"_s, u"МУЖСКОЙ"_s)
           + el(u"ДатаРождения"_s, u"05.06.1970"_s)
           + el(u"МестоРождения"_s, el(u"ТипМестаРождения"_s, u"СТАНДАРТНОЕ"_s) + el(u"ГородРождения"_s, u"ГОРЬКИЙ"_s)
                                        + el(u"СтранаРождения"_s, u"РОССИЯ"_s))
           + el(u"Гражданство"_s, u"РОССИЯ"_s) + kRegistration + el(u"Телефон"_s, u"4-44-55"_s)
           + el(u"ДатаЗаполнения"_s, u"01.03.2011"_s);
}

// ЕГОРОВ's own duplicate application loads its values for him; the same of a namesake of
// another number finds nobody, as applications create no person.
TEST_F(Import_pfrTest, AFundDuplicateApplicationLoadsThePersonsElements)
{
    const QStringList lines = loadPacket(
        u"adv3.xml"_s,
        InventoryPacket(u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s, {fundDuplicate(u"11223344595"_s), fundDuplicate(u"777-888-999 39"_s)})
            .bytes());
    EXPECT_EQ(lines, numbered(1, {u"Информация. Заявление о выдаче дубликата страхового свидетельства загружено."_s})
                         + numbered(2, {u"Ошибка. Нет анкетных данных для загружаемой АДВ-3."_s,
                                        u"Информация. Заявление о выдаче дубликата страхового свидетельства пропущено."_s}));
    EXPECT_EQ(boxesShown(), QStringList{kDone});
    const QStringList fields = {u"num"_s,    u"family"_s,   u"name"_s,    u"pol"_s,     u"d_birth"_s, u"tip_rogd"_s,
                                u"punkt"_s,  u"country"_s,  u"grajdan"_s, u"r_index"_s, u"r_gorod"_s, u"r_dom"_s,
                                u"telefon"_s, u"d_zapol"_s};
    QStringList row;
    for (const QString& field : fields)
        row << base.column(u"adv3.dbf"_s, field).join(u'|');
    EXPECT_EQ(row, QStringList({u"7"_s, u"ЕГОРОВ"_s, u"ИВАН"_s, u"МУЖСКОЙ"_s, u"1970-06-05"_s, u"СТАНДАРТНОЕ"_s,
                                u"ГОРЬКИЙ"_s, u"РОССИЯ"_s, u"РОССИЯ"_s, u"603000"_s, u"НИЖНИЙ НОВГОРОД Г"_s,
                                u"Д.5"_s, u"4-44-55"_s, u"2011-03-01"_s}));
}

// ---------------------------------------------------------------------------------------------
// The employer's details and the types that are not loaded.

const QStringList kFormerDetails = {u"087-999-000001"_s, u"ООО ПРЕЖНЕЕ"_s, u"ПРЕЖНЕЕ"_s, u"5269999999"_s,
                                    u"526999999"_s};

const QString kVolga = u"(рег. номер 087-001-000123, ИНН 5260000001)"_s;

// The question over a packet of `employer`, "(…)", into a base of `base`, "рег. номер …, ИНН …",
// and the log line of each answer.
QString otherEmployer(const QString& employer, const QString& base)
{
    return u"Пачка сформирована другим страхователем\r"_s + employer + u":\rзагрузить?\r\rВ базе: "_s + base
           + u"\rВ пачке: "_s + employer.mid(1, employer.size() - 2);
}
const QString kFormerNumbers = u"рег. номер 087-999-000001, ИНН 5269999999"_s;
QString otherEmployerLoaded(const QString& employer)
{
    return u"|Предупреждение. Пачка другого страхователя "_s + employer + u" загружена по выбору пользователя."_s;
}

TEST_F(Import_pfrTest, TheTickedBoxReplacesTheEmployerDetails)
{
    EXPECT_FALSE(window->RzCheckBox10->isChecked());
    const QByteArray packet = InventoryPacket(kAdv1, {zhukov()}).bytes();
    const QStringList volga = {u"087-001-000123"_s, u"ООО ВОЛГА"_s, u"ВОЛГА"_s, u"5260000001"_s, u"526001001"_s};
    const struct {
        const char* what;
        bool ticked;
        QByteArray bytes;
        QStringList details;
    } cases[] = {
        {"ticked", true, packet, volga},
        {"ticked, no short name", true, without(packet, el(u"НаименованиеКраткое"_s, u"ВОЛГА"_s)),
         {u"087-001-000123"_s, u"ООО ВОЛГА"_s, u"<none>"_s, u"5260000001"_s, u"526001001"_s}},
        {"ticked, an organisation's INN in its twelve places", true,
         replaced(packet, el(u"ИНН"_s, u"5260000001"_s), el(u"ИНН"_s, u"005260000001"_s)), volga},
        {"unticked", false, packet, kFormerDetails},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setDetails(kFormerDetails);
        choose(writePacket(u"adv1.xml"_s, c.bytes));
        tickDetails(c.ticked);
        load(2);
        EXPECT_EQ(boxesShown(), QStringList({otherEmployer(kVolga, kFormerNumbers), kDone}));
        EXPECT_EQ(details(), c.details);
    }
}

const QString kRv3 = u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС"_s;

// The head of a calculation of 2011, correction 0, with `more` after it.
QString calculationOf(const QString& more = {})
{
    return el(u"НомерКорректировки"_s, u"000"_s) + el(u"КодОтчетногоПериода"_s, u"06"_s)
           + el(u"КалендарныйГод"_s, u"2011"_s) + el(u"КодУстановленногоТарифа"_s, u"01"_s) + more;
}

// An RSV-1 calculation with the details box ticked: its rows are written, its employer's
// details replace those of [Rekviz], and the details window shows them.
TEST_F(Import_pfrTest, ACalculationLoadsWithTheEmployerDetailsTheDetailsWindowShows)
{
    setDetails(kFormerDetails);
    const QString employer =
        el(u"РегистрационныйНомерПФР"_s, u"087-001-000777"_s) + el(u"НаименованиеОрганизации"_s, u"ООО КАМА"_s)
        + el(u"ИНН"_s, u"5260000777"_s) + el(u"КПП"_s, u"526007777"_s) + el(u"КодПоОКАТО"_s, u"22401000000"_s)
        + el(u"АдресРегистрации"_s,
             el(u"Индекс"_s, u"603001"_s)
                 + el(u"РоссийскийАдрес"_s,
                      el(u"Город"_s, el(u"ГеографическоеНазвание"_s, u"НИЖНИЙ НОВГОРОД"_s) + el(u"Сокращение"_s, u"Г"_s))
                          + el(u"Дом"_s, el(u"Сокращение"_s, u"Д"_s) + el(u"Номер"_s, u"12"_s))));
    const QString tariffTable = el(u"РасчетСтраховыхВзносовПоУстановленномуТарифу"_s, el(u"КодТарифа"_s, u"01"_s));
    choose(writePacket(u"rsv1.xml"_s, calculationFile(kFileName, kRsv1, employer + calculationOf(tariffTable))));
    tickDetails(true);
    load(2);
    const QString kama = u"(рег. номер 087-001-000777, ИНН 5260000777)"_s;
    EXPECT_EQ(boxesShown(), QStringList({otherEmployer(kama, kFormerNumbers), kDone}));
    EXPECT_EQ(window->Log.lines(), QStringList({otherEmployerLoaded(kama), u"|Информация. РСВ-1 загружена."_s}));
    EXPECT_EQ(window->RzLabel15->text(), u"1"_s);
    EXPECT_EQ(window->RzPageControl1->currentIndex(), 1);
    EXPECT_TRUE(idle());
    EXPECT_EQ(base.column(u"rsv1.dbf"_s, u"year"_s), QStringList{u"2011"_s});
    EXPECT_EQ(base.column(u"rsv1ras.dbf"_s, u"tarif2"_s), QStringList{u"01"_s});
    // A calculation has no short name: another employer's full name stands in for the former one.
    EXPECT_EQ(details(), QStringList({u"087-001-000777"_s, u"ООО КАМА"_s, u"ООО КАМА"_s, u"5260000777"_s,
                                      u"526007777"_s}));

    window->leave();
    UiHarness::settle();
    TfRekviz* rekviz = ui.open<TfRekviz>();
    EXPECT_TRUE(rekviz->RzRadioGroup1->button(0)->isChecked());
    EXPECT_EQ(rekviz->Edit_Reg_num->maskedText(), u"087-001-000777"_s);
    const std::pair<QString, QString> shown[] = {
        {u"Edit_Name"_s, u"ООО КАМА"_s},     {u"Edit_NameK"_s, u"ООО КАМА"_s},
        {u"Edit_INN"_s, u"5260000777"_s},    {u"Edit_KPP"_s, u"526007777"_s},
        {u"Edit_OKATO"_s, u"22401000000"_s}, {u"Reg_index"_s, u"603001"_s},
        {u"Reg_gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s}, {u"Reg_dom"_s, u"Д.12"_s},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(UiHarness::text(rekviz, name), text) << name.toStdString();
    UiHarness::click(rekviz, u"RzBitBtn1"_s);
}

// An entrepreneur's calculation names the employer by the entrepreneur's names, joined as the
// details window joins them, wherever the base has no name of its own: another employer's
// accepted, and the base's own employer not named yet; names the base keeps stay. The INI keeps
// no trailing blank of a missing patronymic. The details window shows the entrepreneur.
TEST_F(Import_pfrTest, AnEntrepreneursCalculationNamesTheEmployerByItsNames)
{
    const auto payer = [](const QString& element, const QString& father) {
        return el(element, el(u"Фамилия"_s, u"СОКОЛОВ"_s) + el(u"Имя"_s, u"ИГОРЬ"_s) + el(u"Отчество"_s, father));
    };
    const QString numbers = el(u"РегистрационныйНомерПФР"_s, u"087-001-000777"_s) + el(u"ИНН"_s, u"526000000011"_s);
    const QString regNum = u"087-001-000777"_s;
    const QString inn = u"526000000011"_s;
    const QString full = u"СОКОЛОВ ИГОРЬ ПЕТРОВИЧ"_s;
    const struct {
        const char* what;
        QString type;
        QString payer;
        QStringList former;
        QStringList details; // after the load
    } cases[] = {
        {"another employer's RSV-1", kRsv1, payer(u"ФИОфизическогоЛица"_s, u"ПЕТРОВИЧ"_s), kFormerDetails,
         {regNum, full, full, inn, u"<none>"_s}},
        {"the base's own employer not named yet", kRsv1, payer(u"ФИОфизическогоЛица"_s, u"ПЕТРОВИЧ"_s),
         {regNum, QString(), QString(), inn, QString()}, {regNum, full, full, inn, QString()}},
        {"the base's own employer named", kRsv1, payer(u"ФИОфизическогоЛица"_s, u"ПЕТРОВИЧ"_s),
         {regNum, u"ИП СОКОЛОВ И.П."_s, u"СОКОЛОВ"_s, inn, QString()},
         {regNum, u"ИП СОКОЛОВ И.П."_s, u"СОКОЛОВ"_s, inn, QString()}},
        {"another employer's RSV-2 without a patronymic", kRsv2, payer(u"ФИОплательщика"_s, QString()),
         kFormerDetails, {regNum, u"СОКОЛОВ ИГОРЬ"_s, u"СОКОЛОВ ИГОРЬ"_s, inn, u"<none>"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setDetails(c.former);
        choose(writePacket(u"calculation.xml"_s, calculationFile(kFileName, c.type, numbers + c.payer + calculationOf())));
        tickDetails(true);
        const bool another = c.former == kFormerDetails;
        load(another ? 2 : 1);
        EXPECT_EQ(boxesShown().value(another ? 1 : 0), kDone);
        EXPECT_EQ(details(), c.details);
    }

    // The last employer's.
    window->leave();
    UiHarness::settle();
    TfRekviz* rekviz = ui.open<TfRekviz>();
    EXPECT_TRUE(rekviz->RzRadioGroup1->button(1)->isChecked());
    EXPECT_EQ(UiHarness::text(rekviz, u"Edit_Name"_s), u"СОКОЛОВ ИГОРЬ"_s);
    EXPECT_EQ(UiHarness::text(rekviz, u"Edit_NameK"_s), u"СОКОЛОВ ИГОРЬ"_s);
    UiHarness::click(rekviz, u"RzBitBtn1"_s);
}

// Another employer's packet, accepted with the box ticked, takes that employer's details whole:
// every employer key it does not carry is cleared, those that held a value named in the log, so
// that nothing of the former employer goes out under the new number; a key that is no
// employer's stays. A packet of the base's own employer writes only what it carries.
TEST_F(Import_pfrTest, AnotherEmployersDetailsAreTakenWhole)
{
    const QStringList keys = {u"Tip"_s,  u"Reg_num"_s, u"Name"_s,     u"NameK"_s, u"INN"_s,     u"KPP"_s,
                              u"OGRN"_s, u"OKPO"_s,    u"Ruk1_fio"_s, u"Dom"_s,   u"Regress"_s, u"Zametka"_s};
    const QStringList former = {u"2"_s,           u"087-999-000001"_s, u"ООО ПРЕЖНЕЕ"_s, u"ПРЕЖНЕЕ"_s,
                                u"5269999999"_s,  u"526999999"_s,      u"1025200000009"_s, u"11111111"_s,
                                u"ПРЕЖНИЙ П.П."_s, u"Д.1"_s,           u"Р"_s,            u"СВОЯ"_s};
    const QString none = u"<none>"_s;
    const QByteArray adv1 =
        without(InventoryPacket(kAdv1, {zhukov()}).bytes(), el(u"НаименованиеКраткое"_s, u"ВОЛГА"_s));
    const QByteArray rsv1 = calculationFile(
        kFileName, kRsv1,
        el(u"РегистрационныйНомерПФР"_s, u"087-001-000777"_s) + el(u"НаименованиеОрганизации"_s, u"ООО КАМА"_s)
            + el(u"ИНН"_s, u"5260000777"_s) + calculationOf());
    const QString cleared = u"|Информация. Реквизиты прежнего страхователя, которых нет в пачке, очищены: "_s;
    const struct {
        const char* what;
        QByteArray packet;
        QStringList baseNumbers; // Reg_num and INN of the base
        QStringList rekviz;      // the keys after the load
        QStringList employerLines;
    } cases[] = {
        {"another employer's inventory packet", adv1, {former[1], former[4]},
         {none, u"087-001-000123"_s, u"ООО ВОЛГА"_s, none, u"5260000001"_s, u"526001001"_s, none, none, none, none,
          none, u"СВОЯ"_s},
         {otherEmployerLoaded(kVolga), cleared + u"Tip, NameK, OGRN, OKPO, Ruk1_fio, Dom."_s}},
        {"another employer's calculation", rsv1, {former[1], former[4]},
         {u"1"_s, u"087-001-000777"_s, u"ООО КАМА"_s, u"ООО КАМА"_s, u"5260000777"_s, none, none, none, none, none,
          none, u"СВОЯ"_s},
         {otherEmployerLoaded(u"(рег. номер 087-001-000777, ИНН 5260000777)"_s),
          cleared + u"KPP, OGRN, OKPO, Ruk1_fio, Dom."_s}},
        {"the base's own employer", adv1, {u"087-001-000123"_s, u"5260000001"_s},
         {former[0], u"087-001-000123"_s, u"ООО ВОЛГА"_s, former[3], u"5260000001"_s, u"526001001"_s, former[6],
          former[7], former[8], former[9], former[10], former[11]},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(base.databaseIni().eraseSection(u"Rekviz"_s));
        for (qsizetype i = 0; i < keys.size(); ++i)
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, keys[i], former[i]));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Reg_num"_s, c.baseNumbers[0]));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"INN"_s, c.baseNumbers[1]));
        choose(writePacket(u"packet.xml"_s, c.packet));
        tickDetails(true);
        load(c.employerLines.isEmpty() ? 1 : 2);
        EXPECT_EQ(boxesShown().value(c.employerLines.isEmpty() ? 0 : 1), kDone);
        const IniFile ini(base.databaseIni().fileName());
        QStringList rekviz;
        for (const QString& key : keys)
            rekviz << ini.readString(u"Rekviz"_s, key, none);
        EXPECT_EQ(rekviz, c.rekviz);
        EXPECT_EQ(window->Log.lines().filter(u"страховател"_s), c.employerLines);
    }
}

// Each calculation is loaded under its own option list: loaded, then skipped by its list alone
// without the loaded count; with the box unticked [Rekviz] stays.
TEST_F(Import_pfrTest, EachCalculationFollowsItsOwnOptionList)
{
    setDetails(kFormerDetails);
    const struct {
        QString type;
        QString list;
        QString word;
        QString table;
    } kinds[] = {
        {kRsv1, u"RzComboBox11"_s, u"РСВ-1"_s, u"rsv1.dbf"_s},
        {kRsv2, u"RzComboBox12"_s, u"РСВ-2"_s, u"rsv2.dbf"_s},
        {kRv3, u"RzComboBox13"_s, u"РСВ-3"_s, u"rv3.dbf"_s},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.word.toStdString());
        const QByteArray packet = calculationFile(kFileName, kind.type, calculationOf(el(u"ИНН"_s, kFormerDetails[3])));
        EXPECT_EQ(loadPacket(u"calculation.xml"_s, packet), QStringList{u"|Информация. "_s + kind.word + u" загружена."_s});
        EXPECT_EQ(window->RzLabel15->text(), u"1"_s);
        showPage(2);
        UiHarness::setText(window, kind.list, kSkip);
        EXPECT_EQ(loadPacket(u"calculation.xml"_s, packet), QStringList{u"|Информация. "_s + kind.word + u" пропущена."_s});
        EXPECT_EQ(boxesShown(), QStringList{kDone});
        EXPECT_EQ(window->RzLabel15->text(), QString());
        EXPECT_EQ(base.column(kind.table, u"year"_s), QStringList{u"2011"_s});
        EXPECT_EQ(details(), kFormerDetails);
        showPage(2);
        UiHarness::setText(window, kind.list, kReplace); // so that no other kind is skipped by this list
    }
}

// A packet of another employer than [Rekviz], by its registration number or its INN, is asked
// about before anything is written: "Отменить" leaves every file of the base as it was, the
// details box ticked, and logs the answer; "Принять" loads it. The same employer (an
// organisation's INN as RSV-1 pads it) and a base without a number and INN are not asked.
TEST_F(Import_pfrTest, APacketOfAnotherEmployerIsLoadedOnlyWhenTheUserSaysSo)
{
    const QByteArray adv1 = InventoryPacket(kAdv1, {zhukov()}).bytes();
    const QByteArray rsv1 = calculationFile(
        kFileName, kRsv1,
        el(u"РегистрационныйНомерПФР"_s, u"087-001-000777"_s) + el(u"НаименованиеОрганизации"_s, u"ООО КАМА"_s)
            + el(u"ИНН"_s, u"005260000777"_s) + calculationOf());
    const QString kama = u"(рег. номер 087-001-000777, ИНН 5260000777)"_s;
    const struct {
        const char* what;
        QByteArray packet;
        QString regNum;
        QString inn;
        QString asked; // the packet's employer in the question, none when not asked
    } cases[] = {
        {"another registration number", adv1, u"087-001-000002"_s, u"5260000001"_s, kVolga},
        {"another INN", adv1, u"087-001-000123"_s, u"7701234567"_s, kVolga},
        {"another INN in a base without a registration number", adv1, {}, u"7701234567"_s, kVolga},
        {"a calculation of another employer", rsv1, u"087-001-000123"_s, u"5260000001"_s, kama},
        {"the same employer", adv1, u"087-001-000123"_s, u"5260000001"_s, {}},
        {"the same employer of a calculation", rsv1, u"087-001-000777"_s, u"5260000777"_s, {}},
        {"a base without an employer yet", adv1, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Reg_num"_s, c.regNum));
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"INN"_s, c.inn));
        choose(writePacket(u"packet.xml"_s, c.packet));
        tickDetails(true);
        if (c.asked.isEmpty()) {
            load(1);
            EXPECT_EQ(boxesShown(), QStringList{kDone});
            EXPECT_FALSE(window->Log.lines().join(u'\n').contains(u"другого страхователя"_s));
            continue;
        }
        QStringList given;
        if (!c.regNum.isEmpty())
            given << u"рег. номер "_s + c.regNum;
        given << u"ИНН "_s + c.inn;
        const QString numbers = given.join(u", "_s);
        const QMap<QString, QByteArray> files = filesUnder(base.databasePath());
        showPage(0);
        ui.boxes().forgetShown();
        ui.boxes().push(box::cancel);
        UiHarness::click(window, u"RzBitBtn2"_s);
        EXPECT_EQ(boxesShown(), QStringList{otherEmployer(c.asked, numbers)});
        EXPECT_EQ(window->Log.lines(), QStringList{u"|Информация. Пачка другого страхователя "_s + c.asked
                                                   + u" не загружена по выбору пользователя."_s});
        EXPECT_TRUE(filesUnder(base.databasePath()) == files);
        EXPECT_TRUE(idle());

        load(2);
        EXPECT_EQ(boxesShown(), QStringList({otherEmployer(c.asked, numbers), kDone}));
        EXPECT_EQ(window->Log.lines().value(0), otherEmployerLoaded(c.asked));
        EXPECT_FALSE(filesUnder(base.databasePath()) == files);
    }
}

// An INN or a registration number of zeros, as the program's own export writes for an
// entrepreneur without one, is none: the packet is not taken for another employer's and the
// ticked box keeps the base's numbers.
TEST_F(Import_pfrTest, NumbersOfZerosAreNotGivenAndNeverStored)
{
    const QStringList volga = {u"087-001-000123"_s, u"ООО ВОЛГА"_s, u"ВОЛГА"_s, u"5260000001"_s, u"526001001"_s};
    const QByteArray adv1 = InventoryPacket(kAdv1, {zhukov()}).bytes();
    const QString zeroInn = el(u"ИНН"_s, u"000000000000"_s);
    const struct {
        const char* what;
        QByteArray packet;
    } cases[] = {
        {"an envelope's INN", replaced(adv1, el(u"ИНН"_s, volga[3]), zeroInn)},
        {"an envelope's registration number",
         replaced(adv1, el(u"РегистрационныйНомер"_s, volga[0]), el(u"РегистрационныйНомер"_s, u"000-000-000000"_s))},
        {"a calculation's INN and registration number",
         calculationFile(kFileName, kRsv1,
                         el(u"РегистрационныйНомерПФР"_s, u"000-000-000000"_s)
                             + el(u"НаименованиеОрганизации"_s, volga[1]) + zeroInn + calculationOf())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setDetails(volga);
        choose(writePacket(u"packet.xml"_s, c.packet));
        tickDetails(true);
        load(1);
        EXPECT_EQ(boxesShown(), QStringList{kDone});
        EXPECT_EQ(details(), volga);
    }
}

// A type the window does not load is told; the log and the details stay as they were.
TEST_F(Import_pfrTest, ATypeWithoutLoaderChangesNothing)
{
    const QStringList before = loadPacket(u"adv1.xml"_s, InventoryPacket(kAdv1, {zhukov()}).bytes());
    ASSERT_EQ(before, numbered(1, kZhukovTexts));
    setDetails(kFormerDetails);
    const struct {
        QString type;
        QByteArray bytes;
    } cases[] = {
        {u"ЗЛ"_s, InventoryPacket(u"ЗЛ"_s, {el(u"Фамилия"_s, u"ЖУКОВ"_s)}).bytes()},
        {QString(), InventoryPacket(QString(), {}).bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        choose(writePacket(u"other.xml"_s, c.bytes));
        ASSERT_EQ(boxesShown(), QStringList());
        tickDetails(true);
        load(1);
        EXPECT_EQ(boxesShown(), QStringList{unsupported(c.type)});
        EXPECT_EQ(window->Log.lines(), before);
        EXPECT_EQ(details(), kFormerDetails);
        EXPECT_EQ(window->RzPageControl1->currentIndex(), 0);
        EXPECT_TRUE(idle());
    }
    EXPECT_EQ(persons(), QStringList({u"7 ЕГОРОВ"_s, u"8 ЖУКОВ"_s}));
}

// ---------------------------------------------------------------------------------------------
// The printed log.

// The lines of the printed text, blanks folded, empty ones left out.
QStringList printedLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

const QString kPrintTitle = u"ЖУРНАЛ СООБЩЕНИЙ ИМПОРТА"_s;
const QString kPrintHeadings = u"№ в пачке Сообщение"_s;
const QString kPrintFooter = u"Страница 1 из 1"_s;

TEST_F(Import_pfrTest, AnEmptyLogPrintsItsTitles)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is missing";
    EXPECT_EQ(printedLines(printLog()), QStringList({kPrintTitle, kPrintHeadings, kPrintFooter}));
}

TEST_F(Import_pfrTest, ThePrintedLogHoldsTheLinesInOrder)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is missing";
    loadPacket(u"adv1.xml"_s, InventoryPacket(kAdv1, {egorov(), zhukov()}, u"3"_s).bytes(), 0);
    EXPECT_EQ(printedLines(printLog()),
              QStringList({kPrintTitle, kPrintHeadings, u"1 "_s + kLoaded,
                           u"2 Предупреждение. Не найден Адрес регистрации."_s,
                           u"2 Предупреждение. Не найден Тип удостоверения."_s, u"2 "_s + kLoaded,
                           u"Ошибка. Не найден тэг для 3 анкетных данных. Обработка прекращена."_s, kPrintFooter}));
}

} // namespace
} // namespace vorn::test::import_pfr_test
