/*
 * Shows the list of RSV-1 calculations and builds new ones from the individual forms in the
 * database. The choices made in the panel are checked, turned into a selection and summed; the
 * result is then written as section 2 rows of a child table and one row of the main table, tied
 * together by a common number. The years, tariffs and categories offered depend on the database
 * folder, so formShow has to fill them before a build can pass its checks. A refused build, or one
 * that finds no forms, writes nothing and leaves the panel open.
 */
#include "calculations/Rsv1.h"

#include "calculations/Rsv1Build.h"
#include "calculations/Rsv1Print.h"
#include "calculations/Rsv1zl.h"
#include "forms/FormKinds.h"
#include "platform/data/DbfDataset.h"
#include "platform/text/Counts.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

const QString kAllCategories = u"ВСЕ"_s;
const QString kOnlyMarked = u"ТОЛЬКО ОТМЕЧЕННЫЕ"_s;
const QString kBothTables = u"СЗВ-6 и СПВ-1"_s;

bool startsWith(const QString& field, const QString& prefix)
{
    return field.startsWith(prefix, Qt::CaseInsensitive);
}

// The order of the children is part of the contract: the constructor takes child 0 as `Dbf_Rsv1zl`
// and child 1 as `Dbf_Rsv1ras`, and the build opens the file of child 1 by the same index.
// Inserting a table before them would redirect both uses.
CalculationList::Kind rsv1Kind()
{
    // Line 395 is kept in the table but belongs to no line of the form: a copy leaves it out.
    return {.objectName = u"fRsv1"_s, .title = u"Расчет страховых взносов РСВ-1"_s, .formName = u"РСВ-1"_s,
            .component = u"Dbf_Rsv1"_s, .file = u"rsv1.dbf"_s, .counter = u"num_rsv1"_s,
            .copied = {.asIs = {u"kol_zl"_s, u"chislen"_s, u"kol_list"_s, u"tip_plat"_s, u"fam_predst"_s,
                                u"nam_predst"_s, u"fat_predst"_s, u"tip_dok"_s, u"naimen_dok"_s, u"ser1"_s, u"ser2"_s,
                                u"nomer"_s, u"d_vid"_s, u"kem_vid"_s},
                       .wholeNumber = [](const QString& field) {
                           // A field such as s_100_3 is copied as a whole number, while s_395_3
                           // fails the second test. The comparison ignores case, so the spelling
                           // of the field names in the table does not matter.
                           return startsWith(field, u"s_"_s) && !startsWith(field, u"s_395_"_s);
                       }},
            .children = {
                {.component = u"Dbf_Rsv1zl"_s,
                 .file = u"rsv1zl.dbf"_s,
                 .copied = {.asIs = {u"family"_s, u"name"_s, u"father"_s, u"d_vid"_s, u"d_deyst"_s, u"sum0"_s,
                                     u"sum1"_s, u"sum2"_s, u"sum3"_s}}},
                {.component = u"Dbf_Rsv1ras"_s,
                 .file = u"rsv1ras.dbf"_s,
                 .copied = {.asIs = {u"tarif2"_s},
                            .wholeNumber = [](const QString& field) { return startsWith(field, u"s_"_s); }}},
            }};
}

// Line 130 of a fund ("Всего к уплате"): the balance (100), the contributions of sections 2,
// 3.1 and 3.2 (line 110 of the fund) and the additional ones (120), each cell in whole roubles.
GridColumn line130(const QString& name, const QString& title, int column)
{
    // Column 3 gives fund 1 and the fields s_100_3, s_241_3, s_341_3, s_391_3 and s_120_3; column
    // 6 gives fund 4 and s_100_6, s_244_3, s_344_3, s_394_3 and s_120_6. The balance and
    // additional lines are numbered by column, the sections by fund.
    const int fund = column - 2; // 1 insurance part, 2 accumulative part, 3 ФФОМС, 4 ТФОМС
    const QStringList terms{u"s_100_%1"_s.arg(column), u"s_24%1_3"_s.arg(fund), u"s_34%1_3"_s.arg(fund),
                            u"s_39%1_3"_s.arg(fund), u"s_120_%1"_s.arg(column)};
    // The list of names is captured by value because the function runs when the grid needs a cell,
    // long after this call has returned.
    return GridColumn::computedColumn(name, title, 92, [terms](const Dataset& row) {
        qint64 total = 0;
        for (const QString& field : terms)
            total += wholeUnitsOf(row.asFloat(field));
        return QString::number(total);
    });
}

// Two results come back: the box itself and, through `form`, the layout to which the caller adds
// its rows.
QGroupBox* group(const QString& title, QWidget* parent, QFormLayout*& form)
{
    auto* box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    return box;
}

