// The older program's SZV-1 and SZV-3 forms, the records of one SZW1.DAT told apart by their
// year, loaded from generated folders through the "Сведения СЗВ-1" and "Сведения СЗВ-3" tabs
// of the import window, over a fresh base holding their persons.

#include "tests/import/TarbelFormWindow.h"

#include "platform/ini/IniFile.h"

#include <ostream>

using namespace Qt::StringLiterals;

namespace vorn::test::tarbel_szv13_import_test {
namespace {

using namespace tarbel;

const QString kIvanov = u"Иванов Иван Ильич"_s;

// What tells the two loads apart.
struct Load {
    const char* name;
    FormTab tab;
    QString table; // "szv1": szv1.dbf, szv1s.dbf, szv1l.dbf
    QString counter;
    qint64 year;   // a year the load takes
    QString first; // the first number it draws
};
void PrintTo(const Load& load, std::ostream* os)
{
    *os << load.name;
}
const Load kSzv1{"Szv1", kSzv1Tab, u"szv1"_s, u"num_szv1"_s, 1998, u"11"_s};
const Load kSzv3{"Szv3", kSzv3Tab, u"szv3"_s, u"num_szv3"_s, 2001, u"31"_s};

Szv1Form form(qint64 tab, qint64 year, qint64 kwart = 1, const QString& tpf = u"ИСХД"_s)
{
    Szv1Form f;
    f.tab = tab;
    f.year = year;
    f.kwart = kwart;
    f.tpf = tpf;
    return f;
}

MainPeriod mainPeriod(qint64 tab, qint64 year, qint64 orderp = 1)
{
    MainPeriod p;
    p.tab = tab;
    p.year = year;
    p.orderp = orderp;
    p.dateFrom = QDate(year, 1, 1);
    p.dateTo = QDate(year, 3, 31);
    return p;
}

PreferentialPeriod preferential(qint64 tab, qint64 year, qint64 orderp = 1, qint64 ordern = 1)
{
    PreferentialPeriod p;
    p.tab = tab;
    p.year = year;
    p.orderp = orderp;
    p.ordern = ordern;
    return p;
}

class TarbelSzv13Import : public TarbelFormWindowTest {
protected:
    void SetUp() override
    {
        TarbelFormWindowTest::SetUp();
        counters(10, 30, 40);
    }

