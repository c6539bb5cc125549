/*
 * Runs the mass derivation of the service type over small tables of three kinds of form and
 * compares the fields written into the forms as lines of text. SetUp gives the forms starting
 * values that differ from the expected ones, so a run that writes nothing fails. One test clicks
 * the buttons of the three kinds in turn; the other takes a table away and checks that the form
 * stays as it was and that another kind can still be run.
 */
#include "forms1996/Mass_stag.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace vorn::test::mass_stag_test {
namespace {

using testing::UiHarness;

// SZV-4 form 1: no periods, but the subdivision paid; form 2: two plain main periods; form 3:
// one main period with only its territorial code, fields derived before. SZV-3 form 7: an
// extra row with only a position code. SZV-1 form 9: one main period with only a
// territorial code (the batch does not count it as special), form 10: a coefficient
// without special conditions.
class MassStagTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        const QStringList header = {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_szv"_s, u"tip_stag"_s,
                                    u"ter_us"_s,  u"koef"_s, u"its_ds"_s};
        // Form 3 starts with СТАРЫЙ and 1.7, which have to give way to РКС, 0 and an empty its_ds:
        // old values are overwritten even where the run has nothing to put in their place.
        base.fill(u"szv4.dbf"_s, header + QStringList{u"podr_str"_s, u"podr_nak"_s},
                  {{1, 1, 2005, 2, 2, QString(), 0.0, QString(), 0.0, 12.5},
                   {2, 1, 2006, 2, 2, QString(), 0.0, QString(), 0.0, 0.0},
                   {3, 1, 2007, 1, 1, u"СТАРЫЙ"_s, 1.7, u"СТАРЫЙ"_s, 0.0, 0.0}});
        base.fill(u"szv3.dbf"_s, header, {{7, 1, 2001, 2, 2, QString(), 0.0, QString()}});
        base.fill(u"szv1.dbf"_s, header,
                  {{9, 1, 1999, 2, 2, QString(), 0.0, QString()}, {10, 1, 2000, 1, 1, QString(), 0.0, QString()}});
        const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"ter_us"_s, u"koef"_s, u"kps"_s};
        base.fill(u"szv4s.dbf"_s, period,
                  {{2, 20, 1, QString(), 0.0, QString()}, {2, 21, 2, QString(), 0.0, QString()},
                   {3, 30, 1, u"РКС"_s, 1.5, QString()}});
        base.fill(u"szv3s.dbf"_s, period, {{7, 70, 1, QString(), 0.0, QString()}});
        base.fill(u"szv3l.dbf"_s, period, {{7, 70, 1, QString(), 0.0, u"1010100а"_s}});
        base.fill(u"szv1s.dbf"_s, period,
                  {{9, 90, 1, u"МКС"_s, 1.4, QString()}, {10, 100, 1, QString(), 1.3, QString()}});
    }

    // The order of the words in a line: "3 1 2 РКС 0" is form 3 with tip_szv 1, tip_stag 2, ter_us
    // РКС and koef 0, its_ds and v_let being empty. An empty field still leaves its space, hence
    // the double and trailing ones in the expected texts.
    static inline const QStringList derived = {u"num_doc"_s, u"tip_szv"_s, u"tip_stag"_s, u"ter_us"_s,
                                               u"koef"_s,    u"its_ds"_s,  u"v_let"_s};
    QStringList rows(const QString& table) const { return tableRows(base.databasePath(), table, derived); }
};

TEST_F(MassStagTest, DerivesTheSixFieldsOfEveryFormOfTheChosenKind)
{
    auto* window = childWindow<TfMass_stag>(&ui.host());
    window->show();
    // One answer for the closing message of each of the three runs; no question comes before a
    // run.
    for (int run = 0; run < 3; ++run)
        ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn2"_s);
    EXPECT_EQ(ui.boxes().texts(), QStringList{u"Определение типа стажа завершено."_s});
    // The bar ends at the number of forms gone through: 3 here, then 1 for SZV-3 and 2 for SZV-1.
    EXPECT_EQ(window->RzProgressBar1->value(), 3);
    EXPECT_EQ(rows(u"szv4.dbf"_s), (QStringList{u"1 1 2  0  "_s, u"2 1 2  0  "_s, u"3 1 2 РКС 0  "_s}));
    EXPECT_EQ(rows(u"szv3.dbf"_s), QStringList{u"7 2 2  0  "_s}) << "the SZV-4 run leaves SZV-3 alone";

    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(rows(u"szv3.dbf"_s), QStringList{u"7 1 2  0  "_s});
    EXPECT_EQ(window->RzProgressBar2->value(), 1);
    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(rows(u"szv1.dbf"_s), (QStringList{u"9 1 2 МКС 0  "_s, u"10 2 2  0  "_s}));
    EXPECT_EQ(window->RzProgressBar3->value(), 2);
    EXPECT_EQ(ui.boxes().texts().size(), 3);

    UiHarness::click(window, u"RzBitBtn1"_s);
    UiHarness::settle();
    EXPECT_EQ(openWindow<TfMass_stag>(), nullptr);
}

TEST_F(MassStagTest, ARunOverATableThatFailsIsReportedAndTheButtonsComeBack)
{
    ASSERT_TRUE(QFile::remove(QDir(base.databasePath()).filePath(u"szv3l.dbf"_s)));
    auto* window = childWindow<TfMass_stag>(&ui.host());
    window->show();
    // The first answer is for the error, the second for the closing message of the SZV-1 run
    // below.
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(window, u"RzBitBtn3"_s);
    ASSERT_EQ(ui.boxes().texts().size(), 1);
    EXPECT_TRUE(ui.boxes().lastText().contains(u"szv3l.dbf"_s)) << ui.boxes().lastText().toStdString();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    // Form 7 keeps its starting 2 2; a finished run would have made it 1 2.
    EXPECT_EQ(rows(u"szv3.dbf"_s), QStringList{u"7 2 2  0  "_s});

    UiHarness::click(window, u"RzBitBtn4"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Определение типа стажа завершено."_s) << "another kind runs";
    window->leave();
}

} // namespace
} // namespace vorn::test::mass_stag_test
