#pragma once

#include "platform/data/Dataset.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace vorn {

class DbfDataset;
class RowWrites;

// The period rows of a stored form as they were when its editor opened: its main periods
// (`kind` + "s.dbf") and their preferential rows (`kind` + "l.dbf"). Put back, they undo
// whatever the periods went through since, as the panel writes each row at once: rows added
// go, rows changed take their values again, rows deleted come back, all in one write that
// stands or falls whole. Rows left alone are not written.
class StoredPeriods {
public:
    // Reads the rows of form `docNumber` now. Throws DatasetError.
    StoredPeriods(QString kind, qint64 docNumber);

    void restore() const;

private:
    struct Row {
        Dataset::Bookmark at = 0;
        QVariantList values;
    };
    // What a table needs to be as stored: the rows to change back, to add again, to delete.
    struct Undo {
        QList<Row> changed;
        QList<Row> deleted;
        QList<Dataset::Bookmark> added;
    };

    static QList<Row> mainRows(DbfDataset& main, qint64 docNumber);
    static QList<Row> extraRows(DbfDataset& extra, const QList<qint64>& mainIds);
    static QList<qint64> idsOf(const QList<Row>& mains, const DbfDataset& main);
    static Undo undoOf(const QList<Row>& stored, const QList<Row>& now);
    static void putBack(DbfDataset& rows, const Undo& undo, RowWrites& writes);
    static void removeAdded(DbfDataset& rows, const Undo& undo, RowWrites& writes);

    QString m_kind;
    qint64 m_docNumber = 0;
    QList<Row> m_main;
    QList<Row> m_extra;
};

} // namespace vorn
