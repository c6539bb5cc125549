#include "platform/ui/Edits.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/text/Strings.h"
#include "platform/ui/ApplicationFilter.h"
#include "platform/ui/FieldLimits.h"
#include "platform/ui/KeyboardScope.h"
#include "platform/ui/ModalBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorn {
namespace {

// Whether a mouse button is held. A press moves the focus before any filter sees it, so an edit
// it leaves asks afterwards.
class HeldButtons : public QObject {
public:
    using QObject::QObject;

    // Watching starts with the first edit made, before any press it must know of.
    static void watch() { applicationFilter<HeldButtons>(); }
    static bool held()
    {
        const HeldButtons* buttons = applicationFilter<HeldButtons>();
        return buttons != nullptr && buttons->m_held;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease)
            m_held = static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_held = false;
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isTypedCharacter(const QKeyEvent* event)
{
    return event->text().size() == 1 && event->text().at(0).isPrint();
}

// Hands the key on to the base handler with other text.
void retype(const QKeyEvent* event, const QString& text, auto&& base)
{
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
    base(&replaced);
}

// What an edit keeps of a text put in at once: the characters typing would give, a tab or
// line end (a run of them) as one blank, so that pasted words stay apart.
QString printableText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    bool blank = false;
    for (const uint code : text.toUcs4()) {
        const auto c = static_cast<char32_t>(code);
        if (c == U'\t' || c == U'\n' || c == U'\r') {
            if (!blank)
                kept += u' ';
            blank = true;
            continue;
        }
        blank = false;
        if (QChar::isPrint(c))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

// Moves the focus on Enter for every control it is installed on.
class EnterMovesFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnterKey(static_cast<QKeyEvent*>(event)))
            return false;
        moveFocusWithin(static_cast<QWidget*>(watched), true);
        return true;
    }
};

} // namespace

// --- LineEdit ---

LineEdit::LineEdit(const QString& objectName, QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(objectName);
    showFieldLimits();
    connect(this, &QLineEdit::textEdited, this, &LineEdit::edited);
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    const auto base = [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); };
    if (!isTypedCharacter(event)) {
        base(event);
        return;
    }
    if (!m_allowed.isEmpty() && !m_allowed.contains(event->text().at(0))) {
        event->accept();
        return;
    }
    if (m_upperCase)
        retype(event, upperRu(event->text()), base);
    else
        base(event);
}

void LineEdit::edited(const QString& text)
{
    // Pasted text loses what typing could not give, and is turned into capitals too.
    const QString printable = printableText(text);
    const QString kept = m_upperCase ? upperRu(printable) : printable;
    if (kept == text)
        return;
    const int cursor = static_cast<int>(printableText(text.left(cursorPosition())).size());
    setText(kept);
    setCursorPosition(cursor);
    setModified(true);
}

// --- MaskEdit, DateEdit ---

MaskEdit::MaskEdit(const QString& objectName, const QString& mask, QWidget* parent, QChar placeholder)
    : QLineEdit(parent), m_mask(mask), m_placeholder(placeholder)
{
    setObjectName(objectName);
    // Every literal escaped: Qt's mask language would read letters such as "A" or "0" as
    // positions of their own.
    QString qtMask;
    for (const QChar c : mask) {
        if (c != u'9')
            qtMask += u'\\';
        qtMask += c;
    }
    setInputMask(qtMask + u';' + placeholder);
    setAcceptDrops(false);
    for (qsizetype i = 0; i < m_mask.size(); ++i)
        m_empty += isDigitPosition(i) ? QChar(u' ') : m_mask.at(i);
}

bool MaskEdit::isDigitPosition(qsizetype position) const
{
    return position >= 0 && position < m_mask.size() && m_mask.at(position) == u'9';
}

QString MaskEdit::maskedText() const
{
    QString text = displayText();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDigitPosition(i) && text.at(i) == m_placeholder)
            text[i] = u' ';
    }
    return text;
}

