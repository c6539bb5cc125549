#include "platform/report/UserDataset.h"

#include <algorithm>

namespace vorn {

UserDataset::UserDataset(QObject* parent) : Dataset(parent) {}

void UserDataset::setRowCount(int count)
{
    m_cursor = {};
    m_count = std::max(count, 0);
    m_position = 0;
    m_bof = true;
}

void UserDataset::setCursor(Cursor cursor)
{
    m_cursor = std::move(cursor);
    m_position = 0;
    m_bof = true;
}

std::optional<QVariant> UserDataset::lookup(const QString& field) const
{
    if (!m_values)
        return std::nullopt;
    return m_values(field);
}

FieldDef UserDataset::fieldDef(int index) const
{
    FieldDef def;
    def.name = m_fields.at(index);
    return def;
}

void UserDataset::first()
{
    m_position = 0;
    m_bof = true;
    if (!counted() && m_cursor.first)
        m_cursor.first();
    emit afterScroll();
}

void UserDataset::last()
{
    if (counted()) {
        m_position = std::max(m_count - 1, 0);
    } else {
        for (first(); !eof(); next()) {}
        prior();
    }
    emit afterScroll();
}

void UserDataset::next()
{
    if (eof())
        return;
    ++m_position;
    m_bof = false;
    if (!counted() && m_cursor.next)
        m_cursor.next();
    emit afterScroll();
}

void UserDataset::prior()
{
    if (m_position == 0) {
        m_bof = true;
        return;
    }
    --m_position;
    if (!counted() && m_cursor.prior)
        m_cursor.prior();
    emit afterScroll();
}

bool UserDataset::eof() const
{
    return counted() ? m_position >= m_count : m_cursor.eof();
}

int UserDataset::recordCount() const
{
    return counted() ? m_count : -1;
}

bool UserDataset::gotoBookmark(Bookmark mark)
{
    if (!counted() || mark < 0 || mark >= m_count)
        return false;
    m_position = static_cast<int>(mark);
    emit afterScroll();
    return true;
}

QVariant UserDataset::fieldValue(int field) const
{
    return lookup(m_fields.at(field)).value_or(QVariant());
}

} // namespace vorn
