/*
 * Drives two address blocks and the one selection panel they share through simulated clicks and
 * keys, over a small imported address classifier. The fixture loads the sample, shows the host
 * window and opens the region table; each test then opens a level's list, reads the grid rows and
 * takes or cancels an entry. A taken entry writes its name and code into the block, and those
 * codes narrow the lists opened later. The tests therefore check names, codes, list contents and
 * the locking of the host together.
 */
#include "persons/AddressPanel.h"
#include "tests/refbooks/KladrFixture.h"

#include "platform/sql/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "tests/support/shell/TestBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn::address_panel_test {
namespace {

using kladr::AddressLevel;
using testing::UiHarness;

// A host as the questionnaire editor embeds the panel: the registration and the actual
// address on two pages, one selection panel for both.
class EditorHost : public QWidget {
public:
    EditorHost()
    {
        resize(800, 508);
        pages = new QTabWidget(this);
        pages->setObjectName(u"RzPageControl1"_s);
        exit = new QPushButton(u"Выход"_s, this);
        exit->setObjectName(u"RzBitBtn1"_s);
        save = new QPushButton(u"Сохранить"_s, this);
        save->setObjectName(u"RzBitBtn2"_s);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pages);
        layout->addWidget(exit);
        layout->addWidget(save);
        // A child of the host that is not put in the layout, unlike the tabs and buttons.
        picker = new AddressPicker(this, {.regionOrder = AddressPicker::RegionOrder::Stored,
                                          .waitText = BusyPanel::defaultText,
                                          .showCode = false});
        // While a list is open these three are disabled; cancelling, taking an entry and a failed
        // read must each enable them again.
        picker->lockWhileOpen({pages, exit, save});
        // The two blocks differ in their street filter: for the same city this one lists two
        // streets, while the Prefix block below lists three.
        reg = new AddressBlock(u"Reg_"_s, {.levelLength = 50, .digitsOnlyIndex = true, .countryList = true,
                                           .countryName = u"Country"_s, .abbreviationSwitch = u"Save_abbr1"_s,
                                           .streets = kladr::StreetFilter::ExactParent},
                               pages);
        fakt = new AddressBlock(u"Fakt_"_s, {.levelLength = 50, .digitsOnlyIndex = true, .countryList = true,
                                             .countryName = u"Country"_s, .abbreviationSwitch = u"Save_abbr2"_s,
                                             .streets = kladr::StreetFilter::Prefix},
                                pages);
        pages->addTab(reg, u"Адрес регистрации"_s);
        pages->addTab(fakt, u"Адрес фактический"_s);
        // The number is the block's first Sel_mode, and the level adds its offset. District in
        // this block gives 1 + 1 = 2, street in the other gives 6 + 4 = 10. With five levels the
        // blocks take 1 to 5 and 6 to 10, so a base closer than five would make the modes overlap.
        picker->attach(*reg, 1);
        picker->attach(*fakt, 6);
    }

    // Plain pointers without deletes: Qt parents own all these widgets, and they go when the host
    // does.
    QTabWidget* pages;
    QPushButton* exit;
    QPushButton* save;
    AddressPicker* picker;
    AddressBlock* reg;
    AddressBlock* fakt;
};

class AddressPanel : public testing::BaseFixture {
protected:
    AddressPanel()
    {
        // The host member is already built when this body runs, so the sample has to be in place
        // before openRegions, not before the picker is constructed.
        testing::importSample(base, {"02", "77"});
        // isVisible() is true only when the ancestors are shown too, so the visibility checks on
        // the picker would fail without this.
        host.show();
        host.picker->openRegions();
    }

    QStringList listed() const
    {
        QStringList names;
        for (const QStringList& row : UiHarness::gridRows(*host.picker->DBGridEh1))
            names << row.value(0);
        return names;
    }

    // The level's pick button, on the block's page.
    void openList(AddressBlock& block, AddressLevel level)
    {
        // A widget on a tab page that is not current is hidden, so the page is switched before its
        // button is clicked.
        host.pages->setCurrentWidget(&block);
        UiHarness::click(&block, block.levelField(level)->objectName() + u"Button"_s);
    }

    // Opens the level's list of the block, searches for the name and takes it.
    void pick(AddressBlock& block, AddressLevel level, const QString& name)
    {
        // The name may be just the beginning of an entry: "БАШ" takes "БАШКОРТОСТАН РЕСП". A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        openList(block, level);
        ASSERT_TRUE(host.picker->isVisible());
        UiHarness::type(host.picker->Edit_sel, name);
        UiHarness::key(host.picker->Edit_sel, Qt::Key_Return);
        EXPECT_FALSE(host.picker->isVisible());
    }

