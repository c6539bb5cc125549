#pragma once

// The older program's import window over a fresh base that holds the persons of the forms,
// with the program's folder beside it, driven tab by tab as a user would.

#include "import/ImportLog.h"
#include "import/Import_Tarbel.h"

#include "foundation/boxes/Boxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "tests/import/BaseRows.h"
#include "tests/import/ImportFixture.h"
#include "tests/import/TarbelFormFolders.h"
#include "tests/support/shell/TestBase.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <optional>

namespace vorn::test {

// The controls of a form tab by name.
struct FormTab {
    int page = 0;
    QString folder;
    QString dismissed;
    QString details;
    QString load;
};
inline const FormTab kSzv1Tab{1, QStringLiteral("RzButtonEdit4"), QStringLiteral("RzCheckBox7"),
                              QStringLiteral("RzCheckBox8"), QStringLiteral("RzBitBtn8")};
inline const FormTab kSzv3Tab{2, QStringLiteral("RzButtonEdit3"), QStringLiteral("RzCheckBox5"),
                              QStringLiteral("RzCheckBox6"), QStringLiteral("RzBitBtn6")};
inline const FormTab kSzv4Tab{3, QStringLiteral("RzButtonEdit2"), QStringLiteral("RzCheckBox3"),
                              QStringLiteral("RzCheckBox4"), QStringLiteral("RzBitBtn4")};

// A person of the base as the person load stores it: names trimmed and upper-cased.
struct BasePerson {
    qint64 num = 0;
    QString family;
    QString name;
    QString father;
};

// The worker of the older program behind a person, its names as typed there.
inline tarbel::Worker workerOf(qint64 tab, const QString& fio1, const QString& fio2, const QString& fio3)
{
    tarbel::Worker w;
    w.tab = tab;
    w.fio1 = fio1;
    w.fio2 = fio2;
    w.fio3 = fio3;
    return w;
}

// A log line of the window: the message, then the employee's names as the worker's record gives them.
inline QString said(const QString& message, const QString& names)
{
    return message + u'|' + names;
}

// The line of a line number read outside 1 to 30: what was read, and the free number it took
// (none: not loaded, all thirty held).
inline QString renumbered(const QString& message, qint64 read, std::optional<int> given)
{
    const QString said = message + u' ' + QString::number(read);
    return given ? said + QStringLiteral(", взят свободный номер ") + QString::number(*given)
                 : said + QStringLiteral(", свободных номеров с 1 по 30 нет, данные не загружены");
}

using Fields = QList<std::pair<QString, QString>>;
inline void expectFields(const Record& row, const Fields& expected)
{
    for (const auto& [field, value] : expected)
        EXPECT_EQ(row.value(field), value) << field.toStdString();
}

inline QString endedWith(int forms)
{
    return QStringLiteral("Импорт окончен!\rЗагружено форм: ") + QString::number(forms);
}

class TarbelFormWindowTest : public testing::BaseFixture {
protected:
    void SetUp() override { window = ui.open<TfImport_Tarbel>(); }

    void TearDown() override
    {
        if (TfImport_Tarbel* open = openWindow<TfImport_Tarbel>())
            open->leave();
        testing::UiHarness::settle();
    }

    QString folder() const { return QDir(ui.programDir()).filePath(QStringLiteral("ZARPLATA")); }
    void write(const tarbel::FormFolder& f, const QStringList& skip = {}) const
    {
        tarbel::writeFormFolder(folder(), f, skip);
    }

    void persons(const QList<BasePerson>& people) const
    {
        QList<QVariantList> rows;
        for (const BasePerson& p : people)
            rows << QVariantList{p.num, p.family, p.name, p.father};
        base.fill(QStringLiteral("spisok.dbf"), {QStringLiteral("num"), QStringLiteral("family"),
                                                QStringLiteral("name"), QStringLiteral("father")},
                  rows);
    }

