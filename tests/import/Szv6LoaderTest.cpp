/*
 * Runs packets of insurance documents through Szv6Loader and compares the log lines, the DBF
 * tables, the number counters and the screen calls with what is expected. Small string builders
 * make single elements, Szv6Document joins them into one document, and the fixture's load() wraps
 * the documents in a packet for the loader. Loads within one test share one base, so repeated
 * cases zap tables, take another year or pick out the rows of the current form. Messages are
 * compared word for word, so a changed loader text has to be changed here too.
 */
#include "import/Szv6Loader.h"

#include "foundation/tables/BaseConsistency.h"

#include "platform/text/Dates.h"
#include "tests/import/ImportFixture.h"
#include "tests/import/PersonInvariants.h"
#include "tests/support/tables/StoppedRuns.h"
#include "tests/support/tables/WholeDocuments.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::szv6_loader_test {
namespace {

// The packet type that load() puts on its packets, whatever the documents hold; the kind of form
// is a value of the single document, in `ВидФормы`.
const QString kType = u"СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"_s;
// Expected ahead of the loaded line when a load creates the person or only his questionnaire. The
// name parts are joined by blanks, so a person without a patronymic gives a text that ends in a
// blank.
const QString kCompleteIvanov = u"Предупреждение. Дозаполните анкетные данные для ИВАНОВ ИВАН ИВАНОВИЧ"_s;
// Expected when the announced count does not convert or is larger than the unbroken run of rows.
// Announcing fewer rows than are present gives no warning.
const QString kBadCount = u"Предупреждение. Неправильное КоличествоЛьготныхСоставляющих."_s;
const QString kIvanovSnils = u"112-233-445 95"_s;
// Built from kIvanovSnils, so it has to stay below it: constants of one file are initialised in
// the order of their definitions.
const QString kTwiceInPacket = u"Ошибка. Документ на ИВАНОВ ИВАН ИВАНОВИЧ (страховой номер "_s + kIvanovSnils
                               + u") за этот период уже есть в пачке: второй документ не загружен."_s;

// Field values a row must hold; the others are not looked at.
using Expected = QList<std::pair<QString, QString>>;

// Uses EXPECT rather than ASSERT, so one call reports all the differing fields of a row, each with
// its name as the message.
void expectFields(const Record& row, const Expected& expected)
{
    for (const auto& [field, value] : expected) {
        // Presence is checked apart from the value because a null QString equals an empty one:
        // without this check an expected empty value could be met by a field the row does not
        // have.
        EXPECT_TRUE(row.contains(field)) << field.toStdString();
        EXPECT_EQ(row.value(field), value) << field.toStdString();
    }
}

// The closing log line of a document that went in. The position is its place in the packet counted
// from 1, so position 2 gives `2|Информация. ` followed by the kind and ` загружена.`
QString loaded(const QString& kind, int position = 1)
{
    return QString::number(position) + u"|Информация. "_s + kind + u" загружена."_s;
}

// Puts the document's position before a message. Messages about the packet as a whole have nothing
// before the bar, so tests write those out as `|Ошибка. ...` instead of calling this.
QString at(int position, const QString& text)
{
    return QString::number(position) + u'|' + text;
}

// The tag is a parameter because the reporting and the corrected period have the same content
// under different names. Quarter and year are strings so that a test can also pass values that do
// not convert, such as `I` or an empty year.
QString reportingPeriod(const QString& element, const QString& quarter, const QString& year)
{
    return el(element, el(u"Квартал"_s, quarter) + el(u"Год"_s, year));
}

// The four values reach the header as strah, str_upl, nakop and nak_upl, in the order of the
// parameters. They are text, not numbers, so that a test decides the exact spelling: a decimal
// comma, a leading blank, an exponent or plain rubbish.
QString sums(const QString& accrued, const QString& paid, const QString& funded, const QString& fundedPaid)
{
    return el(u"СуммаВзносовНаСтраховую"_s, el(u"Начислено"_s, accrued) + el(u"Уплачено"_s, paid))
           + el(u"СуммаВзносовНаНакопительную"_s, el(u"Начислено"_s, funded) + el(u"Уплачено"_s, fundedPaid));
}

// A work period; `count` is written when given, else the number of rows when there are any.
QString workPeriod(const QString& number, const QString& from, const QString& to, const QStringList& rows = {},
                   const std::optional<QString>& count = {})
{
    // The row number becomes n_zap of the main period, the value by which a replacing load
    // recognises a period it already has.
    QString content = el(u"НомерСтроки"_s, number) + el(u"ДатаНачалаПериода"_s, from) + el(u"ДатаКонцаПериода"_s, to);
    // An explicit count wins over the computed one, and an empty string still counts as given: it
    // writes an empty element, which the loader warns of. The computed count is the number of list
    // entries, so a caller that packs three rows into one string must give the count itself, or 1
    // is announced.
    if (count)
        content += el(u"КоличествоЛьготныхСоставляющих"_s, *count);
    else if (!rows.isEmpty())
        content += el(u"КоличествоЛьготныхСоставляющих"_s, rows.size());
    // The rows follow the count directly and without a separator, because the loader reads them as
    // one unbroken run.
    return el(u"СтажевыйПериод"_s, content + rows.join(QString()));
}

// Row number 1 over the same quarter as the default document's reporting period. Rows and count
// are passed on, so the counting rule of workPeriod() holds here too.
QString firstQuarter(const QStringList& rows = {}, const std::optional<QString>& count = {})
{
    return workPeriod(u"1"_s, u"01.01.2011"_s, u"31.03.2011"_s, rows, count);
}

// One preferential row. The features are ready-made elements strung together; an empty string
// makes a row that has nothing but its number, which still turns the form into kind 1.
QString preferential(const QString& number, const QString& features)
{
    return el(u"ЛьготныйСтаж"_s, el(u"НомерСтроки"_s, number) + el(u"ОсобенностиУчета"_s, features));
}

// Leaving the coefficient out and giving one that does not convert are different cases: without
// the element koef is 0 and nothing is logged, while `x` or `1;5` brings a warning.
QString territory(const QString& code, const std::optional<QString>& coefficient = {})
{
    return el(u"ТерриториальныеУсловия"_s, el(u"ОснованиеТУ"_s, code)
                                                + (coefficient ? el(u"Коэффициент"_s, *coefficient) : QString()));
}

// Serves both groups, calculated service and long service, which differ in the tag of the group
// and of its ground. Calendar and hours are finished elements from the builders below; an empty
// string leaves one out. The last parameter takes what only one group has, such as `ДоляСтавки`.
QString workedTime(const QString& group, const QString& groundName, const QString& ground, const QString& calendar,
                   const QString& hours, const QString& more = {})
{
    return el(group, el(groundName, ground) + calendar + hours + more);
}

// Years are fixed at 0, as the tests look only at months and days: calendar 10 and 5 of a
// long-service row come back as vpar1 = 10 and vpar2 = 5.
QString calendar(const QString& months, const QString& days)
{
    return el(u"ВыработкаКалендарная"_s,
              el(u"ВсеГоды"_s, u"0"_s) + el(u"ВсеМесяцы"_s, months) + el(u"ВсеДни"_s, days));
}

// Hours and minutes go into the same two fields as calendar months and days and win when both are
// given: 120 and 30 over 3 and 10 leave par1 = 120 and par2 = 30.
QString hours(const QString& hoursValue, const QString& minutes)
{
    return el(u"ВыработкаВчасах"_s, el(u"Часы"_s, hoursValue) + el(u"Минуты"_s, minutes));
}

// Covers the ways a part is put together in the questionnaire. A place is stored as name, blank,
// short form. A number is stored as short form, dot, number, with a single dot whether or not the
// packet has one: `Д.` and 5 give `Д.5`, `КОРП` and 2 give `КОРП.2`. The flat has no short form
// and stays a bare 7.
QString address()
{
    return el(u"АдресЗЛ"_s,
              el(u"ТипАдреса"_s, u"РОССИЙСКИЙ"_s) + el(u"Индекс"_s, u"607650"_s)
                  + el(u"РоссийскийАдрес"_s,
                       addressPlace(u"Регион"_s, u"НИЖЕГОРОДСКАЯ"_s, u"обл"_s) + addressPlace(u"Район"_s, u"КСТОВСКИЙ"_s, u"р-н"_s)
                           + addressPlace(u"Город"_s, u"КСТОВО"_s, u"г"_s) + addressPlace(u"НаселенныйПункт"_s, u"ОТАРЫ"_s, u"д"_s)
                           + addressPlace(u"Улица"_s, u"ЛЕСНАЯ"_s, u"ул"_s) + addressNumber(u"Дом"_s, u"Д."_s, u"5"_s)
                           + addressNumber(u"Корпус"_s, u"КОРП"_s, u"2"_s) + addressNumber(u"Квартира"_s, QString(), u"7"_s)));
}

// One document of the packet, as its parts; a part left empty is not written.
struct Szv6Document {
    // The defaults make an initial form for the first quarter of 2011 which loads without a
    // warning when the person is already listed with a questionnaire. A test therefore sets only
    // the parts it is about. Changing a default shifts the expected logs and tables of many tests
    // at once.
    QString kind = u"СЗВ-6-1"_s;
    QString information = el(u"ТипСведений"_s, u"ИСХОДНАЯ"_s);
    QString category = el(u"КодКатегории"_s, u"НР"_s);
    QString period = reportingPeriod(u"ОтчетныйПериод"_s, u"1"_s, u"2011"_s);
    // Empty by default, as an initial form corrects nothing; tests of corrective and cancelling
    // forms fill it.
    QString corrected;
    QString snils = el(u"СтраховойНомер"_s, kIvanovSnils);
    QString name = el(u"ФИО"_s, el(u"Фамилия"_s, u"ИВАНОВ"_s) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНОВИЧ"_s));
    // Emptying it brings the warning about the address for SZV-6 kinds but not for SPV-1.
    QString addressBlock = address();
    QString amounts = sums(u"1000.50"_s, u"900"_s, u"300"_s, u"270"_s);
    // Stored by SPV-1 alone; in the SZV-6 tables the value has no field, though a bad date is
    // warned of there as well.
    QString composed;
    QString filled = el(u"ДатаЗаполнения"_s, u"15.04.2011"_s);
    // Kept as a list, so that a test can slip a foreign element between two periods and see where
    // the loader stops reading.
    QStringList periods;

    // Left implicit so that load() can stream documents straight into a QStringList. The order of
    // the parts here is the order of the elements in the document.
    operator QString() const
    {
        // Tests for null, not for empty: a null kind leaves `ВидФормы` out altogether, while an
        // empty but non-null one would still write the element.
        return (kind.isNull() ? QString() : el(u"ВидФормы"_s, kind)) + information + category + period + corrected
               + snils + name + addressBlock + amounts + composed + filled + periods.join(QString());
    }
};

// Adds a pinned day and the packet type to LoaderFixture, whose base, log and screen the tests
// read after a load.
class Szv6Loading : public LoaderFixture {
protected:
    // The day of loading ends up in the base as d_zapol of a newly created questionnaire, so it
    // has to be fixed for the comparison to hold on whatever day the tests run.
    void SetUp() override { setTodayForTests(QDate(2011, 4, 20)); }
    // Replaces the pinned day by a null date, so that it does not carry over into tests that run
    // later in the same process.
    void TearDown() override { setTodayForTests(QDate()); }

