/*
 * Checks what Szv4Loader writes to the tables and to the log when it loads packets of SZV-4-1 and
 * SZV-4-2 forms. A test changes the parts of a Szv4Document it is about, load() wraps the
 * documents in a packet and runs the loader, and the rows are read back and compared. Headers are
 * in szv4.dbf, main lines in szv4s.dbf, extra lines in szv4l.dbf, persons in spisok.dbf and
 * anket.dbf, and the issued numbers in num.dbf. The base outlives a single load(), so a later run
 * in the same test meets the rows and counters of the earlier one, and stored forms must be seeded
 * before the load that should find them.
 */
#include "import/Szv4Loader.h"

#include "platform/text/Dates.h"
#include "tests/import/ImportFixture.h"
#include "tests/import/Szv1996Packets.h"

using namespace Qt::StringLiterals;

namespace vorn::test::szv4_loader_test {
namespace {

using namespace forms1996;

// A log entry is the number of the document in the packet, a bar and the text, which is why the
// tests write u"1|"_s before these constants. The texts are compared whole, down to the full stop.
const QString kLoaded = u"Информация. СЗВ-4 загружена."_s;
const QString kSkipped = u"Информация. СЗВ-4 пропущена."_s;
// Expected where a run creates this person: it stands among the entries of the creating document,
// before its kLoaded, and does not come again for later documents of the same person.
const QString kCompleteIvanov = u"Предупреждение. Дозаполните анкетные данные для ИВАНОВ ИВАН ИВАНОВИЧ"_s;
// This text and kNoMainLine end the run at their document. The warnings are different: after them
// the same document is still stored and gets its kLoaded entry.
const QString kBadCount = u"Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s;
const QString kNoMainLine = u"Ошибка. Дополнительные строки стажа без основной строки. Обработка прекращена."_s;
// A date the packet does not give is stored blank.
const QString kNoDate;

// Field values a row must hold; the others are not looked at.
using Expected = QList<std::pair<QString, QString>>;

// The checks are EXPECT and not ASSERT, so one call reports each field that differs, by name,
// instead of stopping at the first.
void expectFields(const Record& row, const Expected& expected)
{
    for (const auto& [field, value] : expected) {
        // The name is checked apart from the value: where a blank is expected, a field that the
        // row lacks or that is misspelt here must not pass for a blank one.
        EXPECT_TRUE(row.contains(field)) << field.toStdString();
        EXPECT_EQ(row.value(field), value) << field.toStdString();
    }
}

// A period of one main line without extra lines. Its dates are fixed to the first half of 2008, so
// that cases built with it differ only in the number and the features of the line.
QString simpleLine(const QString& number, const QString& features = {})
{
    return period(mainLine(number, u"01.01.2008"_s, u"30.06.2008"_s, features));
}

// The helpers write rows straight into the tables, past the loader, so a test can begin from a
// base with history. Seeded values differ from what a packet brings, such as strah 1 against
// 1000.5 or kps A1 against N1, and that difference is how a test tells an untouched row from a
// rewritten one.
class Szv4Loading : public LoaderFixture {
protected:
    // A created person's questionnaire is dated with the current day, so the day has to be fixed
    // for the expected 2009-03-01 to hold.
    void SetUp() override { setTodayForTests(QDate(2009, 3, 1)); }
    // An invalid date takes the place of the fixed day, so that it does not stay set for tests
    // that run later.
    void TearDown() override { setTodayForTests(QDate()); }

    // Returns the log entries of this run in order. The kind is used twice, to choose the packet's
    // type and as an argument of the loader, so both come from one parameter and cannot disagree;
    // a value other than 1 gives kSzv42.
    QStringList load(const QStringList& documents, ImportOption option, int kind = 1, const QString& count = {})
    {
        const FormPacket packet{kind == 1 ? kSzv41 : kSzv42, documents, {}, count};
        return runFormLoader<Szv4Loader>(packet.bytes(), packet.type, packet.countText(), option, base.databasePath(),
                                         log, screen, kind);
    }

    // The list row and the questionnaire share one number and are written together, as the loader
    // creates them. The name and patronymic are fixed to those the test documents carry, so a
    // person without a SNILS can be matched through the family name alone.
    void person(qint64 num, const QString& snils, const QString& family) const
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{num, snils, family, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"r_gorod"_s}, {{num, u"ПРЕЖНИЙ"_s}});
    }

    // Counters as a base that has issued persons up to 5 and forms up to 20.
    void counters() const
    {
        // These are the last numbers given out, not the next ones: a new person gets 6 and a new
        // form 21. A test that expects 20 afterwards is saying that no form number was used.
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv4"_s}, {{5, 20}});
    }

    // A stored form of person 1 for 2008, initial information, with main lines 1, 2 and 3
    // (ids 31, 32, 33) and extra lines 1 and 2 under line 1 and 1 under line 3.
    void storedForm(const QString& correction = {}, qint64 numDoc = 7) const
    {
        // The row holds the short words the loader stores, so correction takes КОРР and not
        // КОРРЕКТИРУЮЩАЯ. The check mark is true because a form made by the loader gets false: if
        // it is still true after a run, the row was updated in place.
        base.fill(u"szv4.dbf"_s,
                  {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"tip_sved"_s, u"vid_kor"_s, u"strah"_s},
                  {{numDoc, 1, true, 2008, u"ИСХД"_s, correction, 1.0}});
    }
    void storedLines() const
    {
        // The ids start at 31 while the line numbers start at 1, so a mix-up of num_doc2 and n_zap
        // shows in the result. A position is filled in because packets bring none, and a replaced
        // row must lose it.
        base.fill(u"szv4s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s, u"dolgn"_s},
                  {{7, 31, 1, u"A1"_s, u"ИНЖЕНЕР"_s},
                   {7, 32, 2, u"A2"_s, u"ИНЖЕНЕР"_s},
                   {7, 33, 3, u"A3"_s, u"ИНЖЕНЕР"_s}});
        // Here num_doc2 is the id of the main row the extra line belongs to, and n_zap starts
        // again under each main row: B11 and B31 both have number 1 but hang under ids 31 and 33.
        base.fill(u"szv4l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s},
                  {{7, 31, 1, u"B11"_s}, {7, 31, 2, u"B12"_s}, {7, 33, 1, u"B31"_s}});
    }

    QStringList column(const QString& table, const QString& field) const { return base.column(table, field); }
};