    void leaveEmpty(AddressBlock& block, AddressLevel level)
    {
        QLineEdit* field = block.levelField(level);
        field->clear();
        // The event is sent straight to the field, so the result doesn't depend on which window
        // really has the focus. sendEvent delivers it at once and takes no ownership, which allows
        // an event on the stack.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(field, &out);
    }

    EditorHost host;
};

TEST_F(AddressPanel, ComposesAnAddressLevelByLevelDownToTheStreetAndHouse)
{
    pick(*host.reg, AddressLevel::Region, u"БАШ"_s);
    EXPECT_EQ(host.reg->codes.region, u"02"_s);

    openList(*host.reg, AddressLevel::District);
    EXPECT_EQ(host.picker->Label_Sel->text(), u"Выберите район"_s);
    EXPECT_EQ(host.picker->Sel_mode, 2);
    EXPECT_FALSE(host.pages->isEnabled());
    EXPECT_FALSE(host.save->isEnabled());
    EXPECT_EQ(listed(), QStringList{u"БЕЛОРЕЦКИЙ Р-Н"_s});
    UiHarness::click(host.picker, u"RzBitBtn6"_s); // "Отмена"
    EXPECT_TRUE(host.save->isEnabled());
    // Cancelling must leave the block's codes as they were.
    EXPECT_TRUE(host.reg->codes.district.isEmpty());

    openList(*host.reg, AddressLevel::City);
    EXPECT_EQ(listed(), (QStringList{u"БЕЛОРЕЦК Г"_s, u"УФА Г"_s})) << "the region's cities";
    UiHarness::click(host.picker, u"RzBitBtn6"_s);
    pick(*host.reg, AddressLevel::City, u"УФА"_s);
    // Two digits of region, three of district, three of city: 02 + 000 + 001. The zeros stand for
    // a city that belongs to no district.
    EXPECT_EQ(host.reg->codes.city, u"02000001"_s);
    EXPECT_EQ(host.reg->indexField()->text(), u"450000"_s);

    // Registration: only the city's own streets; a street without an index keeps the city's.
    openList(*host.reg, AddressLevel::Street);
    EXPECT_EQ(listed(), (QStringList{u"ЛЕНИНА УЛ"_s, u"ОКТЯБРЯ ПР-КТ"_s}));
    UiHarness::click(host.picker, u"RzBitBtn6"_s);
    pick(*host.reg, AddressLevel::Street, u"ОКТ"_s);
    // 02 + 000 + 001 + 000 + 0002: region, district, city, locality and a four-digit street.
    EXPECT_EQ(host.reg->codes.street, u"020000010000002"_s) << "15 of the 17 digits";
    EXPECT_EQ(host.reg->indexField()->text(), u"450000"_s);

    UiHarness::type(host.reg->findChild<QLineEdit*>(u"Reg_dom"_s), u"12а"_s);
    UiHarness::type(host.reg->findChild<QLineEdit*>(u"Reg_flat"_s), u"7"_s);
    AddressTexts expected;
    expected.index = u"450000"_s;
    expected.region = u"БАШКОРТОСТАН РЕСП"_s;
    expected.city = u"УФА Г"_s;
    expected.street = u"ОКТЯБРЯ ПР-КТ"_s;
    // Typed as "12а"; the block gives the letter back in upper case.
    expected.house = u"12А"_s;
    expected.flat = u"7"_s;
    EXPECT_EQ(host.reg->texts(), expected);

    // The actual address copied from it lists every street under the city.
    host.fakt->copyFrom(*host.reg);
    EXPECT_EQ(host.fakt->texts(), expected);
    openList(*host.fakt, AddressLevel::Street);
    EXPECT_EQ(host.picker->Sel_mode, 10);
    EXPECT_EQ(listed(), (QStringList{u"ЛЕНИНА УЛ"_s, u"ОКТЯБРЯ ПР-КТ"_s, u"ШКОЛЬНАЯ УЛ"_s}));
    UiHarness::click(host.picker, u"RzBitBtn6"_s);
    // Codes must go along with the texts, or a blank block would still narrow its lists.
    host.fakt->clear();
    EXPECT_EQ(host.fakt->texts(), AddressTexts{});
    EXPECT_EQ(host.fakt->codes, kladr::AddressCodes{});
}

