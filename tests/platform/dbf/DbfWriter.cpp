// Another program on the same table, to race the tests' own cursors. The table has the
// fields num N(10) and name C(20).
//   dbf_writer FOLDER TABLE append N FIRST   appends N rows numbered FIRST, FIRST+1, …
//                                            named "№<num>"
//   dbf_writer FOLDER TABLE edit N           rewrites row 1 N times
//   dbf_writer FOLDER TABLE bulk N FIRST     appends the same rows in one bulk append
//   dbf_writer FOLDER TABLE bulk-loop N      bulk-appends N rows again and again, without
//                                            end, each numbered by its place in the table
//   dbf_writer FOLDER TABLE serve            takes commands from its input, one a line, and
//                                            answers each with "ok" or the error:
//                                            "set R V" (num of row R becomes V, its name
//                                            "№V"), "delete R", "append V", "bulk N V" (a
//                                            bulk append of N rows numbered from V, which
//                                            answers "pending" with the rows under way (all
//                                            but the last megabyte in the file) and waits
//                                            for a line "commit")
#include "platform/dbf/DbfTable.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace vorn;

namespace {

void setRow(DbfTable& table, qint64 num)
{
    table.setValue(0, num);
    table.setValue(1, QStringLiteral("№%1").arg(num));
    table.post();
}

void bulkRows(DbfTable::BulkAppend& bulk, qint64 count, qint64 first)
{
    for (qint64 i = 0; i < count; ++i) {
        bulk.newRow();
        bulk.setValue(0, first + i);
        bulk.setValue(1, QStringLiteral("№%1").arg(first + i));
    }
}

void serve(DbfTable& table)
{
    QTextStream in(stdin);
    QTextStream out(stdout);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList words = line.split(u' ');
        try {
            const qint64 row = words.value(1).toLongLong();
            if (words[0] == u"set" && table.gotoBookmark(row)) {
                table.edit();
                setRow(table, words.value(2).toLongLong());
            } else if (words[0] == u"delete" && table.gotoBookmark(row)) {
                table.remove();
            } else if (words[0] == u"append") {
                table.append();
                setRow(table, row);
            } else if (words[0] == u"bulk") {
                DbfTable::BulkAppend bulk(table);
                bulkRows(bulk, row, words.value(2).toLongLong());
                out << "pending" << Qt::endl;
                if (in.readLine() != u"commit")
                    continue;
                bulk.commit();
            } else {
                throw DbfError(DbfError::Kind::Misuse, QString(), QStringLiteral("no such row or command: ") + line);
            }
            out << "ok" << Qt::endl;
        } catch (const DbfError& e) {
            out << e.message().simplified() << Qt::endl;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 1;
    try {
        DbfTable table;
        table.open(args[1], args[2]);
        const QString command = args[3];
        const int count = args.value(4).toInt();
        if (command == u"append") {
            const qint64 first = args.value(5).toLongLong();
            for (int i = 0; i < count; ++i) {
                table.append();
                setRow(table, first + i);
            }
        } else if (command == u"edit") {
            for (int i = 0; i < count; ++i) {
                table.first();
                table.edit();
                setRow(table, i);
            }
        } else if (command == u"bulk") {
            DbfTable::BulkAppend bulk(table);
            bulkRows(bulk, count, args.value(5).toLongLong());
            bulk.commit();
        } else if (command == u"bulk-loop") {
            for (;;) {
                DbfTable::BulkAppend bulk(table);
                bulkRows(bulk, count, table.recordCount() + 1);
                bulk.commit();
            }
        } else if (command == u"serve") {
            serve(table);
        } else {
            return 1;
        }
    } catch (const DbfError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