    // The count is the number of documents the packet announces. Tests that leave it out get their
    // documents read; others give a wrong, unreadable or zero count to see how the loader takes
    // it.
    QStringList load(const QList<Szv6Document>& documents, ImportOption option, const QString& count = {})
    {
        QStringList texts;
        for (const Szv6Document& document : documents)
            texts << document;
        // The qualified name is needed: this load() hides the template of the same name in
        // LoaderFixture.
        return LoaderFixture::load<Szv6Loader>(InventoryPacket{kType, texts, count}, option);
    }

    // Lists the default document's person together with his questionnaire. Both rows matter: with
    // either one lacking, the loader creates it and logs kCompleteIvanov, which would upset the
    // expected logs of tests that are about something else.
    void ivanov(qint64 num = 1) const
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
                  {{num, kIvanovSnils, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
        base.fill(u"anket.dbf"_s, {u"num"_s}, {{num}});
    }

    QStringList column(const QString& table, const QString& field) const { return base.column(table, field); }

    // Empties tables between the cases of one test. Zapping num.dbf as well starts the numbering
    // again, so the next case can expect 1 as its first number.
    void zap(const QStringList& tables) const
    {
        for (const QString& table : tables) {
            DbfTable t;
            t.open(base.databasePath(), table);
            t.zap();
        }
    }
};

// A corrective SZV-6-1 of a new person with two periods, the first with two preferential rows
// carrying every field: every header value, the derived ones included, the rows with the dates
// of their period (hours over calendar values), the person with the address and the log.
TEST_F(Szv6Loading, WritesAWholeSzv61FormAndCreatesItsPerson)
{
    Szv6Document document;
    // The word is stored shortened to `КОРР`, and the corrected period set next goes into periodk
    // and kvartalk.
    document.information = el(u"ТипСведений"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
    document.corrected = reportingPeriod(u"КорректируемыйОтчетныйПериод"_s, u"2"_s, u"2010"_s);
    // Four spellings that have to convert: a decimal comma, a leading blank, an exponent and a
    // plain decimal point, giving 1000.5, 900, 300 and 270.25. A blank inside the number does not
    // convert, as WarnsOfValuesThatDoNotConvert shows.
    document.amounts = sums(u"1000,50"_s, u" 900"_s, u"3e2"_s, u"270.25"_s);
    document.composed = el(u"ДатаСоставленияНа"_s, u"31.12.2010"_s);
    // Gives calendar and hours together to settle which one is stored, and the only coefficient of
    // the form.
    const QString first =
        territory(u"РКС"_s, u"1,5"_s)
        + workedTime(u"ИсчисляемыйСтаж"_s, u"ОснованиеИС"_s, u"ВОДОЛАЗ"_s, calendar(u"3"_s, u"10"_s), hours(u"120"_s, u"30"_s))
        + el(u"ДекретДети"_s, u"ДЕТИ"_s);
    // Has no coefficient and no hours, so this row's own koef must be 0 and its worked time must
    // come from the calendar, while the header still takes 1.5 from the first row.
    const QString second =
        territory(u"МКС"_s)
        + el(u"ОсобыеУсловияТруда"_s, el(u"ОснованиеОУТ"_s, u"27-1"_s) + el(u"ПозицияСписка"_s, u"1010100а-1754б"_s))
        + workedTime(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"28-ПД"_s, calendar(u"10"_s, u"5"_s), {},
                     el(u"ДоляСтавки"_s, u"0,5"_s));
    document.periods = {workPeriod(u"1"_s, u"01.01.2011"_s, u"28.02.2011"_s,
                                   {preferential(u"1"_s, first), preferential(u"2"_s, second)}),
                        workPeriod(u"2"_s, u"01.03.2011"_s, u"31.03.2011"_s)};

    // The warning about the new person comes before the loaded line of the same document, both
    // with position 1.
    EXPECT_EQ(load({document}, ImportOption::Skip), QStringList({at(1, kCompleteIvanov), loaded(u"СЗВ-6-1"_s)}));
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
    // num.dbf starts without a form number here, so the first one drawn is 1.
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv6"_s), QStringList{u"1"_s});
    expectTablesClosed();

    const QList<Record> forms = rowsOf(u"szv6.dbf"_s);
    // An ASSERT, since the rows are indexed right after it: with a wrong count the test ends here
    // instead of reading past the list.
    ASSERT_EQ(forms.size(), 1);
    // The derived values come from different rows. ter_us is `МКС` from the second, the last to
    // name a territory; koef is 1.5 and its_ds `ДЕТИ` from the first; v_let is from the second.
    // tip_szv is 1 because there are preferential rows, and tip_stag is 1 because one of them has
    // special conditions.
    expectFields(forms[0], {{u"num_doc"_s, u"1"_s},     {u"num"_s, u"1"_s},         {u"check"_s, u"false"_s},
                            {u"period"_s, u"2011"_s},   {u"kvartal"_s, u"1"_s},     {u"periodk"_s, u"2010"_s},
                            {u"kvartalk"_s, u"2"_s},    {u"tip_sved"_s, u"КОРР"_s}, {u"kateg"_s, u"НР"_s},
                            {u"dohod"_s, u"0"_s},       {u"strah"_s, u"1000.5"_s},  {u"str_upl"_s, u"900"_s},
                            {u"nakop"_s, u"300"_s},     {u"nak_upl"_s, u"270.25"_s}, {u"str_don"_s, u"0"_s},
                            {u"nak_don"_s, u"0"_s},     {u"d_zapol"_s, u"2011-04-15"_s}, {u"tip_szv"_s, u"1"_s},
                            {u"tip_stag"_s, u"1"_s},    {u"ter_us"_s, u"МКС"_s},    {u"koef"_s, u"1.5"_s},
                            {u"its_ds"_s, u"ДЕТИ"_s},   {u"v_let"_s, u"28-ПД"_s}});
    // The document does give a compiled-on date, but the SZV-6 header has no column to hold it.
    EXPECT_FALSE(forms[0].contains(u"d_sostav"_s));

    const QList<Record> mains = rowsOf(u"szv6s.dbf"_s);
    ASSERT_EQ(mains.size(), 2);
    // num_doc ties a main period to its form, num_doc2 is the period's own id, and n_zap is the
    // row number from the packet.
    expectFields(mains[0], {{u"num_doc"_s, u"1"_s}, {u"num_doc2"_s, u"1"_s}, {u"n_zap"_s, u"1"_s},
                            {u"d_beg"_s, u"2011-01-01"_s}, {u"d_end"_s, u"2011-02-28"_s}});
    expectFields(mains[1], {{u"num_doc"_s, u"1"_s}, {u"num_doc2"_s, u"2"_s}, {u"n_zap"_s, u"2"_s},
                            {u"d_beg"_s, u"2011-03-01"_s}, {u"d_end"_s, u"2011-03-31"_s}});

    const QList<Record> rows = rowsOf(u"szv6l.dbf"_s);
    ASSERT_EQ(rows.size(), 2);
    // The row has no dates of its own in the packet and gets those of its period. Parts that the
    // packet leaves out are stored as empty text or 0, not left over from another row.
    expectFields(rows[0], {{u"num_doc"_s, u"1"_s},      {u"num_doc2"_s, u"1"_s},  {u"n_zap"_s, u"1"_s},
                           {u"dop_stag"_s, u"1"_s},     {u"d_beg"_s, u"2011-01-01"_s}, {u"d_end"_s, u"2011-02-28"_s},
                           {u"ter_us"_s, u"РКС"_s},     {u"koef"_s, u"1.5"_s},    {u"us_tr"_s, u""_s},
                           {u"kps"_s, u""_s},           {u"dolgn"_s, u""_s},      {u"its_osn"_s, u"ВОДОЛАЗ"_s},
                           {u"par1"_s, u"120"_s},       {u"par2"_s, u"30"_s},     {u"its_ds"_s, u"ДЕТИ"_s},
                           {u"v_let"_s, u""_s},         {u"vpar1"_s, u"0"_s},     {u"vpar2"_s, u"0"_s},
                           {u"vpar3"_s, u"0"_s}});
    // Shares num_doc2 with the first row, as both belong to the first period, and is told apart by
    // n_zap. The rate `0,5` is stored as 0.5 in vpar3.
    expectFields(rows[1], {{u"num_doc"_s, u"1"_s},      {u"num_doc2"_s, u"1"_s},  {u"n_zap"_s, u"2"_s},
                           {u"dop_stag"_s, u"1"_s},     {u"d_beg"_s, u"2011-01-01"_s}, {u"d_end"_s, u"2011-02-28"_s},
                           {u"ter_us"_s, u"МКС"_s},     {u"koef"_s, u"0"_s},      {u"us_tr"_s, u"27-1"_s},
                           {u"kps"_s, u"1010100а-1754б"_s}, {u"dolgn"_s, u""_s},  {u"its_osn"_s, u""_s},
                           {u"par1"_s, u"0"_s},         {u"par2"_s, u"0"_s},      {u"its_ds"_s, u""_s},
                           {u"v_let"_s, u"28-ПД"_s},    {u"vpar1"_s, u"10"_s},    {u"vpar2"_s, u"5"_s},
                           {u"vpar3"_s, u"0.5"_s}});

    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(list.size(), 1);
    ASSERT_EQ(questionnaires.size(), 1);
    expectFields(list[0], {{u"num"_s, u"1"_s},     {u"snils"_s, kIvanovSnils},   {u"family"_s, u"ИВАНОВ"_s},
                           {u"name"_s, u"ИВАН"_s}, {u"father"_s, u"ИВАНОВИЧ"_s}, {u"check"_s, u"false"_s},
                           {u"uvol"_s, u"false"_s}});
    // d_zapol is the pinned day of the load, not the fill date of the document, which went into
    // the form. The address parts show the joining rules described at address().
    expectFields(questionnaires[0],
                 {{u"num"_s, u"1"_s},              {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s}, {u"d_zapol"_s, u"2011-04-20"_s},
                  {u"r_index"_s, u"607650"_s},     {u"r_country"_s, u""_s},
                  {u"r_region"_s, u"НИЖЕГОРОДСКАЯ обл"_s}, {u"r_rayon"_s, u"КСТОВСКИЙ р-н"_s},
                  {u"r_gorod"_s, u"КСТОВО г"_s},   {u"r_punkt"_s, u"ОТАРЫ д"_s},      {u"r_street"_s, u"ЛЕСНАЯ ул"_s},
                  {u"r_dom"_s, u"Д.5"_s},          {u"r_korp"_s, u"КОРП.2"_s},        {u"r_flat"_s, u"7"_s}});
}

// A listed person whose questionnaire is missing (a run stopped between the two rows) is given
// one as a new person is, with the same warning, and keeps the number.
TEST_F(Szv6Loading, AListedPersonWithoutQuestionnaireIsGivenOne)
{
    // Number 7 is chosen so that a freshly drawn number, which would start at 1, could not be
    // mistaken for the kept one.
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
              {{7, kIvanovSnils, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
    // Makes sure the questionnaire table has no rows, which is the state this test starts from.
    zap({u"anket.dbf"_s});

    EXPECT_EQ(load({Szv6Document()}, ImportOption::Skip), QStringList({at(1, kCompleteIvanov), loaded(u"СЗВ-6-1"_s)}));

    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(questionnaires.size(), 1);
    expectFields(questionnaires[0], {{u"num"_s, u"7"_s}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                                     {u"d_zapol"_s, u"2011-04-20"_s}, {u"r_index"_s, u"607650"_s}});
    // Still one listed person, and the form below hangs on the same 7: the loader completed the
    // person instead of creating a second one.
    EXPECT_EQ(column(u"spisok.dbf"_s, u"num"_s), QStringList{u"7"_s});
    EXPECT_EQ(column(u"szv6.dbf"_s, u"num"_s), QStringList{u"7"_s});
}

// Per form, its main periods and extra rows as "mains/extras", sorted: a form that can be
// found has every row of its own. Listed: only the forms of persons in the list, which are
// those the user meets.
QStringList formShapes(const QString& folder, bool listed = false)
{
    // Numbers of the listed persons; consulted only when the caller asks for listed forms.
    QSet<QString> persons;
    for (const Record& person : records(folder, u"spisok.dbf"_s))
        persons.insert(person.value(u"num"_s));
    QHash<QString, QString> mainOf; // num_doc2 -> num_doc
    QHash<QString, int> mains;
    QHash<QString, int> extras;
    for (const Record& main : records(folder, u"szv6s.dbf"_s)) {
        // An id held by two main periods would keep the later form here, so the extras of both
        // would be counted for that one and the shapes would no longer match.
        mainOf.insert(main.value(u"num_doc2"_s), main.value(u"num_doc"_s));
        ++mains[main.value(u"num_doc"_s)];
    }
    for (const Record& extra : records(folder, u"szv6l.dbf"_s)) {
        // An extra row is counted through its main period, not by its own num_doc. A row whose
        // main period is gone thus belongs to no form: the row 99/4 of the next test is left out,
        // and the new form comes to `1/1`.
        if (const auto form = mainOf.constFind(extra.value(u"num_doc2"_s)); form != mainOf.constEnd())
            ++extras[*form];
    }
    QStringList shapes;
    for (const Record& form : records(folder, u"szv6.dbf"_s)) {
        if (listed && !persons.contains(form.value(u"num"_s)))
            continue;
        const QString num = form.value(u"num_doc"_s);
        // A form without rows gives `0/0`, since value() of an absent key is 0.
        shapes << QString::number(mains.value(num)) + u'/' + QString::number(extras.value(num));
    }
    // Sorted so that callers can compare without depending on the order of the rows in the table.
    shapes.sort();
    return shapes;
}

// Preferential rows left without their main period by an earlier stop keep their id: a new
// main period takes one past it and never takes those rows over.
TEST_F(Szv6Loading, AMainPeriodNeverTakesOverRowsLeftByAStop)
{
    // An extra row with id 4 and no main period 4 beside it. An id taken from the main table alone
    // would start at 1 and in time reach 4.
    base.fill(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s}, {{99, 4, 1}});
    Szv6Document document;
    document.periods = {firstQuarter({preferential(u"1"_s, territory(u"РКС"_s))})};

    load({document}, ImportOption::Skip);

    // The new id is 5, one past the 4 found in the table of extra rows, although the table of main
    // periods was empty.
    EXPECT_EQ(column(u"szv6s.dbf"_s, u"num_doc2"_s), QStringList{u"5"_s});
    // The stray row is neither removed nor renumbered by a load; the new row stands beside it
    // under 5.
    EXPECT_EQ(column(u"szv6l.dbf"_s, u"num_doc2"_s), QStringList({u"4"_s, u"5"_s}));
    EXPECT_EQ(formShapes(base.databasePath()), QStringList{u"1/1"_s});
}

// The families of the new persons of newPersons(), in packet order.
const QStringList kNewFamilies = {u"ИВАНОВ"_s, u"ПЕТРОВ"_s, u"СИДОРОВ"_s};

// A form for each of three persons the base lacks, each with two periods and two preferential rows.
QList<Szv6Document> newPersons()
{
    // Runs parallel to kNewFamilies and is indexed with it, so a family added there needs a number
    // here. The given name and patronymic are the same for the three; they differ by family and
    // number.
    const QString snilses[] = {u"112-233-445 95"_s, u"001-234-567 84"_s, u"009-876-543 95"_s};
    QList<Szv6Document> documents;
    for (qsizetype i = 0; i < kNewFamilies.size(); ++i) {
        Szv6Document document;
        document.snils = el(u"СтраховойНомер"_s, snilses[i]);
        document.name = el(u"ФИО"_s, el(u"Фамилия"_s, kNewFamilies[i]) + el(u"Имя"_s, u"ИВАН"_s)
                                         + el(u"Отчество"_s, u"ИВАНОВИЧ"_s));
        // This fixes the shape `2/2` that the stop tests expect of a whole form. Changing the
        // number of periods or rows here means changing those expectations.
        document.periods = {workPeriod(u"1"_s, u"01.01.2011"_s, u"28.02.2011"_s,
                                       {preferential(u"1"_s, territory(u"РКС"_s, u"1,5"_s)),
                                        preferential(u"2"_s, territory(u"МКС"_s))}),
                            workPeriod(u"2"_s, u"01.03.2011"_s, u"31.03.2011"_s)};
        documents << document;
    }
    return documents;
}

// Rows no window reaches: parts whose owner row is missing, forms whose person is not listed;
// each named by table and key.
QStringList rowsWithoutOwner(const QString& folder)
{
    // baseParts() supplies the links between parts and their owner rows; the link from a form to
    // its person is added here for the form tables named below.
    QList<PartLink> links = baseParts();
    for (const QString& form : {u"szv1.dbf"_s, u"szv3.dbf"_s, u"szv4.dbf"_s, u"szv6.dbf"_s, u"spv.dbf"_s, u"szvk.dbf"_s,
                                u"dsv1.dbf"_s, u"adv2.dbf"_s, u"adv3.dbf"_s})
        links.append({form, u"num"_s, u"spisok.dbf"_s, u"num"_s});
    QStringList stray;
    // as_const keeps the range-for from detaching the Qt list, which is not const.
    for (const PartLink& link : std::as_const(links)) {
        // Collects the owner keys of the link once, so that checking a part is a set lookup rather
        // than another pass over the table.
        QSet<QString> owners;
        for (const Record& owner : records(folder, link.owners))
            owners.insert(owner.value(link.ownerKey));
        for (const Record& row : records(folder, link.parts)) {
            // Compares keys as stored text. A period whose form 5 is gone would be reported as
            // `szv6s.dbf num_doc=5`, which names the row directly in the failure message.
            if (!owners.contains(row.value(link.key)))
                stray << link.parts + u' ' + link.key + u'=' + row.value(link.key);
        }
    }
    return stray;
}

// A packet of new persons stopped at any write, by a kill or a full disk, leaves no number
// held twice, no person without a questionnaire and no form without its periods; loaded
// again, it gives every person once with one whole form.
TEST_F(Szv6Loading, AStopAtAnyWriteLeavesTheBaseConsistentAndARerunCompletesIt)
{
    const QList<Szv6Document> documents = newPersons();
    const QString folder = base.databasePath();

    for (const Stop stop : {Stop::Kill, Stop::DiskFull}) {
        SCOPED_TRACE(stop == Stop::Kill ? "killed" : "disk full");
        // The state of a complete load. It counts only forms of listed persons, because a stopped
        // run may have left a whole form whose person never reached the list, and the rerun adds a
        // new one beside it.
        const auto expectLoaded = [&] {
            expectPersonsConsistent(folder);
            EXPECT_EQ(listedNames(folder), QStringList({u"ИВАНОВ/ИВАН/ИВАНОВИЧ"_s, u"ПЕТРОВ/ИВАН/ИВАНОВИЧ"_s,
                                                        u"СИДОРОВ/ИВАН/ИВАНОВИЧ"_s}));
            EXPECT_EQ(formShapes(folder, true), QStringList({u"2/2"_s, u"2/2"_s, u"2/2"_s}));
        };
        // The load uses Replace, so a rerun rewrites the forms an interrupted run had finished
        // instead of adding them a second time. The first callback looks at the base right after a
        // stop, the second after the packet has been loaded again.
        const int writes = stopAtEveryWrite(
            folder, [&] { load(documents, ImportOption::Replace); },
            [&](int write, ChildEnd end) {
                SCOPED_TRACE(write);
                // A killed run must not report that it finished, and a run on a full disk must end
                // by itself and not by being stopped. This guards the test itself: otherwise the
                // checks below could pass on runs that were not interrupted as meant.
                EXPECT_NE(end, stop == Stop::Kill ? ChildEnd::Finished : ChildEnd::Stopped);
                expectPersonsConsistent(folder);
                // Takes the forms of unlisted persons too: whatever form can be found must have
                // its two periods and two rows, even if its person is not there yet.
                for (const QString& shape : formShapes(folder))
                    EXPECT_EQ(shape, u"2/2"_s);
                if (end == ChildEnd::Finished) // a run that ends well on a full disk has loaded it all
                    expectLoaded();
            },
            [&](int write) {
                SCOPED_TRACE(write);
                expectLoaded();
            },
            stop);
        // Guards against an empty success. If the load made hardly any writes, the callbacks would
        // hardly run and the test would prove nothing.
        EXPECT_GT(writes, 12);
    }
}

// Whatever a stop leaves, the reorganisation finds it: after it no form, period or
// preferential row is without its owner, and no person without a questionnaire.
TEST_F(Szv6Loading, AfterAStopAtAnyWriteTheReorganisationLeavesNoRowWithoutItsOwner)
{
    const QList<Szv6Document> documents = newPersons();
    const QString folder = base.databasePath();
    for (const Stop stop : {Stop::Kill, Stop::DiskFull}) {
        SCOPED_TRACE(stop == Stop::Kill ? "killed" : "disk full");
        // The callback after the rerun is empty, as the previous test covers that state; here only
        // the mended base counts.
        const int writes = stopAtEveryWrite(
            folder, [&] { load(documents, ImportOption::Replace); },
            [&](int write, ChildEnd) {
                SCOPED_TRACE(write);
                // Mending comes before the checks. A stop may well leave rows without an owner,
                // and the promise tested is that none remain afterwards, not that none arise. How
                // the run ended is ignored for the same reason.
                BaseConsistency(folder).mend();
                EXPECT_EQ(rowsWithoutOwner(folder), QStringList());
                expectPersonsConsistent(folder);
            },
            [](int) {}, stop);
        // As in the previous test, a lower bound that shows the callback was run for a fair number
        // of stops.
        EXPECT_GT(writes, 12);
    }
}

// A counter below the numbers in use, as stops of earlier versions left it, is raised before
// the load takes its first number: the new persons get numbers no one holds.
TEST_F(Szv6Loading, ACounterBehindTheNumbersInUseGivesNoneOfThemAgain)
{
    // Numbers 1 to 3 are in use while the counter set below says 1. Drawing from it unchanged
    // would give 2 and 3 a second time.
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s},
              {{1, u"ОРЛОВ"_s, u"ОЛЕГ"_s}, {2, u"ЗАЙЦЕВА"_s, u"ОЛЬГА"_s}, {3, u"ВОЛКОВ"_s, u"ИГОРЬ"_s}});
    // The listed persons get their questionnaires, so that expectPersonsConsistent() judges only
    // what the load does.
    base.fill(u"anket.dbf"_s, {u"num"_s}, {{1}, {2}, {3}});
    base.fill(u"num.dbf"_s, {u"num"_s}, {{1}});

    load(newPersons(), ImportOption::Replace);

    expectPersonsConsistent(base.databasePath());
    // The newcomers are 4, 5 and 6: the counter was raised to 3 first and then advanced once for
    // each of the three.
    EXPECT_EQ(column(u"spisok.dbf"_s, u"num"_s), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
    EXPECT_EQ(counter(), u"6"_s);
    EXPECT_EQ(formShapes(base.databasePath(), true), QStringList({u"2/2"_s, u"2/2"_s, u"2/2"_s}));
}

// A full disk from any write on: the log tells a form loaded only when it is in the base with its
// person, and the failure once, as its last line.
TEST_F(Szv6Loading, AFullDiskLeavesNoLoadedLineWithoutItsForm)
{
    const QList<Szv6Document> documents = newPersons();
    const QString folder = base.databasePath();
    // Here the callback learns whether the load threw, and it reads the fixture's log, which the
    // two checks of the base alone do not look at.
    const int writes = fillDiskAtEveryWrite(
        folder, [&] { load(documents, ImportOption::Replace); },
        [&](int write, bool threw) {
            SCOPED_TRACE(write);
            // Families that the log claims as loaded, to be held against those whose form is
            // really stored.
            QStringList told;
            int failures = 0;
            for (const QString& line : log.lines()) {
                // The part before the bar is the position from 1, hence the minus 1: a line
                // starting with `2|` stands for the second of kNewFamilies.
                if (line.endsWith(u"|Информация. СЗВ-6-1 загружена."_s))
                    told << kNewFamilies.value(line.section(u'|', 0, 0).toInt() - 1);
                failures += line.contains(u"|Ошибка. "_s) ? 1 : 0;
            }
            // Maps a person's number to the family, as the form row holds only the number.
            QHash<QString, QString> familyOf;
            for (const Record& person : records(folder, u"spisok.dbf"_s))
                familyOf.insert(person.value(u"num"_s), person.value(u"family"_s));
            QStringList stored;
            for (const Record& form : records(folder, u"szv6.dbf"_s)) {
                // A form whose person is not listed does not count as stored, so a loaded line for
                // it would make the comparison below fail.
                if (familyOf.contains(form.value(u"num"_s)))
                    stored << familyOf.value(form.value(u"num"_s));
            }
            // Both lists are sorted because only their contents matter, not the order in which the
            // rows stand in the table.
            told.sort();
            stored.sort();
            // Equality works both ways: no loaded line without its form, and no listed person's
            // form without its line.
            EXPECT_EQ(told, stored);
            // A load that threw has logged exactly one error, and one that came through has logged
            // none.
            EXPECT_EQ(failures, threw ? 1 : 0);
            if (threw) {
                EXPECT_TRUE(log.lines().last().contains(u"|Ошибка. "_s)) << log.lines().last().toStdString();
            }
        });
    EXPECT_GT(writes, 12);
}

// The other two kinds: SZV-6-2 into the SZV-6 tables with the corrected period, SPV-1 into its
// own with the compiled-on date, without an address and without a word about that date.
TEST_F(Szv6Loading, EachKindGoesIntoItsTablesWithItsOwnFields)
{
    const struct {
        QString kind;
        // Table names are made from it: stem.dbf holds the headers and the stem with an added `s`
        // the main periods.
        QString stem;
        // The stem of the other family of tables, which must stay empty.
        QString other;
        // The column of num.dbf from which this kind draws its form numbers.
        QString counter;
        Expected header;
        // Columns the header table must not have at all, as opposed to having them empty.
        QStringList absent;
    } cases[] = {
        {u"СЗВ-6-2"_s, u"szv6"_s, u"spv"_s, u"num_szv6"_s,
         {{u"periodk"_s, u"2010"_s}, {u"kvartalk"_s, u"4"_s}, {u"tip_sved"_s, u"ОТМН"_s}, {u"kateg"_s, u"СХ"_s}},
         {u"d_sostav"_s}},
        {u"СПВ-1"_s, u"spv"_s, u"szv6"_s, u"num_spv"_s,
         {{u"d_sostav"_s, u"2010-12-31"_s}, {u"tip_sved"_s, u"ОТМН"_s}, {u"kateg"_s, u"СХ"_s}},
         {u"periodk"_s, u"kvartalk"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // Starts at 40, so that the two forms must become 41 and 42. A number drawn from the wrong
        // counter would show at once.
        base.fill(u"num.dbf"_s, {c.counter}, {{40}});
        ivanov();
        // Both kinds get the same content, a corrected period as well as a compiled-on date. What
        // ends up in the header then depends on the kind alone.
        Szv6Document document;
        document.kind = c.kind;
        document.information = el(u"ТипСведений"_s, u"ОТМЕНЯЮЩАЯ"_s);
        document.category = el(u"КодКатегории"_s, u"СХ"_s);
        document.corrected = reportingPeriod(u"КорректируемыйОтчетныйПериод"_s, u"4"_s, u"2010"_s);
        document.composed = el(u"ДатаСоставленияНа"_s, u"31.12.2010"_s);
        document.periods = {firstQuarter()};
        // A second form, of another year: without an address and with a bad compiled-on date.
        Szv6Document second = document;
        // Another year makes it a form of its own; otherwise the log would also carry the warning
        // for a form added again.
        second.period = reportingPeriod(u"ОтчетныйПериод"_s, u"1"_s, u"2012"_s);
        second.addressBlock.clear();
        // There is no month 13, so the date does not convert.
        second.composed = el(u"ДатаСоставленияНа"_s, u"31.13.2010"_s);

        QStringList expected = {loaded(c.kind)};
        if (c.stem == u"szv6"_s)
            expected << at(2, u"Предупреждение. Не найден Адрес."_s);
        // The bad date is warned of for both kinds, although only SPV-1 stores it. The address
        // warning, where there is one, comes before it.
        expected << at(2, u"Предупреждение. Пустая или неправильная Дата составления на."_s) << loaded(c.kind, 2);
        EXPECT_EQ(load({document, second}, ImportOption::Add), expected);
        EXPECT_EQ(column(u"num.dbf"_s, c.counter), QStringList{u"42"_s});

        const QList<Record> forms = rowsOf(c.stem + u".dbf"_s);
        ASSERT_EQ(forms.size(), 2);
        expectFields(forms[0], c.header);
        // Kind of form 2, because the one period has no preferential rows.
        expectFields(forms[0], {{u"num_doc"_s, u"41"_s}, {u"num"_s, u"1"_s}, {u"tip_szv"_s, u"2"_s}});
        expectFields(forms[1], {{u"num_doc"_s, u"42"_s}, {u"period"_s, u"2012"_s}});
        // The column exists but stays empty for a date that did not convert; the document is still
        // loaded.
        if (c.stem == u"spv"_s)
            expectFields(forms[1], {{u"d_sostav"_s, QString()}});
        for (const QString& field : c.absent)
            EXPECT_FALSE(forms[0].contains(field)) << field.toStdString();
        EXPECT_EQ(column(c.stem + u"s.dbf"_s, u"num_doc"_s), QStringList({u"41"_s, u"42"_s}));
        // Shows that nothing was written to the tables of the other kind as well.
        EXPECT_TRUE(rowsOf(c.other + u".dbf"_s).isEmpty());
        EXPECT_TRUE(rowsOf(c.other + u"s.dbf"_s).isEmpty());
        // The second case must begin with no forms, no person and no counter row, as it fills them
        // again itself.
        zap({c.stem + u".dbf"_s, c.stem + u"s.dbf"_s, u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s});
    }
}

// The packet's first form kind chooses the tables of every document; each document's own kind
// names it in the log and decides whether a missing address is warned of.
TEST_F(Szv6Loading, TheFirstFormKindChoosesTheTables)
{
    ivanov();
    Szv6Document spv;
    spv.kind = u"СПВ-1"_s;
    // Goes for both documents, since the second is copied from this one: the first passes without
    // a word, the second is warned of it.
    spv.addressBlock.clear();
    Szv6Document szv = spv;
    szv.kind = u"СЗВ-6-1"_s;
    // A second quarter, so that the two documents are different forms and both rows can be told
    // apart by kvartal.
    szv.period = reportingPeriod(u"ОтчетныйПериод"_s, u"2"_s, u"2011"_s);
    EXPECT_EQ(load({spv, szv}, ImportOption::Add),
              QStringList({loaded(u"СПВ-1"_s), at(2, u"Предупреждение. Не найден Адрес."_s), loaded(u"СЗВ-6-1"_s, 2)}));
    // Both rows are in the SPV table, although the second document calls itself SZV-6-1.
    EXPECT_EQ(column(u"spv.dbf"_s, u"kvartal"_s), QStringList({u"1"_s, u"2"_s}));
    EXPECT_TRUE(rowsOf(u"szv6.dbf"_s).isEmpty());
}

// A kind of information none of the three words is empty, and a form of that empty kind is its
// own: replacing finds it exactly, never the initial form of the same quarter.
TEST_F(Szv6Loading, AnUnknownKindOfInformationIsAFormOfItsOwn)
{
    ivanov();
    // The stored initial form has the same person, year and quarter as the packet's; only tip_sved
    // tells them apart. Its 1.0 would change if the load took it for the same form.
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"strah"_s},
              {{7, 1, 2011, 1, u"ИСХД"_s, 1.0}});
    Szv6Document document;
    // Differs from the known word only in its letter case, which shows that the words are compared
    // exactly.
    document.information = el(u"ТипСведений"_s, u"Исходная"_s);
    // The first run has to add the form with the empty kind, the second has to find it again. Two
    // rows after both runs mean that neither was lost or doubled.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(load({document}, ImportOption::Replace), QStringList{loaded(u"СЗВ-6-1"_s)});
        EXPECT_EQ(column(u"szv6.dbf"_s, u"tip_sved"_s), QStringList({u"ИСХД"_s, QString()}));
        EXPECT_EQ(column(u"szv6.dbf"_s, u"strah"_s), QStringList({u"1"_s, u"1000.5"_s}));
        // The new form keeps number 1 in the second run, so it was rewritten in place.
        EXPECT_EQ(column(u"szv6.dbf"_s, u"num_doc"_s), QStringList({u"7"_s, u"1"_s}));
    }
}

// The header fields the preferential rows give: kind of form 2 without rows, 1 with any; kind
// of service 1 only for special conditions; the last `ОснованиеТУ` and readable `Коэффициент`
// read, the last decree and long-service codes that are not empty.
TEST_F(Szv6Loading, DerivesTheHeaderFromThePreferentialRows)
{
    const QString special = el(u"ОсобыеУсловияТруда"_s, el(u"ОснованиеОУТ"_s, u"27-1"_s));
    // Each value has its own rule for what counts as last. The last territory wins even when
    // empty, so `РКС` and then an empty code give an empty ter_us. A coefficient that is absent or
    // does not convert is passed over: 1.5, 1.2 and `x` give 1.2 and a warning. Empty decree and
    // long-service codes are passed over too. The last case also has tip_stag 1 without special
    // conditions, from a row with a long-service code.
    const struct {
        const char* name;
        QStringList periods;
        Expected header;
        QStringList warnings;
    } cases[] = {
        {"no preferential rows", {firstQuarter()},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}, {u"ter_us"_s, u""_s}, {u"koef"_s, u"0"_s}}, {}},
        {"rows announced as none", {firstQuarter({preferential(u"1"_s, special)}, u"0"_s)},
         {{u"tip_szv"_s, u"2"_s}, {u"tip_stag"_s, u"2"_s}}, {}},
        {"a row with only territorial conditions", {firstQuarter({preferential(u"1"_s, territory(u"РКС"_s))})},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"2"_s}, {u"ter_us"_s, u"РКС"_s}, {u"koef"_s, u"0"_s}}, {}},
        {"a coefficient without special conditions",
         {firstQuarter({preferential(u"1"_s, territory(u"РКС"_s, u"1.7"_s))})},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"2"_s}, {u"koef"_s, u"1.7"_s}}, {}},
        {"an empty row", {firstQuarter({preferential(u"1"_s, {})})},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"2"_s}}, {}},
        {"special conditions", {firstQuarter({preferential(u"1"_s, special)})},
         {{u"tip_szv"_s, u"1"_s}, {u"tip_stag"_s, u"1"_s}, {u"koef"_s, u"0"_s}}, {}},
        {"the last territorial conditions, an empty one too",
         {firstQuarter({preferential(u"1"_s, territory(u"РКС"_s, u"1.5"_s)), preferential(u"2"_s, territory({}))})},
         {{u"ter_us"_s, u""_s}, {u"koef"_s, u"1.5"_s}}, {}},
        {"a row without them keeps the earlier",
         {firstQuarter({preferential(u"1"_s, territory(u"РКС"_s)), preferential(u"2"_s, special)}),
          workPeriod(u"2"_s, u"01.04.2011"_s, u"30.06.2011"_s)},
         {{u"ter_us"_s, u"РКС"_s}, {u"tip_stag"_s, u"1"_s}}, {}},
        {"the last readable coefficient, across periods",
         {firstQuarter({preferential(u"1"_s, territory(u"РКС"_s, u"1.5"_s))}),
          workPeriod(u"2"_s, u"01.04.2011"_s, u"30.06.2011"_s,
                     {preferential(u"1"_s, territory(u"МКС"_s, u"1.2"_s)), preferential(u"2"_s, territory(u"МКС"_s, u"x"_s))})},
         {{u"ter_us"_s, u"МКС"_s}, {u"koef"_s, u"1.2"_s}},
         {u"Предупреждение. Пустой или неправильный Коэффициент льготной записи."_s}},
        {"the last codes that are not empty",
         {firstQuarter({preferential(u"1"_s, el(u"ДекретДети"_s, u"ДЕТИ"_s)
                                               + workedTime(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ХИРУРГ"_s, {}, {})),
                        preferential(u"2"_s, el(u"ДекретДети"_s, u"ДЕКРЕТ"_s)),
                        preferential(u"3"_s, el(u"ДекретДети"_s, QString())
                                               + workedTime(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, {}, {}, {}))})},
         {{u"its_ds"_s, u"ДЕКРЕТ"_s}, {u"v_let"_s, u"ХИРУРГ"_s}, {u"tip_stag"_s, u"1"_s}}, {}},
    };
    ivanov();
    int year = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Szv6Document document;
        // A year of its own for every case, counted up from 2001, keeps the forms of one person
        // apart, so the header table need not be emptied in between.
        document.period = reportingPeriod(u"ОтчетныйПериод"_s, u"1"_s, QString::number(++year));
        document.periods = c.periods;
        QStringList expected;
        for (const QString& warning : c.warnings)
            expected << at(1, warning);
        expected << loaded(u"СЗВ-6-1"_s);
        EXPECT_EQ(load({document}, ImportOption::Add), expected);
        // Added forms go to the end of the table, so the last row is that of the current case; the
        // year is compared below to make sure of it.
        const QList<Record> forms = rowsOf(u"szv6.dbf"_s);
        ASSERT_FALSE(forms.isEmpty());
        EXPECT_EQ(forms.constLast().value(u"period"_s), QString::number(year));
        expectFields(forms.constLast(), c.header);
    }
}

