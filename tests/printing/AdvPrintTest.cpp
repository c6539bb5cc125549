/*
 * Builds small XML packets of four document kinds and checks them at two levels: the record lists
 * a reading fills, and the text of the pages a print preview shows. The builder functions return
 * bare XML text that is glued together and wrapped by `Packet`. From there the bytes go either
 * straight into `Reading`, whose `AdvPrint` fills the lists compared as "name=value" texts, or
 * into a file that the print window opens. Messages are compared as whole lists, so their order
 * counts as well as their wording. Window tests look at the boxes shown first and at the pages
 * after.
 */
#include "printing/AdvPrint.h"
#include "printing/Print_XML.h"

#include "platform/text/Codepage.h"
#include "platform/xml/XmlDocument.h"
#include "tests/applications/ApplicationFixture.h"
#include "tests/printing/PrintWindowFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::adv_print_test {
namespace {

using testing::UiHarness;

// These names serve as the packet type. In the stop cases one of them, or its lower-case form, is
// also given as the packet's fourth field, so that the documents carry a name the kind does not
// look for.
const QString kAdv1 = u"АНКЕТА_ЗЛ"_s;
const QString kAdv2 = u"ЗАЯВЛЕНИЕ_ОБ_ОБМЕНЕ"_s;
const QString kAdv3 = u"ЗАЯВЛЕНИЕ_О_ДУБЛИКАТЕ"_s;
const QString kAdv8 = u"СВЕДЕНИЯ_О_СМЕРТИ"_s;

// Returns three sibling elements with no parent, because the documents differ in where the name
// stands: directly in a death record, inside `ФИО` in changed data, inside `ФИОизСтрахового` for
// the certificate.
QString name3(const QString& family, const QString& name, const QString& father)
{
    return el(u"Фамилия"_s, family) + el(u"Имя"_s, name) + el(u"Отчество"_s, father);
}

// Takes the parts as ready XML, so that a test can leave one out or give it a bad value. With only
// `Год` 1950 the record is expected to answer 1950 for the year and 0 for the month and the day.
QString special(const QString& parts)
{
    return el(u"ДатаРожденияОсобая"_s, parts);
}

// ТВЕРСКАЯ УЛ, Д.1, КВ.3 of Москва with its index.
const QString kMoscow =
    el(u"Индекс"_s, u"101000"_s)
    + el(u"РоссийскийАдрес"_s,
         el(u"Регион"_s, el(u"ГеографическоеНазвание"_s, u"МОСКВА"_s) + el(u"Сокращение"_s, u"Г"_s))
             + el(u"Улица"_s, el(u"ГеографическоеНазвание"_s, u"ТВЕРСКАЯ"_s) + el(u"Сокращение"_s, u"УЛ"_s))
             + el(u"Дом"_s, el(u"Сокращение"_s, u"Д"_s) + el(u"Номер"_s, u"1"_s))
             + el(u"Квартира"_s, el(u"Сокращение"_s, u"КВ"_s) + el(u"Номер"_s, u"3"_s)));

// The series is split over two elements, 45 and 03, which the form prints side by side as "Серия
// 45 03". The document type stands beside `Документ`, not in it. Tests that need a missing or
// empty type replace this whole block.
const QString kPassport = el(u"УдостоверяющийДокумент"_s,
                             el(u"ТипУдостоверяющего"_s, u"ПАСПОРТ РОССИИ"_s)
                                 + el(u"Документ"_s, el(u"СерияРимскиеЦифры"_s, u"45"_s)
                                                         + el(u"СерияРусскиеБуквы"_s, u"03"_s)
                                                         + el(u"НомерУдостоверяющего"_s, u"123456"_s)
                                                         + el(u"ДатаВыдачи"_s, u"01.02.2005"_s)
                                                         + el(u"КемВыдан"_s, u"ОВД ТВЕРСКОГО Р-НА"_s)));

using Packet = InventoryPacket;

// ---------------------------------------------------------------------------------------------
// The reading alone.

// The reading of a packet with the messages it showed, into lists of its own.
struct Reading : PacketReading {
    explicit Reading(const Packet& packet)
        : PacketReading(packet.bytes(), packet.type, packet.countText())
    {
    }
    // Every message of these readers comes in the plain box.
    ~Reading()
    {
        // The check sits in the destructor, so a test gets it without asking. `boxes` and `shown`
        // run in parallel: entry i of one belongs to entry i of the other. Both still exist here,
        // since a destructor's body runs before members and bases are destroyed.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i], PrintBox::Plain) << shown[i].toStdString();
    }
    // Copying is barred because `print` is bound to the `lists` of this very object, where the
    // tests look for the records. A copy would also repeat the box check in its own destructor.
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    // The packet number; a stop passes.
    int read(AdvKind kind) { return print.read(reader(), kind); }

    // The text the reading stopped with; empty when it ran to the end.
    QString stop(AdvKind kind)
    {
        // The packet number is dropped here, as only the stop matters. An empty result means that
        // nothing stopped the reading, so a case must expect a text that is not empty to prove a
        // stop.
        const std::optional<ReadingStopped> stopped = stopOf([&] { read(kind); });
        return stopped ? stopped->text : QString();
    }

    // `lists` has to stay above `print`: members are built in the order of declaration and
    // destroyed in reverse, so the lists exist before `AdvPrint` receives them and outlive it.
    AdvLists lists;
    AdvPrint print{lists};
};

// The variables of a record, as "name=value".
template <class Record>
QStringList values(const Record& record, std::optional<QVariant> (*value)(const Record&, const QString&),
                   const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names)
        texts << name + u'=' + value(record, name).value_or(u"<none>"_s).toString();
    return texts;
}

// A questionnaire in the layout the ADV-1 export writes.
QString questionnaire(const QString& family, const QString& birth, const QString& addresses = {})
{
    // `birth` and `addresses` are inserted as they come, and an empty string leaves the element
    // out altogether. The passport and the fill date follow outside `АнкетныеДанные`. No insurance
    // number is written, which is why the tests expect an empty `snils`.
    return el(u"АнкетныеДанные"_s,
              name3(family, u"ИВАН"_s, u"ИВАНОВИЧ"_s) + el(u"Пол"_s, u"МУЖСКОЙ"_s) + birth
                  + el(u"МестоРождения"_s, el(u"ГородРождения"_s, u"ГОРЬКИЙ"_s) + el(u"СтранаРождения"_s, u"СССР"_s))
                  + el(u"Гражданство"_s, u"РФ"_s) + addresses + el(u"Телефон"_s, u"123-45-67"_s))
           + kPassport + el(u"ДатаЗаполнения"_s, u"01.03.2011"_s);
}

