#include "import/Szv4Loader.h"
#include "import/SzvKLoader.h"

#include "platform/text/Dates.h"
#include "tests/import/CheckedNumbers.h"
#include "tests/import/ImportFixture.h"
#include "tests/import/SzvKPackets.h"

using namespace Qt::StringLiterals;

namespace vorn::test::szv_k_loader_test {
namespace {

using namespace forms1996;
using namespace szvk;

const QString kLoaded = u"Информация. СЗВ-K загружена."_s;
const QString kSkipped = u"Информация. СЗВ-K пропущена."_s;
const QString kCompleteIvanov = u"Предупреждение. Дозаполните анкетные данные для ИВАНОВ ИВАН ИВАНОВИЧ"_s;
const QString kBadCount = u"Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s;
const QString kNoMainLine = u"Ошибка. Дополнительные строки стажа без основной строки. Обработка прекращена."_s;
// A date the packet does not give is stored blank.
const QString kNoDate;
const QStringList kTables = {u"szvk.dbf"_s,    u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvkl.dbf"_s,
                             u"szvk_st.dbf"_s, u"spisok.dbf"_s,   u"anket.dbf"_s, u"num.dbf"_s};

// Field values a row must hold; the others are not looked at.
using Expected = QList<std::pair<QString, QString>>;

void expectFields(const Record& row, const Expected& expected)
{
    for (const auto& [field, value] : expected) {
        EXPECT_TRUE(row.contains(field)) << field.toStdString();
        EXPECT_EQ(row.value(field), value) << field.toStdString();
    }
}

// A period of one main line with the content of its `ОсобенностиУчета`, and its extra lines.
QString line(const QString& number, const QString& from, const QString& to, const QString& features = {},
             const QStringList& extras = {})
{
    return period(mainLine(number, from, to, features), extras.isEmpty() ? QString() : extraLines(extras));
}

class SzvKLoading : public LoaderFixture {
protected:
    void SetUp() override { setTodayForTests(QDate(2003, 5, 1)); }
    void TearDown() override { setTodayForTests(QDate()); }

    QStringList load(const QStringList& documents, ImportOption option, const QString& count = {})
    {
        const FormPacket packet{kType, documents, {}, count};
        return LoaderFixture::load<SzvKLoader>(packet.bytes(), packet.type, packet.countText(), option);
    }

    void person(qint64 num, const QString& snils, const QString& family) const
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{num, snils, family, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"d_birth"_s}, {{num, QDate(1950, 1, 1)}});
    }

    // Counters as a base that has issued persons up to 5 and SZV-K documents up to 20.
    void counters() const { base.fill(u"num.dbf"_s, {u"num"_s, u"num_szvk"_s}, {{5, 20}}); }

    // Person 1's initial document 7, checked, with periods of activity 1, 2 and 3 (ids 71, 72,
    // 73); main lines 1 and 2 (711, 712) of the first, 1 of the others (721, 731); extra lines
    // 1 and 2 under 711, 1 under 712 and 731; totals of three codes. Beside it a document 99 of
    // another person with a line of each kind and a total.
    void storedDocument() const
    {
        person(1, u"112-233-445 95"_s, u"ИВАНОВ"_s);
        counters();
        base.fill(u"szvk.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"check"_s, u"tip_sved"_s, u"ter_us"_s, u"koef"_s, u"s_y"_s,
                   u"d_zapol"_s},
                  {{7, 1, true, u"ИСХД"_s, u"МКС"_s, 1.2, 30, QDate(2001, 1, 1)},
                   {99, 2, false, u"ИСХД"_s, QString(), 0.0, 5, QDate(2001, 1, 1)}});
        base.fill(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s, u"vid"_s, u"name"_s},
                  {{7, 71, 1, u"РАБОТА"_s, u"OLD1"_s},
                   {7, 72, 2, u"РАБОТА"_s, u"OLD2"_s},
                   {7, 73, 3, u"РАБОТА"_s, u"OLD3"_s},
                   {99, 90, 1, u"РАБОТА"_s, u"OTHER"_s}});
        base.fill(u"szvks.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s},
                  {{7, 71, 711, 1, u"A1"_s},
                   {7, 71, 712, 2, u"A2"_s},
                   {7, 72, 721, 1, u"B1"_s},
                   {7, 73, 731, 1, u"C1"_s},
                   {99, 90, 901, 1, u"Z1"_s}});
        base.fill(u"szvkl.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s},
                  {{7, 711, 1, u"A11"_s},
                   {7, 711, 2, u"A12"_s},
                   {7, 712, 1, u"A21"_s},
                   {7, 731, 1, u"C11"_s},
                   {99, 901, 1, u"Z11"_s}});
        base.fill(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s, u"s_y"_s, u"s_m"_s, u"s_d"_s},
                  {{7, 1, u"МКС"_s, 30, 0, 0},
                   {7, 2, u"27-1"_s, 30, 0, 0},
                   {7, 3, u"ОЛД"_s, 30, 0, 0},
                   {99, 1, u"РКС"_s, 5, 0, 0}});
    }

    QStringList column(const QString& table, const QString& field) const { return base.column(table, field); }

    // Rows of a table, each as its fields joined by "/", sorted.
    QStringList rows(const QString& table, const QStringList& fields) const { return joinedRows(rowsOf(table), fields); }

    // The totals rows of a document, each "tip kod s_y s_m s_d", in physical order.
    QStringList totalsOf(const QString& numDoc) const
    {
        QStringList out;
        for (const Record& r : rowsOf(u"szvk_st.dbf"_s)) {
            if (r.value(u"num_doc"_s) == numDoc)
                out << QStringList{r.value(u"tip"_s), r.value(u"kod"_s), r.value(u"s_y"_s), r.value(u"s_m"_s),
                                   r.value(u"s_d"_s)}
                           .join(u' ');
        }
        return out;
    }

    // The total service of each header, "s_y s_m s_d".
    QStringList headerTotals() const
    {
        QStringList out;
        for (const Record& r : rowsOf(u"szvk.dbf"_s))
            out << r.value(u"s_y"_s) + u' ' + r.value(u"s_m"_s) + u' ' + r.value(u"s_d"_s);
        return out;
    }

    QList<QList<Record>> allTables() const
    {
        QList<QList<Record>> all;
        for (const QString& table : kTables)
            all << rowsOf(table);
        return all;
    }

    void expectAllTablesClosed() const
    {
        for (const QString& table : kTables)
            EXPECT_TRUE(tableFree(base.databasePath(), table)) << table.toStdString();
    }
};

