/*
 * Provides a calculator that works key by key, a popup that shows it, and the button that opens
 * the popup from a number edit. Clicks and keystrokes both end in Calculator::press, after which
 * the popup copies display() into its read-only line. The calculator starts from the edit's value,
 * and only accept() writes a result back. Each click on the edit's button makes a new popup, which
 * deletes itself when closed, so no state is carried from one opening to the next.
 */
#include "platform/ui/Calculator.h"

#include "platform/ui/Edits.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace vorn {
namespace {

// Serves both as the significant digits shown and as the limit on typed characters, where the
// decimal point counts as one.
constexpr int kMaxDigits = 15;

// Locale-free, and short enough for the display.
QString shown(double value)
{
    return QString::number(value, 'g', kMaxDigits);
}

bool isOperator(QChar key)
{
    return key == u'+' || key == u'-' || key == u'*' || key == u'/';
}

// A small calculator drawn rather than lettered: a body, a display and four rows of keys.
QIcon calculatorIcon()
{
    QPixmap picture(12, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 11, 13);
    painter.fillRect(2, 2, 8, 3, Qt::black);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fillRect(2 + column * 3, 6 + row * 2, 2, 1, Qt::black);
    return QIcon(picture);
}

// Keeps the button at the right end of the edit, over the room the edit's text leaves it.
class ButtonPlacer final : public QObject {
public:
    // The button is the parent, so the placer goes when the button does. Placing at once covers an
    // edit that already has its size and gets no further resize.
    ButtonPlacer(NumberEdit* edit, QToolButton* button)
        : QObject(button), m_edit(edit), m_button(button)
    {
        edit->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // The edit must still handle its own resize and show events, so nothing is swallowed here.
        return false;
    }

private:
    void place()
    {
        // The button is a square with 2 pixels above and below: an edit 24 high gives a side of
        // 20, a text margin of 22 and a left edge 22 pixels from the right end.
        const int side = qMax(0, m_edit->height() - 4);
        if (auto* text = m_edit->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            text->setTextMargins(0, 0, side + 2, 0);
        m_button->setGeometry(m_edit->width() - side - 2, 2, side, side);
    }

    NumberEdit* m_edit;
    QToolButton* m_button;
};

} // namespace

// --- Calculator ---

Calculator::Calculator(double start)
    : m_entry(shown(start))
{
}

bool Calculator::press(QChar key)
{
    // Handled ahead of the error test below, since clearing is the way out of the error state.
    if (key == u'C') {
        *this = Calculator();
        return true;
    }
    // isDigit also accepts digits of other scripts, so the range is narrowed to ASCII.
    const bool digit = key.isDigit() && key.unicode() < 128;
    if (!digit && key != u'.' && key != u'=' && key != u'\b' && !isOperator(key))
        return false;
    // In error a known key is swallowed but still reported as known, so the popup does not pass it
    // on.
    if (m_failed)
        return true;
    if (digit || key == u'.') {
        if (m_fresh) {
            m_entry = digit ? QString(key) : QStringLiteral("0.");
            m_fresh = false;
        } else if (digit && m_entry == u"0") {
            // A lone zero is replaced, so that typing 0 and 5 gives "5" and not "05".
            m_entry = key;
        } else if ((digit || !m_entry.contains(u'.')) && m_entry.size() < kMaxDigits) {
            m_entry += key;
        }
    } else if (key == u'\b') {
        // Only a number being typed can be rubbed out; a result or the starting value stays whole.
        if (!m_fresh) {
            m_entry.chop(1);
            if (m_entry.isEmpty() || m_entry == u"-")
                m_entry = QStringLiteral("0");
        }
    } else {
        // Traced for 2 + 3 * 4 =: "+" stores 2, "*" works out 5 and becomes pending, "=" gives 20.
        // An operator straight after another only replaces it, because no new operand was typed.
        // "=" applies even then, with the shown number as operand, so 5 + = gives 10.
        if (m_pending.isNull())
            m_accumulator = value();
        else if (!m_fresh || key == u'=')
            apply();
        m_pending = key == u'=' ? QChar() : key;
        m_fresh = true;
    }
    return true;
}

// Needs a pending operator. The default branch is division, as press() stores no operators but the
// four. On a zero divisor the accumulator and the entry are left as they were and only the error
// flag is set.
void Calculator::apply()
{
    const double operand = value();
    switch (m_pending.unicode()) {
    case u'+': m_accumulator += operand; break;
    case u'-': m_accumulator -= operand; break;
    case u'*': m_accumulator *= operand; break;
    default:
        if (operand == 0) {
            m_failed = true;
            return;
        }
        m_accumulator /= operand;
    }
    // The entry is rounded to 15 digits, the accumulator is not: 0.1 + 0.2 shows 0.3 while a
    // chained operator goes on from the unrounded sum. After "=" the next operator starts from the
    // rounded entry.
    m_entry = shown(m_accumulator);
}

QString Calculator::display() const
{
    return m_failed ? QStringLiteral("Ошибка") : m_entry;
}

double Calculator::value() const
{
    return m_failed ? 0 : m_entry.toDouble();
}

// --- CalculatorPopup ---

CalculatorPopup::CalculatorPopup(NumberEdit* edit)
    : QFrame(edit, Qt::Popup)
    , m_edit(edit)
    , m_calculator(edit->value())
{
    setObjectName(edit->objectName() + QStringLiteral("_calculator"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    m_display = new QLineEdit(m_calculator.display(), this);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight);
    // Neither the display nor the keys take the focus, so typed characters reach the popup's
    // keyPressEvent.
    m_display->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_display, 0, 0, 1, 4);

    const QString keys[5][4] = {{QStringLiteral("C"), QStringLiteral("←"), QStringLiteral("/"), QStringLiteral("*")},
                                {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("-")},
                                {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("+")},
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("=")},
                                {QStringLiteral("0"), QStringLiteral("."), QStringLiteral("OK"), QString()}};
    for (int row = 0; row < 5; ++row) {
        // The empty caption ends the last row early, because OK spans two columns.
        for (int column = 0; column < 4 && !keys[row][column].isEmpty(); ++column) {
            const QString& caption = keys[row][column];
            auto* button = new QPushButton(caption, this);
            button->setObjectName(QStringLiteral("Key_") + caption);
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedHeight(22);
            const bool ok = caption == u"OK";
            button->setMinimumWidth(ok ? 0 : 28);
            grid->addWidget(button, row + 1, column, 1, ok ? 2 : 1);
            const QChar key = caption == u"←" ? QChar(u'\b') : caption.at(0);
            connect(button, &QPushButton::clicked, this, [this, ok, key] { ok ? accept() : press(key); });
        }
    }
}

