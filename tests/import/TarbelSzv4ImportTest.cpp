// The older program's SZV-4 forms loaded from generated folders through the "Сведения СЗВ-4"
// tab of the import window, over a fresh base holding their persons.

#include "tests/import/TarbelFormWindow.h"

#include "platform/ini/IniFile.h"

#include <QProgressBar>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::test::tarbel_szv4_import_test {
namespace {

using namespace tarbel;

// These tables are compared byte for byte through state() before and after a load that is stopped
// or declined, so a row or counter written by mistake shows there.
const QStringList kTables = {u"szv4.dbf"_s, u"szv4s.dbf"_s, u"szv4l.dbf"_s, u"num.dbf"_s};
// The log names an employee by family, name and patronymic as WORKER.DAT spells them; the
// employees made by employ() in these tests appear there as "<family> Иван Ильич".
const QString kIvanov = u"Иванов Иван Ильич"_s;

// A form that loads as it stands: year 2002 and kind ИСХД pass the checks, and the fields not set
// here keep the defaults of Szv4Form. The tests then set the values they are about. In the
// expectations below employee number 1 is person 101 of the base, 2 is 102 and so on, except where
// a test fills the base itself.
Szv4Form form(qint64 tab, qint64 year = 2002, const QString& tpf = u"ИСХД"_s)
{
    Szv4Form f;
    f.tab = tab;
    f.year = year;
    f.tpf = tpf;
    return f;
}

// The period covers the first half of its year, which is where the 01-01 and 06-30 expected in
// d_beg and d_end come from. The year has to equal that of the form, because periods are joined to
// forms by employee and year. orderp is the period's number within the form, and preferential
// periods refer to it.
MainPeriod mainPeriod(qint64 tab, qint64 orderp = 1, qint64 year = 2002)
{
    MainPeriod p;
    p.tab = tab;
    p.year = year;
    p.orderp = orderp;
    p.dateFrom = QDate(year, 1, 1);
    p.dateTo = QDate(year, 6, 30);
    return p;
}

// orderp names the main period this record belongs to, and ordern is its own number under that
// period: preferential(2, 2, 1, 2003) is record 1 under main period 2 of employee 2 for 2003. It
// gets no dates here, and its row is expected to have none.
PreferentialPeriod preferential(qint64 tab, qint64 orderp = 1, qint64 ordern = 1, qint64 year = 2002)
{
    PreferentialPeriod p;
    p.tab = tab;
    p.year = year;
    p.orderp = orderp;
    p.ordern = ordern;
    return p;
}

class TarbelSzv4Import : public TarbelFormWindowTest {
protected:
    // The tests depend on these starting counters: num_szv4 stands at 40, so the first new form is
    // number 41, and num_szv3 stands at 30 and has to remain there.
    void SetUp() override
    {
        TarbelFormWindowTest::SetUp();
        counters(10, 30, 40);
    }

    // Hides the fixture's load(tab) and fixes the tab. The returned text is that of the message
    // the load finished with: either the closing message, compared with endedWith(n) for n forms
    // counted, or the reason the load stopped.
    QString load() { return TarbelFormWindowTest::load(kSzv4Tab); }
    // Tests that load twice compare this with the lines of the latest load alone, so the lines of
    // an earlier run are expected to be gone.
    QStringList log() const { return logOf(kSzv4Tab); }
    // The header of the person's form of the year.
    Record header(qint64 person, int year = 2002) const
    {
        // The first matching row is returned. A person with both an original and a corrective form
        // of one year has two rows here, so such tests read the whole table instead.
        for (const Record& row : rowsWhere(u"szv4.dbf"_s, u"num"_s, QString::number(person))) {
            if (row.value(u"period"_s) == QString::number(year))
                return row;
        }
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and an empty record goes back to the caller, whose test continues.
        ADD_FAILURE() << "no form of " << person << " for " << year;
        return {};
    }
};

// ---------------------------------------------------------------------------------------------
// Which records become forms.

// Years from 2002, the kinds ИСХД, ПЕНС and blank, persons of the base: every check of a record
// runs and writes its line, the first number drawn is the counter's next, deleted records and
// the file SZW1.DAT play no part.
TEST_F(TarbelSzv4Import, YearKindAndPersonDecideWhichRecordsBecomeForms)
{
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    employ(f, 2, u"Петров"_s);
    employ(f, 3, u"Сидоров"_s);
    f.staff.workers << workerOf(4, u"Чужой"_s, u"Иван"_s, u"Ильич"_s); // not in the base
    // Apart from its deleted mark this form is valid and its person is in the base, so a load that
    // ignored the mark would end with four forms instead of three.
    Szv4Form deleted = form(3, 2002, u"ПЕНС"_s);
    deleted.status = 0x10;
    // Three of the eight records load: 2002 ИСХД, 2003 blank and 2004 ПЕНС. The one for employee 4
    // fails on kind, year and person together, which shows that a failed check does not end the
    // checking. Employee 9 has no record in WORKER.DAT at all.
    f.szv4 = {form(1, 2001), form(1, 2002),        form(2, 2003, u"КОРР"_s), form(2, 2003, {}),
              deleted,       form(3, 2004, u"ПЕНС"_s), form(4, 2000, u"ИНОЙ"_s), form(9, 2002)};
    // The second argument lists the files to leave out of the folder, so this load has to succeed
    // without SZW1.DAT.
    write(f, {u"SZW1"_s});

    EXPECT_EQ(load(), endedWith(3));
    const QString petrov = u"Петров Иван Ильич"_s;
    const QString stranger = u"Чужой Иван Ильич"_s;
    // For one record the order is kind, year, person, as the three lines of the stranger show. The
    // last line belongs to employee 9: his three names are empty, and joining them leaves just the
    // two spaces between.
    EXPECT_EQ(log(), QStringList({
                         said(u"Год сведений меньше 2002,СЗВ-4 не загружена,год: 2001"_s, kIvanov),
                         said(u"Неизвестный тип сведений,СЗВ-4 не загружена,год: 2003"_s, petrov),
                         said(u"Ошибка в данных: тип сведений"_s, petrov),
                         said(u"Неизвестный тип сведений,СЗВ-4 не загружена,год: 2000"_s, stranger),
                         said(u"Год сведений меньше 2002,СЗВ-4 не загружена,год: 2000"_s, stranger),
                         said(u"Не найдены анкетные данные"_s, stranger),
                         said(u"Не найдены анкетные данные"_s, u"  "_s),
                     }));
    const QList<Record> forms = rows(u"szv4.dbf"_s);
    ASSERT_EQ(forms.size(), 3);
    // The columns are num, period, tip_sved and num_doc. The document numbers run 41, 42, 43
    // without a gap although refused records lie between the forms, so a refused record uses up no
    // number.
    const QStringList expected[] = {{u"101"_s, u"2002"_s, u"ИСХД"_s, u"41"_s},
                                    {u"102"_s, u"2003"_s, QString(), u"42"_s},
                                    {u"103"_s, u"2004"_s, u"ПЕНС"_s, u"43"_s}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectFields(forms[i], {{u"num"_s, expected[i][0]},
                                {u"period"_s, expected[i][1]},
                                {u"tip_sved"_s, expected[i][2]},
                                {u"vid_kor"_s, QString()},
                                {u"num_doc"_s, expected[i][3]},
                                {u"check"_s, u"false"_s}});
    }
    // The counter is left at the last number given out, 40 + 3 = 43, and the counter of the other
    // form kind is not touched.
    EXPECT_EQ(counter(u"num_szv4"_s), u"43"_s);
    EXPECT_EQ(counter(u"num_szv3"_s), u"30"_s);
    EXPECT_EQ(window->RzProgressBar1->maximum(), 8) << "deleted records count in the progress";
    EXPECT_EQ(window->RzProgressBar1->value(), 8);
}

// Namesakes of the base told apart by their insurance numbers: each employee's form goes to the
// person of his own number, never to the first of the name; an employee whose number the base
// does not hold is neither of them, and one whose number is none has his form refused.
TEST_F(TarbelSzv4Import, NamesakesGetTheFormsOfTheirOwnNumbers)
{
    // The two persons are stored in the opposite order to the employees: the number of employee 1
    // is that of person 102, and the number of employee 2 is that of person 101. Taking the first
    // person of the name would therefore give a wrong result.
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
              {{101, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"100-007-919 75"_s},
               {102, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"100-015-838 72"_s}});
    FormFolder f;
    f.staff.numbers = Numbers::Decimals; // eleven digits and more take more than a LONG
    // The first two numbers are held by the base, the third has eleven digits but belongs to
    // nobody there, and the fourth has twelve digits and so cannot be an insurance number.
    const qint64 regnomers[] = {10001583872, 10000791975, 12345678964, 123456789012};
    for (qint64 tab = 1; tab <= 4; ++tab) {
        Worker w = workerOf(tab, u"Иванов"_s, u"Иван"_s, u"Иванович"_s);
        w.regnomer = regnomers[tab - 1];
        f.staff.workers << w;
        Szv4Form filed = form(tab);
        // The income marks whose form it is: 1000 for employee 1, 2000 for employee 2, and so on.
        // It is read back below as dohod.
        filed.sum = 1000 * tab;
        f.szv4 << filed;
    }
    write(f, {u"SZW1"_s});

