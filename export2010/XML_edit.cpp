/*
 * Shows an XML document as an editable tree beside the attributes of the selected node, with the
 * document's text on a second, read-only tab. XmlDocument holds the data; a selection in the tree
 * sets m_current, which feeds the attribute model, and the menu actions change the document
 * through the two models. Node handles point into the document, so it is replaced only inside
 * showDocument(), which lets go of them first. m_layout decides the style in which the document is
 * saved.
 */
#include "export2010/XML_edit.h"

#include "foundation/kit/Placing.h"
#include "export2010/XmlTreeModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalBoxes.h"
#include "foundation/boxes/Boxes.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using vorn::XmlNode;
using vorn::XmlNodeKind;

namespace {

const QString kWarning = u"Внимание! Некорректное редактирование файла вручную может привести к порче данного файла "
                         u"и производится Вами на свой страх и риск!"_s;

// The tree page is added first and gets index 0, the source page second. Changing the order of the
// addTab() calls changes this number.
constexpr int kSourcePage = 1;

// An empty name, as before any file was opened or saved, gives an empty folder.
QString folderOf(const QString& file)
{
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

// A view filling its tab page at whatever size the page gets, its scroll bars in sight.
void fillPage(QWidget* page, QWidget* view)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(view);
}

} // namespace

TfXML_edit::TfXML_edit(QWidget* parent)
    : vorn::WorkingWindow(parent)
    , m_tree(new vorn::XmlTreeModel(XmlDocument, this))
    , m_attributes(new vorn::XmlAttributeModel(this))
{
    setObjectName(u"fXML_edit"_s);

    vorn::placeHeading(this, u"Просмотр и редактирование XML"_s, QRect(16, 8, 768, 26));

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(u"RzPageControl1"_s);
    RzPageControl1->setGeometry(8, 38, 522, 372);
    auto* treePage = new QWidget;
    treePage->setObjectName(u"TabSheet1"_s);
    RzPageControl1->addTab(treePage, u"Дерево XML"_s);
    buildTree(treePage);
    mmXMLSource = new QPlainTextEdit;
    mmXMLSource->setObjectName(u"mmXMLSource"_s);
    mmXMLSource->setReadOnly(true);
    mmXMLSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmXMLSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmXMLSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The tooltip colours set the read-only text apart from the editable views.
    QPalette info = mmXMLSource->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::Text, info.color(QPalette::ToolTipText));
    mmXMLSource->setPalette(info);
    RzPageControl1->addTab(mmXMLSource, u"Исходный XML"_s);
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &TfXML_edit::pcTreeChange);

    auto* attributeTabs = new QTabWidget(this);
    attributeTabs->setObjectName(u"RzPageControl2"_s);
    attributeTabs->setGeometry(536, 38, 256, 372);
    auto* attributePage = new QWidget;
    attributeTabs->addTab(attributePage, u"Атрибуты"_s);
    buildAttributes(attributePage);

    auto* warning = new QLabel(kWarning, this);
    warning->setObjectName(u"RzLabel2"_s);
    warning->setWordWrap(true);
    warning->setStyleSheet(u"color: maroon;"_s);
    warning->setGeometry(16, 414, 768, 40);

    buildMenus();

    struct ButtonDescription {
        const char16_t* name;
        const char16_t* caption;
        void (TfXML_edit::*handler)();
    };
    const ButtonDescription buttons[] = {
        {.name = u"RzBitBtn2", .caption = u"Открыть", .handler = &TfXML_edit::acFileOpenExecute},
        {.name = u"RzBitBtn3", .caption = u"Сохранить", .handler = &TfXML_edit::acFileSaveAsExecute},
        {.name = u"RzBitBtn4", .caption = u"Новый", .handler = &TfXML_edit::acFileNewExecute},
        {.name = u"RzBitBtn1", .caption = u"Выход", .handler = &TfXML_edit::RzBitBtn1Click},
    };
    // Each step is the width of 110 plus a gap of 8, so the buttons start at 320, 438, 556 and
    // 674, and the last ends at 784, level with the right edge of the heading.
    int left = 320;
    for (const ButtonDescription& description : buttons) {
        auto* button =
            new vorn::Button(QString::fromUtf16(description.name), QString::fromUtf16(description.caption), this);
        button->setGeometry(left, 464, 110, 32);
        left += 118;
        connect(button, &QPushButton::clicked, this, description.handler);
    }

    // Queued, so that the message box opens after the refusing model call has returned to the
    // event loop, and not in the middle of the view's edit.
    connect(m_tree, &vorn::XmlTreeModel::editRefused, this, &vorn::warn, Qt::QueuedConnection);
    connect(m_attributes, &vorn::XmlAttributeModel::editRefused, this, &vorn::warn, Qt::QueuedConnection);

    // Has to come after both views are built, because it clears the tree's selection and resets
    // the models. It gives a new window a document with a single root element.
    acFileNewExecute();
    RzPageControl1->setCurrentIndex(0);
}

