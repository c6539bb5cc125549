#pragma once

#include <QFrame>
#include <QString>

class QLineEdit;
class QToolButton;

namespace vorn {

class NumberEdit;

// A four-function calculator: keys are digits, ".", "+", "-", "*", "/", "=", "C" (clear) and
// "\b" (rub out the last digit typed). An operator key works out what is pending first, left
// to right; a division by zero leaves the calculator in error until cleared.
class Calculator {
public:
    explicit Calculator(double start = 0);

    // False for a key it does not know.
    bool press(QChar key);
    QString display() const;
    double value() const;
    bool failed() const { return m_failed; }

private:
    void apply();

    double m_accumulator = 0;
    QChar m_pending;
    QString m_entry;
    bool m_fresh = true; // the next digit starts a new number
    bool m_failed = false;
};

// The calculator dropped down under a number edit; "OK" (or Enter) puts its value into the
// edit, Escape or a click elsewhere leaves the edit as it was.
class CalculatorPopup : public QFrame {
    Q_OBJECT

public:
    explicit CalculatorPopup(NumberEdit* edit);

    void press(QChar key);
    void accept();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    NumberEdit* m_edit;
    Calculator m_calculator;
    QLineEdit* m_display;
};

// Gives the edit a calculator button at its right end (named the edit's name + "_calc").
QToolButton* addCalculatorButton(NumberEdit* edit);

} // namespace vorn