    EXPECT_EQ(load(), endedWith(2));
    const QString names = u"Иванов Иван Иванович"_s;
    // The two refusals differ: a well-formed number that the base lacks gives the ordinary "not
    // found" line, while a malformed one is quoted in its own message, with the names in capitals.
    EXPECT_EQ(log(), QStringList({said(u"Не найдены анкетные данные"_s, names),
                                  said(u"Ошибка. Страховой номер \"123456789012\" не из 11 цифр: ИВАНОВ ИВАН "
                                       u"ИВАНОВИЧ. Документ не загружен."_s,
                                       names)}));
    ASSERT_EQ(rows(u"szv4.dbf"_s).size(), 2);
    // Employee 2 filed 2000 and has the number of person 101; employee 1 filed 1000 and has that
    // of person 102.
    EXPECT_EQ(header(101).value(u"dohod"_s), u"2000"_s);
    EXPECT_EQ(header(102).value(u"dohod"_s), u"1000"_s);
}

// The dismissed box against WORKER.DAT: the last record of a number decides the names and the
// dismissal, deleted records count, a dismissed employee is passed over without a line.
TEST_F(TarbelSzv4Import, TheLastWorkerRecordDecidesNamesAndDismissal)
{
    FormFolder f;
    Worker dismissed = workerOf(1, u"Ушедший"_s, u"Иван"_s, u"Ильич"_s);
    dismissed.dateOff = QDate(2005, 3, 15);
    Worker zeroDate = workerOf(2, u"Нулевой"_s, u"Иван"_s, u"Ильич"_s);
    // 30.12.1899 is day zero of Delphi's date values, so it stands for an empty date. Employee 2
    // must count as still employed and load with the box off.
    zeroDate.dateOff = QDate(1899, 12, 30);
    // Employee 3 has two records: first dismissed under the name Прежний, then back as
    // Вернувшийся. The base holds the second name alone, so using the earlier record would either
    // skip him or log him as not found.
    Worker leftThenBack = dismissed;
    leftThenBack.tab = 3;
    leftThenBack.fio1 = u"Прежний"_s;
    Worker back = workerOf(3, u"Вернувшийся"_s, u"Иван"_s, u"Ильич"_s);
    // Employee 4 is the reverse: the names agree in both records and only the later one has a
    // dismissal date, so he must be passed over while the box is off.
    Worker stayedThenLeft = workerOf(4, u"Оставшийся"_s, u"Иван"_s, u"Ильич"_s);
    Worker left = dismissed;
    left.tab = 4;
    left.fio1 = u"Оставшийся"_s;
    // A deleted WORKER.DAT record still supplies the names: employee 5 has no other record, and
    // his form is expected under person 105.
    Worker deleted = workerOf(5, u"Удаленный"_s, u"Иван"_s, u"Ильич"_s);
    deleted.status = 0x10;
    // This one is deleted too and absent from the base. His full name in the log line, instead of
    // blanks, shows again that the deleted record was read.
    Worker deletedUnknown = workerOf(6, u"Неведомов"_s, u"Петр"_s, u"Ильич"_s);
    deletedUnknown.status = 0x10;
    f.staff.workers = {dismissed, zeroDate, leftThenBack, back, stayedThenLeft, left, deleted, deletedUnknown};
    // The base holds the names in capitals and the folder in mixed case, and the two have to match
    // all the same.
    persons({{101, u"УШЕДШИЙ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s},
             {102, u"НУЛЕВОЙ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s},
             {103, u"ВЕРНУВШИЙСЯ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s},
             {104, u"ОСТАВШИЙСЯ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s},
             {105, u"УДАЛЕННЫЙ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s}});
    f.szv4 = {form(1), form(2), form(3), form(4), form(5), form(6)};
    write(f);

    // With the box off, employees 1 and 4 are skipped in silence and employee 6 is refused with a
    // line, which leaves 2, 3 and 5.
    setBox(kSzv4Tab, kSzv4Tab.dismissed, false);
    EXPECT_EQ(load(), endedWith(3));
    EXPECT_EQ(log(), QStringList({said(u"Не найдены анкетные данные"_s, u"Неведомов Петр Ильич"_s)}));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"num"_s), QStringList({u"102"_s, u"103"_s, u"105"_s}));

    setBox(kSzv4Tab, kSzv4Tab.dismissed, true);
    // The count is five, not two, because the three forms found again from the first load are
    // counted as well. The two new rows are appended after them, which gives the order 102, 103,
    // 105, 101, 104.
    EXPECT_EQ(load(), endedWith(5));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"num"_s), QStringList({u"102"_s, u"103"_s, u"105"_s, u"101"_s, u"104"_s}));
}

// ---------------------------------------------------------------------------------------------
// The header.

// The values go across as read; the category keeps only "НР" or "СХ" when it starts with them,
// and "АВИА" is a category like any other here; a kind of correction outside КОРР, ОТМН and
// blank is stored blank with its line.
TEST_F(TarbelSzv4Import, TheHeaderTakesTheRecordsValues)
{
    // The first three members are what the record holds, the last two what kateg and vid_kor must
    // hold afterwards. kdt has no expected twin because it reaches doptarif unchanged.
    struct Case {
        QString tprd;
        QString kdt;
        QString tpkor;
        QString kateg;
        QString vidKor;
    };
    // "НР01" is cut to "НР" and "СХ02" to "СХ", but a lone "Н" does not start with either pair and
    // is kept as it is. "ПРОЧ" is the one unknown kind of correction, so a single log line is
    // expected.
    const Case cases[] = {
        {u"НР01"_s, u"ДТ1"_s, {}, u"НР"_s, {}},
        {u"СХ02"_s, {}, u"КОРР"_s, u"СХ"_s, u"КОРР"_s},
        {u"ПНЭД"_s, {}, u"ОТМН"_s, u"ПНЭД"_s, u"ОТМН"_s},
        {u"АВИА"_s, u"ЛЕТ"_s, {}, u"АВИА"_s, {}},
        {u"Н"_s, {}, u"ПРОЧ"_s, u"Н"_s, {}},
    };
    FormFolder f;
    for (qint64 tab = 1; tab <= qint64(std::size(cases)); ++tab) {
        // The letters start one past А because the numbers start at 1: employee 1 is РабочийБ and
        // employee 5, the one with "ПРОЧ", is РабочийЕ.
        employ(f, tab, u"Рабочий"_s + QString(QChar(u'А' + int(tab))));
        const Case& c = cases[tab - 1];
        Szv4Form r = form(tab);
        r.tprd = c.tprd;
        r.kdt = c.kdt;
        r.tpkor = c.tpkor;
        f.szv4 << r;
    }
    // The reference is taken after the loop has appended the last form; an append made while it
    // was held could move the list's storage and leave it dangling.
    Szv4Form& full = f.szv4[0];
    // The numbers below differ from one another, so two fields swapped on the way to the header
    // would fail the comparison.
    full.sum = 12345.67;
    full.sStrx = 1728.39;
    full.sNakp = 493.83;
    full.sDop = 12.5;
    full.bolM = 1;
    full.bolD = 12;
    full.otpM = 2;
    full.otpD = 3;
    full.pSum = 100.25;
    full.pStrx = 14;
    full.pNakp = 4;
    full.datered = QDate(2003, 3, 15);
    write(f);

    EXPECT_EQ(load(), endedWith(5));
    EXPECT_EQ(log(), QStringList({said(u"Ошибка в данных: вид корректировки"_s, u"РабочийЕ Иван Ильич"_s)}));
    for (qint64 tab = 1; tab <= qint64(std::size(cases)); ++tab) {
        const Case& c = cases[tab - 1];
        SCOPED_TRACE(c.tprd.toStdString());
        expectFields(header(100 + tab), {{u"kateg"_s, c.kateg}, {u"doptarif"_s, c.kdt}, {u"vid_kor"_s, c.vidKor}});
    }
    // tip_szv and tip_stag are both 2 because this form has no periods.
    expectFields(header(101), {{u"tip_sved"_s, u"ИСХД"_s},
                               {u"dohod"_s, u"12345.67"_s},
                               {u"strah"_s, u"1728.39"_s},
                               {u"nakop"_s, u"493.83"_s},
                               {u"dop"_s, u"12.5"_s},
                               {u"netr_mes"_s, u"1"_s},
                               {u"netr_day"_s, u"12"_s},
                               {u"otp_mes"_s, u"2"_s},
                               {u"otp_day"_s, u"3"_s},
                               {u"sum_podr"_s, u"100.25"_s},
                               {u"podr_str"_s, u"14"_s},
                               {u"podr_nak"_s, u"4"_s},
                               {u"d_zapol"_s, u"2003-03-15"_s},
                               {u"tip_szv"_s, u"2"_s},
                               {u"tip_stag"_s, u"2"_s}});
    // A form without a fill date gets the fallback, as one whose date does not read.
    expectFields(header(102), {{u"d_zapol"_s, u"2002-01-01"_s}});
}

// tip_szv and tip_stag from the periods, and the conditions that rule D carries into the
// header: those of the last period row that has them, the coefficient only with conditions.
TEST_F(TarbelSzv4Import, ThePeriodsDecideTheFormsKindAndConditions)
{
    // The periods are written with employee number 0 and get their real one when the folder is
    // built. header lists just the fields a case is about; a field left out is not checked.
    struct Case {
        const char* name;
        QList<MainPeriod> mains;
        QList<PreferentialPeriod> preferentials;
        Fields header;
    };
    // Builds a main period whose territory, working conditions and coefficient are given together,
    // since the coefficient reaches the header only when there are working conditions.
    const auto withConditions = [](qint64 orderp, const QString& rks, const QString& ut, double koef) {
        MainPeriod p = mainPeriod(0, orderp);
        p.rks = rks;
        p.ut = ut;
        p.koef = koef;
        return p;
    };
    // The coefficient 1.7 is there to be dropped: a territory without working conditions must
    // leave koef at 0 in the header.
    MainPeriod territory = mainPeriod(0);
    territory.rks = u"РКС"_s;
    territory.koef = 1.7;
    MainPeriod children = mainPeriod(0);
    children.sd3 = u"ДЕТИ"_s;
    MainPeriod service = mainPeriod(0);
    service.vo = u"27-1"_s;
    MainPeriod calculation = mainPeriod(0);
    calculation.sd1 = 5;
    // A coefficient without conditions of its own. It is used together with harsh, whose
    // conditions let this 1.3 through to the header.
    MainPeriod plainWithKoef = mainPeriod(0);
    plainWithKoef.koef = 1.3;
    // A preferential period has conditions but takes its coefficient from the main period it
    // belongs to.
    PreferentialPeriod harsh = preferential(0);
    harsh.ut = u"ПЛАВ"_s;
    // If this deleted period were counted, the form would have two periods and working conditions,
    // and both tip_szv and tip_stag would turn from 2 to 1.
    MainPeriod deletedMain = withConditions(2, u"РКС"_s, u"ПЛАВ"_s, 1.5);
    deletedMain.status = 0x10;
    PreferentialPeriod deletedPreferential = harsh;
    deletedPreferential.status = 0x10;
    // What the header holds when the periods bring nothing: both kinds 2, coefficient 0 and the
    // texts blank.
    const Fields plain = {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}, {u"ter_us"_s, {}},
                          {u"koef"_s, u"0"_s},    {u"its_ds"_s, {}},       {u"v_let"_s, {}}};
    // In these cases tip_szv stays 2 for a form with no period or one plain main period, and
    // becomes 1 with a second main period, a preferential one, or a main period that carries
    // something. tip_stag becomes 1 with working conditions, a length of service or a calculation
    // parameter; a territory or ДЕТИ alone leaves it at 2.
    const Case cases[] = {
        {"no period", {}, {}, plain},
        {"one plain period", {mainPeriod(0)}, {}, plain},
        {"two plain periods", {mainPeriod(0, 1), mainPeriod(0, 2)}, {}, {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"2"_s}}},
        {"a preferential period", {mainPeriod(0)}, {preferential(0)}, {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"2"_s}}},
        {"conditions", {withConditions(1, {}, u"ПЛАВ"_s, 1.5)}, {},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}, {u"koef"_s, u"1.5"_s}}},
        {"a territory alone", {territory}, {},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"2"_s}, {u"ter_us"_s, u"РКС"_s}, {u"koef"_s, u"0"_s}}},
        {"a kind of calculation", {children}, {},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"2"_s}, {u"its_ds"_s, u"ДЕТИ"_s}}},
        {"a length of service", {service}, {},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}, {u"v_let"_s, u"27-1"_s}, {u"koef"_s, u"0"_s}}},
        {"a parameter", {calculation}, {}, {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}}},
        {"the last row decides",
         {withConditions(1, u"РКС"_s, u"ПЛАВ"_s, 1.2), withConditions(2, u"МКС"_s, u"ТЯЖ"_s, 1.4)}, {},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}, {u"ter_us"_s, u"МКС"_s}, {u"koef"_s, u"1.4"_s}}},
        {"preferential conditions", {plainWithKoef}, {harsh},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}, {u"koef"_s, u"1.3"_s}}},
        {"deleted periods", {mainPeriod(0), deletedMain}, {deletedPreferential}, plain},
    };
    FormFolder f;
    for (qint64 tab = 1; tab <= qint64(std::size(cases)); ++tab) {
        employ(f, tab, u"Рабочий"_s + QString::number(tab));
        f.szv4 << form(tab);
        // The period is copied on purpose: the cases are constant, and the copy is where the
        // employee number is put in.
        for (MainPeriod p : cases[tab - 1].mains) {
            p.tab = tab;
            f.mains << p;
        }
        for (PreferentialPeriod p : cases[tab - 1].preferentials) {
            p.tab = tab;
            f.preferentials << p;
        }
    }
    write(f);

    EXPECT_EQ(load(), endedWith(int(std::size(cases))));
    EXPECT_EQ(log(), QStringList());
    for (qint64 tab = 1; tab <= qint64(std::size(cases)); ++tab) {
        SCOPED_TRACE(cases[tab - 1].name);
        expectFields(header(100 + tab), cases[tab - 1].header);
    }
    // One row for each main period that is not deleted: 0+1+2+1+1+1+1+1+1+2+1+1 = 13 over the
    // twelve cases in order.
    EXPECT_EQ(rows(u"szv4s.dbf"_s).size(), 13);
    // The preferential row: its main period's coefficient, no dates, under its main row.
    const QString formOfHarsh = header(111).value(u"num_doc"_s);
    // Person 111 belongs to the eleventh case, "preferential conditions".
    const QList<Record> mainsOfHarsh = rowsWhere(u"szv4s.dbf"_s, u"num_doc"_s, formOfHarsh);
    ASSERT_EQ(mainsOfHarsh.size(), 1);
    expectFields(mainsOfHarsh[0], {{u"n_zap"_s, u"1"_s}, {u"koef"_s, u"1.3"_s}, {u"d_beg"_s, u"2002-01-01"_s},
                                   {u"d_end"_s, u"2002-06-30"_s}});
    const QList<Record> preferentials = rows(u"szv4l.dbf"_s);
    // The rows come from the fourth and the eleventh case, so index 1 is harsh; the deleted
    // preferential period of the last case leaves no row.
    ASSERT_EQ(preferentials.size(), 2);
    expectFields(preferentials[1], {{u"num_doc"_s, formOfHarsh},
                                    {u"num_doc2"_s, mainsOfHarsh[0].value(u"num_doc2"_s)},
                                    {u"n_zap"_s, u"1"_s},
                                    {u"koef"_s, u"1.3"_s},
                                    {u"us_tr"_s, u"ПЛАВ"_s},
                                    {u"d_beg"_s, {}},
                                    {u"d_end"_s, {}}});
}