TfXML_edit::~TfXML_edit()
{
    // The views let go of their rows before the document that the rows point into goes.
    stXmlTree->setModel(nullptr);
    stAttributes->setModel(nullptr);
}

void TfXML_edit::buildTree(QWidget* page)
{
    stXmlTree = new QTreeView(page);
    stXmlTree->setObjectName(u"stXmlTree"_s);
    fillPage(page, stXmlTree);
    // Set before the header and the selection are dealt with: the columns exist only once there is
    // a model, and setModel() gives the view a new selection model, so a connection made to an
    // earlier one would hear nothing.
    stXmlTree->setModel(m_tree);
    stXmlTree->setIndentation(8);
    stXmlTree->setRootIsDecorated(true);
    stXmlTree->setExpandsOnDoubleClick(true);
    stXmlTree->setUniformRowHeights(true);
    // A double click already expands a row here, so editing starts with the edit key or a click on
    // a selected row. The attribute list has nothing to expand and takes the double click as well.
    stXmlTree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    stXmlTree->header()->setStretchLastSection(false);
    stXmlTree->header()->setSectionResizeMode(QHeaderView::Interactive);
    stXmlTree->header()->resizeSection(vorn::XmlTreeModel::TagColumn, 250);
    stXmlTree->header()->resizeSection(vorn::XmlTreeModel::ValueColumn, 400);
    stXmlTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Brings the Delete key to eventFilter().
    stXmlTree->installEventFilter(this);
    connect(stXmlTree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current); });
    // A scroll area reports this point in the coordinates of its viewport, so the viewport must do
    // the mapping; mapping from the view itself would shift the menu by the header and frame.
    connect(stXmlTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmTree->popup(stXmlTree->viewport()->mapToGlobal(at)); });
}

void TfXML_edit::buildAttributes(QWidget* page)
{
    stAttributes = new QTreeView(page);
    stAttributes->setObjectName(u"stAttributes"_s);
    fillPage(page, stAttributes);
    stAttributes->setModel(m_attributes);
    stAttributes->setRootIsDecorated(false);
    stAttributes->setUniformRowHeights(true);
    stAttributes->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::SelectedClicked);
    stAttributes->header()->setSectionsMovable(true);
    stAttributes->header()->setStretchLastSection(false);
    stAttributes->header()->setSectionResizeMode(QHeaderView::Interactive);
    stAttributes->header()->resizeSection(vorn::XmlAttributeModel::NameColumn, 150);
    stAttributes->header()->resizeSection(vorn::XmlAttributeModel::ValueColumn, 200);
    stAttributes->setContextMenuPolicy(Qt::CustomContextMenu);
    stAttributes->installEventFilter(this);
    // Rebuilt after every change, the list has lost its selection with it.
    connect(m_attributes, &QAbstractItemModel::modelReset, this, [this] { m_attribute = -1; });
    // A row of -1 stands for no attribute selected, and the attribute actions test for it before
    // they use the row.
    connect(stAttributes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_attribute = current.isValid() ? current.row() : -1; });
    connect(stAttributes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmAttributes->popup(stAttributes->viewport()->mapToGlobal(at)); });
}

