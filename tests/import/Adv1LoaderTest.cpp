/*
 * Loads questionnaire packets into a test base and checks what they leave in the log, on the
 * screen, in the person list, in the questionnaire table and in the number counter. A test builds
 * the XML of its documents, wraps it in an InventoryPacket, runs it through load with an import
 * option and compares the returned lines, then reads the rows back. The loads of one test share
 * its base, so rows and drawn numbers add up from case to case, and a repeated name is met as a
 * known person. The last tests go below the loader: to the address block, the person records, a
 * small loader that creates the persons its documents name, and the date and number conversions.
 */
#include "import/Adv1Loader.h"

#include "foundation/tables/Counter.h"
#include "platform/text/Dates.h"
#include "tests/import/ImportFixture.h"

#include <QScopeGuard>
#include <functional>

using namespace Qt::StringLiterals;

namespace vorn::test::adv1_loader_test {
namespace {

const QString kAdv1 = u"АНКЕТА_ЗЛ"_s;
// The log texts are kept without their prefix. A line is the document's place in the packet, a bar
// and the text, so the tests put 1| or 2| before these; an error that belongs to no document has
// nothing before the bar.
const QString kLoaded = u"Информация. Анкетные данные загружены."_s;
const QString kSkipped = u"Информация. Анкетные данные пропущены."_s;
const QString kFinished = u"Загрузка завершена!"_s;

// The smallest document of these tests: it has neither a registration address nor an identity
// document, so loading it gives a warning for each of the two. The fill date stands beside the
// personal data, not inside it.
QString questionnaire(const QString& family, const QString& more = {})
{
    return el(u"АнкетныеДанные"_s, el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, u"ИВАН"_s)
                                                  + el(u"Отчество"_s, u"ИВАНОВИЧ"_s))
                                       + el(u"Пол"_s, u"МУЖСКОЙ"_s) + el(u"ДатаРождения"_s, u"05.06.1970"_s) + more)
           + el(u"ДатаЗаполнения"_s, u"01.03.2011"_s);
}

// A questionnaire document by its elements, complete unless a test changes it: a value is
// the element's text (the content of a group for the address blocks and the special birth
// date); an element set to nothing is left out.
// A surname of its own for the n-th load of a test, so that each load adds a new person and no
// load meets the person of an earlier one.
QString surname(int n)
{
    // The number picks a capital letter counted from А: 0 gives ЕГОРОВА, 1 gives ЕГОРОВБ. The
    // capitals without Ё lie in one run of 32, so n may go from 0 to 31; 32 would already give a
    // small letter.
    return u"ЕГОРОВ"_s + QString(QChar(u'А' + n));
}

// Values are kept by element name, and the order of the set calls has no effect on the XML, which
// the conversion to QString lays out. That conversion is implicit, so a Questionnaire, or a chain
// of set calls on a temporary one, can stand directly in a packet's list of documents.
class Questionnaire {
public:
    // Loaded as it stands, this document gives no warning, so a test that changes one element sees
    // only the lines its change causes. The special birth date has no value here and is therefore
    // not written until a test sets it.
    Questionnaire()
    {
        const std::pair<QString, QString> values[] = {
            {u"Фамилия"_s, u"ЕГОРОВ"_s},
            {u"Имя"_s, u"ИВАН"_s},
            {u"Отчество"_s, u"ИВАНОВИЧ"_s},
            {u"Пол"_s, u"МУЖСКОЙ"_s},
            {u"ДатаРождения"_s, u"05.06.1970"_s},
            {u"ТипМестаРождения"_s, u"ОСОБОЕ"_s},
            {u"ГородРождения"_s, u"ГОРЬКИЙ"_s},
            {u"РайонРождения"_s, u"СОВЕТСКИЙ"_s},
            {u"РегионРождения"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s},
            {u"СтранаРождения"_s, u"СССР"_s},
            {u"Гражданство"_s, u"РОССИЯ"_s},
            {u"АдресРегистрации"_s,
             russianAddress(u"607650"_s, addressPlace(u"Регион"_s, u"НИЖЕГОРОДСКАЯ"_s, u"ОБЛ"_s)
                                      + addressPlace(u"Район"_s, u"КСТОВСКИЙ"_s, u"Р-Н"_s)
                                      + addressPlace(u"Город"_s, u"КСТОВО"_s, u"Г"_s)
                                      + addressPlace(u"НаселенныйПункт"_s, u"ЧЕРНЫШИХА"_s, u"Д"_s)
                                      + addressPlace(u"Улица"_s, u"ЛЕНИНА"_s, u"УЛ"_s) + addressNumber(u"Дом"_s, u"Д"_s, u"5"_s)
                                      + addressNumber(u"Корпус"_s, u"КОРП"_s, u"2"_s)
                                      + addressNumber(u"Квартира"_s, u"КВ"_s, u"17"_s))},
            {u"АдресФактический"_s,
             russianAddress(u"603001"_s, addressPlace(u"Регион"_s, u"НИЖЕГОРОДСКАЯ"_s, u"ОБЛ"_s)
                                      + addressPlace(u"Город"_s, u"НИЖНИЙ НОВГОРОД"_s, u"Г"_s)
                                      + addressPlace(u"Улица"_s, u"МИРА"_s, u"ПР-КТ"_s) + addressNumber(u"Дом"_s, u"Д."_s, u"12"_s)
                                      + addressNumber(u"Квартира"_s, u"КВ"_s, u"3"_s))},
            {u"Телефон"_s, u"22-33-44"_s},
            {u"ТипУдостоверяющего"_s, u"ПАСПОРТ РОССИИ"_s},
            {u"НаименованиеУдостоверяющего"_s, u"ПАСПОРТ ГРАЖДАНИНА"_s},
            {u"СерияРимскиеЦифры"_s, u"22"_s},
            {u"СерияРусскиеБуквы"_s, u"03"_s},
            {u"НомерУдостоверяющего"_s, u"123456"_s},
            {u"ДатаВыдачи"_s, u"15.07.2003"_s},
            {u"КемВыдан"_s, u"ОВД СОВЕТСКОГО Р-НА"_s},
            {u"ДатаЗаполнения"_s, u"01.03.2011"_s},
        };
        for (const auto& [element, value] : values)
            m_values.insert(element, value);
    }

    // The value goes between the tags as it is, which is what lets the address blocks be given as
    // markup; a plain text with an ampersand or an angle bracket would have to come escaped. An
    // element that the conversion to QString does not name is stored here but never written.
    Questionnaire& set(const QString& element, const std::optional<QString>& value)
    {
        m_values.insert(element, value);
        return *this;
    }
    // Dropping an element is not the same as setting it to an empty text: the first leaves it out
    // of the document, the second writes it with no content, and the loader may warn differently
    // for the two.
    Questionnaire& drop(const QString& element) { return set(element, std::nullopt); }

