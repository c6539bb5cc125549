/*
 * Builds a list window of persons and the editor for one of them, on top of the kit's base
 * windows. The constructors create controls and bindings without opening a table; each window's
 * formShow opens the tables it needs. The three datasets belong to the list, and the editor
 * reaches two of them through its parent by object name, so both windows work on the same current
 * row. A person is a row of spisok.dbf and a row of anket.dbf with the same num, and the editor's
 * write keeps that pair together.
 */
#include "SampleWindows.h"

#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Picking.h"
#include "foundation/kit/Printing.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// A button of the window whose click runs the handler under the safety net.
template <class W, class Handler>
Button* button(W* window, QLayout* layout, const QString& name, const QString& caption, Handler handler)
{
    auto* b = new Button(name, caption, window);
    connectHandler(b, &QPushButton::clicked, window, handler);
    layout->addWidget(b);
    return b;
}

// Joins the three name fields of a row for the computed grid column. The separators are added
// unconditionally, so an empty father leaves a trailing space.
QString fio(const Dataset& row)
{
    return row.asString(u"family"_s) + u' ' + row.asString(u"name"_s) + u' ' + row.asString(u"father"_s);
}

} // namespace

TfSampleList::TfSampleList(QWidget* parent)
    : WorkingWindow(parent)
    , Dbf_spis(new DbfDataset(this))
    , Dbf_anket(new DbfDataset(this))
    , Dbf_Szv6(new DbfDataset(this))
    , DBGridEh1(new DataGrid(u"DBGridEh1"_s, this))
    , DBGridEh2(new DataGrid(u"DBGridEh2"_s, this))
    , m_busy(new BusyPanel(u"RzPanel2"_s, this))
{
    setObjectName(u"fSampleList"_s);
    // The editor looks up Dbf_spis and Dbf_anket by these strings, not by the members, so a name
    // changed here must change in TfSampleEditor too.
    Dbf_spis->setObjectName(u"Dbf_spis"_s);
    Dbf_anket->setObjectName(u"Dbf_anket"_s);
    Dbf_Szv6->setObjectName(u"Dbf_Szv6"_s);
    auto* layout = new QGridLayout(this);
    auto* caption = new QLabel(this);
    caption->setObjectName(u"RzLabel2"_s);
    auto* text = new LineEdit(u"RzEdit1"_s, this);
    text->setUpperCase(true);
    layout->addWidget(caption, 0, 1);
    layout->addWidget(text, 1, 1);
    layout->addWidget(DBGridEh1, 2, 1);
    layout->addWidget(DBGridEh2, 3, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons, 0, 0, 4, 1);
    button(this, buttons, u"RzBitBtn2"_s, u"Добавить"_s, &TfSampleList::RzBitBtn2Click);
    button(this, buttons, u"RzBitBtn3"_s, u"Изменить"_s, &TfSampleList::RzBitBtn3Click);
    button(this, buttons, u"RzBitBtn11"_s, u"Удалить помеченных"_s, &TfSampleList::RzBitBtn11Click);
    button(this, buttons, u"RzBitBtn5"_s, u"Печать"_s, &TfSampleList::RzBitBtn5Click);
    button(this, buttons, u"RzBitBtn12"_s, u"Количество анкет"_s, &TfSampleList::RzBitBtn12Click);
    button(this, buttons, u"RzBitBtn6"_s, u"Пометить все"_s, &TfSampleList::RzBitBtn6Click);
    button(this, buttons, u"RzBitBtn7"_s, u"Разметить все"_s, &TfSampleList::RzBitBtn7Click);
    button(this, buttons, u"RzBitBtn8"_s, u"Выбрать"_s, &TfSampleList::RzBitBtn8Click);
    button(this, buttons, u"RzBitBtn1"_s, u"Выход"_s, &TfSampleList::leave);

    DBGridEh1->setColumns({GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22),
                           {u"snils"_s, u"Страховой номер"_s, 96},
                           GridColumn::computedColumn(u"fio"_s, u"Фамилия, Имя, Отчество"_s, 383, fio),
                           {u"tabnum"_s, u"Табельн номер"_s, 73}});
    DBGridEh1->setDataset(Dbf_spis);
    DBGridEh2->setColumns({{u"period"_s, u"Сведения СЗВ-6|Год"_s}, {u"kvartal"_s, u"Сведения СЗВ-6|Период"_s},
                           {u"tip_sved"_s, u"Сведения СЗВ-6|Тип сведений"_s}});
    DBGridEh2->setDataset(Dbf_Szv6);
    // Activating a row takes the same path as the edit button, including its check for an empty
    // list.
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &TfSampleList::RzBitBtn3Click);
    // Created after the grid, the edit and the label, since it is given references to them.
    // formShow selects an entry by its number, so reordering the entries changes the search the
    // window starts with.
    search = new ListSearch(*DBGridEh1, *Dbf_spis, *text, *caption,
                            {{u"snils"_s, u"snils"_s, u"Поиск по страховому:"_s, false, u"[0-9 -]*"_s, 14},
                             {u"fio"_s, u"fio"_s, u"Поиск по фамилии:"_s, false, {}, 40},
                             {u"tabnum"_s, u"tabnum"_s, u"Поиск по табельному:"_s, true, u"[0-9]*"_s, 9}},
                            this);
    m_actions = std::make_unique<ListActions>(*DBGridEh1, *m_busy);
    // The report is given the address of m_printed once, under the name its template uses; each
    // print only refills that query. m_printed is declared before m_report and so outlives it.
    m_report.setDataset(u"frxDBDataset1"_s, &m_printed);
}

