#include "forms1996/SzvK.h"

#include "forms/FormEditorHelpers.h"
#include "forms1996/SzvKSigners.h"
#include "forms1996/SzvK_red.h"
#include "persons/DeletePerson.h"
#include "persons/PersonDeletion.h"
#include "persons/PersonListControls.h"
#include "persons/QuestionnaireEditor.h"
#include "platform/data/MasterDetailLink.h"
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
#include "foundation/kit/Printing.h"
#include "foundation/kit/Placing.h"

#include <QFrame>
#include <QLabel>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// The totals of one kind of a record, over a blank row so that the form always has its lines.
QString totalsStatement(int kind)
{
    return u"SELECT st.* FROM szvk_st st WHERE st.tip=%1 and st.num_doc=? "
           u"UNION SELECT num_doc, tip, kod, s_y, s_m, s_d FROM empty ORDER BY kod"_s.arg(kind);
}

} // namespace

TfSzvK::TfSzvK(QWidget* parent)
    : WorkingWindow(parent)
    , Dbf_spis(new DbfDataset(this))
    , Dbf_anket(new DbfDataset(this))
    , Dbf_SzvK(new DbfDataset(this))
{
    setObjectName(u"fSzvK"_s);
    Dbf_spis->setObjectName(u"Dbf_spis"_s);
    Dbf_anket->setObjectName(u"Dbf_anket"_s);
    Dbf_SzvK->setObjectName(u"Dbf_SzvK"_s);

    QFrame* panel = placeFrame(this);
    placeHeading(panel, u"Сведения о трудовом стаже СЗВ-К"_s, QRect(16, 8, 500, 26));
    buildButtons(panel);

    m_persons = new PersonListControls(this, panel, *Dbf_spis, {.heading = u"Сотрудники"_s},
                                       {.search = {180, 44, 220, 46},
                                        .filter = {410, 44, 180, 46},
                                        .kinds = {600, 36, 192, 92},
                                        .grid = {180, 134, 612, 166}});
    DBGridEh1 = m_persons->DBGridEh1;
    RzEdit1 = m_persons->RzEdit1;
    RzLabel2 = m_persons->RzLabel2;
    RzComboBox1 = m_persons->RzComboBox1;
    RzRadioGroup1 = m_persons->RzRadioGroup1;
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &TfSzvK::RzBitBtn6Click);
    connectHandler(RzEdit1, &QLineEdit::returnPressed, this, &TfSzvK::RzBitBtn3Click);

    const QString band = u"Сведения о трудовом стаже СЗВ-К|"_s;
    DBGridEh2 = new DataGrid(u"DBGridEh2"_s, panel);
    DBGridEh2->setGeometry(180, 306, 612, 194);
    DBGridEh2->setColumns({GridColumn::checkBoxColumn(u"check"_s, band + u" "_s, 22),
                           {u"tip_sved"_s, band + u"Тип сведений"_s, 80},
                           {u"ter_us"_s, band + u"Терр. условия: код"_s, 90},
                           GridColumn::numberColumn(u"koef"_s, band + u"Коэффициент"_s, 80, 2),
                           {u"s_y"_s, band + u"Общий стаж: лет"_s, 60},
                           {u"s_m"_s, band + u"Месяцев"_s, 60},
                           {u"s_d"_s, band + u"Дней"_s, 50},
                           {u"d_zapol"_s, band + u"Дата заполнения"_s, 100}});
    DBGridEh2->setDataset(Dbf_SzvK);
    connectHandler(DBGridEh2, &DataGrid::rowActivated, this, &TfSzvK::RzBitBtn3Click);

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    m_personActions = std::make_unique<ListActions>(*DBGridEh1, *RzPanel2);
    m_records = std::make_unique<ListActions>(*DBGridEh2, *RzPanel2);

    const std::pair<QString, SqlQuery*> datasets[] = {
        {u"frxDBDataset1"_s, &AdsQ},  {u"frxDBDataset2"_s, &AdsQ2}, {u"frxDBDataset3"_s, &AdsQ3},
        {u"frxDBDataset4"_s, &AdsQ4}, {u"frxDBDataset5"_s, &AdsQ5}, {u"frxDBDataset6"_s, &AdsQ6}};
    for (const auto& [name, query] : datasets)
        frxReport1.setDataset(name, query);
    frxReport1.setMasterLink(u"frxDBDataset2"_s, {u"num_doc"_s}, {u"num_doc"_s});
    frxReport1.setMasterLink(u"frxDBDataset3"_s, {u"num_org"_s}, {u"num_org"_s});
}