// A whole document of a new person: every header value, the lines with their features (hours
// over calendar values, extra lines under their main line with its dates), the person with
// the registration address and the log in order.
TEST_F(Szv4Loading, WritesAWholeFormAndCreatesItsPerson)
{
    Szv4Document document;
    // Each part tests one rule of joining. The index has seven digits and is stored as its first
    // six, 183038. A name and its abbreviation are joined by a space, and a place without one gets
    // no trailing space. The house Д and 5 become Д.5, while КВ. already ends in a dot and gives
    // КВ.7 without a second one. The building has no abbreviation and stays 12.
    document.address = el(u"Индекс"_s, u"1830389"_s)
                       + el(u"РоссийскийАдрес"_s,
                            place(u"Регион"_s, u"МУРМАНСКАЯ"_s, u"ОБЛ"_s) + place(u"Район"_s, u"КОЛЬСКИЙ"_s, u"Р-Н"_s)
                                + place(u"Город"_s, u"МУРМАНСК"_s, u"Г"_s) + place(u"НаселенныйПункт"_s, u"ВЬЮЖНЫЙ"_s)
                                + place(u"Улица"_s, u"ЛЕНИНА"_s, u"УЛ"_s) + numbered(u"Дом"_s, u"Д"_s, u"5"_s)
                                + numbered(u"Корпус"_s, {}, u"12"_s) + numbered(u"Квартира"_s, u"КВ."_s, u"7"_s));
    // The values are appended, so the contributions of the default document stay in place. The
    // years of sick leave hold x, which is no number, yet no warning is expected: that element is
    // not read.
    document.sums += el(u"БольничныеЛисты"_s,
                        el(u"ВсеМесяцы"_s, u"1"_s) + el(u"ВсеДни"_s, u"12"_s) + el(u"ВсеГоды"_s, u"x"_s))
                     + el(u"АдминистративныйОтпуск"_s, el(u"ВсеМесяцы"_s, u"2"_s) + el(u"ВсеДни"_s, u"3"_s));
    // The computed service has both calendar values (3 and 10) and hours (120 and 30), and the
    // hours must win in par1 and par2. The share of a post is written with a decimal comma and has
    // to arrive as 0.5. The coefficient is a good number, but koef is still expected to be 0.
    const QString mainFeatures =
        el(u"ОснованиеТУ"_s, u"РКС"_s) + el(u"Коэффициент"_s, u"1.5"_s) + el(u"ОснованиеОУТ"_s, u"27-1"_s)
        + el(u"ПозицияСписка"_s, u"1010100А-1753"_s)
        + worked(u"ИсчисляемыйСтаж"_s, u"ОснованиеИС"_s, u"ПОДЗЕМ"_s, calendar(u"3"_s, u"10"_s),
                 hours(u"120"_s, u"30"_s))
        + el(u"ДекретДети"_s, u"ДЕТИ"_s)
        + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ХИРУРГ"_s, calendar(u"4"_s, u"5"_s), {},
                 el(u"ДоляСтавки"_s, u"0,5"_s));
    // There are no calendar values here, so vpar1 and vpar2 must come from the hours, 7 and 8.
    const QString extraFeatures =
        el(u"ОснованиеОУТ"_s, u"27-2"_s)
        + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ЛЕЧ"_s, {}, hours(u"7"_s, u"8"_s));
    // The second extra line has no features at all. It must still give a row of its own, with
    // number 2 and the dates of its main line.
    document.periods = servicePeriods(
        {period(mainLine(u"1"_s, u"01.01.2008"_s, u"30.06.2008"_s, mainFeatures), extraLines({extraFeatures, {}})),
         simpleLine(u"2"_s)});

    // The base is empty, so Skip finds no stored form and the document is loaded. Comparing the
    // whole list also proves that none of the values above caused a warning.
    EXPECT_EQ(load({document}, ImportOption::Skip),
              QStringList({u"1|"_s + kCompleteIvanov, u"1|"_s + kLoaded}));
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});

    const QList<Record> forms = rowsOf(u"szv4.dbf"_s);
    ASSERT_EQ(forms.size(), 1);
    // The summary takes v_let from the extra line (ЛЕЧ), which is read after the main line with
    // ХИРУРГ. The РКС of the first line stays in ter_us, because the lines after it have no such
    // element; an element that is present but empty would clear it.
    expectFields(forms[0], {{u"num_doc"_s, u"1"_s},      {u"num"_s, counter()},       {u"check"_s, u"false"_s},
                            {u"period"_s, u"2008"_s},    {u"kateg"_s, u"НР"_s},       {u"doptarif"_s, u"АВИА"_s},
                            {u"tip_sved"_s, u"ИСХД"_s},  {u"vid_kor"_s, u""_s},       {u"dohod"_s, u"0"_s},
                            {u"strah"_s, u"1000.5"_s},   {u"nakop"_s, u"300"_s},      {u"dop"_s, u"0"_s},
                            {u"netr_mes"_s, u"1"_s},     {u"netr_day"_s, u"12"_s},    {u"otp_mes"_s, u"2"_s},
                            {u"otp_day"_s, u"3"_s},      {u"d_zapol"_s, u"2009-02-10"_s}, {u"sum_podr"_s, u"0"_s},
                            {u"podr_str"_s, u"200"_s},   {u"podr_nak"_s, u"50.25"_s}, {u"tip_szv"_s, u"1"_s},
                            {u"ter_us"_s, u"РКС"_s},     {u"koef"_s, u"0"_s},         {u"tip_stag"_s, u"1"_s},
                            {u"its_ds"_s, u"ДЕТИ"_s},    {u"v_let"_s, u"ЛЕЧ"_s}});

    const QList<Record> mains = rowsOf(u"szv4s.dbf"_s);
    ASSERT_EQ(mains.size(), 2);
    // The row keeps its own ХИРУРГ although the header shows ЛЕЧ: summing up does not write back
    // to the lines. dop_stag is 0 on main rows and 1 on extra rows.
    expectFields(mains[0], {{u"num_doc"_s, u"1"_s},       {u"num_doc2"_s, u"1"_s},     {u"n_zap"_s, u"1"_s},
                            {u"d_beg"_s, u"2008-01-01"_s}, {u"d_end"_s, u"2008-06-30"_s}, {u"ter_us"_s, u"РКС"_s},
                            {u"koef"_s, u"0"_s},          {u"us_tr"_s, u"27-1"_s},     {u"kps"_s, u"1010100А-1753"_s},
                            {u"dolgn"_s, u""_s},          {u"its_osn"_s, u"ПОДЗЕМ"_s}, {u"par1"_s, u"120"_s},
                            {u"par2"_s, u"30"_s},         {u"its_ds"_s, u"ДЕТИ"_s},    {u"v_let"_s, u"ХИРУРГ"_s},
                            {u"vpar1"_s, u"4"_s},         {u"vpar2"_s, u"5"_s},        {u"vpar3"_s, u"0.5"_s},
                            {u"dop_stag"_s, u"0"_s}});
    expectFields(mains[1],
                 {{u"num_doc2"_s, u"2"_s}, {u"n_zap"_s, u"2"_s}, {u"us_tr"_s, u""_s}, {u"dop_stag"_s, u"0"_s}});

    const QList<Record> extras = rowsOf(u"szv4l.dbf"_s);
    ASSERT_EQ(extras.size(), 2);
    // An extra row takes only the dates from its main line. Its ter_us is blank although the main
    // line has РКС, so conditions are not inherited.
    expectFields(extras[0], {{u"num_doc"_s, u"1"_s},       {u"num_doc2"_s, u"1"_s},       {u"n_zap"_s, u"1"_s},
                             {u"d_beg"_s, u"2008-01-01"_s}, {u"d_end"_s, u"2008-06-30"_s}, {u"ter_us"_s, u""_s},
                             {u"us_tr"_s, u"27-2"_s},      {u"v_let"_s, u"ЛЕЧ"_s},        {u"vpar1"_s, u"7"_s},
                             {u"vpar2"_s, u"8"_s},         {u"dolgn"_s, u""_s},           {u"dop_stag"_s, u"1"_s}});
    expectFields(extras[1],
                 {{u"num_doc2"_s, u"1"_s}, {u"n_zap"_s, u"2"_s}, {u"us_tr"_s, u""_s}, {u"dop_stag"_s, u"1"_s}});

    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(list.size(), 1);
    ASSERT_EQ(questionnaires.size(), 1);
    expectFields(list[0], {{u"num"_s, u"1"_s},          {u"snils"_s, u"112-233-445 95"_s}, {u"family"_s, u"ИВАНОВ"_s},
                           {u"name"_s, u"ИВАН"_s},       {u"father"_s, u"ИВАНОВИЧ"_s},     {u"check"_s, u"false"_s},
                           {u"uvol"_s, u"false"_s}});
    // The questionnaire is dated with the day set in SetUp, while the form of the same document
    // keeps the date it was filled in, 2009-02-10.
    expectFields(questionnaires[0],
                 {{u"num"_s, u"1"_s},           {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s}, {u"d_zapol"_s, u"2009-03-01"_s},
                  {u"r_index"_s, u"183038"_s},  {u"r_country"_s, u""_s},           {u"r_region"_s, u"МУРМАНСКАЯ ОБЛ"_s},
                  {u"r_rayon"_s, u"КОЛЬСКИЙ Р-Н"_s}, {u"r_gorod"_s, u"МУРМАНСК Г"_s}, {u"r_punkt"_s, u"ВЬЮЖНЫЙ"_s},
                  {u"r_street"_s, u"ЛЕНИНА УЛ"_s}, {u"r_dom"_s, u"Д.5"_s},        {u"r_korp"_s, u"12"_s},
                  {u"r_flat"_s, u"КВ.7"_s}});
}

