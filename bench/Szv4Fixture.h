#pragma once

// A base of SZV-4 forms for the benchmarks of the 1996–2009 batch runs, lists and export:
// 5,000 persons, each with two forms of 2008 of the initial kind and without correction (a
// form sent again), 10,000 forms in all with 25,000 periods: two main periods to a form, the
// first 01.01–29.02 and the second 01.03–31.12, and a preferential row under every fourth
// main period. The persons' forms spread over ten categories with rates of 2008; every ninth
// form has one of three additional tariffs, every third person one of forty territorial
// codes, every eighth person forms "СЗВ-4-2" and every seventh form the second type of
// service, so that an export groups them into many packets. The persons are listed in an
// insurance-number order that is not their number order, sit in ten departments and have
// addresses; the reference books and work tables the export reads are there.
#include "bench/BenchTables.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iterator>

namespace vorn::bench {

class Szv4Fixture {
    QTemporaryDir m_dir;
    QString m_pristine = QDir(m_dir.path()).filePath(QStringLiteral("Pristine"));

public:
    const QString base = QDir(m_dir.path()).filePath(QStringLiteral("DataBase"));

    static constexpr int kPersons = 5'000;
    static constexpr int kForms = 2 * kPersons;
    static constexpr int kMainPerForm = 2;
    static constexpr int kMainPeriods = kForms * kMainPerForm;
    static constexpr int kPreferentialRows = kMainPeriods / 4;
    static constexpr int kYear = 2008;
    static constexpr int kCategories = 10;
    static constexpr int kExtraTariffs = 3;
    static constexpr int kTerritorialCodes = 40;

    // The tables written once into a folder of their own and copied into the base folder.
    Szv4Fixture()
    {
        QDir().mkpath(m_pristine);
        QDir().mkpath(base);
        write(m_pristine);
        restore();
        TableCatalogue::standard().defineTags(base, base);
    }

    // Puts the base back as it was made; no table of it may be open.
    void restore() const
    {
        for (const QString& table : tables()) {
            const QString target = QDir(base).filePath(table);
            QFile::remove(target);
            if (!QFile::copy(QDir(m_pristine).filePath(table), target))
                qFatal("cannot put back %s", qPrintable(target));
        }
    }

    // Writes the tables of the base into a folder of another benchmark's base.
    static void write(const QString& folder)
    {
        writeBooks(folder);
        writePersons(folder);
        writeForms(folder);
        for (const QString& table : {QStringLiteral("regres.dbf"), QStringLiteral("lgot.dbf"),
                                     QStringLiteral("vygr_p.dbf"), QStringLiteral("vygr_s.dbf")})
            createTable(folder, table);
    }

private:
    static QStringList tables()
    {
        return {QStringLiteral("spisok.dbf"),  QStringLiteral("anket.dbf"),  QStringLiteral("kat_pl.dbf"),
                QStringLiteral("maximum.dbf"), QStringLiteral("regres.dbf"), QStringLiteral("lgot.dbf"),
                QStringLiteral("num.dbf"),     QStringLiteral("szv4.dbf"),   QStringLiteral("szv4s.dbf"),
                QStringLiteral("szv4l.dbf"),   QStringLiteral("ter_us.dbf"), QStringLiteral("ras_per.dbf"),
                QStringLiteral("v_let.dbf"),   QStringLiteral("vygr_p.dbf"), QStringLiteral("vygr_s.dbf")};
    }

    static QString text(const char* s) { return QString::fromUtf8(s); }

    static QString category(int index)
    {
        static const char* const codes[kCategories] = {"НР", "СХ", "ИП", "АДВ", "ФЛ",
                                                       "ОИ", "ИНВ", "ЕНВД", "УСН", "ЕСХН"};
        return text(codes[index]);
    }

    static QString extraTariff(int index)
    {
        static const char* const codes[kExtraTariffs] = {"АВИА", "ШАХТ", "ПЛАВ"};
        return text(codes[index]);
    }

    static QString territorialCode(int index)
    {
        static const char* const known[] = {"РКС", "МКС", "ЗП80РК", "ЗП81РК", "ЗП81КС"};
        return index < int(std::size(known)) ? text(known[index]) : text("ТУ%1").arg(index, 2, 10, QChar(u'0'));
    }

    // The person (from 0) of form i.
    static int personOf(int i) { return i / 2; }
    // Where the person's forms fall: blocks of seven persons to a category, every third
    // person with a territorial code (-1: none), every eighth with the form "СЗВ-4-2".
    static int categoryOf(int person) { return person / 7 % kCategories; }
    static int territoryOf(int person) { return person % 3 == 0 ? person / 3 % kTerritorialCodes : -1; }
    static int formKindOf(int person) { return person % 8 == 5 ? 2 : 1; }

