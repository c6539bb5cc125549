#include "import/Adv23Loader.h"
#include "import/Adv8Loader.h"
#include "import/Dsv1Loader.h"

#include "platform/text/Dates.h"
#include "tests/import/ImportFixture.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace vorn::test::application_loaders_test {
namespace {

const QString kAdv2 = u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ"_s;
const QString kAdv3 = u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s;
const QString kAdv8 = u"СВЕДЕНИЯ_О_СМЕРТИ"_s;
const QString kDsv1 = u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s;

const QString kAdv2Loaded = u"Информация. Заявление об обмене страхового свидетельства загружено."_s;
const QString kAdv2Skipped = u"Информация. Заявление об обмене страхового свидетельства пропущено."_s;
const QString kAdv2Missing = u"Ошибка. Нет анкетных данных для загружаемой АДВ-2."_s;
const QString kAdv3Loaded = u"Информация. Заявление о выдаче дубликата страхового свидетельства загружено."_s;
const QString kAdv3Skipped = u"Информация. Заявление о выдаче дубликата страхового свидетельства пропущено."_s;
const QString kAdv3Missing = u"Ошибка. Нет анкетных данных для загружаемой АДВ-3."_s;
const QString kAdv8Loaded = u"Информация. Сведения о смерти загружены."_s;
const QString kAdv8Skipped = u"Информация. Сведения о смерти пропущены."_s;
const QString kDsv1Loaded = u"Информация. Заявление ДСВ-1 загружено."_s;
const QString kDsv1Skipped = u"Информация. Заявление ДСВ-1 пропущено."_s;
const QString kFinished = u"Загрузка завершена!"_s;

const QString kBadBirth = u"Предупреждение. Пустая или неправильная Дата рождения."_s;
const QString kBadFilled = u"Предупреждение. Пустая или неправильная Дата заполнения."_s;

// The two twins as loaders of one argument, as the fixture runs them.
template <Adv23Loader::Kind kind>
class Adv23As {
public:
    explicit Adv23As(const ImportRun& run)
        : m_loader(run, kind)
    {
    }
    void run() { m_loader.run(); }

private:
    Adv23Loader m_loader;
};
using Adv2Loader = Adv23As<Adv23Loader::Kind::Adv2>;
using Adv3Loader = Adv23As<Adv23Loader::Kind::Adv3>;

QString fio(const QString& family, const QString& name, const QString& father)
{
    return el(u"Фамилия"_s, family) + el(u"Имя"_s, name) + el(u"Отчество"_s, father);
}

// The registration address of the examples: every part, a house whose abbreviation has its
// point already, a building without abbreviation.
const QString kRegistration =
    russianAddress(u"607650"_s, addressPlace(u"Регион"_s, u"НИЖЕГОРОДСКАЯ"_s, u"ОБЛ"_s) + addressPlace(u"Район"_s, u"КСТОВСКИЙ"_s, u"Р-Н"_s)
                             + addressPlace(u"Город"_s, u"КСТОВО"_s, u"Г"_s)
                             + addressPlace(u"НаселенныйПункт"_s, u"ЧЕРНЫШИХА"_s, u"Д"_s)
                             + addressPlace(u"Улица"_s, u"ЛЕНИНА"_s, u"УЛ"_s) + addressNumber(u"Дом"_s, u"Д."_s, u"5"_s)
                             + el(u"Корпус"_s, el(u"Номер"_s, u"2"_s)) + addressNumber(u"Квартира"_s, u"КВ"_s, u"17"_s));
const QString kActual =
    russianAddress(u"603001"_s, addressPlace(u"Город"_s, u"НИЖНИЙ НОВГОРОД"_s, u"Г"_s) + addressPlace(u"Улица"_s, u"МИРА"_s, u"ПР-КТ"_s)
                             + addressNumber(u"Дом"_s, u"Д"_s, u"12"_s) + addressNumber(u"Квартира"_s, u"КВ"_s, u"3"_s));

// Field values a row must hold; the others are not looked at.
using Expected = QList<std::pair<QString, QString>>;

const Expected kRegistrationFields = {
    {u"r_index"_s, u"607650"_s},     {u"r_country"_s, u""_s},           {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s},
    {u"r_rayon"_s, u"КСТОВСКИЙ Р-Н"_s}, {u"r_gorod"_s, u"КСТОВО Г"_s},     {u"r_punkt"_s, u"ЧЕРНЫШИХА Д"_s},
    {u"r_street"_s, u"ЛЕНИНА УЛ"_s},  {u"r_dom"_s, u"Д.5"_s},            {u"r_korp"_s, u"2"_s},
    {u"r_flat"_s, u"КВ.17"_s}};
const Expected kActualFields = {
    {u"f_index"_s, u"603001"_s}, {u"f_country"_s, u""_s},    {u"f_region"_s, u""_s},
    {u"f_rayon"_s, u""_s},       {u"f_gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s}, {u"f_punkt"_s, u""_s},
    {u"f_street"_s, u"МИРА ПР-КТ"_s}, {u"f_dom"_s, u"Д.12"_s},  {u"f_korp"_s, u""_s},
    {u"f_flat"_s, u"КВ.3"_s}};

void expectFields(const Record& row, const Expected& expected)
{
    for (const auto& [field, value] : expected)
        EXPECT_EQ(row.value(field), value) << field.toStdString();
}

QStringList linesOf(int position, const QStringList& texts)
{
    QStringList lines;
    for (const QString& text : texts)
        lines << QString::number(position) + u'|' + text;
    return lines;
}

// A document by its elements, each value the element's text (a group's content for the
// groups); an element set to nothing is left out. The layout places them as the fund's
// packets do.
class Document {
public:
    using Layout = std::function<QString(const Document&)>;

    Document(Layout layout, std::initializer_list<std::pair<QString, QString>> values)
        : m_layout(std::move(layout))
    {
        for (const auto& [element, value] : values)
            m_values.insert(element, value);
    }

    Document& set(const QString& element, const std::optional<QString>& value)
    {
        m_values.insert(element, value);
        return *this;
    }
    Document& drop(const QString& element) { return set(element, std::nullopt); }

    bool has(const QString& element) const { return m_values.value(element).has_value(); }
    QString part(const QString& element) const
    {
        const std::optional<QString> value = m_values.value(element);
        return value ? el(element, *value) : QString();
    }
    QString parts(const QStringList& elements) const
    {
        QString text;
        for (const QString& element : elements)
            text += part(element);
        return text;
    }

    operator QString() const { return m_layout(*this); }

private:
    Layout m_layout;
    QMap<QString, std::optional<QString>> m_values;
};

const QStringList kBirthplace = {u"ТипМестаРождения"_s, u"ГородРождения"_s, u"РайонРождения"_s, u"РегионРождения"_s,
                                 u"СтранаРождения"_s};

QString identityDocument(const Document& d)
{
    return el(u"УдостоверяющийДокумент"_s,
              d.part(u"ТипУдостоверяющего"_s)
                  + el(u"Документ"_s, d.parts({u"НаименованиеУдостоверяющего"_s, u"СерияРимскиеЦифры"_s,
                                               u"СерияРусскиеБуквы"_s, u"НомерУдостоверяющего"_s, u"ДатаВыдачи"_s,
                                               u"КемВыдан"_s})));
}

// An ADV-2 or ADV-3 application of ЕГОРОВ ИВАН ИВАНОВИЧ, who becomes СМИРНОВ; the changed
// data are those below the pseudo-element "ИзменившиесяДанные" (dropped: no block at all).
Document application()
{
    const auto layout = [](const Document& d) {
        const QString changed = el(u"ФИО"_s, d.parts({u"Фамилия"_s, u"Имя"_s, u"Отчество"_s})) + d.part(u"Пол"_s)
                                + d.parts({u"ДатаРождения"_s, u"ДатаРожденияОсобая"_s})
                                + el(u"МестоРождения"_s, d.parts(kBirthplace))
                                + d.parts({u"Гражданство"_s, u"АдресРегистрации"_s, u"АдресФактический"_s,
                                           u"Телефон"_s});
        return d.parts({u"СтраховойНомер"_s, u"ФИОизСтрахового"_s})
               + (d.has(u"ИзменившиесяДанные"_s) ? el(u"ИзменившиесяДанные"_s, changed) : QString())
               + d.parts({u"ПризнакОтменыОтчества"_s, u"ПризнакОтменыМестаРождения"_s}) + identityDocument(d)
               + d.part(u"ДатаЗаполнения"_s);
    };
    return Document(layout, {{u"СтраховойНомер"_s, u"112-233-445 95"_s},
                             {u"ФИОизСтрахового"_s, fio(u"ЕГОРОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s)},
                             {u"ИзменившиесяДанные"_s, u""_s},
                             {u"Фамилия"_s, u"СМИРНОВ"_s},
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
                             {u"АдресРегистрации"_s, kRegistration},
                             {u"АдресФактический"_s, kActual},
                             {u"Телефон"_s, u"22-33-44"_s},
                             {u"ТипУдостоверяющего"_s, u"ПАСПОРТ РОССИИ"_s},
                             {u"НаименованиеУдостоверяющего"_s, u"ПАСПОРТ РОССИИ"_s},
                             {u"СерияРимскиеЦифры"_s, u"22"_s},
                             {u"СерияРусскиеБуквы"_s, u"03"_s},
                             {u"НомерУдостоверяющего"_s, u"123456"_s},
                             {u"ДатаВыдачи"_s, u"15.07.2003"_s},
                             {u"КемВыдан"_s, u"ОВД СОВЕТСКОГО Р-НА"_s},
                             {u"ДатаЗаполнения"_s, u"02.03.2011"_s}});
}

// An ADV-8 record of ПЕТРОВ ПЁТР ПЕТРОВИЧ.
Document death()
{
    const auto layout = [](const Document& d) {
        return el(u"ОрганЗАГС"_s, el(u"НаименованиеОрганизации"_s, u"ООО ВОЛГА"_s))
               + el(u"ФИО"_s, d.parts({u"Фамилия"_s, u"Имя"_s, u"Отчество"_s})) + d.part(u"Пол"_s)
               + el(u"МестоРождения"_s, d.parts(kBirthplace))
               + d.parts({u"ДатаРождения"_s, u"ДатаРожденияОсобая"_s, u"ДатаСмерти"_s, u"НомерЗаписиАкта"_s,
                          u"ДатаЗаписиАкта"_s})
               + identityDocument(d)
               + d.parts({u"ПоследнееМестоЖительства"_s, u"СтраховойНомер"_s, u"ДатаЗаполнения"_s});
    };
    return Document(layout, {{u"Фамилия"_s, u"ПЕТРОВ"_s},
                             {u"Имя"_s, u"ПЁТР"_s},
                             {u"Отчество"_s, u"ПЕТРОВИЧ"_s},
                             {u"Пол"_s, u"МУЖСКОЙ"_s},
                             {u"ДатаРождения"_s, u"03.02.1940"_s},
                             {u"ТипМестаРождения"_s, u"СТАНДАРТНОЕ"_s},
                             {u"ГородРождения"_s, u"АРЗАМАС"_s},
                             {u"РайонРождения"_s, u"АРЗАМАССКИЙ"_s},
                             {u"РегионРождения"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s},
                             {u"СтранаРождения"_s, u"СССР"_s},
                             {u"ДатаСмерти"_s, u"20.01.2011"_s},
                             {u"НомерЗаписиАкта"_s, u"1234"_s},
                             {u"ДатаЗаписиАкта"_s, u"22.01.2011"_s},
                             {u"ТипУдостоверяющего"_s, u"ПАСПОРТ РОССИИ"_s},
                             {u"НаименованиеУдостоверяющего"_s, u"ПАСПОРТ РОССИИ"_s},
                             {u"СерияРимскиеЦифры"_s, u"22"_s},
                             {u"СерияРусскиеБуквы"_s, u"04"_s},
                             {u"НомерУдостоверяющего"_s, u"654321"_s},
                             {u"ДатаВыдачи"_s, u"10.10.2002"_s},
                             {u"КемВыдан"_s, u"ОВД АРЗАМАСА"_s},
                             {u"ПоследнееМестоЖительства"_s, kRegistration},
                             {u"СтраховойНомер"_s, u"112-233-446 96"_s},
                             {u"ДатаЗаполнения"_s, u"03.03.2011"_s}});
}

// A DSV-1 application of ЕГОРОВ ИВАН ИВАНОВИЧ.
Document voluntary()
{
    const auto layout = [](const Document& d) {
        return d.part(u"НаименованиеТерриториальногоОрганаПФР"_s)
               + el(u"ФИО"_s, d.parts({u"Фамилия"_s, u"Имя"_s, u"Отчество"_s}))
               + d.parts({u"СтраховойНомер"_s, u"АдресМестаЖительства"_s, u"ДатаЗаполнения"_s, u"Удостоверитель"_s});
    };
    return Document(layout, {{u"НаименованиеТерриториальногоОрганаПФР"_s, u"УПФР В КСТОВСКОМ Р-НЕ"_s},
                             {u"Фамилия"_s, u"ЕГОРОВ"_s},
                             {u"Имя"_s, u"ИВАН"_s},
                             {u"Отчество"_s, u"ИВАНОВИЧ"_s},
                             {u"СтраховойНомер"_s, u"112-233-445 95"_s},
                             {u"АдресМестаЖительства"_s, kRegistration},
                             {u"ДатаЗаполнения"_s, u"04.03.2011"_s},
                             {u"Удостоверитель"_s, u"ИВАНОВА И.И."_s}});
}

class ApplicationLoading : public LoaderFixture {
protected:
    // Counters apart from each other and from the numbers of the examples.
    void SetUp() override
    {
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_adv2"_s, u"num_adv3"_s, u"num_adv8"_s, u"num_dsv1"_s},
                  {{200, 40, 50, 60, 70}});
    }
    void TearDown() override { setTodayForTests({}); }

    // ЕГОРОВ ИВАН ИВАНОВИЧ, person 7, in the list and with a questionnaire.
    void existingPerson(qint64 num = 7, const QString& family = u"ЕГОРОВ"_s) const
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s, u"check"_s},
                  {{num, u"112-233-445 95"_s, family, u"ИВАН"_s, u"ИВАНОВИЧ"_s, false}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"r_street"_s}, {{num, u"МУЖСКОЙ"_s, u"ЗАРЕЧНАЯ УЛ"_s}});
    }

