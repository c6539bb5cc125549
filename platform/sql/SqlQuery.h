#pragma once

#include "platform/data/MemDataset.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

namespace vorn {

class SqlConnection;

// A query that keeps its statement and values and runs again in place: the grids, links and
// reports bound to it stay bound to the same object, and the cursor comes back to the row
// whose key fields hold the values they held. The rows are read-only; the index and range
// set on them stay while the statement gives the same columns.
//
//   SqlQuery forms;
//   forms.setFolder(programContext().databasePath());
//   forms.setSql(u"SELECT * FROM szv6 WHERE period=? ORDER BY num"_s, {year});
//   forms.setKeyFields({u"num_doc"_s});
//   forms.open();
//   ...
//   forms.requery(); // after a form was saved: the same form stays current
class SqlQuery : public MemDataset {
    Q_OBJECT

public:
    explicit SqlQuery(QObject* parent = nullptr);
    ~SqlQuery() override;

    // The folder whose tables the statement reads.
    void setFolder(const QString& folder);
    const QString& folder() const { return m_folder; }
    void setSql(const QString& sql, const QVariantList& params = {});
    void setParams(const QVariantList& params) { m_params = params; }
    const QString& sql() const { return m_sql; }
    const QVariantList& params() const { return m_params; }
    // The fields that tell one row from another.
    void setKeyFields(const QStringList& fields) { m_keyFields = fields; }

    // Runs the statement; the cursor goes to the first row. Throws DatasetError.
    void open();
    // Runs it again in place: back on the row with the key of the current one, else on the
    // first. Throws DatasetError, leaving the rows as they were.
    void requery();

private:
    void run(const QVariantList& keepKey);
    QVariantList currentKey() const;

    QString m_folder;
    QString m_sql;
    QVariantList m_params;
    QStringList m_keyFields;
    std::unique_ptr<SqlConnection> m_connection;
};

} // namespace vorn
