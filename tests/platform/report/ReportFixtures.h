#pragma once

#include "platform/data/DbfDataset.h"
#include "platform/data/MemDataset.h"
#include "platform/report/Report.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <memory>

namespace vorn::test {

// Persons of a list (num, family, name, snils) and their periods (num, d_beg, d_end, summa):
// person i has i % 3 periods, so some have none.
inline std::unique_ptr<MemDataset> persons(int count)
{
    auto ds = std::make_unique<MemDataset>(QList<FieldDef>{
        {QStringLiteral("num"), FieldType::Integer, 9, 0, {}},
        {QStringLiteral("family"), FieldType::String, 35, 0, {}},
        {QStringLiteral("name"), FieldType::String, 30, 0, {}},
        {QStringLiteral("snils"), FieldType::String, 14, 0, {}},
    });
    for (int i = 1; i <= count; ++i) {
        ds->addRow({i, QStringLiteral("Фамилия%1").arg(i), QStringLiteral("Имя%1").arg(i),
                    QStringLiteral("000-000-%1 00").arg(i, 3, 10, QLatin1Char('0'))});
    }
    ds->first();
    return ds;
}

inline std::unique_ptr<MemDataset> periods(int personCount)
{
    auto ds = std::make_unique<MemDataset>(QList<FieldDef>{
        {QStringLiteral("num"), FieldType::Integer, 9, 0, {}},
        {QStringLiteral("d_beg"), FieldType::Date, 8, 0, {}},
        {QStringLiteral("d_end"), FieldType::Date, 8, 0, {}},
        {QStringLiteral("summa"), FieldType::Float, 12, 2, {}},
    });
    // Stored out of person order, as a query over the whole table gives them.
    for (int k = 1; k <= 2; ++k) {
        for (int i = personCount; i >= 1; --i) {
            if (k <= i % 3)
                ds->addRow({i, QDate(2010, k, 1), QDate(2010, k, 28), 1000.0 * i + k});
        }
    }
    ds->first();
    return ds;
}

// The same rows as a dBase table in the folder, opened as a dataset.
inline std::unique_ptr<DbfDataset> tableOf(MemDataset& rows, const QString& folder, const QString& name)
{
    QList<DbfField> fields;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const FieldDef def = rows.fieldDef(i);
        const char type = def.type == FieldType::String ? 'C' : def.type == FieldType::Date ? 'D' : 'N';
        fields.append({def.name, type, def.width, def.decimals});
    }
    DbfTable::create(folder, name, fields);
    {
        DbfTable table;
        table.open(folder, name);
        DbfTable::BulkAppend load(table);
        for (rows.first(); !rows.eof(); rows.next()) {
            load.newRow();
            for (int i = 0; i < rows.fieldCount(); ++i)
                load.setValue(i, rows.value(i));
        }
        load.commit();
    }
    rows.first();
    auto table = std::make_unique<DbfDataset>();
    table->open(folder, name);
    return table;
}

inline QString sampleTemplate()
{
    return fixture(QStringLiteral("report/sample.fr3"));
}

inline QString labelTemplate()
{
    return fixture(QStringLiteral("report/label.fr3"));
}

} // namespace vorn::test
