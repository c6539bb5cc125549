#include "shell/maintenance/Indeks.h"

#include "platform/dbf/DbfError.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "shell/boxes/Boxes.h"
#include "shell/context/IniSetup.h"

#include <QCheckBox>
#include <QDir>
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
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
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

TfIndeks::TfIndeks(QWidget* parent) : vorn::WorkingWindow(parent)
{
    setObjectName(QStringLiteral("fIndeks"));
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, clientSize.width(), clientSize.height());
    auto* layout = new QVBoxLayout(panel);
    layout->setSpacing(2);

    auto* heading = new QLabel(QStringLiteral("Выберите базы для индексации или упаковки"), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto box = [&](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, panel);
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
        if (i > 0 && tables[i].group != tables[i - 1].group) {
            column->addSpacing(4);
            column->addWidget(tables[i].group == TableGroup::Address ? RzCheckBox1 : RzCheckBox3);
        }
        auto* row = new QHBoxLayout;
        auto* pic = new QLabel(panel);
        pic->setFixedSize(kPictureSize, kPictureSize);
        auto* caption = new QLabel(tables[i].caption, panel);
        caption->setFont(small);
        row->addWidget(pic);
        row->addWidget(caption, 1);
        column->addLayout(row);
        m_pictures.append(pic);
        m_shown.append(Picture::None);
    }
    left->addStretch();
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);
    layout->addWidget(RzCheckBox9);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    RzBitBtn1 = new vorn::Button(QStringLiteral("RzBitBtn1"), QStringLiteral("Индексация"), panel);
    RzBitBtn3 = new vorn::Button(QStringLiteral("RzBitBtn3"), QStringLiteral("Упаковка"), panel);
    RzBitBtn2 = new vorn::Button(QStringLiteral("RzBitBtn2"), QStringLiteral("Выход"), panel);
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn3);
    buttons->addWidget(RzBitBtn2);
    layout->addLayout(buttons);

    // Setting a box's state by code runs its handler as a click does.
    connect(RzCheckBox1, &QCheckBox::toggled, this, &TfIndeks::RzCheckBox1Click);
    connect(RzCheckBox2, &QCheckBox::toggled, this, &TfIndeks::RzCheckBox2Click);
    connect(RzCheckBox3, &QCheckBox::toggled, this, &TfIndeks::RzCheckBox3Click);
    connect(RzCheckBox9, &QCheckBox::toggled, this, &TfIndeks::RzCheckBox9Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TfIndeks::RzButton1Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TfIndeks::RzButton3Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TfIndeks::RzButton2Click);
}

void TfIndeks::formShow()
{
    const vorn::IniFile programIni(vorn::pathForNew(ProgramPath, QStringLiteral("Vorn_gorv.ini")));
    BasePath = vorn::databasePathFrom(programIni, ProgramPath);
    RzCheckBox1->setFocus();
    for (int row = 0; row < m_pictures.size(); ++row)
        setPicture(row, Picture::Minus);
}

QString TfIndeks::rowPicture(int row) const
{
    return QString::fromLatin1(pictureName(int(m_shown.value(row))));
}

void TfIndeks::setPicture(int row, Picture kind)
{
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
    const bool all = RzCheckBox9->isChecked();
    RzCheckBox2->setChecked(all);
    RzCheckBox1->setChecked(all);
    RzCheckBox3->setChecked(all);
}

bool TfIndeks::anyGroup() const
{
    return RzCheckBox1->isChecked() || RzCheckBox2->isChecked() || RzCheckBox3->isChecked();
}

void TfIndeks::setIdle(bool idle)
{
    for (QWidget* w : std::initializer_list<QWidget*>{RzBitBtn1, RzBitBtn2, RzBitBtn3, RzCheckBox1, RzCheckBox2,
                                                      RzCheckBox3, RzCheckBox9})
        w->setEnabled(idle);
}

void TfIndeks::markChosenGroups()
{
    for (TableGroup g : {TableGroup::Base, TableGroup::Address, TableGroup::Classifiers})
        showGroup(g, boxOf(g)->isChecked());
}

bool TfIndeks::runOverTables(bool pack)
{
    vorn::Reorganizer reorganizer(vorn::TableCatalogue::standard(), ProgramPath, BasePath);
    reorganizer.setWaitStep(&vorn::keepPainting);
    const QList<vorn::ReorganisedTable>& tables = vorn::reorganisedTables();
    for (TableGroup group : {TableGroup::Base, TableGroup::Address, TableGroup::Classifiers}) {
        if (!boxOf(group)->isChecked())
            continue;
        for (int row = 0; row < tables.size(); ++row) {
            if (tables[row].group != group)
                continue;
            if (!pack) {
                setPicture(row, Picture::None);
                setPicture(row, Picture::Job);
            }
            try {
                const auto outcome = pack ? reorganizer.pack(tables[row]) : reorganizer.reindex(tables[row]);
                setPicture(row, Picture::None);
                setPicture(row, outcome == vorn::Reorganizer::Outcome::Done ? Picture::Yes : Picture::No);
            } catch (const vorn::DbfError& e) {
                setPicture(row, Picture::No);
                vorn::warn(QStringLiteral("%1 прервана на таблице %2:\r%3")
                               .arg(pack ? QStringLiteral("Упаковка") : QStringLiteral("Индексация"),
                                    tables[row].fileName, e.message()));
                return false;
            }
        }
    }
    return true;
}

void TfIndeks::RzButton1Click()
{
    m_completed = false;
    if (!anyGroup()) {
        vorn::warn(QStringLiteral("Для начала индексации баз\rнеобходимо выбрать базы,\rкоторые необходимо индексировать!"));
        return;
    }
    vorn::keepPainting();
    setIdle(false);
    markChosenGroups();
    m_completed = runOverTables(false);
    if (m_completed && AutoMode == 0)
        vorn::warn(QStringLiteral("Индексация завершена!"));
    setIdle(true);
}

void TfIndeks::RzButton3Click()
{
    m_completed = false;
    if (!anyGroup()) {
        vorn::warn(QStringLiteral("Для начала упаковки баз\rнеобходимо выбрать базы,\rкоторые необходимо упаковывать!"));
        return;
    }
    setIdle(false);
    markChosenGroups();
    if (runOverTables(true)) {
        vorn::warn(QStringLiteral("После упаковки необходима индексация!\rСейчас она и будет запущена!"));
        RzButton1Click();
    }
    setIdle(true);
}

void TfIndeks::RzButton2Click()
{
    leave();
}

bool TfIndeks::drive(QWidget* parent, const QString& programPath, int autoMode,
                     const QList<TableGroup>& groups, Run run)
{
    auto* window = vorn::childWindow<TfIndeks>(parent);
    window->AutoMode = autoMode;
    window->ProgramPath = programPath;
    window->show();
    if (groups.size() == 3) {
        window->RzCheckBox9->setChecked(true);
    } else {
        for (TableGroup g : groups)
            window->boxOf(g)->setChecked(true);
    }
    window->update();
    vorn::keepPainting();
    if (run == Run::Index)
        window->RzButton1Click();
    else
        window->RzButton3Click();
    const bool completed = window->m_completed;
    window->RzButton2Click();
    return completed;
}