// A whole document of a new person: the header, its periods of activity in their positions,
// main lines with every condition and the occupation, extra lines under their main line with
// its dates, the totals from the lines stored, the person with the birth date, the log in
// order.
TEST_F(SzvKLoading, WritesAWholeDocumentAndCreatesItsPerson)
{
    SzvKDocument document;
    const QString mainFeatures =
        territory(u"МКС"_s, u"1,30"_s) + special(u"27-1"_s, u"1010100а-1754б"_s)
        + worked(u"ИсчисляемыйСтаж"_s, u"ОснованиеИС"_s, u"ВОДОЛАЗ"_s, calendar(u"3"_s, u"10"_s),
                 hours(u"120"_s, u"30"_s))
        + el(u"ДекретДети"_s, u"ДЕТИ"_s)
        + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ХИРУРГ"_s, calendar(u"4"_s, u"5"_s), {},
                 el(u"ДоляСтавки"_s, u"0.50"_s))
        + occupation(u"ВОДОЛАЗ"_s);
    const QString extraFeatures = territory(u"РКС"_s, u"1.50"_s)
                                  + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"28-ПД"_s, {}, hours(u"10"_s, u"5"_s))
                                  + occupation(u"МАСТЕР"_s);
    document.service = activities(
        {activity(u"РАБОТА"_s, u"ЗАВОД"_s,
                  servicePeriods({line(u"1"_s, u"01.01.1985"_s, u"31.12.1989"_s, mainFeatures, {extraFeatures, {}}),
                                  line(u"2"_s, u"01.01.1990"_s, u"15.01.1990"_s)})),
         activity(u"БЕЗР"_s, u"ЦЕНТР ЗАНЯТОСТИ"_s),
         activity(u"РАБОТА"_s, u"ШКОЛА"_s,
                  servicePeriods({line(u"1"_s, u"01.02.1990"_s, u"20.02.1990"_s, territory(u"МКС"_s))}))});

    EXPECT_EQ(load({document}, ImportOption::Skip), QStringList({u"1|"_s + kCompleteIvanov, u"1|"_s + kLoaded}));
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});

    const QList<Record> headers = rowsOf(u"szvk.dbf"_s);
    ASSERT_EQ(headers.size(), 1);
    // 5 years, 15 days and 20 days.
    expectFields(headers[0], {{u"num_doc"_s, u"1"_s},     {u"num"_s, counter()},     {u"check"_s, u"false"_s},
                              {u"tip_sved"_s, u"ИСХД"_s}, {u"ter_us"_s, u"РКС"_s},   {u"koef"_s, u"1.5"_s},
                              {u"s_y"_s, u"5"_s},         {u"s_m"_s, u"1"_s},        {u"s_d"_s, u"5"_s},
                              {u"d_zapol"_s, u"2002-03-15"_s}});
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{u"1"_s});

    EXPECT_EQ(rows(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s, u"vid"_s, u"name"_s}),
              QStringList({u"1/1/1/РАБОТА/ЗАВОД"_s, u"1/2/2/БЕЗР/ЦЕНТР ЗАНЯТОСТИ"_s, u"1/3/3/РАБОТА/ШКОЛА"_s}));

    const QList<Record> mains = rowsOf(u"szvks.dbf"_s);
    ASSERT_EQ(mains.size(), 3);
    expectFields(mains[0], {{u"num_doc"_s, u"1"_s},        {u"num_org"_s, u"1"_s},      {u"num_doc2"_s, u"1"_s},
                            {u"n_zap"_s, u"1"_s},          {u"d_beg"_s, u"1985-01-01"_s}, {u"d_end"_s, u"1989-12-31"_s},
                            {u"ter_us"_s, u"МКС"_s},       {u"koef"_s, u"1.3"_s},       {u"us_tr"_s, u"27-1"_s},
                            {u"kps"_s, u"1010100а-1754б"_s}, {u"dolgn"_s, u"ВОДОЛАЗ"_s}, {u"its_osn"_s, u"ВОДОЛАЗ"_s},
                            {u"par1"_s, u"120"_s},         {u"par2"_s, u"30"_s},        {u"its_ds"_s, u"ДЕТИ"_s},
                            {u"v_let"_s, u"ХИРУРГ"_s},     {u"vpar1"_s, u"4"_s},        {u"vpar2"_s, u"5"_s},
                            {u"vpar3"_s, u"0.5"_s},        {u"dop_stag"_s, u"0"_s}});
    expectFields(mains[1], {{u"num_org"_s, u"1"_s}, {u"num_doc2"_s, u"2"_s}, {u"n_zap"_s, u"2"_s},
                            {u"ter_us"_s, u""_s},   {u"dolgn"_s, u""_s},     {u"dop_stag"_s, u"0"_s}});
    expectFields(mains[2], {{u"num_doc"_s, u"1"_s}, {u"num_org"_s, u"3"_s}, {u"num_doc2"_s, u"3"_s},
                            {u"n_zap"_s, u"1"_s},   {u"ter_us"_s, u"МКС"_s}, {u"koef"_s, u"0"_s}});

    const QList<Record> extras = rowsOf(u"szvkl.dbf"_s);
    ASSERT_EQ(extras.size(), 2);
    expectFields(extras[0], {{u"num_doc"_s, u"1"_s},        {u"num_doc2"_s, u"1"_s},      {u"n_zap"_s, u"1"_s},
                             {u"d_beg"_s, u"1985-01-01"_s}, {u"d_end"_s, u"1989-12-31"_s}, {u"ter_us"_s, u"РКС"_s},
                             {u"koef"_s, u"1.5"_s},         {u"v_let"_s, u"28-ПД"_s},     {u"vpar1"_s, u"10"_s},
                             {u"vpar2"_s, u"5"_s},          {u"dolgn"_s, u"МАСТЕР"_s},    {u"dop_stag"_s, u"1"_s}});
    expectFields(extras[1], {{u"num_doc2"_s, u"1"_s}, {u"n_zap"_s, u"2"_s}, {u"ter_us"_s, u""_s},
                             {u"dolgn"_s, u""_s},     {u"dop_stag"_s, u"1"_s}});

    // The codes in the order they are met: a main line's three, then its extra lines'.
    EXPECT_EQ(totalsOf(u"1"_s), QStringList({u"1 МКС 5 0 20"_s, u"2 27-1 5 0 0"_s, u"3 ХИРУРГ 5 0 0"_s,
                                             u"1 РКС 5 0 0"_s, u"3 28-ПД 5 0 0"_s}));

    const QList<Record> persons = rowsOf(u"spisok.dbf"_s);
    ASSERT_EQ(persons.size(), 1);
    expectFields(persons[0], {{u"snils"_s, u"112-233-445 95"_s}, {u"family"_s, u"ИВАНОВ"_s}, {u"name"_s, u"ИВАН"_s},
                              {u"father"_s, u"ИВАНОВИЧ"_s}});
    expectFields(rowsOf(u"anket.dbf"_s).value(0),
                 {{u"d_birth"_s, u"1960-05-17"_s}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s}, {u"d_zapol"_s, u"2003-05-01"_s}});
    expectAllTablesClosed();
}

