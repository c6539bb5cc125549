#pragma once

#include "import/TarbelFiles.h"
#include "import/TarbelPersons.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <span>

namespace vorn {

class DbfTable;

// The employees of WORKER.DAT by personnel number, read once: every record counts, deleted
// ones too, and the last record of a number decides its names, insurance number and dismissal.
class TarbelEmployees {
public:
    struct Employee {
        QString family; // as read, without padding
        QString name;
        QString father;
        SourceSnils snils;
        bool dismissed = false;
    };

    explicit TarbelEmployees(ClarionDataSet& workers);
    std::optional<Employee> find(qint64 number) const;

private:
    QHash<qint64, Employee> m_employees;
};

// A field of a row and the field of the older program's record it takes its value from; the
// line written, that many times, when the value cannot be taken (none: not guarded).
struct TarbelField {
    const char16_t* target;
    const char16_t* source;
    const char16_t* failure = nullptr;
    int failureTimes = 1;
};

// Stores the values of the older program's records into table fields, each as the field's own
// conversion takes it, and writes the log line of a value that cannot be read as the field's
// kind or does not fit it; the field then keeps what it had.
class TarbelFieldWriter {
public:
    explicit TarbelFieldWriter(std::function<void(const QString&)> log);

    // False when the value was not stored.
    static bool store(DbfTable& table, QStringView field, const QVariant& value);
    // Stores it, or writes the line when it cannot; false then.
    bool store(DbfTable& table, QStringView field, const QVariant& value, const QString& failureLine);
    // The fields in their order.
    void store(DbfTable& table, const ClarionDataSet& record, std::span<const TarbelField> fields);
    void log(const QString& line) const { m_log(line); }

private:
    std::function<void(const QString&)> m_log;
};

// WORKER.DAT as the form loads read it.
TarbelFileNeed tarbelWorkersFile();

// The payer category as the forms keep it: the categories of hired workers ("НР…") and of
// farmers ("СХ…") by their two letters, any other as read.
QString tarbelCategory(const QString& category);

// The form's fill date (d_zapol) from the record's `datered`; the fallback when it has none or
// it cannot be read.
void storeTarbelFillDate(DbfTable& form, const ClarionDataSet& record, const QDate& fallback);

// A whole number of the older program's records (a year, a record number) as read, a text
// that does not read as one giving 0.
qint64 tarbelWholeNumber(const QVariant& value);

// The name of a code of the older program (a whole number as read) in its code book's names;
// none when the book has no such code.
std::optional<QString> tarbelCodeName(const QHash<qint64, QString>& names, const QVariant& code);

// The numbers (n_zap) the service lines of the older program are stored under, by record: a
// number read (`orderp`, `ordern`) of 1 to 30 as it is; any other the lowest that no line of the
// same owner reads or was given, so that it overwrites none of them.
class TarbelLineNumbers {
public:
    TarbelLineNumbers() = default;
    TarbelLineNumbers(ClarionDataSet& file, const QList<qint64>& records, const QString& field);
    // The lines of one owner: their bookmarks in reading order and the field of their number.
    void addOwner(ClarionDataSet& file, const QList<qint64>& records, const QString& field);
    // The record's number; one not read as it is gets its line (failure) telling what became of
    // it, and none when all thirty numbers are held, the line then not loaded.
    std::optional<int> take(qint64 record, const QString& failure, const TarbelFieldWriter& writer) const;

private:
    struct Number {
        qint64 read = 0;
        std::optional<int> stored;
    };
    QHash<qint64, Number> m_numbers;
};

// The frame of a form load of the older program: the files opened and checked, the settings
// file read and the employer's details written, before anything else; then each record of
// the main file (the first file) that is not deleted and that the load considers gets its
// employee, the load's own checks and its person (as PersonRecords::find finds the employee's
// names and number; a namesake of another number is not he), every failing step writing its
// line, and is taken when all passed. The tables written are held in short write spells.
class TarbelFormLoader {
public:
    virtual ~TarbelFormLoader();
    TarbelFormLoader(const TarbelFormLoader&) = delete;
    TarbelFormLoader& operator=(const TarbelFormLoader&) = delete;

    // The number of forms taken. Throws TarbelFileError before anything is written.
    int run();

protected:
    // needs: the main file first; workers: the index of WORKER.DAT among them. personMissing:
    // the line of a person not in the base.
    TarbelFormLoader(const TarbelRun& run, QList<TarbelFileNeed> needs, int workers, QString personMissing);

    const TarbelRun& tarbelRun() const { return m_run; }
    ClarionDataSet& source(int index) { return m_files->file(index); }
    TarbelFieldWriter& writer() { return m_writer; }
    // The form's row put into editing: the one found, or a new one of the person numbered
    // from the counter of its kind in num.dbf; not marked in both cases.
    void openForm(DbfTable& forms, bool found, const QString& counter, qint64 person);

    // Whether the load looks at the record at all; one it does not gives no line.
    virtual bool considers(const ClarionDataSet& record) const;
    // The load's checks of the record's own values, all of them run, each writing its line;
    // false keeps the record out.
    virtual bool accepts(const ClarionDataSet& record) = 0;
    // Opens the tables in the base folder, after the files; maps of the files are built here.
    virtual void open(const QString& folder) = 0;
    virtual QList<DbfTable*> writtenTables() = 0;
    // Takes the form of the record for the person of that number; false when the load refused
    // it whole, writing its line, and no row of the form changed.
    virtual bool take(const ClarionDataSet& record, qint64 person) = 0;

private:
    // What the texts read from the files held, named by the current record's employee.
    void logTextRemarks();

    const TarbelRun& m_run;
    QList<TarbelFileNeed> m_needs;
    int m_workers;
    QString m_personMissing;
    QString m_names; // of the current record's employee, for its lines
    TarbelFieldWriter m_writer;
    std::unique_ptr<TarbelFiles> m_files;
    std::unique_ptr<DbfTable> m_numbers;
};

} // namespace vorn
