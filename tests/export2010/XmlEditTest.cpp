/*
 * Drives the XML window through its own widgets, on a copy of the golden packet or on a new
 * document. The fixture makes the packet folder, the copy and a shown parent window; its helpers
 * then find tree rows by tag path, trigger actions and type into cells. Results are read back from
 * the two models, the source page, the recorded boxes and dialogs, and the files on disk. Answers
 * to boxes and file dialogs have to be queued before the step that raises them.
 */
#include "export2010/CheckPacket.h"
#include "export2010/XML_edit.h"
#include "export2010/XmlTreeModel.h"
#include "platform/text/Codepage.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vorn::testing::UiHarness;

namespace vorn::xml_edit_test {
namespace {

// The golden packet carries this same name in its ИмяФайла element, so one constant serves both as
// the file's name on disk and as the value expected in the tree.
const QString kPacketName = u"PFR-700-Y-2010-ORG-087-001-000123-DCK-00000-DPT-123456-DCK-00007.XML"_s;
const QString kDeclaration = u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>"_s;
// A path from the top of the tree, so it begins with the root element. Code that starts at the
// root element drops the first 8 characters, the seven letters of ФайлПФР and the slash.
const QString kShort = u"ФайлПФР/ПачкаВходящихДокументов/ВХОДЯЩАЯ_ОПИСЬ_ПО_СТРАХОВЫМ_ВЗНОСАМ/СоставительПачки/"
                       u"НаименованиеКраткое"_s;

// A file that cannot be opened gives an empty array, the same as an empty file, so a missing file
// shows up in the caller's comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists a single level, without descending. The default parent is the invalid index, which stands
// for the top level, where the declaration and the root element are.
QStringList tags(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names.append(model.index(row, 0, parent).data().toString());
    return names;
}

// Reads the model behind the attribute view and not the node, so it also shows whether the list
// followed the last change.
QStringList attributeNames(const TfXML_edit& window)
{
    const QAbstractItemModel& list = *window.stAttributes->model();
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row)
        names.append(list.index(row, 0).data().toString());
    return names;
}

class XmlWindow : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        // QFile::copy neither creates folders nor overwrites a file, so the folder has to exist
        // first. The tests write to the copy and leave the fixture file as it is.
        ASSERT_TRUE(QDir().mkpath(packets));
        ASSERT_TRUE(QFile::copy(test::fixture(u"export2010/packet-golden.xml"_s), packet));
        exportWindow.setGeometry(0, 0, 800, 508);
        // The XML window opens as a child of this one, and a child does not count as visible while
        // its parent is hidden.
        exportWindow.show();
    }

    // "Просмотр пачки в XML" of the export window on the packet.
    TfXML_edit* view(const QString& file)
    {
        // The window is looked up among the children of exportWindow, so a file that was refused
        // comes back as null. The failure test relies on that.
        viewWrittenPacket(file, &exportWindow);
        UiHarness::settle();
        return exportWindow.findChild<TfXML_edit*>();
    }

    // The tree row of the node at the path of tag names from the top, expanded to it.
    static QModelIndex row(TfXML_edit& window, const QString& path, int column = 0)
    {
        const QAbstractItemModel& model = *window.stXmlTree->model();
        QModelIndex index;
        // Each tag is looked up among the children of the row found before it, and the first
        // sibling with that tag wins. For "a/b" the top level is searched for a, then the children
        // of a for b. The row of the last tag is not itself expanded.
        for (const QString& tag : path.split(u'/')) {
            window.stXmlTree->expand(index);
            const int found = static_cast<int>(tags(model, index).indexOf(tag));
            // The function returns a value, so it cannot use a fatal assertion; it records the
            // failure and hands back an invalid index.
            if (found < 0) {
                ADD_FAILURE() << "no row " << tag.toStdString();
                return {};
            }
            index = model.index(found, 0, index);
        }
        // The walk goes down through column 0, which carries the children; only the finished index
        // moves to the column asked for.
        return index.siblingAtColumn(column);
    }

    // Chooses a row as a click would.
    static void select(TfXML_edit& window, const QString& path, int column = 0)
    {
        window.stXmlTree->setCurrentIndex(row(window, path, column));
    }

    static void run(TfXML_edit& window, const QString& action)
    {
        auto* found = window.findChild<QAction*>(action);
        // A fatal assertion leaves just this helper. The calling test runs on, so a missing action
        // can cause further failures after this one.
        ASSERT_NE(found, nullptr) << action.toStdString();
        found->trigger();
    }

    // Types the text into the cell under the view's cursor: F2, the text, Enter.
    static void typeInPlace(QAbstractItemView& view, const QString& text)
    {
        UiHarness::key(&view, Qt::Key_F2);
        // The view creates the editor in its viewport when editing starts, so it can be looked up
        // only after F2.
        auto* editor = view.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // With the old text selected, the typed text replaces it instead of being added to it.
        editor->selectAll();
        UiHarness::type(editor, text);
        UiHarness::key(editor, Qt::Key_Return);
        // The delegate commits and closes the editor from the event loop. Before the pending
        // events have run, the model may still hold the old text and a second call could find the
        // old editor.
        UiHarness::settle();
    }

    // The text is read while the second page is current, and the first page is brought back so
    // that the caller can go on working with the tree.
    static QString source(TfXML_edit& window)
    {
        window.RzPageControl1->setCurrentIndex(1);
        const QString text = window.mmXMLSource->toPlainText();
        window.RzPageControl1->setCurrentIndex(0);
        return text;
    }

    // Members are initialised in the order of declaration: packet is built from packets, so it has
    // to stay below it. Both are ready before SetUp uses them.
    const QString packets = QDir(ui.programDir()).filePath(u"Пачки"_s);
    const QString packet = QDir(packets).filePath(kPacketName);
    QWidget exportWindow{ui.host().centralWidget()};
};

