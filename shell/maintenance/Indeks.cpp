/*
 * Lets the user tick groups of tables and runs an index or a pack over them, showing the state of
 * each table as a small picture. The constructor makes one row for each entry of
 * reorganisedTables(), so a position in that list is also the row number in the picture lists, in
 * showGroup and in the callbacks of a run. The two run buttons refuse to start without a ticked
 * group and otherwise hand runOverTables to run(). A pack that succeeds starts the index run
 * itself, and an index run that includes the base group goes on to mend the base and form its
 * stored numbers.
 */
#include "shell/maintenance/Indeks.h"

#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/tables/BaseConsistency.h"
#include "persons/StoredNumberForm.h"
#include "platform/dbf/DbfError.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using vorn::TableGroup;

namespace {

constexpr int kPictureSize = 10;

// The five status pictures: a grey dash, a green plus, a blue dot, a green tick, a red cross.
QPixmap picture(int kind)
{
    QPixmap pixmap(kPictureSize, kPictureSize);
    // A new pixmap has undefined content, so it is cleared first; kind 0 draws nothing more and
    // yields a blank picture that clears the row.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Indexed by the numeric value of Picture, so this array, the switch below and pictureName
    // must all keep the order None, Minus, Plus, Job, Yes, No. Kind 5, for example, takes red here
    // and the two crossed lines below. The kind must lie between 0 and 5.
    const QColor colours[] = {Qt::transparent, Qt::gray, QColor(0, 140, 0), Qt::blue, QColor(0, 140, 0), Qt::red};
    p.setPen(QPen(colours[kind], 2));
    p.setBrush(colours[kind]);
    switch (kind) {
    case 1: p.drawLine(2, 5, 8, 5); break;
    case 2: p.drawLine(2, 5, 8, 5); p.drawLine(5, 2, 5, 8); break;
    case 3: p.drawEllipse(2, 2, 6, 6); break;
    case 4: p.drawLine(1, 5, 4, 8); p.drawLine(4, 8, 9, 1); break;
    case 5: p.drawLine(2, 2, 8, 8); p.drawLine(8, 2, 2, 8); break;
    default: break;
    }
    return pixmap;
}

const char* pictureName(int kind)
{
    static const char* names[] = {"", "Im_minus", "Im_plus", "Im_job", "Im_yes", "Im_no"};
    return names[kind];
}

} // namespace

TfIndeks::TfIndeks(QWidget* parent)
    : vorn::MaintenanceWindow(parent, QStringLiteral("fIndeks"), QStringLiteral("Выберите базы для индексации или упаковки"))
{
    QFrame* area = panel();
    const QFont bold = boldFont();
    auto box = [&](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, area);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(bold);
        return b;
    };
    RzCheckBox2 = box("RzCheckBox2", QStringLiteral("Информационная база данных"));
    RzCheckBox1 = box("RzCheckBox1", QStringLiteral("Классификатор адресов"));
    RzCheckBox3 = box("RzCheckBox3", QStringLiteral("Классификаторы"));
    RzCheckBox9 = box("RzCheckBox9", QStringLiteral("Индексировать или упаковывать ВСЕ базы архива"));

    // Base tables in the left column; addresses and classifiers in the right one.
    QFont small = font();
    small.setPointSize(7);
    auto* columns = new QHBoxLayout;
    QVBoxLayout* left = new QVBoxLayout;
    QVBoxLayout* right = new QVBoxLayout;
    left->setSpacing(0);
    right->setSpacing(0);
    left->addWidget(RzCheckBox2);
    const QList<vorn::ReorganisedTable>& tables = vorn::reorganisedTables();
    for (int i = 0; i < tables.size(); ++i) {
        QVBoxLayout* column = tables[i].group == TableGroup::Base ? left : right;
        // A change of group puts the next group's check box above its rows. This relies on the
        // tables being listed group by group with the base group first: its box is already in the
        // left column, and a group that came up twice would have its box moved down to the later
        // place.
        if (i > 0 && tables[i].group != tables[i - 1].group) {
            column->addSpacing(4);
            column->addWidget(tables[i].group == TableGroup::Address ? RzCheckBox1 : RzCheckBox3);
        }
        auto* row = new QHBoxLayout;
        auto* pic = new QLabel(area);
        pic->setFixedSize(kPictureSize, kPictureSize);
        auto* caption = new QLabel(tables[i].caption, area);
        caption->setFont(small);
        row->addWidget(pic);
        row->addWidget(caption, 1);
        column->addLayout(row);
        m_pictures.append(pic);
        // Grows together with m_pictures, so that one row number fits both lists.
        m_shown.append(Picture::None);
    }
    left->addStretch();
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    content()->addLayout(columns, 1);
    content()->addWidget(RzCheckBox9);

    RzBitBtn1 = addButton(QStringLiteral("RzBitBtn1"), QStringLiteral("Индексация"), [this] { RzButton1Click(); });
    RzBitBtn3 = addButton(QStringLiteral("RzBitBtn3"), QStringLiteral("Упаковка"), [this] { RzButton3Click(); });
    RzBitBtn2 = addExitButton(QStringLiteral("RzBitBtn2"), [this] { RzButton2Click(); });

    // Setting a box's state by code runs its handler as a click does.
    connect(RzCheckBox1, &QCheckBox::toggled, this, &TfIndeks::RzCheckBox1Click);
    connect(RzCheckBox2, &QCheckBox::toggled, this, &TfIndeks::RzCheckBox2Click);
    connect(RzCheckBox3, &QCheckBox::toggled, this, &TfIndeks::RzCheckBox3Click);
    connect(RzCheckBox9, &QCheckBox::toggled, this, &TfIndeks::RzCheckBox9Click);
}