// Every field of a main and a preferential period goes to its row, the position by its code.
TEST_F(TarbelSzv4Import, PeriodRowsTakeEveryFieldAndThePositionName)
{
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    // Code 8 occurs twice and the later name is expected. Code 9 exists only as a deleted record
    // and must give a blank position, unlike WORKER.DAT, where deleted records count.
    f.staff.positions = {{7, u"Слесарь"_s}, {8, u"Токарь"_s}, {8, u"Токарь-расточник"_s}, {9, u"Сварщик"_s, 0x10}};
    f.szv4 = {form(1)};
    MainPeriod m = mainPeriod(1);
    m.rks = u"РКС"_s;
    m.koef = 1.15;
    m.ut = u"ПЛАВ"_s;
    m.vo3 = u"1010100А-11"_s;
    m.so = u"СЕЗОН"_s;
    // Five digits are as many as par1 can hold; sd2 with three and vo1 with four likewise fill
    // par2 and vpar1 completely, so the widest whole numbers are shown to fit.
    m.sd1 = 12345;
    m.sd2 = 123;
    m.sd3 = u"ДЕТИ"_s;
    m.vo = u"27-1"_s;
    m.vo1 = 1234;
    m.vo2 = 321;
    m.vo3s = 123.45;
    m.dolgn = 8;
    // The texts and numbers differ from those of the main period, so a value taken from the wrong
    // record would be noticed.
    PreferentialPeriod l = preferential(1);
    l.rks = u"МКС"_s;
    l.ut = u"ТЯЖ"_s;
    l.vo3 = u"2020200Б"_s;
    l.vo = u"ВОДОЛАЗ"_s;
    l.vo1 = 54321;
    l.vo2 = 12;
    // vo3s is a text here and goes to its_ds, whereas the main period's vo3s is a number and goes
    // to vpar3. In the same way vo, vo1 and vo2 fill its_osn, par1 and par2 here, and the vi
    // fields fill v_let and vpar1 to vpar3.
    l.vo3s = u"ДЕКРЕТ"_s;
    l.vi = u"28-ПД"_s;
    l.vi1 = 4321;
    l.vi2 = 7;
    l.vi3 = 0.5;
    l.dolgn = 9; // only a deleted record has the code
    f.mains = {m};
    f.preferentials = {l};
    write(f);

    EXPECT_EQ(load(), endedWith(1));
    EXPECT_EQ(log(), QStringList());
    const QList<Record> mains = rows(u"szv4s.dbf"_s);
    ASSERT_EQ(mains.size(), 1);
    expectFields(mains[0], {{u"num_doc"_s, u"41"_s},
                            {u"n_zap"_s, u"1"_s},
                            {u"d_beg"_s, u"2002-01-01"_s},
                            {u"d_end"_s, u"2002-06-30"_s},
                            {u"ter_us"_s, u"РКС"_s},
                            {u"koef"_s, u"1.15"_s},
                            {u"us_tr"_s, u"ПЛАВ"_s},
                            {u"kps"_s, u"1010100А-11"_s},
                            {u"its_osn"_s, u"СЕЗОН"_s},
                            {u"par1"_s, u"12345"_s},
                            {u"par2"_s, u"123"_s},
                            {u"its_ds"_s, u"ДЕТИ"_s},
                            {u"v_let"_s, u"27-1"_s},
                            {u"vpar1"_s, u"1234"_s},
                            {u"vpar2"_s, u"321"_s},
                            {u"vpar3"_s, u"123.45"_s},
                            {u"dolgn"_s, u"Токарь-расточник"_s}});
    const QList<Record> preferentials = rows(u"szv4l.dbf"_s);
    ASSERT_EQ(preferentials.size(), 1);
    expectFields(preferentials[0], {{u"num_doc"_s, u"41"_s},
                                    {u"num_doc2"_s, mains[0].value(u"num_doc2"_s)},
                                    {u"n_zap"_s, u"1"_s},
                                    {u"ter_us"_s, u"МКС"_s},
                                    {u"koef"_s, u"1.15"_s},
                                    {u"us_tr"_s, u"ТЯЖ"_s},
                                    {u"kps"_s, u"2020200Б"_s},
                                    {u"its_osn"_s, u"ВОДОЛАЗ"_s},
                                    {u"par1"_s, u"54321"_s},
                                    {u"par2"_s, u"12"_s},
                                    {u"its_ds"_s, u"ДЕКРЕТ"_s},
                                    {u"v_let"_s, u"28-ПД"_s},
                                    {u"vpar1"_s, u"4321"_s},
                                    {u"vpar2"_s, u"7"_s},
                                    {u"vpar3"_s, u"0.5"_s},
                                    {u"dolgn"_s, {}}});
    // The preferential row comes after its main row and has the last word: МКС replaces РКС,
    // ДЕКРЕТ replaces ДЕТИ and 28-ПД replaces 27-1. The coefficient remains that of the main
    // period.
    expectFields(header(101), {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}, {u"ter_us"_s, u"МКС"_s},
                               {u"koef"_s, u"1.15"_s}, {u"its_ds"_s, u"ДЕКРЕТ"_s}, {u"v_let"_s, u"28-ПД"_s}});
}

