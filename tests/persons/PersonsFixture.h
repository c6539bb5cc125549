#pragma once

#include "platform/dbf/DbfTable.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <QVariantList>

namespace vorn::test {

using namespace Qt::StringLiterals;

// A base with insured persons and, for any of them, a document of every kind that is
// deleted with its person, each with the rows that hang on it.
class PersonsFixture : public testing::BaseFixture {
protected:
    struct Person {
        qint64 num;
        QString family;
        QString name = u"ИВАН"_s;
        QString snils = {};
        qint64 tabnum = 0;
        bool dismissed = false;
        bool marked = false;
    };

    void fill(const QString& table, const QStringList& fields, const QList<QVariantList>& rows) const
    {
        base.fill(table, fields, rows);
    }
    // Drops the template's rows of a table.
    void empty(const QString& table) const
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        t.zap();
    }

    // The list row and the questionnaire row.
    void addPerson(const Person& p) const
    {
        fill(u"spisok.dbf"_s,
             {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s,
              u"name"_s, u"check"_s, u"uvol"_s},
             {{p.num, p.tabnum, p.snils, p.family, p.name, p.marked, p.dismissed}});
        fill(u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_zapol"_s},
             {{p.num, u"МУЖСКОЙ"_s, QDate(2010, 3, 1)}});
    }

    // Documents of the person numbered from d: applications, two forms of each kind with
    // main and preferential periods (one of them pointing to no main period), and an SZV-K
    // record with two organisations, their periods, preferential periods and service totals.
    void addDocuments(qint64 person, qint64 d) const
    {
        const QStringList link = {u"num"_s, u"num_doc"_s};
        for (const QString& table : {u"dsv1.dbf"_s, u"adv2.dbf"_s, u"adv3.dbf"_s})
            fill(table, link, {{person, d}});
        const QStringList periodFields = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s};
        for (const QString& kind : {u"szv4"_s, u"szv3"_s, u"szv1"_s,
                                    u"szv6"_s, u"spv"_s}) {
            fill(kind + u".dbf"_s,
                 {u"num_doc"_s, u"num"_s, u"period"_s, u"tip_sved"_s},
                 {{d, person, 2009, u"ИСХД"_s}, {d + 1, person, 2008, u"КОРР"_s}});
            fill(kind + u"s.dbf"_s, periodFields, {{d, d * 10, 1}, {d, d * 10 + 1, 2}, {d + 1, d * 10 + 2, 1}});
            fill(kind + u"l.dbf"_s, periodFields, {{d, d * 10, 1}, {d + 1, 0, 1}});
        }
        fill(u"szvk.dbf"_s, {u"num_doc"_s, u"num"_s, u"tip_sved"_s},
             {{d, person, u"ИСХД"_s}});
        fill(u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s, u"n_zap"_s},
             {{d, d * 10, 1}, {d, d * 10 + 1, 2}});
        const QStringList serviceFields = {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s,
                                           u"n_zap"_s};
        const QList<QVariantList> service = {{d, d * 10, d * 100, 1}, {d, d * 10 + 1, d * 100 + 1, 1}};
        fill(u"szvks.dbf"_s, serviceFields, service);
        fill(u"szvkl.dbf"_s, serviceFields, service);
        fill(u"szvk_st.dbf"_s, {u"num_doc"_s, u"tip"_s, u"kod"_s},
             {{d, 1, u"ДЛСТАЖ"_s}, {d, 2, u"ОБЩСТАЖ"_s}});
    }

    QStringList column(const QString& table, const QString& field) const { return base.column(table, field); }

    // Every row of the tables that hold persons and their documents, and of those that name
    // a person without a number, as "field=value" lines per table.
    QMap<QString, QStringList> contents() const
    {
        static const QList<std::pair<QString, QStringList>> tables = [] {
            const QStringList doc = {u"num"_s, u"num_doc"_s};
            const QStringList period = {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s};
            const QStringList service = {u"num_doc"_s, u"num_org"_s, u"num_doc2"_s};
            QList<std::pair<QString, QStringList>> list = {
                {u"spisok.dbf"_s, {u"num"_s, u"family"_s}},
                {u"anket.dbf"_s, {u"num"_s}},
                {u"dsv1.dbf"_s, doc}, {u"adv2.dbf"_s, doc}, {u"adv3.dbf"_s, doc},
                {u"szvk.dbf"_s, doc},
                {u"szvk_org.dbf"_s, {u"num_doc"_s, u"num_org"_s}},
                {u"szvks.dbf"_s, service}, {u"szvkl.dbf"_s, service},
                {u"szvk_st.dbf"_s, {u"num_doc"_s, u"kod"_s}},
                {u"adv8.dbf"_s, {u"family"_s, u"snils"_s}},
                {u"dsv3zl.dbf"_s, {u"family"_s}},
                {u"rsv1zl.dbf"_s, {u"family"_s}},
                {u"rsv2zl.dbf"_s, {u"family"_s}},
                {u"num.dbf"_s, {u"num"_s}},
            };
            for (const QString& kind : {u"szv4"_s, u"szv3"_s, u"szv1"_s,
                                        u"szv6"_s, u"spv"_s}) {
                list.append({kind + u".dbf"_s, doc});
                list.append({kind + u"s.dbf"_s, period});
                list.append({kind + u"l.dbf"_s, period});
            }
            return list;
        }();
        QMap<QString, QStringList> all;
        for (const auto& [table, fields] : tables) {
            DbfTable t;
            t.open(base.databasePath(), table);
            QStringList rows;
            for (t.first(); !t.eof(); t.next()) {
                QStringList values;
                for (const QString& field : fields)
                    values << field + u'=' + t.value(field).toString();
                rows << values.join(u' ');
            }
            rows.sort();
            all.insert(table, rows);
        }
        return all;
    }
};

} // namespace vorn::test
