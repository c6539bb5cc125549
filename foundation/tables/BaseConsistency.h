#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace vorn {

// A row of the person list whose questionnaire is missing.
struct ListedPerson
{
    qint64 num = 0;
    QString family;
    QString name;
    QString father;
};

// A counter of num.dbf that has not reached the numbers its table holds.
struct CounterBehind
{
    QString counter; // its field in num.dbf
    qint64 stored = 0;
    qint64 highest = 0;
};

// Period rows of a table whose form (or main period) is missing.
struct StrayRows
{
    QString table;
    QSet<qint64> records; // physical record numbers
};

// What a batch write stopped midway can leave in an information base.
struct BaseFindings
{
    QList<ListedPerson> personsWithoutQuestionnaire;
    QList<qint64> questionnairesWithoutPerson; // their numbers, ascending
    QList<CounterBehind> countersBehind;
    QList<StrayRows> periodsWithoutForm;

    bool isEmpty() const;
};

// Finds and mends in a base folder what an interrupted write left inconsistent. Nothing a
// user typed goes without a trace: a listed person gets an empty questionnaire ("СТАНДАРТНОЕ"
// place of birth) to be filled in; a questionnaire without a list row, which no window can
// reach, and periods whose form is gone are deleted; a counter behind its table is raised
// to the highest number in use, so that no number is issued twice. Throws DbfError.
class BaseConsistency
{
public:
    explicit BaseConsistency(QString basePath);

    BaseFindings check() const;
    // Mends what check() finds, the counters first, and returns it.
    BaseFindings mend() const;

private:
    QString m_basePath;
};

// The message telling the user what was mended; empty when nothing was.
QString mendedReport(const BaseFindings& findings);

} // namespace vorn