void TfIndeks::formShow()
{
    // The folder is taken when the window is shown; the run, the mend and the forming of numbers
    // all work on this stored path.
    BasePath = vorn::programContext().databasePath();
    RzCheckBox1->setFocus();
    for (int row = 0; row < m_pictures.size(); ++row)
        setPicture(row, Picture::Minus);
}

QString TfIndeks::rowPicture(int row) const
{
    // value() gives None for a row outside the list, so such a row answers with an empty name
    // instead of failing.
    return QString::fromLatin1(pictureName(int(m_shown.value(row))));
}

void TfIndeks::setPicture(int row, Picture kind)
{
    // The state is kept beside the pixmap because rowPicture answers from it. The row must exist
    // in both lists.
    m_shown[row] = kind;
    m_pictures[row]->setPixmap(picture(int(kind)));
    vorn::keepPainting();
}

QCheckBox* TfIndeks::boxOf(TableGroup group) const
{
    switch (group) {
    case TableGroup::Base: return RzCheckBox2;
    case TableGroup::Address: return RzCheckBox1;
    case TableGroup::Classifiers: return RzCheckBox3;
    }
    return nullptr;
}

void TfIndeks::showGroup(TableGroup group, bool chosen)
{
    const QList<vorn::ReorganisedTable>& tables = vorn::reorganisedTables();
    for (int row = 0; row < tables.size(); ++row)
        if (tables[row].group == group)
            setPicture(row, chosen ? Picture::Plus : Picture::Minus);
}

void TfIndeks::RzCheckBox1Click() { showGroup(TableGroup::Address, RzCheckBox1->isChecked()); }
void TfIndeks::RzCheckBox2Click() { showGroup(TableGroup::Base, RzCheckBox2->isChecked()); }
void TfIndeks::RzCheckBox3Click() { showGroup(TableGroup::Classifiers, RzCheckBox3->isChecked()); }

void TfIndeks::RzCheckBox9Click()
{
    // setChecked emits toggled only on a real change, so a group that already has the wanted state
    // keeps its pictures. Unticking one group later leaves this box ticked, which does no harm to
    // the choice: anyGroup and runOverTables read only the three group boxes.
    const bool all = RzCheckBox9->isChecked();
    RzCheckBox2->setChecked(all);
    RzCheckBox1->setChecked(all);
    RzCheckBox3->setChecked(all);
}

bool TfIndeks::anyGroup() const
{
    return RzCheckBox1->isChecked() || RzCheckBox2->isChecked() || RzCheckBox3->isChecked();
}

void TfIndeks::markChosenGroups()
{
    // Replaces the ticks and crosses of an earlier run with plus and minus. The toggled handlers
    // cannot do this, because the boxes do not change between two runs, as when a pack is followed
    // by its index run.
    for (TableGroup g : {TableGroup::Base, TableGroup::Address, TableGroup::Classifiers})
        showGroup(g, boxOf(g)->isChecked());
}