// ADV-1: a special date of only the year, both birth dates, the sex as a word cut to its
// letter, long texts cut to their widths, the missing registration address warned and the
// actual one passed over.
TEST(AdvReading, Questionnaires)
{
    // The length is chosen to reach past the field's width once the abbreviation is added: 48
    // letters, a space and "ОБЛ" make 52, and the expected value keeps 50 of them, ending in " О".
    // The cut therefore comes after the joining. The index of seven digits, 6030001, is likewise
    // expected as 603000.
    const QString longRegion = QString(48, u'Р');
    const QString registration = el(u"АдресРегистрации"_s, kMoscow);
    const QString actual = el(
        u"АдресФактический"_s,
        el(u"Индекс"_s, u"6030001"_s)
            + el(u"Регион"_s, el(u"ГеографическоеНазвание"_s, longRegion) + el(u"Сокращение"_s, u"ОБЛ"_s)));
    // Each document covers its own cases. The first has only a special date and both addresses;
    // the second a family name of 36 letters, both dates and no actual address; the third neither
    // a date nor an address.
    Reading r({kAdv1,
               {questionnaire(u"ЕГОРОВ"_s, special(el(u"Год"_s, u"1950"_s)), registration + actual),
                questionnaire(QString(36, u'Ф'), el(u"ДатаРождения"_s, u"3.2.61"_s) + special(el(u"Год"_s, u"1950"_s)),
                              registration),
                questionnaire(u"БЕЗАДРЕСНЫЙ"_s, QString())}});
    // The test gives the packet no number, so 12 is what `Packet` carries by itself. The window
    // tests find the same 12 on the inventory and on the label.
    EXPECT_EQ(r.read(AdvKind::Adv1), 12);
    // Both warnings belong to the third document. A special date alone is enough for the first one
    // to count as having a birth date, and the actual address missing from the second is not
    // reported.
    EXPECT_EQ(r.shown, QStringList({u"Предупреждение. Не найдена Дата рождения."_s,
                                    u"Предупреждение. Не найден Адрес регистрации."_s}));
    // This has to be an ASSERT: the checks below index records 0 to 2 and would run past the end
    // of a shorter list.
    ASSERT_EQ(r.print.documents(AdvKind::Adv1), 3);
    const QStringList names = {u"family"_s,   u"pol"_s,      u"snils"_s,   u"d_birth"_s,   u"d_b_y"_s,   u"d_b_m"_s,
                               u"d_b_d"_s,    u"punkt"_s,    u"country"_s, u"grajdan"_s,   u"r_index"_s, u"r_region"_s,
                               u"r_street"_s, u"r_dom"_s,    u"r_flat"_s,  u"r_country"_s, u"f_index"_s, u"f_region"_s,
                               u"telefon"_s,  u"tip_dok"_s,  u"ser1"_s,    u"nomer"_s,     u"d_vid"_s,   u"kem_vid"_s,
                               u"d_zapol"_s};
    const QList<TAdv1>& records = r.lists.Adv1Records;
    EXPECT_EQ(values(records[0], adv1Value, names),
              QStringList({u"family=ЕГОРОВ"_s, u"pol=М"_s, u"snils="_s, u"d_birth="_s, u"d_b_y=1950"_s, u"d_b_m=0"_s,
                           u"d_b_d=0"_s, u"punkt=ГОРЬКИЙ"_s, u"country=СССР"_s, u"grajdan=РФ"_s, u"r_index=101000"_s,
                           u"r_region=МОСКВА Г"_s, u"r_street=ТВЕРСКАЯ УЛ"_s, u"r_dom=Д.1"_s, u"r_flat=КВ.3"_s,
                           u"r_country="_s, u"f_index=603000"_s, u"f_region="_s + longRegion + u" О"_s,
                           u"telefon=123-45-67"_s, u"tip_dok=ПАСПОРТ РОССИИ"_s, u"ser1=45"_s, u"nomer=123456"_s,
                           u"d_vid=01.02.2005"_s, u"kem_vid=ОВД ТВЕРСКОГО Р-НА"_s, u"d_zapol=01.03.2011"_s}));
    // `values` turns everything into text and so hides the type. The parts of a special date must
    // answer as whole numbers, not as strings.
    EXPECT_EQ(adv1Value(records[0], u"d_b_y"_s)->typeId(), QMetaType::Int);
    // When both dates are present the plain one wins and is kept as written, "3.2.61", with no
    // zeros added. The special year 1950 is then not passed on, and `d_b_y` answers 0. The family
    // name of 36 letters comes back with 35.
    EXPECT_EQ(values(records[1], adv1Value, {u"family"_s, u"d_birth"_s, u"d_b_y"_s, u"f_index"_s}),
              QStringList({u"family="_s + QString(35, u'Ф'), u"d_birth=3.2.61"_s, u"d_b_y=0"_s, u"f_index="_s}));
    EXPECT_EQ(values(records[2], adv1Value, {u"family"_s, u"r_index"_s, u"r_region"_s, u"d_zapol"_s}),
              QStringList({u"family=БЕЗАДРЕСНЫЙ"_s, u"r_index="_s, u"r_region="_s, u"d_zapol=01.03.2011"_s}));

    // A reading empties the list first; missing names are warned.
    Reading again({kAdv1, {el(u"Пол"_s, u"Ж"_s)}});
    // Three old records are put in before the reading. Without them, a count of 1 afterwards would
    // not show that the list had been emptied.
    again.lists.Adv1Records = records;
    again.read(AdvKind::Adv1);
    EXPECT_EQ(again.print.documents(AdvKind::Adv1), 1);
    // The document holds nothing but the sex. The patronymic is missing too, yet no message is
    // expected for it. The order is part of the check: family, name, birth date, address.
    EXPECT_EQ(again.shown, QStringList({u"Предупреждение. Не найдена Фамилия."_s, u"Предупреждение. Не найдено Имя."_s,
                                        u"Предупреждение. Не найдена Дата рождения."_s,
                                        u"Предупреждение. Не найден Адрес регистрации."_s}));
}

