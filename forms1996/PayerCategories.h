#pragma once

#include <QMap>
#include <QStringList>

namespace vorn {

// The payer-category codes of one group of kat_pl.dbf (its field period) in the order of the
// tag kod_pfr, the ordinary apart from the additional tariffs (doptarif 1).
struct GroupCategories
{
    QStringList ordinary;
    QStringList additional;
};

// Every group's codes in the base folder's kat_pl.dbf. Throws DatasetError.
QMap<int, GroupCategories> categoriesByGroup(const QString& databasePath);

} // namespace vorn
