#include "Szv4Fixture.h"
#include "ExportWindowFixture.h"

#include "export1996/V_szv4.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace vorn::test::v_szv4_corrections_test {
namespace {

using testing::UiHarness;


const QString kAntonov = u"АНТОНОВ АНДРЕЙ АЛЕКСЕЕВИЧ"_s;
const QString kBelova = u"БЕЛОВА ВЕРА ПЕТРОВНА"_s;
const QString kVoronin = u"ВОРОНИН ГЛЕБ ИВАНОВИЧ"_s;
const QString kGromova = u"ГРОМОВА ДАРЬЯ ОЛЕГОВНА"_s;

// Which packets a forming makes: full ones, or interim ones of a kind and correction.
struct Choice {
    QString packets;
    QString kind = {};
    QString correction = {};
};
const Choice kFull{u"ПОЛНЫЕ"_s};
const Choice kInitial{u"МЕЖРАСЧЕТНЫЕ"_s, u"ИСХОДНЫЕ"_s, u"НЕТ"_s};
const Choice kCorrective{u"МЕЖРАСЧЕТНЫЕ"_s, u"ИСХОДНЫЕ"_s, u"КОРРЕКТИРУЮЩАЯ"_s};
const Choice kCancelling{u"МЕЖРАСЧЕТНЫЕ"_s, u"ИСХОДНЫЕ"_s, u"ОТМЕНЯЮЩАЯ"_s};
const Choice kPension{u"МЕЖРАСЧЕТНЫЕ"_s, u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, u"НЕТ"_s};

// The SZV-4-2 forms of 2008 of four persons of the category НР, their sums as that year's rates
// give them: АНТОНОВ (born 1950) earned 300000, 40300.00 on the insurance part (14 % of
// 280000 and 5.5 % above it), corrected to 350000: 43050.00; БЕЛОВА (1955) earned 200000,
// 28000.00, and is cancelled; ВОРОНИН (1975) earned 150000, 12000.00 and 9000.00 on the
// accumulative part (8 % and 6 %), corrected to 120000: 9600.00 and 7200.00; ГРОМОВА (1980)
// earned 100000, 8000.00 and 6000.00. Today is the formation date.
class V_szv4CorrectionsTest : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        writePerson(21, kAntonov, u"101-202-303 44"_s, QDate(1950, 3, 1));
        writePerson(22, kBelova, u"202-303-404 55"_s, QDate(1955, 4, 2));
        writePerson(23, kVoronin, u"303-404-505 66"_s, QDate(1975, 5, 3));
        writePerson(24, kGromova, u"404-505-606 77"_s, QDate(1980, 6, 4));
        form(501, 21, QString(), 300000, 40300, 0);
        form(502, 22, QString(), 200000, 28000, 0);
        form(503, 23, QString(), 150000, 12000, 9000);
        form(504, 24, QString(), 100000, 8000, 6000);
        form(505, 21, u"КОРР"_s, 350000, 43050, 0);
        form(506, 22, u"ОТМН"_s, 0, 0, 0);
        form(507, 23, u"КОРР"_s, 120000, 9600, 7200);
        setTodayForTests(QDate(2009, 2, 10));
    }

    void writePerson(qint64 num, const QString& fio, const QString& snils, const QDate& birth) const
    {
        const QStringList parts = fio.split(u' ');
        rows.tables().person(num, parts[0], parts[1], parts[2], snils, {{u"d_birth"_s, birth}});
    }

    // An SZV-4-2 form of 2008 of the category НР; `more` sets or overrides any other field.
    void form(qint64 numDoc, qint64 num, const QString& vidKor, double dohod, double strah, double nakop,
              const Row& more = {}) const
    {
        rows.form(numDoc, num, 2008, u"НР"_s, u"ИСХД"_s, vidKor, 2, 2,
                  Row{{u"dohod"_s, dohod}, {u"strah"_s, strah}, {u"nakop"_s, nakop}} + more);
    }

    // Chooses the packets of 2008 that the run makes and presses "Выгрузить".
    static void formPackets(TfV_szv4* window, const Choice& choice)
    {
        UiHarness::setText(window, u"RzComboBox3"_s, u"2008"_s);
        UiHarness::setText(window, u"RzComboBox5"_s, choice.packets);
        if (!choice.kind.isEmpty()) {
            UiHarness::setText(window, u"RzComboBox6"_s, choice.kind);
            UiHarness::setText(window, u"RzComboBox7"_s, choice.correction);
        }
        UiHarness::click(window, u"RzBitBtn2"_s);
    }

    // The packets as the grids show them, each as "number surnames".
    static QStringList packets(const QWidget* window) { return ExportWindowFixture::packets(window, {1}); }

    Szv4Rows rows{base.databasePath()};
};

