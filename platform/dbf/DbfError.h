#pragma once

#include <QString>
#include <exception>

namespace vorn {

// Every failure of the table engine: the message is meant for the user and names the file.
class DbfError : public std::exception
{
public:
    enum class Kind {
        NotFound,     // the table file is missing
        Damaged,      // the file does not hold a valid table
        Locked,       // another program, or another cursor of this one, holds the table
        Io,           // the file system refused a read or a write
        BadValue,     // a value does not fit or does not convert into a field
        BadField,     // no such field, or a field type the engine cannot write
        BadIndex,     // no such tag, or a key expression that does not compile
        Misuse,       // an operation the cursor's state does not allow
        RowGone       // the cursor's row was deleted or emptied away by another cursor or program
    };

    DbfError(Kind kind, const QString& file, const QString& problem);

    Kind kind() const { return m_kind; }
    const QString& file() const { return m_file; }
    const QString& problem() const { return m_problem; }
    // "Таблица <file>: <problem>", lines separated as the message boxes expect.
    QString message() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Kind m_kind;
    QString m_file;
    QString m_problem;
    QByteArray m_utf8;
};

} // namespace vorn