// The birth date of a person's questionnaire: osob_d_b, d_b_d, d_b_m, d_b_y and d_birth.
QStringList birthOf(const Record& questionnaire)
{
    QStringList date;
    for (const QString& field : {u"osob_d_b"_s, u"d_b_d"_s, u"d_b_m"_s, u"d_b_y"_s, u"d_birth"_s})
        date << questionnaire.value(field);
    return date;
}

const QStringList kNoBirth = {u"false"_s, u"0"_s, u"0"_s, u"0"_s, QString()};
const QStringList kBirth1960 = {u"false"_s, u"0"_s, u"0"_s, u"0"_s, u"1960-05-17"_s};
const QStringList kMarch1975 = {u"true"_s, u"0"_s, u"3"_s, u"1975"_s, QString()};

// A created person's birth date as the document gives it: whole, or in the parts it gives,
// never made into a date; an empty ДатаРождения is no date and no fault. The birthplace stays
// the standard one whatever the date.
TEST_F(SzvKLoading, CreatesThePersonWithTheBirthDateAsGiven)
{
    const QString march1975 = birthInParts(u"0"_s, u"3"_s, u"1975"_s);
    const struct {
        const char* name;
        std::optional<QString> birth;
        QString after;
        QStringList stored;
    } cases[] = {
        {"whole", u"17.05.1960"_s, {}, kBirth1960},
        {"month and year", std::nullopt, birthInParts({}, u"5"_s, u"1950"_s),
         {u"true"_s, u"0"_s, u"5"_s, u"1950"_s, QString()}},
        {"day 0 of a month", std::nullopt, march1975, kMarch1975},
        {"the year alone", std::nullopt, birthInParts({}, {}, u"1975"_s),
         {u"true"_s, u"0"_s, u"0"_s, u"1975"_s, QString()}},
        {"parts after an empty whole date", u""_s, march1975, kMarch1975},
        {"parts after a self-closing whole date", std::nullopt, u"<ДатаРождения/>"_s + march1975, kMarch1975},
        {"the whole date before parts", u"17.05.1960"_s, march1975, kBirth1960},
        {"an empty whole date", u""_s, {}, kNoBirth},
        {"a blank whole date", u"  "_s, {}, kNoBirth},
        {"a self-closing whole date", std::nullopt, u"<ДатаРождения/>"_s, kNoBirth},
        {"none", std::nullopt, {}, kNoBirth},
    };
    QStringList documents;
    QStringList expected;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SzvKDocument document;
        document.snils = *Format_snils(checkedSnils(100'000'010 + i));
        document.family = u"ЛИЦО"_s + QChar(char16_t(u'А' + i));
        document.birth = cases[i].birth;
        document.birthAfter = cases[i].after;
        documents << document;
        const QString position = QString::number(i + 1) + u'|';
        expected << position + u"Предупреждение. Дозаполните анкетные данные для "_s + document.family
                        + u" ИВАН ИВАНОВИЧ"_s
                 << position + kLoaded;
    }
    EXPECT_EQ(load(documents, ImportOption::Add), expected);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(questionnaires.size(), qsizetype(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(birthOf(questionnaires[i]), cases[i].stored);
        EXPECT_EQ(questionnaires[i].value(u"tip_rogd"_s), u"СТАНДАРТНОЕ"_s);
    }
}

// A known person without a birth date (no d_birth, osob_d_b false) is given the document's,
// whole or in parts; one the base holds, whole or in parts, stays as it was.
TEST_F(SzvKLoading, FillsOnlyAnEmptyBirthDateOfAKnownPerson)
{
    const struct {
        const char* name;
        QVariantList stored; // osob_d_b, d_b_y, d_birth
        std::optional<QString> birth;
        QString after;
        QStringList kept;
    } cases[] = {
        {"empty, given whole", {false, 0, QDate()}, u"17.05.1960"_s, {}, kBirth1960},
        {"empty, given in parts", {false, 0, QDate()}, std::nullopt, birthInParts(u"0"_s, u"3"_s, u"1975"_s),
         kMarch1975},
        {"empty, given none", {false, 0, QDate()}, u""_s, {}, kNoBirth},
        {"whole, given another", {false, 0, QDate(1950, 1, 1)}, u"17.05.1960"_s, {},
         {u"false"_s, u"0"_s, u"0"_s, u"0"_s, u"1950-01-01"_s}},
        {"in parts, given whole", {true, 1940, QDate()}, u"17.05.1960"_s, {},
         {u"true"_s, u"0"_s, u"0"_s, u"1940"_s, QString()}},
        {"special without parts, given whole", {true, 0, QDate()}, u"17.05.1960"_s, {},
         {u"true"_s, u"0"_s, u"0"_s, u"0"_s, QString()}},
    };
    QList<QVariantList> list;
    QList<QVariantList> questionnaires;
    QStringList documents;
    QStringList expected;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString snils = *Format_snils(checkedSnils(100'000'010 + i));
        list << QVariantList{i + 1, snils, u"ЛИЦО"_s + QChar(char16_t(u'А' + i)), u"ИВАН"_s, u"ИВАНОВИЧ"_s};
        questionnaires << QVariantList{i + 1} + cases[i].stored;
        SzvKDocument document;
        document.snils = snils;
        document.family = list.constLast()[2].toString(); // the number finds its own person only
        document.birth = cases[i].birth;
        document.birthAfter = cases[i].after;
        documents << document;
        expected << QString::number(i + 1) + u'|' + kLoaded;
    }
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s}, list);
    base.fill(u"anket.dbf"_s, {u"num"_s, u"osob_d_b"_s, u"d_b_y"_s, u"d_birth"_s}, questionnaires);
    counters();

    EXPECT_EQ(load(documents, ImportOption::Add), expected);
    const QList<Record> stored = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(stored.size(), qsizetype(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(birthOf(stored[i]), cases[i].kept);
    }
}

