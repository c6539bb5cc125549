/*
 * Runs the list of one application form under a list of persons. open() opens both tables and
 * links them, so that the applications follow the current person; the later actions rely on that
 * link, and close() takes it down again. Work on marks lifts the range to reach every person's
 * applications, while single deletion and printing act on the row under the cursor. What differs
 * between forms, such as table, texts and print statement, comes in through the form structure.
 */
#include "applications/PersonApplications.h"

#include "foundation/boxes/Boxes.h"
#include "foundation/context/IniSetup.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/ListActions.h"
#include "foundation/kit/Printing.h"
#include "persons/DeletePerson.h"
#include "persons/PersonListControls.h"
#include "persons/QuestionnaireEditor.h"
#include "platform/data/DbfDataset.h"
#include "platform/data/MasterDetailLink.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Counts.h"
#include "platform/ui/DataGrid.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Posting is tried only on an open table that is being edited or filled; a closed or merely
// browsed one is passed over.
void postPending(Dataset& rows)
{
    if (rows.isOpen() && rows.state() != Dataset::State::Browse)
        rows.post();
}

} // namespace

PersonApplications::PersonApplications(QWidget& window, const PersonApplicationsParts& parts,
                                       PersonApplicationsForm form)
    : m_window(window)
    , m_parts(parts)
    , m_form(std::move(form))
    , m_actions(std::make_unique<ListActions>(parts.grid, parts.busy))
{
    // The report is bound to the query object once; print() only gives that query a new statement
    // and opens it.
    m_report.setDataset(u"frxDBDataset1"_s, &m_printed);
}

PersonApplications::~PersonApplications() = default;

void PersonApplications::open(const QString& tag, int column)
{
    // Each opening starts over on the base that the program INI names now.
    ProgramContext& context = programContext();
    context.setDatabasePath(databasePathFrom(context.programIni(), context.programPath()));
    openBaseTable(m_parts.persons, u"spisok.dbf"_s, u"fio"_s);
    openBaseTable(m_parts.applications, m_form.table, tag);
    m_parts.grid.setSortMarker(column);
    // The link needs both tables open, and it is made anew at each opening because close() drops
    // it. orderBy() and the work on marks dereference it, so they may run only between open() and
    // close().
    m_ofPerson = std::make_unique<MasterDetailLink>(m_parts.persons, QStringList{u"num"_s}, m_parts.applications);
    m_parts.controls.start();
}

void PersonApplications::orderBy(const QString& tag, int column)
{
    m_parts.applications.setIndexName(tag);
    m_parts.grid.setSortMarker(column);
    // Comes after the change of tag, so that the range is set on the order now in force.
    m_ofPerson->sync();
}

bool PersonApplications::onPerson() const
{
    return !m_parts.persons.isEmpty() && !m_parts.persons.eof();
}

bool PersonApplications::onApplication() const
{
    // With no current row there is nothing to delete or print, and both actions return at once on
    // this test.
    return !m_parts.applications.isEmpty() && !m_parts.applications.eof();
}

void PersonApplications::addPerson()
{
    openQuestionnaireEditor(&m_window, 0);
}

void PersonApplications::editPerson()
{
    if (!m_parts.persons.isEmpty())
        openQuestionnaireEditor(&m_window, 1);
}

void PersonApplications::deletePerson()
{
    Udalit_anketu(m_parts.persons, m_parts.busy);
}

void PersonApplications::countPersons()
{
    warn(u"Количество анкетных\rданных: %1 шт."_s.arg(m_parts.persons.recordCount()));
}

void PersonApplications::markAll()
{
    // The range to one person is lifted for the length of the callback, so the marks reach the
    // applications of all persons.
    overWholeTable(m_parts.grid, *m_ofPerson, m_parts.applications, [this] { m_actions->markAll(); });
    warn(u"Все документы %1 помечены."_s.arg(m_form.formName));
}

void PersonApplications::clearMarks()
{
    overWholeTable(m_parts.grid, *m_ofPerson, m_parts.applications, [this] { m_actions->clearMarks(); });
    warn(u"Все документы %1 размечены."_s.arg(m_form.formName));
}

void PersonApplications::deleteMarked()
{
    // Filled inside the walk and read after it, when the range is back in place. Left without a
    // value it suppresses the message.
    std::optional<int> deleted;
    overWholeTable(m_parts.grid, *m_ofPerson, m_parts.applications, [&] {
        deleted = m_actions->deleteMarked(u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                                          u"Вы действительно хотите удалить\rпомеченные сведения %1?"_s.arg(m_form.formName),
                                          [](Dataset& application) { application.remove(); });
    });
    if (deleted)
        warn(u"Помеченные %1 удалены\rв количестве: %2."_s.arg(m_form.formName).arg(counted(*deleted, kFormsNoun)));
}

void PersonApplications::deleteApplication()
{
    if (!onApplication())
        return;
    Dataset& applications = m_parts.applications;
    if (!confirm(u"Вы действительно хотите\rудалить заявление\rот %1?"_s.arg(applications.asString(m_form.dateField))))
        return;
    // An edit still open on the row is posted first, so that the removal starts from the browsing
    // state.
    postPending(applications);
    applications.remove();
}

void PersonApplications::print()
{
    if (!onApplication())
        return;
    m_printed.setFolder(programContext().databasePath());
    // The number of the current application is bound to the statement's single parameter, so the
    // print shows that one row.
    m_printed.setSql(m_form.printStatement, {m_parts.applications.asInteger(u"num_doc"_s)});
    m_printed.open();
    const IniFile& databaseIni = programContext().databaseIni();
    printReport(m_report, m_form.printTemplate, &m_window, [&](Report& report) {
        // Each memo takes the value of its key from the Rekviz section, or its own default when
        // the key is absent.
        for (const RekvizMemo& m : m_form.rekvizMemos)
            report.setMemoText(m.memo, databaseIni.readString(u"Rekviz"_s, m.key, m.byDefault));
    });
}

void PersonApplications::close()
{
    postPending(m_parts.applications);
    // The link refers to both tables, so it goes before either of them is closed.
    m_ofPerson.reset();
    m_parts.applications.close();
    postPending(m_parts.persons);
    m_parts.persons.close();
    m_parts.questionnaires.close();
}

} // namespace vorn
