#include "tests/summary1996/AdvFixture.h"
#include "tests/export1996/ExportWindowFixture.h"

#include "summary1996/V_adv10.h"
#include "summary1996/V_adv11.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vorn::test::v_adv_print_test {
namespace {

using testing::UiHarness;

// The ADV-10 and ADV-11 export windows over the example sheets, their packets numbered from 7
// on and printed with the program's templates; each preview is kept as its page texts.
class V_advPrintTest : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        writeExampleAdv10(rows);
        writeExampleAdv11(base, rows);
        DbfTable periods;
        periods.open(base.databasePath(), u"ras_per.dbf"_s);
        periods.zap();
        periods.close();
        base.fill(u"ras_per.dbf"_s, {u"year"_s, u"kvartal"_s, u"period"_s}, {{2001, 1, 2}, {2005, 0, 3}});
        for (const QString& year : {u"2001"_s, u"2005"_s})
            ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_"_s + year, u"6"_s));
        const std::pair<QString, QString> signers[] = {
            {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},   {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s},   {u"Ruk1_2_dol"_s, u"ГЛ. БУХГАЛТЕР"_s},
            {u"Ruk1_2_fio"_s, u"ПЕТРОВА П.П."_s}, {u"Ruk2_dol"_s, u"УПРАВЛЯЮЩИЙ"_s}, {u"Ruk2_fio"_s, u"ЖУКОВ Ж.Ж."_s},
            {u"Isp_dol"_s, u"БУХГАЛТЕР"_s},   {u"Isp_fio"_s, u"СИДОРОВА С.С."_s},  {u"Tel"_s, u"12-34-56"_s}};
        for (const auto& [key, value] : signers)
            ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
        keepPreviews();
    }
    // The ADV-10 window formed for 2001 and the quarter.
    TfV_adv10* formAdv10(int quarter)
    {
        setTodayForTests(kAdv10FormationDate);
        auto* window = ui.open<TfV_adv10>();
        form(window, quarter);
        return window;
    }
    void form(TfV_adv10* window, int quarter)
    {
        UiHarness::setText(window, u"RzComboBox1"_s, u"2001"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, QString::number(quarter));
        UiHarness::click(window, u"RzBitBtn2"_s);
    }

    // The ADV-11 window formed for 2005, the employer in a department without a number.
    TfV_adv11* formAdv11()
    {
        writeAdv11Department(base.databaseIni());
        setTodayForTests(kAdv11FormationDate);
        auto* window = ui.open<TfV_adv11>();
        UiHarness::setText(window, u"RzComboBox1"_s, u"2005"_s);
        UiHarness::click(window, u"RzBitBtn2"_s);
        return window;
    }

    // The previews of one click.
    QList<QStringList> print(const QWidget* window, const QString& button)
    {
        shown.clear();
        ui.boxes().forgetShown();
        UiHarness::click(window, button);
        EXPECT_TRUE(ui.boxes().texts().isEmpty()) << ui.boxes().lastText().toStdString();
        return shown;
    }

    // Writes the packet and compares it with the golden one.
    void expectGoldenPacket(const QWidget* window, const QString& goldenFolder, const QString& name)
    {
        const QString out = folder(goldenFolder.section(u'/', -1));
        ui.boxes().forgetShown();
        ui.dialogs().push(out);
        clickAndAccept(window, u"RzBitBtn7"_s);
        EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{name});
        EXPECT_EQ(fileBytes(QDir(out).filePath(name)), fileBytes(QDir(fixture(goldenFolder)).filePath(name)));
    }

    Szv6Rows rows{base.databasePath()};
};

const QString kLabel = u"ЭТИКЕТКА ПАЧКИ ДОКУМЕНТОВ"_s;
const QString kInventory = u"ОПИСЬ ДОКУМЕНТОВ, ПЕРЕДАВАЕМЫХ СТРАХОВАТЕЛЕМ В ПФР"_s;

const QString kPerformer = u"Исполнитель (должность, Ф.И.О., телефон) БУХГАЛТЕР СИДОРОВА С.С. 12-34-56"_s;

