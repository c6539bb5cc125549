#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace vorn {

// The import log as its grid shows it and its print reads it: two columns, the number of a
// document in its packet (or of a row in its file) and the message. Row 0 holds the column titles and row 1 stays
// empty; the lines of a run follow from row 2.
class ImportLog : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kFirstLine = 2;

    explicit ImportLog(QString numberTitle = QStringLiteral("№ в пачке"),
                       QString textTitle = QStringLiteral("Сообщение"), QObject* parent = nullptr);

    // Back to the title row and the empty row.
    void restart();
    void append(const QString& number, const QString& text);
    QString cell(int row, int column) const;
    // The lines appended since the restart, each as "number|text"; those held not among them.
    QStringList lines() const;

    // While held, appended lines wait unseen until settled: kept, they are appended in their
    // order; withdrawn, they are gone. Unheld, what still waits is kept. A load that writes in
    // spells holds its lines with the rows they tell of (LoggedSpells).
    void hold();
    void settleHeld(bool keep);
    void unhold();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The column titles of row 0, for a grid that shows them in a header of its own.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    struct Line {
        QString number;
        QString text;
    };

private:
    QString m_numberTitle;
    QString m_textTitle;
    void insert(const QList<Line>& lines);

    QList<Line> m_rows;
    QList<Line> m_held;
    int m_holds = 0;
};

} // namespace vorn

// A load logs lines by the ten thousand: the list grows by moving its memory, not its lines.
Q_DECLARE_TYPEINFO(vorn::ImportLog::Line, Q_RELOCATABLE_TYPE);
