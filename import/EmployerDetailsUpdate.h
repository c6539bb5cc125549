#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace vorn {

class IniFile;

// Whose employer details a packet carries into [Rekviz].
enum class DetailsOwner {
    BaseEmployer,    // the base's own employer, or one the base does not name yet
    AnotherEmployer, // another employer, whose packet the user accepted
};

// The employer details a packet carries, written into [Rekviz] of the database INI as one
// change. Over the base's own employer only the keys carried are written. Another employer's
// replace the former one whole: every employer key they do not carry is removed, so that no
// detail of the former employer goes out under the new one's number. Keys of [Rekviz] that
// are no employer key stay.
class EmployerDetailsUpdate {
public:
    EmployerDetailsUpdate(QList<std::pair<QString, QString>> carried, DetailsOwner owner);

    // False, the reason in the INI's errorString(), when the file cannot be written: then
    // nothing is written or removed.
    [[nodiscard]] bool writeInto(IniFile& databaseIni);
    // The log line naming the former employer's keys that the write removed and that read
    // otherwise now, in the order of the employer keys; empty when there are none. `source`
    // names what carried the details.
    QString clearedLine(const QString& source = QStringLiteral("пачке")) const;

private:
    QList<std::pair<QString, QString>> m_carried;
    DetailsOwner m_owner;
    QStringList m_cleared;
};

} // namespace vorn