// The run of periods ends at the first child that is no work period; the preferential rows of
// a period are the run from the first, as many as announced.
TEST_F(Szv6Loading, ReadsThePeriodsAndRowsAnnounced)
{
    // The territory is only filling; what counts is the row number, which comes back as n_zap.
    const auto row = [](int number) { return preferential(QString::number(number), territory(u"РКС"_s)); };
    // Three rows in one string, therefore one list entry. The cases that use it give the count
    // themselves, as the computed one would be 1.
    const QString three = row(1) + row(2) + row(3);
    const QString second = workPeriod(u"2"_s, u"01.04.2011"_s, u"30.06.2011"_s);
    // The count is a limit, not a demand: 2 of 3 rows are read silently. With 5 announced and 3
    // present, or with a count such as 2.5, the run is read to its end and a warning is given.
    // With no count element or with 0 nothing is read and nothing is said. A foreign element ends
    // the run, so 1 row is found where 2 were announced.
    const struct {
        const char* name;
        QStringList periods;
        QStringList mains;   // n_zap
        QStringList rows;    // n_zap
        bool warned;
    } cases[] = {
        {"two periods", {firstQuarter(), second}, {u"1"_s, u"2"_s}, {}, false},
        {"a period after another element", {firstQuarter(), el(u"Примечание"_s, u"x"_s), second}, {u"1"_s}, {}, false},
        {"no count", {el(u"СтажевыйПериод"_s, el(u"НомерСтроки"_s, u"1"_s) + row(1))}, {u"1"_s}, {}, false},
        {"a count of 0", {firstQuarter({three}, u"0"_s)}, {u"1"_s}, {}, false},
        {"fewer announced", {firstQuarter({three}, u"2"_s)}, {u"1"_s}, {u"1"_s, u"2"_s}, false},
        {"as many as present", {firstQuarter({three}, u"3"_s)}, {u"1"_s}, {u"1"_s, u"2"_s, u"3"_s}, false},
        {"more announced", {firstQuarter({three}, u"5"_s)}, {u"1"_s}, {u"1"_s, u"2"_s, u"3"_s}, true},
        {"a count that is no whole number", {firstQuarter({three}, u"2.5"_s)}, {u"1"_s}, {u"1"_s, u"2"_s, u"3"_s}, true},
        {"an empty count", {firstQuarter({row(1)}, u""_s)}, {u"1"_s}, {u"1"_s}, true},
        {"rows broken by another element",
         {firstQuarter({row(1) + el(u"Примечание"_s, u"x"_s) + row(2)}, u"2"_s)}, {u"1"_s}, {u"1"_s}, true},
    };
    ivanov();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the same quarter would be added again and logged with a warning. Periods
        // and rows of earlier cases stay in their tables, which is why they are filtered below.
        zap({u"szv6.dbf"_s}); // the person's first form
        Szv6Document document;
        document.periods = c.periods;
        QStringList expected;
        if (c.warned)
            expected << at(1, kBadCount);
        expected << loaded(u"СЗВ-6-1"_s);
        EXPECT_EQ(load({document}, ImportOption::Add), expected);
        // The counter is not reset between the cases, so this number belongs to the current form
        // alone and serves as the filter for its periods and rows.
        const QString numDoc = rowsOf(u"szv6.dbf"_s).constLast().value(u"num_doc"_s);
        QStringList mains;
        for (const Record& main : rowsOf(u"szv6s.dbf"_s)) {
            if (main.value(u"num_doc"_s) == numDoc)
                mains << main.value(u"n_zap"_s);
        }
        QStringList rows;
        for (const Record& line : rowsOf(u"szv6l.dbf"_s)) {
            if (line.value(u"num_doc"_s) == numDoc)
                rows << line.value(u"n_zap"_s);
        }
        EXPECT_EQ(mains, c.mains);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(Szv6Loading, APacketWithoutAFormKindWritesNothing)
{
    Szv6Document document;
    // Null rather than empty, so that `ВидФормы` is not written at all.
    document.kind = QString();
    EXPECT_EQ(load({document}, ImportOption::Add),
              QStringList{u"|Ошибка. Не найден вид формы для 0 индивидуальных сведений. Обработка прекращена."_s});
    // The closing message belongs to a load that ran to its end; after an error the log is shown
    // instead.
    EXPECT_TRUE(screen.told.isEmpty());
    EXPECT_GE(screen.logShown, 1);
    EXPECT_TRUE(screen.loaded.isEmpty());
    for (const QString& table : {u"szv6.dbf"_s, u"szv6s.dbf"_s, u"spv.dbf"_s, u"spisok.dbf"_s, u"anket.dbf"_s})
        EXPECT_TRUE(rowsOf(table).isEmpty()) << table.toStdString();
    // No person number was drawn either, so a refused packet leaves no gap in the numbering.
    EXPECT_EQ(counter(), QString());
    expectTablesClosed();
}

// Three forms of one new person: the person is created once, by the first; the forms are three
// when added, one rewritten twice when replaced, the first alone when skipped.
TEST_F(Szv6Loading, ThreeFormsOfOneNewPerson)
{
    // Three default documents: the same person, quarter and kind of information, hence the same
    // form three times over.
    QList<Szv6Document> documents(3);
    for (int i = 0; i < 3; ++i) {
        // 100, 200 and 300 mark which of the documents a stored row came from.
        const QString amount = QString::number(100 * (i + 1));
        documents[i].amounts = sums(amount, amount, amount, amount);
        documents[i].periods = {firstQuarter()};
    }
    // Replace acts like Skip here: it replaces what the base held before, not what the same packet
    // has just written. The amount therefore stays 100, the second and third documents are refused
    // with an error line and a skipped line, and one form number is drawn. With Add the three are
    // stored under 1, 2 and 3.
    const struct {
        ImportOption option;
        QStringList log;
        QStringList numDocs;
        QStringList strah;
        QString counter;
    } cases[] = {
        {ImportOption::Add,
         {at(1, kCompleteIvanov), loaded(u"СЗВ-6-1"_s), at(2, kAddedAgain), loaded(u"СЗВ-6-1"_s, 2),
          at(3, kAddedAgain), loaded(u"СЗВ-6-1"_s, 3)},
         {u"1"_s, u"2"_s, u"3"_s},
         {u"100"_s, u"200"_s, u"300"_s},
         u"3"_s},
        // The packet gives the form twice more: the first stays, the others are refused and told.
        {ImportOption::Replace,
         {at(1, kCompleteIvanov), loaded(u"СЗВ-6-1"_s), at(2, kTwiceInPacket), at(2, u"Информация. СЗВ-6-1 пропущена."_s),
          at(3, kTwiceInPacket), at(3, u"Информация. СЗВ-6-1 пропущена."_s)},
         {u"1"_s},
         {u"100"_s},
         u"1"_s},
        {ImportOption::Skip,
         {at(1, kCompleteIvanov), loaded(u"СЗВ-6-1"_s), at(2, kTwiceInPacket), at(2, u"Информация. СЗВ-6-1 пропущена."_s),
          at(3, kTwiceInPacket), at(3, u"Информация. СЗВ-6-1 пропущена."_s)},
         {u"1"_s},
         {u"100"_s},
         u"1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        EXPECT_EQ(load(documents, c.option), c.log);
        EXPECT_EQ(column(u"spisok.dbf"_s, u"snils"_s), QStringList{kIvanovSnils});
        EXPECT_EQ(column(u"anket.dbf"_s, u"r_dom"_s), QStringList{u"Д.5"_s});
        // The person counter stands at 1 for the three options, as the later documents find the
        // person whom the first created.
        EXPECT_EQ(counter(), u"1"_s);
        EXPECT_EQ(column(u"szv6.dbf"_s, u"num_doc"_s), c.numDocs);
        EXPECT_EQ(column(u"szv6.dbf"_s, u"strah"_s), c.strah);
        // Builds a list of as many `1` as there are forms: they all belong to the one person.
        EXPECT_EQ(column(u"szv6.dbf"_s, u"num"_s), QStringList(c.numDocs.size(), u"1"_s));
        EXPECT_EQ(column(u"num.dbf"_s, u"num_szv6"_s), QStringList{c.counter});
        EXPECT_EQ(column(u"szv6s.dbf"_s, u"num_doc"_s), c.numDocs);
        // The screen hears only of forms that were written, so refused documents do not count.
        EXPECT_EQ(screen.loaded.size(), c.option == ImportOption::Add ? 3 : 1);
        // Emptying the counters too lets every option start again from number 1.
        zap({u"szv6.dbf"_s, u"szv6s.dbf"_s, u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s});
    }
}

// Replacing a form with fewer periods: the form holds the packet's periods and rows, those the
// packet lacks gone with their rows; periods found again keep their ids; no number is drawn.
TEST_F(Szv6Loading, ReplacingAFormWithFewerPeriods)
{
    ivanov();
    base.fill(u"num.dbf"_s, {u"num"_s, u"num_szv6"_s}, {{5, 20}});
    // Form 7 is the one the packet gives again. Form 8, of the next quarter, is there to show that
    // a neighbour of the same person is left alone.
    base.fill(u"szv6.dbf"_s, {u"num_doc"_s, u"num"_s, u"check"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"strah"_s},
              {{7, 1, true, 2011, 1, u"ИСХД"_s, 1.0}, {8, 1, false, 2011, 2, u"ИСХД"_s, 2.0}});
    // Period ids run up to 40, and that highest one belongs to the other form. A new period must
    // clear it as well.
    base.fill(u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s},
              {{7, 31, 1}, {7, 32, 2}, {7, 33, 3}, {8, 40, 1}});
    base.fill(u"szv6l.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"kps"_s},
              {{7, 31, 1, u"B11"_s}, {7, 31, 2, u"B12"_s}, {7, 33, 1, u"B31"_s}, {8, 40, 1, u"B41"_s}});

    Szv6Document document;
    // Periods come out of order and without number 3, so matching by position would fail where
    // matching by row number succeeds.
    document.periods = {workPeriod(u"2"_s, u"01.02.2011"_s, u"28.02.2011"_s),
                        workPeriod(u"1"_s, u"01.01.2011"_s, u"31.01.2011"_s,
                                   {preferential(u"1"_s, el(u"ОсобыеУсловияТруда"_s, el(u"ПозицияСписка"_s, u"N11"_s)))}),
                        workPeriod(u"4"_s, u"01.03.2011"_s, u"31.03.2011"_s)};
    EXPECT_EQ(load({document}, ImportOption::Replace), QStringList{loaded(u"СЗВ-6-1"_s)});

    EXPECT_EQ(column(u"szv6.dbf"_s, u"num_doc"_s), QStringList({u"7"_s, u"8"_s}));
    // The mark `check` of the replaced form survives, since the packet has no value for it.
    EXPECT_EQ(column(u"szv6.dbf"_s, u"check"_s), QStringList({u"true"_s, u"false"_s}));
    EXPECT_EQ(column(u"szv6.dbf"_s, u"strah"_s), QStringList({u"1000.5"_s, u"2"_s}));
    EXPECT_EQ(column(u"num.dbf"_s, u"num"_s), QStringList{u"5"_s});
    // The form keeps its 7 and the counter its 20.
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv6"_s), QStringList{u"20"_s});

    // Joined keys make one line per row: form, period id, row number, start date.
    QStringList mains;
    for (const Record& main : rowsOf(u"szv6s.dbf"_s))
        mains << main.value(u"num_doc"_s) + u'/' + main.value(u"num_doc2"_s) + u'/' + main.value(u"n_zap"_s) + u'/'
                     + main.value(u"d_beg"_s);
    mains.sort();
    // Periods 1 and 2 keep ids 31 and 32 and take the packet's dates. Period 3 with id 33 is gone.
    // Period 4 is new and gets 41, one past the highest id 40. The period of form 8 still has no
    // date, as it was not touched.
    EXPECT_EQ(mains, QStringList({u"7/31/1/2011-01-01"_s, u"7/32/2/2011-02-01"_s, u"7/41/4/2011-03-01"_s,
                                  u"8/40/1/"_s}));
    QStringList rows;
    for (const Record& line : rowsOf(u"szv6l.dbf"_s))
        rows << line.value(u"num_doc"_s) + u'/' + line.value(u"num_doc2"_s) + u'/' + line.value(u"n_zap"_s) + u'/'
                    + line.value(u"kps"_s);
    rows.sort();
    // Row 31/1 now has the packet's value, 31/2 is gone because the packet gives one row for that
    // period, and 33/1 went with its period.
    EXPECT_EQ(rows, QStringList({u"7/31/1/N11"_s, u"8/40/1/B41"_s}));
}

// The person is the one of the insurance number, else the one of the name key, used as stored
// (a patronymic alone differing is his spelling); a document without a number never goes to a
// person who lacks one.
TEST_F(Szv6Loading, FindsThePersonBySnilsThenByName)
{
    // Person 1 has no insurance number and can be found by name only; person 2 can be found by
    // either.
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
              {{1, QString(), u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s}, {2, kIvanovSnils, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}});
    // A town that differs from the packet's address would be overwritten if the load touched the
    // questionnaire of a person it found.
    base.fill(u"anket.dbf"_s, {u"num"_s, u"r_gorod"_s}, {{1, u"ПРЕЖНИЙ"_s}, {2, u"ПРЕЖНИЙ"_s}});
    // Set to the highest number in use, so a new person must get 3.
    base.fill(u"num.dbf"_s, {u"num"_s}, {{2}});
    // The first three documents go to the same person, so each needs a quarter of its own to be a
    // separate form.
    const auto periodOf = [](int quarter) {
        return reportingPeriod(u"ОтчетныйПериод"_s, QString::number(quarter), u"2011"_s);
    };
    Szv6Document bySnils;
    // The patronymic differs from the listed one, but the number matches and settles it; the
    // stored name stays.
    bySnils.name = el(u"ФИО"_s, el(u"Фамилия"_s, u"ИВАНОВ"_s) + el(u"Имя"_s, u"ИВАН"_s) + el(u"Отчество"_s, u"ИВАНЫЧ"_s));
    Szv6Document absent;
    // No number element at all, in contrast to the next document, where the element is there but
    // empty. Both must be found by name.
    absent.snils.clear();
    absent.period = periodOf(2);
    Szv6Document empty;
    empty.snils = el(u"СтраховойНомер"_s, QString());
    empty.period = periodOf(3);
    Szv6Document unknownSnils;
    // Nobody holds this number, so the search goes on by name and reaches person 1, who then
    // receives the number with a warning.
    unknownSnils.snils = el(u"СтраховойНомер"_s, u"999-999-999 01"_s);
    unknownSnils.name = el(u"ФИО"_s, el(u"Фамилия"_s, u"ПЕТРОВ"_s) + el(u"Имя"_s, u"ПЁТР"_s) + el(u"Отчество"_s, u"ПЕТРОВИЧ"_s));
    // Has no number and a name that is not listed, and so becomes a new person. It shares its
    // quarter with the second document without harm, as the person is another.
    Szv6Document unknown = absent;
    unknown.name = el(u"ФИО"_s, el(u"Фамилия"_s, u"СИДОРОВ"_s) + el(u"Имя"_s, u"СИДОР"_s));
    EXPECT_EQ(load({bySnils, absent, empty, unknownSnils, unknown}, ImportOption::Add),
              QStringList({loaded(u"СЗВ-6-1"_s), loaded(u"СЗВ-6-1"_s, 2), loaded(u"СЗВ-6-1"_s, 3),
                           at(4, u"Предупреждение. ПЕТРОВ ПЁТР ПЕТРОВИЧ найден по фамилии, имени и отчеству и получил страховой номер 999-999-999 01."_s),
                           loaded(u"СЗВ-6-1"_s, 4),
                           at(5, u"Предупреждение. Дозаполните анкетные данные для СИДОРОВ СИДОР "_s),
                           loaded(u"СЗВ-6-1"_s, 5)}));
    // In packet order: three forms for person 2, one for person 1 and one for the new person 3.
    EXPECT_EQ(column(u"szv6.dbf"_s, u"num"_s), QStringList({u"2"_s, u"2"_s, u"2"_s, u"1"_s, u"3"_s}));
    // The namesake without a number took the document's.
    EXPECT_EQ(column(u"spisok.dbf"_s, u"snils"_s), QStringList({u"999-999-999 01"_s, kIvanovSnils, QString()}));
    EXPECT_EQ(column(u"spisok.dbf"_s, u"family"_s), QStringList({u"ПЕТРОВ"_s, u"ИВАНОВ"_s, u"СИДОРОВ"_s}));
    // Looks at the two old questionnaires only; the third belongs to the new person and carries
    // the packet's address.
    EXPECT_EQ(column(u"anket.dbf"_s, u"r_gorod"_s).mid(0, 2), QStringList({u"ПРЕЖНИЙ"_s, u"ПРЕЖНИЙ"_s}));
}

