#pragma once

#include <QElapsedTimer>
#include <QFrame>

class QLabel;
class QProgressBar;

namespace vorn {

// Lets pending painting and timers run during a long loop on the user-interface thread.
// User input waits until the loop ends, so that no second operation starts inside it.
void keepPainting();

// The hidden panel "Идет обработка данных..." that a window shows over itself while it works.
class BusyPanel : public QFrame {
    Q_OBJECT

public:
    static inline const QString defaultText = QStringLiteral("Идет обработка данных...");

    explicit BusyPanel(const QString& objectName, QWidget* parent, const QString& text = defaultText);

    // Shows the panel centred over its parent and lets it paint.
    void start();
    void finish();

private:
    QLabel* m_label;
};

// Shows a busy panel for a scope.
class BusyScope {
public:
    explicit BusyScope(BusyPanel& panel) : m_panel(panel) { m_panel.start(); }
    ~BusyScope() { m_panel.finish(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyPanel& m_panel;
};

// A hidden panel with a caption and a progress bar; stepping it keeps the window painting
// (at most every few hundredths of a second, so that tight loops stay fast). Started, it
// shows centred over its parent unless its owner places it.
class ProgressPanel : public QFrame {
    Q_OBJECT

public:
    ProgressPanel(const QString& objectName, QWidget* parent);

    void start(const QString& caption, int maximum);
    void setCaption(const QString& caption);
    void setPosition(int position);
    void step() { setPosition(position() + 1); }
    int position() const;
    int maximum() const;
    void finish();

    QProgressBar* bar() const { return m_bar; }
    QLabel* captionLabel() const { return m_caption; }

    // For an owner that places the panel itself: from then on starting leaves it there.
    void placeAt(QPoint position);

private:
    QLabel* m_caption;
    QProgressBar* m_bar;
    QElapsedTimer m_sincePaint;
    bool m_placedByOwner = false;
};

} // namespace vorn
