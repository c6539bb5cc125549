#pragma once

#include "foundation/kit/MaintenanceWindow.h"
#include "foundation/tables/Reorganizer.h"

#include <QList>

class QCheckBox;
class QLabel;

// "Реорганизация базы": rebuilds the index files of the chosen groups of tables and packs them,
// in the folder of the current base and the program's address folder; the index run of the
// base group then mends what an interrupted write left and tells the user what it mended, and
// puts the insurance numbers of the person list in their stored form.
class TfIndeks : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfIndeks(QWidget* parent);

    QCheckBox* RzCheckBox2 = nullptr; // "Информационная база данных"
    QCheckBox* RzCheckBox1 = nullptr; // "Классификатор адресов"
    QCheckBox* RzCheckBox3 = nullptr; // "Классификаторы"
    QCheckBox* RzCheckBox9 = nullptr; // all three groups
    vorn::Button* RzBitBtn1 = nullptr; // "Индексация"
    vorn::Button* RzBitBtn3 = nullptr; // "Упаковка"
    vorn::Button* RzBitBtn2 = nullptr; // "Выход"

    void RzCheckBox1Click();
    void RzCheckBox2Click();
    void RzCheckBox3Click();
    void RzCheckBox9Click();
    void RzButton1Click(); // index run
    void RzButton3Click(); // pack run, then the index run
    void RzButton2Click(); // leave

    // The picture a row shows: "Im_minus", "Im_plus", "Im_job", "Im_yes", "Im_no" or "" (cleared).
    QString rowPicture(int row) const;

    // Drives the window by code: shown with the groups ticked, one run, then left. False
    // when the run ended at an error (the user has been told which table).
    enum class Run { Index, Pack };
    static bool drive(QWidget* parent, int autoMode, const QList<vorn::TableGroup>& groups, Run run);

protected:
    void formShow() override;

private:
    enum class Picture { None, Minus, Plus, Job, Yes, No };

    QCheckBox* boxOf(vorn::TableGroup group) const;
    void showGroup(vorn::TableGroup group, bool chosen);
    void setPicture(int row, Picture picture);
    bool anyGroup() const;
    void markChosenGroups();
    // False when a table failed; the user has been told which.
    bool runOverTables(bool pack);
    // False when the mend failed; the user has been told why.
    bool mendBase();
    // False when the list could not be written; the user has been told why.
    bool formStoredNumbers();

    QString BasePath;
    QList<QLabel*> m_pictures;
    QList<Picture> m_shown;
};
