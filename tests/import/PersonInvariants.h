#pragma once

#include "tests/import/ImportFixture.h"
#include "tests/support/tables/StoppedRuns.h"

#include <QSet>

#include <functional>

namespace vorn::test {

// What the person tables of a base hold after any stop of a run that creates persons: no
// number held twice, a counter at or above every number in use, and every list row with its
// questionnaire.
inline void expectPersonsConsistent(const QString& folder)
{
    QSet<qint64> listed;
    qint64 highest = 0;
    for (const Record& row : records(folder, QStringLiteral("spisok.dbf"))) {
        const qint64 num = row.value(QStringLiteral("num")).toLongLong();
        EXPECT_FALSE(listed.contains(num)) << "number " << num << " held twice in the list";
        listed.insert(num);
        highest = qMax(highest, num);
    }
    QSet<qint64> questionnaires;
    for (const Record& row : records(folder, QStringLiteral("anket.dbf"))) {
        const qint64 num = row.value(QStringLiteral("num")).toLongLong();
        EXPECT_FALSE(questionnaires.contains(num)) << "number " << num << " held by two questionnaires";
        questionnaires.insert(num);
        highest = qMax(highest, num);
    }
    for (const qint64 num : listed)
        EXPECT_TRUE(questionnaires.contains(num)) << "list row " << num << " without its questionnaire";
    EXPECT_GE(personCounter(folder).toLongLong(), highest) << "the counter is behind the numbers in use";
}

// The names of the list, "FAMILY NAME FATHER", sorted.
inline QStringList listedNames(const QString& folder)
{
    return joinedRows(records(folder, QStringLiteral("spisok.dbf")),
                      {QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("father")});
}

// Stops `run`, an import of persons, at each of its writes: after every stop the person tables
// are consistent, and after the import run again whole the list holds `names`, each once.
// Returns how many writes the import makes.
inline int expectEveryStopLeavesPersonsWhole(const QString& folder, const std::function<void()>& run,
                                             const QStringList& names)
{
    return stopAtEveryWrite(
        folder, run,
        [&](int write, ChildEnd end) {
            SCOPED_TRACE(write);
            EXPECT_EQ(end, ChildEnd::Stopped);
            expectPersonsConsistent(folder);
        },
        [&](int write) {
            SCOPED_TRACE(write);
            expectPersonsConsistent(folder);
            EXPECT_EQ(listedNames(folder), names);
        });
}

} // namespace vorn::test
