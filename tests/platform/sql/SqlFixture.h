#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test {

// A folder of small tables made with the table engine, as a base folder holds them.
class SqlFixture : public ::testing::Test {
protected:
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    QString folder() const { return m_dir.path(); }

    // A table of these fields with one row per list of values (field order); the driver
    // byte 0x26 stores text in the DOS page, as the program's own tables do. With
    // tagEveryField each character and number field gets a tag of its own name.
    void makeTable(const QString& name, const QList<DbfField>& fields, const QList<QVariantList>& rows,
                   quint8 driver = 0x26) const
    {
        DbfTable::create(folder(), name, fields, driver);
        if (tagEveryField) {
            QList<DbfTagDefinition> tags;
            for (const DbfField& f : fields)
                if (f.type == 'C' || f.type == 'N')
                    tags.append({f.name, f.name});
            DbfTagCatalog::instance().define(folder(), name + QStringLiteral(".dbf"), tags);
        }
        DbfTable table;
        table.open(folder(), name);
        for (const QVariantList& row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.setValue(i, row[i]);
            table.post();
        }
    }

    static DbfField c(const char* name, int width) { return {QString::fromLatin1(name), 'C', width, 0}; }
    static DbfField n(const char* name, int width, int decimals = 0)
    {
        return {QString::fromLatin1(name), 'N', width, decimals};
    }
    static DbfField d(const char* name) { return {QString::fromLatin1(name), 'D', 8, 0}; }
    static DbfField l(const char* name) { return {QString::fromLatin1(name), 'L', 1, 0}; }

    // The persons of the base: spisok and anket; num 4 of spisok is deleted.
    void makePersons() const
    {
        makeTable(QStringLiteral("spisok"),
                  {n("num", 9), n("tabnum", 9), c("snils", 14), c("family", 35), c("name", 30), c("father", 30),
                   l("check")},
                  {{1, 11, u"112-233-445 95"_s, u"Яковлев"_s, u"Иван"_s, u"Петрович"_s, true},
                   {2, 12, u"112-233-445 96"_s, u"Ёлкин"_s, u"Олег"_s, u"Ильич"_s, false},
                   {3, 13, u"112-233-445 97"_s, u"Андреев"_s, u"Борис"_s, QString(), true},
                   {4, 14, u"112-233-445 98"_s, u"Удалённый"_s, u"Д"_s, u"Д"_s, true},
                   {5, 15, u"112-233-445 99"_s, u"Андреев"_s, u"Антон"_s, u"Ёжиков"_s, false}});
        makeTable(QStringLiteral("Anket"),
                  {n("num", 9), d("d_birth"), n("otdel", 3), d("d_zapol"), c("pol", 1)},
                  {{1, QDate(1960, 5, 1), 1, QDate(2010, 1, 10), u"М"_s},
                   {2, QDate(1967, 1, 1), 2, QDate(2010, 1, 11), u"М"_s},
                   {3, QDate(1980, 12, 31), 1, QDate(), u"М"_s},
                   {4, QDate(1990, 1, 1), 1, QDate(), u"Ж"_s},
                   {5, QDate(), QVariant(), QDate(), QString()}});
        DbfTable spisok;
        spisok.open(folder(), QStringLiteral("spisok"));
        for (spisok.first(); !spisok.eof(); spisok.next()) {
            if (spisok.value(0).toInt() == 4) {
                spisok.remove();
                break;
            }
        }
    }

    bool tagEveryField = false;

private:
    QTemporaryDir m_dir;
};

} // namespace vorn::test