// "Печать пачек" prints the formed sheet, a category a page in code order, with the employer
// and signers; "Этикетка Опись" the packet's label with the ADV-10 box, the year and quarter
// and the document count, and its inventory with the quarters, the signers and the packet
// date, in one preview.
TEST_F(V_advPrintTest, PrintsTheAdv10SheetThenItsLabelAndInventory)
{
    TfV_adv10* window = formAdv10(1);
    const QList<QStringList> sheet = print(window, u"RzBitBtn8"_s);
    ASSERT_EQ(sheet.size(), 1);
    ASSERT_EQ(sheet[0].size(), 2);
    EXPECT_TRUE(lines({sheet[0][0]}).contains(u"Категория плательщика 01 Отчетный период 1 квартал 2001 года"_s));
    EXPECT_TRUE(lines({sheet[0][1]}).contains(u"Категория плательщика 02 Отчетный период 1 квартал 2001 года"_s));
    EXPECT_TRUE(lines({sheet[0][0]}).contains(u"Итого за период 5000.00 123.45 999.99 -7.00"_s));
    EXPECT_TRUE(sheet[0][0].contains(u"ДИРЕКТОР"_s) && sheet[0][0].contains(u"ПЕТРОВА П.П."_s));

    const QList<QStringList> label = print(window, u"RzBitBtn9"_s);
    ASSERT_EQ(label.size(), 1);
    ASSERT_EQ(label[0].size(), 2);
    ASSERT_TRUE(label[0][0].contains(kLabel));
    const QStringList tag = lines({label[0][0]});
    for (const QString& line : {u"Отчетный период 2001 год 1 квартал"_s, u"Номер пачки 7"_s,
                                u"Количество документов 2"_s, u"СЗВ-К X АДВ-10 АДВ-11"_s,
                                u"СЗВ-4-1 СЗВ-4-2 СЗВ-1 СЗВ-3"_s, kPerformer})
        EXPECT_TRUE(tag.contains(line)) << line.toStdString() << '\n' << tag.join(u'|').toStdString();
    ASSERT_TRUE(label[0][1].contains(kInventory));
    const QStringList inventory = lines({label[0][1]});
    for (const QString& line : {u"ИНН 5260000001 КПП 526001001"_s, u"Номер пачки 7 Календарный год 2001"_s,
                                u"Отчетный период: X I квартал X II квартал X III квартал IV квартал"_s,
                                u"Сводная ведомость АДВ-10 2"_s, u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s,
                                u"ГЛ. БУХГАЛТЕР ПЕТРОВА П.П."_s, u"Дата составления 20.04.2001"_s,
                                u"Исполнитель БУХГАЛТЕР СИДОРОВА С.С."_s})
        EXPECT_TRUE(inventory.contains(line)) << line.toStdString() << '\n' << inventory.join(u'|').toStdString();
    window->leave();
}

// The inventory marks the quarters that the packet's period code covers.
TEST_F(V_advPrintTest, MarksTheQuartersOfThePacketOnTheInventory)
{
    const QString none = u"Отчетный период: I квартал II квартал III квартал IV квартал"_s;
    const struct {
        int pkvartal;
        QString line;
    } cases[] = {
        {0, u"Отчетный период: X I квартал X II квартал X III квартал X IV квартал"_s},
        {1, u"Отчетный период: X I квартал X II квартал X III квартал IV квартал"_s},
        {2, u"Отчетный период: X I квартал X II квартал III квартал IV квартал"_s},
        {3, u"Отчетный период: I квартал X II квартал X III квартал IV квартал"_s},
        {4, u"Отчетный период: I квартал II квартал X III квартал X IV квартал"_s},
        {5, u"Отчетный период: X I квартал II квартал III квартал IV квартал"_s},
        {6, u"Отчетный период: I квартал X II квартал III квартал IV квартал"_s},
        {7, u"Отчетный период: I квартал II квартал X III квартал IV квартал"_s},
        {8, u"Отчетный период: I квартал II квартал III квартал X IV квартал"_s},
        {9, u"Отчетный период: I квартал X II квартал X III квартал X IV квартал"_s},
    };
    TfV_adv10* window = formAdv10(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pkvartal);
        form(window, c.pkvartal);
        const QList<QStringList> label = print(window, u"RzBitBtn9"_s);
        ASSERT_EQ(label.size(), 1);
        ASSERT_EQ(label[0].size(), 2);
        EXPECT_TRUE(lines({label[0][0]}).contains(u"Отчетный период 2001 год %1 квартал"_s.arg(c.pkvartal)));
        EXPECT_TRUE(lines({label[0][1]}).contains(c.line)) << lines({label[0][1]}).join(u'|').toStdString();
    }
    window->leave();
}

