#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace vorn {

class IniDocument;
class IniFile;

// The employer details: section [Rekviz] of the database INI, 46 text keys that packet
// headers, file names, prints and contribution rules read. The employer-details window writes
// them all together; the import of the fund's packets writes those a packet carries.

inline const QString kRekvizSection = QStringLiteral("Rekviz");

// The keys in the order they are written.
const QStringList& employerKeys();
// What a missing key reads as: "1" (organisation) for Tip, "000-000-000000" for Reg_num,
// "Р" (regressive scale) for Regress, the empty text for the others.
QString employerKeyDefault(const QString& key);

// The OKVED code dd.dd.dd as its masked edit reads ("  .  .  " untouched) to the stored
// form: empty when untouched, else without the blanks around it and without the points of
// groups left blank at its end ("01.  .  " gives "01", "01.02.  " gives "01.02").
QString okvedToStore(const QString& masked);

// An entrepreneur's Name and NameK: the three names joined by single blanks, each as given, so
// that an empty name still leaves its blank ("ИВАНОВ ИВАН " without a patronymic).
QString entrepreneurName(const QString& family, const QString& name, const QString& father);

// Writes the values, in their order, into [Rekviz] as one change of the file: it holds all
// of them or, when the write fails (false, the reason in the INI's errorString()), none.
// Line breaks inside a value become blanks, so that a value never reads back as other keys.
[[nodiscard]] bool writeEmployerDetails(IniFile& databaseIni, const QList<std::pair<QString, QString>>& values);
// The same inside a change of the file that does more.
void setEmployerDetails(IniDocument& document, const QList<std::pair<QString, QString>>& values);

} // namespace vorn