    // Categories from kod 100, additional tariffs after them, with their rates of the year.
    static void writeBooks(const QString& folder)
    {
        constexpr int kTariffs = kCategories + kExtraTariffs;
        load(folder, QStringLiteral("kat_pl.dbf"),
             {QStringLiteral("kod"), QStringLiteral("kod_kat"), QStringLiteral("sname"), QStringLiteral("period"),
              QStringLiteral("doptarif")},
             kTariffs, [](int i) {
                 const bool extra = i >= kCategories;
                 const QString code = extra ? extraTariff(i - kCategories) : category(i);
                 return QVariantList{100 + i, code, text("ТАРИФ ") + code, 3, extra ? 1 : 0};
             });
        load(folder, QStringLiteral("maximum.dbf"),
             {QStringLiteral("kod"), QStringLiteral("year"), QStringLiteral("strah1"), QStringLiteral("strah2"),
              QStringLiteral("strah3"), QStringLiteral("nakop2"), QStringLiteral("nakop3")},
             kTariffs, [](int i) {
                 return i < kCategories ? QVariantList{100 + i, kYear, 14.0, 10.0 - i % 3, 8.0, 4.0, 6.0}
                                        : QVariantList{100 + i, kYear, 14.0 + i % 3, 0.0, 0.0, 0.0, 0.0};
             });
        load(folder, QStringLiteral("ter_us.dbf"), {QStringLiteral("kod"), QStringLiteral("kod_pfr")},
             kTerritorialCodes, [](int i) { return QVariantList{i + 1, territorialCode(i)}; });
        load(folder, QStringLiteral("ras_per.dbf"),
             {QStringLiteral("year"), QStringLiteral("kvartal"), QStringLiteral("period")}, 8,
             [](int i) { return QVariantList{2002 + i, 4, 3}; });
        load(folder, QStringLiteral("v_let.dbf"),
             {QStringLiteral("kod"), QStringLiteral("kod_pfr"), QStringLiteral("ei")}, 2, [](int i) {
                 return i == 0 ? QVariantList{1, text("28-ПД"), text("ч-с")} : QVariantList{2, text("ИТС"), text("м-д")};
             });
        load(folder, QStringLiteral("num.dbf"), {QStringLiteral("num"), QStringLiteral("num_szv4")}, 1,
             [](int) { return QVariantList{kPersons, kForms}; });
    }

    // Every person with a registration address, every fourth with an actual one as well.
    static void writePersons(const QString& folder)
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
              QStringLiteral("r_index"), QStringLiteral("r_region"), QStringLiteral("r_gorod"),
              QStringLiteral("r_street"), QStringLiteral("r_dom"), QStringLiteral("r_flat"),
              QStringLiteral("f_index"), QStringLiteral("f_region"), QStringLiteral("f_gorod"),
              QStringLiteral("f_street"), QStringLiteral("f_dom")},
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

    static void writeForms(const QString& folder)
    {
        load(folder, QStringLiteral("szv4.dbf"),
             {QStringLiteral("num_doc"), QStringLiteral("num"), QStringLiteral("period"), QStringLiteral("kateg"),
              QStringLiteral("doptarif"), QStringLiteral("tip_sved"), QStringLiteral("dohod"),
              QStringLiteral("strah"), QStringLiteral("nakop"), QStringLiteral("dop"), QStringLiteral("sum_podr"),
              QStringLiteral("podr_str"), QStringLiteral("d_zapol"), QStringLiteral("tip_szv"),
              QStringLiteral("tip_stag"), QStringLiteral("ter_us"), QStringLiteral("koef")},
             kForms, [](int i) {
                 const int person = personOf(i);
                 const int territory = territoryOf(person);
                 const bool extra = i % 9 == 0;
                 const double income = 100000.0 + i;
                 return QVariantList{i + 1, person + 1, kYear, category(categoryOf(person)),
                                     extra ? extraTariff(i / 9 % kExtraTariffs) : QString(), text("ИСХД"), income,
                                     income * 0.1, income * 0.04, extra ? income * 0.14 : 0.0,
                                     i % 5 == 0 ? 5000.0 : 0.0, i % 5 == 0 ? 700.0 : 0.0, QDate(kYear + 1, 1, 15),
                                     formKindOf(person), i % 7 == 0 ? 2 : 1,
                                     territory < 0 ? QString() : territorialCode(territory), territory < 0 ? 0.0 : 1.5};
             });
        const QStringList period = {QStringLiteral("num_doc"), QStringLiteral("num_doc2"), QStringLiteral("n_zap"),
                                    QStringLiteral("d_beg"),   QStringLiteral("d_end"),    QStringLiteral("ter_us"),
                                    QStringLiteral("koef"),    QStringLiteral("us_tr"),    QStringLiteral("dolgn")};
        load(folder, QStringLiteral("szv4s.dbf"), period, kMainPeriods, [](int i) {
            const bool first = i % kMainPerForm == 0;
            return QVariantList{i / kMainPerForm + 1, i + 1, i % kMainPerForm + 1,
                                first ? QDate(kYear, 1, 1) : QDate(kYear, 3, 1),
                                first ? QDate(kYear, 2, 29) : QDate(kYear, 12, 31),
                                i % 3 == 0 ? text("РКС") : QString(), i % 7 == 0 ? 1.5 : 0.0,
                                i % 7 == 0 ? text("27-1") : QString(), text("ИНЖЕНЕР")};
        });
        load(folder, QStringLiteral("szv4l.dbf"), period, kPreferentialRows, [](int i) {
            const int main = i * 4; // the row number of the main period, from 0
            const bool first = main % kMainPerForm == 0;
            return QVariantList{main / kMainPerForm + 1, main + 1, 1,
                                first ? QDate(kYear, 1, 1) : QDate(kYear, 3, 1),
                                first ? QDate(kYear, 2, 29) : QDate(kYear, 12, 31),
                                text("МКС"), 1.7, text("27-2"), text("ИНЖЕНЕР")};
        });
    }
};

} // namespace vorn::bench
