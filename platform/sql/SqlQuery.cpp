#include "platform/sql/SqlQuery.h"

#include "platform/sql/SqlConnection.h"

#include <QSignalBlocker>
#include <optional>

namespace vorn {
namespace {

bool sameColumns(const QList<FieldDef>& a, const Dataset& b)
{
    if (a.size() != b.fieldCount())
        return false;
    for (int i = 0; i < b.fieldCount(); ++i) {
        const FieldDef other = b.fieldDef(i);
        if (a.at(i).name.compare(other.name, Qt::CaseInsensitive) != 0 || a.at(i).type != other.type)
            return false;
    }
    return true;
}

} // namespace

SqlQuery::SqlQuery(QObject* parent)
    : MemDataset({}, parent)
{
    setReadOnly(true);
}

SqlQuery::~SqlQuery() = default;

void SqlQuery::setFolder(const QString& folder)
{
    if (folder != m_folder)
        m_connection.reset();
    m_folder = folder;
}

void SqlQuery::setSql(const QString& sql, const QVariantList& params)
{
    m_sql = sql;
    m_params = params;
}

void SqlQuery::open()
{
    run({});
}

void SqlQuery::requery()
{
    run(currentKey());
}

QVariantList SqlQuery::currentKey() const
{
    QVariantList key;
    if (recNo() <= 0)
        return key;
    for (const QString& field : m_keyFields)
        key << value(field);
    return key;
}

void SqlQuery::run(const QVariantList& keepKey)
{
    if (!m_connection)
        m_connection = std::make_unique<SqlConnection>(m_folder);
    SqlResult result = m_connection->select(m_sql, m_params);
    if (sameColumns(result.fields, *this))
        setRows(std::move(result.rows));
    else
        reset(std::move(result.fields), std::move(result.rows));
    if (keepKey.isEmpty())
        return;
    std::optional<Bookmark> kept;
    {
        const QSignalBlocker quiet(this); // the walk is no move for those who follow the cursor
        for (first(); !eof() && !kept; next()) {
            bool same = true;
            for (qsizetype i = 0; i < m_keyFields.size() && same; ++i)
                same = compareValues(value(m_keyFields.at(i)), keepKey.at(i)) == 0;
            if (same)
                kept = bookmark();
        }
        first();
    }
    if (!kept || !gotoBookmark(*kept))
        first();
}

} // namespace vorn