// A packet that announces more documents than it has loads those present and stops; one whose
// count is no whole number loads nothing.
TEST_F(Szv6Loading, ACountTheDocumentsDoNotMatch)
{
    ivanov();
    Szv6Document first;
    Szv6Document second;
    second.period = reportingPeriod(u"ОтчетныйПериод"_s, u"2"_s, u"2011"_s);
    // The two documents present are stored before the third is found to be lacking. The error has
    // no position and ends the load.
    EXPECT_EQ(load({first, second}, ImportOption::Add, u"3"_s),
              QStringList({loaded(u"СЗВ-6-1"_s), loaded(u"СЗВ-6-1"_s, 2),
                           u"|Ошибка. Не найден тэг для 3 индивидуальных сведений. Обработка прекращена."_s}));
    // A load cut short does not tell the user that it is finished.
    EXPECT_TRUE(screen.told.isEmpty());
    EXPECT_EQ(column(u"szv6.dbf"_s, u"kvartal"_s), QStringList({u"1"_s, u"2"_s}));
    expectTablesClosed();

    EXPECT_EQ(load({first, second}, ImportOption::Add, u"2x"_s),
              QStringList{u"|Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s});
    EXPECT_TRUE(screen.told.isEmpty());
    // Still the two forms of the first load: a count that does not convert is refused before any
    // document is read.
    EXPECT_EQ(rowsOf(u"szv6.dbf"_s).size(), 2);
    EXPECT_EQ(column(u"num.dbf"_s, u"num_szv6"_s), QStringList{u"2"_s});

    // None announced: none read, and the load ends as usual.
    EXPECT_EQ(load({first}, ImportOption::Add, u"0"_s), QStringList());
    // Zero is a valid count, so the closing message appears although nothing was loaded.
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
    EXPECT_EQ(rowsOf(u"szv6.dbf"_s).size(), 2);
}

// Every value that does not convert gives its warning row with the position and leaves its
// field; the document is loaded.
TEST_F(Szv6Loading, WarnsOfValuesThatDoNotConvert)
{
    using Change = std::function<void(Szv6Document&)>;
    // Goes around workPeriod(), so that a case can put any content into the period.
    const auto periodWith = [](const QString& content) { return el(u"СтажевыйПериод"_s, content); };
    // One period with one numbered row, for cases that are about the features of the row alone.
    const auto rowWith = [](const QString& features) {
        return firstQuarter({preferential(u"1"_s, features)});
    };
    const struct {
        const char* name;
        // Applied to a fresh document in each pass, so the changes of one case do not reach the
        // next.
        Change change;
        // In the order in which the loader is expected to log them, as whole lists are compared.
        QStringList warnings;
        // Only the header is checked, where a number that does not convert is 0 and a date is
        // empty; an empty list means that the log alone matters.
        Expected header;
    } cases[] = {
        {"quarter", [](Szv6Document& d) { d.period = reportingPeriod(u"ОтчетныйПериод"_s, u"I"_s, u"2011"_s); },
         {u"Предупреждение. Пустой или неправильный Квартал."_s}, {{u"kvartal"_s, u"0"_s}}},
        {"corrected year",
         [](Szv6Document& d) { d.corrected = reportingPeriod(u"КорректируемыйОтчетныйПериод"_s, u"2"_s, u""_s); },
         {u"Предупреждение. Пустой или неправильный Год."_s}, {{u"periodk"_s, u"0"_s}, {u"kvartalk"_s, u"2"_s}}},
        {"no address", [](Szv6Document& d) { d.addressBlock.clear(); }, {u"Предупреждение. Не найден Адрес."_s}, {}},
        {"sums",
         [](Szv6Document& d) { d.amounts = sums(u""_s, u"1.2.3"_s, u"x"_s, u"1 0"_s); },
         {u"Предупреждение. Пустые или неправильные Начисленные страховые взносы."_s,
          u"Предупреждение. Пустые или неправильные Уплаченные страховые взносы."_s,
          u"Предупреждение. Пустые или неправильные Начисленные накопительные взносы."_s,
          u"Предупреждение. Пустые или неправильные Уплаченные накопительные взносы."_s},
         {{u"strah"_s, u"0"_s}, {u"str_upl"_s, u"0"_s}, {u"nakop"_s, u"0"_s}, {u"nak_upl"_s, u"0"_s}}},
        {"compiled-on date", [](Szv6Document& d) { d.composed = el(u"ДатаСоставленияНа"_s, u""_s); },
         {u"Предупреждение. Пустая или неправильная Дата составления на."_s}, {}},
        {"fill date", [](Szv6Document& d) { d.filled = el(u"ДатаЗаполнения"_s, u"2011-04-15"_s); },
         {u"Предупреждение. Пустая или неправильная Дата заполнения."_s}, {{u"d_zapol"_s, QString()}}},
        {"main period values",
         [&](Szv6Document& d) {
             // Three different ways to fail, a letter, day 32 and an empty date, and each gets its
             // own warning: one bad value does not keep the next from being read.
             d.periods = {periodWith(el(u"НомерСтроки"_s, u"a"_s) + el(u"ДатаНачалаПериода"_s, u"32.01.2011"_s)
                                     + el(u"ДатаКонцаПериода"_s, u""_s))};
         },
         {u"Предупреждение. Пустой или неправильный Номер записи основного стажа."_s,
          u"Предупреждение. Пустая или неправильная Дата начала основного стажа."_s,
          u"Предупреждение. Пустая или неправильная Дата конца основного стажа."_s},
         {}},
        {"row number and coefficient",
         [&](Szv6Document& d) {
             // Built by hand with an empty row number. The territory code of the same row still
             // reaches the header although the number and the coefficient are bad.
             d.periods = {firstQuarter({el(u"ЛьготныйСтаж"_s, el(u"НомерСтроки"_s, u""_s) + territory(u"РКС"_s, u"1;5"_s))})};
         },
         {u"Предупреждение. Пустой или неправильный Номер записи льготной записи."_s,
          u"Предупреждение. Пустой или неправильный Коэффициент льготной записи."_s},
         {{u"koef"_s, u"0"_s}, {u"ter_us"_s, u"РКС"_s}}},
        {"calculated service, calendar",
         [&](Szv6Document& d) {
             // Calendar only; the hours are left out, so the two warnings come from months and
             // days.
             d.periods = {rowWith(workedTime(u"ИсчисляемыйСтаж"_s, u"ОснованиеИС"_s, u"ВОДОЛАЗ"_s, calendar(u"x"_s, u""_s), {}))};
         },
         {u"Предупреждение. Пустой или неправильный 1-й параметр Основания ИС дополнительного стажа."_s,
          u"Предупреждение. Пустой или неправильный 2-й параметр Основания ИС дополнительного стажа."_s},
         {}},
        {"calculated service, hours",
         [&](Szv6Document& d) {
             // Hours have to be whole: 1.5 is refused here, whereas a coefficient may have
             // decimals.
             d.periods = {rowWith(workedTime(u"ИсчисляемыйСтаж"_s, u"ОснованиеИС"_s, u"ВОДОЛАЗ"_s, {}, hours(u"1.5"_s, u"-"_s)))};
         },
         {u"Предупреждение. Пустой или неправильный 1-й параметр Основания ИС дополнительного стажа."_s,
          u"Предупреждение. Пустой или неправильный 2-й параметр Основания ИС дополнительного стажа."_s},
         {}},
        {"long service",
         [&](Szv6Document& d) {
             // Calendar and hours are both bad, and both are read before either could win, so the
             // warnings for the first two parameters appear twice. The rate, third parameter,
             // comes last.
             d.periods = {rowWith(workedTime(u"ВыслугаЛет"_s, u"ОснованиеВЛ"_s, u"ХИРУРГ"_s, calendar(u""_s, u"x"_s),
                                             hours(u"y"_s, u""_s), el(u"ДоляСтавки"_s, u"полставки"_s)))};
         },
         {u"Предупреждение. Пустой или неправильный 1-й параметр выслуги лет дополнительного стажа."_s,
          u"Предупреждение. Пустой или неправильный 2-й параметр выслуги лет дополнительного стажа."_s,
          u"Предупреждение. Пустой или неправильный 1-й параметр выслуги лет дополнительного стажа."_s,
          u"Предупреждение. Пустой или неправильный 2-й параметр выслуги лет дополнительного стажа."_s,
          u"Предупреждение. Пустой или неправильный 3-й параметр выслуги лет дополнительного стажа."_s},
         {{u"v_let"_s, u"ХИРУРГ"_s}}},
    };
    ivanov();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zap({u"szv6.dbf"_s}); // the person's first form, its one header row
        Szv6Document document;
        document.information = el(u"ТипСведений"_s, u"КОРРЕКТИРУЮЩАЯ"_s);
        // The change is applied after these settings, so the case about the corrected year can put
        // its own period in place of this one.
        document.corrected = reportingPeriod(u"КорректируемыйОтчетныйПериод"_s, u"2"_s, u"2010"_s);
        c.change(document);
        QStringList expected;
        for (const QString& warning : c.warnings)
            expected << at(1, warning);
        expected << loaded(u"СЗВ-6-1"_s);
        EXPECT_EQ(load({document}, ImportOption::Add), expected);
        // The table was emptied before the load, so this is the row of the current case.
        expectFields(rowsOf(u"szv6.dbf"_s).constLast(), c.header);
    }
}

} // namespace
} // namespace vorn::test::szv6_loader_test
