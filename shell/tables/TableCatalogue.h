#pragma once

#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfTagCatalog.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <exception>

namespace vorn {

// Where a table lives: the folder of the information base, or the address classifier's
// folder in the program folder.
enum class TableFolder { Base, Kladr };

// One table as the program creates it: its template, fields, tags and template rows.
struct TableLayout
{
    // A template row: values by field index; fields not named stay blank.
    using Row = QList<QPair<int, QVariant>>;

    QString fileName;     // as the program names the table: "spisok.dbf"
    TableFolder folder = TableFolder::Base;
    QString templateName; // the file in ETALON: "SPISOK.DBF"
    quint8 languageDriver = 0xC9;
    QList<DbfField> fields;
    QList<DbfTagDefinition> tags; // in the order in which they are built
    QList<Row> rows;

    int fieldIndex(QStringView name) const; // without regard to case; -1 when none
};

// A fault in the text of the table descriptions, with its line.
class TableCatalogueError : public std::exception
{
public:
    TableCatalogueError(int line, const QString& problem);
    int line() const { return m_line; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    int m_line;
    QString m_message;
    QByteArray m_utf8;
};

// Every table of an information base and of the address classifier, in the order in
// which they are created, read from the one text that describes them (tables.txt).
class TableCatalogue
{
public:
    // Throws TableCatalogueError.
    static TableCatalogue parse(const QString& text);
    // The descriptions built into the program.
    static const TableCatalogue& standard();

    const QList<TableLayout>& tables() const { return m_tables; }
    const TableLayout* find(QStringView fileName) const; // without regard to case

    // Tells the table engine the tags of every table, in the base folder and in kladrFolder.
    void defineTags(const QString& baseFolder, const QString& kladrFolder) const;

private:
    QList<TableLayout> m_tables;
};

} // namespace vorn