TfSzvK::~TfSzvK() = default;

void TfSzvK::buildButtons(QWidget* panel)
{
    const std::tuple<QString, QString, int, void (TfSzvK::*)()> buttons[] = {
        {u"RzBitBtn5"_s, u"Добавить"_s, 130, &TfSzvK::RzBitBtn5Click},
        {u"RzBitBtn6"_s, u"Изменить"_s, 164, &TfSzvK::RzBitBtn6Click},
        {u"RzBitBtn8"_s, u"Удалить"_s, 198, &TfSzvK::RzBitBtn8Click},
        {u"RzBitBtn12"_s, u"Количество анкет"_s, 232, &TfSzvK::RzBitBtn12Click},
        {u"RzBitBtn2"_s, u"Добавить"_s, 306, &TfSzvK::RzBitBtn2Click},
        {u"RzBitBtn3"_s, u"Изменить"_s, 334, &TfSzvK::RzBitBtn3Click},
        {u"RzBitBtn4"_s, u"Удалить"_s, 362, &TfSzvK::RzBitBtn4Click},
        {u"RzBitBtn11"_s, u"Удалить помеченных"_s, 390, &TfSzvK::RzBitBtn11Click},
        {u"RzBitBtn7"_s, u"Печать"_s, 418, &TfSzvK::RzBitBtn7Click},
        {u"RzBitBtn10"_s, u"Пометить все"_s, 446, &TfSzvK::RzBitBtn10Click},
        {u"RzBitBtn9"_s, u"Разметить все"_s, 474, &TfSzvK::RzBitBtn9Click},
        {u"RzBitBtn1"_s, u"Выход"_s, 44, &TfSzvK::RzBitBtn1Click},
    };
    for (const auto& [name, caption, top, handler] : buttons) {
        auto* b = new Button(name, caption, panel);
        b->setGeometry(8, top, 164, 26);
        connectHandler(b, &QPushButton::clicked, this, handler);
    }
}

void TfSzvK::formShow()
{
    ProgramContext& context = programContext();
    context.setDatabasePath(databasePathFrom(context.programIni(), context.programPath()));
    openBaseTable(*Dbf_spis, u"spisok.dbf"_s, u"fio"_s);
    openBaseTable(*Dbf_SzvK, u"szvk.dbf"_s, u"num"_s);
    m_recordsOfPerson = std::make_unique<MasterDetailLink>(*Dbf_spis, QStringList{u"num"_s}, *Dbf_SzvK);
    m_persons->start();
}

void TfSzvK::RzBitBtn1Click()
{
    if (Dbf_SzvK->isOpen() && Dbf_SzvK->state() != Dataset::State::Browse)
        Dbf_SzvK->post();
    m_recordsOfPerson.reset();
    Dbf_SzvK->close();
    Dbf_anket->close();
    Dbf_spis->close();
    leave();
}

void TfSzvK::openPersonEditor(int editMode)
{
    openQuestionnaireEditor(this, editMode);
}

void TfSzvK::RzBitBtn5Click()
{
    openPersonEditor(0);
}

void TfSzvK::RzBitBtn6Click()
{
    if (!Dbf_spis->isEmpty())
        openPersonEditor(1);
}

void TfSzvK::RzBitBtn8Click()
{
    Udalit_anketu(*Dbf_spis, *RzPanel2);
}

void TfSzvK::RzBitBtn12Click()
{
    warn(u"Количество анкетных\rданных: %1 шт."_s.arg(m_personActions->count()));
}

void TfSzvK::RzBitBtn2Click()
{
    if (!hasCurrentRow(*Dbf_spis))
        return;
    openEditor<TfSzvK_red>(this, 0, nextNumber(u"num_SzvK"_s));
}

void TfSzvK::RzBitBtn3Click()
{
    if (hasCurrentRow(*Dbf_SzvK))
        openEditor<TfSzvK_red>(this, 1, Dbf_SzvK->asInteger(u"num_doc"_s));
}