// A person an SZV-4 packet created, which gives no birth date, takes the date of the SZV-K
// packet loaded after it; a later packet's other date changes it no more.
TEST_F(SzvKLoading, APersonOfAnSzv4PacketTakesTheBirthDateOfALaterPacket)
{
    const FormPacket szv4{kSzv41, {forms1996::Szv4Document()}, {}, {}};
    runFormLoader<Szv4Loader>(szv4.bytes(), szv4.type, szv4.countText(), ImportOption::Add, base.databasePath(), log,
                              screen, 1);
    ASSERT_EQ(rowsOf(u"anket.dbf"_s).size(), 1);
    EXPECT_EQ(birthOf(rowsOf(u"anket.dbf"_s)[0]), kNoBirth);

    EXPECT_EQ(load({SzvKDocument()}, ImportOption::Add), QStringList{u"1|"_s + kLoaded});
    EXPECT_EQ(birthOf(rowsOf(u"anket.dbf"_s)[0]), kBirth1960);

    SzvKDocument later;
    later.birth.reset();
    later.birthAfter = birthInParts(u"0"_s, u"3"_s, u"1975"_s);
    EXPECT_EQ(load({later}, ImportOption::Replace), QStringList{u"1|"_s + kLoaded});
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(questionnaires.size(), 1);
    EXPECT_EQ(birthOf(questionnaires[0]), kBirth1960);
    EXPECT_EQ(rowsOf(u"spisok.dbf"_s).size(), 1);
}

// The conditions on 31.12.2001: the fund's element with the hyphen, this system's without it,
// the fund's when both are there.
TEST_F(SzvKLoading, ReadsTheTerritoryOfEitherName)
{
    const QString rks = el(u"ОснованиеТУ"_s, u"РКС"_s) + el(u"Коэффициент"_s, u"1,15"_s);
    const struct {
        const char* name;
        QString territory;
        QString ter_us;
        QString koef;
    } cases[] = {
        {"with the hyphen", el(kTerritoryHyphen, rks), u"РКС"_s, u"1.15"_s},
        {"without the hyphen", el(kTerritoryPlain, rks), u"РКС"_s, u"1.15"_s},
        {"both", el(kTerritoryPlain, el(u"ОснованиеТУ"_s, u"МКС"_s)) + el(kTerritoryHyphen, rks), u"РКС"_s,
         u"1.15"_s},
        {"none", QString(), QString(), u"0"_s},
        {"another name", el(u"ТерриториальныеУсловия"_s, rks), QString(), u"0"_s},
    };
    QStringList documents;
    for (const auto& c : cases) {
        SzvKDocument document;
        document.territoryElement.clear();
        document.service = c.territory; // the element stands where the service would
        documents << document;
    }
    load(documents, ImportOption::Add);
    const QList<Record> headers = rowsOf(u"szvk.dbf"_s);
    ASSERT_EQ(headers.size(), static_cast<qsizetype>(std::size(cases)));
    for (qsizetype i = 0; i < headers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        expectFields(headers[i], {{u"ter_us"_s, cases[i].ter_us}, {u"koef"_s, cases[i].koef}});
    }
}

// Values that do not convert are warned with their document's position, in reading order; the
// document is still written with the zero date where a date failed.
TEST_F(SzvKLoading, WarnsOfValuesThatDoNotConvert)
{
    SzvKDocument bad;
    bad.kind = u"исходная"_s;
    bad.birth = u"31.02.1960"_s;
    bad.territoryContent = el(u"ОснованиеТУ"_s, u"РКС"_s) + el(u"Коэффициент"_s, u"x"_s);
    bad.filled = QString();
    bad.service = activities({activity(
        u"РАБОТА"_s, u"ЗАВОД"_s,
        servicePeriods({period(el(u"ОсновнаяСтрока"_s, el(u"НомерСтроки"_s, u"A"_s)
                                                         + el(u"ДатаНачалаПериода"_s, u"00.01.1990"_s)
                                                         + el(u"ДатаКонцаПериода"_s, QString())
                                                         + el(u"ОсобенностиУчета"_s, territory(u"МКС"_s, u"y"_s))))}))});
    const QString w = u"2|Предупреждение. "_s;
    EXPECT_EQ(load({SzvKDocument(), bad}, ImportOption::Add),
              QStringList({u"1|"_s + kCompleteIvanov, u"1|"_s + kLoaded, w + u"Пустая или неправильная Дата рождения."_s,
                           w + u"Ошибка в Коэффициент ОснованиеТУ."_s,
                           w + u"Пустая или неправильная Дата заполнения."_s,
                           w + u"Пустой или неправильный Номер записи основного стажа."_s,
                           w + u"Пустая или неправильная Дата начала основного стажа."_s,
                           w + u"Пустая или неправильная Дата конца основного стажа."_s,
                           w + u"Пустой или неправильный Коэффициент тер.условий основного стажа."_s,
                           u"2|"_s + kLoaded}));
    const QList<Record> headers = rowsOf(u"szvk.dbf"_s);
    ASSERT_EQ(headers.size(), 2);
    // A period without dates counts as one day.
    expectFields(headers[1], {{u"num"_s, u"1"_s},     {u"tip_sved"_s, u""_s},   {u"ter_us"_s, u"РКС"_s},
                              {u"koef"_s, u"0"_s},    {u"d_zapol"_s, kNoDate}, {u"s_y"_s, u"0"_s},
                              {u"s_m"_s, u"0"_s},     {u"s_d"_s, u"1"_s}});
    const QList<Record> mains = rowsOf(u"szvks.dbf"_s);
    ASSERT_EQ(mains.size(), 1);
    expectFields(mains[0], {{u"n_zap"_s, u"0"_s}, {u"d_beg"_s, kNoDate}, {u"d_end"_s, kNoDate},
                            {u"ter_us"_s, u"МКС"_s}, {u"koef"_s, u"0"_s}});
    EXPECT_EQ(totalsOf(headers[1].value(u"num_doc"_s)), QStringList{u"1 МКС 0 0 1"_s});
}