// The kind of form is the packet's whatever its lines carry, so that an SZV-4-2 form stays one;
// the kind of service and the codes are summed up from the lines in reading order.
TEST_F(Szv4Loading, DerivesTheSummaryFromTheLines)
{
    const QString tu = el(u"ОснованиеТУ"_s, u"РКС"_s);
    // In these cases tip_stag becomes 1 through working conditions, a code of ВыслугаЛет or a
    // parameter of ИсчисляемыйСтаж other than zero, on a main or an extra line; territorial
    // conditions or a decree code alone leave it at 2. Codes skip blanks: ДЕТИ, ДЕКРЕТ, ДЕТИ2,
    // blank, blank gives ДЕТИ2. Territorial conditions do not: РКС followed by an empty element
    // gives a blank.
    const struct {
        const char* name;
        int kind;
        QStringList periods;
        Expected header;
    } cases[] = {
        {"no attribute keeps the kind 2", 2, {simpleLine(u"1"_s)},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}, {u"ter_us"_s, u""_s}, {u"its_ds"_s, u""_s}}},
        {"no attribute keeps the kind 1", 1, {simpleLine(u"1"_s)}, {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"2"_s}}},
        {"an extra line with working conditions", 2,
         {period(mainLine(u"1"_s, u"01.01.2008"_s, u"30.06.2008"_s), extraLines({el(u"ОснованиеОУТ"_s, u"27-1"_s)}))},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"1"_s}}},
        {"an extra line with working conditions of kind 1", 1,
         {period(mainLine(u"1"_s, u"01.01.2008"_s, u"30.06.2008"_s), extraLines({el(u"ОснованиеОУТ"_s, u"27-1"_s)}))},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}}},
        {"only a decree code", 2, {simpleLine(u"1"_s, el(u"ДекретДети"_s, u"ДЕТИ"_s))},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}, {u"its_ds"_s, u"ДЕТИ"_s}}},
        {"only territorial conditions", 2, {simpleLine(u"1"_s, tu)},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}, {u"ter_us"_s, u"РКС"_s}}},
        {"the last territorial conditions read, empty ones included", 2,
         {period(mainLine(u"1"_s, u"01.01.2008"_s, u"30.06.2008"_s, tu),
                 extraLines({el(u"ОснованиеТУ"_s, QString())}))},
         {{u"tip_szv"_s, u"2"_s}, {u"ter_us"_s, u""_s}}},
        {"territorial conditions of a later line win", 2,
         {simpleLine(u"1"_s, tu), simpleLine(u"2"_s), simpleLine(u"3"_s, el(u"ОснованиеТУ"_s, u"МКС"_s))},
         {{u"ter_us"_s, u"МКС"_s}}},
        {"the last codes that are not empty, in reading order", 2,
         {period(mainLine(u"1"_s, u"01.01.2008"_s, u"31.03.2008"_s,
                          el(u"ДекретДети"_s, u"ДЕТИ"_s) + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ХИРУРГ"_s)),
                 extraLines({el(u"ДекретДети"_s, u"ДЕКРЕТ"_s) + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ВЛ1"_s)})),
          simpleLine(u"2"_s, el(u"ДекретДети"_s, u"ДЕТИ2"_s) + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ЛЕЧ"_s)),
          period(mainLine(u"3"_s, u"01.07.2008"_s, u"31.12.2008"_s,
                          el(u"ДекретДети"_s, QString()) + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, QString())),
                 extraLines({el(u"ДекретДети"_s, QString())}))},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"1"_s}, {u"its_ds"_s, u"ДЕТИ2"_s}, {u"v_let"_s, u"ЛЕЧ"_s}}},
        {"a zero parameter is no attribute", 2,
         {simpleLine(u"1"_s, worked(u"ИсчисляемыйСтаж"_s, u"ОснованиеИС"_s, QString(), calendar(u"0"_s, u"0"_s)))},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}}},
        {"a day of computed service is an attribute", 2,
         {simpleLine(u"1"_s, worked(u"ИсчисляемыйСтаж"_s, u"ОснованиеИС"_s, QString(), calendar(u"0"_s, u"1"_s)))},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"1"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Szv4Document document;
        document.periods = servicePeriods(c.periods);
        // Only the last entry is compared, because those before it vary: the first case creates
        // the person, and the later ones add a form beside those already stored.
        ASSERT_EQ(load({document}, ImportOption::Add, c.kind).constLast(), u"1|"_s + kLoaded);
        const QList<Record> forms = rowsOf(u"szv4.dbf"_s);
        // The cases share one base and each adds a form at the end of the table, so the last row
        // is the one just written.
        expectFields(forms.constLast(), c.header);
    }
    // Guards the use of the last row above: had a case replaced a form or written none, the total
    // would fall behind the number of cases.
    EXPECT_EQ(rowsOf(u"szv4.dbf"_s).size(), static_cast<qsizetype>(std::size(cases)));
}

