#include "refbooks/Import_Kladr.h"

#include "platform/data/DbfDataset.h"
#include "platform/files/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ErrorMessage.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/ui/Panels.h"
#include "refbooks/BirthplaceDictionaries.h"
#include "refbooks/KladrImport.h"
#include "refbooks/KladrRegionSets.h"
#include "refbooks/KladrSetsRun.h"
#include "refbooks/SavedAddressTables.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/ListActions.h"
#include "foundation/kit/MaintenanceWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <optional>

using namespace Qt::StringLiterals;
using vorn::DbfError;

namespace {

const QString kNoKladr = u"В данном каталоге нет КЛАДР!"_s;
const QString kLoaded = u"Загрузка завершена!"_s;
const QString kTablesBusy = u"Cо справочником КЛАДР работают другие специалисты!\rОбновление невозможно!"_s;

// The message of a table that could not be opened for the load.
QString refusalOf(const DbfError& e)
{
    return e.kind() == DbfError::Kind::Locked ? kTablesBusy : e.message();
}

} // namespace

TfImport_kladr::TfImport_kladr(QWidget* parent)
    : vorn::MaintenanceWindow(parent, u"fImport_kladr"_s, u"Импорт Классификатора адресов"_s),
      Dbf_region(new vorn::DbfDataset(this))
{
    QFrame* area = panel();
    const QFont bold = boldFont();
    Dbf_region->setObjectName(u"Dbf_region"_s);

    auto* step1 = new QGridLayout;
    auto* number1 = new QLabel(u"1."_s, area);
    number1->setFont(bold);
    step1->addWidget(number1, 0, 0);
    step1->addWidget(new QLabel(u"Кодировка файлов КЛАДР:"_s, area), 0, 1);
    RzComboBox1 = new QComboBox(area);
    RzComboBox1->setObjectName(u"RzComboBox1"_s);
    RzComboBox1->addItems({u"ASCII"_s, u"ANSI"_s});
    step1->addWidget(RzComboBox1, 0, 2);
    RzCheckBox1 = new QCheckBox(u"Полностью очищать Справочники КЛАДР перед загрузкой"_s, area);
    RzCheckBox1->setObjectName(u"RzCheckBox1"_s);
    step1->addWidget(RzCheckBox1, 1, 1, 1, 3);
    step1->addWidget(new QLabel(u"Выберите месторасположение файлов Базы данных адресов КЛАДР:"_s, area), 2, 1, 1, 3);
    RzButtonEdit1 = new QLineEdit(area);
    RzButtonEdit1->setObjectName(u"RzButtonEdit1"_s);
    RzButtonEdit1->setReadOnly(true);
    RzButtonEdit1Button = new QToolButton(area);
    RzButtonEdit1Button->setObjectName(u"RzButtonEdit1Button"_s);
    RzButtonEdit1Button->setText(u"..."_s);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(0);
    folderRow->addWidget(RzButtonEdit1, 1);
    folderRow->addWidget(RzButtonEdit1Button);
    step1->addLayout(folderRow, 3, 1, 1, 3);
    step1->setColumnStretch(3, 1);
    content()->addLayout(step1);

    auto* step2 = new QHBoxLayout;
    auto* number2 = new QLabel(u"2."_s, area);
    number2->setFont(bold);
    step2->addWidget(number2);
    step2->addWidget(new QLabel(u"Выбрите один или несколько регионов для загрузки"_s, area), 1);
    content()->addLayout(step2);
    DBGridEh1 = new vorn::DataGrid(u"DBGridEh1"_s, area);
    DBGridEh1->setColumns({vorn::GridColumn::checkBoxColumn(u"CHECK"_s, u" "_s, 22),
                           vorn::GridColumn(u"NAME"_s, u"Наименование региона"_s, 400),
                           vorn::GridColumn::computedColumn(u"CODE"_s, u"Код ПФР"_s, 60, [](const vorn::Dataset& row) {
                               return row.asString(u"code"_s).left(2); // the region's number
                           })});
    DBGridEh1->setDataset(Dbf_region);
    content()->addWidget(DBGridEh1, 1);
    LabelSet = new QLabel(area);
    LabelSet->setObjectName(u"LabelSet"_s);
    LabelSet->hide();
    content()->addWidget(LabelSet);

    RzPanel2 = new vorn::ProgressPanel(u"RzPanel2"_s, area);
    RzPanel2->hide();

    RzBitBtn3 = addButton(u"RzBitBtn3"_s, u"Пометить все"_s, [this] { RzBitBtn3Click(); });
    RzBitBtn4 = addButton(u"RzBitBtn4"_s, u"Разметить все"_s, [this] { RzBitBtn4Click(); });
    RzBitBtn2 = addButton(u"RzBitBtn2"_s, u"Загрузка"_s, [this] { RzBitBtn2Click(); });
    RzBitBtn5 = addButton(u"RzBitBtn5"_s, u"обработать всё"_s, [this] { RzBitBtn5Click(); });
    RzBitBtn6 = addButton(u"RzBitBtn6"_s, u"Место рождения"_s, [this] { RzBitBtn6Click(); });
    RzBitBtn1 = addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });

    vorn::connectHandler(RzButtonEdit1Button, &QToolButton::clicked, this, &TfImport_kladr::RzButtonEdit1ButtonClick);
    connect(DBGridEh1, &vorn::DataGrid::titleClicked, this,
            [this](int column) { vorn::runGuarded(this, [&] { DBGridEh1TitleClick(column); }); });
    m_marks = std::make_unique<vorn::ListActions>(*DBGridEh1, *new vorn::BusyPanel(u"RzPanel3"_s, area));
}

