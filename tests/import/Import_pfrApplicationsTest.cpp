#include "import/Import_pfr.h"

#include "tests/import/ImportFixture.h"
#include "tests/import/ImportWindowFixture.h"

using namespace Qt::StringLiterals;

// Whom the applications, questionnaires and death records of the import window are for: a
// number is one person whatever name a document gives him; a name alone is a person only where
// the base holds one of it.
namespace vorn::test::import_pfr_applications_test {
namespace {

using testing::UiHarness;

const QString kReplace = u"Заменять существующую форму"_s;
const QString kAdv1 = u"АНКЕТА_ЗЛ"_s;
const QString kAdv2 = u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ"_s;
const QString kAdv3 = u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s;
const QString kAdv8 = u"СВЕДЕНИЯ_О_СМЕРТИ"_s;
const QString kDsv1 = u"ЗАЯВЛЕНИЕ_О_ДОБРОВОЛЬНОМ_ВСТУПЛЕНИИ_В_ПРАВООТНОШЕНИЯ_В_ЦЕЛЯХ_УПЛАТЫ_ДСВ"_s;
const QString kIvanovNumber = u"112-233-445 95"_s;
const QString kAdv3Loaded = u"Информация. Заявление о выдаче дубликата страхового свидетельства загружено."_s;
const QString kAdv3Skipped = u"Информация. Заявление о выдаче дубликата страхового свидетельства пропущено."_s;
const QString kAdv8Loaded = u"Информация. Сведения о смерти загружены."_s;
const QString kAdv8Skipped = u"Информация. Сведения о смерти пропущены."_s;

struct Name {
    QString family;
    QString name;
    QString father;

    QString text() const { return family + u' ' + name + u' ' + father; }
    QString elements() const
    {
        return el(u"Фамилия"_s, family) + el(u"Имя"_s, name) + el(u"Отчество"_s, father);
    }
};

const Name kIvanov{u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s};

// An application of the person of the certificate, who changes his address only.
QString application(const Name& person, const QString& snils)
{
    return el(u"СтраховойНомер"_s, snils) + el(u"ФИОизСтрахового"_s, person.elements())
           + el(u"ИзменившиесяДанные"_s, el(u"ФИО"_s, person.elements()) + el(u"Телефон"_s, u"1-22-33"_s))
           + el(u"ДатаЗаполнения"_s, u"01.03.2011"_s);
}

QString voluntary(const Name& person, const QString& snils)
{
    return el(u"НаименованиеТерриториальногоОрганаПФР"_s, u"УПФР В КСТОВСКОМ Р-НЕ"_s)
           + el(u"ФИО"_s, person.elements()) + el(u"СтраховойНомер"_s, snils) + el(u"ДатаЗаполнения"_s, u"04.03.2011"_s);
}

QString death(const Name& person, const QString& snils)
{
    return el(u"ФИО"_s, person.elements()) + el(u"СтраховойНомер"_s, snils) + el(u"ДатаСмерти"_s, u"10.02.2011"_s);
}

// A loader of documents that belong to a person found in the base, and the table it writes.
struct Loader {
    const char* what;
    QString type;
    QString (*document)(const Name&, const QString&);
    QString table;
    QString loaded;
};

const Loader kLoaders[] = {
    {"adv2", kAdv2, application, u"adv2.dbf"_s,
     u"Информация. Заявление об обмене страхового свидетельства загружено."_s},
    {"adv3", kAdv3, application, u"adv3.dbf"_s, kAdv3Loaded},
    {"dsv1", kDsv1, voluntary, u"dsv1.dbf"_s, u"Информация. Заявление ДСВ-1 загружено."_s},
};

class Import_pfrApplicationsTest : public ImportWindowFixture {
protected:
    // ИВАНОВ, person 7, his number as given; the counter of persons at 8.
    void seedIvanov(const QString& snils)
    {
        base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
                  {{7, kIvanov.family, kIvanov.name, kIvanov.father, snils}});
        base.fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s}, {{7, u"МУЖСКОЙ"_s}});
        base.fill(u"num.dbf"_s, {u"num"_s}, {{8}});
    }

    // Every person of the list without his number, as an older base holds him.
    void forgetNumbers() const
    {
        DbfTable list;
        list.open(base.databasePath(), u"spisok.dbf"_s);
        for (list.first(); !list.eof(); list.next()) {
            list.edit();
            list.setValue(u"snils", QString());
            list.post();
        }
    }

    QStringList load(const Loader& loader, const Name& person, const QString& snils)
    {
        return loadPacket(QString::fromLatin1(loader.what) + u".xml"_s,
                          InventoryPacket(loader.type, {loader.document(person, snils)}).bytes());
    }

    // The list's persons in physical order, each "num family name father snils".
    QStringList persons() const
    {
        return base.rows(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s});
    }
};

