#pragma once

#include "tests/export2010/Szv6Fixture.h"

namespace vorn::test {

// The section an SZV-4 forming keeps its settings in, and its keys in the order written.
inline const QString kSzv4Settings = QStringLiteral("Szv4_vygr");
inline const QStringList kSzv4SettingKeys = {
    QStringLiteral("Vid_vygr"), QStringLiteral("Nom_pach"), QStringLiteral("Sort"),     QStringLiteral("Kol_v_pach"),
    QStringLiteral("Check_otdel"), QStringLiteral("D_form"), QStringLiteral("Period"), QStringLiteral("Kategor"),
    QStringLiteral("DopTarif"), QStringLiteral("Tip_pach"), QStringLiteral("Tip_sved"), QStringLiteral("Vid_kor")};

// Writes forms of 1996-2009 and their service periods into the tables of a base, as the list
// and editor windows would have stored them: SZV-4 forms, or with the stem "szv1" or "szv3"
// those forms; persons through Szv6Rows.
class Szv4Rows {
public:
    explicit Szv4Rows(const QString& baseFolder, QString stem = QStringLiteral("szv4"))
        : m_rows(baseFolder), m_base(baseFolder), m_stem(std::move(stem))
    {
    }

    const Szv6Rows& tables() const { return m_rows; }

    // Sets a field of the stored form.
    void setFormValue(qint64 numDoc, const QString& field, const QVariant& value) const
    {
        DbfTable t;
        t.open(m_base, m_stem + QStringLiteral(".dbf"));
        for (t.first(); !t.eof(); t.next()) {
            if (t.value(QStringLiteral("num_doc")).toLongLong() == numDoc) {
                t.edit();
                t.setValue(field, value);
                t.post();
            }
        }
    }

    // A form of the year; `more` sets or overrides any other field.
    void form(qint64 numDoc, qint64 num, int year, const QString& kateg, const QString& tipSved,
              const QString& vidKor, int tipSzv, int tipStag, const Row& more = {}) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num"), num},
                   {QStringLiteral("period"), year},    {QStringLiteral("kateg"), kateg},
                   {QStringLiteral("tip_sved"), tipSved}, {QStringLiteral("vid_kor"), vidKor},
                   {QStringLiteral("tip_szv"), tipSzv}, {QStringLiteral("tip_stag"), tipStag},
                   {QStringLiteral("check"), false}};
        row += more;
        m_rows.append(QStringLiteral("szv4.dbf"), row);
    }

    // An SZV-1 or SZV-3 form of the year and quarter.
    void earlyForm(qint64 numDoc, qint64 num, int year, int quarter, const QString& kateg, const QString& tipSved,
                   int tipStag, const Row& more = {}) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num"), num},
                   {QStringLiteral("period"), year},    {QStringLiteral("kvartal"), quarter},
                   {QStringLiteral("kateg"), kateg},    {QStringLiteral("tip_sved"), tipSved},
                   {QStringLiteral("tip_stag"), tipStag}, {QStringLiteral("check"), false}};
        row += more;
        m_rows.append(m_stem + QStringLiteral(".dbf"), row);
    }

    void mainPeriod(qint64 numDoc, qint64 numDoc2, int nZap, const QDate& from, const QDate& to,
                    const Row& conditions = {}) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num_doc2"), numDoc2},
                   {QStringLiteral("n_zap"), nZap}, {QStringLiteral("d_beg"), from}, {QStringLiteral("d_end"), to}};
        row += conditions;
        m_rows.append(m_stem + QStringLiteral("s.dbf"), row);
    }

    void preferential(qint64 numDoc, qint64 numDoc2, int nZap, const Row& conditions) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num_doc2"), numDoc2},
                   {QStringLiteral("n_zap"), nZap}, {QStringLiteral("dop_stag"), 1}};
        row += conditions;
        m_rows.append(m_stem + QStringLiteral("l.dbf"), row);
    }

private:
    Szv6Rows m_rows;
    QString m_base;
    QString m_stem;
};