TfImport_kladr::~TfImport_kladr() = default;

void TfImport_kladr::formShow()
{
    RzPanel2->hide();
    const bool maintainer = vorn::programContext().kladrMode();
    RzBitBtn5->setVisible(maintainer);
    RzBitBtn6->setVisible(maintainer);
    DBGridEh1->setSortMarker(DBGridEh1->columnOf(u"NAME"_s));
}

void TfImport_kladr::formClose()
{
    Dbf_region->close();
}

void TfImport_kladr::idleChanged(bool idle)
{
    for (QWidget* control : {static_cast<QWidget*>(RzComboBox1), static_cast<QWidget*>(RzButtonEdit1),
                             static_cast<QWidget*>(DBGridEh1)})
        control->setEnabled(idle);
    if (idle)
        RzPanel2->finish();
}

vorn::KladrCodepage TfImport_kladr::codepage() const
{
    return RzComboBox1->currentText() == u"ANSI"_s ? vorn::KladrCodepage::Ansi : vorn::KladrCodepage::Ascii;
}

QString TfImport_kladr::kladrFolder() const
{
    return vorn::programContext().kladrPath();
}

bool TfImport_kladr::openRegions()
{
    if (Dbf_region->isOpen())
        return true;
    try {
        Dbf_region->open(kladrFolder(), u"region.dbf"_s, vorn::DbfTable::Access::Exclusive);
    } catch (const vorn::DatasetError& e) {
        vorn::warn(e.kind() == vorn::DatasetError::Kind::Locked ? kTablesBusy : e.message());
        return false;
    }
    Dbf_region->setIndexName(shownOrder());
    return true;
}

QString TfImport_kladr::shownOrder() const
{
    return DBGridEh1->gridHeader()->sortMarkerSection() == DBGridEh1->columnOf(u"CODE"_s) ? u"code"_s : u"name"_s;
}

void TfImport_kladr::orderRegionsBy(const QString& tag)
{
    Dbf_region->setIndexName(tag);
    DBGridEh1->setSortMarker(DBGridEh1->columnOf(tag));
}

void TfImport_kladr::DBGridEh1TitleClick(int column)
{
    if (!Dbf_region->isOpen())
        return;
    if (column == DBGridEh1->columnOf(u"NAME"_s))
        orderRegionsBy(u"name"_s);
    else if (column == DBGridEh1->columnOf(u"CODE"_s))
        orderRegionsBy(u"code"_s);
}

bool TfImport_kladr::sourceIsThere(void (*tell)(const QString&))
{
    if (vorn::KladrImport::hasSources(RzButtonEdit1->text()))
        return true;
    tell(kNoKladr);
    RzButtonEdit1->clear();
    return false;
}

void TfImport_kladr::RzButtonEdit1ButtonClick()
{
    vorn::keepPainting();
    run([this] { return chooseFolder(); });
}

