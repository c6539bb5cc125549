#pragma once

#include "tests/import/Szv1996Packets.h"

#include <optional>

// SZV-K documents ("КОНВЕРТАЦИЯ") as the fund's packets lay them out: a person's header and
// the periods of activity before registration, each with its service tree (the pieces of
// Szv1996Packets.h).
namespace vorn::test::szvk {

using namespace Qt::StringLiterals;
using forms1996::Szv4Document;

inline const QString kType = u"КОНВЕРТАЦИЯ"_s;
inline const QString kTerritoryHyphen = u"ТерриториальныеУсловия-На31.12.2001"_s;
inline const QString kTerritoryPlain = u"ТерриториальныеУсловияНа31.12.2001"_s;

// A period of activity: its kind, its organisation and its `ВсеПериодыРаботы`, whole.
inline QString activity(const QString& kind, const QString& organisation, const QString& periods = {})
{
    return el(u"ПериодДеятельности"_s,
              el(u"ВидДеятельности"_s, kind) + el(u"НаименованиеОрганизации"_s, organisation) + periods);
}

// `СтажДоРегистрации` with the periods of activity; the count is theirs unless given (an empty
// `count` leaves the element out).
inline QString activities(const QStringList& periods, const std::optional<QString>& count = std::nullopt)
{
    const QString counted = count.value_or(QString::number(periods.size()));
    return el(u"СтажДоРегистрации"_s,
              (counted.isEmpty() ? QString() : el(u"Количество"_s, counted)) + periods.join(QString()));
}

// The territorial conditions of a line with their coefficient.
inline QString territory(const QString& code, const QString& coefficient = {})
{
    return el(u"ТерриториальныеУсловия"_s,
              el(u"ОснованиеТУ"_s, code) + (coefficient.isEmpty() ? QString() : el(u"Коэффициент"_s, coefficient)));
}

inline QString special(const QString& code, const QString& position = {})
{
    return el(u"ОсобыеУсловияТруда"_s,
              el(u"ОснованиеОУТ"_s, code) + (position.isEmpty() ? QString() : el(u"ПозицияСписка"_s, position)));
}

// `ДатаРожденияОсобая` with those of its parts that are given.
inline QString birthInParts(const QString& day, const QString& month, const QString& year)
{
    const auto part = [](const QString& name, const QString& value) {
        return value.isEmpty() ? QString() : el(name, value);
    };
    return el(u"ДатаРожденияОсобая"_s, part(u"День"_s, day) + part(u"Месяц"_s, month) + part(u"Год"_s, year));
}

inline QString occupation(const QString& name)
{
    return el(u"ПрофессияДолжность"_s, name);
}

// An SZV-K document: each value the text of its element; an element set to nothing is left out.
struct SzvKDocument {
    std::optional<QString> kind = u"ИСХОДНАЯ"_s;
    std::optional<QString> snils = u"112-233-445 95"_s;
    QString family = u"ИВАНОВ"_s;
    QString name = u"ИВАН"_s;
    QString father = u"ИВАНОВИЧ"_s;
    std::optional<QString> birth = u"17.05.1960"_s;
    QString birthAfter; // what follows ДатаРождения, whole (ДатаРожденияОсобая); none when empty
    // The element of the territorial conditions on 31.12.2001 and its content; none when the
    // element is empty.
    QString territoryElement = kTerritoryHyphen;
    QString territoryContent = el(u"ОснованиеТУ"_s, u"РКС"_s) + el(u"Коэффициент"_s, u"1.50"_s);
    std::optional<QString> filled = u"15.03.2002"_s;
    QString service; // СтажДоРегистрации, whole; none when empty

    operator QString() const
    {
        return el(u"ВидФормы"_s, u"СЗВ-К"_s) + Szv4Document::part(u"ТипСведений"_s, kind)
               + Szv4Document::part(u"СтраховойНомер"_s, snils)
               + el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, name) + el(u"Отчество"_s, father))
               + Szv4Document::part(u"ДатаРождения"_s, birth) + birthAfter
               + (territoryElement.isEmpty() ? QString() : el(territoryElement, territoryContent))
               + Szv4Document::part(u"ДатаЗаполнения"_s, filled) + service;
    }
};

} // namespace vorn::test::szvk