// ---------------------------------------------------------------------------------------------
// Values that cannot be read or stored.

// A second run whose values are texts that read as no number or date, or numbers too wide for
// their fields: each field writes its line (the start date twice) and keeps what the first run
// stored; the fill date falls back to 01.01.2002 without a line; the form still counts.
TEST_F(TarbelSzv4Import, AValueThatCannotBeStoredIsLoggedAndTheFieldKeepsItsValue)
{
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    // The first run stores a value other than zero in each numeric field tested below, so a field
    // reset to zero by the second run could not pass for one that was kept.
    Szv4Form good = form(1);
    good.sum = 1000.5;
    good.sStrx = 140;
    good.sNakp = 60;
    good.sDop = 5;
    good.bolM = 1;
    good.bolD = 2;
    good.otpM = 3;
    good.otpD = 4;
    good.pSum = 500;
    good.pStrx = 70;
    good.pNakp = 30;
    good.datered = QDate(2003, 2, 1);
    MainPeriod goodMain = mainPeriod(1);
    goodMain.koef = 1.2;
    goodMain.sd1 = 10;
    goodMain.sd2 = 20;
    goodMain.vo1 = 30;
    goodMain.vo2 = 40;
    goodMain.vo3s = 5.5;
    PreferentialPeriod goodPreferential = preferential(1);
    goodPreferential.vo1 = 11;
    goodPreferential.vo2 = 22;
    goodPreferential.vi1 = 33;
    goodPreferential.vi2 = 44;
    goodPreferential.vi3 = 6.5;
    f.szv4 = {good};
    f.mains = {goodMain};
    f.preferentials = {goodPreferential};
    write(f);
    // ASSERT is used because the rest compares against what this run stored and would mean nothing
    // if it had failed.
    ASSERT_EQ(load(), endedWith(1));
    ASSERT_EQ(log(), QStringList());
    // Whole rows are kept, so the later comparison also covers the fields that the second run has
    // no bad value for.
    const QList<Record> stored[] = {rows(u"szv4.dbf"_s), rows(u"szv4s.dbf"_s), rows(u"szv4l.dbf"_s)};

    const QString notANumber = u"много"_s;
    Szv4Form bad = form(1);
    bad.sum = notANumber;
    bad.sStrx = notANumber;
    bad.sNakp = notANumber;
    bad.sDop = notANumber;
    bad.bolM = 1234; // netr_mes N 3
    bad.bolD = notANumber;
    bad.otpM = 1000;
    bad.otpD = notANumber;
    bad.pSum = notANumber;
    bad.pStrx = notANumber;
    bad.pNakp = notANumber;
    // A date written with slashes is not read. This is the one field that does not keep its old
    // value: it goes from 2003-02-01 to the fallback.
    bad.datered = u"01/02/2003"_s;
    MainPeriod badMain = mainPeriod(1);
    // January has no 32nd day, so the text has the shape of a date and still cannot be read.
    badMain.dateFrom = u"32.01.2002"_s;
    badMain.dateTo = notANumber;
    // One bad coefficient gives two lines, one for the main period and one for the preferential
    // period that takes its coefficient from it.
    badMain.koef = notANumber;
    badMain.sd1 = 123456; // par1 N 5
    badMain.sd2 = notANumber;
    badMain.vo1 = 12345; // vpar1 N 4
    badMain.vo2 = notANumber;
    badMain.vo3s = notANumber;
    PreferentialPeriod badPreferential = preferential(1);
    badPreferential.vo1 = notANumber;
    badPreferential.vo2 = 1000; // par2 N 3
    badPreferential.vi1 = notANumber;
    badPreferential.vi2 = notANumber;
    // Seven places with two decimals leave four before the point, while 123456.50 would need nine
    // places in all.
    badPreferential.vi3 = 123456.5; // vpar3 N 7 2
    f.szv4 = {bad};
    f.mains = {badMain};
    f.preferentials = {badPreferential};
    write(f);

    EXPECT_EQ(load(), endedWith(1));
    // The lines follow the order of loading: eleven for the header, nine for the main period with
    // its start date twice, then six for the preferential one. The fill date has no line.
    QStringList expected;
    for (const char16_t* line : {u"доход за расчетный период",
                                 u"сумма начисленных страховых взносов",
                                 u"сумма начисленных накопительных взносов",
                                 u"сумма начисленных взносов по доп.тарифу",
                                 u"больничный - месяцы",
                                 u"больничный - дни",
                                 u"отпуск без сохранения - месяцы",
                                 u"отпуск без сохранения - дни",
                                 u"доход в подразделении",
                                 u"сумма в подразделении начисленных страховых взносов",
                                 u"сумма в подразделении начисленных накопительных взносов",
                                 u"начало периода основного стажа",
                                 u"начало периода основного стажа",
                                 u"конец периода основного стажа",
                                 u"коэффициент условий труда основного стажа",
                                 u"исчисление основного стажа - первый параметр",
                                 u"исчисление основного стажа - второй параметр",
                                 u"досрочная пенсия основного стажа - первый параметр",
                                 u"досрочная пенсия основного стажа - второй параметр",
                                 u"досрочная пенсия основного стажа - третий параметр",
                                 u"коэффициент условий труда льготного стажа",
                                 u"страховой льготный стаж - первый параметр",
                                 u"страховой льготный стаж - второй параметр",
                                 u"льготный стаж - досрочная пенсия - первый параметр",
                                 u"льготный стаж - досрочная персия - второй параметр",
                                 u"льготный стаж - досрочная пенсия - третий параметр"})
        expected << said(u"Ошибка в данных: "_s + QString::fromUtf16(line), kIvanov);
    EXPECT_EQ(log(), expected);

    // The expected header is the one stored by the first run with the fill date alone exchanged.
    Record fellBack = stored[0][0];
    fellBack[u"d_zapol"_s] = u"2002-01-01"_s;
    EXPECT_EQ(rows(u"szv4.dbf"_s), QList<Record>({fellBack}));
    EXPECT_EQ(rows(u"szv4s.dbf"_s), stored[1]);
    EXPECT_EQ(rows(u"szv4l.dbf"_s), stored[2]);
    // Two runs drew one number between them, 41, because the second found the form again.
    EXPECT_EQ(counter(u"num_szv4"_s), u"41"_s);
}

