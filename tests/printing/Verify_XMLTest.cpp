#include "printing/Verify_XML.h"

#include "export2010/View_html.h"
#include "export2010/XML_edit.h"
#include "foundation/boxes/Boxes.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "tests/printing/PrintWindowFixture.h"
#include "tests/support/shell/TestBase.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::verify_xml_test {
namespace {

using testing::UiHarness;

const QString kMissingFile = u"Указанного файла\rне существует!"_s;
const QString kNoChecker = u"Не указан или неправильно указан каталог для\rпрограммы проверки XML-файлов CheckXML.exe!\r"
                           u"Для выбора каталога с программой CheckXML\rнеобходимо зайти в режим \"Настройки программы\"."_s;
const QString kNoProgramLog = u"Не найден файл с результатами проверки!\rВозможно вы используете программу CheckXML\r"
                              u"версии ранее чем от 31.12.2008г."_s;

// The fund's checker program: it notes the file it was given, takes a moment, and writes its
// log page unless told not to.
QByteArray checkerScript(bool writesLog)
{
    QByteArray script = "#!/bin/sh\necho \"$1\" > called.txt\nsleep 0.5\n";
    if (writesLog)
        script += "name=$(basename \"$1\")\nmkdir -p LOG\necho '<p>ok</p>' > \"LOG/${name%.*}-LOG.HTML\"\n";
    return script;
}

// The check window over files of the program's PFR folder, driven as a user.
class Verify_XMLTest : public PrintWindowFixture<testing::BaseFixture> {
protected:
    TfVerify_XML* open() { return ui.open<TfVerify_XML>(); }

    QString packet(const QString& name,
                   const QByteArray& bytes = encode(u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?><ФайлПФР/>"_s,
                                                    Codepage::Cp1251))
    {
        return writePacket(name, bytes);
    }

    // Clicks the button, answering the boxes it shows.
    void click(TfVerify_XML* window, const QString& button, int boxes = 0)
    {
        ui.boxes().forgetShown();
        for (int i = 0; i < boxes; ++i)
            ui.boxes().push(box::accept);
        UiHarness::click(window, button);
        UiHarness::settle();
    }

    void installChecker(bool writesLog)
    {
        ASSERT_TRUE(QDir(QDir(checker).filePath(u"LOG"_s)).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(checker));
        ASSERT_TRUE(base.programIni().writeString(u"Memory"_s, u"CheckXML"_s, checker));
        const QString program = QDir(checker).filePath(u"CheckXML.exe"_s);
        ASSERT_TRUE(writeFile(program, checkerScript(writesLog)));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
    }

    // The file edit, its button and the three buttons, each enabled or not; the busy panel.
    static QList<bool> controls(const TfVerify_XML* window)
    {
        return {window->RzButtonEdit1->isEnabled(), window->RzButtonEdit1Button->isEnabled(),
                window->RzBitBtn3->isEnabled(),     window->RzBitBtn11->isEnabled(),
                window->RzBitBtn1->isEnabled(),     window->RzPanel2->isVisible()};
    }

    static inline const QList<bool> kUsable{true, true, true, true, true, false};
    static inline const QList<bool> kLocked{false, false, false, false, false, true};

