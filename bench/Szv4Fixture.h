#pragma once

// A base of SZV-4 forms for the benchmarks of the 1996–2009 batch runs, lists and export: the
// persons and periods of Forms1996Rows.h, each person with two forms of 2008 of the initial
// kind and without correction (a form sent again), the first main period 01.01–29.02 and the
// second 01.03–31.12. The persons' forms spread over ten categories with rates of 2008; every
// ninth form has one of three additional tariffs, every third person one of forty territorial
// codes, every eighth person forms "СЗВ-4-2" and every seventh form the second type of
// service, so that an export groups them into many packets; the reference books and work
// tables the export reads are there.
#include "bench/Forms1996Rows.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vorn::bench {

class Szv4Fixture {
    QTemporaryDir m_dir;
    QString m_pristine = QDir(m_dir.path()).filePath(QStringLiteral("Pristine"));

public:
    const QString base = QDir(m_dir.path()).filePath(QStringLiteral("DataBase"));

    static constexpr int kPersons = forms1996::kPersons;
    static constexpr int kForms = forms1996::kForms;
    static constexpr int kMainPeriods = forms1996::kMainPeriods;
    static constexpr int kPreferentialRows = forms1996::kPreferentialRows;
    static constexpr int kYear = 2008;
    static constexpr int kCategories = 10;
    static constexpr int kExtraTariffs = 3;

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
        forms1996::writePersons(folder);
        forms1996::writeServiceBooks(folder);
        writeForms(folder);
        forms1996::writePeriods(folder, QStringLiteral("szv4"), {QDate(kYear, 1, 1), QDate(kYear, 2, 29)},
                                {QDate(kYear, 3, 1), QDate(kYear, 12, 31)});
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

    static QString category(int index)
    {
        static const char* const codes[kCategories] = {"НР", "СХ", "ИП", "АДВ", "ФЛ",
                                                       "ОИ", "ИНВ", "ЕНВД", "УСН", "ЕСХН"};
        return forms1996::text(codes[index]);
    }

    static QString extraTariff(int index)
    {
        static const char* const codes[kExtraTariffs] = {"АВИА", "ШАХТ", "ПЛАВ"};
        return forms1996::text(codes[index]);
    }

    // Where the person's forms fall: blocks of seven persons to a category, every eighth
    // person with the form "СЗВ-4-2".
    static int categoryOf(int person) { return person / 7 % kCategories; }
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
                 return QVariantList{100 + i, code, forms1996::text("ТАРИФ ") + code, 3, extra ? 1 : 0};
             });
        load(folder, QStringLiteral("maximum.dbf"),
             {QStringLiteral("kod"), QStringLiteral("year"), QStringLiteral("strah1"), QStringLiteral("strah2"),
              QStringLiteral("strah3"), QStringLiteral("nakop2"), QStringLiteral("nakop3")},
             kTariffs, [](int i) {
                 return i < kCategories ? QVariantList{100 + i, kYear, 14.0, 10.0 - i % 3, 8.0, 4.0, 6.0}
                                        : QVariantList{100 + i, kYear, 14.0 + i % 3, 0.0, 0.0, 0.0, 0.0};
             });
        load(folder, QStringLiteral("ras_per.dbf"),
             {QStringLiteral("year"), QStringLiteral("kvartal"), QStringLiteral("period")}, 8,
             [](int i) { return QVariantList{2002 + i, 4, 3}; });
        load(folder, QStringLiteral("num.dbf"), {QStringLiteral("num"), QStringLiteral("num_szv4")}, 1,
             [](int) { return QVariantList{kPersons, kForms}; });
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
                 const int person = forms1996::personOf(i);
                 const int territory = forms1996::territoryOf(person);
                 const bool extra = i % 9 == 0;
                 const double income = 100000.0 + i;
                 return QVariantList{i + 1, person + 1, kYear, category(categoryOf(person)),
                                     extra ? extraTariff(i / 9 % kExtraTariffs) : QString(), forms1996::text("ИСХД"), income,
                                     income * 0.1, income * 0.04, extra ? income * 0.14 : 0.0,
                                     i % 5 == 0 ? 5000.0 : 0.0, i % 5 == 0 ? 700.0 : 0.0, QDate(kYear + 1, 1, 15),
                                     formKindOf(person), i % 7 == 0 ? 2 : 1,
                                     territory < 0 ? QString() : forms1996::territorialCode(territory), territory < 0 ? 0.0 : 1.5};
             });
    }
};

} // namespace vorn::bench
