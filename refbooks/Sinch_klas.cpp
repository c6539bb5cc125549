/*
 * Builds a window with one check box per entry of vorn::classifiers() and refills the ticked ones
 * from the templates in the ETALON folder. The button hands synchronise() to the base window's
 * run(), and synchronise() walks the list, moving one bar per classifier and the other per row.
 * Box and classifier are matched by position alone, so both lists must keep the same order and
 * length. driveAfterMigration() takes the same path with boxes ticked by code.
 */
#include "refbooks/Sinch_klas.h"

#include "platform/dbf/DbfError.h"
#include "platform/files/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "refbooks/ClassifierSync.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfSinch_klas::TfSinch_klas(QWidget* parent)
    : vorn::MaintenanceWindow(parent, QStringLiteral("fSinch_klas"), QStringLiteral("Синхронизация классификаторов"))
{
    QFrame* area = panel();
    auto* boxes = new QVBoxLayout;
    const QList<vorn::Classifier>& all = vorn::classifiers();
    // Entry i gets box i + 1: the first classifier is RzCheckBox1 in the window but
    // RzCheckBoxes[0] in code.
    for (int i = 0; i < all.size(); ++i) {
        auto* box = new QCheckBox(all[i].caption, area);
        box->setObjectName(QStringLiteral("RzCheckBox%1").arg(i + 1));
        RzCheckBoxes.append(box);
        boxes->addWidget(box);
    }
    boxes->addSpacing(8);
    RzCheckBox = new QCheckBox(QStringLiteral("Синхронизировать ВСЕ классификаторы"), area);
    RzCheckBox->setObjectName(QStringLiteral("RzCheckBox"));
    RzCheckBox->setFont(boldFont());
    boxes->addWidget(RzCheckBox);
    content()->addLayout(boxes);
    content()->addStretch();

    m_progress = new QFrame(area);
    m_progress->setObjectName(QStringLiteral("RzPanel1"));
    m_progress->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* bars = new QVBoxLayout(m_progress);
    bars->addWidget(new QLabel(QStringLiteral("Всего выполнено:"), m_progress));
    m_total = new QProgressBar(m_progress);
    m_total->setObjectName(QStringLiteral("RzProgressBar1"));
    bars->addWidget(m_total);
    m_classifierText = new QLabel(QStringLiteral("Классификатор:"), m_progress);
    m_classifierText->setObjectName(QStringLiteral("RzLabel2"));
    bars->addWidget(m_classifierText);
    m_classifier = new QProgressBar(m_progress);
    m_classifier->setObjectName(QStringLiteral("RzProgressBar2"));
    bars->addWidget(m_classifier);
    // Hidden until idleChanged(false) shows it, so the bars take no room while nothing runs.
    m_progress->hide();
    content()->addWidget(m_progress);

    RzBitBtn2 = addButton(QStringLiteral("RzBitBtn2"), QStringLiteral("Синхронизация"), [this] { RzBitBtn2Click(); });
    RzBitBtn1 = addExitButton(QStringLiteral("RzBitBtn1"), [this] { RzBitBtn1Click(); });

    // Setting the box by code runs its handler as a click does.
    connect(RzCheckBox, &QCheckBox::toggled, this, &TfSinch_klas::RzCheckBoxClick);
}

void TfSinch_klas::formShow()
{
    RzCheckBox->setFocus();
}

// Copies the state of the common box to the others, so clearing it clears them all. Nothing goes
// the other way: a single box changed later leaves the common one as it was.
void TfSinch_klas::RzCheckBoxClick()
{
    for (QCheckBox* box : std::as_const(RzCheckBoxes))
        box->setChecked(RzCheckBox->isChecked());
}

void TfSinch_klas::idleChanged(bool idle)
{
    m_progress->setVisible(!idle);
}

void TfSinch_klas::RzBitBtn2Click()
{
    vorn::keepPainting();
    run([this] { return synchronise(); }, QStringLiteral("Синхронизация завершена."));
}

// False when a classifier failed; the user has been told which.
bool TfSinch_klas::synchronise()
{
    const vorn::ProgramContext& context = vorn::programContext();
    const vorn::ClassifierSync sync(context.databasePath(), vorn::findExisting(context.programPath(), QStringLiteral("ETALON")));
    const QList<vorn::Classifier>& all = vorn::classifiers();
    int ticked = 0;
    // Counted before the work starts, because the total bar needs its full length first: three
    // ticked boxes give three steps.
    for (const QCheckBox* box : std::as_const(RzCheckBoxes))
        ticked += box->isChecked() ? 1 : 0;
    vorn::ProgressMeter total(m_total);
    vorn::ProgressMeter rows(m_classifier);
    // With nothing ticked the length is still 1; the loop then skips every entry and the result is
    // true.
    total.start(qMax(ticked, 1));
    for (int i = 0; i < all.size(); ++i) {
        if (!RzCheckBoxes[i]->isChecked())
            continue;
        m_classifierText->setText(all[i].progress);
        rows.start();
        try {
            // The row count is known only once the template is looked at, so the bar's length is
            // set after start(). An empty template counts as 1.
            rows.setMaximum(int(qMax<qint64>(sync.templateRows(all[i]), 1)));
            sync.run(all[i], [&rows] { rows.step(); });
            rows.finish();
        } catch (const vorn::ClassifierSyncError& e) {
            // The first failure ends the whole run: later classifiers are not tried, and those
            // already refilled are not put back.
            vorn::warn(e.message());
            return false;
        } catch (const vorn::DbfError& e) {
            // A table error is given the classifier's caption here, so that the user learns which
            // one stopped.
            vorn::warn(QStringLiteral("Классификатор \"%1\" не синхронизирован:\r%2").arg(all[i].caption, e.message()));
            return false;
        }
        total.step();
    }
    total.finish();
    return true;
}

void TfSinch_klas::RzBitBtn1Click()
{
    leave();
}

bool TfSinch_klas::driveAfterMigration(QWidget* parent)
{
    // Ticks positions 0 to 11, which are RzCheckBox1 to RzCheckBox12, and needs at least twelve
    // classifiers in the list.
    const auto firstTwelve = [](TfSinch_klas& window) {
        for (int i = 0; i < 12; ++i)
            window.RzCheckBoxes[i]->setChecked(true);
    };
    return MaintenanceWindow::drive<TfSinch_klas>(parent, 1, firstTwelve, &TfSinch_klas::RzBitBtn2Click);
}
