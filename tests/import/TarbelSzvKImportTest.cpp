// The SZV-K tab of the older program's import window, driven as a user does over generated
// folders and a base holding the persons of the forms.

#include "tests/import/TarbelFormWindow.h"
#include "tests/import/TarbelSzvKFolders.h"

#include <QDir>
#include <QProgressBar>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::tarbel_szv_k_import_test {
namespace {

using namespace tarbel;

const FormTab kSzvKTab{4, u"RzButtonEdit5"_s, u"RzCheckBox9"_s, u"RzCheckBox10"_s, u"RzBitBtn10"_s};
const QString kMissing = u"Не найден файл из программы \"TARBEL\"\r"_s;
const QString kUnknownKind = u"Неизвестный тип сведений,СЗВ-К не загружена"_s;
const QString kNoPerson = u"Не найдены анкетные данные,СЗВ-К не загружена"_s;
const QString kBadKind = u"Ошибка в данных: тип сведений"_s;
const QString kBadMainNumber = u"Ошибка в данных: номер периода основного стажа"_s;
const QString kBadPreferenceNumber = u"Ошибка в данных: номер записи о льготном стаже"_s;
const QString kIvanov = u"Иванов Иван Ильич"_s;
const QStringList kFormTables = {u"szvk.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvkl.dbf"_s, u"szvk_st.dbf"_s};

Worker worker(qint64 tab, const QString& fio1, const QDate& dateOff = {}, quint8 status = 0x01)
{
    Worker w = workerOf(tab, fio1, u"Иван"_s, u"Ильич"_s);
    w.dateOff = dateOff;
    w.status = status;
    return w;
}

SzvKForm form(qint64 tab, const QString& tpf = u"ИСХД"_s, qint64 nform = 1)
{
    SzvKForm f;
    f.tab = tab;
    f.nform = nform;
    f.tpf = tpf;
    return f;
}

// A main period of employee 10's form 1 in organisation npred, numbered orderd.
SzvKPeriod period(qint64 npred, qint64 orderd, qint64 orderp, const QDate& from, const QDate& to)
{
    SzvKPeriod p;
    p.tab = 10;
    p.npred = npred;
    p.orderd = orderd;
    p.orderp = orderp;
    p.dateFrom = from;
    p.dateTo = to;
    return p;
}

// A preferential period of employee 10's form 1 under its main period orderp.
SzvKPreference preference(qint64 orderp, qint64 ordern)
{
    SzvKPreference p;
    p.tab = 10;
    p.orderp = orderp;
    p.ordern = ordern;
    return p;
}

// The window over a base whose persons 1 (ИВАНОВ) and 2 (ПЕТРОВ) are the employees 10 and 20
// of the older program; employee 30 (Сидоров) is not in the base. The base has issued SZV-K
// numbers up to 20 and holds no SZV-K form.
class TarbelSzvKImport : public TarbelFormWindowTest {
protected:
    void SetUp() override
    {
        TarbelFormWindowTest::SetUp();
        refill(base, u"spisok.dbf"_s, {}, {});
        persons({{1, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s}, {2, u"ПЕТРОВ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s}});
        refill(base, u"num.dbf"_s, {u"num"_s, u"num_szvk"_s}, {{2, 20}});
        clearForms();
    }

    void clearForms() const
    {
        for (const QString& table : kFormTables)
            refill(base, table, {}, {});
    }

    // The folder holding only the files of f, the workers 10, 20 and 30 unless f has its own.
    void write(SzvKFolder f, const QStringList& skip = {}) const
    {
        QDir(folder()).removeRecursively();
        if (f.workers.isEmpty())
            f.workers = {worker(10, u"Иванов"_s), worker(20, u"Петров"_s), worker(30, u"Сидоров"_s)};
        writeSzvKFolder(folder(), f, skip);
    }

    QString load() { return TarbelFormWindowTest::load(kSzvKTab); }
    QStringList log() const { return logOf(kSzvKTab); }

    // The rows of a table, each as the fields given joined by "/", sorted.
    QStringList joined(const QString& table, const QStringList& fields) const { return joinedRows(rows(table), fields); }

    // Every row of the form tables and the counters: what a run that changes nothing keeps.
    QList<QList<Record>> contents() const
    {
        QList<QList<Record>> tables;
        for (const QString& table : kFormTables + QStringList{u"num.dbf"_s})
            tables << rows(table);
        return tables;
    }
};

// ---------------------------------------------------------------------------------------------
// Which forms are taken.

// Records of SZK.DAT in file order: the kind and the person decide whether a form is taken,
// each refusal with its line (a record refused for both gives both, the kind first), a deleted
// record and a dismissed employee silently. The form's year tells its header apart, since a
// form without organisations keeps the total service it was given.
TEST_F(TarbelSzvKImport, TheKindAndThePersonDecideWhichFormsAreTaken)
{
    persons({{3, u"УВОЛЕННЫЙ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s}, {4, u"РАБОТАЮЩИЙ"_s, u"ИВАН"_s, u"ИЛЬИЧ"_s}});
    struct Case {
        const char* what;
        qint64 tab;
        QString tpf;
        quint8 status;
        QString person;    // the person num of the form taken; none: refused
        QString stored;    // tip_sved
        QStringList lines;
    };
    const QString sidorov = u"Сидоров Иван Ильич"_s;
    const QList<Case> cases = {
        {"initial", 10, u"ИСХД"_s, 0x01, u"1"_s, u"ИСХД"_s, {}},
        {"pension", 10, u"ПЕНС"_s, 0x01, u"1"_s, u"ПЕНС"_s, {}},
        {"correcting with trailing blanks", 10, u"КОРР  "_s, 0x01, u"1"_s, u"КОРР"_s, {}},
        {"correcting with a leading blank", 20, u" КОРР"_s, 0x01, u"2"_s, QString(), {said(kBadKind, u"Петров Иван Ильич"_s)}},
        {"cancelling", 10, u"ОТМН"_s, 0x01, {}, {}, {said(kUnknownKind, kIvanov)}},
        {"no kind", 10, QString(), 0x01, {}, {}, {said(kUnknownKind, kIvanov)}},
        {"person not in the base", 30, u"ИСХД"_s, 0x01, {}, {}, {said(kNoPerson, sidorov)}},
        {"kind and person refused", 30, u"ОТМН"_s, 0x01, {}, {}, {said(kUnknownKind, sidorov), said(kNoPerson, sidorov)}},
        {"no such employee", 40, u"ИСХД"_s, 0x01, {}, {}, {said(kNoPerson, u"  "_s)}},
        {"deleted", 30, u"ОТМН"_s, 0x10, {}, {}, {}},
        {"dismissed", 50, u"ИСХД"_s, 0x01, {}, {}, {}},
        {"the zero dismissal date", 60, u"ИСХД"_s, 0x01, u"4"_s, u"ИСХД"_s, {}},
        // The last of the employee's records names the person, a deleted one too.
        {"named by the last record", 70, u"ПЕНС"_s, 0x01, u"2"_s, u"ПЕНС"_s, {}},
    };
    SzvKFolder f;
    f.workers = {worker(10, u"Иванов"_s),
                 worker(20, u"Петров"_s),
                 worker(30, u"Сидоров"_s),
                 worker(50, u"Уволенный"_s, QDate(2001, 5, 31)),
                 worker(60, u"Работающий"_s, QDate(1899, 12, 30)),
                 worker(70, u"Иванов"_s),
                 worker(70, u"Петров"_s, {}, 0x10)};
    QStringList headers;
    QStringList lines;
    int taken = 0;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SzvKForm record = form(c.tab, c.tpf, i + 1);
        record.year = i + 1;
        record.status = c.status;
        f.forms << record;
        if (!c.person.isEmpty())
            headers << QStringList({QString::number(21 + taken++), c.person, c.stored, QString::number(i + 1)}).join(u'/');
        lines << c.lines;
    }
    write(f);
    setBox(kSzvKTab, kSzvKTab.dismissed, false);

    EXPECT_EQ(load(), endedWith(taken));
    EXPECT_EQ(log(), lines);
    headers.sort();
    EXPECT_EQ(joined(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"tip_sved"_s, u"s_y"_s}), headers);
    EXPECT_EQ(counter(u"num_szvk"_s), QString::number(20 + taken));
    EXPECT_EQ(window->RzProgressBar1->maximum(), cases.size());
    EXPECT_EQ(window->RzProgressBar1->value(), cases.size());
}

// ---------------------------------------------------------------------------------------------
// A whole form.

// Employee 10's form with two organisations: the first holds the periods of two consecutive
// records of one npred (numbered by the first orderd), the second a period whose number is
// out of range. Preferential periods join their main period by orderp and take its dates;
// records of another nform and deleted ones join nothing. The totals are worked out by hand.
// A second run finds every row it wrote: no number drawn, no row added, the form counted again.
TEST_F(TarbelSzvKImport, AFormIsWrittenWholeAndASecondRunFindsEveryRow)
{
    SzvKFolder f;
    SzvKForm header = form(10);
    header.rks = u"РКС"_s;
    header.koef = 1.5;
    header.year = 9;
    header.month = 9;
    header.days = 9;
    header.datered = QDate(2001, 3, 15);
    f.forms = {header};
    // The last record of a code names it: in ORG.DAT a deleted one too, in PROF.DAT not.
    f.organisations = {{5, u"СТАРОЕ ИМЯ"_s}, {6, u"ООО ВТОРАЯ"_s}, {5, u"ООО ПЕРВАЯ"_s, 0x10}};
    f.professions = {{7, u"ТОКАРЬ"_s}, {7, u"СЛЕСАРЬ"_s, 0x10}, {8, u"ПИЛОТ"_s}};

    SzvKPeriod first = period(5, 1, 1, QDate(1990, 1, 1), QDate(1990, 12, 31));
    first.vtd = u"РАБОТА"_s;
    first.rks = u"РКС"_s;
    first.koef = 1.5;
    first.ut = u"27-1"_s;
    first.vo3 = u"27-1-А"_s;
    first.so = u"ВОДОЛАЗ"_s;
    first.sd1 = 12;
    first.sd2 = 3;
    first.sd3 = u"ЧАСЫ"_s;
    first.vo = u"ЛЕТ"_s;
    first.vo1 = 5;
    first.vo2 = 6;
    first.vo3s = 7.25;
    first.nprofs = 7;
    SzvKPeriod sameOrganisation = period(5, 2, 2, QDate(1991, 1, 1), QDate(1991, 6, 30));
    sameOrganisation.vtd = u"ДРУГОЕ"_s;
    sameOrganisation.nprofs = 9;
    SzvKPeriod second = period(6, 3, 40, QDate(1991, 7, 1), QDate(1991, 12, 31));
    second.vtd = u"УЧЕБА"_s;
    second.nprofs = 8;
    SzvKPeriod deleted = period(9, 4, 4, QDate(1992, 1, 1), QDate(1992, 12, 31));
    deleted.status = 0x10;
    SzvKPeriod otherForm = period(9, 5, 5, QDate(1993, 1, 1), QDate(1993, 12, 31));
    otherForm.nform = 2;
    f.periods = {first, sameOrganisation, second, deleted, otherForm};

    SzvKPreference northern = preference(1, 2);
    northern.rks = u"МКС"_s;
    northern.koef = 1.4;
    northern.ut = u"ЗП12Б"_s;
    northern.vo3 = u"2"_s;
    northern.vo = u"ТВОРЧ"_s;
    northern.vo1 = 11;
    northern.vo2 = 4;
    northern.vo3s = u"ДН"_s;
    northern.vi = u"ПЕД"_s;
    northern.vi1 = 1;
    northern.vi2 = 2;
    northern.vi3 = 3.5;
    northern.dolgn = 8;
    SzvKPreference outOfRange = preference(1, 31);
    SzvKPreference deletedPreference = preference(2, 1);
    deletedPreference.ut = u"УДАЛЕН"_s;
    deletedPreference.status = 0x10;
    SzvKPreference ofTheSecond = preference(40, 1);
    ofTheSecond.ut = u"27-1"_s;
    SzvKPreference ofOtherForm = preference(1, 3);
    ofOtherForm.nform = 2;
    ofOtherForm.ut = u"ЧУЖОЙ"_s;
    f.preferences = {northern, outOfRange, deletedPreference, ofTheSecond, ofOtherForm};
    write(f);

    const QStringList lines = {said(renumbered(kBadPreferenceNumber, 31, 1), kIvanov),
                               said(renumbered(kBadMainNumber, 40, 1), kIvanov)};
    EXPECT_EQ(load(), endedWith(1));
    EXPECT_EQ(log(), lines);
    EXPECT_EQ(counter(u"num_szvk"_s), u"21"_s);

    // 1990: one year; 01.01.1991-30.06.1991: six months; 01.07.1991-31.12.1991: six months
    // (the 31st dropped); two years in all.
    EXPECT_EQ(joined(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"tip_sved"_s, u"ter_us"_s, u"koef"_s, u"s_y"_s,
                                   u"s_m"_s, u"s_d"_s, u"d_zapol"_s}),
              QStringList({u"21/1/false/ИСХД/РКС/1.5/2/0/0/2001-03-15"_s}));
    EXPECT_EQ(joined(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s, u"name"_s, u"vid"_s}),
              QStringList({u"21/1/1/ООО ПЕРВАЯ/РАБОТА"_s, u"21/2/3/ООО ВТОРАЯ/УЧЕБА"_s}));
    const QStringList periodFields = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s,
                                      u"koef"_s,    u"us_tr"_s,    u"kps"_s,   u"its_osn"_s, u"par1"_s, u"par2"_s,
                                      u"its_ds"_s,  u"v_let"_s,    u"vpar1"_s, u"vpar2"_s, u"vpar3"_s, u"dolgn"_s};
    // A period row as joined() gives it; noCodes: every code empty, every number zero.
    const auto line = [](const QStringList& values) { return values.join(u'/'); };
    const QStringList noCodes = {{}, u"0"_s, {}, {}, {}, u"0"_s, u"0"_s, {}, {}, u"0"_s, u"0"_s, u"0"_s};
    EXPECT_EQ(joined(u"szvks.dbf"_s, QStringList{u"num_org"_s} + periodFields),
              QStringList({line({u"1"_s, u"21"_s, u"1"_s, u"1"_s, u"1990-01-01"_s, u"1990-12-31"_s, u"РКС"_s, u"1.5"_s,
                                 u"27-1"_s, u"27-1-А"_s, u"ВОДОЛАЗ"_s, u"12"_s, u"3"_s, u"ЧАСЫ"_s, u"ЛЕТ"_s, u"5"_s,
                                 u"6"_s, u"7.25"_s, u"ТОКАРЬ"_s}),
                           line(QStringList{u"1"_s, u"21"_s, u"2"_s, u"2"_s, u"1991-01-01"_s, u"1991-06-30"_s} + noCodes
                                + QStringList{QString()}),
                           line(QStringList{u"2"_s, u"21"_s, u"3"_s, u"1"_s, u"1991-07-01"_s, u"1991-12-31"_s} + noCodes
                                + QStringList{u"ПИЛОТ"_s})}));
    QStringList secondsCodes = noCodes;
    secondsCodes[2] = u"27-1"_s;
    EXPECT_EQ(joined(u"szvkl.dbf"_s, periodFields),
              QStringList({line(QStringList{u"21"_s, u"1"_s, u"1"_s, u"1990-01-01"_s, u"1990-12-31"_s} + noCodes
                                + QStringList{QString()}),
                           line({u"21"_s, u"1"_s, u"2"_s, u"1990-01-01"_s, u"1990-12-31"_s, u"МКС"_s, u"1.4"_s,
                                 u"ЗП12Б"_s, u"2"_s, u"ТВОРЧ"_s, u"11"_s, u"4"_s, u"ДН"_s, u"ПЕД"_s, u"1"_s, u"2"_s,
                                 u"3.5"_s, u"ПИЛОТ"_s}),
                           line(QStringList{u"21"_s, u"3"_s, u"1"_s, u"1991-07-01"_s, u"1991-12-31"_s} + secondsCodes
                                + QStringList{QString()})}));
    // By kind: the first period's codes and its preferential row's, a year each; 27-1 also
    // the six months of the second organisation's preferential row.
    const QStringList totals = {u"21/1/МКС/1/0/0"_s,   u"21/1/РКС/1/0/0"_s, u"21/2/27-1/1/6/0"_s,
                                u"21/2/ЗП12Б/1/0/0"_s, u"21/3/ЛЕТ/1/0/0"_s, u"21/3/ПЕД/1/0/0"_s};
    EXPECT_EQ(joined(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}), totals);