// Makes the same two edits twice, through the window and directly on an XmlDocument loaded from
// the fixture, and expects the saved packet to equal the second.
TEST_F(XmlWindow, APacketIsEditedSavedAndReadBackWithTheChange)
{
    TfXML_edit* window = view(packet);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &exportWindow);
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    // The tests that open the window through ui.open set this to 1; opened from the export window
    // it stays 0.
    EXPECT_EQ(window->FromMenu, 0);
    EXPECT_EQ(window->XmlFileName, packet);

    const QAbstractItemModel& tree = *window->stXmlTree->model();
    EXPECT_EQ(tags(tree), (QStringList{u"xml"_s, u"ФайлПФР"_s}));
    const QModelIndex file = row(*window, u"ФайлПФР"_s);
    EXPECT_EQ(tags(tree, file), (QStringList{u"ИмяФайла"_s, u"ЗаголовокФайла"_s, u"ПачкаВходящихДокументов"_s}));
    EXPECT_EQ(row(*window, u"ФайлПФР/ИмяФайла"_s, 1).data().toString(), kPacketName);

    // A value typed in place.
    select(*window, kShort, 1);
    // The value cell is current because typing goes there, yet the current node is the element of
    // the whole row.
    EXPECT_EQ(window->currentNode().name(), u"НаименованиеКраткое"_s);
    typeInPlace(*window->stXmlTree, u"СОСНА"_s);
    EXPECT_EQ(row(*window, kShort, 1).data().toString(), u"СОСНА"_s);

    // The packet element's attributes, one of them changed.
    select(*window, u"ФайлПФР/ПачкаВходящихДокументов"_s);
    EXPECT_EQ(attributeNames(*window), (QStringList{u"Окружение"_s, u"Стадия"_s}));
    // Row 0 is Окружение and column 1 its value.
    window->stAttributes->setCurrentIndex(window->stAttributes->model()->index(0, 1));
    typeInPlace(*window->stAttributes, u"Единичный запрос"_s);

    // "Сохранить" over the packet itself, without a question.
    ui.dialogs().push(packet);
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(ui.dialogs().titles(), QStringList{u"Сохранить XML-файл"_s});

    XmlDocument expected;
    ASSERT_TRUE(expected.loadFile(test::fixture(u"export2010/packet-golden.xml"_s)).ok());
    expected.root().element(kShort.mid(8)).setText(u"СОСНА"_s);
    expected.root().child(u"ПачкаВходящихДокументов").setAttributeValue(0, u"Единичный запрос"_s);
    XmlDocument saved;
    ASSERT_TRUE(saved.loadFile(packet).ok());
    // Both documents are written in one style before they are compared, so this checks content
    // only. The layout on disk is checked separately below.
    EXPECT_EQ(saved.toText(XmlStyle::Packet), expected.toText(XmlStyle::Packet));
    // A window that started with a new document saves in the compact layout.
    EXPECT_TRUE(readAll(packet).startsWith(encode(kDeclaration + u"<ФайлПФР><ИмяФайла>"_s, Codepage::Cp1251)));
}

