// Synchronises one classifier of a base in a separate program that kills itself, as a crash
// or a power cut would stop the program: after a number of template rows are copied, or
// before a number of new tables have taken their places.
// Arguments: program folder, base folder, check box caption of the classifier, "row" or
// "rename", the number (0: run to the end).
#include "platform/files/Paths.h"
#include "refbooks/ClassifierSync.h"
#include "foundation/tables/TableCatalogue.h"

#include <QCoreApplication>
#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 1;
    const QString& program = args[1];
    const QString& base = args[2];
    const bool atRow = args[4] == u"row";
    const int killAt = args[5].toInt();
    vorn::TableCatalogue::standard().defineTags(base, vorn::findExisting(program, QStringLiteral("KLADR")));

    int rows = 0;
    int renames = 0;
    vorn::ClassifierSync sync(base, vorn::findExisting(program, QStringLiteral("ETALON")));
    sync.setBeforeReplacing([&](const QString&) {
        if (!atRow && ++renames == killAt)
            std::raise(SIGKILL);
    });
    try {
        for (const vorn::Classifier& c : vorn::classifiers()) {
            if (c.caption != args[3])
                continue;
            sync.run(c, [&] {
                if (atRow && ++rows == killAt)
                    std::raise(SIGKILL);
            });
            return 0;
        }
    } catch (const std::exception& e) {
        std::fputs(e.what(), stderr);
        return 2;
    }
    return 1;
}