// An exchange or duplicate application as the export writes it: the certificate's data, the
// changed data when given, the identity document and the fill date.
QString application(const QString& certificate, const QString& changed, const QString& identity = kPassport)
{
    // An empty `changed` means that the element is absent, which is not the same as passing an
    // empty `ИзменившиесяДанные` element: for ADV-2 only the absent one brings a message.
    // `identity` can be replaced to drop the document type.
    return el(u"СтраховойНомер"_s, u"112-233-445 95"_s)
           + el(u"ФИОизСтрахового"_s, name3(u"ИВАНОВА"_s, u"АННА"_s, u"ПЕТРОВНА"_s)) + certificate + changed + identity
           + el(u"ДатаЗаполнения"_s, u"02.03.2011"_s);
}

// The family name differs from the certificate's, СМИРНОВА against ИВАНОВА, so a compared value
// shows which of the two blocks it was read from. `birth` may hold a plain date, a special one or
// both.
QString changedData(const QString& birth)
{
    return el(u"ИзменившиесяДанные"_s,
              el(u"ФИО"_s, name3(u"СМИРНОВА"_s, u"АННА"_s, u"ПЕТРОВНА"_s)) + el(u"Пол"_s, u"ЖЕНСКИЙ"_s) + birth
                  + el(u"МестоРождения"_s, el(u"ГородРождения"_s, u"КСТОВО"_s))
                  + el(u"АдресРегистрации"_s, kMoscow) + el(u"Телефон"_s, u"22-33"_s));
}

// ADV-2: the certificate's name, the new one from the changed data with both birth dates
// taking the plain one; without the changed data the message, the new data and the fill date
// empty, the certificate and identity kept; a missing document type warned.
TEST(AdvReading, ExchangeApplications)
{
    // The second application has no changed data, and its document number stands directly in the
    // application, without the usual `УдостоверяющийДокумент` around it. The number 777 must still
    // be found.
    Reading r({kAdv2,
               {application({}, changedData(el(u"ДатаРождения"_s, u"03.02.1961"_s) + special(el(u"Год"_s, u"1950"_s)))),
                application({}, {}, el(u"НомерУдостоверяющего"_s, u"777"_s))}});
    r.read(AdvKind::Adv2);
    EXPECT_EQ(r.shown, QStringList({u"Ошибка. Не найден тэг <ИзменившиесяДанные>."_s,
                                    u"Предупреждение. Не найден Тип удостоверения."_s}));
    // In ADV-2 the suffix "_s" marks only the new name. The sex, birth date and birthplace without
    // a suffix come from the changed data. ADV-3 differs: there the plain names answer from the
    // certificate, and the changed sex, birth date and birthplace carry the suffix.
    const QStringList names = {u"snils"_s,  u"family"_s,  u"family_s"_s, u"name_s"_s,   u"pol"_s,     u"d_birth"_s,
                               u"d_b_y"_s,  u"punkt"_s,   u"r_region"_s, u"telefon"_s,  u"tip_dok"_s, u"nomer"_s,
                               u"d_zapol"_s};
    ASSERT_EQ(r.lists.Adv2Records.size(), 2);
    EXPECT_EQ(values(r.lists.Adv2Records[0], adv2Value, names),
              QStringList({u"snils=112-233-445 95"_s, u"family=ИВАНОВА"_s, u"family_s=СМИРНОВА"_s, u"name_s=АННА"_s,
                           u"pol=Ж"_s, u"d_birth=03.02.1961"_s, u"d_b_y=0"_s, u"punkt=КСТОВО"_s,
                           u"r_region=МОСКВА Г"_s, u"telefon=22-33"_s, u"tip_dok=ПАСПОРТ РОССИИ"_s,
                           u"nomer=123456"_s, u"d_zapol=02.03.2011"_s}));
    EXPECT_EQ(values(r.lists.Adv2Records[1], adv2Value, names),
              QStringList({u"snils=112-233-445 95"_s, u"family=ИВАНОВА"_s, u"family_s="_s, u"name_s="_s, u"pol="_s,
                           u"d_birth="_s, u"d_b_y=0"_s, u"punkt="_s, u"r_region="_s, u"telefon="_s, u"tip_dok="_s,
                           u"nomer=777"_s, u"d_zapol="_s}));
}

// ADV-3: the certificate's sex, birth date as written and birthplace; the special date of the
// changed data in the "_s" parts while d_b_y answers 0; without changed data no message and the
// fill date kept.
TEST(AdvReading, DuplicateApplications)
{
    // "1961 г." is no full date, and the reading is not expected to take it apart: `d_birth` gives
    // the text unchanged, while `d_b_y` and `d_b_m` answer 0.
    const QString certificate =
        el(u"ПолИзСтрахового"_s, u"ЖЕНСКИЙ"_s) + el(u"ДатаРожденияИзСтрахового"_s, u"1961 г."_s)
        + el(u"МестоРожденияИзСтрахового"_s,
             el(u"ГородРождения"_s, u"ГОРЬКИЙ"_s) + el(u"РегионРождения"_s, u"ГОРЬКОВСКАЯ"_s));
    // A day of "0" is a valid whole number and passes, giving `d_b_d_s` 0. An empty `День`
    // element, by contrast, stops the reading, as one of the stop cases shows.
    Reading r({kAdv3, {application(certificate, changedData(special(el(u"День"_s, u"0"_s) + el(u"Месяц"_s, u"4"_s)
                                                                      + el(u"Год"_s, u"1962"_s)))),
                       application(certificate, {})}});
    r.read(AdvKind::Adv3);
    EXPECT_EQ(r.shown, QStringList()) << "a duplicate needs no changed data";
    ASSERT_EQ(r.lists.Adv3Records.size(), 2);
    EXPECT_EQ(values(r.lists.Adv3Records[1], adv3Value, {u"family"_s, u"family_s"_s, u"d_zapol"_s}),
              QStringList({u"family=ИВАНОВА"_s, u"family_s="_s, u"d_zapol=02.03.2011"_s}));
    // The address keeps its plain names even though it comes from the changed data: `r_flat` has
    // no suffix, as the certificate block holds no address to tell it from. With only a special
    // date given, `d_birth_s` stays empty.
    EXPECT_EQ(values(r.lists.Adv3Records[0], adv3Value,
                     {u"family"_s, u"pol"_s, u"d_birth"_s, u"d_b_y"_s, u"d_b_m"_s, u"punkt"_s, u"region"_s,
                      u"family_s"_s, u"pol_s"_s, u"d_birth_s"_s, u"d_b_d_s"_s, u"d_b_m_s"_s, u"d_b_y_s"_s,
                      u"punkt_s"_s, u"r_flat"_s, u"d_zapol"_s}),
              QStringList({u"family=ИВАНОВА"_s, u"pol=Ж"_s, u"d_birth=1961 г."_s, u"d_b_y=0"_s, u"d_b_m=0"_s,
                           u"punkt=ГОРЬКИЙ"_s, u"region=ГОРЬКОВСКАЯ"_s, u"family_s=СМИРНОВА"_s, u"pol_s=Ж"_s,
                           u"d_birth_s="_s, u"d_b_d_s=0"_s, u"d_b_m_s=4"_s, u"d_b_y_s=1962"_s, u"punkt_s=КСТОВО"_s,
                           u"r_flat=КВ.3"_s, u"d_zapol=02.03.2011"_s}));
}