TEST_F(XmlWindow, TheTreesActionsChangeTheStructure)
{
    TfXML_edit* window = view(packet);
    ASSERT_NE(window, nullptr);
    const QAbstractItemModel& tree = *window->stXmlTree->model();
    // Kept to show at the end that leaving the window without saving did not touch the file.
    const QByteArray original = readAll(packet);

    const auto items = [](const QMenu& menu) {
        QStringList captions;
        for (const QAction* item : menu.actions())
            captions.append(item->isSeparator() ? u"-"_s : item->text());
        return captions;
    };
    const auto* treeMenu = window->findChild<QMenu*>(u"pmTree"_s);
    ASSERT_NE(treeMenu, nullptr);
    EXPECT_EQ(items(*treeMenu), (QStringList{u"Переместить наверх"_s, u"Переместить вниз"_s, u"-"_s,
                                             u"Вставить элемент..."_s, u"Вставить комментарий"_s, u"Удалить элемент"_s}));
    // Position 3 counts the separator: up, down, separator, then the item that holds the submenu.
    EXPECT_EQ(items(*treeMenu->actions().at(3)->menu()),
              (QStringList{u"Перед нодом"_s, u"После нода"_s, u"Как субнод"_s}));
    EXPECT_EQ(items(*window->findChild<QMenu*>(u"pmAttributes"_s)),
              (QStringList{u"Добавить атрибут"_s, u"Удалить атрибут"_s, u"Переместить наверх"_s, u"Переместить вниз"_s}));

    // Nothing beside the root element; a comment may stand before it; it is not deleted.
    select(*window, u"ФайлПФР"_s);
    for (const char* action : {"acElementInsertBefore", "acElementInsertAfter"}) {
        // Each pass raises a box of its own, so each needs its own answer.
        ui.boxes().push(0);
        run(*window, QString::fromLatin1(action));
        EXPECT_EQ(ui.boxes().shown().constLast().kind, u"message"_s);
        EXPECT_EQ(ui.boxes().lastText(), u"Вы не можете вставлять другой корневой элемент!"_s);
    }
    run(*window, u"acCommentInsert"_s);
    // The root element is still the chosen node after the insertion. Had the choice moved to the
    // new comment, this would have deleted it and the list below would lack it.
    run(*window, u"acElementDelete"_s);
    EXPECT_EQ(tags(tree), (QStringList{u"xml"_s, u"comment"_s, u"ФайлПФР"_s}));

    // "Как субнод" puts the new element first among the children, and shows them.
    select(*window, u"ФайлПФР/ЗаголовокФайла"_s);
    run(*window, u"acElementInsertSub"_s);
    const QModelIndex header = row(*window, u"ФайлПФР/ЗаголовокФайла"_s);
    // row() expands the ancestors of the last tag but not its own row, so the expansion seen here
    // comes from the insert action.
    EXPECT_TRUE(window->stXmlTree->isExpanded(header));
    EXPECT_EQ(tags(tree, header).mid(0, 2), (QStringList{u"element"_s, u"ВерсияФормата"_s}));

    select(*window, u"ФайлПФР/ИмяФайла"_s);
    run(*window, u"acElementInsertAfter"_s);
    // Both insertions are relative to ИмяФайла, which stays chosen after the first one; that is
    // why it ends up between the two new elements.
    run(*window, u"acElementInsertBefore"_s);
    EXPECT_EQ(tags(tree, row(*window, u"ФайлПФР"_s)),
              (QStringList{u"element"_s, u"ИмяФайла"_s, u"element"_s, u"ЗаголовокФайла"_s, u"ПачкаВходящихДокументов"_s}));

    // The Delete key removes the chosen node; then none is chosen.
    window->stXmlTree->setCurrentIndex(tree.index(2, 0, row(*window, u"ФайлПФР"_s)));
    // The row was chosen by number, 2, because both new elements have the tag "element" and a
    // search by tag would stop at the first.
    UiHarness::key(window->stXmlTree, Qt::Key_Delete);
    EXPECT_TRUE(window->currentNode().isNull());
    EXPECT_FALSE(window->stXmlTree->currentIndex().isValid());
    // With no node chosen the action does nothing: the same four children remain.
    run(*window, u"acElementDelete"_s);
    EXPECT_EQ(tags(tree, row(*window, u"ФайлПФР"_s)),
              (QStringList{u"element"_s, u"ИмяФайла"_s, u"ЗаголовокФайла"_s, u"ПачкаВходящихДокументов"_s}));

    select(*window, u"ФайлПФР/ИмяФайла"_s);
    run(*window, u"acElementUp"_s);
    run(*window, u"acElementUp"_s); // already first
    EXPECT_EQ(window->currentNode().name(), u"ИмяФайла"_s);
    EXPECT_EQ(tags(tree, row(*window, u"ФайлПФР"_s)).mid(0, 2), (QStringList{u"ИмяФайла"_s, u"element"_s}));
    run(*window, u"acElementDown"_s);
    EXPECT_EQ(tags(tree, row(*window, u"ФайлПФР"_s)).mid(0, 2), (QStringList{u"element"_s, u"ИмяФайла"_s}));

    // The declaration can go.
    select(*window, u"xml"_s);
    run(*window, u"acElementDelete"_s);
    EXPECT_EQ(tags(tree), (QStringList{u"comment"_s, u"ФайлПФР"_s}));
    // The inserted comment has no text, hence the bare <!---->. With the declaration deleted it is
    // the first thing in the source.
    EXPECT_TRUE(source(*window).startsWith(u"<!---->\n<ФайлПФР>\n  <element></element>\n  <ИмяФайла>"_s));

    // "Выход" drops the changes.
    UiHarness::click(window, u"RzBitBtn1"_s);
    // The window is looked for only after the pending events have run, so that its closing is
    // complete.
    UiHarness::settle();
    EXPECT_EQ(exportWindow.findChild<TfXML_edit*>(), nullptr);
    EXPECT_EQ(readAll(packet), original);
}