// ИВАНОВ stored without a number is found by his name and takes the document's number, in the
// stored form whatever the packet's spelling, with a line that says so.
TEST_F(Import_pfrApplicationsTest, APersonFoundByNameTakesTheDocumentsNumber)
{
    seedIvanov(QString());
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.what);
        forgetNumbers();
        const QStringList lines = load(loader, kIvanov, u"11223344595"_s);
        // One line of the document's outcome, as for every document, and one of the number taken.
        EXPECT_EQ(lines.filter(u"|Информация."_s), QStringList({u"1|"_s + loader.loaded})) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.filter(u"получил страховой номер"_s),
                  QStringList({u"1|Предупреждение. ИВАНОВ ИВАН ИВАНОВИЧ найден по фамилии, имени и отчеству и получил "
                               u"страховой номер "_s
                               + kIvanovNumber + u'.'}))
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(base.column(loader.table, u"num"_s), QStringList{u"7"_s});
        EXPECT_EQ(persons(), QStringList{u"7 ИВАНОВ ИВАН ИВАНОВИЧ "_s + kIvanovNumber});
    }
}

// ИВАНОВ's number in a document of СИДОРОВА is refused: nothing is written and he keeps his
// name. A patronymic alone differing is his own document: it loads and his name stays.
TEST_F(Import_pfrApplicationsTest, ANumberUnderAnotherNameIsRefused)
{
    seedIvanov(kIvanovNumber);
    const QStringList stored = persons();
    const Name sidorova{u"СИДОРОВА"_s, u"АННА"_s, u"ИВАНОВНА"_s};
    const Name patronymic{u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНЫЧ"_s};
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.what);
        const QStringList refused = load(loader, sidorova, kIvanovNumber);
        EXPECT_EQ(refused.filter(u"Ошибка."_s),
                  QStringList{u"1|Ошибка. Страховой номер "_s + kIvanovNumber
                              + u" в документе у СИДОРОВА АННА ИВАНОВНА, в базе у ИВАНОВ ИВАН ИВАНОВИЧ: документ не загружен."_s})
            << refused.join(u'\n').toStdString();
        EXPECT_NE(refused.last(), u"1|"_s + loader.loaded);
        EXPECT_EQ(window->RzLabel15->text(), u"0"_s);
        EXPECT_EQ(base.column(loader.table, u"num"_s), QStringList());

        EXPECT_EQ(load(loader, patronymic, kIvanovNumber).last(), u"1|"_s + loader.loaded);
        EXPECT_EQ(base.column(loader.table, u"num"_s), QStringList{u"7"_s});
        EXPECT_EQ(persons(), stored);
    }
}