// `more` goes straight into the document, between the sex and the insurance number. No birth date
// is added here, so a record built with nothing in `more` brings the warning about the missing
// date.
QString death(const QString& family, const QString& more)
{
    return name3(family, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s) + el(u"Пол"_s, u"МУЖСКОЙ"_s) + more
           + el(u"СтраховойНомер"_s, u"112-233-446 96"_s) + el(u"ДатаЗаполнения"_s, u"03.03.2011"_s);
}

// ADV-8: an empty document type warned and an absent one not; a missing birth date warned; the
// death date cut to 10; the last place of residence into the r_ block.
TEST(AdvReading, DeathInformation)
{
    // The death date has 13 characters with its " г." at the end; the first ten are exactly
    // "20.01.2011".
    const QString died = el(u"ДатаСмерти"_s, u"20.01.2011 г."_s) + el(u"НомерЗаписиАкта"_s, u"1234"_s)
                         + el(u"ДатаЗаписиАкта"_s, u"22.01.2011"_s);
    // The first document has a type element with no text, the second has no type at all but a
    // special date without a day, and the third has a full passport but no birth date. So the
    // first and the third each give one message and the second gives none.
    Reading r({kAdv8,
               {death(u"ПЕТРОВ"_s, el(u"ДатаРождения"_s, u"03.02.1940"_s) + died
                                       + el(u"ПоследнееМестоЖительства"_s, kMoscow)
                                       + el(u"ТипУдостоверяющего"_s, QString())),
                death(u"СИДОРОВ"_s, special(el(u"Месяц"_s, u"2"_s) + el(u"Год"_s, u"1941"_s))),
                death(u"ФЁДОРОВ"_s, kPassport)}});
    r.read(AdvKind::Adv8);
    EXPECT_EQ(r.shown, QStringList({u"Предупреждение. Не указан Тип удостоверения."_s,
                                    u"Предупреждение. Не найдена Дата рождения."_s}));
    const QStringList names = {u"family"_s, u"pol"_s,    u"snils"_s, u"d_birth"_s,  u"d_b_m"_s,   u"d_b_y"_s,
                               u"d_dead"_s, u"n_akt"_s,  u"d_akt"_s, u"r_street"_s, u"tip_dok"_s, u"d_zapol"_s};
    ASSERT_EQ(r.lists.Adv8Records.size(), 3);
    EXPECT_EQ(values(r.lists.Adv8Records[0], adv8Value, names),
              QStringList({u"family=ПЕТРОВ"_s, u"pol=М"_s, u"snils=112-233-446 96"_s, u"d_birth=03.02.1940"_s,
                           u"d_b_m=0"_s, u"d_b_y=0"_s, u"d_dead=20.01.2011"_s, u"n_akt=1234"_s, u"d_akt=22.01.2011"_s,
                           u"r_street=ТВЕРСКАЯ УЛ"_s, u"tip_dok="_s, u"d_zapol=03.03.2011"_s}));
    EXPECT_EQ(values(r.lists.Adv8Records[1], adv8Value, {u"d_birth"_s, u"d_b_m"_s, u"d_b_y"_s, u"tip_dok"_s}),
              QStringList({u"d_birth="_s, u"d_b_m=2"_s, u"d_b_y=1941"_s, u"tip_dok="_s}));
    EXPECT_EQ(values(r.lists.Adv8Records[2], adv8Value, {u"family"_s, u"d_birth"_s, u"tip_dok"_s, u"kem_vid"_s}),
              QStringList({u"family=ФЁДОРОВ"_s, u"d_birth="_s, u"tip_dok=ПАСПОРТ РОССИИ"_s,
                           u"kem_vid=ОВД ТВЕРСКОГО Р-НА"_s}));
}

// What ends a reading: a document missing, misplaced or of another name with the kind's own
// words, a count or special date part that is no whole number.
TEST(AdvReading, Stops)
{
    const QString good = death(u"ПЕТРОВ"_s, el(u"ДатаРождения"_s, u"03.02.1940"_s));
    // The packet's fields are its type, its documents, the declared count and the name the
    // documents carry. A count of 3 over two documents makes the third the missing one, hence the
    // 3 in the message. With a foreign name the very first document is not found, hence the 1.
    const struct {
        AdvKind kind;
        Packet packet;
        QString stop;
    } cases[] = {
        {AdvKind::Adv1, {kAdv1, {good, good}, u"3"_s},
         u"Ошибка. Не найден тэг для 3 анкетных данных. Обработка прекращена."_s},
        {AdvKind::Adv2, {kAdv2, {good}, {}, kAdv2.toLower()},
         u"Ошибка. Не найден тэг для 1 заявления об обмене. Обработка прекращена."_s},
        {AdvKind::Adv3, {kAdv3, {good}, {}, kAdv8},
         u"Ошибка. Не найден тэг для 1 заявления о выдаче дубликата. Обработка прекращена."_s},
        {AdvKind::Adv8, {kAdv8, {good, good}, u"3"_s},
         u"Ошибка. Не найден тэг для 3 сведений о смерти. Обработка прекращена."_s},
        {AdvKind::Adv8, {kAdv8, {good}, u"1a"_s}, badValue(u"Количество"_s).text},
        {AdvKind::Adv1, {kAdv1, {questionnaire(u"Х"_s, special(el(u"Месяц"_s, u"май"_s)))}},
         badValue(u"Месяц"_s).text},
        {AdvKind::Adv2, {kAdv2, {application({}, changedData(special(el(u"День"_s, QString()))))}},
         badValue(u"День"_s).text},
        {AdvKind::Adv8, {kAdv8, {death(u"Х"_s, special(el(u"Год"_s, u"19 50"_s)))}}, badValue(u"Год"_s).text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop.toStdString());
        // A fresh `Reading` for each case keeps messages and records from carrying over. It is
        // declared after the trace and so destroyed before it, which means that a failed box check
        // in its destructor still names the case.
        Reading r(c.packet);
        EXPECT_EQ(r.stop(c.kind), c.stop);
    }
    // The stop of a missing document goes to the plain box.
    Reading missing({kAdv8, {}, u"1"_s});
    // `stop` hands back only the text, so the exception is caught by hand here to look at its box.
    // The failure after the call is reached when the reading runs to its end without throwing.
    try {
        missing.read(AdvKind::Adv8);
        ADD_FAILURE() << "no stop";
    } catch (const ReadingStopped& stopped) {
        EXPECT_EQ(stopped.box, PrintBox::Plain);
    }
}