void MaskEdit::setMaskedText(const QString& text)
{
    // Qt's own reading of a masked text closes up the unfilled positions, so each run of
    // filled positions goes in where it stands.
    struct Run {
        qsizetype start;
        QString digits;
    };
    QList<Run> runs;
    bool inRun = false;
    for (qsizetype i = 0; i < m_mask.size(); ++i) {
        if (!isDigitPosition(i))
            continue;
        const QChar c = i < text.size() ? text.at(i) : QChar();
        if (!isAsciiDigit(c)) {
            inRun = false;
            continue;
        }
        if (!inRun)
            runs.append(Run{i, {}});
        runs.last().digits += c;
        inRun = true;
    }

    const QString before = displayText();
    {
        const QSignalBlocker quiet(this);
        const bool fromStart = !runs.isEmpty() && runs.first().start == m_mask.indexOf(u'9');
        // setText() starts a fresh undo history; the later inserts exist only for gaps.
        QLineEdit::setText(fromStart ? runs.takeFirst().digits : QString());
        for (const Run& run : std::as_const(runs)) {
            setCursorPosition(static_cast<int>(run.start));
            insert(run.digits);
        }
        setModified(false);
    }
    if (displayText() != before)
        emit textChanged(QLineEdit::text());
}

std::optional<QString> MaskEdit::pastedDigits(const QString& text, qsizetype from) const
{
    QString digits;
    qsizetype position = from;
    for (const QChar c : text.trimmed()) {
        if (position < m_mask.size() && !isDigitPosition(position) && c == m_mask.at(position)) {
            ++position;
            continue;
        }
        if (!isAsciiDigit(c))
            return std::nullopt;
        while (position < m_mask.size() && !isDigitPosition(position))
            ++position; // a digit typed at a literal goes on to the next digit position
        if (position >= m_mask.size())
            return std::nullopt;
        digits += c;
        ++position;
    }
    return digits;
}

bool MaskEdit::pasteText(const QString& text)
{
    if (isReadOnly())
        return false;
    const qsizetype from = hasSelectedText() ? selectionStart() : cursorPosition();
    const std::optional<QString> digits = pastedDigits(text, from);
    if (!digits || digits->isEmpty())
        return false;
    insert(*digits);
    return true;
}

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (isTypedCharacter(event) && !isAsciiDigit(event->text().at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Qt's own menu pastes past the check, so the edit has its own.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool writable = !isReadOnly();
    const auto add = [&](const QString& caption, bool enabled, auto&& run) {
        QAction* action = menu->addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, run);
    };
    add(QStringLiteral("Отменить"), writable && isUndoAvailable(), [this] { undo(); });
    menu->addSeparator();
    add(QStringLiteral("Вырезать"), writable && hasSelectedText(), [this] { cut(); });
    add(QStringLiteral("Копировать"), hasSelectedText(), [this] { copy(); });
    add(QStringLiteral("Вставить"), writable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { pasteText(QGuiApplication::clipboard()->text()); });
    add(QStringLiteral("Удалить"), writable && hasSelectedText(), [this] { del(); });
    menu->addSeparator();
    add(QStringLiteral("Выделить все"), !displayText().isEmpty(), [this] { selectAll(); });
    menu->popup(event->globalPos());
}

void MaskEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The X11 selection pasted by the middle button passes the same check.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly() && rect().contains(event->position().toPoint())) {
            deselect();
            pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void MaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty() && !std::all_of(committed.begin(), committed.end(), isAsciiDigit)) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

DateEdit::DateEdit(const QString& objectName, QWidget* parent)
    : MaskEdit(objectName, QStringLiteral("99.99.9999"), parent, u' ')
{
    HeldButtons::watch();
}

QDate DateEdit::date() const
{
    return typedDate().value_or(QDate());
}

std::optional<QDate> DateEdit::typedDate() const
{
    const QString text = maskedText();
    // A short year could be of either century: "05.05.25" is 1925 as well as 2025.
    if (const QString year = text.section(u'.', 2).trimmed(); !year.isEmpty() && year.size() != 4)
        return std::nullopt;
    const std::optional<QDate> date = strToDate(text);
    if (m_futureRefused && date && date->isValid() && *date > today())
        return std::nullopt;
    return date;
}