// The totals from the lines stored: a main line's length goes into the document's total and
// into each of its codes, an extra line's into its codes only; codes are told apart exactly.
TEST_F(SzvKLoading, TotalsTheStoredLines)
{
    const struct {
        const char* name;
        QStringList activities;
        QString header;
        QStringList totals;
    } cases[] = {
        {"a whole year",
         {activity(u"РАБОТА"_s, u"А"_s, servicePeriods({line(u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s,
                                                                territory(u"РКС"_s))}))},
         u"1 0 0"_s,
         {u"1 РКС 1 0 0"_s}},
        {"15 and 20 days in two periods of activity",
         {activity(u"РАБОТА"_s, u"А"_s, servicePeriods({line(u"1"_s, u"01.03.1990"_s, u"15.03.1990"_s)})),
          activity(u"РАБОТА"_s, u"Б"_s, servicePeriods({line(u"1"_s, u"01.04.1990"_s, u"20.04.1990"_s)}))},
         u"0 1 5"_s,
         {}},
        {"an end before the start",
         {activity(u"РАБОТА"_s, u"А"_s, servicePeriods({line(u"1"_s, u"31.12.1990"_s, u"01.01.1990"_s,
                                                                special(u"27-1"_s))}))},
         u"0 0 0"_s,
         {u"2 27-1 0 0 0"_s}},
        {"a main and an extra line of one code",
         {activity(u"РАБОТА"_s, u"А"_s, servicePeriods({line(u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s,
                                                                territory(u"РКС"_s), {territory(u"РКС"_s)})}))},
         u"1 0 0"_s,
         {u"1 РКС 2 0 0"_s}},
        {"codes compared exactly",
         {activity(u"РАБОТА"_s, u"А"_s,
                   servicePeriods({line(u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s, territory(u"РКС"_s)),
                                   line(u"2"_s, u"01.01.1991"_s, u"31.12.1991"_s, territory(u"ркс"_s))}))},
         u"2 0 0"_s,
         {u"1 РКС 1 0 0"_s, u"1 ркс 1 0 0"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SzvKDocument document;
        document.service = activities(c.activities);
        ASSERT_EQ(load({document}, ImportOption::Add).constLast(), u"1|"_s + kLoaded);
        EXPECT_EQ(headerTotals().constLast(), c.header);
        EXPECT_EQ(totalsOf(rowsOf(u"szvk.dbf"_s).constLast().value(u"num_doc"_s)), c.totals);
    }
}

// The count of periods of activity is the first below their element: none or 0 reads none, one
// beyond the periods present reads those present, one below them reads that many. Without a
// count of its work periods a period of activity has no lines.
TEST_F(SzvKLoading, ReadsThePeriodsOfActivityTheCountNames)
{
    const QString work = servicePeriods({line(u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s)});
    const QStringList two = {activity(u"РАБОТА"_s, u"А"_s, work), activity(u"РАБОТА"_s, u"Б"_s, work)};
    const struct {
        const char* name;
        QString service;
        QStringList organisations;
        int mains;
    } cases[] = {
        {"no service", QString(), {}, 0},
        {"no count",
         activities({activity(u"РАБОТА"_s, u"А"_s), activity(u"РАБОТА"_s, u"Б"_s)}, u""_s), {}, 0},
        // The work periods' count of 1 names the child at position 1, the second.
        {"no count of their own", activities(two, u""_s), {u"Б"_s}, 1},
        {"a count of 0", activities(two, u"0"_s), {}, 0},
        {"a count beyond", activities(two, u"3"_s), {u"А"_s, u"Б"_s}, 2},
        {"a count below", activities(two, u"1"_s), {u"А"_s}, 1},
        {"work periods without a count",
         activities({activity(u"РАБОТА"_s, u"А"_s,
                              servicePeriods({line(u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s)}, u""_s))}),
         {u"А"_s},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& table : {u"szvk.dbf"_s, u"szvk_org.dbf"_s, u"szvks.dbf"_s, u"szvk_st.dbf"_s}) {
            DbfTable t;
            t.open(base.databasePath(), table);
            t.zap();
        }
        SzvKDocument document;
        document.service = c.service;
        ASSERT_EQ(load({document}, ImportOption::Add).constLast(), u"1|"_s + kLoaded);
        EXPECT_EQ(column(u"szvk_org.dbf"_s, u"name"_s), c.organisations);
        EXPECT_EQ(column(u"szvks.dbf"_s, u"num_doc2"_s).size(), c.mains);
        EXPECT_EQ(headerTotals(), QStringList{c.mains == 2 ? u"2 0 0"_s : c.mains == 1 ? u"1 0 0"_s : u"0 0 0"_s});
    }
}

// The same packet loaded twice: beside the first documents with their own numbers and rows, or
// over them with the same rows, ids and numbers.
TEST_F(SzvKLoading, LoadsAPacketTwiceByTheOption)
{
    SzvKDocument ivanov;
    ivanov.service = activities(
        {activity(u"РАБОТА"_s, u"ЗАВОД"_s,
                  servicePeriods({line(u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s, territory(u"РКС"_s),
                                       {special(u"27-1"_s)})}))});
    SzvKDocument corrective = ivanov;
    corrective.kind = u"КОРРЕКТИРУЮЩАЯ"_s;
    const QStringList packet = {ivanov, corrective};

    load(packet, ImportOption::Replace); // nothing to replace: both added
    EXPECT_EQ(column(u"szvk.dbf"_s, u"tip_sved"_s), QStringList({u"ИСХД"_s, u"КОРР"_s}));
    const QList<QList<Record>> once = allTables();

    EXPECT_EQ(load(packet, ImportOption::Replace), QStringList({u"1|"_s + kLoaded, u"2|"_s + kLoaded}));
    EXPECT_EQ(allTables(), once);
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{u"2"_s});

    EXPECT_EQ(load(packet, ImportOption::Add), QStringList({u"1|"_s + kAddedAgain, u"1|"_s + kLoaded,
                                                            u"2|"_s + kAddedAgain, u"2|"_s + kLoaded}));
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num_doc"_s), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num"_s), QStringList({u"1"_s, u"1"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(rows(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s}),
              QStringList({u"1/1/1"_s, u"2/2/1"_s, u"3/3/1"_s, u"4/4/1"_s}));
    EXPECT_EQ(rows(u"szvks.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"ter_us"_s}),
              QStringList({u"1/1/1/РКС"_s, u"2/2/2/РКС"_s, u"3/3/3/РКС"_s, u"4/4/4/РКС"_s}));
    EXPECT_EQ(rows(u"szvkl.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"us_tr"_s}),
              QStringList({u"1/1/27-1"_s, u"2/2/27-1"_s, u"3/3/27-1"_s, u"4/4/27-1"_s}));
    for (const QString& numDoc : {u"1"_s, u"2"_s, u"3"_s, u"4"_s})
        EXPECT_EQ(totalsOf(numDoc), QStringList({u"1 РКС 1 0 0"_s, u"2 27-1 1 0 0"_s})) << numDoc.toStdString();
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{u"4"_s});

    // Skipped: nothing written, no number drawn.
    const QList<QList<Record>> added = allTables();
    EXPECT_EQ(load(packet, ImportOption::Skip), QStringList({u"1|"_s + kSkipped, u"2|"_s + kSkipped}));
    EXPECT_EQ(screen.loaded, QList<int>{});
    EXPECT_EQ(allTables(), added);
}

// Replacing makes the stored document the packet's: the header in place with its number, person
// and mark; periods of activity and lines by their positions with their ids; those the packet
// lacks gone with their lines; new lines numbered after the whole table; the totals recomputed,
// stale ones gone. Of the person's documents of the kind the first is replaced; the others stay
// as they were.
TEST_F(SzvKLoading, ReplacesAStoredDocument)
{
    storedDocument();
    base.fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"tip_sved"_s, u"s_y"_s},
              {{8, 1, u"ИСХД"_s, 40}, {9, 1, u"КОРР"_s, 50}});
    SzvKDocument document;
    document.service = activities(
        {activity(u"РАБОТА"_s, u"NEW1"_s,
                  servicePeriods({line(u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s,
                                       territory(u"МКС"_s) + el(u"ПозицияСписка"_s, u"N1"_s),
                                       {special(u"27-1"_s) + el(u"ПозицияСписка"_s, u"N11"_s)}),
                                  line(u"3"_s, u"01.01.1991"_s, u"15.01.1991"_s, el(u"ПозицияСписка"_s, u"N3"_s))})),
         activity(u"БЕЗР"_s, u"NEW2"_s)});

    EXPECT_EQ(load({document}, ImportOption::Replace), QStringList{u"1|"_s + kLoaded});

    const QList<Record> headers = rowsOf(u"szvk.dbf"_s);
    ASSERT_EQ(headers.size(), 4);
    expectFields(headers[0], {{u"num_doc"_s, u"7"_s}, {u"num"_s, u"1"_s},     {u"check"_s, u"true"_s},
                              {u"ter_us"_s, u"РКС"_s}, {u"koef"_s, u"1.5"_s}, {u"d_zapol"_s, u"2002-03-15"_s},
                              {u"s_y"_s, u"1"_s},     {u"s_m"_s, u"0"_s},    {u"s_d"_s, u"15"_s}});
    expectFields(headers[1], {{u"num_doc"_s, u"99"_s}, {u"s_y"_s, u"5"_s}});
    expectFields(headers[2], {{u"num_doc"_s, u"8"_s}, {u"s_y"_s, u"40"_s}, {u"ter_us"_s, u""_s}});
    expectFields(headers[3], {{u"num_doc"_s, u"9"_s}, {u"s_y"_s, u"50"_s}, {u"ter_us"_s, u""_s}});
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{u"20"_s});

    EXPECT_EQ(rows(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s, u"vid"_s, u"name"_s}),
              QStringList({u"7/71/1/РАБОТА/NEW1"_s, u"7/72/2/БЕЗР/NEW2"_s, u"99/90/1/РАБОТА/OTHER"_s}));
    EXPECT_EQ(rows(u"szvks.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s}),
              QStringList({u"7/71/711/1/N1"_s, u"7/71/902/3/N3"_s, u"99/90/901/1/Z1"_s}));
    EXPECT_EQ(rows(u"szvkl.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s}),
              QStringList({u"7/711/1/N11"_s, u"99/901/1/Z11"_s}));
    EXPECT_EQ(totalsOf(u"7"_s), QStringList({u"1 МКС 1 0 0"_s, u"2 27-1 1 0 0"_s}));
    EXPECT_EQ(totalsOf(u"99"_s), QStringList{u"1 РКС 5 0 0"_s});
    expectAllTablesClosed();
}

// A replacing document without periods of activity leaves its stored document without rows
// and totals; a new one is a header of 0, 0, 0.
TEST_F(SzvKLoading, ReplacesWithADocumentWithoutService)
{
    storedDocument();
    SzvKDocument petrov;
    petrov.snils = u"999-999-999 01"_s;
    petrov.family = u"ПЕТРОВ"_s;
    load({SzvKDocument(), petrov}, ImportOption::Replace);
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num_doc"_s), QStringList({u"7"_s, u"99"_s, u"21"_s}));
    EXPECT_EQ(headerTotals(), QStringList({u"0 0 0"_s, u"5 0 0"_s, u"0 0 0"_s}));
    EXPECT_EQ(column(u"szvk_org.dbf"_s, u"num_doc"_s), QStringList{u"99"_s});
    EXPECT_EQ(column(u"szvks.dbf"_s, u"num_doc"_s), QStringList{u"99"_s});
    EXPECT_EQ(column(u"szvkl.dbf"_s, u"num_doc"_s), QStringList{u"99"_s});
    EXPECT_EQ(column(u"szvk_st.dbf"_s, u"num_doc"_s), QStringList{u"99"_s});
}

// A person the base lacks is created before the option is looked at, with the birth date of
// the document (the zero date when it gives none), once: a later document of the packet finds
// it, and one skipped still leaves it.
TEST_F(SzvKLoading, CreatesANewPersonBeforeTheOption)
{
    storedDocument();
    SzvKDocument sidorov;
    sidorov.snils = u"777-777-777 12"_s;
    sidorov.family = u"СИДОРОВ"_s;
    SzvKDocument petrov;
    petrov.snils = u"999-999-999 01"_s;
    petrov.family = u"ПЕТРОВ"_s;
    petrov.birth.reset();

    EXPECT_EQ(load({SzvKDocument(), sidorov, petrov, sidorov}, ImportOption::Skip),
              QStringList({u"1|"_s + kSkipped,
                           u"2|Предупреждение. Дозаполните анкетные данные для СИДОРОВ ИВАН ИВАНОВИЧ"_s,
                           u"2|"_s + kLoaded,
                           u"3|Предупреждение. Дозаполните анкетные данные для ПЕТРОВ ИВАН ИВАНОВИЧ"_s,
                           u"3|"_s + kLoaded,
                           u"4|Ошибка. Документ на СИДОРОВ ИВАН ИВАНОВИЧ (страховой номер 777-777-777 12) за этот период "
                           u"уже есть в пачке: второй документ не загружен."_s,
                           u"4|"_s + kSkipped}));
    EXPECT_EQ(screen.loaded, QList<int>({1, 2}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList({u"ИВАНОВ"_s, u"СИДОРОВ"_s, u"ПЕТРОВ"_s}));
    EXPECT_EQ(column(u"anket.dbf"_s, u"d_birth"_s), QStringList({u"1950-01-01"_s, u"1960-05-17"_s, kNoDate}));
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num"_s), QStringList({u"1"_s, u"2"_s, u"6"_s, u"7"_s}));
    EXPECT_EQ(column(u"szvk.dbf"_s, u"s_y"_s).value(0), u"30"_s) << "the skipped document stays";
    EXPECT_EQ(counter(), u"7"_s);
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{u"22"_s});
}

// A document without a SNILS belongs to the person of its name, never to one found by the
// empty number; a person of that name is created when missing.
TEST_F(SzvKLoading, FindsAPersonWithoutSnilsByName)
{
    person(1, u"112-233-445 95"_s, u"ИВАНОВ"_s);
    person(2, QString(), u"ПЕТРОВ"_s);
    counters();
    const struct {
        std::optional<QString> snils;
        QString family;
    } documents[] = {
        {QString(), u"ПЕТРОВ"_s}, {std::nullopt, u"ИВАНОВ"_s}, {QString(), u"СИДОРОВ"_s}, {QString(), u"СИДОРОВ"_s}};
    QStringList packet;
    for (const auto& d : documents) {
        SzvKDocument document;
        document.snils = d.snils;
        document.family = d.family;
        packet << document;
    }
    EXPECT_EQ(load(packet, ImportOption::Add),
              QStringList({u"1|"_s + kLoaded, u"2|"_s + kLoaded,
                           u"3|Предупреждение. Дозаполните анкетные данные для СИДОРОВ ИВАН ИВАНОВИЧ"_s,
                           u"3|"_s + kLoaded, u"4|"_s + kAddedAgain, u"4|"_s + kLoaded}));
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num"_s), QStringList({u"2"_s, u"1"_s, u"6"_s, u"6"_s}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"112-233-445 95"_s, u""_s, u""_s}));
}

// Two main lines of one period of activity with one number are one row holding the later; the
// later's extra lines go over the earlier's of the same position. The same number in another
// period of activity is a row of its own.
TEST_F(SzvKLoading, KeepsTheLaterOfTwoLinesWithOneNumber)
{
    SzvKDocument document;
    document.service = activities(
        {activity(u"РАБОТА"_s, u"А"_s,
                  servicePeriods({line(u"1"_s, u"01.01.1990"_s, u"31.03.1990"_s, occupation(u"EARLY"_s),
                                       {occupation(u"X1"_s), occupation(u"X2"_s)}),
                                  line(u"1"_s, u"01.04.1990"_s, u"30.06.1990"_s, occupation(u"LATE"_s),
                                       {occupation(u"Y1"_s)})})),
         activity(u"РАБОТА"_s, u"Б"_s,
                  servicePeriods({line(u"1"_s, u"01.07.1990"_s, u"31.12.1990"_s, occupation(u"OTHER"_s))}))});
    const QStringList expectedMains = {u"1/1/1/1990-04-01/LATE"_s, u"2/2/1/1990-07-01/OTHER"_s};
    // X2 keeps the dates of the line it was read under.
    const QStringList expectedExtras = {u"1/1/1990-04-01/Y1"_s, u"1/2/1990-01-01/X2"_s};

    for (const ImportOption option : {ImportOption::Add, ImportOption::Replace}) {
        load({document}, option);
        EXPECT_EQ(rows(u"szvks.dbf"_s, {u"num_org"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"dolgn"_s}),
                  expectedMains);
        EXPECT_EQ(rows(u"szvkl.dbf"_s, {u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"dolgn"_s}), expectedExtras);
        // Three months and six, the earlier line's three not counted.
        EXPECT_EQ(headerTotals(), QStringList{u"0 9 0"_s});
        EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{u"1"_s});
    }
}

