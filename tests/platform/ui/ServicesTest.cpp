/*
 * Exercises the services that windows call: message boxes, file dialogs, busy and progress panels,
 * and the test harness that answers for the user. Tests with queued answers push them first, call
 * the service, then compare what was logged. The folder dialog test drives a real Qt dialog from a
 * timer instead, because the call under test blocks. The progress meter tests sleep a little
 * longer than PaintThrottle::interval whenever the next change has to reach the bar at once.
 */
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/Panels.h"
#include "platform/ui/WorkingWindow.h"
#include "tests/support/ui/UiHarness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace vorn::services_test {
namespace {

using testing::BoxAnswers;
using testing::UiHarness;

// A window with one panel of each kind, so that the panel tests can open it through the harness
// and reach both panels directly.
class ExportWindow : public WorkingWindow {
public:
    explicit ExportWindow(QWidget* parent)
        : WorkingWindow(parent)
        , busy(new BusyPanel(QStringLiteral("RzPanel2"), this))
        , progress(new ProgressPanel(QStringLiteral("RzPanel3"), this))
    {
    }
    BusyPanel* busy;
    ProgressPanel* progress;
};

// Collects the failures a statement reports instead of failing the test.
template <class Statement>
void collectFailures(::testing::TestPartResultArray& failures, Statement&& statement)
{
    // The reporter works until this function returns, so failures raised by destructors inside the
    // statement are collected too. Only failures on the calling thread are caught.
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    statement();
}

TEST(BoxAnswers, AnswersBoxesInOrderAndLogsTheirTexts)
{
    BoxAnswers answers;
    // One answer for each showMessage() below; a missing or a spare one would fail the test.
    answers.push(1);
    answers.push(1);
    showMessage(QStringLiteral("Предупреждение. Пустой номер пачки."));
    showMessage(QStringLiteral("Ошибка\rчтения"));

    // Stops here on a wrong count, since at(0) below needs an entry.
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(0).kind, QStringLiteral("message"));
    EXPECT_EQ(answers.lastText(), QStringLiteral("Ошибка\rчтения"));
    EXPECT_EQ(answers.pending(), 0);
}

TEST(BoxAnswers, MessagesGoToTheBoxTheProgramInstalled)
{
    QStringList presented;
    setMessagePresenter([&presented](const QString& text) { presented << text; });
    showMessage(QStringLiteral("Таблица занята"));
    // The presenter refers to the local list, so it is replaced before the list goes out of scope.
    setMessagePresenter({});
    EXPECT_EQ(presented, QStringList{QStringLiteral("Таблица занята")});
}

TEST(BoxAnswers, BoxWithoutAnswerFailsTheTestWithItsText)
{
    ::testing::TestPartResultArray failures;
    // The answers live inside the lambda, so the whole of their life falls under the reporter.
    collectFailures(failures, [] {
        BoxAnswers answers;
        showMessage(QStringLiteral("Неожиданное сообщение"));
    });
    // An assertion, because GetTestPartResult(0) aborts the program when there is no result.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("Неожиданное сообщение"), std::string::npos);
}

TEST(BoxAnswers, UnusedAnswersFailTheTest)
{
    ::testing::TestPartResultArray failures;
    collectFailures(failures, [] {
        // Nothing is shown, so the one failure expected comes from the pushed 2 being left over
        // when the answers are destroyed.
        BoxAnswers answers;
        answers.push(2);
    });
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(hasBoxResponder()) << "the responder goes with the answers";
}

TEST(FileDialogs, FiltersAreConvertedForTheSystemDialog)
{
    // The input is caption and mask pairs split by "|". Four parts make two entries, each the
    // caption with its mask in brackets, joined by Qt's ";;".
    EXPECT_EQ(dialogFilter(QStringLiteral("Файлы архива *.arj|*.arj|Все файлы *.*|*.*")),
              QStringLiteral("Файлы архива *.arj (*.arj);;Все файлы *.* (*.*)"));
    // The mask is added even where the caption already names it.
    EXPECT_EQ(dialogFilter(QStringLiteral("XML Setup Files (*.xml)|*.xml")),
              QStringLiteral("XML Setup Files (*.xml) (*.xml)"));
    // Several masks of one entry are split by ";" on the way in and by a blank on the way out, as
    // Qt expects.
    EXPECT_EQ(dialogFilter(QStringLiteral("Таблицы|*.dbf;*.DBF")), QStringLiteral("Таблицы (*.dbf *.DBF)"));
}