    // The groups for the name, the birthplace and the identity document are written even when
    // every element in them was dropped, so a test can take away their contents but not the
    // groups. The document kind stands beside the inner group, not in it.
    operator QString() const
    {
        const QString data =
            el(u"ФИО"_s, part(u"Фамилия"_s) + part(u"Имя"_s) + part(u"Отчество"_s)) + part(u"Пол"_s)
            + part(u"ДатаРождения"_s) + part(u"ДатаРожденияОсобая"_s)
            + el(u"МестоРождения"_s, part(u"ТипМестаРождения"_s) + part(u"ГородРождения"_s) + part(u"РайонРождения"_s)
                                         + part(u"РегионРождения"_s) + part(u"СтранаРождения"_s))
            + part(u"Гражданство"_s) + part(u"АдресРегистрации"_s) + part(u"АдресФактический"_s) + part(u"Телефон"_s);
        const QString document = el(u"Документ"_s, part(u"НаименованиеУдостоверяющего"_s)
                                                       + part(u"СерияРимскиеЦифры"_s) + part(u"СерияРусскиеБуквы"_s)
                                                       + part(u"НомерУдостоверяющего"_s) + part(u"ДатаВыдачи"_s)
                                                       + part(u"КемВыдан"_s));
        return el(u"АнкетныеДанные"_s, data)
               + el(u"УдостоверяющийДокумент"_s, part(u"ТипУдостоверяющего"_s) + document)
               + part(u"ДатаЗаполнения"_s);
    }

private:
    QString part(const QString& element) const
    {
        // A name never set yields an empty optional from the map, the same as a dropped one, so
        // both come out as no element at all. An empty string still counts as a value and gives an
        // empty element.
        const std::optional<QString> value = m_values.value(element);
        return value ? el(element, *value) : QString();
    }

    QMap<QString, std::optional<QString>> m_values;
};

// Field values a row must hold; the others are not looked at.
using Expected = QList<std::pair<QString, QString>>;

// Stored values are compared as text: a date reads 1970-06-05, a flag true or false, an unset
// number 0 and an unset date an empty string. A mismatch names its field and the loop goes on, so
// one run shows all wrong fields of the row.
void expectFields(const Record& row, const Expected& expected)
{
    for (const auto& [field, value] : expected)
        EXPECT_EQ(row.value(field), value) << field.toStdString();
}

class Adv1Loading : public LoaderFixture {
protected:
    // A person of the base before the run: the list row and the questionnaire, with the
    // fields no questionnaire of a packet carries.
    void existingPerson(qint64 num, const QString& family, bool withQuestionnaire = true) const
    {
        // First name and patronymic are those of the default Questionnaire, so the surname alone
        // decides whether a packet finds this person. Both flags are true, while a person created
        // by a load has them false, so a row written anew would show. No number is drawn from the
        // counter.
        base.fill(u"spisok.dbf"_s,
                  {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s, u"check"_s, u"uvol"_s},
                  {{num, num * 10, u"112-233-445 95"_s, family, u"ИВАН"_s, u"ИВАНОВИЧ"_s, true, true}});
        if (!withQuestionnaire)
            return;
        // The sex, document number, phone and fill date differ from the default Questionnaire, so
        // a test can tell a rewritten row from one left alone. The tax number, the department and
        // the post have no element in a packet and must outlive a replace.
        base.fill(u"anket.dbf"_s,
                  {u"num"_s, u"inn"_s, u"otdel"_s, u"dolgn"_s, u"pol"_s, u"r_country"_s, u"f_country"_s, u"nomer"_s,
                   u"telefon"_s, u"d_zapol"_s},
                  {{num, u"526000000001"_s, 3, 4, u"ЖЕНСКИЙ"_s, u"РОССИЯ"_s, u"КАЗАХСТАН"_s, u"999999"_s, u"11-11-11"_s,
                    QDate(2001, 1, 1)}});
    }
};

TEST_F(Adv1Loading, AddsANewPerson)
{
    // Replace on an empty base has nobody to replace, so the person is added just as under the
    // other options.
    const QStringList lines =
        load<Adv1Loader>(InventoryPacket(kAdv1, {questionnaire(u"ЕГОРОВ"_s)}), ImportOption::Replace);
    EXPECT_EQ(lines, QStringList({u"1|Предупреждение. Не найден Адрес регистрации."_s,
                                  u"1|Предупреждение. Не найден Тип удостоверения."_s,
                                  u"1|Информация. Анкетные данные загружены."_s}));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList{u"ЕГОРОВ"_s});
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"d_birth"_s), QStringList{u"1970-06-05"_s});
    EXPECT_EQ(screen.told, QStringList{u"Загрузка завершена!"_s});
}