void DateEdit::setDate(const QDate& date)
{
    if (date.isValid())
        setText(dateToStr(date));
    else
        clear();
}

bool DateEdit::holdsWrongDate() const
{
    return !typedDate().has_value();
}

QString DateEdit::wrongDateMessage() const
{
    return QStringLiteral("Неверная дата: ") + maskedText().trimmed();
}

QDate DateEdit::writtenDate() const
{
    if (holdsWrongDate())
        throw std::runtime_error(wrongDateMessage().toStdString());
    return date();
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isEnterKey(event)) {
        MaskEdit::keyPressEvent(event);
        return;
    }
    // Enter leaves the date as Tab does, unfinished or wrong too, so that leaving tells it: to
    // where the window's own Enter handler sends the focus, else to the next control.
    event->accept();
    emit returnPressed();
    if (hasFocus())
        moveFocusWithin(this, true);
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    MaskEdit::focusOutEvent(event);
    // A window switch or a popup is not leaving; the report waits for the click that moved
    // the focus to be handled, so that a save reporting the same text is not doubled.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason
        && holdsWrongDate())
        QTimer::singleShot(0, this, &DateEdit::reportWhenClickEnds);
}

void DateEdit::reportWhenClickEnds()
{
    // A box between the press and the release would swallow the click, and the click may be
    // "Выход" or "Отменить": the report waits for the release and what the click does.
    if (!HeldButtons::held()) {
        reportWrongDate();
        return;
    }
    if (!m_awaitingRelease) {
        m_awaitingRelease = true;
        qApp->installEventFilter(this);
    }
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_awaitingRelease && event->type() == QEvent::MouseButtonRelease) {
        m_awaitingRelease = false;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, &DateEdit::reportWrongDate);
    }
    return MaskEdit::eventFilter(watched, event);
}

void DateEdit::reportWrongDate()
{
    if (!holdsWrongDate() || hasFocus() || !isVisible() || !isEnabled() || QApplication::activeModalWidget() != nullptr)
        return;
    showMessage(wrongDateMessage());
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
}

DateEdit* firstWrongDate(const QWidget* scope)
{
    const auto onShownPanel = [scope](const QWidget* widget) {
        for (; widget != nullptr && widget != scope; widget = widget->parentWidget()) {
            if (widget->isHidden() && qobject_cast<const QStackedWidget*>(widget->parentWidget()) == nullptr)
                return false;
        }
        return true;
    };
    // The children's order follows the raising of pages, not the layout: those in sight first.
    DateEdit* hidden = nullptr;
    for (DateEdit* edit : scope->findChildren<DateEdit*>()) {
        if (!edit->holdsWrongDate() || !onShownPanel(edit))
            continue;
        if (edit->isVisible())
            return edit;
        if (hidden == nullptr)
            hidden = edit;
    }
    return hidden;
}

// --- NumberEdit ---

NumberEdit::NumberEdit(const QString& objectName, QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setObjectName(objectName);
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberEdit::textChanged);
    // Connected first, so that the window's own leave handlers already read a number.
    connect(this, &QAbstractSpinBox::editingFinished, this, &NumberEdit::completeOnLeaving);
}

void NumberEdit::completeOnLeaving()
{
    const QString typed = text().trimmed();
    const std::optional<double> number = parseNumber(typed);
    if (!number) {
        if (!m_filledOnLeaving)
            return;
        if (typed.isEmpty()) // the value nearest 0 the range allows: 0, or a positive minimum
            setValue(m_minimum < m_maximum ? std::clamp(0.0, m_minimum, m_maximum) : m_minimum);
        else
            setValue(m_minimum);
        return;
    }
    // A whole number within the range stays as typed: its 64-bit digits need no double.
    const bool outside = m_minimum < m_maximum && (*number < m_minimum || *number > m_maximum);
    if (outside || m_decimals > 0)
        setValue(*number);
}

void NumberEdit::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

double NumberEdit::value() const
{
    return parseNumber(text()).value_or(0.0);
}

void NumberEdit::setValue(double value)
{
    if (m_minimum < m_maximum)
        value = std::clamp(value, m_minimum, m_maximum);
    setText(format(value)); // rounded to the box's decimals as amounts are
}