QComboBox* list(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// What the build's message adds about the forms it had no place for: "ФЛ — 2 формы".
QString passedOverNote(const QMap<QString, int>& passedOver)
{
    if (passedOver.isEmpty())
        return {};
    // The map is walked in key order, so forms with an empty category come first, under a wording
    // of their own instead of a blank.
    QStringList parts;
    for (auto category = passedOver.cbegin(); category != passedOver.cend(); ++category)
        parts << u"%1 — %2"_s.arg(category.key().isEmpty() ? u"без категории"_s : category.key())
                     .arg(counted(category.value(), kFormsNoun));
    return u"\rНе включены формы категорий, которых нет в РСВ-1:\r"_s + parts.join(u", "_s) + u'.';
}

// What the build's message adds about the corrections of the period that a build of one kind
// left out, the first few by name.
QString leftOutNote(const QList<LeftOutForm>& leftOut)
{
    if (leftOut.isEmpty())
        return {};
    // Keeps the message box readable: of 12 forms ten are named and the closing line counts the
    // other 2; with ten or fewer that line is absent.
    constexpr qsizetype kNamed = 10;
    QString note = u"\rНе учтены корректирующие и отменяющие формы периода (%1):"_s.arg(leftOut.size());
    for (qsizetype i = 0; i < std::min(kNamed, leftOut.size()); ++i) {
        const LeftOutForm& form = leftOut.at(i);
        // All three values go into one arg call, so a percent sign inside a person's name is not
        // taken for a placeholder.
        note += u"\r%1: %2 за %3"_s.arg(form.person, form.kind, reportingPeriodText(form.described));
    }
    if (leftOut.size() > kNamed)
        note += u"\rи еще %1."_s.arg(counted(leftOut.size() - kNamed, kFormsNoun));
    return note;
}

} // namespace

// The dataset members are shortcuts to tables the base class sets up from rsv1Kind, so the base
// has to be initialized before them.
TfRsv1::TfRsv1(QWidget* parent)
    : CalculationList(parent, rsv1Kind())
    , Dbf_Rsv1(calculations())
    , Dbf_Rsv1zl(childDataset(0))
    , Dbf_Rsv1ras(childDataset(1))
{
    DBGridEh1->setColumns({GridColumn::checkBoxColumn(u"check"_s, u" "_s, 22),
                           {u"year"_s, u"Кален- дарный год"_s, 50},
                           periodColumn(u"Отчет- ный период"_s, 50),
                           {u"korr"_s, u"Номер коррек- тировки"_s, 60},
                           {u"tarif"_s, u"Тариф"_s, 44},
                           line130(u"pf_str"_s, u"Сумма на страховую часть ПФ"_s, 3),
                           line130(u"pf_nak"_s, u"Сумма на накопитель- ную часть ПФ"_s, 4),
                           line130(u"ffoms"_s, u"Сумма на ФФОМС"_s, 5),
                           line130(u"tfoms"_s, u"Сумма на ТФОМС"_s, 6)});

    connectEditor<TfRsv1zl>();

    connectPrint([](const QString& baseFolder) { return std::make_unique<Rsv1Print>(baseFolder); });

    auto* build = addListButton(u"RzBitBtn12"_s, u"Формирование РСВ-1 из ИС"_s, 332);
    connectHandler(build, &QPushButton::clicked, this, &TfRsv1::RzBitBtn12Click);

    RzPanel4 = addPanel(u"RzPanel4"_s, u"Введите данные для формирования документа из ИС"_s, {190, 50, 560, 400});
    // The cast is unchecked and relies on addPanel giving the panel a vertical box layout; another
    // kind of layout there would make the calls below undefined.
    auto* layout = static_cast<QVBoxLayout*>(RzPanel4->layout());

    QFormLayout* source = nullptr;
    layout->addWidget(group(u"Из каких индивидуальных сведений формировать документ"_s, RzPanel4, source));
    Tip_doc = new CodeComboBox(u"Tip_doc"_s, RzPanel4);
    // The employer's whole period: a retiree's SPV-1 beside the SZV-6 forms; one table on request.
    Tip_doc->addCoded(kBothTables, kBothTables);
    // The codes are table stems, the same values RzBitBtn13Click compares against. The combined
    // entry matches neither stem and so selects both tables.
    Tip_doc->addCoded(u"СЗВ-6"_s, stemOf(FormTable2010::Szv6));
    Tip_doc->addCoded(u"СПВ-1"_s, stemOf(FormTable2010::Spv));
    Tip_doc->setCurrentIndex(0);
    source->addRow(u"Тип документов ИС:"_s, Tip_doc);
    kateg = list(u"kateg"_s, RzPanel4);
    source->addRow(u"Категория:"_s, kateg);
    Tip_sved = new CodeComboBox(u"Tip_sved"_s, RzPanel4);
    // Every kind as each person's periods stand now, corrections in place; one kind alone on request.
    Tip_sved->addCoded(Rsv1Selection::everyKind, Rsv1Selection::everyKind);
    Tip_sved->addCoded(u"ИСХОДНЫЕ"_s, formKind::initial);
    Tip_sved->addCoded(u"КОРРЕКТИРУЮЩИЕ"_s, formKind::corrective);
    Tip_sved->addCoded(u"ОТМЕНЯЮЩИЕ"_s, formKind::cancelling);
    source->addRow(u"Тип сведений:"_s, Tip_sved);
    forma = list(u"forma"_s, RzPanel4);
    // The first entry shares its text with the category list, but only the second is tested by the
    // build; anything else means that marks are ignored.
    forma->addItems({kAllCategories, kOnlyMarked});
    source->addRow(u"Использовать формы:"_s, forma);

    QFormLayout* target = nullptr;
    layout->addWidget(group(u"Реквизиты формируемого документа"_s, RzPanel4, target));
    Year_f = list(u"Year_f"_s, RzPanel4);
    target->addRow(u"Календарный год:"_s, Year_f);
    Period_f = new CodeComboBox(u"Period_f"_s, RzPanel4);
    // The periods are fixed and filled once here, unlike the years, tariffs and categories, which
    // formShow loads.
    fillPeriods(*Period_f);
    target->addRow(u"Отчетный период:"_s, Period_f);
    Korr_f = new NumberEdit(u"Korr_f"_s, RzPanel4);
    Korr_f->setRange(0, 999);
    target->addRow(u"Номер корректировки:"_s, Korr_f);
    Tarif_f = list(u"Tarif_f"_s, RzPanel4);
    target->addRow(u"Код основного тарифа:"_s, Tarif_f);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* run = new Button(u"RzBitBtn13"_s, u"Сформировать"_s, RzPanel4);
    auto* cancel = new Button(u"RzBitBtn14"_s, u"Отменить"_s, RzPanel4);
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    connectHandler(run, &QPushButton::clicked, this, &TfRsv1::RzBitBtn13Click);
    connectHandler(cancel, &QPushButton::clicked, this, &TfRsv1::RzBitBtn14Click);
}

