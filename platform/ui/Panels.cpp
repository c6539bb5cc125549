#include "platform/ui/Panels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vorn {
namespace {

constexpr int paintInterval = 40; // ms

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
}

ProgressPanel::ProgressPanel(const QString& objectName, QWidget* parent)
    : QFrame(parent)
    , m_caption(new QLabel(this))
    , m_bar(new QProgressBar(this))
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
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);
    if (!m_placedByOwner)
        centreOverParent(this);
    show();
    raise();
    keepPainting();
    m_sincePaint.start();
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

void ProgressPanel::setPosition(int position)
{
    m_bar->setValue(position);
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= paintInterval) {
        keepPainting();
        m_sincePaint.restart();
    }
}

int ProgressPanel::position() const
{
    return m_bar->value();
}

int ProgressPanel::maximum() const
{
    return m_bar->maximum();
}

void ProgressPanel::finish()
{
    hide();
    keepPainting();
}

} // namespace vorn