bool TfIndeks::runOverTables(bool pack)
{
    QList<TableGroup> groups;
    for (TableGroup group : {TableGroup::Base, TableGroup::Address, TableGroup::Classifiers})
        if (boxOf(group)->isChecked())
            groups.append(group);
    vorn::ReorganisationSteps steps;
    // Only an index run marks the table being worked on; in a pack run a row goes straight from
    // plus to its result.
    if (!pack)
        steps.starting = [this](int row) {
            setPicture(row, Picture::None);
            setPicture(row, Picture::Job);
        };
    steps.finished = [this](int row, vorn::Reorganizer::Outcome outcome) {
        setPicture(row, Picture::None);
        // A skipped table shows the same red cross as a failed one, although it arrives through
        // finished and not through failed.
        setPicture(row, outcome == vorn::Reorganizer::Outcome::Done ? Picture::Yes : Picture::No);
    };
    steps.failed = [this](int row) { setPicture(row, Picture::No); };
    steps.waiting = &vorn::keepPainting;
    const std::optional<QString> stop = vorn::reorganiseGroups(
        vorn::programContext().programPath(), BasePath, groups,
        pack ? vorn::Reorganisation::Pack : vorn::Reorganisation::Index, steps);
    // A value here is the text that tells why the run stopped; an empty optional means that it
    // went through.
    if (stop) {
        vorn::warn(*stop);
        return false;
    }
    // After the tags are rebuilt, so that the mend's writes keep them right.
    return pack || !groups.contains(TableGroup::Base) || (mendBase() && formStoredNumbers());
}

bool TfIndeks::mendBase()
{
    try {
        // A report only informs the user and the run still counts as successful; an empty one is
        // not shown. Only a DbfError makes the result false.
        if (const QString report = vorn::mendedReport(vorn::BaseConsistency(BasePath).mend()); !report.isEmpty())
            vorn::warn(report);
        return true;
    } catch (const vorn::DbfError& e) {
        vorn::warn(QStringLiteral("Исправление базы прервано:\r") + e.message());
        return false;
    }
}

bool TfIndeks::formStoredNumbers()
{
    try {
        // Numbers that could not be formed are reported without failing the run, in the same way
        // as the mend's report.
        if (const QString report = vorn::unformedNumbersReport(vorn::putNumbersInStoredForm(BasePath)); !report.isEmpty())
            vorn::warn(report);
        return true;
    } catch (const vorn::DbfError& e) {
        vorn::warn(e.message());
        return false;
    }
}

void TfIndeks::RzButton1Click()
{
    if (!anyGroup()) {
        refuseRun(QStringLiteral("Для начала индексации баз\rнеобходимо выбрать базы,\rкоторые необходимо индексировать!"));
        return;
    }
    vorn::keepPainting();
    run(
        [this] {
            markChosenGroups();
            return runOverTables(false);
        },
        QStringLiteral("Индексация завершена!"));
}

void TfIndeks::RzButton3Click()
{
    if (!anyGroup()) {
        refuseRun(QStringLiteral("Для начала упаковки баз\rнеобходимо выбрать базы,\rкоторые необходимо упаковывать!"));
        return;
    }
    const bool packed = run([this] {
        markChosenGroups();
        return runOverTables(true);
    });
    // The group boxes are still ticked, so the index run covers the same groups as the pack. After
    // a failed pack it is not started.
    if (packed) {
        vorn::warn(QStringLiteral("После упаковки необходима индексация!\rСейчас она и будет запущена!"));
        RzButton1Click();
    }
}

void TfIndeks::RzButton2Click()
{
    leave();
}

bool TfIndeks::drive(QWidget* parent, int autoMode, const QList<TableGroup>& groups, Run run)
{
    const auto choose = [&groups](TfIndeks& window) {
        // Three entries are taken to mean all groups, so the list must not repeat one: Base, Base,
        // Address would tick Classifiers as well. An empty list ticks nothing, and the button
        // handler then refuses the run if no box was ticked before.
        if (groups.size() == 3) {
            window.RzCheckBox9->setChecked(true);
        } else {
            for (TableGroup g : groups)
                window.boxOf(g)->setChecked(true);
        }
    };
    return MaintenanceWindow::drive<TfIndeks>(parent, autoMode, choose,
                                              run == Run::Index ? &TfIndeks::RzButton1Click : &TfIndeks::RzButton3Click);
}
