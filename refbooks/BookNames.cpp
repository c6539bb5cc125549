#include "refbooks/BookNames.h"

#include "platform/data/DbfDataset.h"
#include "refbooks/BookKeys.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"

using namespace Qt::StringLiterals;

namespace vorn {

QStringList bookNames(const QString& table)
{
    DbfDataset book;
    openBaseTable(book, table, u"name"_s);
    QStringList names;
    for (; !book.eof(); book.next())
        names << book.asString(u"name"_s);
    return names;
}

bool rememberName(const QString& table, const QString& name)
{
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

} // namespace vorn
