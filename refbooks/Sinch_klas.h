#pragma once

#include "foundation/kit/MaintenanceWindow.h"

#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;

// "Синхронизация классификаторов": refills the chosen classifier tables of the current base
// from the program's templates.
class TfSinch_klas : public vorn::MaintenanceWindow
{
    Q_OBJECT

public:
    explicit TfSinch_klas(QWidget* parent);

    // RzCheckBox1 … RzCheckBox14 in the order of the classifiers.
    QList<QCheckBox*> RzCheckBoxes;
    QCheckBox* RzCheckBox = nullptr; // "Синхронизировать ВСЕ классификаторы"
    vorn::Button* RzBitBtn2 = nullptr; // "Синхронизация"
    vorn::Button* RzBitBtn1 = nullptr; // "Выход"

    void RzCheckBoxClick();
    void RzBitBtn2Click();
    void RzBitBtn1Click();

    // What the structure migration does after it rebuilt tables: classifiers 1 to 12
    // synchronised without the closing message, then the window left. False when a
    // classifier failed (the user has been told which).
    static bool driveAfterMigration(QWidget* parent);

protected:
    void formShow() override;
    void idleChanged(bool idle) override;

private:
    bool synchronise();

    QFrame* m_progress = nullptr;
    QProgressBar* m_total = nullptr;
    QLabel* m_classifierText = nullptr;
    QProgressBar* m_classifier = nullptr;
};
