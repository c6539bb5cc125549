#pragma once

#include "import/ClarionDataSet.h"
#include "import/PersonRecords.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

namespace vorn {

// A day count of the older program: the date that many days after 28 December 1800.
QDate ClaDate(qint64 count);

// A file of the older program below its folder as the user typed it ("C:\ZARPLATA"), named by
// its part ("\DB_VORN\WORKER.DAT"): "\" taken as a separator, every name found without regard
// to case. Empty when the file is not there.
QString tarbelFile(const QString& folder, const QString& part);

// That file as a message names it: the folder as typed and the part, every "\" and "/" made the
// system's one separator, as the reader names its files.
QString tarbelShownFile(const QString& folder, const QString& part);

// What a load reads of one file: its part below the folder and the fields it needs.
struct TarbelFileNeed {
    QString part;
    QStringList fields;
};

// The files of a load opened read-only, in the order asked, each checked for the fields it
// needs, before anything is written. A file that is missing, damaged or lacks a field throws
// TarbelFileError naming it.
struct TarbelFileError {
    explicit TarbelFileError(QString text, bool isMissing = false, QString closingLine = {})
        : message(std::move(text))
        , missing(isMissing)
        , closing(std::move(closingLine))
    {
    }

    QString message;
    bool missing = false; // the file is not there at all
    QString closing;      // the line a missing file's message ends with

    // The message as the window shows it.
    QString shown() const { return missing && !closing.isEmpty() ? message + u'\r' + closing : message; }
};
class TarbelFiles {
public:
    // closing: the last line of the message for a missing file.
    TarbelFiles(const QString& folder, const QList<TarbelFileNeed>& needs,
                const QString& closing = QStringLiteral("Импорт невозможен!"));
    ClarionDataSet& file(int index) { return *m_files.at(std::size_t(index)); }
    // What the texts read from the files since the last call held, as lines of the log that
    // name the file, the record and the field.
    QStringList takeTextRemarks();

private:
    std::vector<std::unique_ptr<ClarionDataSet>> m_files;
};

// A text of the older program's files without the blanks that pad it.
QString tarbelText(const ClarionDataSet& file, const QString& field);

// The names of a code book of the older program by their code (the field "kod"): the last
// record of a code wins; deleted records count only withDeleted.
QHash<qint64, QString> tarbelCodeNames(ClarionDataSet& book, const QString& nameField, bool withDeleted);

// Whether the employee of the current WORKER.DAT record was dismissed: a dismissal date other
// than none and the zero date.
bool tarbelDismissed(const ClarionDataSet& workers);

// The insurance number of the employee of the current WORKER.DAT record, from its `regnomer`:
// 0 is none; one below zero or of more than eleven digits is no number.
SourceSnils tarbelSnils(const ClarionDataSet& workers);

// TARBEL.INI of the folder, read whole before anything is written. Throws TarbelFileError
// naming it when it is not there, not a regular file or larger than a settings file can be.
QByteArray readTarbelSettings(const QString& folder);

// The employer's details of the older program's settings file (CP866 lines "key","value"),
// as [Rekviz] keys and values in the order they are written, Reg_num last.
QList<std::pair<QString, QString>> tarbelEmployerDetails(const QByteArray& settings);

} // namespace vorn