// ---------------------------------------------------------------------------------------------
// The print window.

// What each page of a preview is: a form with the family it shows, the list, the inventory, the
// label or a blank page.
QStringList parts(const QStringList& pages)
{
    // The callback answers only for form pages; an empty string leaves the page to the fixture's
    // own naming. "Форма " has 6 characters, so the cut starts at "АДВ-" and runs to the line's
    // end. With the match at 10 and the line break at 21, `mid(16, 5)` gives "АДВ-1".
    return pageParts(pages, [](const QString& page) {
        const qsizetype at = page.indexOf(u"Форма АДВ-"_s);
        return at < 0 ? QString() : page.mid(at + 6, page.indexOf(u'\n', at) - at - 6).trimmed();
    });
}

class AdvPrintWindowTest : public PrintWindowFixture<ApplicationWindowFixture> {
protected:
    // An override replaces the base version, so that one has to be called by hand. It goes first,
    // and the keeping of previews is switched on afterwards.
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        keepPrintPreviews();
    }
};

// Expects each line among the lines of all pages of a preview.
void expectPageLines(const QStringList& pages, const QStringList& expected)
{
    // The lines of all the pages handed in are pooled. Passing a single page ties a line to that
    // page; passing a whole preview only proves that the line stands somewhere in it.
    expectLines(lines(pages), expected);
}

// Two questionnaires: a special date of the year alone, then both dates; each on its own form
// page, then the list, the inventory with the count and the label marked ADV-1.
TEST_F(AdvPrintWindowTest, QuestionnairesPrintFormsListInventoryAndLabel)
{
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    // The second questionnaire has an address element with nothing in it. Being present is enough:
    // no warning box is expected for it, whereas an absent element would bring one.
    const Packet packet(kAdv1, {questionnaire(u"ЕГОРОВ"_s, special(el(u"Год"_s, u"1950"_s)),
                                              el(u"АдресРегистрации"_s, kMoscow)),
                                questionnaire(u"ЖУКОВ"_s, el(u"ДатаРождения"_s, u"03.02.1961"_s)
                                                            + special(el(u"Год"_s, u"1950"_s)),
                                              el(u"АдресРегистрации"_s, QString()))});
    const QList<QStringList> previews = print(window, writePacket(u"adv1.xml"_s, packet.bytes()));
    EXPECT_EQ(boxesShown(), QStringList());
    // Forms, list, inventory and label all come in one preview, not in one each. The pages are
    // then told apart by their position, which the check of `parts` settles before single pages
    // are examined.
    ASSERT_EQ(previews.size(), 1);
    const QStringList& pages = previews[0];
    EXPECT_EQ(parts(pages), QStringList({u"АДВ-1"_s, u"АДВ-1"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    // The special date holds only a year, so the form prints underscores for the day and the
    // month: "__.__.1950". A part of the address with no value leaves its label standing alone, as
    // "Корпус" does.
    expectPageLines({pages[0]}, {u"1. Фамилия ЕГОРОВ"_s, u"4. Пол М"_s, u"5. Дата рождения __.__.1950 (особая дата)"_s,
                             u"Республика, край, область, автономный округ МОСКВА Г"_s,
                             u"Дом Д.1 Корпус Квартира КВ.3"_s, u"Наименование документа ПАСПОРТ РОССИИ"_s,
                             u"Серия 45 03 Номер 123456 Дата выдачи 01.02.2005"_s});
    expectPageLines({pages[1]}, {u"1. Фамилия ЖУКОВ"_s, u"5. Дата рождения 03.02.1961"_s, u"Страна СССР"_s});
    expectPageLines({pages[2]}, {u"1 ЕГОРОВ ИВАН ИВАНОВИЧ"_s, u"2 ЖУКОВ ИВАН ИВАНОВИЧ"_s});
    expectPageLines({pages[3]}, {u"Анкета застрахованного лица АДВ-1 2"_s, u"Номер пачки 12"_s,
                             u"Дата составления 15.03.2011"_s});
    expectPageLines({pages[4]}, {u"Номер пачки 12"_s, u"Количество документов 2"_s, u"X АДВ-1 АДВ-2 АДВ-3 АДВ-8"_s});
    EXPECT_TRUE(usable(window));
    window->leave();
}

// A packet of no documents prints the form without pages of its own, the empty list, the
// inventory counting 0 and the label with the kind's mark.
TEST_F(AdvPrintWindowTest, EmptyPacketsPrintAllFourTemplates)
{
    const struct {
        QString type;
        QString inventory; // the inventory's line of the count
        QString mark;      // the label's line of the ADV kinds
    } cases[] = {
        {kAdv1, u"Анкета застрахованного лица АДВ-1 0"_s, u"X АДВ-1 АДВ-2 АДВ-3 АДВ-8"_s},
        {kAdv2, u"Заявление об обмене страхового свидетельства АДВ-2 0"_s, u"АДВ-1 X АДВ-2 АДВ-3 АДВ-8"_s},
        {kAdv3, u"Заявление о выдаче дубликата страхового свидетельства АДВ-3 0"_s, u"АДВ-1 АДВ-2 X АДВ-3 АДВ-8"_s},
        {kAdv8, u"Сведения о смерти застрахованного лица АДВ-8 0"_s, u"АДВ-1 АДВ-2 АДВ-3 X АДВ-8"_s},
    };
    // One window prints all four packets in turn, so anything left over from an earlier kind would
    // show up in the marks or in the page list of the next.
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const QList<QStringList> previews = print(window, writePacket(u"empty.xml"_s, Packet(c.type, {}).bytes()));
        EXPECT_EQ(boxesShown(), QStringList());
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(parts(previews[0]), QStringList({u"blank"_s, u"list"_s, u"inventory"_s, u"label"_s}));
        expectPageLines(previews[0], {c.inventory, c.mark, u"Количество документов 0"_s});
    }
    window->leave();
}

// The warnings of a reading come in one list before the preview, each with its document, and
// the documents still print: an exchange without its changed data keeps the certificate's name
// and the identity document, a death record with an empty document type prints it empty.
TEST_F(AdvPrintWindowTest, WarningsComeInOneListAndThePrintGoesOn)
{
    const struct {
        Packet packet;
        QStringList boxes;
        QStringList lines; // of the form page
    } cases[] = {
        {Packet(kAdv2, {application({}, {})}),
         {warningList({u"Документ 1: Ошибка. Не найден тэг <ИзменившиесяДанные>."_s})},
         {u"Страховой номер 112-233-445 95"_s, u"Фамилия ИВАНОВА"_s, u"1. Фамилия"_s, u"5. Дата рождения"_s,
          u"Наименование документа ПАСПОРТ РОССИИ"_s, u"Дата заполнения Личная подпись застрахованного лица"_s}},
        {Packet(kAdv8, {death(u"ПЕТРОВ"_s, el(u"ТипУдостоверяющего"_s, QString())), death(u"СИДОРОВ"_s, {})}),
         {warningList({u"Документ 1: Предупреждение. Не найдена Дата рождения."_s,
                       u"Документ 1: Предупреждение. Не указан Тип удостоверения."_s,
                       u"Документ 2: Предупреждение. Не найдена Дата рождения."_s})},
         {u"Фамилия ПЕТРОВ"_s, u"Вид документа"_s, u"Дата заполнения 03.03.2011 М.П."_s}},
    };
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet.type.toStdString());
        // The last argument is the number of boxes this print is expected to raise. It is 1 for
        // both cases, since the three warnings of the ADV-8 packet share one list.
        const QList<QStringList> previews =
            print(window, writePacket(u"warned.xml"_s, c.packet.bytes()), static_cast<int>(c.boxes.size()));
        EXPECT_EQ(boxesShown(), c.boxes);
        ASSERT_EQ(previews.size(), 1);
        // Each document takes one form page, and the list, the inventory and the label add three:
        // 4 pages for the single exchange, 5 for the two death records.
        EXPECT_EQ(parts(previews[0]).size(), c.packet.documents.size() + 3);
        expectPageLines({previews[0][0]}, c.lines);
        EXPECT_TRUE(usable(window));
    }
    window->leave();
}

