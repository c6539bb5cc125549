#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "shell/tables/TableCatalogue.h"
#include "shell/testing/TestBase.h"
#include "refbooks/ClassifierSync.h"
#include "platform/ui/Button.h"
#include "refbooks/Sinch_klas.h"
#include "shell/boxes/Boxes.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace vorn::test {
namespace {

class ClassifierSyncTest : public vorn::testing::BaseFixture
{
protected:
    QString basePath() const { return base.databasePath(); }
    QString etalonPath() const { return base.etalonPath(); }

    static const Classifier& classifierOf(const QString& caption)
    {
        for (const Classifier& c : classifiers())
            if (c.caption == caption)
                return c;
        throw std::runtime_error("no such classifier");
    }

    void addRow(const QString& table, const QList<QPair<QString, QVariant>>& values)
    {
        DbfTable t;
        t.open(basePath(), table);
        t.append();
        for (const auto& [field, value] : values)
            t.setValue(field, value);
        t.post();
    }

    QList<QStringList> rows(const QString& folder, const QString& table, const QStringList& fields)
    {
        DbfTable t;
        t.open(folder, table);
        QList<QStringList> out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList row;
            for (const QString& f : fields)
                row.append(t.value(f).toString());
            out.append(row);
        }
        return out;
    }
};

TEST_F(ClassifierSyncTest, EveryClassifierTableAndFieldExistsInItsTemplate)
{
    EXPECT_EQ(classifiers().size(), 14);
    for (const Classifier& c : classifiers())
        for (const ClassifierTable& t : c.tables) {
            const TableLayout* layout = TableCatalogue::standard().find(t.fileName);
            ASSERT_NE(layout, nullptr) << t.fileName.toStdString();
            for (const QString& f : t.fields + t.identity)
                EXPECT_GE(layout->fieldIndex(f), 0) << t.fileName.toStdString() << " " << f.toStdString();
        }
}

TEST_F(ClassifierSyncTest, TemplateRowsReplaceTheOldOnesAndTheUsersRowsStay)
{
    // A row of an older template whose name changed since, and a document kind of the
    // user's own whose kod the template uses.
    {
        DbfTable udl;
        udl.open(basePath(), u"udl.dbf"_s);
        udl.zap();
    }
    const QStringList fields = {u"kod"_s, u"kod_pfr"_s, u"name"_s};
    const QList<QStringList> etalon = rows(etalonPath(), u"UDL.DBF"_s, fields);
    ASSERT_FALSE(etalon.isEmpty());
    addRow(u"udl.dbf"_s, {{u"kod"_s, 1}, {u"kod_pfr"_s, u"МОЙ ДОК"_s}, {u"name"_s, u"Мой документ"_s}});
    addRow(u"udl.dbf"_s, {{u"kod"_s, 2}, {u"kod_pfr"_s, etalon[0][1]}, {u"name"_s, u"Старое название"_s}});

    int copied = 0;
    ClassifierSync(basePath(), etalonPath()).run(classifierOf(u"Удостоверения личности"_s), [&] { ++copied; });

    EXPECT_EQ(copied, etalon.size());
    QList<QStringList> expected = etalon;
    int highest = 0;
    for (const QStringList& r : etalon)
        highest = qMax(highest, r[0].toInt());
    expected.append({QString::number(highest + 1), u"МОЙ ДОК"_s, u"Мой документ"_s});
    EXPECT_EQ(rows(basePath(), u"udl.dbf"_s, fields), expected)
        << "the template's rows, then the user's row with a free number";
}

TEST_F(ClassifierSyncTest, AMissingTemplateLeavesTheBaseTableAsItWas)
{
    addRow(u"country.dbf"_s, {{u"kod"_s, 900}, {u"code"_s, u"999"_s}, {u"name"_s, u"Атлантида"_s}});
    const auto before = rows(basePath(), u"country.dbf"_s, {u"kod"_s, u"code"_s, u"name"_s});
    QFile::remove(findExisting(etalonPath(), u"COUNTRY.DBF"_s));
    EXPECT_THROW(ClassifierSync(basePath(), etalonPath()).run(classifierOf(u"Страны мира"_s), {}),
                 ClassifierSyncError);
    EXPECT_EQ(rows(basePath(), u"country.dbf"_s, {u"kod"_s, u"code"_s, u"name"_s}), before);
}

