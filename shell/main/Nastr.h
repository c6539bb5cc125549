#pragma once

#include "platform/ui/WorkingWindow.h"

#include <QList>

class QCheckBox;
class QLineEdit;

// "Настройки программы": the user's options in [Memory] of the program INI.
class TfNastr : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfNastr(QWidget* parent);

    QLineEdit* RzButtonEdit1 = nullptr;

    void RzButtonEdit1ButtonClick();
    void RzBitBtn2Click(); // "Сохранить"
    void RzBitBtn1Click(); // "Выход"

    // A folder holds the fund's checker when the packet check can run it there: the program
    // CheckXML.exe, or the library CPSNXML.dll together with CPSNXML.exe.
    static bool isCheckerFolder(const QString& folder);

protected:
    void formShow() override;

private:
    struct Option {
        QString key;
        bool defaultValue;
        QCheckBox* box;
    };
    QList<Option> m_options;
};