// Why a run cannot go, or goes, with the forms it adds to the year.
struct SentTwiceCase {
    const char* what;
    std::function<void(const Szv4Rows&)> add;
    Choice choice;
    QStringList named; // the forms the refusal names; none when the run goes
};

void PrintTo(const SentTwiceCase& c, std::ostream* out)
{
    *out << c.what;
}

class SentTwiceCases : public V_szv4CorrectionsTest, public ::testing::WithParamInterface<SentTwiceCase> {};

// A refused run says which forms stand in its way, forms nothing and writes no settings; the
// packets of the forming before it go, and the window is released.
TEST_P(SentTwiceCases, ARunSendsNoPersonTwice)
{
    const SentTwiceCase& c = GetParam();
    TfV_szv4* window = ui.open<TfV_szv4>();
    formPackets(window, kInitial);
    ASSERT_EQ(packets(window), QStringList({u"2 АНТОНОВ,БЕЛОВА,ВОРОНИН,ГРОМОВА"_s}));
    const QStringList kept = settings(kSzv4Settings, kSzv4SettingKeys);

    c.add(rows);
    ui.boxes().forgetShown();
    if (!c.named.isEmpty())
        ui.boxes().push(box::accept);
    formPackets(window, c.choice);
    if (c.named.isEmpty()) {
        EXPECT_EQ(ui.boxes().texts(), QStringList());
        EXPECT_FALSE(packets(window).isEmpty());
        EXPECT_TRUE(enabled(window, u"RzBitBtn7"_s));
    } else {
        EXPECT_EQ(ui.boxes().texts(),
                  QStringList({u"Формы одного застрахованного лица\rне могут выгружаться дважды:\r"_s
                               + c.named.join(u'\r') + u"\rВыгрузка невозможна!"_s}));
        EXPECT_EQ(packets(window), QStringList());
        EXPECT_TRUE(rows.tables().rows(u"vygr_p.dbf"_s, {u"pachka"_s}).isEmpty());
        EXPECT_TRUE(rows.tables().rows(u"vygr_s.dbf"_s, {u"pachka"_s}).isEmpty());
        EXPECT_EQ(settings(kSzv4Settings, kSzv4SettingKeys), kept) << "the ADV-11 sheet repeats the last export";
        for (const QString& button : {u"RzBitBtn7"_s, u"RzBitBtn8"_s})
            EXPECT_FALSE(enabled(window, button)) << button.toStdString();
    }
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    EXPECT_EQ(enabled(window, u"RzComboBox7"_s), !c.choice.kind.isEmpty());
    window->leave();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SentTwiceCases,
    ::testing::Values(
        SentTwiceCase{"a second corrective form of a person: АНТОНОВ 400000, 45800.00",
                      [](const Szv4Rows& rows) {
                          rows.form(508, 21, 2008, u"НР"_s, u"ИСХД"_s, u"КОРР"_s, 2, 2,
                                    {{u"dohod"_s, 400000.0}, {u"strah"_s, 45800.0}});
                      },
                      kCorrective, {kAntonov + u", КОРР"_s, kAntonov + u", КОРР"_s}},
        SentTwiceCase{"a cancelling form beside the corrective one, in the cancelling run",
                      [](const Szv4Rows& rows) {
                          rows.form(508, 23, 2008, u"НР"_s, u"ИСХД"_s, u"ОТМН"_s, 2, 2);
                      },
                      kCancelling, {kVoronin + u", ОТМН"_s, kVoronin + u", КОРР"_s}},
        SentTwiceCase{"the same in the corrective run, whatever the category of the other correction",
                      [](const Szv4Rows& rows) {
                          rows.form(508, 23, 2008, u"ИНВ"_s, u"ИСХД"_s, u"ОТМН"_s, 2, 2);
                      },
                      kCorrective, {kVoronin + u", КОРР"_s, kVoronin + u", ОТМН"_s}},
        SentTwiceCase{"one insurance number written two ways, in full packets before their question",
                      [](const Szv4Rows& rows) {
                          rows.tables().person(25, u"ГРОМОВА"_s, u"ДАРЬЯ"_s, u"ОЛЕГОВНА"_s, u"40450560677"_s);
                          rows.form(508, 25, 2008, u"НР"_s, u"ИСХД"_s, QString(), 2, 2);
                      },
                      kFull, {kGromova + u", ИСХД"_s, kGromova + u", ИСХД"_s}},
        SentTwiceCase{"a person without a number is his row",
                      [](const Szv4Rows& rows) {
                          rows.tables().person(25, u"ДЕНИСОВ"_s, u"ЕГОР"_s, u"ЖАНОВИЧ"_s, QString());
                          rows.form(508, 25, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 1);
                          rows.form(509, 25, 2008, u"НР"_s, u"ИСХД"_s, QString(), 2, 2);
                      },
                      kInitial, {u"ДЕНИСОВ ЕГОР ЖАНОВИЧ, ИСХД"_s, u"ДЕНИСОВ ЕГОР ЖАНОВИЧ, ИСХД"_s}},
        SentTwiceCase{"a second form of another category goes",
                      [](const Szv4Rows& rows) {
                          rows.form(508, 24, 2008, u"СХ"_s, u"ИСХД"_s, QString(), 2, 2);
                      },
                      kInitial, {}},
        SentTwiceCase{"a second form that goes into no packet goes",
                      [](const Szv4Rows& rows) {
                          rows.form(508, 24, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 0);
                      },
                      kInitial, {}},
        SentTwiceCase{"the same number under other persons goes in other years",
                      [](const Szv4Rows& rows) {
                          rows.tables().person(25, u"ГРОМОВА"_s, u"ДАРЬЯ"_s, u"ОЛЕГОВНА"_s, u"404-505-606 77"_s);
                          rows.form(508, 25, 2007, u"НР"_s, u"ИСХД"_s, QString(), 2, 2);
                      },
                      kInitial, {}}));

