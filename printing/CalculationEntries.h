#pragma once

#include "printing/CalculationRecords.h"
#include "printing/PacketEnvelope.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class PacketReader;
class TemplateSequence;

// A text that may differ between the two layouts of a calculation file: an element path
// ("A/B" looks up A, then B below it) or a warning.
class ByLayout {
public:
    ByLayout(const char16_t* both) // implicit, so that a table writes a shared text bare
        : ByLayout(QString::fromUtf16(both))
    {
    }
    ByLayout(QString both)
        : m_long(both)
        , m_short(std::move(both))
    {
    }
    ByLayout(QString longText, QString shortText)
        : m_long(std::move(longText))
        , m_short(std::move(shortText))
    {
    }

    const QString& of(CalculationLayout layout) const { return layout == CalculationLayout::Long ? m_long : m_short; }

private:
    QString m_long;
    QString m_short;
};

// The entry rule of the calculation readers: a whole number is decimal digits with an optional
// minus sign; an amount adds an optional "." and its digits. Blanks, a comma or nothing fail.
std::optional<int> strictWhole(const QString& text);
std::optional<double> strictAmount(const QString& text);

// How an entry stores a text into its field; false when the text does not convert.
template <class Record>
using EntryStore = std::function<bool(Record&, const QString&)>;

// A text field, cut to `width` when given.
template <class Record>
EntryStore<Record> textEntry(QString Record::*field, int width = -1)
{
    return [field, width](Record& record, const QString& text) {
        record.*field = width < 0 ? text : text.left(width);
        return true;
    };
}

// A text appended to the field after one blank (a name joined part by part).
template <class Record>
EntryStore<Record> joinedEntry(QString Record::*field)
{
    return [field](Record& record, const QString& text) {
        record.*field += u' ' + text;
        return true;
    };
}

template <class Record>
EntryStore<Record> wholeEntry(int Record::*field)
{
    return [field](Record& record, const QString& text) {
        const std::optional<int> value = strictWhole(text);
        if (value)
            record.*field = *value;
        return value.has_value();
    };
}

template <class Record>
EntryStore<Record> amountEntry(double Record::*field)
{
    return [field](Record& record, const QString& text) {
        const std::optional<double> value = strictAmount(text);
        if (value)
            record.*field = *value;
        return value.has_value();
    };
}

// A cell of the form, a whole number or an amount as the form's layout says.
EntryStore<CalculationCells> cellEntry(const QString& name);

// One value of a calculation: where it lies below the base element, where it goes, and the
// warning when its text does not convert (texts always convert).
template <class Record>
struct CalculationEntry {
    ByLayout path;
    EntryStore<Record> store;
    ByLayout warning = QString();
};

template <class Record>
using EntryTable = QList<CalculationEntry<Record>>;

// The amount cells of form lines: below `group`, each line element and below it each column
// element, into s_<line>_<column>. The warning names the column element and the line.
struct CellLine {
    int line;
    ByLayout element;
};
struct CellColumn {
    int column;
    QString element;
};
EntryTable<CalculationCells> cellGrid(const ByLayout& group, const QList<CellLine>& lines,
                                      const QList<CellColumn>& columns);

// The columns `ОПСстраховаяЧасть` to `СтраховыеВзносыТФОМС` (3 to 6) and the two pension ones.
const QList<CellColumn>& contributionColumns();
const QList<CellColumn>& pensionColumns();

// The person confirming the data, the document and the fill date, alike in every calculation.
const EntryTable<CalculationHeader>& confirmingEntries();

// One reading of a calculation file in one layout: the lookup, the entries and the counts.
class CalculationReading {
public:
    CalculationReading(const PacketReader& reader, CalculationLayout layout);

    CalculationLayout layout() const { return m_layout; }

    // The calculation element below `ПачкаВходящихДокументов`; either missing ends the reading
    // with the structure message naming the element.
    XmlNode calculation(const ByLayout& element) const;

    // The element at the end of the path below `from`; null when a step is missing.
    XmlNode find(const XmlNode& from, const ByLayout& path) const;

    // Each entry in turn: a missing element is skipped, a text that does not convert is warned
    // and leaves the field as it was.
    template <class Record>
    void read(const XmlNode& from, const EntryTable<Record>& entries, Record& record) const
    {
        for (const CalculationEntry<Record>& entry : entries) {
            const XmlNode element = find(from, entry.path);
            if (element && !entry.store(record, element.text()))
                warn(entry.warning.of(m_layout));
        }
    }

    // The count of rows found at the path below `from`, no more than the elements `counted`
    // holds; 0 when missing, and 0 with the warning when no whole number.
    int count(const XmlNode& from, const ByLayout& path, const QString& warning, const XmlNode& counted) const;

    // The address block `АдресРегистрации` below the calculation into the header.
    void readAddress(const XmlNode& calculation, CalculationHeader& header) const;

    void warn(const QString& text) const;

private:
    const PacketReader& m_reader;
    CalculationLayout m_layout;
};

// The form of a calculation: its template with the fill date as a further line of memo39.
void printCalculationForm(TemplateSequence& templates, const QString& templateName, const CalculationHeader& header);

} // namespace vorn
