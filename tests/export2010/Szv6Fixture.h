#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/ini/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace vorn::test {

// A field of a row to write: name and value.
struct Value {
    QString field;
    QVariant value;
};
using Row = QList<Value>;

// Writes the SZV-6 forms (or, with the stem "spv", the SPV-1 forms), their persons and their
// service periods into the tables of a base, as the list and editor windows would have stored
// them.
class Szv6Rows {
public:
    explicit Szv6Rows(QString baseFolder, QString stem = QStringLiteral("szv6"))
        : m_base(std::move(baseFolder)), m_stem(std::move(stem))
    {
    }

    void append(const QString& table, const Row& row) const
    {
        DbfTable t;
        t.open(m_base, table);
        t.append();
        for (const Value& v : row)
            t.setValue(v.field, v.value);
        t.post();
    }

    // A person: list row and questionnaire.
    void person(qint64 num, const QString& family, const QString& name, const QString& father, const QString& snils,
                const Row& questionnaire = {}, qint64 tabnum = 0) const
    {
        append(QStringLiteral("spisok.dbf"), {{QStringLiteral("num"), num}, {QStringLiteral("tabnum"), tabnum},
                                             {QStringLiteral("snils"), snils}, {QStringLiteral("family"), family},
                                             {QStringLiteral("name"), name}, {QStringLiteral("father"), father}});
        Row anket = {{QStringLiteral("num"), num}};
        anket += questionnaire;
        append(QStringLiteral("anket.dbf"), anket);
    }

    // A form of the year and period; `more` sets or overrides any other field.
    void form(qint64 numDoc, qint64 num, int year, int period, const QString& kateg, const QString& tipSved,
              int tipSzv, int tipStag, const Row& more = {}) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num"), num},
                   {QStringLiteral("period"), year},    {QStringLiteral("kvartal"), period},
                   {QStringLiteral("kateg"), kateg},    {QStringLiteral("tip_sved"), tipSved},
                   {QStringLiteral("tip_szv"), tipSzv}, {QStringLiteral("tip_stag"), tipStag},
                   {QStringLiteral("check"), false}};
        if (m_stem == QStringLiteral("szv6"))
            row += Row{{QStringLiteral("periodk"), 0}, {QStringLiteral("kvartalk"), 0}};
        row += more;
        append(m_stem + QStringLiteral(".dbf"), row);
    }

    void mainPeriod(qint64 numDoc, qint64 numDoc2, int nZap, const QDate& from, const QDate& to) const
    {
        append(m_stem + QStringLiteral("s.dbf"), {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num_doc2"), numDoc2},
                                            {QStringLiteral("n_zap"), nZap}, {QStringLiteral("d_beg"), from},
                                            {QStringLiteral("d_end"), to}});
    }

    void preferential(qint64 numDoc, qint64 numDoc2, int nZap, const Row& more) const
    {
        Row row = {{QStringLiteral("num_doc"), numDoc}, {QStringLiteral("num_doc2"), numDoc2},
                   {QStringLiteral("n_zap"), nZap}, {QStringLiteral("dop_stag"), 1}};
        row += more;
        append(m_stem + QStringLiteral("l.dbf"), row);
    }

    // The rows of a table in physical order, each as "field=value" texts of the fields asked.
    QList<QStringList> rows(const QString& table, const QStringList& fields) const
    {
        DbfTable t;
        t.open(m_base, table);
        QList<QStringList> rows;
        for (t.first(); !t.eof(); t.next()) {
            QStringList row;
            for (const QString& field : fields)
                row << t.value(field).toString();
            rows << row;
        }
        return rows;
    }

private:
    QString m_base;
    QString m_stem;
};

// The employer of the examples.
inline void writeEmployer(IniFile& databaseIni)
{
    const QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("Reg_num"), QStringLiteral("087-001-000123")},
        {QStringLiteral("INN"), QStringLiteral("5260000001")},
        {QStringLiteral("KPP"), QStringLiteral("526001001")},
        {QStringLiteral("EGRYL"), QString()},
        {QStringLiteral("Name"), QStringLiteral("ООО \"ВОЛГА & К\"")},
        {QStringLiteral("NameK"), QStringLiteral("ВОЛГА")},
        {QStringLiteral("Podr_nomer"), QString()},
        {QStringLiteral("Podr_name"), QString()},
    };
    for (const auto& [key, value] : keys)
        ASSERT_TRUE(databaseIni.writeString(QStringLiteral("Rekviz"), key, value)) << key.toStdString();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vorn::test

