#pragma once

#include "platform/ui/WorkingWindow.h"

#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;

namespace vorn {
class Button;
}

// "Синхронизация классификаторов": refills the chosen classifier tables of the current base
// from the program's templates.
class TfSinch_klas : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfSinch_klas(QWidget* parent);

    // 1 when driven by code: the closing "done" message is left out.
    int AutoMode = 0;
    // Set by the caller: the program folder (with ETALON) and the folder of the current base.
    QString ProgramPath;
    QString DatabasePath;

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
    static bool driveAfterMigration(QWidget* parent, const QString& programPath, const QString& databasePath);

protected:
    void formShow() override;

private:
    void setIdle(bool idle);
    bool synchronise();

    bool m_completed = false; // the last run went to its end
    QFrame* m_progress = nullptr;
    QProgressBar* m_total = nullptr;
    QLabel* m_classifierText = nullptr;
    QProgressBar* m_classifier = nullptr;
};