    const QString checker = QDir(ui.programDir()).filePath(u"Программа ПФР/CheckXML"_s);
};

// Before a file is chosen, and for a file gone since, neither button has a file to work on;
// the checker folder is not looked at.
TEST_F(Verify_XMLTest, WithoutAnExistingFileNothingRuns)
{
    TfVerify_XML* window = open();
    EXPECT_EQ(UiHarness::text(window, u"RzLabel1"_s), u"Проверка пачек XML"_s);
    EXPECT_FALSE(ui.host().menuEnabled());
    EXPECT_EQ(window->size(), QSize(800, 508));
    const QString gone = packet(u"gone.xml"_s);
    for (const QString& path : {QString(), gone}) {
        if (!path.isEmpty()) {
            choose(window, path);
            ASSERT_TRUE(QFile::remove(path));
        }
        for (const QString& button : {u"RzBitBtn3"_s, u"RzBitBtn11"_s}) {
            SCOPED_TRACE(button.toStdString());
            click(window, button, 1);
            EXPECT_EQ(boxesShown(), QStringList{u"TfWarning: "_s + kMissingFile});
            EXPECT_TRUE(window->findChildren<TfXML_edit*>().isEmpty());
            EXPECT_EQ(controls(window), kUsable);
        }
    }
    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(vorn::openWindow<TfVerify_XML>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

// The file is chosen in the PFR folder, among names ending in either case, and only through
// the button; a cancelled choice keeps the file. Nothing is opened at the choice.
TEST_F(Verify_XMLTest, TheFileIsChosenByItsButton)
{
    TfVerify_XML* window = open();
    EXPECT_TRUE(window->RzButtonEdit1->isReadOnly());
    const QString path = packet(u"PFR-700-Y-2011.XML"_s, "no xml at all");
    {
        OpenFolders dialog(ui.dialogs());
        choose(window, path);
        expectPacketDialog(dialog);
    }
    UiHarness::settle();
    EXPECT_TRUE(ui.boxes().shown().isEmpty());
    EXPECT_EQ(window->RzButtonEdit1->text(), path);
    choose(window, QString());
    EXPECT_EQ(window->RzButtonEdit1->text(), path);
    window->leave();
}

// "Просмотр пачки в XML" opens another XML window over this one at each click; a file that is
// no XML is told by the XML window's reading, and this window stays usable.
TEST_F(Verify_XMLTest, ViewOpensTheFileInAnXmlWindow)
{
    TfVerify_XML* window = open();
    const QString path = packet(u"packet.xml"_s);
    choose(window, path);
    click(window, u"RzBitBtn11"_s);
    click(window, u"RzBitBtn11"_s);
    const QList<TfXML_edit*> viewers = window->findChildren<TfXML_edit*>();
    ASSERT_EQ(viewers.size(), 2);
    for (const TfXML_edit* viewer : viewers) {
        EXPECT_EQ(viewer->XmlFileName, path);
        EXPECT_EQ(viewer->FromMenu, 0);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->XmlDocument.root().name(), u"ФайлПФР"_s);
    }
    EXPECT_EQ(controls(window), kUsable);
    for (TfXML_edit* viewer : viewers)
        viewer->close();
    UiHarness::settle();

    choose(window, packet(u"broken.xml"_s, "<ФайлПФР><a></ФайлПФР>"));
    click(window, u"RzBitBtn11"_s, 1);
    EXPECT_EQ(ui.boxes().shown().size(), 1);
    EXPECT_TRUE(window->findChildren<TfXML_edit*>().isEmpty());
    EXPECT_EQ(controls(window), kUsable);
    window->leave();
}

// "Проверить" runs the checker program on the chosen file with the window locked, then shows
// its log over the window; without a checker, or without a log, it says so; the window is
// usable afterwards.
TEST_F(Verify_XMLTest, CheckRunsTheCheckerWithTheWindowLocked)
{
    const struct {
        const char* name;
        std::optional<bool> checker; // none: no checker in the folder; else whether it writes its log
        QStringList boxes;
        int logs;
        bool locked; // while the checker runs
    } cases[] = {
        {"no checker", std::nullopt, {u"TfWarning: "_s + kNoChecker}, 0, false},
        {"checker with its log", true, {}, 1, true},
        {"old checker without a log", false, {u"TfWarning: "_s + kNoProgramLog}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.checker)
            installChecker(*c.checker);
        else
            ASSERT_TRUE(base.programIni().writeString(u"Memory"_s, u"CheckXML"_s, QDir(checker).filePath(u"none"_s)));
        TfVerify_XML* window = open();
        const QString path = packet(u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00005.XML"_s);
        choose(window, path);
        QList<QList<bool>> during;
        QTimer probe;
        probe.setInterval(100);
        QObject::connect(&probe, &QTimer::timeout, [&] { during << controls(window); });
        probe.start();
        click(window, u"RzBitBtn3"_s, static_cast<int>(c.boxes.size()));
        probe.stop();
        EXPECT_EQ(boxesShown(), c.boxes);
        EXPECT_EQ(controls(window), kUsable);
        EXPECT_EQ(!during.isEmpty() && during.first() == kLocked, c.locked);
        const QList<TfView_html*> logs = window->findChildren<TfView_html*>();
        EXPECT_EQ(logs.size(), c.logs);
        if (c.checker) {
            QFile called(QDir(checker).filePath(u"called.txt"_s));
            ASSERT_TRUE(called.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(called.readAll()).trimmed(), QDir::toNativeSeparators(path));
        }
        for (TfView_html* log : logs)
            log->close();
        window->leave();
        UiHarness::settle();
    }
}

} // namespace
} // namespace vorn::test::verify_xml_test
