#pragma once

#include <QByteArray>
#include <QString>

namespace vorn::strayFiles {

// A file written under a temporary "~" name beside its target (AtomicFile) is noted in the
// run's own folder while it is written, so that one a killed run left in the user's folder
// goes with the next run: the next start removes the files its notes name, and nothing else.

// The folder of this run to note them in; empty: nothing is noted.
void noteIn(const QString& folder);

// The note of one file being written, gone with the object.
class Note
{
public:
    // path: in the file system's encoding.
    explicit Note(const QByteArray& path);
    ~Note();
    Note(const Note&) = delete;
    Note& operator=(const Note&) = delete;

private:
    QByteArray m_note;
};

// Removes the files that the notes of a run's folder name, when they are still plain files
// under a "~" name; the notes stay.
void removeNoted(const QString& folder);

} // namespace vorn::strayFiles
