/*
 * Keeps the messages of an import as a two-column table model for a view. Row 0 holds the column
 * titles and row 1 is blank; messages follow. While at least one hold is in force, new messages
 * gather aside, and settleHeld() or the last unhold() decides what becomes of them.
 */
#include "import/ImportLog.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {

ImportLog::ImportLog(QString numberTitle, QString textTitle, QObject* parent)
    : QAbstractTableModel(parent)
    , m_numberTitle(std::move(numberTitle))
    , m_textTitle(std::move(textTitle))
{
    restart();
}

void ImportLog::restart()
{
    beginResetModel();
    // The hold count is not reset here, so a log restarted during a hold goes on holding.
    m_rows = {{m_numberTitle, m_textTitle}, {}};
    m_held.clear();
    endResetModel();
}

void ImportLog::append(const QString& number, const QString& text)
{
    if (m_holds > 0)
        m_held.append({number, text});
    else
        insert({{number, text}});
}

void ImportLog::insert(const QList<Line>& lines)
{
    // An empty insertion would announce a last row before the first, which Qt's model does not
    // allow.
    if (lines.isEmpty())
        return;
    const int row = static_cast<int>(m_rows.size());
    // Qt takes the last row inclusively: three lines added to two rows are announced as 2 to 4.
    beginInsertRows({}, row, row + static_cast<int>(lines.size()) - 1);
    m_rows.append(lines);
    endInsertRows();
}

void ImportLog::hold()
{
    ++m_holds;
}

void ImportLog::settleHeld(bool keep)
{
    // Held lines are taken out first, then shown or dropped. The holds stay in force, so later
    // messages are held again.
    const QList<Line> held = std::exchange(m_held, {});
    if (keep)
        insert(held);
}

void ImportLog::unhold()
{
    // Holds nest, and only the outermost release shows the lines; a surplus call does nothing.
    if (m_holds > 0 && --m_holds == 0)
        settleHeld(true);
}

QString ImportLog::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return column == 0 ? m_rows[row].number : column == 1 ? m_rows[row].text : QString();
}

QStringList ImportLog::lines() const
{
    QStringList lines;
    for (qsizetype row = kFirstLine; row < m_rows.size(); ++row)
        lines << m_rows[row].number + u'|' + m_rows[row].text;
    return lines;
}

int ImportLog::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so any valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ImportLog::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ImportLog::data(const QModelIndex& index, int role) const
{
    // A message longer than its column is read whole in its tooltip.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid())
        return {};
    return cell(index.row(), index.column());
}

QVariant ImportLog::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return cell(0, section);
}

} // namespace vorn
