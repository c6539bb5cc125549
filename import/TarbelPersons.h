#pragma once

#include <QString>
#include <functional>

namespace vorn {

class ImportLog;
class IniFile;
struct PacketEmployer;

// What a load from the older program takes from its tab of the window.
struct TarbelRun {
    QString folder;               // as typed: "C:\ZARPLATA"
    bool loadDismissed = true;    // "Загружать данные по уволенным сотрудникам"
    IniFile* employerDetails = nullptr; // the database INI, when its details are to be replaced
    QString databasePath;
    ImportLog& log;               // message, then the employee's names
    std::function<void(int done, int total)> progress;
    // Asked when TARBEL.INI names another employer than the base: whether that employer is
    // taken, whole; none takes every employer as the base's own.
    std::function<bool(const PacketEmployer& theirs)> takesAnotherEmployer;
};

// The employees of the older program (WORKER.DAT with ANKET.DAT, OTDEL.DAT and DOLGN.DAT) as
// insured persons: each found as PersonRecords::find finds him, or added, and its list row and
// questionnaire written, departments and positions added as they are met. An employee whose
// number is none is refused with his line.
class TarbelPersonLoader {
public:
    explicit TarbelPersonLoader(const TarbelRun& run);
    // The number of persons added or rewritten, each once however many employees named him.
    // Every file is opened and checked, and the settings file read, before anything is
    // written: a failure throws TarbelFileError.
    int run();

private:
    const TarbelRun& m_run;
};

} // namespace vorn