void TfRsv1::formShow()
{
    const QString folder = programContext().databasePath();
    fillTariffs(*Tarif_f, categoryCodes(folder, 4));
    fillYears(*Year_f, calculationYears(folder));
    // Cleared first because the form can be shown repeatedly and the entries would pile up.
    kateg->clear();
    kateg->addItem(kAllCategories);
    kateg->addItems(categoryCodes(folder, 5, true));
    // The entry for all categories has to stay at index 0: the build recognizes it by position,
    // not by text.
    kateg->setCurrentIndex(0);
    CalculationList::formShow();
}

void TfRsv1::RzBitBtn12Click()
{
    openPanel(RzPanel4);
}

void TfRsv1::RzBitBtn14Click()
{
    closePanel(RzPanel4);
}

// Returns true once the user has been told of a problem. The chain stops at the first empty
// control, so one message appears at a time, and the later checks can count on filled values.
bool TfRsv1::buildRefused()
{
    if (refuseEmpty(Year_f, u"Календарный год\rдолжен быть заполнен!"_s)
        || refuseEmpty(Period_f, u"Отчетный период\rдолжен быть заполнен!"_s)
        || refuseEmpty(Tarif_f, u"Код тарифа\rдолжен быть заполнен!"_s)
        || refuseEmpty(Tip_doc, u"Тип документов ИС\rдолжен быть заполнен!"_s)
        || refuseEmpty(forma, u"Параметр \"Использовать формы\"\rдолжен быть заполнен!"_s)
        || refuseEmpty(Tip_sved, u"Тип сведений\rдолжен быть заполнен!"_s)
        || refuseEmpty(kateg, u"Категория\rдолжна быть заполнена!"_s))
        return true;
    const int year = Year_f->currentText().toInt();
    const int period = Period_f->code().toInt();
    // The period code is the number of its last month, so 3 and 9 are the first and third
    // quarters, and dividing by 3 gives the quarter for the message: 9 / 3 = 3.
    if (year == 2010 && (period == 3 || period == 9)) {
        warn(u"В 2010 году нет ИС за %1 квартал.\rДокумент РСВ-1 не может быть сформирован\r"
             u"по данным индивидцальных сведений"_s.arg(period / 3));
        Period_f->setFocus();
        return true;
    }
    // Comes last because the key needs the year, period and tariff already checked. A calculation
    // with the same four values is refused, so another one for the same period needs a different
    // correction number or tariff.
    return refuseExisting(calculationKey(year, period, Tarif_f->currentText(), int(Korr_f->value())), Year_f);
}

