#pragma once

#include "import/ImportCells.h"
#include "import/PacketLoader.h"

#include <QStringList>
#include <utility>

namespace vorn {

// The names the base keeps for its own employer: a calculation, which carries no short name
// and names an entrepreneur only by its names, does not replace them.
struct KeptEmployerNames {
    bool name = false;      // Name
    bool shortName = false; // NameK
};

// The employer's details a calculation carries, as [Rekviz] keys and values in the order they
// are written: only those of the elements present, so that a key the packet lacks keeps what
// the base holds. An organisation's full name stands in for the short name the base does not
// keep; an entrepreneur's names, as the details window joins them, for either name.
QList<std::pair<QString, QString>> calculationEmployerDetails(const XmlNode& calculation, KeptEmployerNames kept);

// The frame of the loaders of a calculation (RSV-1, RSV-2, RV-3): the one calculation element
// of the packet read whole, looked up by its key, then replaced or skipped by the option; a
// replaced calculation keeps its number and mark and gets its child rows anew.
class CalculationLoader : public PacketLoader {
protected:
    struct Kind {
        QString element;      // the calculation element below ПачкаВходящихДокументов
        QString table;        // the calculations, on their tag `year`
        QStringList children; // the tables of its rows, on their tag `num_doc`
        QString counter;      // the field of num.dbf its numbers come from
        QString word;         // the kind in the log lines: "РСВ-1"
    };
    CalculationLoader(const ImportRun& run, Kind kind);

    // Reads the calculation below its element, copying the employer's details where the kind
    // reads them.
    virtual void read(const XmlNode& calculation) = 0;
    // The fields and values of the calculation's key, in the order of its tag.
    virtual FieldValues key() const = 0;
    // Whether the calculation read can be written at all; one refused has said why in the log.
    virtual bool admits() const { return true; }
    // The child rows, appended under the calculation's number, and then the calculation's own
    // fields.
    virtual void writeChildren(qint64 numDoc) = 0;
    virtual FieldValues calculationValues() const = 0;

    // A warning of the calculation as a whole: a log line without a number.
    void warn(const QString& text);
    FieldValues readCells(const XmlNode& from, const ImportCells& cells);
    // The employer's details of the calculation into the database INI, when the run asks;
    // another employer's whole, the cleared keys logged.
    void copyEmployerDetails(const XmlNode& calculation);
    // The child table i (from 0), open on its tag `num_doc`.
    DbfTable& child(int i);
    // Appends a child row with the calculation's number and the values.
    void appendChild(int i, qint64 numDoc, const FieldValues& values);

private:
    bool load() final;
    void removeChildren(qint64 numDoc);

    Kind m_kind;
};

} // namespace vorn