// A period or preferential number outside 1 to 30 takes the lowest number no other line of
// its form (or of its main period) reads, so that no line is written over, and its line says
// which; with all thirty held the line is not loaded. A second run finds every row again.
TEST_F(TarbelSzv4Import, APeriodNumberOutOfRangeTakesAFreeNumber)
{
    // The first two lists are the numbers in the records, the next two the n_zap values expected
    // in record order, and lines the log entries for one employee without his name.
    struct Case {
        QList<qint64> orderps; // main periods; the preferential records belong to the first
        QList<qint64> orderns;
        QStringList mainNZaps;
        QStringList preferentialNZaps;
        QStringList lines;
    };
    const QString mainLine = u"Ошибка в данных: номер периода основного стажа"_s;
    const QString preferentialLine = u"Ошибка в данных: номер записи о льготном стаже"_s;
    QList<qint64> everyNumberAndOneMore;
    QStringList everyNumber;
    for (int n = 1; n <= 30; ++n) {
        everyNumberAndOneMore << n;
        everyNumber << QString::number(n);
    }
    // The thirty-first record has number 0 and finds 1 to 30 taken, so it is the one left out.
    everyNumberAndOneMore << 0;
    // In the fourth case the period numbered -2 comes first but cannot take 1 or 2, because later
    // records of the form hold them, so it becomes 3; by the same rule 45 becomes 2 between 1 and
    // 3. In the fifth, two records numbered 0 are kept apart as 2 and 3. The limit 30 itself is
    // valid and writes no line.
    const Case cases[] = {
        {{0}, {0}, {u"1"_s}, {u"1"_s}, {renumbered(mainLine, 0, 1), renumbered(preferentialLine, 0, 1)}},
        {{31}, {2}, {u"1"_s}, {u"2"_s}, {renumbered(mainLine, 31, 1)}},
        {{30}, {30}, {u"30"_s}, {u"30"_s}, {}},
        // Record 1 of the form and of the main period keep their conditions.
        {{-2, 1, 2},
         {1, 45, 3},
         {u"3"_s, u"1"_s, u"2"_s},
         {u"1"_s, u"2"_s, u"3"_s},
         {renumbered(mainLine, -2, 3), renumbered(preferentialLine, 45, 2)}},
        {{1, 0, 0}, {}, {u"1"_s, u"2"_s, u"3"_s}, {}, {renumbered(mainLine, 0, 2), renumbered(mainLine, 0, 3)}},
        {everyNumberAndOneMore, {}, everyNumber, {}, {renumbered(mainLine, 0, std::nullopt)}},
    };
    FormFolder f;
    QStringList expected;
    QStringList mainNZaps;
    QStringList preferentialNZaps;
    for (qint64 tab = 1; tab <= qint64(std::size(cases)); ++tab) {
        const Case& c = cases[tab - 1];
        const QString family = u"Рабочий"_s + QString::number(tab);
        employ(f, tab, family);
        f.szv4 << form(tab);
        for (const qint64 orderp : c.orderps) {
            MainPeriod main = mainPeriod(tab, orderp);
            main.ut = u"УТ"_s + QString::number(orderp); // the conditions that must not be lost
            f.mains << main;
        }
        for (const qint64 ordern : c.orderns) {
            // The record refers to its main period by the number in the file, such as 0, 31 or -2,
            // and must still be attached to it after that period has been stored under another
            // number.
            PreferentialPeriod preferentialPeriod = preferential(tab, c.orderps.first(), ordern);
            preferentialPeriod.ut = u"Л"_s + QString::number(ordern);
            f.preferentials << preferentialPeriod;
        }
        for (const QString& line : c.lines)
            expected << said(line, family + u" Иван Ильич"_s);
        mainNZaps += c.mainNZaps;
        preferentialNZaps += c.preferentialNZaps;
    }
    write(f);

    // The second run must pick the same free numbers again. Otherwise it would add rows beside
    // those of the first, and the n_zap columns would grow or change.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(load(), endedWith(int(std::size(cases))));
        EXPECT_EQ(log(), expected);
        EXPECT_EQ(column(u"szv4s.dbf"_s, u"n_zap"_s), mainNZaps);
        EXPECT_EQ(column(u"szv4l.dbf"_s, u"n_zap"_s), preferentialNZaps);
    }
    // Each line holds the conditions of its own record.
    const QStringList mainConditions = column(u"szv4s.dbf"_s, u"us_tr"_s);
    // The first three cases leave one row each, so the rows of the fourth start at index 3. УТ-2
    // sits in the row numbered 3 and has not overwritten УТ1 or УТ2.
    EXPECT_EQ(mainConditions.mid(3, 3), QStringList({u"УТ-2"_s, u"УТ1"_s, u"УТ2"_s}));
    EXPECT_EQ(column(u"szv4l.dbf"_s, u"us_tr"_s).mid(3), QStringList({u"Л1"_s, u"Л45"_s, u"Л3"_s}));
    const QStringList preferentialMains = column(u"szv4l.dbf"_s, u"num_doc2"_s).mid(3);
    EXPECT_EQ(QSet<QString>(preferentialMains.cbegin(), preferentialMains.cend()).size(), 1)
        << "the records of a main period stay under it";
}