TEST(FileDialogs, TestsAnswerThemInOrder)
{
    UiHarness ui;
    // Folder and file dialogs draw on the same queue, so the order of the pushes must match the
    // order of the calls below. An empty string answers as a cancelled dialog.
    ui.dialogs().push(QDir(ui.programDir()).filePath(QStringLiteral("PFR")));
    ui.dialogs().push(QString());

    EXPECT_EQ(fileDialogs().chooseFolder(nullptr, QStringLiteral("Выберите каталог для записи"), ui.programDir()),
              QDir(ui.programDir()).filePath(QStringLiteral("PFR")));
    EXPECT_EQ(fileDialogs().openFile(nullptr, QStringLiteral("Выберите файл архива базы данных"), ui.programDir(),
                                     QStringLiteral("*.arj|*.arj")),
              QString()) << "a cancelled dialog";
    // The cancelled dialog's title is logged like the other.
    EXPECT_EQ(ui.dialogs().titles(),
              QStringList({QStringLiteral("Выберите каталог для записи"), QStringLiteral("Выберите файл архива базы данных")}));
}

// Types into the open folder dialog and clicks its accept button once, as a mouse does: through
// the window, where a list of completions left open would take the click for itself.
void typeFolderAndClickOnce(const QString& typed)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Runs on every return from here on, failed assertions included, as they simply return.
    // Without it a dialog left open would keep chooseFolder() from ever returning. The zero timer
    // lets a click already made take effect first, and with the dialog as its context it is
    // dropped if the dialog is destroyed.
    const auto rejectIfLeftOpen = qScopeGuard([dialog] {
        QTimer::singleShot(0, dialog, [dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
    });
    // The folder is listed first, so that its completion drops below the name as it is typed.
    const auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return files->index(QDir(dialog->directory()).filePath(QStringLiteral("PFR"))).isValid(); }, 5000));
    dialog->activateWindow();
    // Keyboard focus goes only to a widget of the active window, so activation is waited for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, typed);
    // The click has to come while the completions are open; that is the case being tested.
    ASSERT_TRUE(QTest::qWaitFor([name] { return name->completer()->popup()->isVisible(); }, 5000));
    QPushButton* accept = nullptr;
    const auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // The button is found by its role, so its caption may be in any language.
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            accept = qobject_cast<QPushButton*>(button);
    ASSERT_NE(accept, nullptr);
    // Sent to the window at the button's place. A click sent to the button itself would pass by
    // the open list of completions and prove nothing.
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, accept->mapTo(dialog, accept->rect().center()));
}

TEST(FileDialogs, TheFolderDialogTakesATypedFolderOnOneClick)
{
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("PFR")));
    const QString pfr = QDir(base.path()).filePath(QStringLiteral("PFR"));
    // A bare name, taken from the folder the dialog starts in, and a full path must both give the
    // same folder.
    for (const QString& typed : {QStringLiteral("PFR"), pfr}) {
        SCOPED_TRACE(typed.toStdString());
        // Queued beforehand because chooseFolder() blocks in the dialog's own event loop; the
        // timer fires there, once the dialog is the active modal widget.
        QTimer::singleShot(0, [typed] { typeFolderAndClickOnce(typed); });
        EXPECT_EQ(fileDialogs().chooseFolder(nullptr, QStringLiteral("Выберите каталог для записи"), base.path()),
                  pfr);
    }
}

TEST(UiHarness, LaysOutAProgramFolderWithAnEmptyBase)
{
    UiHarness ui;
    for (const auto* name : {"ETALON", "report", "KLADR", "TEMP", "PFR", "ARHIV"})
        EXPECT_TRUE(QFileInfo(QDir(ui.programDir()).filePath(QString::fromLatin1(name))).isDir()) << name;
    // The database folder exists but holds no files yet.
    EXPECT_TRUE(QDir(ui.databaseDir()).isEmpty());
    EXPECT_EQ(windowHost(), &ui.host());
    EXPECT_TRUE(ui.host().isVisible());
}

TEST(Panels, BusyPanelShowsOverItsWindowForAScope)
{
    UiHarness ui;
    auto* window = ui.open<ExportWindow>();
    EXPECT_FALSE(window->busy->isVisible());
    {
        // The panel is visible exactly as long as this object lives; the inner block ends it
        // before the last check.
        const BusyScope busy(*window->busy);
        EXPECT_TRUE(window->busy->isVisible());
        EXPECT_EQ(window->busy->geometry().center(), window->rect().center());
        EXPECT_TRUE(window->busy->findChild<QLabel*>()->text() == QStringLiteral("Идет обработка данных..."));
    }
    EXPECT_FALSE(window->busy->isVisible());
}