// Every element of the questionnaire reaches its field: names cut to their widths, dates
// with a time part, both address blocks with the house rule and no country.
TEST_F(Adv1Loading, WritesEveryElementToItsField)
{
    // The three lengths lie above the field widths of 35, 30 and 35, so 40, 33 and 38 letters must
    // come back as 35, 30 and 35.
    const QString family(40, u'Ж');
    const QString name(33, u'И');
    const QString father(38, u'О');
    const QString packet = Questionnaire()
                               .set(u"Фамилия"_s, family)
                               .set(u"Имя"_s, name)
                               .set(u"Отчество"_s, father)
                               .set(u"ДатаРождения"_s, u"05.06.1970 00:00"_s)
                               .set(u"ДатаВыдачи"_s, u"15.07.2003 10:20:30"_s)
                               .set(u"ДатаЗаполнения"_s, u"01.03.2011 12:00"_s);
    // The loaded line stands alone: neither a cut name nor a time part behind a date is worth a
    // warning.
    EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {packet}), ImportOption::Replace),
              QStringList{u"1|"_s + kLoaded});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.logShown, 1);
    EXPECT_EQ(screen.told, QStringList{kFinished});

    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    // These stop the test, since the checks below index the first row of each list.
    ASSERT_EQ(list.size(), 1);
    ASSERT_EQ(questionnaires.size(), 1);
    // The counter holds the last number issued, so the new person's number equals it after the
    // load. A questionnaire packet carries no SNILS, and the field stays empty.
    expectFields(list[0], {{u"num"_s, counter()},
                           {u"family"_s, family.left(35)},
                           {u"name"_s, name.left(30)},
                           {u"father"_s, father.left(35)},
                           {u"snils"_s, u""_s},
                           {u"check"_s, u"false"_s},
                           {u"uvol"_s, u"false"_s}});
    // A place is stored as name and abbreviation, НИЖЕГОРОДСКАЯ and ОБЛ giving НИЖЕГОРОДСКАЯ ОБЛ.
    // A number is stored as abbreviation, point and number: Д and 5 give Д.5, and the actual
    // address, whose abbreviation is already Д. with its point, gives Д.12 and not Д..12. Parts
    // that the actual address lacks, such as the district, stay empty.
    expectFields(questionnaires[0], {{u"num"_s, counter()},
                                     {u"pol"_s, u"МУЖСКОЙ"_s},
                                     {u"osob_d_b"_s, u"false"_s},
                                     {u"d_b_d"_s, u"0"_s},
                                     {u"d_b_m"_s, u"0"_s},
                                     {u"d_b_y"_s, u"0"_s},
                                     {u"d_birth"_s, u"1970-06-05"_s},
                                     {u"tip_rogd"_s, u"ОСОБОЕ"_s},
                                     {u"punkt"_s, u"ГОРЬКИЙ"_s},
                                     {u"rayon"_s, u"СОВЕТСКИЙ"_s},
                                     {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s},
                                     {u"country"_s, u"СССР"_s},
                                     {u"grajdan"_s, u"РОССИЯ"_s},
                                     {u"r_index"_s, u"607650"_s},
                                     {u"r_country"_s, u""_s},
                                     {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s},
                                     {u"r_rayon"_s, u"КСТОВСКИЙ Р-Н"_s},
                                     {u"r_gorod"_s, u"КСТОВО Г"_s},
                                     {u"r_punkt"_s, u"ЧЕРНЫШИХА Д"_s},
                                     {u"r_street"_s, u"ЛЕНИНА УЛ"_s},
                                     {u"r_dom"_s, u"Д.5"_s},
                                     {u"r_korp"_s, u"КОРП.2"_s},
                                     {u"r_flat"_s, u"КВ.17"_s},
                                     {u"f_index"_s, u"603001"_s},
                                     {u"f_country"_s, u""_s},
                                     {u"f_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s},
                                     {u"f_rayon"_s, u""_s},
                                     {u"f_gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s},
                                     {u"f_punkt"_s, u""_s},
                                     {u"f_street"_s, u"МИРА ПР-КТ"_s},
                                     {u"f_dom"_s, u"Д.12"_s},
                                     {u"f_korp"_s, u""_s},
                                     {u"f_flat"_s, u"КВ.3"_s},
                                     {u"telefon"_s, u"22-33-44"_s},
                                     {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                                     {u"naimen_dok"_s, u"ПАСПОРТ ГРАЖДАНИНА"_s},
                                     {u"ser1"_s, u"22"_s},
                                     {u"ser2"_s, u"03"_s},
                                     {u"nomer"_s, u"123456"_s},
                                     {u"d_vid"_s, u"2003-07-15"_s},
                                     {u"kem_vid"_s, u"ОВД СОВЕТСКОГО Р-НА"_s},
                                     {u"d_zapol"_s, u"2011-03-01"_s},
                                     {u"inn"_s, u""_s},
                                     {u"otdel"_s, u"0"_s},
                                     {u"dolgn"_s, u"0"_s}});
}

// The warnings of a document come in reading order before its loaded line; a value not read
// is written empty, a missing document number as "0".
TEST_F(Adv1Loading, WarnsInReadingOrderAndWritesWhatWasNotReadEmpty)
{
    // The change is made to a complete document. The warnings are given without the document
    // number, which the loop adds, and the two Expected lists are for the list row and the
    // questionnaire row; an empty one checks nothing.
    struct Case {
        QString name;
        std::function<void(Questionnaire&)> change;
        QStringList warnings;
        Expected list;
        Expected fields;
    };
    // An absent element and an unusable one have texts of their own: a birth date left out is
    // reported as not found, 31.02.1970 as empty or wrong. The document kind is told apart in the
    // same way.
    const QString badBirth = u"Предупреждение. Пустая или неправильная Дата рождения."_s;
    const QString noAddress = u"Предупреждение. Не найден Адрес регистрации."_s;
    const QString emptyKind = u"Предупреждение. Не указан Тип удостоверения."_s;
    const QString badIssue = u"Предупреждение. Пустая или неправильная Дата удостоверения."_s;
    const QString badFilled = u"Предупреждение. Пустая или неправильная Дата заполнения."_s;
    const Case cases[] = {
        {u"no names"_s,
         [](Questionnaire& q) { q.drop(u"Фамилия"_s).drop(u"Имя"_s); },
         {u"Предупреждение. Не найдена Фамилия."_s, u"Предупреждение. Не найдено Имя."_s},
         {{u"family"_s, u""_s}, {u"name"_s, u""_s}, {u"father"_s, u"ИВАНОВИЧ"_s}},
         {}},
        {u"bad birth date"_s, [](Questionnaire& q) { q.set(u"ДатаРождения"_s, u"31.02.1970"_s); }, {badBirth}, {},
         {{u"d_birth"_s, u""_s}, {u"osob_d_b"_s, u"false"_s}}},
        {u"no birth date"_s, [](Questionnaire& q) { q.drop(u"ДатаРождения"_s); },
         {u"Предупреждение. Не найдена Дата рождения."_s}, {}, {{u"d_birth"_s, u""_s}, {u"osob_d_b"_s, u"false"_s}}},
        {u"no registration address"_s, [](Questionnaire& q) { q.drop(u"АдресРегистрации"_s); }, {noAddress}, {},
         {{u"r_index"_s, u""_s}, {u"r_region"_s, u""_s}, {u"r_dom"_s, u""_s}, {u"f_index"_s, u"603001"_s}}},
        {u"empty document kind"_s, [](Questionnaire& q) { q.set(u"ТипУдостоверяющего"_s, u""_s); }, {emptyKind}, {},
         {{u"tip_dok"_s, u""_s}}},
        {u"no document kind"_s, [](Questionnaire& q) { q.drop(u"ТипУдостоверяющего"_s); },
         {u"Предупреждение. Не найден Тип удостоверения."_s}, {}, {{u"tip_dok"_s, u""_s}}},
        {u"empty document number"_s, [](Questionnaire& q) { q.set(u"НомерУдостоверяющего"_s, u""_s); }, {}, {},
         {{u"nomer"_s, u"0"_s}}},
        {u"no document number"_s, [](Questionnaire& q) { q.drop(u"НомерУдостоверяющего"_s); }, {}, {},
         {{u"nomer"_s, u"0"_s}}},
        {u"bad issue date"_s, [](Questionnaire& q) { q.set(u"ДатаВыдачи"_s, u"32.07.2003"_s); }, {badIssue}, {},
         {{u"d_vid"_s, u""_s}}},
        {u"empty fill date"_s, [](Questionnaire& q) { q.set(u"ДатаЗаполнения"_s, u""_s); }, {}, {},
         {{u"d_zapol"_s, u""_s}}},
        {u"no fill date"_s, [](Questionnaire& q) { q.drop(u"ДатаЗаполнения"_s); }, {}, {}, {{u"d_zapol"_s, u""_s}}},
        {u"zero dates"_s,
         [](Questionnaire& q) {
             // The day 30.12.1899 stands for no date, with a time part or without: the fields come
             // out empty and, unlike a malformed date, it raises no warning.
             q.set(u"ДатаРождения"_s, u"30.12.1899"_s)
                 .set(u"ДатаВыдачи"_s, u"30.12.1899 00:00"_s)
                 .set(u"ДатаЗаполнения"_s, u"30.12.1899"_s);
         },
         {},
         {},
         {{u"d_birth"_s, u""_s}, {u"d_vid"_s, u""_s}, {u"d_zapol"_s, u""_s}}},
        {u"all at once"_s,
         [](Questionnaire& q) {
             // The changes are made roughly from the last element read to the first, while the
             // warnings are expected from the surname to the fill date: their order comes from the
             // reading, not from the test. The three dates fail for different reasons: the year
             // first, no date at all, and an hour of 25.
             q.set(u"ДатаЗаполнения"_s, u"2011-03-01"_s)
                 .set(u"ДатаВыдачи"_s, u"-"_s)
                 .set(u"ТипУдостоверяющего"_s, u""_s)
                 .drop(u"АдресРегистрации"_s)
                 .set(u"ДатаРождения"_s, u"05.06.1970 25:00"_s)
                 .drop(u"Имя"_s)
                 .drop(u"Фамилия"_s)
                 .set(u"Отчество"_s, u"ПЕТРОВИЧ"_s); // not the nameless person of the case before
         },
         {u"Предупреждение. Не найдена Фамилия."_s, u"Предупреждение. Не найдено Имя."_s, badBirth, noAddress,
          emptyKind, badIssue, badFilled},
         {},
         {{u"d_birth"_s, u""_s}, {u"d_vid"_s, u""_s}, {u"d_zapol"_s, u""_s}, {u"pol"_s, u"МУЖСКОЙ"_s}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Questionnaire document;
        // The surname is set before the change, so that a case may still drop it. Were a name used
        // twice, Add would find the earlier person and log one more line before the loaded one,
        // and the comparison would fail.
        document.set(u"Фамилия"_s, surname(n++));
        c.change(document);
        QStringList expected;
        for (const QString& warning : c.warnings)
            expected << u"1|"_s + warning;
        expected << u"1|"_s + kLoaded;
        // Added beside the persons of the cases before: each case's rows come last.
        EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {document}), ImportOption::Add), expected);
        expectFields(rowsOf(u"spisok.dbf"_s).constLast(), c.list);
        expectFields(rowsOf(u"anket.dbf"_s).constLast(), c.fields);
    }
}

// A special birth date is taken only without the plain one, or when the plain one is empty:
// its parts, 0 for one that is missing, and no plain date.
TEST_F(Adv1Loading, TakesTheSpecialBirthDateOnlyWithoutThePlainOne)
{
    // The plain date goes to the document as it is: nothing leaves the element out, an empty text
    // writes it empty.
    struct Case {
        QString name;
        std::optional<QString> plain;
        Expected fields;
    };
    // The special date in the documents below has a day and a month but no year, so the parts are
    // 15, 6 and 0.
    const Expected special = {{u"osob_d_b"_s, u"true"_s},
                              {u"d_b_d"_s, u"15"_s},
                              {u"d_b_m"_s, u"6"_s},
                              {u"d_b_y"_s, u"0"_s},
                              {u"d_birth"_s, u""_s}};
    const Case cases[] = {
        {u"special alone"_s, std::nullopt, special},
        {u"after an empty plain one"_s, u""_s, special},
        {u"both"_s,
         u"05.06.1970"_s,
         {{u"osob_d_b"_s, u"false"_s},
          {u"d_b_d"_s, u"0"_s},
          {u"d_b_m"_s, u"0"_s},
          {u"d_b_y"_s, u"0"_s},
          {u"d_birth"_s, u"1970-06-05"_s}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Questionnaire document;
        document.set(u"Фамилия"_s, surname(n++))
            .set(u"ДатаРожденияОсобая"_s, el(u"День"_s, u"15"_s) + el(u"Месяц"_s, u"6"_s))
            .set(u"ДатаРождения"_s, c.plain);
        EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {document}), ImportOption::Add),
                  QStringList{u"1|"_s + kLoaded});
        expectFields(rowsOf(u"anket.dbf"_s).constLast(), c.fields);
    }
}

