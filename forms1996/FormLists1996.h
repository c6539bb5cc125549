#pragma once

#include "forms/FormListQueries.h"
#include "forms1996/MassContributions.h"

namespace vorn {

class IniFile;
class Report;
class SqlQuery;

// What a printed list of SZV-4, SZV-3 or SZV-1 forms takes: the forms of a year (and, but for
// SZV-4, of a quarter), optionally of one category, one additional tariff (not SZV-1) and one
// kind of information ("ВСЕ" takes every one; SZV-4 always names its kind), SZV-4 forms of one
// kind of correction ("" the forms without one), and optionally only persons of some
// departments.
struct Forms1996ListSelection
{
    Forms1996Kind kind = Forms1996Kind::Szv4;
    int year = 0;
    int quarter = 0;
    QString category = everyChoice;
    QString extraTariff = everyChoice;
    QString information = everyChoice;
    QString correction;
    std::optional<QList<qint64>> departments;

    // The header table's stem: "szv4", "szv3", "szv1".
    QString table() const;
    ListedForms forms() const;
};

// The main and preferential periods of the listed forms in one set, in the order of their main
// period, the preferential rows after the main one, then their numbers.
SqlStatement listedPeriodsQuery(const QString& table, const ListedForms& forms);

// The datasets of a list template: the forms as frxDBDataset1 and their periods as
// frxDBDataset2, a form's periods found by its num_doc.
void bindFormList(Report& report, SqlQuery& forms, SqlQuery& periods);
// Runs both queries of the selection over the base folder, the forms in the order given.
// Throws DatasetError.
void openFormList(SqlQuery& forms, SqlQuery& periods, const QString& baseFolder,
                  const Forms1996ListSelection& selection, ListOrder order);
// The memos of a loaded list template: the year, the quarter (not SZV-4) and the employer.
void addFormListMemos(Report& report, const Forms1996ListSelection& selection, const IniFile& databaseIni);

} // namespace vorn
