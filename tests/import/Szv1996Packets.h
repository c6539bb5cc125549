#pragma once

#include "import/ImportLog.h"
#include "import/PacketLoader.h"

#include "platform/text/Codepage.h"
#include "platform/xml/XmlDocument.h"
#include "tests/import/ImportFixture.h"
#include "tests/printing/PacketFiles.h"

#include <QStringList>
#include <optional>

// Packets of the 1996–2009 individual information (SZV-4, SZV-3, SZV-1) in the layout the
// fund's programs write, built from small pieces, and a run of a loader that takes the
// packet's kind besides the run.
namespace vorn::test::forms1996 {

using namespace Qt::StringLiterals;

inline const QString kSzv41 = u"ИС_СЗВ-4-1"_s;
inline const QString kSzv42 = u"ИС_СЗВ-4-2"_s;
inline const QString kSzv3 = u"СТАРЫЕ_ИС_СЗВ-3"_s;
inline const QString kSzv1 = u"СТАРЫЕ_ИС_СЗВ-1"_s;

// A place of an address: its name and, when given, its abbreviation.
inline QString place(const QString& element, const QString& name, const QString& abbreviation = {})
{
    return el(element, el(u"ГеографическоеНазвание"_s, name)
                           + (abbreviation.isEmpty() ? QString() : el(u"Сокращение"_s, abbreviation)));
}

// A house, building or flat: the abbreviation left out when empty.
inline QString numbered(const QString& element, const QString& abbreviation, const QString& number)
{
    return el(element, (abbreviation.isEmpty() ? QString() : el(u"Сокращение"_s, abbreviation))
                           + el(u"Номер"_s, number));
}

// A main line of a service period with the content of its `ОсобенностиУчета`.
inline QString mainLine(const QString& number, const QString& from, const QString& to, const QString& features = {})
{
    return el(u"ОсновнаяСтрока"_s, el(u"НомерСтроки"_s, number)
                                                    + el(u"ДатаНачалаПериода"_s, from)
                                                    + el(u"ДатаКонцаПериода"_s, to)
                                                    + el(u"ОсобенностиУчета"_s, features));
}

// The extra lines of a period, each given by its features; the count is theirs unless given
// (an empty `count` leaves the element out).
inline QString extraLines(const QStringList& features, const std::optional<QString>& count = std::nullopt)
{
    const QString counted = count.value_or(QString::number(features.size()));
    QString text = counted.isEmpty() ? QString() : el(u"Количество"_s, counted);
    for (const QString& f : features)
        text += el(u"ДополнительнаяСтрока"_s, f);
    return el(u"ДополнительныеСтроки"_s, text);
}

inline QString period(const QString& main, const QString& extras = {})
{
    return el(u"ПериодРаботы"_s, main + extras);
}

// `ВсеПериодыРаботы` with the periods; the count is theirs unless given (an empty `count`
// leaves the element out).
inline QString servicePeriods(const QStringList& periods, const std::optional<QString>& count = std::nullopt)
{
    const QString counted = count.value_or(QString::number(periods.size()));
    QString text = counted.isEmpty() ? QString() : el(u"Количество"_s, counted);
    for (const QString& p : periods)
        text += p;
    return el(u"ВсеПериодыРаботы"_s, text);
}

// Computed service or long service: the ground, then the calendar and the hours groups when given.
inline QString worked(const QString& group, const QString& groundElement, const QString& ground,
                      const QString& calendar = {}, const QString& hours = {}, const QString& more = {})
{
    QString text = el(groundElement, ground);
    if (!calendar.isEmpty())
        text += el(u"ВыработкаКалендарная"_s, calendar);
    if (!hours.isEmpty())
        text += el(u"ВыработкаВчасах"_s, hours);
    return el(group, text + more);
}

inline QString calendar(const QString& months, const QString& days)
{
    return el(u"ВсеМесяцы"_s, months) + el(u"ВсеДни"_s, days);
}

inline QString hours(const QString& h, const QString& m)
{
    return el(u"Часы"_s, h) + el(u"Минуты"_s, m);
}

// The address of a person as the SZV-4 export writes it.
inline QString defaultAddress()
{
    return el(u"ТипАдреса"_s, u"РОССИЙСКИЙ"_s) + el(u"Индекс"_s, u"183038"_s)
           + el(u"РоссийскийАдрес"_s,
                place(u"Регион"_s, u"МУРМАНСКАЯ"_s, u"ОБЛ"_s)
                    + place(u"Город"_s, u"МУРМАНСК"_s, u"Г"_s)
                    + place(u"Улица"_s, u"ЛЕНИНА"_s, u"УЛ"_s)
                    + numbered(u"Дом"_s, u"Д"_s, u"5"_s));
}

// An SZV-4 document: each value the text of its element; an element set to nothing is left out.
struct Szv4Document {
    std::optional<QString> kind = u"ИСХОДНАЯ"_s;
    std::optional<QString> correction = QString();
    std::optional<QString> snils = u"112-233-445 95"_s;
    QString family = u"ИВАНОВ"_s;
    QString name = u"ИВАН"_s;
    QString father = u"ИВАНОВИЧ"_s;
    std::optional<QString> address = defaultAddress(); // the content of АдресЗЛ
    std::optional<QString> year = u"2008"_s;
    std::optional<QString> filled = u"10.02.2009"_s;
    QString tariff = el(u"КодКатегории"_s, u"НР"_s)
                     + el(u"КодДополнительногоТарифа"_s, u"АВИА"_s);
    // The groups of sums and leave, as written.
    QString sums = el(u"НачисленоВзносовОсновных"_s,
                      el(u"Страховые"_s, u"1000.50"_s) + el(u"Накопительные"_s, u"300.00"_s)
                          + el(u"Дополнительные"_s, u"0.00"_s))
                   + el(u"НачисленоВзносовРанее"_s,
                        el(u"Страховые"_s, u"1200,50"_s) + el(u"Накопительные"_s, u"350.25"_s));
    QString periods; // ВсеПериодыРаботы, whole; none when empty

