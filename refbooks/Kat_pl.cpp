#include "refbooks/Kat_pl.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "refbooks/Kat_pl_lgot.h"
#include "refbooks/Kat_pl_tarif1.h"
#include "refbooks/Kat_pl_tarif2.h"
#include "refbooks/Kat_pl_tarif3.h"
#include "refbooks/Kat_pl_tarif4.h"
#include "refbooks/Kat_pl_tarif5.h"
#include "foundation/context/ProgramContext.h"

#include <QSet>
#include <functional>

using namespace Qt::StringLiterals;
using vorn::BookDescription;
using vorn::BookInput;
using vorn::DbfTable;

namespace {

// The groups of the list by index.
enum Group { Years1996To2000, Year2001, Years2002To2009, Calculations2010, Forms2010 };

bool withoutRates(const QString& code)
{
    return code == u"БЕЗР" || code == u"ДП";
}

void removeWhere(DbfTable& table, const std::function<bool(const DbfTable&)>& test)
{
    table.first();
    while (!table.eof()) {
        if (test(table))
            table.remove();
        else
            table.next();
    }
}

// The rates, scale bands and benefits of the categories, all three tables opened at once: one
// that cannot be opened stops the deletion before anything is gone.
class CategoryRates {
public:
    explicit CategoryRates(const QString& folder)
    {
        m_rates.open(folder, u"maximum.dbf"_s);
        m_scales.open(folder, u"regres.dbf"_s);
        m_benefits.open(folder, u"lgot.dbf"_s);
    }

    // Removes those of the category `kod`, so that none of them is left to a later category
    // that takes the same kod; each rate before the scale bands it leads to.
    void removeOf(qint64 kod)
    {
        const auto ofCategory = [kod](const DbfTable& row) { return row.value(u"kod").toLongLong() == kod; };
        QSet<qint64> scalesOfCategory;
        for (m_rates.first(); !m_rates.eof(); m_rates.next())
            if (ofCategory(m_rates) && m_rates.value(u"kod_regr").toLongLong() != 0)
                scalesOfCategory.insert(m_rates.value(u"kod_regr").toLongLong());
        removeWhere(m_rates, ofCategory);
        removeWhere(m_scales, [&](const DbfTable& band) {
            return ofCategory(band) || scalesOfCategory.contains(band.value(u"kod_regr").toLongLong());
        });
        removeWhere(m_benefits, ofCategory);
    }

private:
    DbfTable m_rates, m_scales, m_benefits;
};

vorn::RatedCategory categoryOf(const vorn::Dataset& row, int group)
{
    return {row.asInteger(u"kod"_s), row.asString(u"kod_kat"_s), row.asString(u"sname"_s), group};
}

// Opens a rate or benefit window over the category book for its current category.
template <class W>
void openOver(TfKat_pl& book, const vorn::RatedCategory& category)
{
    W* window = vorn::childWindow<W>(&book);
    window->Category = category;
    window->show();
}

} // namespace

TfKat_pl::TfKat_pl(QWidget* parent)
    : BookWindow(parent, description())
    , RzComboBox1(groupList())
    , m_rates(addButton(u"RzBitBtn7"_s, u"Тарифы"_s, [this] { RzBitBtn7Click(); }))
    , m_benefits(addButton(u"RzBitBtn8"_s, u"Льготы"_s, [this] { RzBitBtn8Click(); }))
{
    // A picker lists only the kind of category its window asks for; a blank flag is 0.
    keepRowsWhere([this](const vorn::Dataset& row) {
        return parentIsMain() || row.asInteger(u"doptarif"_s) == PickDopTarif;
    });
}

