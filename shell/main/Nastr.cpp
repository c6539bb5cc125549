#include "shell/main/Nastr.h"

#include "export2010/Checker.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialogs.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

const QString kMemory = QStringLiteral("Memory");

struct OptionDescription {
    const char* key;
    const char* component;
    const char* caption;
    bool defaultValue;
};

// In the order they are written.
const OptionDescription kOptions[] = {
    {.key = "Abbreviatura", .component = "Save_abbr_doc",
     .caption = "При сохранении адресов в документах вносить аббревиатуру Д., КОРП., КВ.", .defaultValue = true},
    {.key = "Rekviz_Abbreviatura", .component = "Save_abbr_rekwiz",
     .caption = "При сохранении адресов в реквизитах вносить аббревиатуру Д., КОРП., КВ.", .defaultValue = true},
    {.key = "Szv_dolgn", .component = "Save_szv_dolgn",
     .caption = "Выводить должности в печатных формах СЗВ", .defaultValue = true},
    {.key = "Rasch_vznos", .component = "Save_rasch_vznos",
     .caption = "Автоматический расчет страховых взносов", .defaultValue = true},
    {.key = "Adv11_round", .component = "Save_adv11",
     .caption = "Округление сводной ведомости АДВ-11", .defaultValue = true},
    {.key = "Is_Exit", .component = "Is_Exit",
     .caption = "Выдавать запрос при выходе из программы", .defaultValue = true},
    {.key = "Is_DocExit", .component = "Is_DocExit",
     .caption = "Выдавать запрос при выходе из ввода документа", .defaultValue = true},
    {.key = "Adv62_first", .component = "Save_adv62",
     .caption = "АДВ-6-2 первая в формируемых пачках", .defaultValue = false},
    {.key = "Nom_pach", .component = "Save_nom_pach",
     .caption = "Запоминать и использовать последний номер записываемых пачек", .defaultValue = true},
    {.key = "Szv62p", .component = "Save_Szv62p",
     .caption = "В формах СЗВ-6-2 подписи на каждой странице", .defaultValue = true},
};

vorn::IniFile& programIni()
{
    return vorn::programContext().programIni();
}

} // namespace

TfNastr::TfNastr(QWidget* parent)
    : vorn::WorkingWindow(parent)
{
    setObjectName(QStringLiteral("fNastr"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(0, 0, clientSize.width(), clientSize.height());

    auto* title = new QLabel(QStringLiteral("Настройки программы"), panel);
    title->setObjectName(QStringLiteral("RzLabel1"));
    title->setStyleSheet(QStringLiteral("color: navy; font-weight: bold; font-size: 12pt;"));
    title->setGeometry(16, 12, 500, 28);

    auto* checkerCaption = new QLabel(
        QStringLiteral("Местоположение программы проверки XML-файлов (CheckXML.exe)"), panel);
    checkerCaption->setObjectName(QStringLiteral("RzLabel2"));
    checkerCaption->setGeometry(16, 52, 600, 20);

    RzButtonEdit1 = new QLineEdit(panel);
    RzButtonEdit1->setObjectName(QStringLiteral("RzButtonEdit1"));
    RzButtonEdit1->setGeometry(16, 74, 600, 24);
    QAction* folderButton = RzButtonEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                                     QLineEdit::TrailingPosition);
    folderButton->setObjectName(QStringLiteral("RzButtonEdit1Button"));
    connect(folderButton, &QAction::triggered, this, &TfNastr::RzButtonEdit1ButtonClick);

    int top = 116;
    for (const OptionDescription& option : kOptions) {
        auto* box = new QCheckBox(QString::fromUtf8(option.caption), panel);
        box->setObjectName(QString::fromLatin1(option.component));
        box->setGeometry(16, top, 700, 24);
        top += 30;
        m_options.append({QString::fromLatin1(option.key), option.defaultValue, box});
    }

    auto* save = new vorn::Button(QStringLiteral("RzBitBtn2"), QStringLiteral("Сохранить"), panel);
    save->setGeometry(560, 460, 110, 32);
    connect(save, &QPushButton::clicked, this, &TfNastr::RzBitBtn2Click);
    auto* exit = new vorn::Button(QStringLiteral("RzBitBtn1"), QStringLiteral("Выход"), panel);
    exit->setGeometry(680, 460, 110, 32);
    connect(exit, &QPushButton::clicked, this, &TfNastr::RzBitBtn1Click);
}

void TfNastr::formShow()
{
    RzButtonEdit1->setText(programIni().readString(kMemory, QStringLiteral("CheckXML"), QString()));
    for (const Option& option : m_options)
        option.box->setChecked(programIni().readBool(kMemory, option.key, option.defaultValue));
    RzButtonEdit1->setFocus();
}

bool TfNastr::isCheckerFolder(const QString& folder)
{
    return vorn::CheckerFolder(folder).isComplete();
}

void TfNastr::RzButtonEdit1ButtonClick()
{
    const QString folder = vorn::fileDialogs().chooseFolder(this, QStringLiteral("Выберите каталог программы CheckXML"),
                                                            RzButtonEdit1->text());
    if (!folder.isEmpty())
        RzButtonEdit1->setText(folder);
}

void TfNastr::RzBitBtn2Click()
{
    const QString folder = RzButtonEdit1->text();
    if (!folder.isEmpty() && !isCheckerFolder(folder)) {
        vorn::warn(QStringLiteral("В указанном каталоге нет программы\rпроверки XML-файлов CHECKXML.EXE!"));
        RzButtonEdit1->setFocus();
        return;
    }
    bool written = programIni().writeString(kMemory, QStringLiteral("CheckXML"), folder);
    for (const Option& option : m_options)
        written = written && programIni().writeBool(kMemory, option.key, option.box->isChecked());
    if (!written) {
        vorn::warn(QStringLiteral("Не удалось сохранить настройки:\r") + programIni().errorString());
        return;
    }
    leave();
}

void TfNastr::RzBitBtn1Click()
{
    leave();
}
