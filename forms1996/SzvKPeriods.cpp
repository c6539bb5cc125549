/*
 * Ties the periods panel of the SZV-K editor to ServicePeriods1996, which does the work on the
 * period rows and is configured once, at construction. The organisation under the editor's cursor
 * owns the periods, and its number is read anew at each request instead of being kept here. The
 * editor opens its organisations first and then calls open(). Leaving the panel hands control back
 * through computeTotals, so the totals follow the periods just entered.
 */
#include "forms1996/SzvKPeriods.h"

#include "forms/FormEditorHelpers.h"
#include "forms1996/ServicePeriods1996.h"
#include "foundation/kit/Picking.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/Dolgn_k.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/Placing.h"

#include <QFrame>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Gives 0 for an empty list. The editor numbers organisations from 1, so 0 matches none of the
// numbers it gives out.
qint64 currentOrganisation(const Dataset& organisations)
{
    return hasCurrentRow(organisations) ? organisations.asInteger(u"num_org"_s) : 0;
}

// The periods of the organisation under the cursor, positions from their own book.
ServicePeriods1996::Setup periodsSetup(const SzvKPeriods::Editor& editor, QWidget* gridHost)
{
    WorkingWindow* window = editor.window;
    Dataset* organisations = editor.organisations;
    const auto docNumber = editor.docNumber;
    // The functions capture pointers and a copy of docNumber, not the `editor` reference, so they
    // may outlive this call.
    return {.window = window,
            .gridHost = gridHost,
            .kind = u"szvk"_s,
            .owner = [organisations] { return currentOrganisation(*organisations); },
            .ownerRows = organisations,
            .stamp =
                [organisations, docNumber](Dataset& row) {
                    // Both keys are read when the row is stamped, so a period goes to the
                    // organisation current at that moment.
                    row.setValue(u"num_doc"_s, docNumber());
                    row.setValue(u"num_org"_s, currentOrganisation(*organisations));
                },
            .conditions = {.positionBook = u"dolgn_k.dbf"_s,
                           .pickPosition = [window] { openPicker<TfDolgn_k>(window); },
                           .positionLength = 50,
                           .upperCasePosition = false,
                           .serviceFirstMaximum = 99,
                           .serviceFirstWidth = 60},
            // The territorial conditions of every year; the other codes as they stood before 2002.
            .codes = [](const QString& book) { return bookCodes(book, book != u"ter_us.dbf"_s); },
            .reportingYear = {},
            .mayAddMain = {},
            .panelOpen = editor.panelOpen};
}

} // namespace

// Members are initialised in declaration order: m_editor, then the panel on its page, then the
// periods inside the panel. Reordering the declarations in the header would use a member before it
// is set.
SzvKPeriods::SzvKPeriods(Editor editor)
    : QObject(editor.window)
    , m_editor(std::move(editor))
    , RzPanel3(placePanel(m_editor.page, u"RzPanel3"_s, u"Введите стаж в выбранной организации"_s,
                          QRect(0, 0, 780, 400)))
    , m_periods(new ServicePeriods1996(periodsSetup(m_editor, RzPanel3)))
{
    auto* leave = placeButton(RzPanel3, u"RzBitBtn12"_s, u"Выход"_s, QRect(666, 360, 106, 30));
    connectHandler(leave, &QPushButton::clicked, m_editor.window, [this] { RzBitBtn12Click(); });
}

SzvKPeriods::~SzvKPeriods() = default;

void SzvKPeriods::open()
{
    m_periods->open();
}

void SzvKPeriods::showPanel()
{
    // The size given at construction is provisional; the panel takes the page's present size each
    // time it is shown.
    RzPanel3->setGeometry(m_editor.page->rect());
    RzPanel3->show();
    RzPanel3->raise();
    findComponent<DataGrid>(RzPanel3, u"DBGridEh1"_s)->setFocus();
}

void SzvKPeriods::deleteOrganisation(qint64 record)
{
    m_periods->deleteOwner(record);
}

bool SzvKPeriods::panelVisible() const
{
    return RzPanel3->isVisible();
}

void SzvKPeriods::RzBitBtn12Click()
{
    // Answering no keeps the panel open and skips the totals; with a main period present nothing
    // is asked.
    if (!m_periods->hasMainPeriod()
        && !confirm(u"Вы не ввели стаж сотрудника\rв данной организации.\rЭто правильно?"_s)) {
        m_periods->mainAddButton()->setFocus();
        return;
    }
    m_editor.computeTotals();
    RzPanel3->hide();
}

} // namespace vorn