// A questionnaire carries no number: where two persons share its name it tells neither, and is
// refused with a line naming both, even under "replace"; neither is touched.
TEST_F(Import_pfrApplicationsTest, AQuestionnaireOfANameTwoPersonsShareIsRefused)
{
    base.fill(u"spisok.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"snils"_s},
              {{3, kIvanov.family, kIvanov.name, kIvanov.father, kIvanovNumber},
               {4, kIvanov.family, kIvanov.name, kIvanov.father, QString()}});
    base.fill(u"anket.dbf"_s, {u"num"_s, u"r_gorod"_s}, {{3, u"КСТОВО Г"_s}, {4, u"ДЗЕРЖИНСК Г"_s}});
    base.fill(u"num.dbf"_s, {u"num"_s}, {{4}});
    showPage(2);
    UiHarness::setText(window, u"RzComboBox1"_s, kReplace);
    const QStringList list = persons();
    const QStringList questionnaires = base.rows(u"anket.dbf"_s, {u"num"_s, u"r_gorod"_s});

    const QString questionnaire = kIvanov.elements() + el(u"Пол"_s, u"МУЖСКОЙ"_s)
                                  + el(u"АдресРегистрации"_s, el(u"Индекс"_s, u"603000"_s));
    const QStringList lines = loadPacket(u"adv1.xml"_s, InventoryPacket(kAdv1, {questionnaire}).bytes());
    EXPECT_EQ(lines.mid(lines.size() - 2),
              QStringList({u"1|Ошибка. В базе несколько сотрудников ИВАНОВ ИВАН ИВАНОВИЧ (страховой номер "_s
                               + kIvanovNumber + u", номер в списке 4): по имени не различить, документ не загружен."_s,
                           u"1|Информация. Анкетные данные пропущены."_s}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(persons(), list);
    EXPECT_EQ(base.rows(u"anket.dbf"_s, {u"num"_s, u"r_gorod"_s}), questionnaires);
}

// The fund's own duplicate application names the person in the certificate's elements only:
// the application takes his name, sex, birth date and birthplace from them. One whose person
// cannot be read says so and is not written.
TEST_F(Import_pfrApplicationsTest, TheFundsDuplicateApplicationLoadsItsPerson)
{
    seedIvanov(kIvanovNumber);
    const QString own = el(u"СтраховойНомер"_s, kIvanovNumber) + el(u"ФИОизСтрахового"_s, kIvanov.elements())
                        + el(u"ПолИзСтрахового"_s, u"МУЖСКОЙ"_s) + el(u"ДатаРожденияИзСтрахового"_s, u"05.06.1970"_s)
                        + el(u"МестоРожденияИзСтрахового"_s,
                             el(u"ТипМестаРождения"_s, u"ОСОБОЕ"_s) + el(u"ГородРождения"_s, u"ГОРЬКИЙ"_s)
                                 + el(u"СтранаРождения"_s, u"СССР"_s))
                        + el(u"ДатаЗаполнения"_s, u"01.03.2011"_s);
    const QString special = el(u"СтраховойНомер"_s, kIvanovNumber) + el(u"ФИОизСтрахового"_s, kIvanov.elements())
                            + el(u"ДатаРожденияИзСтраховогоОсобая"_s, el(u"День"_s, u"0"_s) + el(u"Месяц"_s, u"6"_s)
                                                                           + el(u"Год"_s, u"1970"_s));
    const QString nameless = el(u"СтраховойНомер"_s, kIvanovNumber) + el(u"ПолИзСтрахового"_s, u"МУЖСКОЙ"_s);

    const QStringList lines = loadPacket(u"adv3.xml"_s, InventoryPacket(kAdv3, {own, special, nameless}).bytes());
    EXPECT_EQ(lines.filter(u"|Информация."_s) + lines.filter(u"|Ошибка."_s),
              QStringList({u"1|"_s + kAdv3Loaded, u"2|Информация. Форма уже есть в базе: добавлена ещё одна."_s,
                           u"2|"_s + kAdv3Loaded, u"3|"_s + kAdv3Skipped,
                           u"3|Ошибка. Не найдены Фамилия и Имя застрахованного лица (тэг <ФИОизСтрахового>)."_s}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(base.rows(u"adv3.dbf"_s, {u"num"_s, u"family"_s, u"name"_s, u"father"_s, u"pol"_s, u"d_birth"_s,
                                        u"osob_d_b"_s, u"d_b_m"_s, u"d_b_y"_s, u"tip_rogd"_s, u"punkt"_s, u"country"_s}),
              QStringList({u"7 ИВАНОВ ИВАН ИВАНОВИЧ МУЖСКОЙ 1970-06-05 false 0 0 ОСОБОЕ ГОРЬКИЙ СССР"_s,
                           u"7 ИВАНОВ ИВАН ИВАНОВИЧ   true 6 1970   "_s}));
}

// A death record is its number's: loaded again under "replace" with another patronymic it
// rewrites the record of the number; a namesake of another number has his own record; the
// number under another surname is refused.
TEST_F(Import_pfrApplicationsTest, ADeathRecordIsFoundByItsNumber)
{
    showPage(2);
    UiHarness::setText(window, u"RzComboBox4"_s, kReplace);
    const Name patronymic{u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНЫЧ"_s};
    const Name smirnov{u"СМИРНОВ"_s, u"ОЛЕГ"_s, u"ПЕТРОВИЧ"_s};
    const QString other = u"777-888-999 39"_s;
    const QStringList lines = loadPacket(
        u"adv8.xml"_s, InventoryPacket(kAdv8, {death(kIvanov, kIvanovNumber), death(patronymic, u"11223344595"_s),
                                               death(kIvanov, other), death(smirnov, kIvanovNumber)})
                           .bytes());
    EXPECT_EQ(lines.filter(u"|Информация."_s) + lines.filter(u"|Ошибка."_s),
              QStringList({u"1|"_s + kAdv8Loaded, u"2|"_s + kAdv8Loaded, u"3|"_s + kAdv8Loaded, u"4|"_s + kAdv8Skipped,
                           u"4|Ошибка. Страховой номер "_s + kIvanovNumber
                               + u" в документе у СМИРНОВ ОЛЕГ ПЕТРОВИЧ, в базе у ИВАНОВ ИВАН ИВАНЫЧ: документ не загружен."_s}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(base.rows(u"adv8.dbf"_s, {u"family"_s, u"father"_s, u"snils"_s}),
              QStringList({u"ИВАНОВ ИВАНЫЧ "_s + kIvanovNumber, u"ИВАНОВ ИВАНОВИЧ "_s + other}));
}

} // namespace
} // namespace vorn::test::import_pfr_applications_test