class Sinch_klasTest : public ClassifierSyncTest
{
protected:
    TfSinch_klas* open() { return ui.open<TfSinch_klas>(); }
};

TEST_F(Sinch_klasTest, TheAllBoxTicksAndClearsEveryBox)
{
    TfSinch_klas* w = open();
    w->RzCheckBoxes[3]->setChecked(true);
    testing::UiHarness::click(w, u"RzCheckBox"_s);
    for (QCheckBox* box : w->RzCheckBoxes)
        EXPECT_TRUE(box->isChecked());
    testing::UiHarness::click(w, u"RzCheckBox"_s);
    for (QCheckBox* box : w->RzCheckBoxes)
        EXPECT_FALSE(box->isChecked()) << "also the one ticked by hand";
    w->RzCheckBox->setChecked(true);
    for (QCheckBox* box : w->RzCheckBoxes)
        EXPECT_TRUE(box->isChecked()) << "setting the box by code works as a click";
    w->leave();
}

TEST_F(Sinch_klasTest, SynchronisingFromTheMenuEndsWithItsMessage)
{
    addRow(u"s_name.dbf"_s, {{u"name"_s, u"ЕВЛАМПИЙ"_s}});
    TfSinch_klas* w = open();
    EXPECT_FALSE(ui.host().menuEnabled());
    testing::UiHarness::click(w, u"RzCheckBox13"_s);
    ui.boxes().push(box::accept);
    testing::UiHarness::click(w, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Синхронизация завершена."_s});
    EXPECT_TRUE(w->RzBitBtn2->isEnabled()) << "idle again";
    EXPECT_TRUE(rows(basePath(), u"s_name.dbf"_s, {u"name"_s}).contains(QStringList{u"ЕВЛАМПИЙ"_s}));
    testing::UiHarness::click(w, u"RzBitBtn1"_s);
    EXPECT_TRUE(ui.host().menuEnabled());
}

TEST_F(Sinch_klasTest, DrivenAfterTheMigrationItShowsNoMessageAndLeavesTheDictionaries)
{
    addRow(u"pfr.dbf"_s, {{u"kod"_s, 1}, {u"name"_s, u"Мое управление"_s}});
    {
        DbfTable names;
        names.open(basePath(), u"s_name.dbf"_s);
        names.zap();
    }
    addRow(u"s_name.dbf"_s, {{u"name"_s, u"ЕВЛАМПИЙ"_s}});
    QPointer<TfSinch_klas> w = childWindow<TfSinch_klas>();
    TfSinch_klas::driveAfterMigration(nullptr);
    EXPECT_TRUE(ui.boxes().texts().isEmpty());
    EXPECT_EQ(rows(basePath(), u"s_name.dbf"_s, {u"name"_s}), QList<QStringList>{{u"ЕВЛАМПИЙ"_s}});
    EXPECT_TRUE(rows(basePath(), u"pfr.dbf"_s, {u"name"_s}).contains(QStringList{u"Мое управление"_s}));
    EXPECT_EQ(openWindow<TfSinch_klas>(), nullptr) << "the window is left";
    EXPECT_TRUE(ui.host().menuEnabled());
}

TEST_F(Sinch_klasTest, AFailedClassifierIsReportedAndTheDriverLearnsOfIt)
{
    QFile::remove(findExisting(etalonPath(), u"COUNTRY.DBF"_s));
    ui.boxes().push(box::accept);
    EXPECT_FALSE(TfSinch_klas::driveAfterMigration(nullptr));
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Не найден шаблон классификатора:"_s));
    EXPECT_EQ(openWindow<TfSinch_klas>(), nullptr);
    EXPECT_TRUE(ui.host().menuEnabled());
}

} // namespace
} // namespace vorn::test