    const QList<QList<Record>> written = contents();
    EXPECT_EQ(load(), endedWith(1));
    EXPECT_EQ(log(), lines);
    EXPECT_EQ(contents(), written);
}

// Two records of one person and kind in one run are one form: the second finds the header, the
// organisation ids and the period ids the first has just written, adds its own organisation
// and counts the periods of both.
TEST_F(TarbelSzvKImport, ARunMeetingAFormTwiceWritesItOnce)
{
    SzvKFolder f;
    f.forms = {form(10, u"ИСХД"_s, 1), form(10, u"ИСХД"_s, 2)};
    SzvKPeriod later = period(6, 2, 1, QDate(2000, 1, 1), QDate(2000, 1, 15));
    later.nform = 2;
    later.ut = u"27-1"_s;
    SzvKPeriod earlier = period(5, 1, 1, QDate(1990, 1, 1), QDate(1990, 12, 31));
    earlier.ut = u"27-1"_s;
    f.periods = {later, earlier};
    write(f);

    EXPECT_EQ(load(), endedWith(2));
    EXPECT_EQ(log(), QStringList());
    EXPECT_EQ(counter(u"num_szvk"_s), u"21"_s);
    EXPECT_EQ(joined(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}),
              QStringList({u"21/1/1/0/15"_s}));
    EXPECT_EQ(joined(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s}), QStringList({u"21/1/1"_s, u"21/2/2"_s}));
    EXPECT_EQ(joined(u"szvks.dbf"_s, {u"num_org"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s}),
              QStringList({u"1/1/1/1990-01-01"_s, u"2/2/1/2000-01-01"_s}));
    EXPECT_EQ(joined(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}),
              QStringList({u"21/2/27-1/1/0/15"_s}));
}

