#pragma once

#include "platform/data/Dataset.h"
#include "foundation/kit/MaintenanceWindow.h"
#include "refbooks/KladrImport.h"
#include "refbooks/KladrSetsRun.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vorn {
class DataGrid;
class DbfDataset;
class ListActions;
class ProgressPanel;
} // namespace vorn

// "Импорт Классификатора адресов": fills the address tables of the program's KLADR folder from
// the published classifier files of a folder the user chooses, for the regions he ticks, and
// then rebuilds their index files. Started with /KLADR it also offers the maintainer's tools:
// a ready set of the tables per region, and the birthplace dictionaries' templates.
//
// The region list is the region table itself, held exclusively from the choice of a folder
// until the window goes; ticks live in its `check` field.
class TfImport_kladr : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfImport_kladr(QWidget* parent);
    ~TfImport_kladr() override;

    QComboBox* RzComboBox1 = nullptr;      // "ASCII" or "ANSI"
    QCheckBox* RzCheckBox1 = nullptr;      // "Полностью очищать Справочники КЛАДР перед загрузкой"
    QLineEdit* RzButtonEdit1 = nullptr;    // the source folder, filled only through its button
    QToolButton* RzButtonEdit1Button = nullptr;
    vorn::DbfDataset* Dbf_region = nullptr;
    vorn::DataGrid* DBGridEh1 = nullptr;
    vorn::ProgressPanel* RzPanel2 = nullptr;
    QLabel* LabelSet = nullptr; // the set "обработать всё" is writing, shown while it runs
    vorn::Button* RzBitBtn3 = nullptr; // "Пометить все"
    vorn::Button* RzBitBtn4 = nullptr; // "Разметить все"
    vorn::Button* RzBitBtn2 = nullptr; // "Загрузка"
    vorn::Button* RzBitBtn5 = nullptr; // "обработать всё", with /KLADR only
    vorn::Button* RzBitBtn6 = nullptr; // "Место рождения", with /KLADR only
    vorn::Button* RzBitBtn1 = nullptr; // "Выход"

    void RzButtonEdit1ButtonClick();
    void DBGridEh1TitleClick(int column);
    void RzBitBtn3Click();
    void RzBitBtn4Click();
    void RzBitBtn2Click();
    void RzBitBtn5Click();
    void RzBitBtn6Click();
    void RzBitBtn1Click();

protected:
    void formShow() override;
    void formClose() override;
    void idleChanged(bool idle) override;

private:
    vorn::KladrCodepage codepage() const;
    QString kladrFolder() const;
    // Opens the region table exclusively, in the order its sort marker shows; false, the user
    // told, when it is refused.
    bool openRegions();
    QString shownOrder() const;
    void orderRegionsBy(const QString& tag);
    bool chooseFolder();
    bool load();
    bool loadEveryRegionSet();
    // The sets written with the program's address tables put back as they were before; false,
    // the user told, when a set or the putting back failed.
    bool writeSetsKeepingTables(vorn::KladrSetsRun& sets);
    // What the user is told of the set that failed; empty when every set was written.
    QString writeSets(vorn::KladrSetsRun& sets);
    // False, the user told, when the set was not written.
    bool writeSet(const vorn::KladrSetsRun::Target& target);
    bool rebuildBirthplaces();
    void tickRegionsOf(const vorn::KladrRegionSet& set);
    vorn::KladrRegions tickedRegions();
    // The ticked regions into the four tables; the region list's current row is kept in
    // current. False, the user told, when a table or a source cannot be opened.
    bool loadTicked(std::optional<vorn::Dataset::Bookmark>& current);
    // The source folder still holds both files; otherwise the user is told through tell and it
    // is forgotten.
    bool sourceIsThere(void (*tell)(const QString&));

    std::unique_ptr<vorn::ListActions> m_marks;
};