// "Печать пачек" prints the formed ADV-11 sheet with its signers and the packet date;
// "Этикетка" the packet's label alone, with the ADV-11 box and the year.
TEST_F(V_advPrintTest, PrintsTheAdv11SheetThenItsLabel)
{
    TfV_adv11* window = formAdv11();
    UiHarness::setText(window, u"DBDateTimeEditEh1"_s, u"02.03.2006"_s);
    const QList<QStringList> sheet = print(window, u"RzBitBtn8"_s);
    ASSERT_EQ(sheet.size(), 1);
    ASSERT_EQ(sheet[0].size(), 1);
    const QStringList form = lines(sheet[0]);
    EXPECT_TRUE(form.contains(u"Расчетный период 2005 Тип ведомости ПОЛНАЯ"_s));
    EXPECT_TRUE(form.contains(u"2005 50.25 10.00 5.00"_s));
    EXPECT_TRUE(form.contains(u"Дата заполнения ведомости 02.03.2006"_s)) << form.join(u'|').toStdString();
    for (const QString& signer : {u"УПРАВЛЯЮЩИЙ"_s, u"ЖУКОВ Ж.Ж."_s, u"ИВАНОВ И.И."_s, u"ПЕТРОВА П.П."_s})
        EXPECT_TRUE(sheet[0][0].contains(signer)) << signer.toStdString();

    const QList<QStringList> label = print(window, u"RzBitBtn9"_s);
    ASSERT_EQ(label.size(), 1);
    ASSERT_EQ(label[0].size(), 1);
    const QStringList tag = lines(label[0]);
    for (const QString& line : {kLabel, u"Отчетный период 2005 год"_s, u"Номер пачки 7"_s,
                                u"Количество документов 1"_s, u"СЗВ-К АДВ-10 X АДВ-11"_s, kPerformer})
        EXPECT_TRUE(tag.contains(line)) << line.toStdString() << '\n' << tag.join(u'|').toStdString();
    window->leave();
}

// A label print between two sheet prints leaves the sheet print as it was, and prints between
// forming and writing leave the packet file as the golden one.
TEST_F(V_advPrintTest, LabelPrintsChangeNeitherTheSheetPrintNorThePacket)
{
    const auto check = [this](QWidget* window, const QString& golden, const QString& name) {
        const QList<QStringList> before = print(window, u"RzBitBtn8"_s);
        ASSERT_EQ(before.size(), 1);
        ASSERT_EQ(print(window, u"RzBitBtn9"_s).size(), 1);
        EXPECT_EQ(print(window, u"RzBitBtn8"_s), before);
        expectGoldenPacket(window, golden, name);
    };
    {
        SCOPED_TRACE("ADV-10");
        TfV_adv10* window = formAdv10(1);
        check(window, u"export1996/adv10"_s, kAdv10File);
        window->leave();
    }
    {
        SCOPED_TRACE("ADV-11");
        TfV_adv11* window = formAdv11();
        check(window, u"export1996/adv11"_s, kAdv11File);
        window->leave();
    }
}

// A missing inventory template is named; no preview comes and the lock goes.
TEST_F(V_advPrintTest, NamesAMissingTemplate)
{
    ASSERT_TRUE(QFile::remove(QDir(base.reportPath()).filePath(u"adv-10-op.fr3"_s)));
    TfV_adv10* window = formAdv10(1);
    shown.clear();
    ui.boxes().forgetShown();
    clickAndAccept(window, u"RzBitBtn9"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().texts()[0].contains(u"adv-10-op.fr3"_s)) << ui.boxes().texts()[0].toStdString();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(window->findChild<QWidget*>(u"RzPanel2"_s)->isVisible());
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    window->leave();
}

} // namespace
} // namespace vorn::test::v_adv_print_test