// The window is the action's parent and destroys it, so callers may ignore the returned pointer.
// The object name is the one the action can be found by.
QAction* TfXML_edit::addAction(const QString& name, const QString& caption, void (TfXML_edit::*handler)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TfXML_edit::buildMenus()
{
    // The file actions are reached by the buttons.
    addAction(u"acFileOpen"_s, u"Открыть"_s, &TfXML_edit::acFileOpenExecute);
    addAction(u"acFileSaveAs"_s, u"Сохранить"_s, &TfXML_edit::acFileSaveAsExecute);
    addAction(u"acFileNew"_s, u"Новый"_s, &TfXML_edit::acFileNewExecute);

    pmTree = new QMenu(this);
    pmTree->setObjectName(u"pmTree"_s);
    pmTree->addAction(addAction(u"acElementUp"_s, u"Переместить наверх"_s, &TfXML_edit::acElementUpExecute));
    pmTree->addAction(addAction(u"acElementDown"_s, u"Переместить вниз"_s, &TfXML_edit::acElementDownExecute));
    pmTree->addSeparator();
    QMenu* insert = pmTree->addMenu(u"Вставить элемент..."_s);
    insert->addAction(addAction(u"acElementInsertBefore"_s, u"Перед нодом"_s, &TfXML_edit::acElementInsertBeforeExecute));
    insert->addAction(addAction(u"acElementInsertAfter"_s, u"После нода"_s, &TfXML_edit::acElementInsertAfterExecute));
    insert->addAction(addAction(u"acElementInsertSub"_s, u"Как субнод"_s, &TfXML_edit::acElementInsertSubExecute));
    pmTree->addAction(addAction(u"acCommentInsert"_s, u"Вставить комментарий"_s, &TfXML_edit::acCommentInsertExecute));
    pmTree->addAction(addAction(u"acElementDelete"_s, u"Удалить элемент"_s, &TfXML_edit::acElementDeleteExecute));

    pmAttributes = new QMenu(this);
    pmAttributes->setObjectName(u"pmAttributes"_s);
    pmAttributes->addAction(addAction(u"acAttributeAdd"_s, u"Добавить атрибут"_s, &TfXML_edit::acAttributeAddExecute));
    pmAttributes->addAction(
        addAction(u"acAttributeDelete"_s, u"Удалить атрибут"_s, &TfXML_edit::acAttributeDeleteExecute));
    pmAttributes->addAction(addAction(u"acAttributeUp"_s, u"Переместить наверх"_s, &TfXML_edit::acAttributeUpExecute));
    pmAttributes->addAction(addAction(u"acAttributeDown"_s, u"Переместить вниз"_s, &TfXML_edit::acAttributeDownExecute));
}

// Loads into a local document first: a file that cannot be loaded gives a message and a null
// result, and no window is made. Callers must be ready for the null.
TfXML_edit* TfXML_edit::openOn(QWidget* opener, const QString& path)
{
    vorn::XmlDocument document;
    if (const vorn::XmlStatus status = document.loadFile(path); !status) {
        vorn::showMessage(status.error);
        return nullptr;
    }
    auto* window = vorn::newWindow<TfXML_edit>(opener);
    // Moved in during the tree's reset, so that the model does not keep rows of the document being
    // replaced. The layout stays Compact, as the constructor left it, unlike in
    // loadCommandLineFile().
    window->showDocument([&] { window->XmlDocument = std::move(document); });
    window->XmlFileName = path;
    window->FromMenu = 0;
    window->show();
    return window;
}

void TfXML_edit::loadCommandLineFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // The file is read into a local document, so a failed load leaves the window's document, file
    // name and layout as they were.
    vorn::XmlDocument document;
    if (const vorn::XmlStatus status = document.loadFile(path); !status) {
        vorn::showMessage(status.error);
        return;
    }
    // As at a start that named a file: the readable layout stays.
    m_layout = vorn::XmlStyle::Packet;
    showDocument([&] { XmlDocument = std::move(document); });
    XmlFileName = path;
}