    QStringList tables(const Load& l) const { return {l.table + u".dbf"_s, l.table + u"s.dbf"_s, l.table + u"l.dbf"_s}; }
    // The person's form of the quarter code.
    Record header(const Load& l, qint64 person, qint64 kwart = 1) const
    {
        for (const Record& row : rowsWhere(l.table + u".dbf"_s, u"num"_s, QString::number(person))) {
            if (row.value(u"kvartal"_s) == QString::number(kwart))
                return row;
        }
        ADD_FAILURE() << "no form of " << person << " for " << kwart;
        return {};
    }
};

class TarbelSzv13EachLoad : public TarbelSzv13Import, public ::testing::WithParamInterface<Load> {};

// ---------------------------------------------------------------------------------------------
// Which records become forms.

// One SZW1.DAT for both loads: SZV-3 takes 2001 alone, SZV-1 takes 1996 to 2000 and refuses the
// years before with a line; the years from 2002 are neither's and give no line.
TEST_F(TarbelSzv13Import, TheYearTellsTheLoadsApart)
{
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    Szv1Form deleted = form(1, 1999);
    deleted.status = 0x10;
    f.szv1 = {form(1, 1995), form(1, 1996), form(1, 1998), deleted, form(1, 2000), form(1, 2001), form(1, 2002)};
    write(f, {u"SZW4"_s});

    EXPECT_EQ(load(kSzv3.tab), endedWith(1));
    EXPECT_EQ(logOf(kSzv3.tab), QStringList());
    EXPECT_EQ(column(u"szv3.dbf"_s, u"period"_s), QStringList({u"2001"_s}));
    EXPECT_EQ(column(u"szv3.dbf"_s, u"num_doc"_s), QStringList({u"31"_s}));
    EXPECT_EQ(counter(u"num_szv3"_s), u"31"_s);

    EXPECT_EQ(load(kSzv1.tab), endedWith(3));
    EXPECT_EQ(logOf(kSzv1.tab),
              QStringList({said(u"Год сведений вне диапазона 1996-2000гг,СЗВ-1 не загружена,год: 1995"_s, kIvanov)}));
    EXPECT_EQ(column(u"szv1.dbf"_s, u"period"_s), QStringList({u"1996"_s, u"1998"_s, u"2000"_s}));
    EXPECT_EQ(column(u"szv1.dbf"_s, u"num_doc"_s), QStringList({u"11"_s, u"12"_s, u"13"_s}));
    EXPECT_EQ(counter(u"num_szv1"_s), u"13"_s);
    EXPECT_EQ(counter(u"num_szv4"_s), u"40"_s);
    EXPECT_EQ(logOf(kSzv3.tab), QStringList()) << "each load has its own log";
}

// The kinds ИСХД, ПЕНС, КОРР and ОТМН are taken; any other, blank included, is refused with the
// load's line; with the person missing as well the record gives both lines, and in SZV-1 a
// year out of range gives a third.
TEST_F(TarbelSzv13Import, OnlyTheFourKindsAreTaken)
{
    const QStringList taken = {u"ИСХД"_s, u"ПЕНС"_s, u"КОРР"_s, u"ОТМН"_s};
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    for (const qint64 year : {kSzv1.year, kSzv3.year}) {
        for (const QString& kind : taken + QStringList({QString(), u"ИНОЙ"_s}))
            f.szv1 << form(1, year, 1, kind);
        f.szv1 << form(9, year, 1, u"ИНОЙ"_s);
    }
    f.szv1 << form(9, 1995, 1, u"ИНОЙ"_s);
    write(f);

    const QString nobody = u"  "_s;
    const QString missing = u"Не найдены анкетные данные"_s;
    struct Case {
        Load load;
        QString unknown;
        QStringList extra; // of the record out of range
    };
    const QString szv1Unknown = u"Неизвестный тип сведений,СЗВ-1 не загружена,год: "_s;
    const Case cases[] = {
        {kSzv3, u"Неизвестный тип сведений,СЗВ-3 не загружена,год: 2001"_s, {}},
        {kSzv1, szv1Unknown + u"1998"_s,
         {said(szv1Unknown + u"1995"_s, nobody),
          said(u"Год сведений вне диапазона 1996-2000гг,СЗВ-1 не загружена,год: 1995"_s, nobody), said(missing, nobody)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load.name);
        EXPECT_EQ(load(c.load.tab), endedWith(4));
        EXPECT_EQ(logOf(c.load.tab), QStringList({said(c.unknown, kIvanov), said(c.unknown, kIvanov),
                                                  said(c.unknown, nobody), said(missing, nobody)})
                                         + c.extra);
        EXPECT_EQ(column(c.load.table + u".dbf"_s, u"tip_sved"_s), taken);
    }
}

// ---------------------------------------------------------------------------------------------
// The header.

// SZV-3: the category keeps only "НР" or "СХ" when it starts with them, "АВИА" becomes the
// category "НР" with the additional tariff "АВИА"; every other value goes across as read.
TEST_F(TarbelSzv13Import, AnSzv3HeaderTakesTheRecordsValues)
{
    struct Case {
        QString tprd;
        QString kdt;
        QString kateg;
        QString doptarif;
    };
    const Case cases[] = {
        {u"НР01"_s, u"ДТ"_s, u"НР"_s, u"ДТ"_s},
        {u"СХ02"_s, {}, u"СХ"_s, {}},
        {u"АВИА"_s, u"ДТ"_s, u"НР"_s, u"АВИА"_s},
        {u"ПНЭД"_s, u"Х"_s, u"ПНЭД"_s, u"Х"_s},
    };
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    for (qint64 kwart = 1; kwart <= qint64(std::size(cases)); ++kwart) {
        Szv1Form r = form(1, 2001, kwart);
        r.tprd = cases[kwart - 1].tprd;
        r.kdt = cases[kwart - 1].kdt;
        f.szv1 << r;
    }
    Szv1Form& full = f.szv1[0];
    full.tpf = u"ПЕНС"_s;
    full.katpfr = u"наемные работники"_s;
    full.summaPrd = 1234.5;
    full.summaStr = 77.7;
    full.tmoney = u"РУБ"_s;
    full.numdog = u"Д-17/2001"_s;
    full.datedog = QDate(2001, 2, 1);
    full.tpay = u"ЗАРП"_s;
    full.datered = QDate(2002, 1, 20);
    write(f);

    EXPECT_EQ(load(kSzv3Tab), endedWith(4));
    EXPECT_EQ(logOf(kSzv3Tab), QStringList());
    for (qint64 kwart = 1; kwart <= qint64(std::size(cases)); ++kwart) {
        const Case& c = cases[kwart - 1];
        SCOPED_TRACE(c.tprd.toStdString());
        expectFields(header(kSzv3, 101, kwart), {{u"kateg"_s, c.kateg}, {u"doptarif"_s, c.doptarif}});
    }
    expectFields(header(kSzv3, 101), {{u"num_doc"_s, u"31"_s},
                                      {u"check"_s, u"false"_s},
                                      {u"period"_s, u"2001"_s},
                                      {u"kvartal"_s, u"1"_s},
                                      {u"tip_sved"_s, u"ПЕНС"_s},
                                      {u"strah"_s, u"1234.5"_s},
                                      {u"money"_s, u"РУБ"_s},
                                      {u"num_dog"_s, u"Д-17/2001"_s},
                                      {u"d_dog"_s, u"2001-02-01"_s},
                                      {u"vid_vipl"_s, u"ЗАРП"_s},
                                      {u"d_zapol"_s, u"2002-01-20"_s},
                                      {u"dohod"_s, u"0"_s},
                                      {u"tip_szv"_s, u"2"_s},
                                      {u"tip_stag"_s, u"2"_s}});
}

// SZV-1: the category's name and the insured person's contributions instead of the additional
// tariff, and no "АВИА" rule.
TEST_F(TarbelSzv13Import, AnSzv1HeaderTakesTheCategoryNameAndBothContributions)
{
    struct Case {
        QString tprd;
        QString kateg;
    };
    const Case cases[] = {{u"НР01"_s, u"НР"_s}, {u"СХ02"_s, u"СХ"_s}, {u"АВИА"_s, u"АВИА"_s}};
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    for (qint64 kwart = 1; kwart <= qint64(std::size(cases)); ++kwart) {
        Szv1Form r = form(1, 1998, kwart);
        r.tprd = cases[kwart - 1].tprd;
        r.kdt = u"ДТ"_s;
        f.szv1 << r;
    }
    Szv1Form& full = f.szv1[0];
    full.katpfr = u"наемные работники"_s;
    full.summaPrd = 1234.5;
    full.summaStr = 77.7;
    full.tmoney = u"РУБ"_s;
    full.numdog = u"Д-17"_s;
    full.datedog = QDate(1998, 2, 1);
    full.tpay = u"ЗАРП"_s;
    full.datered = QDate(1999, 1, 20);
    write(f);

    EXPECT_EQ(load(kSzv1Tab), endedWith(3));
    EXPECT_EQ(logOf(kSzv1Tab), QStringList());
    for (qint64 kwart = 1; kwart <= qint64(std::size(cases)); ++kwart) {
        SCOPED_TRACE(cases[kwart - 1].tprd.toStdString());
        EXPECT_EQ(header(kSzv1, 101, kwart).value(u"kateg"_s), cases[kwart - 1].kateg);
    }
    expectFields(header(kSzv1, 101), {{u"num_doc"_s, u"11"_s},
                                      {u"period"_s, u"1998"_s},
                                      {u"kateg_n"_s, u"наемные работники"_s},
                                      {u"tip_sved"_s, u"ИСХД"_s},
                                      {u"strah"_s, u"1234.5"_s},
                                      {u"strah2"_s, u"77.7"_s},
                                      {u"money"_s, u"РУБ"_s},
                                      {u"num_dog"_s, u"Д-17"_s},
                                      {u"d_dog"_s, u"1998-02-01"_s},
                                      {u"vid_vipl"_s, u"ЗАРП"_s},
                                      {u"d_zapol"_s, u"1999-01-20"_s}});
}

// Values that read as no number or date write their lines, in the order of the header's steps
// and then of the periods' (the start date twice, the coefficient for the main row and again
// for its preferential row); the fill date falls back to 31.12.2001 without a line.
TEST_F(TarbelSzv13Import, AValueThatCannotBeReadIsLoggedAndTheFormStillCounts)
{
    const QString notANumber = u"много"_s;
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    for (const qint64 year : {kSzv1.year, kSzv3.year}) {
        Szv1Form bad = form(1, year);
        bad.summaPrd = notANumber;
        bad.summaStr = notANumber;
        bad.datedog = u"31.02.2001"_s;
        bad.datered = notANumber;
        f.szv1 << bad;
        MainPeriod badMain = mainPeriod(1, year);
        badMain.dateFrom = notANumber;
        badMain.koef = notANumber;
        f.mains << badMain;
        f.preferentials << preferential(1, year);
    }
    Szv1Form wideQuarter = form(2, 2001, 12); // kvartal N 1
    wideQuarter.summaPrd = 10;
    wideQuarter.datedog = QDate(2001, 5, 6);
    wideQuarter.datered = QDate(2002, 3, 4);
    employ(f, 2, u"Петров"_s);
    f.szv1 << wideQuarter;
    write(f);

    const auto lines = [](const QList<const char16_t*>& messages, const QString& names) {
        QStringList out;
        for (const char16_t* message : messages)
            out << said(u"Ошибка в данных: "_s + QString::fromUtf16(message), names);
        return out;
    };
    const QList<const char16_t*> periods = {u"начало периода основного стажа", u"начало периода основного стажа",
                                            u"коэффициент условий труда основного стажа",
                                            u"коэффициент условий труда льготного стажа"};
    EXPECT_EQ(load(kSzv3Tab), endedWith(2));
    EXPECT_EQ(logOf(kSzv3Tab),
              lines(QList<const char16_t*>({u"сумма начисленных страховых взносов", u"дата договора"}) + periods, kIvanov)
                  + lines({u"квартал"}, u"Петров Иван Ильич"_s));
    EXPECT_EQ(column(u"szv3.dbf"_s, u"d_zapol"_s), QStringList({u"2001-12-31"_s, u"2002-03-04"_s}));
    EXPECT_EQ(column(u"szv3s.dbf"_s, u"d_beg"_s), QStringList({QString()}));
    EXPECT_EQ(column(u"szv3s.dbf"_s, u"d_end"_s), QStringList({u"2001-03-31"_s}));

    EXPECT_EQ(load(kSzv1Tab), endedWith(1));
    EXPECT_EQ(logOf(kSzv1Tab), lines(QList<const char16_t*>({u"сумма начисленных взносов предприятия",
                                                             u"сумма начисленных взносов ЗЛ", u"дата договора"})
                                         + periods,
                                     kIvanov));
    EXPECT_EQ(column(u"szv1.dbf"_s, u"d_zapol"_s), QStringList({u"2001-12-31"_s}));
}

// ---------------------------------------------------------------------------------------------
// Both loads alike.

// Each of the person's forms of the year, one a quarter code, gets all the year's periods with
// their coefficients; rule D fills the header. A second run over the same folder adds no row,
// draws no number and counts the forms again; a run over periods without conditions leaves
// none of them in the header, while the rows the source no longer has stay.
TEST_P(TarbelSzv13EachLoad, ASecondRunUpdatesInPlace)
{
    const Load& l = GetParam();
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    f.szv1 = {form(1, l.year, 1), form(1, l.year, 2)};
    MainPeriod harsh = mainPeriod(1, l.year, 1);
    harsh.rks = u"РКС"_s;
    harsh.ut = u"ПЛАВ"_s;
    harsh.koef = 1.25;
    harsh.sd3 = u"ДЕТИ"_s;
    harsh.vo = u"27-1"_s;
    f.mains = {harsh, mainPeriod(1, l.year, 2)};
    f.preferentials = {preferential(1, l.year, 1, 1)};
    write(f);

    EXPECT_EQ(load(l.tab), endedWith(2));
    EXPECT_EQ(logOf(l.tab), QStringList());
    const QList<Record> forms = rows(tables(l)[0]);
    const QList<Record> mains = rows(tables(l)[1]);
    const QList<Record> preferentials = rows(tables(l)[2]);
    ASSERT_EQ(forms.size(), 2);
    ASSERT_EQ(mains.size(), 4);
    ASSERT_EQ(preferentials.size(), 2);
    const QString second = QString::number(l.first.toLongLong() + 1);
    EXPECT_EQ(column(tables(l)[1], u"num_doc"_s), QStringList({l.first, l.first, second, second}));
    EXPECT_EQ(column(tables(l)[1], u"koef"_s), QStringList({u"1.25"_s, u"0"_s, u"1.25"_s, u"0"_s}));
    EXPECT_EQ(column(tables(l)[2], u"koef"_s), QStringList({u"1.25"_s, u"1.25"_s}));
    EXPECT_EQ(preferentials[1].value(u"num_doc2"_s), mains[2].value(u"num_doc2"_s));
    for (const Record& form : forms) {
        expectFields(form, {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}, {u"ter_us"_s, u"РКС"_s},
                            {u"koef"_s, u"1.25"_s}, {u"its_ds"_s, u"ДЕТИ"_s}, {u"v_let"_s, u"27-1"_s}});
    }

    EXPECT_EQ(load(l.tab), endedWith(2));
    EXPECT_EQ(rows(tables(l)[0]), forms);
    EXPECT_EQ(rows(tables(l)[1]), mains);
    EXPECT_EQ(rows(tables(l)[2]), preferentials);
    EXPECT_EQ(counter(l.counter), second);

    f.mains = {mainPeriod(1, l.year, 1)};
    f.preferentials.clear();
    write(f);
    EXPECT_EQ(load(l.tab), endedWith(2));
    for (const Record& form : rows(tables(l)[0])) {
        expectFields(form, {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}, {u"ter_us"_s, {}},
                            {u"koef"_s, u"0"_s}, {u"its_ds"_s, {}}, {u"v_let"_s, {}}});
    }
    EXPECT_EQ(rows(tables(l)[1]).size(), 4);
    EXPECT_EQ(rows(tables(l)[2]), preferentials);
    EXPECT_EQ(counter(l.counter), second);
}

// The tab's dismissed box: a dismissed employee's forms are taken only while it is ticked, and
// passing them over writes no line.
TEST_P(TarbelSzv13EachLoad, TheDismissedBoxOfTheTabDecides)
{
    const Load& l = GetParam();
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    f.staff.workers[0].dateOff = QDate(2001, 6, 30);
    f.szv1 = {form(1, l.year)};
    write(f);

    setBox(l.tab, l.tab.dismissed, false);
    EXPECT_EQ(load(l.tab), endedWith(0));
    EXPECT_EQ(logOf(l.tab), QStringList());
    EXPECT_EQ(rows(tables(l)[0]).size(), 0);

    setBox(l.tab, l.tab.dismissed, true);
    EXPECT_EQ(load(l.tab), endedWith(1));
    EXPECT_EQ(rows(tables(l)[0]).size(), 1);
}

// A missing file, checked in the order SZW1, SZW1S, SZW1L, WORKER, DOLGN (SZW4 not needed);
// TARBEL.INI missing when the tab asks for the details: nothing is written.
TEST_P(TarbelSzv13EachLoad, AStoppedLoadWritesNothing)
{
    const Load& l = GetParam();
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    f.szv1 = {form(1, l.year)};
    f.mains = {mainPeriod(1, l.year)};
    const QStringList written = tables(l) << u"num.dbf"_s;
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Name"_s, u"ПРЕЖНЕЕ"_s));
    const QByteArray before = state(written);
    const QString missing = u"Не найден файл из программы \"TARBEL\"\r"_s;
    for (const MissingFile& c : missingPeriodFormFiles(u"SZW1"_s)) {
        SCOPED_TRACE(c.part.toStdString());
        QDir(folder()).removeRecursively();
        write(f, c.skip);
        EXPECT_EQ(load(l.tab), missing + folder() + c.part + u"\rЗагрузка невозможна!"_s);
    }

    QDir(folder()).removeRecursively();
    write(f, {u"SZW4"_s});
    setBox(l.tab, l.tab.details, true);
    EXPECT_EQ(load(l.tab), missing + folder() + u"/TARBEL.INI\rИмпорт невозможен!"_s);
    EXPECT_EQ(state(written), before);
    EXPECT_EQ(base.databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"ПРЕЖНЕЕ"_s);

    writeSettings(folder(), {u"\"Наименование предприятия\",\"ооо ёлка\""_s});
    EXPECT_EQ(load(l.tab), endedWith(1));
    EXPECT_EQ(base.databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"ООО ЁЛКА"_s);
}

// An empty SZW1.DAT ends at once with no form.
TEST_P(TarbelSzv13EachLoad, AnEmptyFileLoadsNoForm)
{
    const Load& l = GetParam();
    write({});
    EXPECT_EQ(load(l.tab), endedWith(0));
    EXPECT_EQ(logOf(l.tab), QStringList());
    EXPECT_EQ(counter(l.counter), l.tab.page == kSzv1Tab.page ? u"10"_s : u"30"_s);
}

INSTANTIATE_TEST_SUITE_P(Tarbel, TarbelSzv13EachLoad, ::testing::Values(kSzv1, kSzv3),
                         [](const ::testing::TestParamInfo<Load>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorn::test::tarbel_szv13_import_test
