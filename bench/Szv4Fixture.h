#pragma once

// A base of SZV-4 forms for the benchmarks of the 1996–2009 batch runs and lists: 5,000
// persons, each with two forms of 2008 of the initial kind and without correction (a form
// sent again), 10,000 forms in all with 25,000 periods: two main periods to a form, the first
// 01.01–29.02 and the second 01.03–31.12, and a preferential row under every fourth main
// period. Every tenth form has the additional tariff АВИА; the category НР has rates of 2008.
// The persons are listed in an insurance-number order that is not their number order and
// sit in ten departments.
#include "bench/BenchTables.h"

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

    static constexpr int kPersons = 5'000;
    static constexpr int kForms = 2 * kPersons;
    static constexpr int kMainPerForm = 2;
    static constexpr int kMainPeriods = kForms * kMainPerForm;
    static constexpr int kPreferentialRows = kMainPeriods / 4;
    static constexpr int kYear = 2008;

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
            QFile::copy(QDir(m_pristine).filePath(table), target);
        }
    }

private:
    static QStringList tables()
    {
        return {QStringLiteral("spisok.dbf"), QStringLiteral("anket.dbf"),  QStringLiteral("kat_pl.dbf"),
                QStringLiteral("maximum.dbf"), QStringLiteral("regres.dbf"), QStringLiteral("lgot.dbf"),
                QStringLiteral("num.dbf"),     QStringLiteral("szv4.dbf"),   QStringLiteral("szv4s.dbf"),
                QStringLiteral("szv4l.dbf")};
    }

    static QString text(const char* s) { return QString::fromUtf8(s); }

    static void write(const QString& folder)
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
             {QStringLiteral("num"), QStringLiteral("pol"), QStringLiteral("d_birth"), QStringLiteral("otdel")},
             kPersons, [](int i) {
                 return QVariantList{i + 1, i % 2 == 0 ? text("МУЖСКОЙ") : text("ЖЕНСКИЙ"),
                                     QDate(1945 + i % 40, 1 + i % 12, 1 + i % 28), i % 10 + 1};
             });
        load(folder, QStringLiteral("kat_pl.dbf"),
             {QStringLiteral("kod"), QStringLiteral("kod_kat"), QStringLiteral("period"), QStringLiteral("doptarif")},
             2, [](int i) { return i == 0 ? QVariantList{100, text("НР"), 3, 0} : QVariantList{101, text("АВИА"), 3, 1}; });
        load(folder, QStringLiteral("maximum.dbf"),
             {QStringLiteral("kod"), QStringLiteral("year"), QStringLiteral("strah1"), QStringLiteral("strah2"),
              QStringLiteral("strah3"), QStringLiteral("nakop2"), QStringLiteral("nakop3")},
             2, [](int i) {
                 return i == 0 ? QVariantList{100, kYear, 14.0, 10.0, 8.0, 4.0, 6.0}
                               : QVariantList{101, kYear, 14.0, 0.0, 0.0, 0.0, 0.0};
             });
        createTable(folder, QStringLiteral("regres.dbf"));
        createTable(folder, QStringLiteral("lgot.dbf"));
        load(folder, QStringLiteral("num.dbf"), {QStringLiteral("num"), QStringLiteral("num_szv4")}, 1,
             [](int) { return QVariantList{kPersons, kForms}; });
        load(folder, QStringLiteral("szv4.dbf"),
             {QStringLiteral("num_doc"), QStringLiteral("num"), QStringLiteral("period"), QStringLiteral("kateg"),
              QStringLiteral("doptarif"), QStringLiteral("tip_sved"), QStringLiteral("dohod"),
              QStringLiteral("sum_podr"), QStringLiteral("podr_str"), QStringLiteral("d_zapol"),
              QStringLiteral("tip_szv"), QStringLiteral("ter_us")},
             kForms, [](int i) {
                 return QVariantList{i + 1, i / 2 + 1, kYear, text("НР"),
                                     i % 10 == 0 ? text("АВИА") : QString(), text("ИСХД"), 100000.0 + i,
                                     i % 5 == 0 ? 5000.0 : 0.0, i % 5 == 0 ? 700.0 : 0.0,
                                     QDate(kYear + 1, 1, 15), 1, i % 3 == 0 ? text("РКС") : QString()};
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