// The kinds of information and of correction: exact words only.
TEST_F(Szv4Loading, ShortensOnlyTheExactWords)
{
    // The two fields have separate word lists: КОРРЕКТИРУЮЩАЯ is known as a correction but gives a
    // blank as a kind of information. Lower case and a trailing space also break the match, and a
    // missing element gives a blank like an unknown word.
    const struct {
        std::optional<QString> kind;
        std::optional<QString> correction;
        QString tip_sved;
        QString vid_kor;
    } cases[] = {
        {u"ИСХОДНАЯ"_s, u"КОРРЕКТИРУЮЩАЯ"_s, u"ИСХД"_s, u"КОРР"_s},
        {u"ПЕНСИОННАЯ"_s, u"ОТМЕНЯЮЩАЯ"_s, u"ПЕНС"_s, u"ОТМН"_s},
        {u"КОРРЕКТИРУЮЩАЯ"_s, u"исходная"_s, u""_s, u""_s},
        {u"исходная"_s, std::nullopt, u""_s, u""_s},
        {std::nullopt, u"ОТМЕНЯЮЩАЯ "_s, u""_s, u""_s},
    };
    QStringList documents;
    for (const auto& c : cases) {
        Szv4Document document;
        document.kind = c.kind;
        document.correction = c.correction;
        documents << document;
    }
    // The five documents are for one person and year. Add stores each as a row of its own, so the
    // expected lists below follow the order of the cases.
    load(documents, ImportOption::Add);
    EXPECT_EQ(column(u"szv4.dbf"_s, u"tip_sved"_s), QStringList({u"ИСХД"_s, u"ПЕНС"_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"vid_kor"_s), QStringList({u"КОРР"_s, u"ОТМН"_s, u""_s, u""_s, u""_s}));
}

// Of the person's forms of the year and kind of information, the last one in the tag's order
// with the same kind of correction is replaced; the others stay.
TEST_F(Szv4Loading, ReplacesTheLastFormWithTheSameCorrection)
{
    // The stored corrections are blank, КОРР, КОРР, blank for forms 7 to 10. A correcting document
    // must hit 9 and one without a correction 10. A cancelling one matches none of them, so all
    // four keep 1 and a new form is added.
    const struct {
        QString correction;
        QStringList strah; // of the forms 7, 8, 9 and 10 after the run
    } cases[] = {
        {u"КОРРЕКТИРУЮЩАЯ"_s, {u"1"_s, u"1"_s, u"1000.5"_s, u"1"_s}},
        {QString(), {u"1"_s, u"1"_s, u"1"_s, u"1000.5"_s}},
        {u"ОТМЕНЯЮЩАЯ"_s, {u"1"_s, u"1"_s, u"1"_s, u"1"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.correction.toStdString());
        person(1, u"112-233-445 95"_s, u"ИВАНОВ"_s);
        counters();
        // The corrections are laid so that a wrong choice shows: taking the first match would
        // change 7 or 8, and taking the last form whatever its correction would change 10 for a
        // correcting document as well.
        storedForm(QString(), 7);
        storedForm(u"КОРР"_s, 8);
        storedForm(u"КОРР"_s, 9);
        storedForm(QString(), 10);
        // Three near misses, each wrong in one thing: form 11 in the year, 12 in the kind of
        // information, 13 in the person. They lie after the right forms, so a search that ignored
        // one of these fields would reach them as the last match.
        base.fill(u"szv4.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s, u"strah"_s},
                  {{11, 1, 2007, u"ИСХД"_s, 1.0}, {12, 1, 2008, u"ПЕНС"_s, 1.0}, {13, 2, 2008, u"ИСХД"_s, 1.0}});
        Szv4Document document;
        document.correction = c.correction;
        load({document}, ImportOption::Replace);
        QStringList strah = column(u"szv4.dbf"_s, u"strah"_s);
        const QStringList numDoc = column(u"szv4.dbf"_s, u"num_doc"_s);
        // Only the cancelling document finds no match. Replace then acts like an ordinary load and
        // adds a form.
        const bool added = c.correction == u"ОТМЕНЯЮЩАЯ"_s;
        ASSERT_EQ(numDoc.size(), added ? 8 : 7);
        EXPECT_EQ(strah.mid(0, 4), c.strah);
        EXPECT_EQ(strah.mid(4, 3), QStringList({u"1"_s, u"1"_s, u"1"_s}));
        if (added)
            EXPECT_EQ(numDoc.constLast(), u"21"_s);
        else
            EXPECT_EQ(numDoc, QStringList({u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s}));
        // The counter moves from 20 to 21 only when a form is added; a replaced form keeps its
        // number and uses up none.
        EXPECT_EQ(column(u"num.dbf"_s, u"num_szv4"_s), QStringList{added ? u"21"_s : u"20"_s});
        // A fresh base for the next case.
        for (const QString& table : {u"szv4.dbf"_s, u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s}) {
            // The tables of lines need no emptying: this test seeds none, and the default document
            // brings none.
            DbfTable t;
            t.open(base.databasePath(), table);
            t.zap();
        }
    }
}

// Replacing makes the stored form the packet's: its header in place, its rows by line number
// with their ids, the rows the packet form lacks gone, and new rows numbered after the whole
// table.
TEST_F(Szv4Loading, ReplacesAFormWithFewerLines)
{
    person(1, u"112-233-445 95"_s, u"ИВАНОВ"_s);
    counters();
    storedForm();
    storedLines();
    // Id 40 belongs to form 99 and is the highest in the table. The new line of form 7 must
    // therefore get 41; counting only within its own form would give 34, and replacing must not
    // remove this foreign row.
    base.fill(u"szv4s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s}, {{99, 40, 1}}); // another form's line
    base.fill(u"szv4l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s}, {{99, 40, 1}});
    Szv4Document document;
    document.periods = servicePeriods(
        {period(mainLine(u"1"_s, u"01.01.2008"_s, u"31.03.2008"_s, el(u"ПозицияСписка"_s, u"N1"_s)),
                extraLines({el(u"ПозицияСписка"_s, u"M11"_s)})),
         period(mainLine(u"2"_s, u"01.04.2008"_s, u"30.06.2008"_s, el(u"ПозицияСписка"_s, u"N2"_s)),
                extraLines({el(u"ПозицияСписка"_s, u"M21"_s)})),
         simpleLine(u"4"_s, el(u"ПозицияСписка"_s, u"N4"_s))});

    EXPECT_EQ(load({document}, ImportOption::Replace), QStringList{u"1|"_s + kLoaded});

    const QList<Record> forms = rowsOf(u"szv4.dbf"_s);
    ASSERT_EQ(forms.size(), 1);
    // The new sum together with the old number and the check mark that is still true shows an
    // update of the row, not a deletion followed by a new form.
    expectFields(forms[0],
                 {{u"num_doc"_s, u"7"_s}, {u"num"_s, u"1"_s}, {u"check"_s, u"true"_s}, {u"strah"_s, u"1000.5"_s}});
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv4"_s), QStringList{u"20"_s});

    // Rows by form, id and line number, with the list position of each.
    auto rows = [this](const QString& table) {
        // Sorted as text, since the order of rows in the table is not what this test is about. A
        // blank position leaves a space at the end of an entry, and a row with neither code nor
        // position ends in two.
        QStringList out;
        for (const Record& r : rowsOf(table))
            out << r.value(u"num_doc"_s) + u'/' + r.value(u"num_doc2"_s) + u'/' + r.value(u"n_zap"_s) + u' '
                       + r.value(u"kps"_s) + u' ' + r.value(u"dolgn"_s);
        out.sort();
        return out;
    };
    // Ids 31 and 32 survive because rows are matched by their line number. The entries end without
    // ИНЖЕНЕР: a value the packet lacks is cleared, not kept from the stored row.
    EXPECT_EQ(rows(u"szv4s.dbf"_s),
              QStringList({u"7/31/1 N1 "_s, u"7/32/2 N2 "_s, u"7/41/4 N4 "_s, u"99/40/1  "_s}));
    EXPECT_EQ(rows(u"szv4l.dbf"_s), QStringList({u"7/31/1 M11 "_s, u"7/32/1 M21 "_s, u"99/40/1  "_s}));
}

// The option for a form already stored: a second form beside it, or nothing written.
TEST_F(Szv4Loading, AddsBesideOrSkipsAStoredForm)
{
    person(1, u"112-233-445 95"_s, u"ИВАНОВ"_s);
    counters();
    storedForm();
    storedLines();
    Szv4Document document;
    document.periods = servicePeriods({simpleLine(u"1"_s, el(u"ПозицияСписка"_s, u"N1"_s))});

    // Skip must leave every trace of the stored form alone, the counter included. The same base
    // then serves the second load, which relies on nothing having changed here.
    EXPECT_EQ(load({document}, ImportOption::Skip), QStringList{u"1|"_s + kSkipped});
    EXPECT_EQ(screen.loaded, QList<int>{});
    EXPECT_EQ(column(u"szv4.dbf"_s, u"strah"_s), QStringList{u"1"_s});
    EXPECT_EQ(column(u"szv4s.dbf"_s, u"kps"_s), QStringList({u"A1"_s, u"A2"_s, u"A3"_s}));
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv4"_s), QStringList{u"20"_s});

    // Adding beside a stored form is reported first and the load confirmed after it, both under
    // the same document number.
    EXPECT_EQ(load({document}, ImportOption::Add), QStringList({u"1|"_s + kAddedAgain, u"1|"_s + kLoaded}));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"num_doc"_s), QStringList({u"7"_s, u"21"_s}));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"num"_s), QStringList({u"1"_s, u"1"_s}));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"strah"_s), QStringList({u"1"_s, u"1000.5"_s}));
    EXPECT_EQ(column(u"szv4s.dbf"_s, u"num_doc"_s), QStringList({u"7"_s, u"7"_s, u"7"_s, u"21"_s}));
    // The new line gets id 34, one after the highest in the table, although it is number 1 in its
    // own form.
    EXPECT_EQ(column(u"szv4s.dbf"_s, u"num_doc2"_s), QStringList({u"31"_s, u"32"_s, u"33"_s, u"34"_s}));
    EXPECT_EQ(column(u"szv4s.dbf"_s, u"kps"_s), QStringList({u"A1"_s, u"A2"_s, u"A3"_s, u"N1"_s}));
    EXPECT_EQ(column(u"szv4l.dbf"_s, u"kps"_s), QStringList({u"B11"_s, u"B12"_s, u"B31"_s}));
}