// The SZV-4 forms of 2008 of the examples, the persons of writeExamplePersons and one more
// (18, a house "Д. 12А" without a flat) with them. With packets of two documents from packet 7,
// "ПОЛНЫЕ" makes: 7 (Ёлкина, Иванов) and 8 (Петрова) "СЗВ-4-1" of the type of service 1, 9
// (Сидоров) of type 2, 10 (Кузнецов, РКС), 11 (Лебедев, additional tariff АВИА), then "СЗВ-4-2"
// 12 (Андреев, БЕЗР) and 13 (Яковлева, НР). The pension form of Иванов, the cancelling one of
// Яковлева and the corrective SZV-4-2 of Петрова go by "МЕЖРАСЧЕТНЫЕ"; the forms of Жуков
// (category outside the list, another year, no type of service) go nowhere.
inline void writeExampleSzv4Forms(const Szv4Rows& rows)
{
    using namespace Qt::StringLiterals;
    writeExamplePersons(rows.tables());
    rows.tables().person(18, u"ЛЕБЕДЕВ"_s, u"ПАВЕЛ"_s, u"ПЕТРОВИЧ"_s, u"777-888-999 39"_s,
                         {{u"f_index"_s, u"184250"_s}, {u"f_region"_s, u"МУРМАНСКАЯ обл"_s},
                          {u"f_gorod"_s, u"КИРОВСК г"_s}, {u"f_street"_s, u"ЛЕНИНА пр-кт"_s},
                          {u"f_dom"_s, u"Д. 12А"_s}, {u"otdel"_s, 5}},
                         9);

    const auto sums = [](double strah, double nakop, double dop) {
        return Row{{u"strah"_s, strah}, {u"nakop"_s, nakop}, {u"dop"_s, dop}};
    };
    rows.form(401, 10, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 1,
              sums(12345.67, 3703.7, 0)
                  + Row{{u"podr_str"_s, 100.0}, {u"podr_nak"_s, 50.5}, {u"netr_mes"_s, 0}, {u"netr_day"_s, 5},
                        {u"otp_mes"_s, 1}, {u"otp_day"_s, 0}});
    rows.form(402, 15, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 1, sums(100.25, 30.08, 0));
    rows.form(403, 11, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 1, sums(1234.5, 1234.49, 0));
    rows.form(404, 12, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 2, sums(2000, 600, 0) + Row{{u"koef"_s, 1.7}});
    rows.form(405, 16, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 1,
              sums(5000, 1500, 0) + Row{{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}});
    rows.form(406, 18, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 1,
              sums(800, 200, 140.5) + Row{{u"doptarif"_s, u"АВИА"_s}});
    rows.form(407, 13, 2008, u"БЕЗР"_s, u"ИСХД"_s, QString(), 2, 2, sums(10, 0, 0));
    rows.form(408, 14, 2008, u"НР"_s, u"ИСХД"_s, QString(), 2, 2,
              sums(250, 0, 0) + Row{{u"podr_str"_s, 100.0}, {u"otp_mes"_s, 0}, {u"otp_day"_s, 3}});
    rows.form(409, 10, 2008, u"НР"_s, u"ПЕНС"_s, QString(), 1, 1, sums(300, 90, 0));
    rows.form(410, 14, 2008, u"НР"_s, u"ИСХД"_s, u"ОТМН"_s, 1, 1, sums(700, 210, 0));
    rows.form(411, 11, 2008, u"НР"_s, u"ИСХД"_s, u"КОРР"_s, 2, 2, sums(-7.25, 0, 0));
    rows.form(412, 17, 2008, u"ИНВ"_s, u"ИСХД"_s, QString(), 1, 1, sums(1, 1, 0));
    rows.form(413, 17, 2007, u"НР"_s, u"ИСХД"_s, QString(), 1, 1, sums(1, 1, 0));
    rows.form(414, 17, 2008, u"НР"_s, u"ИСХД"_s, QString(), 1, 0, sums(1, 1, 0));

    // Periods are stored out of their row-number order. The diver's hours, work without a
    // basis, long service in hours and in months and days, a code outside the book and a share
    // of the rate sit on Иванов's first period; the second carries nothing.
    rows.mainPeriod(401, 4012, 2, QDate(2008, 7, 1), QDate(2008, 12, 31));
    rows.mainPeriod(401, 4011, 1, QDate(2008, 1, 1), QDate(2008, 6, 30),
                    {{u"ter_us"_s, u"МКС"_s}, {u"koef"_s, 1.3}, {u"its_osn"_s, u"ВОДОЛАЗ"_s}, {u"par1"_s, 120},
                     {u"par2"_s, 30}});
    rows.preferential(401, 4011, 2,
                      {{u"us_tr"_s, u"27-1"_s}, {u"kps"_s, u"1010100а-1754б"_s}, {u"its_ds"_s, u"ДЕТИ"_s},
                       {u"v_let"_s, u"28-ПД"_s}, {u"vpar1"_s, 10}, {u"vpar2"_s, 5}, {u"vpar3"_s, 0.5}});
    rows.preferential(401, 4011, 1, {{u"par1"_s, 3}, {u"par2"_s, 2}, {u"v_let"_s, u"ИТС"_s}, {u"vpar1"_s, 4}});
    rows.preferential(401, 4011, 3,
                      {{u"v_let"_s, u"НЕТВКНИГЕ"_s}, {u"vpar2"_s, 4}, {u"vpar3"_s, 0.25}});
    rows.mainPeriod(405, 4051, 1, QDate(2008, 1, 1), QDate(2008, 12, 31), {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}});
    // Андреев's SZV-4-2 period in the far north on child care.
    rows.mainPeriod(407, 4071, 1, QDate(2008, 3, 1), QDate(2008, 5, 31),
                    {{u"ter_us"_s, u"РКС"_s}, {u"its_ds"_s, u"ДЕТИ"_s}});
    rows.preferential(407, 4071, 1, {{u"us_tr"_s, u"27-2"_s}});
    rows.mainPeriod(410, 4101, 1, QDate(2008, 1, 1), QDate(2008, 3, 31));
    rows.mainPeriod(413, 4131, 1, QDate(2007, 1, 1), QDate(2007, 3, 31));
}