// An empty date element, written either way or holding blanks alone, gives no date and is no
// fault: the date is stored empty without a warning.
TEST_F(Adv1Loading, TakesAnEmptyDateElementForADateNotGiven)
{
    // Each value must be the one the default Questionnaire writes, because the element is searched
    // for in the finished text by its tags and its value.
    const struct {
        QString element;
        QString value;
        QString field;
    } dates[] = {{u"ДатаРождения"_s, u"05.06.1970"_s, u"d_birth"_s},
                 {u"ДатаВыдачи"_s, u"15.07.2003"_s, u"d_vid"_s},
                 {u"ДатаЗаполнения"_s, u"01.03.2011"_s, u"d_zapol"_s}};
    int n = 0;
    for (const auto& date : dates) {
        // The three spellings are a pair of tags with nothing between them, a single closed tag,
        // and a pair around one blank. Both marks in the first and the third are filled by the one
        // arg call.
        for (const QString& empty : {u"<%1></%1>"_s, u"<%1/>"_s, u"<%1> </%1>"_s}) {
            const QString written = empty.arg(date.element);
            SCOPED_TRACE(written.toStdString());
            // The document is turned into text here, since set can only write an element the way
            // el does and could not give the closed tag.
            QString document = Questionnaire().set(u"Фамилия"_s, surname(n++));
            // Makes sure that the replacement below changes one place and no other; if the default
            // date were altered, replace would do nothing and the case would load a full date.
            ASSERT_EQ(document.count(el(date.element, date.value)), 1);
            document.replace(el(date.element, date.value), written);
            EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {document}), ImportOption::Add),
                      QStringList{u"1|"_s + kLoaded});
            const Record stored = rowsOf(u"anket.dbf"_s).constLast();
            EXPECT_EQ(stored.value(date.field), QString());
            // An empty birth date with no special one beside it must not turn the special date on.
            EXPECT_EQ(stored.value(u"osob_d_b"_s), u"false"_s);
        }
    }
}

// Add puts a second person of the same name beside the first, with a number of its own.
TEST_F(Adv1Loading, AddPutsASecondPersonBesideTheFirst)
{
    existingPerson(7, u"ЕГОРОВ"_s);
    // The note that the person was already there comes before the loaded line, and both carry the
    // number of the same document.
    EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {Questionnaire()}), ImportOption::Add),
              QStringList({u"1|"_s + kAddedAgain, u"1|"_s + kLoaded}));
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(list.size(), 2);
    ASSERT_EQ(questionnaires.size(), 2);
    EXPECT_EQ(list[1].value(u"family"_s), u"ЕГОРОВ"_s);
    // Person 7 was put into the base without drawing a number, so the new number must take account
    // of the rows in the table: 7 is in use, 8 comes next.
    EXPECT_EQ(list[1].value(u"num"_s), u"8"_s) << "past the highest number in use";
    EXPECT_NE(list[1].value(u"num"_s), list[0].value(u"num"_s));
    EXPECT_EQ(questionnaires[1].value(u"num"_s), list[1].value(u"num"_s));
    EXPECT_EQ(questionnaires[1].value(u"telefon"_s), u"22-33-44"_s);
    EXPECT_EQ(questionnaires[0].value(u"telefon"_s), u"11-11-11"_s);
}

