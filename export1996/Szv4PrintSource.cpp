#include "export1996/Szv4PrintSource.h"

#include "export1996/Szv4FormSet.h"
#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

FieldDef field(const QString& name, FieldType type = FieldType::String)
{
    return {name, type, 0, 0, {}};
}

QList<FieldDef> conditionFields()
{
    return {field(u"ter_us"_s),  field(u"koef"_s, FieldType::Float),    field(u"us_tr"_s),
            field(u"kps"_s),     field(u"its_osn"_s),                    field(u"par1"_s, FieldType::Integer),
            field(u"par2"_s, FieldType::Integer), field(u"its_ds"_s),     field(u"v_let"_s),
            field(u"vpar1"_s, FieldType::Integer), field(u"vpar2"_s, FieldType::Integer),
            field(u"vpar3"_s, FieldType::Float), field(u"dolgn"_s)};
}

QVariantList conditionValues(const PeriodConditions& c)
{
    return {c.terUs, c.koef, c.usTr, c.kps, c.itsOsn, c.par1, c.par2, c.itsDs, c.vLet, c.vpar1, c.vpar2, c.vpar3,
            c.dolgn};
}

// A period row that the preferential-service list shows.
bool attributed(const PeriodConditions& c)
{
    return !c.usTr.isEmpty() || !c.kps.isEmpty() || !c.itsOsn.isEmpty() || c.par1 != 0 || c.par2 != 0
        || !c.vLet.isEmpty() || c.vpar1 != 0 || c.vpar2 != 0 || c.vpar3 != 0;
}

const QList<FieldDef>& formFields()
{
    static const QList<FieldDef> fields = {
        field(u"num_doc"_s, FieldType::Integer), field(u"num"_s, FieldType::Integer),
        field(u"period"_s, FieldType::Integer),  field(u"tip_sved"_s),
        field(u"vid_kor"_s),                     field(u"kateg"_s),
        field(u"doptarif"_s),                    field(u"dohod"_s, FieldType::Float),
        field(u"strah"_s, FieldType::Float),     field(u"nakop"_s, FieldType::Float),
        field(u"dop"_s, FieldType::Float),       field(u"sum_podr"_s, FieldType::Float),
        field(u"podr_str"_s, FieldType::Float),  field(u"podr_nak"_s, FieldType::Float),
        field(u"d_zapol"_s, FieldType::Date),    field(u"family"_s),
        field(u"name"_s),                        field(u"father"_s),
        field(u"snils"_s),                       field(u"tabnum"_s),
        field(u"otdel"_s, FieldType::Integer)};
    return fields;
}

QVariantList formValues(const Szv4PacketForm& f)
{
    return {f.numDoc, f.num,   f.period, f.tipSved, f.vidKor, f.kateg,  f.doptarif, f.dohod,  f.strah, f.nakop, f.dop,
            f.sumPodr, f.podrStr, f.podrNak, f.dZapol, f.family, f.name, f.father, f.snils, f.tabnum, f.otdel};
}

} // namespace

Szv4PrintSource::Szv4PrintSource(const Szv4FormSet& forms, const QString& baseFolder) : m_forms(forms)
{
    WorkTables(baseFolder).forEachContent(
        [this](const ContentRow& row) { m_packetForms[row.pachka].insert(row.numDoc); });
    SqlConnection sql(baseFolder);
    sql.forEachRow(u"SELECT kod, name FROM otdel"_s, {}, [this](const SqlRow& row) {
        RowColumns c(row);
        const qint64 kod = c.integer();
        m_departments.push_back({kod, c.text()});
    });
    for (const Szv4PacketForm& form : m_forms.forms()) {
        for (const MainPeriodRow& period : m_forms.mainPeriods(form.numDoc))
            m_attributed = m_attributed || attributed(period);
    }
}

void Szv4PrintSource::fillForms(const PacketRow& packet, bool byDepartment, PrintDatasets& sets)
{
    const QSet<qint64> inPacket = m_packetForms.value(packet.pachka);
    std::vector<QVariantList> forms;
    std::vector<QVariantList> main;
    std::vector<QVariantList> rows;
    std::vector<QVariantList> attributedMain;
    std::vector<QVariantList> attributedRows;
    for (const Szv4PacketForm& form : m_forms.forms()) {
        if (!inPacket.contains(form.numDoc))
            continue;
        forms.push_back(formValues(form));
        for (const MainPeriodRow& period : m_forms.mainPeriods(form.numDoc)) {
            const QVariantList mainRow =
                QVariantList{form.numDoc, period.numDoc2, period.nZap, period.dBeg, period.dEnd}
                + conditionValues(period);
            main.push_back(mainRow);
            if (attributed(period))
                attributedMain.push_back(mainRow);
            for (const PreferentialRow& line : m_forms.preferentialRows().of(period.numDoc2)) {
                const QVariantList row =
                    QVariantList{period.numDoc2, line.nZap, line.dBeg, line.dEnd} + conditionValues(line);
                rows.push_back(row);
                if (attributed(line))
                    attributedRows.push_back(row);
            }
        }
    }
    const QList<FieldDef> mainFields =
        QList<FieldDef>{field(u"num_doc"_s, FieldType::Integer), field(u"num_doc2"_s, FieldType::Integer),
                        field(u"n_zap"_s, FieldType::Integer), field(u"d_beg"_s, FieldType::Date),
                        field(u"d_end"_s, FieldType::Date)}
        + conditionFields();
    const QList<FieldDef> rowFields =
        QList<FieldDef>{field(u"num_doc2"_s, FieldType::Integer), field(u"n_zap"_s, FieldType::Integer),
                        field(u"d_beg"_s, FieldType::Date), field(u"d_end"_s, FieldType::Date)}
        + conditionFields();
    sets.forms.reset(formFields(), std::move(forms));
    sets.forms.setIndexFields(byDepartment ? QStringList{u"otdel"_s} : QStringList{});
    sets.mainPeriods.reset(mainFields, std::move(main));
    sets.preferential.reset(rowFields, std::move(rows));
    sets.attributedMain.reset(mainFields, std::move(attributedMain));
    sets.attributedRows.reset(rowFields, std::move(attributedRows));
    sets.departments.reset({field(u"kod"_s, FieldType::Integer), field(u"name"_s)}, m_departments);
}

} // namespace vorn