TEST_F(AddressPanel, CodesNarrowTheListsUntilTheirFieldIsLeftEmpty)
{
    // With no code every list is the whole table.
    openList(*host.reg, AddressLevel::City);
    // ЗЕЛЕНОГРАД Г is here only because no region is chosen; under region 02 the same list holds
    // the other two cities.
    EXPECT_EQ(listed(), (QStringList{u"БЕЛОРЕЦК Г"_s, u"ЗЕЛЕНОГРАД Г"_s, u"УФА Г"_s}));
    UiHarness::click(host.picker, u"RzBitBtn6"_s);

    pick(*host.reg, AddressLevel::Region, u"БАШ"_s);
    pick(*host.reg, AddressLevel::District, u"БЕЛ"_s);
    EXPECT_EQ(host.reg->codes.district, u"02011"_s);
    // A name typed by hand keeps the code picked before.
    host.reg->levelField(AddressLevel::District)->setText(u"ДРУГОЙ"_s);
    openList(*host.reg, AddressLevel::Locality);
    EXPECT_EQ(listed(), (QStringList{u"АБЗАКОВО С"_s, u"ЛОМОВКА Д"_s}));
    UiHarness::click(host.picker, u"RzBitBtn6"_s);

    // Leaving the field empty is what drops the code. The locality list then grows from the
    // district's two entries to the region's four, while the region code stays.
    leaveEmpty(*host.reg, AddressLevel::District);
    EXPECT_TRUE(host.reg->codes.district.isEmpty());
    openList(*host.reg, AddressLevel::Locality);
    EXPECT_EQ(listed(), (QStringList{u"АБЗАКОВО С"_s, u"ЛОМОВКА Д"_s, u"НАГАЕВО С"_s, u"ПРИБЕЛЬСКИЙ П"_s}))
        << "back to the region's";
    UiHarness::click(host.picker, u"RzBitBtn6"_s);
    EXPECT_EQ(host.reg->codes.region, u"02"_s);
}

TEST_F(AddressPanel, TheRegionListKeepsTheStoredOrderAndF2OpensALevel)
{
    UiHarness::key(host.reg->levelField(AddressLevel::Region), Qt::Key_F2);
    ASSERT_TRUE(host.picker->isVisible());
    EXPECT_EQ(host.picker->Label_Sel->text(), u"Выберите регион"_s);
    // Sorted by name, МОСКВА Г would come before МОСКОВСКАЯ ОБЛ, so this order proves that the
    // rows come as stored.
    EXPECT_EQ(listed(), (QStringList{u"БАШКОРТОСТАН РЕСП"_s, u"МОСКОВСКАЯ ОБЛ"_s, u"МОСКВА Г"_s}));
    // The fifth letter decides: "МОСК" fits both entries, "МОСКВ" only the city.
    UiHarness::type(host.picker->Edit_sel, u"МОСКВ"_s);
    UiHarness::key(host.picker->Edit_sel, Qt::Key_Return);
    EXPECT_EQ(host.reg->levelField(AddressLevel::Region)->text(), u"МОСКВА Г"_s);
    EXPECT_EQ(host.reg->codes.region, u"77"_s);

    // The federal city's streets are attached to the region itself.
    openList(*host.reg, AddressLevel::Street);
    EXPECT_EQ(listed(), (QStringList{u"АРБАТ УЛ"_s, u"ТВЕРСКАЯ УЛ"_s}));
}

TEST_F(AddressPanel, AnEmptyListPicksNothing)
{
    pick(*host.fakt, AddressLevel::Region, u"МОСКВА"_s);
    // Typed by hand so that the check below can tell an untouched index from one overwritten by an
    // empty pick.
    UiHarness::type(host.fakt->indexField(), u"101000"_s);
    openList(*host.fakt, AddressLevel::Locality);
    EXPECT_TRUE(listed().isEmpty());
    // Pressed with no row in the grid: the name, code and index must stay as they are, and the
    // host must be unlocked.
    UiHarness::click(host.picker, u"RzBitBtn5"_s);
    EXPECT_TRUE(host.fakt->levelField(AddressLevel::Locality)->text().isEmpty());
    EXPECT_TRUE(host.fakt->codes.locality.isEmpty());
    EXPECT_EQ(host.fakt->indexField()->text(), u"101000"_s);
    EXPECT_TRUE(host.exit->isEnabled());
}

TEST_F(AddressPanel, AnUnreadableTableIsReportedAndTheHostStaysUsable)
{
    // Removed after the fixture has opened the regions, so the failure appears only when the
    // street list is asked for.
    QFile::remove(QDir(base.kladrPath()).filePath(u"street.dbf"_s));
    // The answer has to be waiting before the click, because the message box comes up while the
    // click is handled.
    ui.boxes().push(1);
    openList(*host.reg, AddressLevel::Street);
    EXPECT_TRUE(ui.boxes().lastText().startsWith(u"Классификатор адресов не читается"_s));
    EXPECT_FALSE(host.picker->isVisible());
    EXPECT_FALSE(host.picker->RzPanel2->isVisible());
    EXPECT_TRUE(host.pages->isEnabled());
    EXPECT_TRUE(host.save->isEnabled());
}

} // namespace
} // namespace vorn::address_panel_test