TEST_F(XmlWindow, TheAttributeActionsChangeTheChosenNodesList)
{
    TfXML_edit* window = view(packet);
    ASSERT_NE(window, nullptr);
    QTreeView& list = *window->stAttributes;

    select(*window, u"ФайлПФР/ПачкаВходящихДокументов"_s);
    run(*window, u"acAttributeAdd"_s);
    // A new attribute goes last, with a default name and an empty value.
    EXPECT_EQ(attributeNames(*window), (QStringList{u"Окружение"_s, u"Стадия"_s, u"attribute"_s}));
    EXPECT_TRUE(source(*window).contains(
        u"<ПачкаВходящихДокументов Окружение=\"В составе файла\" Стадия=\"До обработки\" attribute=\"\">"_s));

    // With no attribute chosen nothing moves; after each change none is chosen.
    run(*window, u"acAttributeDown"_s);
    run(*window, u"acAttributeDelete"_s);
    EXPECT_EQ(attributeNames(*window), (QStringList{u"Окружение"_s, u"Стадия"_s, u"attribute"_s}));
    list.setCurrentIndex(list.model()->index(0, 0));
    run(*window, u"acAttributeDown"_s);
    EXPECT_EQ(attributeNames(*window), (QStringList{u"Стадия"_s, u"Окружение"_s, u"attribute"_s}));
    // The first move dropped the choice, so this one changes nothing. If the choice had followed
    // Окружение, it would now stand last.
    run(*window, u"acAttributeDown"_s);
    EXPECT_EQ(attributeNames(*window), (QStringList{u"Стадия"_s, u"Окружение"_s, u"attribute"_s}));
    list.setCurrentIndex(list.model()->index(2, 0));
    run(*window, u"acAttributeUp"_s);
    EXPECT_EQ(attributeNames(*window), (QStringList{u"Стадия"_s, u"attribute"_s, u"Окружение"_s}));
    list.setCurrentIndex(list.model()->index(1, 0));
    // Row 1 is "attribute", which the move up has just placed between the other two.
    UiHarness::key(&list, Qt::Key_Delete);
    EXPECT_EQ(attributeNames(*window), (QStringList{u"Стадия"_s, u"Окружение"_s}));

    // A name typed in place that would spoil the file is refused and told.
    list.setCurrentIndex(list.model()->index(1, 0));
    // The refusal is shown while the typing is being committed, so its answer must be waiting
    // before the text goes in.
    ui.boxes().push(box::accept);
    typeInPlace(list, u"Стадия"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Атрибут \"Стадия\" у этого элемента уже есть!"_s);
    EXPECT_EQ(attributeNames(*window), (QStringList{u"Стадия"_s, u"Окружение"_s}));

    // Another node lists its own; without a node nothing is added.
    select(*window, u"ФайлПФР/ИмяФайла"_s);
    EXPECT_TRUE(attributeNames(*window).isEmpty());
    // An invalid index clears the current row, leaving the attribute list without a node to work
    // on.
    window->stXmlTree->setCurrentIndex({});
    run(*window, u"acAttributeAdd"_s);
    EXPECT_TRUE(attributeNames(*window).isEmpty());
}

