#include "platform/dbf/DbfError.h"

namespace vorn {

DbfError::DbfError(Kind kind, const QString& file, const QString& problem)
    : m_kind(kind), m_file(file), m_problem(problem), m_utf8(message().toUtf8())
{
}

QString DbfError::message() const
{
    if (m_file.isEmpty())
        return m_problem;
    return QStringLiteral("Таблица %1:\r%2").arg(m_file, m_problem);
}

} // namespace vorn
