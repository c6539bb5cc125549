#pragma once

#include "platform/ui/WorkingWindow.h"
#include "platform/xml/XmlDocument.h"

#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTreeView;

namespace vorn {
class XmlAttributeModel;
class XmlTreeModel;
} // namespace vorn

// "Просмотр и редактирование XML": any XML file, normally a packet file, as a tree of its
// nodes with the selected node's attributes beside it and, on a second page, as text. The
// user inserts, deletes and moves elements, comments and attributes, renames elements and
// attributes and changes their values in place (F2, or a click on the selected row), and
// saves the result under a name of his choice; nothing reaches a file otherwise.
//
// Opened from the menu it starts with a new document, or with the file named on the command
// line; opened by a window that shows a packet file, it lies over that window with the file
// loaded.
class TfXML_edit : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfXML_edit(QWidget* parent);
    ~TfXML_edit() override;

    // A new window over the opener on the file; when the file cannot be read as XML the error
    // is shown and no window opens (null).
    static TfXML_edit* openOn(QWidget* opener, const QString& path);

    // At the opening from the menu: the file named by the program's first command-line
    // parameter, when there is one, in place of the new document. A file that cannot be read
    // is told, and the new document stays.
    void loadCommandLineFile(const QString& path);

    vorn::XmlDocument XmlDocument;
    QString XmlFileName;
    int FromMenu = 0; // 1 when opened from the main menu

    QTreeView* stXmlTree = nullptr;
    QTreeView* stAttributes = nullptr;
    QPlainTextEdit* mmXMLSource = nullptr;
    QTabWidget* RzPageControl1 = nullptr;

    // The node of the selected tree row, or the null node.
    vorn::XmlNode currentNode() const { return m_current; }

    void acFileOpenExecute();
    void acFileSaveAsExecute();
    void acFileNewExecute();
    void acElementUpExecute();
    void acElementDownExecute();
    void acElementInsertBeforeExecute();
    void acElementInsertAfterExecute();
    void acElementInsertSubExecute();
    void acCommentInsertExecute();
    void acElementDeleteExecute();
    void acAttributeAddExecute();
    void acAttributeDeleteExecute();
    void acAttributeUpExecute();
    void acAttributeDownExecute();
    void pcTreeChange(int page);
    void RzBitBtn1Click(); // "Выход"

    bool followsRecentring() const override { return FromMenu == 1; }

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addAction(const QString& name, const QString& caption, void (TfXML_edit::*handler)());
    void buildTree(QWidget* page);
    void buildAttributes(QWidget* page);
    void buildMenus();
    // Replaces the document and shows it from its top, with no node chosen.
    void showDocument(const std::function<void()>& change);
    void forgetCurrent();
    void currentRowChanged(const QModelIndex& current);
    void insertBeside(int offset);
    void moveCurrent(int step);
    void attributesChanged();

    vorn::XmlTreeModel* m_tree;
    vorn::XmlAttributeModel* m_attributes;
    // The layout "Сохранить" writes: the fund's readable one until a new document is started,
    // the compact one after.
    vorn::XmlStyle m_layout = vorn::XmlStyle::Packet;
    vorn::XmlNode m_current;
    int m_attribute = -1;
    QMenu* pmTree = nullptr;
    QMenu* pmAttributes = nullptr;
};
