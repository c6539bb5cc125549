#pragma once

// A base of SZV-3 forms for the benchmark of their export: the persons and periods of
// Forms1996Rows.h, each person with two forms of the first quarter of 2001, the first main
// period 01.01–31.01 and the second 01.02–31.03, earnings in each of the quarter's months and
// sick leave in February of every fifth form. The forms spread over the four kinds of
// information (seven in ten initial), six categories, two additional tariffs (every ninth
// form), forty territorial codes (every third person) and the two types of service (every
// seventh form the second), so that an export groups them into many packets; every tenth form
// has a contract. The reference books and work tables the export reads are there.
#include "bench/Forms1996Rows.h"

namespace vorn::bench {

class Szv3Fixture {
public:
    static constexpr int kForms = forms1996::kForms;
    static constexpr int kYear = 2001;
    static constexpr int kQuarter = 1;
    static constexpr int kCategories = 6;
    static constexpr int kExtraTariffs = 2;

    // Writes the tables of the base into a folder of a benchmark's base.
    static void write(const QString& folder)
    {
        writeBooks(folder);
        forms1996::writePersons(folder);
        forms1996::writeServiceBooks(folder);
        writeForms(folder);
        forms1996::writePeriods(folder, QStringLiteral("szv3"), {QDate(kYear, 1, 1), QDate(kYear, 1, 31)},
                                {QDate(kYear, 2, 1), QDate(kYear, 3, 31)});
        for (const QString& table : {QStringLiteral("vygr_p.dbf"), QStringLiteral("vygr_s.dbf")})
            createTable(folder, table);
    }

private:
    static QString category(int index)
    {
        static const char* const codes[kCategories] = {"НР", "СХ", "ИП", "АДВ", "ФЛ", "ОИ"};
        return forms1996::text(codes[index]);
    }

    static QString extraTariff(int index)
    {
        static const char* const codes[kExtraTariffs] = {"АВИА", "ШАХТ"};
        return forms1996::text(codes[index]);
    }

    static QString kindOf(int form)
    {
        static const char* const kinds[] = {"ПЕНС", "КОРР", "ОТМН"};
        return forms1996::text(form % 10 < 7 ? "ИСХД" : kinds[form % 10 - 7]);
    }

    // The categories and additional tariffs of the period group of 2001, and its year and
    // quarters.
    static void writeBooks(const QString& folder)
    {
        load(folder, QStringLiteral("kat_pl.dbf"),
             {QStringLiteral("kod"), QStringLiteral("kod_kat"), QStringLiteral("sname"), QStringLiteral("period"),
              QStringLiteral("doptarif")},
             kCategories + kExtraTariffs, [](int i) {
                 const bool extra = i >= kCategories;
                 const QString code = extra ? extraTariff(i - kCategories) : category(i);
                 return QVariantList{200 + i, code, forms1996::text("ТАРИФ ") + code, 2, extra ? 1 : 0};
             });
        load(folder, QStringLiteral("ras_per.dbf"),
             {QStringLiteral("kod"), QStringLiteral("year"), QStringLiteral("kvartal"), QStringLiteral("d_beg"),
              QStringLiteral("d_end"), QStringLiteral("period")},
             5, [](int quarter) {
                 const QDate begin(kYear, quarter == 0 ? 1 : 3 * quarter - 2, 1);
                 const QDate end = quarter == 0 ? QDate(kYear, 12, 31) : begin.addMonths(3).addDays(-1);
                 return QVariantList{quarter + 1, kYear, quarter, begin, end, 2};
             });
    }

    static void writeForms(const QString& folder)
    {
        const QStringList fields = {QStringLiteral("num_doc"),  QStringLiteral("num"),      QStringLiteral("period"),
                              QStringLiteral("kvartal"),  QStringLiteral("kateg"),    QStringLiteral("doptarif"),
                              QStringLiteral("tip_sved"), QStringLiteral("money"),    QStringLiteral("dohod"),
                              QStringLiteral("strah"),    QStringLiteral("num_dog"),  QStringLiteral("d_dog"),
                              QStringLiteral("vid_vipl"), QStringLiteral("sum_01"),   QStringLiteral("sum_02"),
                              QStringLiteral("sum_03"),   QStringLiteral("netr_02"),  QStringLiteral("sum"),
                              QStringLiteral("netr"),     QStringLiteral("d_zapol"),  QStringLiteral("tip_szv"),
                              QStringLiteral("ter_us"),   QStringLiteral("koef"),     QStringLiteral("tip_stag")};
        load(folder, QStringLiteral("szv3.dbf"), fields, kForms, [](int i) {
            const int person = forms1996::personOf(i);
            const int territory = forms1996::territoryOf(person);
            const bool contract = i % 10 == 0;
            const double month = 10000.0 + i;
            const double sickLeave = i % 5 == 0 ? 1500.0 : 0.0;
            return QVariantList{i + 1,
                                person + 1,
                                kYear,
                                kQuarter,
                                category(person / 7 % kCategories),
                                i % 9 == 0 ? extraTariff(i / 9 % kExtraTariffs) : QString(),
                                kindOf(i),
                                forms1996::text("РУБ"),
                                3 * month,
                                3 * month * 0.28,
                                contract ? QStringLiteral("Д-%1").arg(i) : QString(),
                                contract ? QDate(kYear - 1, 12, 1) : QDate(),
                                contract ? forms1996::text("ГПД") : QString(),
                                month,
                                month,
                                month,
                                sickLeave,
                                3 * month,
                                sickLeave,
                                QDate(kYear, 4, 10),
                                1,
                                territory < 0 ? QString() : forms1996::territorialCode(territory),
                                territory < 0 ? 0.0 : 1.5,
                                i % 7 == 0 ? 2 : 1};
        });
    }
};

} // namespace vorn::bench
