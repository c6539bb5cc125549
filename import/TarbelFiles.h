#pragma once

#include "import/ClarionDataSet.h"

#include <QDate>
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

// What a load reads of one file: its part below the folder and the fields it needs.
struct TarbelFileNeed {
    QString part;
    QStringList fields;
};

// The files of a load opened read-only, in the order asked, each checked for the fields it
// needs, before anything is written. A file that is missing, damaged or lacks a field throws
// TarbelFileError naming it.
struct TarbelFileError {
    QString message;
    bool missing = false; // the file is not there at all
};
class TarbelFiles {
public:
    TarbelFiles(const QString& folder, const QList<TarbelFileNeed>& needs);
    ClarionDataSet& file(int index) { return *m_files.at(std::size_t(index)); }

private:
    std::vector<std::unique_ptr<ClarionDataSet>> m_files;
};

// The employer's details of the older program's settings file (CP866 lines "key","value"),
// as [Rekviz] keys and values in the order they are written, Reg_num last.
QList<std::pair<QString, QString>> tarbelEmployerDetails(const QByteArray& settings);

} // namespace vorn