const BookDescription& TfKat_pl::description()
{
    static const BookDescription book{
        .objectName = u"fKat_pl"_s,
        .table = u"kat_pl.dbf"_s,
        .orderTag = u"KOD_PFR"_s,
        .title = u"Справочник категорий плательщиков"_s,
        .heading = u"Введите данные"_s,
        .columns = {{u"kod_kat"_s, u"Код"_s, 50},
                    {u"sname"_s, u"Наименование"_s, 190},
                    {u"d_beg"_s, u"Срок действия|С"_s, 80},
                    {u"d_end"_s, u"Срок действия|По"_s, 80},
                    {u"fullname"_s, u"Описание"_s, 400}},
        .inputs = {{.control = u"RzEdit1"_s, .caption = u"Код:"_s, .field = u"kod_kat"_s, .maxLength = 4,
                    .upperCase = true, .emptyMessage = u"Код категории\rдолжен быть заполнен."_s},
                   {.control = u"RzEdit2"_s, .caption = u"Наименование:"_s, .field = u"sname"_s, .maxLength = 40,
                    .upperCase = true, .emptyMessage = u"Наименование категории\rдолжен быть заполнен."_s},
                   {.kind = BookInput::Kind::Date, .control = u"DBDateTimeEditEh1"_s,
                    .caption = u"Дата начала действия:"_s, .field = u"d_beg"_s,
                    .emptyMessage = u"Дата начала действия\rдолжна быть заполнена."_s},
                   {.kind = BookInput::Kind::Date, .control = u"DBDateTimeEditEh2"_s,
                    .caption = u"Дата окончания действия:"_s, .field = u"d_end"_s},
                   {.control = u"RzEdit3"_s, .caption = u"Описание:"_s, .field = u"fullname"_s, .maxLength = 240},
                   {.kind = BookInput::Kind::Check, .control = u"RzCheckBox1"_s,
                    .caption = u"Дополнительный тариф"_s, .field = u"doptarif"_s}},
        .rowKey = u"kod"_s,
        .newRowValues = {},
        .search = {},
        .unique = {},
        .deleteQuestion = u"Вы действительно хотите\rудалить категорию?"_s,
        .picks = {},
        .rowColour = {},
        .groups = {.field = u"period"_s,
                   .items = {u"Расчетные периоды с 1996 по 2000 годы"_s, u"Расчетный период 2001 год"_s,
                             u"Расчетные периоды с 2002 по 2009 годы"_s,
                             u"Расчетные периоды с 2010 года для форм РСВ"_s,
                             u"Расчетные периоды с 2010 года для форм СЗВ-6,СПВ-1"_s},
                   .initial = Forms2010},
        .pickButton = u"RzBitBtn9"_s,
    };
    return book;
}

void TfKat_pl::formShow()
{
    BookWindow::formShow();
    // Followed once the table is open: its opening scrolls before its fields are known.
    if (!m_following) {
        vorn::connectHandler(Dbf, &vorn::Dataset::afterScroll, this, &TfKat_pl::DbfAfterScroll);
        m_following = true;
    }
    DbfAfterScroll();
    m_benefits->setEnabled(false);
}

void TfKat_pl::DbfAfterScroll()
{
    if (panelOpen())
        return;
    if (withoutRates(hasRow() ? Dbf->asString(u"kod_kat"_s) : QString())) {
        m_rates->setEnabled(false);
        m_benefits->setEnabled(false);
        return;
    }
    m_rates->setEnabled(true);
    if (groupIndex() == Year2001)
        m_benefits->setEnabled(true);
}

void TfKat_pl::groupChanged()
{
    m_benefits->setEnabled(groupIndex() == Year2001);
}

void TfKat_pl::browsing()
{
    m_benefits->setEnabled(groupIndex() == Year2001);
}

void TfKat_pl::RzBitBtn7Click()
{
    if (!hasRow())
        return;
    const vorn::RatedCategory category = categoryOf(*Dbf, groupIndex());
    switch (groupIndex()) {
    case Years1996To2000:
        openOver<TfKat_pl_tarif1>(*this, category);
        break;
    case Year2001:
        openOver<TfKat_pl_tarif2>(*this, category);
        break;
    case Years2002To2009:
        if (Dbf->asInteger(u"doptarif"_s) == 1)
            openOver<TfKat_pl_tarif2>(*this, category);
        else
            openOver<TfKat_pl_tarif3>(*this, category);
        break;
    case Calculations2010:
        openOver<TfKat_pl_tarif4>(*this, category);
        break;
    case Forms2010:
        openOver<TfKat_pl_tarif5>(*this, category);
        break;
    default:
        break;
    }
}

void TfKat_pl::RzBitBtn8Click()
{
    if (hasRow())
        openOver<TfKat_pl_lgot>(*this, categoryOf(*Dbf, groupIndex()));
}

void TfKat_pl::RzBitBtn9Click()
{
    BookWindow::RzBitBtn7Click();
}

void TfKat_pl::pick()
{
    switch (groupIndex()) {
    case Years1996To2000:
    case Year2001:
    case Years2002To2009: {
        const QString target = PickDopTarif == 0 ? u"Combo_kat_pl"_s : u"Combo_doptarif"_s;
        vorn::pickRow(*this, *Dbf, u"kod_kat"_s, target, target + u"Change"_s);
        break;
    }
    case Forms2010:
        vorn::pickRow(*this, *Dbf, u"kod_kat"_s, u"Combo_kat_pl"_s);
        break;
    default: // the calculations take their tariff codes elsewhere
        leave();
        break;
    }
}

void TfKat_pl::removeRow()
{
    CategoryRates rates(vorn::programContext().databasePath());
    const qint64 kod = Dbf->asInteger(u"kod"_s);
    // The category before what is found through it: a stop between leaves rates that no
    // category reaches, and their kod is never given again (newBookKey).
    Dbf->remove();
    rates.removeOf(kod);
}