// The cancel marks of an exchange or a duplicate stand in the form's two "Признак отмены" boxes.
TEST_F(AdvPrintWindowTest, CancelMarksArePrinted)
{
    const QString cancelled = u"ОТМЕНЕНО"_s;
    // The marks stand beside `ИзменившиесяДанные`, not inside it. That element is sent empty but
    // present, because an exchange without it would raise a message, and this test expects no
    // boxes.
    const QString marks = el(u"ПризнакОтменыОтчества"_s, cancelled) + el(u"ПризнакОтменыМестаРождения"_s, cancelled);
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const QString& type : {kAdv2, kAdv3}) {
        SCOPED_TRACE(type.toStdString());
        const Packet packet(type, {application({}, el(u"ИзменившиесяДанные"_s, QString()) + marks)});
        const QList<QStringList> previews = print(window, writePacket(u"cancel.xml"_s, packet.bytes()));
        EXPECT_EQ(boxesShown(), QStringList());
        ASSERT_EQ(previews.size(), 1);
        expectPageLines({previews[0][0]},
                        {u"3. Отчество Признак отмены: ОТМЕНЕНО"_s, u"6. Место рождения Признак отмены: ОТМЕНЕНО"_s});
    }
    window->leave();
}

// An address block of the fund's kind "НЕСТРУКТУРИРОВАННЫЙ", its text in `Адрес`.
QString unstructured(const QString& block, const QString& text)
{
    return el(block, el(u"ТипАдреса"_s, u"НЕСТРУКТУРИРОВАННЫЙ"_s)
                         + el(u"НеструктурированныйАдрес"_s, el(u"Адрес"_s, text)));
}

// An address the packet gives as one text stands whole under its heading on every person form,
// wrapped over the lines the form gives it: one of 177 characters, and one of an older file
// written as the element's own text.
TEST_F(AdvPrintWindowTest, UnstructuredAddressesArePrinted)
{
    const QString longAddress = u"РОССИЙСКАЯ ФЕДЕРАЦИЯ, 607650, НИЖЕГОРОДСКАЯ ОБЛАСТЬ, КСТОВСКИЙ РАЙОН, ГОРОД КСТОВО, "
                                u"МИКРОРАЙОН ПЯТЫЙ, УЛИЦА ВЫСОКОВОЛЬТНАЯ, ДОМ 17/1, КОРПУС 2, КВАРТИРА 145А, "
                                u"ПОДЪЕЗД 3, ЭТАЖ 12"_s;
    // The length is pinned so that a later edit of the text cannot quietly make it short enough to
    // need no wrapping over several lines.
    ASSERT_EQ(longAddress.size(), 177);
    const QString addresses =
        unstructured(u"АдресРегистрации"_s, longAddress) + unstructured(u"АдресФактический"_s, u"Д. ВЫСОКОВО, Д.7"_s);
    const QString older =
        el(u"АдресРегистрации"_s, el(u"ТипАдреса"_s, u"НЕСТРУКТУРИРОВАННЫЙ"_s)
                                      + el(u"НеструктурированныйАдрес"_s, u"Г.ТВЕРЬ, УЛ.СОВЕТСКАЯ, Д.2"_s));
    // The heading of the registration address is not the same on every form: ADV-2 and ADV-3 use
    // this one, while ADV-1 has its own wording, given in its case below.
    const QString registered = u"8. Адрес места жительства (регистрации)"_s;
    const QStringList actual = {u"9. Адрес фактического места жительства"_s, u"Д. ВЫСОКОВО, Д.7"_s};
    const struct {
        const char* name;
        Packet packet;
        QStringList lines;
    } cases[] = {
        {"ADV-1",
         {kAdv1, {questionnaire(u"ЕГОРОВ"_s, el(u"ДатаРождения"_s, u"03.02.1961"_s), addresses)}},
         QStringList{u"8. Адрес постоянного места жительства"_s, longAddress} + actual},
        {"ADV-2", {kAdv2, {application({}, el(u"ИзменившиесяДанные"_s, addresses))}},
         QStringList{registered, longAddress} + actual},
        {"ADV-3", {kAdv3, {application({}, el(u"ИзменившиесяДанные"_s, addresses))}},
         QStringList{registered, longAddress} + actual},
        {"ADV-2 of an older file", {kAdv2, {application({}, el(u"ИзменившиесяДанные"_s, older))}},
         {registered, u"Г.ТВЕРЬ, УЛ.СОВЕТСКАЯ, Д.2"_s}},
    };
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QStringList> previews = print(window, writePacket(u"address.xml"_s, c.packet.bytes()));
        EXPECT_EQ(boxesShown(), QStringList());
        ASSERT_EQ(previews.size(), 1);
        expectPageLines({previews[0][0]}, c.lines);
        // The address is expected as one whole line although the form wraps it. This second check
        // covers every text of the print, not only the lines looked for above.
        EXPECT_EQ(cutPrinted, QStringList()) << "every text laid out whole";
    }
    window->leave();
}