// The SZV-3 forms of the first quarter of 2001 of the examples (the book gets that quarter's
// period), the persons of writeExamplePersons with them. With packets of two documents from
// packet 7 and every kind they make: 7 (Андреев, БЕЗР), 8 (Ёлкина, Иванов) of the type of
// service 1 and 9 (Петрова) of type 2, 10 (Кузнецов, РКС), 11 (Сидоров, additional tariff
// АВИА), then 12 (Яковлева, ПЕНС), 13 (Жуков, КОРР) and 14 (Жуков, ОТМН). A form of a category
// outside the list and one of the second quarter go nowhere.
inline void writeExampleSzv3Forms(const Szv4Rows& rows)
{
    using namespace Qt::StringLiterals;
    writeExamplePersons(rows.tables());
    rows.tables().append(u"ras_per.dbf"_s, {{u"kod"_s, 90}, {u"year"_s, 2001}, {u"kvartal"_s, 1},
                                            {u"d_beg"_s, QDate(2001, 1, 1)}, {u"d_end"_s, QDate(2001, 3, 31)},
                                            {u"period"_s, 2}, {u"name"_s, u"1 КВАРТАЛ 2001 ГОДА"_s}});
    const auto money = [](double dohod, double strah, double sum, double netr) {
        return Row{{u"dohod"_s, dohod}, {u"strah"_s, strah}, {u"sum"_s, sum}, {u"netr"_s, netr},
                   {u"money"_s, u"РУБЛЬ"_s}};
    };
    rows.earlyForm(301, 10, 2001, 1, u"НР"_s, u"ИСХД"_s, 1,
                   money(3000, 840, 1200, 250.5)
                       + Row{{u"sum_01"_s, 1000.0}, {u"sum_02"_s, -50.0}, {u"netr_03"_s, 250.5},
                             {u"num_dog"_s, u"15/2001"_s}, {u"d_dog"_s, QDate(2001, 1, 10)}, {u"vid_vipl"_s, u"ДОГОВ"_s}});
    rows.earlyForm(302, 15, 2001, 1, u"НР"_s, u"ИСХД"_s, 1, money(500, 140, 500, 0));
    rows.earlyForm(303, 11, 2001, 1, u"НР"_s, u"ИСХД"_s, 2,
                   money(700, 196, 700, 0) + Row{{u"sum_03"_s, 700.0}, {u"vid_vipl"_s, u"АВАНС"_s}});
    rows.earlyForm(304, 16, 2001, 1, u"НР"_s, u"ИСХД"_s, 1,
                   money(900, 252, 900, 0) + Row{{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.7}, {u"sum_01"_s, 900.0}});
    rows.earlyForm(305, 12, 2001, 1, u"НР"_s, u"ИСХД"_s, 1,
                   money(800, 224, 800, 0) + Row{{u"doptarif"_s, u"АВИА"_s}, {u"sum_02"_s, 800.0}});
    rows.earlyForm(306, 13, 2001, 1, u"БЕЗР"_s, u"ИСХД"_s, 1, money(0, 0, 0, 0));
    rows.earlyForm(307, 14, 2001, 1, u"НР"_s, u"ПЕНС"_s, 1, money(100, 28, 100, 0) + Row{{u"sum_01"_s, 100.0}});
    rows.earlyForm(308, 17, 2001, 1, u"НР"_s, u"КОРР"_s, 1, money(-20, -5.6, -20, 0) + Row{{u"sum_01"_s, -20.0}});
    rows.earlyForm(309, 17, 2001, 1, u"НР"_s, u"ОТМН"_s, 1, money(0, 0, 0, 0));
    rows.earlyForm(310, 17, 2001, 1, u"ИНВ"_s, u"ИСХД"_s, 1, money(1, 1, 1, 1));
    rows.earlyForm(311, 17, 2001, 2, u"НР"_s, u"ИСХД"_s, 1, money(1, 1, 1, 1));

    // Periods are stored out of their row-number order: a main period with a territorial code
    // and a coefficient, one with a code and none, and preferential rows under the first.
    rows.mainPeriod(301, 3012, 2, QDate(2001, 2, 1), QDate(2001, 3, 31), {{u"ter_us"_s, u"РКС"_s}});
    rows.mainPeriod(301, 3011, 1, QDate(2001, 1, 1), QDate(2001, 1, 31),
                    {{u"ter_us"_s, u"МКС"_s}, {u"koef"_s, 1.5}, {u"dolgn"_s, u"ИНЖЕНЕР"_s}});
    rows.preferential(301, 3011, 1,
                      {{u"ter_us"_s, u"МКС"_s}, {u"koef"_s, 1.5}, {u"us_tr"_s, u"27-1"_s},
                       {u"v_let"_s, u"28-ПД"_s}, {u"vpar1"_s, 10}, {u"vpar2"_s, 5}});
    rows.mainPeriod(306, 3061, 1, QDate(2001, 1, 1), QDate(2001, 3, 31));
}