void TfSampleList::formShow()
{
    // Both tables are opened before the link over them is made. Dbf_anket stays closed here: the
    // editor opens it when first shown.
    openBaseTable(*Dbf_spis, u"spisok.dbf"_s, u"fio"_s);
    openBaseTable(*Dbf_Szv6, u"szv6.dbf"_s, u"num_period"_s);
    m_forms = std::make_unique<MasterDetailLink>(*Dbf_spis, QStringList{u"num"_s}, *Dbf_Szv6);
    search->choose(1);
    // Choosing a person makes sense only when another window opened the list, so the button is
    // disabled under the main window.
    findComponent<QWidget>(this, u"RzBitBtn8"_s)->setEnabled(!parentIsMain());
}

void TfSampleList::RzBitBtn2Click()
{
    // The second argument arrives as the editor's EditMode: 0 appends a person, 1 edits the
    // current row.
    openEditor<TfSampleEditor>(this, 0);
}

void TfSampleList::RzBitBtn3Click()
{
    // Mode 1 loads the list's current row, so an empty list opens no editor.
    if (!Dbf_spis->isEmpty())
        openEditor<TfSampleEditor>(this, 1);
}

void TfSampleList::RzBitBtn6Click()
{
    m_actions->markAll();
    warn(u"Все документы АДВ-1 помечены."_s);
}

void TfSampleList::RzBitBtn7Click()
{
    m_actions->clearMarks();
    warn(u"Все документы АДВ-1 размечены."_s);
}

void TfSampleList::RzBitBtn11Click()
{
    const auto deleted = m_actions->deleteMarked(u"Вы действительно хотите\rудалить помеченных?"_s,
                                                 [](Dataset& person) { person.remove(); });
    // Tests whether there is a result at all, not whether the count is above zero.
    if (deleted)
        warn(u"Удалено анкет: %1"_s.arg(*deleted));
}

void TfSampleList::RzBitBtn12Click()
{
    warn(u"Количество анкетных\rданных: %1 шт."_s.arg(m_actions->count()));
}

void TfSampleList::RzBitBtn5Click()
{
    if (Dbf_spis->isEmpty())
        return;
    // The query is set up anew on each click, with the current person's num bound to the
    // placeholder, and must be open before the report runs. The join needs a row in both tables: a
    // person without a questionnaire yields no rows.
    m_printed.setFolder(programContext().databasePath());
    m_printed.setSql(u"SELECT spis.*, ank.* FROM spisok spis, anket ank WHERE spis.num=ank.num and spis.num=?"_s,
                     {Dbf_spis->asInteger(u"num"_s)});
    m_printed.open();
    printReport(m_report, u"adv-1.fr3"_s, this);
}

void TfSampleList::RzBitBtn8Click()
{
    pickRow(*this, *Dbf_spis, u"family"_s, u"Edit_fam"_s);
}