void TfSzvK::deleteRecord(Dataset& records)
{
    deleteServiceRecord(records, programContext().databasePath());
}

void TfSzvK::RzBitBtn4Click()
{
    if (!hasCurrentRow(*Dbf_SzvK) || !confirm(u"Вы действительно хотите\rудалить сведения о стаже?"_s))
        return;
    const BusyScope busy(*RzPanel2);
    if (Dbf_SzvK->state() != Dataset::State::Browse)
        Dbf_SzvK->post();
    deleteRecord(*Dbf_SzvK);
}

void TfSzvK::overAllRecords(const std::function<void()>& change)
{
    if (Dbf_SzvK->state() != Dataset::State::Browse)
        Dbf_SzvK->post();
    const bool hadRecord = hasCurrentRow(*Dbf_SzvK);
    const Dataset::Bookmark here = hadRecord ? Dbf_SzvK->bookmark() : 0;
    m_recordsOfPerson->setActive(false);
    const auto back = qScopeGuard([&] {
        m_recordsOfPerson->setActive(true);
        if (hadRecord)
            Dbf_SzvK->gotoBookmark(here);
    });
    Dbf_SzvK->cancelRange();
    change();
}

void TfSzvK::RzBitBtn11Click()
{
    std::optional<int> deleted;
    overAllRecords([&] {
        deleted = m_records->deleteMarked(u"Внимание! Убедитесь, что помечены\rтолько формы необходимые для удаления!\r"
                                          u"Вы действительно хотите удалить\rпомеченные сведения СЗВ-К?"_s,
                                          [this](Dataset& records) { deleteRecord(records); });
    });
    if (deleted)
        warn(u"Помеченные СЗВ-K удалены\rв количестве: %1."_s.arg(counted(*deleted, kFormsNoun)));
}

void TfSzvK::RzBitBtn10Click()
{
    overAllRecords([this] { m_records->markAll(); });
    warn(u"Все документы СЗВ-К помечены."_s);
}

void TfSzvK::RzBitBtn9Click()
{
    overAllRecords([this] { m_records->clearMarks(); });
    warn(u"Все документы СЗВ-К размечены."_s);
}

void TfSzvK::RzBitBtn7Click()
{
    if (!hasCurrentRow(*Dbf_SzvK))
        return;
    const qint64 record = Dbf_SzvK->asInteger(u"num_doc"_s);
    const QString folder = programContext().databasePath();
    AdsQ.setFolder(folder);
    AdsQ.setSql(u"SELECT szv.*, spis.*, ank.* FROM SzvK szv, spisok spis, anket ank "
                u"WHERE szv.num=spis.num and ank.num=spis.num and szv.num_doc=?"_s,
                {record});
    AdsQ2.setFolder(folder);
    AdsQ2.setSql(u"SELECT org.* FROM szvk_org org WHERE org.num_doc=? ORDER BY num_org,n_zap"_s, {record});
    // Each main period followed by its extra periods, of the record's organisations only.
    AdsQ3.setFolder(folder);
    AdsQ3.setSql(u"SELECT szvs.* FROM SzvKs szvs WHERE szvs.num_org IN (SELECT num_org FROM szvk_org WHERE num_doc=?) "
                 u"UNION SELECT szvl.* FROM SzvKl szvl WHERE szvl.num_org IN "
                 u"(SELECT num_org FROM szvk_org WHERE num_doc=?) ORDER BY num_doc2,dop_stag,n_zap"_s,
                 {record, record});
    SqlQuery* totals[] = {&AdsQ4, &AdsQ5, &AdsQ6};
    for (int kind = 1; kind <= 3; ++kind) {
        totals[kind - 1]->setFolder(folder);
        totals[kind - 1]->setSql(totalsStatement(kind), {record});
    }
    for (SqlQuery* query : {&AdsQ, &AdsQ2, &AdsQ3, &AdsQ4, &AdsQ5, &AdsQ6})
        query->open();
    printReport(frxReport1, u"szv-K.fr3"_s, this, [](Report& report) {
        const IniFile& ini = programContext().databaseIni();
        for (const SzvKSignerMemo& signer : kSzvKSignerMemos)
            report.setMemoText(QString::fromUtf16(signer.memo),
                               ini.readString(u"Rekviz"_s, QString::fromUtf16(signer.key), QString()));
    });
}