// A person the base lacks is created before the option is looked at and stays whatever the
// option does with the form: created once, found by the next document of the packet.
TEST_F(Szv4Loading, CreatesANewPersonOnce)
{
    // Another year makes it another form, so Skip does not apply to it; it must be loaded for the
    // person the first document created.
    Szv4Document second;
    second.year = u"2007"_s;
    const Szv4Document third; // the first one again

    // The third document meets a form written earlier in this same run. Skip then logs an error
    // about the repeated document before the usual skipped entry, and the run goes on.
    EXPECT_EQ(load({Szv4Document(), second, third}, ImportOption::Skip),
              QStringList({u"1|"_s + kCompleteIvanov, u"1|"_s + kLoaded, u"2|"_s + kLoaded,
                           u"3|Ошибка. Документ на ИВАНОВ ИВАН ИВАНОВИЧ (страховой номер 112-233-445 95) за этот "
                           u"период уже есть в пачке: второй документ не загружен."_s,
                           u"3|"_s + kSkipped}));
    EXPECT_EQ(screen.loaded, QList<int>({1, 2}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"num"_s), QStringList{u"1"_s});
    EXPECT_EQ(column(u"anket.dbf"_s, u"r_dom"_s), QStringList{u"Д.5"_s});
    EXPECT_EQ(column(u"szv4.dbf"_s, u"num"_s), QStringList({u"1"_s, u"1"_s}));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"period"_s), QStringList({u"2008"_s, u"2007"_s}));
    EXPECT_EQ(counter(), u"1"_s);
}

