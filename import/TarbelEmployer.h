#pragma once

#include "import/EmployerDetailsUpdate.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace vorn {

struct TarbelRun;

// The employer details of TARBEL.INI as a load takes them when the run asks for them: read
// before anything is written; when they name another employer than the base's, the run is
// asked whether to take that employer, whole, and its answer is logged.
class TarbelEmployerDetails {
public:
    // Reads the settings file: throws TarbelFileError naming it when it cannot be read.
    explicit TarbelEmployerDetails(const TarbelRun& run);

    // False when the user declined another employer's details: the load then writes nothing.
    bool accepted() const { return m_owner.has_value() || !m_taken; }
    // Writes them into [Rekviz], over the base's own employer only the keys given, over
    // another's every employer key, the former ones cleared and each that held a value named
    // in the log. Throws TarbelFileError when the INI cannot be written.
    void write();

private:
    const TarbelRun& m_run;
    bool m_taken = false; // the run asks for the details
    QList<std::pair<QString, QString>> m_details;
    std::optional<DetailsOwner> m_owner;
};

} // namespace vorn
