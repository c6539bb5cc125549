#include "summary1996/Adv10.h"

#include "forms/FormEditorHelpers.h"
#include "forms/ReportingPeriodList.h"
#include "summary1996/Adv10Composition.h"
#include "summary1996/Adv10Print.h"
#include "summary1996/Adv10_red.h"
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
#include "foundation/kit/Placing.h"
#include "foundation/kit/Printing.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace vorn;

TfAdv10::TfAdv10(QWidget* parent)
    : WorkingWindow(parent)
    , Dbf_adv(new DbfDataset(this))
{
    setObjectName(u"fAdv10"_s);
    Dbf_adv->setObjectName(u"Dbf_adv"_s);

    QFrame* panel = placeFrame(this);
    placeHeading(panel, u"Сводная ведомость АДВ-10 (2001г)"_s, QRect(16, 8, 560, 26));
    placeLabel(panel, u"Отчетный период:"_s, QRect(16, 44, 130, 22));
    Combo_ras_per = placeList(panel, u"Combo_ras_per"_s, QRect(146, 44, 90, 22));
    placeLabel(panel, u"Квартал:"_s, QRect(256, 44, 70, 22));
    RzSpinEdit1 = placeNumber(panel, u"RzSpinEdit1"_s, QRect(326, 44, 60, 22), 9);
    RzSpinEdit1->setEmptyZeroOnEntry(false); // quarter 0 is a quarter like any other
    for (QWidget* control : std::initializer_list<QWidget*>{Combo_ras_per, RzSpinEdit1})
        moveFocusOnEnter(control);
    connectHandler(Combo_ras_per, &QComboBox::activated, this, &TfAdv10::limit);
    connectHandler(RzSpinEdit1, &NumberEdit::textChanged, this, &TfAdv10::limit);

    DBGridEh1 = new DataGrid(u"DBGridEh1"_s, panel);
    DBGridEh1->setGeometry(8, 76, 592, 424);
    DBGridEh1->setColumns({{u"kateg"_s, u"Категория"_s, 80},
                           {u"kol_p"_s, u"Количество пачек"_s, 84},
                           {u"kol_szv"_s, u"Количество СЗВ-3"_s, 84},
                           GridColumn::numberColumn(u"sum"_s, u"Заработок"_s, 106, 2),
                           GridColumn::numberColumn(u"nach"_s, u"Начислено"_s, 106, 2),
                           GridColumn::numberColumn(u"perech"_s, u"Перечислено"_s, 106, 2)});
    DBGridEh1->setDataset(Dbf_adv);
    connectHandler(DBGridEh1, &DataGrid::rowActivated, this, &TfAdv10::RzBitBtn3Click);

    const std::tuple<QString, QString, int, void (TfAdv10::*)()> buttons[] = {
        {u"RzBitBtn2"_s, u"Добавить"_s, 76, &TfAdv10::RzBitBtn2Click},
        {u"RzBitBtn3"_s, u"Изменить"_s, 112, &TfAdv10::RzBitBtn3Click},
        {u"RzBitBtn4"_s, u"Удалить"_s, 148, &TfAdv10::RzBitBtn4Click},
        {u"RzBitBtn5"_s, u"Печать"_s, 184, &TfAdv10::RzBitBtn5Click},
        {u"RzBitBtn6"_s, u"Сформировать ведомость"_s, 232, &TfAdv10::RzBitBtn6Click},
        {u"RzBitBtn1"_s, u"Выход"_s, 468, &TfAdv10::RzBitBtn1Click},
    };
    for (const auto& [name, caption, top, handler] : buttons)
        connectHandler(placeButton(panel, name, caption, QRect(608, top, 184, 32)), &QPushButton::clicked, this,
                       handler);

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
    frxReport1.setDataset(u"frxDBDataset2"_s, &AdsQ1);
}

TfAdv10::~TfAdv10() = default;

QString TfAdv10::yearText() const
{
    return Combo_ras_per->currentText();
}

