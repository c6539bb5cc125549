/*
 * Turns typing and title clicks into moves over an indexed table. choose() makes one order current
 * and sets tag, validator, marker and caption to match; search() then reads that order to build
 * its key. Until choose() has run, m_current is -1 and typing moves nothing, so an order must be
 * chosen first.
 */
#include "foundation/kit/ListSearch.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace vorn {
namespace {

constexpr int kUnlimited = 32767; // QLineEdit's own default

} // namespace

ListSearch::ListSearch(DataGrid& grid, DbfDataset& rows, QLineEdit& text, QLabel& caption, QList<Order> orders,
                       QObject* parent)
    : QObject(parent), m_grid(&grid), m_rows(&rows), m_text(&text), m_caption(&caption), m_orders(std::move(orders))
{
    // One entry per order, null included, so that m_validators and m_orders share their indexes. A
    // null entry later takes away the validator of the order chosen before.
    for (const Order& order : std::as_const(m_orders)) {
        m_validators.append(order.accepts.isEmpty()
                                ? nullptr
                                : new QRegularExpressionValidator(QRegularExpression(order.accepts), this));
    }
    connectHandler(&text, &QLineEdit::textChanged, this, [this] { search(m_text->text()); });
    QObject::connect(&grid, &DataGrid::titleClicked, this, [this](int column) {
        runGuarded(this, [&] { titleClicked(column); });
    });
}

void ListSearch::choose(int order)
{
    const Order& chosenOrder = m_orders.at(order);
    m_current = order;
    {
        // Silenced because textChanged would run a search for the new order while the old tag is
        // still set.
        const QSignalBlocker quiet(m_text);
        m_text->clear();
    }
    m_text->setValidator(m_validators.at(order));
    m_text->setMaxLength(chosenOrder.maxLength > 0 ? chosenOrder.maxLength : kUnlimited);
    m_rows->setIndexName(chosenOrder.tag);
    m_grid->setSortMarker(m_grid->columnOf(chosenOrder.column));
    m_caption->setText(chosenOrder.caption);
    m_text->setFocus();
    emit chosen(order);
}

void ListSearch::titleClicked(int column)
{
    const QString field = m_grid->datasetModel()->columns().value(column, GridColumn({}, {})).field;
    for (int i = 0; i < m_orders.size(); ++i) {
        if (m_orders.at(i).column.compare(field, Qt::CaseInsensitive) == 0) {
            choose(i);
            return;
        }
    }
    // Silenced so that emptying the box leaves the cursor on its row; the current order stays as
    // it was.
    const QSignalBlocker quiet(m_text);
    m_text->clear();
    m_text->setFocus();
}

void ListSearch::search(const QString& text)
{
    if (m_current < 0)
        return;
    QVariant key = text;
    // In a numeric order "007" looks for 7, an empty text for 0, and "12a" leaves the cursor
    // alone.
    if (m_orders.at(m_current).numeric) {
        bool isNumber = text.isEmpty();
        const qint64 number = text.isEmpty() ? 0 : text.toLongLong(&isNumber);
        if (!isNumber)
            return; // pasted text that is no number moves nothing
        key = number;
    }
    m_rows->findNearest({key});
}

} // namespace vorn
