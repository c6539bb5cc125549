/*
 * Prints the list of forms of the chosen kind, year and period with their main and preferential
 * periods. The constructor ties three member queries to the report and links them as master and
 * detail; each print checks the fields, opens the queries, fills the memos and closes the queries
 * again.
 */
#include "forms2010/Spis_szv6.h"

#include "forms/FormMemos.h"
#include "forms2010/FormSelectionFields.h"
#include "forms2010/SelectedFormQueries.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Printing.h"

#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

FormSelectionFields::Rows selectionRows()
{
    FormSelectionFields::Rows rows;
    rows.typeList = u"RzComboBox11"_s;
    rows.orderList = u"RzComboBox12"_s;
    rows.yearList = u"RzComboBox13"_s;
    rows.periodEdit = u"RzSpinEdit1"_s;
    rows.categoryList = u"RzComboBox14"_s;
    rows.kindList = u"RzComboBox15"_s;
    rows.departments = true;
    rows.yearMissing = u"Расчетный период\rдолжен быть указан."_s;
    return rows;
}

} // namespace

TfSpis_szv6::TfSpis_szv6(QWidget* parent)
    : MaintenanceWindow(parent, u"fSpis_szv6"_s, u"Список форм индивидуальных сведений СЗВ-6 и СПВ-1"_s)
    , fields(new FormSelectionFields(selectionRows(), this))
{
    content()->addWidget(fields);
    content()->addStretch();
    Button* print = addButton(u"RzBitBtn4"_s, u"Печать списка"_s, [this] { RzBitBtn4Click(); });
    Button* exit = addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
    // While the department panel is open, neither printing nor leaving is possible; both buttons
    // return when it closes.
    connect(fields, &FormSelectionFields::departmentPanelShown, this, [print, exit](bool shown) {
        print->setEnabled(!shown);
        exit->setEnabled(!shown);
    });
    // The report holds the addresses of the queries. They are declared before m_report in the
    // class, so they are destroyed after it.
    m_report.setDataset(u"frxDBDataset1"_s, &AdsQ2);
    m_report.setDataset(u"frxDBDataset2"_s, &AdsQ3);
    m_report.setDataset(u"frxDBDataset3"_s, &AdsQ4);
    // These links narrow the details to the current form and the current main period, since the
    // statements of AdsQ3 and AdsQ4 cover the whole tables.
    m_report.setMasterLink(u"frxDBDataset2"_s, {u"num_doc"_s}, {u"num_doc"_s});
    m_report.setMasterLink(u"frxDBDataset3"_s, {u"num_doc2"_s}, {u"num_doc2"_s});
}

void TfSpis_szv6::formShow()
{
    fields->fill();
}

void TfSpis_szv6::RzBitBtn1Click()
{
    leave();
}

void TfSpis_szv6::RzBitBtn4Click()
{
    if (!fields->check())
        return;
    const FormSelection selection = fields->selection();
    const QString folder = programContext().databasePath();
    // Set up before the first open, so the queries are cleared on every way out, also when a later
    // open throws. The report must therefore have read its data before this method returns.
    const auto closeAll = qScopeGuard([this] {
        AdsQ4.clear();
        AdsQ3.clear();
        AdsQ2.clear();
    });
    const auto open = [&folder](SqlQuery& query, const SqlStatement& statement) {
        query.setFolder(folder);
        query.setSql(statement.text, statement.params);
        query.open();
    };
    // This query alone carries the selection, the order and the departments.
    open(AdsQ2, formListQuery(selection, fields->order(), fields->departments()));
    open(AdsQ3, mainPeriodsQuery(selection));
    open(AdsQ4, preferentialRowsQuery(selection));
    const IniFile& ini = programContext().databaseIni();
    printReport(m_report, u"Spis_szv6.fr3"_s, this, [&](Report& report) {
        report.addMemoLine(u"memo8"_s, selection.year);
        report.addMemoLine(u"memo13"_s, QString::number(selection.period));
        addListMemos(report, ini);
    });
}