// A duplicate asked for with nothing changed is a whole application: no message, its fill date
// printed.
TEST_F(AdvPrintWindowTest, DuplicateWithoutChangedDataPrintsItsFillDate)
{
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    // The changed data is absent, just as in the exchange that brings a warning and loses its fill
    // date. Here the same input must give neither effect.
    const Packet packet(kAdv3, {application(el(u"ПолИзСтрахового"_s, u"ЖЕНСКИЙ"_s), {})});
    const QList<QStringList> previews = print(window, writePacket(u"duplicate.xml"_s, packet.bytes()));
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    expectPageLines({previews[0][0]},
                    {u"Фамилия ИВАНОВА"_s, u"Дата заполнения 02.03.2011 Личная подпись застрахованного лица"_s});
    window->leave();
}

// The death information names the packet's employer and the heads the window holds.
TEST_F(AdvPrintWindowTest, DeathInformationNamesTheEmployerAndItsHeads)
{
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    // The heads are typed before printing because the packet does not hold them. `RzEdit10` and
    // `RzEdit11` give the post and the name of the first head, `RzEdit5` and `RzEdit6` those of
    // the second.
    UiHarness::type(window->RzEdit10, u"ДИРЕКТОР"_s);
    UiHarness::type(window->RzEdit11, u"ИВАНОВ И.И."_s);
    UiHarness::type(window->RzEdit5, u"ЗАМ.ДИРЕКТОРА"_s);
    UiHarness::type(window->RzEdit6, u"ПЕТРОВА П.П."_s);
    const Packet packet(kAdv8, {death(u"ПЕТРОВ"_s, el(u"ДатаРождения"_s, u"03.02.1940"_s)),
                                death(u"СИДОРОВ"_s, el(u"ДатаРождения"_s, u"04.05.1941"_s))});
    const QList<QStringList> previews = print(window, writePacket(u"death.xml"_s, packet.bytes()));
    EXPECT_EQ(boxesShown(), QStringList());
    ASSERT_EQ(previews.size(), 1);
    // Both form pages are examined, since values that belong to the whole packet have to be
    // repeated for every document and not only on the first form.
    for (const int form : {0, 1}) {
        SCOPED_TRACE(form);
        expectPageLines({previews[0][form]}, {u"Наименование страхователя ООО ВОЛГА"_s,
                                              u"Руководитель организации ДИРЕКТОР ИВАНОВ И.И."_s,
                                              u"Руководитель (второй) ЗАМ.ДИРЕКТОРА ПЕТРОВА П.П."_s});
    }
    window->leave();
}

// A count that is no whole number, a document missing and a special date part that is no whole
// number print nothing; the window prints the next packet.
TEST_F(AdvPrintWindowTest, StopsLeaveTheWindowUsable)
{
    const QString good = death(u"ПЕТРОВ"_s, el(u"ДатаРождения"_s, u"03.02.1940"_s));
    // The start of each expected text tells which box it came in: a value that is no whole number
    // uses the `TfWarning` one, a missing document the plain message. `name` also becomes the
    // file's name.
    const struct {
        QString name;
        Packet packet;
        QString box;
    } cases[] = {
        {u"count"_s, Packet(kAdv8, {good}, u"1a"_s),
         u"TfWarning: Ошибка. Пустое или неправильное значение Количество. Обработка прекращена."_s},
        {u"missing"_s, Packet(kAdv8, {good, good}, u"3"_s),
         u"message: Ошибка. Не найден тэг для 3 сведений о смерти. Обработка прекращена."_s},
        {u"duplicate"_s, Packet(kAdv3, {good}, {}, kAdv2),
         u"message: Ошибка. Не найден тэг для 1 заявления о выдаче дубликата. Обработка прекращена."_s},
        {u"year"_s, Packet(kAdv1, {questionnaire(u"Х"_s, special(el(u"Год"_s, u"1950г"_s)))}),
         u"TfWarning: Ошибка. Пустое или неправильное значение Год. Обработка прекращена."_s},
    };
    TfPrint_XML* window = ui.open<TfPrint_XML>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(print(window, writePacket(c.name + u".xml"_s, c.packet.bytes()), 1).isEmpty());
        EXPECT_EQ(boxesShown(), QStringList{c.box});
        EXPECT_TRUE(usable(window));
    }
    // The same window then prints a single good record. Exactly one form page shows that nothing
    // remains of the stopped readings, among them the one that had two good documents before its
    // missing third.
    const QList<QStringList> previews = print(window, writePacket(u"good.xml"_s, Packet(kAdv8, {good}).bytes()));
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(parts(previews[0]), QStringList({u"АДВ-8"_s, u"list"_s, u"inventory"_s, u"label"_s}));
    window->leave();
}

