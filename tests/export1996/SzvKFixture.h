#pragma once

#include "tests/export2010/Szv6Fixture.h"

namespace vorn::test {

// Writes SZV-K records with their organisations and periods into the tables of a base, as
// the SZV-K list and editor would have stored them; persons through Szv6Rows.
class SzvKRows {
public:
    explicit SzvKRows(const QString& baseFolder) : m_base(baseFolder), m_rows(baseFolder) {}

    const Szv6Rows& tables() const { return m_rows; }

    // A record; `more` sets or overrides any other field.
    void record(qint64 numDoc, qint64 num, const QString& tipSved, const Row& more = {}) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num"), num},
                   {QStringLiteral("tip_sved"), tipSved}, {QStringLiteral("check"), false}};
        row += more;
        m_rows.append(QStringLiteral("szvk.dbf"), row);
    }

    void organisation(qint64 numDoc, qint64 numOrg, int nZap, const QString& vid, const QString& name) const
    {
        m_rows.append(QStringLiteral("szvk_org.dbf"),
                      {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num_org"), numOrg},
                       {QStringLiteral("n_zap"), nZap}, {QStringLiteral("vid"), vid}, {QStringLiteral("name"), name}});
    }

    void mainPeriod(qint64 numOrg, qint64 numDoc2, int nZap, const QDate& from, const QDate& to,
                    const Row& conditions = {}) const
    {
        Row row = {{QStringLiteral("num_org"), numOrg}, {QStringLiteral("num_doc2"), numDoc2},
                   {QStringLiteral("n_zap"), nZap}, {QStringLiteral("d_beg"), from}, {QStringLiteral("d_end"), to}};
        row += conditions;
        m_rows.append(QStringLiteral("szvks.dbf"), row);
    }

    void preferential(qint64 numDoc2, int nZap, const Row& conditions) const
    {
        Row row = {{QStringLiteral("num_doc2"), numDoc2}, {QStringLiteral("n_zap"), nZap},
                   {QStringLiteral("dop_stag"), 1}};
        row += conditions;
        m_rows.append(QStringLiteral("szvkl.dbf"), row);
    }

    // Sets fields of a person's questionnaire.
    void questionnaire(qint64 num, const Row& fields) const
    {
        DbfTable t;
        t.open(m_base, QStringLiteral("anket.dbf"));
        for (t.first(); !t.eof(); t.next()) {
            if (t.value(QStringLiteral("num")).toLongLong() != num)
                continue;
            t.edit();
            for (const Value& v : fields)
                t.setValue(v.field, v.value);
            t.post();
        }
    }

private:
    QString m_base;
    Szv6Rows m_rows;
};

// The SZV-K records of the examples over the persons of writeExamplePersons. The initial
// records, with every territorial code and packets of two from packet 7, make: 7 (Ёлкина,
// Иванов; no territorial conditions), 8 (Сидоров, МКС) and 9 (Кузнецов, РКС); the record of
// Жуков has a code outside the book and goes nowhere. Петрова has a corrective record,
// Яковлева a cancelling one, Андреев a pension record that no kind takes.
inline void writeExampleSzvKRecords(const SzvKRows& rows)
{
    using namespace Qt::StringLiterals;
    writeExamplePersons(rows.tables());
    // Ёлкина's birth date is known only by its month and year; the questionnaires' own fill
    // dates differ from the records'.
    rows.questionnaire(10, {{u"d_birth"_s, QDate(1960, 5, 17)}, {u"d_zapol"_s, QDate(2001, 1, 1)}});
    rows.questionnaire(15, {{u"d_birth"_s, QDate(1975, 1, 1)}, {u"osob_d_b"_s, true}, {u"d_b_m"_s, 3},
                            {u"d_b_y"_s, 1975}, {u"d_zapol"_s, QDate(2001, 1, 1)}});
    rows.questionnaire(16, {{u"d_birth"_s, QDate(1958, 11, 2)}});

    rows.record(501, 10, u"ИСХД"_s, {{u"d_zapol"_s, QDate(2002, 3, 15)}});
    rows.record(502, 15, u"ИСХД"_s, {{u"koef"_s, 1.2}, {u"d_zapol"_s, QDate(2002, 3, 16)}});
    rows.record(503, 16, u"ИСХД"_s, {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}, {u"d_zapol"_s, QDate(2002, 4, 1)}});
    rows.record(504, 12, u"ИСХД"_s, {{u"ter_us"_s, u"МКС"_s}, {u"d_zapol"_s, QDate(2002, 4, 2)}});
    rows.record(505, 11, u"КОРР"_s, {{u"d_zapol"_s, QDate(2002, 5, 1)}});
    rows.record(506, 14, u"ОТМН"_s, {{u"d_zapol"_s, QDate(2002, 5, 2)}});
    rows.record(507, 17, u"ИСХД"_s, {{u"ter_us"_s, u"НЕТВКНИГЕ"_s}});
    rows.record(508, 13, u"ПЕНС"_s);

    // Иванов: the organisations come in their id order, not their row order; the second has
    // no periods. The periods are stored out of their row order. The first main period carries
    // every condition, the second none.
    rows.organisation(501, 5012, 1, u"БЕЗР"_s, u"ЦЕНТР ЗАНЯТОСТИ"_s);
    rows.organisation(501, 5011, 2, u"РАБОТА"_s, u"ЗАВОД \"КРАСНОЕ СОРМОВО\""_s);
    rows.mainPeriod(5011, 50112, 2, QDate(1995, 1, 1), QDate(2001, 12, 31));
    rows.mainPeriod(5011, 50111, 1, QDate(1985, 9, 1), QDate(1994, 12, 31),
                    {{u"ter_us"_s, u"МКС"_s}, {u"koef"_s, 1.3}, {u"us_tr"_s, u"27-1"_s}, {u"kps"_s, u"1010100а-1754б"_s},
                     {u"its_osn"_s, u"ВОДОЛАЗ"_s}, {u"par1"_s, 120}, {u"par2"_s, 30}, {u"dolgn"_s, u"ВОДОЛАЗ"_s}});
    rows.preferential(50111, 2,
                      {{u"its_ds"_s, u"ДЕТИ"_s}, {u"v_let"_s, u"28-ПД"_s}, {u"vpar1"_s, 10}, {u"vpar2"_s, 5},
                       {u"vpar3"_s, 0.5}, {u"dolgn"_s, u"МАСТЕР"_s}});
    rows.preferential(50111, 1, {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}, {u"par1"_s, 3}, {u"par2"_s, 2}});
    // Кузнецов: one organisation with one period in the far north.
    rows.organisation(503, 5031, 1, u"РАБОТА"_s, u"НОРИЛЬСКИЙ НИКЕЛЬ"_s);
    rows.mainPeriod(5031, 50311, 1, QDate(1980, 7, 1), QDate(2001, 12, 31),
                    {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}, {u"dolgn"_s, u"БУРИЛЬЩИК"_s}});
    // Петрова: a corrective record with a period.
    rows.organisation(505, 5051, 1, u"РАБОТА"_s, u"ШКОЛА № 5"_s);
    rows.mainPeriod(5051, 50511, 1, QDate(1990, 9, 1), QDate(1999, 6, 30));
    // Rows of a record no forming takes.
    rows.organisation(508, 5081, 1, u"РАБОТА"_s, u"АРТЕЛЬ"_s);
    rows.mainPeriod(5081, 50811, 1, QDate(1970, 1, 1), QDate(1979, 12, 31));
}

} // namespace vorn::test