namespace vorn::test {

// The insured persons of the examples.
inline void writeExamplePersons(const Szv6Rows& rows)
{
    using namespace Qt::StringLiterals;
    rows.person(10, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, u"112-233-445 95"_s,
                {{u"f_index"_s, u"603000"_s}, {u"f_region"_s, u"НИЖЕГОРОДСКАЯ обл"_s},
                 {u"f_gorod"_s, u"НИЖНИЙ НОВГОРОД г"_s}, {u"f_street"_s, u"МАКСИМА ГОРЬКОГО ул"_s},
                 {u"f_dom"_s, u"Д. 12"_s}, {u"f_korp"_s, u"КОРП. 2"_s}, {u"f_flat"_s, u"КВ. 5"_s},
                 {u"r_index"_s, u"101000"_s}, {u"r_region"_s, u"МОСКВА"_s}, {u"otdel"_s, 3}},
                3);
    rows.person(11, u"ПЕТРОВА"_s, u"МАРИЯ"_s, u"СЕРГЕЕВНА"_s, u"123-456-789 64"_s,
                {{u"r_index"_s, u"607650"_s}, {u"r_region"_s, u"НИЖЕГОРОДСКАЯ обл"_s},
                 {u"r_rayon"_s, u"КСТОВСКИЙ р-н"_s}, {u"r_punkt"_s, u"ВЕРХНИЕ ОТАРЫ д"_s},
                 {u"r_street"_s, u"ЛЕСНАЯ ул"_s}, {u"r_dom"_s, u"7"_s}, {u"otdel"_s, 5}},
                1);
    rows.person(12, u"СИДОРОВ"_s, u"ПЁТР"_s, QString(), u"111-111-111 45"_s,
                {{u"f_country"_s, u"РОССИЯ"_s}, {u"r_region"_s, u"МОСКВА"_s}, {u"otdel"_s, 9}}, 2);
    rows.person(13, u"АНДРЕЕВ"_s, u"ОЛЕГ"_s, u"ПАВЛОВИЧ"_s, u"222-333-444 16"_s, {{u"otdel"_s, 3}}, 5);
    rows.person(14, u"ЯКОВЛЕВА"_s, u"АННА"_s, u"ИГОРЕВНА"_s, u"333-444-555 61"_s,
                {{u"f_region"_s, u"КИРОВСКАЯ обл"_s}, {u"otdel"_s, 5}}, 4);
    rows.person(15, u"ЁЛКИНА"_s, u"ЕЛЕНА"_s, u"ЕГОРОВНА"_s, u"444-555-666 05"_s,
                {{u"f_gorod"_s, u"Москва"_s}, {u"f_dom"_s, u"12а"_s}, {u"otdel"_s, 9}}, 7);
    rows.person(16, u"КУЗНЕЦОВ"_s, u"ИЛЬЯ"_s, u"ЮРЬЕВИЧ"_s, u"555-666-777 50"_s,
                {{u"f_region"_s, u"МУРМАНСКАЯ обл"_s}, {u"f_gorod"_s, u"НОРИЛЬСК г"_s}, {u"otdel"_s, 3}}, 6);
    rows.person(17, u"ЖУКОВ"_s, u"ЮРИЙ"_s, u"ЮРЬЕВИЧ"_s, u"666-777-888 95"_s, {}, 8);
}

// The forms of the first quarter of 2011 of the examples, with forms of other periods, of a
// category outside the list, without a type of service and with a corrected year outside the
// book beside them. Grouped with packets of two documents from packet 5 they make: 5 (Ёлкина,
// Иванов) and 6 (Петрова) "СЗВ-6-1" of the type of service 1, 7 (Сидоров) of type 2, 8
// (Кузнецов, territorial conditions РКС), 9 (Иванов, corrective for 2010/2), 10 (Яковлева,
// cancelling 2010/1), 11 (Андреев, "СЗВ-6-2" of category СХ), and the ADV-6-2 packet 12.
inline void writeExampleForms(const Szv6Rows& rows)
{
    using namespace Qt::StringLiterals;
    writeExamplePersons(rows);

    const auto sums = [](double strah, double nakop, double strDon, double nakDon, double strUpl, double nakUpl) {
        return Row{{u"strah"_s, strah},     {u"nakop"_s, nakop},     {u"str_don"_s, strDon},
                   {u"nak_don"_s, nakDon}, {u"str_upl"_s, strUpl}, {u"nak_upl"_s, nakUpl}};
    };
    const Row corrected2010q2 = {{u"periodk"_s, 2010}, {u"kvartalk"_s, 2}};
    rows.form(101, 10, 2011, 1, u"НР"_s, u"ИСХД"_s, 1, 1, sums(12345.67, 3703.7, 0, 0, 12345.67, 3703.7));
    rows.form(102, 11, 2011, 1, u"НР"_s, u"ИСХД"_s, 1, 1, sums(1234.5, 1234.49, 0, 0, 1000, 0));
    rows.form(103, 15, 2011, 1, u"НР"_s, u"ИСХД"_s, 1, 1, sums(100.25, 30.08, 0, 0, 100.25, 30.08));
    rows.form(104, 12, 2011, 1, u"НР"_s, u"ИСХД"_s, 1, 2, sums(2000, 600, 0, 0, 0, 0) + Row{{u"koef"_s, 1.7}});
    rows.form(105, 16, 2011, 1, u"НР"_s, u"ИСХД"_s, 1, 1,
              sums(5000, 1500, 0, 0, 5000, 1500) + Row{{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}});
    rows.form(106, 10, 2011, 1, u"НР"_s, u"КОРР"_s, 1, 1, sums(500, 150, 200, 60, 300, 90) + corrected2010q2);
    rows.form(107, 14, 2011, 1, u"НР"_s, u"ОТМН"_s, 1, 1,
              sums(700, 210, 0, 0, 700, 210) + Row{{u"periodk"_s, 2010}, {u"kvartalk"_s, 1}});
    rows.form(108, 13, 2011, 1, u"СХ"_s, u"ИСХД"_s, 2, 0, sums(3000.5, 900.15, 0, 0, 3000.5, 900.15));
    rows.form(109, 17, 2011, 1, u"ДП"_s, u"ИСХД"_s, 1, 1, sums(1, 1, 0, 0, 1, 1));
    rows.form(110, 17, 2011, 1, u"НР"_s, u"ИСХД"_s, 0, 0, sums(1, 1, 0, 0, 1, 1));
    rows.form(111, 17, 2010, 1, u"НР"_s, u"ИСХД"_s, 1, 1, sums(1, 1, 0, 0, 1, 1));
    rows.form(112, 17, 2011, 1, u"НР"_s, u"КОРР"_s, 1, 1, sums(1, 1, 1, 1, 1, 1) + Row{{u"periodk"_s, 2009}, {u"kvartalk"_s, 1}});

    // Periods are stored out of their record-number order.
    rows.mainPeriod(101, 1002, 2, QDate(2011, 3, 1), QDate(2011, 3, 31));
    rows.mainPeriod(101, 1001, 1, QDate(2011, 1, 1), QDate(2011, 2, 28));
    rows.preferential(101, 1001, 2,
                      {{u"us_tr"_s, u"27-1"_s}, {u"kps"_s, u"1010100а-1754б"_s}, {u"its_ds"_s, u"ДЕТИ"_s},
                       {u"v_let"_s, u"28-ПД"_s}, {u"vpar1"_s, 10}, {u"vpar2"_s, 5}, {u"vpar3"_s, 0.5}});
    rows.preferential(101, 1001, 1,
                      {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}, {u"its_osn"_s, u"ВОДОЛАЗ"_s}, {u"par1"_s, 120},
                       {u"par2"_s, 30}});
    rows.preferential(101, 1001, 3,
                      {{u"its_osn"_s, u"ВОДОЛАЗ"_s}, {u"v_let"_s, u"ИТС"_s}, {u"vpar1"_s, 3}});
    rows.preferential(101, 1001, 4,
                      {{u"its_osn"_s, u"СЕЗОН"_s}, {u"par1"_s, 2}, {u"par2"_s, 10}, {u"v_let"_s, u"НЕТВКНИГЕ"_s},
                       {u"vpar2"_s, 4}});
    rows.mainPeriod(107, 1003, 1, QDate(2010, 1, 1), QDate(2010, 3, 31));
    rows.mainPeriod(108, 1004, 1, QDate(2011, 1, 1), QDate(2011, 3, 31));
    rows.preferential(108, 1004, 1, {{u"us_tr"_s, u"27-2"_s}});
    rows.mainPeriod(111, 1005, 1, QDate(2010, 1, 1), QDate(2010, 3, 31));
}

} // namespace vorn::test

