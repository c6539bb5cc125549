// Another copy of the program keeping a table open, to meet the replacements of the tests.
// Arguments: folder, table. Opens the table, answers "held <rows>", then takes commands
// from its input, one a line: "append N" appends N blank rows and answers "ok <rows>".
// Ends at the end of its input; a failure is answered with its message and ends the run.
#include "platform/dbf/DbfTable.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace vorn;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 1;
    QTextStream in(stdin);
    QTextStream out(stdout);
    try {
        DbfTable table;
        table.open(args[1], args[2]);
        out << "held " << table.recordCount() << Qt::endl;
        for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
            const QStringList words = line.split(u' ');
            if (words.value(0) != u"append")
                return 1;
            for (int i = 0, n = words.value(1).toInt(); i < n; ++i) {
                table.append();
                table.post();
            }
            out << "ok " << table.recordCount() << Qt::endl;
        }
    } catch (const DbfError& e) {
        out << e.message().simplified() << Qt::endl;
        return 2;
    }
    return 0;
}
