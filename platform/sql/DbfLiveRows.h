#pragma once

#include "platform/sql/TableSource.h"
#include "platform/sql/TransientLookup.h"

#include <memory>
#include <vector>

namespace vorn::dbfsql {

// The tag each field has to itself alone (its key expression is the field's name), which
// live reads look rows up by: character fields and numbers. Empty for a field without one.
std::vector<QString> tagsOfFields(const DbfFile& file);

// The rows of a large table as a statement reads them: looked up in a tag, in a lookup built
// for the statement, or all of them. Records are read straight from the file (a block at a
// time for all of them), past the table's cache, which they would only crowd. The fields
// and tags are the source's, which outlives its cursors.
class DbfLiveRows : public SqlLiveRows {
public:
    // lookupBudget: the bytes a lookup of the statement may keep of the rows it finds.
    DbfLiveRows(std::shared_ptr<DbfFile> file, const QList<FieldDef>& fields, const std::vector<QString>& tags,
                qint64 lookupBudget);
    ~DbfLiveRows() override;

    void find(const std::vector<SqlConstraint>& constraints, SqlColumnsUsed used, bool leads) override;
    bool atEnd() const override;
    void next() override;
    qint64 rowid() const override;
    SqlValue value(int column) override;

private:
    enum class Reading { All, Tagged, LookedUp };
    // Positions in a tag's order: the rows from..to-1.
    struct Bounds {
        std::size_t from = 0;
        std::size_t to = 0;
    };

    void step();
    void load();
    quint32 recordsIn(std::size_t bytes) const;
    bool inBlock(quint32 recno) const;
    void readBlock(quint32 first, quint32 last);
    const char* blockRecord(quint32 recno) const;
    bool lookUp(const std::vector<SqlConstraint>& constraints, SqlColumnsUsed used, bool leads);
    DbfTag* tagOf(int column) const;
    std::optional<Bounds> equalityBounds(const SqlConstraint& c) const;
    std::optional<Bounds> rangeBounds(const SqlConstraint& c) const;
    void take(int column, const Bounds& bounds);
    bool lookUpWithoutTags(const std::vector<SqlConstraint>& constraints, SqlColumnsUsed used);
    static std::vector<int> equalityColumns(const std::vector<SqlConstraint>& constraints);

    std::shared_ptr<DbfFile> m_file;
    const QList<FieldDef>& m_fields;
    const std::vector<QString>& m_tags; // by field: the tag of that field alone
    qint64 m_lookupBudget;
    std::unique_ptr<TransientLookup> m_lookup; // of the equalities of the plan, built on first use
    std::vector<int> m_merged;   // rows found two ways, of the current lookup
    std::vector<int> m_gathered; // the same, of an equality being tried
    QByteArray m_text;
    Reading m_reading = Reading::All;
    int m_tagProbes = 0; // equalities this statement has looked up in a tag
    bool m_lookupFits = false; // whether a lookup would keep the fields read, once probes are many
    quint32 m_recno = 0;
    quint32 m_count = 0;
    std::vector<quint32> m_rows; // of a tag: record numbers
    std::span<const int> m_found; // of a lookup: its rows
    std::size_t m_at = 0;
    std::vector<char> m_block; // records read from the file
    quint32 m_blockFirst = 0;
    quint32 m_blockCount = 0;
    const char* m_record = nullptr; // the current row's, as the file stores it
    bool m_recordRead = false;      // of a lookup that keeps other fields than those asked for
};

} // namespace vorn::dbfsql