QString TfAdv10::quarterText() const
{
    return RzSpinEdit1->text();
}

void TfAdv10::formShow()
{
    ProgramContext& context = programContext();
    context.setDatabasePath(databasePathFrom(context.programIni(), context.programPath()));
    // A year that several periods of 2001 carry ends up chosen.
    const YearChoice years = reportingYearChoice(context.databasePath(), 2);
    setItems(Combo_ras_per, years.years);
    Combo_ras_per->setCurrentIndex(Combo_ras_per->findText(years.repeated));
    openBaseTable(*Dbf_adv, u"adv10.dbf"_s, u"Period"_s);
    limit();
}

// The sheets of the chosen year and quarter in category order; none while no year is chosen.
void TfAdv10::limit()
{
    if (!Dbf_adv->isOpen())
        return;
    postPending();
    if (yearText().isEmpty()) {
        Dbf_adv->cancelRange();
        Dbf_adv->setFilter([](const Dataset&) { return false; });
        Dbf_adv->setFiltered(true);
        return;
    }
    Dbf_adv->setFiltered(false);
    const QVariantList key = {yearText().toInt(), quarterText().toInt()};
    Dbf_adv->setRange(key, key);
    Dbf_adv->first();
}

void TfAdv10::postPending()
{
    if (Dbf_adv->isOpen() && Dbf_adv->state() != Dataset::State::Browse)
        Dbf_adv->post();
}

void TfAdv10::RzBitBtn2Click()
{
    if (yearText().isEmpty()) {
        refuse(u"Перед добавлением ведомости\rнеобходимо указать период."_s, Combo_ras_per);
        return;
    }
    openEditor<TfAdv10_red>(this, 0);
}

void TfAdv10::RzBitBtn3Click()
{
    if (hasCurrentRow(*Dbf_adv))
        openEditor<TfAdv10_red>(this, 1);
}

void TfAdv10::RzBitBtn4Click()
{
    if (!hasCurrentRow(*Dbf_adv))
        return;
    if (!confirm(u"Вы действительно хотите\rудалить сводную ведомость\rпо категории "_s
                 + Dbf_adv->asString(u"kateg"_s).trimmed() + u"?"_s))
        return;
    postPending();
    Dbf_adv->remove();
}

void TfAdv10::RzBitBtn5Click()
{
    if (!hasCurrentRow(*Dbf_adv))
        return;
    AdsQ1.setFolder(programContext().databasePath());
    AdsQ1.setSql(u"SELECT adv.* FROM adv10 adv WHERE adv.period=? and adv.kvartal=? and adv.kateg=?"_s,
                 {yearText().toInt(), quarterText().toInt(), Dbf_adv->asString(u"kateg"_s)});
    AdsQ1.open();
    printReport(frxReport1, u"adv-10.fr3"_s, this,
                [](Report& report) { addAdv10Memos(report, programContext().databaseIni()); });
}

void TfAdv10::RzBitBtn6Click()
{
    if (!confirm(u"При формировании ведомости все предыдущие\rданные за текущий период будут удалены!\r"
                 u"Продолжать формирование?"_s))
        return;
    if (yearText().isEmpty()) {
        refuse(u"Для формирования ведомости\rнеобходимо выбрать отчетный период."_s, Combo_ras_per);
        return;
    }
    postPending();
    std::optional<QString> refusal;
    {
        const BusyScope busy(*RzPanel2);
        PaintThrottle painting;
        refusal = composeAdv10(programContext().databasePath(), programContext().databaseIni(), yearText(),
                               quarterText(), [&painting] { painting.paintIfDue(); });
    }
    if (refusal)
        warn(*refusal);
    // The composition wrote through its own tables: the list reads the quarter again.
    Dbf_adv->close();
    openBaseTable(*Dbf_adv, u"adv10.dbf"_s, u"Period"_s);
    limit();
}

void TfAdv10::RzBitBtn1Click()
{
    postPending();
    Dbf_adv->close();
    leave();
}
