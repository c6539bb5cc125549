#include "tests/support/ui/CutTexts.h"

#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/ui/Overlaps.h"
#include "platform/ui/WorkingWindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractScrollArea>
#include <QTabBar>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vorn::testing {

namespace {

// Shown as the user can reach it: not hidden, or hidden only as a page of a stack (a tab).
bool reachable(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    }
    return true;
}

QString nameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

class Checker {
public:
    explicit Checker(const QWidget* window)
        : m_window(window)
    {
    }

    QStringList run()
    {
        layOutHiddenPages();
        for (const QWidget* widget : m_window->findChildren<QWidget*>()) {
            if (!reachable(widget, m_window))
                continue;
            if (!checkInside(*widget))
                checkWithinWindow(*widget);
            checkCovered(*widget);
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget))
                checkScrolled(*area);
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                checkLabel(*label);
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                checkButton(*button);
                checkIndicator(*button);
            }
            else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
                checkGroup(*group);
            else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
                checkEdit(*edit);
            else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
                checkCombo(*combo);
            else if (const auto* header = qobject_cast<const GridHeader*>(widget))
                checkGridHeader(*header);
            else if (const auto* plain = qobject_cast<const QHeaderView*>(widget))
                checkHeader(*plain);
            else if (const auto* table = qobject_cast<const QTableView*>(widget))
                checkCells(*table);
        }
        return m_cut;
    }