TEST(Panels, ProgressPanelHandsItsBarFewValuesInATightLoopAndTheLastOneAtTheEnd)
{
    constexpr int kSteps = 10000;
    // Two ways to advance the same panel: step() counts up to the maximum given at the start,
    // while count() brings position and maximum with every call and so starts from 0.
    const struct {
        const char* name;
        int startMaximum;
        std::function<void(ProgressPanel&, int done)> advance;
    } cases[] = {
        {"step", kSteps, [](ProgressPanel& panel, int) { panel.step(); }},
        {"count", 0, [](ProgressPanel& panel, int done) { panel.count(done, kSteps); }},
    };
    for (const auto& c : cases) {
        // A new harness and window for each case, so no position or count carries over.
        UiHarness ui;
        auto* window = ui.open<ExportWindow>();
        int handed = 0;
        // QProgressBar emits valueChanged only when its value really changes, so this counts the
        // values that got through to the bar, not the calls made on the panel.
        QObject::connect(window->progress->bar(), &QProgressBar::valueChanged, window, [&handed] { ++handed; });
        window->progress->start(QStringLiteral("Изменение структуры базы"), c.startMaximum);
        for (int done = 1; done <= kSteps; ++done)
            c.advance(*window->progress, done);
        // Only a very slow machine needs more than 4 s for the loop.
        EXPECT_LT(handed, 100) << c.name;
        EXPECT_TRUE(window->progress->isVisible()) << c.name;
        // Checked before finish(): after 10000 steps both the panel's own position and the bar
        // must stand at 10000, although fewer than 100 values were handed over on the way.
        EXPECT_EQ(window->progress->position(), kSteps) << c.name;
        EXPECT_EQ(window->progress->maximum(), kSteps) << c.name;
        EXPECT_EQ(window->progress->bar()->value(), kSteps) << c.name;
        EXPECT_EQ(window->progress->bar()->maximum(), kSteps) << c.name;
        window->progress->finish();
        EXPECT_FALSE(window->progress->isVisible()) << c.name;
    }
}

// A progress bar shown in a window of its own.
QProgressBar* shownBar(UiHarness& ui)
{
    // The window is the bar's parent and deletes it.
    auto* bar = new QProgressBar(ui.open<ExportWindow>());
    // A child added to a window already on screen stays hidden until it is shown itself.
    bar->show();
    return bar;
}

TEST(Panels, ProgressMeterShowsAStepAfterAPauseAtOnceAndTheLastPositionOnFinish)
{
    UiHarness ui;
    QProgressBar* bar = shownBar(ui);
    bar->setRange(0, 20);
    ProgressMeter meter(bar);
    meter.start();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 20) << "the bar's own maximum is kept";

    // Sleeps past the throttle's interval, so that the next step is due and reaches the bar
    // without finish().
    QThread::msleep(PaintThrottle::interval + 20);
    meter.step();
    EXPECT_EQ(bar->value(), 1);

    // This step follows at once and may be held back; finish() must still bring the bar to 2. Then
    // complete() fills it to its maximum of 20.
    meter.step();
    meter.finish();
    EXPECT_EQ(bar->value(), 2);
    meter.complete();
    EXPECT_EQ(bar->value(), 20);
}

// The documents of each of many packets: a bar that starts again at once is not painted
// each time it fills, only when the throttle is due.
TEST(Panels, AStepWithinARunWaitsForTheThrottleEvenAtTheMaximum)
{
    UiHarness ui;
    QProgressBar* bar = shownBar(ui);
    ProgressMeter meter(bar);
    // Position 0 of 2: the two steps below fill the run, yet come too soon after this call to be
    // painted. So the meter's position is 2 while the bar still shows 0.
    meter.count(0, 2);
    meter.stepWithinRun();
    meter.stepWithinRun();
    EXPECT_EQ(meter.position(), 2);
    EXPECT_EQ(bar->value(), 0) << "a full bar waits for the throttle";

    QThread::msleep(PaintThrottle::interval + 20);
    meter.count(0, 3);
    EXPECT_EQ(bar->maximum(), 3);
    // The count just painted starts the interval again, so a second pause is needed before the
    // step can show.
    QThread::msleep(PaintThrottle::interval + 20);
    meter.stepWithinRun();
    EXPECT_EQ(bar->value(), 1);
    meter.stepWithinRun();
    // The second step came within the interval; finish() hands over the position held back.
    meter.finish();
    EXPECT_EQ(bar->value(), 2);
}

} // namespace
} // namespace vorn::services_test