    void empty(const QString& table) const
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        t.zap();
    }

    Record counters() const { return rowsOf(u"num.dbf"_s).value(0); }
    // The counters as they were with one of them raised.
    static Record raised(Record counters, const QString& field, qint64 by = 1)
    {
        counters[field] = QString::number(counters.value(field).toLongLong() + by);
        return counters;
    }
    // The whole base of the person documents, to see that a run left it as it was.
    QList<QList<Record>> snapshot() const
    {
        QList<QList<Record>> tables;
        for (const QString& table : {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s, u"adv2.dbf"_s, u"adv3.dbf"_s,
                                     u"adv8.dbf"_s, u"dsv1.dbf"_s})
            tables << rowsOf(table);
        return tables;
    }
};

// ---- ADV-2 and ADV-3 -----------------------------------------------------------------------

// Every element of an application reaches its field of the person's new application: the
// changed name and data, both addresses with the house rule and no country, dates with a time
// part, texts cut to their widths; the number is the next of num_adv2 alone.
TEST_F(ApplicationLoading, Adv2WritesEveryElementToItsField)
{
    existingPerson();
    const Record before = counters();
    const QString family(40, u'С');
    const QString citizenship(45, u'Г');
    const QString telephone(25, u'1');
    const QString document = application()
                                 .set(u"Фамилия"_s, family)
                                 .set(u"ДатаРождения"_s, u"05.06.1970 00:00"_s)
                                 .set(u"Гражданство"_s, citizenship)
                                 .set(u"Телефон"_s, telephone)
                                 .set(u"ПризнакОтменыОтчества"_s, u"ОТМЕНЕНО"_s)
                                 .set(u"ПризнакОтменыМестаРождения"_s, u"ОТМЕНЕНО"_s)
                                 .set(u"ДатаЗаполнения"_s, u"02.03.2011 12:30:00"_s);
    EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {document}), ImportOption::Add),
              QStringList{u"1|"_s + kAdv2Loaded});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.logShown, 1);
    EXPECT_EQ(screen.told, QStringList{kFinished});
    expectTablesClosed();
    EXPECT_TRUE(tableFree(base.databasePath(), u"adv2.dbf"_s));

    const Record after = raised(before, u"num_adv2"_s);
    EXPECT_EQ(counters(), after);
    const QList<Record> rows = rowsOf(u"adv2.dbf"_s);
    ASSERT_EQ(rows.size(), 1);
    expectFields(rows[0], Expected{{u"num"_s, u"7"_s},
                                   {u"num_doc"_s, after.value(u"num_adv2"_s)},
                                   {u"check"_s, u"false"_s},
                                   {u"family"_s, family.left(35)},
                                   {u"name"_s, u"ИВАН"_s},
                                   {u"father"_s, u"ИВАНОВИЧ"_s},
                                   {u"pol"_s, u"МУЖСКОЙ"_s},
                                   {u"d_birth"_s, u"1970-06-05"_s},
                                   {u"osob_d_b"_s, u"false"_s},
                                   {u"d_b_d"_s, u"0"_s},
                                   {u"d_b_m"_s, u"0"_s},
                                   {u"d_b_y"_s, u"0"_s},
                                   {u"tip_rogd"_s, u"ОСОБОЕ"_s},
                                   {u"punkt"_s, u"ГОРЬКИЙ"_s},
                                   {u"rayon"_s, u"СОВЕТСКИЙ"_s},
                                   {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s},
                                   {u"country"_s, u"СССР"_s},
                                   {u"grajdan"_s, citizenship.left(40)},
                                   {u"telefon"_s, telephone.left(20)},
                                   {u"d_zapol"_s, u"2011-03-02"_s},
                                   {u"otm_otch"_s, u"ОТМЕНЕНО"_s},
                                   {u"otm_mest"_s, u"ОТМЕНЕНО"_s}}
                                  + kRegistrationFields + kActualFields);
    // The person's own rows are not the application's business.
    EXPECT_EQ(rowsOf(u"spisok.dbf"_s).value(0).value(u"family"_s), u"ЕГОРОВ"_s);
    EXPECT_TRUE(rowsOf(u"adv3.dbf"_s).isEmpty());
}