// Replace rewrites the person in place: the questionnaire's fields, the countries emptied and
// "0" for a missing document number; what no questionnaire carries stays, and no number is
// drawn.
TEST_F(Adv1Loading, ReplaceRewritesThePersonInPlace)
{
    // The surname matches the default Questionnaire, so the load below finds person 7 by name.
    existingPerson(7, u"ЕГОРОВ"_s);
    const QString before = counter();
    const Record list = rowsOf(u"spisok.dbf"_s).constFirst();

    EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {Questionnaire().drop(u"НомерУдостоверяющего"_s)}),
                               ImportOption::Replace),
              QStringList{u"1|"_s + kLoaded});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(counter(), before);
    // The whole list row is compared, so its SNILS, its personnel number 70 and both true flags
    // must have stayed.
    EXPECT_EQ(rowsOf(u"spisok.dbf"_s), QList<Record>{list});
    const QList<Record> after = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(after.size(), 1);
    // The old number 999999 becomes 0, because the packet has none; it is not kept. The tax
    // number, 3 and 4 are the values existingPerson wrote, and the remaining fields come from the
    // packet.
    expectFields(after[0], {{u"num"_s, u"7"_s},
                            {u"pol"_s, u"МУЖСКОЙ"_s},
                            {u"r_country"_s, u""_s},
                            {u"f_country"_s, u""_s},
                            {u"nomer"_s, u"0"_s},
                            {u"telefon"_s, u"22-33-44"_s},
                            {u"d_zapol"_s, u"2011-03-01"_s},
                            {u"r_dom"_s, u"Д.5"_s},
                            {u"d_birth"_s, u"1970-06-05"_s},
                            {u"inn"_s, u"526000000001"_s},
                            {u"otdel"_s, u"3"_s},
                            {u"dolgn"_s, u"4"_s}});
}

// Skip leaves a person of the base untouched, while a person not yet there is still created.
TEST_F(Adv1Loading, SkipLeavesTheFoundPersonAndStillCreatesANewOne)
{
    existingPerson(7, u"ЕГОРОВ"_s);
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    // The first document names person 7 and the second somebody new, so one run takes both ways.
    const InventoryPacket packet(kAdv1, {Questionnaire(), Questionnaire().set(u"Фамилия"_s, u"ПЕТРОВ"_s)});
    EXPECT_EQ(load<Adv1Loader>(packet, ImportOption::Skip),
              QStringList({u"1|"_s + kSkipped, u"2|"_s + kLoaded}));
    // The screen is told how many documents were loaded so far, not which one: the skipped first
    // is not counted, so loading the second reports 1.
    EXPECT_EQ(screen.loaded, QList<int>{1});
    const QList<Record> listAfter = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnairesAfter = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(listAfter.size(), 2);
    ASSERT_EQ(questionnairesAfter.size(), 2);
    // Whole records are compared, so a change to any field of the found person would show, even
    // one the questionnaire does not carry.
    EXPECT_EQ(listAfter[0], list[0]);
    EXPECT_EQ(questionnairesAfter[0], questionnaires[0]);
    EXPECT_EQ(listAfter[1].value(u"family"_s), u"ПЕТРОВ"_s);
    EXPECT_EQ(questionnairesAfter[1].value(u"num"_s), listAfter[1].value(u"num"_s));
}

// Two questionnaires of one packet for a new person under replace: the first creates the
// person, the second rewrites it.
TEST_F(Adv1Loading, ASecondQuestionnaireOfThePacketRewritesThePersonTheFirstCreated)
{
    const QString before = counter();
    // The two documents differ only in the phone. The search for the second must therefore see the
    // rows the first wrote during the same run, or the person would be created twice.
    const InventoryPacket packet(kAdv1, {Questionnaire(), Questionnaire().set(u"Телефон"_s, u"99-99-99"_s)});
    EXPECT_EQ(load<Adv1Loader>(packet, ImportOption::Replace),
              QStringList({u"1|"_s + kLoaded, u"2|"_s + kLoaded}));
    EXPECT_EQ(screen.loaded, QList<int>({1, 2}));
    // One number for two documents: the rewriting one draws none. The single rows below hold that
    // number and the second phone.
    EXPECT_EQ(counter(), QString::number(before.toLongLong() + 1));
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"num"_s), QStringList{counter()});
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"num"_s), QStringList{counter()});
    EXPECT_EQ(base.column(u"anket.dbf"_s, u"telefon"_s), QStringList{u"99-99-99"_s});
}

// Each document starts from nothing: what the one before held does not reach the next.
TEST_F(Adv1Loading, ReadsEachDocumentFromNothing)
{
    // Here the special date is complete, 15, 6 and 1950. If any of it stayed in memory, the second
    // document, which has a plain date only, would be stored with the special flag or its parts.
    const QString special = el(u"День"_s, u"15"_s) + el(u"Месяц"_s, u"6"_s) + el(u"Год"_s, u"1950"_s);
    // The dropped elements are all present in the first document, so a value carried over would
    // appear in a field expected empty: the phone as 22-33-44, the actual address index as 603001.
    const QString second = Questionnaire()
                               .set(u"Фамилия"_s, u"ПЕТРОВ"_s)
                               .drop(u"Отчество"_s)
                               .drop(u"Телефон"_s)
                               .drop(u"ДатаВыдачи"_s)
                               .drop(u"АдресФактический"_s)
                               .drop(u"ДатаЗаполнения"_s);
    const QString first = Questionnaire().set(u"ДатаРожденияОсобая"_s, special).drop(u"ДатаРождения"_s);
    EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {first, second}), ImportOption::Add),
              QStringList({u"1|"_s + kLoaded, u"2|"_s + kLoaded}));
    // The second document is added last, so the last row of each table is its own.
    expectFields(rowsOf(u"spisok.dbf"_s).constLast(), {{u"family"_s, u"ПЕТРОВ"_s}, {u"father"_s, u""_s}});
    expectFields(rowsOf(u"anket.dbf"_s).constLast(), {{u"osob_d_b"_s, u"false"_s},
                                                     {u"d_b_d"_s, u"0"_s},
                                                     {u"d_b_m"_s, u"0"_s},
                                                     {u"d_b_y"_s, u"0"_s},
                                                     {u"d_birth"_s, u"1970-06-05"_s},
                                                     {u"telefon"_s, u""_s},
                                                     {u"d_vid"_s, u""_s},
                                                     {u"f_index"_s, u""_s},
                                                     {u"f_street"_s, u""_s},
                                                     {u"d_zapol"_s, u""_s}});
}

