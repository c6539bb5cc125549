#pragma once

#include "platform/data/Dataset.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace vorn {

// A report dataset over the caller's own records. Either it counts rows (setRowCount: the
// cursor runs from 0 to count - 1) or the caller walks its list through cursor handlers; values
// come from a handler asked by field name. position() is the current record from 0.
class UserDataset : public Dataset {
    Q_OBJECT

public:
    struct Cursor {
        std::function<void()> first;
        std::function<void()> next;
        std::function<void()> prior;
        std::function<bool()> eof;
    };
    // The value of a field of the current record; nothing for a name the handler does not know.
    using ValueHandler = std::function<std::optional<QVariant>(const QString& field)>;

    explicit UserDataset(QObject* parent = nullptr);

    void setRowCount(int count); // back to counted rows
    void setCursor(Cursor cursor);
    void setValueHandler(ValueHandler handler) { m_values = std::move(handler); }
    void setFields(const QStringList& names) { m_fields = names; } // what fieldIndex knows

    int position() const { return m_position; }
    std::optional<QVariant> lookup(const QString& field) const;

    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    FieldDef fieldDef(int index) const override;

    bool isOpen() const override { return true; }
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    bool bof() const override { return m_bof; }
    int recordCount() const override; // -1 while the caller walks its own list
    int recNo() const override { return eof() ? 0 : m_position + 1; }

    Bookmark bookmark() const override { return m_position; }
    bool gotoBookmark(Bookmark mark) override;
    State state() const override { return State::Browse; }

protected:
    QVariant fieldValue(int field) const override;

private:
    bool counted() const { return !m_cursor.eof; }

    int m_count = 0;
    int m_position = 0;
    bool m_bof = true;
    Cursor m_cursor;
    ValueHandler m_values;
    QStringList m_fields;
};

} // namespace vorn
