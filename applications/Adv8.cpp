/*
 * Runs the list window for death records over one open table, Dbf_adv8, which the grid, the
 * search, the mark actions and the editor share. The constructor only builds and connects the
 * controls; the table is opened in formShow, so the window works on data from then on. Button
 * handlers act on the current row or, through ListActions, on the marked ones. Printing goes a
 * separate way, through a query that fetches the current record by num_doc for the report.
 */
#include "applications/Adv8.h"

#include "applications/Adv8_red.h"
#include "persons/PersonListControls.h"
#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Counts.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/IniSetup.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/EditorWindow.h"
#include "foundation/kit/ListActions.h"
#include "foundation/kit/ListSearch.h"
#include "foundation/kit/Placing.h"
#include "foundation/kit/Printing.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A button's top is kButtonTop plus its row times the pitch: row 7 lands at 44 + 7 * 35 = 289.
constexpr int kButtonTop = 44;
constexpr int kButtonPitch = 35;

} // namespace

TfAdv8::TfAdv8(QWidget* parent)
    : WorkingWindow(parent)
    , Dbf_adv8(new DbfDataset(this))
{
    setObjectName(u"fAdv8"_s);
    Dbf_adv8->setObjectName(u"Dbf_adv8"_s);

    QFrame* frame = placeFrame(this);
    placeHeading(frame, u"Сведения о смерти застрахованных лиц"_s, QRect(16, 8, 560, 26));
    const auto button = [this, frame](const QString& name, const QString& caption, int row, auto handler) {
        Button* b = placeButton(frame, name, caption, QRect(8, kButtonTop + row * kButtonPitch, 164, 32));
        connectHandler(b, &QPushButton::clicked, this, handler);
        return b;
    };
    button(u"RzBitBtn2"_s, u"Добавить"_s, 0, &TfAdv8::RzBitBtn2Click);
    button(u"RzBitBtn3"_s, u"Изменить"_s, 1, &TfAdv8::RzBitBtn3Click);
    button(u"RzBitBtn4"_s, u"Удалить"_s, 2, &TfAdv8::RzBitBtn4Click);
    button(u"RzBitBtn11"_s, u"Удалить помеченных"_s, 3, &TfAdv8::RzBitBtn11Click);
    button(u"RzBitBtn6"_s, u"Пометить все"_s, 4, &TfAdv8::RzBitBtn6Click);
    button(u"RzBitBtn7"_s, u"Разметить все"_s, 5, &TfAdv8::RzBitBtn7Click);
    button(u"RzBitBtn12"_s, u"Количество форм"_s, 6, &TfAdv8::RzBitBtn12Click);
    button(u"RzBitBtn5"_s, u"Печать"_s, 7, &TfAdv8::RzBitBtn5Click);
    // Row 0 is only a placeholder here: the move puts the button at the bottom left and keeps its
    // size.
    button(u"RzBitBtn1"_s, u"Выход"_s, 0, &TfAdv8::RzBitBtn1Click)->move(8, 466);

    RzLabel2 = placeLabel(frame, u"Поиск по фамилии:"_s, QRect(180, 36, 300, 20));
    RzLabel2->setObjectName(u"RzLabel2"_s);
    RzEdit1 = new LineEdit(u"RzEdit1"_s, frame);
    RzEdit1->setUpperCase(true);
    RzEdit1->setGeometry(180, 56, 300, 24);
    connectHandler(RzEdit1, &QLineEdit::returnPressed, this, &TfAdv8::RzBitBtn3Click);

    auto* kinds = new QGroupBox(u"Чего изволите?"_s, frame);
    kinds->setObjectName(u"RzRadioGroup1"_s);
    kinds->setGeometry(600, 4, 194, 76);
    auto* kindsLayout = new QVBoxLayout(kinds);
    RzRadioGroup1 = new QButtonGroup(kinds);
    // The button ids are the SearchKind values, which the two connections below pass to and from
    // the search.
    for (const auto& [item, caption] :
         {std::pair{BySnils, u"Поиск по страховому"_s}, {ByName, u"Поиск по фамилии"_s}}) {
        auto* radio = new QRadioButton(caption, kinds);
        kindsLayout->addWidget(radio);
        RzRadioGroup1->addButton(radio, item);
    }

    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, frame);
    DBGridEh1->setGeometry(180, 88, 614, 412);
    // The full name is computed for each row by personFio and not read from a single column.
    DBGridEh1->setColumns({GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22),
                           GridColumn(u"snils"_s, u"Страховой номер"_s, 130),
                           GridColumn::computedColumn(u"fio"_s, u"Фамилия, Имя, Отчество"_s, 440, personFio)});
    DBGridEh1->setDataset(Dbf_adv8);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &TfAdv8::RzBitBtn3Click);

    // The order of these entries has to follow SearchKind, insurance number at 0 and name at 1,
    // because the same numbers serve as radio button ids. The grid, edit and label are passed by
    // reference, so they must exist by now.
    m_search = new ListSearch(*DBGridEh1, *Dbf_adv8, *RzEdit1, *RzLabel2,
                              {{.column = u"snils"_s,
                                .tag = u"SNILS"_s,
                                .caption = u"Поиск по страховому:"_s,
                                .accepts = u"[0-9 -]*"_s,
                                .maxLength = 14},
                               {.column = u"fio"_s, .tag = u"FIO"_s, .caption = u"Поиск по фамилии:"_s, .maxLength = 40}},
                              this);
    // Keeps the radio buttons in step when the search order changes. setChecked does not emit
    // idClicked, so this cannot loop back into choose.
    QObject::connect(m_search, &ListSearch::chosen, this,
                     [this](int item) { RzRadioGroup1->button(item)->setChecked(true); });
    // A click on the order already in use is ignored, so the search is not chosen anew.
    QObject::connect(RzRadioGroup1, &QButtonGroup::idClicked, this, [this](int item) {
        runGuarded(this, [&] {
            if (item != m_search->current())
                m_search->choose(item);
        });
    });

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    m_actions = std::make_unique<ListActions>(*DBGridEh1, *RzPanel2);
    // AdsQ is declared before m_report, so it is destroyed after the report that was given its
    // address.
    m_report.setDataset(u"frxDBDataset1"_s, &AdsQ);
}