TEST_F(XmlWindow, ANewDocumentIsSavedAsADeclarationAndAnEmptyRoot)
{
    // FromMenu is set in the callback that ui.open runs on the window. In this mode the main menu
    // is disabled while the window is open and enabled again once it has closed.
    TfXML_edit* window = ui.open<TfXML_edit>(nullptr, [](TfXML_edit& w) { w.FromMenu = 1; });
    EXPECT_FALSE(ui.host().menuEnabled());
    EXPECT_EQ(tags(*window->stXmlTree->model()), (QStringList{u"xml"_s, u"root"_s}));

    const QString saved = QDir(packets).filePath(u"new.xml"_s);
    ui.dialogs().push(saved);
    UiHarness::click(window, u"RzBitBtn3"_s);
    // The saved file is compact: no line breaks, and the empty root as a single closed tag.
    EXPECT_EQ(readAll(saved), encode(kDeclaration + u"<root/>"_s, Codepage::Cp1251));
    // Saving a new document also gives the window the name of the file it was saved to.
    EXPECT_EQ(window->XmlFileName, saved);

    // "Новый" starts again after a loaded file.
    ui.dialogs().push(packet);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(window->XmlFileName, packet);
    EXPECT_EQ(tags(*window->stXmlTree->model()), (QStringList{u"xml"_s, u"ФайлПФР"_s}));
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(tags(*window->stXmlTree->model()), (QStringList{u"xml"_s, u"root"_s}));

    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_TRUE(ui.host().menuEnabled());
    EXPECT_EQ(openWindow<TfXML_edit>(), nullptr);
}