// "ПОЛНЫЕ" of a year with corrections asks before forming: "Принять" forms and keeps the
// settings; "Отменить" leaves the packets formed before, their forms and the settings as they
// were; corrections of another category do not ask.
TEST_F(V_szv4CorrectionsTest, AFullExportNamesTheCorrectionsItLeavesOut)
{
    const QString question = u"За 2008 год имеются корректирующие и отменяющие формы (3):\r"_s + kAntonov
        + u", КОРР\r"_s + kBelova + u", ОТМН\r"_s + kVoronin
        + u", КОРР\rПолные пачки содержат исходные формы без этих исправлений.\rВыгрузить?"_s;
    TfV_szv4* window = ui.open<TfV_szv4>();
    ui.boxes().push(box::accept);
    formPackets(window, kFull);
    EXPECT_EQ(ui.boxes().texts(), QStringList({question}));
    EXPECT_EQ(packets(window), QStringList({u"2 АНТОНОВ,БЕЛОВА,ВОРОНИН,ГРОМОВА"_s}));
    const QStringList kept = settings(kSzv4Settings, kSzv4SettingKeys);
    EXPECT_EQ(kept[kSzv4SettingKeys.indexOf(u"Tip_pach"_s)], u"ПОЛНЫЕ"_s);

    ui.boxes().forgetShown();
    ui.boxes().push(box::cancel);
    UiHarness::setText(window, u"RzSpinEdit2"_s, u"2"_s);
    formPackets(window, kFull);
    EXPECT_EQ(ui.boxes().texts(), QStringList({question}));
    EXPECT_EQ(packets(window), QStringList({u"2 АНТОНОВ,БЕЛОВА,ВОРОНИН,ГРОМОВА"_s}));
    EXPECT_EQ(settings(kSzv4Settings, kSzv4SettingKeys), kept);
    EXPECT_TRUE(enabled(window, u"RzBitBtn2"_s));
    keepPreviews({u"str_upl"_s, u"nak_upl"_s});
    ui.boxes().push(box::current);
    UiHarness::click(window, u"RzBitBtn8"_s);
    ASSERT_EQ(shown.size(), 1) << "the packets formed before still print";
    EXPECT_TRUE(shown[0].join(u'\n').contains(kGromova));

    ui.boxes().forgetShown();
    UiHarness::setText(window, u"RzComboBox4"_s, u"СХ"_s);
    formPackets(window, kFull);
    EXPECT_EQ(ui.boxes().texts(), QStringList());
    EXPECT_EQ(packets(window), QStringList());
    window->leave();
}

// The prints of the packets of each run.
class V_szv4CorrectionsPrintTest : public V_szv4CorrectionsTest {
protected:
    void SetUp() override
    {
        V_szv4CorrectionsTest::SetUp();
        keepPreviews({u"str_upl"_s, u"nak_upl"_s});
    }

    // The lines of every packet's preview of the run, the question of full packets accepted.
    QStringList printed(const Choice& choice)
    {
        TfV_szv4* window = ui.open<TfV_szv4>();
        if (choice.kind.isEmpty())
            ui.boxes().push(box::accept);
        formPackets(window, choice);
        shown.clear();
        ui.boxes().push(box::all);
        UiHarness::click(window, u"RzBitBtn8"_s);
        window->leave();
        UiHarness::settle();
        QStringList all;
        for (const QStringList& pages : std::as_const(shown))
            all += lines(pages);
        return all;
    }
};

