#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace vorn {

// The numeric cells of a calculation form, free of widgets: each cell has a name ("S_100_3"),
// a kind, a range and the text it shows. A change of a cell's text runs the rules attached
// to the cell; a rule assigns other cells, whose changed texts run their own rules before the
// assigning rule goes on (depth first). Assigning a text that is already shown runs nothing.
//
// Values are 64-bit whole numbers (or fixed decimals for a cell with decimals); a value put
// into a cell is limited to its range and rounded to its decimals, halves away from zero.
class CellSheet {
public:
    enum class Kind {
        Entered, // typed by the user or filled by a calculation; stored
        Derived, // read-only, computed from other cells; never empty
    };

    struct CellDescription {
        QString name;
        Kind kind = Kind::Entered;
        qint64 minimum = 0;
        qint64 maximum = 0;
        int decimals = 0;
        bool zeroWhenLeftEmpty = false; // leaving it empty shows 0 rather than the minimum
        bool runsOnEmpty = false;       // its rules run on an empty text as well
    };

    using Rule = std::function<void(CellSheet& sheet)>;
    // Told of every changed text, before the cell's rules run.
    using Observer = std::function<void(const QString& name, const QString& text)>;

    virtual ~CellSheet() = default;

    // A new cell shows 0 (in its decimals).
    void addCell(const CellDescription& description);
    // Rules of a cell run in the order they were added.
    void addRule(const QString& name, Rule rule);
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    bool contains(const QString& name) const { return m_cells.contains(name.toUpper()); }
    const CellDescription& description(const QString& name) const;
    QStringList names() const { return m_order; }
    QString text(const QString& name) const;

    // A text typed or put into the cell as it is; a changed text runs the cell's rules.
    void setText(const QString& name, const QString& text);
    // A value put into the cell: limited to the range, rounded to the decimals.
    void assign(const QString& name, qint64 value);
    void assignFraction(const QString& name, double value);

    // The cell's value as a whole number (decimals rounded, halves away from zero). A text that is
    // no number reads as the cell's minimum, which is then shown.
    qint64 value(const QString& name);
    // The same with the cell's decimals.
    double fraction(const QString& name);

    // The cursor enters an entered cell: a 0 is emptied for typing afresh.
    void enter(const QString& name);
    // The cursor leaves an entered cell: the text becomes a value within the range; an empty
    // or malformed text becomes the minimum (0 for a cell that shows 0 when left empty).
    void leave(const QString& name);

protected:
    QString format(const CellDescription& description, qint64 value) const;
    // Line `line` of each column is the sum of the lines `plus` less the lines `minus` of
    // that column, recomputed whenever one of them changes.
    void addSum(int line, const QList<int>& plus, const QList<int>& minus, const QList<int>& columns);

private:
    struct Cell {
        CellDescription description;
        QString text;
        QList<Rule> rules;
    };

    Cell& cell(const QString& name);
    const Cell& cell(const QString& name) const;

    QHash<QString, Cell> m_cells;
    QStringList m_order;
    Observer m_observer;
};

// "S_" + line + "_" + column.
QString cellName(int line, int column);

} // namespace vorn
