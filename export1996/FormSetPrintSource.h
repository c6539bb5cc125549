#pragma once

#include "export1996/PacketPrint1996.h"
#include "export1996/ServiceTree.h"
#include "export2010/GroupedRows.h"

#include <QHash>
#include <QSet>
#include <span>
#include <vector>

namespace vorn {

// The rows of a packet's print taken from the last forming's set: a subclass adds the
// packet's forms in the set's order with their main periods and preferential rows; the
// departments come from otdel.dbf.
class FormSetPrintSource : public PrintSource {
protected:
    // Throws DatasetError when the work tables or the departments cannot be read.
    explicit FormSetPrintSource(const QString& baseFolder);

    bool packetHolds(const PacketRow& packet, qint64 numDoc) const;
    void addForm(qint64 numDoc, QVariantList row, std::span<const MainPeriodRow> periods,
                 const GroupedRows<PreferentialRow>& preferential);
    // Moves the forms added since the last call into `sets`; the preferential-service list,
    // by department, takes only the forms with a period it shows.
    void fill(const QList<FieldDef>& formFields, bool preferentialList, PrintDatasets& sets);

private:
    QHash<qint64, QSet<qint64>> m_packetForms; // num_doc by pachka
    std::vector<QVariantList> m_departments;
    std::vector<QVariantList> m_forms;
    std::vector<QVariantList> m_listedForms; // those with a period of the preferential list
    std::vector<QVariantList> m_main;
    std::vector<QVariantList> m_rows;
    std::vector<QVariantList> m_attributedMain;
    std::vector<QVariantList> m_attributedRows;
};

// A column of the print's datasets.
inline FieldDef printField(const QString& name, FieldType type = FieldType::String)
{
    return {name, type, 0, 0, {}};
}

// The condition columns of a printed period row and their values.
QList<FieldDef> printConditionFields();
QVariantList printConditionValues(const PeriodConditions& conditions);

} // namespace vorn