namespace vorn::test {

// The SPV-1 forms of the second half-year of 2010 of the examples, with forms of another
// period, of a category outside the list and without a type of service beside them; the
// persons are written by writeExamplePersons. The initial forms, grouped with packets of two
// documents from packet 5, make: 5 (Ёлкина, Иванов) and 6 (Петрова) of the type of service 1,
// 7 (Сидоров) of type 2, 8 (Кузнецов, territorial conditions РКС) and 9 (Андреев, category
// СХ); the cancelling form of Яковлева and the corrective one of Иванов go alone.
inline void writeExampleSpvForms(const Szv6Rows& rows)
{
    using namespace Qt::StringLiterals;
    const auto sums = [](double strah, double nakop, double strUpl, double nakUpl) {
        return Row{{u"strah"_s, strah}, {u"nakop"_s, nakop}, {u"str_upl"_s, strUpl}, {u"nak_upl"_s, nakUpl}};
    };
    const Row madeUpTo = {{u"d_sostav"_s, QDate(2010, 12, 31)}};
    rows.form(201, 10, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, 1, sums(1234.56, 370.37, 1234.56, 370.37) + madeUpTo);
    rows.form(202, 11, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, 1, sums(1234.5, 1234.49, 1000, 0));
    rows.form(203, 15, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, 1, sums(100.25, 30.08, 100.25, 30.08) + madeUpTo);
    rows.form(204, 12, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, 2, sums(2000, 600, 0, 0) + Row{{u"koef"_s, 1.7}});
    rows.form(205, 16, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, 1,
              sums(5000, 1500, 5000, 1500) + Row{{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}});
    rows.form(206, 13, 2010, 2, u"СХ"_s, u"ИСХД"_s, 1, 1, sums(3000.5, 900.15, 3000.5, 900.15));
    rows.form(207, 17, 2010, 2, u"ДП"_s, u"ИСХД"_s, 1, 1, sums(1, 1, 1, 1));
    rows.form(208, 17, 2010, 2, u"НР"_s, u"ИСХД"_s, 1, 0, sums(1, 1, 1, 1));
    rows.form(209, 14, 2010, 2, u"НР"_s, u"ОТМН"_s, 1, 1, madeUpTo);
    rows.form(210, 10, 2010, 2, u"НР"_s, u"КОРР"_s, 1, 1, sums(500, 150, 300, 90));
    rows.form(211, 17, 2010, 1, u"НР"_s, u"ИСХД"_s, 1, 1, sums(1, 1, 1, 1));

    // Periods are stored out of their record-number order.
    rows.mainPeriod(201, 2002, 2, QDate(2010, 11, 1), QDate(2010, 12, 31));
    rows.mainPeriod(201, 2001, 1, QDate(2010, 7, 1), QDate(2010, 10, 31));
    rows.preferential(201, 2001, 2, {{u"us_tr"_s, u"27-1"_s}, {u"kps"_s, u"1010100а-1754б"_s}});
    rows.preferential(201, 2001, 1,
                      {{u"ter_us"_s, u"РКС"_s}, {u"koef"_s, 1.5}, {u"its_osn"_s, u"СЕЗОН"_s}, {u"par1"_s, 2},
                       {u"par2"_s, 10}, {u"v_let"_s, u"28-ПД"_s}, {u"vpar1"_s, 10}, {u"vpar2"_s, 5}});
    rows.mainPeriod(206, 2003, 1, QDate(2010, 7, 1), QDate(2010, 12, 31));
    rows.mainPeriod(209, 2004, 1, QDate(2010, 7, 1), QDate(2010, 12, 31));
    rows.mainPeriod(211, 2005, 1, QDate(2010, 1, 1), QDate(2010, 6, 30));
}

} // namespace vorn::test
