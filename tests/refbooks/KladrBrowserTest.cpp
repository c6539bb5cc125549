/*
 * Walks through the address classifier in the window TfKladr as a user would, by search, button
 * and Enter key, and checks the list shown at each step. The fixture imports sample regions and
 * opens the window; open then searches for a name and goes one step down, and RzBitBtn3 goes back
 * up. The tests share the window's state, chiefly List_level, from 1 for the regions to 5 for the
 * streets, so the steps within a test depend on their order.
 */
#include "refbooks/Kladr_spr.h"
#include "tests/refbooks/KladrFixture.h"

#include "platform/sql/SqlQuery.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panels.h"
#include "platform/ui/Edits.h"
#include "tests/support/shell/TestBase.h"

using namespace Qt::StringLiterals;

namespace vorn::kladr_browser_test {
namespace {

using testing::UiHarness;

class KladrBrowser : public testing::BaseFixture {
protected:
    KladrBrowser()
    {
        // The import comes before the window is opened, so that the first list already has its
        // rows.
        testing::importSample(base, {"02", "77"});
        window = ui.open<TfKladr>();
    }

    QStringList names() const
    {
        QStringList out;
        for (const QStringList& row : UiHarness::gridRows(*window->DBGridEh1))
            out << row.value(0);
        return out;
    }

    QString current() const { return window->DBGridEh1->dataset()->asString(u"name"_s); }

    // Puts the list on the row by searching for its name, then opens it.
    void open(const QString& name)
    {
        // A search without a match leaves the list on its old row, so the name is checked before
        // the click; otherwise a wrong row would be opened.
        UiHarness::setText(window, u"RzEdit1"_s, name);
        ASSERT_EQ(current(), name);
        UiHarness::click(window, u"RzBitBtn2"_s);
    }

    QString topTitle() const
    {
        // The header text holds levels parted by a bar, and the part before the first one is the
        // title over the list.
        return window->DBGridEh1->model()->headerData(0, Qt::Horizontal).toString().section(u'|', 0, 0);
    }

