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

// Rows of a table whose owner (person, form, main period or calculation) is missing.
struct StrayRows
{
    QString table;
    QSet<qint64> records; // physical record numbers
};

// List rows that hold one number, in the list's order.
struct SharedNumber
{
    qint64 num = 0;
    QList<ListedPerson> persons;
};

// What a batch write stopped midway can leave in an information base.
struct BaseFindings
{
    QList<ListedPerson> personsWithoutQuestionnaire;
    QList<qint64> questionnairesWithoutPerson; // their numbers, ascending
    QList<CounterBehind> countersBehind;
    QList<StrayRows> formsWithoutPerson; // forms and applications
    QList<StrayRows> periodsWithoutForm; // periods, their extra rows, SZV-K totals
    QList<StrayRows> rowsWithoutCalculation;
    QList<SharedNumber> sharedNumbers; // told, never mended: which person keeps it is the user's call

    bool isEmpty() const;
};

// Finds and mends in a base folder what an interrupted write left inconsistent. Nothing a
// user typed goes without a trace: a listed person gets an empty questionnaire ("СТАНДАРТНОЕ"
// place of birth) to be filled in; what no window can reach any more is deleted: a
// questionnaire or a form without a list row, periods whose form is gone, calculation rows
// without their calculation; a counter behind its table is raised to the highest number in
// use, so that no number is issued twice. Throws DbfError.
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