// A document without a SNILS belongs to the person of its name, never to one found by the
// empty number; a person of that name is created when missing.
TEST_F(Szv4Loading, FindsAPersonWithoutSnilsByName)
{
    person(1, u"112-233-445 95"_s, u"ИВАНОВ"_s);
    // The blank number of person 2 is the trap: a search by an empty SNILS would find this row for
    // each of the four documents.
    person(2, QString(), u"ПЕТРОВ"_s);
    counters();
    const struct {
        std::optional<QString> snils;
        QString family;
    } documents[] = {
        {QString(), u"ПЕТРОВ"_s}, {std::nullopt, u"ИВАНОВ"_s}, {QString(), u"СИДОРОВ"_s}, {QString(), u"СИДОРОВ"_s}};
    QStringList packet;
    for (const auto& d : documents) {
        Szv4Document document;
        document.snils = d.snils;
        document.family = d.family;
        packet << document;
    }
    EXPECT_EQ(load(packet, ImportOption::Add),
              QStringList({u"1|"_s + kLoaded, u"2|"_s + kLoaded,
                           u"3|Предупреждение. Дозаполните анкетные данные для СИДОРОВ ИВАН ИВАНОВИЧ"_s,
                           u"3|"_s + kLoaded,
                           u"4|"_s + kAddedAgain,
                           u"4|"_s + kLoaded}));
    // The first document goes to person 2. The second goes to person 1, although that person has a
    // SNILS and the document has none. The third creates person 6, the next after 5, and the
    // fourth finds 6 by name instead of creating 7.
    EXPECT_EQ(column(u"szv4.dbf"_s, u"num"_s), QStringList({u"2"_s, u"1"_s, u"6"_s, u"6"_s}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList({u"ИВАНОВ"_s, u"ПЕТРОВ"_s, u"СИДОРОВ"_s}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"112-233-445 95"_s, u""_s, u""_s}));
}

// Two main lines with one line number are one row holding the later line; a row of a form
// written again under its number keeps its id.
TEST_F(Szv4Loading, KeepsTheLaterOfTwoLinesWithOneNumber)
{
    // Both main lines say number 1. The first has extra lines X1 and X2, the second only Y1, so it
    // can be seen whether the extra rows are merged by number or replaced as a group.
    Szv4Document document;
    document.periods = servicePeriods(
        {period(mainLine(u"1"_s, u"01.01.2008"_s, u"31.03.2008"_s, el(u"ПозицияСписка"_s, u"EARLY"_s)),
                extraLines({el(u"ПозицияСписка"_s, u"X1"_s), el(u"ПозицияСписка"_s, u"X2"_s)})),
         period(mainLine(u"1"_s, u"01.04.2008"_s, u"30.06.2008"_s, el(u"ПозицияСписка"_s, u"LATE"_s)),
                extraLines({el(u"ПозицияСписка"_s, u"Y1"_s)}))});
    load({document}, ImportOption::Add);
    const QList<Record> mains = rowsOf(u"szv4s.dbf"_s);
    ASSERT_EQ(mains.size(), 1);
    expectFields(mains[0], {{u"num_doc2"_s, u"1"_s}, {u"n_zap"_s, u"1"_s}, {u"kps"_s, u"LATE"_s},
                            {u"d_beg"_s, u"2008-04-01"_s}, {u"d_end"_s, u"2008-06-30"_s}});
    // The extra lines of both go under the one row, the later by its number over the earlier.
    EXPECT_EQ(column(u"szv4l.dbf"_s, u"kps"_s), QStringList({u"Y1"_s, u"X2"_s}));
    // Y1 took over the row of X1, as both have number 1, and X2 had no rival and stayed. Both hang
    // under id 1 because there is a single main row.
    EXPECT_EQ(column(u"szv4l.dbf"_s, u"num_doc2"_s), QStringList({u"1"_s, u"1"_s}));

    // Replacing with the same packet changes nothing.
    load({document}, ImportOption::Replace);
    // The run goes through both packet lines again and must end in the same state: rows are found
    // by number, so none is doubled and the counter stays at 1.
    EXPECT_EQ(column(u"szv4s.dbf"_s, u"kps"_s), QStringList{u"LATE"_s});
    EXPECT_EQ(column(u"szv4l.dbf"_s, u"kps"_s), QStringList({u"Y1"_s, u"X2"_s}));
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv4"_s), QStringList{u"1"_s});
}

