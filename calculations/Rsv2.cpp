#include "calculations/Rsv2.h"

#include "calculations/Rsv2Print.h"
#include "calculations/Rsv2_red.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/DataGrid.h"

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

CalculationList::Kind rsv2Kind()
{
    QStringList header{u"kol_zl"_s, u"kol_list"_s, u"tip_plat"_s, u"fam_predst"_s, u"nam_predst"_s, u"fat_predst"_s,
                       u"tip_dok"_s, u"naimen_dok"_s, u"ser1"_s, u"ser2"_s, u"nomer"_s, u"d_vid"_s, u"kem_vid"_s};
    // Section 1 keeps its kopecks; the section-3 balances are whole roubles, and so is the head's
    // birth year of line 110 where the table keeps one.
    for (const int line : {100, 110, 120, 140}) {
        for (int column = 3; column <= 6; ++column)
            header << u"s_%1_%2"_s.arg(line).arg(column);
    }
    return {.objectName = u"fRsv2"_s, .title = u"Расчет страховых взносов РСВ-2"_s, .formName = u"РСВ-2"_s,
            .component = u"Dbf_Rsv2"_s, .file = u"rsv2.dbf"_s, .counter = u"num_Rsv2"_s, .periodAndTariff = false,
            .copied = {.asIs = header, .wholeNumber =
                           [](const QString& field) { return field.startsWith(u"s_5"_s) || field == u"year_birth"; }},
            .children = {
                {.component = u"Dbf_Rsv2p"_s, .file = u"rsv2p.dbf"_s, .copied = {.asIs = {u"d_beg"_s, u"d_end"_s}}},
                {.component = u"Dbf_Rsv2zl"_s,
                 .file = u"rsv2zl.dbf"_s,
                 .copied = {.asIs = {u"family"_s, u"name"_s, u"father"_s, u"snils"_s, u"year_birth"_s, u"d_beg"_s,
                                     u"d_end"_s, u"sum_str"_s, u"sum_nak"_s, u"sum_ff"_s, u"sum_tf"_s}}},
            }};
}

} // namespace

TfRsv2::TfRsv2(QWidget* parent)
    : CalculationList(parent, rsv2Kind())
    , Dbf_Rsv2(calculations())
    , Dbf_Rsv2p(childDataset(0))
    , Dbf_Rsv2zl(childDataset(1))
{
    DBGridEh1->setColumns({GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22),
                           {u"year"_s, u"Календарный год"_s, 70},
                           {u"korr"_s, u"Номер коррек- тировки"_s, 70},
                           GridColumn::numberColumn(u"s_110_3"_s, u"Сумма на страховую часть ПФ"_s, 110, 2),
                           GridColumn::numberColumn(u"s_110_4"_s, u"Сумма на накопительную часть ПФ"_s, 110, 2),
                           GridColumn::numberColumn(u"s_110_5"_s, u"Сумма на ФФОМС"_s, 100, 2),
                           GridColumn::numberColumn(u"s_110_6"_s, u"Сумма на ТФОМС"_s, 100, 2)});
    connectEditor<TfRsv2_red>();
    connectPrint([](const QString& baseFolder) { return std::make_unique<Rsv2Print>(baseFolder); });
}