void TfRsv1::RzBitBtn13Click()
{
    if (buildRefused())
        return;
    Rsv1Selection selection;
    selection.forms = Tip_doc->code() == stemOf(FormTable2010::Spv)    ? Rsv1Selection::Forms::Spv
                      : Tip_doc->code() == stemOf(FormTable2010::Szv6) ? Rsv1Selection::Forms::Szv6
                                                                       : Rsv1Selection::Forms::Both;
    selection.year = Year_f->currentText().toInt();
    selection.period = Period_f->code().toInt();
    // At index 0 the category of the selection keeps its default, which stands for no restriction.
    if (kateg->currentIndex() > 0)
        selection.kateg = kateg->currentText();
    selection.tipSved = Tip_sved->code();
    selection.onlyMarked = forma->currentText() == kOnlyMarked;

    const QString folder = programContext().databasePath();
    const Rsv1Sums sums = sumForms(folder, selection);
    // Tested before a number is taken or a row appended, so an empty search leaves no trace in the
    // tables.
    if (sums.formsAdded() == 0) {
        warn(u"Не найдено ни одной формы индивидуальных\rсведений по указанным параметрам.\r"
             u"Документ РСВ-1 НЕ сформирован!"_s);
        Year_f->setFocus();
        return;
    }
    const Rsv1Built built = sums.built(selection.year);
    // One number serves both tables: it is written to `num_doc` of each section 2 row and of the
    // main row, and is what joins them.
    const qint64 number = nextNumber(kind().counter);
    {
        // The block bounds the lifetime of `open`: the child table is needed only for these rows
        // and is released before the main row is appended.
        const OpenChildTables open(folder, {{Dbf_Rsv1ras, kind().children.at(1).file}});
        for (const Rsv1Section2& row : built.section2) {
            Dbf_Rsv1ras->append();
            Dbf_Rsv1ras->setValue(u"num_doc"_s, number);
            Dbf_Rsv1ras->setValue(u"tarif2"_s, row.tarif2);
            Dbf_Rsv1ras->setValue(u"s_201_3"_s, row.s_201_3);
            Dbf_Rsv1ras->setValue(u"s_202_3"_s, row.s_202_3);
            Dbf_Rsv1ras->setValue(u"s_241_3"_s, row.s_241_3);
            Dbf_Rsv1ras->setValue(u"s_242_3"_s, row.s_242_3);
            // The payments above the cap, told only where there are some.
            if (row.s_217_3 != 0)
                Dbf_Rsv1ras->setValue(u"s_217_3"_s, row.s_217_3);
            if (row.s_218_3 != 0)
                Dbf_Rsv1ras->setValue(u"s_218_3"_s, row.s_218_3);
            Dbf_Rsv1ras->post();
        }
    }
    // The main row follows its section rows, so an exception while those are written keeps the
    // calculation out of the list.
    Dbf_Rsv1->append();
    Dbf_Rsv1->setValue(u"check"_s, false);
    Dbf_Rsv1->setValue(u"num_doc"_s, number);
    Dbf_Rsv1->setValue(u"year"_s, selection.year);
    Dbf_Rsv1->setValue(u"period"_s, selection.period);
    Dbf_Rsv1->setValue(u"korr"_s, int(Korr_f->value()));
    Dbf_Rsv1->setValue(u"tarif"_s, Tarif_f->currentText());
    Dbf_Rsv1->setValue(u"kol_zl"_s, built.kol_zl);
    Dbf_Rsv1->setValue(u"tip_plat"_s, u"1"_s);
    Dbf_Rsv1->setValue(u"d_zapol"_s, QDate::currentDate());
    // The keys of the cells are field names of the main table. They are written last, so a cell
    // would replace a value set above under the same name.
    for (auto cell = built.cells.cbegin(); cell != built.cells.cend(); ++cell)
        Dbf_Rsv1->setValue(cell.key(), cell.value());
    Dbf_Rsv1->post();

    closePanel(RzPanel4);
    // Each note is empty when it has nothing to tell and otherwise starts with its own line break,
    // so the parts can simply be joined.
    warn(u"Документ РСВ-1 сформирован."_s + passedOverNote(sums.passedOver()) + leftOutNote(sums.leftOut()));
}
