#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <optional>

namespace vorn {

// A text edit that may turn what is typed into capitals and may swallow every typed
// character outside a given set (control keys such as Backspace and Enter always pass).
// What is put in otherwise (a paste, a drop) loses its control characters as typing does,
// a tab or line end becoming a blank; setText() from code takes the text as it is.
class LineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit LineEdit(const QString& objectName, QWidget* parent = nullptr);

    void setUpperCase(bool on) { m_upperCase = on; }
    bool upperCase() const { return m_upperCase; }
    // Empty: any character.
    void setAllowedCharacters(const QString& characters) { m_allowed = characters; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void edited(const QString& text);

    bool m_upperCase = false;
    QString m_allowed;
};

// A masked edit: "9" in the mask is a digit position, every other character a literal that
// stays in the text. An unfilled position shows as the placeholder and reads as a blank, so
// the text of an untouched SNILS edit "999-999-999 99" is "   -   -      " however it is shown.
// Only digits are typed; every other character is swallowed. Pasted text (the keyboard, the
// context menu, the X11 selection) goes in only when it fits the mask from the cursor:
// digits for digit positions, a literal only where the mask has it, nothing beyond the end;
// otherwise none of it is taken, so that no character is dropped and no digit moves into
// another position. Nothing can be dropped into the edit.
class MaskEdit : public QLineEdit {
    Q_OBJECT

public:
    MaskEdit(const QString& objectName, const QString& mask, QWidget* parent = nullptr,
             QChar placeholder = u'_');

    QString maskedText() const;
    // Fills the positions from a text as maskedText() gives it: a digit position that holds no
    // digit there stays unfilled, and the others keep their places. Emits textChanged only.
    void setMaskedText(const QString& text);
    // The text with no position typed.
    QString emptyText() const { return m_empty; }
    bool isEmpty() const { return maskedText() == m_empty; }

    // Puts the text in at the cursor as a paste, replacing a selection; false, with nothing
    // changed, when it does not fit. Blanks around the text are not part of it.
    bool pasteText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool isDigitPosition(qsizetype position) const;
    // The digits that the pasted text puts in from the position, or nothing when it does not fit.
    std::optional<QString> pastedDigits(const QString& text, qsizetype from) const;

    QString m_mask;
    QChar m_placeholder;
    QString m_empty;
};

// A date edit "dd.MM.yyyy"; untouched or cleared it shows "  .  .    ".
//
// A text that is typed into but is no real date ("31.02.2020", "12.03.    ") is wrong, not
// empty: it is never written. Leaving the edit with it, by Tab, Enter or a click, shows
// wrongDateMessage() and brings the focus back, as a save does (firstWrongDate); writes take
// writtenDate(), which refuses it. Enter emits returnPressed whatever the text and, unless a
// handler moved the focus, moves it on as Tab does.
class DateEdit : public MaskEdit {
    Q_OBJECT

public:
    static inline const QString blankText = QStringLiteral("  .  .    ");

    explicit DateEdit(const QString& objectName, QWidget* parent = nullptr);

    // Invalid when the edit is empty or does not hold a real date.
    QDate date() const;
    // A date after today is a wrong one too (a birth date).
    void setFutureRefused(bool refused) { m_futureRefused = refused; }
    // An invalid date empties the edit.
    void setDate(const QDate& date);

    bool holdsWrongDate() const;
    // "Неверная дата: 31.02.2020"
    QString wrongDateMessage() const;
    // The date to store: invalid for an empty edit; a wrong text throws std::runtime_error
    // with wrongDateMessage(), so that no write takes it as no date.
    QDate writtenDate() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The date the text gives; none for a wrong text, invalid for an empty one.
    std::optional<QDate> typedDate() const;
    void reportWhenClickEnds();
    void reportWrongDate();

    bool m_futureRefused = false;
    bool m_awaitingRelease = false;
};

// A date edit under the scope that holds a wrong date and is part of what the scope shows:
// on a page of a page control, shown or not, but not on a panel that is hidden (an entry
// panel not opened); one in sight before one on another page. Disabled edits count, since
// what they hold is written all the same.
DateEdit* firstWrongDate(const QWidget* scope);

// A number edit: a typed "," is taken as "." (a separator in an edit without decimals is
// refused with wholeNumberHint shown at the edit, a paste holding one as a whole; the digits
// typed after a refused separator would join the whole part, a hundredfold error, so they are
// refused with the hint too until the edit is left or any other key but a bare modifier is
// pressed, Backspace or an arrow included); a value put into it is limited to the range
// and rounded to its decimals (a half away from zero); typed text is forced into the range
// and shown with all its decimals only on leaving; the up and down arrows step within the
// range. Without buttons it serves as a plain numeric edit.
class NumberEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    static inline const QString wholeNumberHint = QStringLiteral("суммы в полных рублях");

    explicit NumberEdit(const QString& objectName, QWidget* parent = nullptr);

    void setDecimals(int decimals) { m_decimals = decimals; }
    int decimals() const { return m_decimals; }
    void setRange(double minimum, double maximum);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setStep(double step) { m_step = step; }
    // Entering the edit while it holds 0 empties it for typing.
    void setEmptyZeroOnEntry(bool on) { m_emptyZeroOnEntry = on; }
    // On by default: left empty, the edit shows the value nearest 0 its range allows; left
    // with text that is no number, its minimum. Off for a field whose empty text means "none".
    void setFilledOnLeaving(bool on) { m_filledOnLeaving = on; }

    // The typed value; empty or malformed text reads as 0.
    double value() const;
    void setValue(double value);

    QString text() const;
    void setText(const QString& text);

    void stepBy(int steps) override;

signals:
    void textChanged(const QString& text);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString format(double value) const;
    // True when the key is swallowed: a separator in a whole number or a digit after one.
    bool refusedAfterSeparator(const QKeyEvent* event);
    void showWholeNumberHint() const;
    // The text taken as the value: within the range, with all its decimals.
    void completeOnLeaving();

    int m_decimals = 0;
    double m_minimum = 0;
    double m_maximum = 0; // minimum == maximum: no range
    double m_step = 1;
    bool m_emptyZeroOnEntry = false;
    bool m_filledOnLeaving = true;
    bool m_separatorRefused = false;
};

// A cell of a calculation form: a number edit that holds 64-bit whole numbers (or fixed
// decimals), empties a 0 on entry unless told not to, and never changes its value by the
// mouse wheel: the turn is handed on to the form (wheelTurned), which may scroll.
class CellEdit : public NumberEdit {
    Q_OBJECT

public:
    explicit CellEdit(const QString& objectName, QWidget* parent = nullptr);

    // The typed value as a whole number (halves away from zero); empty or malformed text reads as 0.
    qint64 wholeValue() const;
    // Limited to the range; the text changes, and textChanged is emitted, only when it differs.
    void setWholeValue(qint64 value);

signals:
    void wheelTurned(int delta); // one notch is 120, away from the user positive

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// A list whose items carry codes: "ИСХОДНАЯ" shown, "ИСХД" stored.
class CodeComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CodeComboBox(const QString& objectName, QWidget* parent = nullptr);

    void addCoded(const QString& text, const QString& code);
    // Chooses the item with the code; false (and nothing chosen) when there is none.
    bool selectCode(const QString& code);
    // The code of the chosen item, empty when none is chosen.
    QString code() const;
};

// Enter in the control moves the focus to the next control that takes it, as Tab does,
// inside the window holding the keyboard (holdKeyboard).
void moveFocusOnEnter(QWidget* control);

} // namespace vorn