    operator QString() const
    {
        return part(u"ТипСведений"_s, kind) + part(u"ВидКорректировки"_s, correction)
               + part(u"СтраховойНомер"_s, snils)
               + el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, name)
                                               + el(u"Отчество"_s, father))
               + part(u"АдресЗЛ"_s, address) + part(u"РасчетныйПериод"_s, year)
               + part(u"ДатаЗаполнения"_s, filled) + el(u"ТарифСтраховыхВзносов"_s, tariff)
               + sums + periods;
    }

    static QString part(const QString& element, const std::optional<QString>& value)
    {
        return value ? el(element, *value) : QString();
    }
};

// A row of the earnings of an SZV-3 or SZV-1 document.
inline QString earningsRow(const QString& type, const QString& more)
{
    return el(u"СтрокаЗаработка"_s, el(u"ТипСтроки"_s, type) + more);
}

inline QString monthRow(const QString& month, const QString& sum, const QString& sickLeave)
{
    return earningsRow(u"МЕСЯЦ"_s, el(u"Месяц"_s, month) + el(u"НачисленоВсего"_s, sum)
                                                     + el(u"НачисленоПоБольничным"_s, sickLeave));
}

inline QString totalRow(const QString& sum, const QString& sickLeave)
{
    return earningsRow(u"ИТОГО"_s, el(u"НачисленоВсего"_s, sum)
                                                     + el(u"НачисленоПоБольничным"_s, sickLeave));
}

// `Заработок` with its rows; the count is theirs unless given (an empty `count` leaves it out).
inline QString earnings(const QStringList& rows, const std::optional<QString>& count = std::nullopt)
{
    const QString counted = count.value_or(QString::number(rows.size()));
    return el(u"Заработок"_s,
              (counted.isEmpty() ? QString() : el(u"Количество"_s, counted)) + rows.join(QString()));
}

inline QString reportingPeriod(const QString& quarter, const QString& year)
{
    return el(u"ОтчетныйПериод"_s, el(u"Квартал"_s, quarter) + el(u"Год"_s, year));
}