// Totals their fields cannot hold (more than 999 years): the document is refused before
// anything of it is written, with a line naming the person and the value; a new person is
// not created, no number is drawn, and a stored document it would replace stays as it was.
TEST_F(SzvKLoading, RefusesADocumentWhoseTotalsDoNotFit)
{
    storedDocument();
    const auto service = [](const QString& from, const QString& to, const QString& features = {},
                            const QStringList& extras = {}) {
        return activities({activity(u"РАБОТА"_s, u"А"_s, servicePeriods({line(u"1"_s, from, to, features, extras)}))});
    };
    const QString tooLong = service(u"01.01.1000"_s, u"31.12.2009"_s);
    const struct {
        const char* name;
        QString snils;
        QString family;
        QString service;
        QString misfit;
    } cases[] = {
        {"the total service", u"999-999-999 01"_s, u"ПЕТРОВ"_s, tooLong,
         u"Общий стаж: значение 1010 не помещается в поле s_y"_s},
        // 500 years of the main line and 500 of its extra line under one code.
        {"a total by code", u"999-999-999 01"_s, u"ПЕТРОВ"_s,
         service(u"01.01.1500"_s, u"31.12.1999"_s, territory(u"РКС"_s), {territory(u"РКС"_s)}),
         u"Стаж по коду РКС: значение 1000 не помещается в поле s_y"_s},
        {"the stored document's replacement", u"112-233-445 95"_s, u"ИВАНОВ"_s, tooLong,
         u"Общий стаж: значение 1010 не помещается в поле s_y"_s},
    };
    const QList<QList<Record>> stored = allTables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SzvKDocument document;
        document.snils = c.snils;
        document.family = c.family;
        document.service = c.service;
        EXPECT_EQ(load({document}, ImportOption::Replace),
                  QStringList({u"1|Ошибка. "_s + c.misfit + u". СЗВ-K для "_s + c.family
                                   + u" ИВАН ИВАНОВИЧ не загружена."_s,
                               u"1|"_s + kSkipped}));
        EXPECT_EQ(screen.loaded, QList<int>{});
        EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
        EXPECT_EQ(allTables(), stored);
    }

    // 999 years fit; the run goes on past a document refused.
    SzvKDocument refused;
    refused.snils = u"999-999-999 01"_s;
    refused.family = u"ПЕТРОВ"_s;
    refused.service = tooLong;
    SzvKDocument longest;
    longest.snils = u"777-777-777 12"_s;
    longest.family = u"СИДОРОВ"_s;
    longest.service = service(u"01.01.1001"_s, u"31.12.1999"_s, territory(u"РКС"_s));
    const QStringList lines = load({refused, longest}, ImportOption::Add);
    EXPECT_EQ(lines.mid(1), QStringList({u"1|"_s + kSkipped,
                                         u"2|Предупреждение. Дозаполните анкетные данные для СИДОРОВ ИВАН ИВАНОВИЧ"_s,
                                         u"2|"_s + kLoaded}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList({u"ИВАНОВ"_s, u"СИДОРОВ"_s}));
    EXPECT_EQ(headerTotals().constLast(), u"999 0 0"_s);
    EXPECT_EQ(totalsOf(u"21"_s), QStringList{u"1 РКС 999 0 0"_s});
}