// An application already in the base, the same person with the same new name: add puts a
// second one beside it with the next number and says so, replace rewrites it keeping its
// number, person and mark, skip leaves it.
TEST_F(ApplicationLoading, Adv2AppliesTheOptionToTheApplicationFound)
{
    struct Case {
        ImportOption option;
        QString line;
        int rows;
        Expected last;
        bool drawn;
    };
    const Case cases[] = {
        {ImportOption::Add, kAdv2Loaded, 2, {{u"telefon"_s, u"22-33-44"_s}, {u"check"_s, u"false"_s}}, true},
        {ImportOption::Replace,
         kAdv2Loaded,
         1,
         {{u"num_doc"_s, u"3"_s}, {u"num"_s, u"7"_s}, {u"check"_s, u"true"_s}, {u"telefon"_s, u"22-33-44"_s},
          {u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_zapol"_s, u"2011-03-02"_s}, {u"r_dom"_s, u"Д.5"_s}},
         false},
        {ImportOption::Skip,
         kAdv2Skipped,
         1,
         {{u"num_doc"_s, u"3"_s}, {u"check"_s, u"true"_s}, {u"telefon"_s, u"99-99-99"_s}, {u"pol"_s, u""_s}},
         false},
    };
    existingPerson();
    // Another person's application of the same new name is never the one found.
    existingPerson(8, u"ЕГОРОВА"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        empty(u"adv2.dbf"_s);
        base.fill(u"adv2.dbf"_s,
                  {u"num"_s, u"num_doc"_s, u"family"_s, u"name"_s, u"father"_s, u"telefon"_s, u"check"_s},
                  {{8, 2, u"СМИРНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"88-88-88"_s, false},
                   {7, 3, u"СМИРНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"99-99-99"_s, true}});
        const QList<Record> stored = rowsOf(u"adv2.dbf"_s);
        const Record before = counters();

        QStringList log{u"1|"_s + c.line};
        if (c.option == ImportOption::Add)
            log.prepend(u"1|"_s + kAddedAgain);
        EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {application()}), c.option), log);
        const Record after = c.drawn ? raised(before, u"num_adv2"_s) : before;
        EXPECT_EQ(counters(), after);
        const QList<Record> rows = rowsOf(u"adv2.dbf"_s);
        ASSERT_EQ(rows.size(), c.rows + 1);
        EXPECT_EQ(rows[0], stored[0]);
        expectFields(rows.constLast(), c.last);
        if (c.drawn) {
            EXPECT_EQ(rows[1], stored[1]);
            expectFields(rows[2], {{u"num"_s, u"7"_s}, {u"num_doc"_s, after.value(u"num_adv2"_s)}});
        }
    }
}

// Two applications of one packet for the same person and new name: add stores both with
// consecutive numbers and says that the second met the first, replace lets the second rewrite
// the first.
TEST_F(ApplicationLoading, Adv2SecondApplicationOfAPacketAddsOrRewrites)
{
    existingPerson();
    const InventoryPacket packet(kAdv2, {application(), application().set(u"Телефон"_s, u"55-55-55"_s)});
    const Record before = counters();
    EXPECT_EQ(load<Adv2Loader>(packet, ImportOption::Add),
              QStringList({u"1|"_s + kAdv2Loaded, u"2|"_s + kAddedAgain, u"2|"_s + kAdv2Loaded}));
    EXPECT_EQ(screen.loaded, QList<int>({1, 2}));
    EXPECT_EQ(counters(), raised(before, u"num_adv2"_s, 2));
    const QList<Record> added = rowsOf(u"adv2.dbf"_s);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[1].value(u"num_doc"_s).toLongLong(), added[0].value(u"num_doc"_s).toLongLong() + 1);
    EXPECT_EQ(added[1].value(u"telefon"_s), u"55-55-55"_s);

    empty(u"adv2.dbf"_s);
    const Record middle = counters();
    EXPECT_EQ(load<Adv2Loader>(packet, ImportOption::Replace),
              QStringList({u"1|"_s + kAdv2Loaded, u"2|"_s + kAdv2Loaded}));
    EXPECT_EQ(counters(), raised(middle, u"num_adv2"_s));
    const QList<Record> replaced = rowsOf(u"adv2.dbf"_s);
    ASSERT_EQ(replaced.size(), 1);
    expectFields(replaced[0], {{u"num_doc"_s, raised(middle, u"num_adv2"_s).value(u"num_adv2"_s)},
                               {u"telefon"_s, u"55-55-55"_s}});
}

// A person whose name in the certificate the base does not hold: the twin's error line, then
// its skipped line, whatever the option; nothing is written, no number drawn, and the next
// document still loads.
TEST_F(ApplicationLoading, TwinsReportAPersonNotInTheBase)
{
    struct Case {
        QString name;
        std::function<QStringList(const InventoryPacket&, ImportOption)> load;
        QString type;
        QString missing;
        QString skipped;
        QString loaded;
        QString table;
    };
    const Case cases[] = {
        {u"ADV-2"_s, [this](const InventoryPacket& p, ImportOption o) { return load<Adv2Loader>(p, o); },
         kAdv2, kAdv2Missing, kAdv2Skipped, kAdv2Loaded, u"adv2.dbf"_s},
        {u"ADV-3"_s, [this](const InventoryPacket& p, ImportOption o) { return load<Adv3Loader>(p, o); },
         kAdv3, kAdv3Missing, kAdv3Skipped, kAdv3Loaded, u"adv3.dbf"_s},
    };
    existingPerson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        for (const ImportOption option : {ImportOption::Add, ImportOption::Replace, ImportOption::Skip}) {
            const QList<QList<Record>> before = snapshot();
            // The stored name differs by one letter from the certificate's, and the number is
            // another person's.
            const QString stranger = application()
                                         .set(u"ФИОизСтрахового"_s, fio(u"ЕГОРОВА"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s))
                                         .set(u"СтраховойНомер"_s, u"999-999-999 01"_s);
            EXPECT_EQ(c.load(InventoryPacket(c.type, {stranger}), option),
                      QStringList({u"1|"_s + c.missing, u"1|"_s + c.skipped}));
            EXPECT_EQ(screen.loaded, QList<int>());
            EXPECT_EQ(screen.told, QStringList{kFinished});
            EXPECT_EQ(snapshot(), before);
        }
        // The error line follows the document's warnings; the run goes on.
        const QString warned = application()
                                   .set(u"ФИОизСтрахового"_s, fio(u"ЕГОРОВ"_s, u"ИВАН"_s, u""_s))
                                   .set(u"СтраховойНомер"_s, u"999-999-999 01"_s)
                                   .set(u"ДатаРождения"_s, u"31.02.1970"_s)
                                   .set(u"ДатаЗаполнения"_s, u"2011-03-02"_s);
        EXPECT_EQ(c.load(InventoryPacket(c.type, {warned, application()}), ImportOption::Add),
                  QStringList({u"1|"_s + kBadBirth, u"1|"_s + kBadFilled, u"1|"_s + c.missing, u"1|"_s + c.skipped,
                               u"2|"_s + c.loaded}));
        EXPECT_EQ(rowsOf(c.table).size(), 1);
    }
}

// The duplicate goes into adv3.dbf with a number of num_Adv3; adv2.dbf and num_adv2 stay.
TEST_F(ApplicationLoading, Adv3RaisesItsOwnCounterOnly)
{
    existingPerson();
    const Record before = counters();
    const QList<Record> exchanges = rowsOf(u"adv2.dbf"_s);
    const InventoryPacket packet(kAdv3, {application().set(u"Телефон"_s, u"77-77-77"_s)});
    EXPECT_EQ(load<Adv3Loader>(packet, ImportOption::Add), QStringList{u"1|"_s + kAdv3Loaded});
    const Record after = raised(before, u"num_adv3"_s);
    EXPECT_EQ(counters(), after);
    EXPECT_EQ(rowsOf(u"adv2.dbf"_s), exchanges);
    const QList<Record> rows = rowsOf(u"adv3.dbf"_s);
    ASSERT_EQ(rows.size(), 1);
    expectFields(rows[0], Expected{{u"num"_s, u"7"_s},
                                   {u"num_doc"_s, after.value(u"num_adv3"_s)},
                                   {u"family"_s, u"СМИРНОВ"_s},
                                   {u"telefon"_s, u"77-77-77"_s},
                                   {u"d_zapol"_s, u"2011-03-02"_s}}
                                  + kRegistrationFields);

    EXPECT_EQ(load<Adv3Loader>(packet, ImportOption::Skip), QStringList{u"1|"_s + kAdv3Skipped});
    EXPECT_EQ(load<Adv3Loader>(packet, ImportOption::Replace), QStringList{u"1|"_s + kAdv3Loaded});
    EXPECT_EQ(counters(), after);
    EXPECT_EQ(rowsOf(u"adv3.dbf"_s), rows);
}

// The application key holds 15 characters of each part of the new name: a surname that
// differs after them finds the stored application, one that differs within them does not.
TEST_F(ApplicationLoading, Adv2LongNewSurnameIsFoundByItsFirst15Characters)
{
    existingPerson();
    const QString stored = u"ВОСКРЕСЕНСКИЙ-ПРЕОБРАЖЕНСКИЙ"_s;
    EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {application().set(u"Фамилия"_s, stored)}), ImportOption::Add),
              QStringList{u"1|"_s + kAdv2Loaded});
    const Record before = counters();
    const QString numDoc = rowsOf(u"adv2.dbf"_s).value(0).value(u"num_doc"_s);

    const QString sameStart = u"ВОСКРЕСЕНСКИЙ-ПЕТРОВ"_s;
    EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {application().set(u"Фамилия"_s, sameStart)}),
                               ImportOption::Replace),
              QStringList{u"1|"_s + kAdv2Loaded});
    EXPECT_EQ(counters(), before);
    QList<Record> rows = rowsOf(u"adv2.dbf"_s);
    ASSERT_EQ(rows.size(), 1);
    expectFields(rows[0], {{u"num_doc"_s, numDoc}, {u"family"_s, sameStart}});

    EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {application().set(u"Фамилия"_s, u"ВОСКРЕСЕНСКАЯ-ПЕТРОВА"_s)}),
                               ImportOption::Replace),
              QStringList{u"1|"_s + kAdv2Loaded});
    EXPECT_EQ(counters(), raised(before, u"num_adv2"_s));
    rows = rowsOf(u"adv2.dbf"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"family"_s), sameStart);
}