// Values that do not convert are warned in reading order and left at their start; the
// document is still written, its person line and its loaded line after the warnings.
TEST_F(Szv4Loading, WarnsOfValuesThatDoNotConvert)
{
    // A value that is present but cannot be read, even an empty one, is warned about; a missing
    // one is not, as MissingValuesKeepTheirStart shows. The bad values are near misses: a year
    // with a letter after it, a date with a time, a number with a space inside, a day that is not
    // in the calendar.
    Szv4Document document;
    document.address.reset();
    document.year = u"2008г"_s;
    document.filled = u"10.02.2009 10:00"_s;
    document.sums = el(u"НачисленоВзносовОсновных"_s,
                       el(u"Страховые"_s, u"x"_s) + el(u"Накопительные"_s, QString())
                           + el(u"Дополнительные"_s, u"1 0"_s))
                    + el(u"НачисленоВзносовРанее"_s, el(u"Страховые"_s, u"-"_s) + el(u"Накопительные"_s, u"y"_s))
                    + el(u"БольничныеЛисты"_s, el(u"ВсеМесяцы"_s, u"1.5"_s) + el(u"ВсеДни"_s, QString()))
                    + el(u"АдминистративныйОтпуск"_s, el(u"ВсеМесяцы"_s, u"a"_s) + el(u"ВсеДни"_s, u"b"_s));
    const QString bad = calendar(u"x"_s, u"y"_s);
    const QString badFeatures = worked(u"ИсчисляемыйСтаж"_s, u"ОснованиеИС"_s, u"ПОДЗЕМ"_s, bad)
                                + worked(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ХИРУРГ"_s, {}, hours(u"1,5"_s, u""_s),
                                         el(u"ДоляСтавки"_s, u"z"_s));
    // The same bad features stand on the main and on the extra line, so each warning must appear
    // once for either kind of service. The extra line also has the coefficient x, for which no
    // warning is expected.
    document.periods = servicePeriods(
        {period(el(u"ОсновнаяСтрока"_s, el(u"НомерСтроки"_s, u"A"_s) + el(u"ДатаНачалаПериода"_s, u"31.02.2008"_s)
                                             + el(u"ДатаКонцаПериода"_s, QString())
                                             + el(u"ОсобенностиУчета"_s, badFeatures)),
                extraLines({badFeatures + el(u"Коэффициент"_s, u"x"_s)}))});

    const QString w = u"1|Предупреждение. "_s;
    // The entries follow the reading: address, header values, sums, then the main line and its
    // extra line. The person's entry comes after all of these, because the person is created only
    // once the whole document has been read.
    EXPECT_EQ(load({document}, ImportOption::Add),
              QStringList({w + u"Не найден Адрес."_s,
                           w + u"Пустой или неправильный Расчетный период."_s,
                           w + u"Пустая или неправильная Дата заполнения."_s,
                           w + u"Пустые или неправильные Основные страховые взносы."_s,
                           w + u"Пустые или неправильные Основные накопительные взносы."_s,
                           w + u"Пустые или неправильные Основные дополнительные взносы."_s,
                           w + u"Пустые или неправильные Страховые взносы подразделения."_s,
                           w + u"Пустые или неправильные Накопительные взносы подразделения."_s,
                           w + u"Пустые или неправильные Месяцы по нетрудоспособности."_s,
                           w + u"Пустые или неправильные Дни по нетрудоспособности."_s,
                           w + u"Пустые или неправильные Месяцы административного отпуска."_s,
                           w + u"Пустые или неправильные Дни административного отпуска."_s,
                           w + u"Пустой или неправильный Номер записи основного стажа."_s,
                           w + u"Пустая или неправильная Дата начала основного стажа."_s,
                           w + u"Пустая или неправильная Дата конца основного стажа."_s,
                           w + u"Пустой или неправильный 1-й параметр Основания ИС основного стажа."_s,
                           w + u"Пустой или неправильный 2-й параметр Основания ИС основного стажа."_s,
                           w + u"Пустой или неправильный 1-й параметр выслуги лет основного стажа."_s,
                           w + u"Пустой или неправильный 2-й параметр выслуги лет основного стажа."_s,
                           w + u"Пустой или неправильный 3-й параметр выслуги лет основного стажа."_s,
                           w + u"Пустой или неправильный 1-й параметр Основания ИС дополнительного стажа."_s,
                           w + u"Пустой или неправильный 2-й параметр Основания ИС дополнительного стажа."_s,
                           w + u"Пустой или неправильный 1-й параметр выслуги лет дополнительного стажа."_s,
                           w + u"Пустой или неправильный 2-й параметр выслуги лет дополнительного стажа."_s,
                           w + u"Пустой или неправильный 3-й параметр выслуги лет дополнительного стажа."_s,
                           u"1|"_s + kCompleteIvanov, u"1|"_s + kLoaded}));
    const QList<Record> forms = rowsOf(u"szv4.dbf"_s);
    ASSERT_EQ(forms.size(), 1);
    // tip_stag is 1 although every parameter failed and stayed 0: the codes ПОДЗЕМ and ХИРУРГ were
    // read and are enough.
    expectFields(forms[0], {{u"period"_s, u"0"_s}, {u"d_zapol"_s, kNoDate}, {u"strah"_s, u"0"_s},
                            {u"nakop"_s, u"0"_s}, {u"dop"_s, u"0"_s}, {u"podr_str"_s, u"0"_s},
                            {u"podr_nak"_s, u"0"_s}, {u"netr_mes"_s, u"0"_s},
                            {u"otp_day"_s, u"0"_s}, {u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}});
    const QList<Record> mains = rowsOf(u"szv4s.dbf"_s);
    ASSERT_EQ(mains.size(), 1);
    expectFields(mains[0], {{u"n_zap"_s, u"0"_s}, {u"d_beg"_s, kNoDate}, {u"d_end"_s, kNoDate}, {u"par1"_s, u"0"_s},
                            {u"vpar3"_s, u"0"_s}, {u"its_osn"_s, u"ПОДЗЕМ"_s}});
    EXPECT_EQ(column(u"szv4l.dbf"_s, u"koef"_s), QStringList{u"0"_s}); // SZV-4 reads no coefficient
    EXPECT_EQ(column(u"anket.dbf"_s, u"r_index"_s), QStringList{u""_s});
    EXPECT_EQ(column(u"anket.dbf"_s, u"r_dom"_s), QStringList{u""_s});
}

TEST_F(Szv4Loading, MissingValuesKeepTheirStart)
{
    // Year and date are removed, not made wrong, so the log must hold no warnings while the fields
    // end up as 0 and blank, just as for bad values.
    Szv4Document document;
    document.filled.reset();
    document.year.reset();
    document.sums = el(u"НачисленоВзносовРанее"_s, el(u"Страховые"_s, u"700"_s));
    EXPECT_EQ(load({document}, ImportOption::Add), QStringList({u"1|"_s + kCompleteIvanov, u"1|"_s + kLoaded}));
    const QList<Record> forms = rowsOf(u"szv4.dbf"_s);
    ASSERT_EQ(forms.size(), 1);
    // Without the main sums the whole sum is the subdivision's.
    expectFields(forms[0], {{u"period"_s, u"0"_s}, {u"d_zapol"_s, kNoDate}, {u"strah"_s, u"0"_s},
                            {u"podr_str"_s, u"700"_s}, {u"podr_nak"_s, u"0"_s}, {u"tip_szv"_s, u"1"_s}});
    // The default document has no service lines, and a form without them is loaded all the same.
    EXPECT_TRUE(column(u"szv4s.dbf"_s, u"num_doc"_s).isEmpty());
}

