/*
 * Lays out a maintenance window and runs its long jobs with the buttons locked. A derived window
 * adds its blocks and buttons; their handlers call run(), or refuseRun() when the job cannot
 * start, and both leave the outcome in m_completed, which drive() reads once the handler returns.
 * Apart from the window, reorganiseFor() passes table groups to the function kept by
 * setReorganisingWindow(), or works them itself when none is set.
 */
#include "foundation/kit/MaintenanceWindow.h"

#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vorn {

MaintenanceWindow::MaintenanceWindow(QWidget* parent, const QString& objectName, const QString& heading)
    : WorkingWindow(parent)
    , m_panel(new QFrame(this))
    , m_content(new QVBoxLayout)
    , m_buttons(new QHBoxLayout)
{
    setObjectName(objectName);
    setWindowTitle(heading);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setGeometry(0, 0, clientSize.width(), clientSize.height());
    auto* layout = new QVBoxLayout(m_panel);
    layout->setSpacing(2);
    auto* title = new QLabel(heading, m_panel);
    title->setFont(boldFont());
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // The content takes the spare height, which keeps the buttons at the bottom; the stretch put
    // into m_buttons before any button pushes them to the right.
    layout->addLayout(m_content, 1);
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
}

QFont MaintenanceWindow::boldFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

Button* MaintenanceWindow::addButton(const QString& objectName, const QString& caption,
                                     const std::function<void()>& handler)
{
    auto* button = new Button(objectName, caption, m_panel);
    connectHandler(button, &QPushButton::clicked, this, handler);
    m_buttons->addWidget(button);
    return button;
}

// Buttons stand in the order they are added, so this call has to come after every addButton().
Button* MaintenanceWindow::addExitButton(const QString& objectName, const std::function<void()>& handler)
{
    return addButton(objectName, QStringLiteral("Выход"), handler);
}

QProgressBar* MaintenanceWindow::addRunBlock(const QString& caption, const QString& button,
                                             const QString& buttonCaption, const std::function<void()>& handler)
{
    auto* block = new QFrame(m_panel);
    block->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(block);
    auto* label = new QLabel(caption, block);
    label->setFont(boldFont());
    layout->addWidget(label);
    auto* progress = new QProgressBar(block);
    progress->setValue(0);
    layout->addWidget(progress);
    auto* start = new Button(button, buttonCaption, block);
    connectHandler(start, &QPushButton::clicked, this, handler);
    layout->addWidget(start, 0, Qt::AlignRight);
    m_content->addWidget(block);
    return progress;
}

bool MaintenanceWindow::run(const std::function<bool()>& job, const QString& doneMessage)
{
    m_completed = false;
    setIdle(false);
    // Runs also when the job throws: the controls come back and m_completed stays false. The
    // closing message is shown before this guard fires, so the buttons behind it are still
    // disabled.
    const auto idleAgain = qScopeGuard([this] { setIdle(true); });
    m_completed = job();
    if (m_completed && AutoMode == 0 && !doneMessage.isEmpty())
        warn(doneMessage);
    return m_completed;
}

void MaintenanceWindow::refuseRun(const QString& message)
{
    m_completed = false;
    warn(message);
}

void MaintenanceWindow::setIdle(bool idle)
{
    // Finds buttons at any depth, tick boxes and radio buttons included. Going idle enables even
    // one that was disabled before the run; idleChanged() is called afterwards and can disable it
    // again.
    for (QAbstractButton* control : findChildren<QAbstractButton*>())
        control->setEnabled(idle);
    idleChanged(idle);
}

namespace {
ReorganisingWindow& reorganisingWindow()
{
    // Created on first use, so a window can be set without regard to the start order of other
    // statics. It begins empty, which tests as false in reorganiseFor().
    static ReorganisingWindow window;
    return window;
}
} // namespace

void setReorganisingWindow(ReorganisingWindow window)
{
    reorganisingWindow() = std::move(window);
}

bool reorganiseFor(QWidget* parent, const QList<TableGroup>& groups, Reorganisation work)
{
    // A copy: the window may be set anew while it runs.
    if (const ReorganisingWindow window = reorganisingWindow())
        return window(parent, groups, work);
    ReorganisationSteps steps;
    steps.waiting = &keepPainting;
    const ProgramContext& context = programContext();
    // No value means that the work was not stopped; otherwise the text is the message for the
    // user.
    if (const std::optional<QString> stop =
            reorganiseGroups(context.programPath(), context.databasePath(), groups, work, steps)) {
        warn(*stop);
        return false;
    }
    return true;
}

} // namespace vorn