private:
    // A stack sizes and lays out only its current page; the others get what a switch to
    // them would give, so that they are measured as the user will see them.
    void layOutHiddenPages()
    {
        for (QStackedWidget* stack : m_window->findChildren<QStackedWidget*>()) {
            for (int i = 0; i < stack->count(); ++i) {
                QWidget* page = stack->widget(i);
                if (page == stack->currentWidget())
                    continue;
                page->setGeometry(stack->contentsRect());
                if (QLayout* layout = page->layout())
                    layout->activate();
            }
        }
    }

    void report(const QWidget* widget, const QString& text, const QString& what, int needs, int has)
    {
        m_cut << QStringLiteral("%1: \"%2\" (%3 needs %4, has %5)")
                     .arg(nameOf(widget), QString(text).replace(u'\n', u' '), what)
                     .arg(needs)
                     .arg(has);
    }

    // The width and height a plain text takes, line by line.
    static QSize plainSize(const QFontMetrics& metrics, const QString& text, int flags = Qt::TextShowMnemonic)
    {
        return metrics.boundingRect(QRect(0, 0, 100000, 100000), flags, text).size();
    }

    // A control reaching past the edge of the panel or page it lies on is cut by it (true when
    // told); the contents of scrolled areas and the inner parts of composite controls are left
    // alone.
    bool checkInside(const QWidget& widget)
    {
        const QWidget* parent = widget.parentWidget();
        if (!parent || widget.isWindow() || !isControl(widget) || !isControl(*parent, true))
            return false;
        // A group's own margins keep a band for its title; controls placed by rectangle lie
        // anywhere within its frame.
        const QRect room = qobject_cast<const QGroupBox*>(parent) ? parent->rect().adjusted(1, 1, -1, -1)
                                                                   : parent->contentsRect();
        const QRect place = widget.geometry();
        if (!room.contains(place)) {
            m_cut << QStringLiteral("%1: at %2 outside %3").arg(nameOf(&widget), rectText(place), rectText(room));
            return true;
        }
        return false;
    }

    static QString rectText(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // A control, grid or scrolled area reaching past the window, or past a panel further up
    // than its own, is cut there: no scroll bar brings that part into view. Only what is
    // shown is measured so: a tab control on a page not shown lays out its own pages only
    // once it is shown.
    void checkWithinWindow(const QWidget& widget)
    {
        if (widget.isWindow() || !widget.isVisible() || !isSeen(widget))
            return;
        const QRect whole(widget.mapTo(m_window, QPoint()), widget.size());
        QRect seen = whole;
        const QWidget* cutBy = nullptr;
        for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget()) {
            const QRect room = seen & QRect(w->mapTo(m_window, QPoint()), w->size());
            if (room != seen && cutBy == nullptr)
                cutBy = w;
            seen = room;
            if (w == m_window)
                break;
        }
        if (cutBy != nullptr)
            m_cut << QStringLiteral("%1: at %2 seen only at %3 in %4")
                         .arg(nameOf(&widget), rectText(whole), rectText(seen), nameOf(cutBy));
    }

    // A grid or scrolled area whose contents reach past its view with the scroll bar that
    // would bring them in turned off.
    void checkScrolled(const QAbstractScrollArea& area)
    {
        if (!isSeen(area))
            return;
        const auto check = [&](Qt::ScrollBarPolicy policy, const QScrollBar* bar, const char* what) {
            if (policy == Qt::ScrollBarAlwaysOff && bar->maximum() > bar->minimum())
                m_cut << QStringLiteral("%1: %2 px of its %3 out of view with no scroll bar")
                             .arg(nameOf(&area))
                             .arg(bar->maximum() - bar->minimum())
                             .arg(QString::fromLatin1(what));
        };
        check(area.horizontalScrollBarPolicy(), area.horizontalScrollBar(), "width");
        check(area.verticalScrollBarPolicy(), area.verticalScrollBar(), "height");
    }

    static bool isControl(const QWidget& widget, bool asContainer = false)
    {
        for (const QWidget* w = &widget; w; w = w->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
                || qobject_cast<const QComboBox*>(w) || qobject_cast<const QTabBar*>(w))
                return false;
            if (w->isWindow() || qobject_cast<const WorkingWindow*>(w))
                break;
        }
        return asContainer || qobject_cast<const QLabel*>(&widget) || qobject_cast<const QAbstractButton*>(&widget)
            || qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget)
            || qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QGroupBox*>(&widget);
    }

    // Something the user must see or click: a caption, a button, a box, a group, a grid. The
    // inner parts of composite controls are left alone, and so is a label without text.
    static bool isSeen(const QWidget& widget)
    {
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            if (label->text().isEmpty() && label->pixmap().isNull())
                return false;
        if (qobject_cast<const QAbstractScrollArea*>(&widget))
            return !widget.parentWidget() || isControl(*widget.parentWidget(), true);
        return isControl(widget);
    }

    // A control lying under a sibling (one later in the stacking order) cannot be fully read
    // or clicked; a page of a tab control hides what lies under it only while it is away.
    void checkCovered(const QWidget& widget)
    {
        const QWidget* parent = widget.parentWidget();
        if (!parent || widget.isWindow() || !isSeen(widget) || qobject_cast<const QStackedWidget*>(parent))
            return;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(&widget) + 1; i < siblings.size(); ++i) {
            const auto* sibling = qobject_cast<const QWidget*>(siblings.at(i));
            if (!sibling || sibling->isWindow() || !reachable(sibling, m_window) || !isSeen(*sibling))
                continue;
            if (sibling->geometry().intersects(widget.geometry()))
                m_cut << QStringLiteral("%1: under %2").arg(nameOf(&widget), nameOf(sibling));
        }
    }

    // A radio or check box whose circle or square is clipped by itself or by its group.
    void checkIndicator(const QAbstractButton& button)
    {
        if (indicatorClipped(button))
            m_cut << QStringLiteral("%1: indicator clipped").arg(nameOf(&button));
    }

    // A cell's text elided with "…" must be readable whole in its tooltip.
    void checkCells(const QTableView& table)
    {
        const QAbstractItemModel* model = table.model();
        if (!model)
            return;
        const int kRowsLooked = 200; // the rows of a page or two tell what every row will do
        const int margin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
        const int rows = std::min(model->rowCount(), kRowsLooked);
        for (int column = 0; column < model->columnCount(); ++column) {
            if (table.isColumnHidden(column) || table.columnWidth(column) <= 0)
                continue;
            for (int row = 0; row < rows; ++row) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table.font());
                const int needs = metrics.horizontalAdvance(text) + 2 * margin;
                if (needs > table.columnWidth(column) && index.data(Qt::ToolTipRole).toString() != text) {
                    report(&table, text, QStringLiteral("width without a tooltip"), needs, table.columnWidth(column));
                    break; // one row tells of the column
                }
            }
        }
    }

    void checkLabel(const QLabel& label)
    {
        if (label.text().isEmpty() || label.width() <= 0)
            return;
        if (label.wordWrap()) {
            const int needs = label.heightForWidth(label.width());
            if (needs > label.height())
                report(&label, label.text(), QStringLiteral("height"), needs, label.height());
            return;
        }
        const QSize needs = label.sizeHint();
        if (needs.width() > label.width())
            report(&label, label.text(), QStringLiteral("width"), needs.width(), label.width());
        const int lines = static_cast<int>(label.text().count(u'\n')) + 1;
        if (lines > 1 && label.textFormat() != Qt::RichText && needs.height() > label.height())
            report(&label, label.text(), QStringLiteral("height"), needs.height(), label.height());
    }

    void checkButton(const QAbstractButton& button)
    {
        if (button.text().isEmpty() || button.width() <= 0)
            return;
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QRadioButton*>(&button))
            contents = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<const QCheckBox*>(&button))
            contents = QStyle::SE_CheckBoxContents;
        else if (!qobject_cast<const QPushButton*>(&button) && !qobject_cast<const QToolButton*>(&button))
            return;
        const QRect room = button.style()->subElementRect(contents, &option, &button);
        int needs = plainSize(button.fontMetrics(), button.text()).width();
        if (!button.icon().isNull() && contents == QStyle::SE_PushButtonContents)
            needs += button.iconSize().width() + 4;
        // A caption touching the frame reads as cut.
        if (qobject_cast<const Button*>(&button))
            needs += 2 * Button::captionGap;
        if (needs > room.width())
            report(&button, button.text(), QStringLiteral("width"), needs, room.width());
    }

    void checkGroup(const QGroupBox& group)
    {
        if (group.title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(&group);
        option.text = group.title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group.isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.lineWidth = 1;
        const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
        const int needs = plainSize(group.fontMetrics(), group.title()).width();
        const int has = std::min(label.right(), group.rect().right()) - std::max(label.left(), 0) + 1;
        if (needs > has)
            report(&group, group.title(), QStringLiteral("width"), needs, has);
    }

    // A figure in a number box, or a read-only text, scrolled out of sight shows a wrong value.
    void checkEdit(const QLineEdit& edit)
    {
        const auto* spin = qobject_cast<const QAbstractSpinBox*>(edit.parentWidget());
        if (edit.text().isEmpty() || !(spin || edit.isReadOnly()) || edit.echoMode() != QLineEdit::Normal)
            return;
        const int kTextMargin = 2; // the line edit's own gap on each side
        QRect contents;
        if (spin) {
            // Measured on the box, whose edit is laid out only once the box is shown.
            QStyleOptionSpinBox option;
            option.initFrom(spin);
            option.rect = spin->rect();
            option.frame = spin->hasFrame();
            option.buttonSymbols = spin->buttonSymbols();
            option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
            if (spin->buttonSymbols() != QAbstractSpinBox::NoButtons)
                option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
            contents = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
        } else {
            QStyleOptionFrame option;
            option.initFrom(&edit);
            option.rect = edit.rect();
            option.lineWidth =
                edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
            contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
        }
        const QMargins margins = edit.textMargins();
        const int has = contents.width() - margins.left() - margins.right() - 2 * kTextMargin;
        const int needs = edit.fontMetrics().horizontalAdvance(edit.displayText());
        if (needs > has)
            report(spin ? static_cast<const QWidget*>(spin) : &edit, edit.text(), QStringLiteral("width"), needs, has);
    }

    // A list squeezed by its layout below a line of text shows no readable choice, and one
    // narrower than any of its items shows that item cut once it is chosen.
    void checkCombo(const QComboBox& combo)
    {
        const int high = combo.fontMetrics().height();
        if (combo.height() < high)
            report(&combo, combo.currentText(), QStringLiteral("height"), high, combo.height());
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        option.frame = combo.hasFrame();
        const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, &combo);
        // The chosen item is drawn a pixel in from each side of the field; a typed one in a
        // line edit with its own gaps.
        const int kLabelGap = 1;
        const int kEditGap = 2;
        const int has = field.width() - 2 * (combo.isEditable() ? kEditGap : kLabelGap);
        int widest = -1;
        int needs = 0;
        for (int i = 0; i < combo.count(); ++i) {
            int width = combo.fontMetrics().horizontalAdvance(combo.itemText(i));
            if (!combo.itemIcon(i).isNull())
                width += combo.iconSize().width() + 4;
            if (width > needs) {
                needs = width;
                widest = i;
            }
        }
        if (needs > has)
            report(&combo, combo.itemText(widest), QStringLiteral("item width"), needs, has);
    }

    void checkGridHeader(const GridHeader& header)
    {
        for (int section = 0; section < header.count(); ++section) {
            if (header.isSectionHidden(section) || header.sectionSize(section) <= 0)
                continue;
            for (const GridTitleCell& cell : header.titleCells(section)) {
                const QRect room = header.textRoom(cell.rect, cell.marked);
                const QSize needs = header.fontMetrics().boundingRect(room, GridHeader::textFlags, cell.text).size();
                if (needs.width() > room.width())
                    report(&header, cell.text, QStringLiteral("width"), needs.width(), room.width());
                else if (needs.height() > room.height())
                    report(&header, cell.text, QStringLiteral("height"), needs.height(), room.height());
            }
        }
    }

    void checkHeader(const QHeaderView& header)
    {
        if (!header.model() || header.isHidden())
            return;
        const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int section = 0; section < header.count(); ++section) {
            if (header.isSectionHidden(section) || header.sectionSize(section) <= 0)
                continue;
            const QString text = header.model()->headerData(section, header.orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int has = header.orientation() == Qt::Horizontal ? header.sectionSize(section) - 2 * margin
                                                                   : header.width() - 2 * margin;
            const int needs = plainSize(header.fontMetrics(), text).width();
            if (needs > has)
                report(&header, text, QStringLiteral("width"), needs, has);
        }
    }

    const QWidget* m_window;
    QStringList m_cut;
};

} // namespace

QStringList cutTexts(const QWidget* window)
{
    return Checker(window).run();
}

// --- CutTextWatch ---

CutTextWatch::CutTextWatch()
{
    qApp->installEventFilter(this);
}

CutTextWatch::~CutTextWatch()
{
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget>& window : std::as_const(m_shown)) {
        if (window && window->isVisible())
            check(window);
    }
}

bool CutTextWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !(widget->isWindow() || qobject_cast<WorkingWindow*>(widget)))
        return false;
    if (event->type() == QEvent::Show) {
        if (!m_shown.contains(widget))
            m_shown.append(widget);
    } else if (m_shown.removeAll(widget) > 0) {
        check(widget);
    }
    return false;
}

void CutTextWatch::check(const QWidget* window)
{
    const QString windowName = nameOf(window);
    for (const QString& cut : cutTexts(window)) {
        const QString key = windowName + u'/' + cut;
        if (m_reported.contains(key))
            continue;
        m_reported.insert(key);
        ADD_FAILURE() << "cut text in " << windowName.toStdString() << ": " << cut.toStdString();
    }
}

} // namespace vorn::testing