QString NumberEdit::text() const
{
    return lineEdit()->text();
}

void NumberEdit::setText(const QString& text)
{
    lineEdit()->setText(text);
}

void NumberEdit::stepBy(int steps)
{
    setValue(value() + steps * m_step);
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled NumberEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    if (m_minimum >= m_maximum)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value() < m_maximum)
        enabled |= StepUpEnabled;
    if (value() > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State NumberEdit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    const QString trimmed = input.trimmed();
    if (m_decimals == 0 && (trimmed.contains(u'.') || trimmed.contains(u','))) {
        // A paste holding a separator is refused as a whole; text put in by code is not the
        // user's, so it draws no hint. A beep alone goes unheard on many desks.
        if (hasFocus())
            showWholeNumberHint();
        return QValidator::Invalid;
    }
    if (trimmed.isEmpty() || trimmed == u"-" || trimmed == u"." || trimmed == u"-.")
        return QValidator::Intermediate;
    const qsizetype point = trimmed.indexOf(u'.');
    if (point >= 0 && (m_decimals == 0 || trimmed.size() - point - 1 > m_decimals))
        return QValidator::Invalid;
    return parseNumber(trimmed) ? QValidator::Acceptable : QValidator::Invalid;
}

bool NumberEdit::refusedAfterSeparator(const QKeyEvent* event)
{
    const QString typed = event->text();
    const bool separator = m_decimals == 0 && (typed == u"." || typed == u",");
    const bool digit = typed.size() == 1 && isAsciiDigit(typed.at(0));
    if (separator)
        m_separatorRefused = true;
    else if (!digit && !isModifierKey(event->key()))
        m_separatorRefused = false;
    const bool refused = m_separatorRefused && (separator || digit);
    if (refused)
        showWholeNumberHint();
    return refused;
}

void NumberEdit::showWholeNumberHint() const
{
    // Beside the edit: under it, the hint would hide the value of the next line.
    QToolTip::showText(mapToGlobal(rect().topRight() + QPoint(4, 0)), wholeNumberHint, const_cast<NumberEdit*>(this));
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (refusedAfterSeparator(event)) {
        event->accept();
        return;
    }
    if (event->text() == u",") {
        retype(event, QStringLiteral("."), [this](QKeyEvent* e) { QAbstractSpinBox::keyPressEvent(e); });
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusInEvent(event);
    if (m_emptyZeroOnEntry && !text().isEmpty() && value() == 0)
        lineEdit()->clear();
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    m_separatorRefused = false;
    QAbstractSpinBox::focusOutEvent(event);
}

QString NumberEdit::format(double value) const
{
    return formatFixed(value, m_decimals);
}

// --- CellEdit ---

CellEdit::CellEdit(const QString& objectName, QWidget* parent)
    : NumberEdit(objectName, parent)
{
    setEmptyZeroOnEntry(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

qint64 CellEdit::wholeValue() const
{
    if (const auto whole = parseInteger(text()))
        return *whole;
    return wholeUnitsOf(value());
}

void CellEdit::setWholeValue(qint64 value)
{
    if (minimum() < maximum())
        value = std::clamp(value, qint64(minimum()), qint64(maximum()));
    setText(decimals() == 0 ? QString::number(value) : formatFixed(double(value), decimals()));
}

void CellEdit::wheelEvent(QWheelEvent* event)
{
    event->accept();
    emit wheelTurned(event->angleDelta().y());
}

// --- CodeComboBox ---

CodeComboBox::CodeComboBox(const QString& objectName, QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(objectName);
}

void CodeComboBox::addCoded(const QString& text, const QString& code)
{
    addItem(text, code);
}

bool CodeComboBox::selectCode(const QString& code)
{
    setCurrentIndex(findData(code));
    return currentIndex() >= 0;
}

QString CodeComboBox::code() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void moveFocusOnEnter(QWidget* control)
{
    static QPointer<EnterMovesFocus> filter;
    if (filter == nullptr)
        filter = new EnterMovesFocus(QCoreApplication::instance());
    control->installEventFilter(filter);
}

} // namespace vorn
