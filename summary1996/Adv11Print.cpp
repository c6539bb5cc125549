/*
 * Turns one stated ADV-11 sheet into the datasets that adv-11.fr3 prints. printAdv11 reads the
 * statement of the year, picks the sheet by its type, loads it with open, hands the datasets to
 * the report with bind and fills the memos through a callback. Adv11PrintRows owns the datasets
 * and notes in m_bound which one serves each section, the in-memory rows or a blank query. open
 * has to come before bind, because m_bound holds null pointers until then.
 */
#include "summary1996/Adv11Print.h"

#include "summary1996/Adv11Packets.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Printing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {

void addAdv11Memos(Report& report, const IniFile& databaseIni, const QString& date)
{
    const QString noNumber = u"000-000-000000"_s;
    addRekvizMemos(report, databaseIni,
                   {{u"memo11"_s, u"reg_num"_s, noNumber},
                    {u"memo13"_s, u"INN"_s, noNumber},
                    {u"memo15"_s, u"KPP"_s, noNumber},
                    {u"memo18"_s, u"Namek"_s, {}},
                    {u"memo53"_s, u"Ruk2_dol"_s, {}},
                    {u"memo54"_s, u"Ruk2_fio"_s, {}},
                    {u"memo55"_s, u"Ruk1_dol"_s, {}},
                    {u"memo56"_s, u"Ruk1_fio"_s, {}},
                    {u"memo69"_s, u"Ruk1_2_dol"_s, {}},
                    {u"memo70"_s, u"Ruk1_2_fio"_s, {}}});
    report.addMemoLine(u"memo62"_s, date);
}

namespace {

FieldDef integerField(const QString& name)
{
    return {name, FieldType::Integer, 4, 0, {}};
}

FieldDef amountField(const QString& name)
{
    return {name, FieldType::Float, 15, 2, {}};
}

FieldDef textField(const QString& name, int width)
{
    return {name, FieldType::String, width, 0, {}};
}

// The rows carry their values by position, so this order has to match the one in which open builds
// a section line: year, kind, period, then the three amounts.
QList<FieldDef> sectionFields()
{
    return {integerField(u"year"_s), integerField(u"tip"_s), integerField(u"period"_s), amountField(u"strah"_s),
            amountField(u"nakop"_s), amountField(u"dop"_s)};
}

} // namespace

Adv11PrintRows::Adv11PrintRows()
{
    // The same fourteen positions are filled by the header row in open; a field added or moved
    // here has to move there too. The width 12 of tip_adv just holds "МЕЖРАСЧЕТНАЯ", the longer of
    // the two sheet types.
    m_header.reset({integerField(u"year"_s), integerField(u"tip"_s), integerField(u"period"_s),
                    amountField(u"strah"_s), amountField(u"nakop"_s), amountField(u"dop"_s), textField(u"kateg"_s, 4),
                    textField(u"doptarif"_s, 4), integerField(u"kol_p"_s), integerField(u"kol_szv"_s),
                    textField(u"regr"_s, 1), textField(u"tip_adv"_s, 12), {u"d_form"_s, FieldType::Date, 8, 0, {}},
                    {u"d_zapol"_s, FieldType::Date, 8, 0, {}}},
                   {});
    for (MemDataset& section : m_sections)
        section.reset(sectionFields(), {});
}

void Adv11PrintRows::open(const QString& baseFolder, int year, const Adv11StatedSheet* sheet)
{
    std::vector<QVariantList> header;
    if (sheet) {
        const Adv11Header& h = sheet->header;
        // The period keys the header as adv11.dbf does: for 2005 the year's sheet gets 2005 and
        // the interim sheet 0.
        const int period = sheet->type == Adv11SheetType::Full ? year : 0;
        header.push_back({year, int(Adv11Kind::Accrued), period, h.amounts.strah, h.amounts.nakop, h.amounts.dop,
                          h.kateg, h.doptarif, h.kolP, h.kolSzv, h.regr, h.tipAdv, h.dForm, h.dZapol});
    }
    m_header.setRows(std::move(header));
    m_header.first();
    // The position in this list picks the dataset in m_sections and m_blanks, and through m_bound
    // the number under which the template finds it, so the order is part of the contract.
    const std::array<std::pair<Adv11Kind, const Adv11Section*>, 3> sections = {
        std::pair{Adv11Kind::StartDebt, sheet ? &sheet->startDebts : nullptr},
        std::pair{Adv11Kind::Paid, sheet ? &sheet->payments : nullptr},
        std::pair{Adv11Kind::EndDebt, sheet ? &sheet->endDebts : nullptr}};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& [kind, rows] = sections[i];
        // A missing sheet and a section without rows are handled alike: the section is bound to
        // the query on the table `empty` in the base folder instead of a dataset with no rows.
        if (!rows || rows->empty()) {
            m_blanks[i].setFolder(baseFolder);
            m_blanks[i].setSql(u"SELECT * FROM empty"_s);
            m_blanks[i].open();
            m_bound[i] = &m_blanks[i];
            continue;
        }
        std::vector<QVariantList> lines;
        for (const auto& [period, amounts] : *rows)
            lines.push_back({year, int(kind), period, amounts.strah, amounts.nakop, amounts.dop});
        m_sections[i].setRows(std::move(lines));
        m_sections[i].first();
        m_bound[i] = &m_sections[i];
    }
}

void Adv11PrintRows::bind(Report& report)
{
    report.setDataset(u"frxDBDataset2"_s, &m_header);
    // Start debts at index 0 become frxDBDataset3, end debts at index 2 frxDBDataset5.
    for (std::size_t i = 0; i < m_bound.size(); ++i)
        report.setDataset(u"frxDBDataset"_s + QString::number(i + 3), m_bound[i]);
}

void printAdv11(const QString& baseFolder, int year, Adv11SheetType type, const QString& fillingDate,
                QWidget* parent)
{
    const Adv11Statement statement = Adv11Statement::read(baseFolder, year);
    const auto sheet = std::find_if(statement.sheets.begin(), statement.sheets.end(),
                                    [type](const Adv11StatedSheet& s) { return s.type == type; });
    // Declared before the report so that it is destroyed after it: bind gives the report bare
    // pointers to the datasets inside.
    Adv11PrintRows rows;
    rows.open(baseFolder, year, sheet == statement.sheets.end() ? nullptr : &*sheet);
    Report report;
    rows.bind(report);
    const IniFile& ini = programContext().databaseIni();
    printReport(report, u"adv-11.fr3"_s, parent,
                [&](Report& printed) { addAdv11Memos(printed, ini, fillingDate); });
}

} // namespace vorn