    TfKladr* window = nullptr;
};

TEST_F(KladrBrowser, WalksFromARegionDownToTheStreetsOfItsPlaces)
{
    EXPECT_EQ(names(), (QStringList{u"БАШКОРТОСТАН РЕСП"_s, u"МОСКВА Г"_s, u"МОСКОВСКАЯ ОБЛ"_s}));
    EXPECT_EQ(topTitle(), u"Регионы"_s);
    EXPECT_FALSE(window->RzBitBtn3->isEnabled());

    open(u"БАШКОРТОСТАН РЕСП"_s);
    EXPECT_EQ(window->List_level, 2);
    EXPECT_EQ(names(), (QStringList{u"БЕЛОРЕЦКИЙ Р-Н"_s, u"ПРИБЕЛЬСКИЙ П"_s, u"УФА Г"_s})) << "districts, cities and localities directly in it";
    EXPECT_EQ(topTitle(), u"Районы, города, населенные пункты"_s);

    open(u"БЕЛОРЕЦКИЙ Р-Н"_s);
    EXPECT_EQ(window->Cur_rayon, u"011"_s);
    EXPECT_EQ(names(), (QStringList{u"АБЗАКОВО С"_s, u"БЕЛОРЕЦК Г"_s})) << "not the localities inside its city";
    open(u"БЕЛОРЕЦК Г"_s);
    EXPECT_EQ(window->List_level, 4);
    EXPECT_EQ(names(), (QStringList{u"БЕЛОРЕЦК Г"_s, u"ЛОМОВКА Д"_s}));
    open(u"ЛОМОВКА Д"_s);
    EXPECT_EQ(window->List_level, 5);
    EXPECT_EQ(names(), QStringList{u"ЛЕСНАЯ УЛ"_s});
    EXPECT_FALSE(window->RzBitBtn2->isEnabled());
    EXPECT_EQ(topTitle(), u"Улицы"_s);

    // Back up the way it came, each list where it was left.
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(window->List_level, 4);
    EXPECT_EQ(current(), u"ЛОМОВКА Д"_s);
    EXPECT_TRUE(window->RzBitBtn2->isEnabled());
    // Two steps up, from level 4 through 3 to 2, where the district opened earlier is still the
    // current row.
    UiHarness::click(window, u"RzBitBtn3"_s);
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(window->List_level, 2);
    EXPECT_EQ(current(), u"БЕЛОРЕЦКИЙ Р-Н"_s);

    // A city directly in the region: the city and its localities, then the city's own streets.
    open(u"УФА Г"_s);
    EXPECT_EQ(names(), (QStringList{u"НАГАЕВО С"_s, u"УФА Г"_s}));
    // The city stands in its own list beside its localities, so opening the same name a second
    // time leads to its streets.
    open(u"УФА Г"_s);
    EXPECT_EQ(names(), (QStringList{u"ЛЕНИНА УЛ"_s, u"ОКТЯБРЯ ПР-КТ"_s})) << "not the region's, not Nagaevo's";
    // Streets can be opened from different levels, and Street_from keeps which one. Here going
    // back leads from 5 to 3, not to 4.
    EXPECT_EQ(window->Street_from, 3);
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(window->List_level, 3);
    EXPECT_EQ(current(), u"УФА Г"_s);

    // A locality directly in the region opens its streets from level 2.
    UiHarness::click(window, u"RzBitBtn3"_s);
    open(u"ПРИБЕЛЬСКИЙ П"_s);
    EXPECT_EQ(window->List_level, 5);
    EXPECT_EQ(window->Street_from, 2);
    EXPECT_TRUE(names().isEmpty());
    // The first click returns from the streets straight to level 2, as Street_from says, and the
    // second to the regions.
    UiHarness::click(window, u"RzBitBtn3"_s);
    UiHarness::click(window, u"RzBitBtn3"_s);
    EXPECT_EQ(window->List_level, 1);
    EXPECT_FALSE(window->RzBitBtn3->isEnabled());
}

TEST_F(KladrBrowser, TheSearchFindsANameByItsBeginningAndEnterOpensIt)
{
    UiHarness::type(window->RzEdit1, u"моск"_s);
    EXPECT_EQ(current(), u"МОСКВА Г"_s);
    // Typing adds to what is there, so the search is now for "москОВ", which passes over МОСКВА;
    // letter case does not matter. The next letter makes a beginning that no region has.
    UiHarness::type(window->RzEdit1, u"ОВ"_s);
    EXPECT_EQ(current(), u"МОСКОВСКАЯ ОБЛ"_s);
    UiHarness::type(window->RzEdit1, u"Ы"_s);
    EXPECT_EQ(current(), u"МОСКОВСКАЯ ОБЛ"_s) << "no match leaves the row";

    UiHarness::setText(window, u"RzEdit1"_s, u"МОСКВА"_s);
    UiHarness::key(window->RzEdit1, Qt::Key_Return);
    EXPECT_EQ(window->List_level, 2);
    EXPECT_TRUE(window->RzEdit1->text().isEmpty());
    EXPECT_EQ(names(), QStringList{u"ЗЕЛЕНОГРАД Г"_s});

    UiHarness::key(window->RzEdit1, Qt::Key_Return); // the city's streets, from level 3
    UiHarness::key(window->RzEdit1, Qt::Key_Return);
    EXPECT_EQ(window->List_level, 5);
    UiHarness::type(window->RzEdit1, u"А"_s);
    UiHarness::key(window->RzEdit1, Qt::Key_Return);
    EXPECT_EQ(window->List_level, 5) << "Enter on the street list does nothing";
    EXPECT_EQ(window->RzEdit1->text(), u"А"_s);
}

TEST_F(KladrBrowser, AMissingTableIsReportedAndTheListStays)
{
    // The table is removed with the window already open. The lists above the streets still work,
    // so the fault shows only at the third open, which needs the streets.
    QFile::remove(QDir(base.kladrPath()).filePath(u"street.dbf"_s));
    open(u"БАШКОРТОСТАН РЕСП"_s);
    open(u"УФА Г"_s);
    ui.boxes().push(1);
    open(u"УФА Г"_s);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Классификатор адресов не читается"_s));
    EXPECT_EQ(window->List_level, 3);
    EXPECT_FALSE(window->RzPanel2->isVisible());
}

} // namespace
} // namespace vorn::kladr_browser_test
