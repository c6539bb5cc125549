#pragma once

#include "import/ImportLog.h"
#include "import/ImportLogPrint.h"
#include "import/ImportWindow.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace vorn {
class BusyPanel;
class Button;
class DateEdit;
class DbfSource;
} // namespace vorn

// "Импорт данных из DBF-файлов": persons, or earnings for SZV-4 and SZV-6 forms, from any dBase
// file, through a mapping of its columns that the user makes on the page of the load. Each
// load reports its rows in the log, which can be printed.
class TfImport_Dbf : public vorn::ImportWindow
{
    Q_OBJECT

public:
    explicit TfImport_Dbf(QWidget* parent);
    ~TfImport_Dbf() override;

    // "Анкеты АДВ-1"
    QLineEdit* RzButtonEdit2 = nullptr;
    vorn::Button* RzButtonEdit2Button = nullptr;
    QComboBox* RzComboBoxCodePage2 = nullptr; // the code page the file is read in, one a page
    QComboBox* RzComboBox1 = nullptr; // an existing person rewritten or kept
    vorn::DateEdit* DBDateTimeEditEh2 = nullptr;
    QTabWidget* RzPageControl2 = nullptr;
    QList<QComboBox*> PersonLists; // in the order of personColumns()
    vorn::Button* RzBitBtn4 = nullptr;

    // "Заработок для СЗВ-4"
    QLineEdit* RzButtonEdit1 = nullptr;
    vorn::Button* RzButtonEdit1Button = nullptr;
    QComboBox* RzComboBoxCodePage1 = nullptr;
    QComboBox* Combo_ras_per = nullptr;
    vorn::DateEdit* DBDateTimeEditEh1 = nullptr;
    QComboBox* Combo_kat_pl = nullptr;
    QComboBox* RzComboBox3 = nullptr;
    QComboBox* RzComboBox4 = nullptr;
    QList<QComboBox*> Szv4Lists; // RzComboBox5 to RzComboBox13
    vorn::Button* RzBitBtn2 = nullptr;

    // "Заработок для СЗВ-6"
    QLineEdit* RzButtonEdit3 = nullptr;
    vorn::Button* RzButtonEdit3Button = nullptr;
    QComboBox* RzComboBoxCodePage3 = nullptr;
    QComboBox* Combo_ras_per2 = nullptr;
    QComboBox* Combo_period = nullptr;
    vorn::DateEdit* DBDateTimeEditEh3 = nullptr;
    QComboBox* Combo_kat_pl2 = nullptr;
    QComboBox* RzComboBox58 = nullptr;
    QComboBox* RzComboBox59 = nullptr;
    QList<QComboBox*> Szv6Lists; // RzComboBox60, RzComboBox61, RzComboBox63
    vorn::Button* RzBitBtn5 = nullptr;

    // "Журнал сообщений импорта"
    vorn::ImportLog Log{QStringLiteral("№ в файле")};
    vorn::ImportLogPrint LogPrint{Log, QStringLiteral("zagr_pfr.fr3")};

    void RzButtonEdit1ButtonClick();
    void RzButtonEdit2ButtonClick();
    void RzButtonEdit3ButtonClick();
    void Combo_ras_per2Change();
    void RzBitBtn4Click();
    void RzBitBtn2Click(); // SZV-4 earnings
    void RzBitBtn5Click(); // SZV-6 earnings

protected:
    void formShow() override;

private:
    struct FileBox {
        QLineEdit* edit;
        vorn::Button* button;
        QComboBox* codePage;
    };

    // The file box RzButtonEditN with its button and its code page list RzComboBoxCodePageN.
    FileBox placeFileBox(QWidget* page, int number, int y);
    void placePersonPage(QWidget* page);
    void placeSzv4Page(QWidget* page);
    void placeSzv6Page(QWidget* page);
    void fillYears();
    void fillCategories();
    // S1: the file chosen for a page, its field names offered in every list of the page and
    // the code page its texts seem to be in shown.
    void chooseSource(const FileBox& box, const QString& title, const QList<QComboBox*>& lists);
    // A check of a load: false, told and its control focused on the load's page, when it fails.
    bool check(bool passes, const QString& message, QWidget* page, QWidget* focus);
    // S3: the file of the page opened in its chosen code page (or its refusal told), the window
    // busy with the log in front while `load` runs, then idle again before the messages `load`
    // gives are told.
    void runLoad(const FileBox& box, const std::function<QStringList(vorn::DbfSource&)>& load);
    // The source field a mapping list names; empty when it is not mapped.
    static QString mappedField(const QComboBox* list);
    // The common checks of the two earnings pages after their own first ones: the category,
    // the two choices and the person's and the sum's columns.
    bool checkEarnings(QWidget* page, QComboBox* category, QComboBox* existing, QComboBox* service,
                       QComboBox* snils, QComboBox* tabnum, QComboBox* sum);

    FileBox m_personFile{};
    FileBox m_szv4File{};
    FileBox m_szv6File{};
};