// A document without its changed data: the error line, and the application of the found
// person is still written, its changed data and fill date empty, its cancel marks kept; a
// second one finds it by the empty name.
TEST_F(ApplicationLoading, Adv2WithoutChangedDataIsWrittenEmpty)
{
    existingPerson();
    const Record before = counters();
    const QString document = application()
                                 .drop(u"ИзменившиесяДанные"_s)
                                 .set(u"ПризнакОтменыОтчества"_s, u"ОТМЕНЕНО"_s)
                                 .set(u"ДатаЗаполнения"_s, u"не дата"_s);
    const QStringList lines = {u"1|Ошибка. Не найден тэг <ИзменившиесяДанные>."_s, u"1|"_s + kAdv2Loaded};
    EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {document}), ImportOption::Add), lines);
    const Record after = raised(before, u"num_adv2"_s);
    EXPECT_EQ(counters(), after);
    QList<Record> rows = rowsOf(u"adv2.dbf"_s);
    ASSERT_EQ(rows.size(), 1);
    Expected blank = {{u"num"_s, u"7"_s}, {u"num_doc"_s, after.value(u"num_adv2"_s)}, {u"otm_otch"_s, u"ОТМЕНЕНО"_s},
                      {u"otm_mest"_s, u""_s}, {u"osob_d_b"_s, u"false"_s}, {u"d_b_y"_s, u"0"_s}};
    for (const QString& field : {u"family"_s, u"name"_s, u"father"_s, u"pol"_s, u"d_birth"_s, u"tip_rogd"_s, u"punkt"_s,
                                 u"rayon"_s, u"region"_s, u"country"_s, u"grajdan"_s, u"telefon"_s, u"d_zapol"_s,
                                 u"r_index"_s, u"r_region"_s, u"r_street"_s, u"r_dom"_s, u"f_index"_s, u"f_gorod"_s,
                                 u"f_flat"_s})
        blank.append({field, u""_s});
    expectFields(rows[0], blank);

    EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {document}), ImportOption::Replace), lines);
    EXPECT_EQ(counters(), after);
    EXPECT_EQ(rowsOf(u"adv2.dbf"_s), rows);
}