bool TfImport_kladr::chooseFolder()
{
    const QString folder = vorn::fileDialogs().chooseFolder(this, u"Выберите каталог с КЛАДР"_s, RzButtonEdit1->text());
    if (folder.isEmpty())
        return false;
    RzButtonEdit1->setText(folder);
    if (!sourceIsThere(vorn::warn) || !openRegions())
        return false;
    // The source is opened before the region list is emptied: an unreadable one leaves it.
    std::optional<vorn::KladrImport> source;
    try {
        source.emplace(folder, codepage());
    } catch (const DbfError& e) {
        vorn::warn(e.message());
        return false;
    }
    RzPanel2->start(u"Импорт классификатора областей"_s, int(source->placeRecords()));
    {
        const vorn::GridFreeze frozen(*DBGridEh1);
        source->loadRegions(Dbf_region->table(), [this] { RzPanel2->step(); });
    }
    orderRegionsBy(u"name"_s);
    Dbf_region->first();
    return true;
}

void TfImport_kladr::RzBitBtn3Click()
{
    if (Dbf_region->isOpen())
        m_marks->markAll();
}

void TfImport_kladr::RzBitBtn4Click()
{
    if (Dbf_region->isOpen())
        m_marks->clearMarks();
}

void TfImport_kladr::RzBitBtn2Click()
{
    vorn::keepPainting();
    run([this] { return load(); }, kLoaded);
}

bool TfImport_kladr::load()
{
    if (!sourceIsThere(vorn::warn))
        return false;
    std::optional<vorn::Dataset::Bookmark> current;
    if (!loadTicked(current))
        return false;
    Dbf_region->close();
    vorn::warn(u"Необходима индексация классификатора адресов.\rСейчас она будет запущена автоматически."_s);
    vorn::reorganiseFor(this, {vorn::TableGroup::Address}, vorn::Reorganisation::Index);
    if (current && openRegions())
        Dbf_region->gotoBookmark(*current);
    return true;
}

bool TfImport_kladr::loadTicked(std::optional<vorn::Dataset::Bookmark>& current)
{
    std::optional<vorn::KladrTargets> targets;
    try {
        targets.emplace(kladrFolder());
    } catch (const DbfError& e) {
        vorn::warn(refusalOf(e));
        return false;
    }
    // Nothing is emptied before both sources are known to be readable.
    std::optional<vorn::KladrImport> source;
    try {
        source.emplace(RzButtonEdit1->text(), codepage());
    } catch (const DbfError& e) {
        vorn::warn(e.message());
        return false;
    }
    if (RzCheckBox1->isChecked()) {
        const std::pair<vorn::DbfTable*, QString> clearing[] = {
            {&targets->rayon, u"Очистка классификатора районов"_s},
            {&targets->gorod, u"Очистка классификатора городов"_s},
            {&targets->punkt, u"Очистка классификатора нас.пунктов"_s},
            {&targets->street, u"Очистка классификатора улиц"_s}};
        for (const auto& [table, caption] : clearing) {
            RzPanel2->start(caption, 1);
            table->zap();
            RzPanel2->step();
        }
    }

    if (Dbf_region->isOpen())
        current = Dbf_region->bookmark();
    const vorn::KladrRegions regions = tickedRegions();

    const auto step = [this] { RzPanel2->step(); };
    RzPanel2->start(u"Импорт классификатора районов, городов, нас.пунктов"_s, int(source->placeRecords()));
    source->loadPlaces(regions, *targets, step);
    RzPanel2->start(u"Импорт улиц"_s, int(source->streetRecords()));
    source->loadStreets(regions, targets->street, step);
    RzPanel2->finish();
    return true;
}

vorn::KladrRegions TfImport_kladr::tickedRegions()
{
    vorn::KladrRegions regions;
    if (!Dbf_region->isOpen())
        return regions;
    const vorn::GridFreeze frozen(*DBGridEh1);
    const vorn::Dataset::Bookmark current = Dbf_region->bookmark();
    for (Dbf_region->first(); !Dbf_region->eof(); Dbf_region->next())
        if (Dbf_region->asBool(u"check"_s))
            regions.insert(Dbf_region->asString(u"code"_s).left(2).toLatin1());
    Dbf_region->gotoBookmark(current);
    return regions;
}

