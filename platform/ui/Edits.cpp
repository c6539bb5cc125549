#include "platform/ui/Edits.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/text/Strings.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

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

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Moves the focus on Enter for every control it is installed on.
class EnterMovesFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto* control = static_cast<QWidget*>(watched);
        for (QWidget* next = control->nextInFocusChain(); next != control; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()
                && next->focusProxy() == nullptr && next->window() == control->window()) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return true;
    }
};

} // namespace

// --- LineEdit ---

LineEdit::LineEdit(const QString& objectName, QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(objectName);
    connect(this, &QLineEdit::textEdited, this, &LineEdit::upperCaseEdited);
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

void LineEdit::upperCaseEdited(const QString& text)
{
    // Pasted text is turned into capitals too.
    const QString upper = upperRu(text);
    if (!m_upperCase || upper == text)
        return;
    const int cursor = cursorPosition();
    setText(upper);
    setCursorPosition(cursor);
}

// --- MaskEdit, DateEdit ---

MaskEdit::MaskEdit(const QString& objectName, const QString& mask, QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(objectName);
    setInputMask(mask + QStringLiteral("; "));
    m_empty = displayText();
}

DateEdit::DateEdit(const QString& objectName, QWidget* parent)
    : MaskEdit(objectName, QStringLiteral("99.99.9999"), parent)
{
}

QDate DateEdit::date() const
{
    return strToDate(maskedText()).value_or(QDate());
}

void DateEdit::setDate(const QDate& date)
{
    if (date.isValid())
        setText(dateToStr(date));
    else
        clear();
}

// --- NumberEdit ---

NumberEdit::NumberEdit(const QString& objectName, QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setObjectName(objectName);
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberEdit::textChanged);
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
    setText(format(roundTo(value, m_decimals)));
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
    if (trimmed.isEmpty() || trimmed == u"-" || trimmed == u"." || trimmed == u"-.")
        return QValidator::Intermediate;
    const qsizetype point = trimmed.indexOf(u'.');
    if (point >= 0 && (m_decimals == 0 || trimmed.size() - point - 1 > m_decimals))
        return QValidator::Invalid;
    return parseNumber(trimmed) ? QValidator::Acceptable : QValidator::Invalid;
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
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

QString NumberEdit::format(double value) const
{
    return formatFixed(value, m_decimals);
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
