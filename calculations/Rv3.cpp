#include "calculations/Rv3.h"

#include "calculations/Rv3Print.h"
#include "calculations/Rv3_red.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataGrid.h"

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

CalculationList::Kind rv3Kind()
{
    // The messages of this list name the form "РСВ-3".
    return {.objectName = u"fRv3"_s, .title = u"Расчет взносов РВ-3"_s, .formName = u"РСВ-3"_s,
            .component = u"Dbf_Rv3"_s, .file = u"rv3.dbf"_s, .counter = u"num_rv3"_s, .mainTariff = false,
            .copied = {.asIs = {u"kol_zl"_s, u"kol_list"_s, u"tip_plat"_s, u"fam_predst"_s, u"nam_predst"_s,
                                u"fat_predst"_s, u"tip_dok"_s, u"naimen_dok"_s, u"ser1"_s, u"ser2"_s, u"nomer"_s,
                                u"d_vid"_s, u"kem_vid"_s},
                       .wholeNumber = [](const QString& field) { return field.startsWith(u"s_"_s); }}};
}

// Line 130 ("Всего к уплате (100+110+120)"), each cell in whole roubles, a half away from zero.
qint64 dueTotal(const Dataset& row)
{
    return wholeUnitsOf(row.asFloat(u"s_100_3"_s)) + wholeUnitsOf(row.asFloat(u"s_110_3"_s))
           + wholeUnitsOf(row.asFloat(u"s_120_3"_s));
}

} // namespace

TfRv3::TfRv3(QWidget* parent)
    : CalculationList(parent, rv3Kind())
    , Dbf_Rv3(calculations())
{
    DBGridEh1->setColumns({GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22),
                           {u"year"_s, u"Календарный год"_s, 70},
                           periodColumn(u"Отчетный период"_s, 70),
                           {u"korr"_s, u"Номер коррек- тировки"_s, 70},
                           {u"tarif"_s, u"Тариф"_s, 50},
                           GridColumn::computedColumn(u"pf_str"_s, u"Сумма взносов по дополнительному тарифу"_s, 200,
                                                      [](const Dataset& row) { return QString::number(dueTotal(row)); })});
    connectEditor<TfRv3_red>();
    connectPrint([](const QString& baseFolder) { return std::make_unique<Rv3Print>(baseFolder); });
}