// ---------------------------------------------------------------------------------------------
// Runs over forms already loaded.

// A second run over the same folder finds every form, period and preferential row and adds
// none, draws no number and counts the forms again; two forms that differ by the kind of
// correction alone both get the year's periods. A later run's new periods join the forms and
// main rows that exist.
TEST_F(TarbelSzv4Import, ASecondRunUpdatesInPlace)
{
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    employ(f, 2, u"Петров"_s);
    // Same person, year and kind as the first form; the kind of correction is the only thing that
    // tells them apart.
    Szv4Form corrective = form(1);
    corrective.tpkor = u"КОРР"_s;
    f.szv4 = {form(1), corrective, form(2, 2003)};
    // The period of employee 1 for 2002 goes to both of his forms. His period for 2003 has no form
    // to belong to and must leave no row.
    f.mains = {mainPeriod(1), mainPeriod(2, 1, 2003), mainPeriod(2, 2, 2003), mainPeriod(1, 1, 2003)};
    f.preferentials = {preferential(2, 2, 1, 2003)};
    write(f);

    EXPECT_EQ(load(), endedWith(3));
    const QList<Record> forms = rows(u"szv4.dbf"_s);
    ASSERT_EQ(forms.size(), 3);
    EXPECT_EQ(column(u"szv4.dbf"_s, u"num_doc"_s), QStringList({u"41"_s, u"42"_s, u"43"_s}));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"vid_kor"_s), QStringList({QString(), u"КОРР"_s, QString()}));
    EXPECT_EQ(column(u"szv4s.dbf"_s, u"num_doc"_s), QStringList({u"41"_s, u"42"_s, u"43"_s, u"43"_s}))
        << "each form of the person and year gets the year's periods";
    const QStringList ids = column(u"szv4s.dbf"_s, u"num_doc2"_s);
    // The period of employee 1 is stored twice, under forms 41 and 42, and each copy needs its own
    // num_doc2, since that is how preferential rows find their main row.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 4) << ids.join(u',').toStdString();
    const QList<Record> mains = rows(u"szv4s.dbf"_s);
    const QList<Record> preferentials = rows(u"szv4l.dbf"_s);
    ASSERT_EQ(preferentials.size(), 1);
    // Row 3 is the second period of employee 2, the one the preferential record names.
    EXPECT_EQ(preferentials[0].value(u"num_doc2"_s), mains[3].value(u"num_doc2"_s));

    EXPECT_EQ(load(), endedWith(3));
    // Comparing complete rows also shows that the numbers and num_doc2 values were not drawn anew.
    EXPECT_EQ(rows(u"szv4.dbf"_s), forms);
    EXPECT_EQ(rows(u"szv4s.dbf"_s), mains);
    EXPECT_EQ(rows(u"szv4l.dbf"_s), preferentials);
    EXPECT_EQ(counter(u"num_szv4"_s), u"43"_s);

    // The folder now adds a third main period and a preferential record under the existing period
    // 1, so new rows must be hung on rows from an earlier run.
    f.mains << mainPeriod(2, 3, 2003);
    f.preferentials << preferential(2, 1, 4, 2003);
    write(f);
    EXPECT_EQ(load(), endedWith(3));
    EXPECT_EQ(rows(u"szv4.dbf"_s).size(), 3);
    EXPECT_EQ(counter(u"num_szv4"_s), u"43"_s);
    const QList<Record> moreMains = rows(u"szv4s.dbf"_s);
    ASSERT_EQ(moreMains.size(), 5);
    // The ids are compared as numbers, since as text "10" would come before "9". The new main row
    // is expected to get the id after the highest one.
    qint64 lastId = 0;
    for (const QString& id : ids)
        lastId = std::max(lastId, id.toLongLong());
    expectFields(moreMains[4], {{u"num_doc"_s, u"43"_s}, {u"n_zap"_s, u"3"_s}, {u"num_doc2"_s, QString::number(lastId + 1)}});
    const QList<Record> morePreferentials = rows(u"szv4l.dbf"_s);
    ASSERT_EQ(morePreferentials.size(), 2);
    // mains[2] is period 1 of employee 2, stored by the first run. The record keeps its number 4
    // although it is the only one there: gaps in valid numbers are not closed.
    expectFields(morePreferentials[1],
                 {{u"num_doc"_s, u"43"_s}, {u"num_doc2"_s, mains[2].value(u"num_doc2"_s)}, {u"n_zap"_s, u"4"_s}});
}