// A subdivision's sum beyond any amount is told as a wrong value and the form still loads.
TEST_F(Szv4Loading, ASumBeyondAnyAmountIsAWrongValue)
{
    Szv4Document document;
    // Forty nines still convert to a number, about 1e+40, so it is not the reading that fails but
    // what is done with the result.
    const QString huge(40, u'9');
    document.sums = el(u"НачисленоВзносовОсновных"_s, el(u"Страховые"_s, u"100"_s) + el(u"Накопительные"_s, huge))
                    + el(u"НачисленоВзносовРанее"_s, el(u"Страховые"_s, huge) + el(u"Накопительные"_s, u"50"_s));
    const QString w = u"1|Предупреждение. "_s;
    // The 50 is a good amount, yet it is warned about: a subdivision's sum is worked out together
    // with the main sum of the same kind, and here that one is huge. The main sum itself passes
    // the reading and is refused only when it is written to nakop, so its warning comes after the
    // person's entry.
    EXPECT_EQ(load({document}, ImportOption::Add),
              QStringList({w + u"Пустые или неправильные Страховые взносы подразделения."_s,
                           w + u"Пустые или неправильные Накопительные взносы подразделения."_s,
                           u"1|"_s + kCompleteIvanov,
                           w + u"Значение 1e+40 не помещается в поле nakop и не записано."_s, u"1|"_s + kLoaded}));
    const QList<Record> forms = rowsOf(u"szv4.dbf"_s);
    ASSERT_EQ(forms.size(), 1);
    // A refused subdivision sum is stored as 0, while the good main sum of 100 beside it is kept.
    expectFields(forms[0], {{u"strah"_s, u"100"_s}, {u"podr_str"_s, u"0"_s}, {u"podr_nak"_s, u"0"_s}});
}

// A count the document cannot be read with ends the run at that document: nothing of it is
// written, not even its person or a number of the form counter; the documents before stay.
TEST_F(Szv4Loading, StopsAtACountItCannotReadWith)
{
    const QString main = mainLine(u"1"_s, u"01.01.2008"_s, u"30.06.2008"_s);
    const QString extra = el(u"ОснованиеОУТ"_s, u"27-1"_s);
    // A count is wrong when it exceeds what is present or is no whole number; 1.0 and a blank do
    // not pass. For periods, a count left out means no lines, as in ReadsNoLinesWithoutACount, but
    // extra lines without one stop the run. The last case has good counts and fails by order
    // alone.
    const struct {
        const char* name;
        QString periods;
        QString stop;
    } cases[] = {
        {"more periods than present", servicePeriods({period(main)}, u"2"_s), kBadCount},
        {"periods not a whole number", servicePeriods({period(main)}, u"1.0"_s), kBadCount},
        {"periods counted by an empty text", servicePeriods({period(main)}, u" "_s), kBadCount},
        {"more extra lines than present", servicePeriods({period(main, extraLines({extra}, u"2"_s))}), kBadCount},
        {"extra lines not a whole number", servicePeriods({period(main, extraLines({extra}, u"x"_s))}), kBadCount},
        {"extra lines without a count", servicePeriods({period(main, extraLines({extra}, u""_s))}), kBadCount},
        {"extra lines before any main line", servicePeriods({period({}, extraLines({extra})), period(main)}),
         kNoMainLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Szv4Document bad;
        // A person the base does not know, so that a stop after creating the person would show as
        // a second row in spisok.dbf.
        bad.snils = u"999-999-999 99"_s;
        bad.family = u"ПЕТРОВ"_s;
        // The bad date gives a warning before the stop, which proves that the document was being
        // read and that its warnings stay in the log.
        bad.filled = u"x"_s;
        bad.periods = c.periods;
        Szv4Document good;
        good.periods = servicePeriods({period(main, extraLines({extra}))});
        const qsizetype formsBefore = rowsOf(u"szv4.dbf"_s).size();
        const QStringList lines = load({good, bad, good}, ImportOption::Add);
        // Only the last three entries are compared: the first document is preceded by the created
        // person in the first case and by an added form in the later ones. The third document must
        // leave no entry at all.
        EXPECT_EQ(lines.mid(lines.size() - 3),
                  QStringList({u"1|"_s + kLoaded, u"2|Предупреждение. Пустая или неправильная Дата заполнения."_s,
                               u"2|"_s + c.stop}));
        EXPECT_EQ(screen.loaded, QList<int>{1});
        EXPECT_EQ(screen.told, QStringList{});
        EXPECT_EQ(screen.logShown, 1);
        // The base is kept between the cases, so the check is for growth: one form from the first
        // document and none from the other two.
        EXPECT_EQ(rowsOf(u"szv4.dbf"_s).size(), formsBefore + 1);
        EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList{u"ИВАНОВ"_s});
        // The counter equals the number of stored forms, so the stopped document has used up no
        // number, not even one that was taken and then dropped.
        EXPECT_EQ(column(u"num.dbf"_s, u"num_szv4"_s), QStringList{QString::number(formsBefore + 1)});
        expectTablesClosed();
        // Ending early must still release the tables, or the next load over the same base could
        // not be relied on.
        for (const QString& table : {u"szv4.dbf"_s, u"szv4s.dbf"_s, u"szv4l.dbf"_s})
            EXPECT_TRUE(tableFree(base.databasePath(), table)) << table.toStdString();
    }
    // Each case leaves one main and one extra row, those of its good first document. A line of the
    // stopped document written before the bad count was met would raise the total.
    EXPECT_EQ(column(u"szv4s.dbf"_s, u"num_doc2"_s).size(), static_cast<qsizetype>(std::size(cases)));
    EXPECT_EQ(column(u"szv4l.dbf"_s, u"num_doc2"_s).size(), static_cast<qsizetype>(std::size(cases)));
}

// Without a count of its periods a document has no lines; a count of 0 reads none.
TEST_F(Szv4Loading, ReadsNoLinesWithoutACount)
{
    Szv4Document uncounted;
    // The line carries working conditions, which would make tip_stag 1 if it were read. The
    // expected 2 therefore proves that the lines were passed over, and not merely left unsaved.
    uncounted.periods = servicePeriods({simpleLine(u"1"_s, el(u"ОснованиеОУТ"_s, u"27-1"_s))}, u""_s);
    Szv4Document zero;
    zero.year = u"2007"_s;
    zero.periods = servicePeriods({simpleLine(u"1"_s, el(u"ОснованиеОУТ"_s, u"27-1"_s))}, u"0"_s);
    // Both documents must be loaded, not stopped, unlike those with a wrong count. Kind 2 is used
    // so that tip_szv is seen to come from the packet even when there are no lines.
    EXPECT_EQ(load({uncounted, zero}, ImportOption::Add, 2).constLast(), u"2|"_s + kLoaded);
    EXPECT_EQ(column(u"szv4.dbf"_s, u"tip_stag"_s), QStringList({u"2"_s, u"2"_s}));
    EXPECT_EQ(column(u"szv4.dbf"_s, u"tip_szv"_s), QStringList({u"2"_s, u"2"_s}));
    EXPECT_TRUE(column(u"szv4s.dbf"_s, u"num_doc"_s).isEmpty());
}

} // namespace
} // namespace vorn::test::szv4_loader_test