void TfXML_edit::formShow()
{
    // No change is passed: the tree is read again over the document already in place, and the
    // selection is dropped.
    showDocument({});
}

// The way to replace the document. The current node and the attribute list are let go first, since
// their handles would point into data that the change discards; only then does the change run,
// inside the tree's reset. An empty function is allowed and just resets the tree.
void TfXML_edit::showDocument(const std::function<void()>& change)
{
    forgetCurrent();
    m_tree->resetWith([&] {
        if (change)
            change();
    });
}

// Clears the selection and also both holders of a node handle directly, so that the result does
// not hang on a selection signal being sent. After this the menu actions do nothing until a row is
// selected.
void TfXML_edit::forgetCurrent()
{
    stXmlTree->selectionModel()->clear();
    m_current = {};
    m_attributes->setNode({});
}

void TfXML_edit::currentRowChanged(const QModelIndex& current)
{
    // An invalid index, as after the selection is cleared, becomes a null node, which the actions
    // take as nothing selected and which empties the attribute list.
    m_current = current.isValid() ? m_tree->node(current) : XmlNode();
    m_attributes->setNode(m_current);
}

// Returning true keeps the key from the view itself. While a cell is being edited the keys go to
// its editor, a separate widget that is not watched, so Delete there removes text and not the
// node.
bool TfXML_edit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == stXmlTree) {
            acElementDeleteExecute();
            return true;
        }
        if (watched == stAttributes) {
            acAttributeDeleteExecute();
            return true;
        }
    }
    return vorn::WorkingWindow::eventFilter(watched, event);
}

void TfXML_edit::pcTreeChange(int page)
{
    if (page != kSourcePage)
        return;
    // The text is made anew at each switch to this tab, so it shows the latest edits. It is in the
    // Packet style whatever m_layout says, so a file saved as Compact can be laid out differently
    // from what is seen here.
    const QString text = XmlDocument.isEmpty() ? QString() : XmlDocument.toText(vorn::XmlStyle::Packet);
    // Line ends are changed in the displayed copy only; saving writes from the document.
    mmXMLSource->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
}

void TfXML_edit::acFileNewExecute()
{
    // Applies to later saves too: opening a file by the dialog does not touch the layout, and only
    // loadCommandLineFile() switches it to Packet. The file name is kept, so the next file dialog
    // still starts in the same folder.
    m_layout = vorn::XmlStyle::Compact;
    showDocument([this] { XmlDocument.create(u"root"_s); });
}

void TfXML_edit::acFileOpenExecute()
{
    const QString file = vorn::fileDialogs().openFile(this, u"Открыть XML-файл"_s, folderOf(XmlFileName),
                                                      u"XML Setup Files (*.xml)|*.xml;*.XML"_s);
    if (file.isEmpty())
        return;
    // Taken before the load, so that after a failure too the next dialog starts in this folder.
    XmlFileName = file;
    vorn::XmlStatus status;
    // The status is carried out of the change and looked at afterwards, so the message box does
    // not run its event loop in the middle of the model's reset.
    showDocument([&] { status = XmlDocument.loadFile(file); });
    if (!status)
        vorn::warn(u"Произошла ошибка!\r"_s + status.error);
}

void TfXML_edit::acFileSaveAsExecute()
{
    const QString file = vorn::fileDialogs().saveFile(this, u"Сохранить XML-файл"_s, folderOf(XmlFileName),
                                                      u"XML Files (*.xml)|*.xml"_s, u".xml"_s);
    if (file.isEmpty())
        return;
    XmlFileName = file;
    if (const vorn::XmlStatus status = XmlDocument.saveFile(file, m_layout); !status)
        vorn::showMessage(status.error);
    // Done whether or not the save succeeded. It drops the selection, so a node has to be selected
    // again before the next menu action.
    showDocument({});
}

