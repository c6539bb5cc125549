#include "forms1996/Szv1.h"
#include "forms1996/Szv1_red.h"
#include "forms1996/SzvK.h"
#include "persons/Anket_red.h"
#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfFile.h"
#include "platform/dbf/DbfTable.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <iostream>

using namespace Qt::StringLiterals;

namespace vorn::test::szv_k_after_szv1_test {
namespace {

using testing::UiHarness;

// Three persons, the second with an SZV-1 form of 1998.
class SzvKAfterSzv1Test : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        setTodayForTests(QDate(2001, 5, 20));
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s},
                  {{1, u"112-233-445 95"_s, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s},
                   {2, u"123-456-789 64"_s, u"БОРИСОВ"_s, u"БОРИС"_s},
                   {3, u"111-111-111 45"_s, u"ВАСИЛЬЕВ"_s, u"ВАСИЛИЙ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s}, {{1}, {2}, {3}});
        base.fill(u"szv1.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s},
                  {{1, 2, 1998, 0, u"ИСХД"_s, u"НР"_s}});
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv1"_s}, {{3, 1}});
    }
    void TearDown() override { setTodayForTests({}); }

    void answer(std::initializer_list<int> results)
    {
        for (const int result : results)
            ui.boxes().push(result);
    }

    // The persons list on the person of that number.
    static void choosePerson(Dataset& persons, qint64 person)
    {
        for (persons.first(); !persons.eof() && persons.asInteger(u"num"_s) != person;)
            persons.next();
        ASSERT_FALSE(persons.eof()) << "person " << person;
    }
};

// Work in the SZV-1 window (a form added and saved, one edited and left, a new one with a
// period left unsaved, a print, the person editor, a filter and a search left set) does not
// take the persons away from the SZV-K list opened again.
TEST_F(SzvKAfterSzv1Test, TheSzvKListShowsEveryPersonAfterWorkInTheSzv1Editor)
{
    auto* szvk = ui.open<TfSzvK>();
    ASSERT_EQ(szvk->Dbf_spis->recordCount(), 3);
    UiHarness::click(szvk, u"RzBitBtn1"_s);
    UiHarness::settle();

    auto* szv1 = ui.open<TfSzv1>();
    choosePerson(*szv1->Dbf_spis, 1);
    UiHarness::click(szv1, u"RzBitBtn2"_s);
    auto* ed = openWindow<TfSzv1_red>();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Combo_ras_per"_s, u"1999"_s);
    UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
    UiHarness::setText(ed, u"Sum_01"_s, u"1000"_s);
    answer({box::accept});
    UiHarness::click(ed, u"RzBitBtn2"_s);
    ASSERT_EQ(openWindow<TfSzv1_red>(), nullptr) << "saved";

    choosePerson(*szv1->Dbf_spis, 2);
    UiHarness::click(szv1, u"RzBitBtn3"_s);
    ed = openWindow<TfSzv1_red>();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Sum_02"_s, u"500"_s);
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);

    choosePerson(*szv1->Dbf_spis, 3);
    UiHarness::click(szv1, u"RzBitBtn2"_s);
    ed = openWindow<TfSzv1_red>();
    ASSERT_NE(ed, nullptr);
    UiHarness::setText(ed, u"Combo_ras_per"_s, u"1998"_s);
    ed->RzPageControl1->setCurrentIndex(1);
    UiHarness::click(ed, u"RzBitBtn3"_s);
    UiHarness::click(ed, u"RzBitBtn9"_s);
    answer({box::discard});
    UiHarness::click(ed, u"RzBitBtn1"_s);
    ASSERT_EQ(openWindow<TfSzv1_red>(), nullptr);

    ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(u"report/szv-1.fr3"_s),
                            QDir(base.reportPath()).filePath(u"szv-1.fr3"_s)));
    int printed = 0;
    setPreviewInterceptor([&](const Report&) { ++printed; });
    choosePerson(*szv1->Dbf_spis, 1);
    UiHarness::click(szv1, u"RzBitBtn7"_s);
    setPreviewInterceptor({});
    EXPECT_EQ(printed, 1) << ui.boxes().lastText().toStdString();
    for (const QString& button : {u"RzBitBtn5"_s, u"RzBitBtn6"_s}) {
        UiHarness::click(szv1, button);
        auto* person = openWindow<TfAnket_red>();
        ASSERT_NE(person, nullptr);
        answer({box::discard});
        UiHarness::click(person, u"RzBitBtn1"_s);
    }
    UiHarness::setText(szv1, u"RzComboBox1"_s, u"Показывать уволенных"_s);
    UiHarness::setText(szv1, u"RzEdit1"_s, u"ВАС"_s);
    UiHarness::click(szv1, u"RzBitBtn1"_s);
    UiHarness::settle();

    EXPECT_FALSE(DbfFile::isOpen(DbfTable::findFile(base.databasePath(), u"spisok.dbf"_s)))
        << "the person list is opened afresh";
    szvk = ui.open<TfSzvK>();
    EXPECT_EQ(UiHarness::gridRows(*UiHarness::grid(szvk, u"DBGridEh1"_s)).size(), 3);
    answer({box::accept});
    UiHarness::click(szvk, u"RzBitBtn12"_s);
    EXPECT_EQ(ui.boxes().lastText(), u"Количество анкетных\rданных: 3 шт."_s);
}

