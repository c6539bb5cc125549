#pragma once

#include <QStringList>

class QWidget;

namespace vorn::testing {

// The texts of a window that do not fit their room as drawn: captions of labels, buttons,
// radio buttons and check boxes, group titles, the cells of grid titles, figures in number
// boxes and the texts of read-only boxes, on every page of
// the window (hidden tab pages included), each as "name: text (needs N, has M)". A label
// that wraps words, a grid title cell, and a text of several lines must fit in height too.
// A combo box lower than its text or narrower than any of its items, and a control that
// reaches past the panel or page it lies on ("name: at R outside R") or past the window or a
// panel further up ("name: at R seen only at R", in the window's coordinates), are cut as
// well; and so are what the user cannot see whole for other reasons: a control under a later
// sibling ("name: under other"), a radio or check circle clipped by its button or group
// ("name: indicator clipped"), a grid cell whose text is cut short with no tooltip that gives
// it whole, and a grid or scrolled area whose contents reach past its view with the scroll
// bar turned off ("name: N px of its width out of view with no scroll bar").
QStringList cutTexts(const QWidget* window);

} // namespace vorn::testing

#include <QObject>
#include <QPointer>
#include <QSet>

namespace vorn::testing {

// Checks the texts of every window a test shows (working windows, dialogs, boxes) when it is
// hidden or when the watch ends, and fails the test once for each text found cut.
class CutTextWatch : public QObject {
public:
    CutTextWatch();
    ~CutTextWatch() override;
    CutTextWatch(const CutTextWatch&) = delete;
    CutTextWatch& operator=(const CutTextWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check(const QWidget* window);

    QList<QPointer<QWidget>> m_shown;
    QSet<QString> m_reported;
};

} // namespace vorn::testing