    // A worker of the older program, "<family> Иван Ильич", who stands in the base as person
    // 100 + tab with the names upper-cased.
    void employ(tarbel::FormFolder& f, qint64 tab, const QString& family) const
    {
        f.staff.workers << workerOf(tab, family, QStringLiteral("Иван"), QStringLiteral("Ильич"));
        persons({{100 + tab, family.toUpper(), QStringLiteral("ИВАН"), QStringLiteral("ИЛЬИЧ")}});
    }

    // The form counters of num.dbf before the first load.
    void counters(qint64 szv1, qint64 szv3, qint64 szv4) const
    {
        refill(base, QStringLiteral("num.dbf"),
               {QStringLiteral("num_szv1"), QStringLiteral("num_szv3"), QStringLiteral("num_szv4")},
               {{szv1, szv3, szv4}});
    }
    QString counter(const QString& kind) const { return rows(QStringLiteral("num.dbf")).value(0).value(kind); }

    // A load of forms with service periods whose files go missing one by one, in the order
    // they are checked: the forms file (`stem`), SZW1S, SZW1L, WORKER and DOLGN. Each case
    // leaves out that file and those after it; `part` is the missing file as told.
    struct MissingFile {
        QStringList skip;
        QString part;
    };
    static QList<MissingFile> missingPeriodFormFiles(const QString& stem)
    {
        const QStringList stems = {stem, QStringLiteral("SZW1S"), QStringLiteral("SZW1L"), QStringLiteral("WORKER"),
                                   QStringLiteral("DOLGN")};
        QList<MissingFile> cases;
        for (qsizetype i = 0; i < stems.size(); ++i)
            cases << MissingFile{stems.mid(i), QStringLiteral("/DB_VORN/") + stems[i] + QStringLiteral(".DAT")};
        return cases;
    }

    // Ticks or clears a box of the tab by clicking it.
    void setBox(const FormTab& tab, const QString& box, bool ticked) const
    {
        window->RzPageControl1->setCurrentIndex(tab.page);
        if (testing::UiHarness::control<QCheckBox>(window, box)->isChecked() != ticked)
            testing::UiHarness::click(window, box);
    }

    // Types the folder into the tab's edit and clicks its load button, answering the one box
    // the load ends with; the box's text.
    QString load(const FormTab& tab, const QString& typed = {})
    {
        window->RzPageControl1->setCurrentIndex(tab.page);
        testing::UiHarness::setText(window, tab.folder, typed.isEmpty() ? folder() : typed);
        ui.boxes().forgetShown();
        ui.boxes().push(box::accept);
        testing::UiHarness::click(window, tab.load);
        EXPECT_EQ(ui.boxes().shown().size(), 1);
        EXPECT_TRUE(idle());
        return ui.boxes().lastText();
    }

    bool idle() const
    {
        return !window->RzPanel2->isVisible() && window->RzPageControl1->isEnabled() && window->RzBitBtn1->isEnabled();
    }

    // The lines of the tab's last load, each "message|surname name patronymic".
    QStringList logOf(const FormTab& tab) const { return window->Tabs[tab.page]->log->lines(); }

    QList<Record> rows(const QString& table) const { return records(base.databasePath(), table); }
    QStringList column(const QString& table, const QString& field) const { return base.column(table, field); }
    // The rows of a table whose field holds the value.
    QList<Record> rowsWhere(const QString& table, const QString& field, const QString& value) const
    {
        QList<Record> found;
        for (const Record& row : rows(table)) {
            if (row.value(field) == value)
                found << row;
        }
        return found;
    }

    // The bytes of tables of the base and of its INI: what a stopped load must leave as it was.
    QByteArray state(const QStringList& tables) const
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& name : tables + QStringList{QStringLiteral("Vorn.ini")}) {
            QFile file(QDir(base.databasePath()).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            hash.addData(file.readAll());
        }
        return hash.result();
    }

    TfImport_Tarbel* window = nullptr;
};

} // namespace vorn::test
