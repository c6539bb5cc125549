#pragma once

#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfTagCatalog.h"

#include <QList>
#include <QString>
#include <exception>

namespace vorn {

// Where a table lives: the folder of the information base, or the address classifier's
// folder in the program folder.
enum class TableFolder { Base, Kladr };

// One table as the program creates it: its template, fields and tags. The rows that its
// template holds are data of the build (TemplateRows.h).
struct TableLayout
{
    QString fileName;     // as the program names the table: "spisok.dbf"
    TableFolder folder = TableFolder::Base;
    QString templateName; // the file in ETALON: "SPISOK.DBF"
    quint8 languageDriver = 0xC9;
    QList<DbfField> fields;
    QList<DbfTagDefinition> tags; // in the order in which they are built

    int fieldIndex(QStringView name) const; // without regard to case; -1 when none
};

// A fault in the text of the table descriptions, or of a file of template rows, with its line.
class TableCatalogueError : public std::exception
{
public:
    // file: the file of template rows; empty for the descriptions themselves.
    TableCatalogueError(int line, const QString& problem, const QString& file = QString());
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