// The packets the export windows write print what their documents hold.
TEST_F(AdvPrintWindowTest, PacketsOfTheExportWindowsPrintWhatTheyHold)
{
    // This local name hides the function `questionnaire` for the rest of the test. Dates are given
    // as `QDate` and come out as "03.02.1961"; the flat "КВ. 5" is expected on paper without its
    // space, as "КВ.5".
    const Row questionnaire = {{u"pol"_s, u"ЖЕНСКИЙ"_s},
                               {u"d_birth"_s, QDate(1961, 2, 3)},
                               {u"punkt"_s, u"ГОРЬКИЙ"_s},
                               {u"country"_s, u"СССР"_s},
                               {u"grajdan"_s, u"РОССИЯ"_s},
                               {u"r_index"_s, u"603000"_s},
                               {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s},
                               {u"r_street"_s, u"ЛЕНИНА УЛ"_s},
                               {u"r_dom"_s, u"Д.12"_s},
                               {u"r_flat"_s, u"КВ. 5"_s},
                               {u"telefon"_s, u"22-33-44"_s},
                               {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s},
                               {u"ser1"_s, u"22"_s},
                               {u"ser2"_s, u"03"_s},
                               {u"nomer"_s, u"123456"_s},
                               {u"d_vid"_s, QDate(2003, 7, 15)},
                               {u"kem_vid"_s, u"ОВД СОВЕТСКОГО Р-НА"_s},
                               {u"d_zapol"_s, QDate(2011, 3, 1)}};
    rows.person(1, u"АНДРЕЕВА"_s, u"АННА"_s, u"ПАВЛОВНА"_s, u"112-233-445 95"_s, questionnaire);
    // A special date with a month and a year but no day prints as "__.4.1962": the absent day
    // becomes underscores and the month gets no leading zero.
    const Row changed = {{u"family"_s, u"СМИРНОВА"_s}, {u"name"_s, u"АННА"_s},          {u"father"_s, u"ПАВЛОВНА"_s},
                         {u"osob_d_b"_s, true},        {u"d_b_m"_s, 4},                 {u"d_b_y"_s, 1962},
                         {u"r_gorod"_s, u"КСТОВО Г"_s}, {u"d_zapol"_s, QDate(2011, 3, 2)}};
    // Both applications point at person 1. The changed row has no passport, yet the forms show
    // one, so the identity document and the certificate's name come from the person's row. The
    // death row below carries its own name and needs no person.
    rows.application(u"adv2.dbf"_s, 10, 1, changed);
    rows.application(u"adv3.dbf"_s, 11, 1, changed);
    rows.death(12, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"112-233-446 96"_s,
               {{u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(1940, 2, 3)}, {u"d_dead"_s, QDate(2011, 1, 20)},
                {u"n_akt"_s, u"1234"_s}, {u"d_akt"_s, QDate(2011, 1, 22)}, {u"r_street"_s, u"ЛЕСНАЯ УЛ"_s},
                {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"nomer"_s, u"654321"_s}, {u"d_zapol"_s, QDate(2011, 3, 3)}});

    const struct {
        ApplicationKind kind;
        QString form;
        QStringList lines; // of the form page
    } cases[] = {
        {ApplicationKind::Adv1, u"АДВ-1"_s,
         {u"1. Фамилия АНДРЕЕВА"_s, u"4. Пол Ж"_s, u"5. Дата рождения 03.02.1961"_s,
          u"Город (село, деревня) ГОРЬКИЙ"_s, u"7. Гражданство РОССИЯ"_s,
          u"Республика, край, область, автономный округ НИЖЕГОРОДСКАЯ ОБЛ"_s, u"Улица ЛЕНИНА УЛ"_s,
          u"Дом Д.12 Корпус Квартира КВ.5"_s, u"10. Телефон 22-33-44"_s,
          u"Серия 22 03 Номер 123456 Дата выдачи 15.07.2003"_s, u"Кем выдан ОВД СОВЕТСКОГО Р-НА"_s,
          u"Дата заполнения 01.03.2011 Личная подпись застрахованного лица"_s}},
        {ApplicationKind::Adv2, u"АДВ-2"_s,
         {u"Страховой номер 112-233-445 95"_s, u"Фамилия АНДРЕЕВА"_s, u"1. Фамилия СМИРНОВА"_s,
          u"5. Дата рождения __.4.1962 (особая дата)"_s, u"Район Город КСТОВО Г Пункт"_s,
          u"Наименование документа ПАСПОРТ РОССИИ"_s, u"Серия 22 03 Номер 123456 Дата выдачи 15.07.2003"_s,
          u"Дата заполнения 02.03.2011 Личная подпись застрахованного лица"_s}},
        {ApplicationKind::Adv3, u"АДВ-3"_s,
         {u"Фамилия АНДРЕЕВА"_s, u"Пол Ж Дата рождения 03.02.1961"_s, u"Город (село, деревня) ГОРЬКИЙ Район"_s,
          u"Область (край, республика) Страна СССР"_s, u"1. Фамилия СМИРНОВА"_s,
          u"5. Дата рождения __.4.1962 (особая дата)"_s, u"Район Город КСТОВО Г Пункт"_s,
          u"Кем выдан ОВД СОВЕТСКОГО Р-НА"_s, u"Дата заполнения 02.03.2011 Личная подпись застрахованного лица"_s}},
        {ApplicationKind::Adv8, u"АДВ-8"_s,
         {u"Страховой номер 112-233-446 96"_s, u"Фамилия ПЕТРОВ"_s, u"Пол М"_s, u"Дата рождения 03.02.1940"_s,
          u"Вид документа ПАСПОРТ РОССИИ"_s, u"Улица ЛЕСНАЯ УЛ Дом Корпус Кв."_s, u"Дата смерти 20.01.2011"_s,
          u"Номер актовой записи 1234 Дата записи 22.01.2011"_s, u"Дата заполнения 03.03.2011 М.П."_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        // Each kind is written into a folder of its own, so the packet of one round cannot be
        // mistaken for that of another.
        const QString packet = writeOnePacket(c.kind, folder(u"out-"_s + c.form));
        ASSERT_FALSE(packet.isEmpty());

        TfPrint_XML* window = ui.open<TfPrint_XML>();
        const QList<QStringList> previews = print(window, packet);
        EXPECT_EQ(boxesShown(), QStringList());
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(parts(previews[0]), QStringList({c.form, u"list"_s, u"inventory"_s, u"label"_s}));
        expectPageLines({previews[0][0]}, c.lines);
        // The number 5 comes with the exported packet, unlike the 12 of the packets built by hand.
        // These lines are looked for in the whole preview, as they belong to the inventory and the
        // label and not to the form page.
        expectPageLines(previews[0], {u"Номер пачки 5"_s, u"Количество документов 1"_s});
        window->leave();
        UiHarness::settle();
    }
}

} // namespace
} // namespace vorn::test::adv_print_test