TfSampleEditor::TfSampleEditor(QWidget* parent)
    : EditorWindow(parent)
{
    setObjectName(u"fSampleEditor"_s);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(u"RzPageControl1"_s);
    auto* person = new QWidget;
    auto* documents = new QWidget;
    pages->addTab(person, u"Анкетные данные"_s);
    pages->addTab(documents, u"Документы"_s);
    auto* personFields = new QVBoxLayout(person);
    // The fields are created without a parent; adding them to the page's layout gives them to the
    // page, which then owns them.
    personFields->addWidget(new MaskEdit(u"MaskEdit1"_s, u"999-999-999 99"_s));
    for (const QString& name : {u"Edit_fam"_s, u"Edit_nam"_s, u"Edit_fat"_s})
        personFields->addWidget(new LineEdit(name));
    personFields->addWidget(new NumberEdit(u"RzNumericEdit1"_s));
    auto* dismissed = new QCheckBox(u"Сотрудник уволен:"_s);
    dismissed->setObjectName(u"RzCheckBox2"_s);
    personFields->addWidget(dismissed);
    auto* documentFields = new QVBoxLayout(documents);
    documentFields->addWidget(new LineEdit(u"Edit2"_s));
    documentFields->addWidget(new DateEdit(u"DBDateTimeEditEh3"_s));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    button(this, buttons, u"RzBitBtn2"_s, u"Сохранить"_s, &TfSampleEditor::save);
    button(this, buttons, u"RzBitBtn1"_s, u"Выход"_s, &TfSampleEditor::exit);

    // Binds controls to fields by name, list fields to m_spisok and questionnaire fields to
    // m_anket. The first pair is spelled out because the element type of the braced list is
    // deduced from it. num is bound to no control, so write sets it itself.
    for (const auto& [control, field] : {std::pair{u"MaskEdit1"_s, u"snils"_s}, {u"Edit_fam"_s, u"family"_s},
                                         {u"Edit_nam"_s, u"name"_s}, {u"Edit_fat"_s, u"father"_s},
                                         {u"RzNumericEdit1"_s, u"tabnum"_s}, {u"RzCheckBox2"_s, u"uvol"_s}})
        m_spisok.bind(control, field);
    m_anket.bind(u"Edit2"_s, u"inn"_s);
    m_anket.bind(u"DBDateTimeEditEh3"_s, u"d_zapol"_s);
}

void TfSampleEditor::formShow()
{
    auto& anket = hostDataset<DbfDataset>(parentWidget(), u"Dbf_anket"_s);
    // The dataset belongs to the list window, so it may still be open from an earlier editor.
    if (!anket.isOpen())
        openBaseTable(anket, u"anket.dbf"_s);
    // Both findKey calls, here and in write, pass a person's num and rely on this index.
    anket.setIndexName(u"num"_s);
    m_spisok.clear();
    m_anket.clear();
    // Comes after the clearing, which would otherwise wipe it, and before the loading, so a stored
    // date replaces it. A person without a questionnaire keeps today's date.
    findComponent<DateEdit>(this, u"DBDateTimeEditEh3"_s)->setDate(QDate::currentDate());
    if (EditMode == 1) {
        const Dataset& spisok = hostDataset(parentWidget(), u"Dbf_spis"_s);
        m_spisok.load(spisok);
        if (anket.findKey({spisok.asInteger(u"num"_s)}))
            m_anket.load(anket);
    }
}

// Stops at the first failed check: with both names empty, only the family name is reported. The
// insurance and personnel numbers are not checked here.
bool TfSampleEditor::check()
{
    const auto empty = [this](const QString& name) { return componentText(findComponent(this, name)).isEmpty(); };
    if (empty(u"Edit_fam"_s))
        return refuse(u"Фамилия должна быть указана."_s, findComponent<QWidget>(this, u"Edit_fam"_s));
    if (empty(u"Edit_nam"_s))
        return refuse(u"Имя должно быть указано."_s, findComponent<QWidget>(this, u"Edit_nam"_s));
    if (findComponent<DateEdit>(this, u"DBDateTimeEditEh3"_s)->isEmpty())
        return refuse(u"Дата заполнения должна быть указана."_s, findComponent<QWidget>(this, u"DBDateTimeEditEh3"_s));
    return true;
}

void TfSampleEditor::write(RowWrites& writes)
{
    Dataset& anket = hostDataset(parentWidget(), u"Dbf_anket"_s);
    Dataset& spisok = hostDataset(parentWidget(), u"Dbf_spis"_s);
    if (EditMode == 0) {
        // Taken once and written to both rows: if the counter gives 57, the questionnaire and the
        // list row both get num 57, by which formShow and the printing query match them.
        const qint64 num = nextNumber(u"num"_s);
        writes.append(anket);
        anket.setValue(u"num"_s, num);
        writes.append(spisok);
        spisok.setValue(u"num"_s, num);
        // A new person starts unmarked; this field is the grid's checkbox column.
        spisok.setValue(u"check"_s, false);
    } else {
        // A person whose questionnaire is missing gets one; another person's is never taken.
        const qint64 num = spisok.asInteger(u"num"_s);
        // A successful search also places anket on the row that is then edited.
        if (anket.findKey({num})) {
            writes.edit(anket);
        } else {
            writes.append(anket);
            anket.setValue(u"num"_s, num);
        }
        writes.edit(spisok);
    }
    // By now either branch has put both rows into append or edit, which storing the controls'
    // values requires.
    m_anket.store(anket);
    m_spisok.store(spisok);
}