// A special birth date among the changed data: its parts, 0 for a part that is missing, and
// no plain date; the plain date wins when both are there.
TEST_F(ApplicationLoading, Adv2TakesTheSpecialBirthDateOnlyWithoutThePlainOne)
{
    existingPerson();
    const QString special = el(u"День"_s, u"0"_s) + el(u"Год"_s, u"1962"_s);
    const QString specialAlone = application().drop(u"ДатаРождения"_s).set(u"ДатаРожденияОсобая"_s, special);
    const QString both = application().set(u"Фамилия"_s, u"ПЕТРОВ"_s).set(u"ДатаРожденияОсобая"_s, special);
    EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {specialAlone, both}), ImportOption::Add),
              QStringList({u"1|"_s + kAdv2Loaded, u"2|"_s + kAdv2Loaded}));
    const QList<Record> rows = rowsOf(u"adv2.dbf"_s);
    ASSERT_EQ(rows.size(), 2);
    expectFields(rows[0], {{u"osob_d_b"_s, u"true"_s},
                           {u"d_b_d"_s, u"0"_s},
                           {u"d_b_m"_s, u"0"_s},
                           {u"d_b_y"_s, u"1962"_s},
                           {u"d_birth"_s, u""_s}});
    expectFields(rows[1], {{u"osob_d_b"_s, u"false"_s}, {u"d_b_y"_s, u"0"_s}, {u"d_birth"_s, u"1970-06-05"_s}});
}

// ---- the stop on a special date that is no whole number --------------------------------------

// День, Месяц or Год that is no whole number ends the run with the frame's error line: the
// documents before stay written, nothing of that document is, no number is drawn for it and
// the end message is not shown.
TEST_F(ApplicationLoading, BadSpecialDateStopsTheRun)
{
    struct Loader {
        QString name;
        std::function<QStringList(const InventoryPacket&)> load;
        QString type;
        Document document;
        QString loaded;
        QString table;
        QString counter;
    };
    const auto adv2 = [this](const InventoryPacket& p) { return load<Adv2Loader>(p, ImportOption::Add); };
    const auto adv3 = [this](const InventoryPacket& p) { return load<Adv3Loader>(p, ImportOption::Add); };
    const auto adv8 = [this](const InventoryPacket& p) { return load<Adv8Loader>(p, ImportOption::Add); };
    const Loader loaders[] = {
        {u"ADV-2"_s, adv2, kAdv2, application(), kAdv2Loaded, u"adv2.dbf"_s, u"num_adv2"_s},
        {u"ADV-3"_s, adv3, kAdv3, application(), kAdv3Loaded, u"adv3.dbf"_s, u"num_adv3"_s},
        {u"ADV-8"_s, adv8, kAdv8, death(), kAdv8Loaded, u"adv8.dbf"_s, u"num_adv8"_s},
    };
    const struct {
        QString element;
        QString special;
    } values[] = {
        {u"День"_s, el(u"День"_s, u"1a"_s) + el(u"Месяц"_s, u"5"_s) + el(u"Год"_s, u"1950"_s)},
        {u"День"_s, el(u"День"_s, u""_s)},
        {u"Месяц"_s, el(u"День"_s, u"1"_s) + el(u"Месяц"_s, u"май"_s)},
        {u"Год"_s, el(u"Год"_s, u"1950.5"_s)},
    };
    existingPerson();
    for (const Loader& loader : loaders) {
        for (const auto& value : values) {
            SCOPED_TRACE((loader.name + u' ' + value.special).toStdString());
            empty(loader.table); // the first document meets no earlier one
            const QList<Record> stored = rowsOf(loader.table);
            const Record before = counters();
            Document bad = loader.document;
            bad.drop(u"ДатаРождения"_s).set(u"ДатаРожденияОсобая"_s, value.special);
            EXPECT_EQ(loader.load(InventoryPacket(loader.type, {loader.document, bad, loader.document})),
                      QStringList({u"1|"_s + loader.loaded,
                                   u"2|Ошибка. Пустое или неправильное значение "_s + value.element
                                       + u". Обработка прекращена."_s}));
            EXPECT_EQ(screen.told, QStringList());
            EXPECT_EQ(screen.logShown, 1);
            EXPECT_EQ(counters(), raised(before, loader.counter));
            EXPECT_EQ(rowsOf(loader.table).size(), stored.size() + 1);
            EXPECT_TRUE(tableFree(base.databasePath(), loader.table));
        }
    }
}

// A packet that announces more documents than it holds ends at the first missing one with
// the tail of the person documents, in every loader of these forms.
TEST_F(ApplicationLoading, MissingDocumentEndsTheRunWithTheTail)
{
    existingPerson();
    const QString stop = u"|Ошибка. Не найден тэг для 2 анкетных данных. Обработка прекращена."_s;
    EXPECT_EQ(load<Adv2Loader>(InventoryPacket(kAdv2, {application()}, u"2"_s), ImportOption::Add),
              QStringList({u"1|"_s + kAdv2Loaded, stop}));
    EXPECT_EQ(load<Adv3Loader>(InventoryPacket(kAdv3, {application()}, u"2"_s), ImportOption::Add),
              QStringList({u"1|"_s + kAdv3Loaded, stop}));
    EXPECT_EQ(load<Adv8Loader>(InventoryPacket(kAdv8, {death()}, u"2"_s), ImportOption::Add),
              QStringList({u"1|"_s + kAdv8Loaded, stop}));
    EXPECT_EQ(load<Dsv1Loader>(InventoryPacket(kDsv1, {voluntary()}, u"2"_s), ImportOption::Add),
              QStringList({u"1|"_s + kDsv1Loaded, stop}));
    EXPECT_EQ(screen.told, QStringList());
    // A document of the sister type is no document of this one.
    EXPECT_EQ(load<Adv3Loader>(InventoryPacket(kAdv3, {application()}, {}, kAdv2), ImportOption::Add),
              QStringList{u"|Ошибка. Не найден тэг для 1 анкетных данных. Обработка прекращена."_s});
}

// ---- ADV-8 ---------------------------------------------------------------------------------

