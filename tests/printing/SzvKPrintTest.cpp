/*
 * Checks how SZV-K packets are read and printed, first the reading alone, then the print window
 * with its pages and message boxes. Small builders nest XML elements into lines, work periods and
 * activities; a Document joins them with personal fields, and packetOf turns a list of Documents
 * into one packet. The reading tests feed that packet to SzvKPrint and flatten the filled lists to
 * one text a row, so that a whole result compares as a QStringList. The window tests print the
 * packet through TfPrint_XML and compare the text of the preview pages. The last test prints
 * packets that the TfV_szvk export window has just written.
 */
#include "printing/Print_XML.h"
#include "printing/SzvKPrint.h"

#include "foundation/boxes/Boxes.h"
#include "export1996/V_szvk.h"
#include "platform/text/Dates.h"
#include "tests/export1996/ExportWindowFixture.h"
#include "tests/export1996/SzvKFixture.h"
#include "tests/printing/PrintWindowFixture.h"
#include "tests/support/SignedFormPages.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::szv_k_print_test {
namespace {

using testing::UiHarness;

const QString kType = u"КОНВЕРТАЦИЯ"_s;
// Compared as a whole text, both in ReadingStopped::text and in the window's box behind
// "TfWarning: ", so a change of wording in the reader has to be repeated here.
const QString kBadCount = u"Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s;
const QString kNoMainLine = u"Ошибка. Дополнительные строки стажа без основной строки. Обработка прекращена."_s;

// A count to write no Количество for.
const QString kNoCount = u"no count"_s;

// The count element of `children` children: `total` when given, none for kNoCount.
QString count(qsizetype children, const QString& total)
{
    // The marker is matched by its text, so it must stay a text that no test wants to write as a
    // real count. An empty total cannot serve instead, because it already asks for the children to
    // be counted.
    if (total == kNoCount)
        return {};
    // A given total is written unchecked. That lets a test state a count that disagrees with the
    // children, such as "3" over two activities, or one that is no whole number, such as "1.5".
    return el(u"Количество"_s, total.isEmpty() ? QString::number(children) : total);
}

// `features` is ready-made XML: no condition, one, or several joined with +. The dates are plain
// texts, so a test can pass an impossible one such as 01.13.1990.
QString mainLine(int n, const QString& from, const QString& to, const QString& features = {})
{
    return el(u"ОсновнаяСтрока"_s, el(u"НомерСтроки"_s, n) + el(u"ДатаНачалаПериода"_s, from)
                                       + el(u"ДатаКонцаПериода"_s, to) + el(u"ОсобенностиУчета"_s, features));
}

// Extra lines, each with its conditions, under their count.
QString extraLines(const QStringList& features, const QString& total = {})
{
    // An extra line carries no dates of its own; the tests expect the reader to copy them from the
    // main line it belongs to.
    QString text = count(features.size(), total);
    for (const QString& f : features)
        text += el(u"ОсобенностиУчета"_s, f);
    return el(u"ДополнительныеСтроки"_s, text);
}

// Each entry is the content of one ПериодРаботы: a main line, a main line followed by its extra
// lines, or extra lines alone. The last form puts extra lines in a later period than their main
// line, or ahead of any main line.
QString allPeriods(const QStringList& periods, const QString& total = {})
{
    QString text = count(periods.size(), total);
    for (const QString& p : periods)
        text += el(u"ПериодРаботы"_s, p);
    return el(u"ВсеПериодыРаботы"_s, text);
}

// `periods` is a whole element made by allPeriods. Left out, the activity has no work periods at
// all, which the reader accepts without a message.
QString activity(const QString& vid, const QString& name, const QString& periods = {})
{
    return el(u"ПериодДеятельности"_s,
              el(u"ВидДеятельности"_s, vid) + el(u"НаименованиеОрганизации"_s, name) + periods);
}

// `total` replaces the count of activities only. The periods inside were already counted when
// allPeriods built them, so the count at each level can be made wrong on its own.
QString serviceBefore(const QStringList& activities, const QString& total = {})
{
    return el(u"СтажДоРегистрации"_s, count(activities.size(), total) + activities.join(QString()));
}

// One activity of work periods.
QString workedAt(const QStringList& periods)
{
    return serviceBefore({activity(u"РАБОТА"_s, u"ЗАВОД"_s, allPeriods(periods))});
}

QString territorial(const QString& code, const QString& koef = {})
{
    // An empty `koef` leaves the coefficient element out. The reader then keeps 0 and tells
    // nothing, whereas a text that is present but no number, such as "abc", draws a warning.
    return el(u"ТерриториальныеУсловия"_s,
              el(u"ОснованиеТУ"_s, code) + (koef.isEmpty() ? QString() : el(u"Коэффициент"_s, koef)));
}

QString special(const QString& code)
{
    return el(u"ОсобыеУсловияТруда"_s, el(u"ОснованиеОУТ"_s, code));
}

// Writes the code alone. A test that needs a further parameter, such as ДоляСтавки, builds
// ВыслугаЛет itself.
QString longService(const QString& code)
{
    return el(u"ВыслугаЛет"_s, el(u"ОснованиеВЛ"_s, code));
}

// The territorial conditions on 31.12.2001 under the fund's element name, or this system's
// writer's.
QString conditionsAt2001(const QString& code, const QString& koef, bool hyphen = true)
{
    return el(hyphen ? u"ТерриториальныеУсловия-На31.12.2001"_s : u"ТерриториальныеУсловияНа31.12.2001"_s,
              el(u"ОснованиеТУ"_s, code) + el(u"Коэффициент"_s, koef));
}

// An SZV-K document in the layout of this system's writer.
struct Document {
    // The defaults give a document that reads without a message, so a test sets only the fields it
    // is about.
    QString kind = u"ИСХОДНАЯ"_s;
    QString family = u"ИВАНОВ"_s;
    QString snils = u"112-233-445 95"_s;
    // Holds the whole element and not just the date, so that a test can put ДатаРожденияОсобая
    // with its separate day, month and year in its place.
    QString birth = el(u"ДатаРождения"_s, u"17.05.1960"_s);
    QString conditions; // on 31.12.2001
    QString filled = u"15.03.2002"_s;
    QString service; // СтажДоРегистрации

