#pragma once

#include "platform/ui/WorkingWindow.h"

class QCheckBox;
class QDateTime;
class QLineEdit;

namespace vorn {
class Button;
}

// "Архивация и восстановление базы данных": the current base saved into an archive file by
// the outside archiver, and a base brought back from one, after which its tables are checked,
// brought up to date and reindexed.
class TfCopy : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfCopy(QWidget* parent);

    QLineEdit* RzButtonEdit1 = nullptr; // the folder to archive into
    QLineEdit* RzEdit1 = nullptr;       // the archive's name
    QLineEdit* RzButtonEdit2 = nullptr; // the archive to restore from
    QCheckBox* RzCheckBox1 = nullptr;   // "Восстанавливать общий файл настроек Vorn_gorv.ini"
    vorn::Button* RzBitBtn2 = nullptr;  // "Архивация"
    vorn::Button* RzBitBtn3 = nullptr;  // "Восстановление"
    vorn::Button* RzBitBtn1 = nullptr;  // "Выход"

    void RzButtonEdit1ButtonClick();
    void RzButtonEdit2ButtonClick();
    void RzBitBtn2Click();
    void RzBitBtn3Click();
    void RzBitBtn1Click();

    // "Arhiv_<year>_<month>_<day>__<hour>_<minute>", month and day of two digits.
    static QString defaultArchiveName(const QDateTime& moment);

protected:
    void formShow() override;

private:
    // The program folder's archive folder, in whatever case it is spelt.
    static QString archiveFolder();
    void archive();
    void restore();

    // While the archiver runs the window's buttons still work: a second run, or leaving,
    // waits for the first to end.
    bool m_running = false;
};
