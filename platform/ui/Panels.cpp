#include "platform/ui/Panels.h"
#include "platform/process/Memory.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vorn {
namespace {

void centreOverParent(QWidget* panel)
{
    if (const QWidget* parent = panel->parentWidget())
        panel->move((parent->width() - panel->width()) / 2, (parent->height() - panel->height()) / 2);
}

void frame(QFrame* panel)
{
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    panel->hide();
}

} // namespace

void keepPainting()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PaintThrottle::paint()
{
    keepPainting();
    m_sincePaint.start();
}

ProgressMeter::ProgressMeter(QProgressBar* bar)
    : m_bar(bar)
    , m_maximum(bar->maximum())
    , m_position(qMax(bar->value(), 0))
{
}

void ProgressMeter::start(int maximum)
{
    m_maximum = maximum;
    m_position = 0;
    show();
}

void ProgressMeter::setPosition(int position)
{
    m_position = position;
    if (position == m_maximum || m_painting.due())
        show();
}

void ProgressMeter::stepWithinRun()
{
    ++m_position;
    if (m_painting.due())
        show();
}

void ProgressMeter::finish()
{
    handOver();
}

void ProgressMeter::handOver()
{
    // The range first: a bar refuses a value outside its range.
    m_bar->setRange(0, m_maximum);
    m_bar->setValue(m_position);
}

void ProgressMeter::show()
{
    handOver();
    m_painting.paint();
}

BusyPanel::BusyPanel(const QString& objectName, QWidget* parent, const QString& text)
    : QFrame(parent)
    , m_label(new QLabel(text, this))
{
    setObjectName(objectName);
    frame(this);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    resize(300, 60);
}

void BusyPanel::start()
{
    centreOverParent(this);
    show();
    raise();
    keepPainting();
}

void BusyPanel::finish()
{
    hide();
    keepPainting();
    giveFreedMemoryBack(); // the step the panel stood over has ended
}

ProgressPanel::ProgressPanel(const QString& objectName, QWidget* parent)
    : QFrame(parent)
    , m_caption(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_meter(m_bar)
{
    setObjectName(objectName);
    frame(this);
    m_caption->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_bar);
    resize(500, 100);
}

void ProgressPanel::start(const QString& caption, int maximum)
{
    m_caption->setText(caption);
    if (!m_placedByOwner)
        centreOverParent(this);
    show();
    raise();
    m_meter.start(maximum);
}

void ProgressPanel::placeAt(QPoint position)
{
    m_placedByOwner = true;
    move(position);
}

void ProgressPanel::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void ProgressPanel::finish()
{
    hide(); // first: a bar given its last value while shown paints at once, for nothing
    m_meter.finish();
    keepPainting();
    giveFreedMemoryBack(); // the step the panel stood over has ended
}

} // namespace vorn