// The SZV-1 forms of 1999 of the examples (the persons of writeExamplePersons with them): the
// initial forms of the year make 7 (Петрова, БЕЗР) and 8 (Иванов, НР); Ёлкина's cancelling
// form goes by itself, and Иванов's form of the quarter code 3, which the book has no period
// for, with the quarter.
inline void writeExampleSzv1Forms(const Szv4Rows& rows)
{
    using namespace Qt::StringLiterals;
    writeExamplePersons(rows.tables());
    rows.earlyForm(101, 10, 1999, 0, u"НР"_s, u"ИСХД"_s, 1,
                   {{u"strah"_s, 500.0}, {u"strah2"_s, 50.25}, {u"sum_05"_s, 300.0}, {u"sum"_s, 300.0},
                    {u"money"_s, u"РУБЛЬ"_s}, {u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}});
    rows.earlyForm(102, 11, 1999, 0, u"БЕЗР"_s, u"ИСХД"_s, 1, {{u"num_dog"_s, u"7"_s}});
    rows.earlyForm(103, 15, 1999, 0, u"НР"_s, u"ОТМН"_s, 1);
    rows.earlyForm(104, 10, 1999, 3, u"НР"_s, u"ИСХД"_s, 2, {{u"sum_12"_s, 10.0}, {u"sum"_s, 10.0}});
    rows.mainPeriod(101, 1011, 1, QDate(1999, 1, 1), QDate(1999, 12, 31), {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}});
}

} // namespace vorn::test
