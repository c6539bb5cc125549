#pragma once

#include <QElapsedTimer>
#include <QFrame>

class QLabel;
class QProgressBar;

namespace vorn {

// Lets pending painting and timers run during a long loop on the user-interface thread.
// User input waits until the loop ends, so that no second operation starts inside it.
void keepPainting();

// Lets a long loop paint at most every few hundredths of a second, so that painting never
// binds the loop.
class PaintThrottle {
public:
    static constexpr int interval = 40; // ms

    bool due() const { return !m_sincePaint.isValid() || m_sincePaint.elapsed() >= interval; }
    void paint();
    void paintIfDue()
    {
        if (due())
            paint();
    }

private:
    QElapsedTimer m_sincePaint;
};

// Steps a progress bar from a tight loop. It keeps the position itself and hands it to the
// bar, letting the window paint, only when the throttle is due, on start and on reaching the
// maximum: a progress bar repaints itself on every value it is given.
class ProgressMeter {
public:
    // Takes over the bar's maximum and value.
    explicit ProgressMeter(QProgressBar* bar);
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // Back to 0 of the maximum, shown at once.
    void start(int maximum);
    void start() { start(m_maximum); }
    void setMaximum(int maximum) { m_maximum = maximum; }
    void setPosition(int position);
    void step() { setPosition(m_position + 1); }
    // A step shown only when the throttle is due, even the one reaching the maximum: for a bar
    // that starts again at once, as the documents of each of many packets.
    void stepWithinRun();
    // For work that reports how much of how much it has done.
    void count(int done, int total)
    {
        setMaximum(total);
        setPosition(done);
    }
    // The bar full, shown at once.
    void complete() { setPosition(m_maximum); }
    // Hands the bar the last position, so that it never ends on a stale one.
    void finish();

    int position() const { return m_position; }
    int maximum() const { return m_maximum; }

private:
    void handOver();
    void show();

    QProgressBar* m_bar;
    int m_maximum;
    int m_position;
    PaintThrottle m_painting;
};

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

// A hidden panel with a caption and a progress bar stepped through a ProgressMeter. Started,
// it shows centred over its parent unless its owner places it.
class ProgressPanel : public QFrame {
    Q_OBJECT

public:
    ProgressPanel(const QString& objectName, QWidget* parent);

    void start(const QString& caption, int maximum);
    void setCaption(const QString& caption);
    void setPosition(int position) { m_meter.setPosition(position); }
    void step() { m_meter.step(); }
    void count(int done, int total) { m_meter.count(done, total); }
    int position() const { return m_meter.position(); }
    int maximum() const { return m_meter.maximum(); }
    void finish();

    QProgressBar* bar() const { return m_bar; }
    QLabel* captionLabel() const { return m_caption; }

    // For an owner that places the panel itself: from then on starting leaves it there.
    void placeAt(QPoint position);

private:
    QLabel* m_caption;
    QProgressBar* m_bar;
    ProgressMeter m_meter;
    bool m_placedByOwner = false;
};

} // namespace vorn