    QString text() const
    {
        // BadValuesAreToldInReadingOrder expects its warnings in the order of these elements:
        // birth date, conditions, fill date, then service. Empty `conditions` or `service` add
        // nothing to the text.
        return el(u"ВидФормы"_s, u"СЗВ-К"_s) + el(u"ТипСведений"_s, kind) + el(u"СтраховойНомер"_s, snils)
               + el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНОВИЧ"_s))
               + birth + conditions + el(u"ДатаЗаполнения"_s, filled) + service;
    }
};

InventoryPacket packetOf(const QList<Document>& documents)
{
    // A document's place in the list decides the npp that the tests look for, counted from 1: the
    // rows of documents[1] start with 2.
    QStringList bodies;
    for (const Document& d : documents)
        bodies << d.text();
    return InventoryPacket(kType, bodies);
}

// The lists' rows, a text each.
QStringList organisations(const QList<TSzvKOrg>& rows)
{
    // num_org runs on through the packet, while n_zap starts again at 1 in each document. After
    // two activities in document 1, the first one of document 2 therefore reads "2 3 1 ...".
    QStringList texts;
    for (const TSzvKOrg& r : rows)
        texts << u"%1 %2 %3 %4 %5"_s.arg(r.npp).arg(r.num_org).arg(r.n_zap).arg(r.vid, r.name);
    return texts;
}

QStringList lines(const QList<TPeriodRow>& rows)
{
    // Empty texts keep their place, so the number of spaces matters: a main line without
    // conditions ends in "  0   0", the zeros being koef and dop_stag. A start date that was not
    // read leaves nothing before the dash, as in "-31.12.1990". In a main row num_doc2 is the
    // line's own id within the packet; in an extra row it is the id of its main line.
    QStringList texts;
    for (const TPeriodRow& r : rows)
        texts << u"%1 %2 %3 %4 %5-%6 %7 %8 %9 %10 %11"_s.arg(r.npp)
                     .arg(r.num_org)
                     .arg(r.num_doc2)
                     .arg(r.n_zap)
                     .arg(dateToStr(r.d_beg), dateToStr(r.d_end), r.ter_us)
                     .arg(r.koef)
                     .arg(r.v_let, r.dolgn)
                     .arg(r.dop_stag);
    return texts;
}

// ---------------------------------------------------------------------------------------------
// The reading alone.

struct Reading : PacketReading {
    explicit Reading(const InventoryPacket& packet)
        : PacketReading(packet.bytes(), packet.type, packet.countText())
    {
    }

    // The packet number; ReadingStopped passes.
    int read() { return print.read(reader()); }

    // The documents' totals, then the totals by code of each kind, one a text.
    QStringList totals() const
    {
        // Rows keep the order of their lists, so the expected texts check the order in which codes
        // were added as well as the sums. A document's row has a colon after its number, a code's
        // row has the kind there.
        QStringList texts;
        for (const TSzvK& r : lists.SzvKRecords)
            texts << u"%1: %2 %3 %4"_s.arg(r.npp).arg(r.s_y).arg(r.s_m).arg(r.s_d);
        const std::pair<QString, const QList<TSzvKTotal>*> kinds[] = {
            {u"ТУ"_s, &lists.SzvKTerUsTotals}, {u"ОУТ"_s, &lists.SzvKUsTrTotals}, {u"ВЛ"_s, &lists.SzvKVLetTotals}};
        for (const auto& [kind, rows] : kinds) {
            for (const TSzvKTotal& t : *rows)
                texts << u"%1 %2 %3 %4 %5 %6"_s.arg(t.npp).arg(kind, t.kod).arg(t.s_y).arg(t.s_m).arg(t.s_d);
        }
        return texts;
    }

