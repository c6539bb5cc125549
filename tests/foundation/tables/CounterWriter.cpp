// Takes numbers from the counter of a base in a separate program, to race the tests' own.
// Arguments: base folder, kind, how many, output file (one number a line).
#include "foundation/tables/Counter.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 1;
    QFile out(args[4]);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    try {
        const vorn::Counter counter(args[1]);
        for (int i = 0, n = args[3].toInt(); i < n; ++i)
            out.write(QByteArray::number(counter.next(args[2])) + '\n');
    } catch (const std::exception& e) {
        out.write(QByteArray("error: ") + e.what());
        return 2;
    }
    return 0;
}
