#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/dbf/DbfTagCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorn::test {

// A temporary folder per case; tags defined in a case do not leak into the next one.
class DbfFixture : public ::testing::Test
{
protected:
    void TearDown() override { DbfTagCatalog::instance().clear(); }

    QString folder() const { return m_dir.path(); }
    QString pathOf(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    std::string stdPath(const QString& name) const { return pathOf(name).toStdString(); }

    QByteArray bytesOf(const QString& name) const
    {
        QFile f(pathOf(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile f(pathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The list of insured persons as the program keeps it.
    static QList<DbfField> personFields()
    {
        return {{QStringLiteral("num"), 'N', 10, 0},      {QStringLiteral("tabnum"), 'N', 9, 0},
                {QStringLiteral("snils"), 'C', 14, 0},    {QStringLiteral("family"), 'C', 35, 0},
                {QStringLiteral("name"), 'C', 30, 0},     {QStringLiteral("father"), 'C', 30, 0},
                {QStringLiteral("check"), 'L', 1, 0},     {QStringLiteral("uvol"), 'L', 1, 0}};
    }

    // Appends one row per list of values, in field order.
    static void appendRows(DbfTable& table, const QList<QVariantList>& rows)
    {
        for (const QVariantList& row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.setValue(i, row[i]);
            table.post();
        }
    }

    // Walks the visible rows in the current order and collects one field.
    static QVariantList column(DbfTable& table, const QString& field)
    {
        QVariantList values;
        for (table.first(); !table.eof(); table.next())
            values.append(table.value(field));
        return values;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace vorn::test