void CalculatorPopup::press(QChar key)
{
    m_calculator.press(key);
    m_display->setText(m_calculator.display());
}

void CalculatorPopup::accept()
{
    press(u'='); // what is pending is worked out first
    // The popup stays open with the error showing, and the edit keeps its value.
    if (m_calculator.failed())
        return;
    m_edit->setValue(m_calculator.value());
    // WA_DeleteOnClose defers the deletion to the event loop, so m_edit can still be read after
    // close().
    close();
    m_edit->setFocus();
}

void CalculatorPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Backspace:
        press(u'\b');
        return;
    case Qt::Key_Delete:
        press(u'C');
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isPrint()) {
        const QChar key = text.at(0) == u',' ? QChar(u'.') : text.at(0);
        // Asks the calculator directly because its answer is needed: a key it doesn't know goes on
        // to QFrame.
        if (m_calculator.press(key)) {
            m_display->setText(m_calculator.display());
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

// --- the button ---

QToolButton* addCalculatorButton(NumberEdit* edit)
{
    auto* button = new QToolButton(edit);
    button->setObjectName(edit->objectName() + QStringLiteral("_calc"));
    button->setIcon(calculatorIcon());
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    new ButtonPlacer(edit, button);
    QObject::connect(button, &QToolButton::clicked, edit, [edit] {
        auto* popup = new CalculatorPopup(edit);
        popup->adjustSize();
        // A popup is a window of its own and is placed in screen coordinates, here at the edit's
        // lower left corner.
        popup->move(edit->mapToGlobal(QPoint(0, edit->height())));
        popup->show();
        popup->setFocus();
    });
    return button;
}

} // namespace vorn
