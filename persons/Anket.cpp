/*
 * Runs the list window of insured persons. The constructor builds the buttons, the list with its
 * search and filter controls, and the link to the report; formShow then opens the person table
 * anew at each showing. Handlers act either on the row under the cursor of Dbf_spis or, through
 * ListActions, on the marked rows and the list as a whole. Adding and changing are handed to the
 * questionnaire editor, which shares both tables with this window, so leaving closes both.
 */
#include "persons/Anket.h"

#include "foundation/kit/Placing.h"
#include "persons/DeletePerson.h"
#include "persons/PersonDeletion.h"
#include "persons/PersonListControls.h"
#include "persons/QuestionnaireEditor.h"
#include "platform/text/Counts.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/ListActions.h"
#include "foundation/kit/Printing.h"

#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace vorn;

TfAnket::TfAnket(QWidget* parent)
    : WorkingWindow(parent)
    , Dbf_spis(new DbfDataset(this))
    , Dbf_anket(new DbfDataset(this))
{
    setObjectName(u"fAnket"_s);
    // The editor asks its parent window for datasets under exactly these two names, so a change
    // here has to be made in its write() too.
    Dbf_spis->setObjectName(u"Dbf_spis"_s);
    Dbf_anket->setObjectName(u"Dbf_anket"_s);

    QFrame* panel = placeFrame(this);
    placeHeading(panel, u"Анкеты застрахованных лиц"_s, QRect(16, 8, 500, 26));

    // The buttons form one column from x = 8 to 172, left of the list controls that start at 180;
    // their tops lie 36 apart, with the exit button set off below.
    const auto button = [this, panel](const QString& name, const QString& caption, int top, auto handler) {
        auto* b = new Button(name, caption, panel);
        b->setGeometry(8, top, 164, 32);
        connectHandler(b, &QPushButton::clicked, this, handler);
    };
    button(u"RzBitBtn2"_s, u"Добавить"_s, 44, &TfAnket::RzBitBtn2Click);
    button(u"RzBitBtn3"_s, u"Изменить"_s, 80, &TfAnket::RzBitBtn3Click);
    button(u"RzBitBtn4"_s, u"Удалить"_s, 116, &TfAnket::RzBitBtn4Click);
    button(u"RzBitBtn11"_s, u"Удалить помеченных"_s, 152, &TfAnket::RzBitBtn11Click);
    button(u"RzBitBtn5"_s, u"Печать"_s, 188, &TfAnket::RzBitBtn5Click);
    button(u"RzBitBtn12"_s, u"Количество анкет"_s, 224, &TfAnket::RzBitBtn12Click);
    button(u"RzBitBtn6"_s, u"Пометить все"_s, 260, &TfAnket::RzBitBtn6Click);
    button(u"RzBitBtn7"_s, u"Разметить все"_s, 296, &TfAnket::RzBitBtn7Click);
    button(u"RzBitBtn1"_s, u"Выход"_s, 466, &TfAnket::RzBitBtn1Click);

    m_persons = new PersonListControls(this, panel, *Dbf_spis, {.marks = true},
                                       {.search = {180, 44, 220, 46},
                                        .filter = {410, 44, 180, 46},
                                        .kinds = {600, 36, 192, 92},
                                        .grid = {180, 134, 612, 366}});
    DBGridEh1 = m_persons->DBGridEh1;
    RzEdit1 = m_persons->RzEdit1;
    RzLabel2 = m_persons->RzLabel2;
    RzComboBox1 = m_persons->RzComboBox1;
    RzRadioGroup1 = m_persons->RzRadioGroup1;
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &TfAnket::RzBitBtn3Click);
    connectHandler(RzEdit1, &QLineEdit::returnPressed, this, &TfAnket::RzBitBtn3Click);

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    // ListActions gets the grid and the wait panel by reference, so both have to exist by now.
    m_actions = std::make_unique<ListActions>(*DBGridEh1, *RzPanel2);
    // This only links the report to the query, which gets its text and is opened for each printout
    // in RzBitBtn5Click.
    m_report.setDataset(u"frxDBDataset1"_s, &m_printed);
}

// Defined here because the header merely declares ListActions, and unique_ptr needs the complete
// type to delete it.
TfAnket::~TfAnket() = default;

void TfAnket::formShow()
{
    // Each opening starts over: the current base, all persons, ordered and searched by name.
    openBaseTable(*Dbf_spis, u"spisok.dbf"_s, u"fio"_s);
    m_persons->start();
}

void TfAnket::RzBitBtn1Click()
{
    Dbf_anket->close();
    // A row still being edited or inserted is posted first, so that its values reach the table
    // before it closes.
    if (Dbf_spis->isOpen() && Dbf_spis->state() != Dataset::State::Browse)
        Dbf_spis->post();
    Dbf_spis->close();
    leave();
}

void TfAnket::openEditor(int editMode)
{
    openQuestionnaireEditor(this, editMode);
}

void TfAnket::RzBitBtn2Click()
{
    openEditor(0);
}

void TfAnket::RzBitBtn3Click()
{
    if (!Dbf_spis->isEmpty())
        openEditor(1);
}

void TfAnket::RzBitBtn4Click()
{
    Udalit_anketu(*Dbf_spis, *RzPanel2);
}

void TfAnket::RzBitBtn11Click()
{
    // The callback deletes one person; when the result holds no count, the closing message is left
    // out.
    const auto deleted = m_actions->deleteMarked(
        u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
        u"Вы действительно хотите удалить\rпомеченные анкетные данные?"_s,
        [](Dataset& person) { deletePersonWithDocuments(person, programContext().databasePath()); });
    if (deleted)
        warn(u"Помеченные АДВ-1 удалены\rв количестве: %1."_s.arg(counted(*deleted, kFormsNoun)));
}

void TfAnket::RzBitBtn5Click()
{
    if (Dbf_spis->isEmpty())
        return;
    m_printed.setFolder(programContext().databasePath());
    // Joins the two rows of one person: with num 17 under the cursor, the parameter is 17 and row
    // 17 of both tables is taken. A person without a questionnaire row yields no record.
    m_printed.setSql(u"SELECT spis.*, ank.* FROM spisok spis, anket ank WHERE spis.num=ank.num and spis.num=?"_s,
                     {Dbf_spis->asInteger(u"num"_s)});
    m_printed.open();
    printReport(m_report, u"adv-1.fr3"_s, this);
}

void TfAnket::RzBitBtn12Click()
{
    warn(u"Количество анкетных\rданных: %1 шт."_s.arg(m_actions->count()));
}

void TfAnket::RzBitBtn6Click()
{
    m_actions->markAll();
    warn(u"Все документы АДВ-1 помечены."_s);
}

void TfAnket::RzBitBtn7Click()
{
    m_actions->clearMarks();
    warn(u"Все документы АДВ-1 размечены."_s);
}

void TfAnket::RzComboBox1Change()
{
    m_persons->RzComboBox1Change();
}

void TfAnket::RzRadioGroup1Changing(int item)
{
    m_persons->RzRadioGroup1Changing(item);
}
