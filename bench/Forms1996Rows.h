#pragma once

// What the SZV-3 and SZV-4 bases of the benchmarks share: 5,000 persons with two forms each,
// 10,000 forms with two main periods to a form and a preferential row under every fourth main
// period, forty territorial codes and the units of long service. The persons are listed in an
// insurance-number order that is not their number order, sit in ten departments and have
// addresses.
#include "bench/BenchTables.h"

#include <QDate>
#include <iterator>
#include <utility>

namespace vorn::bench::forms1996 {

constexpr int kPersons = 5'000;
constexpr int kForms = 2 * kPersons;
constexpr int kMainPerForm = 2;
constexpr int kMainPeriods = kForms * kMainPerForm;
constexpr int kPreferentialRows = kMainPeriods / 4;
constexpr int kTerritorialCodes = 40;

inline QString text(const char* s)
{
    return QString::fromUtf8(s);
}

inline QString territorialCode(int index)
{
    static const char* const known[] = {"РКС", "МКС", "ЗП80РК", "ЗП81РК", "ЗП81КС"};
    return index < int(std::size(known)) ? text(known[index]) : text("ТУ%1").arg(index, 2, 10, QChar(u'0'));
}

// The person (from 0) of form i.
inline int personOf(int form)
{
    return form / 2;
}

// Every third person has a territorial code (-1: none).
inline int territoryOf(int person)
{
    return person % 3 == 0 ? person / 3 % kTerritorialCodes : -1;
}

// Every person with a registration address, every fourth with an actual one as well.
inline void writePersons(const QString& folder)
{
    load(folder, QStringLiteral("spisok.dbf"),
         {QStringLiteral("num"), QStringLiteral("tabnum"), QStringLiteral("snils"), QStringLiteral("family"),
          QStringLiteral("name"), QStringLiteral("father")},
         kPersons, [](int i) {
             const int order = (i * 7919) % kPersons; // insurance numbers not in number order
             return QVariantList{i + 1, kPersons - i,
                                 QStringLiteral("%1-%2-%3 00")
                                     .arg(order / 1000000, 3, 10, QChar(u'0'))
                                     .arg(order / 1000 % 1000, 3, 10, QChar(u'0'))
                                     .arg(order % 1000, 3, 10, QChar(u'0')),
                                 text("ФАМИЛИЯ%1").arg(order), text("ИМЯ"), text("ОТЧЕСТВО")};
         });
    load(folder, QStringLiteral("anket.dbf"),
         {QStringLiteral("num"), QStringLiteral("pol"), QStringLiteral("d_birth"), QStringLiteral("otdel"),
          QStringLiteral("r_index"), QStringLiteral("r_region"), QStringLiteral("r_gorod"), QStringLiteral("r_street"),
          QStringLiteral("r_dom"), QStringLiteral("r_flat"), QStringLiteral("f_index"), QStringLiteral("f_region"),
          QStringLiteral("f_gorod"), QStringLiteral("f_street"), QStringLiteral("f_dom")},
         kPersons, [](int i) {
             const bool actual = i % 4 == 0;
             return QVariantList{i + 1, i % 2 == 0 ? text("МУЖСКОЙ") : text("ЖЕНСКИЙ"),
                                 QDate(1945 + i % 40, 1 + i % 12, 1 + i % 28), i % 10 + 1,
                                 text("603%1").arg(i % 1000, 3, 10, QChar(u'0')), text("НИЖЕГОРОДСКАЯ ОБЛ"),
                                 text("НИЖНИЙ НОВГОРОД Г"), text("МАКСИМА ГОРЬКОГО УЛ"),
                                 text("Д. %1").arg(i % 200 + 1), text("КВ. %1").arg(i % 90 + 1),
                                 actual ? text("603950") : QString(), actual ? text("НИЖЕГОРОДСКАЯ ОБЛ") : QString(),
                                 actual ? text("ДЗЕРЖИНСК Г") : QString(), actual ? text("ЛЕНИНА ПР-КТ") : QString(),
                                 actual ? text("Д. %1").arg(i % 150 + 1) : QString()};
         });
}

// The territorial codes and the units of long service.
inline void writeServiceBooks(const QString& folder)
{
    load(folder, QStringLiteral("ter_us.dbf"), {QStringLiteral("kod"), QStringLiteral("kod_pfr")}, kTerritorialCodes,
         [](int i) { return QVariantList{i + 1, territorialCode(i)}; });
    load(folder, QStringLiteral("v_let.dbf"), {QStringLiteral("kod"), QStringLiteral("kod_pfr"), QStringLiteral("ei")},
         2, [](int i) {
             return i == 0 ? QVariantList{1, text("28-ПД"), text("ч-с")} : QVariantList{2, text("ИТС"), text("м-д")};
         });
}

using Span = std::pair<QDate, QDate>;

// The main periods of the forms, `first` and `second` in each, and a preferential row under
// every fourth main period, into a form's period tables (<table>s, <table>l).
inline void writePeriods(const QString& folder, const QString& table, const Span& first, const Span& second)
{
    const QStringList fields = {QStringLiteral("num_doc"), QStringLiteral("num_doc2"), QStringLiteral("n_zap"),
                                QStringLiteral("d_beg"),   QStringLiteral("d_end"),    QStringLiteral("ter_us"),
                                QStringLiteral("koef"),    QStringLiteral("us_tr"),    QStringLiteral("dolgn")};
    const auto spanOf = [&](int main) -> const Span& { return main % kMainPerForm == 0 ? first : second; };
    load(folder, table + QStringLiteral("s.dbf"), fields, kMainPeriods, [&](int i) {
        return QVariantList{i / kMainPerForm + 1, i + 1, i % kMainPerForm + 1, spanOf(i).first, spanOf(i).second,
                            i % 3 == 0 ? text("РКС") : QString(), i % 7 == 0 ? 1.5 : 0.0,
                            i % 7 == 0 ? text("27-1") : QString(), text("ИНЖЕНЕР")};
    });
    load(folder, table + QStringLiteral("l.dbf"), fields, kPreferentialRows, [&](int i) {
        const int main = i * 4; // the row number of the main period, from 0
        return QVariantList{main / kMainPerForm + 1, main + 1,      1,           spanOf(main).first, spanOf(main).second,
                            text("МКС"),             1.7,           text("27-2"), text("ИНЖЕНЕР")};
    });
}

} // namespace vorn::bench::forms1996
