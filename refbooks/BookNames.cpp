/*
 * Reads and extends tables that pair a key kod with a name. Each call opens the table afresh in
 * the order its lookup needs, name for a text and kod for a key, since findKey is given a value
 * for that order alone. The dataset is a local object, so no cursor is kept between calls.
 */
#include "refbooks/BookNames.h"

#include "platform/data/DbfDataset.h"
#include "refbooks/BookKeys.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Placing.h"
#include "platform/ui/FieldLimits.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

QStringList namesOf(DbfDataset& book)
{
    QStringList names;
    // Reads on from the current row, so the caller passes a book just opened; afterwards the book
    // stands at its end.
    for (; !book.eof(); book.next())
        names << book.asString(u"name"_s);
    return names;
}

} // namespace

QStringList bookNames(const QString& table)
{
    DbfDataset book;
    openBaseTable(book, table, u"name"_s);
    return namesOf(book);
}

void setBookNames(QComboBox* list, const QString& table)
{
    DbfDataset book;
    openBaseTable(book, table, u"name"_s);
    setItems(list, namesOf(book));
    limitToWidth(list, book.fieldDef(book.requireField(u"name"_s)).width);
}

bool rememberName(const QString& table, const QString& name)
{
    // Blanks only count as no name, but any other name is looked up and stored untrimmed.
    if (name.trimmed().isEmpty())
        return false;
    DbfDataset book;
    openBaseTable(book, table, u"name"_s);
    if (book.findKey({name}))
        return false;
    book.append();
    book.setValue(u"kod"_s, newBookKey(programContext().databasePath(), table));
    book.setValue(u"name"_s, name);
    book.post();
    return true;
}

qint64 bookKey(const QString& table, const QString& name)
{
    DbfDataset book;
    openBaseTable(book, table, u"name"_s);
    return book.findKey({name}) ? book.asInteger(u"kod"_s) : 0;
}

QString bookName(const QString& table, qint64 key)
{
    DbfDataset book;
    openBaseTable(book, table, u"kod"_s);
    return book.findKey({key}) ? book.asString(u"name"_s) : QString();
}

} // namespace vorn
