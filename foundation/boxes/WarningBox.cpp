/*
 * Builds and runs framed modal message boxes that end with the number of the pressed button. The
 * constructor makes the panel, label and buttons once; each exec() then calls the subclass's
 * layOut() for the current Message before the modal loop starts. AutoSizedBox is the layout for
 * growing messages: it measures the text, lets the subclass place its buttons, widens the box
 * until they fit and centres it over the main window. Subclasses reach the buttons by index, in
 * the order of their descriptions.
 */
#include "foundation/boxes/WarningBox.h"

#include "platform/fonts/ShippedFonts.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/WindowHost.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace vorn {
namespace {

constexpr QColor navy{0, 0, 128};

int roundInt(double x)
{
    return static_cast<int>(roundHalfEven(x));
}

} // namespace

WarningBox::WarningBox(const QString& objectName, QSize size, const QColor& panelColour, bool picture,
                       const QList<ButtonDescription>& buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_panel(new QFrame(this))
    , m_label(new QLabel(m_panel))
{
    setObjectName(objectName);
    setModal(true);
    m_panel->setObjectName(QStringLiteral("RzPanel1"));
    // The selector names the panel, so that the ridge and colour do not pass to the labels and
    // buttons inside it.
    m_panel->setStyleSheet(QStringLiteral("QFrame#RzPanel1 { background-color: %1; border: 4px ridge rgb(0, 0, 128); }")
                               .arg(panelColour.name()));
    m_label->setObjectName(QStringLiteral("RzLabel1"));
    QFont labelFont = vorn::interfaceFont();
    labelFont.setPointSize(10);
    labelFont.setBold(true);
    m_label->setFont(labelFont);
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(navy.name()));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Messages carry names and values from outside; none of them is markup.
    m_label->setTextFormat(Qt::PlainText);
    if (picture) {
        auto* image = new QLabel(m_panel);
        image->setObjectName(QStringLiteral("Image1"));
        image->setGeometry(10, 10, 64, 64);
        image->setStyleSheet(QStringLiteral("background: transparent;"));
        image->setScaledContents(true);
        image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    }
    for (const ButtonDescription& description : buttons) {
        auto* button = new Button(description.name, description.caption, m_panel);
        button->resize(description.size);
        button->setAutoDefault(true);
        // The result is copied into the handler, because the description is gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, result = description.result] { done(result); });
        m_buttons.append(button);
    }
    resizeAll(size.width(), size.height());
}

// Layout runs first because Message may have changed since the last showing. The class name comes
// from the virtual metaObject(), so a subclass needs Q_OBJECT to go by its own name here.
int WarningBox::exec()
{
    layOut();
    m_panel->update();
    return execBox(*this, QString::fromLatin1(metaObject()->className()), Message);
}

void WarningBox::reject()
{
    // Zero stands for "no Escape result", so 0 itself cannot be used as one. QDialog routes Escape
    // here, and without the call to done() the box stays open.
    if (m_escapeResult != 0)
        done(m_escapeResult);
}

QRect WarningBox::mainWindowArea()
{
    // Without a main window the box is centred on the primary screen's free area. Without a screen
    // the empty rectangle makes both offsets negative, and the layouts fall back to their fixed
    // coordinates.
    if (const WindowHost* host = windowHost(); host && host->mainWindow())
        return host->mainWindow()->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void WarningBox::resizeAll(int width, int height)
{
    // The size is fixed against resizing by the user, and the panel is not in a layout, so it must
    // be resized together with the window.
    setFixedSize(width, height);
    m_panel->setGeometry(0, 0, width, height);
}

// --- AutoSizedBox ---

namespace {
// The ridge drawn round the panel.
constexpr int kPanelFrame = 4;
} // namespace

QSize AutoSizedBox::labelSize(const QString& message) const
{
    // Splitting always gives at least one part, so an empty message still takes one line of 16
    // pixels; a trailing "\r" adds an empty line.
    const QStringList lines = message.split(u'\r');
    // Measured as the label lays the line out: the rounded advance can be a pixel short.
    const QFontMetrics metrics(label()->font());
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, line).width());
    return {width, lineHeight * static_cast<int>(lines.size())};
}

int AutoSizedBox::buttonsOverhang(int width) const
{
    int overhang = 0;
    for (int i = 0; i < buttonCount(); ++i) {
        const QRect place = button(i)->geometry();
        // QRect::right() is the last pixel inside, hence the + 1. Starting from 0 keeps the result
        // from going negative when all buttons fit.
        overhang = std::max({overhang, kPanelFrame - place.left(), place.right() + 1 - (width - kPanelFrame)});
    }
    return overhang;
}

void AutoSizedBox::layOut()
{
    int height = 120;
    int buttonTop = 80;

    focusButton()->setFocus();

    const QSize text = labelSize(Message);
    label()->setText(QString(Message).replace(u'\r', u'\n'));
    label()->setGeometry(90, 18, text.width(), text.height());

    // 90 pixels to the left of the label, where the picture lies, and 20 to the right of it.
    int width = text.width() + 110;
    placeButtons(width, text.width());
    // The buttons sit about the middle; a short message would leave them hanging out over
    // the edges, so the box widens to hold them inside its frame.
    for (int overhang = buttonsOverhang(width); overhang > 0; overhang = buttonsOverhang(width)) {
        // Widening moves the middle by half the growth, so twice the overhang is added. For
        // TfWarning3 with a text 20 wide: width 130 puts the buttons at -60 and 75, an overhang of
        // 64; width 258 puts them at 4 and 139, and both fit. The loop ends only if placeButtons()
        // makes room as the width grows.
        width += 2 * overhang;
        placeButtons(width, text.width());
    }

    // Three or more lines make the box follow the label.
    if (text.height() > 45) {
        // Two lines are 32 high and keep the default 120 and 80; three are 48 high and give height
        // 118 and button top 78.
        height = text.height() + 70;
        buttonTop = text.height() + 30;
    }
    resizeAll(width, height);
    // Only the vertical place changes here; the horizontal ones were settled by the widening loop.
    for (int i = 0; i < buttonCount(); ++i)
        button(i)->move(button(i)->x(), buttonTop);

    const QRect main = mainWindowArea();
    const int left = roundInt((main.width() - width) / 2.0);
    // The extra 30 puts the box 15 pixels below the exact middle.
    const int top = roundInt((main.height() - height + 30) / 2.0);
    move(left > 0 ? main.left() + left : 0, top > 0 ? main.top() + top : 0);
}

} // namespace vorn