// ---------------------------------------------------------------------------------------------
// Totals.

// The total service and the totals by kind of one form, each case a form of its own; the
// expected lengths are worked out by hand (whole months of 30 days, the 31st dropped).
TEST_F(TarbelSzvKImport, TheTotalsAreThoseOfThePeriods)
{
    struct Case {
        const char* what;
        QList<SzvKPeriod> periods;
        QList<SzvKPreference> preferences;
        QString total;       // years/months/days
        QStringList byKind;  // tip/kod/years/months/days, sorted
    };
    const auto coded = [](SzvKPeriod p, const QString& rks, const QString& ut, const QString& vo) {
        p.rks = rks;
        p.ut = ut;
        p.vo = vo;
        return p;
    };
    SzvKPreference sameCode = preference(1, 1);
    sameCode.ut = u"ЗП12А"_s;
    sameCode.vi = u"ПД"_s;
    const QList<Case> cases = {
        {"a year", {coded(period(5, 1, 1, QDate(1990, 1, 1), QDate(1990, 12, 31)), u"РКС"_s, {}, {})}, {},
         u"1/0/0"_s, {u"1/РКС/1/0/0"_s}},
        {"two periods in two organisations",
         {coded(period(5, 1, 1, QDate(2000, 1, 1), QDate(2000, 1, 15)), {}, u"27-1"_s, {}),
          coded(period(6, 2, 1, QDate(2000, 2, 1), QDate(2000, 2, 20)), {}, u"27-1"_s, {})},
         {}, u"0/1/5"_s, {u"2/27-1/0/1/5"_s}},
        {"days and months carried",
         {coded(period(5, 1, 1, QDate(1990, 1, 1), QDate(1990, 12, 20)), u"РКС"_s, {}, {}),
          coded(period(5, 1, 2, QDate(1991, 1, 1), QDate(1991, 1, 15)), u"РКС"_s, {}, {})},
         {}, u"1/0/5"_s, {u"1/РКС/1/0/5"_s}},
        {"an end before the start", {coded(period(5, 1, 1, QDate(2000, 5, 10), QDate(2000, 5, 1)), u"МКС"_s, {}, u"ОЛД"_s)},
         {}, u"0/0/0"_s, {u"1/МКС/0/0/0"_s, u"3/ОЛД/0/0/0"_s}},
        // The preferential row counts its main period's ten days: twice for the code both have.
        {"a preferential row", {coded(period(5, 1, 1, QDate(2000, 3, 1), QDate(2000, 3, 10)), {}, u"ЗП12А"_s, {})},
         {sameCode}, u"0/0/10"_s, {u"2/ЗП12А/0/0/20"_s, u"3/ПД/0/0/10"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearForms();
        SzvKFolder f;
        SzvKForm header = form(10);
        header.year = 9;
        header.month = 9;
        header.days = 9;
        f.forms = {header};
        f.periods = c.periods;
        f.preferences = c.preferences;
        write(f);
        EXPECT_EQ(load(), endedWith(1));
        EXPECT_EQ(log(), QStringList());
        const QList<Record> headers = rows(u"szvk.dbf"_s);
        ASSERT_EQ(headers.size(), 1);
        const QString numDoc = headers[0].value(u"num_doc"_s);
        EXPECT_EQ(joined(u"szvk.dbf"_s, {u"s_y"_s, u"s_m"_s, u"s_d"_s}), QStringList{c.total});
        QStringList byKind;
        for (const QString& kind : c.byKind)
            byKind << numDoc + u'/' + kind;
        EXPECT_EQ(joined(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}), byKind);
    }
}

// Forms already in the base are updated in place and keep their numbers. Form 7 gets a new
// organisation beside the one it had, which still counts; its totals rows whose kind and code
// are gone are deleted, several in a row and with codes of the Windows-1251 byte 0xFF ("я"),
// while its own and other forms' rows stay. Form 8 gets no organisation: it keeps the total
// service the older program gives and its totals rows.
TEST_F(TarbelSzvKImport, FormsInTheBaseAreUpdatedAndTheirStaleTotalsGo)
{
    base.fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"tip_sved"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s},
              {{7, 1, true, u"ИСХД"_s, 30, 0, 0}, {8, 2, true, u"ИСХД"_s, 5, 1, 1}});
    base.fill(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s, u"name"_s}, {{7, 70, 1, u"ПРЕЖНЯЯ"_s}});
    base.fill(u"szvks.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s},
              {{7, 70, 700, 1, QDate(1995, 1, 1), QDate(1995, 12, 31), u"РКС"_s}});
    const QString yaTen = QString(10, QChar(0x044F));
    base.fill(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s},
              {{7, 1, u"РКС"_s, 30, 0, 0},
               {7, 2, u"яблоко"_s, 1, 0, 0},
               {7, 3, u"я"_s, 1, 0, 0},
               {7, 3, yaTen, 1, 0, 0},
               {8, 1, u"ААА"_s, 5, 0, 0},
               {8, 3, u"яя"_s, 2, 0, 0},
               {9, 2, u"я"_s, 3, 0, 0}});
    SzvKFolder f;
    SzvKForm noOrganisations = form(20);
    noOrganisations.year = 12;
    noOrganisations.month = 3;
    noOrganisations.days = 4;
    f.forms = {form(10), noOrganisations};
    SzvKPeriod added = period(3, 2, 1, QDate(2000, 1, 1), QDate(2000, 1, 15));
    added.ut = u"я1"_s;
    added.vo = u"ЯЯ"_s;
    f.periods = {added};
    write(f);

    EXPECT_EQ(load(), endedWith(2));
    EXPECT_EQ(log(), QStringList());
    EXPECT_EQ(counter(u"num_szvk"_s), u"20"_s) << "no number drawn";
    EXPECT_EQ(joined(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}),
              QStringList({u"7/1/false/1/0/15"_s, u"8/2/false/12/3/4"_s}));
    EXPECT_EQ(joined(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s}),
              QStringList({u"7/70/1"_s, u"7/71/2"_s}));
    EXPECT_EQ(joined(u"szvks.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s}),
              QStringList({u"7/70/700/1"_s, u"7/71/701/1"_s}));
    EXPECT_EQ(joined(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s}),
              QStringList({u"7/1/РКС/1/0/0"_s, u"7/2/я1/0/0/15"_s, u"7/3/ЯЯ/0/0/15"_s, u"8/1/ААА/5/0/0"_s,
                           u"8/3/яя/2/0/0"_s, u"9/2/я/3/0/0"_s}));

    const QList<QList<Record>> written = contents();
    EXPECT_EQ(load(), endedWith(2));
    EXPECT_EQ(contents(), written) << "the codes of 0xFF are found again";
}