TEST_F(XmlWindow, FilesThatCannotBeReadOrWrittenAreTold)
{
    const QString broken = QDir(packets).filePath(u"broken.XML"_s);
    {
        // The block ends the life of the QFile, which flushes and closes the file before the
        // window reads it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<ФайлПФР><ИмяФайла>");
    }

    // The export window's button: an unwritten packet, a file that is no XML.
    ui.boxes().push(box::accept);
    // An empty path is how a packet without a written file is passed.
    EXPECT_EQ(view(QString()), nullptr);
    EXPECT_EQ(ui.boxes().lastText(), u"Прежде чем просматривать пачки\rих необходимо записать в файлы!"_s);
    ui.boxes().push(box::accept);
    EXPECT_EQ(view(broken), nullptr);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Ошибка в XML-файле broken.XML"_s)) << ui.boxes().lastText().toStdString();
    // A packet the parser alone would take, though the fund's reader refuses it.
    const QString control = QDir(packets).filePath(u"control.XML"_s);
    {
        QFile file(control);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encode(u"<ФайлПФР>\r\n<ИмяФайла>P\u0001</ИмяФайла>\r\n</ФайлПФР>\r\n"_s, Codepage::Cp1251));
    }
    ui.boxes().push(box::accept);
    EXPECT_EQ(view(control), nullptr);
    EXPECT_EQ(ui.boxes().lastText(), u"Ошибка в XML-файле control.XML, строка 2: недопустимый символ (код 1)"_s);

    TfXML_edit* window = view(packet);
    ASSERT_NE(window, nullptr);
    ui.dialogs().push(broken);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Произошла ошибка!\rОшибка в XML-файле broken.XML"_s))
        << ui.boxes().lastText().toStdString();
    // A failed load inside the window leaves the tree and the source empty and does not bring back
    // the packet shown before.
    EXPECT_EQ(window->stXmlTree->model()->rowCount(), 0);
    EXPECT_EQ(source(*window), QString());

    // A cancelled dialog changes nothing; a save that fails is told.
    ui.dialogs().push(QString());
    // The empty string queued for the dialog stands for a cancelled choice. The name stays
    // broken.XML, which the window took although that load failed.
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(window->XmlFileName, broken);
    UiHarness::click(window, u"RzBitBtn4"_s);
    ui.dialogs().push(QDir(packets).filePath(u"absent/new.xml"_s));
    ui.boxes().push(box::accept);
    // The document is a new one, but the folder "absent" does not exist, so the file cannot be
    // created. The failure comes as a TfWarning window, not as a plain message.
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(ui.boxes().shown().constLast().kind, u"TfWarning"_s);
    EXPECT_FALSE(QFile::exists(QDir(packets).filePath(u"absent/new.xml"_s)));
}

TEST_F(XmlWindow, AFileNamedOnTheCommandLineIsShownInItsReadableLayout)
{
    TfXML_edit* window = ui.open<TfXML_edit>(nullptr, [&](TfXML_edit& w) {
        w.FromMenu = 1;
        w.loadCommandLineFile(packet);
    });
    EXPECT_EQ(window->XmlFileName, packet);
    EXPECT_EQ(tags(*window->stXmlTree->model()), (QStringList{u"xml"_s, u"ФайлПФР"_s}));
    const QString saved = QDir(packets).filePath(u"copy.xml"_s);
    ui.dialogs().push(saved);
    UiHarness::click(window, u"RzBitBtn3"_s);
    // The copy equals the packet byte for byte: a document loaded this way is saved in the layout
    // of its file, whereas one opened from the export window is saved compact.
    EXPECT_EQ(readAll(saved), readAll(packet));
    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();

    // Queued before the window opens, because the load in the callback raises the message during
    // ui.open.
    ui.boxes().push(box::accept);
    window = ui.open<TfXML_edit>(nullptr, [&](TfXML_edit& w) {
        w.FromMenu = 1;
        w.loadCommandLineFile(QDir(packets).filePath(u"absent.xml"_s));
    });
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Не удалось открыть файл"_s)) << ui.boxes().lastText().toStdString();
    // After this failure the window still shows a new document with a declaration and a root,
    // unlike a failed load from the window's own button, which empties the tree.
    EXPECT_EQ(tags(*window->stXmlTree->model()), (QStringList{u"xml"_s, u"root"_s}));
}

} // namespace
} // namespace vorn::xml_edit_test