// The offset is added to the current node's place among its siblings. For a node at index 2,
// offset 0 inserts at 2 and pushes the node down to 3, while offset 1 inserts at 3, right after
// it.
void TfXML_edit::insertBeside(int offset)
{
    if (m_current.isNull())
        return;
    const XmlNode parent = m_current.parent();
    // A node directly under the document stands at the level of the root element, and XML allows
    // only one element there, so both directions are refused with a message.
    if (parent.kind() == XmlNodeKind::Document) {
        const QString text = u"Вы не можете вставлять другой корневой элемент!"_s;
        QMessageBox box(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
        vorn::execBox(box, u"message"_s, text);
        return;
    }
    m_tree->insertElement(parent, parent.indexOf(m_current) + offset);
    stXmlTree->expand(m_tree->indexOf(parent));
}

void TfXML_edit::acElementInsertBeforeExecute()
{
    insertBeside(0);
}

void TfXML_edit::acElementInsertAfterExecute()
{
    insertBeside(1);
}

void TfXML_edit::acElementInsertSubExecute()
{
    if (m_current.isNull())
        return;
    // Index 0 makes the new element the first child, ahead of those already there.
    m_tree->insertElement(m_current, 0);
    stXmlTree->expand(m_tree->indexOf(m_current));
}

void TfXML_edit::acCommentInsertExecute()
{
    // Unlike an element, a comment may stand beside the root, so the document is accepted as
    // parent here; only a node without any parent is turned away.
    if (m_current.isNull() || m_current.parent().isNull())
        return;
    const XmlNode parent = m_current.parent();
    m_tree->insertComment(parent, parent.indexOf(m_current));
    stXmlTree->expand(m_tree->indexOf(parent));
}

void TfXML_edit::acElementDeleteExecute()
{
    // The root element cannot be deleted, so this action never leaves the document without one.
    if (m_current.isNull() || m_current == XmlDocument.root())
        return;
    // Both handles are copied first, because forgetCurrent() empties m_current. It has to run
    // before the removal, so that neither the window nor the attribute list still holds the node
    // when it goes; the parent remains and can be expanded.
    const XmlNode node = m_current;
    const XmlNode parent = node.parent();
    forgetCurrent();
    m_tree->removeNode(node);
    stXmlTree->expand(m_tree->indexOf(parent));
}

// The step is -1 for up and 1 for down. The node's handle is used again after the move to find the
// parent to expand.
void TfXML_edit::moveCurrent(int step)
{
    if (m_current.isNull() || m_current.parent().isNull())
        return;
    m_tree->moveNode(m_current, step);
    stXmlTree->expand(m_tree->indexOf(m_current.parent()));
}

void TfXML_edit::acElementUpExecute()
{
    moveCurrent(-1);
}

void TfXML_edit::acElementDownExecute()
{
    moveCurrent(1);
}

void TfXML_edit::acAttributeAddExecute()
{
    if (!m_current.isNull())
        m_attributes->append();
}

void TfXML_edit::acAttributeDeleteExecute()
{
    // The removal resets the attribute model, which sets m_attribute back to -1, so pressing
    // Delete again does nothing until another attribute is selected.
    if (!m_current.isNull() && m_attribute >= 0)
        m_attributes->remove(m_attribute);
}

void TfXML_edit::acAttributeUpExecute()
{
    // Row 0 is left out as well as -1: the first attribute has nothing above it to change places
    // with.
    if (!m_current.isNull() && m_attribute > 0)
        m_attributes->swap(m_attribute, m_attribute - 1);
}

void TfXML_edit::acAttributeDownExecute()
{
    // The last row has no neighbour below. With three attributes rows 0 and 1 can move down, while
    // row 2 fails the test 2 < 2.
    if (!m_current.isNull() && m_attribute >= 0 && m_attribute < m_current.attributeCount() - 1)
        m_attributes->swap(m_attribute, m_attribute + 1);
}

void TfXML_edit::RzBitBtn1Click()
{
    leave();
}