// A second run over periods that no longer carry conditions leaves none of the first run's in
// the header; the first run's second period row stays in its table.
TEST_F(TarbelSzv4Import, ASecondRunOverChangedPeriodsLeavesNoStaleConditions)
{
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    f.szv4 = {form(1)};
    MainPeriod harsh = mainPeriod(1, 1);
    harsh.rks = u"РКС"_s;
    harsh.ut = u"ПЛАВ"_s;
    harsh.koef = 1.4;
    harsh.sd3 = u"ДЕТИ"_s;
    harsh.vo = u"27-1"_s;
    // The second period is plain, and the header still gets the conditions of the first: a row
    // without conditions does not wipe out those found before it.
    f.mains = {harsh, mainPeriod(1, 2)};
    write(f);
    ASSERT_EQ(load(), endedWith(1));
    expectFields(header(101), {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}, {u"ter_us"_s, u"РКС"_s},
                               {u"koef"_s, u"1.4"_s}, {u"its_ds"_s, u"ДЕТИ"_s}, {u"v_let"_s, u"27-1"_s}});

    f.mains = {mainPeriod(1, 1)};
    write(f);
    EXPECT_EQ(load(), endedWith(1));
    // tip_szv goes back to 2 although two rows remain in the table, so the kind follows from the
    // periods in the folder and not from the rows stored earlier.
    expectFields(header(101), {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}, {u"ter_us"_s, {}},
                               {u"koef"_s, u"0"_s}, {u"its_ds"_s, {}}, {u"v_let"_s, {}}});
    const QList<Record> mains = rows(u"szv4s.dbf"_s);
    ASSERT_EQ(mains.size(), 2);
    // A blank value in the record is stored as blank and a missing coefficient as 0. That differs
    // from an unreadable value, which leaves the field as it was.
    expectFields(mains[0], {{u"ter_us"_s, {}}, {u"us_tr"_s, {}}, {u"koef"_s, u"0"_s}});
}