// Defined here because the header only forward-declares ListActions, and unique_ptr needs the
// complete type to delete it.
TfAdv8::~TfAdv8() = default;

void TfAdv8::formShow()
{
    // Each opening starts over on the base that the program INI names now.
    ProgramContext& context = programContext();
    // The path is set before the table is opened, and printing later reads the same path from the
    // context.
    context.setDatabasePath(databasePathFrom(context.programIni(), context.programPath()));
    openBaseTable(*Dbf_adv8, u"adv8.dbf"_s, u"FIO"_s);
    // The table has just been opened under the FIO tag, and the name search uses that same tag.
    m_search->choose(ByName);
}

// Posts a row that is still being edited or added. A closed table is skipped, since isOpen is
// tested before the state, and in Browse state there is nothing to post.
void TfAdv8::postPending()
{
    if (Dbf_adv8->isOpen() && Dbf_adv8->state() != Dataset::State::Browse)
        Dbf_adv8->post();
}

void TfAdv8::RzBitBtn1Click()
{
    // Has to run before close: on a closed table postPending does nothing.
    postPending();
    Dbf_adv8->close();
    leave();
}

void TfAdv8::RzBitBtn2Click()
{
    // Mode 0 makes the editor append a new record on saving; mode 1 makes it load and change the
    // current one.
    openEditor<TfAdv8_red>(this, 0);
}

void TfAdv8::RzBitBtn3Click()
{
    // With an empty table there is no current record to load, so the button, a double click and
    // Enter in the search do nothing.
    if (!Dbf_adv8->isEmpty())
        openEditor<TfAdv8_red>(this, 1);
}

void TfAdv8::RzBitBtn4Click()
{
    // Emptiness is tested first, so no question is asked when there is nothing to delete.
    if (Dbf_adv8->isEmpty() || !confirm(u"Вы действительно хотите\rудалить данного сотрудника?"_s))
        return;
    // The busy panel's scope lasts until the handler returns and so covers both the post and the
    // removal.
    const BusyScope busy(*RzPanel2);
    postPending();
    Dbf_adv8->remove();
}

void TfAdv8::RzBitBtn11Click()
{
    const std::optional<int> deleted =
        m_actions->deleteMarked(u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                                u"Вы действительно хотите удалить\rпомеченные сведения АДВ-8?"_s,
                                [](Dataset& record) { record.remove(); });
    // Without a value no message appears. A value of 0 would still be reported, because the test
    // is for presence and not for a positive count.
    if (deleted)
        warn(u"Помеченные АДВ-8 удалены\rв количестве: %1."_s.arg(counted(*deleted, kFormsNoun)));
}

void TfAdv8::RzBitBtn6Click()
{
    m_actions->markAll();
    warn(u"Все документы АДВ-8 помечены."_s);
}

void TfAdv8::RzBitBtn7Click()
{
    m_actions->clearMarks();
    warn(u"Все документы АДВ-8 размечены."_s);
}

void TfAdv8::RzBitBtn12Click()
{
    warn(u"Количество форм\rо смерти: %1 шт."_s.arg(m_actions->count()));
}

void TfAdv8::RzBitBtn5Click()
{
    if (Dbf_adv8->isEmpty())
        return;
    // The folder is set for each print because formShow may have switched the database path since
    // the last one.
    AdsQ.setFolder(programContext().databasePath());
    AdsQ.setSql(u"SELECT adv.* FROM Adv8 adv WHERE adv.num_doc=?"_s, {Dbf_adv8->asInteger(u"num_doc"_s)});
    AdsQ.open();
    const IniFile& databaseIni = programContext().databaseIni();
    // The memos take their texts from the Rekviz section of the database INI, for example memo42
    // from the key Name; a missing key gives an empty text.
    printReport(m_report, u"adv-8.fr3"_s, this, [&](Report& report) {
        for (const auto& [memo, key] : {std::pair{u"memo42"_s, u"Name"_s}, {u"memo64"_s, u"Ruk1_dol"_s},
                                        {u"memo67"_s, u"Ruk1_fio"_s}, {u"memo73"_s, u"Ruk1_2_dol"_s},
                                        {u"memo74"_s, u"Ruk1_2_fio"_s}})
            report.setMemoText(memo, databaseIni.readString(u"Rekviz"_s, key, QString()));
    });
}

} // namespace vorn