// The label ticks the one kind of its packet, the inventory keeps its rows of kind and
// correction, and the SZV-4-2 list names each form's correction in place of its kind.
TEST_F(V_szv4CorrectionsPrintTest, EachPrintShowsThePacketsKind)
{
    rows.form(508, 24, 2008, u"НР"_s, u"ПЕНС"_s, QString(), 2, 2,
              {{u"dohod"_s, 100000.0}, {u"strah"_s, 8000.0}, {u"nakop"_s, 6000.0}});
    struct Case {
        const char* what;
        Choice choice;
        QString label;
        QString pensionOnLabel;
        QString inventoryKind;
        QString inventoryCorrection;
        QStringList listRows;
    };
    const Case cases[] = {
        {"initial", kFull, u"Тип сведений: X исходные корректирующие отменяющие"_s,
         u"для установления трудовой пенсии"_s, u"Тип сведений: X исходные назначение пенсии"_s,
         u"корректирующие отменяющие"_s,
         {u"101-202-303 44 АНТОНОВ АНДРЕЙ АЛЕКСЕЕВИЧ ИСХД НР 300000.00 40300.00 0.00"_s,
          u"303-404-505 66 ВОРОНИН ГЛЕБ ИВАНОВИЧ ИСХД НР 150000.00 12000.00 9000.00"_s}},
        {"corrective", kCorrective, u"Тип сведений: исходные X корректирующие отменяющие"_s,
         u"для установления трудовой пенсии"_s, u"Тип сведений: X исходные назначение пенсии"_s,
         u"X корректирующие отменяющие"_s,
         {u"101-202-303 44 АНТОНОВ АНДРЕЙ АЛЕКСЕЕВИЧ КОРР НР 350000.00 43050.00 0.00"_s,
          u"303-404-505 66 ВОРОНИН ГЛЕБ ИВАНОВИЧ КОРР НР 120000.00 9600.00 7200.00"_s}},
        {"cancelling", kCancelling, u"Тип сведений: исходные корректирующие X отменяющие"_s,
         u"для установления трудовой пенсии"_s, u"Тип сведений: X исходные назначение пенсии"_s,
         u"корректирующие X отменяющие"_s, {u"202-303-404 55 БЕЛОВА ВЕРА ПЕТРОВНА ОТМН НР 0.00 0.00 0.00"_s}},
        {"pension", kPension, u"Тип сведений: исходные корректирующие отменяющие"_s,
         u"X для установления трудовой пенсии"_s, u"Тип сведений: исходные X назначение пенсии"_s,
         u"корректирующие отменяющие"_s,
         {u"404-505-606 77 ГРОМОВА ДАРЬЯ ОЛЕГОВНА ПЕНС НР 100000.00 8000.00 6000.00"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = printed(c.choice);
        for (const QString& line : QStringList{c.label, c.pensionOnLabel, c.inventoryKind, c.inventoryCorrection}
                 + c.listRows)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << '\n' << lines.join(u'|').toStdString();
    }
}

// A cancelling packet's inventory states what its forms take back, each the form it replaces:
// БЕЛОВА's 28000.00, with ГРОМОВА cancelled too 8000.00 and 6000.00 more; the packet's own
// totals stay those of its forms. Other packets state nothing.
TEST_F(V_szv4CorrectionsPrintTest, ACancellingInventoryStatesWhatItTakesBack)
{
    const QString caption = u"Отменяются начисленные взносы:"_s;
    QStringList lines = printed(kCancelling);
    EXPECT_TRUE(lines.contains(caption + u" 28000.00 0.00"_s)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(u"Индивидуальные сведения СЗВ-4 (СЗВ-4-2) 1 1 0.00 0.00"_s));

    form(508, 24, u"ОТМН"_s, 0, 0, 0);
    lines = printed(kCancelling);
    EXPECT_TRUE(lines.contains(caption + u" 36000.00 6000.00"_s)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(u"Индивидуальные сведения СЗВ-4 (СЗВ-4-2) 2 1 0.00 0.00"_s));

    for (const Choice& choice : {kFull, kCorrective}) {
        SCOPED_TRACE(choice.correction.toStdString());
        lines = printed(choice);
        EXPECT_FALSE(lines.join(u'\n').contains(caption));
    }
}

} // namespace
} // namespace vorn::test::v_szv4_corrections_test