    // The order of these members matters: they are built from top to bottom, and `lists` and
    // `print` each take members declared above them. Moving `periods` below `lists` would pass on
    // an object that is not yet constructed.
    PeriodLists periods;
    SzvKLists lists{periods};
    UserDataset userData;
    SzvKPrint print{lists, periods, userData};
};

// The length of each main line adds to its document's total; every line, main or extra, adds
// its length to the totals of its codes, compared exactly, per document, main lines first.
TEST(SzvKReading, TotalsFollowTheServiceRules)
{
    // Both end days count, which makes this line exactly one year, and 01.01 to 15.01 fifteen
    // days.
    const QString year1990 = mainLine(1, u"01.01.1990"_s, u"31.12.1990"_s, territorial(u"РКС"_s));
    // Thirty days carry into a month: 15 + 20 = 35 days give 0 1 5. A line that ends before its
    // start adds nothing, yet its code still gets a row of 0 0 0. Where a main line and its extra
    // line share РКС, the code collects 2 years while the document's total stays at 1, because
    // extra lines add to codes only.
    const struct {
        const char* name;
        QStringList services; // one document each
        // The order is part of the expectation. In the case of exact codes, МКС from the second
        // main line stands before рКС, although рКС belongs to an extra line of the first.
        QStringList totals;
    } cases[] = {
        {"a whole year", {workedAt({year1990})}, {u"1: 1 0 0"_s, u"1 ТУ РКС 1 0 0"_s}},
        {"15 and 20 days in two activities",
         {serviceBefore({activity(u"РАБОТА"_s, u"ЗАВОД"_s,
                                  allPeriods({mainLine(1, u"01.01.1990"_s, u"15.01.1990"_s)})),
                         activity(u"РАБОТА"_s, u"ШАХТА"_s,
                                  allPeriods({mainLine(1, u"01.02.1990"_s, u"20.02.1990"_s)}))})},
         {u"1: 0 1 5"_s}},
        {"an end before its start",
         {workedAt({mainLine(1, u"01.02.1990"_s, u"31.01.1990"_s, territorial(u"МКС"_s)),
                    mainLine(2, u"01.03.1990"_s, u"20.03.1990"_s)})},
         {u"1: 0 0 20"_s, u"1 ТУ МКС 0 0 0"_s}},
        {"a main line and its extra line of one code",
         {workedAt({mainLine(1, u"01.01.1990"_s, u"31.12.1990"_s, territorial(u"РКС"_s) + special(u"27-1"_s))
                    + extraLines({territorial(u"РКС"_s) + longService(u"28-ПД"_s)})})},
         {u"1: 1 0 0"_s, u"1 ТУ РКС 2 0 0"_s, u"1 ОУТ 27-1 1 0 0"_s, u"1 ВЛ 28-ПД 1 0 0"_s}},
        {"codes compared exactly, extra lines after every main line",
         {workedAt({year1990 + extraLines({territorial(u"рКС"_s)}),
                    mainLine(2, u"01.01.1991"_s, u"15.01.1991"_s, territorial(u"МКС"_s))})},
         {u"1: 1 0 15"_s, u"1 ТУ РКС 1 0 0"_s, u"1 ТУ МКС 0 0 15"_s, u"1 ТУ рКС 1 0 0"_s}},
        {"one code in two documents",
         {workedAt({year1990}), workedAt({mainLine(1, u"01.01.1991"_s, u"15.01.1991"_s, territorial(u"РКС"_s))})},
         {u"1: 1 0 0"_s, u"2: 0 0 15"_s, u"1 ТУ РКС 1 0 0"_s, u"2 ТУ РКС 0 0 15"_s}},
        {"no service before registration", {QString()}, {u"1: 0 0 0"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Document> documents;
        for (const QString& service : c.services) {
            Document d;
            d.service = service;
            documents << d;
        }
        Reading reading(packetOf(documents));
        reading.read();
        // Neither a reversed period nor a document without service counts as a bad value, so no
        // case here may bring up a message.
        EXPECT_EQ(reading.shown, QStringList());
        EXPECT_EQ(reading.totals(), c.totals);
    }
}

// The kind words give their codes only as written in capitals; the territorial conditions on
// 31.12.2001 are read under either element name with a decimal comma or point; a birth date
// given only in parts keeps its parts and no whole date.
TEST(SzvKReading, DocumentFields)
{
    // The last two words must give no code: ПЕНСИОННАЯ is not among the known kinds, and исходная
    // differs from the first word only in its letter case.
    const QStringList kinds = {u"ИСХОДНАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s, u"ПЕНСИОННАЯ"_s, u"исходная"_s};
    QList<Document> documents;
    for (const QString& kind : kinds) {
        Document d;
        d.kind = kind;
        documents << d;
    }
    // The first two documents cover both element names and both decimal signs. documents[3] gets
    // no conditions and later shows what the fields hold then: an empty code and a coefficient of
    // 0.
    documents[0].conditions = conditionsAt2001(u"РКС"_s, u"1,15"_s);
    documents[1].conditions = conditionsAt2001(u"МКС"_s, u"1.5"_s, false);
    documents[2].birth = el(u"ДатаРожденияОсобая"_s, el(u"День"_s, u"0"_s) + el(u"Месяц"_s, u"3"_s)
                                                          + el(u"Год"_s, u"1975"_s));
    Reading reading(packetOf(documents));
    // 12 is the number these packets carry; the window tests find it again as "Номер пачки 12".
    EXPECT_EQ(reading.read(), 12);
    EXPECT_EQ(reading.shown, QStringList());
    const QList<TSzvK>& records = reading.lists.SzvKRecords;
    // Has to be an ASSERT: the lines below index records up to 4 and would run past the end of a
    // shorter list.
    ASSERT_EQ(records.size(), 5);
    QStringList codes;
    for (const TSzvK& r : records)
        codes << r.tip_sved;
    EXPECT_EQ(codes, QStringList({u"ИСХД"_s, u"КОРР"_s, u"ОТМН"_s, QString(), QString()}));
    const TSzvK& first = records[0];
    EXPECT_EQ(QStringList({first.snils, first.family, first.name, first.father, first.ter_us}),
              QStringList({u"112-233-445 95"_s, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"РКС"_s}));
    EXPECT_DOUBLE_EQ(first.koef, 1.15);
    EXPECT_EQ(first.d_birth, QDate(1960, 5, 17));
    EXPECT_EQ(first.d_zapol, QDate(2002, 3, 15));
    EXPECT_EQ(QList<int>({first.npp, records[4].npp}), QList<int>({1, 5}));
    EXPECT_EQ(records[1].ter_us, u"МКС"_s);
    EXPECT_DOUBLE_EQ(records[1].koef, 1.5);
    EXPECT_EQ(records[2].d_birth, QDate());
    EXPECT_EQ(QList<int>({records[2].d_b_d, records[2].d_b_m, records[2].d_b_y}), QList<int>({0, 3, 1975}));
    EXPECT_EQ(records[3].ter_us, QString());
    EXPECT_DOUBLE_EQ(records[3].koef, 0);
}

// A value that does not convert is told in the plain box in reading order, keeps its field as
// it was, and the reading goes on.
TEST(SzvKReading, BadValuesAreToldInReadingOrder)
{
    // Each value fails in its own way: February has no 31st, "1,1,5" has two commas, the fill date
    // is empty, there is no month 13, and "abc" and "x" are not numbers. Six bad values, six
    // messages.
    Document d;
    d.birth = el(u"ДатаРождения"_s, u"31.02.1960"_s);
    d.conditions = conditionsAt2001(u"РКС"_s, u"1,1,5"_s);
    d.filled = QString();
    d.service = workedAt({mainLine(1, u"01.13.1990"_s, u"31.12.1990"_s, territorial(u"РКС"_s, u"abc"_s))
                          + extraLines({el(u"ВыслугаЛет"_s, el(u"ОснованиеВЛ"_s, u"28-ПД"_s)
                                                                + el(u"ДоляСтавки"_s, u"x"_s))})});
    Reading reading(packetOf({d}));
    reading.read();
    EXPECT_EQ(reading.shown,
              QStringList({u"Предупреждение. Пустая или неправильная Дата рождения."_s,
                           u"Предупреждение. Ошибка в Коэффициент ОснованиеТУ."_s,
                           u"Предупреждение. Пустая или неправильная Дата заполнения."_s,
                           u"Предупреждение. Пустая или неправильная Дата начала основного стажа."_s,
                           u"Предупреждение. Пустой или неправильный Коэффициент тер.условий основного стажа."_s,
                           u"Предупреждение. Пустой или неправильный 3-й параметр выслуги лет дополнительного стажа."_s}));
    // Plain is the box of a warning after which the reading continues; the stops tested further
    // down carry PrintBox::Warning.
    EXPECT_EQ(reading.boxes, QList<PrintBox>(6, PrintBox::Plain));
    const TSzvK& r = reading.lists.SzvKRecords.at(0);
    EXPECT_EQ(r.d_birth, QDate());
    // Only the value that failed is lost. The code next to it is kept, and the coefficient stays
    // at 0.
    EXPECT_EQ(r.ter_us, u"РКС"_s);
    EXPECT_DOUBLE_EQ(r.koef, 0);
    EXPECT_EQ(r.d_zapol, QDate());
    // The extra line copies its main line's dates, so the start that did not convert is missing
    // here too. Its code 28-ПД stays although the third parameter was bad.
    EXPECT_EQ(lines(reading.periods.ExtraPeriods), QStringList{u"1 0 1 1 -31.12.1990  0 28-ПД  1"_s});
}

// Activities and main lines are numbered across the packet; a count of activities beyond the
// children reads those present; an extra line takes its main line's id and dates, also from
// an earlier work period of its document; a missing count reads no rows below it.
TEST(SzvKReading, ActivitiesAndLinesAcrossThePacket)
{
    Document first;
    // Three activities are announced and two are present; the reader takes the two and tells
    // nothing. It is stricter further down: one work period or extra line too many in the count
    // ends the reading, as the next test shows.
    first.service = serviceBefore(
        {activity(u"РАБОТА"_s, u"ЗАВОД"_s,
                  allPeriods({mainLine(1, u"01.01.1990"_s, u"31.12.1990"_s,
                                       territorial(u"РКС"_s, u"1,15"_s) + el(u"ПрофессияДолжность"_s, u"ВОДОЛАЗ"_s))
                                  + extraLines({territorial(u"МКС"_s),
                                                longService(u"28-ПД"_s) + el(u"ПрофессияДолжность"_s, u"МАСТЕР"_s)}),
                              mainLine(2, u"01.01.1991"_s, u"15.01.1991"_s)})),
         activity(u"БЕЗР"_s, u"ЦЕНТР ЗАНЯТОСТИ"_s)},
        u"3"_s);
    Document second;
    second.family = u"ПЕТРОВ"_s;
    // The extra line sits in a ПериодРаботы of its own, after the one with the main line. It must
    // still attach to that line, id 3, and take its dates, which adds 20 days to РКС.
    second.service = workedAt({mainLine(1, u"01.02.1990"_s, u"20.02.1990"_s),
                               extraLines({territorial(u"РКС"_s)})});
    Document uncounted;
    // The activity is in the XML but gives no row, and it uses up no id either: ШАХТА in the next
    // document gets 4, right after the 3 of document 2.
    uncounted.service = serviceBefore({activity(u"РАБОТА"_s, u"АРТЕЛЬ"_s)}, kNoCount);
    Document uncountedPeriods;
    // The same one level down. The activity is counted and gives its row, but its periods are not,
    // so the year in its main line is never read and the document's total stays 0 0 0.
    uncountedPeriods.service = serviceBefore(
        {activity(u"РАБОТА"_s, u"ШАХТА"_s,
                  allPeriods({mainLine(1, u"01.01.1990"_s, u"31.12.1990"_s)}, kNoCount))});
    Reading reading(packetOf({first, second, uncounted, uncountedPeriods}));
    reading.read();
    EXPECT_EQ(reading.shown, QStringList());
    EXPECT_EQ(organisations(reading.lists.SzvKOrgs),
              QStringList({u"1 1 1 РАБОТА ЗАВОД"_s, u"1 2 2 БЕЗР ЦЕНТР ЗАНЯТОСТИ"_s, u"2 3 1 РАБОТА ЗАВОД"_s,
                           u"4 4 1 РАБОТА ШАХТА"_s}));
    EXPECT_EQ(lines(reading.periods.MainPeriods),
              QStringList({u"1 1 1 1 01.01.1990-31.12.1990 РКС 1.15  ВОДОЛАЗ 0"_s,
                           u"1 1 2 2 01.01.1991-15.01.1991  0   0"_s,
                           u"2 3 3 1 01.02.1990-20.02.1990  0   0"_s}));
    EXPECT_EQ(lines(reading.periods.ExtraPeriods),
              QStringList({u"1 0 1 1 01.01.1990-31.12.1990 МКС 0   1"_s,
                           u"1 0 1 2 01.01.1990-31.12.1990  0 28-ПД МАСТЕР 1"_s,
                           u"2 0 3 1 01.02.1990-20.02.1990 РКС 0   1"_s}));
    EXPECT_EQ(reading.totals(), QStringList({u"1: 1 0 15"_s, u"2: 0 0 20"_s, u"3: 0 0 0"_s, u"4: 0 0 0"_s,
                                             u"1 ТУ РКС 1 0 0"_s, u"1 ТУ МКС 1 0 0"_s, u"2 ТУ РКС 0 0 20"_s,
                                             u"1 ВЛ 28-ПД 1 0 0"_s}));
}

// A count the reading cannot go on with ends it after a good document, as do extra lines
// before the first main line of their document.
TEST(SzvKReading, CountsItCannotGoOnWithEndTheReading)
{
    const QString line = mainLine(1, u"01.01.1990"_s, u"31.12.1990"_s);
    const QString extra = territorial(u"РКС"_s);
    // The count is no whole number, promises more rows than there are, or, for extra lines, is
    // missing. A missing count of activities or work periods does not stop the reading; it only
    // yields no rows. The last case has a good count but no main line for the extra line to attach
    // to.
    const struct {
        const char* name;
        QString service;
        QString message;
    } cases[] = {
        {"activities counted in words", serviceBefore({activity(u"РАБОТА"_s, u"ЗАВОД"_s)}, u"два"_s), kBadCount},
        {"work periods counted 1.5",
         serviceBefore({activity(u"РАБОТА"_s, u"ЗАВОД"_s, allPeriods({line}, u"1.5"_s))}), kBadCount},
        {"a work period beyond the children",
         serviceBefore({activity(u"РАБОТА"_s, u"ЗАВОД"_s, allPeriods({line}, u"2"_s))}), kBadCount},
        {"an extra line beyond the children", workedAt({line + extraLines({extra}, u"2"_s)}), kBadCount},
        {"extra lines counted x", workedAt({line + extraLines({extra}, u"x"_s)}), kBadCount},
        {"extra lines without their count", workedAt({line + extraLines({extra}, kNoCount)}), kBadCount},
        {"extra lines before the document's first main line", workedAt({extraLines({extra}), line}), kNoMainLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good document in front has a main line of its own. In the last case this proves that
        // extra lines cannot attach to a main line of the document before.
        Document good;
        good.service = workedAt({line});
        Document bad;
        bad.service = c.service;
        Reading reading(packetOf({good, bad}));
        const std::optional<ReadingStopped> stop = PacketReading::stopOf([&] { reading.read(); });
        // Guards the two lines below: using -> on an empty optional is undefined behaviour.
        ASSERT_TRUE(stop.has_value());
        EXPECT_EQ(stop->text, c.message);
        EXPECT_EQ(stop->box, PrintBox::Warning);
    }
}

// ---------------------------------------------------------------------------------------------
// The print window.

class SzvKPrintTest : public PrintWindowFixture<ExportWindowFixture> {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        keepPrintPreviews();
        // The inventory prints this day as its date, 02.04.2003.
        setTodayForTests(QDate(2003, 4, 2));
        signers = kTypedSigners;
    }

    using PrintWindowFixture::print;
    // Declaring this overload hides the print of the base class, so the using-declaration above is
    // needed, both for the call inside and for the test that prints exported files. `boxes` is
    // passed on; the tests give 1 where they expect one message box.
    QList<QStringList> print(TfPrint_XML* window, const InventoryPacket& packet, int boxes = 0)
    {
        return print(window, writePacket(u"szvk.xml"_s, packet.bytes()), boxes);
    }
};

// What each page of a preview is.
QStringList parts(const QStringList& pages)
{
    return pageParts(pages, formsTitled({{u"Форма СЗВ-К"_s, u"СЗВ-К"_s}}));
}

QStringList simplified(const QString& page)
{
    // Runs of spaces shrink to one, so the expected texts do not depend on column widths. An empty
    // cell leaves no trace: a main line without conditions reads just "2 01.01.1991 15.01.1991".
    QStringList texts;
    for (const QString& line : page.split(u'\n'))
        texts << line.simplified();
    return texts;
}

QStringList pageLines(const QStringList& pages, const QString& part)
{
    // Takes the first page of that part. A part that was not printed gives an empty list and not
    // an access at index -1.
    const qsizetype at = parts(pages).indexOf(part);
    return at < 0 ? QStringList() : simplified(pages.at(at));
}

// The lines of the form's page from the line `from` to the line before `to`.
QStringList section(const QStringList& page, const QString& from, const QString& to)
{
    // Both marks are compared as whole lines, and `to` is searched for only after `from`. If
    // either is missing the result is empty, which fails against the non-empty lists the tests
    // expect.
    const qsizetype begin = page.indexOf(from);
    const qsizetype end = page.indexOf(to, begin + 1);
    return begin < 0 || end < 0 ? QStringList() : page.mid(begin, end - begin);
}

const QString kSzvKMark = u"X СЗВ-К АДВ-10 АДВ-11"_s; // the label's line of the form's box
// The beginning shared by every form's kind line. The X stands before the word it marks, as in
// "исходная X корректирующая отменяющая".
const QString kKinds = u"Тип сведений (отметить знаком \"Х\"):"_s;
const QString kActivities = u"Периоды трудовой и иной общественно полезной деятельности"_s;
const QString kSigners = u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s;
const QString kLineHeader = u"№ строки Начало периода Конец периода Территориальные условия (код, коэффициент) Особые "
                            u"условия труда (код) Код позиции списка Исчисляемый стаж: основание, дополнительные "
                            u"сведения Декрет, дети Выслуга лет: основание, дополнительные сведения"_s;

// A packet of two documents prints a page per document with its activities, their main lines
// and the extra lines below each, the document's total and its totals by code; then the list,
// the inventory with the document count and the label marked by the first document's kind.
TEST_F(SzvKPrintTest, GoldenPacketPrintsNestedRowsAndTotalsPerDocument)
{
    Document first;
    first.kind = u"КОРРЕКТИРУЮЩАЯ"_s;
    first.conditions = conditionsAt2001(u"РКС"_s, u"1,15"_s);
    // The main lines give one year, 15 days and 20 days; 35 days make 1 month and 5 days, hence "1
    // г. 1 мес. 5 дн.". The extra lines add nothing to that, but the first brings РКС to 2 years
    // and the second gives 28-ПД its single year.
    first.service = serviceBefore(
        {activity(u"РАБОТА"_s, u"ЗАВОД"_s,
                  allPeriods({mainLine(1, u"01.01.1990"_s, u"31.12.1990"_s,
                                       territorial(u"РКС"_s, u"1,15"_s) + special(u"27-1"_s)
                                           + el(u"ПрофессияДолжность"_s, u"ВОДОЛАЗ"_s))
                                  + extraLines({territorial(u"РКС"_s),
                                                longService(u"28-ПД"_s) + el(u"ПрофессияДолжность"_s, u"МАСТЕР"_s)}),
                              mainLine(2, u"01.01.1991"_s, u"15.01.1991"_s)})),
         activity(u"БЕЗР"_s, u"ЦЕНТР ЗАНЯТОСТИ"_s,
                  allPeriods({mainLine(1, u"01.02.1991"_s, u"20.02.1991"_s, territorial(u"МКС"_s))}))});
    Document second;
    second.family = u"ПЕТРОВ"_s;
    second.snils = u"444-555-666 05"_s;
    second.service = workedAt({mainLine(1, u"01.01.1995"_s, u"31.12.1995"_s, territorial(u"РКС"_s))});

    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = print(window, packetOf({first, second}));
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    ASSERT_EQ(parts(pages), QStringList({u"СЗВ-К"_s, u"СЗВ-К"_s, u"list"_s, u"inventory"_s, u"label"_s}));

    const QStringList ivanov = simplified(pages[0]);
    expectLines(ivanov, {u"Тип сведений (отметить знаком \"Х\"): исходная X корректирующая отменяющая"_s,
                         u"Страховой номер 112-233-445 95"_s, u"ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"Дата рождения 17.05.1960"_s,
                         u"Территориальные условия на 31.12.2001: основание РКС коэффициент 1.15"_s,
                         u"Дата заполнения 15.03.2002"_s, u"Общий стаж до регистрации: 1 г. 1 мес. 5 дн."_s,
                         kSigners, u"ЗАМЕСТИТЕЛЬ ПЕТРОВ П.П."_s});
    // The whole run of lines is compared, so order counts: the profession under its line, then the
    // extra lines without a number, then the next main line. Line numbers start again at 1 under
    // the second activity. A coefficient of 0, as in both extra lines, is not printed.
    EXPECT_EQ(section(ivanov, kActivities, kSigners),
              QStringList({kActivities, u"№ Наименование организации Вид деятельности"_s,
                           u"1 ЗАВОД РАБОТА"_s,
                           kLineHeader,
                           u"1 01.01.1990 31.12.1990 РКС 1.15 27-1"_s, u"Профессия, должность: ВОДОЛАЗ"_s,
                           u"01.01.1990 31.12.1990 РКС"_s, u"01.01.1990 31.12.1990 28-ПД"_s,
                           u"Профессия, должность: МАСТЕР"_s, u"2 01.01.1991 15.01.1991"_s,
                           u"2 ЦЕНТР ЗАНЯТОСТИ БЕЗР"_s,
                           kLineHeader,
                           u"1 01.02.1991 20.02.1991 МКС"_s,
                           u"Общий льготный стаж: территориальные условия"_s, u"Код лет месяцев дней"_s,
                           u"РКС 2 0 0"_s, u"МКС 0 0 20"_s,
                           u"Общий льготный стаж: особые условия труда"_s, u"Код лет месяцев дней"_s,
                           u"27-1 1 0 0"_s,
                           u"Общий льготный стаж: выслуга лет"_s, u"Код лет месяцев дней"_s, u"28-ПД 1 0 0"_s}));

    const QStringList petrov = simplified(pages[1]);
    // This document has no codes for special conditions or long service, so those two tables are
    // left out with their headings. РКС stands at 1 0 0, which shows that the first document's 2
    // years did not run over.
    EXPECT_EQ(section(petrov, kActivities, kSigners),
              QStringList({kActivities, u"№ Наименование организации Вид деятельности"_s, u"1 ЗАВОД РАБОТА"_s,
                           kLineHeader, u"1 01.01.1995 31.12.1995 РКС"_s,
                           u"Общий льготный стаж: территориальные условия"_s, u"Код лет месяцев дней"_s,
                           u"РКС 1 0 0"_s}));
    expectLines(petrov, {u"Тип сведений (отметить знаком \"Х\"): X исходная корректирующая отменяющая"_s,
                         u"Общий стаж до регистрации: 1 г. 0 мес. 0 дн."_s});

    expectLines(pageLines(pages, u"list"_s),
                {u"1 112-233-445 95 ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"2 444-555-666 05 ПЕТРОВ ИВАН ИВАНОВИЧ"_s});
    expectLines(pageLines(pages, u"inventory"_s),
                {u"Регистрационный номер в ПФР 087-001-000123"_s, u"ИНН 5260000001 КПП 526001001"_s,
                 u"Номер пачки 12"_s, u"Сведения о трудовом стаже СЗВ-К 2"_s, u"Дата составления 02.04.2003"_s,
                 u"Исполнитель ИНСПЕКТОР КУЗНЕЦОВА К.К."_s});
    expectLines(pageLines(pages, u"label"_s),
                {u"Номер пачки 12"_s, u"Количество документов 2"_s, kSzvKMark,
                 u"Тип сведений: исходные X корректирующие отменяющие"_s});
    window->leave();
}

// The label's kind follows the first document alone, none for a kind word it does not know
// or for a packet without documents; each form shows its own document's kind.
TEST_F(SzvKPrintTest, TheFirstDocumentMarksTheLabel)
{
    // The two unknown words come after the three known ones, and all are printed in one window. A
    // mark left over from the packet before would therefore show up on the label.
    const struct {
        QString first;
        QString form;  // the kind line of the first form
        QString label; // the label's kind line
    } cases[] = {
        {u"ИСХОДНАЯ"_s, kKinds + u" X исходная корректирующая отменяющая"_s,
         u"Тип сведений: X исходные корректирующие отменяющие"_s},
        {u"КОРРЕКТИРУЮЩАЯ"_s, kKinds + u" исходная X корректирующая отменяющая"_s,
         u"Тип сведений: исходные X корректирующие отменяющие"_s},
        {u"ОТМЕНЯЮЩАЯ"_s, kKinds + u" исходная корректирующая X отменяющая"_s,
         u"Тип сведений: исходные корректирующие X отменяющие"_s},
        {u"ПЕНСИОННАЯ"_s, kKinds + u" исходная корректирующая отменяющая"_s,
         u"Тип сведений: исходные корректирующие отменяющие"_s},
        {u"исходная"_s, kKinds + u" исходная корректирующая отменяющая"_s,
         u"Тип сведений: исходные корректирующие отменяющие"_s},
    };
    TfPrint_XML* window = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        Document first;
        first.kind = c.first;
        // The second document keeps the default ИСХОДНАЯ in each case. Its own form is marked so,
        // while the label must not follow it.
        const QList<QStringList> previews = print(window, packetOf({first, Document()}));
        ASSERT_EQ(previews.size(), 1);
        const QStringList& pages = previews[0];
        expectLines(simplified(pages.value(0)), {c.form});
        expectLines(simplified(pages.value(1)), {kKinds + u" X исходная корректирующая отменяющая"_s});
        expectLines(pageLines(pages, u"label"_s), {c.label});
    }

    // A packet without documents is no error: it still gives a preview with a label. Every
    // Document shares the name ИВАН ИВАНОВИЧ, so its absence from the pages shows that no form and
    // no list entry was printed.
    InventoryPacket empty(kType, {}, u"0"_s);
    const QList<QStringList> previews = print(window, empty);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(pagesWith(previews[0], u"ИВАН ИВАНОВИЧ"_s), 0);
    expectLines(pageLines(previews[0], u"label"_s),
                {kSzvKMark, u"Тип сведений: исходные корректирующие отменяющие"_s});
    window->leave();
}

// A count the reading cannot go on with, or a misnamed document, shows its message and
// prints nothing; a bad value is told in its box and the packet prints.
TEST_F(SzvKPrintTest, StopsPrintNothingAndWarningsAreToldInBoxes)
{
    // One window goes through all three packets, so the last one also shows that printing still
    // works after two that were refused.
    TfPrint_XML* window = openWindow();
    Document bad;
    // The document in front reads well and the bad count is in the second, yet not even the first
    // form may be printed.
    bad.service = workedAt({mainLine(1, u"01.01.1990"_s, u"31.12.1990"_s) + extraLines({QString()}, u"x"_s)});
    EXPECT_TRUE(print(window, packetOf({Document(), bad}), 1).isEmpty());
    EXPECT_EQ(boxesShown(), QStringList{u"TfWarning: "_s + kBadCount});
    EXPECT_TRUE(usable(window));

    InventoryPacket misnamed = packetOf({Document(), Document()});
    // The reader looks for each document by its tag, so under another name it already misses the
    // first. This comes in a "message" box, not in the TfWarning box of a bad count.
    misnamed.documentName = u"СЗВ-К"_s;
    EXPECT_TRUE(print(window, misnamed, 1).isEmpty());
    EXPECT_EQ(boxesShown(),
              QStringList{u"message: Ошибка. Не найден тэг для 1 индивидуальных сведений. Обработка прекращена."_s});

    Document badBirth;
    badBirth.birth = el(u"ДатаРождения"_s, u"31.02.1960"_s);
    const QList<QStringList> previews = print(window, packetOf({badBirth}), 1);
    // The reading alone gives the bare warning; in the window the document's number stands in
    // front of it.
    EXPECT_EQ(boxesShown(),
              QStringList{warningList({u"Документ 1: Предупреждение. Пустая или неправильная Дата рождения."_s})});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(parts(previews[0]), QStringList({u"СЗВ-К"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    EXPECT_EQ(window->SzvK.SzvKRecords.value(0).d_birth, QDate());
    window->leave();
}

// SZV-K forms print one a page, each signed and dated with its own fill date; a special birth
// date prints the parts the packet gives, blanks for the others.
TEST_F(SzvKPrintTest, EachFormHasItsOwnPageSignersFillDateAndBirthDateParts)
{
    // A part given as 0 prints as two underscores. The day is 0 in both uses, so month 3 gives
    // __.03.1975 and month 0 gives __.__.1975.
    const auto specialBirth = [](const QString& month) {
        return el(u"ДатаРожденияОсобая"_s,
                  el(u"День"_s, u"0"_s) + el(u"Месяц"_s, month) + el(u"Год"_s, u"1975"_s));
    };
    Document whole;
    Document monthAndYear;
    monthAndYear.family = u"ПЕТРОВ"_s;
    monthAndYear.birth = specialBirth(u"3"_s);
    monthAndYear.filled = u"20.03.2002"_s;
    Document yearOnly;
    yearOnly.family = u"СИДОРОВ"_s;
    yearOnly.birth = specialBirth(u"0"_s);
    yearOnly.filled = u"21.03.2002"_s;
    TfPrint_XML* window = openWindow();
    const QList<QStringList> previews = print(window, packetOf({whole, monthAndYear, yearOnly}));
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    // Keeps the form pages in packet order, without list, inventory and label, to be matched with
    // the three expected documents below.
    QStringList formPages;
    const QStringList kinds = parts(previews[0]);
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        if (kinds.at(i) == u"СЗВ-К"_s)
            formPages << previews[0].at(i);
    }
    expectSignedFormPages(
        previews[0], formPages,
        {{u"ИВАНОВ ИВАН ИВАНОВИЧ"_s, u"Дата рождения 17.05.1960"_s, u"Дата заполнения 15.03.2002"_s},
         {u"ПЕТРОВ ИВАН ИВАНОВИЧ"_s, u"Дата рождения __.03.1975"_s, u"Дата заполнения 20.03.2002"_s},
         {u"СИДОРОВ ИВАН ИВАНОВИЧ"_s, u"Дата рождения __.__.1975"_s, u"Дата заполнения 21.03.2002"_s}},
        {u"ДИРЕКТОР ИВАНОВ И.И. М.П."_s, u"ЗАМЕСТИТЕЛЬ ПЕТРОВ П.П."_s});
    window->leave();
}

// Packets of this system's SZV-K export print with the territorial conditions on 31.12.2001
// its writer puts under its own element name, and with every line it writes.
TEST_F(SzvKPrintTest, PacketsOfTheExportKeepTheirTerritorialConditions)
{
    SzvKRows rows{base.databasePath()};
    writeExampleSzvKRecords(rows);
    // The year in this key, the date set next and the Y-2003 in the file names must agree. The
    // packets read below, 7 and 9, are numbered on from the 6 stored here.
    ASSERT_TRUE(base.databaseIni().writeString(u"Nom_pach"_s, u"Year_2003"_s, u"6"_s));
    setTodayForTests(QDate(2003, 4, 1));
    WorkingWindow* exporter = ui.open<TfV_szvk>();
    UiHarness::setText(exporter, u"RzSpinEdit2"_s, u"2"_s);
    // Queued before the click, so that the answer is waiting when the box comes up.
    ui.boxes().push(box::accept); // Иванов's organisation without periods
    UiHarness::click(exporter, u"RzBitBtn2"_s);
    const QString out = folder(u"szvk"_s);
    writeAll(exporter, out);
    exporter->leave();
    // Pads the number with zeros to five digits: 9 gives DCK-00009.
    const auto packet = [&out](int number) {
        return QDir(out).filePath(u"PFR-700-Y-2003-ORG-087-001-000123-DCK-%1-DPT-000000-DCK-00000.XML"_s.arg(
            number, 5, 10, QChar(u'0')));
    };

    TfPrint_XML* window = openWindow();
    QList<QStringList> previews = print(window, packet(9));
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    // value(0) returns a copy, which the reference keeps alive, so it does not change when the
    // next packet is read.
    const TSzvK& kuznetsov = window->SzvK.SzvKRecords.value(0);
    EXPECT_EQ(kuznetsov.ter_us, u"РКС"_s);
    EXPECT_DOUBLE_EQ(kuznetsov.koef, 1.5);
    // 01.07.1980 to 31.12.2001, both days counted, is 21 years and 6 months. It is the only line
    // with a code, so РКС gets the same sum.
    expectLines(simplified(previews[0].value(0)),
                {u"КУЗНЕЦОВ ИЛЬЯ ЮРЬЕВИЧ"_s, u"Территориальные условия на 31.12.2001: основание РКС коэффициент 1.5"_s,
                 u"1 НОРИЛЬСКИЙ НИКЕЛЬ РАБОТА"_s, u"1 01.07.1980 31.12.2001 РКС 1.5"_s,
                 u"Профессия, должность: БУРИЛЬЩИК"_s, u"Общий стаж до регистрации: 21 г. 6 мес. 0 дн."_s,
                 u"РКС 21 6 0"_s});

    previews = print(window, packet(7));
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(parts(previews[0]).mid(0, 2), QStringList({u"СЗВ-К"_s, u"СЗВ-К"_s}));
    const QStringList ivanov = simplified(previews[0][1]);
    // The second activity has no periods, so no line header follows it, unlike the first.
    EXPECT_EQ(section(ivanov, u"1 ЗАВОД \"КРАСНОЕ СОРМОВО\" РАБОТА"_s, u"Общий льготный стаж: территориальные условия"_s),
              QStringList({u"1 ЗАВОД \"КРАСНОЕ СОРМОВО\" РАБОТА"_s, kLineHeader,
                           u"1 01.09.1985 31.12.1994 МКС 1.3 27-1 1010100а-1754б ВОДОЛАЗ 120 30"_s,
                           u"Профессия, должность: ВОДОЛАЗ"_s, u"01.09.1985 31.12.1994 РКС 1.5 3 2"_s,
                           u"01.09.1985 31.12.1994 ДЕТИ 28-ПД 10 5 0.5"_s, u"Профессия, должность: МАСТЕР"_s,
                           u"2 01.01.1995 31.12.2001"_s, u"2 ЦЕНТР ЗАНЯТОСТИ БЕЗР"_s}));
    // The first main line, 01.09.1985 to 31.12.1994, is 9 years and 4 months; the second adds the
    // 7 years from 1995 to 2001, which makes 16 and 4. The second line has no codes, so each code
    // gets only the 9 4 0 of the first line or of an extra line with its dates.
    expectLines(ivanov, {u"Общий стаж до регистрации: 16 г. 4 мес. 0 дн."_s, u"МКС 9 4 0"_s, u"РКС 9 4 0"_s,
                         u"27-1 9 4 0"_s, u"28-ПД 9 4 0"_s});
    window->leave();
}

} // namespace
} // namespace vorn::test::szv_k_print_test
