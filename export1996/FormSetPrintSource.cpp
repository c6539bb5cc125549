/*
 * Collects the rows of one packet's print and hands them over as datasets. The constructor loads
 * what every packet needs, the form numbers of each packet and the departments. For each packet a
 * subclass then calls addForm for the forms it holds and ends with fill, which empties the
 * collected rows for the next packet. Rows with preferential conditions are collected a second
 * time, for the list that shows only those.
 */
#include "export1996/FormSetPrintSource.h"

#include "export2010/FormRows.h"
#include "export2010/WorkTables.h"
#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {

QList<FieldDef> printConditionFields()
{
    // The order must match printConditionValues, since the datasets pair names and values by
    // position; a column added here needs its value at the same place there.
    return {printField(u"ter_us"_s),  printField(u"koef"_s, FieldType::Float),
            printField(u"us_tr"_s),   printField(u"kps"_s),
            printField(u"its_osn"_s), printField(u"par1"_s, FieldType::Integer),
            printField(u"par2"_s, FieldType::Integer), printField(u"its_ds"_s),
            printField(u"v_let"_s),   printField(u"vpar1"_s, FieldType::Integer),
            printField(u"vpar2"_s, FieldType::Integer), printField(u"vpar3"_s, FieldType::Float),
            printField(u"dolgn"_s)};
}

QVariantList printConditionValues(const PeriodConditions& c)
{
    return {c.terUs, c.koef, c.usTr, c.kps, c.itsOsn, c.par1, c.par2, c.itsDs, c.vLet, c.vpar1, c.vpar2, c.vpar3,
            c.dolgn};
}

namespace {

// A period row that the preferential-service list shows.
bool attributed(const PeriodConditions& c)
{
    // Territorial conditions, the coefficient, its_ds and the position do not count: a row with
    // only a territorial code and a coefficient of 1.5 is left out of the list.
    return !c.usTr.isEmpty() || !c.kps.isEmpty() || !c.itsOsn.isEmpty() || c.par1 != 0 || c.par2 != 0
        || !c.vLet.isEmpty() || c.vpar1 != 0 || c.vpar2 != 0 || c.vpar3 != 0;
}

} // namespace

FormSetPrintSource::FormSetPrintSource(const QString& baseFolder)
{
    // Read once at construction, so packetHolds answers from memory and does not see later changes
    // to the work tables.
    WorkTables(baseFolder).forEachContent(
        [this](const ContentRow& row) { m_packetForms[row.pachka].insert(row.numDoc); });
    SqlConnection sql(baseFolder);
    sql.forEachRow(u"SELECT kod, name FROM otdel"_s, {}, [this](const SqlRow& row) {
        RowColumns c(row);
        const qint64 kod = c.integer();
        m_departments.push_back({kod, c.text()});
    });
}

bool FormSetPrintSource::packetHolds(const PacketRow& packet, qint64 numDoc) const
{
    const auto forms = m_packetForms.constFind(packet.pachka);
    // A packet number without content rows gives false.
    return forms != m_packetForms.cend() && forms->contains(numDoc);
}

void FormSetPrintSource::addForm(qint64 numDoc, QVariantList row, std::span<const MainPeriodRow> periods,
                                 const GroupedRows<PreferentialRow>& preferential)
{
    bool listed = false;
    for (const MainPeriodRow& period : periods) {
        // The same row goes into both main-period collections, so it follows the layout of
        // mainFields in fill.
        const QVariantList mainRow =
            QVariantList{numDoc, period.numDoc2, period.nZap, period.dBeg, period.dEnd} + printConditionValues(period);
        m_main.push_back(mainRow);
        if (attributed(period)) {
            m_attributedMain.push_back(mainRow);
            listed = true;
        }
        // Preferential rows are found by the number of the main period, not of the form, and carry
        // that number as their key.
        for (const PreferentialRow& line : preferential.of(period.numDoc2)) {
            const QVariantList lineRow =
                QVariantList{period.numDoc2, line.nZap, line.dBeg, line.dEnd} + printConditionValues(line);
            m_rows.push_back(lineRow);
            if (attributed(line))
                m_attributedRows.push_back(lineRow);
        }
    }
    // Copied here because the row is moved into m_forms just below; the two steps cannot change
    // places.
    if (listed)
        m_listedForms.push_back(row);
    m_forms.push_back(std::move(row));
}

void FormSetPrintSource::fill(const QList<FieldDef>& formFields, bool preferentialList, PrintDatasets& sets)
{
    // Five key columns, then the conditions, in the order in which addForm builds a main row.
    const QList<FieldDef> mainFields =
        QList<FieldDef>{printField(u"num_doc"_s, FieldType::Integer), printField(u"num_doc2"_s, FieldType::Integer),
                        printField(u"n_zap"_s, FieldType::Integer), printField(u"d_beg"_s, FieldType::Date),
                        printField(u"d_end"_s, FieldType::Date)}
        + printConditionFields();
    const QList<FieldDef> rowFields =
        QList<FieldDef>{printField(u"num_doc2"_s, FieldType::Integer), printField(u"n_zap"_s, FieldType::Integer),
                        printField(u"d_beg"_s, FieldType::Date), printField(u"d_end"_s, FieldType::Date)}
        + printConditionFields();
    // Both collections are emptied though only one is used; otherwise the forms of this packet
    // would turn up in the next one.
    std::vector<QVariantList> forms = std::exchange(m_forms, {});
    std::vector<QVariantList> listed = std::exchange(m_listedForms, {});
    sets.forms.reset(formFields, preferentialList ? std::move(listed) : std::move(forms));
    // The empty list drops the department order that an earlier template of the same print may
    // have set.
    sets.forms.setIndexFields(preferentialList ? QStringList{u"otdel"_s} : QStringList{});
    sets.mainPeriods.reset(mainFields, std::exchange(m_main, {}));
    sets.preferential.reset(rowFields, std::exchange(m_rows, {}));
    sets.attributedMain.reset(mainFields, std::exchange(m_attributedMain, {}));
    sets.attributedRows.reset(rowFields, std::exchange(m_attributedRows, {}));
    // Passed without emptying the member, as every packet needs the departments again.
    sets.departments.reset({printField(u"kod"_s, FieldType::Integer), printField(u"name"_s)}, m_departments);
}

} // namespace vorn