// Replace for a person listed without a questionnaire appends one with the person's number
// and changes no other person's.
TEST_F(Adv1Loading, ReplaceGivesAListedPersonWithoutQuestionnaireOne)
{
    // Person 8 goes in first and has the only questionnaire of the base. A loader that wrote to
    // the current row without finding number 7 would overwrite that one.
    existingPerson(8, u"ПЕТРОВ"_s);
    existingPerson(7, u"ЕГОРОВ"_s, false);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    const QString before = counter();
    EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {Questionnaire()}), ImportOption::Replace),
              QStringList{u"1|"_s + kLoaded});
    EXPECT_EQ(counter(), before);
    // The list keeps its rows and their order, 8 before 7; only the questionnaire table grows.
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"num"_s), QStringList({u"8"_s, u"7"_s}));
    const QList<Record> after = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0], questionnaires[0]);
    expectFields(after[1], {{u"num"_s, u"7"_s}, {u"telefon"_s, u"22-33-44"_s}, {u"nomer"_s, u"123456"_s}});
}

// A surname over its field's width is cut when read, so that the next run finds its person.
TEST_F(Adv1Loading, ASurnameOverItsWidthFindsItsPersonAgain)
{
    // The surname has 41 characters and is stored as the first 35, up to the В of the last part. A
    // search with the uncut name would miss the stored one, and the second run would add another
    // person.
    const QString family = u"ЗАДНЕПРОВСКИЙ-КОНСТАНТИНОПОЛЬСКИЙ-ВЕЛИКИЙ"_s;
    // Guards the premise: with a surname that fits its field the test would pass without proving
    // anything.
    ASSERT_GT(family.size(), 35);
    const InventoryPacket packet(kAdv1, {Questionnaire().set(u"Фамилия"_s, family)});
    load<Adv1Loader>(packet, ImportOption::Replace);
    const QString drawn = counter();
    EXPECT_EQ(load<Adv1Loader>(packet, ImportOption::Replace), QStringList{u"1|"_s + kLoaded});
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList{family.left(35)});
    // The second run drew no number, so it rewrote the person of the first.
    EXPECT_EQ(counter(), drawn);
}

