// The SZV-3 editor's "Расчет" and the batch recount of contributions over the same forms of 2001.

#include "forms1996/MassContributions.h"
#include "forms1996/Szv3.h"
#include "forms1996/Szv3_red.h"
#include "foundation/boxes/Boxes.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Edits.h"
#include "tests/forms1996/TableRows.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QMap>
#include <random>

using namespace Qt::StringLiterals;

namespace vorn::test::szv3_recount_test {
namespace {

using testing::UiHarness;

// A stored SZV-3 form of 2001.
struct Szv3Form {
    qint64 numDoc = 0;
    qint64 person = 0;
    int quarter = 0;
    QString kind;
    QString category;
    double income = 0;
};

// The forms of a seeded draw: six persons of the shipped categories of 2001, НР (28 %) and СХ
// (20.6 %), each with forms of some of the four quarters, incomes of up to 250000.00 with
// kopecks (the year's crosses the scale's bands at 100000.00, 300000.00 and 600000.00), a
// correction here and there and now and then a quarter of the other category. Person 1 leads
// with the testers' own figure: 1.23 in each of the first two quarters of НР.
QList<Szv3Form> drawnForms()
{
    std::mt19937 draw(20010401);
    const auto below = [&draw](quint32 bound) { return quint32(draw() % bound); };
    QList<Szv3Form> forms{{1, 1, 1, u"ИСХД"_s, u"НР"_s, 1.23}, {2, 1, 2, u"ИСХД"_s, u"НР"_s, 1.23}};
    qint64 numDoc = 2;
    for (qint64 person = 2; person <= 6; ++person) {
        const QString category = below(2) == 0 ? u"НР"_s : u"СХ"_s;
        for (int quarter = 1; quarter <= 4; ++quarter) {
            if (below(5) == 0)
                continue; // no form of the quarter
            const auto income = [&below] { return double(below(25'000'001)) / 100; };
            const QString kateg = below(8) == 0 ? (category == u"НР" ? u"СХ"_s : u"НР"_s) : category;
            forms.append({++numDoc, person, quarter, u"ИСХД"_s, kateg, income()});
            if (below(4) == 0)
                forms.append({++numDoc, person, quarter, u"КОРР"_s, kateg, income()});
        }
    }
    return forms;
}

class Szv3RecountTest : public testing::BaseFixture {
protected:
    void SetUp() override
    {
        setTodayForTests(QDate(2002, 5, 20));
        base.fill(u"ras_per.dbf"_s, {u"year"_s, u"kvartal"_s, u"period"_s},
                  {{2001, 1, 2}, {2001, 2, 2}, {2001, 3, 2}, {2001, 4, 2}});
        for (qint64 person = 1; person <= 6; ++person) {
            base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s},
                      {{person, u"100-000-00%1 00"_s.arg(person), u"ФАМИЛИЯ%1"_s.arg(person)}});
            base.fill(u"anket.dbf"_s, {u"num"_s}, {{person}});
        }
        for (const Szv3Form& form : forms) {
            base.fill(u"szv3.dbf"_s,
                      {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s},
                      {{form.numDoc, form.person, 2001, form.quarter, form.kind, form.category, form.income}});
        }
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv3"_s}, {{6, forms.size()}});
    }
    void TearDown() override { setTodayForTests({}); }

    // What the batch stores, by form number.
    QMap<qint64, QString> recounted(bool withScale) const
    {
        const MassRecountResult result = recountForms1996(base.databasePath(), Forms1996Kind::Szv3, withScale);
        EXPECT_EQ(result.computed, forms.size());
        QMap<qint64, QString> stored;
        for (const QString& row : base.rows(u"szv3.dbf"_s, {u"num_doc"_s, u"strah"_s}))
            stored.insert(row.section(u' ', 0, 0).toLongLong(), formatFixed(row.section(u' ', 1, 1).toDouble(), 2));
        return stored;
    }

    // What "Расчет" of each form's editor shows, by form number: every person in turn, each of
    // his forms opened from the list.
    QMap<qint64, QString> calculated()
    {
        QMap<qint64, QString> shown;
        auto* list = ui.open<TfSzv3>();
        UiHarness::setText(list, u"RzComboBox2"_s, u"2001"_s);
        for (list->Dbf_spis->first(); !list->Dbf_spis->eof(); list->Dbf_spis->next()) {
            const qint64 person = list->Dbf_spis->asInteger(u"num"_s);
            QList<qint64> numbers;
            for (list->Dbf_Szv3->first(); !list->Dbf_Szv3->eof(); list->Dbf_Szv3->next())
                numbers.append(list->Dbf_Szv3->asInteger(u"num_doc"_s));
            for (const qint64 numDoc : numbers) {
                list->Dbf_Szv3->first();
                while (list->Dbf_Szv3->asInteger(u"num_doc"_s) != numDoc)
                    list->Dbf_Szv3->next();
                UiHarness::click(list, u"RzBitBtn3"_s);
                auto* ed = openWindow<TfSzv3_red>();
                if (!ed) {
                    ADD_FAILURE() << "no editor of form " << numDoc;
                    continue;
                }
                UiHarness::click(ed, u"Rasch_vznos"_s);
                shown.insert(numDoc, formatFixed(ed->RzSpinEdit3->value(), 2));
                ui.boxes().push(box::discard);
                UiHarness::click(ed, u"RzBitBtn1"_s);
            }
            EXPECT_EQ(list->Dbf_spis->asInteger(u"num"_s), person) << "the list stays on the person";
        }
        list->leave();
        return shown;
    }

    const QList<Szv3Form> forms = drawnForms();
};

// On the shipped rates, with the scale and without, the editor and the batch agree to the kopeck
// on every form: each takes the year's values rounded as money, less the earlier quarters'.
TEST_F(Szv3RecountTest, TheEditorAndTheBatchAgreeToTheKopeck)
{
    for (const QString& scale : {u"Р"_s, u"М"_s}) {
        SCOPED_TRACE(scale.toStdString());
        ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Regress"_s, scale));
        const QMap<qint64, QString> batch = recounted(scale == u"Р");
        // 28 % of 1.23 is 0.34 (0.3444) and of 2.46 0.69 (0.6888): the second quarter holds 0.35,
        // so that the two add up to the half-year's.
        EXPECT_EQ(batch.value(1), u"0.34"_s);
        EXPECT_EQ(batch.value(2), u"0.35"_s);
        const QMap<qint64, QString> editor = calculated();
        ASSERT_EQ(editor.size(), forms.size());
        QStringList differ;
        for (auto form = editor.cbegin(); form != editor.cend(); ++form) {
            if (batch.value(form.key()) != form.value())
                differ << u"%1: %2 / %3"_s.arg(form.key()).arg(form.value(), batch.value(form.key()));
        }
        EXPECT_EQ(differ, QStringList()) << "form: editor / batch";
    }
}

} // namespace
} // namespace vorn::test::szv3_recount_test
