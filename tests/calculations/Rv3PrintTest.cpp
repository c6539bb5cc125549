/*
 * Prints an RV-3 calculation from the stored row and reads the PDF back as text. SetUp installs
 * the template, writes a KPP and fills one rv3.dbf row; print<TfRv3>() then gives a page count
 * and, where pdftotext is installed, the text to be searched. The first test feeds the same stored
 * values to an Rv3Sheet and requires the print to agree with it. The second writes more employer
 * details before printing and looks for them beside the title page values.
 */
#include "calculations/Rv3.h"
#include "calculations/Rv3Sheet.h"
#include "tests/calculations/CalculationPrintFixture.h"

using namespace Qt::StringLiterals;

namespace vorn::test::rv3_print_test {
namespace {

// An RV-3 calculation for the first quarter of 2011 with every stored line filled.
class Rv3PrintTest : public CalculationPrintFixture {
protected:
    const QList<std::pair<QString, double>> stored{
        {u"S_100_3"_s, 1000}, {u"S_110_3"_s, 500},   {u"S_111_3"_s, 100},   {u"S_112_3"_s, 150},
        {u"S_113_3"_s, 250},  {u"S_120_3"_s, 20},    {u"S_140_3"_s, 300},   {u"S_141_3"_s, 90},
        {u"S_142_3"_s, 80},   {u"S_143_3"_s, 71},    {u"S_200_3"_s, 12000}, {u"S_200_4"_s, 4001},
        {u"S_200_5"_s, 4002}, {u"S_200_6"_s, 3997},  {u"S_510_3"_s, 900},   {u"S_520_3"_s, 250.5}};

    void SetUp() override
    {
        CalculationPrintFixture::SetUp();
        installTemplate(u"rv-3.fr3"_s);
        // A fatal failure here keeps GoogleTest from running the test body, so nothing is printed
        // without the KPP.
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"KPP"_s, u"770101001"_s));
        QStringList fields{u"num_doc"_s,    u"year"_s,       u"period"_s,     u"korr"_s,     u"tarif"_s,
                           u"kol_zl"_s,     u"kol_list"_s,   u"tip_plat"_s,   u"fam_predst"_s, u"nam_predst"_s,
                           u"fat_predst"_s, u"naimen_dok"_s, u"ser1"_s,       u"ser2"_s,     u"nomer"_s};
        QVariantList row{7,           2011,      3,            0,            u"01"_s, 23,     4,
                         u"1"_s,      u"ПЕТРОВ"_s, u"ПЁТР"_s,  u"ПЕТРОВИЧ"_s, u"ПАСПОРТ"_s, u"22"_s, u"03"_s,
                         u"654321"_s};
        for (const auto& [cell, value] : stored) {
            fields << cell.toLower();
            row << value;
        }
        base.fill(u"rv3.dbf"_s, fields, {row});
    }
};

TEST_F(Rv3PrintTest, PrintsTheFormWithTheEmployersBoxesAndTheEditorsDerivedLines)
{
    const auto printed = print<TfRv3>();
    ASSERT_TRUE(printed) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(printed->pages, 2) << "the title page and the page of sections 1 to 3";
    // The page count needs no text and is therefore checked first; the skip returns from the test,
    // so nothing below runs without pdftotext.
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    const QString& text = printed->text;
    EXPECT_TRUE(text.contains(u"0 0 7 7 0 1 2 3 4 5 6 7"_s)) << "INN in its boxes";
    EXPECT_TRUE(text.contains(u"7 7 0 1 0 1 0 0 1"_s)) << "KPP in its boxes";
    EXPECT_TRUE(text.contains(u"0 0 0 - 0 0 0 - 0 0 0 0 0 0"_s)) << "no registration number";
    // The row filled in SetUp names no fill date, so these digits are not read from it.
    EXPECT_TRUE(text.contains(u"0 5 . 0 3 . 2 0 1 1"_s)) << "today's digits in the date boxes";
    EXPECT_TRUE(text.contains(u"05.03.2011"_s));
    EXPECT_TRUE(text.contains(u"ПЕТРОВ"_s));
    EXPECT_TRUE(text.contains(u"Отчетный период (код) 03"_s)) << "the period code in two digits";

    // What the editor shows for the same row.
    Rv3Sheet sheet;
    for (const auto& [cell, value] : stored)
        sheet.assign(cell, qint64(value == 250.5 ? 251 : value)); // read back a half away from zero
    // Of these lines just 520 is among the stored values; the other five must be worked out, by
    // the print and by the sheet alike.
    for (const int line : {114, 130, 144, 150, 520, 530}) {
        const QString cell = u"S_%1_3"_s.arg(line);
        EXPECT_EQ(lineValues(text, line), sheet.text(cell)) << cell.toStdString();
    }
    EXPECT_EQ(lineValues(text, 520), u"251"_s) << "a stored line as the editor reads it back";
    EXPECT_EQ(sheet.text(u"S_530_3"_s), u"649"_s) << "900 - 251";
    EXPECT_EQ(lineValues(text, 200), u"12000 4001 4002 3997"_s) << "section 2 keeps its four columns";
}

// Every value of the employer and of the calculation's title page, each distinct, found on the
// print.
TEST_F(Rv3PrintTest, PrintsEveryValueOfTheEmployerAndTheTitlePage)
{
    writeEmployerDetails();
    // The first entry names std::pair so that the element type can be deduced from it; braces
    // alone would not compile.
    for (const auto& [key, value] : {std::pair{u"Name"_s, u"ООО \"ВОЛГА\""_s}, {u"OKPO"_s, u"4567890"_s},
                                     {u"OKOPF"_s, u"5"_s}, {u"OKFS"_s, u"16"_s}})
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, key, value));
    const auto printed = print<TfRv3>();
    ASSERT_TRUE(printed) << ui.boxes().lastText().toStdString();
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed: the text of the PDF is not checked";
    const QString& text = printed->text;
    // Short codes are padded with zeros to the width of their boxes: OKPO 4567890 is printed as
    // 0004567890, OKOPF 5 as 05 and correction 0 as 000.
    expectTexts(text, employerDetailLines()
                          + QStringList{u"Номер корректировки 000 Отчетный период (код) 03 Календарный год 2011"_s,
                                        u"ООО \"ВОЛГА\""_s,
                                        u"ОГРН (ОГРНИП) 0 0 1 0 2 5 2 0 3 0 1 4 7 4 8"_s,
                                        u"Код по ОКПО 0 0 0 4 5 6 7 8 9 0"_s,
                                        u"Код по ОКОПФ 0 5 Код по ОКФС 1 6"_s,
                                        u"Код тарифа плательщика 01"_s,
                                        u"Численность застрахованных лиц 23"_s,
                                        u"Количество листов подтверждающих документов 4"_s,
                                        u"Плательщик (1) / представитель плательщика (2) 1"_s,
                                        u"Фамилия, имя, отчество ПЕТРОВ ПЁТР ПЕТРОВИЧ"_s,
                                        u"Наименование ПАСПОРТ"_s,
                                        u"Серия и номер 22 03 654321"_s});
}

} // namespace
} // namespace vorn::test::rv3_print_test