// A form whose totals their fields cannot hold (more than 999 years) is refused whole with a
// line naming the value: a form in the base keeps every row and value it had, the
// organisation and periods the load added to it gone again; a new form leaves no row (its
// number is drawn and stays unused). The run goes on and counts only the forms taken.
TEST_F(TarbelSzvKImport, AFormWhoseTotalsDoNotFitIsRefusedWhole)
{
    base.fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"tip_sved"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s},
              {{7, 1, true, u"ИСХД"_s, 30, 0, 0}});
    base.fill(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s, u"name"_s}, {{7, 70, 1, u"ПРЕЖНЯЯ"_s}});
    base.fill(u"szvks.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s, u"ter_us"_s},
              {{7, 70, 700, 1, QDate(1995, 1, 1), QDate(1995, 12, 31), u"РКС"_s}});
    base.fill(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s},
              {{7, 1, u"РКС"_s, 30, 0, 0}});
    const QList<QList<Record>> stored = contents();

    SzvKFolder f;
    SzvKForm pension = form(20, u"ПЕНС"_s, 2);
    SzvKForm initial = form(20, u"ИСХД"_s, 3);
    f.forms = {form(10), pension, initial};
    // Ivanov's form over the stored one: its period and organisation written over, another
    // organisation and an extra period added; 1011 years in all.
    SzvKPeriod overwritten = period(5, 1, 1, QDate(2000, 1, 1), QDate(3009, 12, 31));
    SzvKPeriod added = period(6, 2, 1, QDate(1990, 1, 1), QDate(1990, 12, 31));
    // Petrov's pension form: 500 years of a main period and 500 of its extra period under one
    // code; his initial form fits.
    const auto petrovs = [](SzvKPeriod p, qint64 nform, const QString& ut) {
        p.tab = 20;
        p.nform = nform;
        p.ut = ut;
        return p;
    };
    SzvKPreference sameCode = preference(1, 1);
    sameCode.tab = 20;
    sameCode.nform = 2;
    sameCode.ut = u"27-1"_s;
    f.periods = {overwritten, added, petrovs(period(5, 1, 1, QDate(2000, 1, 1), QDate(2499, 12, 31)), 2, u"27-1"_s),
                 petrovs(period(5, 1, 1, QDate(2000, 1, 1), QDate(2000, 12, 31)), 3, {})};
    f.preferences = {preference(1, 1), sameCode};
    write(f);

    EXPECT_EQ(load(), endedWith(1));
    EXPECT_EQ(log(), QStringList({said(u"Общий стаж: значение 1011 не помещается в поле s_y,СЗВ-К не загружена"_s, kIvanov),
                                  said(u"Стаж по коду 27-1: значение 1000 не помещается в поле s_y,СЗВ-К не загружена"_s,
                                       u"Петров Иван Ильич"_s)}));
    EXPECT_EQ(counter(u"num_szvk"_s), u"22"_s) << "the pension form's number is not used again";
    EXPECT_EQ(joined(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"tip_sved"_s, u"s_y"_s}),
              QStringList({u"22/2/ИСХД/1"_s, u"7/1/ИСХД/30"_s}));
    // The stored form as it was: only the taken form's rows are new.
    const QList<QList<Record>> others = contents();
    for (qsizetype t = 0; t < kFormTables.size(); ++t) {
        QList<Record> kept;
        for (const Record& row : others[t]) {
            if (row.value(u"num_doc"_s) != u"22"_s)
                kept << row;
        }
        EXPECT_EQ(kept, stored[t]) << kFormTables[t].toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// Values that cannot be taken.

// Each case runs the same form twice, first with good values, then with one value changed:
// a text that does not read as what is expected, or a number too wide for its field, gives
// its line and the field keeps what the first run wrote; a text that does read is taken. The
// form is counted either way and finds its rows by the numbers stored.
TEST_F(TarbelSzvKImport, AValueThatCannotBeTakenIsLoggedAndTheFieldKeepsItsValue)
{
    struct Case {
        const char* what;
        std::function<void(SzvKFolder&)> change;
        QStringList lines;
        QString table;
        QString field;
        QString stored; // the field after the run
    };
    const auto inForm = [](auto set) { return [set](SzvKFolder& f) { set(f.forms[0]); }; };
    const auto inMain = [](auto set) { return [set](SzvKFolder& f) { set(f.periods[0]); }; };
    const auto inExtra = [](auto set) { return [set](SzvKFolder& f) { set(f.preferences[0]); }; };
    const QString text = u"абв"_s;
    const QString szvk = u"szvk.dbf"_s;
    const QString szvks = u"szvks.dbf"_s;
    const QString szvkl = u"szvkl.dbf"_s;
    const QList<Case> cases = {
        {"header koef a text", inForm([&](SzvKForm& r) { r.koef = text; }),
         {u"Ошибка в данных: коэффициент терр.условий"_s}, szvk, u"koef"_s, u"1.5"_s},
        {"header koef too wide", inForm([](SzvKForm& r) { r.koef = 1234.5; }),
         {u"Ошибка в данных: коэффициент терр.условий"_s}, szvk, u"koef"_s, u"1.5"_s},
        {"years a text", inForm([&](SzvKForm& r) { r.year = text; }), {u"Ошибка в данных: годы общего стажа"_s}, {}, {}, {}},
        {"months too wide", inForm([](SzvKForm& r) { r.month = 1234; }), {u"Ошибка в данных: месяцы общего стажа"_s},
         {}, {}, {}},
        {"days a text", inForm([&](SzvKForm& r) { r.days = text; }), {u"Ошибка в данных: дни общего стажа"_s}, {}, {}, {}},
        {"fill date a text", inForm([&](SzvKForm& r) { r.datered = text; }), {}, szvk, u"d_zapol"_s, u"2002-01-01"_s},
        {"fill date a date text", inForm([](SzvKForm& r) { r.datered = u"01.02.2001"_s; }), {}, szvk, u"d_zapol"_s,
         u"2001-02-01"_s},
        {"start a text", inMain([&](SzvKPeriod& r) { r.dateFrom = text; }),
         {u"Ошибка в данных: начало периода основного стажа"_s, u"Ошибка в данных: начало периода основного стажа"_s},
         szvks, u"d_beg"_s, u"1990-01-01"_s},
        {"end a date text", inMain([](SzvKPeriod& r) { r.dateTo = u"30.06.1990"_s; }), {}, szvks, u"d_end"_s,
         u"1990-06-30"_s},
        {"end a text", inMain([&](SzvKPeriod& r) { r.dateTo = text; }), {u"Ошибка в данных: конец периода основного стажа"_s},
         szvks, u"d_end"_s, u"1990-12-31"_s},
        {"main koef a text", inMain([&](SzvKPeriod& r) { r.koef = text; }),
         {u"Ошибка в данных: коеффициент тер.уловий основного стажа"_s}, szvks, u"koef"_s, u"1.2"_s},
        {"sd1 too wide", inMain([](SzvKPeriod& r) { r.sd1 = 123456; }),
         {u"Ошибка в данных: исчисление основного стажа - первый параметр"_s}, szvks, u"par1"_s, u"12"_s},
        {"sd1 a number text", inMain([](SzvKPeriod& r) { r.sd1 = u"77"_s; }), {}, szvks, u"par1"_s, u"77"_s},
        {"sd2 a text", inMain([&](SzvKPeriod& r) { r.sd2 = text; }),
         {u"Ошибка в данных: исчисление основного стажа - второй параметр"_s}, szvks, u"par2"_s, u"3"_s},
        {"vo1 too wide", inMain([](SzvKPeriod& r) { r.vo1 = 12345; }),
         {u"Ошибка в данных: досрочная пенсия основного стажа - первый параметр"_s}, szvks, u"vpar1"_s, u"5"_s},
        {"vo2 a text", inMain([&](SzvKPeriod& r) { r.vo2 = text; }),
         {u"Ошибка в данных: досрочная пенсия основного стажа - второй параметр"_s}, szvks, u"vpar2"_s, u"6"_s},
        {"vo3s too wide", inMain([](SzvKPeriod& r) { r.vo3s = 123456.5; }),
         {u"Ошибка в данных: досрочная пенсия основного стажа - третий параметр"_s}, szvks, u"vpar3"_s, u"7.25"_s},
        {"orderp 0", inMain([](SzvKPeriod& r) { r.orderp = 0; }), {renumbered(kBadMainNumber, 0, 1)}, szvks,
         u"n_zap"_s, u"1"_s},
        {"preferential koef a text", inExtra([&](SzvKPreference& r) { r.koef = text; }),
         {u"Ошибка в данных: коеффициент тер.уловий льготного стажа"_s}, szvkl, u"koef"_s, u"1.4"_s},
        {"vo1 of a preferential row too wide", inExtra([](SzvKPreference& r) { r.vo1 = 123456; }),
         {u"Ошибка в данных: страховой льготный стаж - первый параметр"_s}, szvkl, u"par1"_s, u"11"_s},
        {"vo2 of a preferential row a text", inExtra([&](SzvKPreference& r) { r.vo2 = text; }),
         {u"Ошибка в данных: страховой льготный стаж - второй параметр"_s}, szvkl, u"par2"_s, u"4"_s},
        {"vi1 too wide", inExtra([](SzvKPreference& r) { r.vi1 = 12345; }),
         {u"Ошибка в данных: льготный стаж - досрочная пенсия - первый параметр"_s}, szvkl, u"vpar1"_s, u"1"_s},
        {"vi2 a text", inExtra([&](SzvKPreference& r) { r.vi2 = text; }),
         {u"Ошибка в данных: льготный стаж - досрочная персия - второй параметр"_s}, szvkl, u"vpar2"_s, u"2"_s},
        {"vi3 a text", inExtra([&](SzvKPreference& r) { r.vi3 = text; }),
         {u"Ошибка в данных: льготный стаж - досрочная пенсия - третий параметр"_s}, szvkl, u"vpar3"_s, u"3.5"_s},
        {"ordern 0", inExtra([](SzvKPreference& r) { r.ordern = 0; }), {renumbered(kBadPreferenceNumber, 0, 1)},
         szvkl, u"n_zap"_s, u"1"_s},
    };
    SzvKFolder good;
    SzvKForm goodForm = form(10);
    goodForm.koef = 1.5;
    good.forms = {goodForm};
    SzvKPeriod goodMain = period(5, 1, 1, QDate(1990, 1, 1), QDate(1990, 12, 31));
    goodMain.koef = 1.2;
    goodMain.sd1 = 12;
    goodMain.sd2 = 3;
    goodMain.vo1 = 5;
    goodMain.vo2 = 6;
    goodMain.vo3s = 7.25;
    good.periods = {goodMain};
    SzvKPreference goodExtra = preference(1, 1);
    goodExtra.koef = 1.4;
    goodExtra.vo1 = 11;
    goodExtra.vo2 = 4;
    goodExtra.vi1 = 1;
    goodExtra.vi2 = 2;
    goodExtra.vi3 = 3.5;
    good.preferences = {goodExtra};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearForms();
        write(good);
        ASSERT_EQ(load(), endedWith(1));
        ASSERT_EQ(log(), QStringList());
        SzvKFolder changed = good;
        c.change(changed);
        write(changed);
        EXPECT_EQ(load(), endedWith(1));
        QStringList lines;
        for (const QString& line : c.lines)
            lines << said(line, kIvanov);
        EXPECT_EQ(log(), lines);
        for (const QString& table : kFormTables.mid(0, 4))
            EXPECT_EQ(rows(table).size(), 1) << table.toStdString();
        if (!c.table.isEmpty()) {
            EXPECT_EQ(rows(c.table).value(0).value(c.field), c.stored);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Stops.

// A file the load needs is missing (the first in the order of the checks is named), TARBEL.INI
// is missing while the details are asked for, or a file lacks a field the load reads: the
// load stops with its message before writing anything, the employer's details included (the
// data files are checked before the settings are read), and the window is idle again.
TEST_F(TarbelSzvKImport, AMissingFileOrFieldStopsTheLoadBeforeAnythingIsWritten)
{
    SzvKFolder f;
    f.forms = {form(10)};
    f.periods = {period(5, 1, 1, QDate(1990, 1, 1), QDate(1990, 12, 31))};
    const QString stopped = u"\rЗагрузка невозможна!"_s;
    enum Details { NotAsked, AskedWithoutFile, AskedWithFile };
    struct Case {
        QStringList skip;
        QByteArray missingField;
        Details details;
        QString told;
    };
    const QStringList all = {u"SZK"_s, u"SZK1S"_s, u"SZK1L"_s, u"WORKER"_s, u"PROF"_s, u"ORG"_s};
    QList<Case> cases;
    const QStringList parts = {u"/DB_K/SZK.DAT"_s,       u"/DB_K/SZK1S.DAT"_s, u"/DB_K/SZK1L.DAT"_s,
                               u"/DB_VORN/WORKER.DAT"_s, u"/DB_K/PROF.DAT"_s,  u"/DB_K/ORG.DAT"_s};
    for (qsizetype i = 0; i < all.size(); ++i)
        cases << Case{all.mid(i), {}, NotAsked, kMissing + folder() + parts[i] + stopped};
    cases << Case{{u"ORG"_s}, {}, AskedWithFile, kMissing + folder() + parts.last() + stopped};
    cases << Case{{}, {}, AskedWithoutFile, kMissing + folder() + u"/TARBEL.INI\rИмпорт невозможен!"_s};
    const std::pair<QByteArray, QString> fields[] = {
        {"SZK:TPF", u"/DB_K/SZK.DAT нет поля tpf"_s},
        {"SZS:NPROFS", u"/DB_K/SZK1S.DAT нет поля nprofs"_s},
        {"SZL:DOLGN", u"/DB_K/SZK1L.DAT нет поля dolgn"_s},
        {"WRK:DATE_OFF", u"/DB_VORN/WORKER.DAT нет поля date_off"_s},
        {"PRF:NAME", u"/DB_K/PROF.DAT нет поля name"_s},
        {"ORG:KOD", u"/DB_K/ORG.DAT нет поля kod"_s},
    };
    for (const auto& [field, told] : fields)
        cases << Case{{}, field, AskedWithFile, u"В файле "_s + folder() + told};

    const QStringList tables = kFormTables + QStringList{u"num.dbf"_s};
    const QByteArray before = state(tables);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        SzvKFolder written = f;
        written.missingField = c.missingField;
        write(written, c.skip);
        if (c.details == AskedWithFile)
            writeSettings(folder(), {u"\"Наименование предприятия\",\"ооо ёлка\""_s});
        setBox(kSzvKTab, kSzvKTab.details, c.details != NotAsked);
        EXPECT_EQ(load(), c.told);
        EXPECT_EQ(state(tables), before);
    }
}

// The tab's own details box reads TARBEL.INI of its folder into [Rekviz] before the forms.
TEST_F(TarbelSzvKImport, TheTabsDetailsBoxReadsTheSettingsOfItsFolder)
{
    SzvKFolder f;
    f.forms = {form(10)};
    write(f);
    writeSettings(folder(), {u"\"Наименование предприятия\",\"ооо ёлка\""_s});
    setBox(kSzvKTab, kSzvKTab.details, true);

    EXPECT_EQ(load(), endedWith(1));
    EXPECT_EQ(base.databaseIni().readString(u"Rekviz"_s, u"Name"_s, {}), u"ООО ЁЛКА"_s);
    EXPECT_EQ(base.databaseIni().readString(u"Rekviz"_s, u"Reg_num"_s, {}), u"000-000-000000"_s);
}

} // namespace
} // namespace vorn::test::tarbel_szv_k_import_test
