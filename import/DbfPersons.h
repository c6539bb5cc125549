#pragma once

#include "import/DbfSource.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <span>

namespace vorn {

class ImportLog;

// Where a mapped column of a person file goes and how it is read.
struct PersonColumn {
    enum class Table { List, Questionnaire }; // spisok.dbf, anket.dbf
    enum class Reading {
        Integer,
        Upper,          // text in capitals
        Sex,            // its first letter: М or Ж
        OwnValue,       // the field's own value (a date stays a date; blank clears)
        Department,     // the code of the name in otdel.dbf, added when missing
        Position,       // the same in dolgn.dbf
        DocumentNumber, // text in capitals, "0" when empty
    };
    QStringView list;    // the mapping list of the window
    int page;            // its inner page: 0 questionnaire, 1 documents, 2 and 3 the addresses
    QStringView caption;
    Table table;
    QStringView field;
    Reading reading;
    QStringView message; // the log line when the column does not load
};

// The 43 columns of a person, in the order they are written.
std::span<const PersonColumn> personColumns();

// What a load of persons takes from the window.
struct DbfPersonRun {
    DbfSource& source;
    QHash<QString, QString> mapping; // mapping list → source field, for the lists mapped
    bool keepExisting = false;       // "Не загружать данные"
    QDate changeDate;                // the questionnaires' date of filling
    QString databasePath;
    ImportLog& log;
};

// Persons from a dBase file: each row finds its person as PersonRecords::find finds its names
// and number, which is left alone, rewritten, or added, the mapped columns written each under
// its own guard. A row whose number is none is refused with its line.
class DbfPersonLoader {
public:
    explicit DbfPersonLoader(const DbfPersonRun& run);
    // Errors of the tables beyond the guarded columns end the load and are thrown on; rows
    // stored before stay. A person found without a questionnaire gets one, with a line.
    void run();

private:
    struct Tables;
    const DbfPersonRun& m_run;
};

// The insurance number of a source as stored: eleven digits, with or without "-" and blanks,
// take the stored form ddd-ddd-ddd dd; anything else stays as read.
QString storedSnils(const QString& text);

} // namespace vorn