void TfImport_kladr::tickRegionsOf(const vorn::KladrRegionSet& set)
{
    if (!Dbf_region->isOpen())
        return;
    const vorn::GridFreeze frozen(*DBGridEh1);
    for (Dbf_region->first(); !Dbf_region->eof(); Dbf_region->next()) {
        Dbf_region->edit();
        Dbf_region->setValue(u"check"_s, vorn::regionSetTakes(set, Dbf_region->asString(u"code"_s).left(2)));
        Dbf_region->post();
    }
    Dbf_region->first();
}

void TfImport_kladr::RzBitBtn5Click()
{
    vorn::keepPainting();
    run([this] { return loadEveryRegionSet(); });
}

bool TfImport_kladr::loadEveryRegionSet()
{
    if (!sourceIsThere(vorn::showPlainMessage))
        return false;
    RzCheckBox1->setChecked(true);
    vorn::KladrSetsRun sets(vorn::programContext().programPath());
    if (!sets.targets().isEmpty() && !writeSetsKeepingTables(sets))
        return false;
    // A missing folder does not stop the others; the user learns of all of them at the end.
    if (const QString missing = sets.missingMessage(); !missing.isEmpty())
        vorn::showPlainMessage(missing);
    if (!sets.wroteAny())
        return false;
    vorn::showPlainMessage(u"Обработка завершена!"_s);
    return true;
}

bool TfImport_kladr::writeSetsKeepingTables(vorn::KladrSetsRun& sets)
{
    // Each set is loaded into the program's tables, so they are saved whole, the region list too.
    Dbf_region->close();
    std::optional<vorn::SavedAddressTables> saved;
    try {
        saved.emplace(kladrFolder(), vorn::addressTablesScratch(vorn::programContext().programPath()));
    } catch (const DbfError& e) {
        vorn::warn(e.message());
        openRegions();
        return false;
    }
    const QString failure = writeSets(sets);
    Dbf_region->close();
    QString notRestored;
    try {
        saved->restore();
    } catch (const DbfError& e) {
        notRestored = e.message();
    }
    openRegions();
    for (const QString& message : {failure, notRestored})
        if (!message.isEmpty())
            vorn::warn(message);
    return failure.isEmpty() && notRestored.isEmpty();
}

QString TfImport_kladr::writeSets(vorn::KladrSetsRun& sets)
{
    LabelSet->show();
    const auto hide = qScopeGuard([this] { LabelSet->hide(); });
    for (qsizetype i = 0; i < sets.targets().size(); ++i) {
        const vorn::KladrSetsRun::Target& target = sets.targets().at(i);
        LabelSet->setText(sets.progressText(i));
        vorn::keepPainting();
        QString reason;
        try {
            if (writeSet(target)) {
                sets.written(target);
                continue;
            }
        } catch (const std::exception& e) {
            reason = vorn::messageOf(e);
        }
        return sets.failureMessage(target, reason);
    }
    return {};
}

bool TfImport_kladr::writeSet(const vorn::KladrSetsRun::Target& target)
{
    // Without the region list the set could not be ticked.
    if (!openRegions())
        return false;
    tickRegionsOf(target.set);
    if (!load())
        return false;
    vorn::warn(kLoaded);
    Dbf_region->close();
    vorn::copyAddressTables(kladrFolder(), target.folder);
    return true;
}

void TfImport_kladr::RzBitBtn6Click()
{
    vorn::keepPainting();
    run([this] { return rebuildBirthplaces(); });
}

bool TfImport_kladr::rebuildBirthplaces()
{
    if (!sourceIsThere(vorn::showPlainMessage))
        return false;
    const vorn::KladrRegions regions = tickedRegions();
    // The templates are emptied before they are filled: without a region they would stay without places.
    if (regions.isEmpty()) {
        vorn::warn(u"Не выбран ни один регион"_s);
        return false;
    }
    try {
        // The source is opened first: an unreadable one leaves the templates as they were.
        vorn::KladrImport source(RzButtonEdit1->text(), codepage());
        vorn::BirthplaceDictionaries dictionaries(vorn::pathForNew(vorn::programContext().programPath(), u"ETALON"_s));
        RzPanel2->start(u"Импорт классификатора районов, городов, нас.пунктов"_s, int(source.placeRecords()));
        dictionaries.fill(source, regions, [this] { RzPanel2->step(); });
    } catch (const DbfError& e) {
        vorn::warn(refusalOf(e));
        return false;
    }
    RzPanel2->finish();
    vorn::warn(kLoaded);
    return true;
}

void TfImport_kladr::RzBitBtn1Click()
{
    leave();
}
