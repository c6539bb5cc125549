#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QLabel;
class QLineEdit;
class QValidator;

namespace vorn {

class DataGrid;
class DbfDataset;

// The search of a list on the tag of its order. The window names its orders: a grid column,
// the tag that orders the rows by it, the caption of the search label, and whether the search
// text is a whole number. Every change of the search text moves the cursor to the first row
// whose key is not less than the text (0 for an empty numeric text); when every key is less,
// or a numeric text is no number, the cursor stays. Choosing an order (a click on its
// column's title, or choose()) empties the search text, switches the tag, puts the sort
// marker on the column and the caption on the label, limits what the box takes to the order's
// characters and length (typed or pasted), and focuses the search box; a click on another
// title only empties the text and focuses the box.
class ListSearch : public QObject {
    Q_OBJECT

public:
    struct Order {
        QString column; // the grid column's field
        QString tag;
        QString caption;
        bool numeric = false;
        QString accepts = {}; // a regular expression the whole search text matches; empty: any text
        int maxLength = 0;    // 0: no limit
    };

    ListSearch(DataGrid& grid, DbfDataset& rows, QLineEdit& text, QLabel& caption, QList<Order> orders,
               QObject* parent = nullptr);

    void choose(int order);
    int current() const { return m_current; }

signals:
    // An order was chosen (by a title click too), for the window's own switch of orders.
    void chosen(int order);

private:
    void titleClicked(int column);
    void search(const QString& text);

    QPointer<DataGrid> m_grid;
    QPointer<DbfDataset> m_rows;
    QPointer<QLineEdit> m_text;
    QPointer<QLabel> m_caption;
    QList<Order> m_orders;
    QList<QValidator*> m_validators; // of the orders, null where any text goes
    int m_current = -1;
};

} // namespace vorn