// The frame's ways out: the log lines, what was written, no number for a document not
// written, the end message only after the last document, and the tables closed every time.
TEST_F(Adv1Loading, EndsTheRunItsWaysAndClosesTheTables)
{
    // The persons are the rows a case adds, not the rows in the base, which keeps what the cases
    // before have written. An empty told list means that the end message must not appear.
    struct Case {
        QString name;
        InventoryPacket packet;
        QStringList lines;
        int persons;
        QStringList told;
    };
    // The plain birth date is dropped because the special one would otherwise not be read. A day
    // that is no number ends the run, whereas a bad plain date only gives a warning.
    const QString secondBadDay =
        Questionnaire().set(u"Фамилия"_s, u"ПЕТРОВ"_s).drop(u"ДатаРождения"_s).set(u"ДатаРожденияОсобая"_s,
                                                                                 el(u"День"_s, u"1-е"_s));
    // The third argument of the packet is the number of documents it announces. Zero and -2 both
    // finish at once with nothing read, though a document is there; abc stops the run with an
    // error. With 3 announced and 2 present the two are kept, and the error for the third has no
    // number before its bar.
    const Case cases[] = {
        {u"none announced"_s, InventoryPacket(kAdv1, {Questionnaire()}, u"0"_s), {}, 0, {kFinished}},
        {u"fewer than none announced"_s, InventoryPacket(kAdv1, {Questionnaire()}, u"-2"_s), {}, 0, {kFinished}},
        {u"count no number"_s,
         InventoryPacket(kAdv1, {Questionnaire()}, u"abc"_s),
         {u"|Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s},
         0,
         {}},
        {u"3 announced, 2 present"_s,
         InventoryPacket(kAdv1, {Questionnaire(), Questionnaire().set(u"Фамилия"_s, u"ПЕТРОВ"_s)}, u"3"_s),
         {u"1|"_s + kLoaded, u"2|"_s + kLoaded,
          u"|Ошибка. Не найден тэг для 3 анкетных данных. Обработка прекращена."_s},
         2,
         {}},
        {u"document in lower case"_s,
         InventoryPacket(kAdv1, {Questionnaire()}, {}, kAdv1.toLower()),
         {u"|Ошибка. Не найден тэг для 1 анкетных данных. Обработка прекращена."_s},
         0,
         {}},
        {u"bad day in document 2"_s,
         InventoryPacket(kAdv1, {Questionnaire().set(u"Фамилия"_s, u"СИДОРОВ"_s), secondBadDay}),
         {u"1|"_s + kLoaded, u"2|Ошибка. Пустое или неправильное значение День. Обработка прекращена."_s},
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Taken before each load, since the cases share one base and only the growth can be
        // checked.
        const qsizetype persons = rowsOf(u"spisok.dbf"_s).size();
        const qint64 drawn = counter().toLongLong();
        EXPECT_EQ(load<Adv1Loader>(c.packet, ImportOption::Add), c.lines);
        EXPECT_EQ(screen.logShown, 1);
        EXPECT_EQ(screen.told, c.told);
        EXPECT_EQ(rowsOf(u"spisok.dbf"_s).size(), persons + c.persons);
        EXPECT_EQ(rowsOf(u"anket.dbf"_s).size(), persons + c.persons);
        // A document that failed must not have used up a number: in the last case two documents
        // are read, but the counter moves by one.
        EXPECT_EQ(counter().toLongLong(), drawn + c.persons);
        expectTablesClosed();
    }
    // The last case stopped at its ПЕТРОВ before writing, so the one in the list comes from the
    // case with 3 announced, and no surname stands twice.
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList({u"ЕГОРОВ"_s, u"ПЕТРОВ"_s, u"СИДОРОВ"_s}));
}

// A table the run cannot open is logged as an error and reaches the window; the tables the
// run had opened are closed.
TEST_F(Adv1Loading, ATableErrorIsLoggedAndTheTablesClosed)
{
    {
        // Holding the table exclusively makes the loader's own opening fail. The block ends before
        // the checks, because rowsOf has to open the same table and would be refused as well.
        DbfTable held;
        held.open(base.databasePath(), u"anket.dbf"_s, DbfTable::Access::Exclusive);
        EXPECT_THROW(load<Adv1Loader>(InventoryPacket(kAdv1, {Questionnaire()}), ImportOption::Add), DbfError);
    }
    // The load threw and returned no lines, so they are taken from the log itself.
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    // Only the start is compared, as the rest is the table error's own message. The bar comes
    // first because no document had been reached.
    EXPECT_TRUE(lines[0].startsWith(u"|Ошибка. "_s)) << lines[0].toStdString();
    EXPECT_EQ(screen.logShown, 1);
    EXPECT_EQ(screen.told, QStringList());
    EXPECT_TRUE(rowsOf(u"spisok.dbf"_s).isEmpty());
    expectTablesClosed();
}

// Element names inside a document are found in any letter case.
TEST_F(Adv1Loading, FindsTheElementsOfADocumentInAnyCase)
{
    // Besides the mixed case this document is flatter than the usual one: the document kind stands
    // outside its group and the address has no РоссийскийАдрес level. Both are still read, and the
    // loaded line has no warning before it.
    const QString document =
        el(u"анкетныеданные"_s,
           el(u"фио"_s, el(u"фАМИЛИЯ"_s, u"ЕГОРОВ"_s) + el(u"ИМЯ"_s, u"ИВАН"_s) + el(u"отчество"_s, u"ИВАНОВИЧ"_s))
               + el(u"ДАТАРОЖДЕНИЯ"_s, u"05.06.1970"_s)
               + el(u"адресрегистрации"_s, el(u"индекс"_s, u"603000"_s) + addressNumber(u"ДОМ"_s, u"Д"_s, u"5"_s)))
        + el(u"типудостоверяющего"_s, u"ПАСПОРТ РОССИИ"_s) + el(u"датазаполнения"_s, u"01.03.2011"_s);
    EXPECT_EQ(load<Adv1Loader>(InventoryPacket(kAdv1, {document}), ImportOption::Replace),
              QStringList{u"1|"_s + kLoaded});
    expectFields(rowsOf(u"spisok.dbf"_s).constFirst(),
                 {{u"family"_s, u"ЕГОРОВ"_s}, {u"name"_s, u"ИВАН"_s}, {u"father"_s, u"ИВАНОВИЧ"_s}});
    expectFields(rowsOf(u"anket.dbf"_s).constFirst(), {{u"d_birth"_s, u"1970-06-05"_s},
                                                      {u"r_index"_s, u"603000"_s},
                                                      {u"r_dom"_s, u"Д.5"_s},
                                                      {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                                                      {u"d_zapol"_s, u"2011-03-01"_s}});
}

// Uses EXPECT and returns the outcome, because the ASSERT macros need a function returning void;
// the caller stops its test by asserting the result. The text is encoded in UTF-8 to agree with
// the declaration put before it.
bool parse(XmlDocument& document, const QString& text)
{
    const XmlStatus status =
        document.loadBytes((u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + text).toUtf8(), u"address.xml"_s);
    EXPECT_TRUE(status) << status.error.toStdString();
    return bool(status);
}

// The address block of the imports: a point after the abbreviation only when it lacks one,
// a place as name and abbreviation; the prints keep their own rule.
TEST(ImportAddress, AddsThePointOnlyWhereItIsMissing)
{
    // One part is filled in each block and the other expected value left empty, so a case also
    // checks that a house does not show up as a street.
    struct Case {
        QString block;
        QString dom;
        QString street;
    };
    const QString street = addressPlace(u"Улица"_s, u"ЛЕНИНА"_s, u"УЛ"_s);
    // The point belongs to the abbreviation: a number alone stays 12, an abbreviation holding one
    // blank counts as none and gives 7, and an abbreviation without a number still gets its point.
    // For a street, a missing or empty abbreviation must leave no blank behind ЛЕНИНА.
    const Case cases[] = {
        {addressNumber(u"Дом"_s, u"Д"_s, u"5"_s), u"Д.5"_s, {}},
        {addressNumber(u"Дом"_s, u"Д."_s, u"5"_s), u"Д.5"_s, {}},
        {el(u"Дом"_s, el(u"Номер"_s, u"12"_s)), u"12"_s, {}},
        {addressNumber(u"Дом"_s, u" "_s, u"7"_s), u"7"_s, {}},
        {el(u"Дом"_s, el(u"Сокращение"_s, u"Д"_s)), u"Д."_s, {}},
        {street, {}, u"ЛЕНИНА УЛ"_s},
        {el(u"Улица"_s, el(u"ГеографическоеНазвание"_s, u"ЛЕНИНА"_s)), {}, u"ЛЕНИНА"_s},
        {addressPlace(u"Улица"_s, u"ЛЕНИНА"_s, u""_s), {}, u"ЛЕНИНА"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.toStdString());
        XmlDocument document;
        ASSERT_TRUE(parse(document, el(u"АдресРегистрации"_s, el(u"РоссийскийАдрес"_s, c.block))));
        const PrintAddress address = readImportAddress(document.root());
        EXPECT_EQ(address.dom, c.dom);
        EXPECT_EQ(address.street, c.street);
    }
    // The print reader adds its point without looking, so Д. and 5 give two points. Having the
    // import and the prints share one reader would break one of the two expectations.
    XmlDocument document;
    ASSERT_TRUE(parse(document, el(u"Адрес"_s, addressNumber(u"Дом"_s, u"Д."_s, u"5"_s))));
    EXPECT_EQ(readPrintAddress(document.root()).dom, u"Д..5"_s);
}

// The person records: found by SNILS, appended with the next number of the counter.
TEST_F(Adv1Loading, PersonRecordsFindBySnilsAndNumberFromTheCounter)
{
    existingPerson(7, u"ЕГОРОВ"_s);
    {
        // Puts the counter at 41, well past person 7, so that the next number can only be 42. The
        // table may have no row yet, in which case one is appended. The block closes it before the
        // counter is used.
        DbfTable numbers;
        numbers.open(base.databasePath(), u"num.dbf"_s);
        numbers.first();
        if (numbers.eof())
            numbers.append();
        else
            numbers.edit();
        numbers.setValue(u"num"_s, 41);
        numbers.post();
    }
    DbfTable list;
    DbfTable questionnaires;
    const Counter numbers(base.databasePath());
    // The lambda holds the counter by reference, so the counter has to live as long as persons are
    // appended. The test opens neither table itself but does close both before reading the rows
    // back.
    PersonRecords persons(list, questionnaires, base.databasePath(), [&] { return numbers.next(u"num"_s); });
    EXPECT_EQ(persons.findBySnils(u"112-233-445 95"_s), 7);
    // A SNILS with another last digit is a miss, not a near match.
    EXPECT_EQ(persons.findBySnils(u"112-233-445 96"_s), std::nullopt);
    EXPECT_EQ(persons.findByName({u"ЕГОРОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s}), 7);
    // ИВАНОВ is the beginning of the stored ИВАНОВИЧ, so this shows that whole names are compared
    // and not their first letters.
    EXPECT_EQ(persons.findByName({u"ЕГОРОВ"_s, u"ИВАН"_s, u"ИВАНОВ"_s}), std::nullopt);

    const PersonRow row{{u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s}, u"112-233-446 96"_s, {{u"pol"_s, u"МУЖСКОЙ"_s}}, {}};
    EXPECT_EQ(persons.append(row), 42);
    list.close();
    questionnaires.close();
    EXPECT_EQ(counter(), u"42"_s);
    expectFields(rowsOf(u"spisok.dbf"_s).constLast(), {{u"num"_s, u"42"_s},
                                                       {u"snils"_s, u"112-233-446 96"_s},
                                                       {u"family"_s, u"ПЕТРОВ"_s},
                                                       {u"check"_s, u"false"_s},
                                                       {u"uvol"_s, u"false"_s}});
    expectFields(rowsOf(u"anket.dbf"_s).constLast(), {{u"num"_s, u"42"_s}, {u"pol"_s, u"МУЖСКОЙ"_s}});
}

// A loader whose documents name a person by SNILS, created when the base lacks it; the
// documents themselves are kept nowhere.
class PersonNamingLoader final : public DocumentLoader {
public:
    explicit PersonNamingLoader(const ImportRun& run)
        : DocumentLoader(run, u" сведений. Обработка прекращена."_s)
    {
    }

private:
    // The records are made only when the frame opens its tables; findExisting uses them without a
    // check and so relies on this having run.
    void openTables() override { m_persons.emplace(personRecords()); }
    void read(const XmlNode& document) override
    {
        // Starts from an empty row, so that nothing of the document before can remain where this
        // one lacks an element.
        m_person = {};
        readText(document, u"Фамилия", m_person.name.family, 35);
        readText(document, u"Имя", m_person.name.name, 30);
        readText(document, u"Отчество", m_person.name.father, 35);
        // The SNILS of a person row is optional, so the text is read into a plain string and then
        // assigned. From here on it holds a value, perhaps an empty one, which findExisting needs
        // to read it. The 14 characters are those of 112-233-446 96 with its dashes and blank.
        QString snils;
        readText(document, u"СтраховойНомер", snils, 14);
        m_person.snils = snils;
        QString index;
        readText(document, u"Индекс", index, 6);
        m_person.questionnaire = {{u"r_index"_s, index}};
    }
    // Creating the person happens during the search, as a side effect. The answer is false even
    // when the person was found, because it speaks of the document, which is stored nowhere; the
    // frame then takes every document for a new one and logs the loaded line.
    bool findExisting() override
    {
        if (!m_persons->findBySnils(*m_person.snils))
            createPerson(*m_persons, m_person);
        return false;
    }
    void writeNew() override {}
    void writeOver() override {}
    QString loadedLine() const override { return u"Информация. Сведения загружены."_s; }
    QString skippedLine() const override { return u"Информация. Сведения пропущены."_s; }

    std::optional<PersonRecords> m_persons;
    PersonRow m_person;
};

// A person the documents name but the base lacks is created once, with the warning, a
// standard birthplace and today as the fill date; the next document finds it.
TEST_F(Adv1Loading, CreatesAMissingPersonOnceForTheFrame)
{
    setTodayForTests(QDate(2011, 3, 15));
    // Puts the clock back however the test ends, including the early return of a failed ASSERT, so
    // that later tests do not run on this day.
    const auto clock = qScopeGuard([] { setTodayForTests({}); });
    const QString document = el(u"ФИО"_s, el(u"Фамилия"_s, u"ПЕТРОВ"_s) + el(u"Имя"_s, u"ПЁТР"_s)
                                              + el(u"Отчество"_s, u"ПЕТРОВИЧ"_s))
                             + el(u"СтраховойНомер"_s, u"112-233-446 96"_s) + el(u"Индекс"_s, u"603000"_s);
    const QString before = counter();
    // The same document twice: the first time the warning to complete the questionnaire comes
    // before the loaded line, the second time the person is found by SNILS and there is no
    // warning.
    EXPECT_EQ(load<PersonNamingLoader>(InventoryPacket(u"СЗВ"_s, {document, document}), ImportOption::Replace),
              QStringList({u"1|Предупреждение. Дозаполните анкетные данные для ПЕТРОВ ПЁТР ПЕТРОВИЧ"_s,
                           u"1|Информация. Сведения загружены."_s, u"2|Информация. Сведения загружены."_s}));
    EXPECT_EQ(counter(), QString::number(before.toLongLong() + 1));
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    ASSERT_EQ(list.size(), 1);
    expectFields(list[0], {{u"num"_s, counter()},
                           {u"snils"_s, u"112-233-446 96"_s},
                           {u"family"_s, u"ПЕТРОВ"_s},
                           {u"name"_s, u"ПЁТР"_s},
                           {u"father"_s, u"ПЕТРОВИЧ"_s},
                           {u"check"_s, u"false"_s},
                           {u"uvol"_s, u"false"_s}});
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(questionnaires.size(), 1);
    // Only what the document gave and the two standard values are filled in; sex and birth date
    // stay empty, which is what the warning asks somebody to complete.
    expectFields(questionnaires[0], {{u"num"_s, counter()},
                                     {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                                     {u"r_index"_s, u"603000"_s},
                                     {u"d_zapol"_s, u"2011-03-15"_s},
                                     {u"pol"_s, u""_s},
                                     {u"d_birth"_s, u""_s}});
}

TEST(ImportConversions, DatesWithAndWithoutATimePart)
{
    // The same text goes through both modes. A date alone passes in either; a time part passes
    // only where it is allowed, and then it is checked, so an hour of 25 spoils the date instead
    // of being cut off.
    struct Case {
        QString text;
        std::optional<QDate> withTime;
        std::optional<QDate> dateOnly;
    };
    const QDate date(1970, 6, 5);
    const Case cases[] = {
        {u"05.06.1970"_s, date, date},
        {u"05.06.1970 10:20"_s, date, std::nullopt},
        {u"05.06.1970 10:20:30"_s, date, std::nullopt},
        {u"05.06.1970 25:00"_s, std::nullopt, std::nullopt},
        {u"31.02.1970"_s, std::nullopt, std::nullopt},
        {u"1970-06-05"_s, std::nullopt, std::nullopt},
        {u""_s, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(importDate(c.text, DateText::WithTime), c.withTime);
        EXPECT_EQ(importDate(c.text, DateText::DateOnly), c.dateOnly);
    }
}

TEST(ImportConversions, LenientNumbers)
{
    struct Case {
        QString text;
        std::optional<double> value;
    };
    // A comma serves as the decimal mark, and a blank may stand before the number but not after
    // it. The text counts as a whole or not at all: 12.5abc is refused, not read as 12.5.
    // Hexadecimal, inf and nan, which C's strtod would accept, are refused too.
    const Case cases[] = {
        {u"12,5"_s, 12.5},     {u" 7"_s, 7.0},           {u"-1e2"_s, -100.0},      {u"+3.25"_s, 3.25},
        {u""_s, std::nullopt}, {u" "_s, std::nullopt},   {u"1 2"_s, std::nullopt}, {u"0x10"_s, std::nullopt},
        {u"inf"_s, std::nullopt}, {u"nan"_s, std::nullopt}, {u"12.5abc"_s, std::nullopt}, {u"7 "_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Comparing doubles exactly is right here, because each expected value, such as 12.5 or
        // 3.25, has an exact binary form.
        EXPECT_EQ(lenientNumber(c.text), c.value);
    }
}

} // namespace
} // namespace vorn::test::adv1_loader_test