// ---------------------------------------------------------------------------------------------
// Loads that stop before anything is written.

// A missing file, checked in the order SZW4, SZW1S, SZW1L, WORKER, DOLGN; a file lacking a
// field it is read for; TARBEL.INI missing when the details are asked for.
TEST_F(TarbelSzv4Import, AStoppedLoadWritesNothing)
{
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    f.szv4 = {form(1)};
    f.mains = {mainPeriod(1)};
    // A known value is placed in the settings so that a details load that stopped halfway would be
    // noticed by its change.
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"Name"_s, u"ПРЕЖНЕЕ"_s));
    const QByteArray before = state(kTables);
    const QString missing = u"Не найден файл из программы \"TARBEL\"\r"_s;
    for (const MissingFile& c : missingPeriodFormFiles(u"SZW4"_s)) {
        SCOPED_TRACE(c.part.toStdString());
        // The folder is emptied before each round; a file left from the round before would
        // otherwise stand in for the one meant to be missing.
        QDir(folder()).removeRecursively();
        write(f, c.skip);
        EXPECT_EQ(load(), missing + folder() + c.part + u"\rЗагрузка невозможна!"_s);
        EXPECT_EQ(log(), QStringList());
    }

    // Writes SZW1S.DAT without its KOEF field. The message names the file by its full path and the
    // field in small letters.
    f.missingField = "SZS:KOEF";
    write(f);
    EXPECT_EQ(load(), u"В файле "_s + folder() + u"/DB_VORN/SZW1S.DAT нет поля koef"_s);

    f.missingField.clear();
    write(f);
    // The folder is complete again, and asking for the details is what makes TARBEL.INI necessary;
    // the loads above got by without it.
    setBox(kSzv4Tab, kSzv4Tab.details, true);
    EXPECT_EQ(load(), missing + folder() + u"/TARBEL.INI\rИмпорт невозможен!"_s);
    // One comparison covers the stops above together: missing files, missing field and missing
    // settings.
    EXPECT_EQ(state(kTables), before);
    EXPECT_EQ(base.databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"ПРЕЖНЕЕ"_s);

    // With the settings file added and nothing else changed the load goes through, which shows
    // that its absence was the cause. The name is stored in capitals, ё included.
    writeSettings(folder(), {u"\"Наименование предприятия\",\"ооо ёлка\""_s});
    EXPECT_EQ(load(), endedWith(1));
    EXPECT_EQ(base.databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"ООО ЁЛКА"_s);
}

// TARBEL.INI of another employer asked about on a form tab too: declined, no form and no
// detail is written, and the end counts none.
TEST_F(TarbelSzv4Import, AnotherEmployersSettingsDeclinedLoadNoForm)
{
    FormFolder f;
    employ(f, 1, u"Иванов"_s);
    f.szv4 = {form(1)};
    f.mains = {mainPeriod(1)};
    write(f);
    writeSettings(folder(), {u"\"ИНН\",\"5260000001\""_s});
    ASSERT_TRUE(base.databaseIni().writeString(u"Rekviz"_s, u"INN"_s, u"7701234567"_s));
    const QByteArray before = state(kTables);
    setBox(kSzv4Tab, kSzv4Tab.details, true);
    // The steps are done by hand instead of through load(), because this load shows a question
    // before its closing message and both answers must be queued before the button is pressed.
    testing::UiHarness::setText(window, kSzv4Tab.folder, folder());
    ui.boxes().forgetShown();
    // The first answer declines the other employer's data, the second dismisses the closing
    // message; the order has to match that in which the boxes appear.
    ui.boxes().push(box::cancel);
    ui.boxes().push(box::accept);
    testing::UiHarness::click(window, kSzv4Tab.load);

    ASSERT_EQ(ui.boxes().shown().size(), 2);
    EXPECT_TRUE(ui.boxes().shown()[0].text.startsWith(u"Реквизиты в TARBEL.INI другого страхователя\r(ИНН 5260000001)"_s))
        << ui.boxes().shown()[0].text.toStdString();
    EXPECT_EQ(ui.boxes().lastText(), endedWith(0));
    // The line concerns the folder as a whole, so its person is empty.
    EXPECT_EQ(log(), QStringList({said(u"Информация. Данные другого страхователя (ИНН 5260000001) не загружены по выбору "
                                       u"пользователя."_s,
                                       QString())}));
    EXPECT_EQ(state(kTables), before);
}

} // namespace
} // namespace vorn::test::tarbel_szv4_import_test