// The state of the SZV-K list's datasets and grids, for the message of a failed check.
QString listState(const TfSzvK& list)
{
    const auto of = [](const Dataset& set) {
        return u"%1 open=%2 state=%3 filtered=%4 rows=%5 recNo=%6 eof=%7 bof=%8"_s.arg(set.objectName())
            .arg(set.isOpen())
            .arg(int(set.state()))
            .arg(set.filtered())
            .arg(set.recordCount())
            .arg(set.recNo())
            .arg(set.eof())
            .arg(set.bof());
    };
    return of(*list.Dbf_spis) + u"; "_s + of(*list.Dbf_SzvK) + u"; grid rows %1/%2"_s
        .arg(UiHarness::gridRows(*list.DBGridEh1).size())
        .arg(UiHarness::gridRows(*list.DBGridEh2).size());
}

// The SZV-K list once seen empty after the SZV-1 editor: each order a user can take from the
// menu: the SZV-1 list, its editor on a new or an existing form, saved or left
// (with the unsaved changes dropped or, on a new form, a period entered first), the list left,
// then the SZV-K list. The menu stays locked while the SZV-1 list or its editor is open, so
// the SZV-K list cannot be opened beside them. Every time the SZV-K list shows all the
// persons and, under the person at its cursor, that person's SZV-K records.
TEST_F(SzvKAfterSzv1Test, TheSzvKListIsNeverEmptyAfterTheSzv1EditorInAnyOrder)
{
    base.fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"tip_sved"_s},
              {{1, 1, u"ИСХД"_s}, {2, 1, u"КОРР"_s}, {3, 2, u"ИСХД"_s}});
    base.fill(u"num.dbf"_s, {u"num"_s, u"num_szvk"_s}, {{4, 3}});
    enum class Form { Added, Edited };
    enum class Leave { Saved, Dropped, DroppedWithPeriod };
    struct Order {
        const char* name;
        Form form;
        Leave leave;
    };
    const Order orders[] = {{"a new form saved", Form::Added, Leave::Saved},
                            {"a new form left", Form::Added, Leave::Dropped},
                            {"a new form with a period left", Form::Added, Leave::DroppedWithPeriod},
                            {"an existing form changed and saved", Form::Edited, Leave::Saved},
                            {"an existing form changed and left", Form::Edited, Leave::Dropped},
                            {"a new form saved, again", Form::Added, Leave::Saved}};
    int year = 1996;
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        ASSERT_TRUE(ui.host().menuEnabled());
        auto* szv1 = ui.open<TfSzv1>();
        EXPECT_FALSE(ui.host().menuEnabled()) << "the SZV-1 list locks the menu";
        choosePerson(*szv1->Dbf_spis, 2);
        UiHarness::click(szv1, order.form == Form::Added ? u"RzBitBtn2"_s : u"RzBitBtn3"_s);
        auto* ed = openWindow<TfSzv1_red>();
        ASSERT_NE(ed, nullptr);
        EXPECT_FALSE(ui.host().menuEnabled()) << "the editor keeps the menu locked";
        if (order.form == Form::Added) {
            UiHarness::setText(ed, u"Combo_ras_per"_s, QString::number(++year));
            UiHarness::setText(ed, u"Combo_kat_pl"_s, u"НР"_s);
        }
        UiHarness::setText(ed, u"Sum_01"_s, u"700"_s);
        if (order.leave == Leave::DroppedWithPeriod) {
            ed->RzPageControl1->setCurrentIndex(1);
            UiHarness::click(ed, u"RzBitBtn3"_s);
            UiHarness::click(ed, u"RzBitBtn9"_s);
        }
        if (order.leave == Leave::Saved) {
            answer({box::accept}); // "Вы не ввели стаж сотрудника."
            UiHarness::click(ed, u"RzBitBtn2"_s);
        } else {
            answer({box::discard});
            UiHarness::click(ed, u"RzBitBtn1"_s);
        }
        UiHarness::settle();
        ASSERT_EQ(openWindow<TfSzv1_red>(), nullptr) << ui.boxes().lastText().toStdString();
        EXPECT_FALSE(ui.host().menuEnabled()) << "back in the SZV-1 list";
        // Left, the list is no longer the open instance and its tables are closed, though
        // the window itself goes only when the event loop next runs.
        UiHarness::click(szv1, u"RzBitBtn1"_s);
        ASSERT_EQ(openWindow<TfSzv1>(), nullptr);
        ASSERT_TRUE(ui.host().menuEnabled());
        EXPECT_FALSE(DbfFile::isOpen(DbfTable::findFile(base.databasePath(), u"spisok.dbf"_s)));

        auto* szvk = ui.open<TfSzvK>();
        const QString state = listState(*szvk);
        std::cout << "[" << order.name << "] " << state.toStdString() << std::endl;
        const QList<QStringList> persons = UiHarness::gridRows(*szvk->DBGridEh1);
        ASSERT_EQ(persons.size(), 3) << state.toStdString();
        EXPECT_TRUE(persons[0].join(u'|').contains(u"АНДРЕЕВ АНДРЕЙ"_s)) << persons[0].join(u'|').toStdString();
        EXPECT_EQ(szvk->Dbf_spis->asInteger(u"num"_s), 1) << state.toStdString();
        EXPECT_EQ(UiHarness::gridRows(*szvk->DBGridEh2).size(), 2) << state.toStdString();
        choosePerson(*szvk->Dbf_spis, 2);
        EXPECT_EQ(UiHarness::gridRows(*szvk->DBGridEh2).size(), 1) << listState(*szvk).toStdString();
        UiHarness::click(szvk, u"RzBitBtn1"_s);
        UiHarness::settle();
    }
    EXPECT_EQ(base.column(u"szv1.dbf"_s, u"num"_s).size(), 3) << "the first form and the two new ones saved";
}

} // namespace
} // namespace vorn::test::szv_k_after_szv1_test