// Every element of a death record reaches its field: the person's copy with its address,
// dates with a time part, texts cut to their widths; the number is the next of num_adv8.
TEST_F(ApplicationLoading, Adv8WritesEveryElementToItsField)
{
    const Record before = counters();
    const QString family(40, u'П');
    const QString issuer(90, u'К');
    const QString document = death()
                                 .set(u"Фамилия"_s, family)
                                 .set(u"ДатаСмерти"_s, u"20.01.2011 23:59"_s)
                                 .set(u"НомерЗаписиАкта"_s, QString(45, u'7'))
                                 .set(u"НомерУдостоверяющего"_s, u"1234567890"_s)
                                 .set(u"КемВыдан"_s, issuer);
    EXPECT_EQ(load<Adv8Loader>(InventoryPacket(kAdv8, {document}), ImportOption::Add),
              QStringList{u"1|"_s + kAdv8Loaded});
    EXPECT_EQ(screen.told, QStringList{kFinished});
    EXPECT_TRUE(tableFree(base.databasePath(), u"adv8.dbf"_s));
    const Record after = raised(before, u"num_adv8"_s);
    EXPECT_EQ(counters(), after);
    const QList<Record> rows = rowsOf(u"adv8.dbf"_s);
    ASSERT_EQ(rows.size(), 1);
    expectFields(rows[0], Expected{{u"num_doc"_s, after.value(u"num_adv8"_s)},
                                   {u"check"_s, u"false"_s},
                                   {u"snils"_s, u"112-233-446 96"_s},
                                   {u"family"_s, family.left(35)},
                                   {u"name"_s, u"ПЁТР"_s},
                                   {u"father"_s, u"ПЕТРОВИЧ"_s},
                                   {u"pol"_s, u"МУЖСКОЙ"_s},
                                   {u"d_birth"_s, u"1940-02-03"_s},
                                   {u"osob_d_b"_s, u"false"_s},
                                   {u"d_dead"_s, u"2011-01-20"_s},
                                   {u"n_akt"_s, QString(40, u'7')},
                                   {u"d_akt"_s, u"2011-01-22"_s},
                                   {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                                   {u"punkt"_s, u"АРЗАМАС"_s},
                                   {u"rayon"_s, u"АРЗАМАССКИЙ"_s},
                                   {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s},
                                   {u"country"_s, u"СССР"_s},
                                   {u"d_zapol"_s, u"2011-03-03"_s},
                                   {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                                   {u"naimen_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                                   {u"ser1"_s, u"22"_s},
                                   {u"ser2"_s, u"04"_s},
                                   {u"nomer"_s, u"12345678"_s},
                                   {u"d_vid"_s, u"2002-10-10"_s},
                                   {u"kem_vid"_s, issuer.left(80)}}
                                  + kRegistrationFields);
    // The record found again by its stored name under replace.
    EXPECT_EQ(load<Adv8Loader>(InventoryPacket(kAdv8, {document}), ImportOption::Replace),
              QStringList{u"1|"_s + kAdv8Loaded});
    EXPECT_EQ(counters(), after);
    EXPECT_EQ(rowsOf(u"adv8.dbf"_s), rows);
}

// The values of a record that the rules make: a special birth date, "0" for a missing
// document number, the zero date written empty, a missing last address left empty.
TEST_F(ApplicationLoading, Adv8WritesTheValuesTheRulesMake)
{
    struct Case {
        QString name;
        std::function<void(Document&)> change;
        Expected fields;
    };
    const Case cases[] = {
        {u"special birth date"_s,
            [](Document& d) {
                d.drop(u"ДатаРождения"_s)
                    .set(u"ДатаРожденияОсобая"_s,
                        el(u"День"_s, u"0"_s) + el(u"Месяц"_s, u"5"_s) + el(u"Год"_s, u"1950"_s));
            },
            {{u"osob_d_b"_s, u"true"_s}, {u"d_b_d"_s, u"0"_s}, {u"d_b_m"_s, u"5"_s}, {u"d_b_y"_s, u"1950"_s},
                {u"d_birth"_s, u""_s}}},
        {u"both birth dates"_s,
            [](Document& d) { d.set(u"ДатаРожденияОсобая"_s, el(u"Месяц"_s, u"5"_s) + el(u"Год"_s, u"1950"_s)); },
            {{u"osob_d_b"_s, u"false"_s}, {u"d_b_m"_s, u"0"_s}, {u"d_b_y"_s, u"0"_s}, {u"d_birth"_s, u"1940-02-03"_s}}},
        {u"no document number"_s, [](Document& d) { d.drop(u"НомерУдостоверяющего"_s); }, {{u"nomer"_s, u"0"_s}}},
        {u"empty document number"_s, [](Document& d) { d.set(u"НомерУдостоверяющего"_s, u""_s); },
            {{u"nomer"_s, u"0"_s}}},
        {u"zero dates"_s,
            [](Document& d) {
                d.set(u"ДатаСмерти"_s, u"30.12.1899"_s)
                    .set(u"ДатаЗаписиАкта"_s, u"30.12.1899 00:00"_s)
                    .set(u"ДатаВыдачи"_s, u"30.12.1899"_s)
                    .set(u"ДатаЗаполнения"_s, u"30.12.1899"_s)
                    .set(u"ДатаРождения"_s, u"30.12.1899"_s);
            },
            {{u"d_dead"_s, u""_s}, {u"d_akt"_s, u""_s}, {u"d_vid"_s, u""_s}, {u"d_zapol"_s, u""_s},
                {u"d_birth"_s, u""_s}}},
        {u"no last address"_s, [](Document& d) { d.drop(u"ПоследнееМестоЖительства"_s); },
            {{u"r_index"_s, u""_s}, {u"r_region"_s, u""_s}, {u"r_dom"_s, u""_s}, {u"r_flat"_s, u""_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        empty(u"adv8.dbf"_s);
        Document document = death();
        c.change(document);
        EXPECT_EQ(load<Adv8Loader>(InventoryPacket(kAdv8, {document}), ImportOption::Add),
                  QStringList{u"1|"_s + kAdv8Loaded});
        expectFields(rowsOf(u"adv8.dbf"_s).constLast(), c.fields);
    }
}

// The warnings of a record come in reading order before its loaded line, each value that did
// not convert written empty; the record is still written, keyed by the parts it has.
TEST_F(ApplicationLoading, Adv8WarnsInReadingOrder)
{
    const QString document = death()
                                 .set(u"ДатаЗаполнения"_s, u"2011-03-03"_s)
                                 .set(u"ДатаВыдачи"_s, u"32.10.2002"_s)
                                 .set(u"ТипУдостоверяющего"_s, u""_s)
                                 .set(u"ДатаЗаписиАкта"_s, u"-"_s)
                                 .set(u"ДатаСмерти"_s, u"20.13.2011"_s)
                                 .set(u"ДатаРождения"_s, u"03.02.1940 25:00"_s)
                                 .drop(u"Имя"_s)
                                 .drop(u"Фамилия"_s);
    // The second is another person's: one number under two names would be refused.
    const QString second = death().drop(u"ДатаРождения"_s).set(u"СтраховойНомер"_s, u"777-888-999 39"_s);
    EXPECT_EQ(load<Adv8Loader>(InventoryPacket(kAdv8, {document, second}), ImportOption::Add),
              linesOf(1, {u"Предупреждение. Не найдена Фамилия."_s, u"Предупреждение. Не найдено Имя."_s, kBadBirth,
                           u"Предупреждение. Пустая или неправильная Дата смерти."_s,
                           u"Предупреждение. Пустая или неправильная Дата акта."_s,
                           u"Предупреждение. Не указан Тип удостоверения."_s,
                           u"Предупреждение. Пустая или неправильная Дата удостоверения."_s, kBadFilled, kAdv8Loaded})
                  + linesOf(2, {u"Предупреждение. Не найдена Дата рождения."_s, kAdv8Loaded}));
    const QList<Record> rows = rowsOf(u"adv8.dbf"_s);
    ASSERT_EQ(rows.size(), 2);
    expectFields(rows[0], {{u"family"_s, u""_s},
                           {u"name"_s, u""_s},
                           {u"father"_s, u"ПЕТРОВИЧ"_s},
                           {u"d_birth"_s, u""_s},
                           {u"d_dead"_s, u""_s},
                           {u"d_akt"_s, u""_s},
                           {u"tip_dok"_s, u""_s},
                           {u"d_vid"_s, u""_s},
                           {u"d_zapol"_s, u""_s},
                           {u"n_akt"_s, u"1234"_s}});
    expectFields(rows[1], {{u"d_birth"_s, u""_s}, {u"osob_d_b"_s, u"false"_s}});
}

// Namesakes: a record whose SNILS and the document's differ is another person's and is never
// overwritten, so the second namesake is added whatever the option; one whose SNILS is blank
// or equal is the record found. Loading both again under replace rewrites each its own.
TEST_F(ApplicationLoading, Adv8NamesakesWithAnotherSnilsAreOtherRecords)
{
    base.fill(u"adv8.dbf"_s, {u"num_doc"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s, u"n_akt"_s, u"check"_s},
              {{4, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-446 96"_s, u"старый"_s, true}});
    const QString first = death().set(u"НомерЗаписиАкта"_s, u"1"_s);
    const QString second = death().set(u"СтраховойНомер"_s, u"999-999-999 01"_s).set(u"НомерЗаписиАкта"_s, u"2"_s);
    const InventoryPacket packet(kAdv8, {first, second});
    const Record before = counters();

    EXPECT_EQ(load<Adv8Loader>(packet, ImportOption::Replace),
              QStringList({u"1|"_s + kAdv8Loaded, u"2|"_s + kAdv8Loaded}));
    const Record after = raised(before, u"num_adv8"_s);
    EXPECT_EQ(counters(), after);
    const QList<Record> rows = rowsOf(u"adv8.dbf"_s);
    ASSERT_EQ(rows.size(), 2);
    expectFields(rows[0],
        {{u"num_doc"_s, u"4"_s}, {u"check"_s, u"true"_s}, {u"snils"_s, u"112-233-446 96"_s}, {u"n_akt"_s, u"1"_s}});
    expectFields(rows[1], {{u"num_doc"_s, after.value(u"num_adv8"_s)}, {u"check"_s, u"false"_s},
                           {u"snils"_s, u"999-999-999 01"_s}, {u"n_akt"_s, u"2"_s}});

    EXPECT_EQ(load<Adv8Loader>(packet, ImportOption::Replace),
              QStringList({u"1|"_s + kAdv8Loaded, u"2|"_s + kAdv8Loaded}));
    EXPECT_EQ(counters(), after);
    EXPECT_EQ(rowsOf(u"adv8.dbf"_s), rows);

    EXPECT_EQ(load<Adv8Loader>(packet, ImportOption::Skip),
              QStringList({u"1|"_s + kAdv8Skipped, u"2|"_s + kAdv8Skipped}));
    EXPECT_EQ(rowsOf(u"adv8.dbf"_s), rows);

    // A third namesake, of yet another SNILS, is added even under skip; a document without
    // SNILS is the first record's.
    const QString third = death().set(u"СтраховойНомер"_s, u"888-888-888 57"_s);
    const QString blank = death().set(u"СтраховойНомер"_s, u""_s).set(u"НомерЗаписиАкта"_s, u"0"_s);
    EXPECT_EQ(
        load<Adv8Loader>(InventoryPacket(kAdv8, {third}), ImportOption::Skip), QStringList{u"1|"_s + kAdv8Loaded});
    EXPECT_EQ(
        load<Adv8Loader>(InventoryPacket(kAdv8, {blank}), ImportOption::Replace), QStringList{u"1|"_s + kAdv8Loaded});
    const QList<Record> last = rowsOf(u"adv8.dbf"_s);
    ASSERT_EQ(last.size(), 3);
    expectFields(last[0], {{u"num_doc"_s, u"4"_s}, {u"snils"_s, u""_s}, {u"n_akt"_s, u"0"_s}});
    EXPECT_EQ(last[1], rows[1]);
    EXPECT_EQ(counters(), raised(after, u"num_adv8"_s));
}

// Two records of one packet for the same name and SNILS: add keeps both and says that the
// second met the first, replace lets the second rewrite the first.
TEST_F(ApplicationLoading, Adv8SecondRecordOfAPacketAddsOrRewrites)
{
    const InventoryPacket packet(kAdv8, {death(), death().set(u"НомерЗаписиАкта"_s, u"5678"_s)});
    EXPECT_EQ(load<Adv8Loader>(packet, ImportOption::Add),
              QStringList({u"1|"_s + kAdv8Loaded, u"2|"_s + kAddedAgain, u"2|"_s + kAdv8Loaded}));
    EXPECT_EQ(screen.told, QStringList{kFinished + u"\rУже были в базе и добавлены ещё раз форм: 1."_s});
    EXPECT_EQ(base.column(u"adv8.dbf"_s, u"n_akt"_s), QStringList({u"1234"_s, u"5678"_s}));
    empty(u"adv8.dbf"_s);
    EXPECT_EQ(load<Adv8Loader>(packet, ImportOption::Replace),
              QStringList({u"1|"_s + kAdv8Loaded, u"2|"_s + kAdv8Loaded}));
    EXPECT_EQ(screen.told, QStringList{kFinished});
    EXPECT_EQ(base.column(u"adv8.dbf"_s, u"n_akt"_s), QStringList{u"5678"_s});
}

// ---- DSV-1 ---------------------------------------------------------------------------------

// A person the list lacks is created with the warning, the packet's SNILS and its address as
// the registration address (house rule, no country), a standard birthplace and today's fill
// date; the application is that person's, with the next of num_dsv1.
TEST_F(ApplicationLoading, Dsv1CreatesTheMissingPersonWithAddressAndSnils)
{
    setTodayForTests(QDate(2011, 3, 20));
    const Record before = counters();
    const QString certifier(20, u'У');
    const QString document =
        voluntary().set(u"ДатаЗаполнения"_s, u"04.03.2011 09:15"_s).set(u"Удостоверитель"_s, certifier);
    EXPECT_EQ(load<Dsv1Loader>(InventoryPacket(kDsv1, {document}), ImportOption::Skip),
              QStringList({u"1|Предупреждение. Дозаполните анкетные данные для ЕГОРОВ ИВАН ИВАНОВИЧ"_s,
                           u"1|"_s + kDsv1Loaded}));
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{kFinished});
    expectTablesClosed();
    EXPECT_TRUE(tableFree(base.databasePath(), u"dsv1.dbf"_s));

    const Record after = raised(raised(before, u"num"_s), u"num_dsv1"_s);
    EXPECT_EQ(counters(), after);
    const QString num = after.value(u"num"_s);
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    ASSERT_EQ(list.size(), 1);
    ASSERT_EQ(questionnaires.size(), 1);
    expectFields(list[0], {{u"num"_s, num},
                           {u"family"_s, u"ЕГОРОВ"_s},
                           {u"name"_s, u"ИВАН"_s},
                           {u"father"_s, u"ИВАНОВИЧ"_s},
                           {u"snils"_s, u"112-233-445 95"_s},
                           {u"check"_s, u"false"_s},
                           {u"uvol"_s, u"false"_s}});
    expectFields(questionnaires[0], Expected{{u"num"_s, num},
                                             {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                                             {u"d_zapol"_s, u"2011-03-20"_s},
                                             {u"pol"_s, u""_s},
                                             {u"d_birth"_s, u""_s},
                                             {u"f_index"_s, u""_s}}
                                        + kRegistrationFields);
    const QList<Record> applications = rowsOf(u"dsv1.dbf"_s);
    ASSERT_EQ(applications.size(), 1);
    expectFields(applications[0], {{u"num"_s, num},
                                   {u"num_doc"_s, after.value(u"num_dsv1"_s)},
                                   {u"pfr"_s, u"УПФР В КСТОВСКОМ Р-НЕ"_s},
                                   {u"d_zay"_s, u"2011-03-04"_s},
                                   {u"udost"_s, certifier.left(15)},
                                   {u"check"_s, u"false"_s}});
}

// A person of the list is found by his number spelled otherwise and keeps the list's SNILS and
// questionnaire.
TEST_F(ApplicationLoading, Dsv1FoundPersonKeepsTheSnilsOfTheList)
{
    existingPerson();
    const QList<Record> list = rowsOf(u"spisok.dbf"_s);
    const QList<Record> questionnaires = rowsOf(u"anket.dbf"_s);
    const Record before = counters();
    EXPECT_EQ(load<Dsv1Loader>(InventoryPacket(kDsv1, {voluntary().set(u"СтраховойНомер"_s, u"112 233 445 95"_s)}),
                               ImportOption::Add),
              QStringList{u"1|"_s + kDsv1Loaded});
    EXPECT_EQ(rowsOf(u"spisok.dbf"_s), list);
    EXPECT_EQ(rowsOf(u"anket.dbf"_s), questionnaires);
    EXPECT_EQ(counters(), raised(before, u"num_dsv1"_s));
    expectFields(rowsOf(u"dsv1.dbf"_s).value(0), {{u"num"_s, u"7"_s}});
}

// An application of the same person, office and date in the base: add puts a second one
// beside it, replace rewrites it keeping its number, person and mark, skip leaves it; another
// office or date is another application, added whatever the option.
TEST_F(ApplicationLoading, Dsv1AppliesTheOptionToTheSamePersonOfficeAndDate)
{
    struct Case {
        QString name;
        ImportOption option;
        QString office;
        QString date;
        QString line;
        QStringList udost; // of the rows after the stored one
        QString storedUdost;
    };
    const QString office = u"УПФР В КСТОВСКОМ Р-НЕ"_s;
    const Case cases[] = {
        {u"add"_s, ImportOption::Add, office, u"04.03.2011"_s, kDsv1Loaded, {u"ИВАНОВА И.И."_s}, u"СТАРЫЙ"_s},
        {u"replace"_s, ImportOption::Replace, office, u"04.03.2011"_s, kDsv1Loaded, {}, u"ИВАНОВА И.И."_s},
        {u"skip"_s, ImportOption::Skip, office, u"04.03.2011"_s, kDsv1Skipped, {}, u"СТАРЫЙ"_s},
        {u"other office"_s, ImportOption::Replace, u"УПФР В ПРИОКСКОМ Р-НЕ"_s, u"04.03.2011"_s, kDsv1Loaded,
         {u"ИВАНОВА И.И."_s}, u"СТАРЫЙ"_s},
        {u"other date"_s, ImportOption::Skip, office, u"05.03.2011"_s, kDsv1Loaded, {u"ИВАНОВА И.И."_s}, u"СТАРЫЙ"_s},
    };
    existingPerson();
    existingPerson(8, u"ЕГОРОВА"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        empty(u"dsv1.dbf"_s);
        // Another person's application of the same office and date is never the one found.
        base.fill(u"dsv1.dbf"_s, {u"num"_s, u"num_doc"_s, u"pfr"_s, u"d_zay"_s, u"udost"_s, u"check"_s},
            {{8, 2, office, QDate(2011, 3, 4), u"ЧУЖОЙ"_s, false},
                {7, 3, office, QDate(2011, 3, 4), u"СТАРЫЙ"_s, true}});
        const Record before = counters();
        const QString document =
            voluntary().set(u"НаименованиеТерриториальногоОрганаПФР"_s, c.office).set(u"ДатаЗаполнения"_s, c.date);
        // Only the case under add meets the stored application.
        QStringList log{u"1|"_s + c.line};
        if (c.option == ImportOption::Add)
            log.prepend(u"1|"_s + kAddedAgain);
        EXPECT_EQ(load<Dsv1Loader>(InventoryPacket(kDsv1, {document}), c.option), log);
        EXPECT_EQ(counters(), c.udost.isEmpty() ? before : raised(before, u"num_dsv1"_s));
        const QList<Record> rows = rowsOf(u"dsv1.dbf"_s);
        ASSERT_EQ(rows.size(), 2 + c.udost.size());
        expectFields(rows[0], {{u"num"_s, u"8"_s}, {u"udost"_s, u"ЧУЖОЙ"_s}});
        expectFields(rows[1], {{u"num"_s, u"7"_s}, {u"num_doc"_s, u"3"_s}, {u"check"_s, u"true"_s},
                               {u"pfr"_s, office}, {u"d_zay"_s, u"2011-03-04"_s}, {u"udost"_s, c.storedUdost}});
        if (!c.udost.isEmpty()) {
            expectFields(rows[2],
                {{u"num"_s, u"7"_s}, {u"num_doc"_s, raised(before, u"num_dsv1"_s).value(u"num_dsv1"_s)},
                    {u"check"_s, u"false"_s}, {u"pfr"_s, c.office}, {u"udost"_s, c.udost[0]}});
        }
    }
}

// A fill date that is missing or does not convert is stored blank and keys the application: a
// second load under replace finds it, whichever way the date was missing.
TEST_F(ApplicationLoading, Dsv1MissingDateIsStoredBlankAndKeysTheApplication)
{
    existingPerson();
    EXPECT_EQ(load<Dsv1Loader>(InventoryPacket(kDsv1, {voluntary().drop(u"ДатаЗаполнения"_s)}), ImportOption::Add),
              QStringList{u"1|"_s + kDsv1Loaded});
    const Record before = counters();
    QList<Record> rows = rowsOf(u"dsv1.dbf"_s);
    ASSERT_EQ(rows.size(), 1);
    expectFields(rows[0], {{u"d_zay"_s, QString()}});

    EXPECT_EQ(load<Dsv1Loader>(InventoryPacket(kDsv1, {voluntary().set(u"ДатаЗаполнения"_s, u"31.02.2011"_s)
                                                           .set(u"Удостоверитель"_s, u"ПЕТРОВА"_s)}),
                               ImportOption::Replace),
              QStringList({u"1|"_s + kBadFilled, u"1|"_s + kDsv1Loaded}));
    EXPECT_EQ(counters(), before);
    rows = rowsOf(u"dsv1.dbf"_s);
    ASSERT_EQ(rows.size(), 1);
    expectFields(rows[0], {{u"d_zay"_s, QString()}, {u"udost"_s, u"ПЕТРОВА"_s}});
}

// Texts are cut to their fields when read, so a long office name or surname finds its stored
// application and person again.
TEST_F(ApplicationLoading, Dsv1LongTextsFindTheirRowsAgain)
{
    const QString office(60, u'О');
    const QString family(40, u'Е');
    const QString document =
        voluntary().set(u"НаименованиеТерриториальногоОрганаПФР"_s, office).set(u"Фамилия"_s, family);
    const QString created =
        u"1|Предупреждение. Дозаполните анкетные данные для "_s + family.left(35) + u" ИВАН ИВАНОВИЧ"_s;
    EXPECT_EQ(load<Dsv1Loader>(InventoryPacket(kDsv1, {document}), ImportOption::Replace),
              QStringList({created, u"1|"_s + kDsv1Loaded}));
    const QList<QList<Record>> first = snapshot();
    EXPECT_EQ(load<Dsv1Loader>(InventoryPacket(kDsv1, {document}), ImportOption::Replace),
              QStringList{u"1|"_s + kDsv1Loaded});
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(base.column(u"dsv1.dbf"_s, u"pfr"_s), QStringList{office.left(50)});
    EXPECT_EQ(base.column(u"spisok.dbf"_s, u"family"_s), QStringList{family.left(35)});
}

// The warnings of an application come in reading order, then the one of the person created;
// a person created without an address has none.
TEST_F(ApplicationLoading, Dsv1WarnsInReadingOrder)
{
    const QString document = voluntary().set(u"ДатаЗаполнения"_s, u"2011-03-04"_s).drop(u"АдресМестаЖительства"_s);
    const InventoryPacket packet(kDsv1, {document, document});
    EXPECT_EQ(load<Dsv1Loader>(packet, ImportOption::Skip),
              linesOf(1, {u"Предупреждение. Не найден Адрес."_s, kBadFilled,
                           u"Предупреждение. Дозаполните анкетные данные для ЕГОРОВ ИВАН ИВАНОВИЧ"_s, kDsv1Loaded})
                  + linesOf(2, {u"Предупреждение. Не найден Адрес."_s, kBadFilled, kDsv1Skipped}));
    EXPECT_EQ(rowsOf(u"spisok.dbf"_s).size(), 1);
    expectFields(rowsOf(u"anket.dbf"_s).value(0),
                 {{u"r_index"_s, u""_s}, {u"r_region"_s, u""_s}, {u"r_dom"_s, u""_s}, {u"r_country"_s, u""_s}});
    expectFields(rowsOf(u"dsv1.dbf"_s).value(0), {{u"d_zay"_s, QString()}});
}

} // namespace
} // namespace vorn::test::application_loaders_test