// A count the document cannot be read with ends the run at that document with the frame's
// line: nothing of it is written, not its person nor a number; the documents before stay and
// every table is closed.
TEST_F(SzvKLoading, StopsAtACountItCannotReadWith)
{
    const QString main = mainLine(u"1"_s, u"01.01.1990"_s, u"31.12.1990"_s);
    const QString extra = special(u"27-1"_s);
    const auto one = [](const QString& periods) { return activities({activity(u"РАБОТА"_s, u"А"_s, periods)}); };
    const struct {
        const char* name;
        QString service;
        QString stop;
    } cases[] = {
        {"periods of activity not a whole number", activities({activity(u"РАБОТА"_s, u"А"_s)}, u"x"_s), kBadCount},
        {"periods of activity counted 1.0", activities({activity(u"РАБОТА"_s, u"А"_s)}, u"1.0"_s), kBadCount},
        {"more work periods than present", one(servicePeriods({period(main)}, u"2"_s)), kBadCount},
        {"work periods not a whole number", one(servicePeriods({period(main)}, u"x"_s)), kBadCount},
        {"more extra lines than present", one(servicePeriods({period(main, extraLines({extra}, u"2"_s))})),
         kBadCount},
        {"extra lines not a whole number", one(servicePeriods({period(main, extraLines({extra}, u"x"_s))})),
         kBadCount},
        {"extra lines without a count", one(servicePeriods({period(main, extraLines({extra}, u""_s))})), kBadCount},
        {"extra lines before any main line", one(servicePeriods({period({}, extraLines({extra})), period(main)})),
         kNoMainLine},
        {"extra lines before any main line, in the second period of activity",
         activities({activity(u"РАБОТА"_s, u"А"_s),
                     activity(u"РАБОТА"_s, u"Б"_s, servicePeriods({period({}, extraLines({extra}))}))}),
         kNoMainLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SzvKDocument bad;
        bad.snils = u"999-999-999 01"_s;
        bad.family = u"ПЕТРОВ"_s;
        bad.filled = u"x"_s;
        bad.service = c.service;
        SzvKDocument good;
        good.service = one(servicePeriods({period(main, extraLines({extra}))}));
        const qsizetype before = rowsOf(u"szvk.dbf"_s).size();
        const QStringList lines = load({good, bad, good}, ImportOption::Add);
        EXPECT_EQ(lines.mid(lines.size() - 3),
                  QStringList({u"1|"_s + kLoaded, u"2|Предупреждение. Пустая или неправильная Дата заполнения."_s,
                               u"2|"_s + c.stop}));
        EXPECT_EQ(screen.loaded, QList<int>{1});
        EXPECT_EQ(screen.told, QStringList{});
        EXPECT_EQ(screen.logShown, 1);
        EXPECT_EQ(rowsOf(u"szvk.dbf"_s).size(), before + 1);
        EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList{u"ИВАНОВ"_s});
        EXPECT_EQ(column(u"num.dbf"_s, u"num_szvk"_s), QStringList{QString::number(before + 1)});
        expectAllTablesClosed();
    }
    const qsizetype documents = std::size(cases);
    EXPECT_EQ(column(u"szvk_org.dbf"_s, u"num_doc"_s).size(), documents);
    EXPECT_EQ(column(u"szvks.dbf"_s, u"num_doc"_s).size(), documents);
    EXPECT_EQ(column(u"szvkl.dbf"_s, u"num_doc"_s).size(), documents);
    EXPECT_EQ(column(u"szvk_st.dbf"_s, u"num_doc"_s).size(), documents);
}

// A document the packet announces but lacks ends the run with the frame's line of no number;
// the documents before it stay written and the tables are closed.
TEST_F(SzvKLoading, StopsAtAMissingDocument)
{
    SzvKDocument petrov;
    petrov.snils = u"999-999-999 01"_s;
    petrov.family = u"ПЕТРОВ"_s;
    EXPECT_EQ(load({SzvKDocument(), petrov}, ImportOption::Add, u"3"_s),
              QStringList({u"1|"_s + kCompleteIvanov, u"1|"_s + kLoaded,
                           u"2|Предупреждение. Дозаполните анкетные данные для ПЕТРОВ ИВАН ИВАНОВИЧ"_s,
                           u"2|"_s + kLoaded, u"|Ошибка. Не найден тэг для 3 СЗВ-K. Обработка прекращена."_s}));
    EXPECT_EQ(screen.loaded, QList<int>({1, 2}));
    EXPECT_EQ(screen.told, QStringList{});
    EXPECT_EQ(screen.logShown, 1);
    EXPECT_EQ(column(u"szvk.dbf"_s, u"num"_s), QStringList({u"1"_s, u"2"_s}));
    expectAllTablesClosed();
}

} // namespace
} // namespace vorn::test::szv_k_loader_test