// An SZV-3 or SZV-1 document in the layout of this program's export: the person, the period
// and the contract in `ЗаголовокСтарыхИС`.
struct OldDocument {
    std::optional<QString> kind = u"ИСХОДНАЯ"_s;
    std::optional<QString> snils = u"112-233-445 95"_s;
    QString family = u"ИВАНОВ"_s;
    QString name = u"ИВАН"_s;
    QString father = u"ИВАНОВИЧ"_s;
    std::optional<QString> period = reportingPeriod(u"3"_s, u"2001"_s); // whole
    std::optional<QString> filled = u"20.01.2002"_s;
    QString tariff = el(u"КодКатегории"_s, u"НР"_s)
                     + el(u"КодДополнительногоТарифа"_s, u"АВИА"_s)
                     + el(u"НазваниеКатегории"_s, u"НАЕМНЫЕ РАБОТНИКИ"_s);
    QString contract = el(u"Номер"_s, u"15/2001"_s)
                       + el(u"ДатаЗаключения"_s, u"10.01.2001"_s)
                       + el(u"КодВидаВыплаты"_s, u"ДОГОВ"_s);
    QString money = u"РУБЛЬ"_s;
    QString contributions = el(u"СуммаЗаработкаСначалаГода"_s, u"3000.00"_s)
                            + el(u"СуммаВзносовСначалаГода"_s, u"840.00"_s)
                            + el(u"ВзносыРаботодателя"_s, u"500.00"_s)
                            + el(u"ВзносыРаботника"_s, u"30.00"_s);
    QString earnings; // Заработок, whole; none when empty
    QString periods;  // ВсеПериодыРаботы, whole; none when empty

    operator QString() const
    {
        const QString header =
            Szv4Document::part(u"СтраховойНомер"_s, snils)
            + el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, name)
                                            + el(u"Отчество"_s, father))
            + period.value_or(QString()) + Szv4Document::part(u"ДатаЗаполнения"_s, filled)
            + el(u"ТарифСтраховыхВзносов"_s, tariff) + el(u"СведенияОдоговоре"_s, contract)
            + el(u"Валюта"_s, money);
        return Szv4Document::part(u"ТипСведений"_s, kind) + el(u"ЗаголовокСтарыхИС"_s, header)
               + el(u"НачисленныеВзносы"_s, contributions) + earnings + periods;
    }
};

// A packet of documents of one type; `description` goes into the inventory after its date
// (`ПачкаСтарыхИС` of the SZV-3 and SZV-1 packets).
struct FormPacket {
    QString type;
    QStringList documents;
    QString description;
    QString count; // the documents' number when empty

    QString countText() const { return count.isEmpty() ? QString::number(documents.size()) : count; }

    QByteArray bytes() const
    {
        QString body;
        int position = 1;
        for (const QString& d : documents)
            body += el(type, el(u"НомерВпачке"_s, ++position) + d);
        const QString inventory = el(
            u"ВХОДЯЩАЯ_ОПИСЬ"_s,
            el(u"НомерВпачке"_s, 1) + el(u"ТипВходящейОписи"_s, u"ОПИСЬ ПАЧКИ"_s)
                + packetComposer() + el(u"НомерПачки"_s, el(u"Основной"_s, u"00007"_s))
                + el(u"СоставДокументов"_s,
                     el(u"Количество"_s, 1)
                         + el(u"НаличиеДокументов"_s,
                              el(u"ТипДокумента"_s, type) + el(u"Количество"_s, countText())))
                + el(u"ДатаСоставления"_s, u"10.02.2009"_s) + description);
        const QString text = u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n"_s
                             + el(u"ФайлПФР"_s,
                                  el(u"ИмяФайла"_s, u"PFR-700-Y-2008-ORG-087-001-000123-DCK-00007.XML"_s)
                                      + el(u"ЗаголовокФайла"_s, el(u"ВерсияФормата"_s, u"07.00"_s))
                                      + el(u"ПачкаВходящихДокументов"_s, inventory + body));
        return encode(text, Codepage::Cp1251);
    }
};

// One run of a loader constructed with the run and `args` (the packet's kind), as the window
// starts it; the log lines of the run, each "number|text".
template <class Loader, class... Args>
QStringList runFormLoader(const QByteArray& bytes, const QString& type, const QString& total, ImportOption option,
                          const QString& databasePath, ImportLog& log, RecordingScreen& screen, Args... args)
{
    XmlDocument document;
    const XmlStatus status = document.loadBytes(bytes, u"packet.xml"_s);
    EXPECT_TRUE(status) << status.error.toStdString();
    screen = {};
    log.restart();
    const ImportRun run{document, type, total, option, databasePath, log, screen};
    Loader(run, args...).run();
    return log.lines();
}

} // namespace vorn::test::forms1996
